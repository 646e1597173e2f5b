#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QVariant>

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

// The variant a stored text stands for (stringToVariant). ok false when a "@Variant(...)" does not
// decode; the result is then invalid.
QVariant fromText(const QString &text, bool *ok);
// The variant of a whole value's bytes: the text or the list of the texts.
QVariant decode(const char *data, int size, const QTextCodec *codec, bool *ok);

// Decodes the stream bytes of a "@Variant(" form (its Latin-1 text after the prefix); ok false on
// an unknown type, a cut value or a count beyond the bytes.
QVariant fromStream(const char *data, int size, bool *ok);

} // namespace IniValue
