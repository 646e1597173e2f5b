#pragma once

#include "media/mediapane.h"

#include <QMediaPlayer>

QT_BEGIN_NAMESPACE
class QLabel;
class QSlider;
class QToolButton;
QT_END_NAMESPACE

class VideoSurface;

// A video or a sound played inside the program with Qt Multimedia: the video fitted to the pane,
// a sound as a large player; a large play and pause button, a position bar the teacher can drag,
// the time, and the volume. Playback stops when the pane goes (the viewer closed, the view left,
// the program ended). A file that no installed plugin plays is reported and the viewer closes.
class PlayerPane : public MediaPane
{
    Q_OBJECT

public:
    PlayerPane(const QString &path, QWidget *parent);
    ~PlayerPane() override;

    QWidget *controls() override;
    bool handleKey(int key) override;

    void togglePlaying();
    bool hasVideo() const { return videoShown; }

    QMediaPlayer *player;
    VideoSurface *surface;
    QToolButton *playButton = nullptr;
    QSlider *positionBar = nullptr;
    QSlider *volumeBar = nullptr;
    QLabel *timeLabel = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void reportError();
    void showStatus(QMediaPlayer::MediaStatus status);
    void showPosition();
    void showState(QMediaPlayer::State state);

    QString path;
    QWidget *buttons = nullptr;
    bool videoShown = false;
    bool firstShown = false;
    bool failedOnce = false;
};
