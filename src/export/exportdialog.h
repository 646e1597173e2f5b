#pragma once

#include "export/removabledrives.h"

#include <QDialog>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

// The touch-sized folder question of the lesson export: one large button per mounted USB stick,
// "Yenile" to look again (mounting a plugged stick where no automounter does), "KAPAT" to give up.
// Says so when no stick is found. Lives on the stack of the export.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExportDialog(QWidget *parent);

    // The chosen drive's folder, empty until one is chosen.
    QString folder() const { return chosen; }
    // Looks for the drives again, first mounting a plugged stick.
    void refresh();

    QList<QPushButton *> driveButtons;
    QPushButton *refreshButton;
    QPushButton *closeButton;
    QLabel *statusLabel;

private:
    void showDrives(const QList<RemovableDrives::Drive> &drives);

    QVBoxLayout *driveLayout;
    QString chosen;
};
