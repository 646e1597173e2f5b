#pragma once

#include <QDialog>

class View;

// The question tool box: a frameless column of large buttons at the bottom right of the presentation
// view with the slide's media, the answer toggle and the Draw and Eraser tools. One instance, made by
// the main window, reached through instance().
class Toolbox : public QDialog
{
    Q_OBJECT

public:
    explicit Toolbox(QWidget *parent);
    ~Toolbox() override;

    static Toolbox *instance();
    void setView(View *view);

private:
    View *view = nullptr;
};
