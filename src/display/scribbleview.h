#pragma once

#include "display/view.h"

// The blank board: one empty drawing sheet per book page, following the book's page.
class ScribbleView : public View
{
    Q_OBJECT

public:
    explicit ScribbleView(QWidget *parent);
};
