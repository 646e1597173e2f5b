// boardbook-test: sanitized
#include "annotation/addcommand.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "base/fingerbuttons.h"
#include "display/pdfview.h"
#include "display/scribbleview.h"
#include "presentation/presentationview.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <limits>

namespace {

// Answers the message boxes that the window shows, one answer per box in order, by clicking the
// button with the answer's text; remembers each box's text.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QStringList &answers) : answers(answers)
    {
        connect(&timer, &QTimer::timeout, this, &BoxAnswerer::answer);
        timer.start(10);
    }

    QStringList answers;
    QStringList texts;
    QStringList buttons;
    // The height of the lowest button of every box, for a finger on the board.
    int lowestButton = std::numeric_limits<int>::max();

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        texts << box->text();
        QStringList shown;
        QAbstractButton *chosen = nullptr;
        const QList<QAbstractButton *> all = box->buttons();
        for (QAbstractButton *button : all) {
            shown << button->text();
            lowestButton = qMin(lowestButton, button->height());
            if (!answers.isEmpty() && button->text() == answers.first()) {
                chosen = button;
            }
        }
        shown.sort();
        buttons << shown.join(QLatin1Char('|'));
        if (!answers.isEmpty()) {
            answers.removeFirst();
        }
        if (chosen) {
            chosen->click();
        } else {
            box->reject();
        }
    }

    QTimer timer;
};

const QString Question = QStringLiteral("Yapılan değişiklikler kaydedilsin mi?");
const QString Failure =
    QStringLiteral("Çizimler kaydedilemedi; program açık kalıyor ve çizimleriniz kaybolmadı.");

// Gives a view one page with one rectangle drawn on it, as the tools would.
Scene *drawOn(View *view)
{
    auto *scene = new Scene(0, view);
    view->scenes.append(scene);
    view->sceneCount = view->scenes.size();
    auto *rect = new QGraphicsRectItem(10, 10, 40, 30);
    rect->setZValue(ItemZValue);
    scene->undoStack->push(new AddCommand(rect, scene));
    return scene;
}

QStringList pagesIn(const QString &path)
{
    return QFile::exists(path) ? QSettings(path, QSettings::IniFormat).childGroups()
                               : QStringList();
}

} // namespace

class TestSaveOnClose : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noChangesNoQuestion();
    void answers_data();
    void answers();
    void onlyChangedViewWrites();
    void failedSaveKeepsWindowOpen();

private:
    QScopedPointer<QTemporaryDir> dir;
    QString previousDir;
};

void TestSaveOnClose::init()
{
    // A book folder without data/: no document, so the views build no pages of their own.
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestSaveOnClose::cleanup()
{
    QDir::setCurrent(previousDir);
    dir.reset();
}

void TestSaveOnClose::noChangesNoQuestion()
{
    MainWindow window;
    window.show();
    BoxAnswerer answerer({});
    QVERIFY(window.close());
    QVERIFY(answerer.texts.isEmpty());
    QVERIFY(!QFile::exists(QStringLiteral("user")));
}

void TestSaveOnClose::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("pages");

    QTest::newRow("save") << QStringLiteral("Kaydet") << true
                          << QStringList({QStringLiteral("Page0")});
    QTest::newRow("discard") << QStringLiteral("Kaydetme") << true << QStringList();
    QTest::newRow("cancel") << QStringLiteral("İptal") << false << QStringList();
}

void TestSaveOnClose::answers()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(QStringList, pages);

    MainWindow window;
    window.show();
    Scene *scene = drawOn(window.pdfView);
    BoxAnswerer answerer({answer});
    QCOMPARE(window.close(), closed);
    QCOMPARE(answerer.texts, QStringList({Question}));
    QCOMPARE(answerer.buttons, QStringList({QStringLiteral("Kaydet|Kaydetme|İptal")}));
    QVERIFY(answerer.lowestButton >= FingerButtonHeight);
    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(pagesIn(QStringLiteral("user/pdf.ini")), pages);
    // Whatever the answer, nothing on the page is lost while the window lives.
    QCOMPARE(scene->items().size(), 1);
    QVERIFY(scene->hasUnsavedChanges());
}

void TestSaveOnClose::onlyChangedViewWrites()
{
    MainWindow window;
    window.show();
    // The book view has a page, but nothing changed on it.
    window.pdfView->scenes.append(new Scene(0, window.pdfView));
    window.pdfView->sceneCount = 1;
    drawOn(window.scribbleView);
    BoxAnswerer answerer({QStringLiteral("Kaydet")});
    QVERIFY(window.close());
    QCOMPARE(pagesIn(QStringLiteral("user/scribble.ini")), QStringList({QStringLiteral("Page0")}));
    QVERIFY(!QFile::exists(QStringLiteral("user/pdf.ini")));
    QVERIFY(!QFile::exists(QStringLiteral("user/presentation.ini")));
}

void TestSaveOnClose::failedSaveKeepsWindowOpen()
{
    // ./user is a file, so the folder cannot be made: the save fails for root too.
    const QByteArray blocker = "not a folder\n";
    {
        QFile file(QStringLiteral("user"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(blocker);
    }

    MainWindow window;
    window.show();
    Scene *scene = drawOn(window.pdfView);
    BoxAnswerer answerer({QStringLiteral("Kaydet"), QStringLiteral("Tamam")});
    QVERIFY(!window.close());
    QCOMPARE(answerer.texts, QStringList({Question, Failure}));
    QVERIFY(answerer.lowestButton >= FingerButtonHeight);
    QCOMPARE(answerer.buttons.value(1), QStringLiteral("Tamam"));
    QVERIFY(window.isVisible());
    QCOMPARE(scene->items().size(), 1);
    QVERIFY(scene->hasUnsavedChanges());
    QFile file(QStringLiteral("user"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), blocker);
    file.close();

    // Once the folder can be made, the next close saves and ends.
    QVERIFY(QFile::remove(QStringLiteral("user")));
    answerer.answers = QStringList({QStringLiteral("Kaydet")});
    QVERIFY(window.close());
    QCOMPARE(pagesIn(QStringLiteral("user/pdf.ini")), QStringList({QStringLiteral("Page0")}));
}

QTEST_MAIN(TestSaveOnClose)
#include "tst_saveonclose.moc"
