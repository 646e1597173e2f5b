#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QIcon;
class QToolButton;
QT_END_NAMESPACE

// Makes every button of the tool bars: an icon-only, auto-raised button of the given icon size.
QToolButton *createToolButton(const QIcon &icon, int width, int height);
// The same for an icon under ":/images/", at the bars' touch size of 52 × 52.
QToolButton *createToolButton(const QString &resourceName);
