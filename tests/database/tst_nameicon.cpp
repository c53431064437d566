/*
 * Tests the NameIcon records and their Federations and Nations tables against a LumoDB file kept
 * in a temporary directory. initTestCase writes small PNG logos for BAY, THÜ and GER under
 * LOGOS/Verband and LOGOS/Nationen, then makes that directory current, because table creation
 * reads logos through those relative paths. Most tests call withTables, which reopens a deleted
 * file and ensures both tables, so each one starts from the built-in 17 federations and 36
 * nations. The expected lists below are checked in order against row IDs from 1 upward, alongside
 * lookups, writes, text cleaning, equality and assignment.
 */
#include <QtTest>
#include <QPainter>
#include <QTemporaryDir>

#include "LumoDB.h"
#include "LumoTools.h"
#include "NameIcon.h"

namespace {
// Entry i of the codes matches entry i of the names and gets row ID i + 1. The tolerant lookup
// indices refer to this order: BAY is 1, NRW 9, SAC 12 and SAH 13.
const QStringList federationCodes = {"BAD", "BAY", "BER", "BRA", "BRE", "HAM", "HES", "MEV",
                                     "NDS", "NRW", "RLP", "SAR", "SAC", "SAH", "SLH", QString::fromUtf8("THÜ"),
                                     "WTB"};
const QStringList federationNames = {"Baden",
                                     "Bayern",
                                     "Berlin",
                                     "Brandenburg",
                                     "Bremen",
                                     "Hamburg",
                                     "Hessen",
                                     "Mecklenburg-Vorpommern",
                                     "Niedersachsen",
                                     "Nordrhein-Westfalen",
                                     "Rheinland-Pfalz",
                                     "Saarland",
                                     "Sachsen",
                                     "Sachsen-Anhalt",
                                     "Schleswig-Holstein",
                                     QString::fromUtf8("Thüringen"),
                                     QString::fromUtf8("Württemberg")};
// 36 codes in row order, so AUS is ID 2, CRO ID 7 and GER ID 13, as the getById tests expect.
const QStringList nationCodes = {"ARM", "AUS", "AUT", "BEL", "BRA", "CAN", "CRO", "CZE", "DEN", "ESP", "FRA", "GBR",
                                 "GER", "GRE", "HKG", "HUN", "IRL", "ITA", "JPN", "LIE", "LUX", "MAC", "MAS", "NED",
                                 "NOR", "PER", "POL", "POR", "ROU", "SIN", "SUI", "SVK", "TUR", "UNK", "UKR", "USA"};
const QStringList nationNames = {
    "Armenia",     "Australia",      "Austria",          "Belgium",      "Brazil",   "Canada",
    "Croatia",     "Czech Republic", "Denmark",          "Spain",        "France",   "Great Britain",
    "Germany",     "Greece",         "Hong Kong, China", "Hungary",      "Ireland",  "Italy",
    "Japan",       "Lichtenstein",   "Luxembourg",       "Macao, China", "Malaysia", "Netherlands",
    "Norway",      "Peru",           "Poland",           "Portugal",     "Romania",  "Singapore",
    "Switzerland", "Slovakia",       "Turkey",           "UNKNOWN",      "Ukraine",  "United States of Amerika"};

// A neutral stand-in picture drawn for the test: two coloured bars.
QByteArray standInPng(QColor colour)
{
    // A 12x8 white image with the top three rows in the colour and rows 5 to 7 darker, so each
    // file is PNG data that QImage::fromData can decode, and each colour gives different bytes.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 12, 3, colour);
    p.fillRect(0, 5, 12, 3, colour.darker());
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, so the PNG encoding is what gets returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class tst_nameicon : public QObject {
    Q_OBJECT

private:
    // Holds the logos and the database files for the whole run and is the current directory during
    // the tests.
    QTemporaryDir m_dir;
    // Restored in cleanupTestCase so later code sees the directory it started with.
    QString m_oldCwd;
    // Replaced by every openFresh, which destroys the previous connection first.
    QScopedPointer<LumoDB> m_db;

    // A new file in which the tables are created from the current directory.
    void openFresh()
    {
        m_db.reset(new LumoDB);
        const QString file = m_dir.filePath(QStringLiteral("fresh.ldb"));
        // Deleting the file means ensureTable finds no table and creates and fills it; without
        // this, rows written by an earlier test would remain.
        QFile::remove(file);
        QVERIFY(m_db->open(file));
    }

    // Gives the built-in rows of both tables, with icons read from whatever LOGOS folders the
    // current directory holds.
    void withTables()
    {
        openFresh();
        Federations f;
        Nations n;
        QVERIFY(f.ensureTable(m_db.data()));
        QVERIFY(n.ensureTable(m_db.data()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Any message box raised by the database code turns into a test failure instead of waiting
        // for a user.
        setMessageBoxHandler([](const QString &text, QMessageBox::Icon) { QFAIL(qPrintable(text)); });
        // Stand-in logos for one federation and one nation; every other
        // entry has no file.
        QVERIFY(QDir(m_dir.path()).mkpath("LOGOS/Verband"));
        QVERIFY(QDir(m_dir.path()).mkpath("LOGOS/Nationen"));
        QFile bay(m_dir.filePath("LOGOS/Verband/BAY.png"));
        QVERIFY(bay.open(QIODevice::WriteOnly));
        bay.write(standInPng(Qt::blue));
        bay.close();
        QFile thue(m_dir.filePath(QString::fromUtf8("LOGOS/Verband/THÜ.png")));
        QVERIFY(thue.open(QIODevice::WriteOnly));
        thue.write(standInPng(Qt::darkGreen));
        thue.close();
        QFile ger(m_dir.filePath("LOGOS/Nationen/GER.png"));
        QVERIFY(ger.open(QIODevice::WriteOnly));
        ger.write(standInPng(Qt::red));
        ger.close();
        m_oldCwd = QDir::currentPath();
        // Must come after the logos are written; table creation and the icon comparison both
        // resolve LOGOS paths against this directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void cleanupTestCase()
    {
        // The database closes before the working directory changes back, while m_dir still exists.
        m_db.reset();
        QDir::setCurrent(m_oldCwd);
    }

    void freshFileGetsBuiltInRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("withLogo");
        QTest::newRow("Federations") << "Federations" << federationCodes << federationNames << "BAY";
        QTest::newRow("Nations") << "Nations" << nationCodes << nationNames << "GER";
    }
    void freshFileGetsBuiltInRows()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, names);
        QFETCH(QString, withLogo);
        withTables();

        LumoDBList<NameIcon> rows;
        // The static_cast gives both branches the same type, and binding the temporary to a const
        // reference keeps it alive until the end of the test.
        const NameIcon &reader = table == "Nations" ? static_cast<const NameIcon &>(Nations())
                                                    : static_cast<const NameIcon &>(Federations());
        QVERIFY(reader.getNameIcons(m_db.data(), rows));
        QCOMPARE(rows.size(), codes.size());
        const QString logoDir = table == "Nations" ? "LOGOS/Nationen/" : "LOGOS/Verband/";
        for (int i = 0; i < rows.size(); ++i) {
            const NameIcon &r = rows.at(i);
            QCOMPARE(r.ID, i + 1);
            QCOMPARE(r.Name, codes.at(i));
            QCOMPARE(r.LongName, names.at(i));
            QCOMPARE(r.getTableName(), table);
            // Resolved against the current directory; an entry without a logo file must have empty
            // Icon bytes.
            QFile file(logoDir + r.Name + ".png");
            if (file.open(QIODevice::ReadOnly))
                QCOMPARE(r.Icon, file.readAll());
            else
                QVERIFY2(r.Icon.isEmpty(), qPrintable(r.Name));
        }
        // Makes sure at least one row carried a real, decodable logo, so the loop did not pass by
        // comparing empty icons only.
        QVERIFY(!rows.at(codes.indexOf(withLogo)).Icon.isEmpty());
        QVERIFY(!QImage::fromData(rows.at(codes.indexOf(withLogo)).Icon).isNull());

        // The icon is kept as Base64 text of the compressed bytes.
        LumoDBResult raw;
        // Reads the stored column directly: SQLite reports its type as text though the column is
        // declared BLOB, and unpackBlob must turn that text back into the bytes getNameIcons
        // returned.
        QVERIFY(m_db->query(QStringLiteral("SELECT Icon, typeof(Icon) FROM %1 WHERE Name = ?;").arg(table), {withLogo},
                            raw));
        QCOMPARE(raw.rows.size(), 1);
        QCOMPARE(raw.rows.first().at(1), QStringLiteral("text"));
        QCOMPARE(unpackBlob(raw.rows.first().at(0)), rows.at(codes.indexOf(withLogo)).Icon);
    }

    void tableLayout()
    {
        withTables();
        LumoDBResult columns;
        QVERIFY(m_db->getColumns("Nations", columns));
        QCOMPARE(columns.names, QStringList({"ID", "Name", "LongName", "Icon"}));
        QCOMPARE(columns.types, QStringList({"INTEGER", "VARCHAR(32)", "VARCHAR(32)", "BLOB"}));
    }

    void existingTableIsNotFilledAgain()
    {
        withTables();
        Nations n;
        // A second ensureTable on an existing table leaves the 36 rows as they are.
        QVERIFY(n.ensureTable(m_db.data()));
        QCOMPARE(m_db->getCount("Nations"), 36);
        // Creating over an existing table fails and inserts nothing.
        QVERIFY(!n.createTable(m_db.data()));
        QCOMPARE(m_db->getCount("Nations"), 36);
    }

    void withoutLogosIconsAreEmpty()
    {
        // An empty directory is current while the tables are built, so no logos are found; the old
        // directory is restored before counting.
        QTemporaryDir empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        withTables();
        QDir::setCurrent(m_dir.path());
        QCOMPARE(m_db->getCount("Nations"), 36);
        QCOMPARE(m_db->getCount("Federations"), 17);
        // Counts rows whose stored icon differs from the packed form of empty bytes; zero means
        // every nation was stored without an icon.
        QCOMPARE(m_db->getCount("Nations", "WHERE Icon <> ?", {packBlob(QByteArray())}), 0);
    }

    void plainRecordHasNoTable()
    {
        openFresh();
        // A plain NameIcon has no table, so create, ensure and the list read all return false.
        NameIcon plain;
        QVERIFY(!plain.createTable(m_db.data()));
        QVERIFY(!plain.ensureTable(m_db.data()));
        LumoDBList<NameIcon> rows;
        QVERIFY(!plain.getNameIcons(m_db.data(), rows));
    }

    void tolerantLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("code lower case") << "bay" << 1;
        QTest::newRow("code") << "BAY" << 1;
        QTest::newRow("name") << "Bayern" << 1;
        QTest::newRow("two letters") << "BA" << -1;
        QTest::newRow("Sachsen") << "Sachsen" << 12;
        QTest::newRow("Sachsen-Anhalt") << "Sachsen-Anhalt" << 13;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("name lower case") << "nordrhein-westfalen" << 9;
        QTest::newRow("unknown") << "Atlantis" << -1;
    }
    void tolerantLookup()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        // Preset to -2 so the test shows getDefaults wrote the index; -1 means no match. "BA"
        // matches neither BAD nor BAY, and the exact name Sachsen picks 12 rather than
        // Sachsen-Anhalt.
        int found = -2;
        const LumoDBList<NameIcon> list = Federations::getDefaults(text, &found);
        QCOMPARE(found, index);
        // The defaults list is returned in full whether or not the text matched.
        QCOMPARE(list.size(), 17);
    }

    void defaultsList()
    {
        // Defaults are not read from a table: ID 0 and no icon, yet each carries the Federations
        // table name.
        const LumoDBList<NameIcon> list = Federations::getDefaults(QStringLiteral("Bayern"));
        QCOMPARE(list.size(), 17);
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list.at(i).Name, federationCodes.at(i));
            QCOMPARE(list.at(i).LongName, federationNames.at(i));
            QCOMPARE(list.at(i).ID, 0);
            QVERIFY(list.at(i).Icon.isEmpty());
            QCOMPARE(list.at(i).getTableName(), QStringLiteral("Federations"));
        }
    }

    void namesOfEmptyAndFilledTables()
    {
        withTables();
        QStringList names;
        // With rows present getNames returns false but still fills the codes; after both tables
        // are emptied Nations returns true with the built-in codes, while Federations returns
        // false and an empty list.
        QVERIFY(!Federations().getNames(m_db.data(), names));
        QCOMPARE(names, federationCodes);
        QVERIFY(!Nations().getNames(m_db.data(), names));
        QCOMPARE(names, nationCodes);

        QVERIFY(m_db->exec("DELETE FROM Nations; DELETE FROM Federations;"));
        QVERIFY(Nations().getNames(m_db.data(), names));
        QCOMPARE(names, nationCodes);
        QVERIFY(!Federations().getNames(m_db.data(), names));
        QVERIFY(names.isEmpty());
    }

    void byName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("longName"); // empty: not found
        // An empty expected long name means no row is found. Blanks around the name are trimmed,
        // case matters, an empty name gives the first row, and column names or quoted text must
        // match nothing.
        QTest::newRow("code") << "GER"
                              << "Germany";
        QTest::newRow("blanks around") << "  GER "
                                       << "Germany";
        QTest::newRow("empty gives first row") << ""
                                               << "Armenia";
        QTest::newRow("case matters") << "ger"
                                      << "";
        QTest::newRow("unknown") << "XYZ"
                                 << "";
        // A quoted name used to be read as the column Name and match every row.
        QTest::newRow("column name") << "Name"
                                     << "";
        QTest::newRow("quoted column name") << "\"Name\""
                                            << "";
        QTest::newRow("injection") << "x' OR '1'='1"
                                   << "";
        QTest::newRow("double-quote injection") << "x\" OR \"1\"=\"1"
                                                << "";
    }
    void byName()
    {
        QFETCH(QString, name);
        QFETCH(QString, longName);
        withTables();
        // A miss gives an invalid record with ID 0 that still names the Nations table.
        const Nations n = Nations().getByName(m_db.data(), name);
        QCOMPARE(n.LongName, longName);
        QCOMPARE(n.isValid(), !longName.isEmpty());
        QCOMPARE(n.getTableName(), QStringLiteral("Nations"));
        if (longName.isEmpty())
            QCOMPARE(n.ID, 0);
    }

    void federationByNameWithUmlaut()
    {
        withTables();
        // The umlaut code stays three characters long and its icon comes from THÜ.png.
        const Federations f = Federations().getByName(m_db.data(), QString::fromUtf8("THÜ"));
        QCOMPARE(f.LongName, QString::fromUtf8("Thüringen"));
        QCOMPARE(f.Name.size(), 3);
        QVERIFY(!QImage::fromData(f.Icon).isNull());
    }

    void byIdOfDerived()
    {
        withTables();
        // ID 13 is GER; 0 and negative IDs return the first row, ARM, and an unknown ID gives an
        // invalid record with ID 0.
        QCOMPARE(Nations().getById(m_db.data(), 13).Name, QStringLiteral("GER"));
        QCOMPARE(Nations().getById(m_db.data(), 0).Name, QStringLiteral("ARM"));
        QCOMPARE(Nations().getById(m_db.data(), -3).Name, QStringLiteral("ARM"));
        const Nations none = Nations().getById(m_db.data(), 999);
        QVERIFY(!none.isValid());
        QCOMPARE(none.ID, 0);
    }

    void byIdOfNameIcon()
    {
        withTables();
        NameIcon out;
        // This overload fills a NameIcon and returns success; 0 and 999 fail. A negative ID only
        // succeeds once the table has a single row, here ID 7, which is CRO.
        QVERIFY(Nations().getById(m_db.data(), out, 2));
        QCOMPARE(out.Name, QStringLiteral("AUS"));
        QCOMPARE(out.getTableName(), QStringLiteral("Nations"));
        QVERIFY(!Nations().getById(m_db.data(), out, 0));
        QVERIFY(!Nations().getById(m_db.data(), out, 999));
        // A negative ID selects every row: only a table of one row answers.
        QVERIFY(!Nations().getById(m_db.data(), out, -5));
        QVERIFY(m_db->exec("DELETE FROM Nations WHERE ID <> 7;"));
        QVERIFY(Nations().getById(m_db.data(), out, -5));
        QCOMPARE(out.Name, QStringLiteral("CRO"));
    }

    void insertUpdateRemove()
    {
        withTables();
        Federations f;
        // setName trims the ends, and setLongName also folds runs of blanks and tabs into one
        // space.
        f.setName("  NEU ");
        f.setLongName(" Neues   Land\t Ost ");
        QCOMPARE(f.Name, QStringLiteral("NEU"));
        QCOMPARE(f.LongName, QStringLiteral("Neues Land Ost"));
        f.Icon = standInPng(Qt::yellow);
        // The ID is bound as null so SQLite picks it; after 17 built-in rows that is 18, which
        // insert returns and also stores in ID.
        QVERIFY(f.bindValues().first().isNull()); // a new row lets SQLite choose the ID
        QCOMPARE(f.insert(m_db.data()), 18);
        QCOMPARE(f.ID, 18);
        QVERIFY(f.getSqlText().startsWith("INSERT OR REPLACE INTO Federations VALUES ("));

        NameIcon back;
        QVERIFY(f.getById(m_db.data(), back, 18));
        // The row read back compares equal, so ID, names and icon bytes all survived the write.
        QVERIFY(back == f);

        f.setLongName("Anders");
        // update replaces the row with the same ID, so the count stays 18.
        QVERIFY(f.update(m_db.data()));
        QCOMPARE(m_db->getCount("Federations"), 18);
        QCOMPARE(Federations().getById(m_db.data(), 18).LongName, QStringLiteral("Anders"));

        // The copy keeps ID 18, because remove clears every field of f but leaves its table name.
        const Federations copy = f;
        QVERIFY(f.remove(m_db.data()));
        QCOMPARE(m_db->getCount("Federations"), 17);
        QCOMPARE(f.ID, 0);
        QVERIFY(f.Name.isEmpty() && f.LongName.isEmpty() && f.Icon.isEmpty());
        QCOMPARE(f.getTableName(), QStringLiteral("Federations"));
        QVERIFY(!Federations().getById(m_db.data(), back, copy.ID));
    }

    void withoutIdNothingRuns()
    {
        withTables();
        Nations n;
        n.setName("NEW");
        // With ID 0 neither update nor remove runs, and the count is unchanged.
        QVERIFY(!n.update(m_db.data()));
        QVERIFY(!n.remove(m_db.data()));
        QCOMPARE(m_db->getCount("Nations"), 36);
    }

    void failedInsertGivesMinusOne()
    {
        withTables();
        // After unlockWrite(nullptr) the insert fails; insert then returns -1 and also stores it
        // in ID.
        m_db->unlockWrite(nullptr);
        Nations n;
        n.setName("NEW");
        QCOMPARE(n.insert(m_db.data()), -1);
        QCOMPARE(n.ID, -1);
    }

    void textsStoredSafely_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Double quotes are stored as apostrophes, semicolons as commas, a backslash as a slash
        // and an ampersand as a plus; apostrophes are kept.
        QTest::newRow("double quote") << "A \"B\""
                                      << "A 'B'";
        QTest::newRow("statement") << "x\"); DROP TABLE Nations; --"
                                   << "x'), DROP TABLE Nations, --";
        QTest::newRow("apostrophe") << "O'Hara"
                                    << "O'Hara";
        QTest::newRow("backslash and ampersand") << "a\\b & c"
                                                 << "a/b + c";
    }
    void textsStoredSafely()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        withTables();
        Nations n;
        n.setName("ZZZ");
        n.setLongName(text);
        QVERIFY(n.insert(m_db.data()) > 0);
        // The table still exists with 37 rows, so the long name was stored as text and not run as
        // a statement.
        QVERIFY(m_db->hasTable("Nations"));
        QCOMPARE(m_db->getCount("Nations"), 37);
        QCOMPARE(Nations().getByName(m_db.data(), "ZZZ").LongName, stored);
    }

    void equality()
    {
        Federations f;
        Nations n;
        // Equality ignores the table but compares Name, Icon and ID, as each following step shows.
        QVERIFY(f == n); // the table is not compared
        f.setName("GER");
        QVERIFY(f != n);
        n.setName("GER");
        QVERIFY(f == n);
        n.Icon = "x";
        QVERIFY(f != n);
        n.Icon.clear();
        n.ID = 3;
        QVERIFY(f != n);
    }

    void assignFromRowKeepsTable()
    {
        NameIcon row;
        row.ID = 4;
        row.Name = "  A  B ";
        row.LongName = "Long";
        row.Icon = "png";
        Nations n;
        // Assigning a plain row copies its fields, folds the blanks in Name to "A B" and keeps the
        // Nations table name.
        n = row;
        QCOMPARE(n.ID, 4);
        QCOMPARE(n.Name, QStringLiteral("A B"));
        QCOMPARE(n.LongName, QStringLiteral("Long"));
        QCOMPARE(n.Icon, QByteArray("png"));
        QCOMPARE(n.getTableName(), QStringLiteral("Nations"));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class lives in this
// cpp file.
QTEST_MAIN(tst_nameicon)
#include "tst_nameicon.moc"
