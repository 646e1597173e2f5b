#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QThread;
class QTimer;
class QWidget;
QT_END_NAMESPACE

class IniWriter;
class View;

// Keeps a recovery file beside each view's annotation file while the view has unsaved drawings, so
// that a board switched off at the wall loses at most the last seconds of a lesson. It looks at the
// pages' undo histories twice a second: a change is written within a second of the pen lifting,
// and every four seconds while a long drag goes on. Only the changed pages are taken on the GUI
// thread (their items are read there); merging them with the saved file and writing and syncing
// the result run on a worker thread, so the pen waits neither for a large file nor for the disk.
// At the next start it offers the drawings back.
// Owned by the main window.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollMilliseconds = 500;
    static constexpr int DragWriteMilliseconds = 4000;

    struct Entry
    {
        View *view = nullptr;
        QString path;
    };
    // Answers the start question: true brings the drawings back.
    using Question = std::function<bool(QWidget *parent)>;

    RecoveryKeeper(const QList<Entry> &entries, QObject *parent);
    ~RecoveryKeeper() override;

    // At start, once every view has read its file: recovery files whose saved file is still the one
    // they were based on are offered back with a Turkish question (Yes puts the drawings on their
    // pages as unsaved changes, one undo step per page; No keeps the files aside, renamed with the
    // date); files whose base has changed are kept aside with a log line. Then the watching starts
    // and then runs (the table of contents comes after the question).
    void offerRestore(QWidget *parent, std::function<void()> then = {});
    // Starts or stops looking for changes.
    void start();
    void stop();
    // Writes the recovery files of the present state and waits until they are on the disk (at
    // SIGTERM or SIGHUP, before the program ends); the watching stops.
    void writeNow();
    // Removes the recovery files after a save or a Discard, waiting for any write still running;
    // before the start offer it leaves them for the next start.
    void discard();

    // The test seam for the start question; an empty function brings back the message box.
    static void setQuestion(Question question);
    static QString questionText();

private:
    struct Offer
    {
        int entry;
        QString path;
        QStringList pages;
    };

    void answer(bool bringBack);
    void finishOffer();
    void poll();
    void write();
    // Brings back the recovered pages of one view; returns how many of them have a page to go to.
    int restore(const Entry &entry, const QString &recoveryPath, const QStringList &pages);
    QVector<int> historyState(bool *dragging) const;
    // Runs on the worker in order; a write superseded by a later one of the same file is skipped.
    void queueStore(int entry, const std::shared_ptr<IniWriter> &changes, const QStringList &pages);
    void queueRemove(int entry);
    void waitForWorker();

    QList<Entry> entries;
    QList<Offer> offers;
    std::function<void()> afterOffer;
    QTimer *timer;
    QThread *worker;
    QObject *workerContext;
    QVector<int> lastState;
    bool changedSinceWrite = false;
    // The start offer is done: only then does the present state replace the files on the disk.
    bool offered = false;
    bool ending = false;
    // Whether a recovery file of the entry exists or is queued to exist.
    QVector<bool> written;
    QElapsedTimer sinceWrite;
    // The latest write of each entry; a queued one of an older number is skipped.
    std::unique_ptr<std::atomic<int>[]> generations;
    // Whether the last write of each entry failed (and was logged).
    std::unique_ptr<std::atomic<bool>[]> storeFailing;
    // The writes of each entry that failed in a row: at the second the teacher is told, once, that
    // the lesson is not being kept.
    std::unique_ptr<std::atomic<int>[]> failuresInRow;
    void sayFailure(const QString &reason);
    QPointer<QWidget> noteOver;
};
