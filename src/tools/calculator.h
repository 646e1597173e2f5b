#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

class Button;

// A pocket calculator for the board: the four operations with multiplication and division before
// addition and subtraction, three unary keys, sign, point, clearing and a one-value memory. The main
// window builds one for each use and runs it modally; nothing survives its closing.
//
// The display shows six significant digits, but the calculator goes on from the full value of every
// number it shows (kept in shownValue), so that a chain of operations loses nothing to the display.
// A number being typed is the display's text itself, exact as typed.
class Calculator : public QDialog
{
    Q_OBJECT

public:
    explicit Calculator(QWidget *parent);

    // The longest number that can be typed, in characters without its sign.
    static constexpr int MaxEntryLength = 15;

private slots:
    void digitClicked();
    void unaryOperatorClicked();
    void additiveOperatorClicked();
    void multiplicativeOperatorClicked();
    void equalClicked();
    void pointClicked();
    void changeSignClicked();
    void backspaceClicked();
    void clear();
    void clearAll();
    void clearMemory();
    void readMemory();
    void setMemory();
    void addToMemory();

private:
    using Slot = void (Calculator::*)();

    Button *makeButton(const QString &text, Slot slot);
    bool applyOperator(double rightOperand, const QString &operatorText);
    // Applies a pending operator of one level (multiplication or addition) to the operand, which
    // becomes the shown result; true when nothing was pending, false after showing an error.
    bool completePending(QString &pendingOperator, double &runningValue, double &operand);
    void showError();
    // Shows a computed value with six significant digits and keeps its full value as the operand.
    void showValue(double value);
    // Replaces the typed number; the operand is then the text as typed.
    void showEntry(const QString &text);
    // The operand of the next operation: the full value shown, or the number as typed.
    double displayValue() const;
    // The caption of the key whose click runs the current slot.
    QString keyCaption() const;

    double memoryValue = 0.0;
    double runningSum = 0.0;
    double runningFactor = 0.0;
    QString pendingAddOperator;
    QString pendingMulOperator;
    bool expectingOperand = true;
    double shownValue = 0.0;
    bool showsValue = true;

    QLineEdit *displayEdit;
    std::array<Button *, 10> digitKeys{};
};
