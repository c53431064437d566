// The judging sheet's starter operations: the header texts with clubs,
// personal best and competition, the athletes, the checksum of the figure
// codes, the start-number rule, the number of exercise rows and the gender
// rule, against an address file written for the test and the sample rule
// book.

#include "AddressDB.h"
#include "Club.h"
#include "ExpandedAthlete.h"
#include "FixedText.h"
#include "Figure.h"
#include "LumoProps.h"
#include "ReglementDB.h"
#include "Wertungsbogen.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include "sheetfixture.h"
#include <climits>
#include <cstring>
#include <thread>

namespace {
// A sheet that shows its judgement list.
class OpenSheet : public Wertungsbogen {
public:
    using Wertungsbogen::Wertungsbogen;
    // Hands out the protected judgement list by reference, so a test can set its ownership flag
    // and append entries without going through setWertungen.
    WertungList &list() { return m_wertungen; }
};
} // namespace

// One object holds the fixture for every slot: a temporary directory holding a fresh address file,
// plus the sample rule book. Each slot builds its sheets over a Starter_t on its own stack, so
// nothing carries over between slots except the static defaults that cleanup resets.
class TestWertungsbogen : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened once in initTestCase inside m_dir and only read afterwards, so the IDs checked there
    // hold for every slot.
    AddressDB m_db;
    // Slots that pass nullptr instead of this rule book test what a sheet does without one.
    ReglementDB m_reglement;
    // Athlete IDs of the fixture.
    int m_annaNord = 0, m_bertNord = 0, m_carlWest = 0, m_doraSued = 0, m_emilNoClub = 0;

    // Returns the ID that insertVerein hands out. In a fresh file these come out as 1, 2 and 3 in
    // insertion order, which initTestCase asserts. An empty federation is allowed and is used for
    // RV Nord.
    int addClub(const char *name, const char *verband)
    {
        Club c;
        c.setName(QString::fromUtf8(name));
        c.Verband = QString::fromUtf8(verband);
        return m_db.insertVerein(c);
    }
    // Only the club, names and gender vary; birthday, nation and role are fixed. The club ID is
    // not checked against the club table, which lets Emil point at club 99.
    int addAthlete(int club, const char *vorname, const char *nachname, int gender)
    {
        Athlete a;
        a.Verein = club;
        a.setVorname(QString::fromUtf8(vorname));
        a.setNachname(QString::fromUtf8(nachname));
        a.gender = gender;
        a.birthday = QDate(2005, 3, 14);
        a.setNation(QStringLiteral("GER"));
        a.attributes = Athlete::RoleAthlete;
        return a.insert(&m_db);
    }

private slots:
    // Qt runs these slots in declaration order, feeding each test slot the rows of its matching
    // _data slot; cleanup runs after every test function.
    void initTestCase();
    void cleanup();
    void personalBest_data();
    void personalBest();
    void competitionOfTheHeader();
    void clubs_data();
    void clubs();
    void noDatabase();
    void startNumberRule_data();
    void startNumberRule();
    void athletes();
    void checksum_data();
    void checksum();
    void checksumOfChangedCodes_data();
    void checksumOfChangedCodes();
    void sheetName_data();
    void sheetName();
    void exerciseRows();
    void genderRule_data();
    void genderRule();
    void sharedJudgements();
};

// The insertion order fixes the IDs the data tables hard-code: clubs 1 to 3, then athletes 1 to 5
// (Anna, Bert, Carl, Dora, Emil).
void TestWertungsbogen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_db.open(m_dir.filePath("adressen.ldb")), qPrintable(m_db.lastError()));
    const int nord = addClub("RV Nord", "");
    const int west = addClub("RC West", "WRV");
    const int sued = addClub("RSV Süd", "BRV");
    // clubs_data uses these club IDs literally, so a different numbering must stop the run here.
    QCOMPARE(nord, 1);
    QCOMPARE(west, 2);
    QCOMPARE(sued, 3);
    m_annaNord = addAthlete(nord, "Anna", "Maier", 2);
    m_bertNord = addAthlete(nord, "Bert", "Kern", 1);
    m_carlWest = addAthlete(west, "Carl", "Ott", 1);
    m_doraSued = addAthlete(sued, "Dora", "Lang", 2);
    m_emilNoClub = addAthlete(99, "Emil", "Frei", 1); // his club is not in the file
    QVERIFY(m_annaNord > 0 && m_bertNord > 0 && m_carlWest > 0 && m_doraSued > 0 && m_emilNoClub > 0);
    // The path is built by joining string literals with the directory macro at compile time.
    QVERIFY2(m_reglement.open(QStringLiteral(QUARN_SAMPLE_DIR "/DE/Reglement.ldb"), true),
             qPrintable(m_reglement.lastError()));
}

// setDefaultCompetition and setMixedOpen change settings for the whole process. Resetting them
// after each test keeps a failed test from leaking into the next one, and genderRule relies on the
// open setting being back in place.
void TestWertungsbogen::cleanup()
{
    Wertungsbogen::setDefaultCompetition(nullptr);
    Wertungsbogen::setMixedOpen(true);
}

// The best and aufgestellt are integers whose last two digits follow the separator: 15234 gives
// "152" sep "34", 100 gives "1" sep "00". The separator comes from LumoProps, so the expectations
// follow its setting.
void TestWertungsbogen::personalBest_data()
{
    QTest::addColumn<int>("best");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<qint64>("datum");
    QTest::addColumn<QString>("bestText");
    QTest::addColumn<QString>("ortText");
    QTest::addColumn<QString>("datumText");
    // Noon UTC keeps the calendar day at 11 May across a wide range of time zones. It is shown as
    // dd.MM.yyyy.
    const qint64 noon = QDateTime(QDate(2024, 5, 11), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    const QString sep(QLatin1Char(LumoProps::getDezimalSeparator()));
    // A best of 0 blanks all three fields, even though a place and a date are set.
    QTest::newRow("no best, place and date set") << 0 << "Erfurt" << noon << ""
                                                 << ""
                                                 << "";
    // A date of 0 means no date; the place is still shown.
    QTest::newRow("best without date") << 15234 << "Erfurt" << qint64(0) << "152" + sep + "34"
                                       << "Erfurt"
                                       << "";
    QTest::newRow("best with place and date") << 9905 << "Bad Säckingen" << noon << "99" + sep + "05"
                                              << "Bad Säckingen"
                                              << "11.05.2024";
    QTest::newRow("best without place") << 100 << "" << noon << "1" + sep + "00"
                                        << ""
                                        << "11.05.2024";
}

void TestWertungsbogen::personalBest()
{
    QFETCH(int, best);
    QFETCH(QString, ort);
    QFETCH(qint64, datum);
    QFETCH(QString, bestText);
    QFETCH(QString, ortText);
    QFETCH(QString, datumText);
    // Value-initialised, so every field not set here is zero, including all the figure codes.
    Starter_t s{};
    s.Verein = 1;
    s.Bestleistung = quint16(best);
    s.aufgestellt = 20130;
    s.PbDatum = qint32(datum);
    putFixedText(s.PbOrt, ort);
    putFixedText(s.WbName, QStringLiteral("Anna Maier"));
    Wertungsbogen sheet(&m_db, &s, nullptr);
    WertungsbogenKopf kopf;
    // Stale values prove that getKopf writes each field, including empty results, instead of
    // leaving it untouched.
    kopf.Bestleistung = "stale";
    kopf.PbOrt = "stale";
    kopf.PbDatum = "stale";
    QVERIFY(sheet.getKopf(kopf, nullptr));
    QCOMPARE(kopf.Bestleistung, bestText);
    QCOMPARE(kopf.PbOrt, ortText);
    QCOMPARE(kopf.PbDatum, datumText);
    QCOMPARE(kopf.WbName, QStringLiteral("Anna Maier"));
    QCOMPARE(kopf.aufgestellt, "201" + QString(QLatin1Char(LumoProps::getDezimalSeparator())) + "30");
    // With no figure codes the checksum is 0, printed as eight hex digits.
    QCOMPARE(kopf.Prufsumme, QStringLiteral("00000000"));
    QVERIFY(kopf.Kategorie.isEmpty()); // no rule book
    QVERIFY(kopf.Reserve.isEmpty());
}

void TestWertungsbogen::competitionOfTheHeader()
{
    Starter_t s{};
    s.Verein = 1;
    Competition pokal;
    pokal.Datum = QDate(2025, 3, 1);
    pokal.Ort = "Erfurt";
    pokal.Veranstalter = "RV Nord";
    pokal.Name = "Pokal";
    pokal.ID = 4;

    WertungsbogenKopf kopf;
    {
        // The competition goes in as the fourth constructor argument.
        Wertungsbogen sheet(&m_db, &s, nullptr, &pokal);
        QVERIFY(sheet.getKopf(kopf, nullptr));
        QCOMPARE(kopf.Wettkampf.Name, QStringLiteral("Pokal"));
        QCOMPARE(kopf.Wettkampf.Datum, QDate(2025, 3, 1));
        QCOMPARE(kopf.Wettkampf.ID, 4);
    }
    {
        // Without a competition the header has none.
        Wertungsbogen sheet(&m_db, &s, nullptr);
        QVERIFY(sheet.getKopf(kopf, nullptr));
        QVERIFY(kopf.Wettkampf.Name.isEmpty() && kopf.Wettkampf.Ort.isEmpty());
        QVERIFY(!kopf.Wettkampf.Datum.isValid());
    }
    // The default competition serves sheets constructed afterwards.
    Wertungsbogen::setDefaultCompetition(&pokal);
    // The header below still reads "Pokal", so the default holds the values it had at
    // setDefaultCompetition, not later edits to the object.
    pokal.Name = "changed after";
    Wertungsbogen withDefault(&m_db, &s, nullptr);
    QVERIFY(withDefault.getKopf(kopf, nullptr));
    QCOMPARE(kopf.Wettkampf.Name, QStringLiteral("Pokal"));
    Wertungsbogen::setDefaultCompetition(nullptr);
    Wertungsbogen withoutDefault(&m_db, &s, nullptr);
    QVERIFY(!withoutDefault.getCompetition());

    // A judgement outside a results database is a training.
    Wertung_t w;
    // Zeroing the whole judgement leaves only the fields set below meaningful.
    std::memset(&w, 0, sizeof w);
    w.WettID = 1;
    w.Gericht = 2;
    // Built in local time, so the date and the "HH:mm" string come back the same in any zone; the
    // seconds are dropped (18:45:10 gives "18:45").
    w.timeStamp = qint32(QDateTime(QDate(2025, 6, 7), QTime(18, 45, 10)).toSecsSinceEpoch());
    // The sheet still has pokal, yet the judgement decides the header.
    Wertungsbogen sheet(&m_db, &s, nullptr, &pokal);
    QVERIFY(sheet.getKopf(kopf, &w));
    QCOMPARE(kopf.Wettkampf.Name, QStringLiteral("Training"));
    QCOMPARE(kopf.Wettkampf.Datum, QDate(2025, 6, 7));
    QCOMPARE(kopf.Wettkampf.Ort, QStringLiteral("18:45"));
}

// A positive verein is the starter's own club. Zero or a negative value makes the header collect
// clubs from the athlete IDs in s.s, keeping the order of first appearance and dropping repeats.
// The federation is the first non-empty one found.
void TestWertungsbogen::clubs_data()
{
    QTest::addColumn<int>("verein");
    QTest::addColumn<QList<int>>("athletes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("vereine");
    QTest::addColumn<QString>("verband");
    QTest::addColumn<QString>("message");
    QTest::newRow("own club") << 2 << QList<int>{} << true << "RC West"
                              << "WRV"
                              << "";
    // On a missing club getKopf fails, names the ID in its message and leaves both fields as they
    // were.
    QTest::newRow("own club missing") << 5 << QList<int>{} << false << "stale"
                                      << "stale"
                                      << "Verein ID=5 not found in Melde-Database";
    // Athletes of clubs 1, 1 and 2: each club once; the federation of the
    // first club that has one.
    QTest::newRow("combined start") << -5 << QList<int>{1, 2, 3} << true << "RV Nord / RC West"
                                    << "WRV"
                                    << "";
    // ID 0 and the unknown athlete 777 are skipped without failing. Dora, Carl and Anna give Süd,
    // West, Nord, and Süd's BRV is the first federation.
    QTest::newRow("combined, gaps and unknown athletes")
        << 0 << QList<int>{0, 4, 777, 3, 1} << true << "RSV Süd / RC West / RV Nord"
        << "BRV"
        << "";
    // All skipped: both fields become empty and the call still succeeds.
    QTest::newRow("combined, nobody found") << 0 << QList<int>{0, 777} << true << ""
                                            << ""
                                            << "";
    // Anna's club is collected before Emil's club 99 fails the call. Nord has no federation, so
    // Verband stays empty.
    QTest::newRow("combined, a club missing") << -1 << QList<int>{1, 5} << false << "RV Nord"
                                              << ""
                                              << "Verein ID=99 not found in Melde-Database";
}

void TestWertungsbogen::clubs()
{
    QFETCH(int, verein);
    QFETCH(QList<int>, athletes);
    QFETCH(bool, ok);
    QFETCH(QString, vereine);
    QFETCH(QString, verband);
    QFETCH(QString, message);
    Starter_t s{};
    s.Verein = verein;
    // The fixture's IDs are 1 Anna (Nord), 2 Bert (Nord), 3 Carl (West),
    // 4 Dora (Süd), 5 Emil (club 99).
    QCOMPARE(m_carlWest, 3);
    // The athlete positions are filled from 0 in the order of the row.
    for (int i = 0; i < athletes.size(); ++i)
        s.s[i] = athletes.at(i);
    Wertungsbogen sheet(&m_db, &s, nullptr);
    WertungsbogenKopf kopf;
    kopf.Vereine = "stale";
    kopf.Verband = "stale";
    QCOMPARE(sheet.getKopf(kopf, nullptr), ok);
    QCOMPARE(kopf.Vereine, vereine);
    QCOMPARE(kopf.Verband, verband);
    QCOMPARE(sheet.getMessage(), message);
}

void TestWertungsbogen::noDatabase()
{
    Starter_t s{};
    s.Verein = 1;
    s.Startnummer = 215;
    s.Diszi = 1;
    s.gender = 2;
    s.AK = 6;
    std::strcpy(s.u[0], "1023a");
    // A null address database, but a rule book and one figure code, so only the club lookup can
    // fail.
    Wertungsbogen sheet(nullptr, &s, &m_reglement);
    WertungsbogenKopf kopf;
    QVERIFY(!sheet.getKopf(kopf, nullptr));
    QCOMPARE(sheet.getMessage(), QStringLiteral("no Melde-Database"));
    // Everything but the clubs is filled all the same.
    QCOMPARE(kopf.Startnummer, QStringLiteral("215"));
    // The category comes from the rule book for discipline 1, gender 2 and age class 6.
    QCOMPARE(kopf.Kategorie, m_reglement.getCategoryName(1, 2, 6));
    QVERIFY(!kopf.Kategorie.isEmpty());
    QVERIFY(kopf.Prufsumme != QStringLiteral("00000000"));
    QList<ExpandedAthlete> list;
    // Without a database, getAthletes fails even though the record names no athlete; with one, the
    // same record succeeds.
    QVERIFY(!sheet.getAthletes(list, false, false));
}

// A judged value of -1 means no judgement is attached. Without one, record numbers under 100 give
// 0 and 100 stays 100. With one, its number replaces the record's 315 across the whole int range.
// A resulting 0 leaves the header field untouched ("old").
void TestWertungsbogen::startNumberRule_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("judged");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("field");
    QTest::newRow("42 without judgement") << 42 << -1 << 0 << "old";
    QTest::newRow("99 without judgement") << 99 << -1 << 0 << "old";
    QTest::newRow("100 without judgement") << 100 << -1 << 100 << "100";
    QTest::newRow("judgement 42") << 315 << 42 << 42 << "42";
    QTest::newRow("judgement 0") << 315 << 0 << 0 << "old";
    QTest::newRow("judgement -7") << 315 << -7 << -7 << "-7";
    QTest::newRow("judgement INT_MIN") << 315 << INT_MIN << INT_MIN << "-2147483648";
    QTest::newRow("judgement INT_MAX") << 315 << INT_MAX << INT_MAX << "2147483647";
}

void TestWertungsbogen::startNumberRule()
{
    QFETCH(int, record);
    QFETCH(int, judged);
    QFETCH(int, expected);
    QFETCH(QString, field);
    Starter_t s{};
    s.Verein = 1;
    s.Startnummer = record;
    Wertung_t w;
    std::memset(&w, 0, sizeof w);
    w.Startnummer = judged;
    WertungList list;
    // The list holds a pointer to w, which is declared before the sheet and so outlives it.
    if (judged != -1)
        list.append(&w);
    Wertungsbogen sheet(&m_db, &s, nullptr);
    sheet.setWertungen(list);
    QCOMPARE(sheet.startnummer(), expected);
    WertungsbogenKopf kopf;
    kopf.Startnummer = "old";
    // The result is not checked here; only the start-number field matters.
    sheet.getKopf(kopf, nullptr);
    QCOMPARE(kopf.Startnummer, field);
}

void TestWertungsbogen::athletes()
{
    Starter_t s{};
    s.s[0] = m_annaNord;
    s.s[2] = m_emilNoClub; // found, although his club is not
    s.s[3] = m_carlWest;
    Wertungsbogen sheet(&m_db, &s, nullptr);
    QList<ExpandedAthlete> list;
    // With both flags set the surname comes in capitals and the club fields are filled. With both
    // clear (355) the surname keeps its case.
    QVERIFY2(sheet.getAthletes(list, true, true), qPrintable(sheet.getMessage()));
    // The list runs to the last non-zero position, s[3], and keeps the gap at s[1] as an entry
    // with ID 0.
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(0).Nachname, QStringLiteral("MAIER"));
    QCOMPARE(list.at(0).Vereinsname, QStringLiteral("RV Nord"));
    QCOMPARE(list.at(1).ID, 0); // the gap
    QVERIFY(list.at(1).Nachname.isEmpty());
    QCOMPARE(list.at(2).ID, m_emilNoClub);
    QCOMPARE(list.at(2).Vorname, QStringLiteral("Emil"));
    // A missing club leaves the club name empty without failing, unlike getKopf.
    QVERIFY(list.at(2).Vereinsname.isEmpty());
    QCOMPARE(list.at(3).Verband, QStringLiteral("WRV"));

    QVERIFY(sheet.getAthletes(list, false, false));
    QCOMPARE(list.at(0).Nachname, QStringLiteral("Maier"));

    // A person that is not in the file: the list keeps those before it.
    s.s[1] = 777;
    QVERIFY(!sheet.getAthletes(list, false, false));
    QCOMPARE(sheet.getMessage(), QStringLiteral("Sportler ID=777 not found in Melde-Database"));
    // Reading stops at 777; Anna, read before it, stays in the list.
    QCOMPARE(list.size(), 1);

    // Nobody: true and empty.
    Starter_t none{};
    Wertungsbogen empty(&m_db, &none, nullptr);
    QVERIFY(empty.getAthletes(list, false, false));
    QVERIFY(list.isEmpty());
}

void TestWertungsbogen::checksum_data()
{
    // The "full sheet" row fills all 30 positions: i=0 gives "1100a", i=1 gives "1107b", and the
    // letter runs a to d.
    QTest::addColumn<QStringList>("codes"); // position 0..29, empty for none
    QTest::newRow("none") << QStringList();
    QTest::newRow("one") << QStringList{"1023a"};
    QTest::newRow("with gaps") << QStringList{"1023a", "", "1105b", "", "", "1230c"};
    QTest::newRow("double letter") << QStringList{"2101a", "2270aa", "2305b"};
    QTest::newRow("full sheet") << [] {
        QStringList l;
        for (int i = 0; i < 30; ++i)
            l << QString::asprintf("1%03d%c", 100 + i * 7, 'a' + i % 4);
        return l;
    }();
}

void TestWertungsbogen::checksum()
{
    QFETCH(QStringList, codes);
    Starter_t s{};
    // The preset value shows that calcPruefsumme overwrites the sum. For no codes the result is 0.
    s.Prufsumme = 12345;
    FigureList figures;
    for (int i = 0; i < codes.size(); ++i) {
        // Copies at most 8 bytes per field; shorter codes are followed by zeros, since s was
        // value-initialised.
        std::strncpy(s.u[i], codes.at(i).toLatin1().constData(), 8);
        // Empty positions stay unset in the figure list, as they stay zero in the record.
        if (!codes.at(i).isEmpty())
            QVERIFY(figures.setFigure(i, codes.at(i)));
    }
    Wertungsbogen sheet(&m_db, &s, nullptr);
    sheet.calcPruefsumme();
    // The figure list of an entry computes the same rule.
    QCOMPARE(quint32(s.Prufsumme), figures.pruefsumme());
    if (codes.isEmpty())
        QCOMPARE(s.Prufsumme, 0);
    else
        QVERIFY(s.Prufsumme != 0);
    WertungsbogenKopf kopf;
    sheet.getKopf(kopf, nullptr);
    // The header shows the sum as eight upper-case hex digits.
    QCOMPARE(kopf.Prufsumme, QString::asprintf("%08X", quint32(s.Prufsumme)));
}

namespace {
// The checksum of the record's codes worked out on a thread of its own,
// which has no earlier sum to go by.
qint32 freshChecksum(const Starter_t &record)
{
    // Works on a copy so the caller's record keeps its own sum.
    Starter_t copy = record;
    // The lambda takes the copy by reference; join waits for the thread before the copy is read or
    // leaves scope.
    std::thread([&copy]() {
        // Needs neither database nor rule book to compute the sum.
        Wertungsbogen sheet(nullptr, &copy, nullptr);
        sheet.calcPruefsumme();
    }).join();
    return copy.Prufsumme;
}
} // namespace

void TestWertungsbogen::checksumOfChangedCodes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("field"); // the new eight bytes
    // Each field is exactly eight bytes, padded with NULs, so it replaces the whole old field.
    QTest::newRow("first code") << 0 << QByteArray("1023b\0\0\0", 8);
    QTest::newRow("code added") << 17 << QByteArray("1105a\0\0\0", 8);
    QTest::newRow("code removed") << 3 << QByteArray(8, '\0');
    QTest::newRow("letter doubled") << 9 << QByteArray("1163aa\0\0", 8);
    // The number is read across the whole field, so its last byte counts.
    QTest::newRow("last byte of the last field") << 29 << QByteArray("12345679", 8);
}

// A changed code gives its new sum at once, the old codes their old sum,
// on the same sheet and on another one.
void TestWertungsbogen::checksumOfChangedCodes()
{
    QFETCH(int, position);
    QFETCH(QByteArray, field);
    Starter_t original{};
    // Positions 0 to 15 get codes such as "1100a" and "1107b"; position 17 stays empty, so one row
    // adds a code there.
    for (int i = 0; i < 16; ++i)
        std::snprintf(original.u[i], sizeof original.u[i], "1%03d%c", 100 + i * 7, 'a' + i % 4);
    std::memcpy(original.u[29], "12345678", 8);
    Starter_t changed = original;
    std::memcpy(changed.u[position], field.constData(), 8);
    const qint32 before = freshChecksum(original);
    const qint32 after = freshChecksum(changed);
    // The rows are only meaningful if the change moves the sum.
    QVERIFY(before != after);

    Starter_t s = original;
    Wertungsbogen sheet(&m_db, &s, nullptr);
    sheet.calcPruefsumme();
    QCOMPARE(s.Prufsumme, before);
    // The codes change after the sum was computed.
    std::memcpy(s.u[position], field.constData(), 8);
    WertungsbogenKopf kopf;
    // getKopf works the sum out again from the current codes and stores it in the record, rather
    // than reusing the stored value.
    sheet.getKopf(kopf, nullptr);
    QCOMPARE(s.Prufsumme, after);
    QCOMPARE(kopf.Prufsumme, QString::asprintf("%08X", quint32(after)));

    // Another sheet with the old codes, then the first one again, its
    // record's sum written over meanwhile.
    Starter_t t = original;
    // A second sheet over the old codes gives the old sum, so one sheet's result does not leak
    // into another's.
    Wertungsbogen second(&m_db, &t, nullptr);
    second.calcPruefsumme();
    QCOMPARE(t.Prufsumme, before);
    for (int again = 0; again < 2; ++again) {
        // Zeroing the stored sum first shows that each call computes the sum again rather than
        // keeping the old value.
        s.Prufsumme = 0;
        sheet.calcPruefsumme();
        QCOMPARE(s.Prufsumme, after);
    }
}

void TestWertungsbogen::sheetName_data()
{
    // The field holds 64 bytes. Valid UTF-8 is read as UTF-8, anything else as Latin-1, so a lone
    // lead byte in a short field ("Team \xc3") becomes "Ã".
    QTest::addColumn<QByteArray>("field"); // the bytes of the name field, NUL after them
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII") << QByteArray("Maier / Kern") << "Maier / Kern";
    QTest::newRow("UTF-8") << QString::fromUtf8("Jäger / Öztürk").toUtf8() << QString::fromUtf8("Jäger / Öztürk");
    QTest::newRow("ASCII, then Latin-1") << QByteArray("Anna M\xfcller") << QString::fromUtf8("Anna Müller");
    QTest::newRow("broken UTF-8 after ASCII") << QByteArray("Team \xc3") << QString::fromUtf8("Team Ã");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("fills the field") << QByteArray(64, 'l') << QString(64, QLatin1Char('l'));
    // A full field ending in a byte that starts a character is how a cut
    // looks: the byte goes. Latin-1 before it tells a Latin-1 text.
    QTest::newRow("fills the field, cut inside a character")
        << QString::fromUtf8("Jäger").toUtf8() + QByteArray(57, 'l') + "\xc3"
        << QString::fromUtf8("Jäger") + QString(57, QLatin1Char('l'));
    QTest::newRow("fills the field, ASCII and a lead byte")
        << QByteArray(63, 'l') + "\xe9" << QString(63, QLatin1Char('l'));
    // The earlier \xfc is not valid UTF-8, so all 64 bytes are read as Latin-1 and the final é is
    // kept.
    QTest::newRow("fills the field, Latin-1 throughout")
        << QByteArray("M\xfc") + QByteArray(61, 'l') + "\xe9"
        << QString::fromUtf8("Mü") + QString(61, QLatin1Char('l')) + QString::fromUtf8("é");
}

// The header's sheet name is the field's text, whether plain ASCII, UTF-8
// or older Latin-1 bytes, and never reads past the field.
void TestWertungsbogen::sheetName()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    Starter_t s{};
    // A 64-byte field leaves no NUL, which tests that reading stops at the end of the field.
    QVERIFY(field.size() <= int(sizeof s.WbName));
    std::memcpy(s.WbName, field.constData(), size_t(field.size()));
    Wertungsbogen sheet(&m_db, &s, nullptr);
    WertungsbogenKopf kopf;
    kopf.WbName = "stale";
    sheet.getKopf(kopf, nullptr);
    QCOMPARE(kopf.WbName, name);
    // The fixedText helper decodes the field the same way the header does.
    QCOMPARE(kopf.WbName, fixedText(s.WbName));
}

void TestWertungsbogen::exerciseRows()
{
    Starter_t s{};
    s.Diszi = 2;
    s.AK = 3;
    Wertungsbogen noBook(&m_db, &s, nullptr);
    // Without a rule book a sheet always offers 30 rows.
    QCOMPARE(noBook.anzahlUebungen(), 30);

    const int n = m_reglement.getFigureCount(2, 3);
    // Below 28, so the two extra rows below still fit under 30.
    QVERIFY(n > 0 && n < 28);
    Wertungsbogen sheet(&m_db, &s, &m_reglement);
    QCOMPARE(sheet.anzahlUebungen(), n);
    // From 2101 at position 1 to 2270 at position 4: two empty rows more.
    setCodes(s, {{1, "2101a"}, {4, "2270a"}, {5, "2101b"}});
    QCOMPARE(sheet.anzahlUebungen(), n + 2);
    // Never more than 30 rows.
    Starter_t wide{};
    wide.Diszi = 2;
    wide.AK = 3;
    // A code at position 30 would need more rows; the count is capped at 30.
    setCodes(wide, {{1, "2101a"}, {30, "2301a"}});
    Wertungsbogen wideSheet(&m_db, &wide, &m_reglement);
    QCOMPARE(wideSheet.anzahlUebungen(), 30);
    // Other disciplines take the count as it is.
    Starter_t single{};
    single.Diszi = 1;
    single.AK = 3;
    // Discipline 1 takes the rule book's count, gaps or not.
    setCodes(single, {{1, "1101a"}, {6, "1270a"}});
    Wertungsbogen singleSheet(&m_db, &single, &m_reglement);
    QCOMPARE(singleSheet.anzahlUebungen(), m_reglement.getFigureCount(1, 3));
}

void TestWertungsbogen::genderRule_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("diszi");
    QTest::addColumn<int>("rule");
    // Rule per discipline 0 to 8 when mixed is closed. When open, discipline 1 gives 0 and every
    // other discipline gives 2.
    const int closed[] = {0, 0, 1, 0, 1, 1, 2, 2, 0};
    for (int d = 0; d <= 8; ++d) {
        QTest::addRow("open, discipline %d", d) << true << d << (d == 1 ? 0 : 2);
        QTest::addRow("closed, discipline %d", d) << false << d << closed[d];
    }
}

void TestWertungsbogen::genderRule()
{
    QFETCH(bool, open);
    QFETCH(int, diszi);
    QFETCH(int, rule);
    Starter_t s{};
    s.Diszi = diszi;
    // Built before setMixedOpen, so it keeps the open default that cleanup restored.
    Wertungsbogen before(&m_db, &s, nullptr);
    Wertungsbogen::setMixedOpen(open);
    Wertungsbogen sheet(&m_db, &s, nullptr);
    QCOMPARE(sheet.mixedGenderRule(), rule);
    // A sheet keeps the default of its construction.
    QCOMPARE(before.mixedGenderRule(), diszi == 1 ? 0 : 2);
}

void TestWertungsbogen::sharedJudgements()
{
    Starter_t s{};
    OpenSheet sheet(&m_db, &s, nullptr);
    // A sheet that owns its judgements frees them when it takes others.
    sheet.list().ownsElements = true;
    Wertung_t *own = new Wertung_t();
    own->Startnummer = 101;
    sheet.list().append(own);
    QCOMPARE(sheet.startnummer(), 101);

    Wertung_t shared;
    std::memset(&shared, 0, sizeof shared);
    shared.Startnummer = 202;
    WertungList other;
    other.append(&shared);
    other.cursor = 1;
    // Fails the test unless setWertungen emits this debug line.
    QTest::ignoreMessage(QtDebugMsg, "deep copy mapped to simple copy!!");
    sheet.setWertungen(other);
    // The sheet ends up with a non-owning copy that points at the caller's object, with its cursor
    // reset from 1 to 0.
    QVERIFY(!sheet.getWertungen().ownsElements);
    QCOMPARE(sheet.getWertungen().size(), 1);
    QCOMPARE(sheet.getWertungen().first(), &shared);
    QCOMPARE(sheet.getWertungen().cursor, 0);
    QCOMPARE(sheet.startnummer(), 202);
    // Passing its own list leaves the list unchanged.
    sheet.setWertungen(sheet.getWertungen()); // itself: nothing changes
    QCOMPARE(sheet.getWertungen().size(), 1);
}

// The class is declared in this file, so the moc output is included here for Q_OBJECT.
QTEST_MAIN(TestWertungsbogen)
#include "tst_wertungsbogen.moc"
