#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// A floating, transparent bar of pen widths that opens above its toggle on the main tool bar.
class ThicknessToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ThicknessToolBar(QWidget *parent);

    QToolButton *width1Button;
    QToolButton *width2Button;
    QToolButton *width3Button;
    QToolButton *width4Button;
    QToolButton *width5Button;
    QToolButton *width6Button;
};
