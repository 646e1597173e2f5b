#include "content/answerbox.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<AnswerBox> &currentInstance()
{
    static QPointer<AnswerBox> box;
    return box;
}
} // namespace

AnswerBox::AnswerBox(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint), answerLabel(new QLabel)
{
    currentInstance() = this;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(answerLabel);
}

AnswerBox::~AnswerBox() = default;

AnswerBox *AnswerBox::instance()
{
    return currentInstance();
}

void AnswerBox::setAnswer(const QString &text)
{
    answerLabel->setText(QStringLiteral("<font color='red'>%1</font>").arg(text));
}

int AnswerBox::questionIndex() const
{
    return m_questionIndex;
}

void AnswerBox::setQuestionIndex(int index)
{
    m_questionIndex = index;
}
