#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Keeps a second copy of the program out of a book folder that is already open, so that two copies
// never overwrite each other's saves. Two lock files, each naming this process, this computer and
// its boot, and renewed by a counter while the program runs:
// - ./user/boardbook.lock, which also guards the folder against a copy on another computer (a book
//   folder on a stick or a share), when user/ can be written;
// - one in this account's runtime folder, keyed by the book folder's canonical path, which guards
//   it on this computer when user/ cannot be written (read-only, or a file).
// A lock of this computer is decided at once by whether its process still runs. A lock of another
// computer is never judged by its time, as that computer's clock may be off: the start watches it
// for at most one renewal interval, and it stays held when its content changes meanwhile.
class InstanceLock
{
public:
    enum Result { Acquired, HeldByAnother, Unavailable };
    // A running copy renews its locks at least once in this time (twice, in fact, so that a late
    // renewal still falls inside it); a start watches another computer's lock at most this long.
    static constexpr int RenewalMilliseconds = 5000;

    // The lock file in user/ of a book folder; the runtime lock is keyed by the folder that holds
    // that user/. runtimeFolder empty: the account's runtime folder. renewal: for tests.
    explicit InstanceLock(const QString &path = QStringLiteral("./user/boardbook.lock"),
                          const QString &runtimeFolder = QString(),
                          int renewalMilliseconds = RenewalMilliseconds);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Acquired: this process holds the folder until the lock is destroyed (its runtime lock at
    // least, when user/ cannot be written or its lock path is unusable). HeldByAnother: a running
    // copy has it. Unavailable: no lock at all could be made. May wait up to one renewal interval
    // for another computer's lock, running the event loop; waiting is called when that begins.
    Result acquire(const std::function<void()> &waiting = {});

    // Empty, or what the teacher is told when the lock path in user/ cannot be used (a folder in
    // its place, a file that cannot be read), with what to do about it.
    QString problem() const { return problemText; }
    // Whether the lock in user/ is held (not only the runtime one).
    bool holdsBookFolder() const;

    // The runtime lock's path for a book folder: <runtime folder>/boardbook-<hash>.lock.
    static QString runtimeLockPath(const QString &bookFolder, const QString &runtimeFolder);

    // The short note shown to a second start before it ends.
    static QString alreadyOpenText();
    // The line on screen while another computer's lock is watched.
    static QString watchingText();
    // At start, in a book folder (one with ./data/): false when another copy has the folder, after
    // showing the note for a few seconds. Outside a book folder nothing is locked or made.
    bool acquireAtStart();

    struct Held;

private:
    QString path;
    QString runtimePath;
    int renewal;
    QString problemText;
    std::unique_ptr<Held> bookLock;
    std::unique_ptr<Held> runtimeLock;
};
