/*
 * Tests ReglementDB, the read-only access to rule-book files: validity taken from the version
 * string, disciplines, age classes and the category names built from them, number lists,
 * transitions, figure counts, tactical values and exercises. Each case writes a fixture with
 * writeRulebook into the temporary directory and opens it; most tables are read as outside input,
 * so missing tables or columns, NULL cells and overlong cells are checked too. Message boxes are
 * collected in m_boxes, which is cleared before every test, so a test can require none or exactly
 * one. The sample rule book of the build, its language directory and the generator tool
 * quarn_rulebook are checked at the end.
 */
#include <QtTest>

#include "ReglementDB.h"
#include "RulebookFixture.h"

#include <cstring>

// Rule books made in the test (writeRulebook): a Descriptor of the given type
// and version and whatever tables a case needs.
class tst_reglement : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the fixture files, so every makeDb call in a run writes a new file and never
    // overwrites one a ReglementDB may still have open.
    int m_fixtureCount = 0;
    // Texts of the message boxes raised in the current test, cleared by init before each one.
    QStringList m_boxes;

    // Returns the path writeRulebook made; validity treats an empty path as a failure. The default
    // magic is the one open accepts, while the other values used below make open refuse the file.
    QString makeDb(const QStringList &statements, const QString &version = QStringLiteral("15.03.2020"),
                   int magic = 640925)
    {
        return writeRulebook(m_dir.filePath(QStringLiteral("fixture%1.ldb").arg(++m_fixtureCount)), version, statements,
                             magic);
    }

    // QUARN_SAMPLE_DIR is given by the build and points at the sample data that holds the German
    // rule book.
    static QString samplePath() { return QStringLiteral(QUARN_SAMPLE_DIR "/DE/Reglement.ldb"); }

    // Rows with Anzahl above zero act as quota rows and the others define their class, while diszi
    // '0' rows apply to every discipline. Discipline 1 therefore sees the rows for classes 1, 4, 5
    // and 6, and discipline 4 also sees the quota rows and classes 3 and 6b. Row order matters:
    // the merged list keeps first appearance, and a later defining row replaces an earlier one.
    static const QStringList &ageClassFixture()
    {
        static const QStringList s{
            "CREATE TABLE Altersklassen (Ak TEXT, minAge INTEGER, maxAge INTEGER, Kurz TEXT, Anzahl INTEGER,"
            " NameM TEXT, NameW TEXT, diszi TEXT);",
            "INSERT INTO Altersklassen VALUES ('1',  0, 10, '', 0, 'M1',  'W1',  '0');",
            "INSERT INTO Altersklassen VALUES ('4', 15, 16, '', 0, 'M4',  'W4',  '1');",
            "INSERT INTO Altersklassen VALUES ('5', 13, 16, '', 2, 'Q5',  'Q5',  '4');",
            "INSERT INTO Altersklassen VALUES ('5', 17, 18, '', 0, 'M5',  'W5',  '0');",
            "INSERT INTO Altersklassen VALUES ('6', 19, 99, '', 0, 'M6',  'W6',  '0');",
            "INSERT INTO Altersklassen VALUES ('6', 20, 30, '', 0, 'M6b', 'W6b', '4');",
            "INSERT INTO Altersklassen VALUES ('6', 15, 18, '', 1, 'Q6',  'Q6',  '4');",
            "INSERT INTO Altersklassen VALUES ('3', 13, 14, '', 0, 'M3',  'W3',  '4');",
        };
        return s;
    }

    // Reduces a list to its age-class numbers as strings, so a whole result compares in one
    // QCOMPARE; there is one overload for the flat records and one for the merged classes.
    static QStringList akOf(const LumoPtrList<Altersklasse_t> &list)
    {
        QStringList out;
        for (const Altersklasse_t *a : list)
            out << QString::number(a->ak);
        return out;
    }
    static QStringList akOf(const QList<Altersklasse> &list)
    {
        QStringList out;
        for (const Altersklasse &a : list)
            out << QString::number(a.ak);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Boxes are recorded rather than failing the test, so a test can check that a refused file
        // raises exactly one.
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) { m_boxes << text; });
    }
    void init() { m_boxes.clear(); }

    // --- file type and validity -------------------------------------------

    void validity_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("validYear");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<int>("offset");
        // The validity runs to 31 December of the issue year plus the valid years minus one, e.g.
        // 2017 with 3 years ends on 31.12.2019. The date may be written day-first with points, as
        // ISO, or as eight digits.
        QTest::newRow("2020") << "15.03.2020" << true << 2 << "15.03.2020 - 31.12.2021" << 0;
        QTest::newRow("2020 new year") << "01.01.2020" << true << 2 << "01.01.2020 - 31.12.2021" << 0;
        QTest::newRow("2017") << "01.01.2017" << true << 3 << "01.01.2017 - 31.12.2019" << 0;
        QTest::newRow("2022") << "2022-05-17" << true << 3 << "2022-05-17 - 31.12.2024" << 0;
        QTest::newRow("2024") << "20240101" << true << 1 << "20240101 - 31.12.2024" << 0;
        // A date that parses but whose year is not valid gets one year and a Punkte offset of 200,
        // e.g. 2007 ends on 31.12.2007.
        QTest::newRow("2007") << "2007-06-01" << false << 1 << "2007-06-01 - 31.12.2007" << 200;
        // A version that does not parse as a date shows year 0 in the validity, whether it is
        // empty, plain text or 500 digits long.
        QTest::newRow("empty") << "" << false << 1 << " - 31.12.0" << 200;
        QTest::newRow("no date") << "Ausgabe A" << false << 1 << "Ausgabe A - 31.12.0" << 200;
        QTest::newRow("overlong") << QString(500, QLatin1Char('9')) << false << 1
                                  << QString(500, QLatin1Char('9')) + " - 31.12.0" << 200;
    }
    void validity()
    {
        QFETCH(QString, version);
        QFETCH(bool, validYear);
        QFETCH(int, years);
        QFETCH(QString, validity);
        QFETCH(int, offset);
        const QString path = makeDb({}, version);
        QVERIFY(!path.isEmpty());
        ReglementDB r;
        QVERIFY(r.open(path, true));
        QCOMPARE(r.hasValidYear(), validYear);
        QCOMPARE(r.getValidYears(), years);
        QCOMPARE(r.getValidity(), validity);
        QCOMPARE(ReglementDB::punkteOffset(&r), offset);
        // No version string raises a message box, not even an overlong one.
        QVERIFY(m_boxes.isEmpty());
    }

    // Without a rule book there is no offset, so Punkte are taken as they are.
    void noRuleBookNoOffset() { QCOMPARE(ReglementDB::punkteOffset(nullptr), 0); }

    void openedReadOnlyAndWriteProtected()
    {
        const QString path = makeDb({"CREATE TABLE t (a);"});
        ReglementDB r;
        // Even a read-write open leaves a rule book write-protected.
        QVERIFY(r.open(path, false));
        QVERIFY(r.isWriteProtected());
        // The insert is refused, and the count shows the table stayed empty.
        QVERIFY(!r.exec("INSERT INTO t VALUES (1);"));
        QCOMPARE(r.getCount("t"), 0);
    }

    void otherFileTypeRefused()
    {
        const QString good = makeDb({"CREATE TABLE Disziplinen (Nr TEXT, Name TEXT, art INTEGER);",
                                     "INSERT INTO Disziplinen VALUES ('1', 'Einer', 1);"});
        // Same content and a later date, but a different magic number, so this file is not a rule
        // book for ReglementDB.
        const QString other = makeDb({"CREATE TABLE Disziplinen (Nr TEXT, Name TEXT, art INTEGER);",
                                      "INSERT INTO Disziplinen VALUES ('1', 'Fremd', 1);"},
                                     QStringLiteral("01.01.2024"), 940829);
        ReglementDB r;
        QVERIFY(r.open(good, true));
        QCOMPARE(r.getDisziName(1), QStringLiteral("Einer"));
        QCOMPARE(r.getDisziplinen().size(), 1);

        // A refused open also closes the rule book that was open before, and the single box names
        // the refused path.
        QVERIFY(!r.open(other, true));
        QVERIFY(!r.isOpen());
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().contains(other));
        // The failed check marked the cache for reload: the built-in list.
        QCOMPARE(r.getDisziplinen().size(), 6);
        QCOMPARE(r.getDisziName(1), QStringLiteral("1er Kunst"));
        // With no file open there are no category names, even for a built-in discipline.
        QCOMPARE(r.getCategoryName(1, 1, 6), QString());
    }

    // --- disciplines ---------------------------------------------------------

    void builtInDisciplines_data()
    {
        QTest::addColumn<QStringList>("statements");
        // With no table, or one without the art column, the built-in list is used.
        QTest::newRow("no table") << QStringList();
        QTest::newRow("no art column") << QStringList{"CREATE TABLE Disziplinen (Nr TEXT, Name TEXT);",
                                                      "INSERT INTO Disziplinen VALUES ('1', 'X');"};
    }
    void builtInDisciplines()
    {
        QFETCH(QStringList, statements);
        ReglementDB r;
        QVERIFY(r.open(makeDb(statements), true));
        QList<int> codes;
        for (const LumoDBString &d : r.getDisziplinen())
            codes << d.id;
        // Code 3 is missing from the built-in list, so asking for its name gives an empty string.
        QCOMPARE(codes, (QList<int>{1, 2, 4, 5, 6, 7}));
        QCOMPARE(r.getDisziName(5), QStringLiteral("4er Einrad"));
        QCOMPARE(r.getDisziName(3), QString());
    }

    void disciplineRows()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE Disziplinen (Nr TEXT, Name TEXT, art INTEGER);",
                               "INSERT INTO Disziplinen VALUES ('2', 'Zweier', 2);",
                               "INSERT INTO Disziplinen VALUES ('9', 'Neun', 1);",
                               "INSERT INTO Disziplinen VALUES ('1', NULL, 3);"}),
                       true));
        // One entry per row: Nr '9' reads as id 0 and the NULL name as an empty text.
        const QList<LumoDBString> d = r.getDisziplinen();
        QCOMPARE(d.size(), 3);
        QCOMPARE(d.at(0).text, QStringLiteral("Neun"));
        QCOMPARE(d.at(0).id, 0);
        QCOMPARE(d.at(1).id, 2);
        QCOMPARE(d.at(2).text, QString());
    }

    void ridersPerDiscipline_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("riders");
        // Pairs of discipline code and rider count: 2 has two riders, 4 and 5 have four, and 6 and
        // 7 have six; every other code, negative or unknown, counts as one rider.
        const int table[][2] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 4}, {5, 4}, {6, 6}, {7, 6}, {8, 1}};
        for (const auto &row : table)
            QTest::addRow("%d", row[0]) << row[0] << row[1];
    }
    void ridersPerDiscipline()
    {
        QFETCH(int, diszi);
        QFETCH(int, riders);
        QCOMPARE(sportlerProDiszi(diszi), riders);
    }

    // --- age classes and categories -----------------------------------------

    void flatAgeClasses_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("ak");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("classes");
        QTest::newRow("discipline 1") << 1 << 0 << true << QStringList{"1", "4", "5", "6"};
        // Discipline 0 yields only the first matching row, here class 1, and with age class 5 only
        // the first row of that class.
        QTest::newRow("discipline 0: first row only") << 0 << 0 << true << QStringList{"1"};
        QTest::newRow("discipline 4 age class 6") << 4 << 6 << true << QStringList{"6", "6", "6"};
        QTest::newRow("age class only") << 0 << 5 << true << QStringList{"5"};
        // With allAgeClasses off, team discipline 4 loses classes 1 and 3 while discipline 1 keeps
        // its young classes.
        QTest::newRow("teams without young classes") << 4 << 0 << false << QStringList{"5", "5", "6", "6", "6"};
        QTest::newRow("discipline 1 keeps young classes") << 1 << 0 << false << QStringList{"1", "4", "5", "6"};
    }
    void flatAgeClasses()
    {
        QFETCH(int, diszi);
        QFETCH(int, ak);
        QFETCH(bool, all);
        QFETCH(QStringList, classes);
        ReglementDB r;
        QVERIFY(r.open(makeDb(ageClassFixture()), true));
        // allAgeClasses is a public switch read at every query, so each row sets it before asking.
        r.allAgeClasses = all;
        LumoPtrList<Altersklasse_t> list;
        r.getAltersklassen(list, diszi, ak);
        // The list owns its records, so they are freed with the list or when the next query
        // replaces them.
        QVERIFY(list.ownsElements);
        QCOMPARE(akOf(list), classes);
    }

    void flatAgeClassFields()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb(ageClassFixture()), true));
        LumoPtrList<Altersklasse_t> list;
        // Discipline 4, class 5 matches the quota row (13 to 16, Anzahl 2) and the defining row
        // (17 to 18), in table order.
        r.getAltersklassen(list, 4, 5);
        QCOMPARE(list.size(), 2);
        const Altersklasse_t *quota = list.at(0);
        QCOMPARE(quota->minAge, 13);
        QCOMPARE(quota->maxAge, 16);
        QCOMPARE(quota->quota, 2);
        QCOMPARE(QString::fromUtf8(quota->nameM), QStringLiteral("Q5"));
        QCOMPARE(QString::fromUtf8(list.at(1)->nameW), QStringLiteral("W5"));
        // A second query replaces (and frees) the records of the first.
        r.getAltersklassen(list, 1, 1);
        QCOMPARE(akOf(list), QStringList{"1"});
    }

    void mergedAgeClasses()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb(ageClassFixture()), true));
        QList<Altersklasse> list;
        r.getAgeClassList(list, 0, 0);
        // Classes come in order of first appearance; 3 is last because its only row is last in the
        // table.
        QCOMPARE(akOf(list), (QStringList{"1", "4", "5", "6", "3"}));
        const Altersklasse &five = list.at(2);
        // First made from its quota row, then given the defining row's range.
        QCOMPARE(five.minAge, 17);
        QCOMPARE(five.maxAge, 18);
        QCOMPARE(five.nameW, QStringLiteral("W5"));
        QCOMPARE(five.quotas.size(), 1);
        QCOMPARE(five.quotas.at(0).count, 2);
        QCOMPARE(five.quotas.at(0).minAge, 13);
        QCOMPARE(five.quotas.at(0).maxAge, 16);
        // Two defining rows: the later one wins; quota rows are collected.
        const Altersklasse &six = list.at(3);
        QCOMPARE(six.minAge, 20);
        QCOMPARE(six.nameM, QStringLiteral("M6b"));
        QCOMPARE(six.quotas.size(), 1);
        QCOMPARE(six.quotas.at(0).count, 1);

        r.allAgeClasses = false;
        r.getAgeClassList(list, 4, 0);
        // With the filter off, discipline 4 keeps only classes 5 and 6, with their quota rows
        // still merged in.
        QCOMPARE(akOf(list), (QStringList{"5", "6"}));
    }

    void ageClassCellsAsOutsideInput()
    {
        // A 40-character name with umlauts and a table that lacks the
        // name and quota columns.
        const QString longName = QStringLiteral("Schülerinnen ÄÖÜ mit überlangem Namen");
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE Altersklassen (Ak TEXT, minAge INTEGER, maxAge INTEGER, Kurz TEXT,"
                               " Anzahl INTEGER, NameM TEXT, NameW TEXT, diszi TEXT);",
                               QStringLiteral("INSERT INTO Altersklassen VALUES ('2', 11, 12, '', 0, '%1', '', '0');")
                                   .arg(longName)}),
                       true));
        LumoPtrList<Altersklasse_t> list;
        r.getAltersklassen(list, 1, 0);
        QCOMPARE(list.size(), 1);
        const QByteArray stored(list.at(0)->nameM);
        // The name field takes at most 31 bytes. Because umlauts take two bytes in UTF-8, a cut on
        // a character boundary may leave 29 or 30 bytes, never half a character.
        QVERIFY(stored.size() <= 31);
        QVERIFY(stored.size() >= 29);
        QVERIFY(longName.startsWith(QString::fromUtf8(stored))); // cut at a character boundary
        // An empty cell gives an empty C string.
        QCOMPARE(list.at(0)->nameW[0], '\0');

        ReglementDB narrow;
        QVERIFY(narrow.open(makeDb({"CREATE TABLE Altersklassen (Ak TEXT, diszi TEXT);",
                                    "INSERT INTO Altersklassen VALUES ('3', '0');"}),
                            true));
        narrow.getAltersklassen(list, 1, 0);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0)->ak, 3);
        // Missing Anzahl and name columns give quota 0 and empty names instead of failing the row.
        QCOMPARE(list.at(0)->quota, 0);
        QCOMPARE(list.at(0)->nameM[0], '\0');
        QList<Altersklasse> merged;
        narrow.getAgeClassList(merged, 1, 0);
        QCOMPARE(merged.size(), 1);
        QVERIFY(merged.at(0).nameW.isEmpty());

        ReglementDB none;
        QVERIFY(none.open(makeDb({}), true));
        none.getAltersklassen(list, 1, 0);
        QVERIFY(list.isEmpty());
        none.getAgeClassList(merged, 1, 0);
        QVERIFY(merged.isEmpty());
        QList<LumoDBString> categories{LumoDBString("stale", 1)};
        // Without an age-class table the category list is emptied, so the stale entry put in
        // before does not survive.
        none.getCategoryList(categories);
        QVERIFY(categories.isEmpty());
    }

    // A huge name cell is cut as fast as a short one (cutting it character
    // by character took minutes), and never in the middle of a character.
    void hugeAgeClassNamesCutQuickly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // Each ü takes two bytes, so 15 of them (30 bytes) fit the 31-byte field.
        QTest::newRow("umlauts") << QString(200000, QChar(0xfc)) << QString(15, QChar(0xfc));
        const QString clef = QString::fromUtf8("\xf0\x9d\x84\x9e"); // four bytes, two UTF-16 units
        QString clefs;
        for (int i = 0; i < 50000; ++i)
            clefs += clef;
        // Each clef takes four bytes, so seven (28 bytes) fit and an eighth would need 32.
        QTest::newRow("surrogate pairs") << clefs << clef + clef + clef + clef + clef + clef + clef;
        // 30 bytes of 'a' leave one byte free, so the four-byte clef is dropped entirely rather
        // than cut.
        QTest::newRow("pair at the cut") << QString(30, QLatin1Char('a')) + clef << QString(30, QLatin1Char('a'));
    }
    void hugeAgeClassNamesCutQuickly()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        ReglementDB r;
        QVERIFY(r.open(
            makeDb(
                {"CREATE TABLE Altersklassen (Ak TEXT, minAge INTEGER, maxAge INTEGER, Kurz TEXT,"
                 " Anzahl INTEGER, NameM TEXT, NameW TEXT, diszi TEXT);",
                 QStringLiteral("INSERT INTO Altersklassen VALUES ('2', 11, 12, '', 0, '%1', '%1', '0');").arg(name)}),
            true));
        LumoPtrList<Altersklasse_t> list;
        QElapsedTimer timer;
        timer.start();
        r.getAltersklassen(list, 1, 0);
        // Three seconds is the limit; the message gives the time measured.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(list.size(), 1);
        QCOMPARE(QString::fromUtf8(list.at(0)->nameM), stored);
        QCOMPARE(QString::fromUtf8(list.at(0)->nameW), stored);
    }

    void categories()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE Disziplinen (Nr TEXT, Name TEXT, art INTEGER);",
                               "INSERT INTO Disziplinen VALUES ('1', '1er Kunst', 1);",
                               "CREATE TABLE Altersklassen (Ak TEXT, minAge INTEGER, maxAge INTEGER, Kurz TEXT,"
                               " Anzahl INTEGER, NameM TEXT, NameW TEXT, diszi TEXT);",
                               "INSERT INTO Altersklassen VALUES ('4', 15, 16, '', 0, 'A', 'B', '1');"}),
                       true));
        QList<LumoDBString> list;
        r.getCategoryList(list);
        QCOMPARE(list.size(), 2);
        // The NameW entry comes first with id 44 and the NameM entry second with id 36; in the
        // three-argument getCategoryName the second argument 2 picks NameW.
        QCOMPARE(list.at(0).text, QStringLiteral("1er Kunst B"));
        QCOMPARE(list.at(0).id, 44);
        QCOMPARE(list.at(1).text, QStringLiteral("1er Kunst A"));
        QCOMPARE(list.at(1).id, 36);
        QCOMPARE(r.getCategoryName(36), QStringLiteral("1er Kunst A"));
        QCOMPARE(r.getCategoryName(1, 2, 4), QStringLiteral("1er Kunst B"));
        // Age class 5 has no row for this discipline, so there is no name.
        QCOMPARE(r.getCategoryName(1, 2, 5), QString());
    }

    // The category names are read once per open: another rule book (the
    // language changes), the same path rewritten, a failed open or a close
    // must never leave the names of the file read before.
    static QStringList categoryFixture(const QString &discipline, const QString &female, const QString &male)
    {
        // Discipline 1 gets class 4 through its diszi '0' row, and team discipline 4 gets classes
        // 4 and 3, the latter only with all age classes.
        return {
            disciplineTable(),
            QStringLiteral("INSERT INTO Disziplinen VALUES ('1', '%1', 1);").arg(discipline),
            "INSERT INTO Disziplinen VALUES ('4', 'Team', 4);",
            ageClassTable(),
            QStringLiteral("INSERT INTO Altersklassen VALUES ('4', 15, 16, '', 0, '%1', '%2', '0');").arg(male, female),
            "INSERT INTO Altersklassen VALUES ('3', 13, 14, '', 0, 'M3', 'W3', '4');"};
    }

    void categoryNamesFollowTheOpenFile()
    {
        const QString german = makeDb(categoryFixture("1er Kunst", "Juniorinnen", "Junioren"));
        const QString english = makeDb(categoryFixture("Single", "Junior Women", "Junior Men"));
        // Same content as the others but a different magic, so open refuses it.
        const QString other = makeDb(categoryFixture("x", "y", "z"), QStringLiteral("15.03.2020"), 12345);
        const int code = categoryCode(1, 2, 4);
        ReglementDB r;
        QVERIFY(r.open(german, true));
        QCOMPARE(r.getCategoryName(code), QStringLiteral("1er Kunst Juniorinnen"));
        QCOMPARE(r.getCategoryName(1, 1, 4), QStringLiteral("1er Kunst Junioren"));

        QVERIFY(r.open(english, true));
        QCOMPARE(r.getCategoryName(code), QStringLiteral("Single Junior Women"));
        QList<LumoDBString> list;
        r.getCategoryList(list);
        // Six names: discipline 1 with class 4, plus discipline 4 with classes 4 and 3, each in
        // two forms.
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.at(1).text, QStringLiteral("Single Junior Men"));

        r.close();
        // After close both the single name and the list are empty.
        QCOMPARE(r.getCategoryName(code), QString());
        r.getCategoryList(list);
        QVERIFY(list.isEmpty());

        // The same path rewritten while the rule book was closed.
        QVERIFY(QFile::remove(english));
        QVERIFY(QFile::copy(german, english));
        QVERIFY(r.open(english, true));
        QCOMPARE(r.getCategoryName(code), QStringLiteral("1er Kunst Juniorinnen"));

        // A refused open must drop the names read from the file before and raise one box.
        QVERIFY(!r.open(other, true));
        QCOMPARE(r.getCategoryName(code), QString());
        QCOMPARE(m_boxes.size(), 1);
    }

    void categoryNamesFollowTheAgeFilter()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb(categoryFixture("1er Kunst", "W", "M")), true));
        // Discipline 4, NameM, class 3: a class below 5, which the filter removes.
        const int young = categoryCode(4, 1, 3);
        QCOMPARE(r.getCategoryName(young), QStringLiteral("Team M3"));
        r.allAgeClasses = false;
        QCOMPARE(r.getCategoryName(young), QString());
        QList<LumoDBString> list;
        r.getCategoryList(list);
        QCOMPARE(list.size(), 2); // the team's classes are both below 5
        r.allAgeClasses = true;
        QCOMPARE(r.getCategoryName(young), QStringLiteral("Team M3"));
    }

    // --- number lists ---------------------------------------------------------

    void numberLists_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("numbers");
        // Short rows such as "14" give the limit, with the first digit naming the discipline and
        // the rest the limit; longer rows whose first digit is the discipline are listed. "105"
        // gives 5 for discipline 1.
        QTest::newRow("limit 4") << QStringList{"1101a", "1205c", "14", "2301a", "22"} << 1 << 4
                                 << QStringList{"1101a", "1205c"} << QList<int>{1101, 1205};
        QTest::newRow("no limit row") << QStringList{"1101a", "2301a", "22"} << 1 << 0 << QStringList{"1101a"}
                                      << QList<int>{1101};
        QTest::newRow("limit 105") << QStringList{"1101a", "105"} << 1 << 5 << QStringList{"1101a"} << QList<int>{1101};
        // Of two limit rows for one discipline, the later one is returned.
        QTest::newRow("last limit wins") << QStringList{"13", "1101a", "12"} << 1 << 2 << QStringList{"1101a"}
                                         << QList<int>{1101};
        // Discipline 9 is read as 0, so the limit row "05" applies and no number with first digit
        // 1 is listed.
        QTest::newRow("discipline 9 reads 0") << QStringList{"1101a", "05"} << 9 << 5 << QStringList() << QList<int>();
        QTest::newRow("discipline 0") << QStringList{"1101a", "03"} << 0 << 3 << QStringList() << QList<int>();
        // An overlong number makes every call return -1, while the rows read before it stay in the
        // list.
        QTest::newRow("overlong number") << QStringList{"1101a", "1205caaaaaaaaaaaaa", "13"} << 1 << -1
                                         << QStringList{"1101a"} << QList<int>{1101};
    }
    void numberLists()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, diszi);
        QFETCH(int, limit);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, numbers);
        // Both tables get the same rows, so the byte lists and the Figure list can be held to one
        // expectation.
        QStringList sql{"CREATE TABLE Standdrehungen (Nr TEXT, Bemerkung TEXT);", "CREATE TABLE einzeln (Nr TEXT);"};
        for (const QString &nr : rows) {
            sql << QStringLiteral("INSERT INTO Standdrehungen VALUES ('%1', 'x');").arg(nr)
                << QStringLiteral("INSERT INTO einzeln VALUES ('%1');").arg(nr);
        }
        ReglementDB r;
        QVERIFY(r.open(makeDb(sql), true));

        LumoPtrList<char> list;
        QCOMPARE(r.getStanddrehungen(list, diszi), limit);
        QVERIFY(list.ownsElements);
        QStringList got;
        for (const char *t : list)
            got << QString::fromUtf8(t);
        QCOMPARE(got, texts);

        QCOMPARE(r.getEinzeln(list, diszi), limit);
        got.clear();
        for (const char *t : list)
            got << QString::fromUtf8(t);
        QCOMPARE(got, texts);

        // Pre-filled so that the check shows the list is replaced; the numbers are the leading
        // digits of each entry, e.g. "1205c" gives 1205.
        QList<int> ints{42};
        QCOMPARE(r.getTurnsOnSpotList(ints, diszi), limit);
        QCOMPARE(ints, numbers);

        QList<Figure> figures;
        QCOMPARE(r.getSeparateList(figures, diszi), limit);
        QCOMPARE(figures.size(), texts.size());
        for (int i = 0; i < figures.size(); ++i)
            QCOMPARE(figures.at(i).toString(), texts.at(i));
    }

    void numberListsWithoutTable()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({}), true));
        LumoPtrList<char> list;
        // A missing table gives -1 rather than 0, which already means that no limit row exists.
        QCOMPARE(r.getStanddrehungen(list, 1), -1);
        QCOMPARE(r.getEinzeln(list, 1), -1);
        QVERIFY(list.isEmpty());
        QList<Figure> figures;
        QCOMPARE(r.getSeparateList(figures, 1), -1);
        QVERIFY(r.lastError().contains(QStringLiteral("einzeln")));
    }

    void separateListWithoutLetter()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE einzeln (Nr TEXT);", "INSERT INTO einzeln VALUES ('1234');"}), true));
        QList<Figure> figures;
        // A number without a letter is still listed, but as an invalid Figure.
        QCOMPARE(r.getSeparateList(figures, 1), 0);
        QCOMPARE(figures.size(), 1);
        QVERIFY(!figures.first().isValid());
    }

    // --- transitions -------------------------------------------------------

    void transitions()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE Folgeuebungen (Nr TEXT, a INTEGER, b INTEGER);",
                               "INSERT INTO Folgeuebungen VALUES ('1205c', 1101, 1102);",
                               "INSERT INTO Folgeuebungen VALUES ('1234', 1101, NULL);",
                               "INSERT INTO Folgeuebungen VALUES ('2201a', 2101, NULL);"}),
                       true));
        LumoPtrList<Uebergang_t> list;
        // Only rows whose number starts with the discipline digit are read, so the row for
        // discipline 2 is left out.
        QVERIFY(r.getUebergänge(list, 1));
        QVERIFY(list.ownsElements);
        QCOMPARE(list.size(), 2);
        QCOMPARE(QByteArray(list.at(0)->Nr), QByteArray("1205c"));
        // One following number per column after Nr and zero for the rest of the six slots, NULL
        // included.
        const qint16 expected[6] = {1101, 1102, 0, 0, 0, 0};
        QVERIFY(std::memcmp(list.at(0)->folge, expected, sizeof expected) == 0);
        QCOMPARE(QByteArray(list.at(1)->Nr), QByteArray("1234"));

        QList<RestrictedPassage> passages;
        // The '1234' row, which has no letter, is skipped with this warning and makes the call
        // return false, while the valid row stays in the list.
        QTest::ignoreMessage(QtWarningMsg, "getRestrictedPassagesList failed");
        QVERIFY(!r.getRestrictedPassagesList(passages, 1));
        QCOMPARE(passages.size(), 1);
        QCOMPARE(passages.at(0).Nr.toString(), QStringLiteral("1205c"));
        QCOMPARE(passages.at(0).folge, (QList<qint32>{1101, 1102}));

        QVERIFY(r.getRestrictedPassagesList(passages, 2));
        QCOMPARE(passages.size(), 1);
        // A NULL cell is kept in the list as 0, so the list has one entry per column.
        QCOMPARE(passages.at(0).folge, (QList<qint32>{2101, 0}));
    }

    void transitionsAsOutsideInput()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE Folgeuebungen (Nr TEXT);", "INSERT INTO Folgeuebungen VALUES ('1205c');",
                               "INSERT INTO Folgeuebungen VALUES ('1101aXXXXXXXXXXXXXXXXXXXXXXXX');"}),
                       true));
        LumoPtrList<Uebergang_t> list;
        // The overlong number is refused, not cut into the 8-byte field.
        QVERIFY(!r.getUebergänge(list, 1));
        QCOMPARE(list.size(), 1);
        QCOMPARE(QByteArray(list.at(0)->Nr), QByteArray("1205c"));
        // The last of the six slots is zero when the table has no following-number columns.
        QCOMPARE(list.at(0)->folge[5], qint16(0));

        QList<RestrictedPassage> passages;
        // Both rows fail here, each with its own warning, and nothing is listed.
        QTest::ignoreMessage(QtWarningMsg, "getRestrictedPassagesList failed");
        QTest::ignoreMessage(QtWarningMsg, "getRestrictedPassagesList failed");
        QVERIFY(!r.getRestrictedPassagesList(passages, 1));
        QVERIFY(passages.isEmpty());

        ReglementDB none;
        QVERIFY(none.open(makeDb({}), true));
        QVERIFY(!none.getUebergänge(list, 1));
        QVERIFY(list.isEmpty());
        // Without the table both calls fail and leave their lists empty.
        QVERIFY(!none.getRestrictedPassagesList(passages, 1));
    }

    // --- exercise counts -----------------------------------------------------

    void builtInFigureCounts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("ak");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxOne");
        QTest::addColumn<int>("minOne");
        // Without a Figures table the counts are built in and depend on the year of the rule book,
        // the discipline and the age class. Only discipline 2 sets the per-rider maximum and
        // minimum, and an unknown discipline gives -1.
        QTest::newRow("1 elite") << "01.01.2024" << 1 << 6 << 30 << 0 << 0;
        QTest::newRow("1 young") << "01.01.2024" << 1 << 5 << 25 << 0 << 0;
        QTest::newRow("2 elite") << "01.01.2024" << 2 << 6 << 25 << 15 << 8;
        QTest::newRow("2 young") << "01.01.2024" << 2 << 3 << 20 << 12 << 4;
        QTest::newRow("4 young") << "01.01.2024" << 4 << 1 << 25 << 0 << 0;
        QTest::newRow("3") << "01.01.2024" << 3 << 6 << -1 << 0 << 0;
        QTest::newRow("old 1 elite") << "01.01.2005" << 1 << 6 << 28 << 0 << 0;
        QTest::newRow("old 1 young") << "01.01.2005" << 1 << 2 << 22 << 0 << 0;
        QTest::newRow("old 2 elite") << "01.01.2005" << 2 << 6 << 22 << 13 << 11;
        QTest::newRow("old 2 young") << "01.01.2005" << 2 << 5 << 18 << 11 << 9;
        QTest::newRow("old 7 elite") << "01.01.2005" << 7 << 6 << 25 << 0 << 0;
        QTest::newRow("old 7 young") << "01.01.2005" << 7 << 5 << 22 << 0 << 0;
        QTest::newRow("old 9") << "01.01.2005" << 9 << 6 << -1 << 0 << 0;
    }
    void builtInFigureCounts()
    {
        QFETCH(QString, version);
        QFETCH(int, diszi);
        QFETCH(int, ak);
        QFETCH(int, count);
        QFETCH(int, maxOne);
        QFETCH(int, minOne);
        ReglementDB r;
        QVERIFY(r.open(makeDb({}, version), true));
        // Preset to 99, so the test shows every call writes both outputs, with 0 where they don't
        // apply.
        int maxOut = 99, minOut = 99;
        QCOMPARE(r.getFigureCount(diszi, ak, &maxOut, &minOut), count);
        QCOMPARE(maxOut, maxOne);
        QCOMPARE(minOut, minOne);
        // The output pointers may be left out and the count stays the same.
        QCOMPARE(r.getFigureCount(diszi, ak), count);
    }

    void tableFigureCounts_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxOne");
        QTest::addColumn<int>("minOne");
        const QString create =
            "CREATE TABLE Figures (diszi TEXT, ak TEXT, n INTEGER, x INTEGER, mn INTEGER, mx INTEGER);";
        // Columns: n is the count, mn the per-rider minimum and mx the maximum, so this row gives
        // 30 with maximum 16 and minimum 9.
        QTest::newRow("from table") << QStringList{create, "INSERT INTO Figures VALUES ('2', '6', 30, 0, 9, 16);"} << 2
                                    << 30 << 16 << 9;
        QTest::newRow("first row only") << QStringList{create, "INSERT INTO Figures VALUES ('1', '6', 27, 0, 0, 0);",
                                                       "INSERT INTO Figures VALUES ('1', '6', 12, 0, 0, 0);"}
                                        << 1 << 27 << 0 << 0;
        // The row is for class 5 while the query asks for class 6, so the built-in values are
        // used.
        QTest::newRow("other category") << QStringList{create, "INSERT INTO Figures VALUES ('2', '5', 30, 0, 9, 16);"}
                                        << 2 << 25 << 15 << 8;
        // Discipline 2's built-in outputs replace the table's.
        QTest::newRow("-1 falls back") << QStringList{create, "INSERT INTO Figures VALUES ('2', '6', -1, 0, 1, 2);"}
                                       << 2 << 25 << 15 << 8;
        // A NULL count, a missing count column and a table without a diszi column all fall back
        // like -1 does.
        QTest::newRow("empty count falls back")
            << QStringList{create, "INSERT INTO Figures VALUES ('2', '6', NULL, 0, 1, 2);"} << 2 << 25 << 15 << 8;
        QTest::newRow("missing column falls back")
            << QStringList{"CREATE TABLE Figures (diszi TEXT, ak TEXT);", "INSERT INTO Figures VALUES ('2', '6');"} << 2
            << 25 << 15 << 8;
        QTest::newRow("no diszi column") << QStringList{"CREATE TABLE Figures (a TEXT);"} << 2 << 25 << 15 << 8;
    }
    void tableFigureCounts()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, diszi);
        QFETCH(int, count);
        QFETCH(int, maxOne);
        QFETCH(int, minOne);
        ReglementDB r;
        QVERIFY(r.open(makeDb(statements, QStringLiteral("01.01.2024")), true));
        int maxOut = 0, minOut = 0;
        QCOMPARE(r.getFigureCount(diszi, 6, &maxOut, &minOut), count);
        QCOMPARE(maxOut, maxOne);
        QCOMPARE(minOut, minOne);
    }

    void tableCountKeepsOutputsForOtherDisciplines()
    {
        ReglementDB r;
        QVERIFY(
            r.open(makeDb({"CREATE TABLE Figures (diszi TEXT, ak TEXT, n INTEGER, x INTEGER, mn INTEGER, mx INTEGER);",
                           "INSERT INTO Figures VALUES ('4', '6', NULL, 0, 3, 7);"},
                          QStringLiteral("01.01.2024")),
                   true));
        int maxOut = 0, minOut = 0;
        // For discipline 4 a NULL count falls back to the built-in 25, yet the table's minimum and
        // maximum are kept, unlike for discipline 2.
        QCOMPARE(r.getFigureCount(4, 6, &maxOut, &minOut), 25);
        QCOMPARE(maxOut, 7);
        QCOMPARE(minOut, 3);
    }

    // --- tactical values -------------------------------------------------------

    void tacticalValues()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE taktisch (Nr TEXT, anzahl INTEGER, Ziffer TEXT);",
                               "INSERT INTO taktisch VALUES ('4101a', 4, '2,5');",
                               "INSERT INTO taktisch VALUES ('4101a', 3, '1.8');",
                               "INSERT INTO taktisch VALUES ('4102a', 3, '9');"}),
                       true));
        TaktischEntry e;
        // All rows of the figure are gathered: the digits are read as Punkte, accepting both comma
        // and point ('1.8' gives 180, '2,5' gives 250), and come back ascending here, not in row
        // order.
        QVERIFY(r.getTaktisch(e, Figure(QStringLiteral("4101a"))));
        QCOMPARE(e.Nr, QStringLiteral("4101a"));
        QCOMPARE(e.anzahl, 3);
        QCOMPARE(e.ziffern, (QList<qint32>{180, 250}));

        // An unknown figure still succeeds, with zero and no digits.
        QVERIFY(r.getTaktisch(e, Figure(QStringLiteral("4999a"))));
        QCOMPARE(e.anzahl, 0);
        QVERIFY(e.ziffern.isEmpty());

        ReglementDB none;
        QVERIFY(none.open(makeDb({}), true));
        // Without the table the call fails and leaves no digits behind.
        QVERIFY(!none.getTaktisch(e, Figure(QStringLiteral("4101a"))));
        QVERIFY(e.ziffern.isEmpty());
    }

    // --- exercises -------------------------------------------------------------

    void exercises_data()
    {
        QTest::addColumn<bool>("withFilter");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("diszi");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("exact");
        QTest::addColumn<QStringList>("texts");
        const QStringList all{"Reitsitz", "Damen_sitz 100%", "Steiger", "", "Ohne Buchstabe", "Paar"};
        // Without a filter every row comes back in table order, and a NULL text reads as empty.
        QTest::newRow("all") << false << "" << 0 << "" << 0.0 << 0.0 << 0.0 << all;
        QTest::newRow("discipline 2") << true << "" << 2 << "" << 0.0 << 0.0 << 0.0 << QStringList{"Paar"};
        // Discipline 9 is read as 0 here and matches no exercise.
        QTest::newRow("discipline 9 reads 0") << true << "" << 9 << "" << 0.0 << 0.0 << 0.0 << QStringList();
        // A number prefix overrides the discipline: prefix 11 lists the 11xx rows although
        // discipline 2 is set.
        QTest::newRow("prefix wins over discipline") << true << "11" << 2 << "" << 0.0 << 0.0 << 0.0
                                                     << QStringList{"Reitsitz", "Damen_sitz 100%", "Steiger", ""};
        // A bound of zero is unset and the bounds are inclusive: 5.0 passes the lower bound, and
        // 1.0 passes the upper bound of 1.0, while 8.0 is out because it belongs to discipline 2.
        QTest::newRow("bounds") << true << "" << 1 << "" << 5.0 << 8.0 << 0.0
                                << QStringList{"Damen_sitz 100%", "Steiger"};
        // A non-zero exact value replaces the bounds.
        QTest::newRow("exact beats bounds")
            << true << "" << 1 << "" << 5.0 << 8.0 << 7.5 << QStringList{"Damen_sitz 100%"};
        QTest::newRow("lower bound") << true << "" << 1 << "" << 5.0 << 0.0 << 0.0
                                     << QStringList{"Damen_sitz 100%", "Steiger"};
        QTest::newRow("upper bound") << true << "" << 1 << "" << 0.0 << 1.0 << 0.0
                                     << QStringList{"Reitsitz", "Ohne Buchstabe"};
        QTest::newRow("text part") << true << "" << 1 << "sitz" << 0.0 << 0.0 << 0.0
                                   << QStringList{"Reitsitz", "Damen_sitz 100%"};
        // Search texts match literally and cannot change the statement.
        QTest::newRow("underscore literal")
            << true << "" << 1 << "_" << 0.0 << 0.0 << 0.0 << QStringList{"Damen_sitz 100%"};
        QTest::newRow("percent literal") << true << "" << 1 << "%" << 0.0 << 0.0 << 0.0
                                         << QStringList{"Damen_sitz 100%"};
        // A quote in the search text matches nothing instead of widening the query.
        QTest::newRow("quote in text") << true << "" << 1 << "' OR '1'='1" << 0.0 << 0.0 << 0.0 << QStringList();
        // Wildcards and quotes in the prefix are taken literally too, and no number contains them.
        QTest::newRow("prefix percent") << true << "1%" << 0 << "" << 0.0 << 0.0 << 0.0 << QStringList();
        QTest::newRow("prefix underscore") << true << "_1" << 0 << "" << 0.0 << 0.0 << 0.0 << QStringList();
        QTest::newRow("prefix quote") << true << "1' OR Nr LIKE '" << 0 << "" << 0.0 << 0.0 << 0.0 << QStringList();
    }
    void exercises()
    {
        QFETCH(bool, withFilter);
        QFETCH(QString, prefix);
        QFETCH(int, diszi);
        QFETCH(QString, text);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, exact);
        QFETCH(QStringList, texts);
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE uebungen (Nr TEXT, Text TEXT, Ziffer REAL);",
                               "INSERT INTO uebungen VALUES ('1101a', 'Reitsitz', 0.6);",
                               "INSERT INTO uebungen VALUES ('1102a', 'Damen_sitz 100%', 7.5);",
                               "INSERT INTO uebungen VALUES ('1103b', 'Steiger', 5.0);",
                               "INSERT INTO uebungen VALUES ('1104a', NULL, 2.0);",
                               "INSERT INTO uebungen VALUES ('1234', 'Ohne Buchstabe', 1.0);",
                               "INSERT INTO uebungen VALUES ('2101a', 'Paar', 8.0);"}),
                       true));
        UebungFilter f;
        f.nrPrefix = prefix;
        f.diszi = diszi;
        f.textPart = text;
        f.zifferMin = min;
        f.zifferMax = max;
        f.ziffer = exact;
        // Pre-filled so that the check shows the list is replaced, not appended to.
        QList<Uebung> list{Uebung()};
        QVERIFY(r.getUebungen(list, withFilter ? &f : nullptr));
        QStringList got;
        for (const Uebung &u : qAsConst(list))
            got << u.Text;
        QCOMPARE(got, texts);
    }

    void exerciseRecords()
    {
        ReglementDB r;
        QVERIFY(r.open(makeDb({"CREATE TABLE uebungen (Nr TEXT, Text TEXT, Ziffer REAL);",
                               "INSERT INTO uebungen VALUES ('1102a', 'Damensitz', 7.5);",
                               "INSERT INTO uebungen VALUES ('1234', 'Ohne Buchstabe', 1.25);"}),
                       true));
        QList<Uebung> list;
        UebungFilter f;
        f.diszi = 1;
        QVERIFY(r.getUebungen(list, f));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).Nr.toString(), QStringLiteral("1102a"));
        QCOMPARE(list.at(0).Ziffer, 7.5);
        QVERIFY(list.at(0).isValid());
        // A number without a letter gives an invalid Nr and an invalid exercise, but the row is
        // kept with its value.
        QVERIFY(!list.at(1).Nr.isValid());
        QCOMPARE(list.at(1).Ziffer, 1.25);
        QVERIFY(!list.at(1).isValid());

        Uebung other = list.at(0);
        other.Text = QStringLiteral("anders");
        other.Ziffer = 1;
        // Equality ignores Text and Ziffer, so a copy with both changed still compares equal.
        QVERIFY(other == list.at(0));
        other.clear();
        QVERIFY(!other.Nr.isValid());
        QVERIFY(other.Text.isEmpty());
        QCOMPARE(other.Ziffer, 0.0);

        ReglementDB none;
        QVERIFY(none.open(makeDb({}), true));
        // A failed call empties the list it was given.
        list.append(Uebung());
        QVERIFY(!none.getUebungen(list));
        QVERIFY(list.isEmpty());
    }

    // --- the sample rule book of the build ---------------------------------

    void sampleRuleBook()
    {
        ReglementDB r;
        QVERIFY2(r.open(samplePath(), true), qPrintable(r.lastError()));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(r.isWriteProtected());

        // The frame warns when the current year is not before the end of the
        // validity, or lies more than a year before the issue year.
        QVERIFY(r.hasValidYear());
        const QDate issued = parseDate(r.getVersion().toUtf8().constData());
        QVERIFY(issued.isValid());
        const int now = QDate::currentDate().year();
        // Both conditions the frame checks hold for the current year, so this test fails once the
        // sample rule book is out of date.
        QVERIFY(now < issued.year() + r.getValidYears());
        QVERIFY(issued.year() - now <= 1);
        QCOMPARE(ReglementDB::punkteOffset(&r), 0);

        QStringList names;
        for (const LumoDBString &d : r.getDisziplinen())
            names << QString::number(d.id) + QLatin1Char('=') + d.text;
        QCOMPARE(names, (QStringList{"1=1er Kunst", "2=2er Kunst", "4=4er Kunst", "5=4er Einrad", "6=6er Kunst",
                                     "7=6er Einrad"}));

        QList<LumoDBString> categories;
        r.getCategoryList(categories);
        // 72 category entries, the first being discipline 1, NameW, class 1.
        QCOMPARE(categories.size(), 6 * 6 * 2);
        QCOMPARE(categories.at(0).text, QStringLiteral("1er Kunst Schülerinnen U11"));
        QCOMPARE(categories.at(0).id, categoryCode(1, 2, 1));
        QCOMPARE(r.getCategoryName(6, 1, 6), QStringLiteral("6er Kunst Männer"));
        QCOMPARE(r.getCategoryName(categoryCode(4, 2, 5)), QStringLiteral("4er Kunst Juniorinnen U19"));

        QList<Altersklasse> classes;
        r.getAgeClassList(classes, 4, 5);
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes.at(0).minAge, 17);
        QCOMPARE(classes.at(0).quotas.size(), 1);

        int maxOne = 0, minOne = 0;
        QCOMPARE(r.getFigureCount(1, 1), 20);
        QCOMPARE(r.getFigureCount(2, 6, &maxOne, &minOne), 25);
        QCOMPARE(maxOne, 15);
        QCOMPARE(minOne, 8);

        LumoPtrList<char> numbers;
        // The limit for discipline 1 is 3, with two numbers listed.
        QCOMPARE(r.getStanddrehungen(numbers, 1), 3);
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(r.getEinzeln(numbers, 2), 1);
        LumoPtrList<Uebergang_t> transitions;
        QVERIFY(r.getUebergänge(transitions, 1));
        QCOMPARE(transitions.size(), 1);
        QList<RestrictedPassage> passages;
        QVERIFY(r.getRestrictedPassagesList(passages, 1));
        TaktischEntry tactical;
        QVERIFY(r.getTaktisch(tactical, Figure(QStringLiteral("4101a"))));
        // The sample's tactical digits are 1,20, 1,80 and 2,40 in hundredths.
        QCOMPARE(tactical.ziffern, (QList<qint32>{120, 180, 240}));

        // Every exercise of the sample is a valid, described figure.
        QList<Uebung> exercises;
        QVERIFY(r.getUebungen(exercises));
        QVERIFY(exercises.size() >= 10);
        for (const Uebung &u : qAsConst(exercises))
            QVERIFY2(u.isValid() && u.Ziffer > 0, qPrintable(u.Text));
        QList<Uebung> turns;
        UebungFilter f;
        // Prefix 13 selects the two exercises of the sample whose numbers start with 13.
        f.nrPrefix = QStringLiteral("13");
        QVERIFY(r.getUebungen(turns, f));
        QCOMPARE(turns.size(), 2);
    }

    void sampleLanguageDirectory()
    {
        QFile lang(QStringLiteral(QUARN_SAMPLE_DIR "/DE/lang.txt"));
        QVERIFY(lang.open(QIODevice::ReadOnly));
        // The first line of lang.txt names the language.
        QCOMPARE(lang.readLine().trimmed(), QByteArray("Deutsch"));
        QImage flag(QStringLiteral(QUARN_SAMPLE_DIR "/DE/flag.png"));
        QVERIFY(!flag.isNull());
        // The flag is 5 wide for 3 high, and each sample is taken at the middle of one of its
        // three bands.
        QCOMPARE(flag.width() * 3, flag.height() * 5);
        // Black, red and gold from top to bottom.
        QCOMPARE(flag.pixelColor(flag.width() / 2, flag.height() / 6), QColor(Qt::black));
        QCOMPARE(flag.pixelColor(flag.width() / 2, flag.height() / 2).red(), 0xDD);
        QCOMPARE(flag.pixelColor(flag.width() / 2, flag.height() * 5 / 6), QColor(0xFF, 0xCE, 0x00));
    }

    // The generator of the build also makes the rule books of the other
    // languages: the German script with the English names after it.
    void englishRuleBookFromGenerator()
    {
        // Neither bin/ nor the tests' data/ need to exist: clean the paths
        // rather than let the system walk through them.
        const QString tool = QDir::cleanPath(QStringLiteral(QUARN_BIN_DIR "/../tools/quarn_rulebook"));
        const QString sources = QDir::cleanPath(QStringLiteral(QUARN_TEST_DATA "/../../../data/reglement")) + '/';
        const QString out = m_dir.filePath(QStringLiteral("Reglement-en.ldb"));
        QProcess p;
        // The db command takes the output file, the version to store and then the scripts, run in
        // the given order; the English names come after the German script and replace its names.
        p.start(tool, {"db", out, "01.01.2031", sources + "reglement.sql", sources + "names_en.sql"});
        // Waits at most 30 seconds for the tool.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        ReglementDB r;
        QVERIFY(r.open(out, true));
        // The version stored is the one given on the command line.
        QCOMPARE(r.getVersion(), QStringLiteral("01.01.2031"));
        QCOMPARE(r.getDisziName(1), QStringLiteral("Single Artistic"));
        QCOMPARE(r.getCategoryName(1, 2, 1), QStringLiteral("Single Artistic Girls U11"));
        QCOMPARE(r.getCategoryName(7, 1, 6), QStringLiteral("ACU6 Unicycle Men"));

        // A failing script leaves no rule book behind.
        const QString bad = m_dir.filePath(QStringLiteral("bad.ldb"));
        QFile broken(m_dir.filePath(QStringLiteral("broken.sql")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The second statement names a table that doesn't exist, so the script fails after it has
        // already created one.
        broken.write("CREATE TABLE x (a); INSERT INTO nowhere VALUES (1);");
        broken.close();
        p.start(tool, {"db", bad, "01.01.2031", broken.fileName()});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(!QFile::exists(bad));
        // No temporary file is left either, so a failed run leaves nothing in the output
        // directory.
        QVERIFY(!QFile::exists(bad + ".tmp"));
    }
};

// Runs the tests with a QCoreApplication-style main without creating windows.
QTEST_GUILESS_MAIN(tst_reglement)
#include "tst_reglement.moc"
