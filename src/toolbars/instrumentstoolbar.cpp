/*
 * Creates one parentless button per instrument and lets setUpSecondaryBar() adopt them into a
 * hidden, centred row. A new button must be added to that list too, or it stays without a parent
 * and off the bar.
 */
#include "toolbars/instrumentstoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QToolButton>

InstrumentsToolBar::InstrumentsToolBar(QWidget *parent)
    : QWidget(parent, SecondaryBarFlags),
      rulerButton(createToolButton(QStringLiteral("ruler"))),
      setSquare45Button(createToolButton(QStringLiteral("setsquare45"))),
      setSquare60Button(createToolButton(QStringLiteral("setsquare60"))),
      protractorButton(createToolButton(QStringLiteral("protractor"))),
      compassButton(createToolButton(QStringLiteral("compass")))
{
    setUpSecondaryBar(this, {rulerButton, setSquare45Button, setSquare60Button, protractorButton,
                             compassButton});
}
