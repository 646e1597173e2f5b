#pragma once

#include "media/mediapane.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QToolButton;
QT_END_NAMESPACE

// A PDF document that the book or the teacher links to, shown page by page, each page fitted to the
// pane. The document is one of its own, never the book's, opened without a password (one that asks
// for a password is said to be locked and not shown). It is opened and rendered on a worker that
// alone touches it; the GUI thread makes the pixmap of the finished page.
class DocumentPane : public MediaPane
{
    Q_OBJECT

public:
    DocumentPane(const QString &path, QWidget *parent);
    ~DocumentPane() override;

    QWidget *controls() override;
    bool handleKey(int key) override;

    void goToPage(int index);
    int currentPage() const { return pageIndex; }
    int pageCount() const { return pages; }
    // The page on screen is the one asked for last.
    bool isPageShown() const { return shownPage == pageIndex && !pixmap.isNull(); }

signals:
    void pageShown(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Source;
    struct Rendered
    {
        int page = -1;
        int generation = 0;
        int pageCount = -1;
        bool opened = false;
        bool locked = false;
        QImage image;
    };

    void render();
    void takeRendered();
    void updatePageLabel();

    QString path;
    std::shared_ptr<Source> source;
    QFutureWatcher<Rendered> rendering;
    bool started = false;
    bool renderAgain = false;
    int generation = 0;
    int pageIndex = 0;
    int pages = -1;
    int shownPage = -1;
    QPixmap pixmap;
    QWidget *buttons = nullptr;
    QLabel *pageLabel = nullptr;
    QToolButton *previousButton = nullptr;
    QToolButton *nextButton = nullptr;
};
