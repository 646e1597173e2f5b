/*
 * Sets a scaled bold caption and enlarges the size hints that the layout reads.
 */
#include "tools/button.h"

#include "base/screenscale.h"

Button::Button(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(text);
    QFont captionFont = ScreenScale::scaledFont(font(), 10);
    captionFont.setWeight(QFont::Bold);
    setFont(captionFont);
}

QSize Button::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    size.rheight() += ScreenScale::px(20);
    // The height is already raised here, so a short caption gives a square key and a long one a
    // wider key.
    size.rwidth() = qMax(size.width(), size.height());
    return size;
}

QSize Button::minimumSizeHint() const
{
    return ScreenScale::size(64, 64);
}
