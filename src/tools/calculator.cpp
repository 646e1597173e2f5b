/*
 * Runs a calculator as a small state machine driven by key clicks. Typing builds text in the
 * display, while operators read the operand through displayValue() and park it in runningSum or
 * runningFactor together with the pending operator. Each level holds at most one waiting
 * operation, which completePending() applies when the next operator or equals arrives.
 * expectingOperand tells whether the next digit starts a new number, and showsValue whether the
 * operand is shownValue or the typed text. Any arithmetic failure ends in showError(), which
 * resets everything but the memory.
 */
#include "tools/calculator.h"

#include "base/screenscale.h"
#include "tools/button.h"

#include <QGridLayout>
#include <QLineEdit>

#include <cmath>

namespace {

// The error text: no number, so it reads back as 0.
const QString errorText = QStringLiteral("####");

} // namespace

Calculator::Calculator(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    displayEdit = new QLineEdit(QStringLiteral("0"));
    displayEdit->setReadOnly(true);
    // Room for a typed number of MaxEntryLength characters and its sign: the sign key must never cut
    // off the last digit of a full entry.
    displayEdit->setMaxLength(MaxEntryLength + 1);
    const QFont displayFont = displayEdit->font();
    displayEdit->setFont(
        ScreenScale::scaledFont(displayFont, ScreenScale::designPoints(displayFont) + 8));

    for (int digit = 0; digit < int(digitKeys.size()); ++digit) {
        digitKeys[digit] = makeButton(QString::number(digit), &Calculator::digitClicked);
    }

    auto *closeButton = new Button(tr("KAPAT"), nullptr);
    closeButton->setMinimumSize(72, 72);
    connect(closeButton, &Button::clicked, this, &Calculator::close);

    auto *layout = new QGridLayout;
    // The dialog keeps to the size its layout asks for and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(displayEdit, 0, 0, 1, 6);
    layout->addWidget(makeButton(tr("GERİ AL"), &Calculator::backspaceClicked), 1, 0, 1, 2);
    layout->addWidget(makeButton(tr("SİL"), &Calculator::clear), 1, 2, 1, 2);
    layout->addWidget(makeButton(tr("TÜMÜNÜ SİL"), &Calculator::clearAll), 1, 4, 1, 2);

    layout->addWidget(makeButton(tr("MC"), &Calculator::clearMemory), 2, 0);
    layout->addWidget(makeButton(tr("MR"), &Calculator::readMemory), 3, 0);
    layout->addWidget(makeButton(tr("MS"), &Calculator::setMemory), 4, 0);
    layout->addWidget(makeButton(tr("M+"), &Calculator::addToMemory), 5, 0);

    for (int digit = 1; digit < int(digitKeys.size()); ++digit) {
        // Puts 7 8 9 on the top row, as on a keypad: digit 7 gives row (9 - 7) / 3 + 2 = 2 and
        // column 6 % 3 + 1 = 1, and digit 1 gives row 4, column 1. Zero is placed separately,
        // since the formula would put it in column 0, on the M+ key.
        layout->addWidget(digitKeys[digit], (9 - digit) / 3 + 2, (digit - 1) % 3 + 1);
    }
    layout->addWidget(digitKeys[0], 5, 1);
    layout->addWidget(makeButton(tr("."), &Calculator::pointClicked), 5, 2);
    layout->addWidget(makeButton(tr("±"), &Calculator::changeSignClicked), 5, 3);

    layout->addWidget(makeButton(tr("÷"), &Calculator::multiplicativeOperatorClicked), 2, 4);
    layout->addWidget(makeButton(tr("×"), &Calculator::multiplicativeOperatorClicked), 3, 4);
    layout->addWidget(makeButton(tr("-"), &Calculator::additiveOperatorClicked), 4, 4);
    layout->addWidget(makeButton(tr("+"), &Calculator::additiveOperatorClicked), 5, 4);

    layout->addWidget(makeButton(tr("Sqrt"), &Calculator::unaryOperatorClicked), 2, 5);
    layout->addWidget(makeButton(tr("x²"), &Calculator::unaryOperatorClicked), 3, 5);
    layout->addWidget(makeButton(tr("1/x"), &Calculator::unaryOperatorClicked), 4, 5);
    layout->addWidget(makeButton(tr("="), &Calculator::equalClicked), 5, 5);

    layout->addWidget(closeButton, 6, 0, 1, 6);
    setLayout(layout);

    setWindowTitle(QStringLiteral("Calculator"));
    ScreenScale::scaleWidgets(this);
}

Button *Calculator::makeButton(const QString &text, Slot slot)
{
    auto *button = new Button(text, nullptr);
    connect(button, &Button::clicked, this, slot);
    return button;
}

QString Calculator::keyCaption() const
{
    // Several keys share a slot and are told apart by their captions, which are therefore the
    // contract between a key and its slot; the sender is the key only while its click is delivered.
    const auto *key = qobject_cast<const QAbstractButton *>(sender());
    return key ? key->text() : QString();
}

double Calculator::displayValue() const
{
    return showsValue ? shownValue : displayEdit->text().toDouble();
}

void Calculator::showValue(double value)
{
    // Only the text is rounded: 1/3 shows as 0.333333 while shownValue keeps the full double.
    // Callers that finish an operand must set expectingOperand themselves, since
    // changeSignClicked() relies on it staying as it was.
    shownValue = value;
    showsValue = true;
    displayEdit->setText(QString::number(value, 'g', 6));
}

void Calculator::showEntry(const QString &text)
{
    showsValue = false;
    displayEdit->setText(text);
}

void Calculator::showError()
{
    // The reset comes first because it writes 0 to the display, which the error text then
    // replaces. The operand is left at 0, and the next digit starts a new number.
    clearAll();
    displayEdit->setText(errorText);
}

bool Calculator::applyOperator(double rightOperand, const QString &operatorText)
{
    double result = 0.0;
    // The result goes through target only after the finite check, so a failed operation leaves the
    // running values as they were.
    double *target = nullptr;
    if (operatorText == QLatin1String("+")) {
        target = &runningSum;
        result = runningSum + rightOperand;
    } else if (operatorText == QLatin1String("-")) {
        target = &runningSum;
        result = runningSum - rightOperand;
    } else if (operatorText == QStringLiteral("×")) {
        target = &runningFactor;
        result = runningFactor * rightOperand;
    } else if (operatorText == QStringLiteral("÷")) {
        if (rightOperand == 0.0) {
            return false;
        }
        target = &runningFactor;
        result = runningFactor / rightOperand;
    } else {
        // An operator text that matches none of the four counts as success and changes nothing.
        return true;
    }
    // An overflow is an arithmetic failure like a division by zero, never "inf" on the display.
    if (!std::isfinite(result)) {
        return false;
    }
    *target = result;
    return true;
}

void Calculator::digitClicked()
{
    const QString caption = keyCaption();
    if (caption.isEmpty()) {
        return;
    }
    const int digit = caption.toInt();
    // The zero on the display already serves as the operand, so another zero adds nothing.
    if (displayEdit->text() == QLatin1String("0") && digit == 0) {
        return;
    }
    QString entry;
    // When an operand is expected, the entry starts empty and the digit replaces the shown result
    // instead of extending it.
    if (!expectingOperand) {
        entry = displayEdit->text();
    }
    // The minus sign is not counted but the point is: "-12.5" has length 4.
    const int length = entry.size() - (entry.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (length >= MaxEntryLength) {
        return;
    }
    expectingOperand = false;
    showEntry(entry + QString::number(digit));
}

void Calculator::unaryOperatorClicked()
{
    const double operand = displayValue();
    const QString caption = keyCaption();
    double result = 0.0;
    if (caption == QLatin1String("Sqrt")) {
        if (operand < 0.0) {
            showError();
            return;
        }
        result = std::sqrt(operand);
    } else if (caption == QStringLiteral("x²")) {
        result = operand * operand;
    } else if (caption == QLatin1String("1/x")) {
        if (operand == 0.0) {
            showError();
            return;
        }
        result = 1.0 / operand;
    }
    if (!std::isfinite(result)) {
        showError();
        return;
    }
    // Only the shown operand changes and pending operators stay, so 5 + 9 Sqrt = takes the root
    // first and gives 5 + 3 = 8.
    showValue(result);
    expectingOperand = true;
}

bool Calculator::completePending(QString &pendingOperator, double &runningValue, double &operand)
{
    if (pendingOperator.isEmpty()) {
        return true;
    }
    if (!applyOperator(operand, pendingOperator)) {
        showError();
        return false;
    }
    // The result becomes the operand of the next level, and the emptied running value and operator
    // mark this level as idle.
    operand = runningValue;
    runningValue = 0.0;
    pendingOperator.clear();
    showValue(operand);
    return true;
}

void Calculator::additiveOperatorClicked()
{
    double operand = displayValue();
    // Multiplication is settled before addition. For 2 + 3 × 4 +, the operand 4 becomes 3 × 4 =
    // 12, then 2 + 12 = 14, which is parked as the new sum. An error at the first level stops the
    // second from running.
    if (!completePending(pendingMulOperator, runningFactor, operand)
        || !completePending(pendingAddOperator, runningSum, operand)) {
        return;
    }
    runningSum = operand;
    pendingAddOperator = keyCaption();
    expectingOperand = true;
}

void Calculator::multiplicativeOperatorClicked()
{
    double operand = displayValue();
    // Only a waiting product is completed here; a waiting sum stays parked, which gives
    // multiplication its precedence.
    if (!completePending(pendingMulOperator, runningFactor, operand)) {
        return;
    }
    runningFactor = operand;
    pendingMulOperator = keyCaption();
    expectingOperand = true;
}

void Calculator::equalClicked()
{
    double operand = displayValue();
    if (!completePending(pendingMulOperator, runningFactor, operand)
        || !completePending(pendingAddOperator, runningSum, operand)) {
        return;
    }
    // Needed even when nothing was pending: it turns a typed number into a shown value, so the
    // next digit starts afresh.
    showValue(operand);
    expectingOperand = true;
    runningSum = 0.0;
}

void Calculator::pointClicked()
{
    // A point pressed where a new operand is expected starts "0.". A second point, or one on a
    // full entry, leaves the text unchanged.
    QString entry = expectingOperand ? QStringLiteral("0") : displayEdit->text();
    const int length = entry.size() - (entry.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (!entry.contains(QLatin1Char('.')) && length < MaxEntryLength) {
        entry += QLatin1Char('.');
    }
    expectingOperand = false;
    showEntry(entry);
}

void Calculator::changeSignClicked()
{
    if (showsValue) {
        // Zero is skipped so that the display never turns to "-0".
        if (shownValue != 0.0) {
            showValue(-shownValue);
        }
        return;
    }
    QString entry = displayEdit->text();
    const double value = entry.toDouble();
    if (value > 0.0) {
        entry.prepend(QLatin1Char('-'));
    } else if (value < 0.0) {
        entry.remove(0, 1);
    }
    showEntry(entry);
}

void Calculator::backspaceClicked()
{
    // Only a number being typed can be shortened; a computed result stays whole.
    if (expectingOperand) {
        return;
    }
    QString entry = displayEdit->text();
    entry.chop(1);
    // Deleting the last character returns to a shown 0, which the next digit replaces.
    if (entry.isEmpty()) {
        showValue(0.0);
        expectingOperand = true;
        return;
    }
    showEntry(entry);
}

void Calculator::clear()
{
    if (expectingOperand) {
        return;
    }
    // Drops only the typed operand and keeps pending operators: 5 + 7, clear, 3 = gives 8.
    showValue(0.0);
    expectingOperand = true;
}

void Calculator::clearAll()
{
    runningSum = 0.0;
    runningFactor = 0.0;
    pendingAddOperator.clear();
    pendingMulOperator.clear();
    showValue(0.0);
    expectingOperand = true;
}

void Calculator::clearMemory()
{
    memoryValue = 0.0;
}

void Calculator::readMemory()
{
    showValue(memoryValue);
    expectingOperand = true;
}

void Calculator::setMemory()
{
    // Finishes the pending calculation first, so the memory takes its result and not just the last
    // operand.
    equalClicked();
    memoryValue = displayValue();
}

void Calculator::addToMemory()
{
    equalClicked();
    const double sum = memoryValue + displayValue();
    // An overflowing sum shows the error and leaves the old memory value in place.
    if (!std::isfinite(sum)) {
        showError();
        return;
    }
    memoryValue = sum;
}
