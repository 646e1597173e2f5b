#pragma once

#include <QVector>
#include <QtGlobal>

// The values that reads of settings files in this process have found sound, kept by a digest of
// their bytes. A save rewrites a heavy lesson's pages over the file that the start read; its check
// of the old values for damage need not decode again a value whose bytes the start has already
// decoded whole and in range. A value that changed since has another digest and is decoded again.
namespace IniSoundValues {

// A 64-bit digest of the value's bytes (its length included).
quint64 digest(const char *data, int size);

// Keeps the digests of values found sound. Thread-safe; bounded (the oldest are forgotten all at
// once when the bound is reached).
void remember(const QVector<quint64> &digests);
// Whether a value with this digest was found sound. Thread-safe.
bool isKnown(quint64 digest);

} // namespace IniSoundValues
