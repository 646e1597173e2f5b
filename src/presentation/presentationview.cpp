#include "presentation/presentationview.h"

#include "content/toolbox.h"

PresentationView::PresentationView(QWidget *parent) : View(parent), toolbox(Toolbox::instance())
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (toolbox) {
        toolbox->setView(this);
    }
}
