#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

// The answer display: a frameless, transparent window near the top right of the screen that shows one
// answer in large red letters. One instance, made by the main window, reached through instance().
class AnswerBox : public QDialog
{
    Q_OBJECT

public:
    explicit AnswerBox(QWidget *parent);
    ~AnswerBox() override;

    static AnswerBox *instance();

    void setAnswer(const QString &text);
    int questionIndex() const;
    void setQuestionIndex(int index);

private:
    int m_questionIndex = -1;
    QLabel *answerLabel;
};
