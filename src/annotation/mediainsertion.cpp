#include "annotation/mediainsertion.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace {

MediaInsertion::FileChooser &fileChooser()
{
    static MediaInsertion::FileChooser chooser;
    return chooser;
}

MediaInsertion::AddressDialogRunner &addressDialogRunner()
{
    static MediaInsertion::AddressDialogRunner runner;
    return runner;
}

bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size()) {
        return false;
    }
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 chunk = 1 << 16;
    while (!first.atEnd()) {
        const QByteArray x = first.read(chunk);
        const QByteArray y = second.read(chunk);
        if (x != y || x.isEmpty()) {
            return false;
        }
    }
    return second.atEnd();
}

} // namespace

QString MediaInsertion::chooseFile(const QString &title, const QString &folder,
                                   const QString &filter)
{
    if (fileChooser()) {
        return fileChooser()(title, folder, filter);
    }
    return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

int MediaInsertion::runAddressDialog(QInputDialog &dialog)
{
    if (addressDialogRunner()) {
        return addressDialogRunner()(dialog);
    }
    return dialog.exec();
}

void MediaInsertion::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void MediaInsertion::setAddressDialogRunner(AddressDialogRunner runner)
{
    addressDialogRunner() = std::move(runner);
}

QString MediaInsertion::userFolder()
{
    return QDir::currentPath() + QStringLiteral("/user");
}

QString MediaInsertion::copyToUserFolder(const QString &chosenFile)
{
    const QString folder = userFolder();
    // A fresh book folder has no ./user/ yet, and QFile::copy does not make folders.
    QDir().mkpath(folder);

    const QFileInfo chosen(chosenFile);
    const QString target = folder + QLatin1Char('/') + chosen.fileName();
    QString candidate = target;
    // Bounded, so that a folder full of look-alikes cannot keep the teacher waiting.
    for (int n = 2; n < 10000; ++n) {
        if (!QFileInfo::exists(candidate)) {
            QFile::copy(chosenFile, candidate);
            return candidate;
        }
        if (sameContent(chosenFile, candidate)) {
            return candidate;
        }
        const QString suffix = chosen.suffix();
        candidate = folder + QLatin1Char('/') + chosen.completeBaseName()
                    + QStringLiteral(" (%1)").arg(n)
                    + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    return target;
}

QUrl MediaInsertion::addressFromText(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return QUrl();
    }
    const QUrl url = QUrl::fromUserInput(typed);
    // What fromUserInput cannot read is kept as the teacher typed it.
    return url.isValid() ? url : QUrl(typed, QUrl::TolerantMode);
}
