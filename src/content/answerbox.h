#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

// The answer display: a child widget at the top right of the main window (the whole screen) that
// shows one answer in large red letters over the page or slide, on a white band of 85 % opacity so
// that the letters read over any picture. A child, not a window of its own, so it stays see-through
// also where the desktop has no compositor. A long answer wraps within the screen, at most three
// lines, shrinking its letters as its layout says. One instance, made by the main window before any
// view and owned by it, reached through instance(). The book's ticks and the question tool box share
// it.
class AnswerBox : public QWidget
{
    Q_OBJECT

public:
    explicit AnswerBox(QWidget *parent);
    ~AnswerBox() override;

    // The most recently constructed answer display, or null once it is gone.
    static AnswerBox *instance();

    // Shows the text as rich text, unescaped, so an author's markup (a line break) takes effect.
    void setAnswer(const QString &text);
    int questionIndex() const;
    void setQuestionIndex(int index);
    // The teacher closes the answer (a tap on it, Escape): on a slide the tool box's answer toggle
    // goes off with it, or the next repaint of the slide would show the answer again.
    void dismiss();

    // Gap between the display's right edge and the right edge of the window (or screen) it is on,
    // in design pixels, as are the other sizes.
    static constexpr int RightMargin = 40;
    static constexpr int MinimumSide = 72;
    // Opacity of the white band behind the letters, of 255.
    static constexpr int BandAlpha = 217;

protected:
    void showEvent(QShowEvent *event) override;
    // A tap on the answer closes it, as a second press on its tick does.
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Sizes the display to its answer and moves it.
    void placeAtTopRight();
    // Keeps the size, moves the right edge 40 design pixels from the window's right edge, the top
    // to its top.
    void moveToTopRight();
    QRect area() const;

    int m_questionIndex = -1;
    QLabel *answerLabel;
};
