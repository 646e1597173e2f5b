#pragma once

#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QLockFile;
QT_END_NAMESPACE

// Keeps a second copy of the program out of a book folder that is already open, so that two copies
// never overwrite each other's saves. The lock is a lock file in ./user/ naming this process and
// computer, refreshed while the program runs: a copy that crashed leaves a file whose process is
// gone (or, from another computer, that is no longer refreshed), which the next start takes over.
class InstanceLock
{
public:
    enum Result { Acquired, HeldByAnother, Unavailable };
    static constexpr int StaleMilliseconds = 60000;

    // The lock file of the book folder in the working directory.
    explicit InstanceLock(const QString &path = QStringLiteral("./user/boardbook.lock"));
    ~InstanceLock();

    // Acquired: this process holds the folder until the lock is destroyed. HeldByAnother: a running
    // copy has it. Unavailable: no lock file can be made (a read-only folder); the program then
    // runs without one, as it cannot save there either.
    Result acquire();
    // Marks the held lock as still in use (its modification time).
    void refresh();

    // The short note shown to a second start before it ends.
    static QString alreadyOpenText();
    // At start, in a book folder (one with ./data/): false when another copy has the folder, after
    // showing the note for a few seconds. Outside a book folder nothing is locked or made.
    bool acquireAtStart();

private:
    QString path;
    std::unique_ptr<QLockFile> lock;
};
