/*
 * Draws a framed, word-wrapped caption and reports a mouse press as clicked() with the page number
 * fixed at construction.
 */
#include "tools/toclabel.h"

#include "base/screenscale.h"

TocLabel::TocLabel(int pageNumber, const QString &text, QWidget *parent)
    : QLabel(text, parent), m_pageNumber(pageNumber)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("border: %1px solid rgb(24, 103, 155);border-radius: %2px;")
                      .arg(ScreenScale::px(1))
                      .arg(ScreenScale::px(10)));
    setWordWrap(true);
    setMinimumSize(150, 150);
}

int TocLabel::pageNumber() const
{
    return m_pageNumber;
}

void TocLabel::mousePressEvent(QMouseEvent *)
{
    // Sent on the press itself, whichever button it was, without waiting for the release.
    emit clicked(m_pageNumber);
}
