// boardbook-test: sanitized
// A dialog's buttons sized for a finger, also those an input dialog makes only when it is shown; their
// texts stay as they were.

#include "base/fingerbuttons.h"

#include <QInputDialog>
#include <QPushButton>
#include <QtTest>

class TestFingerButtons : public QObject
{
    Q_OBJECT

private slots:
    void buttonsMadeAtShowing();
};

void TestFingerButtons::buttonsMadeAtShowing()
{
    QInputDialog dialog;
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    makeButtonsFingerSized(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    QStringList texts;
    for (const QPushButton *button : buttons) {
        QVERIFY(button->height() >= FingerButtonHeight);
        QVERIFY(button->width() >= FingerButtonWidth);
        texts << button->text();
    }
    texts.sort();
    QCOMPARE(texts, QStringList({QStringLiteral("Tamam"), QStringLiteral("İptal")}));
}

QTEST_MAIN(TestFingerButtons)
#include "tst_fingerbuttons.moc"
