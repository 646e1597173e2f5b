#include "content/answerbox.h"

#include "base/screenscale.h"
#include "content/answerlayout.h"
#include "content/toolbox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPointer<AnswerBox> &currentInstance()
{
    static QPointer<AnswerBox> box;
    return box;
}
} // namespace

AnswerBox::AnswerBox(QWidget *parent) : QWidget(parent), answerLabel(new QLabel)
{
    currentInstance() = this;
    answerLabel->setFont(answerFont(ScreenScale::px(AnswerBand::FullPixelSize)));
    answerLabel->setWordWrap(true);
    // Red also for text that leaves the font tag around it: a paragraph of an answer cut off with
    // "…" closes the tag, and its letters would otherwise be black.
    QPalette red = answerLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    answerLabel->setPalette(red);
    auto *layout = new QVBoxLayout(this);
    const int padding = ScreenScale::px(AnswerBand::Padding);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(answerLabel);
    resize(ScreenScale::size(MinimumSide, MinimumSide));
    moveToTopRight();
    hide();
}

AnswerBox::~AnswerBox() = default;

AnswerBox *AnswerBox::instance()
{
    return currentInstance();
}

void AnswerBox::setAnswer(const QString &text)
{
    // Measured on the design screen, so it takes the same lines on every screen and machine.
    const AnswerLayout layout = layOutAnswer(text);
    answerLabel->setFont(answerFont(ScreenScale::px(layout.pixelSize)));
    answerLabel->setText(QStringLiteral("<font color='red'>%1</font>").arg(layout.html));
    // The label wraps at the measured width, a little wider for the rounding of the scaled letters,
    // and never wider than the band of the window it is in.
    const int padding = ScreenScale::px(AnswerBand::Padding);
    const int band = area().width() - 2 * ScreenScale::px(RightMargin) - 2 * padding;
    const int widest = qMin(ScreenScale::px(AnswerBand::TextWidth), band);
    answerLabel->setFixedWidth(
        qMax(1, qMin(widest, ScreenScale::px(layout.size.width()) + ScreenScale::px(4))));
    placeAtTopRight();
}

int AnswerBox::questionIndex() const
{
    return m_questionIndex;
}

void AnswerBox::setQuestionIndex(int index)
{
    m_questionIndex = index;
}

void AnswerBox::showEvent(QShowEvent *event)
{
    // Above the views, which the main window adds after this display; and where the window now is,
    // which was not yet full screen when the display was made.
    raise();
    moveToTopRight();
    QWidget::showEvent(event);
}

void AnswerBox::dismiss()
{
    hide();
    if (Toolbox *toolbox = Toolbox::instance()) {
        if (toolbox->answerToggleButton) {
            toolbox->answerToggleButton->setChecked(false);
        }
    }
}

void AnswerBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    dismiss();
}

void AnswerBox::paintEvent(QPaintEvent *event)
{
    // Over white margin the band does not show; over a picture it keeps the red letters readable.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, BandAlpha));
    const qreal radius = ScreenScale::px(8);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    QWidget::paintEvent(event);
}

void AnswerBox::placeAtTopRight()
{
    // The display is at least 72 design pixels square and as large as its text needs. Its right
    // edge stays 40 design pixels from the right edge of its window, so a longer answer grows to the
    // left and a taller one down; the label wraps within the band, so it never runs past the left
    // edge either.
    // The layout keeps the display's minimum size of the previous text until it is activated, which
    // would stop a shorter answer from shrinking the display.
    layout()->activate();
    resize(sizeHint().expandedTo(ScreenScale::size(MinimumSide, MinimumSide)));
    moveToTopRight();
}

QRect AnswerBox::area() const
{
    return parentWidget() ? parentWidget()->rect() : ScreenScale::screenGeometry();
}

void AnswerBox::moveToTopRight()
{
    const QRect shownIn = area();
    const int x = qMax(shownIn.x(), shownIn.x() + shownIn.width() - width()
                                        - ScreenScale::px(RightMargin));
    move(x, shownIn.y());
}
