#include "content/answerbox.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<AnswerBox> &currentInstance()
{
    static QPointer<AnswerBox> box;
    return box;
}
} // namespace

AnswerBox::AnswerBox(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint), answerLabel(new QLabel)
{
    currentInstance() = this;
    setAttribute(Qt::WA_TranslucentBackground);
    answerLabel->setFont(QFont(QStringLiteral("Arial"), 80, 1, false));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(answerLabel);
    resize(MinimumSide, MinimumSide);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() - width() - RightMargin, area.y());
    }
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

void AnswerBox::placeAtTopRight()
{
    // The window is at least 72 pixels square and as large as its text needs. Its right edge stays
    // 40 pixels from the screen's right edge, so a longer answer grows to the left and a taller one
    // down; left to grow to the right from where it was first put, a word of several letters at
    // this size would run off the screen. Only an answer wider than the whole screen gives up the
    // right edge, keeping its first letters in view.
    // The layout keeps the window's minimum size of the previous text until it is activated, which
    // would stop a shorter answer from shrinking the window.
    layout()->activate();
    resize(sizeHint().expandedTo(QSize(MinimumSide, MinimumSide)));
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const int x = qMax(area.x(), area.x() + area.width() - width() - RightMargin);
    move(x, area.y());
}
