#pragma once

#include "ui_countdowntimer.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

// A small countdown window at the top right of the screen for timing class work. The main window
// keeps one for the whole run and starts it with a number of minutes from the keypad.
//
// The end of the countdown is fixed on a monotonic clock when it starts, and each tick shows the time
// left to it and is timed for the next whole second: ticks that fall while the program is busy cost
// no time, and an exam's countdown ends when it should.
class CountDownTimer : public QDialog, public Ui::CountDownTimer
{
    Q_OBJECT

public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit CountDownTimer(QWidget *parent);

    void startCountdown(int minutes);
    // Shows the time left, ends the countdown at its end, and times the next tick.
    void tick();

    // Replaces the monotonic clock, so that a test can move time on by hand.
    void setClock(Clock clock);
    // The whole seconds left, rounded up: what the display shows.
    qint64 secondsLeft() const { return m_secondsLeft; }
    // The text on the display, empty while idle.
    QString shownTime() const { return m_shownTime; }

    static constexpr int DisplayDigits = 8;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static QString formatTime(qint64 seconds);

    qint64 m_secondsLeft = 0;
    QString m_shownTime;
    qint64 endTime = 0;
    QTimer *secondTimer;
    QElapsedTimer monotonic;
    Clock clock;
};
