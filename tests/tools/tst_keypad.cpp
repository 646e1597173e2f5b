// The keypad: its form (names, captions, fonts, grid), the four-digit mask, the digit and delete
// handlers, and its two results.
// boardbook-test: sanitized

#include "tools/keypad.h"

#include <QtTest>

#include <memory>

// Works the keypad as a user would, with mouse clicks on its buttons and key presses in its field,
// and reads the outcome from the field's text, number() and the dialog's finished signal. Each
// test function or data row gets a new keypad from init(), so it starts with an empty field.
// button() turns the characters of the typing rows into buttons by object name, which ties
// typing() to the names that form() checks.
class TestKeypad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void form();
    void typing_data();
    void typing();
    void goAcceptsAndCloseRejects();

private:
    QPushButton *button(QChar key) const;

    std::unique_ptr<Keypad> keypad;
};

void TestKeypad::init()
{
    keypad = std::make_unique<Keypad>(nullptr);
}

void TestKeypad::cleanup()
{
    keypad.reset();
}

void TestKeypad::cleanupTestCase()
{
    // The field's clear button fades in and out with short animations that free themselves when
    // they end; let them end before the process does, as the program's event loop always does.
    QTest::qWait(500);
}

QPushButton *TestKeypad::button(QChar key) const
{
    if (key == QLatin1Char('<')) {
        return keypad->clearButton;
    }
    return keypad->findChild<QPushButton *>(QStringLiteral("button") + key);
}

void TestKeypad::form()
{
    QCOMPARE(keypad->objectName(), QStringLiteral("Keypad"));
    QCOMPARE(keypad->windowTitle(), QStringLiteral("Dialog"));
    QVERIFY(keypad->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(keypad->size(), QSize(561, 459));
    QCOMPARE(keypad->layout(), keypad->verticalLayout);
    QCOMPARE(keypad->verticalLayout->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(keypad->buttonLayout->objectName(), QStringLiteral("buttonLayout"));
    QCOMPARE(keypad->buttonLayout->parent(), keypad->verticalLayout);

    QLineEdit *field = keypad->numberEdit;
    // In an input mask 9 stands for one digit, so the field holds four at most and the largest
    // number is 9999.
    QCOMPARE(field->inputMask(), QStringLiteral("9999"));
    QCOMPARE(field->minimumHeight(), 40);
    QCOMPARE(field->cursorMoveStyle(), Qt::LogicalMoveStyle);
    QVERIFY(field->isClearButtonEnabled());
    // text() leaves out the mask's blanks, so an untouched field reads as empty.
    QVERIFY(field->text().isEmpty());

    // Member, caption, row, column, column span.
    const QList<std::tuple<QWidget *, QString, int, int, int>> widgets = {
        {keypad->numberEdit, "", 0, 0, 3},     {keypad->button1, "1", 1, 0, 1},
        {keypad->button2, "2", 1, 1, 1},       {keypad->button3, "3", 1, 2, 1},
        {keypad->button4, "4", 2, 0, 1},       {keypad->button5, "5", 2, 1, 1},
        {keypad->button6, "6", 2, 2, 1},       {keypad->button7, "7", 3, 0, 1},
        {keypad->button8, "8", 3, 1, 1},       {keypad->button9, "9", 3, 2, 1},
        {keypad->clearButton, "SİL", 4, 0, 1}, {keypad->button0, "0", 4, 1, 1},
        {keypad->goButton, "GİT", 4, 2, 1},    {keypad->cancelButton, "KAPAT", 5, 0, 3},
    };
    // Runs parallel to the list above by index; a widget added to one must be added to the other
    // at the same place.
    const QStringList names = {"numberEdit",  "button1", "button2",  "button3",     "button4",
                               "button5",     "button6", "button7",  "button8",     "button9",
                               "clearButton", "button0", "goButton", "cancelButton"};
    for (int i = 0; i < widgets.size(); ++i) {
        const auto &[widget, caption, row, column, columns] = widgets.at(i);
        QCOMPARE(widget->objectName(), names.at(i));
        // The buttons sit in a nested layout, but a layout is no widget: their parent is the
        // dialog itself, and that is also what lets findChild() reach them.
        QCOMPARE(widget->parentWidget(), keypad.get());
        // 12 pt as at 96 dpi, whatever the desktop's font resolution.
        QCOMPARE(widget->font().pixelSize(), 16);
        QCOMPARE(widget->font().weight(), 75);
        int itemRow = -1, itemColumn = -1, rowSpan = 0, columnSpan = 0;
        keypad->buttonLayout->getItemPosition(keypad->buttonLayout->indexOf(widget), &itemRow,
                                              &itemColumn, &rowSpan, &columnSpan);
        // Joined into lists so that one comparison covers the whole position; the row span is 1
        // throughout.
        QCOMPARE(QList<int>({itemRow, itemColumn, rowSpan, columnSpan}),
                 QList<int>({row, column, 1, columns}));
        // The number field in the first entry is no button, so its empty caption is not compared.
        if (auto *pushButton = qobject_cast<QPushButton *>(widget)) {
            QCOMPARE(pushButton->text(), caption);
            QCOMPARE(pushButton->minimumHeight(), 72);
        }
    }
}

void TestKeypad::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");

    // Digits are their buttons, "<" is "SİL".
    QTest::newRow("nothing typed") << ""
                                   << "" << 0;
    QTest::newRow("one digit") << "7"
                               << "7" << 7;
    // The fifth digit is ignored; it neither replaces the fourth nor pushes out the first.
    QTest::newRow("fifth digit dropped") << "12345"
                                         << "1234" << 1234;
    // The zeros stay in the text, while the number is read as decimal: 42, not the octal 34.
    QTest::newRow("leading zeros") << "0042"
                                   << "0042" << 42;
    QTest::newRow("every digit") << "9876"
                                 << "9876" << 9876;
    QTest::newRow("delete the last digit") << "123<"
                                           << "12" << 12;
    // Deleting from an empty field must change nothing.
    QTest::newRow("delete on empty") << "<"
                                     << "" << 0;
    // Two deletes empty the field and the third finds nothing; the 5 must still land in the first
    // place.
    QTest::newRow("delete then type") << "12<<<5"
                                      << "5" << 5;
    // Gives the same number as an empty field, so number() alone cannot tell the two apart; the
    // text can.
    QTest::newRow("zero alone") << "0"
                                << "0" << 0;
}

void TestKeypad::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, number);

    keypad->show();
    for (const QChar key : keys) {
        QPushButton *pressed = button(key);
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // Text and number are compared separately because they differ for leading zeros and for an
    // empty field.
    QCOMPARE(keypad->numberEdit->text(), text);
    QCOMPARE(keypad->number(), number);
}

void TestKeypad::goAcceptsAndCloseRejects()
{
    // Neither Accepted (1) nor Rejected (0), so a signal that fails to come shows up as a failure.
    int result = -1;
    connect(keypad.get(), &QDialog::finished, this, [&result](int code) { result = code; });
    keypad->show();
    QTest::mouseClick(keypad->button3, Qt::LeftButton);
    QTest::mouseClick(keypad->goButton, Qt::LeftButton);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!keypad->isVisible());
    // Closing hides the dialog but keeps the field, so the number can still be read once the
    // keypad has gone from the screen.
    QCOMPARE(keypad->number(), 3);

    // The same dialog is shown a second time, and the result has to change from Accepted to
    // Rejected.
    keypad->show();
    QTest::mouseClick(keypad->cancelButton, Qt::LeftButton);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!keypad->isVisible());

    // The keyboard obeys the same mask as the buttons.
    keypad->numberEdit->clear();
    keypad->show();
    keypad->activateWindow();
    keypad->numberEdit->setFocus();
    // The "a" is no digit and is dropped, 4, 5, 6 and 7 fill the mask, and the 8 finds no room.
    // The 3 clicked earlier had to be cleared first, or it would take one of the four places.
    QTest::keyClicks(keypad->numberEdit, QStringLiteral("4a5678"));
    QCOMPARE(keypad->numberEdit->text(), QStringLiteral("4567"));
}

QTEST_MAIN(TestKeypad)
#include "tst_keypad.moc"
