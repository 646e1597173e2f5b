#pragma once

#include <QDialog>

// The table of contents: big tiles from the book's Toc entries; touching one sends the book there.
class TocWidget : public QDialog
{
    Q_OBJECT

public:
    explicit TocWidget(QWidget *parent);

signals:
    void numberActivated(int pageNumber);
};
