#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The questions and messages the program shows keep their texts and answers, with buttons sized for
// a finger on the board: at least FingerButtonHeight pixels high and FingerButtonWidth wide. Applies
// to the dialog's buttons now and again whenever it is shown, so buttons a dialog makes only then
// (an input dialog's) are sized too.
void makeButtonsFingerSized(QWidget *dialog);

constexpr int FingerButtonHeight = 64;
constexpr int FingerButtonWidth = 120;
