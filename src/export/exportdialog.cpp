/*
 * Builds a modal dialog that offers one button per removable drive and remembers the mount point
 * of the one pressed. Opening it and refreshing it both end in the same rebuild of the button
 * list, but only a refresh first tries to mount plugged drives. A drive button stores its folder
 * and accepts the dialog, while the close button rejects it and leaves the stored folder empty.
 */
#include "export/exportdialog.h"

#include "base/fingerbuttons.h"
#include "base/screenscale.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExportDialog::ExportDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      refreshButton(new QPushButton(tr("Yenile"), this)),
      closeButton(new QPushButton(tr("KAPAT"), this)),
      statusLabel(new QLabel(this)),
      driveLayout(new QVBoxLayout)
{
    // The style sheet selects by this object name, which keeps the border off the child widgets.
    setObjectName(QStringLiteral("exportDialog"));
    setModal(true);
    setStyleSheet(QStringLiteral("#exportDialog { background: white; border: 2px solid #404040; }"));
    auto *layout = new QVBoxLayout(this);
    const int margin = ScreenScale::px(24);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ScreenScale::px(16));
    auto *title = new QLabel(tr("Dersi PDF olarak kaydet"), this);
    title->setFont(ScreenScale::scaledFont(title->font(), 20));
    layout->addWidget(title);
    statusLabel->setFont(ScreenScale::scaledFont(statusLabel->font(), 14));
    statusLabel->setWordWrap(true);
    layout->addWidget(statusLabel);
    driveLayout->setSpacing(ScreenScale::px(12));
    layout->addLayout(driveLayout);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(refreshButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    setMinimumWidth(ScreenScale::px(720));

    connect(refreshButton, &QPushButton::clicked, this, &ExportDialog::refresh);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    showDrives(RemovableDrives::list());
}

void ExportDialog::refresh()
{
    statusLabel->setText(tr("USB bellek aranıyor…"));
    refreshButton->setEnabled(false);
    // The mounting runs in this call and holds up the dialog, hence the wait cursor. The override
    // must be restored once, since Qt stacks overrides.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RemovableDrives::mountPlugged();
    QApplication::restoreOverrideCursor();
    refreshButton->setEnabled(true);
    showDrives(RemovableDrives::list());
}

void ExportDialog::showDrives(const QList<RemovableDrives::Drive> &drives)
{
    // Deleted buttons leave the layout by themselves, but the list would keep dangling pointers
    // without the clear.
    qDeleteAll(driveButtons);
    driveButtons.clear();
    for (const RemovableDrives::Drive &drive : drives) {
        auto *button = new QPushButton(
            QStringLiteral("%1   (%2)").arg(drive.name, QDir::toNativeSeparators(drive.mountPoint)),
            this);
        button->setFont(ScreenScale::scaledFont(button->font(), 16));
        button->setMinimumHeight(ScreenScale::px(88));
        // Copied for the lambda, because the drive list is gone by the time the button is pressed.
        const QString folder = drive.mountPoint;
        connect(button, &QPushButton::clicked, this, [this, folder] {
            // Stored before accepting, so folder() is already filled when the dialog closes.
            chosen = folder;
            accept();
        });
        driveLayout->addWidget(button);
        driveButtons.append(button);
    }
    statusLabel->setText(drives.isEmpty()
                             ? tr("Takılı bir USB bellek bulunamadı. Belleği takıp "
                                  "“Yenile”ye basın.")
                             : tr("Dersin kaydedileceği USB belleği seçin:"));
    makeButtonsFingerSized(this);
    adjustSize();
}
