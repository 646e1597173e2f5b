#include "ini/inisoundvalues.h"

#include <QSet>

#include <cstring>
#include <mutex>

namespace IniSoundValues {

namespace {

// A year of a heavy lesson's strokes, at a few tens of bytes each.
constexpr int MaxDigests = 250000;

std::mutex knownMutex;
QSet<quint64> &known()
{
    static QSet<quint64> digests;
    return digests;
}

quint64 mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace

quint64 digest(const char *data, int size)
{
    // Eight bytes at a time, each word multiplied in: about a byte a cycle's fraction, far below
    // decoding the value.
    quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(quint32(size));
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        h = (h ^ mix(word)) * 0x9e3779b97f4a7c15ULL;
    }
    quint64 tail = 0;
    std::memcpy(&tail, data + i, size_t(size - i));
    h = (h ^ mix(tail ^ (quint64(size - i) << 56))) * 0x9e3779b97f4a7c15ULL;
    return mix(h);
}

void remember(const QVector<quint64> &digests)
{
    const std::lock_guard<std::mutex> locker(knownMutex);
    QSet<quint64> &digestsKnown = known();
    if (digestsKnown.size() + digests.size() > MaxDigests) {
        digestsKnown.clear();
    }
    for (const quint64 value : digests) {
        digestsKnown.insert(value);
    }
}

bool isKnown(quint64 value)
{
    const std::lock_guard<std::mutex> locker(knownMutex);
    return known().contains(value);
}

} // namespace IniSoundValues
