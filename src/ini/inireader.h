#pragma once

#include "ini/inifinding.h"

#include <QByteArray>
#include <QHash>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <memory>

// Reads one of the program's INI files (the book file data.ini and the annotation files) the way
// the settings class reads them in INI format, with the settings class's group, key and array
// calls, but trusting nothing in the file: every count and length is checked against the bytes
// there, a damaged entry is skipped and reported, and a quoted value never runs past a group line
// or the end of the file. The whole file is kept in memory and values are decoded on request.
class IniReader
{
public:
    // How text outside escapes is decoded. NoCodec is the settings class without a codec (bytes as
    // Latin-1); Utf8WhenValid reads a file whose bytes are valid UTF-8 as UTF-8, any other file as
    // NoCodec (the book file's rule). A UTF-8 byte order mark always selects UTF-8.
    enum TextRule { NoCodec, Utf8WhenValid };

    // Reads the file; a missing or unreadable file, or an empty path, reads as empty (exists() false).
    explicit IniReader(const QString &path, TextRule rule = NoCodec);
    // Reads the given bytes as the contents of a file named fileName (for findings).
    IniReader(const QByteArray &bytes, const QString &fileName, TextRule rule = NoCodec);
    ~IniReader();
    IniReader(IniReader &&) noexcept;
    IniReader &operator=(IniReader &&) noexcept;

    bool exists() const;
    QString fileName() const;
    // The file's bytes as read.
    const QByteArray &bytes() const;
    // Whether text is read as UTF-8.
    bool isUtf8() const;

    // The settings class's navigation: keys are relative to the current group and array entry.
    void beginGroup(const QString &prefix);
    void endGroup();
    QString group() const;
    QStringList childGroups() const;
    QStringList childKeys() const;
    bool contains(const QString &key) const;

    // The value as QSettings::value() gives it for a valid file; a value that does not decode is
    // reported and gives defaultValue.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // The value's bytes as they stand in the file (escapes and quotes kept), for the book authors'
    // checker, which shows where a value reads otherwise than it was typed; empty when missing.
    QByteArray rawValue(const QString &key) const;

    // Arrays: beginReadArray gives the stored "size" as the settings class does. arrayEntries()
    // instead gives the indexes (0-based, ascending) of the entries present up to that size, so a
    // file claiming size=2000000000 costs nothing; a size beyond the entries is reported, and so
    // is a size that does not fit them (negative, missing, or below an entry's number).
    // EveryEntry gives every entry present whatever the size says: an annotation file's size that
    // does not fit is damage, and what the teacher drew is shown and saved again rather than
    // hidden until a save drops it. The book file keeps the settings class's rule.
    enum ArrayRule { UpToSize, EveryEntry };
    int beginReadArray(const QString &name);
    QList<int> arrayEntries(const QString &name, ArrayRule rule = UpToSize);
    void setArrayIndex(int index);
    void endArray();

    // Typed values with the sane ranges of these files. A value that is missing, does not decode
    // or is out of range gives the fallback (and ok false); all but a missing one are reported.
    // zoom: 0.01 to 100, 0 when missing. dpi: 1 to 10000, 0 when missing.
    double zoom(const QString &key) const;
    int dpi(const QString &key) const;
    // toInt() and toString() of the value, as the settings class gives them.
    int integer(const QString &key, int fallback = 0) const;
    QString text(const QString &key) const;
    // Coordinates and sizes finite and within +-1e6.
    QPointF point(const QString &key, bool *ok = nullptr) const;
    QRectF rect(const QString &key, bool *ok = nullptr) const;
    QLineF line(const QString &key, bool *ok = nullptr) const;
    QPolygonF polygon(const QString &key, bool *ok = nullptr) const;
    // A stroke's point list (a list of points, or one point in a list); points that do not decode
    // or are out of range are dropped and reported.
    QVector<QPointF> points(const QString &key, bool *ok = nullptr) const;
    // Decodes every point list stored under the key name ("points") at once, on several threads
    // for a large file; points() then hands each one out.
    void preparePoints(const QString &key);
    // A stored pen whose colour, brush or width does not decode gives false; a missing pen, or a
    // value that is no pen at all, gives the default pen (reported when there).
    bool pen(const QString &key, QPen *pen) const;
    QUrl url(const QString &key, bool *ok = nullptr) const;

    // Decodes every value of the file once, so that findings() lists all damage (for the checker).
    void checkAllValues();
    // Everything found so far: the lines at reading, the values as they were decoded.
    const IniFindings &findings() const;
    // Whether anything in the named top-level group ("Page3") was found damaged, decoding its
    // values first; the whole file for an empty name.
    bool groupIsDamaged(const QString &group);
    // Decodes the values of the groups at once (on several threads for a large file), so that
    // groupIsDamaged() answers for them without decoding again.
    void checkGroups(const QStringList &groups);

    // The byte ranges of the file's groups in file order, for the writer: a group's bytes run from
    // its "[" line to its last non-blank byte (end exclusive). The part before the first group line
    // has an empty name and isHeader false.
    struct Section
    {
        QString name;
        // The first component of name: the top-level group the section's keys belong to.
        QString topGroup;
        int begin = 0;
        int end = 0;
        bool isHeader = true;
    };
    const QVector<Section> &sections() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
