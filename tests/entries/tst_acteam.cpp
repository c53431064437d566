/*
 * Checks TeamAthletes, which resolves the rider IDs of a start against one entry-list file, and
 * ACTeam, the team view built on it that gives display names, the team check and the age classes.
 * initTestCase fills a single temporary file and writes a small rule book once, and every test
 * reads both. Each test builds an ACTeamData with team() and compares results with the persons
 * listed there. Tests that change stored rows set them back afterwards, and entryWithItsTeam
 * expects to insert the file's first team.
 */
#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "ACTeam.h"
#include "LanguageManager.h"
#include "LumoProps.h"
#include "NameIcon.h"
#include "RulebookFixture.h"
#include "TeamAthletes.h"
#include "meldefixture.h"

// The athletes of a start resolved against one entry-list file, and the
// team view on top: display names, the team check and the age check against
// a small rule book.

namespace {

// A 4x4 red image saved as PNG bytes, stored as icon or logo data so that logoImage has an image
// to return.
QByteArray png()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a start with members taken unchanged, so a test can pass empty (0) positions, unknown IDs
// and doubles; each substitute goes through setReserve in order, and the default name "Team" is
// what labelText(9) gives back.
ACTeamData team(int diszi, const QList<int> &riders, const QList<int> &substitutes = {},
                const QString &name = QStringLiteral("Team"))
{
    ACTeamData t;
    t.Diszi = diszi;
    t.members = riders; // as given: gaps and doubles included
    for (int id : substitutes)
        t.setReserve(id);
    t.setName(name);
    return t;
}

// Display names in list order; their form follows LumoProps' name format, which init sets back to
// 0 ("Anna Kerber").
QStringList namesOf(const LumoDBList<Athlete> &list)
{
    QStringList names;
    for (const Athlete &a : list)
        names << a.name();
    return names;
}

// Age class numbers as text, so that they compare with the QStringList columns of ageClasses_data.
QStringList akNames(const QList<Altersklasse> &list)
{
    QStringList out;
    for (const Altersklasse &a : list)
        out << QString::number(a.ak);
    return out;
}

} // namespace

class tst_acteam : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One file shared by all tests: rows a test adds, such as the nation icons, stay for the tests
    // after it.
    MeldeListeDB m_db;
    ReglementDB m_reglement;
    // The expected ages are the difference of the years: Anna, born 15 June 2008, counts as 2026 −
    // 2008 = 18 here even though her birthday falls after this date.
    const QDate m_on = QDate(2026, 6, 1);

private slots:
    // Beside the fixture's persons (ages on 1 June 2026: Anna 18, Bert 17,
    // Carl 25, Dora 24, the Freis 31 to 36, Ida 16): 10 Jan and 11 Kai (15),
    // 12 Lea (76), 13 Max (18), 14 Olaf of a second "RV Nord" (club 5),
    // 15 Pat without gender. Rule book, all disciplines: age class 4 15-16,
    // 5 17-18, 6 19-99; for 4er teams one place in class 5 for a rider of
    // 13-16.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every messageBox() text is dropped for the whole run.
        setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});
        QVERIFY(m_db.open(m_dir.filePath("t.ldb")));
        QVERIFY(melde::fill(m_db));
        Club second;
        second.setName("RV Nord");
        // The fixture's four clubs come first, so this second "RV Nord" must get ID 5, which Olaf
        // (person 14) refers to.
        QCOMPARE(m_db.insertVerein(second), 5);
        const QList<Athlete> more = {
            melde::person(2, "Jan", "Jung", 1, 2011, "GER"), melde::person(2, "Kai", "Jung", 1, 2011, "GER"),
            melde::person(2, "Lea", "Alt", 2, 1950, "GER"),  melde::person(1, "Max", "Mittel", 1, 2008, "GER"),
            melde::person(5, "Olaf", "Ost", 1, 2000, "GER"), melde::person(1, "Pat", "Offen", 0, 2000, "GER")};
        for (Athlete a : more)
            QVERIFY(m_db.insertSportler(a) > 0);

        const QString book = m_dir.filePath("Reglement.ldb");
        // Success is an empty result; the last age class row is the one place in class 5 for 13 to
        // 16, bound to discipline '4'.
        QVERIFY(!writeRulebook(book, "15.03.2026",
                               {disciplineTable(),
                                "INSERT INTO Disziplinen VALUES ('1', '1er Kunst', 1), ('2', '2er Kunst', 2), "
                                "('4', '4er Kunst', 3);",
                                ageClassTable(),
                                "INSERT INTO Altersklassen VALUES ('4', 15, 16, '', 0, 'Jungen U17', 'Mädchen U17', "
                                "'0'), ('5', 17, 18, '', 0, 'Junioren', 'Juniorinnen', '0'), ('6', 19, 99, '', 0, "
                                "'Männer', 'Frauen', '0'), ('5', 13, 16, '', 1, 'Junioren', 'Juniorinnen', '4');"})
                     .isEmpty());
        QVERIFY(m_reglement.open(book, true));
    }
    // teamNames switches to format 1 in one row; resetting before each test keeps the other name
    // expectations independent of order.
    void init() { LumoProps::setNameFormat(0); }

    // --- the athletes of a start ----------------------------------------------------

    void athletesAndMissingOnes()
    {
        // Position 4 counts the empty one; Ida has no club and is there.
        ACTeamData t = team(4, {1, 0, 9}, {99});
        TeamAthletes athletes(&m_db, &t);
        // The empty position (0) and the unknown substitute 99 give no athlete, so only two names
        // come back.
        QCOMPARE(namesOf(athletes.getMembers(TeamAthletes::All)), (QStringList{"Anna Kerber", "Ida Ohneclub"}));
        QCOMPARE(namesOf(athletes.getMembers(TeamAthletes::Ersatz)), QStringList());

        ACTeam view(&m_db, &m_reglement, t);
        view.checkTeam(TeamAthletes::Stamm);
        // The positions count 1 Anna, 2 the empty one, 3 Ida, 4 substitute 99, so the missing
        // rider is number 4.
        QVERIFY2(view.getTeamErrors().endsWith("Sportler Nummer 4 nicht in der Datenbank!\n"),
                 qPrintable(view.getTeamErrors()));
        // The empty position itself is not reported, so only one rider is missing.
        QCOMPARE(view.getTeamErrors().count("nicht in der Datenbank"), 1);

        // With upper-case surnames the copies change, the cache does not.
        LumoDBList<ExpandedAthlete> list;
        // true asks for upper-case surnames in the copies written to list.
        athletes.getAthletes(list, TeamAthletes::Stamm, true);
        QCOMPARE(list.first().Nachname, QStringLiteral("KERBER"));
        QCOMPARE(list.first().Vereinsname, QStringLiteral("RV Nord"));
        // The cached athletes were not changed by the call before, so false gives the surname as
        // stored.
        athletes.getAthletes(list, TeamAthletes::Stamm, false);
        QCOMPARE(list.first().Nachname, QStringLiteral("Kerber"));
    }

    void namesClubsAndNations()
    {
        ACTeamData t = team(4, {1, 2, 3}, {4});
        TeamAthletes a(&m_db, &t);
        // The substitute comes last and in parentheses.
        QCOMPARE(a.getNames(TeamAthletes::All),
                 (QStringList{"Anna Kerber", "Bert Kerber", "Carl Weber", "( Dora Albers )"}));
        // Clubs are listed once each, in the order first met: Anna and Bert share club 1.
        QCOMPARE(a.getClubNames(TeamAthletes::All), (QStringList{"RV Nord", "RV Süd"}));
        QCOMPARE(a.getClubIds(TeamAthletes::All), (QList<int>{1, 2}));
        QCOMPARE(a.getFederations(TeamAthletes::All), (QStringList{"BW", "BY"}));
        QCOMPARE(a.getNations(TeamAthletes::All), (QStringList{"GER", "AUT"}));
        QVERIFY(a.isCombinedClub());
        QCOMPARE(a.getAges(TeamAthletes::Stamm, m_on), (QList<int>{18, 17, 25}));
        // Selector 1 and 2 give nations, 3 clubs, 4 federations, and 9 falls back to the team's
        // name.
        QCOMPARE(a.labelText(1), QStringLiteral("GER / AUT"));
        QCOMPARE(a.labelText(2), QStringLiteral("GER / AUT"));
        QCOMPARE(a.labelText(3), QStringLiteral("RV Nord / RV Süd"));
        QCOMPARE(a.labelText(4), QStringLiteral("BW / BY"));
        QCOMPARE(a.labelText(9), QStringLiteral("Team"));

        // Two clubs of one name are two clubs.
        ACTeamData twoNords = team(2, {1, 14});
        TeamAthletes b(&m_db, &twoNords);
        // Names are not merged: club IDs 1 and 5 give two entries.
        QCOMPARE(b.getClubNames(TeamAthletes::Stamm), (QStringList{"RV Nord", "RV Nord"}));
    }

    void genderMix_data()
    {
        QTest::addColumn<QList<int>>("riders");
        QTest::addColumn<int>("mix");
        // Mix codes: 1 men only, 2 women only, 3 mixed, 0 nobody.
        QTest::newRow("men") << QList<int>{2, 3} << 1;
        QTest::newRow("women") << QList<int>{1, 4} << 2;
        QTest::newRow("mixed") << QList<int>{2, 1} << 3;
        // Pat (15) has gender 0: as the first rider the team still counts as men, but after Bert
        // the unknown gender makes it mixed.
        QTest::newRow("unknown first") << QList<int>{15, 2} << 1;
        QTest::newRow("unknown later") << QList<int>{2, 15} << 3;
        QTest::newRow("nobody") << QList<int>{} << 0;
    }
    void genderMix()
    {
        QFETCH(QList<int>, riders);
        QFETCH(int, mix);
        ACTeamData t = team(2, riders);
        TeamAthletes a(&m_db, &t);
        // Only the Stamm role is looked at.
        QCOMPARE(a.genderMix(TeamAthletes::Stamm), mix);
    }

    void labelsAndLogos()
    {
        Nations nations;
        // The nation table is made if needed before GER is looked up by name.
        QVERIFY(nations.ensureTable(&m_db));
        Nations ger = Nations().getByName(&m_db, "GER");
        QVERIFY(ger.ID > 0);
        ger.Icon = png();
        QVERIFY(m_db.updateNameIcon(ger));
        Federations federations;
        QVERIFY(federations.ensureTable(&m_db));
        Federations bw;
        bw.setName("BW");
        bw.Icon = png();
        QVERIFY(m_db.insertNameIcon(bw) > 0);
        // The row with ID 0 also gets an icon, so the later checks prove that riders without
        // federation or nation do not fall back to it.
        Federations first = Federations().getById(&m_db, 0);
        first.Icon = png();
        QVERIFY(m_db.updateNameIcon(first));
        Club nord;
        QVERIFY(m_db.getClub(nord, 1, true));
        nord.Logo.setData(png());
        QVERIFY(m_db.updateVerein(nord));

        ACTeamData kerbers = team(2, {1, 2});
        TeamAthletes k(&m_db, &kerbers);
        // Riders of a single nation get that nation's long name as label.
        QCOMPARE(k.labelText(2), ger.LongName);
        QVERIFY(!k.logoImage(1).isNull());
        QVERIFY(!k.logoImage(3).isNull());
        QVERIFY(!k.logoImage(2).isNull());
        QVERIFY(k.logoImage(4).isNull());

        // Anna (RV Nord, GER) and Carl (RV Süd, AUT) share neither club nor nation, so selectors 1
        // and 3 give no image.
        ACTeamData combined = team(2, {1, 3});
        TeamAthletes c(&m_db, &combined);
        QVERIFY(c.logoImage(1).isNull());
        QVERIFY(c.logoImage(3).isNull());

        // Riders without federation or nation do not get the table's first
        // row.
        ACTeamData freis = team(4, {5, 6, 7, 8});
        TeamAthletes f(&m_db, &freis);
        // All four Freis have an empty federation, which shows up as a single empty entry.
        QCOMPARE(f.getFederations(TeamAthletes::All), QStringList{""});
        QVERIFY(f.logoImage(2).isNull());
        Athlete ida;
        QVERIFY(m_db.getAthlete(ida, 9));
        // Ida loses her nation only for this check; it is restored below so later tests still see
        // GER.
        ida.setNation("");
        QVERIFY(m_db.updateAthlete(ida));
        ACTeamData alone = team(1, {9});
        TeamAthletes i(&m_db, &alone);
        QCOMPARE(i.labelText(2), QString());
        QVERIFY(i.logoImage(3).isNull());
        ida.setNation("GER");
        QVERIFY(m_db.updateAthlete(ida));
    }

    void preferredLanguage()
    {
        // scanLanguages reads from the working directory, which is changed below and must be
        // restored.
        const QString cwd = QDir::currentPath();
        QTemporaryDir languages;
        // Each language folder gets an empty Reglement.ldb and a lang.txt that holds the
        // language's display name.
        for (const char *text : {"DE|Deutsch", "GB|English", "FR|Français"}) {
            const QString lang = QString::fromUtf8(text);
            const QString code = lang.section('|', 0, 0);
            QVERIFY(QDir(languages.path()).mkdir(code));
            QFile book(languages.filePath(code + "/Reglement.ldb"));
            QVERIFY(book.open(QIODevice::WriteOnly));
            QFile name(languages.filePath(code + "/lang.txt"));
            QVERIFY(name.open(QIODevice::WriteOnly));
            name.write(lang.section('|', 1, 1).toUtf8() + "\n");
        }
        QVERIFY(QDir::setCurrent(languages.path()));
        LanguageManager::scanLanguages();

        // German and Austrian riders share DE.
        ACTeamData t = team(2, {1, 3});
        TeamAthletes a(&m_db, &t);
        QCOMPARE(a.preferredLanguage(TeamAthletes::Stamm).code, QStringLiteral("DE"));
        // A language text wins over the nation; different languages give
        // none.
        Athlete carl;
        QVERIFY(m_db.getAthlete(carl, 3));
        carl.setLanguage("English");
        QVERIFY(m_db.updateAthlete(carl));
        // reset drops the cached athletes so that Carl's new language is read from the file.
        a.reset();
        QCOMPARE(a.preferredLanguage(TeamAthletes::Stamm).code, QString());
        ACTeamData englishFirst = team(2, {3, 1});
        TeamAthletes e(&m_db, &englishFirst);
        // The order of the riders does not change the result: English and German still give no
        // common language.
        QCOMPARE(e.preferredLanguage(TeamAthletes::Stamm).code, QString());
        // A rider whose language is not installed is passed over.
        carl.setLanguage("Klingonisch");
        QVERIFY(m_db.updateAthlete(carl));
        e.reset();
        // A language that is not installed leaves Carl out of the choice, so Anna's DE wins.
        QCOMPARE(e.preferredLanguage(TeamAthletes::Stamm).code, QStringLiteral("DE"));
        carl.setLanguage("");
        QVERIFY(m_db.updateAthlete(carl));

        // The original directory and its languages come back for the tests after this one.
        QVERIFY(QDir::setCurrent(cwd));
        LanguageManager::scanLanguages();
    }

    // --- the team view -------------------------------------------------------------

    void teamNames_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<QList<int>>("riders");
        QTest::addColumn<bool>("combine");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("teamName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hasNumber");
        QTest::newRow("single") << 1 << QList<int>{1} << false << 0 << ""
                                << "Anna Kerber" << false;
        QTest::newRow("single without rider") << 1 << QList<int>{} << false << 0 << ""
                                              << "" << false;
        // With combine, riders sharing a surname are merged into a single name.
        QTest::newRow("pair of a family") << 2 << QList<int>{1, 2} << true << 0 << ""
                                          << "Anna + Bert Kerber" << false;
        QTest::newRow("pair of a family, surname first") << 2 << QList<int>{1, 2} << true << 1 << ""
                                                         << "Kerber, Anna + Bert" << false;
        // Without combine, only the surnames are joined by " / ".
        QTest::newRow("pair of a family, not combined") << 2 << QList<int>{1, 2} << false << 0 << ""
                                                        << "Kerber / Kerber" << false;
        // Carl Weber and Dora Albers come out sorted by surname.
        QTest::newRow("pair ascending") << 2 << QList<int>{3, 4} << true << 0 << ""
                                        << "Albers / Weber" << false;
        // A pair start with three riders gets no name.
        QTest::newRow("pair of three") << 2 << QList<int>{1, 2, 3} << true << 0 << ""
                                       << "" << false;
        // The club "RV 1890 Nordtal" is shown without its year, leaving two blanks, and the number
        // is taken from the end of the team name.
        QTest::newRow("team number") << 4 << QList<int>{5, 6, 7, 8} << false << 0 << "Nordtal 2"
                                     << "RV  Nordtal 2" << true;
        // "III" is not taken over as a number, so hasNumber is false.
        QTest::newRow("long Roman number") << 4 << QList<int>{5, 6, 7, 8} << false << 0 << "Nordtal III"
                                           << "RV  Nordtal" << false;
        // "Xanten" yields "X" and a number.
        QTest::newRow("word that starts like a number") << 4 << QList<int>{5, 6, 7, 8} << false << 0 << "Team Xanten"
                                                        << "RV  Nordtal X" << true;
        // Riders of two clubs give "SG: " and the club names; the team name is not used.
        QTest::newRow("two clubs") << 4 << QList<int>{1, 2, 3, 4} << false << 0 << "Gemischt"
                                   << "SG: RV Nord / RV Süd" << false;
    }
    void teamNames()
    {
        QFETCH(int, diszi);
        QFETCH(QList<int>, riders);
        QFETCH(bool, combine);
        QFETCH(int, format);
        QFETCH(QString, teamName);
        QFETCH(QString, shown);
        QFETCH(bool, hasNumber);
        LumoProps::setNameFormat(format);
        ACTeam view(&m_db, &m_reglement, team(diszi, riders, {}, teamName));
        // number starts as the opposite of the expected value, so the comparison proves that
        // teamName wrote it.
        bool number = !hasNumber;
        QCOMPARE(view.teamName(combine, &number), shown);
        // The number is checked only for starts of more than two riders.
        if (diszi > 2)
            QCOMPARE(number, hasNumber);
    }

    void teamCheck()
    {
        // A rider twice and no other fault.
        ACTeam doubled(&m_db, &m_reglement, team(4, {5, 6, 5, 7}, {}, "Frei"));
        doubled.checkTeam(TeamAthletes::Stamm);
        // The rider's name is followed by three blanks before "---".
        QCOMPARE(doubled.getTeamErrors(), QStringLiteral("Stammsportler sind fehlerhaft\nEmil Frei   --- mehrfach "
                                                         "enthalten\n"));
        // Role 0 leaves out the substitutes, role 2 does not.
        ACTeamData badSubstitutes = team(4, {5, 6, 7, 8}, {9, 1}, "Frei");
        ACTeam view(&m_db, &m_reglement, badSubstitutes);
        view.checkTeam(TeamAthletes::Stamm);
        // The Stamm role leaves out the substitutes Ida and Anna, so nothing is found.
        QCOMPARE(view.getTeamErrors(), QString());
        view.checkTeam(TeamAthletes::All);
        // With the All role only the header line for the substitutes appears.
        QCOMPARE(view.getTeamErrors(), QStringLiteral("Ersatzsportler sind fehlerhaft\n"));
        // No name, no discipline.
        ACTeam bare(&m_db, &m_reglement, team(0, {5}, {}, ""));
        bare.checkTeam(TeamAthletes::Stamm);
        // Both faults are reported, in this order.
        QCOMPARE(bare.getTeamErrors(), QStringLiteral("Das Team MUSS einen Namen haben\nKeine/ungültige Disziplin\n"));

        QString disci;
        view.getDisciName(disci);
        QCOMPARE(disci, QStringLiteral("4er Kunst"));
        // Without a rule book, the discipline name is empty, the age class is 0 and the age errors
        // say so.
        ACTeam noBook(&m_db, nullptr, badSubstitutes);
        noBook.getDisciName(disci);
        QCOMPARE(disci, QString());
        QCOMPARE(noBook.getAgeClass(m_on, TeamAthletes::Stamm), 0);
        QCOMPARE(noBook.getAgeErrors(), QStringLiteral("no Reglement-Database\n"));
    }

    void ageClasses_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<QList<int>>("riders");
        QTest::addColumn<QList<int>>("substitutes");
        QTest::addColumn<QStringList>("classes");  // role 0
        QTest::addColumn<QStringList>("allRoles"); // role 2
        QTest::addColumn<QString>("errors");
        // Max counts 18 and fits class 5; Jan (15) takes the single place in class 5 for 13 to 16
        // in 4er teams.
        QTest::newRow("one younger rider on a place")
            << 4 << QList<int>{1, 2, 13, 10} << QList<int>{} << QStringList{"5"} << QStringList{"5"} << "";
        // Jan and Kai are both 15, but only one place is open to them.
        QTest::newRow("two younger riders, one place") << 4 << QList<int>{1, 2, 10, 11} << QList<int>{} << QStringList{}
                                                       << QStringList{} << "Keine gemeinsame Altersklasse\n";
        // The place belongs to discipline 4, so a pair with Jan gets no class.
        QTest::newRow("places are not shared by the discipline")
            << 2 << QList<int>{1, 10} << QList<int>{} << QStringList{} << QStringList{}
            << "Keine gemeinsame Altersklasse\n";
        // The error text about Lea is expected while class 6 is still returned for her.
        QTest::newRow("rider aged 76 still counts")
            << 1 << QList<int>{12} << QList<int>{} << QStringList{"6"} << QStringList{"6"}
            << "Lea Alt   --- kein/falscher Jahrgang (Alter=76)\n";
        // Emil (36) fits no class next to class 5, so the All list is empty while the Stamm list
        // keeps 5.
        QTest::newRow("substitute fits no class")
            << 4 << QList<int>{1, 2, 13, 10} << QList<int>{5} << QStringList{"5"} << QStringList{}
            << "Ersatz: Emil Frei   --- Keine gemeinsame Altersklasse\nnicht alle Kombinationen/Altersklassen mit "
               "Ersatzsportler möglich\n";
        // Ida (16) would need the place Jan already holds.
        QTest::newRow("substitute finds the place taken")
            << 4 << QList<int>{1, 2, 13, 10} << QList<int>{9} << QStringList{"5"} << QStringList{"5"}
            << "nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich\n";
        // With three riders the place is still free for Ida.
        QTest::newRow("substitute on the free place")
            << 4 << QList<int>{1, 2, 13} << QList<int>{9} << QStringList{"5"} << QStringList{"5"} << "";
        QTest::newRow("grown-ups") << 4 << QList<int>{3, 4, 5, 6} << QList<int>{7} << QStringList{"6"}
                                   << QStringList{"6"} << "";
    }
    void ageClasses()
    {
        QFETCH(int, diszi);
        QFETCH(QList<int>, riders);
        QFETCH(QList<int>, substitutes);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, allRoles);
        QFETCH(QString, errors);
        ACTeam view(&m_db, &m_reglement, team(diszi, riders, substitutes, "T"));
        QList<Altersklasse> list;
        // The same list is filled twice; the errors are read after the All call.
        view.getAgeClasses(list, m_on, TeamAthletes::Stamm);
        QCOMPARE(akNames(list), classes);
        view.getAgeClasses(list, m_on, TeamAthletes::All);
        QCOMPARE(akNames(list), allRoles);
        QCOMPARE(view.getAgeErrors(), errors);
    }

    void ageClassOfTheTeam()
    {
        ACTeamData grownUps = team(1, {3}, {}, "Carl");
        // The team's gender 2 picks the women's name of class 6, although Carl's own gender is
        // male.
        grownUps.gender = 2;
        grownUps.ak = 6;
        ACTeam view(&m_db, &m_reglement, grownUps);
        QCOMPARE(view.getAgeClass(m_on, TeamAthletes::All), 6);
        QCOMPARE(view.getAgeClassName(m_on, TeamAthletes::All), QStringLiteral("Frauen"));
        QList<LumoDBString> names;
        view.getAgeClassNames(names, m_on, TeamAthletes::All);
        QCOMPARE(names.size(), 1);
        QCOMPARE(names.first().text, QStringLiteral("Frauen"));
        QCOMPARE(names.first().id, 6);
        QVERIFY(view.check(m_on, TeamAthletes::All));
        // Ten years earlier Carl was 15: the own class is not possible, the
        // first possible one is taken.
        QCOMPARE(view.getAgeClass(QDate(2016, 6, 1), TeamAthletes::All), 4);
        QCOMPARE(view.getAgeClassName(QDate(2016, 6, 1), TeamAthletes::All), QStringLiteral("Mädchen U17"));
        // Class 4 ends at 16, which Carl's 25 exceeds; class 6 reaches 99.
        QVERIFY(view.exceedsAgeLimit(4, m_on, TeamAthletes::Stamm));
        QVERIFY(!view.exceedsAgeLimit(6, m_on, TeamAthletes::Stamm));

        // Without a place in the rule book there is nothing to check.
        ACTeam nobody(&m_db, &m_reglement, team(1, {}, {}, "Leer"));
        // An empty start has no place to check and fails.
        QVERIFY(!nobody.check(m_on, TeamAthletes::Stamm));
    }

    void entryWithItsTeam()
    {
        // The stored team: the four Freis and Ida; the entry names three of
        // them and Carl.
        ACTeamData stored = team(4, {5, 6, 7, 8}, {9}, "Frei 2");
        // It is the first team stored in the file, so it gets ID 1.
        QCOMPARE(m_db.insertTeam(stored), 1);
        ACCompetitorData entry = melde::entry(3, 4, {5, 6, 7, 3}, 1, 6, "Sheet");
        entry.team.ID = 1;
        ACTeam view(&m_db, &m_reglement, entry);
        QCOMPARE(view.getTeamData().members, (QList<int>{5, 6, 7, 3}));
        // Stored members the entry leaves out (Hans) come before the stored substitutes (Ida).
        QCOMPARE(view.getTeamData().reserves, (QList<int>{8, 9}));
        // The name comes from the stored team, not from the sheet's "Sheet".
        QCOMPARE(view.getTeamData().Name, QStringLiteral("Frei 2"));
        QCOMPARE(view.getNames(TeamAthletes::Ersatz), (QStringList{"Hans Frei", "Ida Ohneclub"}));

        // Without a stored team the sheet name names it.
        ACCompetitorData loose = melde::entry(3, 4, {5, 6, 7, 8}, 1, 6, "Blatt");
        // With the team name cleared, the sheet name "Blatt" is taken and there are no
        // substitutes.
        loose.team.Name.clear();
        ACTeam other(&m_db, &m_reglement, loose);
        QCOMPARE(other.getTeamData().Name, QStringLiteral("Blatt"));
        QVERIFY(other.getTeamData().reserves.isEmpty());

        ACTeam byId(&m_db, &m_reglement, 1);
        QCOMPARE(byId.getTeamData().Name, QStringLiteral("Frei 2"));
        // An unknown team ID gives an empty start with ID 0.
        ACTeam missing(&m_db, &m_reglement, 42);
        QCOMPARE(missing.getTeamData().ID, 0);
        QVERIFY(missing.getTeamData().members.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_acteam)
#include "tst_acteam.moc"
