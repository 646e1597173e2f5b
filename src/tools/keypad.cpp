#include "tools/keypad.h"

#include "base/screenscale.h"

Keypad::Keypad(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setupUi(this);
    // Text set by the handlers passes through the mask too, so a fifth digit is dropped.
    numberEdit->setInputMask(QStringLiteral("9999"));

    for (QPushButton *digitButton : {button0, button1, button2, button3, button4, button5, button6,
                                     button7, button8, button9}) {
        connect(digitButton, &QPushButton::clicked, this,
                [this, digitButton] { appendDigit(digitButton); });
    }
    connect(clearButton, &QPushButton::clicked, this, &Keypad::deleteLastDigit);
    connect(goButton, &QPushButton::clicked, this, &Keypad::accept);
    connect(cancelButton, &QPushButton::clicked, this, &Keypad::reject);
    ScreenScale::scaleWidgets(this);
}

int Keypad::number() const
{
    return numberEdit->text().toInt();
}

void Keypad::appendDigit(const QPushButton *digitButton)
{
    // The caption is the digit, so the buttons' texts are the contract.
    numberEdit->setText(numberEdit->text() + digitButton->text());
}

void Keypad::deleteLastDigit()
{
    QString text = numberEdit->text();
    if (text.isEmpty()) {
        return;
    }
    text.chop(1);
    numberEdit->setText(text);
}
