#include "base/inireader.h"

#include "base/inivalue.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QSet>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    QMap<QString, Entry> entries;
    QVector<Section> sections;
    mutable QSet<QString> damagedGroups;
    QSet<QString> checkedGroups;

    mutable IniFindings findings;
    mutable QSet<QString> reportedKeys;
    mutable int dropped = 0;
    mutable int lineCacheOffset = 0;
    mutable int lineCacheLine = 1;

    QString prefix;
    QStringList prefixStack;
    QStringList arrayBases;

    void parse(TextRule rule);
    bool readLine(int &dataPos, int &lineStart, int &lineLen, int &equalsPos, bool &unclosed) const;
    int sectionEnd(int begin, int end) const;
    void checkGroup(const QString &group);
    void checkArraySize(const QString &sizeKey);

    int lineOf(int offset) const;
    void report(IniFinding::Kind kind, const QString &fullKey, int offset,
                const QString &group = QString()) const;
    void reportOnce(IniFinding::Kind kind, const QString &fullKey) const;
    const Entry *find(const QString &fullKey) const;
    QVariant decode(const QString &fullKey, bool *found, bool *sane = nullptr) const;

    // Decodes a geometric value of one of the given types; a value of another type or out of
    // range is reported and gives false.
    template<typename T>
    bool geometry(const QString &fullKey, int type, int otherType, T *result,
                  bool (*inRange)(const T &)) const
    {
        bool found = false;
        const QVariant v = decode(fullKey, &found);
        if (!found) {
            return false;
        }
        if (v.userType() != type && v.userType() != otherType) {
            reportOnce(IniFinding::BadValue, fullKey);
            return false;
        }
        const T value = qvariant_cast<T>(v);
        if (!inRange(value)) {
            reportOnce(IniFinding::OutOfRange, fullKey);
            return false;
        }
        *result = value;
        return true;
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
    if (findings.size() >= MaxFindings) {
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
    findings.append(finding);
    damagedGroups.insert(finding.group);
    if (findings.size() <= MaxLoggedFindings) {
        qCWarning(lc).noquote() << finding.toString();
    } else if (findings.size() == MaxLoggedFindings + 1) {
        qCWarning(lc).noquote() << fileName << ": further problems are not logged";
    }
}

const IniReader::Private::Entry *IniReader::Private::find(const QString &fullKey) const
{
    const auto it = entries.constFind(fullKey);
    return it == entries.constEnd() ? nullptr : &it.value();
}

void IniReader::Private::reportOnce(IniFinding::Kind kind, const QString &fullKey) const
{
    const QString tag = QString::number(int(kind)) + QLatin1Char(':') + fullKey;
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
// true), so a stray quote costs its own line instead of every group after it.
bool IniReader::Private::readLine(int &dataPos, int &lineStart, int &lineLen, int &equalsPos,
                                  bool &unclosed) const
{
    const unsigned char *of = traits().of;
    const char *d = data.constData();
    const int dataLen = data.size();
    bool inQuotes = false;
    int quoteLineEnd = -1;
    equalsPos = -1;
    unclosed = false;

    lineStart = dataPos;
    while (lineStart < dataLen && (of[uchar(d[lineStart])] & Space)) {
        ++lineStart;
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

// A section's bytes end at its last byte that is not a space or line end, with the line end that
// follows it.
int IniReader::Private::sectionEnd(int begin, int end) const
{
    const unsigned char *of = traits().of;
    const char *d = data.constData();
    while (end > begin && (of[uchar(d[end - 1])] & Space)) {
        --end;
    }
    if (end < data.size() && (d[end] == '\n' || d[end] == '\r')) {
        ++end;
        if (end < data.size() && d[end - 1] == '\r' && d[end] == '\n') {
            ++end;
        }
    }
    return end;
}

void IniReader::Private::parse(TextRule rule)
{
    const char *d = data.constData();
    int dataPos = 0;
    const uchar *u = reinterpret_cast<const uchar *>(d);
    if (data.size() >= 3 && u[0] == 0xef && u[1] == 0xbb && u[2] == 0xbf) {
        codec = QTextCodec::codecForName("UTF-8");
        dataPos = 3;
    } else if (rule == Utf8WhenValid && isUtf8WithNonAscii(data)) {
        codec = QTextCodec::codecForName("UTF-8");
    }

    QString section;
    Section current;
    current.begin = dataPos;
    current.isHeader = false;

    int lineStart = 0;
    int lineLen = 0;
    int equalsPos = -1;
    bool unclosed = false;
    while (readLine(dataPos, lineStart, lineLen, equalsPos, unclosed)) {
        const QString top = topGroupOf(section);
        if (unclosed) {
            report(IniFinding::UnclosedQuote, QString(), lineStart,
                   section.isEmpty() ? QString() : section.left(section.size() - 1));
            damagedGroups.insert(top);
        }
        if (d[lineStart] == '[') {
            current.end = sectionEnd(current.begin, lineStart);
            sections.append(current);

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
            current = Section();
            current.name = section.isEmpty() ? QString() : section.left(section.size() - 1);
            current.topGroup = topGroupOf(section);
            current.begin = lineStart;
            if (!close) {
                report(IniFinding::BadGroupLine, QString(), lineStart, current.name);
                damagedGroups.insert(current.topGroup);
            }
            continue;
        }

        if (equalsPos == -1) {
            report(IniFinding::LineWithoutEquals, QString(), lineStart,
                   section.isEmpty() ? QString() : section.left(section.size() - 1));
            damagedGroups.insert(top);
            continue;
        }
        int keyEnd = equalsPos;
        while (keyEnd > lineStart && (d[keyEnd - 1] == ' ' || d[keyEnd - 1] == '\t')) {
            --keyEnd;
        }
        const QString key = section + IniValue::unescapedKey(d + lineStart, keyEnd - lineStart);
        // The writer escapes NUL, so a raw one is damage (a block of zeros after a power cut);
        // such an entry is skipped.
        if (std::memchr(d + lineStart, 0, size_t(lineLen))) {
            report(IniFinding::NulBytes, key, lineStart);
            damagedGroups.insert(topGroupOf(key));
            entries.remove(key);
            continue;
        }
        Entry entry;
        entry.begin = equalsPos + 1;
        entry.end = lineStart + lineLen;
        entry.lineOffset = lineStart;
        entries.insert(key, entry);
    }
    current.end = sectionEnd(current.begin, data.size());
    sections.append(current);
}

IniReader::IniReader(const QString &path, TextRule rule) : d(std::make_unique<Private>())
{
    d->fileName = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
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
    d->prefixStack.append(d->prefix);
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
        d->prefix = d->prefixStack.takeLast();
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
    for (auto it = d->entries.lowerBound(d->prefix);
         it != d->entries.constEnd() && it.key().startsWith(d->prefix); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'), d->prefix.size());
        if (slash < 0) {
            continue;
        }
        const QString name = it.key().mid(d->prefix.size(), slash - d->prefix.size());
        if (result.isEmpty() || result.last() != name) {
            result.append(name);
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
    for (auto it = d->entries.lowerBound(d->prefix);
         it != d->entries.constEnd() && it.key().startsWith(d->prefix); ++it) {
        if (it.key().indexOf(QLatin1Char('/'), d->prefix.size()) < 0) {
            result.append(it.key().mid(d->prefix.size()));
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

QList<int> IniReader::arrayEntries(const QString &name)
{
    const int size = beginReadArray(name);
    QList<int> present;
    if (size <= 0) {
        return present;
    }
    const QStringList groups = childGroups();
    for (const QString &group : groups) {
        bool ok = false;
        const int number = group.toInt(&ok);
        // Only the settings class's own spelling: setArrayIndex(0) reads "1", never "01".
        if (ok && number >= 1 && number <= size && group == QString::number(number)) {
            present.append(number - 1);
        }
    }
    std::sort(present.begin(), present.end());
    if (present.size() < size) {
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
    QPointF result;
    const bool good =
        d->geometry<QPointF>(d->prefix + key, QMetaType::QPointF, QMetaType::QPoint, &result,
                             [](const QPointF &p) { return sane(p.x()) && sane(p.y()); });
    if (ok) {
        *ok = good;
    }
    return good ? result : QPointF();
}

QRectF IniReader::rect(const QString &key, bool *ok) const
{
    QRectF result;
    const bool good = d->geometry<QRectF>(
        d->prefix + key, QMetaType::QRectF, QMetaType::QRect, &result, [](const QRectF &r) {
            return sane(r.x()) && sane(r.y()) && sane(r.width()) && sane(r.height());
        });
    if (ok) {
        *ok = good;
    }
    return good ? result : QRectF();
}

QLineF IniReader::line(const QString &key, bool *ok) const
{
    QLineF result;
    const bool good = d->geometry<QLineF>(
        d->prefix + key, QMetaType::QLineF, QMetaType::QLine, &result, [](const QLineF &l) {
            return sane(l.x1()) && sane(l.y1()) && sane(l.x2()) && sane(l.y2());
        });
    if (ok) {
        *ok = good;
    }
    return good ? result : QLineF();
}

QPolygonF IniReader::polygon(const QString &key, bool *ok) const
{
    QPolygonF result;
    const bool good = d->geometry<QPolygonF>(d->prefix + key, QMetaType::QPolygonF,
                                             QMetaType::QPolygonF, &result, [](const QPolygonF &p) {
                                                 for (const QPointF &point : p) {
                                                     if (!sane(point.x()) || !sane(point.y())) {
                                                         return false;
                                                     }
                                                 }
                                                 return true;
                                             });
    if (ok) {
        *ok = good;
    }
    return good ? result : QPolygonF();
}

QVector<QPointF> IniReader::points(const QString &key, bool *ok) const
{
    QVector<QPointF> result;
    const QString fullKey = d->prefix + key;
    const Private::Entry *entry = d->find(fullKey);
    bool good = false;
    if (entry) {
        int bad = 0;
        good = IniValue::decodePoints(d->data.constData() + entry->begin, entry->end - entry->begin,
                                      d->codec, result, &bad);
        if (!good) {
            d->reportOnce(IniFinding::BadValue, fullKey);
        } else if (bad > 0) {
            d->reportOnce(IniFinding::BadValue, fullKey);
        }
    }
    if (ok) {
        *ok = good;
    }
    return result;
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
    return found ? v.toUrl() : QUrl();
}

// ---- findings

void IniReader::Private::checkGroup(const QString &group)
{
    if (checkedGroups.contains(group)) {
        return;
    }
    checkedGroups.insert(group);
    const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
    for (auto it = entries.lowerBound(prefix);
         it != entries.constEnd() && it.key().startsWith(prefix); ++it) {
        if (topGroupOf(it.key()) != group) {
            continue;
        }
        bool inRange = true;
        const bool decodes = IniValue::checkValue(data.constData() + it->begin, it->end - it->begin,
                                                  codec, &inRange);
        if (!decodes || !inRange) {
            reportOnce(decodes ? IniFinding::OutOfRange : IniFinding::BadValue, it.key());
            damagedGroups.insert(group);
        } else if (it.key().endsWith(QLatin1String("/size"))) {
            checkArraySize(it.key());
        }
    }
}

// An array's size must not claim entries the file does not hold.
void IniReader::Private::checkArraySize(const QString &sizeKey)
{
    bool found = false;
    const int size = decode(sizeKey, &found).toInt();
    if (size <= 0) {
        return;
    }
    const QString arrayPrefix = sizeKey.left(sizeKey.size() - 4);
    int present = 0;
    QString last;
    for (auto it = entries.lowerBound(arrayPrefix);
         it != entries.constEnd() && it.key().startsWith(arrayPrefix); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'), arrayPrefix.size());
        const QString name = it.key().mid(arrayPrefix.size(), slash - arrayPrefix.size());
        if (slash < 0 || name == last) {
            continue;
        }
        last = name;
        bool ok = false;
        const int number = name.toInt(&ok);
        if (ok && number >= 1 && number <= size && name == QString::number(number)) {
            ++present;
        }
    }
    if (present < size) {
        reportOnce(IniFinding::HugeCount, sizeKey);
    }
}

void IniReader::checkAllValues()
{
    QSet<QString> groups;
    for (auto it = d->entries.constBegin(); it != d->entries.constEnd(); ++it) {
        groups.insert(topGroupOf(it.key()));
    }
    for (const QString &group : qAsConst(groups)) {
        d->checkGroup(group);
    }
}

const IniFindings &IniReader::findings() const
{
    return d->findings;
}

bool IniReader::groupIsDamaged(const QString &group)
{
    if (group.isEmpty()) {
        checkAllValues();
        return !d->damagedGroups.isEmpty();
    }
    d->checkGroup(group);
    return d->damagedGroups.contains(group);
}

const QVector<IniReader::Section> &IniReader::sections() const
{
    return d->sections;
}
