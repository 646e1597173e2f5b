#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// A floating, transparent bar of the geometry instruments that opens above its toggle on the main
// tool bar. Each button brings its instrument out over the view, or puts it away when it is out.
class InstrumentsToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit InstrumentsToolBar(QWidget *parent);

    QToolButton *rulerButton;
    QToolButton *setSquare45Button;
    QToolButton *setSquare60Button;
    QToolButton *protractorButton;
    QToolButton *compassButton;
};
