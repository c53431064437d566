// The message codec on its own, without a transport or a QObject: every
// message kind encoded and decoded back to the record it came from, a few
// byte layouts written by hand from the message tables (offsets, big-endian
// integers, fixed text sizes and their cuts), the decoders' refusals of
// messages of the wrong size, and received texts that their sender cut
// inside a character.

#include "FixedText.h"
#include "NetCodec.h"
#include "ProtocolTestSupport.h"

#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

using namespace QuarnMsg;
using Encode = std::function<int(char *)>;
using Check = std::function<void(const NetPayload &)>;
// A received text field (its bytes as they travel) put into its message,
// decoded, and read back as the programs read the decoded record.
using ReadField = std::function<QString(const QByteArray &field)>;
// Registers the three function types as metatypes; QTest data columns and QFETCH only carry
// registered types, so without these the rows could not hold encoders, checks or field readers.
Q_DECLARE_METATYPE(Encode)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(ReadField)

namespace {
// A message as the encoder leaves it, in an array of exactly its size (so
// the decoders see what the transport would deliver). The buffer starts out
// stale: what the encoder does not write must not travel.
QByteArray encoded(const Encode &encode)
{
    // The 0xA5 fill is what roundTrip looks for afterwards. Any byte the encoder skips inside its
    // message keeps this value and shows up as a run of 0xA5.
    char buffer[BufferSize];
    std::memset(buffer, 0xA5, sizeof buffer);
    const int n = encode(buffer);
    // A negative count or one past the buffer becomes an empty array, so the caller's size
    // comparison fails. The result-list row uses this on purpose: it returns -1 when the encoder
    // still reports more to send.
    return n < 0 || n > BufferSize ? QByteArray() : QByteArray(buffer, n);
}

// Zeroed first so that sameBytes comparisons of whole records see no leftover padding. It fills
// both ends of the exercise array (0 and 29) and two tactical entries. The 4/7 row relies on this:
// index 30 there expects exactly the mark of Uebung[29] and the values -40 and 1 of Taktisch[8].
Wertung_t sampleWertung(int startnummer = 215, int state = 3)
{
    Wertung_t w;
    std::memset(&w, 0, sizeof w);
    w.Startnummer = startnummer;
    w.State = state;
    w.AbzugSchw = 150;
    w.AbzugAusf = 230;
    w.Uebung[0] = {1, 2, 0, 0, 9};
    w.Uebung[29] = {0, 0, 0, 1, 3};
    w.Anfang = {2, 0, 0, 0, 0};
    w.Ende = {0, 1, 0, 0, 0};
    w.Taktisch[1] = {120, 5, 2, {0, 0}};
    w.Taktisch[8] = {-40, 30, 1, {0, 0}};
    return w;
}

// What travels of a judgement; the rest arrives as zero.
Wertung_t travelling(const Wertung_t &w, int gericht = 0)
{
    // Builds the record a decoder is expected to produce. Only the fields copied here travel,
    // everything else stays zero, and Gericht comes from the caller: the 5/1 row passes 1 and 2
    // for the judgements' positions in the message.
    Wertung_t t;
    std::memset(&t, 0, sizeof t);
    t.Startnummer = w.Startnummer;
    t.State = w.State;
    t.AbzugSchw = w.AbzugSchw;
    t.AbzugAusf = w.AbzugAusf;
    std::memcpy(t.Uebung, w.Uebung, sizeof t.Uebung);
    t.Anfang = w.Anfang;
    t.Ende = w.Ende;
    std::memcpy(t.Taktisch, w.Taktisch, sizeof t.Taktisch);
    t.Gericht = gericht;
    return t;
}

// Compares every byte, padding included. That only holds because each record compared here is
// memset to zero before its fields are set.
template <class T>
bool sameBytes(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The same values are written into the 2/1 layout row by offset, and the 2/7 row expects them back
// with State and Uebungen cleared.
NetStarterLong sampleStarterLong()
{
    NetStarterLong s;
    std::memset(&s, 0, sizeof s);
    s.Startnummer = 215;
    s.State = 5;
    s.Uebungen = 12;
    s.aufgestellt = 8750;
    std::strcpy(s.WbName, "Maier / Jäger");
    std::strcpy(s.Vereine, "RC West");
    std::strcpy(s.Kategorie, "2er Kunstradsport Frauen");
    s.category = 70;
    std::strcpy(s.Verband, "BDR");
    std::strcpy(s.Nation, "GER");
    return s;
}

// u[1] fills all 8 bytes with no NUL, so it only comes back intact if the codec copies the code
// field at its full width. The layout row expects it at body offset 524.
NetStarter_t sampleFullStarter()
{
    NetStarter_t s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.Vereine, "RC West");
    std::strcpy(s.WbName, "Maier / Jäger");
    s.sportler[0].birthday = netPackBirthday(QDate(2005, 3, 14));
    s.sportler[0].gender = 2;
    std::strcpy(s.sportler[0].Vorname, "Anna");
    std::strcpy(s.sportler[0].Nachname, "Maier");
    s.sportler[1].birthday = netPackBirthday(QDate(2006, 12, 31));
    s.sportler[1].gender = 2;
    std::strcpy(s.sportler[1].Vorname, "Lea");
    std::strcpy(s.sportler[1].Nachname, "Jäger");
    s.gender = 2;
    s.Diszi = 2;
    s.AK = 6;
    s.status = NetStarter_t::Attest;
    std::strcpy(s.Verband, "WRV");
    std::strcpy(s.Nation, "AUT");
    s.Startnummer = 215;
    s.year = 2024;
    std::memcpy(s.u[0], "2101a\0\0\0", 8);
    std::memcpy(s.u[1], "2305bxyz", 8); // a code that fills its field
    return s;
}

// ID, Prufsumme and Diszi are set although the 5/1 row expects them back as zero. Only the 4/9
// response carries the ID and check sum.
Starter_t sampleStarter()
{
    Starter_t s;
    std::memset(&s, 0, sizeof s);
    s.ID = 4464;
    s.Prufsumme = 0x12345678;
    s.Diszi = 1;
    s.AK = 3;
    s.gender = 2;
    s.Startnummer = 215;
    std::strcpy(s.WbName, "Maier");
    std::memcpy(s.u[0], "2101a", 5);
    std::memcpy(s.u[29], "9999zzzz", 8);
    return s;
}

// Slot i starts 300 s after the start and is labelled with i + 1. The 2/9 row uses the same call
// as the expected value, so the decoded schedule must compare equal to a freshly built one.
TrainingsData sampleSchedule(int count)
{
    TrainingsData d;
    d.start = 1700000000;
    d.end = 1700003600;
    d.interval = 300;
    for (int i = 0; i < count; ++i) {
        TrainingsSlot s;
        s.time = 1700000000 + 300 * i;
        s.setText(QStringLiteral("RV Gruppe %1").arg(i + 1));
        d.slotList.append(s);
    }
    return d;
}

// A payload from the frame and body bytes.
QByteArray payload(int group, int sub, const QByteArray &body) { return QByteArray(Vec(group, sub, 0)) + body; }
} // namespace

// Five data-driven groups of checks and one plain one. Each group's _data slot builds rows of
// callables, and the matching slot runs them.
class TestProtocolCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void layout_data();
    void layout();
    void resultListSplit_data();
    void resultListSplit();
    void starterRequestSplit();
    void refusedOrCut_data();
    void refusedOrCut();
    void receivedTextCut_data();
    void receivedTextCut();
};

// --- every message kind there and back --------------------------------------------

void TestProtocolCodec::roundTrip_data()
{
    using namespace NetCodec;
    // Every row gives an encoder, the message's group and sub number, its full size including the
    // 4-byte frame, and an optional check. Rows without a check only test the frame and size.
    QTest::addColumn<Encode>("encode");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("size");
    QTest::addColumn<Check>("check");
    auto row = [](const char *name, int group, int sub, int size, Encode e, Check c = Check()) {
        QTest::newRow(name) << e << group << sub << size << c;
    };

    // 6 bytes: the frame plus a 16-bit value. The refusedOrCut rows show the decoder returns no
    // value at 5 or 7 bytes.
    row(
        "1/1 clock start", 1, 1, 6, [](char *b) { return encodeStartClock(b, 90); },
        [](const NetPayload &p) { QCOMPARE(decodeStartClock(p), std::optional<quint16>(90)); });
    row("1/2 clock stop", 1, 2, 4, [](char *b) { return encodeStopClock(b); });
    row("1/3 clock reset", 1, 3, 4, [](char *b) { return encodeResetClock(b); });
    row(
        "1/4 count-down", 1, 4, 5, [](char *b) { return encodeCountDown(b, true); },
        [](const NetPayload &p) { QCOMPARE(decodeCountDown(p), std::optional<bool>(true)); });

    // 180 = 4 + 176. The full-size message must not count as the shorter kind that
    // isOlderStarterLong detects.
    row(
        "2/1 next starter", 2, 1, 180, [](char *b) { return encodeNextStarter(b, sampleStarterLong()); },
        [](const NetPayload &p) {
            QVERIFY(!isOlderStarterLong(p));
            QVERIFY(sameBytes(decodeStarterLong(p), sampleStarterLong()));
        });
    row(
        "2/2 running score", 2, 2, 48,
        [](char *b) {
            NetStarter s;
            std::memset(&s, 0, sizeof s);
            s.Startnummer = 215;
            s.State = 3;
            s.progress = 5;
            s.Punkte = 1234;
            s.Punkte2 = -50;
            std::strcpy(s.Name, "Anna Maier");
            return encodeAnzeigeWertung(b, s);
        },
        [](const NetPayload &p) {
            const NetStarter s = decodeAnzeigeWertung(p);
            QCOMPARE(int(s.Startnummer), 215);
            QCOMPARE(int(s.State), 3);
            QCOMPARE(int(s.progress), 5);
            QCOMPARE(s.Punkte, 1234);
            QCOMPARE(s.Punkte2, -50);
            QCOMPARE(QByteArray(s.Name), QByteArray("Anna Maier"));
        });
    row(
        "2/3 traffic light", 2, 3, 5, [](char *b) { return encodeAmpel(b, true); },
        [](const NetPayload &p) { QCOMPARE(decodeAmpel(p), true); });
    row(
        "2/4 place", 2, 4, 5, [](char *b) { return encodePlatz(b, 254); },
        [](const NetPayload &p) { QCOMPARE(decodePlatz(p), 254); });
    // Four rows go in, but the {0, 0, 0} group head is expected not to travel, so the body holds
    // three 8-byte entries. The encoder must also clear `more`; if not, the -1 makes the size
    // comparison fail. The check expects the entry flagged true to come back with place 0,
    // although 1 was given.
    row(
        "2/5 result list", 2, 5, 4 + 3 * 8,
        [](char *b) {
            StartErgebnisList list;
            fillResults(list, {{215, 3, 12345}, {216, 1, ResultAttest, true}, {0, 0, 0}, {217, 0, ResultNotFinal}});
            bool more = true;
            list.cursor = 0;
            const int n = encodeErgebnisList(b, list, &more);
            return more ? -1 : n;
        },
        [](const NetPayload &p) {
            StartErgebnisList list;
            decodeErgebnisList(p, list);
            QVERIFY(list.ownsElements);
            QCOMPARE(list.size(), 3);
            const int expected[3][4] = {{215, 3, 12345, 0}, {216, 0, ResultAttest, 1}, {217, 0, ResultNotFinal, 0}};
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(list.at(i)->Startnummer, expected[i][0]);
                QCOMPARE(list.at(i)->place, expected[i][1]);
                QCOMPARE(list.at(i)->result, expected[i][2]);
                QCOMPARE(int(list.at(i)->OOC), expected[i][3]);
            }
        });
    // 10 = 4 + 3 × 2: one 16-bit number per starter. 65535 shows that the full unsigned range
    // survives.
    row(
        "2/6 starter request", 2, 6, 10,
        [](char *b) {
            return encodeStarterRequest(b, {101, 65535, 215}, 0);
        },
        [](const NetPayload &p) {
            QCOMPARE(decodeStarterRequest(p), StarterRequestList({101, 65535, 215}));
        });
    // The requested starter has the 180-byte layout of 2/1 and decodes with decodeStarterLong.
    // Only State and Uebungen differ from the sample, because this record has no such fields.
    row(
        "2/7 requested starter", 2, 7, 180,
        [](char *b) {
            StartErgebnisList_t e;
            std::memset(&e, 0, sizeof e);
            e.Startnummer = 215;
            e.aufgestellt = 8750;
            e.category = 70;
            std::strcpy(e.WbName, "Maier / Jäger");
            std::strcpy(e.Verein, "RC West");
            std::strcpy(e.Verband, "BDR");
            std::memcpy(e.Nation, "GER", 4);
            return encodeRequestedStarter(b, requestedStarterRecord(e, "2er Kunstradsport Frauen"));
        },
        [](const NetPayload &p) {
            NetStarterLong expected = sampleStarterLong();
            expected.State = 0; // the requested starter has neither
            expected.Uebungen = 0;
            QVERIFY(sameBytes(decodeStarterLong(p), expected));
        });
    row(
        "2/8 pause", 2, 8, 5, [](char *b) { return encodePause(b, true); },
        [](const NetPayload &p) { QCOMPARE(decodePause(p), true); });
    // 28 + 3 × 64 is the 4-byte frame, a 24-byte head and three 64-byte slots. The layout row
    // shows each slot as 4 bytes of time and 60 of text.
    row(
        "2/9 training times", 2, 9, 28 + 3 * 64,
        [](char *b) { return encodeTrainingsZeiten(b, 3, sampleSchedule(3), 1700000100); },
        [](const NetPayload &p) {
            const NetTrainingsZeiten t = decodeTrainingsZeiten(p);
            QCOMPARE(t.senderTime, 1700000100u);
            QCOMPARE(t.area, 3);
            QCOMPARE(t.data, sampleSchedule(3));
        });
    // Each factor takes 4 bytes: a 16-bit category and a 16-bit factor in thousandths. 1.25 and
    // 2.5 are exact in thousandths, so they compare equal after decoding.
    row(
        "2/10 factor list", 2, 10, 4 + 2 * 4,
        [](char *b) {
            return encodeFactorList(b, FactorList{{57, 1.25}, {300, 2.5}});
        },
        [](const NetPayload &p) {
            const FactorList list = decodeFactorList(p);
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).category, 57);
            QCOMPARE(list.at(0).factor, 1.25);
            QCOMPARE(list.at(1).category, 300);
            QCOMPARE(list.at(1).factor, 2.5);
        });
    // 68 = 4 + 2 bytes of start number + 62 bytes of text. Messages of 67 and 69 bytes are
    // refused.
    row(
        "2/11 record text", 2, 11, 68, [](char *b) { return encodeRecord(b, 215, QStringLiteral("Weltrekord!")); },
        [](const NetPayload &p) {
            const std::optional<NetRecordText> r = decodeRecord(p);
            QVERIFY(r);
            QCOMPARE(r->startnummer, 215);
            QCOMPARE(r->text, QStringLiteral("Weltrekord!"));
        });
    // Two 16-bit values. A 6-byte message, refused only in part, decodes with the limit 0.
    row(
        "2/12 award ceremony", 2, 12, 8, [](char *b) { return encodeSiegerehrung(b, 57, 3); },
        [](const NetPayload &p) {
            QCOMPARE(decodeSiegerehrung(p).category, 57);
            QCOMPARE(decodeSiegerehrung(p).limit, 3);
        });

    row(
        "3/1 judgement request", 3, 1, 6, [](char *b) { return encodeRequestWertung(b, -2); },
        [](const NetPayload &p) { QCOMPARE(decodeRequestWertung(p), short(-2)); });
    row("3/2 competition request", 3, 2, 4, [](char *b) { return encodeWettkampfRequest(b); });
    row("3/3 result list request", 3, 3, 4, [](char *b) { return encodeErgebnisListRequest(b); });
    row(
        "3/4 qualification list", 3, 4, 12,
        [](char *b) {
            return encodeQualiList(b, QualiList{{1, 2}, {65535, 7}});
        },
        [](const NetPayload &p) {
            QCOMPARE(decodeQualiList(p), (QualiList{{1, 2}, {65535, 7}}));
        });
    row("3/5 ready", 3, 5, 4, [](char *b) { return encodeReady(b); });

    // Dates and texts go through QDate and QString, and the umlauts must survive the trip. ID is
    // set before decoding and checked after it, so the decoder must leave fields it does not carry
    // alone.
    row(
        "4/1 competition", 4, 1, 106,
        [](char *b) {
            Competition c;
            c.Datum = QDate(2025, 11, 29);
            c.Ort = QStringLiteral("Öhringen");
            c.Veranstalter = QStringLiteral("RV Öhringen");
            c.Name = QStringLiteral("Hallenmasters");
            return encodeWettkampf(b, c);
        },
        [](const NetPayload &p) {
            Competition c;
            c.ID = 7; // stays
            decodeWettkampf(p, c);
            QCOMPARE(c.Datum, QDate(2025, 11, 29));
            QCOMPARE(c.Ort, QStringLiteral("Öhringen"));
            QCOMPARE(c.Veranstalter, QStringLiteral("RV Öhringen"));
            QCOMPARE(c.Name, QStringLiteral("Hallenmasters"));
            QCOMPARE(c.ID, 7);
        });
    // 100 = 4 + 3 × 32. An empty name must come back as an empty QString, not as a null or garbage
    // field.
    row(
        "4/2 judge names", 4, 2, 100,
        [](char *b) { return encodeKampfrichter(b, QStringLiteral("Ansager"), QString(), QStringLiteral("Obmann")); },
        [](const NetPayload &p) {
            const NetJudgeNames n = decodeKampfrichter(p);
            QCOMPARE(n.ansager, QStringLiteral("Ansager"));
            QCOMPARE(n.schreiber, QString());
            QCOMPARE(n.obmann, QStringLiteral("Obmann"));
        });
    // 760 = 4 + 756. Besides decodeStarter, the row checks that starterWireBody hands out the body
    // still in wire byte order: after netSwap it must equal the host-order sample.
    row(
        "4/3 full starter", 4, 3, 760, [](char *b) { return encodeStarter(b, sampleFullStarter()); },
        [](const NetPayload &p) {
            QVERIFY(sameBytes(decodeStarter(p), sampleFullStarter()));
            // The importer's copy is the same body in wire order.
            NetStarter_t wire = NetCodec::starterWireBody(p);
            netSwap(wire);
            QVERIFY(sameBytes(wire, sampleFullStarter()));
        });
    row(
        "4/4 current exercise", 4, 4, 6, [](char *b) { return encodeCurrentUebung(b, 40000); },
        [](const NetPayload &p) { QCOMPARE(decodeCurrentUebung(p), 40000); });
    row("4/5 release sheet", 4, 5, 4, [](char *b) { return encodeWbFreigeben(b); });
    row("4/6 close sheet", 4, 6, 4, [](char *b) { return encodeWbAbschliessen(b); });
    // The index 30 and the -40 / 1 tactical values come from the end entries that sampleWertung
    // fills. They must arrive in the 28-byte body with their signs intact.
    row(
        "4/7 exercise mark", 4, 7, 32, [](char *b) { return encodeUebungsWertung(b, sampleWertung(), 30); },
        [](const NetPayload &p) {
            const NetUebungsWertung_t r = decodeUebungsWertung(p);
            QCOMPARE(r.AbzugSchw, 150u);
            QCOMPARE(r.AbzugAusf, 230u);
            QCOMPARE(qint32(r.taktPunkte), -40);
            QCOMPARE(int(r.taktAnzahl), 1);
            QCOMPARE(int(r.Startnummer), 215);
            QCOMPARE(int(r.index), 30);
            QCOMPARE(int(r.State), 3);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.mark), 5), QByteArray("\0\0\0\1\3", 5));
        });
    // 248 = 4 + 244, the same 244 bytes per judgement that the 5/1 message uses.
    row(
        "4/8 full judgement", 4, 8, 248, [](char *b) { return encodeFullWertung(b, sampleWertung()); },
        [](const NetPayload &p) { QVERIFY(sameBytes(decodeFullWertung(p), travelling(sampleWertung()))); });
    // 268 = 4 + 8 bytes of ID and check sum + 256 bytes of text. The text travels as UTF-8, so "Ü"
    // is checked through QString::fromUtf8.
    row(
        "4/9 starter response", 4, 9, 268,
        [](char *b) { return encodeStarterResponse(b, sampleStarter(), QStringLiteral("Übung 3 unbekannt")); },
        [](const NetPayload &p) {
            const NetStarterResponse r = decodeStarterResponse(p);
            QCOMPARE(r.starterId, 4464);
            QCOMPARE(r.pruefsumme, 0x12345678);
            QCOMPARE(QString::fromUtf8(r.text), QStringLiteral("Übung 3 unbekannt"));
        });
    row("4/10 status request", 4, 10, 4, [](char *b) { return encodeStatusRequest(b); });

    // 284 is the frame plus a 280-byte starter part, followed by 244 bytes per judgement. Of the
    // starter only the start number, gender, AK, sheet name and exercise codes travel. The
    // judgements get Gericht 1 and 2 by their order.
    row(
        "5/1 whole judgement", 5, 1, 284 + 2 * 244,
        [](char *b) {
            WertungList list;
            list.ownsElements = true;
            list.append(new Wertung_t(sampleWertung()));
            list.append(new Wertung_t(sampleWertung(215, 4)));
            return encodeWholeWertung(b, sampleStarter(), list);
        },
        [](const NetPayload &p) {
            WertungList list;
            const std::optional<Starter_t> s = decodeWholeWertung(p, list);
            QVERIFY(s);
            Starter_t expected;
            std::memset(&expected, 0, sizeof expected);
            const Starter_t sent = sampleStarter();
            expected.Startnummer = sent.Startnummer;
            expected.gender = sent.gender;
            expected.AK = sent.AK;
            std::memcpy(expected.WbName, sent.WbName, sizeof expected.WbName);
            std::memcpy(expected.u, sent.u, sizeof expected.u);
            QVERIFY(sameBytes(*s, expected));
            QVERIFY(list.ownsElements);
            QCOMPARE(list.size(), 2);
            QVERIFY(sameBytes(*list.at(0), travelling(sampleWertung(), 1)));
            QVERIFY(sameBytes(*list.at(1), travelling(sampleWertung(215, 4), 2)));
        });
    // The single obmann name is sent once but must appear in each of the three decoded juries. The
    // empty second scribe must come back empty.
    row(
        "5/2 all judge names", 5, 2, 292,
        [](char *b) {
            return encodeAllKampfrichter(b, QStringLiteral("O"), QStringLiteral("A1"), QStringLiteral("S1"),
                                         QStringLiteral("A2"), QString(), QStringLiteral("A3"), QStringLiteral("S3"));
        },
        [](const NetPayload &p) {
            const std::array<NetJudgeNames, 3> n = decodeAllKampfrichter(p);
            const char *expected[3][2] = {{"A1", "S1"}, {"A2", ""}, {"A3", "S3"}};
            for (int j = 0; j < 3; ++j) {
                QCOMPARE(n[j].ansager, QString::fromLatin1(expected[j][0]));
                QCOMPARE(n[j].schreiber, QString::fromLatin1(expected[j][1]));
                QCOMPARE(n[j].obmann, QStringLiteral("O"));
            }
        });
    // "Grüße" is 7 UTF-8 bytes (ü and ß take two each). With the 4-byte head and the NUL the
    // message is 16 bytes: the text field is sized to its content, not to a maximum.
    row(
        "5/3 text message", 5, 3, 4 + 4 + 7 + 1,
        [](char *b) {
            return encodeTextMessage(b, NetTextMessage{QTime(14, 5, 9), 1, QStringLiteral("Grüße")});
        },
        [](const NetPayload &p) {
            const NetTextMessage m = decodeTextMessage(p);
            QCOMPARE(m.time, QTime(14, 5, 9));
            QCOMPARE(m.type, 1);
            QCOMPARE(m.text, QStringLiteral("Grüße"));
        });
}

// Each row must give exactly the expected size, a frame with its group and sub, zero bytes 2-3, no
// leftover 0xA5 runs, and then pass its own check.
void TestProtocolCodec::roundTrip()
{
    QFETCH(Encode, encode);
    QFETCH(int, group);
    QFETCH(int, sub);
    QFETCH(int, size);
    QFETCH(Check, check);
    const QByteArray bytes = encoded(encode);
    QCOMPARE(bytes.size(), size);
    const NetPayload p(bytes);
    QVERIFY(p.hasFrame());
    QCOMPARE(int(p.group()), group);
    QCOMPARE(int(p.sub()), sub);
    QCOMPARE(bytes.mid(2, 2), QByteArray(2, '\0'));
    // Looks for three 0xA5 bytes in a row, so a single 0xA5 that legitimately belongs to a value
    // cannot fail a row. A gap the encoder skipped is expected to show as such a run.
    QVERIFY2(!bytes.contains(QByteArray(3, char(0xA5))), "stale buffer bytes travel");
    if (check)
        check(p);
}

// --- byte layouts written from the tables -----------------------------------------

void TestProtocolCodec::layout_data()
{
    using namespace NetCodec;
    // Each row pairs an encoder with a message built byte by byte through Vec, whose be16, be32,
    // u8 and text calls place values at body offsets after the frame.
    QTest::addColumn<Encode>("encode");
    QTest::addColumn<QByteArray>("expected");

    // Every field uses a value whose byte order shows on the wire: 0x1234 and 0x01020304 must
    // appear high byte first, and -2 as its two's complement in four bytes.
    NetStarter score;
    std::memset(&score, 0, sizeof score);
    score.Startnummer = 0x1234;
    score.State = 4;
    score.progress = 30;
    score.Punkte = 0x01020304;
    score.Punkte2 = -2;
    // memcpy takes the first 32 bytes of the literal, ending in a space, and no NUL. The 32-byte
    // field at offset 12 must then hold the first 31 of them plus a terminator: "…that will".
    std::memcpy(score.Name, "A name of forty bytes that will be cut", 32); // no NUL in the field
    QTest::newRow("2/2 running score: big-endian, the name cut to 31 bytes")
        << Encode([score](char *b) { return encodeAnzeigeWertung(b, score); })
        << QByteArray(Vec(2, 2, 44)
                          .be16(0, 0x1234)
                          .u8(2, 4)
                          .u8(3, 30)
                          .be32(4, 0x01020304)
                          .be32(8, -2)
                          .text(12, "A name of forty bytes that will"));

    // Fields at 0, 2, 3, 4, 12, 44, 76, 136, 140 and 172 in a 176-byte body. Bytes 8-11 and the
    // gap between Kategorie and category stay zero.
    QTest::newRow("2/1 next starter: offsets of every field")
        << Encode([](char *b) { return encodeNextStarter(b, sampleStarterLong()); })
        << QByteArray(Vec(2, 1, 176)
                          .be16(0, 215)
                          .u8(2, 5)
                          .u8(3, 12)
                          .be32(4, 8750)
                          .text(12, "Maier / Jäger")
                          .text(44, "RC West")
                          .text(76, "2er Kunstradsport Frauen")
                          .be32(136, 70)
                          .text(140, "BDR")
                          .text(172, "GER"));

    Vec full(4, 3, 756);
    full.text(0, "RC West").text(32, "Maier / Jäger");
    // The birthday is expected as ((year − 2000) << 9) | ((month − 1) << 5) | day. For 14 March
    // 2005: (5 << 9) | (2 << 5) | 14 = 2560 + 64 + 14 = 0x0A4E. The second birthday is written out
    // in that form.
    full.be16(64, 0x0A4E).u8(66, 2).text(68, "Anna").text(100, "Maier"); // 14 March 2005
    full.be16(132, (6 << 9) | (11 << 5) | 31).u8(134, 2).text(136, "Lea").text(168, "Jäger");
    // Gender, Diszi, AK and status are single bytes at 472-475. The status Attest is expected as
    // the byte 2.
    full.u8(472, 2).u8(473, 2).u8(474, 6).u8(475, 2).text(476, "WRV").text(508, "AUT");
    full.be16(512, 215).be16(514, 2024).text(516, "2101a").text(524, "2305bxyz");
    QTest::newRow("4/3 full starter: packed birthdays, start number and year")
        << Encode([](char *b) { return encodeStarter(b, sampleFullStarter()); }) << QByteArray(full);

    // 1.2345 travels as 1234; 70.0 and the code 70000 keep their low 16 bits.
    QTest::newRow("2/10 factor list: thousandths, truncated, low 16 bits") << Encode([](char *b) {
        // 1.2345 × 1000 becomes 1234 by cutting, not rounding. 70.0 gives 70000, and both it and
        // the category 70000 keep only their low 16 bits: 70000 − 65536 = 4464.
        return encodeFactorList(b, FactorList{{300, 1.2345}, {70000, 70.0}});
    }) << QByteArray(Vec(2, 10, 8).be16(0, 300).be16(2, 1234).be16(4, 4464).be16(6, 4464));

    // Sixteen slots are given but only 15 fit in one message: 24 + 15 × 64 = 984 body bytes. Slot
    // 0 carries 63 'x', which the layout expects cut to 59 bytes plus a NUL in its 60-byte text
    // field.
    TrainingsData sixteen = sampleSchedule(16);
    sixteen.slotList[0].setText(QString(63, QLatin1Char('x')));
    Vec training(2, 9, 24 + 15 * 64);
    training.be32(0, 1700000000).be32(4, 1700003600).be32(8, 300).be32(12, 1700000100).be32(20, 2);
    for (int i = 0; i < 15; ++i)
        training.be32(24 + 64 * i, 1700000000 + 300 * i)
            .text(28 + 64 * i, i == 0 ? QByteArray(59, 'x') : QStringLiteral("RV Gruppe %1").arg(i + 1).toUtf8());
    QTest::newRow("2/9 training times: 15 of 16 slots, slot texts cut to 59 bytes")
        << Encode([sixteen](char *b) { return encodeTrainingsZeiten(b, 2, sixteen, 1700000100); })
        << QByteArray(training);

    // With no judgements the message is only the 280-byte starter part. ID, check sum and Diszi
    // are absent (bytes 4-7 stay zero). The 32-byte sheet name without a NUL must be cut to 31
    // bytes and terminated.
    QTest::newRow("5/1 whole judgement: sheet name cut to 31 bytes, no judgements")
        << Encode([](char *b) {
               Starter_t s = sampleStarter();
               std::memset(s.WbName, 0, sizeof s.WbName);
               std::memcpy(s.WbName, "A sheet name of forty bytes, cut", 32);
               return encodeWholeWertung(b, s, WertungList());
           })
        << QByteArray(Vec(5, 1, 280)
                          .be16(0, 215)
                          .u8(2, 2)
                          .u8(3, 3)
                          .text(8, "A sheet name of forty bytes, cu")
                          .text(40, "2101a")
                          .text(40 + 29 * 8, "9999zzzz"));

    // Latin-1 from an older sender is no UTF-8: its bytes are cut where the
    // field ends, even where they look like the rest of a character.
    const QByteArray latin1Name = QStringLiteral("Zweier M\u00fcller ").toLatin1().leftJustified(30, '.') + "\xbd\xb0";
    QTest::newRow("5/1 whole judgement: a Latin-1 sheet name cut to 31 bytes")
        << Encode([latin1Name](char *b) {
               Starter_t s = sampleStarter();
               std::memset(s.WbName, 0, sizeof s.WbName);
               std::memcpy(s.WbName, latin1Name.constData(), size_t(latin1Name.size()));
               return encodeWholeWertung(b, s, WertungList());
           })
        << QByteArray(Vec(5, 1, 280)
                          .be16(0, 215)
                          .u8(2, 2)
                          .u8(3, 3)
                          .text(8, latin1Name.left(31))
                          .text(40, "2101a")
                          .text(40 + 29 * 8, "9999zzzz"));

    // 10 = 4 + 6: hour, minute, second and type bytes, then "Netz?" and its NUL, with no padding
    // after it.
    QTest::newRow("5/3 text message: only the text and its NUL") << Encode([](char *b) {
        return encodeTextMessage(b, NetTextMessage{QTime(23, 59, 58), 2, QStringLiteral("Netz?")});
    }) << QByteArray(Vec(5, 3, 4 + 6).u8(0, 23).u8(1, 59).u8(2, 58).u8(3, 2).text(4, "Netz?"));
}

// On a mismatch both messages are printed as spaced hex before the comparison fails, so the
// differing offset can be found by eye.
void TestProtocolCodec::layout()
{
    QFETCH(Encode, encode);
    QFETCH(QByteArray, expected);
    const QByteArray bytes = encoded(encode);
    if (bytes != expected) {
        qWarning("encoded  %s", bytes.toHex(' ').constData());
        qWarning("expected %s", expected.toHex(' ').constData());
    }
    QCOMPARE(bytes, expected);
}

// --- lists longer than one message ---------------------------------------------------

void TestProtocolCodec::resultListSplit_data()
{
    // Each row gives a number of entries, whether a group head follows them, and how many entries
    // each message is expected to carry. The rows show at most 127 entries per message.
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("headsBehind");
    QTest::addColumn<QList<int>>("messages"); // entries per message
    // 300 = 127 + 127 + 46. A trailing group head after exactly 127 entries must not cause an
    // extra empty message. A list of group heads only still yields one empty message.
    QTest::newRow("300 entries") << 300 << false << QList<int>{127, 127, 46};
    QTest::newRow("127 entries and group heads behind them") << 127 << true << QList<int>{127};
    QTest::newRow("128 entries") << 128 << false << QList<int>{127, 1};
    QTest::newRow("group heads only") << 0 << true << QList<int>{0};
}

void TestProtocolCodec::resultListSplit()
{
    QFETCH(int, entries);
    QFETCH(bool, headsBehind);
    QFETCH(QList<int>, messages);
    // Entry i gets start number i, place i % 200 and result 1000 + i. The group head in front, and
    // the optional one behind, are the {0, 0, 0} rows that must not travel.
    QList<Result> rows;
    rows.append({0, 0, 0}); // a group head in front
    for (int i = 1; i <= entries; ++i)
        rows.append({i, i % 200, 1000 + i});
    if (headsBehind)
        rows.append({0, 0, 0});
    StartErgebnisList list;
    fillResults(list, rows, 57);

    list.cursor = 0;
    QList<int> sent;
    QList<int> numbers;
    bool more = false;
    char buffer[BufferSize];
    // Each message is decoded as soon as it is encoded, and its start numbers collected. The order
    // across all messages must run 1..entries with no duplicates or gaps at the splits.
    do {
        const int n = NetCodec::encodeErgebnisList(buffer, list, &more);
        StartErgebnisList got;
        NetCodec::decodeErgebnisList(NetPayload(buffer, n), got);
        sent.append(got.size());
        for (const StartErgebnisList_t *e : qAsConst(got))
            numbers.append(e->Startnummer);
        // Stops the loop once more messages come out than the row expects, instead of looping
        // while `more` stays set.
        QVERIFY(sent.size() <= messages.size());
    } while (more);
    QCOMPARE(sent, messages);
    QCOMPARE(numbers.size(), entries);
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), i + 1);
}

// 1100 numbers split as 510 + 510 + 80, 2 bytes each after the 4-byte frame. The next start index
// comes from the size returned: (1024 − 4) / 2 = 510.
void TestProtocolCodec::starterRequestSplit()
{
    StarterRequestList list;
    for (int i = 0; i < 1100; ++i)
        list.append(i + 1);
    char buffer[BufferSize];
    QList<int> sizes;
    StarterRequestList back;
    for (int first = 0; first < list.size();) {
        const int n = NetCodec::encodeStarterRequest(buffer, list, first);
        sizes.append(n);
        back.append(NetCodec::decodeStarterRequest(NetPayload(buffer, n)));
        first += (n - FrameSize) / 2;
    }
    QCOMPARE(sizes, QList<int>({4 + 2 * 510, 4 + 2 * 510, 4 + 2 * 80}));
    QCOMPARE(back, list);
    // An empty list is a message of its own.
    QCOMPARE(NetCodec::encodeStarterRequest(buffer, StarterRequestList(), 0), 4);
}

// --- sizes the decoders refuse or cut ------------------------------------------------

void TestProtocolCodec::refusedOrCut_data()
{
    using namespace NetCodec;
    // Each row is a hand-made payload and a check of what the decoder returns for a size that is
    // wrong or short.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Check>("check");
    // The two bytes of a 16-bit value (90). Taking one byte or adding one gives the 5- and 7-byte
    // clock starts, both of which must be refused.
    const QByteArray word("\x00\x5a", 2);

    QTest::newRow("clock start of 5 bytes")
        << payload(1, 1, word.left(1)) << Check([](const NetPayload &p) { QVERIFY(!decodeStartClock(p)); });
    QTest::newRow("clock start of 7 bytes")
        << payload(1, 1, word + '\0') << Check([](const NetPayload &p) { QVERIFY(!decodeStartClock(p)); });
    QTest::newRow("count-down of 4 bytes")
        << payload(1, 4, QByteArray()) << Check([](const NetPayload &p) { QVERIFY(!decodeCountDown(p)); });
    QTest::newRow("count-down of 6 bytes")
        << payload(1, 4, QByteArray("\x01\x00", 2)) << Check([](const NetPayload &p) { QVERIFY(!decodeCountDown(p)); });
    QTest::newRow("record text of 67 bytes")
        << payload(2, 11, QByteArray(63, 'r')) << Check([](const NetPayload &p) { QVERIFY(!decodeRecord(p)); });
    QTest::newRow("record text of 69 bytes")
        << payload(2, 11, QByteArray(65, 'r')) << Check([](const NetPayload &p) { QVERIFY(!decodeRecord(p)); });
    // 40, 283, 285, 527 and 1261 bytes are none of 284 + 244 × k for the k the rows use. Each must
    // be refused, and the list must stay empty rather than keep judgements decoded before the
    // refusal.
    for (int size : {40, 283, 285, 284 + 243, 284 + 4 * 244 + 1}) {
        QTest::newRow(qPrintable(QStringLiteral("whole judgement of %1 bytes").arg(size)))
            << payload(5, 1, QByteArray(size - 4, '\0')) << Check([](const NetPayload &p) {
                   WertungList list;
                   QVERIFY(!decodeWholeWertung(p, list));
                   QVERIFY(list.isEmpty());
               });
    }
    // 528 = 284 + 244 holds exactly one judgement, which is numbered jury 1 even though all its
    // bytes are zero.
    QTest::newRow("whole judgement of 528 bytes: jury 1")
        << payload(5, 1, QByteArray(524, '\0')) << Check([](const NetPayload &p) {
               WertungList list;
               QVERIFY(decodeWholeWertung(p, list));
               QCOMPARE(list.size(), 1);
               QCOMPARE(list.first()->Gericht, 1);
           });
    // The 7 body bytes are short of one 8-byte entry and are ignored. The 16 bytes of the next row
    // give exactly two. Filling with 0x01 keeps the start numbers from looking like group heads.
    QTest::newRow("result list of 11 bytes: empty")
        << payload(2, 5, QByteArray(7, '\1')) << Check([](const NetPayload &p) {
               StartErgebnisList list;
               decodeErgebnisList(p, list);
               QCOMPARE(list.size(), 0);
           });
    QTest::newRow("result list of 20 bytes: two entries")
        << payload(2, 5, QByteArray(16, '\1')) << Check([](const NetPayload &p) {
               StartErgebnisList list;
               decodeErgebnisList(p, list);
               QCOMPARE(list.size(), 2);
           });
    // One body byte is half a 16-bit number, so nothing is read. The qualification list below
    // needs 4 bytes per pair and gets 3.
    QTest::newRow("starter request of 5 bytes: empty")
        << payload(2, 6, QByteArray(1, '\1'))
        << Check([](const NetPayload &p) { QVERIFY(decodeStarterRequest(p).isEmpty()); });
    QTest::newRow("qualification list of 7 bytes: empty")
        << payload(3, 4, QByteArray(3, '\1'))
        << Check([](const NetPayload &p) { QVERIFY(decodeQualiList(p).isEmpty()); });
    // Seven body bytes hold one 4-byte factor, category 0x0039 = 57 and 0x04E2 = 1250 thousandths.
    // The 3 bytes behind it are too few for a second factor and are dropped.
    QTest::newRow("factor list of 11 bytes: one factor")
        << payload(2, 10, QByteArray("\x00\x39\x04\xe2\x00\x01\x02", 7))
        << Check([](const NetPayload &p) { QCOMPARE(decodeFactorList(p).size(), 1); });
    // 87 body bytes are one short of the 24-byte head plus one 64-byte slot. At 88 bytes the
    // slot's 60 text bytes have no NUL, yet the decoded text must be all 60 'x' and terminated, so
    // the record's field must be larger than the wire field.
    QTest::newRow("training times of 91 bytes: no slot")
        << payload(2, 9, QByteArray(87, '\1'))
        << Check([](const NetPayload &p) { QVERIFY(decodeTrainingsZeiten(p).data.slotList.isEmpty()); });
    QTest::newRow("training times of 92 bytes: one slot, its whole text terminated")
        << payload(2, 9, QByteArray(88, 'x')) << Check([](const NetPayload &p) {
               const NetTrainingsZeiten t = decodeTrainingsZeiten(p);
               QCOMPARE(t.data.slotList.size(), 1);
               QCOMPARE(QByteArray(t.data.slotList.first().text), QByteArray(60, 'x'));
           });
    // The message stops after the category, and the missing limit must decode as 0 rather than be
    // refused.
    QTest::newRow("award ceremony of 6 bytes: limit 0")
        << payload(2, 12, QByteArray("\x00\x39", 2)) << Check([](const NetPayload &p) {
               QCOMPARE(decodeSiegerehrung(p).category, 57);
               QCOMPARE(decodeSiegerehrung(p).limit, 0);
           });

    // An older sender's shorter next starter: the fields it holds as sent,
    // the rest empty.
    NetStarterLong older = sampleStarterLong();
    // netSwap brings the sample into wire byte order. Cutting this body gives what a sender of a
    // shorter record would transmit.
    netSwap(older);
    const QByteArray body(reinterpret_cast<const char *>(&older), sizeof older);
    // 144 bytes reach through category (body 136-139), so Kategorie and category arrive. Verband
    // at 140 and Nation at 172 are missing and must be empty.
    QTest::newRow("next starter of 144 bytes") << payload(2, 1, body.left(140)) << Check([](const NetPayload &p) {
        QVERIFY(isOlderStarterLong(p));
        const NetStarterLong s = decodeStarterLong(p);
        QCOMPARE(int(s.Startnummer), 215);
        QCOMPARE(QByteArray(s.Kategorie), QByteArray("2er Kunstradsport Frauen"));
        QCOMPARE(s.category, 70u);
        QCOMPARE(s.Verband[0], '\0');
        QCOMPARE(s.Nation[0], '\0');
    });
    // 80 bytes end after Vereine (body 44-75). Kategorie and category, which lie beyond, must come
    // back empty and zero.
    QTest::newRow("next starter of 80 bytes") << payload(2, 1, body.left(76)) << Check([](const NetPayload &p) {
        const NetStarterLong s = decodeStarterLong(p);
        QCOMPARE(QByteArray(s.Vereine), QByteArray("RC West"));
        QCOMPARE(s.Kategorie[0], '\0');
        QCOMPARE(s.category, 0u);
    });
    // 168 body bytes still hold Verband (140-171) in full, and this size must not be taken for the
    // older kind.
    QTest::newRow("next starter of 172 bytes is not an older one")
        << payload(2, 1, body.left(168)) << Check([](const NetPayload &p) {
               QVERIFY(!isOlderStarterLong(p));
               QCOMPARE(QByteArray(decodeStarterLong(p).Verband), QByteArray("BDR"));
           });
    // Texts of a body cut inside them end at the payload's end.
    QTest::newRow("running score cut inside the name")
        << payload(2, 2,
                   QByteArray("\x00\x07\x04\x00\x00\x00\x00\x63\x00\x00\x00\x00"
                              "Anna",
                              16))
        << Check([](const NetPayload &p) {
               const NetStarter s = decodeAnzeigeWertung(p);
               QCOMPARE(int(s.Startnummer), 7);
               QCOMPARE(s.Punkte, 99);
               QCOMPARE(QByteArray(s.Name), QByteArray("Anna"));
           });
    QTest::newRow("text message without its NUL")
        << payload(5, 3, QByteArray("\x19\x3d\x3d\x03zz", 6)) << Check([](const NetPayload &p) {
               const NetTextMessage m = decodeTextMessage(p);
               QVERIFY(!m.time.isValid());
               QCOMPARE(m.type, 3);
               QCOMPARE(m.text, QStringLiteral("zz"));
           });
}

// Copying to a new array of exactly the payload's size leaves nothing behind the last byte. A
// QByteArray's data is always followed by a NUL, which could hide a decoder that reads one byte
// too far.
void TestProtocolCodec::refusedOrCut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Check, check);
    // A copy of exactly the payload's size: nothing behind it to read.
    const std::unique_ptr<char[]> exact(new char[size_t(bytes.size())]);
    std::memcpy(exact.get(), bytes.constData(), size_t(bytes.size()));
    check(NetPayload(exact.get(), bytes.size()));
}

// --- texts their sender cut inside a character ----------------------------------------

// An office cuts the UTF-8 bytes of a text to its wire field, byte by byte.
// The decoders copy such a field into a larger one of the record; there the
// broken character has to go by the wire field's measure, or the receiver
// reads the whole text as Latin-1 ("KÃ¼r"). A Latin-1 text from an older
// sender is no UTF-8 before its end and keeps every byte.
void TestProtocolCodec::receivedTextCut_data()
{
    using namespace NetCodec;
    // Each row gives a reader for one message's text field, the size of that field on the wire,
    // the field's bytes and the text the program must read back.
    QTest::addColumn<ReadField>("read");
    QTest::addColumn<int>("fieldSize");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    // name labels the rows, fieldSize is the text field's width on the wire, and read builds the
    // surrounding message and returns the decoded text.
    struct Message {
        const char *name;
        int fieldSize;
        ReadField read;
    };
    const Message messages[] = {
        {"2/9 slot text", 60,
         [](const QByteArray &field) {
             // 24 head bytes and the slot's 4-byte time come before the 60-byte text. Any slot
             // count other than one shows up as "no slot".
             const QByteArray bytes = payload(2, 9, QByteArray(24 + 4, '\0') + field);
             const NetTrainingsZeiten t = decodeTrainingsZeiten(bytes);
             return t.data.slotList.size() == 1 ? t.data.slotList.first().textString() : QStringLiteral("no slot");
         }},
        {"5/1 sheet name", 32,
         [](const QByteArray &field) {
             // 8 bytes of start number, gender and AK come first, then the 32-byte name and 240
             // bytes of exercise codes. That makes the 280-byte body a judgement without jury
             // parts, which the decoder accepts.
             const QByteArray bytes = payload(5, 1, QByteArray(8, '\0') + field + QByteArray(240, '\0'));
             WertungList list;
             const std::optional<Starter_t> s = decodeWholeWertung(bytes, list);
             return s ? fixedText(s->WbName) : QStringLiteral("refused");
         }},
        {"4/9 response text", 256,
         [](const QByteArray &field) {
             // The 256-byte text follows the 8 bytes of ID and check sum.
             const NetStarterResponse r = decodeStarterResponse(payload(4, 9, QByteArray(8, '\0') + field));
             return fixedText(r.text);
         }},
        // The decoders that read their fields straight into texts.
        {"2/11 record text", 62,
         [](const QByteArray &field) {
             // The field follows a 2-byte start number. With the 62-byte field the message is the
             // 68 bytes the decoder accepts.
             const std::optional<NetRecordText> r = decodeRecord(payload(2, 11, QByteArray("\x00\xd7", 2) + field));
             return r ? r->text : QStringLiteral("refused");
         }},
        {"4/1 competition place", 32,
         [](const QByteArray &field) {
             Competition c;
             // The place is at body offset 4 and the name at 68, each 32 bytes. The 2 bytes at the
             // end complete the 102-byte body.
             decodeWettkampf(payload(4, 1, QByteArray(4, '\0') + field + QByteArray(64, '\0') + QByteArray("\1\0", 2)),
                             c);
             return c.Ort;
         }},
        {"4/1 competition name", 32,
         [](const QByteArray &field) {
             Competition c;
             decodeWettkampf(payload(4, 1, QByteArray(68, '\0') + field + QByteArray("\1\0", 2)), c);
             return c.Name;
         }},
        {"4/2 judge names", 32,
         [](const QByteArray &field) {
             // The obmann's name is the third 32-byte field, at body offset 64.
             return decodeKampfrichter(payload(4, 2, QByteArray(64, '\0') + field)).obmann;
         }},
        {"5/2 all judge names", 32,
         [](const QByteArray &field) {
             // The field read back is at body offset 128, with 128 zero bytes on either side, so
             // the 288-byte body is filled out.
             const QByteArray bytes = payload(5, 2, QByteArray(128, '\0') + field + QByteArray(128, '\0'));
             return decodeAllKampfrichter(bytes)[1].schreiber;
         }},
        // The field ends the message; without a NUL it fills the payload.
        {"5/3 text message", MaxTextBytes + 1,
         [](const QByteArray &field) { return decodeTextMessage(payload(5, 3, QByteArray(4, '\0') + field)).text; }},
    };

    // "Kür Müller " is 13 UTF-8 bytes. Every case is built from it and dotted out so that its last
    // bytes land exactly at the end of the field.
    const QByteArray kuer = QStringLiteral("K\u00fcr M\u00fcller ").toUtf8();
    // The text bytes padded to `bytes` with dots.
    auto padded = [](const QByteArray &start, int bytes) { return start + QByteArray(bytes - start.size(), '.'); };
    for (const Message &m : messages) {
        const int size = m.fieldSize;
        // Names each row "message, case" and fills the read and fieldSize columns. The caller
        // appends the field bytes and the expected text.
        auto row = [&m](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(m.name), QLatin1String(what))))
                   << m.read << m.fieldSize;
        };
        // "K" and the first byte of "ü" in the last bytes before the NUL.
        const QByteArray start = padded(kuer, size - 3) + "K";
        row("cut inside a 2-byte character") << start + "\xc3" + '\0' << QString::fromUtf8(start);
        // With no NUL the lead byte sits in the field's last byte. It must still be dropped,
        // leaving the text up to "K".
        row("cut without a NUL") << padded(kuer, size - 2) + "K\xc3" << QString::fromUtf8(padded(kuer, size - 2) + "K");
        const QByteArray before = padded(kuer, size - 3);
        // Two of a 3-byte character's bytes before the NUL: both go, and the text ends with the
        // dots.
        row("cut inside a 3-byte character") << before + "\xe2\x82" + '\0' << QString::fromUtf8(before);
        row("cut inside a 3-byte character without a NUL")
            << padded(kuer, size - 2) + "\xe2\x82" << QString::fromUtf8(padded(kuer, size - 2));
        // A complete "ü" in the last two bytes before the NUL was not cut and must stay.
        const QByteArray whole = padded(kuer, size - 3) + "\xc3\xbc";
        row("full, ends on a whole character") << whole + '\0' << QString::fromUtf8(whole);
        // Latin-1 "é" at the end looks like the start of a 3-byte character.
        const QByteArray latin1 = padded(QStringLiteral("K\u00fcr M\u00fcller ").toLatin1(), size - 2) + "\xe9";
        row("Latin-1, full") << latin1 + '\0' << QString::fromLatin1(latin1);
        // Not at the end of its field: nothing there was cut, so the bytes
        // are no UTF-8 and the text is Latin-1, as it reads in its own field.
        const QByteArray shorter = kuer + "K\xc3";
        // 15 bytes followed by NULs: the lead byte is nowhere near the field's end, so the whole
        // text, valid UTF-8 or not, reads as Latin-1.
        row("short, ends in a lead byte")
            << shorter + QByteArray(size - shorter.size(), '\0') << QString::fromLatin1(shorter);
    }
}

void TestProtocolCodec::receivedTextCut()
{
    QFETCH(ReadField, read);
    QFETCH(int, fieldSize);
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    // Guards the rows' size arithmetic: each field must be exactly its wire width, or the case
    // would not sit at the field's end as intended.
    QCOMPARE(field.size(), fieldSize);
    QCOMPARE(read(field), text);
}

// Runs the tests with a QCoreApplication, since the codec needs no GUI.
QTEST_GUILESS_MAIN(TestProtocolCodec)
#include "tst_protocol_codec.moc"
