#include "content/answerbox.h"

#include "content/toolbox.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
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
    answerLabel->setFont(QFont(QStringLiteral("Arial"), 80, 1, false));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(answerLabel);
    resize(MinimumSide, MinimumSide);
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
    answerLabel->setText(QStringLiteral("<font color='red'>%1</font>").arg(text));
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

void AnswerBox::placeAtTopRight()
{
    // The display is at least 72 pixels square and as large as its text needs. Its right edge stays
    // 40 pixels from the right edge of its window, so a longer answer grows to the left and a taller one
    // down; left to grow to the right from where it was first put, a word of several letters at
    // this size would run off the screen. Only an answer wider than the whole screen gives up the
    // right edge, keeping its first letters in view.
    // The layout keeps the display's minimum size of the previous text until it is activated, which
    // would stop a shorter answer from shrinking the display.
    layout()->activate();
    resize(sizeHint().expandedTo(QSize(MinimumSide, MinimumSide)));
    moveToTopRight();
}

void AnswerBox::moveToTopRight()
{
    QRect area;
    if (parentWidget()) {
        area = parentWidget()->rect();
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->geometry();
    } else {
        return;
    }
    const int x = qMax(area.x(), area.x() + area.width() - width() - RightMargin);
    move(x, area.y());
}
