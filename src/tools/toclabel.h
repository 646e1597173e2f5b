#pragma once

#include <QLabel>

// One tile of the table of contents: a framed caption that sends its page number when touched.
class TocLabel : public QLabel
{
    Q_OBJECT

public:
    TocLabel(int pageNumber, const QString &text, QWidget *parent);

    int pageNumber() const;

signals:
    void clicked(int pageNumber);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    const int m_pageNumber;
};
