// boardbook-test: sanitized
// The page indicator: the printed page label where the book has one and the page count, the
// number among the slides on another view, updated by every page change, in the corner over the
// margin, and never in the way of a press.

#include "pdffixture.h"

#include "annotation/scene.h"
#include "display/pageindicator.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"

#include <QGraphicsProxyWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

class TestPageIndicator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void bookPages_data();
    void bookPages();
    void slidesCountThemselves();
    void pressesGoThrough();

private:
    QTemporaryDir dir;
    QString originalDir;
};

void TestPageIndicator::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writeLabelledPdf(dir.filePath(QStringLiteral("labelled.pdf")), 4, true));
    QVERIFY(PdfFixture::writeLabelledPdf(dir.filePath(QStringLiteral("plain.pdf")), 4, false));
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestPageIndicator::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestPageIndicator::bookPages_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("first page, printed i") << "labelled.pdf" << 0 << "i / 4";
    QTest::newRow("second page, printed ii") << "labelled.pdf" << 1 << "ii / 4";
    QTest::newRow("third page, printed 10") << "labelled.pdf" << 2 << "10 / 4";
    QTest::newRow("no labels: the number") << "plain.pdf" << 3 << "4 / 4";
}

void TestPageIndicator::bookPages()
{
    QFETCH(QString, book);
    QFETCH(int, page);
    QFETCH(QString, text);
    QVERIFY(PdfDocument::instance().load(dir.filePath(book), QByteArray()));
    PdfView view(nullptr);
    auto *indicator = new PageIndicator(&view);
    view.resize(1200, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.loadPages();
    // A page turned from elsewhere than the view (a key, a slide's page) is followed too.
    view.goToPage(page == 0 ? 1 : 0);
    view.goToPage(page);
    QTRY_COMPARE(indicator->text(), text);
    QVERIFY(indicator->isVisible());
    // Bottom-left, over the margin beside the portrait page.
    const QRect pageArea(view.mapFromScene(view.scene()->sceneRect()).boundingRect());
    QVERIFY(view.rect().contains(indicator->geometry()));
    QVERIFY(!indicator->geometry().intersects(pageArea));
    QCOMPARE(indicator->geometry().bottom(), view.height() - 1 - PageIndicator::Margin);
}

void TestPageIndicator::slidesCountThemselves()
{
    // A view of other pages, as the slides are: the page's place among them.
    View view(nullptr);
    for (int i = 0; i < 5; ++i) {
        view.scenes.append(new Scene(i, &view));
    }
    view.sceneCount = 5;
    auto *indicator = new PageIndicator(&view);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(indicator->isHidden());
    view.currentIndex = 2;
    view.setScene(view.scenes.at(2));
    QTRY_COMPARE(indicator->text(), QStringLiteral("3 / 5"));
}

void TestPageIndicator::pressesGoThrough()
{
    View view(nullptr);
    auto *scene = new Scene(0, &view);
    scene->setSceneRect(0, 0, 800, 600);
    view.scenes.append(scene);
    view.sceneCount = 1;
    view.currentIndex = 0;
    view.setScene(scene);
    auto *indicator = new PageIndicator(&view);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setTool(Tool::Draw);
    QTRY_VERIFY(indicator->isVisible());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.viewport()->mapFrom(&view, indicator->geometry().center()));
    // The dot lands on the page under the indicator, which itself is on no page.
    QCOMPARE(scene->undoStack->count(), 1);
    for (const QGraphicsItem *item : scene->items()) {
        QVERIFY(item->type() != QGraphicsProxyWidget::Type);
    }
}

QTEST_MAIN(TestPageIndicator)
#include "tst_pageindicator.moc"
