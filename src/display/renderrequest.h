#pragma once

#include <QMetaType>
#include <QRect>

// One picture asked of the render service: a page, its resolution, and either the whole page (a null
// region) or a part of it in pixels of that rendering. The result names the request it answers, so
// its owner takes it only while it still wants exactly that picture.
struct RenderRequest
{
    // Who asked; only compared, never followed, so it may name an object that is gone.
    const void *owner = nullptr;
    int page = -1;
    double xres = 72.0;
    double yres = 72.0;
    // 0, 1, 2, 3 for 0°, 90°, 180°, 270°.
    int rotation = 0;
    QRect region;
    // The owner's count of its own changes (page turns, zoom steps) when it asked.
    quint64 generation = 0;
    // Lower values are rendered first: what is on screen before what is fetched ahead.
    int priority = 0;

    // The same picture for the same owner and generation; the priority does not count.
    bool sameWork(const RenderRequest &other) const
    {
        return owner == other.owner && page == other.page && xres == other.xres
               && yres == other.yres && rotation == other.rotation && region == other.region
               && generation == other.generation;
    }
};

Q_DECLARE_METATYPE(RenderRequest)
