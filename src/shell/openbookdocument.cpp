#include "shell/openbookdocument.h"

#include "display/pdfdocument.h"
#include "base/booksettings.h"

#include <QDebug>
#include <QFile>

void openBookDocument()
{
    BookSettings settings;
    settings.beginGroup(QStringLiteral("Info"));
    const QString path =
        QStringLiteral("./data/%1").arg(settings.value(QStringLiteral("pdfName")).toString());
    settings.endGroup();

    // Only tests that the file can be read; the library opens it itself.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("Pdf file read error: ") + file.errorString();
        return;
    }
    PdfDocument &document = PdfDocument::instance();
    document.load(path, settings.documentPassword());
    if (!document.isLoaded()) {
        qDebug() << "Document load error";
    }
}
