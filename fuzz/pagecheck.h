#pragma once

// The check that nothing drawn is lost in silence, shared by the annotation file fuzz target and the
// test of the inputs it once failed on: after the pages of a file are read (damaged or not), one page
// changed and the file saved, every other page reads back exactly as it read before, and whenever the
// read reported damage a copy equal to the file's bytes lies beside it.

#include "annotation/addcommand.h"
#include "annotation/annotationfile.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "ini/inireader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <algorithm>

namespace PageCheck {

inline QString exact(double v)
{
    return QString::number(v, 'g', 17);
}

inline QString exact(const QPointF &p)
{
    return exact(p.x()) + QLatin1Char(' ') + exact(p.y());
}

inline QString exact(const QRectF &r)
{
    return exact(r.topLeft()) + QLatin1Char(' ') + exact(r.width()) + QLatin1Char(' ')
           + exact(r.height());
}

inline QString exact(const QPen &pen)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(pen.color().rgba64().toArgb32())
        .arg(exact(pen.widthF()))
        .arg(int(pen.style()))
        .arg(int(pen.capStyle()))
        .arg(int(pen.joinStyle()));
}

// Every teacher item of the scene, bottom to top, with its exact pen and geometry where it stands.
inline QStringList describe(Scene *scene)
{
    QStringList texts;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        QString text = QString::number(item->type()) + QLatin1Char(':') + exact(item->pos());
        switch (item->type()) {
        case ItemType::Path: {
            auto *stroke = static_cast<QGraphicsPathItem *>(item);
            text += QLatin1Char(' ') + exact(stroke->pen());
            const QPainterPath path = StrokeItem::pathOf(stroke);
            for (int i = 0; i < path.elementCount(); ++i) {
                text += QLatin1Char(' ') + exact(path.elementAt(i));
            }
            break;
        }
        case ItemType::Line: {
            auto *line = static_cast<QGraphicsLineItem *>(item);
            text += QLatin1Char(' ') + exact(line->pen()) + QLatin1Char(' ')
                    + exact(line->line().p1()) + QLatin1Char(' ') + exact(line->line().p2());
            break;
        }
        case ItemType::Rect: {
            auto *shape = static_cast<QGraphicsRectItem *>(item);
            text += QLatin1Char(' ') + exact(shape->pen()) + QLatin1Char(' ') + exact(shape->rect());
            break;
        }
        case ItemType::Ellipse: {
            auto *shape = static_cast<QGraphicsEllipseItem *>(item);
            text += QLatin1Char(' ') + exact(shape->pen()) + QLatin1Char(' ') + exact(shape->rect());
            break;
        }
        case ItemType::Polygon: {
            auto *shape = static_cast<QGraphicsPolygonItem *>(item);
            text += QLatin1Char(' ') + exact(shape->pen());
            for (const QPointF &p : shape->polygon()) {
                text += QLatin1Char(' ') + exact(p);
            }
            break;
        }
        case ItemType::Curtain:
            text += QLatin1Char(' ') + exact(static_cast<CurtainItem *>(item)->rect());
            break;
        case ItemType::FileLink: {
            auto *link = static_cast<FileItem *>(item);
            text += QStringLiteral(" %1 ").arg(link->fileType) + link->url.toString();
            break;
        }
        default:
            break;
        }
        texts.append(text);
    }
    return texts;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes as folder/pdf.ini (removing what an earlier run left there), reads its pages 0 to 3
// and a slide's group, adds a stroke on page 1 and saves; returns what went wrong, or nothing.
inline QString saveOverDamage(const QString &folder, const QByteArray &bytes)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        dir.remove(name);
    }
    const QString path = dir.filePath(QStringLiteral("pdf.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return QString();
        }
    }
    QObject owner;
    const auto makeGroups = [&owner]() {
        QList<Scene *> scenes;
        for (int page = 0; page < 4; ++page) {
            scenes.append(new Scene(page, &owner));
        }
        QList<AnnotationFile::Group> groups = AnnotationFile::pageGroups(scenes);
        groups.append({new Scene(1, &owner), QStringLiteral("Page1-1"), 1.5});
        return groups;
    };
    const QList<AnnotationFile::Group> groups = makeGroups();
    IniReader file(path);
    const AnnotationFile::ReadResult read = AnnotationFile::readGroups(file, groups, 96, 96);
    if (read.damaged && (read.copy.isEmpty() || fileBytes(read.copy) != bytes)) {
        return QStringLiteral("damage was reported but no copy equal to the file was kept");
    }
    QList<QStringList> before;
    for (const AnnotationFile::Group &group : groups) {
        before.append(describe(group.scene));
    }
    QPainterPath path1(QPointF(1.5, 2));
    path1.lineTo(-3, 4.25);
    auto *stroke = new StrokeItem(path1);
    stroke->setPen(QPen(Qt::red, 3));
    stroke->setZValue(ItemZValue);
    Scene *changed = groups.at(1).scene;
    changed->undoStack->push(new AddCommand(stroke, changed));
    if (!AnnotationFile::writeGroups(path, groups, 96, 96, read.damagedGroups)) {
        // A failed save leaves the file as it was.
        return fileBytes(path) == bytes ? QString()
                                        : QStringLiteral("a failed save changed the file");
    }
    const QList<AnnotationFile::Group> again = makeGroups();
    IniReader saved(path);
    AnnotationFile::readGroups(saved, again, 96, 96);
    // A file too large for the reader's tables is read only in part, and where the part ends
    // depends on the file's size: the copy holds it, and the save keeps its unread bytes (the
    // save check of the writer holds that).
    const auto readInPart = [](const IniFindings &found) {
        return std::any_of(found.cbegin(), found.cend(),
                           [](const IniFinding &f) { return f.kind == IniFinding::TooLarge; });
    };
    if (readInPart(file.findings()) || readInPart(saved.findings())) {
        return QString();
    }
    for (int i = 0; i < groups.size(); ++i) {
        if (i != 1 && describe(again.at(i).scene) != before.at(i)) {
            return QStringLiteral("%1 reads otherwise after the save").arg(groups.at(i).name);
        }
    }
    // The file keeps the stacking within a kind only: strokes come back below the shapes.
    QStringList stored = describe(again.at(1).scene);
    QStringList shown = describe(changed);
    std::sort(stored.begin(), stored.end());
    std::sort(shown.begin(), shown.end());
    if (stored != shown) {
        return QStringLiteral("the changed page reads otherwise than it was saved");
    }
    return QString();
}

} // namespace PageCheck
