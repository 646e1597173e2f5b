#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

// The answer display: a frameless, transparent window at the top right of the screen that shows one
// answer in large red letters. One instance, made by the main window before any view and owned by
// it, reached through instance(). The book's ticks and the question tool box share it.
class AnswerBox : public QDialog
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

    // Gap between the window's right edge and the screen's right edge.
    static constexpr int RightMargin = 40;
    static constexpr int MinimumSide = 72;

private:
    void placeAtTopRight();

    int m_questionIndex = -1;
    QLabel *answerLabel;
};
