/*
 * Builds the whole dialog in the constructor: the settings entries are first copied into a list,
 * then laid out as tiles in grids, one tab for each page of tiles. A pressed tile's clicked()
 * signal goes to activateNumber(), which passes the number on and closes the dialog. The tab bar
 * is hidden, so the two arrow buttons do the leafing.
 */
#include "tools/tocwidget.h"

#include "base/booksettings.h"
#include "base/screenscale.h"
#include "tools/toclabel.h"

#include <QGridLayout>
#include <QPalette>
#include <QTabBar>

namespace {

constexpr int tilesPerPage = 12;
constexpr int tilesPerRow = 4;

struct TocEntry
{
    int pageNumber;
    QString text;
};

} // namespace

TocWidget::TocWidget(QWidget *parent) : QDialog(parent, Qt::SplashScreen)
{
    setupUi(this);

    QPalette whitePalette = palette();
    whitePalette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white, Qt::SolidPattern));
    setAutoFillBackground(true);
    setPalette(whitePalette);

    QList<TocEntry> entries;
    {
        BookSettings settings;
        const QList<int> present = settings.arrayEntries(QLatin1String(TocKey::Array));
        for (int index : present) {
            settings.setArrayIndex(index);
            // A missing or non-numeric page number reads as 0, and the entry still gets its tile.
            entries.append({settings.value(QLatin1String(TocKey::PageNumber)).toInt(),
                            settings.value(QLatin1String(TocKey::Text)).toString()});
        }
        settings.endArray();
    }

    const int count = entries.size();
    QGridLayout *pageGrid = nullptr;
    // Cell within the current page: entry 17 is the sixth tile of the second page, so position 5
    // puts it in row 1, column 1.
    int position = 0;
    for (int i = 0; i < count; ++i) {
        if (i % tilesPerPage == 0) {
            auto *page = new QWidget(this);
            pageGrid = new QGridLayout(page);
            tabWidget->addTab(page, QString());
            // The stretch row lies below the last row of tiles, so tiles keep their natural height.
            pageGrid->setRowStretch(count / tilesPerRow + 1, 1);
            position = 0;
        } else {
            ++position;
        }
        auto *tile = new TocLabel(entries.at(i).pageNumber, entries.at(i).text, this);
        // The layout makes the page the tile's parent in place of the dialog.
        pageGrid->addWidget(tile, position / tilesPerRow, position % tilesPerRow);
        connect(tile, &TocLabel::clicked, this, &TocWidget::activateNumber);
    }

    tabWidget->tabBar()->hide();
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(upButton, &QToolButton::clicked, this, [this] {
        const int index = tabWidget->currentIndex() - 1;
        if (index >= 0) {
            tabWidget->setCurrentIndex(index);
        }
    });
    connect(downButton, &QToolButton::clicked, this, [this] {
        // Without tabs the current index is -1, and the resulting 0 fails the test against a count
        // of 0.
        const int index = tabWidget->currentIndex() + 1;
        if (index < tabWidget->count()) {
            tabWidget->setCurrentIndex(index);
        }
    });
    resize(1200, 600);
    ScreenScale::scaleWidgets(this);
}

void TocWidget::activateNumber(int pageNumber)
{
    // Directly connected slots run here, before the dialog closes.
    emit numberActivated(pageNumber);
    close();
}
