#include "tools/tocwidget.h"

TocWidget::TocWidget(QWidget *parent) : QDialog(parent, Qt::SplashScreen)
{
}
