#include "content/toolbox.h"

#include "annotation/mediakind.h"
#include "annotation/toolmode.h"
#include "base/screenscale.h"
#include "content/answerbox.h"
#include "content/filebutton.h"
#include "display/view.h"

#include <QDesktopServices>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

QPointer<Toolbox> &currentInstance()
{
    static QPointer<Toolbox> box;
    return box;
}

QToolButton *makeToolboxButton(const QString &icon, bool checkable, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(ScreenScale::size(Toolbox::ButtonSide, Toolbox::ButtonSide));
    button->setMinimumSize(ScreenScale::size(52, 52));
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // Keys are the shortcuts' alone; a focused button would take Space.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The slide's media link buttons, in the order they stand in the column.
struct LinkButton
{
    MediaKind kind;
    QToolButton *Toolbox::*button;
    const char *icon;
};

constexpr LinkButton linkButtons[] = {
    {Media::Url, &Toolbox::urlLinkButton, ":/images/url.png"},
    {Media::Youtube, &Toolbox::youtubeLinkButton, ":/images/youtube.png"},
    {Media::Video, &Toolbox::videoLinkButton, ":/images/video.png"},
    {Media::Audio, &Toolbox::audioLinkButton, ":/images/audio.png"},
    {Media::Image, &Toolbox::imageLinkButton, ":/images/image.png"},
    {Media::File, &Toolbox::fileLinkButton, ":/images/file.png"},
};

} // namespace

Toolbox::Toolbox(QWidget *parent) : QWidget(parent)
{
    currentInstance() = this;
    layout = new QVBoxLayout(this);
    // Each button gets its full 72-pixel cell: the column's height is 72 per button.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    resize(ScreenScale::px(ButtonSide), 0);
    hide();
}

Toolbox::~Toolbox() = default;

Toolbox *Toolbox::instance()
{
    return currentInstance();
}

void Toolbox::setView(View *presentationView)
{
    view = presentationView;
}

void Toolbox::setQuestion(const QString &answer, const QVector<QUrl> &slideLinks)
{
    links = slideLinks;
    clearButtons();

    const auto addButton = [this](const char *icon, bool checkable) {
        QToolButton *button = makeToolboxButton(QLatin1String(icon), checkable, this);
        layout->addWidget(button);
        return button;
    };
    // QVector::value gives an empty address for a kind that the slide's list lacks.
    for (const LinkButton &link : linkButtons) {
        if (!links.value(link.kind).isEmpty()) {
            this->*link.button = addButton(link.icon, false);
        }
    }
    if (!answer.isEmpty()) {
        answerToggleButton = addButton(":/images/answer_check.png", true);
    }
    drawToolButton = addButton(":/images/draw.png", false);
    eraserToolButton = addButton(":/images/eraser.png", false);

    if (AnswerBox *box = AnswerBox::instance()) {
        box->setAnswer(answer);
        box->hide();
    }
    connectButtons();
    setFixedSize(sizeHint());
    placeBesideView();
}

void Toolbox::syncAnswerBox()
{
    AnswerBox *box = AnswerBox::instance();
    if (!answerToggleButton || !box) {
        return;
    }
    box->setVisible(answerToggleButton->isChecked());
}

void Toolbox::clearButtons()
{
    // Deleted at once rather than later: the window's height is counted from the layout right
    // after. No button is cleared from within its own signal; a new slide comes from the
    // presentation view.
    for (QToolButton **button : {&drawToolButton, &eraserToolButton, &answerToggleButton,
                                 &fileLinkButton, &imageLinkButton, &audioLinkButton,
                                 &videoLinkButton, &youtubeLinkButton, &urlLinkButton}) {
        delete *button;
        *button = nullptr;
    }
}

void Toolbox::connectButtons()
{
    if (drawToolButton) {
        connect(drawToolButton, &QToolButton::clicked, this, [this] { setTool(Tool::Draw); });
    }
    if (eraserToolButton) {
        connect(eraserToolButton, &QToolButton::clicked, this, [this] { setTool(Tool::Eraser); });
    }
    if (answerToggleButton) {
        connect(answerToggleButton, &QToolButton::toggled, this, [](bool checked) {
            if (AnswerBox *box = AnswerBox::instance()) {
                box->setVisible(checked);
            }
        });
    }
    for (const LinkButton &link : linkButtons) {
        connectLink(this->*link.button, link.kind);
    }
}

QSize Toolbox::sizeHint() const
{
    // Each button's cell is scaled, then stacked, so the column is a whole number of cells.
    const int side = ScreenScale::px(ButtonSide);
    return QSize(side, side * layout->count());
}

void Toolbox::placeBesideView()
{
    if (!view) {
        return;
    }
    const QPoint corner(view->width() - ScreenScale::px(100), view->height() - height());
    QWidget *parent = parentWidget();
    move(parent && parent->isAncestorOf(view) ? view->mapTo(parent, corner) : corner);
}

void Toolbox::showEvent(QShowEvent *event)
{
    // Above the views, which the main window adds after the tool box.
    raise();
    QWidget::showEvent(event);
}

void Toolbox::connectLink(QToolButton *button, int kind)
{
    if (!button) {
        return;
    }
    // The address is looked up when the button is pressed, so it is always the current slide's.
    connect(button, &QToolButton::clicked, this,
            [this, kind] { FileButton::openLink(links.value(kind), view); });
}

void Toolbox::setTool(int mode)
{
    if (view) {
        view->setTool(mode);
    }
}
