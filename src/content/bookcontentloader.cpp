#include "content/bookcontentloader.h"

#include "display/view.h"

void BookContentLoader::load(View *, const QString &)
{
}
