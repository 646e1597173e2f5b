/*
 * Installs a Qt message handler in front of the current one. Each message is judged by category
 * and type: noise is logged again as debug under the file's own category, and the rest goes to the
 * handler saved in an atomic, or to stderr while none is saved.
 */
#include "media/medianoise.h"

#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstring>

static Q_LOGGING_CATEGORY(lc, "boardbook.media", QtWarningMsg)

namespace {

std::atomic<QtMessageHandler> previous{nullptr};

bool isNoise(QtMsgType type, const QMessageLogContext &context)
{
    const char *category = context.category;
    if (category && std::strncmp(category, "qt.multimedia", 13) == 0) {
        return true;
    }
    const bool uncategorised = !category || std::strcmp(category, "default") == 0;
    // Without a category, only warnings and criticals are noise.
    return uncategorised && type != QtDebugMsg && type != QtInfoMsg && type != QtFatalMsg;
}

void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (isNoise(type, context)) {
        // Debug lines of the quiet category come back here with that category, and pass.
        qCDebug(lc).noquote() << text;
        return;
    }
    if (QtMessageHandler next = previous.load()) {
        next(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

} // namespace

namespace MediaNoise {

void keepOutOfLog()
{
    const QtMessageHandler current = qInstallMessageHandler(filter);
    // Installing over itself returns filter; saving that would make filter() call itself
    // endlessly.
    if (current != filter) {
        previous.store(current);
    }
}

} // namespace MediaNoise
