/*
 * Foretells what happens when the viewer is asked to show a media file. MediaFormats says which
 * viewer the path belongs to, and the file is then tried against what that viewer can take:
 * pictures are measured, documents are opened, and files for the player pass without a test. The
 * result is a finished message or an empty string.
 */
#include "check/mediacheck.h"

#include "annotation/mediakind.h"
#include "display/pdfdocument.h"
#include "media/mediaformats.h"
#include "media/picturepane.h"

#include <QFileInfo>
#include <QImageReader>

namespace MediaCheck {

QString problem(int kind, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    switch (MediaFormats::viewerFor(path)) {
    case MediaFormats::Viewer::None:
        // A document link is for the desktop's programs; a picture, sound or video is not.
        if (kind == Media::Image || kind == Media::Audio || kind == Media::Video) {
            return QStringLiteral("\"%1\" görüntüleyicide gösterilemiyor: bu dosya türü ancak "
                                  "sınıftaki bilgisayarda onu açan bir program varsa açılır. "
                                  "Resimler için %2, ses ve video için %3 kullanın.")
                .arg(name, MediaFormats::suffixList(MediaFormats::Viewer::Picture),
                     MediaFormats::suffixList(MediaFormats::Viewer::Player));
        }
        return QString();
    case MediaFormats::Viewer::Picture: {
        QImageReader reader(path);
        // For the common formats size() comes from the file's header, so a large picture need not
        // be decoded to be measured; one that reports no size counts as unreadable.
        const QSize size = reader.size();
        if (!reader.canRead() || !size.isValid()) {
            return QStringLiteral("\"%1\" bir resim olarak okunamıyor; görüntüleyici gösteremez.")
                .arg(name);
        }
        // A side of exactly MaximumSide still passes; one side or the byte size over its limit is
        // enough to refuse.
        if (size.width() > PicturePane::MaximumSide || size.height() > PicturePane::MaximumSide
            || QFileInfo(path).size() > PicturePane::MaximumBytes) {
            return QStringLiteral("\"%1\" çok büyük (%2 × %3 piksel); görüntüleyici en çok %4 × %4 "
                                  "pikseli gösterir.")
                .arg(name)
                .arg(size.width())
                .arg(size.height())
                .arg(PicturePane::MaximumSide);
        }
        return QString();
    }
    case MediaFormats::Viewer::Document: {
        // Unless openSeparate() sets this, a failed open is reported as an unreadable PDF.
        bool locked = false;
        if (PdfDocument::openSeparate(path, &locked)) {
            return QString();
        }
        return locked ? QStringLiteral("\"%1\" parolayla korunuyor; görüntüleyici parola "
                                       "sormaz ve belgeyi açamaz.")
                            .arg(name)
                      : QStringLiteral("\"%1\" bir PDF olarak okunamıyor; görüntüleyici açamaz.")
                            .arg(name);
    }
    case MediaFormats::Viewer::Player:
        // Whether the installed plugins decode it is known only by playing it; the viewer says
        // so on screen when they do not.
        return QString();
    }
    // Reached only by a value without a case above; leaving out default lets a compiler warn about
    // a viewer added to the enum.
    return QString();
}

} // namespace MediaCheck
