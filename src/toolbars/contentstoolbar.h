#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// A floating, transparent bar of curtain and media link tools that opens above its toggle on the main tool bar.
class ContentsToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ContentsToolBar(QWidget *parent);

    QToolButton *curtainButton;
    QToolButton *fileButton;
    QToolButton *imageButton;
    QToolButton *audioButton;
    QToolButton *videoButton;
    QToolButton *youtubeButton;
    QToolButton *urlButton;
};
