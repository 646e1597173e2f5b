#include "ini/iniwriter.h"

#include "ini/damagedcopy.h"
#include "ini/inivalue.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <thread>
#include <vector>

#include <unistd.h>

namespace {

    QByteArray groupLine(const QString &group)
    {
        QByteArray line;
        IniValue::appendEscapedKey(group, line);
        if (line.compare("general", Qt::CaseInsensitive) == 0) {
            return QByteArrayLiteral("[%General]\n");
        }
        return '[' + line + "]\n";
    }

    // Whether the kept bytes end in a backslash that escapes their last line end (or, without a line
    // end, the one the writer adds), so that their last line runs on into what follows.
    bool escapesLineEnd(const char *data, int size)
    {
        int e = size;
        if (e > 0 && (data[e - 1] == '\n' || data[e - 1] == '\r')) {
            --e;
            const bool pair =
                e > 0 && (data[e - 1] == '\n' || data[e - 1] == '\r') && data[e - 1] != data[e];
            if (pair) {
                --e;
            }
        }
        int backslashes = 0;
        while (e - backslashes > 0 && data[e - backslashes - 1] == '\\') {
            ++backslashes;
        }
        return backslashes % 2 == 1;
    }

    // Whether an earlier save already kept a damaged copy of the file.
    bool hasDamagedCopy(const QString &path)
    {
        const QFileInfo info(path);
        const QStringList copies = info.dir().entryList(
            {info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden);
        return !copies.isEmpty();
    }

} // namespace

IniWriter::IniWriter(const QString &path) : path(path), old(path)
{
}

void IniWriter::beginGroup(const QString &group)
{
    currentGroup = group;
    rewritten[group].clear();
}

void IniWriter::endGroup()
{
    currentGroup.clear();
}

void IniWriter::removeGroup(const QString &group)
{
    rewritten[group].clear();
}

QString IniWriter::fullKey(const QString &key) const
{
    if (arrayName.isEmpty()) {
        return key;
    }
    if (arrayIndex < 0) {
        return arrayName + QLatin1Char('/') + key;
    }
    return arrayName + QLatin1Char('/') + QString::number(arrayIndex + 1) + QLatin1Char('/') + key;
}

void IniWriter::setValue(const QString &key, const QVariant &value)
{
    const QString full = fullKey(key);
    QByteArray line;
    IniValue::appendEscapedKey(full, line);
    line += '=';
    IniValue::appendValue(value, line);
    rewritten[currentGroup].insert(full, Line{line, QVector<QPointF>(), false});
}

void IniWriter::setPoints(const QString &key, const QVector<QPointF> &points)
{
    const QString full = fullKey(key);
    QByteArray line;
    IniValue::appendEscapedKey(full, line);
    line += '=';
    rewritten[currentGroup].insert(full, Line{line, points, true});
}

void IniWriter::encodePending()
{
    QVector<Line *> pending;
    for (auto group = rewritten.begin(); group != rewritten.end(); ++group) {
        for (Line &line : group.value()) {
            if (line.pending) {
                pending.append(&line);
            }
        }
    }
    const unsigned cores = std::thread::hardware_concurrency();
    const int threads = pending.size() >= 64 ? int(std::max(1u, std::min(cores, 8u))) : 1;
    auto encode = [&pending, threads](int part) {
        for (int i = part; i < pending.size(); i += threads) {
            Line *line = pending.at(i);
            line->bytes.reserve(line->bytes.size() + line->points.size() * 72 + 16);
            IniValue::appendPoints(line->points.constData(), line->points.size(), line->bytes);
            line->points = QVector<QPointF>();
            line->pending = false;
        }
    };
    std::vector<std::thread> workers;
    for (int part = 1; part < threads; ++part) {
        workers.emplace_back(encode, part);
    }
    encode(0);
    for (std::thread &worker : workers) {
        worker.join();
    }
}

void IniWriter::beginWriteArray(const QString &name)
{
    arrayName = name;
    arrayIndex = -1;
    arraySize = 0;
}

void IniWriter::setArrayIndex(int index)
{
    arrayIndex = index;
    arraySize = std::max(arraySize, index + 1);
}

void IniWriter::endArray()
{
    // As the settings class does: the size is one more than the highest index set.
    arrayIndex = -1;
    setValue(QStringLiteral("size"), arraySize);
    arrayName.clear();
}

void IniWriter::takeGroups(IniWriter &&other)
{
    for (auto it = other.rewritten.begin(); it != other.rewritten.end(); ++it) {
        rewritten[it.key()] = std::move(it.value());
    }
    other.rewritten.clear();
}

QByteArray IniWriter::contents() const
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    writeTo(buffer);
    return out;
}

// The new file in pieces, straight to the device: the old groups' bytes and the new lines are
// never copied into one more buffer of the file's size.
bool IniWriter::writeTo(QIODevice &device) const
{
    const QByteArray &bytes = old.bytes();
    bool ok = true;
    // The device takes the file in large pieces: a write for every line would be a call into the
    // system for each of a heavy lesson's thousands of strokes.
    constexpr int Piece = 1 << 20;
    QByteArray piece;
    piece.reserve(Piece);
    auto hand = [&device, &ok](const char *data, qint64 size) {
        if (ok && size > 0 && device.write(data, size) != size) {
            ok = false;
        }
    };
    auto put = [&](const char *data, qint64 size) {
        if (!ok || size <= 0) {
            return;
        }
        if (piece.size() + size > Piece) {
            hand(piece.constData(), piece.size());
            piece.resize(0);
        }
        if (size >= Piece) {
            hand(data, size);
        } else {
            piece.append(data, int(size));
        }
    };
    if (bytes.startsWith("\xef\xbb\xbf")) {
        put(bytes.constData(), 3);
    }
    bool first = true;
    // A kept group may end in a line end that a backslash escapes: what follows must end that line
    // first, with the same character so that the two never make one escaped pair.
    char openLineEnd = 0;
    auto separate = [&]() {
        if (openLineEnd) {
            put(&openLineEnd, 1);
            openLineEnd = 0;
        }
        if (!first) {
            put("\n", 1);
        }
        first = false;
    };
    auto append = [&](const char *data, int size) {
        if (size <= 0) {
            return;
        }
        separate();
        put(data, size);
        if (data[size - 1] != '\n' && data[size - 1] != '\r') {
            put("\n", 1);
            openLineEnd = escapesLineEnd(data, size) ? '\n' : 0;
        } else {
            openLineEnd = escapesLineEnd(data, size) ? data[size - 1] : 0;
        }
    };
    auto appendGroup = [&](const QString &group) {
        const QMap<QString, Line> &lines = rewritten[group];
        if (lines.isEmpty()) {
            return;
        }
        separate();
        const QByteArray header = groupLine(group);
        put(header.constData(), header.size());
        for (const Line &line : lines) {
            if (line.pending) {
                QByteArray encoded = line.bytes;
                IniValue::appendPoints(line.points.constData(), line.points.size(), encoded);
                encoded += '\n';
                put(encoded.constData(), encoded.size());
            } else {
                put(line.bytes.constData(), line.bytes.size());
                put("\n", 1);
            }
        }
    };

    QSet<QString> present;
    for (const IniReader::Section &section : old.sections()) {
        if (section.isHeader) {
            present.insert(section.topGroup);
        }
    }
    // New groups go where the settings class sorts them: before the first group named after them.
    QStringList pending;
    for (auto it = rewritten.constBegin(); it != rewritten.constEnd(); ++it) {
        if (!present.contains(it.key())) {
            pending.append(it.key());
        }
    }
    int nextPending = 0;
    QSet<QString> done;
    for (const IniReader::Section &section : old.sections()) {
        if (!section.isHeader) {
            if (!headRemoved) {
                append(bytes.constData() + section.begin, section.end - section.begin);
            }
            continue;
        }
        while (nextPending < pending.size() && pending.at(nextPending) < section.topGroup) {
            appendGroup(pending.at(nextPending++));
        }
        if (rewritten.contains(section.topGroup)) {
            if (!done.contains(section.topGroup)) {
                done.insert(section.topGroup);
                appendGroup(section.topGroup);
            }
            continue;
        }
        append(bytes.constData() + section.begin, section.end - section.begin);
    }
    while (nextPending < pending.size()) {
        appendGroup(pending.at(nextPending++));
    }
    hand(piece.constData(), piece.size());
    return ok;
}

bool IniWriter::commit()
{
    keptCopy.clear();
    syncTime = 0;
    // A file that is there but could not be read would lose every group the save does not
    // rewrite.
    if (!old.exists() && QFileInfo::exists(path)) {
        return false;
    }
    bool damaged = false;
    if (old.exists()) {
        // A rewritten group loses whatever of it did not decode; any other damage stays in the
        // file's untouched bytes, but the first save after it keeps a copy all the same.
        old.checkGroups(rewritten.keys());
        for (auto it = rewritten.constBegin(); it != rewritten.constEnd(); ++it) {
            damaged = old.groupIsDamaged(it.key()) || damaged;
        }
        if (!damaged && !old.findings().isEmpty() && !hasDamagedCopy(path)) {
            damaged = true;
        }
    }
    if (damaged) {
        // The reader may have kept these very bytes already when it found the damage.
        keptCopy = DamagedCopy::keep(path, old.bytes());
        if (keptCopy.isEmpty()) {
            return false;
        }
    }

    encodePending();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!writeTo(file) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    QElapsedTimer sync;
    sync.start();
    const bool synced = ::fsync(file.handle()) == 0;
    syncTime = sync.nsecsElapsed();
    if (!synced) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
