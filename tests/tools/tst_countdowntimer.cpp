// The countdown window driven by a clock the test moves: its form and place, the time shown at the
// start, the end exactly on time (also past a day), ticks timed to whole seconds through a busy
// stretch, restarting and closing.
// boardbook-test: sanitized

#include "tools/countdowntimer.h"

#include "base/screenscale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>

// Runs the countdown window on a fake clock, so that even 1500 minutes pass at once. init() builds
// a fresh window before a test function or data row and hands it a clock that reads `now`; the
// tests then move `now` and call tick() themselves instead of waiting for the window's own timer.
// What the window did is read back from its label, its digits and the interval of that timer,
// found through secondTimer(). The clock must be set before startCountdown(), or the countdown
// would begin on another time base.
class TestCountDownTimer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void startValues_data();
    void startValues();
    void endsOnTime_data();
    void endsOnTime();
    void everySecondOnceThroughLateAndBusyTicks();
    void restartAndClose();

private:
    // Found by type among the direct children, so it relies on the window having a single QTimer
    // there.
    QTimer *secondTimer() const
    {
        return timer->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Compares the markup too: a change to the wording or the bold tags of the end message has to
    // be made here as well.
    bool expired() const { return timer->label->text() == QStringLiteral("<b>SÜRE DOLDU!!!</b>"); }

    // Milliseconds. Declared before the window, so it is destroyed after it and the clock lambda
    // has a valid value to read for as long as the window lives.
    qint64 now = 0;
    std::unique_ptr<CountDownTimer> timer;
};

void TestCountDownTimer::init()
{
    // Far from zero, so that nothing relies on the clock starting there.
    now = 987654321;
    timer = std::make_unique<CountDownTimer>(nullptr);
    timer->setClock([this] { return now; });
}

void TestCountDownTimer::cleanup()
{
    // Also reached when a check has failed and left the test function early.
    timer.reset();
}

void TestCountDownTimer::form()
{
    QCOMPARE(timer->objectName(), QStringLiteral("CountDownTimer"));
    QVERIFY(timer->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(timer->windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(timer->size(), QSize(392, 103));
    QCOMPARE(timer->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(timer->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(timer->lcdNumber->objectName(), QStringLiteral("lcdNumber"));
    QCOMPARE(timer->lcdNumber->digitCount(), 8);
    QCOMPARE(timer->lcdNumber->segmentStyle(), QLCDNumber::Flat);
    QCOMPARE(timer->label->objectName(), QStringLiteral("label"));
    QVERIFY(timer->label->text().isEmpty());
    QCOMPARE(timer->gridLayout->objectName(), QStringLiteral("gridLayout"));
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    timer->gridLayout->getItemPosition(timer->gridLayout->indexOf(timer->label), &row, &column,
                                       &rowSpan, &columnSpan);
    // x is the column and y the row, so the label sits in the second row, below the digits.
    QCOMPARE(QPoint(column, row), QPoint(0, 1));
    const int screenWidth = ScreenScale::screenSize().width();
    // Right edge 10 pixels from the side of the screen, at the very top: a width of 1920 gives x =
    // 1518.
    QCOMPARE(timer->pos(), QPoint(screenWidth - 392 - 10, 0));
    QVERIFY(!secondTimer()->isActive());
}

void TestCountDownTimer::startValues_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("digits");

    QTest::newRow("1 minute") << 1 << "00:01:00" << 8;
    QTest::newRow("59 minutes") << 59 << "00:59:00" << 8;
    QTest::newRow("60 minutes") << 60 << "01:00:00" << 8;
    QTest::newRow("90 minutes") << 90 << "01:30:00" << 8;
    QTest::newRow("1439 minutes") << 1439 << "23:59:00" << 8;
    // The hours run on past a day instead of wrapping to 00.
    QTest::newRow("1440 minutes") << 1440 << "24:00:00" << 8;
    QTest::newRow("1500 minutes") << 1500 << "25:00:00" << 8;
    // 9999 minutes are 166 hours (9960 minutes) and 39 minutes; the third hour digit makes nine
    // characters, so the display has to grow.
    QTest::newRow("9999 minutes") << 9999 << "166:39:00" << 9;
}

void TestCountDownTimer::startValues()
{
    QFETCH(int, minutes);
    QFETCH(QString, shown);
    QFETCH(int, digits);

    timer->startCountdown(minutes);
    // No tick has been made yet: startCountdown() itself must show the time.
    QCOMPARE(timer->shownTime(), shown);
    QCOMPARE(timer->lcdNumber->digitCount(), digits);
    QVERIFY(timer->label->text().isEmpty());
    QVERIFY(secondTimer()->isActive());
    QCOMPARE(secondTimer()->interval(), 1000);
}

void TestCountDownTimer::endsOnTime_data()
{
    QTest::addColumn<int>("minutes");

    // Ends inside startCountdown(), without a tick, which is why the test skips its ticking part
    // for this row.
    QTest::newRow("0 minutes") << 0;
    QTest::newRow("1 minute") << 1;
    QTest::newRow("1500 minutes") << 1500;
}

void TestCountDownTimer::endsOnTime()
{
    QFETCH(int, minutes);

    const qint64 end = now + qint64(minutes) * 60000;
    timer->startCountdown(minutes);
    if (minutes > 0) {
        now = end - 1;
        timer->tick();
        // The remaining 1 ms counts as a full second, so zero appears only when the time is really
        // up.
        QCOMPARE(timer->shownTime(), QStringLiteral("00:00:01"));
        QVERIFY(!expired());
        // The next wait is cut to the 1 ms that is left; a full second would end the countdown 999
        // ms late.
        QCOMPARE(secondTimer()->interval(), 1);
        now = end;
        timer->tick();
    }
    QCOMPARE(timer->shownTime(), QStringLiteral("00:00:00"));
    QVERIFY(expired());
    QCOMPARE(timer->label->alignment(), Qt::AlignCenter);
    QVERIFY(!secondTimer()->isActive());

    // The display stays at zero.
    now += 5000;
    timer->tick();
    QCOMPARE(timer->shownTime(), QStringLiteral("00:00:00"));
    QVERIFY(!secondTimer()->isActive());
}

void TestCountDownTimer::everySecondOnceThroughLateAndBusyTicks()
{
    const qint64 end = now + 2 * 60000;
    timer->startCountdown(2);
    QList<qint64> shown = {timer->secondsLeft()};
    int ticks = 0;
    // The limit stops the loop should the timer never stop; a correct run takes 116 ticks.
    while (secondTimer()->isActive() && ticks < 1000) {
        // Every tick comes late: most a little, one after a busy stretch of 4.7 s.
        now += secondTimer()->interval() + (ticks == 30 ? 4700 : 7);
        // Sets the next interval, which the loop reads afresh. After a tick 7 ms late the next
        // second is 993 ms away, so lateness does not add up.
        timer->tick();
        shown << timer->secondsLeft();
        ++ticks;
    }
    // The busy stretch skips the seconds it hid and no others; every second is shown once.
    QCOMPARE(shown.first(), 120);
    QCOMPARE(shown.last(), 0);
    int skipped = 0;
    for (int i = 1; i < shown.size(); ++i) {
        // Strictly falling, so no second is shown twice.
        QVERIFY2(shown.at(i) < shown.at(i - 1), qPrintable(QString::number(i)));
        // Neighbouring seconds add 0. The busy tick comes 35700 ms after the start, when 84300 ms
        // remain: the display goes from 90 to 85 and adds 4.
        skipped += int(shown.at(i - 1) - shown.at(i) - 1);
    }
    QCOMPARE(skipped, 4);
    // It ends when the time is up, not a second of late ticks later.
    QVERIFY(now >= end);
    // The last tick is itself 7 ms late. Carried along over some 115 ticks, that lateness would
    // come to about 800 ms.
    QVERIFY(now < end + 10);
    QVERIFY(expired());
}

void TestCountDownTimer::restartAndClose()
{
    // Begins with a finished countdown, so the restart has to clear the end message and start the
    // stopped timer again.
    timer->startCountdown(0);
    QVERIFY(expired());
    timer->show();

    timer->startCountdown(90);
    QCOMPARE(timer->shownTime(), QStringLiteral("01:30:00"));
    QVERIFY(timer->label->text().isEmpty());
    QVERIFY(secondTimer()->isActive());
    now += 1000;
    timer->tick();
    QCOMPARE(timer->shownTime(), QStringLiteral("01:29:59"));

    // Widens the display to nine digits, so the check for eight after closing proves a reset.
    timer->startCountdown(9999);
    QVERIFY(timer->close());
    QVERIFY(!timer->isVisible());
    QVERIFY(!secondTimer()->isActive());
    QCOMPARE(timer->lcdNumber->intValue(), 0);
    QCOMPARE(timer->lcdNumber->digitCount(), 8);
    QVERIFY(timer->label->text().isEmpty());
}

QTEST_MAIN(TestCountDownTimer)
#include "tst_countdowntimer.moc"
