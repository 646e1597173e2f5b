#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Opens the book's PDF, named by Info/pdfName of ./data/data.ini, into the process-wide PdfDocument
// with the book's document password. Returns empty when the book opened, otherwise the one Turkish
// line that tells the teacher why not (the missing file by name, a damaged PDF, a password that
// does not fit, a missing or malformed password setting); the log has the details. The program
// opens regardless. Neither the line nor the log ever carries the password.
QString openBookDocument();

// Puts the line over the middle of the book view, which has no pages then.
void showBookFailure(QWidget *bookView, const QString &text);
