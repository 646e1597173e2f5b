#include "display/pageindicator.h"

#include "base/screenscale.h"
#include "display/view.h"

#include <QEvent>

PageIndicator::PageIndicator(View *view)
    : QLabel(view), view(view), viewObject(view), viewportObject(view->viewport())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Unobtrusive: grey on a faint white, readable over the white margin and over a picture.
    setStyleSheet(QStringLiteral("color: rgba(60, 60, 60, 200); background-color: rgba(255, 255, "
                                 "255, 160); border-radius: %1px; padding: %2px %3px;")
                      .arg(ScreenScale::px(6))
                      .arg(ScreenScale::px(2))
                      .arg(ScreenScale::px(8)));
    setFont(ScreenScale::scaledFont(font(), 14));
    hide();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

void PageIndicator::refresh()
{
    const int index = view->currentIndex;
    if (index < 0 || index >= view->sceneCount) {
        hide();
        return;
    }
    const QString text =
        QStringLiteral("%1 / %2").arg(view->pageLabel(index)).arg(view->sceneCount);
    if (text != this->text()) {
        setText(text);
        adjustSize();
    }
    const int margin = ScreenScale::px(Margin);
    const QPoint corner(margin, view->height() - height() - margin);
    if (pos() != corner) {
        move(corner);
    }
    if (isHidden()) {
        show();
        raise();
    }
}

bool PageIndicator::eventFilter(QObject *watched, QEvent *event)
{
    // Every page change repaints the view, and so does a change of its size; the text is compared
    // before it is set, so a repaint while drawing costs next to nothing.
    if ((watched == viewportObject && event->type() == QEvent::Paint)
        || (watched == viewObject && event->type() == QEvent::Resize)) {
        refresh();
    }
    return QLabel::eventFilter(watched, event);
}
