#include "display/scribbleview.h"

ScribbleView::ScribbleView(QWidget *parent) : View(parent)
{
}
