/*
 * Shared factory for the buttons in pane bars; sizes pass through ScreenScale, and the given
 * parent owns the button, so callers delete nothing.
 */
#include "media/mediapane.h"

#include "base/fingerbuttons.h"
#include "base/screenscale.h"

#include <QToolButton>

QToolButton *MediaPane::textButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 20, QFont::Bold));
    button->setMinimumSize(ScreenScale::size(FingerButtonWidth, FingerButtonHeight));
    return button;
}
