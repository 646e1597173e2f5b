#include "content/toolbox.h"

#include <QPointer>

namespace {
QPointer<Toolbox> &currentInstance()
{
    static QPointer<Toolbox> box;
    return box;
}
} // namespace

Toolbox::Toolbox(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    currentInstance() = this;
}

Toolbox::~Toolbox() = default;

Toolbox *Toolbox::instance()
{
    return currentInstance();
}

void Toolbox::setView(View *presentationView)
{
    view = presentationView;
}
