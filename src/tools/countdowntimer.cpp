#include "tools/countdowntimer.h"

CountDownTimer::CountDownTimer(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
}
