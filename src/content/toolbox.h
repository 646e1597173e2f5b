#pragma once

#include <QWidget>
#include <QPointer>
#include <QUrl>
#include <QVector>

class View;

QT_BEGIN_NAMESPACE
class QToolButton;
class QVBoxLayout;
QT_END_NAMESPACE

// The question tool box: a transparent column of large buttons at the bottom right of the
// presentation view, with the slide's media, the answer toggle and the Draw and Eraser tools. A child
// widget of the main window over the view, not a window of its own, so it stays transparent also
// where the desktop has no compositor.
// One instance, made by the main window before any view and owned by it, reached through
// instance(). The buttons are rebuilt for every slide; a button member is null while its button
// does not exist.
class Toolbox : public QWidget
{
    Q_OBJECT

public:
    explicit Toolbox(QWidget *parent);
    ~Toolbox() override;

    // The most recently constructed tool box, or null once it is gone.
    static Toolbox *instance();
    void setView(View *view);

    // Rebuilds the buttons for one slide (links indexed by media kind); hides the answer display.
    void setQuestion(const QString &answer, const QVector<QUrl> &links);
    // Makes the answer display follow the answer toggle, when the slide has one.
    void syncAnswerBox();
    void clearButtons();
    void connectButtons();
    // Puts the column's bottom 100 pixels left of the view's bottom-right corner.
    void placeBesideView();

    QSize sizeHint() const override;

    static constexpr int ButtonSide = 72;

    QPointer<View> view;
    QVBoxLayout *layout;
    QToolButton *drawToolButton = nullptr;
    QToolButton *eraserToolButton = nullptr;
    QToolButton *answerToggleButton = nullptr;
    QToolButton *fileLinkButton = nullptr;
    QToolButton *imageLinkButton = nullptr;
    QToolButton *audioLinkButton = nullptr;
    QToolButton *videoLinkButton = nullptr;
    QToolButton *youtubeLinkButton = nullptr;
    QToolButton *urlLinkButton = nullptr;
    QVector<QUrl> links;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectLink(QToolButton *button, int kind);
    void setTool(int mode);
};
