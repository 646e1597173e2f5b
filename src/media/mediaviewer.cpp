#include "media/mediaviewer.h"

#include "base/fingerbuttons.h"
#include "base/screenscale.h"
#include "content/answerbox.h"
#include "content/toolbox.h"
#include "media/documentpane.h"
#include "media/linkopener.h"
#include "media/mediaformats.h"
#include "media/mediapane.h"
#include "media/picturepane.h"
#include "media/playerpane.h"
#include "media/soundoutput.h"
#include "tools/notelabel.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Time for the player's streaming threads to end after it is deleted.
constexpr int ReleaseDelayMilliseconds = 500;

} // namespace

MediaViewer *MediaViewer::open(const QString &path, QWidget *over)
{
    if (!over) {
        return nullptr;
    }
    const MediaFormats::Viewer kind = MediaFormats::viewerFor(path);
    const QString name = QFileInfo(path).fileName();
    if (kind == MediaFormats::Viewer::None) {
        return nullptr;
    }
    // Qt Multimedia would play the sound to no device without a word.
    if (MediaFormats::isSoundOnly(path) && !SoundOutput::isAvailable()) {
        LinkOpener::fail(over, tr("Bu bilgisayarda ses çıkışı yok: “%1” çalınamıyor.").arg(name),
                         QStringLiteral("No sound output: %1 was not played").arg(name));
        return nullptr;
    }
    // One viewer at a time: a link pressed while one is open (by a key) replaces it.
    if (MediaViewer *open = inFront(over)) {
        open->closeViewer();
    }
    auto *viewer = new MediaViewer(path, over);
    viewer->show();
    viewer->raise();
    viewer->setFocus(Qt::OtherFocusReason);
    return viewer;
}

MediaViewer *MediaViewer::inFront(const QWidget *widget)
{
    if (!widget) {
        return nullptr;
    }
    const QList<MediaViewer *> viewers = widget->window()->findChildren<MediaViewer *>();
    for (MediaViewer *viewer : viewers) {
        if (!viewer->closing && viewer->isVisible()) {
            return viewer;
        }
    }
    return nullptr;
}

MediaViewer::MediaViewer(const QString &path, QWidget *over) : QWidget(over), over(over)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The viewer paints all of itself: the view under it is not painted again at each video frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(over->rect());
    over->installEventFilter(this);

    switch (MediaFormats::viewerFor(path)) {
    case MediaFormats::Viewer::Picture:
        pane = new PicturePane(path, this);
        break;
    case MediaFormats::Viewer::Document:
        pane = new DocumentPane(path, this);
        break;
    case MediaFormats::Viewer::Player:
        pane = new PlayerPane(path, this);
        break;
    case MediaFormats::Viewer::None:
        break;
    }

    titleLabel = new QLabel(QFileInfo(path).fileName(), this);
    titleLabel->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 16));
    titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    closeButton = new QToolButton(this);
    closeButton->setText(tr("KAPAT"));
    closeButton->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 20, QFont::Bold));
    closeButton->setMinimumSize(ScreenScale::size(FingerButtonWidth * 1.5, FingerButtonHeight));
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background-color: rgb(200, 40, 40); border-radius: %1px; }"
        "QToolButton:pressed { background-color: rgb(150, 20, 20); }")
                                   .arg(ScreenScale::px(10)));
    connect(closeButton, &QToolButton::clicked, this, &MediaViewer::closeViewer);

    // KAPAT at the top left: the countdown's window stands at the top right over every view.
    auto *top = new QHBoxLayout;
    top->addWidget(closeButton, 0);
    top->addWidget(titleLabel, 1);
    auto *layout = new QVBoxLayout(this);
    const int margin = ScreenScale::px(16);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addLayout(top);
    if (pane) {
        layout->addWidget(pane, 1);
        if (QWidget *controls = pane->controls()) {
            layout->addWidget(controls, 0);
        }
        connect(pane, &MediaPane::failed, this, &MediaViewer::failWith);
        connect(pane, &MediaPane::noted, this, [this](const QString &note, const QString &line) {
            qDebug().noquote() << line;
            NoteLabel::showOver(this, note);
        });
    }

    // The question's tool box stands above every view and would cover the viewer. Its view shows
    // it again whenever it paints, so it is kept hidden while the viewer is open and given back
    // when it closes.
    if (Toolbox *toolbox = Toolbox::instance()) {
        if (toolbox->isVisible() && toolbox->window() == over->window()) {
            hiddenToolbox = toolbox;
            toolbox->hide();
            toolbox->installEventFilter(this);
        }
    }
    if (AnswerBox *box = AnswerBox::instance()) {
        box->dismiss();
    }
}

bool MediaViewer::handleKey(int key)
{
    if (key == Qt::Key_Escape) {
        closeViewer();
        return true;
    }
    return pane && pane->handleKey(key);
}

void MediaViewer::closeViewer()
{
    if (closing) {
        return;
    }
    closing = true;
    hide();
    if (hiddenToolbox) {
        hiddenToolbox->removeEventFilter(this);
        // Only over the view it belongs to: a viewer closed because the teacher left the slide
        // leaves the tool box hidden with it.
        if (over && over->isVisible()) {
            hiddenToolbox->show();
        }
    }
    if (over) {
        over->removeEventFilter(this);
        // Without a window manager nobody else gives the view its keys back.
        over->setFocus(Qt::OtherFocusReason);
        over->update();
    }
    emit closed();
    deleteLater();
#ifdef __GLIBC__
    // A film or a large picture leaves hundreds of megabytes freed in the allocator's pools of the
    // threads that decoded it; they go back to the system once the viewer and its player are gone.
    // Trimming walks every pool and takes a while: it runs on a worker, not in the pen's way.
    QTimer::singleShot(ReleaseDelayMilliseconds, qApp,
                       [] { QtConcurrent::run([] { malloc_trim(0); }); });
#endif
}

void MediaViewer::failWith(const QString &note, const QString &logLine)
{
    // The lesson is left as it was: the note stands over the view, not over the closing viewer.
    LinkOpener::fail(over ? over.data() : parentWidget(), note, logLine);
    closeViewer();
}

bool MediaViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == over && event->type() == QEvent::Resize) {
        setGeometry(over->rect());
    }
    if (watched == hiddenToolbox && event->type() == QEvent::Show && !closing) {
        hiddenToolbox->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void MediaViewer::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MediaViewer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden with its view (the teacher went to another view, or the window went away): the viewer
    // and its playback end with it.
    if (!closing && !event->spontaneous()) {
        closeViewer();
    }
}

void MediaViewer::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(16, 16, 16));
}
