#pragma once

#include <QLabel>

class View;

// The small "5 / 36" in the bottom-left corner of a view: the label of the page on screen (the
// printed one where the book has it) and the number of pages, or on the slides the slide's number
// among them. It is a widget over the view, not an item of any page, so no saved file or picture of
// a page holds it; it lets every press and touch through. It follows the view by watching it repaint,
// so whatever turns the page (a button, a key, a swipe, a slide's change) updates it. Owned by its
// view.
class PageIndicator : public QLabel
{
    Q_OBJECT

public:
    explicit PageIndicator(View *view);

    // Brings the text up to date with the page on screen and moves into the corner.
    void refresh();

    // Distance from the view's bottom-left corner.
    static constexpr int Margin = 12;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    View *view;
    // What the filter compares events against: plain objects, since events still come while the view
    // is being destroyed and is no View any more.
    QObject *viewObject;
    QObject *viewportObject;
};
