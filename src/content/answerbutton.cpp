#include "content/answerbutton.h"

#include "content/answerbox.h"
#include "base/resourcepixmap.h"

#include <QPixmap>

AnswerButton::AnswerButton(int questionIndex, const QString &answerText)
    : QGraphicsPixmapItem(screenPixmap(QStringLiteral(":/images/answer_check_24.png"))),
      questionIndex(questionIndex),
      answerText(answerText)
{
    setZValue(ItemZValue);
}

int AnswerButton::type() const
{
    return Type;
}

void AnswerButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The display is shared by the ticks of every page: a second press on the same question's tick
    // hides it, another question's tick switches the text without hiding it.
    if (AnswerBox *box = AnswerBox::instance()) {
        if (box->isHidden()) {
            box->setAnswer(answerText);
            box->show();
        } else if (box->questionIndex() == questionIndex) {
            box->hide();
        } else {
            box->setAnswer(answerText);
        }
        box->setQuestionIndex(questionIndex);
    }
    QGraphicsPixmapItem::mousePressEvent(event);
}
