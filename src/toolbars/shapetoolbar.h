#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// A floating, transparent bar of shape tools that opens above its toggle on the main tool bar.
class ShapeToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ShapeToolBar(QWidget *parent);

    QToolButton *rectangleButton;
    QToolButton *triangleButton;
    QToolButton *ellipseButton;
};
