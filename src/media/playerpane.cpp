/*
 * Plays a film or a sound with QMediaPlayer, whose frames go to a VideoSurface that the pane
 * paints itself. Playback starts in the constructor, while the bar is built only when controls()
 * is called, so the methods that update it do nothing before then. Buttons, bars and keys only
 * give orders to the player; its signals then bring the bar and the picture up to date. shown() is
 * emitted once, by the first frame or by the loaded status of a file without video, and every
 * failure goes through reportError() except a missing media service, which the constructor
 * reports.
 */
#include "media/playerpane.h"

#include "base/fingerbuttons.h"
#include "base/screenscale.h"
#include "media/mediaformats.h"
#include "media/medianoise.h"
#include "media/soundoutput.h"
#include "media/videosurface.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTime>
#include <QToolButton>

namespace {

constexpr int SeekStepMilliseconds = 10000;

// Parts of a second are dropped and negative times count as zero. Hours appear only from 3600
// seconds on: 125000 ms gives "02:05", 3725000 ms gives "1:02:05".
QString clockText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds / 1000);
    if (seconds >= 3600) {
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(
        seconds % 60, 2, 10, QLatin1Char('0'));
}

// Before scaling, the handle reaches 14 beyond the 12 high groove on both sides, which makes it 40
// high; with a width of 40 and a radius of 20 it is a circle. Change these numbers together.
QSlider *makeBar(QWidget *parent)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setMinimumHeight(ScreenScale::px(FingerButtonHeight));
    // A handle a finger can take hold of on the board.
    bar->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: %1px; background: "
                                      "rgb(90, 90, 90); border-radius: %2px; }"
                                      "QSlider::sub-page:horizontal { background: rgb(60, 140, "
                                      "220); border-radius: %2px; }"
                                      "QSlider::handle:horizontal { width: %3px; margin: -%4px 0; "
                                      "background: white; border-radius: %5px; }")
                           .arg(ScreenScale::px(12))
                           .arg(ScreenScale::px(6))
                           .arg(ScreenScale::px(40))
                           .arg(ScreenScale::px(14))
                           .arg(ScreenScale::px(20)));
    return bar;
}

} // namespace

PlayerPane::PlayerPane(const QString &path, QWidget *parent)
    : MediaPane(parent), player(new QMediaPlayer(this, QMediaPlayer::VideoSurface)),
      surface(new VideoSurface(this)), path(path)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Comes before setMedia(), so that warnings about this very file already meet the filter.
    MediaNoise::keepOutOfLog();
    player->setVideoOutput(surface);
    connect(player, qOverload<QMediaPlayer::Error>(&QMediaPlayer::error), this,
            &PlayerPane::reportError);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &PlayerPane::showStatus);
    connect(player, &QMediaPlayer::stateChanged, this, &PlayerPane::showState);
    connect(player, &QMediaPlayer::positionChanged, this, &PlayerPane::showPosition);
    // showPosition() takes no argument and reads position and duration from the player, so one
    // slot serves both signals.
    connect(player, &QMediaPlayer::durationChanged, this, &PlayerPane::showPosition);
    connect(player, &QMediaPlayer::videoAvailableChanged, this, [this](bool available) {
        videoShown = available;
        update();
    });
    connect(surface, &VideoSurface::frameChanged, this, [this] {
        update();
        // firstShown is shared with showStatus(): whichever comes first emits shown(), and the
        // other stays silent.
        if (!firstShown && surface->hasFrame()) {
            firstShown = true;
            emit shown();
        }
    });

    // The viewer connects to the pane's signals after it is made: what is said at once is said
    // from the event loop.
    if (player->availability() != QMultimedia::Available) {
        // The lambdas run after the constructor has returned, so they read the member through
        // this->path; a plain path would name the constructor's parameter. With the pane as
        // context, the call is dropped if the pane is deleted first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit failed(tr("Bu bilgisayarda video ve ses oynatılamıyor: oynatıcı eklentisi "
                               "yok."),
                            QStringLiteral("No media service: %1 was not played")
                                .arg(QFileInfo(this->path).fileName()));
            },
            Qt::QueuedConnection);
        // No media is set here, but the player object exists, so controls() and handleKey() can
        // still use it.
        return;
    }
    if (!SoundOutput::isAvailable()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit noted(tr("Bu bilgisayarda ses çıkışı yok: video sessiz oynatılıyor."),
                           QStringLiteral("No sound output: %1 plays without sound")
                               .arg(QFileInfo(this->path).fileName()));
            },
            Qt::QueuedConnection);
    }
    player->setMedia(QUrl::fromLocalFile(path));
    player->play();
}

PlayerPane::~PlayerPane()
{
    // Stops while the pane's members still exist; the player is a child of the pane and is deleted
    // later, by the base class.
    player->stop();
}

QWidget *PlayerPane::controls()
{
    if (buttons) {
        return buttons;
    }
    buttons = new QWidget(parentWidget());
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScreenScale::px(20));

    playButton = new QToolButton(buttons);
    playButton->setObjectName(QStringLiteral("play"));
    playButton->setFocusPolicy(Qt::NoFocus);
    playButton->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
    playButton->setMinimumSize(ScreenScale::size(FingerButtonWidth * 1.2, FingerButtonHeight * 1.2));
    connect(playButton, &QToolButton::clicked, this, &PlayerPane::togglePlaying);

    positionBar = makeBar(buttons);
    positionBar->setObjectName(QStringLiteral("position"));
    // Dragging moves the film at once; while held, the player does not move the handle back.
    connect(positionBar, &QSlider::sliderMoved, player, &QMediaPlayer::setPosition);
    // The handle's final place is sent once more on release. The bar's valueChanged is not used
    // for seeking, because showPosition() sets the value at each position change and the film
    // would be sent back to its own position again and again.
    connect(positionBar, &QSlider::sliderReleased, this,
            [this] { player->setPosition(positionBar->value()); });
    connect(positionBar, &QSlider::actionTriggered, this, [this](int action) {
        // A tap on the bar beside the handle jumps there too.
        if (action == QAbstractSlider::SliderPageStepAdd
            || action == QAbstractSlider::SliderPageStepSub) {
            // When actionTriggered arrives, sliderPosition() already has the new place but value()
            // still has the old one.
            player->setPosition(positionBar->sliderPosition());
        }
    });

    timeLabel = new QLabel(buttons);
    timeLabel->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans Mono"), 18));
    timeLabel->setStyleSheet(QStringLiteral("color: white;"));

    auto *volumeLabel = new QLabel(tr("Ses"), buttons);
    volumeLabel->setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 18));
    volumeLabel->setStyleSheet(QStringLiteral("color: white;"));
    volumeBar = makeBar(buttons);
    volumeBar->setObjectName(QStringLiteral("volume"));
    volumeBar->setRange(0, 100);
    // Set before the connection below, so that filling in the bar does not send the volume back to
    // the player.
    volumeBar->setValue(player->volume());
    volumeBar->setFixedWidth(ScreenScale::px(260));
    connect(volumeBar, &QSlider::valueChanged, player, &QMediaPlayer::setVolume);

    layout->addWidget(playButton);
    layout->addWidget(positionBar, 1);
    layout->addWidget(timeLabel);
    layout->addWidget(volumeLabel);
    layout->addWidget(volumeBar);
    // The player may have changed state and position before the bar existed, so both are filled in
    // now.
    showState(player->state());
    showPosition();
    return buttons;
}

bool PlayerPane::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
        togglePlaying();
        return true;
    case Qt::Key_Right:
        // Kept within the film: at 55 s of 60 s, Right goes to 60 s, and at 4 s, Left goes to 0.
        player->setPosition(std::min(player->duration(), player->position() + SeekStepMilliseconds));
        return true;
    case Qt::Key_Left:
        player->setPosition(std::max<qint64>(0, player->position() - SeekStepMilliseconds));
        return true;
    case Qt::Key_Home:
        player->setPosition(0);
        return true;
    default:
        return false;
    }
}

void PlayerPane::togglePlaying()
{
    if (player->state() == QMediaPlayer::PlayingState) {
        player->pause();
    } else {
        player->play();
    }
}

void PlayerPane::reportError()
{
    if (failedOnce) {
        return;
    }
    // Set before stop(), as the error signal and the InvalidMedia status can both report the same
    // failure; the first one wins and failed() is emitted once.
    failedOnce = true;
    const QString name = QFileInfo(path).fileName();
    player->stop();
    emit failed(tr("“%1” oynatılamıyor: bu biçimi oynatan bir eklenti yok ya da dosya bozuk.")
                    .arg(name),
                QStringLiteral("Could not play %1: %2").arg(name, player->errorString()));
}

void PlayerPane::showStatus(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::InvalidMedia) {
        reportError();
        return;
    }
    // A sound has no frame to wait for: its player is on screen once the file is loaded.
    if (!firstShown && !player->isVideoAvailable()
        && (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::LoadedMedia)) {
        firstShown = true;
        emit shown();
    }
}

void PlayerPane::showState(QMediaPlayer::State state)
{
    if (playButton) {
        playButton->setText(state == QMediaPlayer::PlayingState ? QStringLiteral("❚❚")
                                                                : QStringLiteral("▶"));
    }
}

void PlayerPane::showPosition()
{
    if (!positionBar) {
        return;
    }
    const qint64 duration = std::max<qint64>(0, player->duration());
    // The slider counts in int, so milliseconds are capped at INT_MAX, about 24.8 days. The range
    // must be set before the value, which QSlider clamps to it.
    positionBar->setRange(0, int(std::min<qint64>(duration, INT_MAX)));
    if (!positionBar->isSliderDown()) {
        positionBar->setValue(int(std::min<qint64>(player->position(), INT_MAX)));
    }
    timeLabel->setText(clockText(player->position()) + QStringLiteral(" / ") + clockText(duration));
}

void PlayerPane::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (videoShown && surface->hasFrame()) {
        QSizeF shown = QSizeF(surface->frameSize()) / devicePixelRatioF();
        // A frame of 1920 by 1080 in a pane of 1600 by 1200 is drawn at 1600 by 900, leaving 150
        // of black above and below.
        shown.scale(size(), Qt::KeepAspectRatio);
        const QRectF target(
            QRectF(rect()).center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
        surface->paint(&painter, target);
        return;
    }
    // A film shows black until its first frame; the sound player is for a file without a picture.
    const bool loaded = player->mediaStatus() >= QMediaPlayer::LoadedMedia
                        && player->mediaStatus() <= QMediaPlayer::EndOfMedia;
    // A sound-only format gets the note at once. Another file gets it only when it is loaded and
    // turns out to have no video; the range of statuses above relies on the enum's order and
    // leaves out loading and invalid media.
    if (!MediaFormats::isSoundOnly(path) && !(loaded && !player->isVideoAvailable())) {
        return;
    }
    // A sound: a large note and the file's name, so the class sees what plays.
    painter.setPen(Qt::white);
    QRectF upper = rect();
    upper.setHeight(height() * 0.7);
    painter.setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 160));
    painter.drawText(upper, Qt::AlignCenter, QStringLiteral("♪"));
    QRectF lower = rect();
    // The name starts where the note's area ends: in a pane 1000 high the note is centred in the
    // upper 700 and the name is drawn from there down.
    lower.setTop(upper.bottom());
    painter.setFont(ScreenScale::font(QStringLiteral("DejaVu Sans"), 28));
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, QFileInfo(path).completeBaseName());
}
