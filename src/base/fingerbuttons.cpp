#include "base/fingerbuttons.h"

#include "base/screenscale.h"

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

void sizeButtons(QWidget *dialog)
{
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        button->setMinimumSize(qMax(button->minimumWidth(), ScreenScale::px(FingerButtonWidth)),
                               qMax(button->minimumHeight(), ScreenScale::px(FingerButtonHeight)));
    }
}

// Sizes the buttons once more as the dialog is shown; a child of the dialog, gone with it.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QWidget *dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            sizeButtons(static_cast<QWidget *>(watched));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void makeButtonsFingerSized(QWidget *dialog)
{
    if (!dialog) {
        return;
    }
    sizeButtons(dialog);
    new ShowWatch(dialog);
}
