// The printed judging sheet: portrait judging sheets and landscape training
// sheets written to PDF files and read back with poppler's tools (pages,
// orientation, texts), the millimetre geometry on a preview image, the
// print job's one printer and dialog, and the results of the three juries.

#include "DebugCapture.h"
#include "../common/ManualClock.h"
#include "AddressDB.h"
#include "Club.h"
#include "FixedText.h"
#include "LumoPrompt.h"
#include "ReglementDB.h"
#include "RulebookFixture.h"
#include "Wertungsbogen.h"
#include "printfixture.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
// A judgement record as the results database would hand it out.
Wertung_t *judgement(int jury, int wbId, int wettId, qint32 timeStamp)
{
    auto *w = new Wertung_t;
    std::memset(w, 0, sizeof *w);
    w->WbID = wbId;
    w->WettID = wettId;
    w->Startnummer = 117;
    w->timeStamp = timeStamp;
    w->State = StateFinal;
    w->Gericht = jury;
    return w;
}

void addTactical(Wertung_t *w, int slot, int points)
{
    for (TaktischWertung &t : w->Taktisch) {
        if (t.count == 0) {
            t.exercise = quint8(slot);
            t.count = 1;
            t.points = points;
            return;
        }
    }
}

QString tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(tool(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Width and height of the first page in points.
QSizeF pdfPageSize(const QString &path)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                          .match(tool(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The text of one page (0: all), in reading order.
QString pdfText(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << QStringLiteral("-layout") << path << QStringLiteral("-");
    return tool(QStringLiteral("pdftotext"), args);
}

// The first page as a PNG in the test's working directory, to look at.
void keepPicture(const QString &pdf, const QString &name)
{
    const QString prefix = QDir(QDir::currentPath()).filePath(name);
    tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), pdf, prefix});
    qInfo("page picture: %s.png", qPrintable(prefix));
}

// A sheet whose page painter can be driven on a plain image.
class PreviewSheet : public Wertungsbogen {
public:
    using Wertungsbogen::Wertungsbogen;
    void paintOn(QPainter *p, const QRect &rect)
    {
        m_painter = p;
        paintPage(rect);
        m_painter = nullptr;
    }
};

int darkInRow(const QImage &image, int y, int from, int to)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        n += qGray(image.pixel(x, y)) < 128;
    return n;
}
} // namespace

class TestWertungsbogenDruck : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    AddressDB m_db;
    ReglementDB m_sample; // rules after 2007
    ReglementDB m_old;    // rules up to 2007
    ManualClock m_clock{QDateTime(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()};
    Competition m_pokal;
    int m_anna = 0;
    int m_ben = 0;
    int m_fileCount = 0;

    QString makeRulebook(const QString &version, const QStringList &statements)
    {
        return writeRulebook(m_dir.filePath(QStringLiteral("rules%1.ldb").arg(++m_fileCount)), version, statements);
    }

    // Anna's single start with four exercises of the sample rule book.
    Starter_t annasStarter() const
    {
        Starter_t s{};
        s.ID = 7;
        s.Verein = 1;
        putFixedText(s.WbName, QStringLiteral("Anna Maier"));
        s.s[0] = m_anna;
        s.gender = 2;
        s.Diszi = 1;
        s.AK = 6;
        s.Startnummer = 117;
        s.aufgestellt = 1210;
        std::strcpy(s.u[0], "1101a");
        std::strcpy(s.u[1], "1102a");
        std::strcpy(s.u[2], "1205c");
        std::strcpy(s.u[3], "1301a");
        return s;
    }

    QString printTo(Wertungsbogen &sheet, QPageLayout::Orientation orientation, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        QPainter painter;
        if (!painter.begin(&printer))
            return QString();
        int page = 0;
        sheet.print(&painter, &page);
        painter.end();
        return path;
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { Wertungsbogen::setClock(nullptr); }
    void cleanup() { LumoPrompt::setHandler(LumoPrompt::Handler()); }
    void judgingSheet_data();
    void judgingSheet();
    void juries_data();
    void juries();
    void blankForm_data();
    void blankForm();
    void geometry_data();
    void geometry();
    void trainingSheets();
    void oneDialogPerJob();
    void dialogRejected();
    void sheetNameWithinItsField();
};

void TestWertungsbogenDruck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *t : {"pdfinfo", "pdftotext", "pdftoppm"})
        QVERIFY2(
            !QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty(),
            qPrintable(QStringLiteral("%1 missing: the package poppler-utils reads the printed sheets back").arg(t)));
    Wertungsbogen::setClock(&m_clock);
    QVERIFY2(m_db.open(m_dir.filePath("adressen.ldb")), qPrintable(m_db.lastError()));
    Club nord;
    nord.setName(QStringLiteral("RV Nord"));
    nord.Verband = QStringLiteral("HRV");
    QCOMPARE(m_db.insertVerein(nord), 1);
    Athlete a;
    a.Verein = 1;
    a.setVorname(QStringLiteral("Anna"));
    a.setNachname(QStringLiteral("Maier"));
    a.gender = 2;
    a.birthday = QDate(1998, 3, 14);
    a.setNation(QStringLiteral("GER"));
    a.Lizense = QStringLiteral("10012345678");
    a.attributes = Athlete::RoleAthlete;
    m_anna = a.insert(&m_db);
    a.setVorname(QStringLiteral("Ben"));
    a.setNachname(QStringLiteral("Kurz"));
    a.gender = 1;
    a.Lizense = QStringLiteral("10087654321");
    m_ben = a.insert(&m_db);
    QVERIFY(m_anna > 0 && m_ben > 0);

    QVERIFY2(m_sample.open(QStringLiteral(QUARN_SAMPLE_DIR "/DE/Reglement.ldb"), true),
             qPrintable(m_sample.lastError()));
    QVERIFY(m_sample.hasValidYear());
    const QString oldPath =
        makeRulebook(QStringLiteral("01.01.2006"),
                     {QStringLiteral("CREATE TABLE uebungen (Nr TEXT, Text TEXT, Ziffer REAL);"),
                      QStringLiteral("INSERT INTO uebungen VALUES ('1101a', 'Reitsitz freihändig', 0.6);"),
                      QStringLiteral("INSERT INTO uebungen VALUES ('1102a', 'Damensitz freihändig', 1.2);")});
    QVERIFY(!oldPath.isEmpty());
    QVERIFY2(m_old.open(oldPath, true), qPrintable(m_old.lastError()));
    QVERIFY(!m_old.hasValidYear());

    m_pokal.Datum = QDate(2024, 5, 11);
    m_pokal.Ort = QStringLiteral("Erfurt");
    m_pokal.Veranstalter = QStringLiteral("KV Mitte");
    m_pokal.Name = QStringLiteral("Frühjahrspokal");
}

void TestWertungsbogenDruck::judgingSheet_data()
{
    // The tactical entry of exercise 2 is printed by its exercise, whatever
    // its count holds.
    QTest::addColumn<int>("tacticalCount");
    QTest::newRow("tactical entry counted") << 1;
    QTest::newRow("tactical entry without count") << 0;
}

void TestWertungsbogenDruck::judgingSheet()
{
    QFETCH(int, tacticalCount);
    Starter_t s = annasStarter();
    s.Bestleistung = 15234;
    s.PbDatum = qint32(QDateTime(QDate(2023, 9, 2), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    WertungList list;
    list.ownsElements = true;
    Wertung_t *w = judgement(1, 7, 0, qint32(QDateTime(QDate(2024, 6, 1), QTime(14, 5)).toSecsSinceEpoch()));
    std::strcpy(w->Ansager, "Petra Ruf");
    std::strcpy(w->Obmann, "Olaf Berg");
    w->AbzugAusf = 150;
    w->AbzugSchw = 20;
    w->Uebung[0].X = 3; // exercise 1
    w->Uebung[1].O = 1; // exercise 2
    w->Uebung[1].P = 50;
    addTactical(w, 2, 100);
    w->Taktisch[0].count = quint8(tacticalCount);
    list.append(w);
    Wertungsbogen sheet(&m_db, &s, &m_sample, &m_pokal);
    sheet.setWertungen(list);

    const QString pdf = printTo(sheet, QPageLayout::Portrait, "judging.pdf");
    QCOMPARE(pdfPages(pdf), 1);
    const QSizeF size = pdfPageSize(pdf);
    QVERIFY(size.width() < size.height());
    keepPicture(pdf, "wertungsbogen_portrait");
    const QString text = pdfText(pdf);
    const QStringList expected{"WERTUNGSBOGEN", "für Kunstradsport-Wettbewerbe", "10012345678", "Anna Maier", "1998",
                               "RV Nord", "HRV",
                               // A judgement outside a results database is a training.
                               "Training", "152,34", "02.09.2023", "Startnummer", "117",
                               // The exercises with their rule-book texts and values.
                               "1101a", "Reitsitz freihändig", "0,6", "1205c", "Steigerfahrt rückwärts", "4,8",
                               QString::asprintf("%08X", quint32(s.Prufsumme)),
                               // Tactical points of exercise 2 and its P value: 50 % of 1,2 + 1,00.
                               "1,00", "1,10", "Petra Ruf", "Olaf Berg",
                               // Difficulty points, tactical points, total, deductions, result.
                               "12,10", "13,10", "1,70", "11,40",
                               // X marks: 3 x 0,20; O marks: 1 x 2,00.
                               "0,60", "2,00", m_sample.getVersion(), "Fenko2008 V4.4.7.3", "15.06.2024"};
    for (const QString &t : expected)
        QVERIFY2(text.contains(t), qPrintable(t + " missing in:\n" + text));
    // The exercise list ends with the four codes of the sheet: no row for
    // an exercise beyond them.
    QVERIFY(!text.contains("1302a"));
    // The list was printed and consumed; the records stay the caller's.
    QVERIFY(sheet.getWertungen().isEmpty());
    QCOMPARE(list.size(), 1);
}

void TestWertungsbogenDruck::juries_data()
{
    QTest::addColumn<bool>("validYear");
    QTest::addColumn<QStringList>("texts");
    // Jury 1: 1,00 tactical, 1,70 deducted; jury 2: 0,50 tactical, 2,00
    // deducted; jury 3: 1,00 deducted; submitted 12,10. Every jury follows
    // the same rule: tactical points count only under rules after 2007.
    QTest::newRow("rules after 2007") << true << QStringList{"11,40", "10,60", "11,10", "33,10", "11,03"};
    QTest::newRow("rules up to 2007") << false << QStringList{"10,40", "10,10", "11,10", "31,60", "10,53"};
}

void TestWertungsbogenDruck::juries()
{
    QFETCH(bool, validYear);
    QFETCH(QStringList, texts);
    Starter_t s = annasStarter();
    WertungList list;
    list.ownsElements = true;
    const qint32 at = qint32(QDateTime(QDate(2024, 6, 1), QTime(14, 5)).toSecsSinceEpoch());
    Wertung_t *w1 = judgement(1, 7, 3, at);
    w1->AbzugSchw = 20;
    w1->AbzugAusf = 150;
    addTactical(w1, 2, 100);
    Wertung_t *w2 = judgement(2, 7, 3, at);
    w2->AbzugAusf = 200;
    addTactical(w2, 3, 50);
    Wertung_t *w3 = judgement(3, 7, 3, at);
    w3->AbzugSchw = 10;
    w3->AbzugAusf = 90;
    list << w1 << w2 << w3;
    Wertungsbogen sheet(&m_db, &s, validYear ? &m_sample : &m_old, &m_pokal);
    sheet.setWertungen(list);
    const QString pdf = printTo(sheet, QPageLayout::Portrait, QStringLiteral("juries%1.pdf").arg(validYear));
    // One page per judgement of a portrait job; the first carries the
    // results of all three juries and their mean.
    QCOMPARE(pdfPages(pdf), 3);
    const QString first = pdfText(pdf, 1);
    for (const QString &t : texts)
        QVERIFY2(first.contains(t), qPrintable(t + " missing in:\n" + first));
    if (!validYear) {
        keepPicture(pdf, "wertungsbogen_old_rules");
        QVERIFY(first.contains(" + Grundpunktzahl:"));
        QVERIFY(first.contains("200,00"));
    }
    // The second page starts with jury 2: no jury follows it as jury 2.
    const QString second = pdfText(pdf, 2);
    QVERIFY(!second.contains(texts.at(3)));
}

void TestWertungsbogenDruck::blankForm_data()
{
    QTest::addColumn<bool>("withDb");
    QTest::addColumn<bool>("withRules");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("no rule book, no database")
        << false << false
        << QStringList{"KEIN Reglement !!!", "Ausführung", "Zeichen", " + Grundpunktzahl:", "200,00", "Übungstext"}
        << QStringList{"Takt-", "Reitsitz", "1101a", "RV Nord", "Anna Maier"};
    QTest::newRow("rule book and database")
        << true << true << QStringList{"Takt-", "Reitsitz freihändig", "1101a", "RV Nord", "Anna Maier", "Zeichen"}
        << QStringList{"KEIN Reglement", "Grundpunktzahl", "Training"};
}

void TestWertungsbogenDruck::blankForm()
{
    QFETCH(bool, withDb);
    QFETCH(bool, withRules);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Starter_t s = annasStarter();
    Wertungsbogen sheet(withDb ? &m_db : nullptr, &s, withRules ? &m_sample : nullptr, &m_pokal);
    const QString pdf = printTo(sheet, QPageLayout::Portrait, QStringLiteral("blank%1.pdf").arg(withRules));
    // Without judgements: exactly one page, the form to fill in by hand.
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    for (const QString &t : present)
        QVERIFY2(text.contains(t), qPrintable(t + " missing in:\n" + text));
    for (const QString &t : absent)
        QVERIFY2(!text.contains(t), qPrintable(t + " unexpected in:\n" + text));
    QVERIFY(text.contains(m_pokal.Name));
    if (withRules)
        keepPicture(pdf, "wertungsbogen_blank");
}

void TestWertungsbogenDruck::geometry_data()
{
    QTest::addColumn<bool>("validYear");
    QTest::addColumn<int>("underHeader");
    // The debug line of every body row: the first, exercise 1 and the last.
    QTest::addColumn<QStringList>("rowLines");
    // 179 mm of table at 10 px/mm: 33 rows of 54 px and a header of 62 px,
    // or 29 rows of 61 px and a header of 82 px.
    QTest::newRow("rules after 2007") << true << 515 + 62
                                      << QStringList{"i=0 idx=-1 valid=0", "i=1 idx=0 valid=1", "i=31 idx=30 valid=0"};
    QTest::newRow("rules up to 2007") << false << 515 + 82
                                      << QStringList{"i=1 idx=0 valid=1", "i=1 idx=0 valid=1", "i=28 idx=27 valid=0"};
}

void TestWertungsbogenDruck::geometry()
{
    QFETCH(bool, validYear);
    QFETCH(int, underHeader);
    QFETCH(QStringList, rowLines);
    // A 180 mm x 270 mm viewport at 10 pixels per millimetre.
    QImage image(1800, 2700, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    Starter_t s = annasStarter();
    PreviewSheet sheet(&m_db, &s, validYear ? &m_sample : &m_old, &m_pokal);
    QPainter painter(&image);
    QStringList rows;
    {
        DebugLines debug;
        sheet.paintOn(&painter, QRect(0, 0, 1800, 2700));
        for (const QString &l : qAsConst(debug.lines))
            if (l.startsWith(QLatin1String("i=")))
                rows << l;
    }
    painter.end();
    QCOMPARE(rows.size(), validYear ? 32 : 28);
    QCOMPARE((QStringList{rows.first(), rows.at(validYear ? 1 : 0), rows.last()}), rowLines);
    if (validYear) {
        const QString shot = QDir(QDir::currentPath()).filePath("wertungsbogen_geometry.png");
        image.save(shot);
        qInfo("geometry: %s", qPrintable(shot));
    }
    // Lines across the whole width: under the 8 mm title, under the boxes
    // at 51.5 mm, under the table header, under the last exercise row
    // (179 mm further down) and the frame's bottom above the 3.2 mm footer.
    for (const int y : {80, 515, underHeader, 515 + 1790, 2700 - 32})
        QVERIFY2(darkInRow(image, y, 0, 1800) > 1700, qPrintable(QString::number(y)));
    // Between them the rows only have text and column lines.
    for (const int y : {300, 1000, 2450})
        QVERIFY2(darkInRow(image, y, 0, 1800) < 1700, qPrintable(QString::number(y)));
    // The box divider runs down the middle from the title to the table.
    QVERIFY(qGray(image.pixel(900, 300)) < 128);
    // The footer: text in the 3.2 mm strip, nothing below the page.
    QVERIFY(darkInRow(image, 2700 - 20, 0, 1800) > 0);
}

void TestWertungsbogenDruck::trainingSheets()
{
    Starter_t s = annasStarter();
    WertungList list;
    list.ownsElements = true;
    for (int day = 1; day <= 5; ++day) {
        Wertung_t *w = judgement(1, 7, 0, qint32(QDateTime(QDate(2024, 4, day), QTime(18, 30)).toSecsSinceEpoch()));
        w->AbzugAusf = 100 * day;
        w->Uebung[0].S = quint8(day);
        w->total = quint16(290 + day);
        w->u1 = 2;
        list.append(w);
    }
    Wertungsbogen sheet(&m_db, &s, &m_sample, &m_pokal);
    sheet.setWertungen(list);
    const QString pdf = printTo(sheet, QPageLayout::Landscape, "training.pdf");
    QCOMPARE(pdfPages(pdf), 2);
    const QSizeF size = pdfPageSize(pdf);
    QVERIFY(size.width() > size.height());
    keepPicture(pdf, "wertungsbogen_training");
    const QString first = pdfText(pdf, 1);
    const QString second = pdfText(pdf, 2);
    for (const char *t : {"TRAININGSBOGEN", "Anna Maier", "12,10", "Abzug Ausführung:", "ausgefahren:", "2024-04-01",
                          "2024-04-04", "18:30", "4:54", "Reitsitz freihändig"})
        QVERIFY2(first.contains(t), qPrintable(QString(t) + " missing in:\n" + first));
    // The fifth judgement alone on the second page, three blank blocks.
    QVERIFY(!first.contains("2024-04-05"));
    QVERIFY(second.contains("2024-04-05"));
    QVERIFY(!second.contains("2024-04-04"));
    QCOMPARE(second.count("Zeichen"), 3);
    // Its result: 12,10 submitted - 5,00 deducted.
    QVERIFY(second.contains("7,10"));
    QVERIFY(sheet.getWertungen().isEmpty());
}

void TestWertungsbogenDruck::oneDialogPerJob()
{
    const QString path = m_dir.filePath("job.pdf");
    int dialogs = 0;
    LumoPrompt::setHandler(printToFile(path, dialogs));
    Starter_t s = annasStarter();
    WertungList list;
    list.ownsElements = true;
    for (int day = 1; day <= 5; ++day)
        list.append(judgement(1, 7, 0, qint32(QDateTime(QDate(2024, 4, day), QTime(9, 0)).toSecsSinceEpoch())));
    Wertungsbogen sheet(&m_db, &s, &m_sample, &m_pokal);
    sheet.setWertungen(list);
    QPainter painter; // not active: the sheet sets up the job itself
    int page = 9;
    sheet.print(&painter, &page);
    // One dialog and one file for all pages, four judgements per page.
    QCOMPARE(dialogs, 1);
    QCOMPARE(page, 2);
    QVERIFY(!painter.isActive());
    QCOMPARE(pdfPages(path), 2);
    QVERIFY(pdfPageSize(path).width() > pdfPageSize(path).height());
    QVERIFY(pdfText(path, 2).contains("2024-04-05"));
    QVERIFY(sheet.getWertungen().isEmpty());
}

void TestWertungsbogenDruck::dialogRejected()
{
    int dialogs = 0;
    LumoPrompt::setHandler([&](QDialog *dialog) {
        ++dialogs;
        dialog->reject();
    });
    Starter_t s = annasStarter();
    WertungList list;
    list.ownsElements = true;
    list.append(judgement(1, 7, 0, 0));
    list.append(judgement(2, 7, 0, 0));
    Wertungsbogen sheet(&m_db, &s, &m_sample, &m_pokal);
    sheet.setWertungen(list);
    QPainter painter;
    int page = 4;
    QTest::ignoreMessage(QtDebugMsg, "unable to setup the printer");
    sheet.print(&painter, &page);
    QCOMPARE(dialogs, 1);
    QCOMPARE(page, 5);
    QVERIFY(!painter.isActive());
    // Nothing was printed, so nothing is consumed.
    QCOMPARE(sheet.getWertungen().size(), 2);
}

void TestWertungsbogenDruck::sheetNameWithinItsField()
{
    // A record from outside may fill the sheet name to its last byte; the
    // athlete IDs after it must not show up in the title.
    Starter_t s = annasStarter();
    std::memset(s.WbName, 'l', sizeof s.WbName);
    s.s[0] = 0x5A5A5A5A; // "ZZZZ" in the bytes after the name
    Wertungsbogen sheet(nullptr, &s, &m_sample, &m_pokal);
    const QString pdf = printTo(sheet, QPageLayout::Landscape, "name.pdf");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QString(64, QLatin1Char('l'))), qPrintable(text));
    QVERIFY(!text.contains(QString(65, QLatin1Char('l'))));
    QVERIFY(!text.contains("lZ"));
}

QTEST_MAIN(TestWertungsbogenDruck)
#include "tst_wertungsbogen_druck.moc"
