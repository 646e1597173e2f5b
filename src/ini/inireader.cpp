#include "ini/inireader.h"

#include "ini/inisoundvalues.h"
#include "ini/inivalue.h"
#include "ini/iniworkers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QSet>
#include <QTextCodec>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

static Q_LOGGING_CATEGORY(lc, "boardbook.ini", QtWarningMsg)

    namespace
{

    // The settings class's INI line reader classes of bytes.
    enum Trait : unsigned char { Space = 1, Special = 2 };

    struct Traits
    {
        unsigned char of[256] = {};
        Traits()
        {
            of[uchar('\t')] = Space;
            of[uchar(' ')] = Space;
            of[uchar('\n')] = Space | Special;
            of[uchar('\r')] = Space | Special;
            of[uchar('"')] = Special;
            of[uchar(';')] = Special;
            of[uchar('=')] = Special;
            of[uchar('\\')] = Special;
        }
    };

    const Traits &traits()
    {
        static const Traits table;
        return table;
    }

    constexpr int MaxFindings = 1000;
    constexpr int MaxLoggedFindings = 50;
    constexpr int MaxNameLength = 200;

    bool isUtf8WithNonAscii(const QByteArray &bytes)
    {
        bool ascii = true;
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii) {
            return false;
        }
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        return state.invalidChars == 0 && state.remainingChars == 0;
    }

    QString topGroupOf(const QString &fullKey)
    {
        const int slash = fullKey.indexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : fullKey.left(slash);
    }

    // A file of a year of drawings is parsed and decoded in parts on several threads; a small one on
    // the calling thread alone.
    constexpr int ParallelBytes = 4 * 1024 * 1024;

    // Values this long at least are looked up among those found sound before, by digest: the
    // points of strokes, which make up almost all of a heavy file; a short value decodes as fast.
    constexpr int KnownValueBytes = 256;

    // The reader's tables (keys, sections, findings of lines), with the key lists they hand out,
    // may take three times the file beside a fixed allowance, so that with the values it decodes a
    // read stays within four times the file. A book file is charged about three times its size
    // (its rows take about 1.3 times), so even one of thousands of pages is read whole; an
    // annotation file is charged far less. More is a file of countless tiny entries or groups,
    // whose rest is not read and is reported.
    constexpr qint64 TableAllowance = 1024 * 1024;
    qint64 tableBudget(qint64 bytes)
    {
        return bytes * 3;
    }

    // What a finding's or section's text takes in memory: two bytes a character, the text's header
    // and the row.
    qint64 tableCost(qint64 chars)
    {
        return 64 + 2 * chars;
    }

    // What a key's row takes in memory: the row and the key's bytes, and the string the key lists
    // hand out for it (a key or group name, at most its longest part). A walk over every group
    // holds at most one such string a row at a time.
    qint64 rowCost(qint64 bytes, qint64 longestPart)
    {
        return 20 + bytes + 48 + 2 * longestPart;
    }

    // The length of the longest '/'-separated part of the bytes.
    int longestPart(const char *bytes, int size)
    {
        int longest = 0;
        int part = 0;
        for (int i = 0; i < size; ++i) {
            part = bytes[i] == '/' ? 0 : part + 1;
            longest = std::max(longest, part);
        }
        return longest;
    }

    // Keys are kept as bytes: each UTF-16 unit of the key as UTF-8 would write a code point of its
    // value (one byte for ASCII, at most three). Compared byte by byte, these sort exactly as the
    // keys' UTF-16 units do (the order of the settings class's key lists), a lone surrogate
    // included, and '/' is never part of a longer unit.
    void appendKey(QByteArray & out, const QString &key)
    {
        for (const QChar ch : key) {
            const ushort u = ch.unicode();
            if (u < 0x80) {
                out += char(u);
            } else if (u < 0x800) {
                out += char(0xc0 | (u >> 6));
                out += char(0x80 | (u & 0x3f));
            } else {
                out += char(0xe0 | (u >> 12));
                out += char(0x80 | ((u >> 6) & 0x3f));
                out += char(0x80 | (u & 0x3f));
            }
        }
    }

    QByteArray keyBytes(const QString &key)
    {
        QByteArray out;
        out.reserve(key.size());
        appendKey(out, key);
        return out;
    }

    QString keyText(const char *bytes, int size)
    {
        QString out(size, Qt::Uninitialized);
        QChar *to = out.data();
        const uchar *p = reinterpret_cast<const uchar *>(bytes);
        const uchar *end = p + size;
        while (p < end) {
            ushort u = *p++;
            if (u >= 0xe0 && end - p >= 2) {
                u = ushort(((u & 0x0f) << 12) | ((p[0] & 0x3f) << 6) | (p[1] & 0x3f));
                p += 2;
            } else if (u >= 0xc0 && end - p >= 1) {
                u = ushort(((u & 0x1f) << 6) | (p[0] & 0x3f));
                p += 1;
            }
            *to++ = QChar(u);
        }
        out.truncate(int(to - out.constData()));
        return out;
    }

    int workerCount()
    {
        return IniWorkers::count();
    }

    // Runs work(0) to work(count - 1), each on its own thread but the first, and waits for all.
    template<typename Work>
    void runParallel(int count, const Work &work)
    {
        std::vector<std::thread> threads;
        threads.reserve(size_t(std::max(0, count - 1)));
        for (int i = 1; i < count; ++i) {
            threads.emplace_back([&work, i] { work(i); });
        }
        if (count > 0) {
            work(0);
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
    }

} // namespace

struct IniReader::Private
{
    struct Entry
    {
        int begin = 0;
        int end = 0;
        int lineOffset = 0;
    };

    QString fileName;
    QByteArray data;
    bool exists = false;
    const QTextCodec *codec = nullptr;
    // One row a key, sorted by key, the keys' bytes (appendKey) in one block: a book file holds
    // many short keys, and a string of its own for each would take more than its line.
    struct Row
    {
        int offset = 0;
        int length = 0;
        Entry entry;
    };
    QByteArray keys;
    QVector<Row> entries;
    const char *keyOf(const Row &row) const { return keys.constData() + row.offset; }
    QString keyTextOf(const Row &row) const { return keyText(keyOf(row), row.length); }
    // Whether the row's key starts with the bytes.
    bool startsWith(const Row &row, const QByteArray &bytes) const
    {
        return row.length >= bytes.size()
               && std::memcmp(keyOf(row), bytes.constData(), size_t(bytes.size())) == 0;
    }
    static int compareKeys(const char *a, int aSize, const char *b, int bSize)
    {
        const int order = std::memcmp(a, b, size_t(std::min(aSize, bSize)));
        return order != 0 ? order : (aSize < bSize ? -1 : (aSize > bSize ? 1 : 0));
    }
    // The offset in the row's key of its first '/' from the given one on, or -1.
    int slashIn(const Row &row, int from) const
    {
        const char *key = keyOf(row);
        const void *slash = std::memchr(key + from, '/', size_t(row.length - from));
        return slash ? int(static_cast<const char *>(slash) - key) : -1;
    }
    QVector<Row>::const_iterator lowerBound(const QByteArray &key) const
    {
        return std::lower_bound(
            entries.cbegin(), entries.cend(), key, [this](const Row &row, const QByteArray &k) {
                return compareKeys(keyOf(row), row.length, k.constData(), k.size()) < 0;
            });
    }
    QVector<Section> sections;
    mutable QSet<QString> damagedGroups;
    QSet<QString> checkedGroups;

    mutable IniFindings findings;
    // The digests of the kinds and keys reported, so that each is reported once whatever a key's
    // length.
    mutable QSet<QByteArray> reportedKeys;
    mutable int dropped = 0;
    mutable int lineCacheOffset = 0;
    mutable int lineCacheLine = 1;

    QString prefix;
    // The prefix's lengths before each beginGroup: a deep group's prefixes are never held all at
    // once.
    QVector<int> prefixStack;
    QStringList arrayBases;

    void parse(TextRule rule);
    struct Chunk
    {
        struct Finding
        {
            IniFinding::Kind kind;
            QString fullKey;
            int offset;
            QString group;
        };
        QVector<Finding> findings;
        // Entries in file order, their keys in keys; a begin of -1 removes the key.
        QVector<Row> lines;
        QByteArray keys;
        QVector<Section> sections;
        // What the chunk's tables may take, and what they take so far (tableCost).
        qint64 budget = 0;
        qint64 used = 0;
    };

    bool readLine(int &dataPos, int limit, int &lineStart, int &lineLen, int &equalsPos,
                  bool &unclosed, bool &escapedEnd) const;
    void parseRange(int begin, int limit, bool first, Chunk &out) const;
    void dropRepeatedGroups();
    QVector<int> cuts(int begin, int parts) const;
    int sectionEnd(int begin, int end) const;
    void checkGroups(const QStringList &groups);

    struct CachedPoints
    {
        QVector<QPointF> points;
        bool ok = false;
        int bad = 0;
    };
    mutable QHash<QString, CachedPoints> pointCache;
    void checkArraySize(const QString &sizeKey);
    // The first key stored under prefix ("Page1/drawItem/7/"), empty when there is none: an entry
    // out of its array is reported on its own line.
    QString firstKeyUnder(const QString &prefix) const
    {
        const QByteArray bytes = keyBytes(prefix);
        const auto it = lowerBound(bytes);
        return it != entries.cend() && startsWith(*it, bytes) ? keyTextOf(*it) : QString();
    }

    int lineOf(int offset) const;
    void report(IniFinding::Kind kind, const QString &fullKey, int offset,
                const QString &group = QString()) const;
    void reportOnce(IniFinding::Kind kind, const QString &fullKey) const;
    const Entry *find(const QString &fullKey) const;
    QVariant decode(const QString &fullKey, bool *found, bool *sane = nullptr) const;

    // Decodes a geometric value of one of the given types; a value of another type or out of
    // range is reported and gives the empty value and ok false.
    template<typename T>
    T geometry(const QString &fullKey, int type, int otherType, bool (*inRange)(const T &),
               bool *ok) const
    {
        bool found = false;
        const QVariant v = decode(fullKey, &found);
        bool good = found;
        if (found && v.userType() != type && v.userType() != otherType) {
            reportOnce(IniFinding::BadValue, fullKey);
            good = false;
        }
        const T value = good ? qvariant_cast<T>(v) : T();
        if (good && !inRange(value)) {
            reportOnce(IniFinding::OutOfRange, fullKey);
            good = false;
        }
        if (ok) {
            *ok = good;
        }
        return good ? value : T();
    }
};

int IniReader::Private::lineOf(int offset) const
{
    offset = std::min(std::max(offset, 0), int(data.size()));
    if (offset < lineCacheOffset) {
        lineCacheOffset = 0;
        lineCacheLine = 1;
    }
    lineCacheLine +=
        int(std::count(data.constData() + lineCacheOffset, data.constData() + offset, '\n'));
    lineCacheOffset = offset;
    return lineCacheLine;
}

void IniReader::Private::report(IniFinding::Kind kind, const QString &fullKey, int offset,
                                const QString &group) const
{
    // A read cut short is always told (once a part at most), however much else was found.
    if (findings.size() >= MaxFindings && kind != IniFinding::TooLarge) {
        ++dropped;
        return;
    }
    IniFinding finding;
    finding.file = fileName;
    finding.kind = kind;
    finding.line = offset >= 0 ? lineOf(offset) : 0;
    if (fullKey.isEmpty()) {
        finding.group = group;
    } else {
        const int first = fullKey.indexOf(QLatin1Char('/'));
        const int last = fullKey.lastIndexOf(QLatin1Char('/'));
        finding.group = first < 0 ? QString() : fullKey.left(first);
        finding.key = fullKey.mid(last + 1);
        if (last > first) {
            finding.entry = fullKey.mid(first + 1, last - first - 1);
        }
    }
    damagedGroups.insert(topGroupOf(finding.group + QLatin1Char('/')));
    // A finding names where it lies for a log line: a name of a damaged file may run to the whole
    // file, and a thousand of them must not hold a thousand copies of it.
    for (QString *name : {&finding.group, &finding.entry, &finding.key}) {
        if (name->size() > MaxNameLength) {
            // A copy: truncating would keep the whole allocation.
            *name = name->left(MaxNameLength);
        }
    }
    findings.append(finding);
    if (findings.size() <= MaxLoggedFindings) {
        qCWarning(lc).noquote() << finding.toString();
    } else if (findings.size() == MaxLoggedFindings + 1) {
        qCWarning(lc).noquote() << fileName << ": further problems are not logged";
    }
}

const IniReader::Private::Entry *IniReader::Private::find(const QString &fullKey) const
{
    const QByteArray key = keyBytes(fullKey);
    const auto it = lowerBound(key);
    return it != entries.cend() && it->length == key.size() && startsWith(*it, key) ? &it->entry
                                                                                    : nullptr;
}

void IniReader::Private::reportOnce(IniFinding::Kind kind, const QString &fullKey) const
{
    // Once the findings are full nothing more is kept, not even which keys were reported.
    if (findings.size() >= MaxFindings) {
        ++dropped;
        return;
    }
    const QByteArray tag =
        QCryptographicHash::hash((QString::number(int(kind)) + QLatin1Char(':') + fullKey).toUtf8(),
                                 QCryptographicHash::Sha1);
    if (reportedKeys.contains(tag)) {
        return;
    }
    reportedKeys.insert(tag);
    const Entry *entry = find(fullKey);
    report(kind, fullKey, entry ? entry->lineOffset : -1);
}

QVariant IniReader::Private::decode(const QString &fullKey, bool *found, bool *sane) const
{
    const Entry *entry = find(fullKey);
    *found = entry != nullptr;
    if (!entry) {
        return QVariant();
    }
    bool ok = true;
    bool inRange = true;
    const QVariant value = IniValue::decode(data.constData() + entry->begin,
                                            entry->end - entry->begin, codec, &ok, &inRange);
    if (sane) {
        *sane = inRange;
    }
    if (!ok) {
        reportOnce(IniFinding::BadValue, fullKey);
        *found = false;
        return QVariant();
    }
    return value;
}

// The settings class's readIniLine, with one change: a quoted value that reaches a line starting
// a group, or the end of the file, ends at the line where its quote opened (unclosed is then
// true), so a stray quote costs its own line instead of every group after it. escapedEnd tells a
// line that a backslash ran on into the next, which the settings class never writes.
bool IniReader::Private::readLine(int &dataPos, int limit, int &lineStart, int &lineLen,
                                  int &equalsPos, bool &unclosed, bool &escapedEnd) const
{
    const unsigned char *of = traits().of;
    const char *d = data.constData();
    const int dataLen = limit;
    bool inQuotes = false;
    int quoteLineEnd = -1;
    equalsPos = -1;
    unclosed = false;
    escapedEnd = false;

    lineStart = dataPos;
    while (lineStart < dataLen && (of[uchar(d[lineStart])] & Space)) {
        ++lineStart;
    }

    // Most lines hold no quote, comment or carriage return and do not end in an escaped line end:
    // such a line ends at its line feed, found at memchr's speed, and only its key is scanned.
    if (lineStart < dataLen && d[lineStart] != ';') {
        const size_t rest = size_t(dataLen - lineStart);
        const char *begin = d + lineStart;
        const char *feed = static_cast<const char *>(std::memchr(begin, '\n', rest));
        const char *end = feed ? feed : d + dataLen;
        const size_t length = size_t(end - begin);
        if (!std::memchr(begin, '"', length) && !std::memchr(begin, ';', length)
            && !std::memchr(begin, '\r', length)) {
            const char *backslash = end;
            while (backslash > begin && backslash[-1] == '\\') {
                --backslash;
            }
            // An odd run of backslashes escapes the line feed; an even one ends in an escaped
            // backslash.
            if ((end - backslash) % 2 == 0) {
                for (const char *p = begin; p < end; ++p) {
                    if (*p == '\\') {
                        ++p;
                    } else if (*p == '=') {
                        equalsPos = int(p - d);
                        break;
                    }
                }
                dataPos = int(end - d);
                lineLen = dataPos - lineStart;
                return lineLen > 0;
            }
        }
    }

    int i = lineStart;
    while (i < dataLen) {
        char ch = d[i];
        while (!(of[uchar(ch)] & Special)) {
            if (++i == dataLen) {
                goto endOfData;
            }
            ch = d[i];
        }

        ++i;
        // Escapes are most of a stored point's bytes: tested first.
        if (ch == '\\') {
            if (i < dataLen) {
                const char escaped = d[i++];
                if (escaped == '\n' || escaped == '\r') {
                    escapedEnd = true;
                }
                if ((escaped == '\n' || escaped == '\r') && i < dataLen) {
                    const char ch2 = d[i];
                    if ((escaped == '\n' && ch2 == '\r') || (escaped == '\r' && ch2 == '\n')) {
                        ++i;
                    }
                }
            }
            continue;
        }
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1) {
                equalsPos = i - 1;
            }
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                goto done;
            } else {
                if (quoteLineEnd < 0) {
                    quoteLineEnd = i - 1;
                }
                int next = i;
                while (next < dataLen && (of[uchar(d[next])] & Space)) {
                    ++next;
                }
                if (next < dataLen && d[next] == '[') {
                    i = quoteLineEnd;
                    unclosed = true;
                    goto done;
                }
            }
        } else if (ch == '\\') {
            if (i < dataLen) {
                const char escaped = d[i++];
                if (i < dataLen) {
                    const char ch2 = d[i];
                    if ((escaped == '\n' && ch2 == '\r') || (escaped == '\r' && ch2 == '\n')) {
                        ++i;
                    }
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes) {
                quoteLineEnd = -1;
            }
        } else {
            // ';'
            if (i == lineStart + 1) {
                while (i < dataLen && d[i] != '\n' && d[i] != '\r') {
                    ++i;
                }
                while (i < dataLen && (of[uchar(d[i])] & Space)) {
                    ++i;
                }
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }

endOfData:
    if (inQuotes) {
        unclosed = true;
        if (quoteLineEnd >= 0) {
            i = quoteLineEnd;
        }
    }

done:
    dataPos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

// A section's bytes end with the line end of its last line that is not blank: the blank lines
// after it are the settings class's separator, but nothing of a line with content is cut.
int IniReader::Private::sectionEnd(int begin, int end) const
{
    const unsigned char *of = traits().of;
    const char *d = data.constData();
    const int limit = end;
    while (end > begin && (of[uchar(d[end - 1])] & Space)) {
        --end;
    }
    while (end < limit && d[end] != '\n' && d[end] != '\r') {
        ++end;
    }
    if (end < limit) {
        ++end;
        if (end < limit && d[end - 1] == '\r' && d[end] == '\n') {
            ++end;
        }
    }
    return end;
}

void IniReader::Private::parseRange(int dataPos, int limit, bool first, Chunk &out) const
{
    const char *d = data.constData();
    QString section;
    Section current;
    current.begin = dataPos;
    current.isHeader = false;

    auto report = [&out](IniFinding::Kind kind, const QString &fullKey, int offset,
                         const QString &group) {
        // The reader keeps no more findings than this; a file of countless bad lines costs none.
        if (out.findings.size() < MaxFindings) {
            out.used += tableCost(fullKey.size()) + tableCost(group.size());
            out.findings.append({kind, fullKey, offset, group});
        }
    };
    auto groupName = [&section]() {
        return section.isEmpty() ? QString() : section.left(section.size() - 1);
    };

    // Rows reserved at once, so that the table never briefly holds its rows twice while it grows;
    // never more than the budget can take.
    const qint64 lineEnds = qint64(std::count(d + dataPos, d + limit, '\n')) + 1;
    out.lines.reserve(int(std::min(lineEnds, out.budget / rowCost(0, 0))));
    // A book file's keys take about as many bytes as the file.
    out.keys.reserve(int(std::min(qint64(limit - dataPos), out.budget / 2)));
    QByteArray sectionKey;

    int lineStart = 0;
    int lineLen = 0;
    int equalsPos = -1;
    bool unclosed = false;
    bool escapedEnd = false;
    while (readLine(dataPos, limit, lineStart, lineLen, equalsPos, unclosed, escapedEnd)) {
        // Past its budget, the rest of the chunk is not read: its bytes stay in the current
        // section, so that a save keeps them (or its damaged copy, when that group is rewritten).
        // A later chunk's first line is its group line, which is always taken.
        if (out.used > out.budget && (first || current.isHeader)) {
            out.findings.append({IniFinding::TooLarge, QString(), lineStart, groupName()});
            break;
        }
        if (unclosed) {
            report(IniFinding::UnclosedQuote, QString(), lineStart, groupName());
        }
        if (escapedEnd) {
            report(IniFinding::EscapedLineEnd, QString(), lineStart, groupName());
        }
        if (d[lineStart] == '[') {
            current.end = sectionEnd(current.begin, lineStart);
            // A later chunk starts at its group line: it has no part before its first group.
            if (first || current.isHeader) {
                out.sections.append(current);
            }

            const char *close =
                static_cast<const char *>(std::memchr(d + lineStart, ']', size_t(lineLen)));
            QByteArray name;
            if (!close) {
                name = QByteArray(d + lineStart + 1, lineLen - 1);
            } else {
                name = QByteArray(d + lineStart + 1, int(close - d) - lineStart - 1);
            }
            name = name.trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                if (name.compare("%general", Qt::CaseInsensitive) == 0) {
                    section = QLatin1String(name.constData() + 1);
                } else {
                    section = IniValue::unescapedKey(name.constData(), name.size());
                }
                section += QLatin1Char('/');
            }
            sectionKey = keyBytes(section);
            current = Section();
            current.name = groupName();
            current.topGroup = topGroupOf(section);
            current.begin = lineStart;
            // Its two names, and its row while the list grows.
            out.used += tableCost(current.name.size()) + tableCost(current.topGroup.size()) + 96;
            if (!close) {
                report(IniFinding::BadGroupLine, QString(), lineStart, current.name);
            }
            // The writer escapes NUL in a group's name too.
            if (std::memchr(d + lineStart, 0, size_t(lineLen))) {
                report(IniFinding::NulBytes, QString(), lineStart, current.name);
            }
            continue;
        }

        if (equalsPos == -1) {
            report(IniFinding::LineWithoutEquals, QString(), lineStart, groupName());
            continue;
        }
        int keyEnd = equalsPos;
        while (keyEnd > lineStart && (d[keyEnd - 1] == ' ' || d[keyEnd - 1] == '\t')) {
            --keyEnd;
        }
        // Made at its exact size: a book file holds many short keys.
        const QString name = IniValue::unescapedKey(d + lineStart, keyEnd - lineStart);
        Row row;
        row.offset = out.keys.size();
        out.keys += sectionKey;
        appendKey(out.keys, name);
        row.length = out.keys.size() - row.offset;
        const int nameOffset = row.offset + sectionKey.size();
        Entry &entry = row.entry;
        // The writer escapes NUL, so a raw one is damage (a block of zeros after a power cut);
        // such an entry is skipped, and drops an earlier line of its key.
        if (std::memchr(d + lineStart, 0, size_t(lineLen))) {
            report(IniFinding::NulBytes, section + name, lineStart, QString());
            entry.begin = -1;
            entry.lineOffset = lineStart;
        } else {
            entry.begin = equalsPos + 1;
            entry.end = lineStart + lineLen;
            entry.lineOffset = lineStart;
        }
        out.used += rowCost(row.length, longestPart(out.keys.constData() + nameOffset,
                                                    out.keys.size() - nameOffset));
        out.lines.append(row);
    }
    current.end = sectionEnd(current.begin, limit);
    if (first || current.isHeader) {
        out.sections.append(current);
    }
}

// Where a large file may be cut for parsing in parallel: group lines at the start of a line whose
// line end before them is not escaped. Every line reading ends a line there too (a quoted value
// ends at a group line), so the parts read exactly as the whole.
QVector<int> IniReader::Private::cuts(int begin, int parts) const
{
    QVector<int> result{begin};
    const char *d = data.constData();
    const int size = data.size();
    for (int k = 1; k < parts; ++k) {
        int from = std::max(result.last() + 1, int(qint64(size) * k / parts));
        while (from < size) {
            const char *found =
                static_cast<const char *>(std::memchr(d + from, '\n', size_t(size - from)));
            if (!found) {
                from = size;
                break;
            }
            const int q = int(found - d) + 1;
            from = q;
            if (q >= size || d[q] != '[') {
                continue;
            }
            int e = q - 1;
            if (e > begin && d[e - 1] == '\r') {
                --e;
            }
            int backslashes = 0;
            while (e - backslashes > begin && d[e - backslashes - 1] == '\\') {
                ++backslashes;
            }
            if (backslashes % 2 == 0) {
                break;
            }
        }
        if (from >= size) {
            break;
        }
        result.append(from);
    }
    result.append(size);
    return result;
}

void IniReader::Private::parse(TextRule rule)
{
    int dataPos = 0;
    const uchar *u = reinterpret_cast<const uchar *>(data.constData());
    if (data.size() >= 3 && u[0] == 0xef && u[1] == 0xbb && u[2] == 0xbf) {
        codec = QTextCodec::codecForName("UTF-8");
        dataPos = 3;
    } else if (rule == Utf8WhenValid && isUtf8WithNonAscii(data)) {
        codec = QTextCodec::codecForName("UTF-8");
    }

    const QVector<int> bounds = cuts(dataPos, data.size() >= ParallelBytes ? workerCount() : 1);
    QVector<Chunk> chunks(bounds.size() - 1);
    for (int i = 0; i < chunks.size(); ++i) {
        chunks[i].budget =
            tableBudget(bounds.at(i + 1) - bounds.at(i)) + TableAllowance / chunks.size();
    }
    runParallel(chunks.size(),
                [&](int i) { parseRange(bounds.at(i), bounds.at(i + 1), i == 0, chunks[i]); });
    int lines = 0;
    int keyTotal = 0;
    for (const Chunk &chunk : qAsConst(chunks)) {
        lines += chunk.lines.size();
        keyTotal += chunk.keys.size();
    }
    if (chunks.size() > 1) {
        entries.reserve(lines);
        keys.reserve(keyTotal);
    }
    for (Chunk &chunk : chunks) {
        for (const Chunk::Finding &f : chunk.findings) {
            report(f.kind, f.fullKey, f.offset, f.group);
        }
        if (chunks.size() == 1) {
            entries = std::move(chunk.lines);
            keys = std::move(chunk.keys);
        } else {
            const int base = keys.size();
            keys += chunk.keys;
            for (Row &row : chunk.lines) {
                row.offset += base;
            }
            entries += chunk.lines;
        }
        chunk.lines = {};
        chunk.keys = {};
        sections += chunk.sections;
        chunk.sections = {};
    }
    dropRepeatedGroups();
    // The last line of a key holds, and a skipped last line drops the key, as when each line is
    // taken in file order.
    std::sort(entries.begin(), entries.end(), [this](const Row &a, const Row &b) {
        const int order = compareKeys(keyOf(a), a.length, keyOf(b), b.length);
        return order < 0 || (order == 0 && a.entry.lineOffset < b.entry.lineOffset);
    });
    // The writer never writes a key twice in a group: a later line of a key is damage (a line
    // copied, or the keys of a group whose line was lost running on into the group before),
    // reported once a key where it appears again.
    // Reported in file order, in which the line numbers are counted once through the file.
    int kept = 0;
    bool repeating = false;
    std::vector<std::pair<int, QString>> repeated;
    for (int i = 0; i < entries.size(); ++i) {
        const Row &row = entries.at(i);
        if (i + 1 < entries.size()
            && compareKeys(keyOf(entries.at(i + 1)), entries.at(i + 1).length, keyOf(row),
                           row.length)
                   == 0) {
            if (!repeating && findings.size() + int(repeated.size()) < MaxFindings) {
                repeated.emplace_back(entries.at(i + 1).entry.lineOffset, keyTextOf(row));
            }
            repeating = true;
            continue;
        }
        repeating = false;
        if (row.entry.begin >= 0) {
            entries[kept++] = row;
        }
    }
    entries.resize(kept);
    std::sort(repeated.begin(), repeated.end());
    for (const auto &[offset, key] : repeated) {
        report(IniFinding::RepeatedKey, key, offset);
    }
    // The keys of dropped lines stay in the block: at most the budget's worth.
}

// The settings class merges a group that appears twice; the writer never writes one twice, so the
// later one is damage (a group line changed into another's name): the first one's keys are the
// group's, and the later ones' are left out, their bytes kept by a save of any other group.
void IniReader::Private::dropRepeatedGroups()
{
    // Sorted by name, ties in file order, by index: a file of countless groups costs four bytes a
    // group here.
    std::vector<int> order;
    order.reserve(size_t(sections.size()));
    for (int i = 0; i < sections.size(); ++i) {
        if (sections.at(i).isHeader && !sections.at(i).name.isEmpty()) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return sections.at(a).name < sections.at(b).name; });
    std::vector<std::pair<int, int>> later;
    for (size_t k = 1; k < order.size(); ++k) {
        const Section &section = sections.at(order[k]);
        if (section.name == sections.at(order[k - 1]).name) {
            later.emplace_back(section.begin, section.end);
            report(IniFinding::RepeatedGroup, QString(), section.begin, section.name);
        }
    }
    if (later.empty()) {
        return;
    }
    std::sort(later.begin(), later.end());
    int kept = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const int offset = entries.at(i).entry.lineOffset;
        auto it = std::upper_bound(later.cbegin(), later.cend(), std::make_pair(offset, INT_MAX));
        const bool inLater = it != later.cbegin() && offset < std::prev(it)->second;
        if (!inLater) {
            entries[kept++] = entries.at(i);
        }
    }
    entries.resize(kept);
}

IniReader::IniReader(const QString &path, TextRule rule) : d(std::make_unique<Private>())
{
    d->fileName = path;
    // A writer of changes tied to no file reads nothing; an open of the empty name would only
    // put Qt's complaint into the log.
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        d->exists = true;
        d->data = file.readAll();
    }
    d->parse(rule);
}

IniReader::IniReader(const QByteArray &bytes, const QString &fileName, TextRule rule)
    : d(std::make_unique<Private>())
{
    d->fileName = fileName;
    d->exists = true;
    d->data = bytes;
    d->parse(rule);
}

IniReader::~IniReader() = default;
IniReader::IniReader(IniReader &&) noexcept = default;
IniReader &IniReader::operator=(IniReader &&) noexcept = default;

bool IniReader::exists() const
{
    return d->exists;
}

QString IniReader::fileName() const
{
    return d->fileName;
}

const QByteArray &IniReader::bytes() const
{
    return d->data;
}

bool IniReader::isUtf8() const
{
    return d->codec != nullptr;
}

void IniReader::beginGroup(const QString &prefix)
{
    d->prefixStack.append(d->prefix.size());
    QString normalized = prefix;
    while (normalized.startsWith(QLatin1Char('/'))) {
        normalized.remove(0, 1);
    }
    while (normalized.endsWith(QLatin1Char('/'))) {
        normalized.chop(1);
    }
    if (!normalized.isEmpty()) {
        d->prefix += normalized + QLatin1Char('/');
    }
}

void IniReader::endGroup()
{
    if (!d->prefixStack.isEmpty()) {
        d->prefix.truncate(d->prefixStack.takeLast());
    }
}

QString IniReader::group() const
{
    QString g = d->prefix;
    g.chop(1);
    return g;
}

QStringList IniReader::childGroups() const
{
    QStringList result;
    const QByteArray prefix = keyBytes(d->prefix);
    const char *last = nullptr;
    int lastSize = 0;
    for (auto it = d->lowerBound(prefix); it != d->entries.cend() && d->startsWith(*it, prefix);
         ++it) {
        const int slash = d->slashIn(*it, prefix.size());
        if (slash < 0) {
            continue;
        }
        const char *name = d->keyOf(*it) + prefix.size();
        const int size = slash - prefix.size();
        if (!last || Private::compareKeys(last, lastSize, name, size) != 0) {
            result.append(keyText(name, size));
            last = name;
            lastSize = size;
        }
    }
    // Keys sort '/' before letters, so a group can appear again after its longer-named sibling.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

QStringList IniReader::childKeys() const
{
    QStringList result;
    const QByteArray prefix = keyBytes(d->prefix);
    for (auto it = d->lowerBound(prefix); it != d->entries.cend() && d->startsWith(*it, prefix);
         ++it) {
        if (d->slashIn(*it, prefix.size()) < 0) {
            result.append(keyText(d->keyOf(*it) + prefix.size(), it->length - prefix.size()));
        }
    }
    return result;
}

bool IniReader::contains(const QString &key) const
{
    return d->find(d->prefix + key) != nullptr;
}

QVariant IniReader::value(const QString &key, const QVariant &defaultValue) const
{
    bool found = false;
    const QVariant v = d->decode(d->prefix + key, &found);
    return found ? v : defaultValue;
}

QByteArray IniReader::rawValue(const QString &key) const
{
    const Private::Entry *entry = d->find(d->prefix + key);
    return entry ? d->data.mid(entry->begin, entry->end - entry->begin) : QByteArray();
}

int IniReader::beginReadArray(const QString &name)
{
    beginGroup(name);
    d->arrayBases.append(d->prefix);
    return value(QStringLiteral("size")).toInt();
}

QList<int> IniReader::arrayEntries(const QString &name, ArrayRule rule)
{
    const bool sized = contains(name + QStringLiteral("/size"));
    const int size = beginReadArray(name);
    QList<int> present;
    bool mismatch = size < 0;
    // The first entry that does not fit, reported where it stands rather than at the size.
    QString misplaced;
    const QStringList groups = childGroups();
    for (const QString &group : groups) {
        bool ok = false;
        const int number = group.toInt(&ok);
        // Only the settings class's own spelling: setArrayIndex(0) reads "1", never "01".
        const bool fits = ok && number >= 1 && group == QString::number(number);
        if (fits && (number <= size || rule == EveryEntry)) {
            present.append(number - 1);
        }
        // A size that is no count at all is the damage itself, reported where it stands.
        if ((!fits || number > size) && size > 0 && misplaced.isEmpty()) {
            misplaced = group;
        }
        mismatch = mismatch || !fits || number > size;
    }
    std::sort(present.begin(), present.end());
    if (!sized && !present.isEmpty()) {
        mismatch = true;
        misplaced = QString::number(present.first() + 1);
    }
    if (mismatch) {
        const QString entryKey = misplaced.isEmpty()
                                     ? QString()
                                     : d->firstKeyUnder(d->prefix + misplaced + QLatin1Char('/'));
        d->reportOnce(IniFinding::ArrayMismatch,
                      entryKey.isEmpty() ? d->prefix + QStringLiteral("size") : entryKey);
    } else if (present.size() < size) {
        d->reportOnce(IniFinding::HugeCount, d->prefix + QStringLiteral("size"));
    }
    return present;
}

void IniReader::setArrayIndex(int index)
{
    if (!d->arrayBases.isEmpty()) {
        d->prefix = d->arrayBases.last() + QString::number(index + 1) + QLatin1Char('/');
    }
}

void IniReader::endArray()
{
    if (!d->arrayBases.isEmpty()) {
        d->arrayBases.removeLast();
    }
    endGroup();
}

// ---- typed values

double IniReader::zoom(const QString &key) const
{
    const QString fullKey = d->prefix + key;
    bool found = false;
    const QVariant v = d->decode(fullKey, &found);
    if (!found) {
        return 0;
    }
    bool ok = false;
    const double zoom = v.toDouble(&ok);
    if (!ok || !std::isfinite(zoom) || zoom < 0.01 || zoom > 100) {
        d->reportOnce(ok ? IniFinding::OutOfRange : IniFinding::BadValue, fullKey);
        return 0;
    }
    return zoom;
}

int IniReader::dpi(const QString &key) const
{
    const QString fullKey = d->prefix + key;
    bool found = false;
    const QVariant v = d->decode(fullKey, &found);
    if (!found) {
        return 0;
    }
    bool ok = false;
    const int dpi = v.toInt(&ok);
    if (!ok || dpi < 1 || dpi > 10000) {
        // A fractional or huge resolution is a number all the same.
        bool number = false;
        v.toDouble(&number);
        d->reportOnce(number ? IniFinding::OutOfRange : IniFinding::BadValue, fullKey);
        return 0;
    }
    return dpi;
}

int IniReader::integer(const QString &key, int fallback) const
{
    bool found = false;
    const QVariant v = d->decode(d->prefix + key, &found);
    return found ? v.toInt() : fallback;
}

QString IniReader::text(const QString &key) const
{
    return value(key).toString();
}

namespace {

bool sane(double v)
{
    return std::isfinite(v) && std::fabs(v) <= 1e6;
}

} // namespace

QPointF IniReader::point(const QString &key, bool *ok) const
{
    return d->geometry<QPointF>(
        d->prefix + key, QMetaType::QPointF, QMetaType::QPoint,
        [](const QPointF &p) { return sane(p.x()) && sane(p.y()); }, ok);
}

QRectF IniReader::rect(const QString &key, bool *ok) const
{
    return d->geometry<QRectF>(
        d->prefix + key, QMetaType::QRectF, QMetaType::QRect,
        [](const QRectF &r) {
            return sane(r.x()) && sane(r.y()) && sane(r.width()) && sane(r.height());
        },
        ok);
}

QLineF IniReader::line(const QString &key, bool *ok) const
{
    return d->geometry<QLineF>(
        d->prefix + key, QMetaType::QLineF, QMetaType::QLine,
        [](const QLineF &l) {
            return sane(l.x1()) && sane(l.y1()) && sane(l.x2()) && sane(l.y2());
        },
        ok);
}

QPolygonF IniReader::polygon(const QString &key, bool *ok) const
{
    return d->geometry<QPolygonF>(
        d->prefix + key, QMetaType::QPolygonF, QMetaType::QPolygonF,
        [](const QPolygonF &polygon) {
            return std::all_of(polygon.cbegin(), polygon.cend(),
                               [](const QPointF &p) { return sane(p.x()) && sane(p.y()); });
        },
        ok);
}

QVector<QPointF> IniReader::points(const QString &key, bool *ok) const
{
    QVector<QPointF> result;
    const QString fullKey = d->prefix + key;
    const Private::Entry *entry = d->find(fullKey);
    bool good = false;
    if (entry) {
        int bad = 0;
        const auto cached = d->pointCache.find(fullKey);
        if (cached != d->pointCache.end()) {
            // Taken once: the reader does not keep a second copy of every stroke.
            result = std::move(cached->points);
            good = cached->ok;
            bad = cached->bad;
            d->pointCache.erase(cached);
        } else {
            good = IniValue::decodePoints(d->data.constData() + entry->begin,
                                          entry->end - entry->begin, d->codec, result, &bad);
        }
        if (!good || bad > 0) {
            d->reportOnce(IniFinding::BadValue, fullKey);
        }
    }
    if (ok) {
        *ok = good;
    }
    return result;
}

void IniReader::preparePoints(const QString &key)
{
    const QByteArray suffix = keyBytes(QLatin1Char('/') + key);
    QVector<QPair<QString, Private::Entry>> work;
    for (const Private::Row &row : qAsConst(d->entries)) {
        if (row.length >= suffix.size()
            && std::memcmp(d->keyOf(row) + row.length - suffix.size(), suffix.constData(),
                           size_t(suffix.size()))
                   == 0) {
            work.append({d->keyTextOf(row), row.entry});
        }
    }
    QVector<Private::CachedPoints> results(work.size());
    // The digests of the values found sound, 0 for the others.
    QVector<quint64> digests(work.size());
    const int threads = d->data.size() >= ParallelBytes ? workerCount() : 1;
    runParallel(threads, [&](int part) {
        for (int i = part; i < work.size(); i += threads) {
            const Private::Entry &entry = work.at(i).second;
            const char *value = d->data.constData() + entry.begin;
            const int size = entry.end - entry.begin;
            bool plain = false;
            results[i].ok = IniValue::decodePoints(value, size, d->codec, results[i].points,
                                                   &results[i].bad, &plain);
            if (plain && results[i].ok && results[i].bad == 0 && size >= KnownValueBytes) {
                digests[i] = IniSoundValues::digest(value, size);
            }
        }
    });
    // A plain point list read whole and in range is what a check of the value finds sound: its
    // digest is kept for the writer that rewrites the file at the end of the lesson.
    QVector<quint64> sound;
    for (int i = 0; i < work.size(); ++i) {
        if (digests.at(i) != 0) {
            sound.append(digests.at(i));
        }
        d->pointCache.insert(work.at(i).first, std::move(results[i]));
    }
    IniSoundValues::remember(sound);
}

bool IniReader::pen(const QString &key, QPen *pen) const
{
    const QString fullKey = d->prefix + key;
    *pen = QPen();
    if (!d->find(fullKey)) {
        return true;
    }
    bool found = false;
    const QVariant v = d->decode(fullKey, &found);
    if (!found) {
        // A stored pen that does not decode (its colour, brush or width).
        d->reportOnce(IniFinding::BadPen, fullKey);
        return false;
    }
    if (v.userType() != QMetaType::QPen) {
        // Text where a pen belongs reads as the default pen, as it always has.
        d->reportOnce(IniFinding::BadPen, fullKey);
        return true;
    }
    *pen = v.value<QPen>();
    return true;
}

QUrl IniReader::url(const QString &key, bool *ok) const
{
    bool found = false;
    const QVariant v = d->decode(d->prefix + key, &found);
    if (ok) {
        *ok = found;
    }
    // An address written into the file by hand may have spaces around it, which are no part of it
    // (untrimmed, " https://…" does not parse as an address at all).
    if (found && v.userType() == QMetaType::QString) {
        return QUrl(v.toString().trimmed(), QUrl::TolerantMode);
    }
    return found ? v.toUrl() : QUrl();
}

// ---- findings

void IniReader::Private::checkGroups(const QStringList &groups)
{
    // The rows, by index: a key's text is made only for what is reported.
    QVector<int> work;
    for (const QString &group : groups) {
        if (checkedGroups.contains(group)) {
            continue;
        }
        checkedGroups.insert(group);
        const QByteArray prefix = keyBytes(group.isEmpty() ? QString() : group + QLatin1Char('/'));
        for (auto it = lowerBound(prefix); it != entries.cend() && startsWith(*it, prefix); ++it) {
            // The keys of the top level have no group.
            if (!group.isEmpty() || slashIn(*it, 0) < 0) {
                work.append(int(it - entries.cbegin()));
            }
        }
    }
    // Groups already checked start no threads: a writer asks again for each group it rewrites.
    if (work.isEmpty()) {
        return;
    }
    // The values decode on several threads; what they found is reported here, in file order.
    QVector<char> results(work.size());
    enum { Good, Bad, Insane };
    const int threads = data.size() >= ParallelBytes ? workerCount() : 1;
    runParallel(threads, [&](int part) {
        for (int i = part; i < work.size(); i += threads) {
            const Entry &entry = entries.at(work.at(i)).entry;
            const char *value = data.constData() + entry.begin;
            const int size = entry.end - entry.begin;
            // A value with the bytes of one that a read has decoded whole and in range is sound.
            if (size >= KnownValueBytes
                && IniSoundValues::isKnown(IniSoundValues::digest(value, size))) {
                results[i] = Good;
                continue;
            }
            bool inRange = true;
            const bool decodes = IniValue::checkValue(value, size, codec, &inRange);
            results[i] = !decodes ? Bad : (inRange ? Good : Insane);
        }
    });
    for (int i = 0; i < work.size(); ++i) {
        const Row &row = entries.at(work.at(i));
        if (results.at(i) != Good) {
            reportOnce(results.at(i) == Insane ? IniFinding::OutOfRange : IniFinding::BadValue,
                       keyTextOf(row));
        } else if (row.length >= 5 && std::memcmp(keyOf(row) + row.length - 5, "/size", 5) == 0) {
            checkArraySize(keyTextOf(row));
        }
    }
}

// An array's size must not claim entries the file does not hold, nor leave out entries it holds.
void IniReader::Private::checkArraySize(const QString &sizeKey)
{
    bool found = false;
    const int size = decode(sizeKey, &found).toInt();
    const QString arrayPrefix = sizeKey.left(sizeKey.size() - 4);
    int present = 0;
    bool mismatch = size < 0;
    QString misplacedKey;
    QString last;
    const QByteArray prefix = keyBytes(arrayPrefix);
    for (auto it = lowerBound(prefix); it != entries.cend() && startsWith(*it, prefix); ++it) {
        const int slash = slashIn(*it, prefix.size());
        if (slash < 0) {
            continue;
        }
        const QString name = keyText(keyOf(*it) + prefix.size(), slash - prefix.size());
        if (name == last) {
            continue;
        }
        last = name;
        bool ok = false;
        const int number = name.toInt(&ok);
        if (ok && number >= 1 && number <= size && name == QString::number(number)) {
            ++present;
        } else {
            if (size > 0 && misplacedKey.isEmpty()) {
                misplacedKey = keyTextOf(*it);
            }
            mismatch = true;
        }
    }
    if (mismatch) {
        reportOnce(IniFinding::ArrayMismatch, misplacedKey.isEmpty() ? sizeKey : misplacedKey);
    } else if (present < size) {
        reportOnce(IniFinding::HugeCount, sizeKey);
    }
}

void IniReader::checkAllValues()
{
    QSet<QString> groups;
    // Sorted, the keys of a top-level group follow one another.
    const char *last = nullptr;
    int lastSize = -1;
    for (const Private::Row &row : qAsConst(d->entries)) {
        const int slash = d->slashIn(row, 0);
        const int size = std::max(slash, 0);
        if (!last || Private::compareKeys(last, lastSize, d->keyOf(row), size) != 0) {
            groups.insert(keyText(d->keyOf(row), size));
            last = d->keyOf(row);
            lastSize = size;
        }
    }
    d->checkGroups(QStringList(groups.cbegin(), groups.cend()));
}

const IniFindings &IniReader::findings() const
{
    return d->findings;
}

void IniReader::checkGroups(const QStringList &groups)
{
    d->checkGroups(groups);
}

bool IniReader::groupIsDamaged(const QString &group)
{
    if (group.isEmpty()) {
        checkAllValues();
        return !d->damagedGroups.isEmpty();
    }
    d->checkGroups({group});
    return d->damagedGroups.contains(group);
}

const QVector<IniReader::Section> &IniReader::sections() const
{
    return d->sections;
}
