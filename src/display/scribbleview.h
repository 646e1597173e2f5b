#pragma once

#include "display/view.h"

// The blank board: one empty drawing sheet per book page, following the book's page. Each sheet is a
// plain annotation scene of fixed size without a page picture, owned by the board.
class ScribbleView : public View
{
    Q_OBJECT

public:
    explicit ScribbleView(QWidget *parent);

    void loadPages() override;
    void goToPage(int index) override;

    // The sheet's side in design pixels.
    static constexpr int SheetSide = 5000;
};
