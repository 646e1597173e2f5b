#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QSocketNotifier;
QT_END_NAMESPACE

// Turns SIGTERM and SIGHUP (a shutdown, a closed session) into a Qt signal on the GUI thread, so
// that the program can write its recovery files before it ends. The signal handler only writes one
// byte into a socket pair, which is all a handler may safely do; a notifier on the other end
// raises received() from the event loop. One instance at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *notifier = nullptr;
};
