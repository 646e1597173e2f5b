// boardbook-test: sanitized
// The answer's layout in the band of the design screen: full size while it fits three lines, smaller
// letters down to half size, then an ellipsis; always within the band's width.

#include "content/answerlayout.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QtTest>

class TestAnswerLayout : public QObject
{
    Q_OBJECT

private slots:
    void pinnedFont();
    void laysOut_data();
    void laysOut();
    void elidedKeepsMarkup();
};

void TestAnswerLayout::pinnedFont()
{
    // The layout is the same on every machine only with the installed font itself, not a stand-in.
    const QFont font = answerFont(AnswerBand::FullPixelSize);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(font).pixelSize(), 107);
}

void TestAnswerLayout::laysOut_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<bool>("fits");

    const QString sentence = QStringLiteral("Bitkiler güneş ışığıyla besin üretir ");
    QTest::newRow("one letter") << QStringLiteral("B") << 1 << false << true;
    QTest::newRow("line break in the markup")
        << QStringLiteral("Fotosentez<br>Solunum") << 2 << false << true;
    QTest::newRow("three lines at full size") << sentence.repeated(3) << 3 << false << true;
    QTest::newRow("shrunk to three lines") << sentence.repeated(6) << 3 << true << true;
    QTest::newRow("too long even at half size") << sentence.repeated(30) << 3 << true << false;
    QTest::newRow("one word wider than the band")
        << QStringLiteral("Ç").repeated(100) << 3 << true << true;
    QTest::newRow("four short lines") << QStringLiteral("a<br>b<br>c<br>d") << 4 << true << false;
}

void TestAnswerLayout::laysOut()
{
    QFETCH(QString, answer);
    QFETCH(int, lines);
    QFETCH(bool, shrunk);
    QFETCH(bool, fits);

    const AnswerLayout layout = layOutAnswer(answer);
    QCOMPARE(layout.shrunk, shrunk);
    QCOMPARE(layout.fits, fits);
    QCOMPARE(layout.shrunk, layout.pixelSize < AnswerBand::FullPixelSize);
    QVERIFY(layout.pixelSize >= AnswerBand::SmallestPixelSize);
    QVERIFY(layout.size.width() <= AnswerBand::TextWidth);
    QVERIFY(layout.size.height() > 0);
    if (fits) {
        QCOMPARE(layout.lineCount, lines);
        QCOMPARE(layout.html, answer);
        return;
    }
    // Lines that only the author's breaks make cannot be wrapped shorter; they are cut like any other.
    QCOMPARE(layout.lineCount, AnswerBand::MaximumLines);
    QCOMPARE(layout.pixelSize, AnswerBand::SmallestPixelSize);
    QTextDocument shown;
    shown.setHtml(layout.html);
    QVERIFY2(shown.toPlainText().endsWith(QChar(0x2026)), qPrintable(shown.toPlainText()));
    QVERIFY(shown.toPlainText().size() < answer.size());
    // The elided text, laid out again, is what was measured: three lines at half size.
    const AnswerLayout again = layOutAnswer(layout.html);
    QCOMPARE(again.lineCount, AnswerBand::MaximumLines);
}

void TestAnswerLayout::elidedKeepsMarkup()
{
    const QString answer =
        QStringLiteral("<b>H<sub>2</sub>O</b> ") + QStringLiteral("su molekülü ").repeated(60);
    const AnswerLayout layout = layOutAnswer(answer);
    QVERIFY(!layout.fits);
    QTextDocument shown;
    shown.setHtml(layout.html);
    QVERIFY(shown.toPlainText().startsWith(QStringLiteral("H2O su")));
    const QTextCharFormat first = shown.begin().begin().fragment().charFormat();
    QVERIFY(first.fontWeight() > QFont::Normal);
    // No size of its own: the display sets the letters' size for its screen.
    QVERIFY(!layout.html.contains(QStringLiteral("font-size")));
}

QTEST_MAIN(TestAnswerLayout)
#include "tst_answerlayout.moc"
