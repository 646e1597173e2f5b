#pragma once

#include <QToolButton>

// A calculator key: a large tool button with a bold caption, at least square and taller than a plain
// tool button, so that a finger on the board hits it.
class Button : public QToolButton
{
    Q_OBJECT

public:
    Button(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
