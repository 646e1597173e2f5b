#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// How an answer stands in the answer display, measured in design pixels of the 1920 × 1080 screen
// with the pinned answer font, so that it comes out the same on every machine: the display shows it
// and the book checker warns of answers that do not fit.
struct AnswerLayout {
    QString html;        // the rich text the display shows (elided with "…" at half size if needed)
    int pixelSize = 0;   // letter size in design pixels (107 = 80 pt at 96 dpi is full size)
    int lineCount = 0;   // lines it takes
    QSize size;          // the text block in design pixels
    bool shrunk = false; // pixelSize is below full size
    bool fits = true;    // false when even at half size it needed more than three lines
};

namespace AnswerBand {
// The answer's letters at full size: 80 pt as at 96 dpi.
constexpr int FullPixelSize = 107;
// Half of the full size, rounded up: the smallest the letters get.
constexpr int SmallestPixelSize = 54;
constexpr int MaximumLines = 3;
// Distance of the band from either side of the screen.
constexpr int SideMargin = 40;
// White space between the band's edge and the letters.
constexpr int Padding = 10;
// The widest a text block may be: the band less its padding.
constexpr int TextWidth = 1920 - 2 * SideMargin - 2 * Padding;
} // namespace AnswerBand

// Lays out an answer (rich text as the display shows it) in the band of the design screen:
// 1920 − 2 × 40 design pixels wide, at most three lines, shrinking down to half size.
AnswerLayout layOutAnswer(const QString &answer);
// The pinned answer font at a size in design pixels (the caller scales it with ScreenScale).
QFont answerFont(int designPixelSize);
