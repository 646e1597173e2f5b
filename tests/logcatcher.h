#pragma once

// Collects the text of every message while it lives, in place of the handler before it (the
// console), for the tests that check what the program logs.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCatcher
{
public:
    LogCatcher() : previous(qInstallMessageHandler(&LogCatcher::handle)) { lines().clear(); }
    ~LogCatcher() { qInstallMessageHandler(previous); }
    LogCatcher(const LogCatcher &) = delete;
    LogCatcher &operator=(const LogCatcher &) = delete;

    static QStringList &lines()
    {
        static QStringList caught;
        return caught;
    }
    static QString text() { return lines().join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        lines().append(text);
    }

    QtMessageHandler previous;
};
