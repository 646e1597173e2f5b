#pragma once

#include <QPointer>

QT_BEGIN_NAMESPACE
class QLabel;
class QWidget;
QT_END_NAMESPACE

// While it lives, the teacher sees that the lesson is being saved: a busy cursor and a short line
// over the window, painted before the save starts, so a long save never looks like a hung window.
// Lives on the stack of the save.
class SavingNotice
{
public:
    explicit SavingNotice(QWidget *window);
    ~SavingNotice();
    SavingNotice(const SavingNotice &) = delete;
    SavingNotice &operator=(const SavingNotice &) = delete;

    // The line shown.
    static QString text();

private:
    QPointer<QLabel> label;
};
