#include "shell/recoverykeeper.h"

#include "annotation/annotationfile.h"
#include "annotation/itemtypes.h"
#include "annotation/recoveryfile.h"
#include "annotation/restorecommand.h"
#include "annotation/scene.h"
#include "base/fingerbuttons.h"
#include "ini/inireader.h"
#include "ini/iniwriter.h"
#include "display/view.h"
#include "tools/notelabel.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUndoStack>

namespace {

RecoveryKeeper::Question &question()
{
    static RecoveryKeeper::Question asked;
    return asked;
}

// The teacher's items of a page, bottom first.
QList<QGraphicsItem *> teacherItems(const Scene *scene)
{
    QList<QGraphicsItem *> found;
    const QList<QGraphicsItem *> all = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : all) {
        if (!item->parentItem() && ItemType::isTeacherItem(item->type())) {
            found.append(item);
        }
    }
    return found;
}

void logSetAside(const QString &path, const QString &kept, const char *why)
{
    if (kept.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Recovery file %1 %2; it could not be renamed and "
                                             "stays as it is")
                                  .arg(path, QLatin1String(why));
    } else {
        qDebug().noquote() << QStringLiteral("Recovery file %1 %2; kept as %3")
                                  .arg(path, QLatin1String(why), kept);
    }
}

} // namespace

RecoveryKeeper::RecoveryKeeper(const QList<Entry> &entries, QObject *parent)
    : QObject(parent),
      entries(entries),
      timer(new QTimer(this)),
      worker(new QThread(this)),
      workerContext(new QObject),
      written(entries.size(), false),
      generations(new std::atomic<int>[entries.size()]),
      storeFailing(new std::atomic<bool>[entries.size()]),
      failuresInRow(new std::atomic<int>[entries.size()])
{
    for (int i = 0; i < entries.size(); ++i) {
        generations[i] = 0;
        storeFailing[i] = false;
        failuresInRow[i] = 0;
        // A file left from before this run counts as there until it is offered or replaced.
        written[i] = QFileInfo::exists(RecoveryFile::pathFor(entries.at(i).path));
    }
    timer->setInterval(PollMilliseconds);
    connect(timer, &QTimer::timeout, this, &RecoveryKeeper::poll);
    workerContext->moveToThread(worker);
    worker->start();
    sinceWrite.start();
}

RecoveryKeeper::~RecoveryKeeper()
{
    // The files stay: a program that ends without a save or a Discard (a signal, a crash of the
    // window system) leaves them for the next start.
    worker->quit();
    worker->wait();
    delete workerContext;
}

void RecoveryKeeper::setQuestion(Question asked)
{
    question() = std::move(asked);
}

QString RecoveryKeeper::questionText()
{
    return tr("Son dersin kaydedilmemiş çizimleri geri getirilsin mi?");
}

void RecoveryKeeper::offerRestore(QWidget *parent, std::function<void()> then)
{
    noteOver = parent;
    afterOffer = std::move(then);
    offers.clear();
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = RecoveryFile::pathFor(entries.at(i).path);
        if (!QFileInfo::exists(path)) {
            continue;
        }
        IniReader reader(path);
        RecoveryFile::Base base;
        QStringList pages;
        if (!RecoveryFile::readNote(reader, &base, &pages)) {
            logSetAside(path, RecoveryFile::setAside(path), "cannot be read");
        } else if (base != RecoveryFile::baseOf(entries.at(i).path)) {
            logSetAside(path, RecoveryFile::setAside(path),
                        "was made from another version of the saved file");
        } else if (!pages.isEmpty()) {
            offers.append({i, path, pages});
            continue;
        } else {
            QFile::remove(path);
        }
        written[i] = false;
    }
    if (offers.isEmpty()) {
        finishOffer();
        return;
    }
    if (question()) {
        answer(question()(parent));
        return;
    }
    // Not modal in the sense of exec(): start-up is still closing the splash screen in an event
    // loop of its own, which a nested loop here would keep on the screen.
    auto *box = new QMessageBox(QMessageBox::Question, QString(), questionText(),
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->button(QMessageBox::Yes)->setText(tr("Evet"));
    box->button(QMessageBox::No)->setText(tr("Hayır"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    makeButtonsFingerSized(box);
    connect(box, &QMessageBox::finished, this,
            [this](int result) { answer(result == QMessageBox::Yes); });
    box->open();
}

void RecoveryKeeper::answer(bool bringBack)
{
    // A signal that ended the program while the question was open: the files stay as they are for
    // the next start, whatever the closed question returned.
    if (ending) {
        return;
    }
    for (const Offer &offer : qAsConst(offers)) {
        if (bringBack) {
            const int placed = restore(entries.at(offer.entry), offer.path, offer.pages);
            qDebug().noquote() << QStringLiteral("Brought back %1 of %2 unsaved pages from %3")
                                      .arg(placed)
                                      .arg(offer.pages.size())
                                      .arg(offer.path);
            // The file stays until the next write replaces it: a crash right now still finds it.
            // Pages that have no page to go to now (a book that did not open) would be lost with
            // that write: a copy is kept aside for them.
            if (placed < offer.pages.size()) {
                logSetAside(offer.path, RecoveryFile::keepCopy(offer.path),
                            "holds pages that are not in the book now");
            }
        } else {
            logSetAside(offer.path, RecoveryFile::setAside(offer.path), "was not brought back");
            written[offer.entry] = false;
        }
    }
    offers.clear();
    finishOffer();
}

void RecoveryKeeper::finishOffer()
{
    // What is on the pages now (saved and brought back) is the state to watch from.
    bool dragging = false;
    lastState = historyState(&dragging);
    changedSinceWrite = false;
    offered = true;
    start();
    if (afterOffer) {
        const std::function<void()> then = std::move(afterOffer);
        afterOffer = nullptr;
        then();
    }
}

int RecoveryKeeper::restore(const Entry &entry, const QString &recoveryPath,
                            const QStringList &pages)
{
    View *view = entry.view;
    IniReader file(recoveryPath);
    const QSet<QString> wanted(pages.cbegin(), pages.cend());
    int placed = 0;
    const QList<AnnotationFile::Group> groups = view->annotationGroups();
    for (const AnnotationFile::Group &group : groups) {
        Scene *scene = group.scene;
        if (!scene || !wanted.contains(group.name)) {
            continue;
        }
        ++placed;
        const QList<QGraphicsItem *> saved = teacherItems(scene);
        AnnotationFile::readGroups(file, {group}, view->screenDpiX, view->screenDpiY);
        const QSet<QGraphicsItem *> before(saved.cbegin(), saved.cend());
        QList<QGraphicsItem *> recovered;
        for (QGraphicsItem *item : teacherItems(scene)) {
            if (!before.contains(item)) {
                recovered.append(item);
            }
        }
        if (saved.isEmpty() && recovered.isEmpty()) {
            continue;
        }
        // The read put them straight into the page; the command puts them back as one step.
        for (QGraphicsItem *item : qAsConst(recovered)) {
            scene->removeItem(item);
        }
        scene->undoStack->push(new RestoreCommand(saved, recovered, scene));
    }
    return placed;
}

void RecoveryKeeper::start()
{
    timer->start();
}

void RecoveryKeeper::stop()
{
    timer->stop();
}

QVector<int> RecoveryKeeper::historyState(bool *dragging) const
{
    QVector<int> state;
    *dragging = false;
    for (const Entry &entry : entries) {
        state.append(entry.view->scenes.size());
        for (const Scene *scene : qAsConst(entry.view->scenes)) {
            if (!scene) {
                continue;
            }
            state.append(scene->undoStack->index());
            state.append(scene->undoStack->count());
            state.append(scene->undoStack->cleanIndex());
            state.append(scene->pressed ? 1 : 0);
            *dragging = *dragging || scene->pressed;
        }
    }
    return state;
}

void RecoveryKeeper::poll()
{
    bool dragging = false;
    const QVector<int> state = historyState(&dragging);
    if (state != lastState) {
        lastState = state;
        changedSinceWrite = true;
    }
    // A drag grows its stroke without touching the history.
    if (dragging) {
        changedSinceWrite = true;
    }
    if (!changedSinceWrite) {
        return;
    }
    if (dragging && sinceWrite.elapsed() < DragWriteMilliseconds) {
        return;
    }
    write();
}

void RecoveryKeeper::write()
{
    changedSinceWrite = false;
    sinceWrite.restart();
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        View *view = entry.view;
        const QList<AnnotationFile::Group> groups = view->annotationGroups();
        QStringList pages;
        for (const AnnotationFile::Group &group : groups) {
            if (group.scene && group.scene->hasUnsavedChanges()) {
                pages.append(group.name);
            }
        }
        if (pages.isEmpty()) {
            if (written[i]) {
                queueRemove(i);
                written[i] = false;
            }
            continue;
        }
        // Only the changed pages are encoded here; the saved file, which may hold a year of
        // drawings, is read and merged on the worker.
        auto changes = std::make_shared<IniWriter>(QString());
        AnnotationFile::writeChanges(*changes, groups, view->screenDpiX, view->screenDpiY);
        queueStore(i, changes, pages);
        written[i] = true;
    }
}

void RecoveryKeeper::queueStore(int entry, const std::shared_ptr<IniWriter> &changes,
                                const QStringList &pages)
{
    const int generation = ++generations[entry];
    std::atomic<int> *latest = &generations[entry];
    const QString basePath = entries.at(entry).path;
    std::atomic<bool> *failing = &storeFailing[entry];
    std::atomic<int> *inRow = &failuresInRow[entry];
    QMetaObject::invokeMethod(workerContext, [this, latest, failing, inRow, generation, basePath,
                                              changes, pages] {
        if (latest->load() != generation) {
            return;
        }
        // The note describes the saved file as it is before it is read: should it change during
        // the read, the next start finds the note stale and keeps the file aside.
        const RecoveryFile::Base base = RecoveryFile::baseOf(basePath);
        IniWriter merged(basePath);
        merged.takeGroups(std::move(*changes));
        RecoveryFile::writeNote(merged, base, pages);
        const QString path = RecoveryFile::pathFor(basePath);
        // A full or read-only disk fails every write: said once, and again after it worked.
        QString reason;
        const bool stored = RecoveryFile::store(path, merged.contents(), &reason);
        if (!stored && !failing->exchange(true)) {
            qDebug().noquote() << QStringLiteral("Recovery file %1 could not be written").arg(path);
        } else if (stored) {
            *failing = false;
        }
        // One failure may be a moment's trouble; the second in a row is said on screen, once
        // until a write works again. The keeper outlives its worker's queue.
        if (stored) {
            *inRow = 0;
        } else if (++*inRow == 2) {
            QMetaObject::invokeMethod(this, [this, reason] { sayFailure(reason); },
                                      Qt::QueuedConnection);
        }
    });
}

void RecoveryKeeper::sayFailure(const QString &reason)
{
    qDebug().noquote() << QStringLiteral("Recovery files are not being written; told on screen");
    if (noteOver) {
        NoteLabel::showOver(noteOver, tr("Kurtarma dosyası yazılamıyor: %1").arg(reason));
    }
}

void RecoveryKeeper::queueRemove(int entry)
{
    const int generation = ++generations[entry];
    std::atomic<int> *latest = &generations[entry];
    const QString path = RecoveryFile::pathFor(entries.at(entry).path);
    QMetaObject::invokeMethod(workerContext, [latest, generation, path] {
        if (latest->load() == generation) {
            QFile::remove(path);
        }
    });
}

void RecoveryKeeper::waitForWorker()
{
    QMetaObject::invokeMethod(
        workerContext, [] {}, Qt::BlockingQueuedConnection);
}

void RecoveryKeeper::writeNow()
{
    ending = true;
    stop();
    // Before the offer the pages do not hold the recovered drawings yet: the files on the disk are
    // the better copy.
    if (offered) {
        write();
    }
    waitForWorker();
}

void RecoveryKeeper::discard()
{
    stop();
    for (int i = 0; i < entries.size(); ++i) {
        ++generations[i];
    }
    waitForWorker();
    // Files of an earlier lesson that were never offered (the window closed before the start
    // question) are not this lesson's to throw away.
    if (!offered) {
        return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        QFile::remove(RecoveryFile::pathFor(entries.at(i).path));
        written[i] = false;
    }
}
