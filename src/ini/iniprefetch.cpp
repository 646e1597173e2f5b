/*
 * Parses files on worker threads and hands each result over once: start files a running reader
 * under its path, and take removes it, waits for it and reads the file anew if its stamp has
 * changed. The table they share has no lock.
 */
#include "ini/iniprefetch.h"

#include "ini/inireader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <future>
#include <memory>

namespace {

// The file as it was when its worker started reading it: a later change means read it again.
struct Stamp
{
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    static Stamp of(const QString &path)
    {
        const QFileInfo info(path);
        return {info.exists(), info.size(), info.lastModified()};
    }
    bool operator==(const Stamp &other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified;
    }
};

struct Ahead
{
    Stamp stamp;
    std::future<IniReader> reader;
};

QHash<QString, std::shared_ptr<Ahead>> &pending()
{
    static QHash<QString, std::shared_ptr<Ahead>> files;
    return files;
}

} // namespace

namespace IniPrefetch {

void start(const QStringList &paths)
{
    for (const QString &path : paths) {
        auto ahead = std::make_shared<Ahead>();
        // Stamped before the worker starts, so that a write during the read shows up as a
        // difference in take.
        ahead->stamp = Stamp::of(path);
        ahead->reader = std::async(std::launch::async, [path] { return IniReader(path); });
        // Replacing an earlier entry destroys its future, which blocks until that worker has
        // finished.
        pending().insert(path, std::move(ahead));
    }
}

IniReader take(const QString &path)
{
    const std::shared_ptr<Ahead> ahead = pending().take(path);
    if (ahead) {
        IniReader reader = ahead->reader.get();
        if (ahead->stamp == Stamp::of(path)) {
            return reader;
        }
    }
    return IniReader(path);
}

} // namespace IniPrefetch
