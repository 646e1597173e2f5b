#pragma once

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QToolButton;
QT_END_NAMESPACE

class MediaPane;

// The program's own full-screen viewer of a picture, a PDF document, a video or a sound, laid over
// the widget the link was pressed on (the view in front) and closed with "KAPAT" or Escape. It is a
// child of that widget, so leaving the view or ending the program closes it and stops playback.
// While it is open, the tool bar's page and zoom keys act on it. Made by open(); it deletes itself
// when closed, giving its picture, document or player back.
class MediaViewer : public QWidget
{
    Q_OBJECT

public:
    // Opens the file in the viewer that shows its kind, over the widget; null when the program has
    // no viewer for it or it cannot be played here (the failure is then shown and logged).
    static MediaViewer *open(const QString &path, QWidget *over);
    // The open viewer in the window of the widget, or null.
    static MediaViewer *inFront(const QWidget *widget);

    // Escape closes; page, zoom and arrow keys go to the pane. False when the key does nothing here.
    bool handleKey(int key);
    void closeViewer();

    MediaPane *pane = nullptr;
    QToolButton *closeButton = nullptr;
    QLabel *titleLabel = nullptr;

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MediaViewer(const QString &path, QWidget *over);
    void failWith(const QString &note, const QString &logLine);

    QPointer<QWidget> over;
    QPointer<QWidget> hiddenToolbox;
    bool closing = false;
};
