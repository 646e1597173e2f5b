#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsPixmapItem>
#include <QString>

// The tick beside a question that has an answer. A press with any button shows, switches or hides
// the answer in the single answer display; the press then goes on to whatever lies below. Owned by
// its page scene.
class AnswerButton : public QGraphicsPixmapItem
{
public:
    enum { Type = ItemType::AnswerButton };

    AnswerButton(int questionIndex, const QString &answerText);

    int type() const override;

    int questionIndex;
    QString answerText;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
