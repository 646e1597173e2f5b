#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

QT_BEGIN_NAMESPACE
class QIcon;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

// Makes every button of the tool bars: an icon-only, auto-raised button of the given icon size.
QToolButton *createToolButton(const QIcon &icon, int width, int height);
// The same for an icon under ":/images/", at the bars' touch size of 52 × 52.
QToolButton *createToolButton(const QString &resourceName);

// The window flags of the floating bars that open above their toggles on the main tool bar: plain
// child widgets of the main window, painted over the view in front. A translucent window of its own
// shows as a black box wherever the desktop has no compositor (a kiosk session, a virtual screen).
constexpr Qt::WindowFlags SecondaryBarFlags = Qt::Widget;
// Makes such a bar transparent, lays out its buttons in a row, centred between two stretches, sizes
// it to them and keeps it hidden until its toggle opens it.
void setUpSecondaryBar(QWidget *bar, std::initializer_list<QToolButton *> buttons);
