/*
 * Carries SIGTERM and SIGHUP out of signal context into the Qt event loop through a socket pair
 * held in a file-level array, which a plain handler function can reach. The constructor opens the
 * pair, attaches the notifier and installs the handlers last. Each activation makes readSignal()
 * take one byte, the signal number, and emit it.
 */
#include "shell/terminationsignals.h"

#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the notifier.
int socketPair[2] = {-1, -1};

void handleSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing else here is async-signal-safe; a full pipe only drops a repeated signal.
    const ssize_t written = ::write(socketPair[0], &byte, 1);
    (void)written;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets restartable system calls interrupted by the signal resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, socketPair) != 0) {
        socketPair[0] = socketPair[1] = -1;
        return;
    }
    notifier = new QSocketNotifier(socketPair[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    setHandler(SIGTERM, handleSignal);
    setHandler(SIGHUP, handleSignal);
}

TerminationSignals::~TerminationSignals()
{
    // Default handling comes back before the descriptors close, so no later signal writes to a
    // closed one.
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGHUP, SIG_DFL);
    if (socketPair[0] >= 0) {
        ::close(socketPair[0]);
        ::close(socketPair[1]);
        socketPair[0] = socketPair[1] = -1;
    }
}

void TerminationSignals::readSignal()
{
    notifier->setEnabled(false);
    unsigned char byte = 0;
    if (::read(socketPair[1], &byte, 1) == 1) {
        emit received(byte);
    }
    notifier->setEnabled(true);
}
