#include "ini/iniwriter.h"

#include "ini/damagedcopy.h"
#include "ini/inivalue.h"
#include "ini/iniworkers.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <deque>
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

// The new file in two passes. The first lists what the file is made of, in order: the old groups'
// bytes, the group lines and the new lines, and the lines of points still to be encoded. The second
// hands them to the device in large pieces, encoding the points a window at a time on several
// threads into buffers that every window uses again: a heavy lesson's file is never held encoded
// in memory, and the memory the encoding writes to is the same few megabytes throughout.
bool IniWriter::writeTo(QIODevice &device) const
{
    const QByteArray &bytes = old.bytes();
    // A part of the file: bytes that stay where they are until the writing ends, or a line whose
    // points are still to be encoded.
    struct Part
    {
        const char *data = nullptr;
        qint64 size = 0;
        const Line *line = nullptr;
    };
    std::vector<Part> parts;
    // The group lines made here, kept while their parts point into them.
    std::deque<QByteArray> headers;
    static const char lineEnds[] = "\n\r";
    auto lineEnd = [](char end) { return end == '\r' ? lineEnds + 1 : lineEnds; };
    auto add = [&parts](const char *data, qint64 size) {
        if (size > 0) {
            parts.push_back({data, size, nullptr});
        }
    };

    if (bytes.startsWith("\xef\xbb\xbf")) {
        add(bytes.constData(), 3);
    }
    bool first = true;
    // A kept group may end in a line end that a backslash escapes: what follows must end that line
    // first, with the same character so that the two never make one escaped pair.
    char openLineEnd = 0;
    auto separate = [&]() {
        if (openLineEnd) {
            add(lineEnd(openLineEnd), 1);
            openLineEnd = 0;
        }
        if (!first) {
            add(lineEnds, 1);
        }
        first = false;
    };
    auto append = [&](const char *data, int size) {
        if (size <= 0) {
            return;
        }
        separate();
        add(data, size);
        if (data[size - 1] != '\n' && data[size - 1] != '\r') {
            add(lineEnds, 1);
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
        headers.push_back(groupLine(group));
        add(headers.back().constData(), headers.back().size());
        for (const Line &line : lines) {
            add(line.bytes.constData(), line.bytes.size());
            if (line.pending) {
                parts.push_back({nullptr, 0, &line});
            }
            add(lineEnds, 1);
        }
    };

    QSet<QString> present;
    for (const IniReader::Section &section : old.sections()) {
        if (section.isHeader) {
            present.insert(section.topGroup);
        }
    }
    // New groups go where the settings class sorts them: before the first group named after them.
    QStringList pendingGroups;
    for (auto it = rewritten.constBegin(); it != rewritten.constEnd(); ++it) {
        if (!present.contains(it.key())) {
            pendingGroups.append(it.key());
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
        while (nextPending < pendingGroups.size()
               && pendingGroups.at(nextPending) < section.topGroup) {
            appendGroup(pendingGroups.at(nextPending++));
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
    while (nextPending < pendingGroups.size()) {
        appendGroup(pendingGroups.at(nextPending++));
    }

    // The device takes the file in large pieces: a write for every line would be a call into the
    // system for each of a heavy lesson's thousands of strokes.
    constexpr int Piece = 1 << 20;
    bool ok = true;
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

    // A point takes about 65 bytes.
    constexpr qint64 BytesPerPoint = 66;
    int pendingLines = 0;
    for (const Part &part : parts) {
        pendingLines += part.line ? 1 : 0;
    }
    const int threads = pendingLines >= 64 ? IniWorkers::count() : 1;
    std::vector<QByteArray> buffers(static_cast<size_t>(threads));
    // Where each pending line of the window stands in its thread's buffer.
    struct Encoded
    {
        int offset = 0;
        int size = 0;
    };
    std::vector<Encoded> encoded;
    std::vector<const Line *> window;
    size_t next = 0;
    while (ok && next < parts.size()) {
        // The parts up to about the window's size of points.
        size_t end = next;
        window.clear();
        qint64 taken = 0;
        while (end < parts.size() && (taken < windowBytes * threads || !parts[end].line)) {
            if (const Line *line = parts[end].line) {
                window.push_back(line);
                taken += (line->points.size() + 1) * BytesPerPoint;
            }
            ++end;
        }
        encoded.assign(window.size(), Encoded());
        const int windowThreads = window.size() >= 2 ? threads : 1;
        auto encode = [&](int part) {
            QByteArray &buffer = buffers[size_t(part)];
            buffer.resize(0);
            for (size_t i = size_t(part); i < window.size(); i += size_t(windowThreads)) {
                const int offset = buffer.size();
                IniValue::appendPoints(window[i]->points.constData(), window[i]->points.size(),
                                       buffer);
                encoded[i] = {offset, buffer.size() - offset};
            }
        };
        std::vector<std::thread> workers;
        for (int part = 1; part < windowThreads; ++part) {
            workers.emplace_back(encode, part);
        }
        encode(0);
        for (std::thread &worker : workers) {
            worker.join();
        }
        size_t inWindow = 0;
        for (; next < end; ++next) {
            const Part &part = parts[next];
            if (!part.line) {
                put(part.data, part.size);
                continue;
            }
            const QByteArray &buffer = buffers[inWindow % size_t(windowThreads)];
            put(buffer.constData() + encoded[inWindow].offset, encoded[inWindow].size);
            ++inWindow;
        }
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
