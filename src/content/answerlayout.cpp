#include "content/answerlayout.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <cmath>

namespace {

const QChar Ellipsis(0x2026);

int lineCount(const QTextDocument &document)
{
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextLayout *layout = block.layout()) {
            lines += layout->lineCount();
        }
    }
    return lines;
}

// Wraps the document at the band's width in the answer font of that size; returns its lines.
int layOut(QTextDocument &document, int pixelSize)
{
    document.setDefaultFont(answerFont(pixelSize));
    document.setTextWidth(AnswerBand::TextWidth);
    // Lays the document out now; its line counts are read straight after.
    document.size();
    return lineCount(document);
}

// The document position just after the last line that is kept, or -1 when the document has no
// more lines than that.
int endOfLine(const QTextDocument &document, int keptLines)
{
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout) {
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (++lines == keptLines) {
                const QTextLine line = layout->lineAt(i);
                return block.position() + line.textStart() + line.textLength();
            }
        }
    }
    return -1;
}

// Cuts the document after its third line and ends that line in "…", taking letters off the line
// until the ellipsis fits on it too.
void elide(QTextDocument &document, int pixelSize)
{
    int end = endOfLine(document, AnswerBand::MaximumLines);
    if (end < 0) {
        return;
    }
    QTextCursor cursor(&document);
    cursor.setPosition(end);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // A line that broke at a space keeps it at its end; the ellipsis goes after the last letter.
    while (end > 0 && document.characterAt(end - 1).isSpace()) {
        cursor.setPosition(end - 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        --end;
    }
    cursor.setPosition(end);
    cursor.insertText(QString(Ellipsis));
    // Each pass takes one letter before the ellipsis, so this ends within the line's length.
    while (layOut(document, pixelSize) > AnswerBand::MaximumLines && end > 0) {
        cursor.setPosition(end - 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        --end;
    }
}

// The body of the document as rich text that carries no font of its own: the display gives the
// letters their size.
QString bodyHtml(const QTextDocument &document)
{
    QTextCursor all(const_cast<QTextDocument *>(&document));
    all.select(QTextCursor::Document);
    const QString html = all.selection().toHtml();
    const QString open = QStringLiteral("<body>");
    const int start = html.indexOf(open);
    const int stop = html.lastIndexOf(QStringLiteral("</body>"));
    if (start < 0 || stop < start) {
        return document.toPlainText().toHtmlEscaped();
    }
    return html.mid(start + open.size(), stop - start - open.size()).trimmed();
}

QSize blockSize(const QTextDocument &document)
{
    return QSize(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
}

} // namespace

QFont answerFont(int designPixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Weight 1 of Qt's 0 to 99 scale, as the display always had: the family's lightest face.
    font.setWeight(1);
    font.setItalic(false);
    font.setPixelSize(qMax(1, designPixelSize));
    return font;
}

AnswerLayout layOutAnswer(const QString &answer)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(answer);

    AnswerLayout result;
    result.html = answer;
    result.pixelSize = AnswerBand::FullPixelSize;
    int lines = layOut(document, result.pixelSize);
    if (lines > AnswerBand::MaximumLines) {
        // The largest size at which it takes three lines at most; fewer lines never come with
        // larger letters, so halving the range finds it.
        int low = AnswerBand::SmallestPixelSize;
        int high = AnswerBand::FullPixelSize - 1;
        int best = 0;
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (layOut(document, middle) <= AnswerBand::MaximumLines) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        result.shrunk = true;
        if (best > 0) {
            result.pixelSize = best;
            lines = layOut(document, best);
        } else {
            result.fits = false;
            result.pixelSize = AnswerBand::SmallestPixelSize;
            layOut(document, result.pixelSize);
            elide(document, result.pixelSize);
            lines = layOut(document, result.pixelSize);
            result.html = bodyHtml(document);
        }
    }
    result.lineCount = lines;
    result.size = blockSize(document);
    return result;
}
