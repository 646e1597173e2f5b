#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QVariant>
#include <QVector>

// The settings class's INI value encoding: the escapes of a value's text and the "@Type(...)"
// forms of stored values, for the types the program's INI files hold. Decoding trusts no count or
// length in the bytes: a value that would need more bytes than are there does not decode.
namespace IniValue {

// The settings class's text of a value (variantToString) and its escaped bytes on the line.
QString toText(const QVariant &value);
void appendEscaped(const QString &text, QByteArray &out);
// The value part of a "key=value" line as the settings class writes it (a list as ", "-joined
// texts, an empty list as "@Invalid()").
void appendValue(const QVariant &value, QByteArray &out);
// The same bytes as appendValue of a QVariantList of the points.
void appendPoints(const QPointF *points, int count, QByteArray &out);
// A key as the settings class escapes it ('/' as '\', others as %XX or %UXXXX).
void appendEscapedKey(const QString &key, QByteArray &out);
QString unescapedKey(const char *data, int size);

// Unescapes the value bytes as the settings class does; true when it is a list (then in list).
bool unescape(const char *data, int size, const QTextCodec *codec, QString &text,
              QStringList &list);

// A stroke's stored points (a list of point variants, or a list variant of one point), each
// decoded in place. Items that are not points, or are not finite or beyond +-1e6, are left out and
// counted in bad. False when the value is not such a list at all (a "@Variant(" that does not
// decode). plain tells a list of point variants as the writer writes it, for which checkValue()
// gives the same answer.
bool decodePoints(const char *data, int size, const QTextCodec *codec, QVector<QPointF> &points,
                  int *bad, bool *plain = nullptr);

// Whether the value decodes (every "@Variant(" in it), without keeping what it decodes to; sane
// false when a coordinate in it is not finite or beyond +-1e6.
bool checkValue(const char *data, int size, const QTextCodec *codec, bool *sane);

// The variant a stored text stands for (stringToVariant). ok false when a "@Variant(...)" does not
// decode; the result is then invalid. sane false when it decodes to a coordinate that is not
// finite or beyond +-1e6.
QVariant fromText(const QString &text, bool *ok, bool *sane = nullptr);
// The variant of a whole value's bytes: the text or the list of the texts.
QVariant decode(const char *data, int size, const QTextCodec *codec, bool *ok,
                bool *sane = nullptr);

// Decodes the stream bytes of a "@Variant(" form (its Latin-1 text after the prefix); ok false on
// an unknown type, a cut value, a count beyond the bytes or a pen that does not decode.
QVariant fromStream(const char *data, int size, bool *ok, bool *sane = nullptr);

} // namespace IniValue
