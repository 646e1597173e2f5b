#include "tools/countdowntimer.h"

#include "base/screenscale.h"

#include <QCloseEvent>
#include <QTimer>

#include <algorithm>

CountDownTimer::CountDownTimer(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setupUi(this);
    ScreenScale::scaleWidgets(this);

    // At the top right of the program's screen, 10 design pixels from its edge.
    const QRect screen = ScreenScale::screenGeometry();
    setGeometry(screen.x() + screen.width() - width() - ScreenScale::px(10), screen.y(), width(),
                height());

    monotonic.start();
    clock = [this] { return monotonic.elapsed(); };

    // One shot per displayed second, each timed for the moment the display must change; a precise
    // timer, since a coarse one may fire early and show a second twice.
    secondTimer = new QTimer(this);
    secondTimer->setSingleShot(true);
    secondTimer->setTimerType(Qt::PreciseTimer);
    secondTimer->setInterval(1000);
    connect(secondTimer, &QTimer::timeout, this, &CountDownTimer::tick);
}

void CountDownTimer::setClock(Clock newClock)
{
    clock = std::move(newClock);
}

void CountDownTimer::startCountdown(int minutes)
{
    endTime = clock() + qint64(std::max(minutes, 0)) * 60 * 1000;
    secondTimer->start();
    label->clear();
    tick();
}

void CountDownTimer::tick()
{
    const qint64 left = endTime - clock();
    m_secondsLeft = left > 0 ? (left + 999) / 1000 : 0;
    m_shownTime = formatTime(m_secondsLeft);
    lcdNumber->setDigitCount(std::max(int(DisplayDigits), int(m_shownTime.size())));
    lcdNumber->display(m_shownTime);

    if (m_secondsLeft == 0) {
        label->setText(tr("<b>SÜRE DOLDU!!!</b>"));
        label->setAlignment(Qt::AlignCenter);
        secondTimer->stop();
        return;
    }
    // The display changes when the time left reaches the next lower whole second.
    secondTimer->start(int(left - (m_secondsLeft - 1) * 1000));
}

QString CountDownTimer::formatTime(qint64 seconds)
{
    // Hours go on past 23, so a countdown of a day or more shows, and ends, like any other.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void CountDownTimer::closeEvent(QCloseEvent *event)
{
    secondTimer->stop();
    m_secondsLeft = 0;
    m_shownTime.clear();
    lcdNumber->setDigitCount(DisplayDigits);
    lcdNumber->display(0);
    label->clear();
    QDialog::closeEvent(event);
}
