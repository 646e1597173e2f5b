#pragma once

#include <QByteArray>
#include <QString>

// Keeps the bytes of a file in which damage was found beside it, as
// "<file>.damaged-YYYYMMDD-HHMMSS", before anything may drop what could not be read: the reader
// keeps them as soon as it finds the damage, the writer before it replaces such a file.
namespace DamagedCopy {

// The copy of bytes (as read from path): an earlier copy holding exactly these bytes, or a new one
// written and synced beside path. Empty when no copy could be written, or path is empty. made
// tells whether this call wrote it, so that damage is told once, not at every start.
QString keep(const QString &path, const QByteArray &bytes, bool *made = nullptr);

} // namespace DamagedCopy
