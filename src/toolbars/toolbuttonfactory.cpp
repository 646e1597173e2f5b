/*
 * Holds the look and set-up shared by the tool bars. Buttons come back without a parent, so the
 * caller must place them in a layout that adopts them, as setUpSecondaryBar() does for the
 * floating bars.
 */
#include "toolbars/toolbuttonfactory.h"

#include "base/screenscale.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QWidget>

QToolButton *createToolButton(const QIcon &icon, int width, int height)
{
    auto *button = new QToolButton;
    button->setIcon(icon);
    button->setIconSize(ScreenScale::size(width, height));
    button->setAutoRaise(true);
    // A key must never press a button by accident: the keys are the shortcuts' alone.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton *createToolButton(const QString &resourceName)
{
    return createToolButton(QIcon(QStringLiteral(":/images/%1.png").arg(resourceName)), 52, 52);
}

void setUpSecondaryBar(QWidget *bar, std::initializer_list<QToolButton *> buttons)
{
    bar->setAttribute(Qt::WA_TranslucentBackground, true);
    bar->setStyleSheet(QStringLiteral("background-color: rgba( 255, 255, 255, 0% );"));

    auto *layout = new QHBoxLayout(bar);
    layout->addStretch(1);
    for (QToolButton *button : buttons) {
        layout->addWidget(button);
    }
    layout->addStretch(1);
    bar->adjustSize();
    // An explicit hide also keeps this child widget hidden when its parent window is shown; only a
    // later show call on the bar itself brings it up.
    bar->hide();
}
