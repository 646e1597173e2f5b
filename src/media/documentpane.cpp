/*
 * Renders one PDF page at a time on a worker and paints the result on the GUI thread. The first
 * show, a resize or a page change calls render(), which starts a job or, while one runs, marks
 * that another is due. takeRendered() receives the answer, updates the page count and the pixmap,
 * and starts the job that is due. The requested page and the page on screen are kept apart,
 * because an answer may arrive after the request has moved on.
 */
#include "media/documentpane.h"

#include "base/outsidefile.h"
#include "base/screenscale.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QtConcurrent>

#include <mutex>

// The document and the lock that keeps it to one thread at a time; shared with the renders still
// running, so that closing the viewer never waits for one.
struct DocumentPane::Source
{
    std::mutex mutex;
    std::unique_ptr<PdfDocument> document;
    // Set before the first attempt to open, so a file that failed is not tried again by later
    // renders.
    bool tried = false;
    // Kept here because the file is opened once, while each answer has to report it.
    bool locked = false;
};

DocumentPane::DocumentPane(const QString &path, QWidget *parent)
    : MediaPane(parent), path(path), source(std::make_shared<Source>())
{
    // Qt no longer clears the background with this attribute, so paintEvent() must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&rendering, &QFutureWatcher<Rendered>::finished, this, &DocumentPane::takeRendered);
}

DocumentPane::~DocumentPane() = default;

QWidget *DocumentPane::controls()
{
    if (buttons) {
        return buttons;
    }
    // The bar is a child of the pane's parent, not of the pane, so it can be laid out outside the
    // page area. Later calls return the same bar.
    buttons = new QWidget(parentWidget());
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    previousButton = textButton(QStringLiteral("◀"), buttons);
    nextButton = textButton(QStringLiteral("▶"), buttons);
    pageLabel = new QLabel(buttons);
    pageLabel->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 18));
    pageLabel->setStyleSheet(QStringLiteral("color: white;"));
    pageLabel->setAlignment(Qt::AlignCenter);
    pageLabel->setMinimumWidth(ScreenScale::px(260));
    layout->addStretch(1);
    layout->addWidget(previousButton);
    layout->addWidget(pageLabel);
    layout->addWidget(nextButton);
    layout->addStretch(1);
    connect(previousButton, &QToolButton::clicked, this, [this] { goToPage(pageIndex - 1); });
    connect(nextButton, &QToolButton::clicked, this, [this] { goToPage(pageIndex + 1); });
    updatePageLabel();
    return buttons;
}

// A page key counts as handled even when goToPage() ignores it, for example Right on the last
// page. End before the document is open asks for page -2, which goToPage() rejects.
bool DocumentPane::handleKey(int key)
{
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
        goToPage(pageIndex + 1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        goToPage(pageIndex - 1);
        return true;
    case Qt::Key_Home:
        goToPage(0);
        return true;
    case Qt::Key_End:
        goToPage(pages - 1);
        return true;
    default:
        return false;
    }
}

void DocumentPane::goToPage(int index)
{
    // Until the document is open its page count is unknown: only the first page can be asked for.
    if (index < 0 || index == pageIndex || (pages >= 0 && index >= pages) || pages < 0) {
        return;
    }
    // The index moves at once, so quick presses add up while a render runs: three presses from
    // page 0 ask for page 3, and pages 1 and 2 may never be rendered.
    pageIndex = index;
    updatePageLabel();
    render();
}

void DocumentPane::showEvent(QShowEvent *event)
{
    MediaPane::showEvent(event);
    // Opening the file waits for the first show, and showing the pane again does not render again.
    if (!started) {
        started = true;
        render();
    }
}

void DocumentPane::resizeEvent(QResizeEvent *event)
{
    MediaPane::resizeEvent(event);
    // Resizes before the first show are skipped, since showEvent() renders at the size reached by
    // then.
    if (started) {
        render();
    }
}

void DocumentPane::render()
{
    // Counted up even when no job starts, so the running job's answer is recognised as outdated.
    ++generation;
    // One render at a time; the newest wish is rendered once the running one is back.
    if (rendering.isRunning()) {
        renderAgain = true;
        return;
    }
    renderAgain = false;
    // The job gets copies and the shared Source, never the pane itself, so it can finish after the
    // pane is destroyed.
    const std::shared_ptr<Source> shared = source;
    const QString file = path;
    const int page = pageIndex;
    const int wanted = generation;
    // Device pixels, so the page is sharp on a scaled screen: a 960 × 540 pane at ratio 2 gives
    // 1920 × 1080.
    const QSizeF area = QSizeF(size()) * devicePixelRatioF();
    rendering.setFuture(QtConcurrent::run([shared, file, page, wanted, area] {
        Rendered rendered;
        rendered.page = page;
        rendered.generation = wanted;
        const std::lock_guard<std::mutex> locker(shared->mutex);
        if (!shared->tried) {
            shared->tried = true;
            // The document comes from outside: a FIFO or a device must not block the worker.
            if (OutsideFile::refusal(file).isEmpty()) {
                shared->document = PdfDocument::openSeparate(file, &shared->locked);
            }
        }
        // Copied before the early return below, because takeRendered() needs it to tell a locked
        // file from a broken one.
        rendered.locked = shared->locked;
        if (!shared->document) {
            return rendered;
        }
        rendered.opened = true;
        rendered.pageCount = shared->document->pageCount();
        const std::unique_ptr<PdfPage> pdfPage = shared->document->page(page);
        if (!pdfPage || area.isEmpty()) {
            return rendered;
        }
        QSizeF points = pdfPage->pageSize();
        if (points.isEmpty()) {
            return rendered;
        }
        // The fitted resolution; a page of absurd size is rendered at a bounded one.
        const double scale = std::min(area.width() / points.width(), area.height() / points.height());
        // A 595 × 842 point page in 1920 × 1080 pixels has the scale min(3.23, 1.28) = 1.28, so
        // about 92 dpi and an image about 763 × 1080.
        const double dpi = qBound(1.0, 72.0 * scale, 1200.0);
        rendered.image = pdfPage->renderToImage(dpi, dpi);
        return rendered;
    }));
}

void DocumentPane::takeRendered()
{
    const Rendered rendered = rendering.result();
    if (!rendered.opened) {
        const QString name = QFileInfo(path).fileName();
        if (rendered.locked) {
            emit failed(tr("“%1” parola korumalı bir belge; açılamıyor.").arg(name),
                        QStringLiteral("Could not show the document %1: it is locked").arg(name));
        } else {
            emit failed(tr("“%1” belgesi açılamadı: dosya bozuk ya da PDF değil.").arg(name),
                        QStringLiteral("Could not show the document %1").arg(name));
        }
        return;
    }
    // The page count is -1 until the first successful answer.
    const bool firstAnswer = pages < 0;
    pages = rendered.pageCount;
    if (firstAnswer && pages <= 0) {
        emit failed(tr("“%1” belgesinde sayfa yok.").arg(QFileInfo(path).fileName()),
                    QStringLiteral("Could not show the document %1: it has no pages")
                        .arg(QFileInfo(path).fileName()));
        return;
    }
    // A page that gave no image leaves the earlier pixmap and shownPage in place, so isPageShown()
    // stays false for a newly requested page.
    if (!rendered.image.isNull()) {
        pixmap = QPixmap::fromImage(rendered.image);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        shownPage = rendered.page;
        update();
    }
    updatePageLabel();
    if (renderAgain || rendered.generation != generation) {
        render();
        return;
    }
    if (firstAnswer) {
        emit shown();
    }
    if (isPageShown()) {
        emit pageShown(shownPage);
    }
}

void DocumentPane::updatePageLabel()
{
    // The label and both buttons are made together in controls(), so this one check covers all
    // three; before that there is nothing to update.
    if (!pageLabel) {
        return;
    }
    pageLabel->setText(pages > 0 ? tr("Sayfa %1 / %2").arg(pageIndex + 1).arg(pages) : QString());
    previousButton->setEnabled(pageIndex > 0);
    nextButton->setEnabled(pages > 0 && pageIndex < pages - 1);
}

void DocumentPane::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(16, 16, 16));
    if (pixmap.isNull()) {
        return;
    }
    // The pixmap's size in the widget's own units. After the pane shrinks, the old pixmap may be
    // too large until the new render arrives: 763 × 1080 in a 1000 × 540 pane is drawn at about
    // 381 × 540. A smaller one is centred without being enlarged.
    QSizeF shown = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    if (shown.width() > width() || shown.height() > height()) {
        shown.scale(size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    const QRectF target(QRectF(rect()).center() - QPointF(shown.width() / 2, shown.height() / 2),
                        shown);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}
