#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// A floating, transparent bar of pen colours that opens above its toggle on the main tool bar.
class ColorToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ColorToolBar(QWidget *parent);

    QToolButton *blackButton;
    QToolButton *redButton;
    QToolButton *greenButton;
    QToolButton *blueButton;
    QToolButton *yellowButton;
};
