#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

QT_BEGIN_NAMESPACE
class QIcon;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

// Makes every button of the tool bars: an icon-only, auto-raised button of the given icon size.
QToolButton *createToolButton(const QIcon &icon, int width, int height);
// The same for an icon under ":/images/", at the bars' touch size of 52 × 52.
QToolButton *createToolButton(const QString &resourceName);

// The window flags of the floating bars that open above their toggles on the main tool bar.
constexpr Qt::WindowFlags SecondaryBarFlags = Qt::Tool | Qt::FramelessWindowHint;
// Makes such a bar transparent and lays out its buttons in a row, centred between two stretches.
void setUpSecondaryBar(QWidget *bar, std::initializer_list<QToolButton *> buttons);
