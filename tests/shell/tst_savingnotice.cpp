// boardbook-test: sanitized
// The notice during the closing save: a busy cursor and the line over the window while it lives,
// both gone afterwards.

#include "shell/savingnotice.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>
#include <QtTest>

class TestSavingNotice : public QObject
{
    Q_OBJECT

private slots:
    void busyWhileSaving();
};

void TestSavingNotice::busyWhileSaving()
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        const SavingNotice notice(&window);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), QStringLiteral("Çizimler kaydediliyor…"));
        QVERIFY(labels.first()->isVisible());
        QVERIFY(window.rect().contains(labels.first()->geometry()));
    }
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(window.findChildren<QLabel *>().isEmpty());
}

QTEST_MAIN(TestSavingNotice)
#include "tst_savingnotice.moc"
