#include "tools/toclabel.h"

TocLabel::TocLabel(int pageNumber, const QString &text, QWidget *parent)
    : QLabel(text, parent), m_pageNumber(pageNumber)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("border: 1px solid rgb(24, 103, 155);border-radius: 10px;"));
    setWordWrap(true);
    setMinimumSize(150, 150);
}

int TocLabel::pageNumber() const
{
    return m_pageNumber;
}

void TocLabel::mousePressEvent(QMouseEvent *)
{
    emit clicked(m_pageNumber);
}
