/*
 * Reads the book's data.ini through the viewer's own settings class and turns what the viewer
 * would drop, misread or show wrongly into findings. The passes share two results: the list of
 * findings and the book model with its page count, page sizes and groups. The Info pass comes
 * first because it opens the PDF, whose page count and sizes the group and contents passes measure
 * against; without them the tests against the page do not run. Several passes also look at the
 * findings made so far, to avoid telling the author the same thing twice, so their order matters.
 * A broken value is mostly reported and then carried on as the viewer would read it, so that the
 * later checks judge what a reader of the book gets.
 */
#include "check/bookcheck.h"

#include "annotation/mediakind.h"
#include "annotation/pagegroup.h"
#include "base/booksettings.h"
#include "base/outsidefile.h"
#include "base/settingsarray.h"
#include "check/keycheck.h"
#include "check/mediacheck.h"
#include "check/pagelayoutcheck.h"
#include "content/answerlayout.h"
#include "content/bookcontentloader.h"
#include "content/filebutton.h"
#include "content/questionslides.h"
#include "display/pdfdocument.h"
#include "display/pdfhealth.h"
#include "display/pdfpage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

const QString Info = QStringLiteral("Info");
const QString Toc = QStringLiteral("Toc");

// Both sides have to be 0. A region of 0 × 50 is not empty by this rule: readRegion reports it
// further on but still keeps it.
bool isEmptyRegion(const QRectF &rect)
{
    return rect.width() == 0 && rect.height() == 0;
}

// The numbers stand in the order of the settings format's @Rect, so an author can compare the text
// with the file: a rectangle at 10, 20 of 300 × 40 gives "(10 20 300 40)".
QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The page number that the pattern's first capture gives, or -1 when the name does not match.
int pageNumberMatching(const QRegularExpression &pattern, const QString &name)
{
    const QRegularExpressionMatch match = pattern.match(name);
    bool ok = false;
    // ok stays false when nothing matched, and toInt clears it when the digits do not fit an int,
    // so a name such as "Page99999999999" gives -1 just like a name of another form.
    const int page = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? page : -1;
}

// The page that a group name stands for when the viewer looks it up: "Page" and the page index in
// decimal without leading zeros. Any other spelling gives -1.
int exactPageNumber(const QString &name)
{
    static const QRegularExpression exact(QStringLiteral("^Page(0|[1-9][0-9]*)$"));
    return pageNumberMatching(exact, name);
}

// A name that an author meant as a page group, found by the viewer or not: another case, leading
// zeros, spaces. Gives the page number meant, or -1.
int meantPageNumber(const QString &name)
{
    // Accepts whatever exactPageNumber accepts and more: "page 007" and "PAGE_7" both mean 7,
    // while "MyPage7" means no page. A name with an exact number therefore has the same meant
    // number, and checkGroups relies on that.
    static const QRegularExpression nearly(QStringLiteral("^\\s*page[\\s_-]*([0-9]+)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return pageNumberMatching(nearly, name);
}

} // namespace

// The text also serves for matching, since hasFinding and addReaderFindings compare it letter by
// letter. Entry 0 of an array X has to be "X/1" wherever a finding names it.
QString BookCheck::entryName(const QString &array, int index)
{
    // Numbered as in the file, where the settings format counts entries from 1.
    return QStringLiteral("%1/%2").arg(array).arg(index + 1);
}

// The passes here report through this method, which fills in the file name and filters the
// message. A pass that needs to know whether a helper reported something compares the size of the
// findings list before and after the call.
void BookCheck::add(Finding::Severity severity, const QString &code, const QString &group,
                    const QString &entry, const QString &key, const QString &message)
{
    Finding finding;
    finding.severity = severity;
    finding.code = code;
    finding.file = QLatin1String(SettingsFile);
    finding.group = group;
    finding.entry = entry;
    finding.key = key;
    // A value quoted in a message could be the book's password typed in the wrong place: a run of
    // hexadecimal digits as long as half a password never reaches the report.
    static const QRegularExpression secretLike(QStringLiteral("[0-9A-Fa-f]{32,}"));
    // A run of 31 digits stays as it is, while one of 64 becomes a single "…". The rest of the
    // message around it is kept, so the author still learns which value is meant.
    finding.message = QString(message).replace(secretLike, QStringLiteral("…"));
    findings.append(finding);
}

// Matches on group and entry together, whatever the key or severity. The answer covers just the
// findings added up to now, so it depends on which passes have already run.
bool BookCheck::hasFinding(const QString &group, const QString &entry) const
{
    return std::any_of(findings.cbegin(), findings.cend(),
                       [&](const Finding &f) { return f.group == group && f.entry == entry; });
}

void BookCheck::run()
{
    // Both results start afresh, so a second run does not add to the first. The later passes read
    // a negative pageCount as "the PDF's pages are not known".
    findings.clear();
    book = CheckedBook();
    const QFileInfo file(QString::fromLatin1(SettingsFile));
    // Ends with this one finding. Going on without the file would report its names, password and
    // contents as missing one by one and bury the real cause.
    if (!file.isFile() || !file.isReadable()) {
        add(Finding::Error, QStringLiteral("settings-missing"), QString(), QString(), QString(),
            QStringLiteral("data/data.ini yok ya da okunamıyor: kitabın hiçbir sayfası, sorusu ve "
                           "içindekiler tablosu gösterilmez."));
        return;
    }
    // The viewer reads data.ini relative to the current directory, through this one class; its
    // reader also sees the file's bytes: their encoding, their damage and each value as typed.
    BookSettings settings;
    // The order carries data. checkInfo opens the PDF and fills the page count and sizes that
    // checkGroups and checkToc use, checkPictures skips names that checkInfo has reported, and
    // checkGroups fills the group list that is handed to KeyCheck below.
    checkEncoding(settings);
    checkInfo(settings);
    checkPictures(settings);
    checkGroups(settings);
    checkIndices(settings);
    checkToc(settings);
    QStringList pageGroups;
    for (const CheckedGroup &group : qAsConst(book.groups)) {
        pageGroups.append(group.name);
    }
    // The names passed are those of the groups that checkGroups kept, which includes misspelled
    // ones such as "Page007" but not groups that stand for no page.
    KeyCheck::run(this, settings, pageGroups);
    settings.checkAllValues();
    // Comes last because it drops a reader's finding when the same group, entry and key already
    // have one. Run earlier, it would add the reader's general message beside the more exact one
    // of a later pass.
    addReaderFindings(settings);
}

void BookCheck::checkEncoding(const IniReader &ini)
{
    const QByteArray &bytes = ini.bytes();
    // The cast is needed because char may be signed: a byte such as 0xDD would then be negative,
    // count as less than 0x80 and pass for ASCII. An empty file counts as ASCII and gives no
    // finding.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || ini.isUtf8()) {
        return;
    }
    add(Finding::Error, QStringLiteral("encoding-not-utf8"), QString(), QString(), QString(),
        QStringLiteral("data/data.ini geçerli UTF-8 değil ama ASCII dışı baytlar içeriyor "
                       "(örneğin Windows-1254 ile kaydedilmiş): Türkçe harfler yanlış görünür "
                       "(\"İçindekiler\" yerine \"Ýçindekiler\"). Dosyayı UTF-8 olarak kaydedin."));
}

void BookCheck::addReaderFindings(const IniReader &ini)
{
    // One row for each kind of reader finding, found by position. A new kind needs its row at the
    // same place in the table; two kinds may share a code, as "value-unreadable" does.
    struct Kind
    {
        const char *code;
        const char *message;
    };
    // Indexed by IniFinding::Kind.
    static const Kind kinds[] = {
        {"ini-line", "Satır ne bir grup başlığı ne de anahtar=değer; görüntüleyici onu okumaz."},
        {"ini-group-line", "Grup başlığının kapanan ] işareti yok."},
        {"quote-runs-on",
         "Değerin tırnağı kapanmıyor: ayar biçimi değeri sonraki satırlara ve gruplara doğru okur, "
         "onlardaki sorular, perdeler ve içindekiler kaybolur. Tırnağı aynı değerin sonunda "
         "kapatın."},
        {"ini-nul", "Satırda NUL baytları var (bozuk dosya); bu giriş okunmaz."},
        {"value-unreadable", "Değer ayar biçiminde çözülemiyor (kesik ya da bozuk); okunmaz."},
        {"array-size",
         "Dizinin size değeri dosyadaki girişlerden büyük; olmayan girişler okunmaz."},
        {"value-unreadable", "Kalem değeri çözülemiyor."},
        {"number-range",
         "Sayı kabul edilen aralığın dışında (sonlu değil ya da ±1000000'u aşıyor); "
         "görüntüleyici yazılmamış sayar."},
    };
    for (const IniFinding &found : ini.findings()) {
        // The list searched here grows inside the loop, so of two reader findings with the same
        // group, entry and key the first one is kept and the second is dropped.
        const bool covered = std::any_of(findings.cbegin(), findings.cend(), [&](const Finding &f) {
            return f.group == found.group && f.entry == found.entry && f.key == found.key;
        });
        const int kind = int(found.kind);
        // The number of rows is taken from the table itself, so a kind without a row is left out
        // instead of being read past the end.
        if (covered || kind < 0 || kind >= int(sizeof(kinds) / sizeof(kinds[0]))) {
            continue;
        }
        QString message = QString::fromUtf8(kinds[kind].message);
        // A line number of 0 or less means that the reader gave no line, and the message then goes
        // out without the prefix.
        if (found.line > 0) {
            message = QStringLiteral("%1. satır: %2").arg(found.line).arg(message);
        }
        add(Finding::Error, QLatin1String(kinds[kind].code), found.group, found.entry, found.key,
            message);
    }
}

void BookCheck::checkInfo(BookSettings &settings)
{
    // The severity applies to a name that is not written at all. A name that is written but leads
    // to no usable file is an error for each of the three keys.
    struct Name
    {
        const char *key;
        Finding::Severity missing;
        const char *what;
    };
    static const Name names[] = {
        {"pdfName", Finding::Error, "kitabın PDF dosyası: hiçbir sayfa gösterilmez"},
        {"splashName", Finding::Warning, "açılış resmi: açılış penceresi boş kalır"},
        {"iconName", Finding::Warning, "pencere simgesi: pencerenin simgesi olmaz"},
    };
    QString pdfPath;
    settings.beginGroup(Info);
    for (const Name &name : names) {
        const QString key = QLatin1String(name.key);
        // readText returns an empty string both for an empty value and for a list it has just
        // reported. The count tells the two apart; without it a name with an unquoted comma would
        // also be called missing.
        const int before = findings.size();
        const QString value = readText(settings, Info, QString(), key);
        if (findings.size() > before) {
            continue;
        }
        if (value.isEmpty()) {
            add(name.missing, QStringLiteral("info-name-missing"), Info, QString(), key,
                QStringLiteral("%1 yazılmamış (%2).").arg(key, QString::fromUtf8(name.what)));
            continue;
        }
        // The viewer puts the value into "./data/%1" as it stands, and reads it only inside data/.
        QString outside;
        if (OutsideFile::insideData(value, &outside).isEmpty()) {
            add(Finding::Error, QStringLiteral("info-file-outside"), Info, QString(), key,
                QStringLiteral("%1 dosyası data/ klasörünün dışını gösteriyor; görüntüleyici onu "
                               "okumaz (%2). Dosyayı data/ içine koyup yalnızca adını yazın.")
                    .arg(value, QString::fromUtf8(name.what)));
            continue;
        }
        const QString path = QStringLiteral("./data/%1").arg(value);
        // exists() without isFile() tells a folder or a device from a name with nothing behind it.
        // The first gets the reason for the refusal, the second the advice about spelling. Each
        // test ends with continue, so a name gets one finding at most.
        const QFileInfo info(path);
        // A FIFO, a device or a folder under the name is refused by the viewer, with its reason.
        if (info.exists() && !info.isFile()) {
            add(Finding::Error, QStringLiteral("info-file-refused"), Info, QString(), key,
                QStringLiteral("%1 görüntüleyicinin açtığı türden bir dosya değil (%2): %3")
                    .arg(value, QString::fromUtf8(name.what), OutsideFile::refusal(path)));
            continue;
        }
        if (!info.isFile() || !info.isReadable()) {
            add(Finding::Error, QStringLiteral("info-file-missing"), Info, QString(), key,
                QStringLiteral(
                    "%1 dosyası data/ klasöründe yok ya da okunamıyor (%2). Ad, büyük ve "
                    "küçük harfleriyle dosyanın adıyla aynı olmalı.")
                    .arg(value, QString::fromUtf8(name.what)));
            continue;
        }
        // Set only when pdfName has passed the tests above. Otherwise pdfPath stays empty, the
        // document is not opened, and the page count and sizes stay unknown for the later passes.
        if (key == QLatin1String("pdfName")) {
            pdfPath = path;
        }
    }
    settings.endGroup();

    // Read by its full path because the Info group was closed just above; inside the group the
    // same path would be looked up as Info/Info/documentPassword.
    const QString password = settings.value(QStringLiteral("Info/documentPassword")).toString();
    if (password.isEmpty()) {
        add(Finding::Error, QStringLiteral("password-missing"), Info, QString(),
            QStringLiteral("documentPassword"),
            QStringLiteral("Belge parolası (documentPassword) yazılmamış: şifreli PDF açılmaz."));
    } else if (!BookSettings::isValidPassword(password.toLatin1())) {
        // Only the form is described; the value itself never appears in a finding.
        add(Finding::Error, QStringLiteral("password-form"), Info, QString(),
            QStringLiteral("documentPassword"),
            QStringLiteral("Belge parolası 64 karakterlik büyük harfli onaltılık biçimde değil "
                           "(yalnızca 0-9 ve A-F, küçük harf ve boşluk yok): görüntüleyici onu hiç "
                           "kullanmaz ve şifreli PDF açılmaz."));
    }
    // Runs even when the password was reported, because a damaged file, or one that opens without
    // a password, is worth telling in either case.
    if (!pdfPath.isEmpty()) {
        checkDocument(settings, pdfPath);
    }
}

void BookCheck::checkDocument(BookSettings &settings, const QString &pdfPath)
{
    const QString key = QStringLiteral("pdfName");
    // A file cut short or padded is told before the library reads all of it to rebuild it.
    const QString end = PdfHealth::endDamage(pdfPath);
    // endDamage gives a finished sentence for the author, and an empty one when it has nothing to
    // tell. The consequence for the viewer is added to it here.
    if (!end.isEmpty()) {
        add(Finding::Error, QStringLiteral("pdf-damaged"), Info, QString(), key,
            end + QStringLiteral(" Görüntüleyici sayfa göstermez."));
        return;
    }
    PdfDocument &document = PdfDocument::instance();
    // Without any password first: a book that opens so is not protected. Then as the viewer opens it,
    // which leaves the document loaded for the page sizes and the pictures.
    const bool opensWithout = document.load(pdfPath, QByteArray());
    const bool opens = document.load(pdfPath, settings.documentPassword());
    // lastLoadWasLocked speaks of the latest load, the one with the password, so no other load may
    // come between the two lines. It separates a wrong password from a file that cannot be read.
    // Both cases return before the page count is set, which keeps the page range tests quiet.
    if (!opens && document.lastLoadWasLocked()) {
        add(Finding::Error, QStringLiteral("pdf-locked"), Info, QString(), key,
            QStringLiteral("PDF dosyası belge parolasıyla açılmıyor: documentPassword bu dosyanın "
                           "sahip parolası değil. Görüntüleyici sayfa göstermez."));
        return;
    }
    if (!opens) {
        add(Finding::Error, QStringLiteral("pdf-damaged"), Info, QString(), key,
            QStringLiteral("PDF dosyası okunamıyor: bozuk ya da bir PDF dosyası değil. "
                           "Görüntüleyici sayfa göstermez."));
        return;
    }
    // Does not return, unlike the failures above: the document is open, so its page count and
    // sizes are still good for checking the regions and the contents.
    const QString blank = PdfHealth::pageDamage(document, pdfPath);
    if (!blank.isEmpty()) {
        add(Finding::Error, QStringLiteral("pdf-damaged"), Info, QString(), key,
            blank + QStringLiteral(" Görüntüleyici boş sayfalar gösterir."));
    }
    // A warning and not an error, since the viewer shows such a book without trouble. The result
    // comes from the first load, which used an empty password.
    if (opensWithout) {
        add(Finding::Warning, QStringLiteral("pdf-not-encrypted"), Info, QString(), key,
            QStringLiteral("PDF dosyası parolasız da açılıyor: şifrelenmemiş ya da kullanıcı "
                           "parolası boş. Kitap korunmuyor."));
    }
    book.pageCount = document.pageCount();
    for (int i = 0; i < book.pageCount; ++i) {
        const std::unique_ptr<PdfPage> page = document.page(i);
        // A page that cannot be had still gets an entry. Leaving it out would shift the sizes of
        // the pages after it, because pageSizes is read by page number.
        book.pageSizes.append(page ? page->pageSize() : QSizeF());
    }
}

// The key is read relative to the group and array entry that the caller has opened. The group and
// entry arguments only name the place in the finding and do not move the settings there.
QString BookCheck::readText(BookSettings &settings, const QString &group, const QString &entry,
                            const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.type() == QVariant::StringList) {
        add(Finding::Error, QStringLiteral("value-list"), group, entry, key,
            QStringLiteral("Değerde tırnaksız virgül var; ayar biçimi onu bir liste olarak okur ve "
                           "görüntüleyici boş metin görür. Değeri çift tırnak içine alın: "
                           "%1=\"%2\".")
                .arg(key, value.toStringList().join(QLatin1String(", "))));
        return QString();
    }
    return value.toString();
}

// Returns what the viewer would read: 0 for a key that is absent, a list or no number. present
// tells just whether the key is written, so it is also true for a broken value. A caller that has
// to tell a real 0 from a broken value compares the count of findings as well.
double BookCheck::readNumber(BookSettings &settings, const QString &group, const QString &entry,
                             const QString &key, bool whole, bool *present)
{
    *present = settings.contains(key);
    if (!*present) {
        return 0.0;
    }
    const QVariant value = settings.value(key);
    if (value.type() == QVariant::StringList) {
        add(Finding::Error, QStringLiteral("value-list"), group, entry, key,
            QStringLiteral(
                "Sayıda virgül var; ayar biçimi onu bir liste olarak okur ve görüntüleyici "
                "0 görür. Ondalık ayırıcı olarak nokta yazın (1.5)."));
        return 0.0;
    }
    bool ok = false;
    const double number = whole ? value.toInt(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        add(Finding::Error, QStringLiteral("number-invalid"), group, entry, key,
            QStringLiteral("\"%1\" %2 olarak okunamıyor; görüntüleyici 0 okur.")
                .arg(value.toString(),
                     whole ? QStringLiteral("tam sayı") : QStringLiteral("sayı")));
        return 0.0;
    }
    // A whole number beyond the int range is read as its lower 32 bits, without a word.
    const qlonglong wide = value.toString().trimmed().toLongLong(&ok);
    // ok now belongs to the 64-bit reading of the same text. For 4294967297 the int reading gives
    // 1 and wide keeps the full value, so the two differ and the finding names both. The wrapped 1
    // is still returned, being what the viewer works with.
    if (whole && ok && wide != qlonglong(number)) {
        add(Finding::Error, QStringLiteral("number-range"), group, entry, key,
            QStringLiteral("%1 tam sayı aralığının dışında; görüntüleyici onu %2 olarak okur.")
                .arg(wide)
                .arg(qlonglong(number)));
    }
    return number;
}

void BookCheck::checkGroups(BookSettings &settings)
{
    QStringList names = settings.childGroups();
    // Page groups by their page, the way an author reads the book; the rest by name.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Names that stand for no page give -1 and so come first, sorted by text. Page2 comes
        // before Page10, which a plain text sort would turn round. This order is also the order of
        // the findings and of book.groups.
        const int pa = meantPageNumber(a);
        const int pb = meantPageNumber(b);
        return pa != pb ? pa < pb : a < b;
    });
    for (const QString &name : qAsConst(names)) {
        if (name == Info || name == Toc) {
            continue;
        }
        // The two numbers sort the names into three cases. With no meant number the group is no
        // page and its content is not checked. With a meant but no exact number, as in "Page007",
        // the name is reported and the content is still checked. With both, as in "Page7", the
        // number is compared with the book's pages.
        const int exact = exactPageNumber(name);
        const int meant = meantPageNumber(name);
        if (meant < 0) {
            // The test respects case: "OldPage3" gets the message that its questions still become
            // slides, and "oldpage3" the message that the group is not read.
            if (name.contains(QLatin1String("Page"))) {
                add(Finding::Warning, QStringLiteral("group-unknown"), name, QString(), QString(),
                    QStringLiteral("\"%1\" bir sayfanın grubu değil, kitap sayfalarında hiçbir şey "
                                   "göstermez; adında \"Page\" geçtiği için soruları yine de slayt "
                                   "olur.")
                        .arg(name));
            } else {
                add(Finding::Warning, QStringLiteral("group-unknown"), name, QString(), QString(),
                    QStringLiteral("\"%1\" grubunu görüntüleyici okumaz (Info, Toc ve "
                                   "Page0, Page1, … okunur).")
                        .arg(name));
            }
            continue;
        }
        CheckedGroup group;
        group.name = name;
        if (exact < 0) {
            add(Finding::Error, QStringLiteral("group-name"), name, QString(), QString(),
                QStringLiteral("Görüntüleyici bu grubu bulamaz: sayfa grubunun adı tam olarak "
                               "\"Page%1\" olmalı (büyük P, baştaki sıfırlar ve boşluk yok). "
                               "Sayfada hiçbir şey gösterilmez%2.")
                    .arg(meant)
                    .arg(name.contains(QLatin1String("Page"))
                             ? QStringLiteral("; soruları yine de slayt olur")
                             : QString()));
        } else if (book.pageCount >= 0 && exact >= book.pageCount) {
            // Pages count from 0, so in a book of 10 pages Page9 is the last and Page10 ends here.
            // Its content is still checked, but without a page to measure the regions against.
            add(Finding::Error, QStringLiteral("group-no-page"), name, QString(), QString(),
                QStringLiteral("PDF'te %1 numaralı sayfa yok (sayfalar 0 ile %2 arasında "
                               "numaralanır); bu grup hiçbir sayfada gösterilmez.")
                    .arg(exact)
                    .arg(book.pageCount - 1));
        } else {
            // The one place where the page is set. The later checks take a page of 0 or more as
            // proof that the group is found under its exact name, and otherwise leave out what
            // needs a page size.
            group.page = exact;
        }
        // checkGroup reads its keys relative to this group, and every array it opens is closed
        // again before endGroup. The group is appended after that, once its regions and scale are
        // filled in.
        settings.beginGroup(name);
        checkGroup(settings, group);
        settings.endGroup();
        book.groups.append(group);
    }
}

void BookCheck::checkGroup(BookSettings &settings, CheckedGroup &group)
{
    const QString &name = group.name;
    struct ScaleKey
    {
        const char *key;
        bool whole;
        double low;
        double high;
    };
    // The ranges outside which the reader counts a zoom or a resolution as missing.
    static const ScaleKey scaleKeys[] = {{BookKey::ZoomFactor, false, 0.01, 100.0},
                                         {BookKey::DpiX, true, 1.0, 10000.0},
                                         {BookKey::DpiY, true, 1.0, 10000.0}};
    double values[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        const QString key = QLatin1String(scaleKeys[i].key);
        bool present = false;
        const int before = findings.size();
        values[i] = readNumber(settings, name, QString(), key, scaleKeys[i].whole, &present);
        if (findings.size() > before) {
            // A finding from readNumber already explains the value, so it is not reported a second
            // time as missing. Setting it to 0 also covers a number that wrapped round and would
            // otherwise pass as a plausible scale.
            values[i] = 0.0;
        } else if (!present || values[i] == 0.0) {
            add(Finding::Error, QStringLiteral("scale-missing"), name, QString(), key,
                QStringLiteral("%1 %2: görüntüleyici %3 varsayar ve bu sayfadaki düğmeler ile "
                               "perdeler, ölçüldükleri çözünürlük bu değilse yanlış yere düşer.")
                    .arg(key, present ? QStringLiteral("0") : QStringLiteral("yazılmamış"),
                         i == 0 ? QStringLiteral("1")
                                : QStringLiteral("ekranın kendi çözünürlüğünü")));
        } else if (values[i] < scaleKeys[i].low || values[i] > scaleKeys[i].high) {
            // The limits themselves are allowed: a zoomFactor of 0.01 or 100 passes. A dpiX of
            // 20000 is reported and then set to 0, in line with the viewer treating it as not
            // written.
            add(Finding::Error, QStringLiteral("number-range"), name, QString(), key,
                QStringLiteral("%1=%2 kabul edilen aralığın (%3 ile %4) dışında; görüntüleyici "
                               "yazılmamış sayar.")
                    .arg(key)
                    .arg(values[i])
                    .arg(scaleKeys[i].low)
                    .arg(scaleKeys[i].high));
            values[i] = 0.0;
        }
    }
    // Has to be set before the first region is read, because readRegion works out the page's size
    // from these three. If one of them is 0, it leaves out the test against the page.
    group.zoomFactor = values[0];
    group.dpiX = int(values[1]);
    group.dpiY = int(values[2]);

    const QList<int> questions =
        SettingsArray::beginRead(settings, QLatin1String(BookKey::QuestionItem));
    for (const int i : questions) {
        settings.setArrayIndex(i);
        checkQuestion(settings, group, entryName(QLatin1String(BookKey::QuestionItem), i));
    }
    settings.endArray();

    // The two arrays have the same form and differ only in the list they fill. The covers are not
    // part of the comparison with the questions below.
    for (int kind = 0; kind < 2; ++kind) {
        const QString array =
            QLatin1String(kind == 0 ? BookKey::CurtainItem : BookKey::PermanentCurtainItem);
        QList<CheckedRegion> &regions = kind == 0 ? group.curtains : group.covers;
        const QList<int> entries = SettingsArray::beginRead(settings, array);
        for (const int i : entries) {
            settings.setArrayIndex(i);
            CheckedRegion region;
            region.entry = entryName(array, i);
            // Regions that the viewer passes over are not collected, so the comparison below and
            // the layout check work with the regions that count.
            if (readRegion(settings, group, region.entry, &region.rect)) {
                regions.append(region);
            }
        }
        settings.endArray();
    }

    // A curtain shows on the slide of every question region that holds it whole, and on no slide
    // otherwise; on the book page it is shown either way. A curtain clear of every question is
    // one for the page alone; one that reaches into a question without lying inside it was
    // most likely meant for its slide.
    // The comparisons are bounded, so that a hostile file of countless regions cannot hang it.
    qint64 work = 0;
    for (CheckedRegion &curtain : group.curtains) {
        const CheckedQuestion *partly = nullptr;
        bool inQuestion = false;
        // The count runs on over all curtains of the group: 100 curtains and 50 questions take at
        // most 5000 comparisons. Once the limit is reached, the curtains that follow are compared
        // with nothing and get no finding.
        for (int q = 0; q < group.questions.size() && !inQuestion && work < MaxComparisons;
             ++q, ++work) {
            const QRectF &region = group.questions.at(q).region.rect;
            // Take a question at 100, 100 of 400 × 300, which ends at x = 500. A curtain from x =
            // 450 to 490 inside its height is held whole; one from 450 to 550 only touches it and
            // is remembered in partly. If a later question holds that curtain whole, no warning is
            // given.
            inQuestion = region.contains(curtain.rect);
            if (!partly && region.intersects(curtain.rect)) {
                partly = &group.questions.at(q);
            }
        }
        if (!inQuestion && partly) {
            add(Finding::Warning, QStringLiteral("curtain-outside-questions"), name, curtain.entry,
                QLatin1String(BookKey::Rect),
                QStringLiteral("Perde %1, %2 sorusunun (index %3) bölgesine giriyor ama onun "
                               "tümüyle içinde değil: sayfada gösterilir, o sorunun slaytında "
                               "gösterilmez.")
                    .arg(rectText(curtain.rect), partly->region.entry)
                    .arg(partly->index));
        }
    }
    const QSizeF pagePoints = group.page >= 0 && group.page < book.pageSizes.size()
                                  ? book.pageSizes.at(group.page)
                                  : QSizeF();
    // Comes after the questions, curtains and covers are collected, since it is handed the whole
    // group. The size is an invalid QSizeF when the group has no page or the PDF was not loaded.
    PageLayoutCheck(this).checkGroup(group, pagePoints);
}

// Returns false for a rectangle that is absent, unreadable, beyond the number range or 0 × 0, and
// the caller then drops the entry. True does not mean free of findings: a flat, reversed, rounded
// or off-page region is reported and kept. The rectangle may be used only after true.
bool BookCheck::readRegion(BookSettings &settings, const CheckedGroup &group, const QString &entry,
                           QRectF *rect)
{
    const QString key = QLatin1String(BookKey::Rect);
    const QString &name = group.name;
    if (!settings.contains(key)) {
        add(Finding::Error, QStringLiteral("region-empty"), name, entry, key,
            QStringLiteral("rect yazılmamış: görüntüleyici bu girişi boş bölge olarak okur ve yok "
                           "sayar."));
        return false;
    }
    // A key that is absent would give an invalid value too, which is why contains() is asked
    // first. An invalid value here means that the text is written but could not be decoded.
    const QVariant value = settings.value(key);
    if (!value.isValid()) {
        add(Finding::Error, QStringLiteral("value-unreadable"), name, entry, key,
            QStringLiteral("Değer ayar biçiminde çözülemiyor (kesik ya da bozuk); görüntüleyici "
                           "girişi yok sayar. Bölgeyi @Rect(x y genişlik yükseklik) olarak yeniden "
                           "yazın."));
        return false;
    }
    if (value.type() != QVariant::RectF && value.type() != QVariant::Rect) {
        // Numbers typed as 10, 20, 300, 40 arrive as a list, whose toString() would be empty.
        // Joining the parts lets the message quote what the author typed.
        const QString text = value.type() == QVariant::StringList
                                 ? value.toStringList().join(QLatin1String(", "))
                                 : value.toString();
        add(Finding::Error, QStringLiteral("rect-unparsed"), name, entry, key,
            QStringLiteral("\"%1\" bir dikdörtgen olarak okunamıyor; görüntüleyici boş bölge görür "
                           "ve girişi sessizce yok sayar. Elle yazmak için @Rect(x y genişlik "
                           "yükseklik) biçimini kullanın: boşlukla ayrılmış tam sayılar, virgül ve "
                           "@RectF yok.")
                .arg(text));
        return false;
    }
    *rect = value.toRectF();
    const QRectF &r = *rect;
    // The typed text is needed because the decimals are already lost in the value: "@Rect(10.5 20
    // 300 40)" has become (0 20 300 40). The method goes on with that region, since it is the one
    // the viewer shows.
    const QByteArray typed = settings.rawValue(key).trimmed();
    if (value.type() == QVariant::Rect && typed.contains('.')) {
        add(Finding::Error, QStringLiteral("rect-decimal"), name, entry, key,
            QStringLiteral("%1 ondalıklı sayı içeriyor, ama @Rect yalnızca tam sayı alır: "
                           "görüntüleyici ondalıklı her sayıyı 0 okur ve bölge %2 olur. Sayıları "
                           "yuvarlayıp tam sayı yazın.")
                .arg(QString::fromUtf8(typed), rectText(r)));
    }
    // The finite tests cannot be left out, as a comparison with NaN is false and the limits alone
    // would let it through. Nothing beyond this point has to deal with such numbers in its
    // arithmetic.
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width())
        || !std::isfinite(r.height()) || std::abs(r.x()) > 1e6 || std::abs(r.y()) > 1e6
        || std::abs(r.width()) > 1e6 || std::abs(r.height()) > 1e6) {
        add(Finding::Error, QStringLiteral("number-range"), name, entry, key,
            QStringLiteral("Dikdörtgenin sayıları sonlu değil ya da ±1000000'u aşıyor."));
        return false;
    }
    if (isEmptyRegion(r)) {
        add(Finding::Error, QStringLiteral("region-empty"), name, entry, key,
            QStringLiteral(
                "Bölgenin genişliği ve yüksekliği 0: görüntüleyici bu girişi yok sayar."));
        return false;
    }
    // Reported but not returned, because the viewer passes over just the regions with both sides
    // 0. A reversed region goes on with its negative side, and that is why the page tests below
    // use normalized().
    if (r.width() <= 0 || r.height() <= 0) {
        add(Finding::Error, QStringLiteral("region-empty"), name, entry, key,
            QStringLiteral("Bölge %1 boş ya da ters: genişlik ve yükseklik sıfırdan büyük olmalı.")
                .arg(rectText(r)));
    }
    // The page as authored: its size in points at the group's zoom and resolutions.
    if (group.page >= 0 && group.page < book.pageSizes.size() && group.zoomFactor > 0
        && group.dpiX > 0 && group.dpiY > 0) {
        const QSizeF points = book.pageSizes.at(group.page);
        // There are 72 points to an inch. A page of 612 × 792 points at zoomFactor 2 and 96 dpi
        // measures 612 × 2 × 96 / 72 = 1632 by 2112 units.
        const QRectF page(0, 0, points.width() * group.zoomFactor * group.dpiX / 72.0,
                          points.height() * group.zoomFactor * group.dpiY / 72.0);
        // A region that lies mostly off its page was almost surely measured on a picture of
        // another zoom or resolution than the group states.
        const QRectF inside = page & r.normalized();
        const double whole = r.width() * r.height();
        const double kept = inside.isValid() ? inside.width() * inside.height() : 0.0;
        // On a page 1632 units wide, a region at x = 1500 of 400 × 100 keeps 132 × 100 = 13200 of
        // its 40000 units, less than half, and is an error. With a width of 200 it keeps 13200 of
        // 20000 and gets the warning below. When whole is 0 or negative, as with a flat region,
        // the first test alone decides.
        if (!page.intersects(r.normalized()) || (whole > 0 && kept < whole / 2)) {
            add(Finding::Error, QStringLiteral("region-outside"), name, entry, key,
                QStringLiteral("Bölge %1 %2 sayfanın dışında; sayfa bu ölçekte %3 × %4 birim "
                               "(zoomFactor × dpi ile ölçülmüş sayfa resmi). Bölge büyük "
                               "olasılıkla başka bir zoomFactor ya da dpi ile ölçülmüş: "
                               "gruptaki zoomFactor=%5, dpiX=%6, dpiY=%7 değerlerini, bölgenin "
                               "ölçüldüğü resminkilerle karşılaştırın.")
                    .arg(rectText(r), page.intersects(r.normalized())
                                          ? QStringLiteral("yarısından çoğuyla")
                                          : QStringLiteral("tümüyle"))
                    .arg(qRound(page.width()))
                    .arg(qRound(page.height()))
                    .arg(group.zoomFactor)
                    .arg(group.dpiX)
                    .arg(group.dpiY));
        } else if (!page.contains(r.normalized())) {
            add(Finding::Warning, QStringLiteral("region-outside"), name, entry, key,
                QStringLiteral("Bölge %1 sayfanın dışına taşıyor; sayfa bu ölçekte %2 × %3 birim.")
                    .arg(rectText(r))
                    .arg(qRound(page.width()))
                    .arg(qRound(page.height())));
        }
    }
    return true;
}

// Expects the group and the array entry to be open in settings. The question is built up key by
// key and joins the group only at the end, so an entry with a bad region still gets its findings
// for the other keys.
void BookCheck::checkQuestion(BookSettings &settings, CheckedGroup &group, const QString &entry)
{
    const QString &name = group.name;
    CheckedQuestion question;
    question.region.entry = entry;
    bool present = false;
    question.index =
        int(readNumber(settings, name, entry, QLatin1String(BookKey::Index), true, &present));
    if (!present) {
        add(Finding::Error, QStringLiteral("index-missing"), name, entry,
            QLatin1String(BookKey::Index),
            QStringLiteral("index yazılmamış: görüntüleyici 0 okur."));
    }
    const int area =
        int(readNumber(settings, name, entry, QLatin1String(BookKey::Area), true, &present));
    question.area = area;
    // 2 is the value written for a row above; any other value also puts the row there, but
    // is more likely a slip for 0 or 1.
    if (present && area != 0 && area != 1 && area != 2) {
        // An area that is not written gives no warning, though it reads as 0, because present has
        // to be true as well.
        add(Finding::Warning, QStringLiteral("area-above"), name, entry,
            QLatin1String(BookKey::Area),
            QStringLiteral("area=%1: düğmeler bölgenin üstüne dizilir (0 solunda, 1 sağında, 2 ve "
                           "başka her değer üstünde). Üstü isteniyorsa area=2 yazın.")
                .arg(area));
    }
    const int pageNumber =
        int(readNumber(settings, name, entry, QLatin1String(BookKey::PageNumber), true, &present));
    question.pageNumber = pageNumber;
    // A group whose page was not set, through its spelling or because the book has no such page,
    // is measured by the number its name means: the questions of "Page007" are expected to say 7.
    const int groupPage = group.page >= 0 ? group.page : meantPageNumber(name);
    // The presence test is not idle on the first page: there a missing pageNumber reads as 0 and
    // would equal the group's page, yet it is still reported.
    if (!present || pageNumber != groupPage) {
        add(Finding::Error, QStringLiteral("pagenumber-mismatch"), name, entry,
            QLatin1String(BookKey::PageNumber),
            QStringLiteral("pageNumber %1, grubu ise %2. sayfa: soru %2. sayfada gösterilir ama "
                           "slaytı %3. sayfadan kesilir. pageNumber=%2 yazın.")
                .arg(present ? QString::number(pageNumber) : QStringLiteral("yazılmamış"))
                .arg(groupPage)
                .arg(pageNumber));
    }
    // The key's presence counts, not its text, so an empty answer still adds a button. buttons and
    // chain grow together here and below, which gives one chain entry for each button.
    if (settings.contains(QLatin1String(BookKey::Answer))) {
        question.answer = readText(settings, name, entry, QLatin1String(BookKey::Answer));
        checkAnswer(name, entry, question.answer);
        ++question.buttons;
        question.chain.append(CheckedQuestion::AnswerTick);
    }
    // The kind is also the position in BookKey::Links, so the two have to stay in the same order.
    // The chain gets the links in the order of the kinds, after the answer, however the file
    // orders them.
    for (int kind = 0; kind < Media::Count; ++kind) {
        if (settings.contains(QLatin1String(BookKey::Links[kind]))) {
            checkLink(settings, name, entry, kind);
            ++question.buttons;
            question.chain.append(kind);
        }
    }
    // Without a usable region the question is left out of the group. The curtains are then not
    // compared with it, and the layout check does not see it.
    if (!readRegion(settings, group, entry, &question.region.rect)) {
        return;
    }
    group.questions.append(question);
}

void BookCheck::checkLink(BookSettings &settings, const QString &group, const QString &entry,
                          int kind)
{
    const QString key = QLatin1String(BookKey::Links[kind]);
    const QString value = readText(settings, group, entry, key);
    if (value.trimmed().isEmpty()) {
        add(Finding::Error, QStringLiteral("link-empty"), group, entry, key,
            QStringLiteral("%1 boş: düğmesi gösterilir ama hiçbir şey açmaz.").arg(key));
        return;
    }
    // The address the viewer makes of the value, and the viewer's own rule for opening it.
    const QUrl url = BookContentLoader::linkUrl(kind, value);
    // Two kinds hold a web address and the others name a file. This decides which message a
    // refused link gets and which tests follow: the address is judged by its form alone, without a
    // connection, while the file has to exist.
    const bool address = kind == Media::Youtube || kind == Media::Url;
    if (!FileButton::mayOpen(url)) {
        if (address) {
            add(Finding::Error, QStringLiteral("url-refused"), group, entry, key,
                QStringLiteral("\"%1\" açılmaz: görüntüleyici yalnızca http ve https adreslerini "
                               "açar (adres şemasızsa https okunur).")
                    .arg(value));
        } else {
            add(Finding::Error, QStringLiteral("link-outside"), group, entry, key,
                QStringLiteral("\"%1\" data/ klasörünün dışına çıkıyor; görüntüleyici açmaz. "
                               "Dosyayı data/ içine koyup adını oraya göre yazın.")
                    .arg(value));
        }
        return;
    }
    if (address) {
        // The host is tested too, because a URL can be valid in form and still name no host.
        if (!url.isValid() || url.host().isEmpty()) {
            add(Finding::Error, QStringLiteral("url-invalid"), group, entry, key,
                QStringLiteral("\"%1\" bir web adresi olarak okunamıyor.").arg(value));
        }
        return;
    }
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile()) {
        add(Finding::Error, QStringLiteral("link-missing"), group, entry, key,
            QStringLiteral("data/%1 yok: düğmesi gösterilir ama açılmaz. Ad, büyük ve küçük "
                           "harfleriyle dosyanın adıyla aynı olmalı.")
                .arg(value));
        return;
    }
    // An empty text means that nothing was found. It is asked last, when the file is known to
    // exist, and gives only a warning.
    const QString notShown = MediaCheck::problem(kind, info.filePath());
    if (!notShown.isEmpty()) {
        add(Finding::Warning, QStringLiteral("media-not-shown"), group, entry, key, notShown);
    }
}

void BookCheck::checkIndices(BookSettings &settings)
{
    // The slides in the viewer's order: by index, equal ones in the file's order.
    const QVector<QuestionSlides::Entry> slides = QuestionSlides::read(settings);
    PageLayoutCheck(this).checkOrder(slides);
    const QString question = QLatin1String(BookKey::QuestionItem);
    // Holds pointers into slides, so the vector must not be changed or go away while the map is in
    // use.
    QMap<int, const QuestionSlides::Entry *> first;
    for (const QuestionSlides::Entry &slide : slides) {
        // repeat is 1 for the first slide of an index and 2 or more for the next ones. For the
        // indices 0, 1, 1 the third slide has repeat 2 and is reported, with the place of the
        // first use looked up in the map.
        if (slide.repeat < 2) {
            first.insert(slide.index, &slide);
            continue;
        }
        const QuestionSlides::Entry *original = first.value(slide.index);
        add(Finding::Error, QStringLiteral("index-repeat"), slide.group,
            entryName(question, slide.entry), QLatin1String(BookKey::Index),
            QStringLiteral("index %1 %2. kez kullanılmış (ilki [%3] %4). Görüntüleyici bu soruya "
                           "kendi slaytını verir ve slayttaki çizimleri presentation.ini'de "
                           "\"%5\" grubunda saklar; soruları 0, 1, 2, … diye tekrarsız "
                           "numaralayın.")
                .arg(slide.index)
                .arg(slide.repeat)
                .arg(original ? original->group : QString(),
                     original ? entryName(question, original->entry) : QString(),
                     QuestionSlides::groupName(slide.index, slide.repeat)));
    }
    // Repeated indices count as well, because each has a slide of its own. Three slides with 0, 1
    // and 5 should carry 0 to 2: 2 is listed as missing and 5 is reported as outside the range.
    const int count = slides.size();
    QStringList missing;
    for (int i = 0; i < count; ++i) {
        if (!first.contains(i)) {
            missing.append(QString::number(i));
        }
    }
    // Ten numbers are enough to show the pattern. Without the cut, a book with a wrongly numbered
    // chapter could fill the message with hundreds of them.
    if (missing.size() > 10) {
        missing = missing.mid(0, 10) << QStringLiteral("…");
    }
    // A missing number needs no finding of its own. If no index repeats and none lies outside 0 to
    // count - 1, then each number in that range is used once, so a gap always comes with one of
    // the two findings.
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        if (it.key() >= 0 && it.key() < count) {
            continue;
        }
        add(Finding::Error, QStringLiteral("index-gap"), it.value()->group,
            entryName(question, it.value()->entry), QLatin1String(BookKey::Index),
            QStringLiteral("index %1, kitaptaki %2 soru için 0 ile %3 arasındaki numaraların "
                           "dışında: numaralar boşluksuz olmalı%4. Slaytlar arasında sayfa "
                           "çevirirken sıra bozulur.")
                .arg(it.key())
                .arg(count)
                .arg(count - 1)
                .arg(missing.isEmpty()
                         ? QString()
                         : QStringLiteral(" (eksik: %1)").arg(missing.join(QLatin1String(", ")))));
    }
}

void BookCheck::checkToc(BookSettings &settings)
{
    bool present = false;
    // The size is read as an ordinary key, and the group is closed again before the same name is
    // opened as an array below. Reading it here lets a broken size be reported like other numbers.
    settings.beginGroup(Toc);
    const int size =
        int(readNumber(settings, Toc, QString(), QStringLiteral("size"), true, &present));
    settings.endGroup();
    const QList<int> entries = SettingsArray::beginRead(settings, Toc);
    // Entries numbered past the size are never read.
    const QStringList numbered = settings.childGroups();
    QList<int> beyond;
    for (const QString &group : numbered) {
        bool ok = false;
        const int number = group.toInt(&ok);
        // With size=3 and entries numbered 1 to 5, this collects 4 and 5. A missing or negative
        // size counts as 0, so each numbered entry from 1 up then lies beyond it. Names that are
        // no numbers are skipped.
        if (ok && number > qMax(size, 0)) {
            beyond.append(number);
        }
    }
    for (const int i : entries) {
        settings.setArrayIndex(i);
        // The table of contents is a top-level array: its entries are the group's own numbers.
        const QString entry = QString::number(i + 1);
        bool hasPage = false;
        const int page =
            int(readNumber(settings, Toc, entry, QStringLiteral("pageNumber"), true, &hasPage));
        if (!hasPage) {
            // Pages count from 0, so a missing pageNumber, read as 0, is a valid page and the
            // range test would not notice it. This branch has to come first.
            add(Finding::Error, QStringLiteral("toc-page-missing"), Toc, entry,
                QStringLiteral("pageNumber"),
                QStringLiteral("pageNumber yazılmamış: bu içindekiler girişi ilk sayfaya gider."));
        } else if (page < 0 || (book.pageCount >= 0 && page >= book.pageCount)) {
            add(Finding::Error, QStringLiteral("toc-page-outside"), Toc, entry,
                QStringLiteral("pageNumber"),
                QStringLiteral("pageNumber=%1 kitabın dışında (sayfalar 0 ile %2 arasında); "
                               "bu giriş hiçbir sayfaya gitmez.")
                    .arg(page)
                    .arg(book.pageCount - 1));
        }
        // readText returns empty for a list too, but has reported it by then. The second condition
        // keeps an entry with an unquoted comma from also being called empty.
        if (readText(settings, Toc, entry, QStringLiteral("text")).trimmed().isEmpty()
            && settings.value(QStringLiteral("text")).type() != QVariant::StringList) {
            add(Finding::Error, QStringLiteral("toc-text-empty"), Toc, entry,
                QStringLiteral("text"),
                QStringLiteral("Metni boş: içindekilerde yazısız bir kutu görünür."));
        }
    }
    settings.endArray();
    if (present && size > entries.size()) {
        add(Finding::Error, QStringLiteral("toc-size"), Toc, QString(), QStringLiteral("size"),
            QStringLiteral("size=%1 ama dosyada %2 giriş var; eksik girişler gösterilmez.")
                .arg(size)
                .arg(entries.size()));
    }
    if (!beyond.isEmpty()) {
        // The group names come as text, in which "10" may stand before "9". Sorting them as
        // numbers makes first() the lowest entry that is cut off.
        std::sort(beyond.begin(), beyond.end());
        add(Finding::Error, QStringLiteral("toc-size"), Toc, QString(), QStringLiteral("size"),
            QStringLiteral(
                "size=%1 ama %2 numaralı girişler de var; size değerinden sonraki girişler "
                "okunmaz.")
                .arg(qMax(size, 0))
                .arg(beyond.first()));
    }
    if (entries.isEmpty()) {
        add(Finding::Warning, QStringLiteral("toc-empty"), Toc, QString(), QString(),
            QStringLiteral("İçindekiler tablosunda hiç giriş yok."));
    }
}

void BookCheck::checkPictures(BookSettings &settings)
{
    struct Picture
    {
        const char *key;
        const char *what;
    };
    static const Picture pictures[] = {
        {InfoKey::SplashName, "açılış penceresi boş kalır"},
        {InfoKey::IconName, "pencerenin simgesi olmaz"},
    };
    // The largest picture side and file the viewer decodes for them.
    const QSize maxPixels(8192, 8192);
    // The product is worked out as an int before it is widened, and 33554432 fits. A limit of 2
    // GiB or more written in this way would need a 64-bit factor.
    const qint64 maxBytes = 32 * 1024 * 1024;
    const QString info = QLatin1String(InfoKey::Group);
    for (const Picture &picture : pictures) {
        const QString key = QLatin1String(picture.key);
        // A name already reported (missing, naming no file, leading out of data/) is not opened.
        const bool reported =
            std::any_of(findings.cbegin(), findings.cend(),
                        [&](const Finding &f) { return f.group == info && f.key == key; });
        const QVariant value = settings.value(info + QLatin1Char('/') + key);
        // Skipped without a word, because checkInfo, which has to run first, has already reported
        // a list or an empty name.
        if (reported || value.type() == QVariant::StringList || value.toString().isEmpty()) {
            continue;
        }
        const QString path = QStringLiteral("./data/%1").arg(value.toString());
        QString reason;
        const QImage image = OutsideFile::readImage(path, maxBytes, maxPixels, &reason);
        if (image.isNull()) {
            add(Finding::Error, QStringLiteral("info-image-unreadable"), info, QString(), key,
                QStringLiteral("%1 bir resim olarak açılamıyor (%2): %3 PNG ya da JPEG bir resim "
                               "kaydedin.")
                    .arg(value.toString(), QString::fromUtf8(picture.what), reason));
            continue;
        }
        // Each side is compared on its own and the limit itself is allowed, so a narrow picture
        // can be reported for its height alone. The icon is not held to this size.
        if (key == QLatin1String(InfoKey::SplashName)
            && (image.width() > SplashMaxWidth || image.height() > SplashMaxHeight)) {
            add(Finding::Warning, QStringLiteral("splash-too-large"), info, QString(), key,
                QStringLiteral("Açılış resmi %1 × %2 piksel, 1920 × 1080'den büyük: küçük "
                               "ekranlarda taşar ve açılışı yavaşlatır. En çok 1920 × 1080 "
                               "piksel olsun.")
                    .arg(image.width())
                    .arg(image.height()));
        }
    }
}

void BookCheck::checkAnswer(const QString &group, const QString &entry, const QString &answer)
{
    const QString key = QLatin1String(BookKey::Answer);
    // Three lines of half-size letters hold a few hundred letters; a text far beyond that is not
    // laid out at all, so a damaged value of megabytes costs nothing.
    const bool huge = answer.size() > MaxAnswerLength;
    const AnswerLayout layout = huge ? AnswerLayout() : layOutAnswer(answer);
    // huge has to be tested first: for such a text the layout is just a default object that says
    // nothing about the answer. Both cases end in the same finding, as a text of that length is
    // taken not to fit.
    if (huge || !layout.fits) {
        add(Finding::Error, QStringLiteral("answer-too-long"), group, entry, key,
            QStringLiteral("Cevap en küçük harf boyunda (%1 piksel) bile %2 satıra sığmıyor: "
                           "ekranda sonu \"…\" ile kesilir. Cevabı kısaltın.")
                .arg(AnswerBand::SmallestPixelSize)
                .arg(AnswerBand::MaximumLines));
    } else if (layout.shrunk) {
        // Reached only when the answer fits, so pixelSize is the size at which it is really shown,
        // and the author can decide whether that is still large enough.
        add(Finding::Warning, QStringLiteral("answer-shrunk"), group, entry, key,
            QStringLiteral("Cevap tam boyda (%1 piksel) %2 satıra sığmıyor; harfleri %3 piksele "
                           "küçültülerek gösterilir. Daha kısa bir cevap tam boyda görünür.")
                .arg(AnswerBand::FullPixelSize)
                .arg(AnswerBand::MaximumLines)
                .arg(layout.pixelSize));
    }
}
