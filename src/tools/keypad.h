#pragma once

#include "ui_keypad.h"

#include <QDialog>

// A large on-screen number pad for the board: the teacher types a whole number of up to four digits
// without a keyboard. It knows nothing of what the number is for; each use builds one, runs it
// modally and reads number() only when it was accepted.
class Keypad : public QDialog, public Ui::Keypad
{
    Q_OBJECT

public:
    explicit Keypad(QWidget *parent);

    // The typed number, 0 for an empty field.
    int number() const;

private:
    void appendDigit(const QPushButton *digitButton);
    void deleteLastDigit();
};
