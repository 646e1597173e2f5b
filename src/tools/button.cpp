#include "tools/button.h"

Button::Button(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(text);
    QFont captionFont = font();
    captionFont.setPointSize(10);
    captionFont.setWeight(QFont::Bold);
    setFont(captionFont);
}

QSize Button::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    size.rheight() += 20;
    size.rwidth() = qMax(size.width(), size.height());
    return size;
}

QSize Button::minimumSizeHint() const
{
    return QSize(64, 64);
}
