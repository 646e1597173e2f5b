// The calculator: its keys, grid and display, and what the display shows after sequences of key
// presses, from precedence and memory to errors and the number of digits kept.
// boardbook-test: sanitized

#include "tools/button.h"
#include "tools/calculator.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// Builds a calculator for each test row, presses its keys by caption and reads the result from the
// display. Keys and display are found through the object tree, so the tests rely on captions and
// widget types, not on members. One test checks looks and grid places; the other runs a table of
// key sequences and compares the final text. The table separates what is shown, a result cut to
// six significant digits, from the value that the next operation goes on with.
class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysAndGrid();
    void keySequences_data();
    void keySequences();

private:
    Button *key(const QString &caption) const;
    QLineEdit *display() const { return calculator->findChild<QLineEdit *>(); }

    // New for each row, so neither memory nor a pending operation carries over to the next one.
    std::unique_ptr<Calculator> calculator;
};

void TestCalculator::init()
{
    calculator = std::make_unique<Calculator>(nullptr);
}

void TestCalculator::cleanup()
{
    calculator.reset();
}

// Compares the whole caption and returns null when no key has it. keySequences() relies on the
// null to recognise half of a two-word caption.
Button *TestCalculator::key(const QString &caption) const
{
    const QList<Button *> keys = calculator->findChildren<Button *>();
    for (Button *button : keys) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

void TestCalculator::keysAndGrid()
{
    QVERIFY(calculator->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(calculator->windowTitle(), QStringLiteral("Calculator"));
    QVERIFY(display()->isReadOnly());
    QCOMPARE(display()->text(), QStringLiteral("0"));
    // 8 pt larger than a line edit's, as at 96 dpi.
    QCOMPARE(display()->font().pixelSize(),
             qRound((QLineEdit().font().pointSizeF() + 8) * 96 / 72));

    auto *grid = qobject_cast<QGridLayout *>(calculator->layout());
    QVERIFY(grid);
    QCOMPARE(grid->sizeConstraint(), QLayout::SetFixedSize);
    // getItemPosition() writes nothing for a widget that is not in the grid, so these starting
    // values make the comparison fail if the display is missing from it.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(display()), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 0, 1, 6}));

    // Caption, row, column, column span.
    const QList<std::tuple<QString, int, int, int>> keys = {
        {"GERİ AL", 1, 0, 2}, {"SİL", 1, 2, 2}, {"TÜMÜNÜ SİL", 1, 4, 2}, {"MC", 2, 0, 1},
        {"MR", 3, 0, 1},      {"MS", 4, 0, 1},  {"M+", 5, 0, 1},         {"7", 2, 1, 1},
        {"8", 2, 2, 1},       {"9", 2, 3, 1},   {"4", 3, 1, 1},          {"5", 3, 2, 1},
        {"6", 3, 3, 1},       {"1", 4, 1, 1},   {"2", 4, 2, 1},          {"3", 4, 3, 1},
        {"0", 5, 1, 1},       {".", 5, 2, 1},   {"±", 5, 3, 1},          {"÷", 2, 4, 1},
        {"×", 3, 4, 1},       {"-", 4, 4, 1},   {"+", 5, 4, 1},          {"Sqrt", 2, 5, 1},
        {"x²", 3, 5, 1},      {"1/x", 4, 5, 1}, {"=", 5, 5, 1},          {"KAPAT", 6, 0, 6},
    };
    // Together with the lookup of each caption below, the equal count rules out a key that the
    // table does not list.
    QCOMPARE(calculator->findChildren<Button *>().size(), keys.size());
    for (const auto &[caption, keyRow, keyColumn, keyColumns] : keys) {
        Button *button = key(caption);
        QVERIFY2(button, qPrintable(caption));
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}),
                 QList<int>({keyRow, keyColumn, 1, keyColumns}));
        // 10 pt as at 96 dpi.
        QCOMPARE(button->font().pixelSize(), 13);
        QCOMPARE(button->font().weight(), 75);
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(button->minimumSizeHint(), QSize(64, 64));
        // The qualified call goes past the button's own size hint to the plain one it builds on. A
        // plain hint of 40 x 30 becomes 50 x 50 and one of 90 x 30 becomes 90 x 50: 20 higher, and
        // never narrower than high.
        const QSize plain = button->QToolButton::sizeHint();
        QCOMPARE(button->sizeHint(),
                 QSize(qMax(plain.width(), plain.height() + 20), plain.height() + 20));
    }
    QCOMPARE(key(QStringLiteral("KAPAT"))->minimumSize(), QSize(72, 72));

    calculator->show();
    QVERIFY(calculator->isVisible());
    QTest::mouseClick(key(QStringLiteral("KAPAT")), Qt::LeftButton);
    QVERIFY(!calculator->isVisible());
}

void TestCalculator::keySequences_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shown");

    // Splits the keys at single spaces. An empty string still gives one empty entry, which
    // keySequences() skips.
    const auto row = [](const char *name, const QString &keys, const char *shown) {
        QTest::newRow(name) << keys.split(QLatin1Char(' ')) << QString::fromUtf8(shown);
    };
    row("start", "", "0");
    row("multiplication first", "2 + 3 × 4 =", "14");
    row("product shown at plus", "2 × 3 +", "6");
    row("product then sum", "2 × 3 + 4 =", "10");
    row("subtraction and division", "9 - 8 ÷ 2 =", "5");
    row("chained products", "2 × 3 × 4 ÷ 8 =", "3");
    // The typed zero is an ordinary entry; the error appears only when a key completes the
    // division.
    row("division by zero typed", "7 ÷ 0", "0");
    row("division by zero at equals", "7 ÷ 0 =", "####");
    row("after an error", "7 ÷ 0 = 5 + 1 =", "6");
    row("division by zero at an operator", "7 ÷ 0 +", "####");
    row("one third", "1 ÷ 3 =", "0.333333");
    // The second plus takes the 2 still on the display as its operand: 2 + 2 = 4.
    row("repeated plus", "2 + +", "4");
    row("repeated plus then equals", "2 + + 3 =", "7");
    row("sqrt of negative", "4 ± Sqrt", "####");
    row("reciprocal of zero", "0 1/x", "####");
    row("square of a million", "1 0 0 0 0 0 0 x²", "1e+12");
    row("square root", "1 6 Sqrt", "4");
    // The root applies to the 9 alone and leaves the sum pending: 2 + 3 = 5.
    row("unary completes nothing", "2 + 9 Sqrt =", "5");
    row("zero on start", "0", "0");
    row("point then digit", ". 5", "0.5");
    row("second point", "1 . 5 . 2", "1.52");
    row("sign of five", "5 ±", "-5");
    row("sign back", "5 ± ±", "5");
    row("sign of zero", "0 ±", "0");
    row("backspace to zero", "7 GERİ AL", "0");
    row("digit after backspace to zero", "7 GERİ AL 3", "3");
    row("backspace of two digits", "7 2 GERİ AL", "7");
    row("backspace after operator", "7 + GERİ AL", "7");
    row("backspace after equals", "7 + 1 = GERİ AL", "8");
    row("backspace after error", "1 ÷ 0 = GERİ AL", "####");
    row("clear entry keeps the sum", "2 + 5 SİL 3 =", "5");
    row("clear after operator", "7 + SİL", "7");
    row("clear all", "2 + 5 TÜMÜNÜ SİL 3 =", "3");
    // Storing completes the pending sum first, so memory gets 5 and not the 3 just typed.
    row("store pending sum", "2 + 3 MS", "5");
    row("read stored", "2 + 3 MS TÜMÜNÜ SİL MR", "5");
    row("memory plus", "2 MS 3 M+ MR", "5");
    row("memory clear", "2 MS MC MR", "0");
    row("memory survives clear all", "4 MS TÜMÜNÜ SİL MR", "4");
    // Storing completes the division, which fails, and the zero replaces the 9 stored before.
    row("store after an error stores zero", "9 MS 1 ÷ 0 MS MR", "0");
    row("large number display", "1 2 3 4 5 6 7 + 1 =", "1.23457e+06");
    // An entry holds fifteen characters and further digits are ignored.
    row("sixteen digits", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", "123456789012345");
    // The point counts as one of the fifteen characters, so the last two digits are dropped.
    row("sixteen characters with point", "1 . 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", "1.2345678901234");
    // Every operation goes on from the full value of a number on the display.
    row("third times three", "1 ÷ 3 = × 3 =", "1");
    row("square of square root", "2 Sqrt x²", "2");
    // Going on from the shown 1.23457e+06 would give 10 instead of 8.
    row("large number goes on exactly", "1 2 3 4 5 6 7 + 1 = - 1 2 3 4 5 6 0 =", "8");
    // Plus puts 1/3 in the sum and leaves it displayed, where × takes it as a factor: 1/3 + 1/3 ×
    // 3 - 1 = 1/3. A rounded factor would end in 0.333332.
    row("running result kept", "1 ÷ 3 + × 3 - 1 =", "0.333333");
    row("unary result negated", "2 Sqrt ± x²", "2");
    row("memory keeps full value", "1 ÷ 3 = MS TÜMÜNÜ SİL MR × 3 =", "1");
    row("memory plus keeps full value", "1 ÷ 3 = M+ M+ M+ MR", "1");
    row("digit after result starts entry", "1 ÷ 3 = 3 × 3 =", "9");
    // An overflow is an error like the others, never "inf" or "nan".
    row("large square", "1 0 0 0 0 0 0 x² x² x² x² x²", "1e+192");
    row("square to infinity", "1 0 0 0 0 0 0 x² x² x² x² x² x²", "####");
    // Both factors are still finite at 1e+192; only their product overflows.
    row("product to infinity",
        "1 0 0 0 0 0 0 x² x² x² x² x² × 1 0 0 0 0 0 0 x² x² x² x² x² =", "####");
    row("after overflow", "1 0 0 0 0 0 0 x² x² x² x² x² x² 2 + 2 =", "4");
    // The sign keeps every digit of a full entry.
    row("sign of fifteen digits", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ±", "-123456789012345");
    row("sign of fifteen digits and back", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ± ±", "123456789012345");
    // The minus sign takes no room from the fifteen digits and makes none either, so the 6 is
    // dropped.
    row("sign then digit of a full entry", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ± 6", "-123456789012345");
}

void TestCalculator::keySequences()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);

    // "GERİ AL", "SİL" after "TÜMÜNÜ" and the like: captions with a space come split in two.
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i).isEmpty()) {
            continue;
        }
        QString caption = keys.at(i);
        // The single word is tried first, so SİL alone is pressed as it stands. TÜMÜNÜ is no key
        // by itself and is joined with the next entry, which the increment then keeps from being
        // pressed again.
        if (!key(caption) && i + 1 < keys.size()) {
            caption += QLatin1Char(' ') + keys.at(++i);
        }
        Button *pressed = key(caption);
        QVERIFY2(pressed, qPrintable(caption));
        // click() works without showing the calculator, unlike a simulated mouse press that
        // depends on the widget's place.
        pressed->click();
    }
    QCOMPARE(display()->text(), shown);
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
