#pragma once

#include "check/finding.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The checker's findings as the author reads them (one Turkish line per finding and a summary line)
// and as a build pipeline reads them (one JSON object with stable English codes).
namespace CheckReport {

int count(const QList<Finding> &findings, Finding::Severity severity);

// "hata: data/data.ini [Page3] questionItem/2 rect: …"
QString line(const Finding &finding);
// "Sonuç: 2 hata, 1 uyarı."
QString summary(int errors, int warnings);
QString text(const QList<Finding> &findings);
// {"book": …, "errors": n, "warnings": n, "findings": [{"severity", "code", "file", "group",
// "entry", "key", "message"}]}; absent places are null.
QByteArray json(const QString &book, const QList<Finding> &findings);

} // namespace CheckReport
