#include "ini/inivalue.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QLineF>
#include <QPen>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QUrl>
#include <QVector>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace IniValue {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// ---- writing

// What the settings class does with each Latin-1 character of a value written without a codec.
enum EscapeClass : unsigned char {
    Plain,
    // Plain, but the value must be quoted.
    Quoting,
    // A named escape such as \n.
    Named,
    // \xNN, and a following hex digit must be escaped too.
    Hex,
    // \0, and a following hex digit must be escaped too.
    Nul,
    // Backslash and quote: a backslash before the character.
    Backslashed,
};

struct EscapeTable
{
    EscapeClass cls[256];
    char named[256];
    bool hexDigit[256];

    EscapeTable()
    {
        for (int c = 0; c < 256; ++c) {
            cls[c] = (c <= 0x1f || c >= 0x7f) ? Hex : Plain;
            named[c] = 0;
            hexDigit[c] =
                (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }
        cls[0] = Nul;
        const char pairs[][2] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'},
                                 {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}};
        for (const auto &pair : pairs) {
            cls[uchar(pair[0])] = Named;
            named[uchar(pair[0])] = pair[1];
        }
        cls[uchar('"')] = Backslashed;
        cls[uchar('\\')] = Backslashed;
        cls[uchar(';')] = Quoting;
        cls[uchar(',')] = Quoting;
        cls[uchar('=')] = Quoting;
    }
};

const EscapeTable &escapeTable()
{
    static const EscapeTable table;
    return table;
}

// "\x" and the character in lower-case hexadecimal without leading zeros, as the settings class
// writes it (QByteArray::number(ch, 16)).
char *putHex(uint ch, char *p)
{
    static const char lower[] = "0123456789abcdef";
    *p++ = '\\';
    *p++ = 'x';
    char digits[8];
    int n = 0;
    do {
        digits[n++] = lower[ch & 15];
        ch >>= 4;
    } while (ch != 0);
    while (n > 0) {
        *p++ = digits[--n];
    }
    return p;
}

// One character of iniEscapedString written without a codec, at p; escapeNextIfDigit carries the
// rule that a hex digit after a hex or NUL escape is escaped too, needsQuotes is set by a character
// that makes the value quoted. Returns the end of what was written, at most six bytes.
inline char *putEscaped(const EscapeTable &table, uint ch, bool &escapeNextIfDigit,
                        bool &needsQuotes, char *p)
{
    if (escapeNextIfDigit && ch < 256 && table.hexDigit[ch]) {
        return putHex(ch, p);
    }
    escapeNextIfDigit = false;
    if (ch > 0xff) {
        escapeNextIfDigit = true;
        return putHex(ch, p);
    }
    switch (table.cls[ch]) {
    case Plain:
        *p++ = char(ch);
        break;
    case Quoting:
        needsQuotes = true;
        *p++ = char(ch);
        break;
    case Named:
        *p++ = '\\';
        *p++ = table.named[ch];
        break;
    case Hex:
        p = putHex(ch, p);
        escapeNextIfDigit = true;
        break;
    case Nul:
        *p++ = '\\';
        *p++ = '0';
        escapeNextIfDigit = true;
        break;
    case Backslashed:
        *p++ = '\\';
        *p++ = char(ch);
        break;
    }
    return p;
}

// iniEscapedString written without a codec, for Latin-1 bytes or UTF-16 code units. Writes
// straight into the output: the points of a year of drawings are tens of megabytes.
template<typename Char>
void appendEscapedChars(const Char *data, int size, QByteArray &out)
{
    const EscapeTable &table = escapeTable();
    const int startPos = out.size();
    // At most six bytes a character ("\xffff") and the two quotes.
    out.resize(startPos + size * 6 + 2);
    char *const begin = out.data() + startPos;
    char *p = begin;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (int i = 0; i < size; ++i) {
        p = putEscaped(table, uint(data[i]), escapeNextIfDigit, needsQuotes, p);
    }
    int written = int(p - begin);
    if (needsQuotes || (written > 0 && (begin[0] == ' ' || p[-1] == ' '))) {
        std::memmove(begin + 1, begin, size_t(written));
        begin[0] = '"';
        begin[written + 1] = '"';
        written += 2;
    }
    out.resize(startPos + written);
}

void appendEscapedLatin1(const QByteArray &text, QByteArray &out)
{
    appendEscapedChars(reinterpret_cast<const uchar *>(text.constData()), text.size(), out);
}

void putU32(QByteArray &bytes, quint32 value)
{
    const char b[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(b, 4);
}

void putDouble(QByteArray &bytes, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(bytes, quint32(bits >> 32));
    putU32(bytes, quint32(bits));
}

constexpr quint32 StreamPointF = 26;
constexpr quint32 StreamList = 9;

char *putU32(char *p, quint32 value)
{
    *p++ = char(value >> 24);
    *p++ = char(value >> 16);
    *p++ = char(value >> 8);
    *p++ = char(value);
    return p;
}

char *putDouble(char *p, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    p = putU32(p, quint32(bits >> 32));
    return putU32(p, quint32(bits));
}

// The escaped text of a point as the settings class stores it ("@Variant(" and its stream bytes,
// as appendEscapedChars writes them), looked up: every point starts with the same escaped
// "@Variant(" and type, then sixteen bytes of coordinates, each written as its escape in the state
// the byte before left, and ")".
struct PointEscapes
{
    char prefix[32];
    int prefixLength = 0;
    bool prefixState = false;
    char text[2][256][4];
    uchar length[2][256];
    bool next[2][256];
    bool quotes[2][256];

    PointEscapes()
    {
        const EscapeTable &table = escapeTable();
        uchar head[9 + 4];
        std::memcpy(head, "@Variant(", 9);
        putU32(reinterpret_cast<char *>(head) + 9, StreamPointF);
        bool needsQuotes = false;
        char *p = prefix;
        for (const uchar ch : head) {
            p = putEscaped(table, ch, prefixState, needsQuotes, p);
        }
        prefixLength = int(p - prefix);
        for (int state = 0; state < 2; ++state) {
            for (int ch = 0; ch < 256; ++ch) {
                bool escapeNext = state != 0;
                bool quoted = false;
                char *end = putEscaped(table, uint(ch), escapeNext, quoted, text[state][ch]);
                length[state][ch] = uchar(end - text[state][ch]);
                next[state][ch] = escapeNext;
                quotes[state][ch] = quoted;
            }
        }
    }
};

const PointEscapes &pointEscapes()
{
    static const PointEscapes escapes;
    return escapes;
}

// A list of points, each escaped on its own as the settings class writes it, one after another with ", " between them, without
// a call and a resize of the output for every point: a heavy lesson has a million of them.
void appendPointList(const QPointF *points, int count, QByteArray &out)
{
    const PointEscapes &escapes = pointEscapes();
    // Per point: ", ", the quotes, the prefix, four bytes a coordinate byte and ")".
    const int most = 2 + 2 + escapes.prefixLength + 16 * 4 + 1;
    const int startPos = out.size();
    out.resize(startPos + count * most);
    char *p = out.data() + startPos;
    for (int i = 0; i < count; ++i) {
        if (i != 0) {
            *p++ = ',';
            *p++ = ' ';
        }
        char *const begin = p;
        std::memcpy(p, escapes.prefix, size_t(escapes.prefixLength));
        p += escapes.prefixLength;
        uchar bytes[16];
        putDouble(putDouble(reinterpret_cast<char *>(bytes), points[i].x()), points[i].y());
        bool state = escapes.prefixState;
        bool needsQuotes = false;
        for (const uchar ch : bytes) {
            std::memcpy(p, escapes.text[state][ch], 4);
            p += escapes.length[state][ch];
            needsQuotes = needsQuotes || escapes.quotes[state][ch];
            state = escapes.next[state][ch];
        }
        std::memcpy(p, escapes.text[state][uchar(')')], 4);
        p += escapes.length[state][uchar(')')];
        if (needsQuotes) {
            // Never a space at either end: the text starts with '@' and ends with ')'.
            const int written = int(p - begin);
            std::memmove(begin + 1, begin, size_t(written));
            begin[0] = '"';
            begin[written + 1] = '"';
            p += 2;
        }
    }
    out.resize(int(p - out.constData()));
}

// ---- reading

// A bounds-checked reader of big-endian stream bytes: any read past the end fails, and counts
// are checked against the bytes left before anything is allocated.
struct Cursor
{
    const uchar *p;
    const uchar *end;
    bool ok = true;

    bool need(qint64 n)
    {
        if (!ok || n < 0 || end - p < n) {
            ok = false;
        }
        return ok;
    }
    quint8 u8()
    {
        if (!need(1)) {
            return 0;
        }
        return *p++;
    }
    quint32 u32()
    {
        if (!need(4)) {
            return 0;
        }
        const quint32 v =
            (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        p += 4;
        return v;
    }
    double f64()
    {
        if (!need(8)) {
            return 0;
        }
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | p[i];
        }
        p += 8;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    qint64 left() const { return end - p; }
};

constexpr double CoordinateLimit = 1e6;

bool saneCoordinate(double v)
{
    return std::isfinite(v) && std::fabs(v) <= CoordinateLimit;
}

// A colour as the stream holds it (colour model, alpha, red, green, blue, pad). Only the models the
// program can store and whose components always convert are accepted; an extended-range colour holds
// half floats that may be NaN, and an out-of-range hue breaks the conversions.
bool validColor(Cursor &c)
{
    const qint8 model = qint8(c.u8());
    quint16 v[5];
    for (quint16 &x : v) {
        x = quint16((c.u8() << 8));
        x = quint16(x | c.u8());
    }
    if (!c.ok) {
        return false;
    }
    switch (model) {
    case QColor::Rgb:
    case QColor::Cmyk:
        return true;
    case QColor::Hsv:
    case QColor::Hsl:
        return v[1] < 36000 || v[1] == 0xffff;
    default:
        return false;
    }
}

// The stream bytes of a pen (version 4.0 layout): style byte, width, brush (style byte and colour),
// miter limit and dash pattern. Checked field by field, then read by the stream itself, so a pen
// that passes is exactly the settings class's pen.
bool readPen(Cursor &c, QPen *pen, bool *sane)
{
    const uchar *start = c.p;
    const quint8 style = c.u8();
    const double width = c.f64();
    const quint8 brushStyle = c.u8();
    const bool colorOk = validColor(c);
    const double miterLimit = c.f64();
    const quint32 dashCount = c.u32();
    if (!c.ok || !colorOk) {
        return false;
    }
    // Pen style 0 to 6, cap flat/square/round, join miter/bevel/round.
    if ((style & 0x0f) > Qt::CustomDashLine || (style & 0x30) == 0x30 || (style & 0xc0) == 0xc0) {
        return false;
    }
    // Plain brushes only: the program never stores a gradient or a texture.
    if (brushStyle > Qt::DiagCrossPattern) {
        return false;
    }
    if (!std::isfinite(width) || width < 0 || width > CoordinateLimit
        || !std::isfinite(miterLimit)) {
        return false;
    }
    if (dashCount > quint32(c.left() / 8)) {
        c.ok = false;
        return false;
    }
    for (quint32 i = 0; i < dashCount; ++i) {
        const double dash = c.f64();
        if (!std::isfinite(dash) || std::fabs(dash) > CoordinateLimit) {
            *sane = false;
        }
    }
    if (!c.ok || !*sane) {
        return false;
    }
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(start), int(c.p - start));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    stream >> *pen;
    return stream.status() == QDataStream::Ok;
}

bool readPoint(Cursor &c, QPointF *point, bool *sane)
{
    const double x = c.f64();
    const double y = c.f64();
    if (!c.ok) {
        return false;
    }
    if (!saneCoordinate(x) || !saneCoordinate(y)) {
        *sane = false;
    }
    *point = QPointF(x, y);
    return true;
}

bool readFour(Cursor &c, double v[4], bool *sane)
{
    for (int i = 0; i < 4; ++i) {
        v[i] = c.f64();
        if (c.ok && !saneCoordinate(v[i])) {
            *sane = false;
        }
    }
    return c.ok;
}

// A byte array of the stream: its length (0xffffffff for null) checked against the bytes left.
bool readBytes(Cursor &c, QByteArray *bytes)
{
    const quint32 length = c.u32();
    if (!c.ok) {
        return false;
    }
    if (length == 0xffffffff) {
        *bytes = QByteArray();
        return true;
    }
    if (!c.need(length)) {
        return false;
    }
    *bytes = QByteArray(reinterpret_cast<const char *>(c.p), int(length));
    c.p += length;
    return true;
}

bool readString(Cursor &c, QString *text)
{
    const quint32 length = c.u32();
    if (!c.ok) {
        return false;
    }
    if (length == 0xffffffff) {
        *text = QString();
        return true;
    }
    if ((length & 1) || !c.need(length)) {
        c.ok = false;
        return false;
    }
    text->resize(int(length / 2));
    QChar *out = text->data();
    for (quint32 i = 0; i < length / 2; ++i) {
        out[i] = QChar(ushort((c.p[2 * i] << 8) | c.p[2 * i + 1]));
    }
    c.p += length;
    return true;
}

constexpr int MaxDepth = 4;

QVariant readVariant(Cursor &c, int depth, bool *sane);

// Stream type codes of version 4.0 streams, for the types these files hold.
namespace StreamType {
constexpr quint32 Invalid = 0;
constexpr quint32 Int = 2;
constexpr quint32 Double = 6;
constexpr quint32 List = 9;
constexpr quint32 String = 10;
constexpr quint32 Url = 17;
constexpr quint32 RectF = 20;
constexpr quint32 LineF = 24;
constexpr quint32 PointF = 26;
constexpr quint32 Pen = 77;
constexpr quint32 User = 127;
} // namespace StreamType

QVariant readVariant(Cursor &c, int depth, bool *sane)
{
    const quint32 type = c.u32();
    if (!c.ok) {
        return QVariant();
    }
    switch (type) {
    case StreamType::Invalid: {
        // The stream writes an empty string after an invalid variant.
        QString ignored;
        readString(c, &ignored);
        return QVariant();
    }
    case StreamType::Int:
        return QVariant(qint32(c.u32()));
    case StreamType::Double:
        return QVariant(c.f64());
    case StreamType::String: {
        QString text;
        if (!readString(c, &text)) {
            return QVariant();
        }
        return QVariant(text);
    }
    case StreamType::Url: {
        QByteArray bytes;
        if (!readBytes(c, &bytes)) {
            return QVariant();
        }
        return QVariant(QUrl(QString::fromLatin1(bytes)));
    }
    case StreamType::RectF: {
        double v[4];
        if (!readFour(c, v, sane)) {
            return QVariant();
        }
        return QVariant(QRectF(v[0], v[1], v[2], v[3]));
    }
    case StreamType::LineF: {
        double v[4];
        if (!readFour(c, v, sane)) {
            return QVariant();
        }
        return QVariant(QLineF(v[0], v[1], v[2], v[3]));
    }
    case StreamType::PointF: {
        QPointF point;
        if (!readPoint(c, &point, sane)) {
            return QVariant();
        }
        return QVariant(point);
    }
    case StreamType::Pen: {
        QPen pen;
        bool penSane = true;
        if (!readPen(c, &pen, &penSane)) {
            c.ok = false;
            return QVariant();
        }
        return QVariant(pen);
    }
    case StreamType::List: {
        // Only lists of points are stored (a stroke of one point); each takes 20 bytes.
        const quint32 count = c.u32();
        if (!c.ok || depth >= MaxDepth || count > quint32(c.left() / 20)) {
            c.ok = false;
            return QVariant();
        }
        QVariantList list;
        list.reserve(int(count));
        for (quint32 i = 0; i < count && c.ok; ++i) {
            if (c.u32() != StreamType::PointF) {
                c.ok = false;
                break;
            }
            QPointF point;
            if (readPoint(c, &point, sane)) {
                list.append(point);
            }
        }
        if (!c.ok) {
            return QVariant();
        }
        return QVariant(list);
    }
    case StreamType::User: {
        QByteArray name;
        if (!readBytes(c, &name)) {
            return QVariant();
        }
        // The stream's type name is a C string: it ends at its first NUL.
        const int nul = name.indexOf('\0');
        if (nul >= 0) {
            name.truncate(nul);
        }
        if (name != "QPolygonF") {
            c.ok = false;
            return QVariant();
        }
        const quint32 count = c.u32();
        if (!c.ok || count > quint32(c.left() / 16)) {
            c.ok = false;
            return QVariant();
        }
        QPolygonF polygon;
        polygon.reserve(int(count));
        for (quint32 i = 0; i < count; ++i) {
            QPointF point;
            if (!readPoint(c, &point, sane)) {
                return QVariant();
            }
            polygon.append(point);
        }
        return QVariant::fromValue(polygon);
    }
    default:
        c.ok = false;
        return QVariant();
    }
}

// The arguments of "@Rect(1 2 3 4)" as the settings class splits them (splitArgs, release build).
QStringList splitArgs(const QString &s, int idx)
{
    const int l = s.length();
    QStringList result;
    QString item;
    for (++idx; idx < l; ++idx) {
        const QChar c = s.at(idx);
        if (c == QLatin1Char(')')) {
            result.append(item);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

void chopSpaces(QString &str, int limit)
{
    int n = str.size() - 1;
    while (n >= limit && (str.at(n) == QLatin1Char(' ') || str.at(n) == QLatin1Char('\t'))) {
        str.truncate(n--);
    }
}

} // namespace

// ---- writing

QString toText(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray a = v.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(a.constData(), a.size())
               + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        QString result = v.toString();
        if (result.contains(QChar::Null)) {
            result = QLatin1String("@String(") + result + QLatin1Char(')');
        } else if (result.startsWith(QLatin1Char('@'))) {
            result.prepend(QLatin1Char('@'));
        }
        return result;
    }
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = v.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        QByteArray a;
        {
            QDataStream s(&a, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_4_0);
            s << v;
        }
        return QLatin1String("@Variant(") + QLatin1String(a.constData(), a.size())
               + QLatin1Char(')');
    }
    }
}

void appendEscaped(const QString &str, QByteArray &out)
{
    appendEscapedChars(str.utf16(), str.size(), out);
}

void appendValue(const QVariant &value, QByteArray &out)
{
    const int type = value.userType();
    if (type == QMetaType::QStringList
        || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList list = value.toList();
        if (list.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (int i = 0; i < list.size(); ++i) {
            if (i != 0) {
                out += ", ";
            }
            appendEscaped(toText(list.at(i)), out);
        }
        return;
    }
    appendEscaped(toText(value), out);
}

void appendPoints(const QPointF *points, int count, QByteArray &out)
{
    if (count == 0) {
        out += "@Invalid()";
        return;
    }
    QByteArray text;
    if (count == 1) {
        text = QByteArrayLiteral("@Variant(");
        putU32(text, StreamList);
        putU32(text, 1);
        putU32(text, StreamPointF);
        putDouble(text, points[0].x());
        putDouble(text, points[0].y());
        text += ')';
        appendEscapedLatin1(text, out);
        return;
    }
    appendPointList(points, count, out);
}

void appendEscapedKey(const QString &key, QByteArray &result)
{
    for (const QChar qch : key) {
        uint ch = qch.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                   || ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xff) {
            result += '%';
            result += hexDigits[ch / 16];
            result += hexDigits[ch % 16];
        } else {
            result += "%U";
            char hexCode[4];
            for (int i = 3; i >= 0; --i) {
                hexCode[i] = hexDigits[ch % 16];
                ch >>= 4;
            }
            result.append(hexCode, 4);
        }
    }
}

// ---- reading

QString unescapedKey(const char *key, int to)
{
    QString result;
    result.reserve(to);
    int i = 0;
    while (i < to) {
        int ch = uchar(key[i]);
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int numDigits = 2;
        int firstDigitPos = i + 1;
        ch = key[i + 1];
        if (ch == 'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        if (firstDigitPos + numDigits > to) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        bool ok = false;
        ch = QByteArray(key + firstDigitPos, numDigits).toInt(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ushort(ch));
        i = firstDigitPos + numDigits;
    }
    return result;
}

// The characters after a backslash that stand for one character ("\\n" for a line end).
struct NamedEscapes
{
    char of[256] = {};
    NamedEscapes()
    {
        const char codes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                 {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                 {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
        for (const auto &code : codes) {
            of[uchar(code[0])] = code[1];
        }
    }
};

const NamedEscapes &namedEscapes()
{
    static const NamedEscapes table;
    return table;
}

// iniUnescapedStringList of the settings class, writing to an output that keeps the current text
// and receives each finished list item: the text output builds QStrings, the point output decodes
// each item in place without making one.
template<typename Out>
bool unescapeInto(const char *str, int to, const QTextCodec *codec, Out &out)
{
    bool isStringList = false;
    bool inQuotedString = false;
    bool currentValueIsQuoted = false;
    // Unsigned, so that a long run of digits wraps as the character it ends in instead of
    // overflowing; only the low 16 bits make the character.
    uint escapeVal = 0;
    int i = 0;
    char ch;
    int chopLimit;

StSkipSpaces:
    while (i < to && ((ch = str[i]) == ' ' || ch == '\t')) {
        ++i;
    }

StNormal:
    chopLimit = out.length();
    while (i < to) {
        switch (str[i]) {
        case '\\':
            ++i;
            if (i >= to) {
                goto end;
            }
            ch = str[i++];
            if (const char named = namedEscapes().of[uchar(ch)]) {
                out.append(ushort(uchar(named)));
                goto StNormal;
            }
            if (ch == 'x') {
                escapeVal = 0;
                if (i >= to) {
                    goto end;
                }
                ch = str[i];
                if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')
                    || (ch >= 'A' && ch <= 'F')) {
                    goto StHexEscape;
                }
            } else if (ch >= '0' && ch <= '7') {
                escapeVal = uint(ch - '0');
                goto StOctEscape;
            } else if (ch == '\n' || ch == '\r') {
                if (i < to) {
                    const char ch2 = str[i];
                    if ((ch2 == '\n' || ch2 == '\r') && ch2 != ch) {
                        ++i;
                    }
                }
            }
            chopLimit = out.length();
            break;
        case '"':
            ++i;
            currentValueIsQuoted = true;
            inQuotedString = !inQuotedString;
            if (!inQuotedString) {
                goto StSkipSpaces;
            }
            break;
        case ',':
            if (!inQuotedString) {
                if (!currentValueIsQuoted) {
                    out.chopTrailingSpaces(chopLimit);
                }
                isStringList = true;
                out.endItem();
                currentValueIsQuoted = false;
                ++i;
                goto StSkipSpaces;
            }
            Q_FALLTHROUGH();
        default: {
            int j = i + 1;
            while (j < to) {
                ch = str[j];
                if (ch == '\\' || ch == '"' || ch == ',') {
                    break;
                }
                ++j;
            }
            if (codec) {
                out.append(codec->toUnicode(str + i, j - i));
            } else {
                out.appendLatin1(str + i, j - i);
            }
            i = j;
        }
        }
    }
    if (!currentValueIsQuoted) {
        out.chopTrailingSpaces(chopLimit);
    }
    goto end;

StHexEscape:
    if (i >= to) {
        out.append(ushort(escapeVal));
        goto end;
    }
    ch = str[i];
    if (ch >= 'a') {
        ch = char(ch - ('a' - 'A'));
    }
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) {
        escapeVal <<= 4;
        escapeVal += uint(ch <= '9' ? ch - '0' : ch - 'A' + 10);
        ++i;
        goto StHexEscape;
    } else {
        out.append(ushort(escapeVal));
        goto StNormal;
    }

StOctEscape:
    if (i >= to) {
        out.append(ushort(escapeVal));
        goto end;
    }
    ch = str[i];
    if (ch >= '0' && ch <= '7') {
        escapeVal <<= 3;
        escapeVal += uint(ch - '0');
        ++i;
        goto StOctEscape;
    } else {
        out.append(ushort(escapeVal));
        goto StNormal;
    }

end:
    if (isStringList) {
        out.endItem();
    }
    return isStringList;
}

namespace {

// An item's text with its allocation header and its slot in the list, the larger of it and the
// variant it becomes; generous, so that a list within the budget takes no more.
qint64 listCost(qint64 items, qint64 chars)
{
    return items * 64 + chars * 2;
}

} // namespace

struct TextOut
{
    QString &text;
    QStringList &list;
    // What the list may take (listCost); a list that would take more keeps no further item and
    // sets tooLarge. Negative: no limit.
    qint64 budget = -1;
    qint64 cost = 0;
    bool tooLarge = false;

    int length() const { return text.length(); }
    void append(ushort ch) { text += QChar(ch); }
    void append(const QString &more) { text += more; }
    void appendLatin1(const char *data, int n) { text += QLatin1String(data, n); }
    void chopTrailingSpaces(int limit) { chopSpaces(text, limit); }
    void endItem()
    {
        cost += listCost(1, text.size());
        if (budget >= 0 && cost > budget) {
            tooLarge = true;
            list.clear();
        }
        if (!tooLarge) {
            list.append(text);
        }
        text.clear();
    }
};

bool unescape(const char *str, int to, const QTextCodec *codec, QString &text, QStringList &list)
{
    list.clear();
    TextOut out{text, list};
    return unescapeInto(str, to, codec, out);
}

namespace {

// An item's text as Latin-1 bytes (a character above 255 as '?', as toLatin1() does: no prefix
// the decoders look for holds one), kept in one buffer for every item of a value.
struct LatinText
{
    std::string text;

    int length() const { return int(text.size()); }
    void append(ushort ch) { text.push_back(ch > 0xff ? '?' : char(ch)); }
    void append(const QString &more)
    {
        for (const QChar ch : more) {
            append(ch.unicode());
        }
    }
    void appendLatin1(const char *data, int n) { text.append(data, size_t(n)); }
    void chopTrailingSpaces(int limit)
    {
        size_t n = text.size();
        while (int(n) > limit && (text[n - 1] == ' ' || text[n - 1] == '\t')) {
            --n;
        }
        text.resize(n);
    }
    bool isVariant() const
    {
        return text.size() >= 10 && text.compare(0, 9, "@Variant(") == 0 && text.back() == ')';
    }
    // The stream bytes after "@Variant(".
    Cursor stream() const
    {
        const auto *data = reinterpret_cast<const uchar *>(text.data());
        return Cursor{data + 9, data + text.size()};
    }
};

// Decodes each finished item as a stored point.
struct PointOut : LatinText
{
    QVector<QPointF> &points;
    int bad = 0;

    explicit PointOut(QVector<QPointF> &points) : points(points) {}

    void endItem()
    {
        bool ok = false;
        if (isVariant()) {
            Cursor c = stream();
            bool sane = true;
            QPointF point;
            ok = c.u32() == StreamType::PointF && readPoint(c, &point, &sane) && sane;
            if (ok) {
                points.append(point);
            }
        } else if (text.compare(0, 9, "@Variant(") != 0) {
            // Any other stored form the settings class reads as a point ("@Point(1 2)").
            bool decodes = true;
            const QVariant value =
                fromText(QString::fromLatin1(text.data(), int(text.size())), &decodes);
            const int type = value.userType();
            if (decodes && (type == QMetaType::QPointF || type == QMetaType::QPoint)) {
                const QPointF point = value.toPointF();
                ok = saneCoordinate(point.x()) && saneCoordinate(point.y());
                if (ok) {
                    points.append(point);
                }
            }
        }
        if (!ok) {
            ++bad;
        }
        text.clear();
    }
};

} // namespace

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The point lists the writer stores ("@Variant(...), "@Variant(...)", ...), decoded in one pass
// without the general unescaping. It follows the general rules exactly for what it accepts and
// gives up (false) on anything else - a line continuation, a stray quote, a byte above 127, an item
// of another form, a value of one item - which the general path then reads. points may be null
// when only the count of bad points is wanted.
bool fastPoints(const char *data, int size, QVector<QPointF> *points, int *bad)
{
    const NamedEscapes &named = namedEscapes();
    const char *p = data;
    const char *const end = data + size;
    int items = 0;
    *bad = 0;
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    for (;;) {
        bool quoted = false;
        bool wasQuoted = false;
        if (p < end && *p == '"') {
            quoted = wasQuoted = true;
            ++p;
        }
        if (end - p < 9 || std::memcmp(p, "@Variant(", 9) != 0) {
            return false;
        }
        p += 9;
        uchar text[64];
        int n = 0;
        int chopLimit = 0;
        for (;;) {
            if (p >= end) {
                break;
            }
            const char c = *p;
            if (c == '\\') {
                if (end - p < 2) {
                    return false;
                }
                const char e = p[1];
                p += 2;
                uint value;
                if (const char code = named.of[uchar(e)]) {
                    value = uchar(code);
                } else if (e == 'x') {
                    if (p >= end || !isHexDigit(*p)) {
                        return false;
                    }
                    value = 0;
                    while (p < end && isHexDigit(*p)) {
                        value = (value << 4) + uint(hexValue(*p++));
                    }
                } else if (e >= '0' && e <= '7') {
                    value = uint(e - '0');
                    while (p < end && *p >= '0' && *p <= '7') {
                        value = (value << 3) + uint(*p++ - '0');
                    }
                } else {
                    return false;
                }
                value &= 0xffff;
                if (n == int(sizeof text)) {
                    return false;
                }
                text[n++] = value > 0xff ? uchar('?') : uchar(value);
                chopLimit = n;
                continue;
            }
            if (c == '"') {
                if (!quoted) {
                    return false;
                }
                ++p;
                quoted = false;
                while (p < end && (*p == ' ' || *p == '\t')) {
                    ++p;
                }
                if (p < end && *p != ',') {
                    return false;
                }
                break;
            }
            if (c == ',' && !quoted) {
                break;
            }
            if (uchar(c) >= 0x80 || n == int(sizeof text)) {
                return false;
            }
            text[n++] = uchar(c);
            ++p;
        }
        if (quoted) {
            // The quote never closed: the general path reads it.
            return false;
        }
        if (!wasQuoted) {
            while (n > chopLimit && (text[n - 1] == ' ' || text[n - 1] == '\t')) {
                --n;
            }
        }
        if (n < 1 || text[n - 1] != ')') {
            return false;
        }
        Cursor c{text, text + n};
        bool sane = true;
        QPointF point;
        if (c.u32() != StreamType::PointF || !readPoint(c, &point, &sane)) {
            return false;
        }
        if (!sane) {
            ++*bad;
        } else if (points) {
            points->append(point);
        }
        ++items;
        if (p >= end) {
            break;
        }
        // *p is the comma between items.
        ++p;
        while (p < end && (*p == ' ' || *p == '\t')) {
            ++p;
        }
        if (p >= end) {
            // A list ending in a comma ends in an empty text: the general path reads it.
            return false;
        }
    }
    // A value of one item is no list.
    return items >= 2;
}

} // namespace

bool decodePoints(const char *data, int size, const QTextCodec *codec, QVector<QPointF> &points,
                  int *bad, bool *plain)
{
    points.clear();
    const bool fast = fastPoints(data, size, &points, bad);
    if (plain) {
        *plain = fast;
    }
    if (fast) {
        return true;
    }
    points.clear();
    PointOut out(points);
    out.text.reserve(64);
    if (unescapeInto(data, size, codec, out)) {
        *bad = out.bad;
        return true;
    }
    // Not a list: a stroke of one point is stored as a list variant holding it.
    bool ok = true;
    bool sane = true;
    const QVariant value =
        fromText(QString::fromLatin1(out.text.data(), int(out.text.size())), &ok, &sane);
    *bad = 0;
    // An empty stroke is stored as "@Invalid()"; any other single value is no point list.
    if (!ok || (value.isValid() && value.userType() != QMetaType::QVariantList)) {
        return false;
    }
    const QVariantList list = value.toList();
    for (const QVariant &item : list) {
        const QPointF point = item.toPointF();
        const int type = item.userType();
        if ((type == QMetaType::QPointF || type == QMetaType::QPoint) && saneCoordinate(point.x())
            && saneCoordinate(point.y())) {
            points.append(point);
        } else {
            ++*bad;
        }
    }
    return true;
}

namespace {

// Checks a stored text without keeping it: a "@Variant(" form must decode and be in range.
void checkText(const LatinText &item, bool *ok, bool *sane)
{
    if (!item.isVariant()) {
        return;
    }
    Cursor c = item.stream();
    // Points are most of a file; they are checked without making a variant.
    Cursor peek = c;
    if (peek.u32() == StreamType::PointF) {
        QPointF point;
        if (!readPoint(peek, &point, sane)) {
            *ok = false;
        }
        return;
    }
    bool itemOk = true;
    fromStream(reinterpret_cast<const char *>(c.p), int(c.left()), &itemOk, sane);
    *ok = *ok && itemOk;
}

struct CheckOut : LatinText
{
    bool ok = true;
    bool sane = true;

    void endItem()
    {
        checkText(*this, &ok, &sane);
        text.clear();
    }
};

} // namespace

bool checkValue(const char *data, int size, const QTextCodec *codec, bool *sane)
{
    int bad = 0;
    if (fastPoints(data, size, nullptr, &bad)) {
        *sane = bad == 0;
        return true;
    }
    CheckOut out;
    out.text.reserve(64);
    if (!unescapeInto(data, size, codec, out)) {
        checkText(out, &out.ok, &out.sane);
    }
    *sane = out.sane;
    return out.ok;
}

QVariant fromStream(const char *data, int size, bool *ok, bool *sane)
{
    Cursor c{reinterpret_cast<const uchar *>(data), reinterpret_cast<const uchar *>(data) + size};
    bool inRange = true;
    QVariant result = readVariant(c, 0, &inRange);
    *ok = c.ok;
    if (sane) {
        *sane = inRange;
    }
    return c.ok ? result : QVariant();
}

QVariant fromText(const QString &s, bool *ok, bool *sane)
{
    *ok = true;
    if (sane) {
        *sane = true;
    }
    if (s.startsWith(QLatin1Char('@'))) {
        if (s.endsWith(QLatin1Char(')'))) {
            if (s.startsWith(QLatin1String("@ByteArray("))) {
                return QVariant(s.midRef(11, s.size() - 12).toLatin1());
            } else if (s.startsWith(QLatin1String("@String("))) {
                return QVariant(s.midRef(8, s.size() - 9).toString());
            } else if (s.startsWith(QLatin1String("@Variant("))) {
                const QByteArray a = s.midRef(9).toLatin1();
                return fromStream(a.constData(), a.size(), ok, sane);
            } else if (s.startsWith(QLatin1String("@DateTime("))) {
                // The program stores no dates and times.
                *ok = false;
                return QVariant();
            } else if (s.startsWith(QLatin1String("@Rect("))) {
                const QStringList args = splitArgs(s, 5);
                if (args.size() == 4) {
                    // QRect keeps its right and bottom edges, made as (x + width) - 1, and gives
                    // its width back as right - x + 1: numbers for which any of these sums leaves
                    // int are refused before QRect makes them.
                    const qint64 x = args[0].toInt();
                    const qint64 y = args[1].toInt();
                    const qint64 w = args[2].toInt();
                    const qint64 h = args[3].toInt();
                    const auto fits = [](qint64 v) { return v >= INT_MIN && v <= INT_MAX; };
                    const auto edgeFits = [&fits](qint64 start, qint64 length) {
                        return fits(start + length) && fits(start + length - 1) && fits(length - 1);
                    };
                    if (!edgeFits(x, w) || !edgeFits(y, h)) {
                        *ok = false;
                        return QVariant();
                    }
                    return QVariant(QRect(int(x), int(y), int(w), int(h)));
                }
            } else if (s.startsWith(QLatin1String("@Size("))) {
                const QStringList args = splitArgs(s, 5);
                if (args.size() == 2) {
                    return QVariant(QSize(args[0].toInt(), args[1].toInt()));
                }
            } else if (s.startsWith(QLatin1String("@Point("))) {
                const QStringList args = splitArgs(s, 6);
                if (args.size() == 2) {
                    return QVariant(QPoint(args[0].toInt(), args[1].toInt()));
                }
            } else if (s == QLatin1String("@Invalid()")) {
                return QVariant();
            }
        }
        if (s.startsWith(QLatin1String("@@"))) {
            return QVariant(s.mid(1));
        }
    }
    return QVariant(s);
}

QVariant decode(const char *data, int size, const QTextCodec *codec, bool *ok, bool *sane)
{
    QString text;
    QStringList list;
    *ok = true;
    if (sane) {
        *sane = true;
    }
    // A list of many short items takes far more memory than its bytes ("a,a,a,..." about thirty
    // times): one that would take more than three times its bytes, beside a small allowance, does
    // not decode. Every list the program stores is well inside it.
    TextOut out{text, list, 3 * qint64(size) + 64 * 1024};
    if (!unescapeInto(data, size, codec, out)) {
        return fromText(text, ok, sane);
    }
    if (out.tooLarge) {
        *ok = false;
        return QVariant();
    }
    // stringListToVariantList: a list holding a text that starts with a single '@' is a list of
    // variants; any other is a list of texts, with "@@" read as "@".
    bool variants = false;
    for (const QString &item : qAsConst(list)) {
        if (item.startsWith(QLatin1Char('@'))
            && !(item.length() >= 2 && item.at(1) == QLatin1Char('@'))) {
            variants = true;
            break;
        }
    }
    if (!variants) {
        for (QString &item : list) {
            if (item.startsWith(QLatin1String("@@"))) {
                item.remove(0, 1);
            }
        }
        return QVariant(list);
    }
    QVariantList result;
    result.reserve(list.size());
    for (QString &item : list) {
        bool itemOk = true;
        bool itemSane = true;
        result.append(fromText(item, &itemOk, &itemSane));
        // Each text goes as its variant comes, so the list is never held twice.
        item = QString();
        *ok = *ok && itemOk;
        if (sane) {
            *sane = *sane && itemSane;
        }
    }
    return QVariant(result);
}

} // namespace IniValue
