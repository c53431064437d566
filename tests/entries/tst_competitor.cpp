/*
 * Tests for ACCompetitorData, an entry of up to six riders. It converts to and from the fixed
 * binary record Starter_t, whose fields are checked at byte offsets. Further tests cover
 * fixed-width UTF-8 text fields with a Latin-1 fallback, a discipline taken from the figure codes,
 * given points held as 16-bit hundredths, merge reports, and rows written through LumoDB into
 * starter and Teams tables. Each database test opens its own file in a QTemporaryDir.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "ACCompetitorData.h"
#include "FixedText.h"
#include "LumoDB.h"
#include "LumoPunkte.h"
#include "LumoTools.h"

#include <cstring>

namespace {

using Ids = QList<int>;

// The starter table has 48 columns: ID, Verein, sheet name, six riders, checksum, best date, best
// place, gender, discipline, age class, best, given, thirty figure codes u0 to u29, and teamID.
// storedRow indexes into this order.
const char *const createStarter =
    "CREATE TABLE starter ( ID INTEGER PRIMARY KEY,Verein INTEGER,WbName VARCHAR(32),s0 INTEGER,s1 INTEGER,"
    "s2 INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Prufsumme INTEGER,PbDatum INTEGER,PbOrt VARCHAR(32),m_w CHAR,"
    "Diszi CHAR,AK CHAR,Bestleistung INTEGER,aufgestellt INTEGER,u0 CHAR(8),u1 CHAR(8),u2 CHAR(8),u3 CHAR(8),"
    "u4 CHAR(8),u5 CHAR(8),u6 CHAR(8),u7 CHAR(8),u8 CHAR(8),u9 CHAR(8),u10 CHAR(8),u11 CHAR(8),u12 CHAR(8),"
    "u13 CHAR(8),u14 CHAR(8),u15 CHAR(8),u16 CHAR(8),u17 CHAR(8),u18 CHAR(8),u19 CHAR(8),u20 CHAR(8),u21 CHAR(8),"
    "u22 CHAR(8),u23 CHAR(8),u24 CHAR(8),u25 CHAR(8),u26 CHAR(8),u27 CHAR(8),u28 CHAR(8),u29 CHAR(8),"
    "teamID INTEGER ) ;";
// Teams is the table where an entry with a team writes the team's best result.
const char *const createTeams =
    "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,s4 INTEGER,"
    "s5 INTEGER,Diszi CHAR,Name VARCHAR(32),UCIName  VARCHAR(4),BestDatum INTEGER,BestOrt VARCHAR(32),"
    "Best INTEGER,m_w CHAR,ak CHAR,r1 INTEGER,r2 INTEGER,Email VARCHAR(32) ) ;";

// A 4er team entry with everything set.
ACCompetitorData entry()
{
    ACCompetitorData e;
    e.ID = 21;
    e.Verein = -4;
    e.Startnummer = 105;
    e.setName(QStringLiteral("RV Bonn 1"));
    for (int i = 0; i < 4; ++i)
        e.setAthleteId(i, 11 + i);
    e.setGender(2);
    e.setAgeClass(3);
    e.setFigure(0, QStringLiteral("4001a"));
    e.setFigure(1, QStringLiteral("4002b"));
    // Slot 29 is the last of the thirty figure slots. All codes start with 4, which makes the
    // discipline 4 (see offset 140).
    e.setFigure(29, QStringLiteral("4999aa"));
    e.setGiven(12345);
    e.team.Best = 11111;
    e.team.BestDatum = QDate(2023, 5, 6);
    e.setBestOrt(QStringLiteral("Köln"));
    return e;
}

template <class T>
T at(const Starter_t &s, int offset)
{
    T v;
    // memcpy reads a value at any byte offset without needing alignment or breaking type-aliasing
    // rules.
    std::memcpy(&v, reinterpret_cast<const char *>(&s) + offset, sizeof v);
    return v;
}

QByteArray bytes(const Starter_t &s, int offset, int size)
{
    // Copies raw field bytes so padding NULs are compared too.
    return QByteArray(reinterpret_cast<const char *>(&s) + offset, size);
}

// punkteToText keeps its text in a shared buffer.
QString points(int hundredths) { return QString::fromUtf8(punkteToText(hundredths)); }

QByteArray field(const char *text, int size)
{
    QByteArray b(text);
    // Pads text with NULs to the field width, which is how a fixed text field of the record must
    // look.
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

} // namespace

class tst_competitor : public QObject {
    Q_OBJECT

private slots:
    void recordBytesAtTheirOffsets()
    {
        const ACCompetitorData e = entry();
        const Starter_t s = e.toStarter_t();
        // Layout: 0 ID, 4 club, 8 name (64), 72 six riders, 96 checksum, 100 best date (32-bit),
        // 104 place (32), 136 gender, 140 discipline, 144 age class, 148 best and 150 given
        // (16-bit each), 152 thirty 8-byte codes, 392 sixteen zero bytes, 408 start number, 412
        // zero.
        QCOMPARE(at<qint32>(s, 0), 21);
        QCOMPARE(at<qint32>(s, 4), -4);
        QCOMPARE(bytes(s, 8, 64), field("RV Bonn 1", 64));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(at<qint32>(s, 72 + 4 * i), i < 4 ? 11 + i : 0);
        QCOMPARE(at<quint32>(s, 96), e.figureList().pruefsumme());
        QCOMPARE(at<qint32>(s, 100), qint32(dateToTime(QDate(2023, 5, 6))));
        QCOMPARE(bytes(s, 104, 32), field("Köln", 32));
        QCOMPARE(at<qint32>(s, 136), 2);
        QCOMPARE(at<qint32>(s, 140), 4); // the discipline follows the figures
        QCOMPARE(at<qint32>(s, 144), 3);
        QCOMPARE(at<quint16>(s, 148), quint16(11111));
        QCOMPARE(at<quint16>(s, 150), quint16(12345));
        QCOMPARE(bytes(s, 152, 8), field("4001a", 8));
        QCOMPARE(bytes(s, 160, 8), field("4002b", 8));
        // An empty figure slot stays all NUL.
        QCOMPARE(bytes(s, 168, 8), QByteArray(8, '\0'));
        QCOMPARE(bytes(s, 152 + 29 * 8, 8), field("4999aa", 8));
        QCOMPARE(bytes(s, 392, 16), QByteArray(16, '\0'));
        QCOMPARE(at<qint32>(s, 408), 105);
        QCOMPARE(at<qint32>(s, 412), 0);
    }

    void recordReadsBackEqual()
    {
        const ACCompetitorData e = entry();
        const Starter_t s = e.toStarter_t();
        const ACCompetitorData back(s);
        QVERIFY(back == e);
        // ACCompetitorData can be compared with a Starter_t directly, without converting it first.
        QVERIFY(e == s);
        QVERIFY(back == s);
        QCOMPARE(back.disci(), 4);

        Starter_t noSum = s;
        noSum.Prufsumme = 0; // not given: not compared
        QVERIFY(e == noSum);
        Starter_t wrongSum = s;
        // A non-zero checksum must match, so 1 breaks equality.
        wrongSum.Prufsumme = 1;
        QVERIFY(!(e == wrongSum));
        Starter_t otherCode = s;
        std::strcpy(otherCode.u[2], "4003c");
        // A different figure code or rider ID also breaks equality.
        QVERIFY(!(e == otherCode));
        Starter_t otherRider = s;
        otherRider.s[3] = 99;
        QVERIFY(!(e == otherRider));
    }

    void recordCarriesTheTeamName()
    {
        ACCompetitorData e = entry();
        e.team.ID = 12;
        // With a team ID set, WbName holds the team's name instead of the entry's own, and reading
        // the record back makes name() return it.
        e.team.setName(QStringLiteral("Team Rheinland"));
        const Starter_t s = e.toStarter_t();
        QCOMPARE(fixedText(s.WbName), QStringLiteral("Team Rheinland"));
        QCOMPARE(s.teamID, 12);
        const ACCompetitorData back(s);
        QCOMPARE(back.name(), QStringLiteral("Team Rheinland"));
        QCOMPARE(back.teamId(), 12);
    }

    void recordWithoutNulsIsReadSafely()
    {
        Starter_t s;
        // With no NUL anywhere, each text field is read for at most its width: 64 for the name, 32
        // for the place.
        std::memset(&s, 'x', sizeof s);     // no NUL anywhere
        // A code filling all 8 bytes has no terminator and is dropped. "1001a" ended by a NUL is
        // kept. "3001a" is not a figure code, so it is dropped too.
        std::memcpy(s.u[0], "1001abcd", 8); // a valid code with garbage behind it
        std::memcpy(s.u[1], "1001a\0zz", 8);
        std::memcpy(s.u[2], "3001a\0\0\0", 8); // not a figure code
        const ACCompetitorData e(s);
        QCOMPARE(e.name(), QString(64, QLatin1Char('x')));
        QCOMPARE(e.team.Name, QString(64, QLatin1Char('x')));
        QCOMPARE(e.team.BestOrt, QString(32, QLatin1Char('x')));
        QCOMPARE(e.figure(0), QString());
        QCOMPARE(e.figure(1), QStringLiteral("1001a"));
        QCOMPARE(e.figure(2), QString());
        for (int i = 3; i < 30; ++i)
            QVERIFY(e.figure(i).isEmpty());
        // The discipline comes from the one code that was kept.
        QCOMPARE(e.disci(), 1);
    }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("stored");
        QTest::newRow("fits") << "Köln" << 32 << "Köln";
        QTest::newRow("ASCII cut") << "abcdefghij" << 8 << "abcdefg";
        // The field keeps one byte for the terminating NUL, which leaves 63. The character 0xFC
        // takes two UTF-8 bytes, so 31 fit (62 bytes) and the 32nd is not split. The euro sign
        // takes three, so 21 fit exactly and a 22nd is dropped. "abcdef€" needs 9 bytes against 7,
        // so the euro sign goes.
        QTest::newRow("two-byte character not split") << QString(40, QChar(0xFC)) << 64 << QString(31, QChar(0xFC));
        QTest::newRow("three-byte characters fill the field")
            << QString(21, QChar(0x20AC)) << 64 << QString(21, QChar(0x20AC));
        QTest::newRow("three-byte character not split")
            << QString(22, QChar(0x20AC)) << 64 << QString(21, QChar(0x20AC));
        QTest::newRow("character cut after ASCII") << QStringLiteral("abcdef€") << 8 << "abcdef";
    }
    void fixedTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, stored);
        // Four '#' bytes past the field catch any write beyond size.
        QByteArray buffer(size + 4, '#');
        putFixedText(buffer.data(), size, text);
        QCOMPARE(buffer.mid(size), QByteArray(4, '#')); // nothing written past the field
        QVERIFY(buffer.indexOf('\0') < size);
        QCOMPARE(fixedText(buffer.constData(), size), stored); // valid UTF-8: no Latin-1 fallback
        QCOMPARE(QString::fromUtf8(buffer.constData()), stored);
    }

    void latin1RecordText()
    {
        Starter_t s;
        std::memset(&s, 0, sizeof s);
        // Text that is not valid UTF-8 is read as Latin-1.
        std::strcpy(s.PbOrt, "M\xfcnchen"); // not UTF-8
        const ACCompetitorData e(s);
        QCOMPARE(e.team.BestOrt, QStringLiteral("München"));
    }

    void disciplineFollowsTheFigures()
    {
        ACCompetitorData e;
        QVERIFY(e.figuresUndetermined());
        // With no figures, any discipline can be set.
        QVERIFY(e.setDisci(2, false));
        QCOMPARE(e.disci(), 2);
        // The first figure sets the discipline to 1, replacing 2. After that, a code of another
        // discipline is refused.
        QVERIFY(e.setFigure(0, QStringLiteral("1001a")));
        QCOMPARE(e.team.Diszi, 1);
        QVERIFY(!e.figuresUndetermined());
        QVERIFY(!e.setFigure(1, QStringLiteral("2001a"))); // another discipline
        QVERIFY(e.setFigure(1, QStringLiteral("1005c")));

        QTest::ignoreMessage(QtDebugMsg, "ACCompetitorData::setDisci failed: 1 2");
        // Without force, changing the discipline is refused while figures exist, and a debug
        // message is logged. With force, the figures are cleared.
        QVERIFY(!e.setDisci(2, false));
        QCOMPARE(e.figure(1), QStringLiteral("1005c"));
        QCOMPARE(e.disci(), 1);
        QVERIFY(e.setDisci(2, true));
        QCOMPARE(e.disci(), 2);
        QVERIFY(e.figure(0).isEmpty() && e.figure(1).isEmpty());
    }

    void given_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("hundredths");
        // Ties are expected to round to the even hundredth: 0.125 gives 12 and 0.135 gives 14.
        // 655.35 is the largest value that fits 16 bits. Larger, negative, huge or NaN input is
        // refused with a warning, and the earlier 777 stays.
        QTest::newRow("12.345") << 12.345 << true << 1234;
        QTest::newRow("0.125 to the even neighbour") << 0.125 << true << 12;
        QTest::newRow("0.135 to the even neighbour") << 0.135 << true << 14;
        QTest::newRow("largest") << 655.35 << true << 65535;
        QTest::newRow("above 16 bits") << 655.36 << false << 777;
        QTest::newRow("negative") << -0.01 << false << 777;
        QTest::newRow("huge") << 1e300 << false << 777;
        QTest::newRow("not a number") << qQNaN() << false << 777;
    }
    void given()
    {
        QFETCH(double, points);
        QFETCH(bool, taken);
        QFETCH(int, hundredths);
        ACCompetitorData e;
        QVERIFY(e.setGiven(777));
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ACCompetitorData::setGiven refused"));
        QCOMPARE(e.setGiven(points), taken);
        QCOMPARE(e.given(), hundredths);
        // The record's aufgestellt field carries the same hundredths.
        QCOMPARE(int(e.toStarter_t().aufgestellt), hundredths);
    }

    void ridersByPosition()
    {
        ACCompetitorData e;
        e.team.addReserve(77);
        // Setting position 3 pads members with zeros up to four and removes the rider from the
        // reserves.
        QVERIFY(e.setAthleteId(3, 77));
        QCOMPARE(e.team.members, (Ids{0, 0, 0, 77}));
        QVERIFY(e.team.reserves.isEmpty());
        QCOMPARE(e.athleteId(3), 77);
        // Positions outside the members list read as 0. Positions beyond 5, and negative ones, are
        // refused and leave the list at its size.
        QCOMPARE(e.athleteId(4), 0);
        QCOMPARE(e.athleteId(-1), 0);
        QVERIFY(!e.setAthleteId(6, 78));
        QVERIFY(!e.setAthleteId(-1, 78));
        QCOMPARE(e.team.members.size(), 4);
    }

    void mergeReportsExactly()
    {
        ACCompetitorData mine = entry();
        ACCompetitorData theirs;
        theirs.setName(QStringLiteral("RV Bonn 2"));
        theirs.team.Best = 22222;
        theirs.setBestOrt(QStringLiteral("Bonn"));
        theirs.team.BestDatum = QDate(2024, 1, 2);
        theirs.setGender(1);
        theirs.setAgeClass(4);
        theirs.setGiven(23456);
        theirs.setFigure(0, QStringLiteral("4011a"));
        theirs.setFigure(2, QStringLiteral("4003c")); // fills a gap
        theirs.ID = 99;
        theirs.Verein = 5;
        theirs.Startnummer = 7;

        QString report = QStringLiteral("before\n");
        // Without force, each differing field is appended to the existing report as "old --> new",
        // but mine keeps its value. Only the empty figure slot 2 is filled.
        QVERIFY(mine.merge(theirs, false, &report));
        // Figure slots are reported counted from 1, so slot 0 appears as Figure[1].
        const QString expected = QStringLiteral("before\n<b>Name:</b>  RV Bonn 1 --> RV Bonn 2<br>\n") +
                                 "<b>PbBest:</b>  " + points(11111) + "--> " + points(22222) +
                                 "<br>\n<b>PbPlace:</b>  Köln --> Bonn<br>\n"
                                 "<b>PbDate:</b>  06.05.2023 --> 02.01.2024<br>\n"
                                 "<b>Gender:</b> 2 --> 1 <br>\n"
                                 "<b>AgeClass:</b> 3 --> 4 <br>\n"
                                 "<b>Given:</b>  " +
                                 points(12345) + "--> " + points(23456) +
                                 "<br>\n<b>Figure[1]:</b>4001a --> 4011a<br>\n";
        QCOMPARE(report, expected);
        QCOMPARE(mine.figure(2), QStringLiteral("4003c"));
        QCOMPARE(mine.name(), QStringLiteral("RV Bonn 1"));
        // ID, Verein and Startnummer are never merged.
        QCOMPARE(mine.ID, 21); // never merged
        QCOMPARE(mine.Verein, -4);
        QCOMPARE(mine.Startnummer, 105);

        // Nothing to take and no riders: no change; an empty name is filled
        // without a line.
        ACCompetitorData empty;
        empty.setName(QStringLiteral("RV Bonn 1"));
        report.clear();
        ACCompetitorData unnamed;
        // Filling an empty name returns true but writes no report line. Repeating the merge finds
        // nothing to take and returns false.
        QVERIFY(unnamed.merge(empty, false, &report));
        QCOMPARE(unnamed.name(), QStringLiteral("RV Bonn 1"));
        QVERIFY(report.isEmpty());
        QVERIFY(!unnamed.merge(empty, false, &report));

        // With force everything is taken and nothing reported.
        report.clear();
        // Force takes every field and reports nothing.
        QVERIFY(mine.merge(theirs, true, &report));
        QVERIFY(report.isEmpty());
        QCOMPARE(mine.name(), QStringLiteral("RV Bonn 2"));
        QCOMPARE(mine.given(), 23456);
        QCOMPARE(mine.gender(), 1);
        QCOMPARE(mine.figure(0), QStringLiteral("4011a"));
        QCOMPARE(mine.team.BestDatum, QDate(2024, 1, 2));
    }

    void sevenRidersAreNotDroppedSilently()
    {
        ACCompetitorData mine = entry();
        ACCompetitorData theirs = entry();
        theirs.team.members = Ids{15, 16, 17};
        QVERIFY(mine.merge(theirs, false, nullptr)); // riders are always added
        // The riders are appended: four plus three gives seven, one more than the record's six
        // slots.
        QCOMPARE(mine.team.members, (Ids{11, 12, 13, 14, 15, 16, 17}));
        QString reason;
        QVERIFY(!mine.fitsStarter_t(&reason));
        QVERIFY(reason.contains(QStringLiteral("7 Sportler")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ACCompetitorData::toStarter_t: entry 21 left"));
        // toStarter_t warns and keeps the first six, so rider 16 is last and rider 17 is lost.
        const Starter_t s = mine.toStarter_t();
        QCOMPARE(s.s[5], 16);

        QTemporaryDir dir;
        LumoDB db;
        QVERIFY(db.open(dir.filePath(QStringLiteral("entries.ldb"))));
        QVERIFY(db.exec(createStarter));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ACCompetitorData::insert refused"));
        // insert and update refuse an entry that does not fit, return -1 and false, and write no
        // row.
        QCOMPARE(mine.insert(&db), -1);
        QCOMPARE(db.getCount("starter"), 0);
        mine.ID = 21;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ACCompetitorData::update refused"));
        QVERIFY(!mine.update(&db));
        QCOMPARE(db.getCount("starter"), 0);

        // An empty seventh position loses nothing.
        mine.team.members = Ids{11, 12, 13, 14, 15, 16, 0};
        // A trailing 0 is no rider, so six real riders plus an empty seventh position fit.
        QVERIFY(mine.fitsStarter_t());
        QVERIFY(mine.insert(&db) > 0);
    }

    void bestDateAfter2038()
    {
        ACCompetitorData e = entry();
        e.team.BestDatum = QDate(2040, 5, 1);
        QString reason;
        // The record's best date is only 32 bits, so a date beyond its range does not fit.
        QVERIFY(!e.fitsStarter_t(&reason));
        QVERIFY(reason.contains(QStringLiteral("Bestleistung")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("best date"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ACCompetitorData::toStarter_t"));
        // Instead of wrapping, toStarter_t writes 0 and warns.
        QCOMPARE(e.toStarter_t().PbDatum, 0); // never a wrapped date in 1904

        // The table takes the full 64-bit value.
        QTemporaryDir dir;
        LumoDB db;
        QVERIFY(db.open(dir.filePath(QStringLiteral("entries.ldb"))));
        QVERIFY(db.exec(createStarter));
        // The database row is written from the entry, not the record, so the full value is stored.
        QVERIFY(e.insert(&db) > 0);
        LumoDBResult r;
        QVERIFY(db.query(QStringLiteral("SELECT PbDatum FROM starter;"), r));
        QCOMPARE(r.rows.value(0).value(0).toLongLong(), dateToTime(QDate(2040, 5, 1)));
        QVERIFY(dateToTime(QDate(2040, 5, 1)) > std::numeric_limits<qint32>::max());
    }

    void storedRow()
    {
        QTemporaryDir dir;
        LumoDB db;
        QVERIFY(db.open(dir.filePath(QStringLiteral("entries.ldb"))));
        QVERIFY(db.exec(createStarter));
        QVERIFY(db.exec(createTeams));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Teams (ID, Name) VALUES (12, 'Team');")));

        ACCompetitorData e = entry();
        e.setName(QStringLiteral("RV \"Bonn\"; 1 & 2"));
        e.team.ID = 12;
        e.sqlText();
        // The name holds quote, semicolon and ampersand, which insert binds as a value.
        QVERIFY(!e.sqlText().contains(QStringLiteral("Bonn"))); // values are bound, never spliced
        // The new row gets ID 1, and insert stores it in e.ID.
        QCOMPARE(e.insert(&db), 1);                             // an ID is never written by insert
        QCOMPARE(e.ID, 1);

        LumoDBResult r;
        QVERIFY(db.query(QStringLiteral("SELECT * FROM starter;"), r));
        QCOMPARE(r.rows.size(), 1);
        const QStringList row = r.rows.first();
        QCOMPARE(row.size(), 48);
        // Stored text replaces '"' with a single quote, ';' with ',' and '&' with '+'. Unused
        // riders are stored as 0.
        QCOMPARE(row.mid(0, 9), (QStringList{"1", "-4", "RV 'Bonn', 1 + 2", "11", "12", "13", "14", "0", "0"}));
        QCOMPARE(row.at(9), QString::number(qint32(e.figureList().pruefsumme())));
        // Gender 2 is stored as "w".
        QCOMPARE(row.mid(10, 7), (QStringList{QString::number(dateToTime(QDate(2023, 5, 6))), "Köln", "w", "4", "3",
                                              "11111", "12345"}));
        QCOMPARE(row.at(17), QStringLiteral("4001a"));
        // Column 17 is u0. Column 19, the empty slot u2, reads back as an empty string.
        QCOMPARE(row.at(19), QString());
        QCOMPARE(row.at(46), QStringLiteral("4999aa"));
        QCOMPARE(row.at(47), QStringLiteral("12"));
        // The team's best result goes along into its row.
        QVERIFY(db.query(QStringLiteral("SELECT BestDatum, BestOrt, Best FROM Teams WHERE ID = 12;"), r));
        QCOMPARE(r.rows.value(0),
                 (QStringList{QString::number(dateToTime(QDate(2023, 5, 6))), QStringLiteral("Köln"), "11111"}));

        // update rewrites the row of the ID; without an ID nothing is run.
        e.setGiven(500);
        QVERIFY(e.update(&db));
        QCOMPARE(db.getCount("starter"), 1);
        QVERIFY(db.query(QStringLiteral("SELECT aufgestellt FROM starter;"), r));
        QCOMPARE(r.rows.value(0).value(0), QStringLiteral("500"));
        e.ID = 0;
        QVERIFY(!e.update(&db));
        // An update without an ID runs no statement and sets lastError to 9, as for Competition.
        QCOMPARE(e.lastError, 9);
        QCOMPARE(db.getCount("starter"), 1);

        // A failing statement gives -1 and leaves the ID there.
        db.close();
        QCOMPARE(e.insert(&db), -1);
        // On failure, insert writes -1 into the ID.
        QCOMPARE(e.ID, -1);
    }

    void clearKeepsTheStatement()
    {
        ACCompetitorData e = entry();
        const QString sql = e.sqlText();
        e.lastError = 9;
        e.clear();
        // clear() gives an entry equal to a default one and resets lastError, but the prepared
        // statement stays.
        QVERIFY(e == ACCompetitorData());
        QCOMPARE(e.lastError, 0);
        // 48 placeholders, one per starter column, the last one spaced differently.
        QCOMPARE(e.sqlText(), QStringLiteral("INSERT OR REPLACE INTO starter VALUES ( ") +
                                  QStringList(QVector<QString>(47, QStringLiteral("?")).toList()).join(", ") +
                                  QStringLiteral(",  ?  ); "));
        QVERIFY(sql.endsWith(QStringLiteral("); "))); // no team: no second statement
    }
};

QTEST_GUILESS_MAIN(tst_competitor)
#include "tst_competitor.moc"
