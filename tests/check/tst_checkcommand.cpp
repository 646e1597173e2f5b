#include "bookfixture.h"

#include "check/authoringpictures.h"
#include "content/answerbox.h"
#include "content/answerlayout.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The boardbook-check command as a book author and a build pipeline run it: exit statuses, the
// report lines, the JSON object, and the page pictures.
class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void exitStatus_data();
    void exitStatus();
    void jsonShape();
    void pagePicture_data();
    void pagePicture();
    void drawFindings_data();
    void drawFindings();
    void curtainOverButtonPicture();
    void answerPicture_data();
    void answerPicture();

private:
    // Runs the command; returns its exit status (-1 when it did not finish) and its output.
    int run(const QStringList &arguments, QByteArray *out = nullptr, QByteArray *err = nullptr);

    std::unique_ptr<QTemporaryDir> folder;
};

void TestCheckCommand::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

int TestCheckCommand::run(const QStringList &arguments, QByteArray *out, QByteArray *err)
{
    QProcess process;
    process.start(qEnvironmentVariable("BOARDBOOK_CHECK"), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out) {
        *out = process.readAllStandardOutput();
    }
    if (err) {
        *err = process.readAllStandardError();
    }
    return process.exitCode();
}

void TestCheckCommand::exitStatus_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("lines");

    const QByteArray clean = BookFixture::settings();
    QTest::newRow("clean book") << clean << QStringList() << 0 << "Sonuç: sorun yok." << 1;
    QTest::newRow("warning only") << BookFixture::changed("1\\area=0", "1\\area=5") << QStringList()
                                  << 0 << "Sonuç: 0 hata, 1 uyarı." << 2;
    QTest::newRow("one error") << BookFixture::changed("image=resim.png", "image=yok.png")
                               << QStringList() << 1 << "Sonuç: 1 hata, 0 uyarı." << 2;
    QTest::newRow("no such folder")
        << QByteArray() << QStringList{QStringLiteral("yok")} << 2 << QString() << 0;
    QTest::newRow("unknown option")
        << clean << QStringList{QStringLiteral("--fix")} << 2 << QString() << 0;
    QTest::newRow("zoom without draw")
        << clean << QStringList{"--zoom", "2"} << 2 << QString() << 0;
    QTest::newRow("page list that is not one")
        << clean << QStringList{"--draw", "resimler", "--pages", "3-1"} << 2 << QString() << 0;
}

void TestCheckCommand::exitStatus()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, summary);
    QFETCH(int, lines);

    QStringList arguments{folder->path()};
    if (settings.isEmpty()) {
        arguments = QStringList{folder->filePath(extra.takeFirst())};
    } else {
        QVERIFY(BookFixture::make(folder->path(), settings));
    }
    QByteArray out;
    QByteArray err;
    QCOMPARE(run(arguments + extra, &out, &err), status);
    if (!summary.isEmpty()) {
        // One line per finding, then the summary.
        const QList<QByteArray> report = out.trimmed().split('\n');
        QCOMPARE(QString::fromUtf8(report.last()), summary);
        QCOMPARE(report.size(), lines);
    } else {
        QVERIFY(out.isEmpty());
        QVERIFY(err.startsWith("boardbook-check: "));
    }
}

void TestCheckCommand::jsonShape()
{
    // Two errors and a warning, one of them about the password's form: the password, in either
    // case, appears nowhere in the output.
    QByteArray settings =
        BookFixture::changed("documentPassword=" + BookFixture::password(),
                             "documentPassword=" + BookFixture::password().toLower());
    settings.replace("1\\area=0", "1\\area=5");
    settings.replace("answer=42", "answer=3, 5");
    QVERIFY(BookFixture::make(folder->path(), settings));
    QByteArray out;
    QCOMPARE(run({folder->path(), QStringLiteral("--json")}, &out), 1);
    QVERIFY(!out.contains(BookFixture::password()));
    QVERIFY(!out.toLower().contains(BookFixture::password().toLower()));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    QCOMPARE(root.keys(), (QStringList{"book", "errors", "findings", "warnings"}));
    QCOMPARE(root.value("book").toString(), QDir(folder->path()).absolutePath());
    const QJsonArray findings = root.value("findings").toArray();
    int errors = 0;
    int warnings = 0;
    QStringList codes;
    const QRegularExpression stable(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    for (const QJsonValue &value : findings) {
        const QJsonObject finding = value.toObject();
        QCOMPARE(finding.keys(),
                 (QStringList{"code", "entry", "file", "group", "key", "message", "severity"}));
        const QString severity = finding.value("severity").toString();
        QVERIFY(severity == "error" || severity == "warning");
        (severity == "error" ? errors : warnings) += 1;
        QVERIFY(stable.match(finding.value("code").toString()).hasMatch());
        codes.append(finding.value("code").toString());
        for (const char *place : {"entry", "group", "key"}) {
            QVERIFY(finding.value(place).isString() || finding.value(place).isNull());
        }
        QCOMPARE(finding.value("file").toString(), QStringLiteral("data/data.ini"));
        QVERIFY(!finding.value("message").toString().isEmpty());
    }
    QCOMPARE(root.value("errors").toInt(), errors);
    QCOMPARE(root.value("warnings").toInt(), warnings);
    codes.sort();
    QCOMPARE(codes, (QStringList{"area-above", "password-form", "pdf-locked", "value-list"}));
}

void TestCheckCommand::pagePicture_data()
{
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("factor");

    // The group was measured at zoom 1 and 96 dpi: its units are pixels of the first picture.
    QTest::newRow("as measured") << "1" << 96 << 1.0;
    QTest::newRow("zoom 1.5") << "1.5" << 96 << 1.5;
    QTest::newRow("72 dpi") << "1" << 72 << 0.75;
}

void TestCheckCommand::pagePicture()
{
    QFETCH(QString, zoom);
    QFETCH(int, dpi);
    QFETCH(double, factor);

    QVERIFY(BookFixture::make(folder->path(), BookFixture::settings()));
    const QString pictures = folder->filePath(QStringLiteral("resimler"));
    QCOMPARE(run({folder->path(), "--draw", pictures, "--pages", "0", "--zoom", zoom, "--dpi",
                  QString::number(dpi)}),
             0);
    const QString name = AuthoringPictures::pageFileName(0, zoom.toDouble(), dpi);
    QCOMPARE(name, QStringLiteral("page-000-z%1-%2dpi.png").arg(zoom).arg(dpi));
    const QImage page(QDir(pictures).filePath(name));
    QVERIFY(!page.isNull());
    // A4 at this zoom and resolution, as the viewer renders it.
    QCOMPARE(page.width(), qRound(595.0 * zoom.toDouble() * dpi / 72.0));

    // The first question's region (100 200 300 150) is outlined in blue on its edges; inside it and
    // beside it the page shows.
    const auto isOutline = [&](double x, double y) {
        const QColor c = page.pixelColor(qRound(x * factor), qRound(y * factor));
        return qAbs(c.red() - 0) < 8 && qAbs(c.green() - 90) < 8 && qAbs(c.blue() - 200) < 8;
    };
    QVERIFY(isOutline(100, 300));
    QVERIFY(isOutline(400, 300));
    QVERIFY(isOutline(250, 200));
    QVERIFY(isOutline(250, 350));
    QVERIFY(!isOutline(250, 300));
    QVERIFY(!isOutline(90, 300));
    QVERIFY(!isOutline(250, 360));

    // Every slide is written, cut as the viewer cuts it on a 1920 × 1080 screen: both regions fit
    // at scale 5, so the first slide is 1500 × 750 pixels.
    const QImage slide(QDir(pictures).filePath(QStringLiteral("slide-000.png")));
    QCOMPARE(slide.size(), QSize(1500, 750));
    QVERIFY(QFile::exists(QDir(pictures).filePath(QStringLiteral("slide-001.png"))));

    // The first question's answer in the answer display, as wide as its text, in red; the second
    // question has no answer.
    const QImage answer(QDir(pictures).filePath(QStringLiteral("slide-000-answer.png")));
    QVERIFY(answer.width() >= AnswerBox::MinimumSide && answer.width() < 1840);
    bool red = false;
    for (int y = 0; y < answer.height() && !red; ++y) {
        for (int x = 0; x < answer.width() && !red; ++x) {
            const QColor c = answer.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    QVERIFY(red);
    QVERIFY(!QFile::exists(QDir(pictures).filePath(QStringLiteral("slide-001-answer.png"))));
}

void TestCheckCommand::drawFindings_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("code");

    // Taller than four and a half screens: even a tenth of it does not fit on a slide.
    QTest::newRow("region too large for a slide")
        << BookFixture::changed("@Rect(100 200 300 150)", "@Rect(100 200 300 6000)") << "0"
        << "slide-scale-floor";
    QTest::newRow("page beyond the book") << BookFixture::settings() << "0,7"
                                          << "draw-page-outside";
}

void TestCheckCommand::drawFindings()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, pages);
    QFETCH(QString, code);

    QVERIFY(BookFixture::make(folder->path(), settings));
    QByteArray out;
    const QString pictures = folder->filePath(QStringLiteral("resimler"));
    QVERIFY(run({folder->path(), "--json", "--draw", pictures, "--pages", pages}, &out) >= 0);
    const QJsonArray findings = QJsonDocument::fromJson(out).object().value("findings").toArray();
    const auto found = std::find_if(findings.begin(), findings.end(), [&](const QJsonValue &f) {
        return f.toObject().value("code").toString() == code;
    });
    QVERIFY2(found != findings.end(), out.constData());
    QCOMPARE(found->toObject().value("severity").toString(), QStringLiteral("warning"));
    // The pages that exist are drawn all the same.
    QVERIFY(QFile::exists(QDir(pictures).filePath(AuthoringPictures::pageFileName(0, 1, 96))));
}

void TestCheckCommand::curtainOverButtonPicture()
{
    // The page as the viewer shows it: a book curtain (60 150 100 120) closed over the first
    // question's zoom button at (76 205), so the button's square shows only what the rest of the
    // curtain shows; without the curtain the button is there, at its size on the classroom board.
    const QString pictures = folder->filePath(QStringLiteral("resimler"));
    const auto draw = [&](const QByteArray &settings) {
        QImage page;
        if (BookFixture::make(folder->path(), settings)
            && run({folder->path(), "--draw", pictures, "--pages", "0"}) >= 0) {
            page.load(QDir(pictures).filePath(AuthoringPictures::pageFileName(0, 1, 96)));
        }
        QDir(folder->path()).removeRecursively();
        return page;
    };
    const auto colours = [](const QImage &image, const QRect &rect) {
        QSet<QRgb> set;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                set.insert(image.pixel(x, y));
            }
        }
        return set;
    };
    const QRect button(78, 207, 20, 20);
    const QRect curtainOnly(64, 155, 10, 40);
    const QImage curtained =
        draw(BookFixture::changed("@Rect(150 520 100 40)", "@Rect(60 150 100 120)"));
    const QImage shown = draw(BookFixture::settings());
    const QImage bare = draw(BookFixture::changed("questionItem\\size=2", "questionItem\\size=0"));
    QVERIFY(!curtained.isNull() && !shown.isNull() && !bare.isNull());
    const QSet<QRgb> curtain = colours(curtained, curtainOnly);
    QVERIFY(colours(curtained, button).subtract(curtain).isEmpty());
    QVERIFY(!colours(shown, button).subtract(curtain).isEmpty());
    // 24 pixels square: the lens's handle reaches into the square's lower right quarter, where
    // the page alone looks otherwise.
    const QRect quarter(88, 217, 11, 11);
    QVERIFY(shown.copy(quarter) != bare.copy(quarter));
}

void TestCheckCommand::answerPicture_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("fits");

    QTest::newRow("one line") << "42" << 1 << true;
    QTest::newRow("a line break") << QStringLiteral("Doğru<br>Yanlış") << 2 << true;
    QTest::newRow("shrunk to three lines")
        << QStringLiteral("Dik üçgende hipotenüsün karesi dik kenarların kareleri toplamına "
                          "eşittir ve bu yüzden kenarları 3 ve 4 birim olan dik üçgenin "
                          "hipotenüsü tam olarak 5 birimdir")
        << 3 << true;
    QTest::newRow("cut off") << QStringLiteral("uzun bir cevap ").repeated(60) << 3 << false;
}

void TestCheckCommand::answerPicture()
{
    // The display as the teacher sees it: every line whole inside its band, the letters red and
    // the band no wider than the screen's; framed in red only when the answer is cut off.
    QFETCH(QString, answer);
    QFETCH(int, lines);
    QFETCH(bool, fits);

    const QImage picture = AuthoringPictures::answerPicture(answer);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() <= 1840);
    const AnswerLayout layout = layOutAnswer(answer);
    QCOMPARE(layout.lineCount, lines);
    const int lineHeight = QFontMetrics(answerFont(layout.pixelSize)).lineSpacing();
    QVERIFY2(qAbs(picture.height() - 2 * AnswerBand::Padding - lines * lineHeight) <= lines * 4,
             qPrintable(QStringLiteral("%1 px high").arg(picture.height())));
    const auto isRed = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    bool letters = false;
    for (int y = 4; y < picture.height() - 4 && !letters; ++y) {
        for (int x = 4; x < picture.width() - 4 && !letters; ++x) {
            letters = isRed(x, y);
        }
    }
    QVERIFY(letters);
    QCOMPARE(isRed(0, picture.height() / 2) && isRed(picture.width() / 2, picture.height() - 1),
             !fits);
}

QTEST_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
