// The messages built from a judging sheet: next starter, full starter and
// whole judgement, each against a payload written by hand from the message
// layouts, with the sheet's header and athletes read from an address file
// written for the test and the sample rule book. Runs in a network
// namespace holding only loopback (tests/isolate.sh).

#include "AddressDB.h"
#include "Club.h"
#include "FixedText.h"
#include "NetImport.h"
#include "ProtocolTestSupport.h"
#include "ReglementDB.h"
#include "Wertungsbogen.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Checks byte for byte the datagrams a SendingStation's QuarnProtocol builds from a Wertungsbogen,
// then feeds each payload back through dataReceived() and checks what the receiving signals
// report. initTestCase() fills a temporary address database with one club and two athletes and
// opens the sample rule book once for all tests. init() rebuilds m_starter before every test
// function and data row, so each test starts from the same sheet. Each send returns a sequence
// number that station.sent() uses to hand back the datagram, whose payload is compared in hex with
// a Vec filled in by hand.
const QuarnAddress kFrom(Buero, 0, 0);

// Zeroed first, so the only non-zero bytes on the wire are the ones putJudgement() writes; Gericht
// stays zero here.
Wertung_t judgement(int state, int startnummer, int abzug)
{
    Wertung_t w;
    // The whole 244-byte record is compared, so padding and unset members must be zero too.
    std::memset(&w, 0, sizeof w);
    w.State = state;
    w.Startnummer = startnummer;
    w.AbzugAusf = abzug;
    w.Uebung[2] = {1, 1, 0, 0, 4};
    w.Taktisch[0] = {60, 3, 1, {0, 0}};
    return w;
}

// The 244 wire bytes of judgement() at body offset `at`.
void putJudgement(Vec &v, int at, int state, int startnummer, int abzug)
{
    v.be32(at + 4, abzug).be16(at + 8, startnummer).u8(at + 10, state);
    v.be32(at + 12, 60).u8(at + 16, 3).u8(at + 17, 1);
    // Uebung[2] = {1, 1, 0, 0, 4} lands at 94, 95 and 98, which fits one-byte members in five-byte
    // entries starting at 84.
    v.u8(at + 84 + 10, 1).u8(at + 84 + 11, 1).u8(at + 84 + 14, 4);
}
} // namespace

// The address database and rule book are shared by all tests, while m_starter is reset by init(),
// so changes a test makes to it do not carry over.
class TestProtocolSheet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and its file is closed before the temporary
    // directory is removed.
    AddressDB m_db;
    ReglementDB m_reglement;
    int m_year = 0; // of the sample rule book
    // Record IDs returned by insert(); init() puts them in the starter's first two athlete slots.
    int m_anna = 0, m_bert = 0;
    Starter_t m_starter;

private slots:
    void initTestCase();
    void init();
    void nextStarter_data();
    void nextStarter();
    void fullStarter_data();
    void fullStarter();
    void fullStarterWithoutRuleBook();
    void fullStarterLogLine_data();
    void fullStarterLogLine();
    void wholeJudgement();
    void fullStarterImported();
    void starterImport_data();
    void starterImport();
    void importWithoutBody();
};

void TestProtocolSheet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_db.open(m_dir.filePath("adressen.ldb")), qPrintable(m_db.lastError()));
    Club west;
    west.setName("RC West");
    west.Verband = "WRV";
    // The first club gets ID 1, which the athletes and m_starter.Verein refer to; a test that sets
    // Verein to 7 names no club.
    QCOMPARE(m_db.insertVerein(west), 1);
    Athlete a;
    a.Verein = 1;
    a.setVorname("Anna");
    a.setNachname("Maier");
    a.gender = 2;
    a.birthday = QDate(2005, 3, 14);
    a.attributes = Athlete::RoleAthlete;
    m_anna = a.insert(&m_db); // no nation
    Athlete b;
    b.Verein = 1;
    b.setVorname("Berta");
    // A non-ASCII surname checks that names go out as UTF-8.
    b.setNachname(QString::fromUtf8("Jäger-Ötztal"));
    b.gender = 2;
    b.birthday = QDate(1987, 12, 31);
    // AUT reaches the messages only through this athlete, since Anna has none and m_starter sets
    // no nation.
    b.setNation("AUT");
    b.attributes = Athlete::RoleAthlete;
    m_bert = b.insert(&m_db);
    QVERIFY(m_anna > 0 && m_bert > 0);
    QVERIFY2(m_reglement.open(QStringLiteral(QUARN_SAMPLE_DIR "/DE/Reglement.ldb"), true),
             qPrintable(m_reglement.lastError()));
    char version[64];
    toCString(version, m_reglement.getVersion(), sizeof version);
    // m_year is expected in the year field and in the logged header line.
    m_year = parseDate(version).year();
    QVERIFY(m_year > 2000);
}

void TestProtocolSheet::init()
{
    // Zeroing the whole struct keeps NUL padding and unused codes zero on the wire.
    std::memset(&m_starter, 0, sizeof m_starter);
    m_starter.Startnummer = 215;
    m_starter.Verein = 1;
    // 37 characters plus the NUL; the wire keeps only the first 31, the logged header line keeps
    // all of them.
    std::memcpy(m_starter.WbName, "Maier/Jaeger, a sheet name of forty b", 38);
    m_starter.s[0] = m_anna;
    m_starter.s[1] = m_bert;
    m_starter.gender = 2;
    m_starter.Diszi = 2;
    m_starter.AK = 6;
    m_starter.aufgestellt = 8750;
    std::strcpy(m_starter.u[0], "2101a");
    std::memcpy(m_starter.u[1], "2305aaxy", 8); // fills its field
    std::strcpy(m_starter.u[11], "2270a");
}

void TestProtocolSheet::nextStarter_data()
{
    QTest::addColumn<int>("lastCode"); // position of the last code kept, -1 none after the first
    QTest::addColumn<int>("uebungen");
    // The exercise count is lastCode + 1: empty codes before the last set one still count, e.g.
    // slot 11 gives 12.
    QTest::newRow("twelve exercises") << 11 << 12;
    QTest::newRow("only the first code") << -1 << 1;
    QTest::newRow("thirty exercises") << 29 << 30;
}

void TestProtocolSheet::nextStarter()
{
    QFETCH(int, lastCode);
    QFETCH(int, uebungen);
    // Clears slots 1 to 29, including init()'s u[1] and u[11], so only u[0] and the chosen slot
    // remain set.
    for (int i = 1; i < 30; ++i)
        std::memset(m_starter.u[i], 0, 8);
    // The value -1 skips this and leaves u[0] as the only code.
    if (lastCode > 0)
        std::strcpy(m_starter.u[lastCode], "2270a");
    SendingStation station;
    Wertungsbogen sheet(&m_db, &m_starter, &m_reglement);
    const QByteArray kategorie = m_reglement.getCategoryName(2, 2, 6).toUtf8();
    QVERIFY(!kategorie.isEmpty());
    // The returned sequence number is the key station.sent() looks the datagram up by.
    const int sequence = station.protocol.sendNextStarter(sheet);
    ProbeDatagram d;
    QVERIFY(station.sent(sequence, &d));
    // Type 2/1 with a 176-byte body. The name is cut to 31 characters in a 32-byte field and the
    // category name to 51 bytes. The value at 136 is gender * 24 + discipline * 8 + age class: 2 *
    // 24 + 2 * 8 + 6 = 70.
    const QByteArray expected = Vec(2, 1, 176)
                                    .be16(0, 215)
                                    .u8(2, 0)
                                    .u8(3, uebungen)
                                    .be32(4, 8750)
                                    .text(12, "Maier/Jaeger, a sheet name of f")
                                    .text(44, "RC West")
                                    .text(76, kategorie.left(51))
                                    .be32(136, 2 * 24 + 2 * 8 + 6)
                                    .text(140, "WRV")
                                    .text(172, "AUT");
    QCOMPARE(d.payload.toHex(' '), expected.toHex(' '));
    QCOMPARE(int(d.header.receiverLocation), 0x11);

    NetStarterLong got;
    connect(&station.protocol, &QuarnProtocol::NextStarterReceived, this,
            [&](const NetStarterLong *r, const QuarnAddress &) { got = *r; });
    // Loops the sent bytes back in, as if they came from kFrom.
    station.protocol.dataReceived(d.payload.constData(), d.payload.size(), kFrom);
    QCOMPARE(int(got.Uebungen), uebungen);
    QCOMPARE(int(got.category), 70);
    QCOMPARE(QByteArray(got.Nation), QByteArray("AUT"));
}

void TestProtocolSheet::fullStarter_data()
{
    QTest::addColumn<bool>("ooc");
    QTest::addColumn<int>("judgementState"); // 0: no judgement
    QTest::addColumn<int>("judgements");
    QTest::addColumn<int>("status");
    // Expected status: one judgement in state 6 gives 1 and one in state 5 gives 2, even out of
    // competition. Otherwise out of competition gives 3 and the rest 0, including two judgements
    // in state 6.
    QTest::newRow("ordinary") << false << 0 << 0 << 0;
    QTest::newRow("out of competition") << true << 0 << 0 << 3;
    QTest::newRow("absent") << false << 6 << 1 << 1;
    QTest::newRow("certificate") << false << 5 << 1 << 2;
    QTest::newRow("absent, out of competition") << true << 6 << 1 << 1;
    QTest::newRow("judged, out of competition") << true << 4 << 1 << 3;
    QTest::newRow("two judgements") << false << 6 << 2 << 0;
}

void TestProtocolSheet::fullStarter()
{
    QFETCH(bool, ooc);
    QFETCH(int, judgementState);
    QFETCH(int, judgements);
    QFETCH(int, status);
    // Bytes after a code's NUL stay home, as after an empty code's.
    std::memcpy(m_starter.u[11], "2270a\0zz", 8);
    // An empty code whose trailing bytes are stale must send nothing at all.
    std::memcpy(m_starter.u[12], "\0stale9", 8);
    SendingStation station;
    Wertungsbogen sheet(&m_db, &m_starter, &m_reglement);
    Wertung_t w[2] = {judgement(judgementState, 215, 0), judgement(judgementState, 215, 0)};
    WertungList list;
    for (int i = 0; i < judgements; ++i)
        list.append(&w[i]);
    sheet.setWertungen(list);
    // The logged header uses the full sheet name, not the 31 characters on the wire.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QStringLiteral("Kopf: 215'Maier/Jaeger, a sheet name of forty b' von 'RC West' "
                                                   "Reglement =%1")
                                        .arg(m_year)));
    const int sequence = station.protocol.sendStarter(sheet, nullptr, ooc);
    ProbeDatagram d;
    QVERIFY(station.sent(sequence, &d));

    // Type 4/3 with a 756-byte body: club and sheet name in 32-byte fields, athlete records of 68
    // bytes from 64, starter fields from 472, and thirty 8-byte codes from 516 ending exactly at
    // 756.
    Vec v(4, 3, 756);
    v.text(0, "RC West").text(32, "Maier/Jaeger, a sheet name of f");
    // Athlete 1: 14 March 2005 packs to 2638.
    v.be16(64, 2638).u8(66, 2).text(68, "Anna").text(100, "Maier");
    // Birthdays pack as (year % 100) << 9 | (month - 1) << 5 | day: 31 December 1987 gives 87, 11,
    // 31, and 14 March 2005 gives 5 * 512 + 2 * 32 + 14 = 2638.
    v.be16(132, (87 << 9) | (11 << 5) | 31)
        .u8(134, 2)
        .text(136, "Berta")
        .text(168, QString::fromUtf8("Jäger-Ötztal").toUtf8());
    // Gender, discipline, age class and the status from the data table.
    v.u8(472, 2).u8(473, 2).u8(474, 6).u8(475, status);
    v.text(476, "WRV").text(508, "AUT").be16(512, 215).be16(514, m_year);
    // "2305aaxy" goes out with all 8 bytes; slot 11 sends only "2270a", not the bytes after its
    // NUL.
    v.text(516, "2101a").text(524, "2305aaxy").text(516 + 11 * 8, "2270a");
    QCOMPARE(d.payload.toHex(' '), QByteArray(v).toHex(' '));
    // Checks the hand-made vector itself: body offsets sit 4 bytes into the payload, and 2638 is
    // stored big-endian as 0x0a4e.
    QCOMPARE(QByteArray(v).mid(4 + 64, 2), QByteArray("\x0a\x4e", 2));
}

void TestProtocolSheet::fullStarterWithoutRuleBook()
{
    SendingStation station;
    m_starter.Verein = 7; // no such club: the header fails, club and sheet name stay empty
    // Without a rule book the year field falls back to 2006.
    Wertungsbogen sheet(&m_db, &m_starter, nullptr);
    const int sequence = station.protocol.sendStarter(sheet, nullptr);
    ProbeDatagram d;
    QVERIFY(station.sent(sequence, &d));
    // The 756-byte body plus the 4 bytes before it.
    QCOMPARE(d.payload.size(), 760);
    QCOMPARE(d.payload.mid(4, 64), QByteArray(64, '\0'));
    QCOMPARE(d.payload.mid(4 + 514, 2), QByteArray("\x07\xd6", 2)); // 2006
    // The athletes are still read from the address database although the header failed.
    QCOMPARE(d.payload.mid(4 + 68, 4), QByteArray("Anna"));
}

void TestProtocolSheet::fullStarterLogLine_data()
{
    QTest::addColumn<QByteArray>("name"); // the sheet name's bytes
    QTest::addColumn<int>("club");
    QTest::addColumn<bool>("ruleBook");
    QTest::addColumn<int>("startnummer");
    QTest::addColumn<QString>("line"); // %1: the rule book's year
    QTest::newRow("UTF-8 name") << QString::fromUtf8("Jäger / Öztürk").toUtf8() << 1 << true << 215
                                << QString::fromUtf8("Kopf: 215'Jäger / Öztürk' von 'RC West' Reglement =%1");
    // The byte 0xfc is not valid UTF-8, and the logged line shows it as the Latin-1 name Müller.
    QTest::newRow("Latin-1 name") << QByteArray("M\xfcller") << 1 << true << 7
                                  << QString::fromUtf8("Kopf: 7'Müller' von 'RC West' Reglement =%1");
    // With an unknown club and no rule book the quotes stay empty and the year is 2006; 65535
    // checks that the largest 16-bit start number logs unchanged.
    QTest::newRow("no name, no club, no rule book")
        << QByteArray() << 7 << false << 65535 << QStringLiteral("Kopf: 65535'' von '' Reglement =2006");
}

// The header line the full starter logs, for names that are not plain
// ASCII and for a header without club.
void TestProtocolSheet::fullStarterLogLine()
{
    QFETCH(QByteArray, name);
    QFETCH(int, club);
    QFETCH(bool, ruleBook);
    QFETCH(int, startnummer);
    QFETCH(QString, line);
    // Clears the whole field so a shorter name keeps no bytes of init()'s name.
    std::memset(m_starter.WbName, 0, sizeof m_starter.WbName);
    std::memcpy(m_starter.WbName, name.constData(), size_t(name.size()));
    m_starter.Verein = club;
    m_starter.Startnummer = startnummer;
    SendingStation station;
    Wertungsbogen sheet(&m_db, &m_starter, ruleBook ? &m_reglement : nullptr);
    // The year is filled in only where the line has %1, since the last row writes 2006 out.
    const QString expected = line.contains(QLatin1String("%1")) ? line.arg(m_year) : line;
    // Escaped so the name's characters match literally, and anchored so the whole message must
    // match.
    QTest::ignoreMessage(
        QtDebugMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(expected) + QLatin1Char('$')));
    QVERIFY(station.protocol.sendStarter(sheet, nullptr) >= 0);
}

void TestProtocolSheet::wholeJudgement()
{
    SendingStation station;
    Wertungsbogen sheet(&m_db, &m_starter, &m_reglement);
    // The deductions 110 to 140 tell the four judgements apart; the third has state 3.
    Wertung_t w[4] = {judgement(4, 215, 110), judgement(4, 215, 120), judgement(3, 215, 130), judgement(4, 215, 140)};
    WertungList list;
    for (Wertung_t &j : w)
        list.append(&j);
    sheet.setWertungen(list);
    QTest::ignoreMessage(QtDebugMsg, "sendWholeWertung (4)");
    const int sequence = station.protocol.sendWholeWertung(sheet);
    ProbeDatagram d;
    QVERIFY(station.sent(sequence, &d));
    // A 280-byte starter part (codes from 40, 30 * 8 bytes ending at 280) and only three 244-byte
    // judgement records, although four were set and the log counts four; the one with deduction
    // 140 is not sent.
    Vec v(5, 1, 280 + 3 * 244);
    v.be16(0, 215).u8(2, 2).u8(3, 6).text(8, "Maier/Jaeger, a sheet name of f");
    v.text(40, "2101a").text(48, "2305aaxy").text(40 + 11 * 8, "2270a");
    putJudgement(v, 280, 4, 215, 110);
    putJudgement(v, 280 + 244, 4, 215, 120);
    putJudgement(v, 280 + 488, 3, 215, 130);
    QCOMPARE(d.payload.toHex(' '), QByteArray(v).toHex(' '));
    // This message goes to receiver location 0x30, number 0, unlike next starter's 0x11.
    QCOMPARE(int(d.header.receiverLocation), 0x30);
    QCOMPARE(int(d.header.receiverNumber), 0);

    QList<int> juries;
    QList<int> abzug;
    Starter_t got;
    connect(&station.protocol, &QuarnProtocol::WholeWertungReceived, this,
            [&](const Starter_t &s, WertungList &l, const QuarnAddress &) {
                got = s;
                for (const Wertung_t *j : qAsConst(l)) {
                    juries << j->Gericht;
                    abzug << j->AbzugAusf;
                }
            });
    station.protocol.dataReceived(d.payload.constData(), d.payload.size(), kFrom);
    // The records went out with Gericht zero, so the jury numbers 1 to 3 come from the receiving
    // side, in record order.
    QCOMPARE(juries, QList<int>({1, 2, 3}));
    QCOMPARE(abzug, QList<int>({110, 120, 130}));
    QCOMPARE(got.Startnummer, 215);
    QCOMPARE(fixedText(got.WbName), QStringLiteral("Maier/Jaeger, a sheet name of f"));

    // A sheet without judgements sends the starter part alone.
    sheet.setWertungen(WertungList());
    QTest::ignoreMessage(QtDebugMsg, "sendWholeWertung (0)");
    const int alone = station.protocol.sendWholeWertung(sheet);
    QVERIFY(station.sent(alone, &d));
    // The 280-byte starter part plus the 4 leading bytes.
    QCOMPARE(d.payload.size(), 284);
}

void TestProtocolSheet::fullStarterImported()
{
    SendingStation station;
    Wertungsbogen sheet(&m_db, &m_starter, &m_reglement);
    // Sent out of competition, so the import below must not create a placeholder judgement.
    const int sequence = station.protocol.sendStarter(sheet, nullptr, true);
    ProbeDatagram d;
    QVERIFY(station.sent(sequence, &d));

    int calls = 0;
    connect(&station.protocol, &QuarnProtocol::StarterReceived, this, [&](NetImport &in) {
        ++calls;
        QVERIFY(in.marked);
        QVERIFY(in.fileName.isEmpty());
        QVERIFY(in.isOOC());
        QCOMPARE(in.getStarterId(), 215);
        QCOMPARE(in.getYear(), m_year);
        // import() fills clubs, persons and entries from the received body, and the checks below
        // read only those lists.
        QVERIFY(in.import());
        QCOMPARE(in.clubs.size(), 1);
        QCOMPARE(in.clubs.first().Name, QStringLiteral("RC West"));
        QCOMPARE(in.clubs.first().Verband, QStringLiteral("WRV"));
        QCOMPARE(in.persons.size(), 2);
        const Athlete &anna = in.persons.at(0);
        QCOMPARE(anna.Vorname, QStringLiteral("Anna"));
        QCOMPARE(anna.Nachname, QStringLiteral("Maier"));
        QCOMPARE(anna.birthday, QDate(2005, 3, 14));
        QCOMPARE(anna.gender, 2);
        QCOMPARE(anna.Nation, QStringLiteral("AUT")); // the starter's nation
        // The athlete points at the imported club's ID, while the entry below keeps the club
        // number 1.
        QCOMPARE(anna.Verein, in.clubs.first().ID);
        QCOMPARE(in.persons.at(1).Nachname, QString::fromUtf8("Jäger-Ötztal"));
        QCOMPARE(in.persons.at(1).birthday, QDate(1987, 12, 31));
        QCOMPARE(in.entries.size(), 1);
        const ACCompetitorData &entry = in.entries.first();
        QCOMPARE(entry.name(), QStringLiteral("Maier/Jaeger, a sheet name of f"));
        QCOMPARE(entry.Startnummer, 215);
        QCOMPARE(entry.Verein, 1);
        QCOMPARE(entry.gender(), 2);
        QCOMPARE(entry.disci(), 2);
        QCOMPARE(entry.ageClass(), 6);
        QCOMPARE(entry.athleteId(0), in.persons.at(0).ID);
        QCOMPARE(entry.athleteId(1), in.persons.at(1).ID);
        QCOMPARE(entry.figure(0), QStringLiteral("2101a"));
        QCOMPARE(entry.figure(1), QStringLiteral("2305aa")); // 8 bytes, the first 6 taken
        QCOMPARE(entry.figure(11), QStringLiteral("2270a"));
        WertungList list;
        QVERIFY(!in.importWertungen(list)); // out of competition: no placeholder
    });
    // Registered before dataReceived(), which logs the message type 4/3.
    QTest::ignoreMessage(QtDebugMsg, "QuarnProtocol::dataReceived type: 4/3");
    station.protocol.dataReceived(d.payload.constData(), d.payload.size(), kFrom);
    // The signal must fire exactly once for one datagram.
    QCOMPARE(calls, 1);
}

void TestProtocolSheet::starterImport_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ooc");
    QTest::addColumn<int>("placeholder"); // State of the placeholder, 0 none
    // Status maps to the placeholder state: 1 to 6, 2 to 5; 0 and the out-of-competition 3 give
    // none.
    QTest::newRow("ordinary") << 0 << false << 0;
    QTest::newRow("absent") << 1 << false << 6;
    QTest::newRow("certificate") << 2 << false << 5;
    QTest::newRow("out of competition") << 3 << true << 0;
}

void TestProtocolSheet::starterImport()
{
    QFETCH(int, status);
    QFETCH(bool, ooc);
    QFETCH(int, placeholder);
    // A body as it comes off the wire (big-endian), cut after the athletes.
    Vec v(4, 3, 756);
    v.text(0, "RSV Nord").text(32, "Team Nord");
    v.be16(64, 2638).u8(66, 1).text(68, "Paul").text(100, "Ott");
    v.u8(134, 2).text(168, "Ohnevorname"); // a surname alone is nobody
    // The third slot starts at 64 + 2 * 68; with the second slot skipped, Eva becomes the second
    // person and the entry's athlete 1.
    v.be16(200, 2638).u8(202, 2).text(204, "Eva").text(236, "Ott");
    v.u8(472, 1).u8(473, 4).u8(474, 5).u8(475, status).text(476, "NRV").text(508, "GER");
    // The start number at 512 comes back as getStarterId(), and 2024 as getYear().
    v.be16(512, 1203).be16(514, 2024).text(516, "4101a");
    SendingStation station;
    QuarnProtocol &p = station.protocol;
    int calls = 0;
    connect(&p, &QuarnProtocol::StarterReceived, this, [&](NetImport &in) {
        ++calls;
        QCOMPARE(in.isOOC(), ooc);
        QCOMPARE(in.getStarterId(), 1203);
        QCOMPARE(in.getYear(), 2024);
        QVERIFY(in.import());
        QCOMPARE(in.persons.size(), 2);
        QCOMPARE(in.persons.at(1).Vorname, QStringLiteral("Eva"));
        QCOMPARE(in.entries.first().athleteId(1), in.persons.at(1).ID);
        QCOMPARE(in.entries.first().figure(0), QStringLiteral("4101a"));
        // A list that does not own its records is emptied, not freed.
        Wertung_t kept[2] = {};
        WertungList list;
        list.append(&kept[0]);
        list.append(&kept[1]);
        const bool got = in.importWertungen(list);
        QCOMPARE(got, placeholder != 0);
        // After the call the list owns its records, whether or not a placeholder was added.
        QVERIFY(list.ownsElements);
        QCOMPARE(list.size(), placeholder ? 1 : 0);
        if (placeholder) {
            QCOMPARE(list.first()->State, placeholder);
            // The placeholder carries the starter ID in WbID and leaves Startnummer at 0.
            QCOMPARE(list.first()->WbID, 1203);
            QCOMPARE(list.first()->Startnummer, 0);
        }
    });
    p.dataReceived(v.b.constData(), v.b.size(), kFrom);
    QCOMPARE(calls, 1);
}

void TestProtocolSheet::importWithoutBody()
{
    // Without a body every import step fails, and the getters fall back to year 2006, starter ID
    // -1 and not out of competition.
    NetImport in(nullptr);
    QVERIFY(!in.import());
    QVERIFY(!in.importClubs());
    QVERIFY(!in.importAthletes());
    QVERIFY(!in.importCompetitors());
    WertungList list;
    QVERIFY(!in.importWertungen(list));
    QCOMPARE(in.getYear(), 2006);
    QCOMPARE(in.getStarterId(), -1);
    QVERIFY(!in.isOOC());
}

QTEST_MAIN(TestProtocolSheet)
#include "tst_protocol_sheet.moc"
