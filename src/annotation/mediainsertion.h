#pragma once

#include <QString>
#include <QUrl>

#include <functional>

QT_BEGIN_NAMESPACE
class QInputDialog;
class QWidget;
QT_END_NAMESPACE

// What the media tools need besides the scene: their two modal dialogs and the copy of a chosen
// file into ./user/. The scene asks for the dialogs through here, so that a test can answer them;
// by default they are the toolkit's own modal dialogs.
class MediaInsertion
{
public:
    // Asks for a file to open; an empty result means the teacher cancelled.
    using FileChooser =
        std::function<QString(const QString &title, const QString &folder, const QString &filter)>;
    // Runs the prepared address dialog and returns its QDialog result.
    using AddressDialogRunner = std::function<int(QInputDialog &dialog)>;
    // Tells the teacher why a chosen file could not be linked (a message box by default).
    using FailureNotice = std::function<void(QWidget *over, const QString &text)>;

    static QString chooseFile(const QString &title, const QString &folder, const QString &filter);
    static int runAddressDialog(QInputDialog &dialog);
    // An empty function brings back the toolkit's dialog.
    static void setFileChooser(FileChooser chooser);
    static void setAddressDialogRunner(AddressDialogRunner runner);
    static void setFailureNotice(FailureNotice notice);
    static void showFailure(QWidget *over, const QString &text);

    // The folder that holds the teacher's copies: ./user/ of the working directory.
    static QString userFolder();
    // Copies a chosen file into ./user/, making the folder when it is missing, and returns the path
    // the link is to open. A file of that name with the same content is linked as it is (the same
    // file chosen again); a different file of the same name gets a free name beside it, with the
    // same suffix. The copy is written under a temporary name on a worker thread and renamed when
    // complete, while the window goes on; a copy that takes a while shows its progress over the
    // widget and can be cancelled. A failed or cancelled copy leaves nothing behind and returns
    // empty; a failure is logged and, with its reason in Turkish, shown over the widget.
    static QString copyToUserFolder(const QString &chosenFile, QWidget *over = nullptr);
    // The address the teacher typed, read as a user's address so that it has its scheme
    // ("www.example.org" opens as "http://www.example.org"). Empty when nothing was typed.
    static QUrl addressFromText(const QString &text);
};
