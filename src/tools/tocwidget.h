#pragma once

#include "ui_tocwidget.h"

#include <QDialog>

// The table of contents: big framed tiles from the book's "Toc" entries, twelve to a page, leafed
// through with the arrow buttons. Touching a tile sends its page number and closes the dialog.
class TocWidget : public QDialog, public Ui::TocWidget
{
    Q_OBJECT

public:
    explicit TocWidget(QWidget *parent);

signals:
    void numberActivated(int pageNumber);

private:
    void activateNumber(int pageNumber);
};
