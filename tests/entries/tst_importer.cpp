/*
 * Tests the importer base class through Source, a subclass whose three import hooks replay lists
 * that each test fills in beforehand. A test loads sourceClubs, sourcePersons and sourceEntries,
 * calls import(), and then reads the clubs, persons and entries lists that the base class built
 * through mergeClub, addAthlete and mergeCompetitor. Some checks call those merge methods directly
 * instead, so a single rule can be traced step by step. init resets the name format before every
 * test, because names such as a club contact's are compared as formatted text.
 */
#include <QtTest>

#include "LumoProps.h"
#include "MeldeImporter.h"
#include "addressfixture.h"

// The importer bases with a source made in the test: provisional IDs, the
// merging of clubs, persons and entries, the driver and the category texts.

namespace {

// Builds a club for a source. The ID defaults to 0, and the first test shows such a club receiving
// a negative provisional ID, while a club given 12 keeps 12.
Club club(const QString &name, int id = 0, const QString &federation = QString())
{
    Club c;
    c.setName(name);
    c.ID = id;
    c.Verband = federation;
    return c;
}

// Builds a person of the given club ID. The club is part of a person's identity: the same name in
// club 2 is a different person from that name in club 1.
Athlete person(int clubId, const QString &first, const QString &last, int id = 0)
{
    Athlete a;
    a.Verein = clubId;
    a.setVorname(first);
    a.setNachname(last);
    a.ID = id;
    return a;
}

// A source that hands over what the test put into it.
class Source : public MeldeImporter {
public:
    // The name given here is what the driver test later finds in fileName.
    Source() : MeldeImporter(QStringLiteral("source")) {}

    // Counts its calls so the driver test can prove that a second import reads the clubs again. It
    // returns false for an empty list, which is how the base driver ends up with its "no club
    // found" report.
    bool importClubs() override
    {
        ++clubReads;
        for (const Club &c : qAsConst(sourceClubs))
            mergeClub(c);
        return !sourceClubs.isEmpty();
    }
    // Goes through addAthlete, the same path the persons test then calls by hand.
    bool importAthletes() override
    {
        for (const Athlete &a : qAsConst(sourcePersons))
            addAthlete(a);
        return true;
    }
    bool importCompetitors() override
    {
        // Each entry is copied out of the list, so the source list keeps the entry as the test
        // built it, and a second import merges that same entry again.
        for (ACCompetitorData e : qAsConst(sourceEntries))
            mergeCompetitor(e);
        // The driver test switches this to false to show that the entry result decides what the
        // entry-list import returns.
        return competitorsResult;
    }

    QList<Club> sourceClubs;
    QList<Athlete> sourcePersons;
    QList<ACCompetitorData> sourceEntries;
    bool competitorsResult = true;
    // Incremented once per importClubs call and never reset, so it counts reads across repeated
    // imports.
    int clubReads = 0;
};

} // namespace

class tst_importer : public QObject {
    Q_OBJECT

private slots:
    // Format 0 puts the first name first, as in the expected contact name; the other suite shows
    // format 1 giving the surname first.
    void init() { LumoProps::setNameFormat(0); }

    // Five source clubs become four: the three without an ID get -1, -2 and -3 in list order, the
    // club with ID 12 keeps it, and the fifth is merged into the first rather than appended.
    void clubsGetProvisionalIds()
    {
        Source s;
        Club nordEV = club("RV Nord e.V.", 0, "BW");
        // The merged club's contact starts with no role bits, so the role checked below can only
        // come from the merge.
        nordEV.Kontakt.attributes = 0;
        s.sourceClubs = {club("RV Nord"), club("Radsport Süd"), club("Kunstrad West"), club("RSV Ost", 12), nordEV};
        QVERIFY(s.import());
        QCOMPARE(idsOf(s.clubs), (QList<int>{-1, -2, -3, 12}));
        // The similar club was merged into the first: its federation taken
        // over, the contact marked as club official.
        QCOMPARE(s.clubs.first().Name, QStringLiteral("RV Nord"));
        QCOMPARE(s.clubs.first().Verband, QStringLiteral("BW"));
        QVERIFY(s.clubs.first().Kontakt.attributes & Athlete::RoleClubOfficial);
        // findClub returns the ID of the matching listed club, ignoring case, and 0 when nothing
        // matches.
        QCOMPARE(s.findClub(club("rv nord")), -1);
        QCOMPARE(s.findClub(club("Ganz Anders")), 0);
        // The club with the same ID is passed over.
        QCOMPARE(s.findClub(club("RV Nord", -1)), 0);
    }

    // The first and third clubs match and merge into -1, while the digits-only name gets -2 of its
    // own. A lookup with another digits-only name still finds nothing, even though such a club is
    // listed.
    void clubWithoutLettersMatchesNoOther()
    {
        Source s;
        s.sourceClubs = {club("RV Nord"), club("1890"), club("RV Nord")};
        QVERIFY(s.import());
        QCOMPARE(idsOf(s.clubs), (QList<int>{-1, -2}));
        QCOMPARE(s.clubs.at(0).Name, QStringLiteral("RV Nord"));
        QCOMPARE(s.clubs.at(1).Name, QStringLiteral("1890"));
        QCOMPARE(s.findClub(club("12 34")), 0);
    }

    // Six source persons become five. The second person differs only in case and carries ID 7, yet
    // it is found as person -1, so unlike a club's ID that ID is not kept.
    void persons()
    {
        Source s;
        Athlete oldLicence = person(1, "Carl", "Weber");
        oldLicence.Lizense = QStringLiteral("AUT12345678");
        Athlete uciId = person(1, "Dora", "Albers");
        uciId.Lizense = QStringLiteral("10012345678");
        Athlete official = person(1, "Emil", "Frei");
        official.attributes = Athlete::RoleClubOfficial;
        s.sourceClubs = {club("RV Nord")};
        s.sourcePersons = {person(1, "Anna", "Kerber"),
                           person(1, "anna", "KERBER", 7),
                           person(2, "Anna", "Kerber"),
                           oldLicence,
                           uciId,
                           official};
        QVERIFY(s.import());
        // The second Anna of club 1 is the first one; the Anna of club 2 is
        // another person.
        QCOMPARE(idsOf(s.persons), (QList<int>{-1, -2, -3, -4, -5}));
        // The licence beginning with letters supplies the nation; the all-digit licence of the
        // next person supplies none.
        QCOMPARE(s.persons.at(2).Nation, QStringLiteral("AUT"));
        QVERIFY(s.persons.at(3).Nation.isEmpty());
        // A person given no role becomes an athlete, while a person marked as club official keeps
        // that role.
        QCOMPARE(s.persons.at(0).attributes, int(Athlete::RoleAthlete));
        QCOMPARE(s.persons.at(4).attributes, int(Athlete::RoleClubOfficial));

        // A person with the very ID of a listed one is compared with the
        // others only.
        QVERIFY(s.addAthlete(person(1, "Anna", "Kerber", -1)));
        // Because the only listed person with the same name holds ID -1 itself, the new person
        // matches nothing and is appended as the sixth, still with ID -1.
        QCOMPARE(s.persons.size(), 6);
        QCOMPARE(s.persons.last().ID, -1);
        // ID -3 belongs to another person, so the person at -1 is among those compared, the names
        // match, and the list stays at six.
        QVERIFY(s.addAthlete(person(1, "Anna", "Kerber", -3)));
        QCOMPARE(s.persons.size(), 6);
        // findAthlete gives the first matching ID, here -1, and 0 when no one matches.
        QCOMPARE(s.findAthlete(person(1, "Anna", "Kerber")), -1);
        QCOMPARE(s.findAthlete(person(1, "Nie", "Gesehen")), 0);
    }

    // Covers both drivers: the address-only import from AddressImport and the entry-list import,
    // which always runs the entry step as well.
    void driver()
    {
        Source empty;
        // With no clubs the address import fails and writes its own report.
        QVERIFY(!empty.AddressImport::import());
        QCOMPARE(empty.report, QStringLiteral("keinen Verein gefunden<br><br>"));
        Source own;
        // A report that is already set is kept as it stands, not replaced or extended.
        own.report = QStringLiteral("Datei leer");
        QVERIFY(!own.AddressImport::import());
        QCOMPARE(own.report, QStringLiteral("Datei leer"));
        // The entry-list driver gives the result of the entries, whatever
        // the addresses gave.
        QVERIFY(empty.import());
        empty.competitorsResult = false;
        QVERIFY(!empty.import());

        Source s;
        Club first = club("RV Nord");
        first.Kontakt.setVorname("Klara");
        first.Kontakt.setNachname("Kontakt");
        first.Kontakt.setEmail("k@nord");
        Club second = club("Radsport Süd");
        Club third = club("Kunstrad West");
        third.Kontakt.setVorname("Eva");
        third.Kontakt.setNachname("Eigen");
        s.sourceClubs = {first, second, third};
        // Club -1 is the provisional ID the first source club receives, as the first test shows.
        s.sourcePersons = {person(-1, "Anna", "Kerber")};
        ACCompetitorData entry;
        entry.setName("Anna");
        s.sourceEntries = {entry};
        QVERIFY(s.import());
        QCOMPARE(s.clubs.at(1).Kontakt.name(), QStringLiteral("Klara Kontakt"));
        QCOMPARE(s.clubs.at(1).Kontakt.Email, QStringLiteral("k@nord"));
        QCOMPARE(s.clubs.at(2).Kontakt.name(), QStringLiteral("Eva Eigen"));
        // Again: clubs and persons are read afresh, the entries stay.
        QVERIFY(s.import());
        QCOMPARE(s.clubReads, 2);
        QCOMPARE(s.clubs.size(), 3);
        QCOMPARE(s.persons.size(), 1);
        // Two entries, because an entry without ID never matches a listed one; the entries test
        // shows two such merges receiving -1 and -2.
        QCOMPARE(s.entries.size(), 2);

        // Source overrides none of these, so the values come from the base class; its own
        // importCompetitors reports failure.
        QCOMPARE(s.getYear(), 2006);
        QCOMPARE(s.getStarterId(), -1);
        QVERIFY(!s.MeldeImporter::importCompetitors());
        QVERIFY(!s.marked);
        QCOMPARE(s.fileName, QStringLiteral("source"));
    }

    // Entries are merged by ID only: without an ID an entry is appended with the next negative
    // number, and with the ID of a listed entry it is merged into that entry.
    void entries()
    {
        Source s;
        ACCompetitorData a;
        a.setName("Anna");
        a.setAthleteId(0, 1);
        QVERIFY(s.mergeCompetitor(a));
        QVERIFY(s.mergeCompetitor(a));
        QCOMPARE(s.entries.size(), 2);
        QCOMPARE(s.entries.at(0).ID, -1);
        QCOMPARE(s.entries.at(1).ID, -2);

        // An entry with the ID of a listed one is merged into it.
        ACCompetitorData more;
        more.ID = -1;
        more.setAthleteId(0, 2);
        more.setGiven(1500);
        QVERIFY(s.mergeCompetitor(more));
        QCOMPARE(s.entries.size(), 2);
        // The members of both entries are combined in order, 1 then 2, and the given value 1500
        // replaces the unset one.
        QCOMPARE(s.entries.at(0).team.members, (QList<int>{1, 2}));
        QCOMPARE(s.entries.at(0).given(), 1500);
        // A merge that leaves a conflict fails; what it took over stays.
        ACCompetitorData other;
        other.ID = -1;
        other.setName("Berta");
        other.setAthleteId(0, 3);
        // The name conflicts with the listed one, so the merge reports failure, but member 3 has
        // been added all the same.
        QVERIFY(!s.mergeCompetitor(other));
        QCOMPARE(s.entries.at(0).name(), QStringLiteral("Anna"));
        QCOMPARE(s.entries.at(0).team.members, (QList<int>{1, 2, 3}));
        // An ID nobody has is appended as it is.
        ACCompetitorData stored;
        stored.ID = 40;
        QVERIFY(s.mergeCompetitor(stored));
        // A positive ID that is not listed is kept as it is, not renumbered.
        QCOMPARE(s.entries.last().ID, 40);
    }

    // In every row a text meant for women maps to gender 2 and any other text to 1, including the
    // unknown one, which also gets age class 0. A letter refines a bare term: the plain word maps
    // to 5, the same word with D to 1.
    void categories_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("ak");
        QTest::newRow("Juniorinnen") << "Juniorinnen" << 2 << 6;
        QTest::newRow("Männer") << "Männer" << 1 << 7;
        QTest::newRow("Schülerinnen B") << "Schülerinnen B" << 2 << 3;
        QTest::newRow("Schüler") << "Schüler" << 1 << 5;
        QTest::newRow("Schüler D") << "Schüler D" << 1 << 1;
        QTest::newRow("pupils A") << "Pupils A" << 1 << 4;
        QTest::newRow("U15 girls") << "U15 girls" << 2 << 4;
        QTest::newRow("U19") << "U19" << 1 << 6;
        QTest::newRow("U9") << "U9" << 1 << 1;
        QTest::newRow("U11 Weiblich") << "U11 Weiblich" << 2 << 2;
        QTest::newRow("Elite Women") << "Elite Women" << 2 << 7;
        QTest::newRow("Frauen") << "Frauen" << 2 << 7;
        QTest::newRow("Damen") << "Damen" << 2 << 7;
        QTest::newRow("Mädchen U13") << "Mädchen U13" << 2 << 3;
        QTest::newRow("nothing known") << "Offene Klasse" << 1 << 0;
    }
    // setCategory returns true for every row, including the text it does not know.
    void categories()
    {
        QFETCH(QString, text);
        QFETCH(int, gender);
        QFETCH(int, ak);
        Source s;
        ACCompetitorData e;
        QVERIFY(s.setCategory(e, text));
        QCOMPARE(e.gender(), gender);
        QCOMPARE(e.ageClass(), ak);
    }

    // An empty text is the case that returns false, and gender and age class keep their earlier
    // values.
    void emptyCategoryChangesNothing()
    {
        Source s;
        ACCompetitorData e;
        e.setGender(2);
        e.setAgeClass(4);
        QVERIFY(!s.setCategory(e, QString()));
        QCOMPARE(e.gender(), 2);
        QCOMPARE(e.ageClass(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_importer)
#include "tst_importer.moc"
