#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// What a media viewer shows: one picture, document or player, with its own buttons in a bar that
// the viewer puts below it. Owned by its MediaViewer.
class MediaPane : public QWidget
{
    Q_OBJECT

public:
    explicit MediaPane(QWidget *parent) : QWidget(parent) {}

    // The pane's buttons (zoom, pages, playback), laid out by the viewer under the pane; may be null.
    virtual QWidget *controls() { return nullptr; }
    // A key of the keyboard or of the tool bar's page and zoom keys; false when the pane has no use
    // for it.
    virtual bool handleKey(int key)
    {
        Q_UNUSED(key)
        return false;
    }

protected:
    // A finger-sized button of the pane's bar with a bold word or sign on it, which never takes
    // the keyboard from the view.
    static QToolButton *textButton(const QString &text, QWidget *parent);

signals:
    // The file is on screen (the picture, the first page, the first frame or the sound player).
    void shown();
    // The file cannot be shown: the note in Turkish and the log line. The viewer closes.
    void failed(const QString &note, const QString &logLine);
    // Something to tell while the pane stays (a video without sound), with its log line.
    void noted(const QString &note, const QString &logLine);
};
