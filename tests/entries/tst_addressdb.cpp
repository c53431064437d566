/*
 * Checks how AddressDB creates, recognizes, upgrades, writes and reads an address file, using
 * SQLite files in a temporary directory that are read back through the sqlite helpers on separate
 * connections. The CREATE statements and column lists in the anonymous namespace give the current
 * format character by character, and the upgrade tests measure older schemas against them. Write
 * tests insert records through the entity classes and compare the raw rows, which shows the text
 * substitutions, the integer dates and the packed logo; they then read the records back through
 * the AddressDB getters. A message box handler records the library's texts in m_boxes, and init()
 * clears them and resets the name format before each test.
 */
#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "../frame/promptscript.h"
#include "AddressDB.h"
#include "LumoProps.h"
#include "LumoTools.h"
#include "addressfixture.h"

// The address file as the suite writes it: set-up of a new file, upgrades of
// older files, foreign files left alone, the exact bytes of every row, and
// the filtered readers.

namespace {

// The stored CREATE texts are compared as text, so every space counts, such as the two after
// Nachname.
const char personsCreate[] =
    "CREATE TABLE sportler ( Verein INTEGER,ID INTEGER PRIMARY KEY,Jahrgang INTEGER,Lizense VARCHAR(12),Vorname "
    "VARCHAR(32),Nachname  VARCHAR(32),m_w CHAR,PLZ VARCHAR(10),Ort VARCHAR(32),Str VARCHAR(32),Tel "
    "VARCHAR(32),Email VARCHAR(64),Nation VARCHAR(4),Language VARCHAR(32),POC VARCHAR(32),EmergencyPhone "
    "VARCHAR(32),Attributes VARCHAR (32) ) ;";
const char clubsCreate[] =
    "CREATE TABLE vereine ( ID       INTEGER PRIMARY KEY,Name     VARCHAR(32),Verband  VARCHAR(32),Nummer   "
    "VARCHAR(16),Fachwart VARCHAR(32),PLZ      VARCHAR(10),Ort      VARCHAR(32),Str      VARCHAR(32),Tel      "
    "VARCHAR(32),Email    VARCHAR(64),Fax      VARCHAR(32),Nation   VARCHAR (4),Logo     BLOB ) ;";
const char namesCreate[] = "CREATE TABLE namen ( ID INTEGER PRIMARY KEY,NAME VARCHAR );";
const char competitionsCreate[] = "CREATE TABLE wettkampf ( ID INTEGER PRIMARY KEY,Datum INTEGER,Ort "
                                  "VARCHAR(32),Veranstalter VARCHAR(32),Name VARCHAR(32) ) ;";

// Column order of sportler after an upgrade, the same as in personsCreate.
const QStringList personColumns = {
    "Verein", "ID",    "Jahrgang", "Lizense",  "Vorname", "Nachname",       "m_w",       "PLZ", "Ort", "Str",
    "Tel",    "Email", "Nation",   "Language", "POC",     "EmergencyPhone", "Attributes"};
// Column order of vereine after an upgrade, with Logo last.
const QStringList clubColumns = {"ID",  "Name", "Verband", "Nummer", "Fachwart", "PLZ", "Ort",
                                 "Str", "Tel",  "Email",   "Fax",    "Nation",   "Logo"};

// Builds a person with the given gender code, role letters and birthday; callers insert it.
Athlete person(int club, const QString &first, const QString &last, int gender, const QString &roles, const QDate &born)
{
    Athlete a;
    a.Verein = club;
    a.setVorname(first);
    a.setNachname(last);
    a.gender = gender;
    a.setAttributes(roles);
    a.birthday = born;
    return a;
}

// A solid image of the given size, for logo tests where only the size matters after storing.
QPixmap picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return QPixmap::fromImage(image);
}

} // namespace

class tst_addressdb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_boxes; // texts of the library's message boxes
    MessageBoxHandler m_previous;
    int m_fileNo = 0;

    // Each call names a new file (a1.ldb, a2.ldb, and so on), so tests do not share a file;
    // personReaders keeps its path in a static.
    QString newPath() { return m_dir.filePath(QStringLiteral("a%1.ldb").arg(++m_fileNo)); }

    // A new address file, set up by the class itself.
    QString newAddressFile()
    {
        const QString path = newPath();
        AddressDB db;
        // Opening a new path sets the file up. A failure only warns here, and the caller's own
        // open of the path then fails the test.
        if (!db.open(path))
            qWarning("set-up failed: %s", qPrintable(db.lastError()));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Records each text instead of showing a box.
        m_previous = setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) { m_boxes << text; });
    }
    void cleanupTestCase() { setMessageBoxHandler(m_previous); }
    void init()
    {
        m_boxes.clear();
        // clubRowAsWritten changes the name format, so it is reset to 0 before every test.
        LumoProps::setNameFormat(0);
    }

    void newFileIsSetUp()
    {
        const QString path = newPath();
        {
            AddressDB db;
            // QVERIFY2 prints lastError when the open fails.
            QVERIFY2(db.open(path), qPrintable(db.lastError()));
            QVERIFY(!db.isWriteProtected());
        }
        // The Descriptor row must hold this value. The hand-made files in oldFilesAreUpgraded use
        // the same value and are accepted; the foreign files use other values and are refused.
        QCOMPARE(sqlite::run(path, "SELECT magic FROM Descriptor;"), QStringList{"940829"});
        // Exactly these five tables, sorted by name, and no others.
        QCOMPARE(sqlite::tables(path), (QStringList{"Descriptor", "namen", "sportler", "vereine", "wettkampf"}));
        const QList<QPair<QString, QString>> creates = {{"sportler", personsCreate},
                                                        {"vereine", clubsCreate},
                                                        {"namen", namesCreate},
                                                        {"wettkampf", competitionsCreate}};
        for (const auto &c : creates)
            QCOMPARE(sqlite::value(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1';").arg(c.first)),
                     storedCreate(c.second));

        // Opened again it is accepted as it is.
        const QByteArray before = sqlite::fileHash(path);
        AddressDB again;
        QVERIFY(again.open(path));
        again.close();
        // Opening an existing address file must not write: the hash after close equals the one
        // before.
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void emptyFileReadOnlyIsRefused()
    {
        const QString path = newPath();
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        AddressDB db;
        // A zero-byte file cannot be set up read-only. It is refused with the same error text as a
        // foreign file and stays zero bytes long.
        QVERIFY(!db.open(path, true));
        QCOMPARE(db.lastError(), LumoDB::errorText(8));
        QCOMPARE(QFileInfo(path).size(), qint64(0));
    }

    void foreignFilesStayUntouched_data()
    {
        QTest::addColumn<QString>("schema");
        // Each schema lacks a Descriptor, or has one whose magic differs from the address value;
        // the row names say what kind of file each imitates.
        QTest::newRow("tables without Descriptor") << "CREATE TABLE adressen (name TEXT); INSERT INTO adressen "
                                                      "VALUES ('x');";
        QTest::newRow("only a view") << "CREATE VIEW v AS SELECT 1;";
        QTest::newRow("rule book") << "CREATE TABLE Descriptor ( magic INTEGER, version VARCHAR(128), rdPasswd "
                                      "VARCHAR(16), wrPasswd VARCHAR(16) ); INSERT INTO Descriptor VALUES (640925, "
                                      "'', '', ''); CREATE TABLE Disziplinen (ID INTEGER);";
        QTest::newRow("entry list") << "CREATE TABLE Descriptor ( magic INTEGER, version VARCHAR(128), rdPasswd "
                                       "VARCHAR(16), wrPasswd VARCHAR(16) ); INSERT INTO Descriptor VALUES (640111, "
                                       "'', '', '');";
        // A Descriptor with magic -1 next to a bare vereine table.
        QTest::newRow("failed set-up") << "CREATE TABLE Descriptor ( magic INTEGER, version VARCHAR(128), rdPasswd "
                                          "VARCHAR(16), wrPasswd VARCHAR(16) ); INSERT INTO Descriptor VALUES (-1, "
                                          "'', '', ''); CREATE TABLE vereine (ID INTEGER);";
    }
    void foreignFilesStayUntouched()
    {
        QFETCH(QString, schema);
        const QString path = newPath();
        QVERIFY(sqlite::run(path, schema).isEmpty());
        const QByteArray before = sqlite::fileHash(path);
        const QStringList tablesBefore = sqlite::tables(path);
        // Both open modes must refuse, and the writable one must not add or change any table.
        for (bool readOnly : {false, true}) {
            AddressDB db;
            QVERIFY(!db.open(path, readOnly));
            QCOMPARE(db.lastError(), LumoDB::errorText(8));
        }
        QCOMPARE(sqlite::tables(path), tablesBefore);
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void oldFilesAreUpgraded_data()
    {
        QTest::addColumn<QString>("personsTable");
        QTest::addColumn<QString>("clubsTable");
        QTest::addColumn<bool>("hasNames");
        // notices is the number of information prompts the writable open must show, each answered
        // with OK.
        QTest::addColumn<int>("notices");
        const QString oldest = "CREATE TABLE sportler ( Verein INTEGER,ID INTEGER PRIMARY KEY,Jahrgang "
                               "INTEGER,Lizense VARCHAR(12),Vorname VARCHAR(32),Nachname  VARCHAR(32),m_w CHAR,PLZ "
                               "VARCHAR(10),Ort VARCHAR(32),Str VARCHAR(32),Tel VARCHAR(32),Email VARCHAR(64) );";
        const QString oldClubs = "CREATE TABLE vereine ( ID INTEGER PRIMARY KEY,Name VARCHAR(32),Verband "
                                 "VARCHAR(32),Nummer VARCHAR(16),Fachwart VARCHAR(32),PLZ VARCHAR(10),Ort "
                                 "VARCHAR(32),Str VARCHAR(32),Tel VARCHAR(32),Email VARCHAR(64),Fax VARCHAR(32) );";
        // Adds the language columns to the oldest person table by replacing its closing " );". The
        // result has every current column except Attributes.
        QString withLanguage = oldest;
        withLanguage.replace(" );", ",Nation VARCHAR (4),Language VARCHAR (32),POC VARCHAR (32),EmergencyPhone "
                                    "VARCHAR (32) );");
        QString withoutLogo = oldClubs;
        // The club table gains Nation but still lacks Logo.
        withoutLogo.replace(" );", ",Nation VARCHAR (4) );");
        // The oldest format also lacks namen. The middle row has namen. The last row has the
        // current tables without wettkampf and needs no notice.
        QTest::newRow("first format") << oldest << oldClubs << false << 1;
        QTest::newRow("persons without roles") << withLanguage << withoutLogo << true << 1;
        QTest::newRow("current tables, no competitions")
            << QString(personsCreate) << QString(clubsCreate) << false << 0;
    }
    void oldFilesAreUpgraded()
    {
        QFETCH(QString, personsTable);
        QFETCH(QString, clubsTable);
        QFETCH(bool, hasNames);
        QFETCH(int, notices);
        const QString path = newPath();
        // A hand-made file with the address Descriptor value, two persons in club 3 (one born
        // 1985, one with year 0) and that club.
        QString schema = "CREATE TABLE Descriptor ( magic INTEGER, version VARCHAR(128), rdPasswd VARCHAR(16), "
                         "wrPasswd VARCHAR(16) ); INSERT INTO Descriptor VALUES (940829, '', '', '');" +
                         personsTable + clubsTable +
                         "INSERT INTO sportler (Verein, ID, Jahrgang, Vorname, Nachname, m_w) VALUES (3, 1, 1985, "
                         "'Anna', 'Maier', 'w');"
                         "INSERT INTO sportler (Verein, ID, Jahrgang, Vorname, Nachname, m_w) VALUES (3, 2, 0, "
                         "'Bert', 'Maier', 'm');"
                         "INSERT INTO vereine (ID, Name) VALUES (3, 'RV Nord');";
        if (hasNames)
            schema += namesCreate;
        QVERIFY(sqlite::run(path, schema).isEmpty());

        // Read-only the file is accepted as it is.
        const QByteArray before = sqlite::fileHash(path);
        {
            // No answers are scripted; the read-only open must record no prompt at all.
            PromptScript none;
            AddressDB db;
            QVERIFY2(db.open(path, true), qPrintable(db.lastError()));
            QVERIFY(db.isWriteProtected());
            QCOMPARE(none.seen.size(), 0);
        }
        QCOMPARE(sqlite::fileHash(path), before);

        PromptScript prompts;
        // One OK answer per expected notice.
        for (int i = 0; i < notices; ++i)
            prompts.then(PromptScript::ok());
        AddressDB db;
        QVERIFY2(db.open(path), qPrintable(db.lastError()));
        QCOMPARE(prompts.seen.size(), notices);
        for (const PromptScript::Seen &s : prompts.seen) {
            QCOMPARE(s.title, QStringLiteral("Sportler Daten"));
            QCOMPARE(s.icon, QMessageBox::Information);
            QVERIFY(s.text.contains("<b>Personen</b>"));
        }

        // After the writable open, both tables have the current columns in the current order, and
        // the missing tables exist.
        QCOMPARE(sqlite::columns(path, "sportler"), personColumns);
        QCOMPARE(sqlite::columns(path, "vereine"), clubColumns);
        QCOMPARE(sqlite::tables(path), (QStringList{"Descriptor", "namen", "sportler", "vereine", "wettkampf"}));
        QCOMPARE(sqlite::value(path, "SELECT sql FROM sqlite_master WHERE name='wettkampf';"),
                 storedCreate(competitionsCreate));
        if (notices)
            QCOMPARE(sqlite::run(path, "SELECT Attributes FROM sportler;"), (QStringList{"A", "A"}));

        // Bare years of old files read as January 1; 0 is no birthday.
        Athlete a;
        QVERIFY(db.getAthlete(a, 1));
        QCOMPARE(a.birthday, QDate(1985, 1, 1));
        QVERIFY(db.getAthlete(a, 2));
        QVERIFY(a.birthday.isNull());
        // In the current-format row Attributes stays NULL, so person 2 is no athlete; the upgraded
        // rows made it one.
        QCOMPARE(a.isAthlete(), notices == 1);
    }

    void personRowAsWritten()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        // A first name with double quotes, a surname with a backslash, gender 2 and roles given as
        // CA.
        Athlete a = person(3, "Anna \"Lena\"", "Maier\\Huber", 2, "CA", QDate(1985, 6, 15));
        a.Lizense = QStringLiteral("10012345678");
        a.setPLZ("12345");
        a.setOrt("Musterstadt");
        a.setStr("Weg 1 & 2");
        a.setTel("0123;456");
        a.setFax("777");
        a.setEmail("a@b.de");
        a.setNation("GER");
        a.setLanguage("de");
        a.setPOC("Otto");
        a.setEmergencyPhone("999");
        QCOMPARE(a.insert(&db), 1);
        QCOMPARE(a.ID, 1);

        // The stored row shows the writer's substitutions: double quote to single quote, backslash
        // to slash, & to +, and ; to comma. Gender 2 is written as w and roles CA as AC. The
        // birthday is 487684800, which is 5644 × 86400 + 43200.
        const QString row = "3|1|487684800|10012345678|Anna 'Lena'|Maier/Huber|w|12345|Musterstadt|Weg 1 + "
                            "2|0123,456|a@b.de|GER|de|Otto|999|AC";
        QCOMPARE(sqlite::run(path, "SELECT * FROM sportler;"), QStringList{row});
        // The numeric columns are stored as integers, not as text.
        QCOMPARE(sqlite::value(path, "SELECT typeof(Verein) || typeof(ID) || typeof(Jahrgang) || typeof(m_w) FROM "
                                     "sportler;"),
                 QStringLiteral("integerintegerintegertext"));

        // Read back: the fax is not stored, the rest is as written.
        Athlete back;
        QVERIFY(db.getAthlete(back, 1));
        QCOMPARE(back.birthday, QDate(1985, 6, 15));
        // The substitution is not undone on reading; the single quotes stay.
        QCOMPARE(back.Vorname, QStringLiteral("Anna 'Lena'"));
        QVERIFY(back.Fax.isEmpty());
        // A and C read back as bits 1 and 2, the same bits the reader masks use in personReaders.
        QCOMPARE(back.attributes, 0x3);
        QCOMPARE(back.Lizense.text(), QStringLiteral("10012345678"));

        // An update replaces the row of its ID; a text that would end the
        // statement is stored as a text.
        back.setVorname("Robert\"); DROP TABLE sportler;--");
        back.birthday = QDate();
        QVERIFY(back.update(&db));
        // The same substitutions turn the quote, semicolon and the rest into plain stored text,
        // and the table is still there. The null birthday is written as 0.
        QCOMPARE(sqlite::run(path, "SELECT ID, Jahrgang, Vorname FROM sportler;"),
                 QStringList{"1|0|Robert'), DROP TABLE sportler,--"});

        // Without an ID nothing runs.
        Athlete fresh = person(3, "Carl", "Abel", 1, "A", QDate());
        QVERIFY(!fresh.update(&db));
        // The record's own error code is set, and the row count below shows no statement ran.
        QCOMPARE(fresh.lastError, 9);
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM sportler;"), QStringLiteral("1"));
    }

    void clubRowAsWritten_data()
    {
        // format chooses how the contact's name is written into Fachwart and split again on
        // reading.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("fachwart");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Format 0 splits at the first space on reading, so the two-word first name comes back as
        // Anna plus Lena Maier.
        QTest::newRow("first name first") << 0 << "Anna Lena Maier"
                                          << "Anna"
                                          << "Lena Maier";
        // Format 1 splits at the comma, so both names come back whole.
        QTest::newRow("surname first") << 1 << "Maier, Anna Lena"
                                       << "Anna Lena"
                                       << "Maier";
    }
    void clubRowAsWritten()
    {
        QFETCH(int, format);
        QFETCH(QString, fachwart);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // Set before writing; init() resets it for the next test.
        LumoProps::setNameFormat(format);
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        Club c;
        c.setName("RV \"Nord\" & Co");
        c.Verband = "Baden";
        c.Nummer = "42";
        c.Nation = "GER";
        c.Kontakt.setVorname("Anna Lena");
        c.Kontakt.setNachname("Maier");
        c.Kontakt.setPLZ("12345");
        c.Kontakt.setOrt("Nord");
        c.Kontakt.setStr("Weg 1");
        c.Kontakt.setTel("0123");
        c.Kontakt.setEmail("f@rv.de");
        c.Kontakt.setFax("0124");
        // 1000 × 500, twice as wide as high, so the kept aspect ratio shows after scaling.
        QVERIFY(c.Logo.setPixmap(picture(1000, 500)));
        QCOMPARE(c.insert(&db), 1);

        QCOMPARE(sqlite::run(path, "SELECT ID, Name, Verband, Nummer, Fachwart, PLZ, Ort, Str, Tel, Email, Fax, "
                                   "Nation, typeof(Logo) FROM vereine;"),
                 QStringList{"1|RV 'Nord' + Co|Baden|42|" + fachwart + "|12345|Nord|Weg 1|0123|f@rv.de|0124|GER|text"});
        // The logo is the Base64 text of the packed PNG, scaled into 300 x 300.
        const QImage stored = QImage::fromData(unpackBlob(sqlite::value(path, "SELECT Logo FROM vereine;")), "PNG");
        // Fitting 1000 × 500 into 300 × 300 with the 2:1 ratio kept: the width limits at 300, so
        // the height becomes 150.
        QCOMPARE(stored.size(), QSize(300, 150));

        Club back;
        QVERIFY(db.getClub(back, 1, true));
        QCOMPARE(back.Kontakt.Vorname, first);
        QCOMPARE(back.Kontakt.Nachname, last);
        QCOMPARE(back.Kontakt.Fax, QStringLiteral("0124"));
        // A contact read back from a club counts as a club official.
        QVERIFY(back.Kontakt.isClubOfficial());
        QCOMPARE(back.Logo.image().size(), QSize(300, 150));
        Club withoutLogo;
        // With false, the logo is not loaded while the other columns still are.
        QVERIFY(db.getClub(withoutLogo, 1, false));
        QVERIFY(withoutLogo.Logo.data().isEmpty());
        QCOMPARE(withoutLogo.Name, QStringLiteral("RV 'Nord' + Co"));
    }

    void competitionRowAsWritten()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        Competition dated;
        dated.Datum = QDate(2024, 6, 15);
        dated.Ort = "Halle \"Süd\"";
        dated.Veranstalter = "RV A & B";
        dated.Name = "Pokal; C\\D";
        QCOMPARE(dated.insert(&db), 1);
        Competition undated;
        undated.Name = "Ohne Datum";
        // IDs follow insertion order in the new file.
        QCOMPARE(undated.insert(&db), 2);
        Competition late;
        late.Datum = QDate(2040, 3, 1);
        late.Name = "Spät";
        QCOMPARE(late.insert(&db), 3);

        // A date is stored as an integer (1718452800 = 19889 × 86400 + 43200). A missing date is
        // NULL rather than the 0 used for birthdays. Texts get the same substitutions as person
        // fields.
        QCOMPARE(sqlite::run(path, "SELECT ID, quote(Datum), Ort, Veranstalter, Name FROM wettkampf;"),
                 (QStringList{"1|1718452800|Halle 'Süd'|RV A + B|Pokal, C/D", "2|NULL|||Ohne Datum",
                              "3|2214216000|||Spät"}));

        Competition back;
        QVERIFY(db.getCompetition(back, 1));
        QCOMPARE(back.Datum, QDate(2024, 6, 15));
        QCOMPARE(back.Name, QStringLiteral("Pokal, C/D"));
        QVERIFY(db.getCompetition(back, 2));
        QVERIFY(back.Datum.isNull());
        QVERIFY(db.getCompetition(back, 3));
        QCOMPARE(back.Datum, QDate(2040, 3, 1));
        // An unknown ID and ID 0 both report failure.
        QVERIFY(!db.getCompetition(back, 4));
        QVERIFY(!db.getCompetition(back, 0));

        // A bare year in Datum is no date.
        QVERIFY(sqlite::run(path, "UPDATE wettkampf SET Datum = 2024 WHERE ID = 1;").isEmpty());
        QVERIFY(db.getCompetition(back, 1));
        QVERIFY(back.Datum.isNull());

        // Filters select by bound value; a double quote no longer breaks the
        // statement, it just matches nothing.
        LumoDBList<Competition> list;
        Competition filter;
        // An empty filter selects all three rows.
        QVERIFY(db.getCompetitions(list, &filter));
        QCOMPARE(list.size(), 3);
        filter.Name = "Spät";
        QVERIFY(db.getCompetitions(list, &filter));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().ID, 3);
        filter.Name = "Sp\"ät";
        QVERIFY(db.getCompetitions(list, &filter));
        QVERIFY(list.isEmpty());
    }

    void birthdaysBeyond2038()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        Athlete a = person(1, "Zoe", "Zukunft", 2, "A", QDate(2040, 3, 1));
        QVERIFY(a.insert(&db) > 0);
        // 2214216000 is larger than 2147483647, the largest signed 32-bit value, so this checks
        // that the date survives both the write and the read.
        QCOMPARE(sqlite::value(path, "SELECT Jahrgang FROM sportler;"), QStringLiteral("2214216000"));
        Athlete back;
        QVERIFY(db.getAthlete(back, a.ID));
        QCOMPARE(back.birthday, QDate(2040, 3, 1));
    }

    void personReaders_data()
    {
        // mask selects role letters (1 for A, 2 for C, 4 for R, as the rows show). club and gender
        // 0 select everybody, first filters by first name and order picks the sort.
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("club");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("everybody as stored") << 0 << 0 << 0 << "" << 0 << QList<int>{1, 2, 3, 4};
        // Order 1 sorts by surname: Abel (3), Maier (1), Zander (2). Dora has no A and drops out.
        QTest::newRow("athletes by surname") << 1 << 0 << 0 << "" << 1 << QList<int>{3, 1, 2};
        // Mask 3 asks for A and C, which B & B (AC) and Carl (ACR) have.
        QTest::newRow("athlete and commissaire") << 3 << 0 << 0 << "" << 0 << QList<int>{2, 3};
        // Mask 5 asks for A and R. Carl has both, but in ACR they are not next to each other, so
        // nobody matches.
        QTest::newRow("letters A and R not adjacent") << 5 << 0 << 0 << "" << 0 << QList<int>{};
        QTest::newRow("responsible persons") << 4 << 0 << 0 << "" << 0 << QList<int>{3, 4};
        QTest::newRow("club 3, women") << 0 << 3 << 2 << "" << 0 << QList<int>{1};
        // Order 3 sorts by birthday within club 5: Dora (1970) before Carl (2000).
        QTest::newRow("club 5 by birth") << 0 << 5 << 0 << "" << 3 << QList<int>{4, 3};
        QTest::newRow("first name") << 0 << 0 << 0 << "Dora" << 0 << QList<int>{4};
        QTest::newRow("first name with ampersand as stored") << 0 << 0 << 0 << "B & B" << 0 << QList<int>{2};
        // A double quote in the filter finds nobody instead of breaking the query.
        QTest::newRow("first name with double quote") << 0 << 0 << 0 << "Do\"ra" << 0 << QList<int>{};
    }
    void personReaders()
    {
        QFETCH(int, mask);
        QFETCH(int, club);
        QFETCH(int, gender);
        QFETCH(QString, first);
        QFETCH(int, order);
        QFETCH(QList<int>, ids);
        // Static, so the file is built on the first data row and reused by the others. The persons
        // get IDs 1 to 4 in list order.
        static QString path;
        if (path.isEmpty()) {
            path = newAddressFile();
            AddressDB db;
            QVERIFY(db.open(path));
            const QList<Athlete> persons = {person(3, "Anna", "Maier", 2, "A", QDate(1990, 1, 5)),
                                            person(3, "B & B", "Zander", 1, "AC", QDate(1985, 2, 1)),
                                            person(5, "Carl", "Abel", 1, "ACR", QDate(2000, 3, 1)),
                                            person(5, "Dora", "Kern", 2, "R", QDate(1970, 6, 1))};
            // The loop copies each person, so the IDs the inserts write back land on the copies.
            for (Athlete a : persons)
                QVERIFY(a.insert(&db) > 0);
        }
        AddressDB db;
        QVERIFY(db.open(path));
        Athlete filter;
        filter.Verein = club;
        filter.gender = gender;
        filter.setVorname(first);
        LumoDBList<Athlete> list;
        QVERIFY2(db.getAthletes(list, &filter, mask, order), qPrintable(db.lastError()));
        QCOMPARE(idsOf(list), ids);
    }

    void singlePersonReads()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        Athlete alone = person(0, "Anna", "Maier", 2, "A", QDate(1990, 1, 1));
        QCOMPARE(alone.insert(&db), 1);
        Athlete a;
        a.setVorname("Unchanged");
        // Zero, negative and unknown IDs fail, and the target keeps its previous contents.
        QVERIFY(!db.getAthlete(a, 0));
        QVERIFY(!db.getAthlete(a, -1));
        QVERIFY(!db.getAthlete(a, 2));
        QCOMPARE(a.Vorname, QStringLiteral("Unchanged"));

        // Without a club the person is filled but the read reports the
        // missing club.
        ExpandedAthlete e;
        QVERIFY(!db.getExpandedAthlete(e, 1));
        QCOMPARE(e.Vorname, QStringLiteral("Anna"));
        QVERIFY(e.Vereinsname.isEmpty() && e.Verband.isEmpty());

        Club c;
        c.setName("RV Nord");
        c.Verband = "Baden";
        QCOMPARE(c.insert(&db), 1);
        // Once the person is in club 1, the expanded read succeeds and carries the club's name and
        // Verband.
        alone.Verein = 1;
        QVERIFY(alone.update(&db));
        QVERIFY(db.getExpandedAthlete(e, 1));
        QCOMPARE(e.Vereinsname, QStringLiteral("RV Nord"));
        QCOMPARE(e.Verband, QStringLiteral("Baden"));
    }

    void clubReaders()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        const QStringList names = {"RV Nord", "RV Süd", "RV Ost"};
        const QStringList plz = {"30000", "10000", "20000"};
        // The clubs get Nummer 7, 8 and 9 and a small logo each, and IDs 1 to 3.
        for (int i = 0; i < names.size(); ++i) {
            Club c;
            c.setName(names.at(i));
            c.Nummer = QString::number(i + 7);
            c.Kontakt.setPLZ(plz.at(i));
            QVERIFY(c.Logo.setPixmap(picture(20, 10)));
            QCOMPARE(c.insert(&db), i + 1);
        }
        LumoDBList<Club> list;
        // A null filter selects every club, and this reader leaves Logo empty. Order 3 puts RV Süd
        // first and RV Nord last.
        QVERIFY(db.getClubsWithoutLogo(list, nullptr, 3));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).Name, QStringLiteral("RV Süd"));
        QCOMPARE(list.at(2).Name, QStringLiteral("RV Nord"));
        QVERIFY(list.at(0).Logo.data().isEmpty());
        QVERIFY(db.getClubs(list, nullptr, 1));
        QCOMPARE(list.at(0).Name, QStringLiteral("RV Nord"));
        // The logo comes back at its stored 20 × 10, which already fits the 300 × 300 limit.
        QCOMPARE(list.at(0).Logo.image().size(), QSize(20, 10));

        Club filter;
        filter.setName("RV Ost");
        QVERIFY(db.getClubs(list, &filter, 0));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().ID, 3);
        // RV Ost has Nummer 9 (i + 7 with i = 2), so adding Nummer 8 leaves no row: filter fields
        // combine.
        filter.Nummer = "8";
        QVERIFY(db.getClubs(list, &filter, 0));
        QVERIFY(list.isEmpty());

        Club c;
        // Zero and negative IDs fail for club reads.
        QVERIFY(!db.getClub(c, 0, true));
        QVERIFY(!db.getClub(c, -2, true));
        QVERIFY(db.getClub(c, 2, true));
        QCOMPARE(c.Name, QStringLiteral("RV Süd"));
    }

    void contactPersonsAndPortableNames()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        const QStringList names = {"RV Nord", "RV Süd", "RV Ost", "RV Süd"};
        for (const QString &name : names) {
            Club c;
            c.setName(name);
            // Nation padded with spaces; it reads back trimmed.
            c.Nation = " AUT ";
            c.Kontakt.setName("Maier, Otto");
            c.Kontakt.setEmail("otto@rv.de");
            QVERIFY(c.insert(&db) > 0);
        }
        // Anna is in club 3, RV Ost. Bert is in club 2, RV Süd, a name that club 4 shares.
        Athlete a = person(3, "Anna", "Maier", 2, "A", QDate(1990, 1, 1));
        QVERIFY(a.insert(&db) > 0);
        Athlete b = person(2, "Bert", "Kern", 1, "A", QDate(1990, 1, 1));
        QVERIFY(b.insert(&db) > 0);

        Athlete contact;
        // A negative ID reads the contact person of the club with that ID negated: -3 gives club
        // 3's contact, filled in as a person of club 3.
        QVERIFY(db.getPerson(contact, -3));
        QCOMPARE(contact.Verein, 3);
        QCOMPARE(contact.name(1), QStringLiteral("Maier, Otto"));
        QVERIFY(contact.isClubOfficial());
        QCOMPARE(contact.Nation, QStringLiteral("AUT"));
        // 0 and a club ID that does not exist both fail.
        QVERIFY(!db.getPerson(contact, 0));
        QVERIFY(!db.getPerson(contact, -9));
        QVERIFY(db.getPerson(contact, a.ID));
        QCOMPARE(contact.Vorname, QStringLiteral("Anna"));

        const QString text = db.portablePerson(a.ID);
        // The text is the surname-first name and the club name joined by |. It resolves back to
        // the ID, and so does the first-name-first form of the name.
        QCOMPARE(text, QStringLiteral("Maier, Anna|RV Ost"));
        QCOMPARE(db.portablePersonId(text), a.ID);
        QCOMPARE(db.portablePersonId("Anna Maier|RV Ost"), a.ID);
        // A negative ID gives just the club name, which resolves back to the negative ID.
        QCOMPARE(db.portablePerson(-1), QStringLiteral("RV Nord"));
        QCOMPARE(db.portablePersonId("RV Nord"), -1);
        // A club name two clubs share, or three parts, name nobody.
        QCOMPARE(db.portablePersonId(db.portablePerson(b.ID)), 0);
        QCOMPARE(db.portablePersonId("Maier, Anna|RV Ost|x"), 0);
    }

    void names()
    {
        const QString path = newAddressFile();
        AddressDB db;
        QVERIFY(db.open(path));
        // A negative ID becomes 0. The stored text is trimmed, inner runs of spaces are collapsed,
        // and & is written as +.
        NameEntry zeta("  Zeta   & Co ", -4);
        QCOMPARE(zeta.ID, 0);
        NameEntry alpha("Alpha", 0);
        QCOMPARE(db.insertName(zeta), 1);
        QCOMPARE(db.insertName(alpha), 2);
        QCOMPARE(sqlite::run(path, "SELECT * FROM namen;"), (QStringList{"1|Zeta + Co", "2|Alpha"}));
        QList<NameEntry> list;
        // getNamen sorts by name: Alpha (ID 2) comes before Zeta (ID 1).
        QVERIFY(db.getNamen(list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("Alpha"));
        QCOMPARE(list.at(1).ID, 1);

        // With the table gone, the read fails and leaves the list empty.
        QVERIFY(sqlite::run(path, "DROP TABLE namen;").isEmpty());
        QVERIFY(!db.getNamen(list));
        QVERIFY(list.isEmpty());
    }
};

QTEST_MAIN(tst_addressdb)
#include "tst_addressdb.moc"
