#pragma once

#include "display/view.h"

class Toolbox;

// The book's questions as enlarged slides, one at a time, with the question tool box.
class PresentationView : public View
{
    Q_OBJECT

public:
    explicit PresentationView(QWidget *parent);

    Toolbox *toolbox;
};
