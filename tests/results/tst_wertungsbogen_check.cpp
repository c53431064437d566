// The judging sheet's rule checks: athletes, age classes, exercises,
// transitions, turns on the spot and single exercises against an address
// file and rule books written for the test, with their report lines, check
// flags and corrections; and the judges' agreement statistic.

#include "AddressDB.h"
#include "Club.h"
#include "LumoProps.h"
#include "ReglementDB.h"
#include "RulebookFixture.h"
#include "Wertungsbogen.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "sheetfixture.h"

#include <cstring>

namespace {
// Gives the rule-book statements shared by all three rule books: the age classes from the
// fixture's table plus a few added classes, and the exercise catalogue. Exercise codes whose first
// digit is 1 serve the single discipline and those with 2 serve pairs, which the "other
// discipline" row relies on. The first catalogue code of 1101a is 1101; the "repeated group" row
// reports '1101' because 1101a and 1101b share it.
QStringList rulebookTables()
{
    return {
        ageClassTable(),
        "INSERT INTO Altersklassen VALUES ('3', 13, 14, 'U15', 0, 'Schüler U15', 'Schülerinnen U15', '0');",
        "INSERT INTO Altersklassen VALUES ('5', 17, 18, 'U19', 0, 'Junioren U19', 'Juniorinnen U19', '0');",
        "INSERT INTO Altersklassen VALUES ('6', 19, 99, 'Elite', 0, 'Männer', 'Frauen', '0');",
        // In pairs one rider aged 13 to 16 may start with the elite.
        "INSERT INTO Altersklassen VALUES ('6', 13, 16, 'Elite', 1, 'Männer', 'Frauen', '2');",
        "CREATE TABLE uebungen (Nr TEXT, Text TEXT, Ziffer REAL);",
        "INSERT INTO uebungen VALUES ('1101a', 'Reitsitz freihändig', 0.6);",
        "INSERT INTO uebungen VALUES ('1102a', 'Damensitz freihändig', 1.2);",
        "INSERT INTO uebungen VALUES ('1205c', 'Steigerfahrt rückwärts', 4.8);",
        "INSERT INTO uebungen VALUES ('1301a', 'Steigerdrehung', 5.5);",
        "INSERT INTO uebungen VALUES ('1302a', 'Lenkerstand-Drehung', 6.9);",
        "INSERT INTO uebungen VALUES ('1401a', 'Drehsprung vom Sattel', 7.4);",
        "INSERT INTO uebungen VALUES ('1501aa', 'Kehrlenkerstand einhändig', 8.1);",
        "INSERT INTO uebungen VALUES ('2101a', 'Schulterstand im Reitsitz', 2.3);",
        "INSERT INTO uebungen VALUES ('2301a', 'Steigerdrehung mit Handstand', 7.8);",
        "INSERT INTO uebungen VALUES ('2302a', 'Steiger mit Standwaage', 6.0);",
    };
}

// Gives the tables that only m_rules and m_oldRules receive, so m_broken lacks them. The Figures
// row for discipline 1 and class 1 allows 2 exercises, which the "too many" row hits. The
// discipline 2 row feeds the "required 2 on one bicycle" message. The Folgeuebungen row lets 1205c
// be followed only by 1101 or 1102. Each of the two lists holds one code beginning 13 or 14 and
// one beginning 15, so two such codes on one sheet exceed the limit of 1 named in the report
// lines.
QStringList newRulesTables()
{
    return {
        "CREATE TABLE Figures (diszi TEXT, ak TEXT, n INTEGER, x INTEGER, mn INTEGER, mx INTEGER);",
        "INSERT INTO Figures VALUES ('1', '1', 2, 0, 0, 0);",
        "INSERT INTO Figures VALUES ('1', '6', 30, 0, 0, 0);",
        "INSERT INTO Figures VALUES ('2', '6', 25, 0, 2, 3);",
        "CREATE TABLE Folgeuebungen (Nr TEXT, f1 INTEGER, f2 INTEGER, f3 INTEGER, f4 INTEGER, f5 INTEGER, "
        "f6 INTEGER);",
        "INSERT INTO Folgeuebungen VALUES ('1205c', 1101, 1102, NULL, NULL, NULL, NULL);",
        "CREATE TABLE Standdrehungen (Nr TEXT);",
        "INSERT INTO Standdrehungen VALUES ('1301a');",
        "INSERT INTO Standdrehungen VALUES ('1302a');",
        "INSERT INTO Standdrehungen VALUES ('11');",
        "CREATE TABLE einzeln (Nr TEXT);",
        "INSERT INTO einzeln VALUES ('1401a');",
        "INSERT INTO einzeln VALUES ('1501a');",
        "INSERT INTO einzeln VALUES ('11');",
    };
}
} // namespace

// Each slot builds a fresh Starter_t and a Wertungsbogen over it and then checks the return value,
// the report text, the edits made to the starter and the check bits. The members set up by
// initTestCase are shared by every slot.
class TestWertungsbogenCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds the clubs and the athletes the starters refer to by id.
    AddressDB m_db;
    ReglementDB m_rules;    // after 2007
    ReglementDB m_oldRules; // up to 2007
    // Opens with the 2020 version but without newRulesTables(), so the checks that need those
    // tables report a database error.
    ReglementDB m_broken;   // no tables for the counted exercises
    // The meeting's date is the reference day for the athletes' ages.
    Competition m_meeting;
    // Counts the rule books written so far, so each file gets its own name.
    int m_fileCount = 0;
    // Athletes of the fixture by name.
    QMap<QString, int> m_id;

    // Writes each rule book to a new file in the temporary directory. The numbered names keep a
    // later book from overwriting one that is already open.
    QString makeRulebook(const QString &version, const QStringList &statements)
    {
        return writeRulebook(m_dir.filePath(QStringLiteral("rules%1.ldb").arg(++m_fileCount)), version, statements);
    }

    // Inserts an athlete with the surname "Test" and stores the new id under the first name. The
    // report lines quote that full name, for example "Anna Test".
    void addAthlete(const QString &vorname, int club, int gender, int birthYear)
    {
        Athlete a;
        a.Verein = club;
        a.setVorname(vorname);
        a.setNachname(QStringLiteral("Test"));
        a.gender = gender;
        // A birth year of 0 or less leaves the birthday unset.
        if (birthYear > 0)
            a.birthday = QDate(birthYear, 7, 1);
        a.setNation(QStringLiteral("GER"));
        a.attributes = Athlete::RoleAthlete;
        m_id[vorname] = a.insert(&m_db);
    }

    // Builds a zero-filled starter. Each name becomes an athlete id and an empty name becomes 0.
    // An unknown name such as "Nobody" becomes 999, which no inserted athlete has, so the sheet
    // finds that athlete missing. There is no bound check against the size of s.s, so a caller
    // must not pass more names than it holds.
    Starter_t starter(int diszi, int ak, int gender, const QStringList &athletes) const
    {
        Starter_t s{};
        s.Diszi = diszi;
        s.AK = ak;
        s.gender = gender;
        for (int i = 0; i < athletes.size(); ++i)
            s.s[i] = athletes.at(i).isEmpty() ? 0 : m_id.value(athletes.at(i), 999);
        return s;
    }

private slots:
    void initTestCase();
    void cleanup();
    void athletes_data();
    void athletes();
    void combinedStart();
    void ageClass_data();
    void ageClass();
    void exercises_data();
    void exercises();
    void transitions_data();
    void transitions();
    void countedExercises_data();
    void countedExercises();
    void testAllFlags();
    void handwritten();
    void withoutDatabase();
    void disciplineFromCodes();
    void correlation_data();
    void correlation();
    void agreementOfJudgements();
};

// Runs once before all slots. It creates two clubs, numbered 1 and 2 in insertion order, and the
// nine athletes. It then writes and opens the three rule books.
void TestWertungsbogenCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_db.open(m_dir.filePath("adressen.ldb")), qPrintable(m_db.lastError()));
    for (const char *name : {"RV Nord", "RC West"}) {
        Club c;
        c.setName(QString::fromUtf8(name));
        QVERIFY(m_db.insertVerein(c) > 0);
    }
    // Ages on the day of the meeting, 1 June 2024.
    addAthlete("Anna", 1, 2, 2000); // 24
    addAthlete("Berta", 1, 2, 2001);
    addAthlete("Carl", 1, 1, 2000);
    addAthlete("Dora", 2, 2, 2002);
    addAthlete("Jule", 1, 2, 2010); // 14
    addAthlete("Jana", 1, 2, 2010);
    addAthlete("Kim", 1, 2, 2013);  // 11: no class of the rule book
    addAthlete("Baby", 1, 1, 2024); // 0
    // Ages are the meeting year minus the birth year. Olga, born 1 July 1950, counts as 74 on 1
    // June 2024 even though that birthday is still to come; the "too old" report shows Alter=74.
    addAthlete("Olga", 1, 2, 1950); // 74
    // Every insert must have returned a positive id, or the rows that expect known athletes would
    // be testing id 0.
    for (int v : qAsConst(m_id))
        QVERIFY(v > 0);

    QVERIFY2(m_rules.open(makeRulebook("01.01.2020", rulebookTables() + newRulesTables()), true),
             qPrintable(m_rules.lastError()));
    QVERIFY2(m_oldRules.open(makeRulebook("01.01.2006", rulebookTables() + newRulesTables()), true),
             qPrintable(m_oldRules.lastError()));
    QVERIFY2(m_broken.open(makeRulebook("01.01.2020", rulebookTables()), true), qPrintable(m_broken.lastError()));
    // The 2006 version date makes m_oldRules fail hasValidYear(). The rows that use old rules
    // depend on this, for example "'Einzeln' gibt es erst ab 2008".
    QVERIFY(m_rules.hasValidYear() && !m_oldRules.hasValidYear());
    m_meeting.Datum = QDate(2024, 6, 1);
    m_meeting.Name = QStringLiteral("Pokal");
}

// Runs after each slot. It restores the global settings a slot may change, so the next slot sees
// open mixed starts and no property database.
void TestWertungsbogenCheck::cleanup()
{
    Wertungsbogen::setMixedOpen(true);
    LumoProps::instance()->setDB(nullptr);
}

void TestWertungsbogenCheck::athletes_data()
{
    QTest::addColumn<int>("diszi");
    QTest::addColumn<bool>("mixedOpen");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QStringList>("athletes");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("genderAfter");
    // A single start given gender 0 takes its athlete's gender, 2, as genderAfter shows.
    QTest::newRow("single") << 1 << true << 0 << QStringList{"Anna"} << "" << 2;
    QTest::newRow("pair with one athlete") << 2 << true << 2 << QStringList{"Anna"} << "00: zu wenig Sportler\n" << 2;
    QTest::newRow("two in a single start")
        << 1 << true << 2 << QStringList{"Anna", "Berta"} << "00: zu viele Sportler\n"
        << 2;
    // Positions 1 and 2 are empty (id 0). Only the repeated id at position 3 is reported.
    QTest::newRow("same athlete twice") << 2 << true << 2 << QStringList{"Anna", "", "", "Anna"}
                                        << "00: Anna Test   --- mehrfach enthalten\n"
                                        << 2;
    // The report counts positions from 0, so the second name is "Nummer 1".
    QTest::newRow("unknown athlete") << 2 << true << 2 << QStringList{"Anna", "Nobody"}
                                     << "00: Sportler Nummer 1 nicht in der Datenbank!\n"
                                     << 2;
    // Carl is listed second in a single start, so both the gender message and the count message
    // appear, in that order.
    QTest::newRow("wrong gender") << 1 << true << 2 << QStringList{"Anna", "Carl"}
                                  << "00: Carl Test --- hat falsches Geschlecht\n00: zu viele Sportler\n"
                                  << 2;
    // Pairs with closed mixed starts: a mixed pair is a men's start.
    QTest::newRow("mixed pair") << 2 << false << 2 << QStringList{"Anna", "Carl"} << "" << 1;
    // Open mixed starts: a starter of gender 1 stays one.
    QTest::newRow("open, men's start stays") << 2 << true << 1 << QStringList{"Anna", "Berta"} << "" << 1;
    QTest::newRow("open, women's pair") << 2 << true << 2 << QStringList{"Anna", "Berta"} << "" << 2;
}

// Checks each row's report against the return value and the error bit. The CheckSportler tested
// bit is set whether the check passes or fails.
void TestWertungsbogenCheck::athletes()
{
    QFETCH(int, diszi);
    QFETCH(bool, mixedOpen);
    QFETCH(int, gender);
    QFETCH(QStringList, athletes);
    QFETCH(QString, report);
    QFETCH(int, genderAfter);
    // The setting is static, so it applies to every sheet until cleanup resets it.
    Wertungsbogen::setMixedOpen(mixedOpen);
    Starter_t s = starter(diszi, 6, gender, athletes);
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    QCOMPARE(sheet.testSportler(), report.isEmpty());
    QCOMPARE(sheet.getMessage(), report);
    QCOMPARE(bool(sheet.errorBits() & Wertungsbogen::CheckSportler), !report.isEmpty());
    QVERIFY(sheet.testedBits() & Wertungsbogen::CheckSportler);
    // The check may rewrite the starter's gender, as in the mixed pair that becomes a men's start
    // (1).
    QCOMPARE(int(s.gender), genderAfter);
    // Every row's first athlete is Anna, who is in club 1, so the starter's club is expected to be
    // 1 after the check.
    QCOMPARE(int(s.Verein), 1); // the first athlete's club
}

// With combined starts allowed, athletes from clubs 1 and 2 set the club to -1. The starter is
// then reset to club 1 and club 2 is barred from combined starts, which turns the same pair into
// an error. The sheet keeps a pointer to s, so changing s between calls changes what the next
// check sees.
void TestWertungsbogenCheck::combinedStart()
{
    Starter_t s = starter(2, 6, 2, {"Anna", "Dora"});
    s.Verein = 1;
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    QSignalSpy changed(&sheet, &Wertungsbogen::VereinChanged);
    QVERIFY(sheet.testSportler());
    // A second club makes the start a combined one.
    QCOMPARE(int(s.Verein), -1);
    // The signal is expected once and carries 2.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);

    // Where combined starts are not allowed the second club is an error.
    LumoProps::instance()->setDB(&m_db);
    // The property database must be set first so that club 2's setting can be stored. cleanup
    // unsets it again.
    QVERIFY(LumoProps::setStartgemeinschaft(2, false));
    // The first check left the club at -1, so it is set back to 1 before the check runs again.
    s.Verein = 1;
    changed.clear();
    QVERIFY(!sheet.testSportler());
    QCOMPARE(sheet.getMessage(), QStringLiteral("00: Dora Test --- ist von anderem Verein\n"));
    QCOMPARE(int(s.Verein), 1);
    QCOMPARE(changed.count(), 0);

    // A single start takes its athlete's club.
    Starter_t single = starter(1, 6, 2, {"Dora"});
    // Club 1 is set on purpose so that taking Dora's club 2 is a visible change and fires the
    // signal.
    single.Verein = 1;
    Wertungsbogen other(&m_db, &single, &m_rules, &m_meeting);
    QSignalSpy moved(&other, &Wertungsbogen::VereinChanged);
    QVERIFY(other.testSportler());
    QCOMPARE(int(single.Verein), 2);
    QCOMPARE(moved.count(), 1);
}

void TestWertungsbogenCheck::ageClass_data()
{
    QTest::addColumn<int>("diszi");
    QTest::addColumn<int>("ak");
    QTest::addColumn<QStringList>("athletes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("akAfter");
    QTest::addColumn<QList<int>>("common");
    QTest::addColumn<bool>("exception");
    // Columns: the requested class, whether the check passes, its report, the class afterwards,
    // the classes listed as common to all riders, and whether the pairs exception was used.
    QTest::newRow("fits") << 1 << 6 << QStringList{"Anna"} << true << "" << 6 << QList<int>{6} << false;
    // Anna is 24 and requested class 5 (17 to 18). Only class 6 (19 to 99) fits, so the check
    // passes after correcting the class and naming it by the women's title.
    QTest::newRow("corrected") << 1 << 5 << QStringList{"Anna"} << true << "01: Altersklasse korrigiert auf 'Frauen'\n"
                               << 6 << QList<int>{6} << false;
    // An age of 0 is reported as a missing or wrong birth year, and no class is common.
    QTest::newRow("born this year") << 1 << 6 << QStringList{"Baby"} << false
                                    << "01: Baby Test  --- kein/falscher Jahrgang (Alter=0)\n"
                                    << 6 << QList<int>{} << false;
    QTest::newRow("too old") << 1 << 6 << QStringList{"Olga"} << false
                             << "01: Olga Test  --- kein/falscher Jahrgang (Alter=74)\n"
                             << 6 << QList<int>{} << false;
    // Kim is 11. No age-class row takes her, so the report names no common class rather than a
    // wrong birth year.
    QTest::newRow("no class for the age")
        << 1 << 6 << QStringList{"Kim"} << false << "01: Keine gemeinsame Altersklasse\n"
        << 6 << QList<int>{} << false;
    // A 14-year-old may ride with the elite in pairs, once per sheet.
    QTest::newRow("exception used") << 2 << 6 << QStringList{"Anna", "Jule"} << true << "" << 6 << QList<int>{6}
                                    << true;
    // Both riders are 14. The exception admits only one of them to the elite, so the class falls
    // to 3 (U15, ages 13 to 14), which fits both.
    QTest::newRow("exception serves one")
        << 2 << 6 << QStringList{"Jule", "Jana"} << true << "01: Altersklasse korrigiert auf 'Schülerinnen U15'\n"
        << 3 << QList<int>{3} << true;
    // An unknown id fails the age check with the same report as the athlete check, under number
    // 01.
    QTest::newRow("unknown athlete") << 2 << 6 << QStringList{"Anna", "Nobody"} << false
                                     << "01: Sportler Nummer 1 nicht in der Datenbank!\n"
                                     << 6 << QList<int>{} << false;
    // Only the discipline's number of riders counts.
    QTest::newRow("beyond the riders") << 1 << 6 << QStringList{"Anna", "Baby"} << true << "" << 6 << QList<int>{6}
                                       << false;
}

// Runs testAltersklasse on its own and checks the class written back into the starter, the
// AkChanged signal, the list of common classes and the exception flag.
void TestWertungsbogenCheck::ageClass()
{
    QFETCH(int, diszi);
    QFETCH(int, ak);
    QFETCH(QStringList, athletes);
    QFETCH(bool, ok);
    QFETCH(QString, report);
    QFETCH(int, akAfter);
    QFETCH(QList<int>, common);
    QFETCH(bool, exception);
    Starter_t s = starter(diszi, ak, 2, athletes);
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    QSignalSpy changed(&sheet, &Wertungsbogen::AkChanged);
    QCOMPARE(sheet.testAltersklasse(), ok);
    QCOMPARE(sheet.getMessage(), report);
    QCOMPARE(int(s.AK), akAfter);
    // The signal fires exactly when the class changed, once.
    QCOMPARE(changed.count(), akAfter != ak ? 1 : 0);
    QList<int> listed;
    for (const Altersklasse_t *a : sheet.getAltersklassen())
        listed << a->ak;
    QCOMPARE(listed, common);
    QCOMPARE(sheet.usedAgeException(), exception);
    QCOMPARE(bool(sheet.errorBits() & Wertungsbogen::CheckAltersklasse), !ok);
}

void TestWertungsbogenCheck::exercises_data()
{
    QTest::addColumn<int>("diszi");
    QTest::addColumn<int>("ak");
    QTest::addColumn<bool>("newRules");
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("aufgestellt");
    QTest::newRow("in order") << 1 << 6 << true << Codes{{1, "1101a"}, {2, "1102a"}} << "" << 180;
    // The two old-rules rows expect values that differ from their new-rules counterparts (20180
    // here and 180 in "in order"), so the rule-book version changes what is written to
    // aufgestellt.
    QTest::newRow("rules up to 2007 start at 200")
        << 1 << 6 << false << Codes{{1, "1101a"}, {2, "1102a"}} << "" << 20180;
    // A gap between two filled positions is named by its first and last empty position, here 2 to
    // 3.
    QTest::newRow("gap") << 1 << 6 << true << Codes{{1, "1101a"}, {4, "1102a"}} << "02: Übung 2 bis 3 nicht definiert\n"
                         << 180;
    QTest::newRow("first code at 3") << 1 << 6 << true << Codes{{3, "1101a"}, {4, "1102a"}}
                                     << "02: Übung 1 bis 2 nicht definiert\n"
                                     << 180;
    // 1301a ends the routine, so code 3 behind it is reported. aufgestellt still changes to 730
    // when a check fails.
    QTest::newRow("after the final exercise")
        << 1 << 6 << true << Codes{{1, "1101a"}, {2, "1301a"}, {3, "1102a"}} << "02: Übung 3 nach der Schlußübung!\n"
        << 730;
    // The repeated group and the unknown code are separate messages. The group message names the
    // two positions holding 1101.
    QTest::newRow("repeated group, unknown code")
        << 1 << 6 << true << Codes{{1, "1101a"}, {2, "1102a"}, {3, "1101b"}}
        << "02: Übungsgruppe '1101' mehrfach enthalten (1 + 3)\n02: Nr 3: Übung '1101b' nicht im Reglement\n"
        << 180;
    // A pairs code on a single sheet yields two messages, one for the wrong discipline and one for
    // not being found.
    QTest::newRow("other discipline") << 1 << 6 << true << Codes{{1, "1101a"}, {2, "2101a"}}
                                      << "02: Übung '2101a' von anderer Disziplin\n"
                                         "02: Nr 2: Übung '2101a' nicht im Reglement\n"
                                      << 60;
    // Class 1 allows 2 exercises in the Figures table, so a third one fails.
    QTest::newRow("too many") << 1 << 1 << true << Codes{{1, "1101a"}, {2, "1102a"}, {3, "1205c"}}
                              << "02: mehr als die erlaubten 2 Übungen definiert\n"
                              << 660;
    // Pairs under the old rules ride on two bicycles first.
    QTest::newRow("pairs, one bicycle first") << 2 << 6 << false << Codes{{1, "2301a"}, {2, "2101a"}}
                                              << "02: Übung 1 auf einem Rad '2301' vor Übung auf zwei Rädern.\n"
                                                 "02: Übung 2 auf zwei Rädern '2101' nach Übung auf einem Rad.\n"
                                              << 21010;
    // Under the new rules the first code decides; the gap where the
    // bicycles change is allowed.
    QTest::newRow("pairs, gap at the change")
        << 2 << 6 << true << Codes{{1, "2101a"}, {4, "2301a"}, {5, "2302a"}} << "" << 1610;
    // After a code starting 21 (two bicycles), a later code starting 23 is again one bicycle. The
    // order rule is broken once, at position 3.
    QTest::newRow("pairs, one bicycle again after two")
        << 2 << 6 << true << Codes{{1, "2301a"}, {2, "2101a"}, {3, "2302a"}}
        << "02: Übung 3 auf einem Rad '2302' nach Übung auf zwei Rädern.\n"
        << 1610;
    // A single one-bicycle code is below the minimum and leaves no two-bicycle code at all, so
    // both messages appear.
    QTest::newRow("pairs, limits on one bicycle")
        << 2 << 6 << true << Codes{{1, "2301a"}}
        << "02: weniger als die erforderlichen 2 Übungen auf einem Rad\n02: keine Übung auf zwei Rädern\n"
        << 780;
}

// Runs testUebungen over codes written by the fixture's setCodes. The starter has no athletes,
// since this check reads only the codes.
void TestWertungsbogenCheck::exercises()
{
    QFETCH(int, diszi);
    QFETCH(int, ak);
    QFETCH(bool, newRules);
    QFETCH(Codes, codes);
    QFETCH(QString, report);
    QFETCH(int, aufgestellt);
    Starter_t s = starter(diszi, ak, 2, {});
    setCodes(s, codes);
    // The version of the rule book decides between the old and the new ordering rules.
    Wertungsbogen sheet(&m_db, &s, newRules ? &m_rules : &m_oldRules, &m_meeting);
    QCOMPARE(sheet.testUebungen(), report.isEmpty());
    QCOMPARE(sheet.getMessage(), report);
    // aufgestellt is written by the check even when it fails, as the failing rows show.
    QCOMPARE(int(s.aufgestellt), aufgestellt);
    QVERIFY(sheet.testedBits() & Wertungsbogen::CheckUebungen);
    // The checksum of the codes was brought up to date.
    const qint32 checked = s.Prufsumme;
    // Recomputing the checksum must leave it unchanged, which shows testUebungen had already
    // stored the current sum.
    sheet.calcPruefsumme();
    QCOMPARE(s.Prufsumme, checked);
    QVERIFY(codes.isEmpty() || checked != 0);
}

void TestWertungsbogenCheck::transitions_data()
{
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<QByteArray>("afterLast"); // the reserved bytes after position 30
    QTest::addColumn<QString>("report");
    // Codes are compared by group: 1101a at position 2 matches the allowed successor 1101 listed
    // for 1205c.
    QTest::newRow("allowed successor") << Codes{{1, "1205c"}, {2, "1101a"}} << QByteArray() << "";
    // 1301a is not among 1205c's successors, so the message names position 1 and its code.
    QTest::newRow("wrong successor") << Codes{{1, "1205c"}, {2, "1301a"}} << QByteArray()
                                     << "03: Übung 1 '1205c' --- keine/falsche Folgeübung\n";
    // 1205c at position 2 has no code after it, and that counts as a missing successor.
    QTest::newRow("no successor") << Codes{{1, "1101a"}, {2, "1205c"}} << QByteArray()
                                  << "03: Übung 2 '1205c' --- keine/falsche Folgeübung\n";
    // The last position has nothing after it, whatever the bytes behind
    // the codes hold.
    QTest::newRow("last position") << Codes{{30, "1205c"}} << QByteArray("1102", 4)
                                   << "03: Übung 30 '1205c' --- keine/falsche Folgeübung\n";
}

// Copies each row's bytes into the reserved area behind the codes and then runs the transition
// check. It then runs the same codes without a rule book, which yields a message but neither an
// error nor a tested bit.
void TestWertungsbogenCheck::transitions()
{
    QFETCH(Codes, codes);
    QFETCH(QByteArray, afterLast);
    QFETCH(QString, report);
    Starter_t s = starter(1, 6, 2, {});
    setCodes(s, codes);
    // An empty QByteArray copies 0 bytes, so the reserved area stays zero from starter().
    std::memcpy(s.reserved, afterLast.constData(), size_t(afterLast.size()));
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    QCOMPARE(sheet.testUebergaenge(), report.isEmpty());
    QCOMPARE(sheet.getMessage(), report);
    QVERIFY(sheet.testedBits() & Wertungsbogen::CheckUebergaenge);

    // Without rule book: not tested, not an error.
    Wertungsbogen bare(&m_db, &s, nullptr, &m_meeting);
    // The check without a rule book passes, so a missing rule book is never counted as a failure
    // of the sheet.
    QVERIFY(bare.testUebergaenge());
    QCOMPARE(bare.getMessage(), QStringLiteral("03: Übergänge nicht getestet --- no Reglement-Database\n"));
    QVERIFY(!(bare.testedBits() & Wertungsbogen::CheckUebergaenge));
}

void TestWertungsbogenCheck::countedExercises_data()
{
    QTest::addColumn<QString>("rulebook");
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("tested");
    // The expected tested bits when both checks ran.
    const int both = Wertungsbogen::CheckStanddrehungen | Wertungsbogen::CheckEinzeln;
    QTest::newRow("within the limits") << "new" << Codes{{1, "1301a"}, {2, "1401a"}} << true << "" << both;
    QTest::newRow("two turns on the spot")
        << "new" << Codes{{1, "1301a"}, {2, "1302a"}} << false << "04: mehr als die erlaubten 1 Standdrehungen\n"
        << both;
    // "1501a" also stands for its double-letter form.
    QTest::newRow("two single exercises")
        << "new" << Codes{{1, "1401a"}, {2, "1501aa"}} << false << "05: mehr als die erlaubten 1 Einzel Übungen\n"
        << both;
    // The old rule book still counts turns on the spot. The single-exercise check only reports
    // that it does not apply before 2008, passes and sets no tested bit.
    QTest::newRow("old rules") << "old" << Codes{{1, "1401a"}, {2, "1501aa"}} << true
                               << "05: 'Einzeln' gibt es erst ab 2008\n"
                               << int(Wertungsbogen::CheckStanddrehungen);
    // With the tables missing, both checks fail and still set their tested bits.
    QTest::newRow("tables missing") << "broken" << Codes{{1, "1401a"}} << false
                                    << "04: Reglement-Database Fehler\n05: Reglement-Database Fehler\n"
                                    << both;
    // With no rule book, neither check is run, so none of their tested bits are set.
    QTest::newRow("no rule book") << "" << Codes{{1, "1401a"}} << true
                                  << "04: Standdrehungen nicht getestet --- no Reglement-Database\n"
                                     "05: Einzeln nicht getestet --- no Reglement-Database\n"
                                  << 0;
}

void TestWertungsbogenCheck::countedExercises()
{
    QFETCH(QString, rulebook);
    QFETCH(Codes, codes);
    QFETCH(bool, ok);
    QFETCH(QString, report);
    QFETCH(int, tested);
    // An empty name in the row selects no rule book.
    ReglementDB *book = rulebook == "new"      ? &m_rules
                        : rulebook == "old"    ? &m_oldRules
                        : rulebook == "broken" ? &m_broken
                                               : nullptr;
    Starter_t s = starter(1, 6, 2, {});
    setCodes(s, codes);
    Wertungsbogen sheet(&m_db, &s, book, &m_meeting);
    // getMessage is read after each check because the expected report is the concatenation of both
    // checks' messages in order. The report of the first check must not appear again after the
    // second.
    const bool turns = sheet.testStanddrehungen();
    QString message = sheet.getMessage();
    const bool singles = sheet.testEinzeln();
    message += sheet.getMessage();
    QCOMPARE(turns && singles, ok);
    QCOMPARE(message, report);
    // Only the two counting bits are compared, since other checks did not run in this slot.
    QCOMPARE(sheet.testedBits() & (Wertungsbogen::CheckStanddrehungen | Wertungsbogen::CheckEinzeln), tested);
}

void TestWertungsbogenCheck::testAllFlags()
{
    // The codes 1205c, 1101a and 1301a pass every check: a successor is allowed, 1301a ends the
    // routine and there is one turn on the spot. The single rider Anna also fits class 6.
    Starter_t s = starter(1, 6, 2, {"Anna"});
    setCodes(s, {{1, "1205c"}, {2, "1101a"}, {3, "1301a"}});
    // Bits left in the reserved bytes must not show up in errorBits after a new run.
    s.reserved[0] = 0xFF; // flags of an earlier run
    s.reserved[4] = 0xFF;
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    // The report is passed as the failure text so that an unexpected message is shown.
    QVERIFY2(sheet.testAll(false), qPrintable(sheet.getMessage()));
    QCOMPARE(sheet.getMessage(), QString());
    QCOMPARE(sheet.errorBits(), 0);
    // The expected mask with all six check flags set.
    QCOMPARE(sheet.testedBits(), 0x3F);
    QCOMPARE(int(s.aufgestellt), 1090);

    // Every failing check reports under its own number, in check order.
    setCodes(s, {{1, "1205c"}, {2, "1301a"}, {3, "1302a"}, {5, "1101a"}});
    // A second athlete in a single start fails the athlete check. The sheet reads the starter
    // again on each run, so changes to s take effect without a new sheet.
    s.s[1] = m_id["Berta"];
    QVERIFY(!sheet.testAll(false));
    const QString report = sheet.getMessage();
    // The age check does not report, because a single start looks only at its first rider (see
    // "beyond the riders"). Position 4 is empty and lies after the final exercise, so it appears
    // both as a gap and in the positions reported after the final.
    QCOMPARE(report, QStringLiteral("00: zu viele Sportler\n"
                                    "02: Übung 3 nach der Schlußübung!\n"
                                    "02: Übung 4 bis 4 nicht definiert\n"
                                    "02: Übung 5 nach der Schlußübung!\n"
                                    "03: Übung 1 '1205c' --- keine/falsche Folgeübung\n"
                                    "04: mehr als die erlaubten 1 Standdrehungen\n"));
    // The age class and single-exercise flags stay clear. Only the four failing checks set their
    // error bits.
    QCOMPARE(sheet.errorBits(), Wertungsbogen::CheckSportler | Wertungsbogen::CheckUebungen |
                                    Wertungsbogen::CheckUebergaenge | Wertungsbogen::CheckStanddrehungen);
}

void TestWertungsbogenCheck::handwritten()
{
    // A pair with one rider and a first code at position 3 would fail both the athlete check and
    // the exercise check on a printed sheet.
    Starter_t s = starter(2, 6, 2, {"Anna"});
    setCodes(s, {{3, "1101a"}});
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    QVERIFY(!sheet.testAll(true));
    // Only the athletes and the age class are checked on a hand-written
    // sheet.
    QCOMPARE(sheet.getMessage(), QStringLiteral("00: zu wenig Sportler\n"));
    QCOMPARE(sheet.testedBits(), Wertungsbogen::CheckSportler | Wertungsbogen::CheckAltersklasse);
    // The age check ran and passed, so only the athlete bit is an error.
    QCOMPARE(sheet.errorBits(), int(Wertungsbogen::CheckSportler));
}

void TestWertungsbogenCheck::withoutDatabase()
{
    Starter_t s = starter(1, 6, 2, {"Anna"});
    setCodes(s, {{1, "1101a"}});
    // Both databases are null. Each check that needs one adds its own "not tested" message instead
    // of failing.
    Wertungsbogen sheet(nullptr, &s, nullptr, &m_meeting);
    // Nothing could be tested, nothing was found wrong.
    QVERIFY(sheet.testAll(false));
    // The two address-database messages carry neither a number nor a line break, so they run
    // together with the next line.
    QCOMPARE(sheet.getMessage(), QStringLiteral("no Melde-Database"
                                                "no Melde-Database"
                                                "02: Übungen nicht getestet --- no Reglement-Database\n"
                                                "03: Übergänge nicht getestet --- no Reglement-Database\n"
                                                "04: Standdrehungen nicht getestet --- no Reglement-Database\n"
                                                "05: Einzeln nicht getestet --- no Reglement-Database\n"));
    QCOMPARE(sheet.testedBits(), 0);
    // Called on their own, these two checks fail without an address database, even though testAll
    // above passed.
    QVERIFY(!sheet.testSportler());
    QVERIFY(!sheet.testAltersklasse());

    // With the athletes but no rule book the age class stays untested.
    Wertungsbogen noRules(&m_db, &s, nullptr, &m_meeting);
    // With no rule book the age check passes and only reports that it was skipped.
    QVERIFY(noRules.testAltersklasse());
    QCOMPARE(noRules.getMessage(), QStringLiteral("01: Altersklasse nicht getestet --- no Reglement-Database\n"));
    QVERIFY(!(noRules.testedBits() & Wertungsbogen::CheckAltersklasse));
}

void TestWertungsbogenCheck::disciplineFromCodes()
{
    // Discipline 0 is unset. testAll is expected to take it from the codes, which start with 1.
    Starter_t s = starter(0, 6, 2, {"Anna"});
    setCodes(s, {{2, "1101a"}, {3, "1102a"}});
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    sheet.testAll(false);
    QCOMPARE(int(s.Diszi), 1);
    // The first code sits at position 2, so position 1 is reported as a gap.
    QVERIFY(sheet.getMessage().contains(QStringLiteral("02: Übung 1 bis 1 nicht definiert\n")));
}

void TestWertungsbogenCheck::correlation_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<double>("expected");
    // x and y must have equal length, since the call passes x.size() as the count for both arrays.
    QTest::newRow("identical") << QVector<double>{1, 3, 2, 5} << QVector<double>{1, 3, 2, 5} << 1.0;
    // A perfectly reversed order also gives 1.0, the same as identical marks.
    QTest::newRow("opposite") << QVector<double>{1, 2, 3} << QVector<double>{3, 2, 1} << 1.0;
    // These two series have no linear relation, so the expected value is 0.
    QTest::newRow("unrelated") << QVector<double>{1, 2, 1, 2} << QVector<double>{1, 1, 2, 2} << 0.0;
    // When both series are constant the value depends on their distance instead: 0.5 apart gives
    // 0.5, equal gives 1 and 4 apart gives 0.
    QTest::newRow("constant, half a mark apart") << QVector<double>{3, 3, 3} << QVector<double>{3.5, 3.5, 3.5} << 0.5;
    QTest::newRow("constant, equal") << QVector<double>{2, 2} << QVector<double>{2, 2} << 1.0;
    QTest::newRow("constant, far apart") << QVector<double>{0, 0} << QVector<double>{4, 4} << 0.0;
    // With no values the expected result is 1.
    QTest::newRow("empty") << QVector<double>{} << QVector<double>{} << 1.0;
}

void TestWertungsbogenCheck::correlation()
{
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(double, expected);
    // The values are compared within 1e-9 because the results are floating point.
    QVERIFY(qAbs(Wertungsbogen::correlation(x.constData(), y.constData(), x.size()) - expected) < 1e-9);
}

// Three judges' marks for one sheet give one agreement entry per pair of judges. Each entry has
// one value per kind of mark (X, P, O).
void TestWertungsbogenCheck::agreementOfJudgements()
{
    Starter_t s = starter(1, 6, 2, {"Anna"});
    // Only positions 1, 2 and 4 hold codes, so Uebung[0], [1] and [3] are the marks compared.
    // Index 2 stays unused.
    setCodes(s, {{1, "1101a"}, {2, "1102a"}, {4, "1205c"}});
    Wertung_t a;
    Wertung_t b;
    Wertung_t c;
    // The marks are zeroed first so that every field the comparison reads starts at 0.
    for (Wertung_t *w : {&a, &b, &c})
        std::memset(w, 0, sizeof *w);
    // a and b mark alike; c marks the start instead of exercise 2.
    for (Wertung_t *w : {&a, &b}) {
        w->Uebung[0].X = 1;
        w->Uebung[1].X = 3;
        w->Uebung[3].X = 2;
    }
    c.Uebung[0].X = 1;
    // Setting a start mark instead of a mark for exercise 2 puts c's marks out of line with a and
    // b.
    c.Anfang.X = 1;
    c.Uebung[3].X = 2;
    // Only a and b carry a P mark. Since they agree, the a-b pair gets a P value of 1.
    a.Uebung[1].P = 100;
    b.Uebung[1].P = 100;
    WertungList list;
    list << &a << &b << &c;
    Wertungsbogen sheet(&m_db, &s, &m_rules, &m_meeting);
    sheet.setWertungen(list);
    LumoPtrList<Korrelation_t> out;
    sheet.korrelation(out);
    // Pairs are listed in the order the judges were added.
    QCOMPARE(out.size(), 3); // a-b, a-c, b-c
    QCOMPARE(out.at(0)->X, 1.0);
    QCOMPARE(out.at(0)->P, 1.0);
    // c's start marks count with the first exercise: 2, 0, 2 against 1, 3, 2.
    const double x[] = {1, 3, 2};
    const double y[] = {2, 0, 2};
    // The pair value must equal correlation() over the three exercise marks, where c's start mark
    // is added to its first exercise: 1 + 1 = 2.
    QCOMPARE(out.at(1)->X, Wertungsbogen::correlation(x, y, 3));
    QVERIFY(out.at(1)->X < 0.9);
    // No marks of a kind at all: equal constants agree.
    QCOMPARE(out.at(1)->O, 1.0);

    // With a single judge there is no pair to compare.
    WertungList one;
    one << &a;
    sheet.setWertungen(one);
    sheet.korrelation(out);
    // out still held the three earlier entries, so korrelation must clear the list before filling
    // it.
    QVERIFY(out.isEmpty());
}

QTEST_MAIN(TestWertungsbogenCheck)
#include "tst_wertungsbogen_check.moc"
