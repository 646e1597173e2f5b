#pragma once

#include <QString>

class View;

// Puts the book's questions, answers, media links, curtains and covers of ./data/data.ini on the pages
// of the book view, placed and scaled for each page's zoom.
class BookContentLoader
{
public:
    static void load(View *view, const QString &path = QStringLiteral("./data/data.ini"));
};
