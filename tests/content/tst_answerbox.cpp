// boardbook-test: sanitized
// The answer display: where it stands in the full-screen window for answers of every size, how it
// shows them.

#include "content/answerbox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

class TestAnswerBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAtTopRight();
    void keptInsideScreen_data();
    void keptInsideScreen();

private:
    std::unique_ptr<QWidget> window;
    AnswerBox *box = nullptr;
};

void TestAnswerBox::init()
{
    window = std::make_unique<QWidget>();
    window->resize(1000, 700);
    box = new AnswerBox(window.get());
}

void TestAnswerBox::cleanup()
{
    window.reset();
    QVERIFY(!AnswerBox::instance());
}

void TestAnswerBox::startsAtTopRight()
{
    QCOMPARE(AnswerBox::instance(), box);
    QCOMPARE(box->questionIndex(), -1);
    QVERIFY(box->isHidden());
    // A transparent child over the window's views, never a window of its own: without a
    // compositor a translucent window shows as a black box.
    QVERIFY(!box->isWindow());
    QVERIFY(!box->autoFillBackground());
    QCOMPARE(box->geometry(), QRect(1000 - 112, 0, 72, 72));
    const QFont font = box->findChild<QLabel *>()->font();
    // 80 pt as at 96 dpi in the font that the package installs.
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pixelSize(), 107);
    QCOMPARE(font.weight(), 1);
    QVERIFY(!font.italic());
}

void TestAnswerBox::keptInsideScreen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("taller");

    QTest::newRow("one letter") << "B" << false;
    QTest::newRow("long answer") << "Fotosentez" << false;
    QTest::newRow("two lines") << "A<br>B" << true;
}

void TestAnswerBox::keptInsideScreen()
{
    QFETCH(QString, answer);
    QFETCH(bool, taller);

    box->setAnswer(QStringLiteral("B"));
    const int oneLine = box->height();
    // Another question's answer, wider and taller, is on display when this one replaces it.
    box->setAnswer(QStringLiteral("Fotosentez<br>Solunum"));
    window->show();
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    box->setAnswer(answer);
    QCoreApplication::processEvents();

    const QRect screen = window->rect();
    const QRect shown = box->geometry();
    QLabel *label = box->findChild<QLabel *>();
    QCOMPARE(label->text(), QStringLiteral("<font color='red'>%1</font>").arg(answer));
    QVERIFY(screen.contains(shown));
    QCOMPARE(shown.right(), screen.right() - 40);
    QCOMPARE(shown.top(), screen.top());
    // The whole text fits: the label got at least the room it asks for.
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->height() >= label->sizeHint().height());
    QCOMPARE(shown.height() > oneLine, taller);
}

QTEST_MAIN(TestAnswerBox)
#include "tst_answerbox.moc"
