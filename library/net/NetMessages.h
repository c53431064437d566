#pragma once

// The application messages of the scoring network: the 4-byte frame in front
// of every DATA payload and the bodies behind it, byte for byte as the other
// stations of the suite write and read them. Multi-byte integers are
// big-endian on the wire and host order in memory; each record has a swap
// function that turns exactly its integer fields around (the same call goes
// both ways). Texts are fixed-size, NUL-terminated UTF-8.

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <cstddef>
#include <ctime>
#include <type_traits>

namespace QuarnMsg {
// Message groups (byte 0 of the frame).
enum Group : quint8 { GroupClock = 1, GroupAnzeige = 2, GroupObmann = 3, GroupGericht = 4, GroupBuero = 5 };

// Sub-types (byte 1) per group.
enum ClockSub : quint8 { MsgStartClock = 1, MsgStopClock = 2, MsgResetClock = 3, MsgCountDown = 4 };
enum AnzeigeSub : quint8 {
    MsgNextStarter = 1,
    MsgAnzeigeWertung = 2,
    MsgAmpel = 3,
    MsgPlatz = 4,
    MsgErgebnisList = 5,
    MsgStarterRequest = 6,
    MsgRequestedStarter = 7,
    MsgPause = 8,
    MsgTrainingsZeiten = 9,
    MsgFactorList = 10,
    MsgRecord = 11,
    MsgSiegerehrung = 12
};
enum ObmannSub : quint8 {
    MsgRequestWertung = 1,
    MsgRequestWettkampf = 2,
    MsgRequestErgebnisList = 3,
    MsgQualiList = 4,
    MsgReady = 5
};
enum GerichtSub : quint8 {
    MsgWettkampf = 1,
    MsgKampfrichter = 2,
    MsgStarter = 3,
    MsgCurrentUebung = 4,
    MsgWbFreigeben = 5,
    MsgWbAbschliessen = 6,
    MsgUebungsWertung = 7,
    MsgFullWertung = 8,
    MsgStarterResponse = 9,
    MsgStatusRequest = 10
};
enum BueroSub : quint8 { MsgWholeWertung = 1, MsgAllKampfrichter = 2, MsgTextMessage = 3 };

// The send buffer of the protocol: frame and body of one message.
constexpr int BufferSize = 1024;
constexpr int FrameSize = 4;
constexpr int MaxBody = BufferSize - FrameSize;

// Start number that stands for "no starter".
constexpr int NoStarter = 999;
// Place byte of a result-list entry out of competition.
constexpr quint8 PlaceOOC = 255;
} // namespace QuarnMsg

// The frame: the first 4 bytes of every DATA payload.
struct NetMessageHeader {
    quint8 group;
    quint8 sub;
    quint8 reserved[2];
};
static_assert(sizeof(NetMessageHeader) == 4, "frame is 4 bytes");

// Running score (2/2), 44 bytes.
struct NetStarter {
    quint16 Startnummer; // 999: no starter
    quint8 State;        // 4 final, 5 Attest, 6 Fehlt, below 4 running
    quint8 progress;     // exercises judged so far
    qint32 Punkte;       // hundredths
    qint32 Punkte2;      // second score, hundredths
    char Name[32];
};
static_assert(sizeof(NetStarter) == 44, "NetStarter is 44 bytes");
static_assert(offsetof(NetStarter, Punkte) == 4 && offsetof(NetStarter, Punkte2) == 8 &&
                  offsetof(NetStarter, Name) == 12,
              "NetStarter layout");

// Next starter (2/1) and requested starter (2/7), 176 bytes.
struct NetStarterLong {
    quint16 Startnummer; // 999: no starter
    quint8 State;        // 5 Attest, 6 Fehlt, else an ordinary starter
    quint8 Uebungen;     // number of exercises (1-based index of the last)
    quint32 aufgestellt; // given points, hundredths
    quint32 reserved1;
    char WbName[32];
    char Vereine[32];
    char Kategorie[52];
    quint8 reserved2[8];
    quint32 category; // discipline * 24 + gender * 8 + age class; 0 unknown
    char Verband[32];
    char Nation[4];
};
static_assert(sizeof(NetStarterLong) == 176, "NetStarterLong is 176 bytes");
static_assert(offsetof(NetStarterLong, aufgestellt) == 4 && offsetof(NetStarterLong, reserved1) == 8 &&
                  offsetof(NetStarterLong, WbName) == 12 && offsetof(NetStarterLong, Vereine) == 44 &&
                  offsetof(NetStarterLong, Kategorie) == 76 && offsetof(NetStarterLong, reserved2) == 128 &&
                  offsetof(NetStarterLong, category) == 136 && offsetof(NetStarterLong, Verband) == 140 &&
                  offsetof(NetStarterLong, Nation) == 172,
              "NetStarterLong layout");

// One athlete of the full starter, 68 bytes.
struct NetSprotler_t {
    quint16 birthday; // (year mod 100) << 9 | (month - 1) << 5 | day; 0 none
    quint8 gender;    // 1 m, 2 w
    quint8 reserved;
    char Vorname[32];
    char Nachname[32];
};
static_assert(sizeof(NetSprotler_t) == 68, "NetSprotler_t is 68 bytes");
static_assert(offsetof(NetSprotler_t, Vorname) == 4 && offsetof(NetSprotler_t, Nachname) == 36, "NetSprotler_t layout");

// Full starter (4/3), 756 bytes.
struct NetStarter_t {
    enum Status : quint8 { Ordinary = 0, Fehlt = 1, Attest = 2, OOC = 3 };
    char Vereine[32];
    char WbName[32];
    NetSprotler_t sportler[6];
    quint8 gender;
    quint8 Diszi;
    quint8 AK;
    quint8 status;
    char Verband[32];
    char Nation[4];
    quint16 Startnummer;
    quint16 year; // of the rule book the sheet was written for
    char u[30][8];
};
static_assert(sizeof(NetStarter_t) == 756, "NetStarter_t is 756 bytes");
static_assert(offsetof(NetStarter_t, sportler) == 64 && offsetof(NetStarter_t, gender) == 472 &&
                  offsetof(NetStarter_t, status) == 475 && offsetof(NetStarter_t, Verband) == 476 &&
                  offsetof(NetStarter_t, Nation) == 508 && offsetof(NetStarter_t, Startnummer) == 512 &&
                  offsetof(NetStarter_t, year) == 514 && offsetof(NetStarter_t, u) == 516,
              "NetStarter_t layout");

// Competition (4/1), 102 bytes.
struct Wettkampf_t {
    quint8 day;
    quint8 month;
    quint16 year;
    char Ort[32];
    char Veranstalter[32];
    char Name[32];
    quint8 one;  // 1
    quint8 zero; // 0
};
static_assert(sizeof(Wettkampf_t) == 102, "Wettkampf_t is 102 bytes");
static_assert(offsetof(Wettkampf_t, Ort) == 4 && offsetof(Wettkampf_t, one) == 100, "Wettkampf_t layout");

// Judge names of one jury (4/2), 96 bytes; three of them form 5/2.
struct NetKampfrichter_t {
    char Ansager[32];
    char Schreiber[32];
    char Obmann[32];
};
static_assert(sizeof(NetKampfrichter_t) == 96, "NetKampfrichter_t is 96 bytes");

// One tactical entry of a judgement on the wire, 8 bytes.
struct NetTaktisch_t {
    quint32 points;
    quint8 exercise;
    quint8 count;
    quint8 reserved[2];
};
static_assert(sizeof(NetTaktisch_t) == 8, "NetTaktisch_t is 8 bytes");

// Wire form of one judgement (4/8, and each block of 5/1), 244 bytes.
struct FullWertung {
    quint32 AbzugSchw;
    quint32 AbzugAusf;
    quint16 Startnummer;
    quint8 State;
    quint8 reserved;
    NetTaktisch_t taktisch[9];
    quint8 marks[30][5]; // X, W, S, O, P of exercises 1..30
    quint8 Anfang[5];
    quint8 Ende[5];
};
static_assert(sizeof(FullWertung) == 244, "FullWertung is 244 bytes");
static_assert(offsetof(FullWertung, Startnummer) == 8 && offsetof(FullWertung, taktisch) == 12 &&
                  offsetof(FullWertung, marks) == 84 && offsetof(FullWertung, Anfang) == 234 &&
                  offsetof(FullWertung, Ende) == 239,
              "FullWertung layout");

// The starter part of the whole judgement (5/1), 280 bytes.
struct NetWholeStarter_t {
    quint16 Startnummer;
    quint8 gender;
    quint8 AK;
    quint8 reserved[4];
    char WbName[32];
    char u[30][8];
};
static_assert(sizeof(NetWholeStarter_t) == 280, "NetWholeStarter_t is 280 bytes");
static_assert(offsetof(NetWholeStarter_t, WbName) == 8 && offsetof(NetWholeStarter_t, u) == 40,
              "NetWholeStarter_t layout");

// Whole judgement (5/1): the starter and up to three judgements, 1012 bytes
// at most.
struct WholeWertung {
    NetWholeStarter_t starter;
    FullWertung wertung[3];
};
static_assert(sizeof(WholeWertung) == 1012, "WholeWertung is 1012 bytes");
static_assert(offsetof(WholeWertung, wertung) == 280, "WholeWertung layout");

// Exercise mark (4/7), 28 bytes.
struct NetUebungsWertung_t {
    quint32 AbzugSchw;
    quint32 AbzugAusf;
    quint32 taktPunkte; // tactical points of this exercise, 0 none
    quint16 Startnummer;
    quint8 index; // 0 Anfang, 1..30 the exercises, 31 and above Ende
    quint8 State;
    quint8 taktAnzahl; // tactical count, 0 none
    quint8 reserved1[3];
    quint8 mark[5]; // X, W, S, O, P
    quint8 reserved2[3];
};
static_assert(sizeof(NetUebungsWertung_t) == 28, "NetUebungsWertung_t is 28 bytes");
static_assert(offsetof(NetUebungsWertung_t, Startnummer) == 12 && offsetof(NetUebungsWertung_t, taktAnzahl) == 16 &&
                  offsetof(NetUebungsWertung_t, mark) == 20,
              "NetUebungsWertung_t layout");

// Starter response (4/9), 264 bytes.
struct NetStarterResponse_t {
    quint32 Prufsumme;
    quint16 ID; // sheet ID, low 16 bits
    quint8 Diszi;
    quint8 AK;
    char text[256];
};
static_assert(sizeof(NetStarterResponse_t) == 264, "NetStarterResponse_t is 264 bytes");
static_assert(offsetof(NetStarterResponse_t, text) == 8, "NetStarterResponse_t layout");

// One entry of the result list (2/5), 8 bytes.
struct NetErgebnis_t {
    quint16 Startnummer;
    quint8 place; // 255: out of competition
    quint8 reserved;
    qint32 result; // hundredths, or -99999, -99998, -100000
};
static_assert(sizeof(NetErgebnis_t) == 8, "NetErgebnis_t is 8 bytes");

// Training times (2/9): 24 bytes, then up to 15 slots of 64 bytes.
struct NetTrainingsHead_t {
    quint32 start;
    quint32 end;
    quint32 value;
    quint32 senderTime;
    quint8 reserved[4];
    quint32 area;
};
static_assert(sizeof(NetTrainingsHead_t) == 24, "NetTrainingsHead_t is 24 bytes");

struct NetTrainingsSlot_t {
    quint32 time;
    char text[60];
};
static_assert(sizeof(NetTrainingsSlot_t) == 64, "NetTrainingsSlot_t is 64 bytes");

// One factor of the factor list (2/10), 4 bytes.
struct NetFactor_t {
    quint16 category; // low 16 bits of the code
    quint16 factor;   // factor * 1000, truncated, low 16 bits
};
static_assert(sizeof(NetFactor_t) == 4, "NetFactor_t is 4 bytes");

// One pair of the qualification list (3/4), 4 bytes.
struct NetQuali_t {
    quint16 first;
    quint16 second;
};
static_assert(sizeof(NetQuali_t) == 4, "NetQuali_t is 4 bytes");

// Record text (2/11), 64 bytes.
struct NetRecord_t {
    quint16 Startnummer;
    char text[62];
};
static_assert(sizeof(NetRecord_t) == 64, "NetRecord_t is 64 bytes");

// Award ceremony (2/12), 4 bytes.
struct NetSiegerehrung_t {
    quint16 category; // 0 ends the ceremony
    quint16 limit;    // ranks to show, 0 all
};
static_assert(sizeof(NetSiegerehrung_t) == 4, "NetSiegerehrung_t is 4 bytes");

// Text message (5/3): 4 bytes, then the text and its NUL.
struct NetTextHead_t {
    quint8 hour;
    quint8 minute;
    quint8 second;
    quint8 type;
};
static_assert(sizeof(NetTextHead_t) == 4, "NetTextHead_t is 4 bytes");

namespace QuarnMsg {
constexpr int MaxErgebnisEntries = MaxBody / int(sizeof(NetErgebnis_t)); // 127
constexpr int MaxStarterRequests = MaxBody / 2;                          // 510
constexpr int MaxFactors = 255;
constexpr int MaxQuali = 255;
constexpr int MaxTrainingsSlots = 15;
constexpr int MaxWholeWertungen = 3;
constexpr int MaxTextBytes = 899; // without the NUL
static_assert(MaxErgebnisEntries == 127 && MaxStarterRequests == 510, "list capacities");
static_assert(FrameSize + int(sizeof(NetFactor_t)) * MaxFactors <= BufferSize, "factor list fits");
static_assert(FrameSize + int(sizeof(NetTrainingsHead_t)) + MaxTrainingsSlots * int(sizeof(NetTrainingsSlot_t)) <=
                  BufferSize,
              "training times fit");
static_assert(FrameSize + int(sizeof(NetTextHead_t)) + MaxTextBytes + 1 <= BufferSize, "text message fits");
} // namespace QuarnMsg

// Host <-> wire order of the integer fields of each record.
void netSwap(NetStarter &r);
void netSwap(NetStarterLong &r);
void netSwap(NetStarter_t &r);
void netSwap(Wettkampf_t &r);
void netSwap(FullWertung &r);
void netSwap(NetWholeStarter_t &r);
void netSwap(NetUebungsWertung_t &r);
void netSwap(NetStarterResponse_t &r);
void netSwap(NetErgebnis_t &r);
void netSwap(NetTrainingsHead_t &r);
void netSwap(NetTrainingsSlot_t &r);
void netSwap(NetFactor_t &r);
void netSwap(NetQuali_t &r);
void netSwap(NetRecord_t &r);
void netSwap(NetSiegerehrung_t &r);

// Birthday of an athlete of the full starter; an invalid date packs to 0.
quint16 netPackBirthday(const QDate &date);
// The latest date not after currentYear whose year ends in the packed two
// digits; a null date when the packed day or month is not a date.
QDate netUnpackBirthday(quint16 packed, int currentYear);

// Copies the text of a field of srcSize bytes (up to its NUL or the end of
// the field) into a field of dstSize bytes: at most dstSize - 1 bytes, zero
// up to the end of the field. A UTF-8 text never ends inside a character:
// neither where it does not fit nor where its sender cut it (a text that
// fills its own field and ends in an incomplete character loses that
// character). A text that is no UTF-8 (Latin-1) is copied byte for byte.
void netCopyText(char *dst, int dstSize, const char *src, int srcSize);

// --- in-memory records the signals and slots pass --------------------------

// One discipline factor: category code and factor.
struct DisziFactor {
    int category = 0;
    double factor = 1.0;
};
class FactorList : public QList<DisziFactor> {
public:
    using QList<DisziFactor>::QList;
};

// Start numbers asked for.
class StarterRequestList : public QList<int> {
public:
    using QList<int>::QList;
};

// Pairs of the qualification list, carried unchanged.
class QualiList : public QList<QPair<quint16, quint16>> {
public:
    using QList<QPair<quint16, quint16>>::QList;
};

// A text message to or from the competition office.
struct NetTextMessage {
    QTime time;
    int type = 0; // 2: the transport's own network-trouble texts
    QString text;
};

Q_DECLARE_METATYPE(FactorList)
Q_DECLARE_METATYPE(StarterRequestList)
Q_DECLARE_METATYPE(QualiList)
Q_DECLARE_METATYPE(NetTextMessage)
Q_DECLARE_METATYPE(NetUebungsWertung_t)

struct Wertung_t;
// The wire form of a judgement and back. What does not travel (IDs, time
// stamp, jury, names, times) is zero in a decoded judgement.
void netWertungToWire(FullWertung &wire, const Wertung_t &wertung);
void netWertungFromWire(Wertung_t &wertung, const FullWertung &wire);
