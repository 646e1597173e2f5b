#include "toolbars/toolbuttonfactory.h"

#include <QIcon>
#include <QToolButton>

QToolButton *createToolButton(const QIcon &icon, int width, int height)
{
    auto *button = new QToolButton;
    button->setIcon(icon);
    button->setIconSize(QSize(width, height));
    button->setAutoRaise(true);
    return button;
}

QToolButton *createToolButton(const QString &resourceName)
{
    return createToolButton(QIcon(QStringLiteral(":/images/%1.png").arg(resourceName)), 52, 52);
}
