/*
 * Turns a list of findings into text for a person or JSON for a program. text() writes one line()
 * per finding in list order and closes with summary(), while json() builds an array of objects
 * beside the same totals. Both take their totals from count(), so the figures agree whichever form
 * is printed. Nothing is kept between calls.
 */
#include "check/checkreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

QJsonValue place(const QString &value)
{
    // An empty place becomes JSON null, so a consumer can tell "does not apply" from a real name
    // without testing for an empty string.
    return value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

} // namespace

namespace CheckReport {

int count(const QList<Finding> &findings, Finding::Severity severity)
{
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [severity](const Finding &f) { return f.severity == severity; }));
}

QString line(const Finding &finding)
{
    QStringList parts;
    parts << (finding.severity == Finding::Error ? QStringLiteral("hata:")
                                                 : QStringLiteral("uyarı:"));
    if (!finding.file.isEmpty()) {
        parts << finding.file;
    }
    if (!finding.group.isEmpty()) {
        parts << QStringLiteral("[%1]").arg(finding.group);
    }
    // Entry and key are joined by a slash, so "questionItem/2" and "rect" give
    // "questionItem/2/rect"; either one alone stands without a slash.
    QString where = finding.entry;
    if (!finding.key.isEmpty()) {
        where += (where.isEmpty() ? QString() : QStringLiteral("/")) + finding.key;
    }
    if (!where.isEmpty()) {
        parts << where + QLatin1Char(':');
    } else {
        // With neither entry nor key the colon closes the part before the message, as in "hata:
        // data/data.ini [Page3]: …".
        parts.last() += QLatin1Char(':');
    }
    parts << finding.message;
    return parts.join(QLatin1Char(' '));
}

QString summary(int errors, int warnings)
{
    if (errors == 0 && warnings == 0) {
        return QStringLiteral("Sonuç: sorun yok.");
    }
    return QStringLiteral("Sonuç: %1 hata, %2 uyarı.").arg(errors).arg(warnings);
}

QString text(const QList<Finding> &findings)
{
    QString out;
    for (const Finding &finding : findings) {
        out += line(finding) + QLatin1Char('\n');
    }
    out += summary(count(findings, Finding::Error), count(findings, Finding::Warning))
           + QLatin1Char('\n');
    return out;
}

QByteArray json(const QString &book, const QList<Finding> &findings)
{
    QJsonArray list;
    for (const Finding &finding : findings) {
        QJsonObject object;
        object.insert(QStringLiteral("severity"), finding.severity == Finding::Error
                                                      ? QStringLiteral("error")
                                                      : QStringLiteral("warning"));
        object.insert(QStringLiteral("code"), finding.code);
        object.insert(QStringLiteral("file"), place(finding.file));
        object.insert(QStringLiteral("group"), place(finding.group));
        object.insert(QStringLiteral("entry"), place(finding.entry));
        object.insert(QStringLiteral("key"), place(finding.key));
        object.insert(QStringLiteral("message"), finding.message);
        list.append(object);
    }
    // QJsonObject keeps its keys sorted, so the order of these inserts does not show in the
    // output; the array keeps the order of the findings.
    QJsonObject root;
    root.insert(QStringLiteral("book"), book);
    root.insert(QStringLiteral("errors"), count(findings, Finding::Error));
    root.insert(QStringLiteral("warnings"), count(findings, Finding::Warning));
    root.insert(QStringLiteral("findings"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace CheckReport
