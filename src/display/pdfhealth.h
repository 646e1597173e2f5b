#pragma once

#include <QString>

class PdfDocument;

// Tells a damaged or cut book PDF before the teacher meets blank pages: the library loads such a
// file all the same (rebuilding what it can), and only its errors show that the pages cannot be
// drawn. Used at start and by the book checker. Reasons are in Turkish and name the file only.
namespace PdfHealth {

// Empty when the file's last bytes hold the "startxref" that every PDF ends with; otherwise the
// reason. A PDF cut short or padded (with zeros, up to gigabytes) has lost it, and the library
// would then read the whole file to rebuild it, for seconds; only the end is read here.
QString endDamage(const QString &path);

// Empty when the loaded document's first page renders without an error of the library; otherwise
// the reason (a damaged file whose pages come out blank).
QString pageDamage(const PdfDocument &document, const QString &path);

} // namespace PdfHealth
