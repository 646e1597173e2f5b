#pragma once

#include "ini/inireader.h"

#include <QByteArray>

// Keys of the book file's Info group and its table of contents, shared by every reader of them and
// by the book checker, which reports any other key there.
namespace InfoKey {
constexpr const char *Group = "Info";
constexpr const char *PdfName = "pdfName";
constexpr const char *SplashName = "splashName";
constexpr const char *IconName = "iconName";
constexpr const char *DocumentPassword = "documentPassword";
} // namespace InfoKey

namespace TocKey {
constexpr const char *Array = "Toc";
constexpr const char *PageNumber = "pageNumber";
constexpr const char *Text = "text";
} // namespace TocKey

// The book settings file ./data/data.ini, opened the one way every reader of it uses: through the
// INI reader, with the book file's text rule. A book author who types the file in a modern editor
// writes UTF-8, so a file whose bytes are valid UTF-8 is read as UTF-8; any other file is read
// exactly as the settings class reads it without a codec. The settings class's own escapes read
// the same either way. What the reader finds damaged is logged.
class BookSettings : public IniReader
{
public:
    static constexpr const char *DefaultPath = "./data/data.ini";

    explicit BookSettings(const QString &path = QString::fromLatin1(DefaultPath));

    // The book's document password, the "Info/documentPassword" setting: exactly 64 uppercase
    // hexadecimal digits. A value of another form counts as no password (empty result); the value
    // itself is never logged.
    QByteArray documentPassword();

    static bool isValidPassword(const QByteArray &password);
};
