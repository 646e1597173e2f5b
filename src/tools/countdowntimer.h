#pragma once

#include <QDialog>

// A small countdown window at the top right of the screen for timing class work.
class CountDownTimer : public QDialog
{
    Q_OBJECT

public:
    explicit CountDownTimer(QWidget *parent);
};
