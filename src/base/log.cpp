#include "base/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// A document password is 64 hexadecimal digits; a shorter run (a hash, a colour) is kept, a run
// this long or longer is blanked whatever it is.
constexpr int SecretRunLength = 32;

struct LogState
{
    std::mutex mutex;
    QString path;
    QFile file;
    QtMessageHandler previous = nullptr;
    bool failed = false;
};

LogState &state()
{
    static LogState log;
    return log;
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QString blankSecrets(const QString &text)
{
    QString out = text;
    int i = 0;
    while (i < out.size()) {
        if (!isHexDigit(out.at(i))) {
            ++i;
            continue;
        }
        int end = i;
        while (end < out.size() && isHexDigit(out.at(end))) {
            ++end;
        }
        if (end - i >= SecretRunLength) {
            out.replace(i, end - i, QStringLiteral("[...]"));
            i += 5;
        } else {
            i = end;
        }
    }
    return out;
}

const char *kindName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "debug";
}

// Keeps the newer half of the file, from a line start on. Called with the mutex held and the file
// closed.
void dropOlderHalf(LogState &log)
{
    QFile old(log.path);
    if (!old.open(QIODevice::ReadOnly)) {
        return;
    }
    const qint64 size = old.size();
    old.seek(size / 2);
    QByteArray newer = old.readAll();
    old.close();
    const int lineStart = newer.indexOf('\n');
    newer.remove(0, lineStart < 0 ? newer.size() : lineStart + 1);
    QSaveFile shorter(log.path);
    if (shorter.open(QIODevice::WriteOnly)) {
        shorter.write(newer);
        shorter.commit();
    }
}

void writeLine(LogState &log, const QByteArray &line)
{
    if (log.failed || log.path.isEmpty()) {
        return;
    }
    if (!log.file.isOpen()) {
        log.file.setFileName(log.path);
        if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            log.failed = true;
            std::fprintf(stderr, "The log file cannot be written; logging to the console only\n");
            return;
        }
    }
    if (log.file.size() + line.size() > Log::MaxSize) {
        log.file.close();
        dropOlderHalf(log);
        if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            log.failed = true;
            return;
        }
    }
    // A full disk writes nothing; the next line tries again, and the console has them all.
    log.file.write(line);
    log.file.flush();
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogState &log = state();
    // A warning that the file operations below raise themselves must not wait for the lock this
    // thread holds: it goes to the console only.
    static thread_local bool writing = false;
    if (writing) {
        if (QtMessageHandler previous = log.previous) {
            previous(type, context, text);
        }
        return;
    }
    QtMessageHandler previous = nullptr;
    {
        writing = true;
        const std::lock_guard<std::mutex> locker(log.mutex);
        previous = log.previous;
        // The category tells a reader which part spoke ("boardbook.ini: ..."); the program's own
        // documented lines have none.
        const char *category = context.category;
        const bool named = category && std::strcmp(category, "default") != 0;
        const QString said = named ? QLatin1String(category) + QLatin1String(": ") + text : text;
        writeLine(log, (Log::format(type, said) + QLatin1Char('\n')).toUtf8());
        writing = false;
    }
    if (previous) {
        previous(type, context, text);
    }
}

} // namespace

void Log::install(const QString &path)
{
    LogState &log = state();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        const std::lock_guard<std::mutex> locker(log.mutex);
        log.file.close();
        log.path = path;
        log.failed = false;
    }
    const QtMessageHandler previous = qInstallMessageHandler(handler);
    if (previous != handler) {
        const std::lock_guard<std::mutex> locker(log.mutex);
        log.previous = previous;
    }
}

void Log::uninstall()
{
    LogState &log = state();
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard<std::mutex> locker(log.mutex);
        log.file.close();
        log.path.clear();
        previous = log.previous;
        log.previous = nullptr;
    }
    qInstallMessageHandler(previous);
}

QString Log::path()
{
    LogState &log = state();
    const std::lock_guard<std::mutex> locker(log.mutex);
    return log.path;
}

QString Log::format(QtMsgType type, const QString &text)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
           + QLatin1Char(' ') + QLatin1String(kindName(type)) + QLatin1String(": ")
           + blankSecrets(text);
}
