/*
 * Turns the program's records into network messages and back. Each message begins with a frame of
 * FrameSize bytes whose first two bytes hold the group and the message type, followed by the body.
 * Encoders write into a buffer the caller provides and return the total length. Decoders take a
 * NetPayload, its data and size, and read only inside it. Records are copied as plain bytes, with
 * their integers converted by netSwap, and single words travel big-endian. List messages pack
 * fixed-size entries up to a maximum per message, and their decoders count only complete entries.
 * Most decoders fill a short body with zeros; a few check the exact size and return nullopt.
 */
#include "NetCodec.h"

#include "FixedText.h"
#include "LumoTools.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <type_traits>

using namespace QuarnMsg;

namespace {
// Clears frame and body and writes the frame; the body follows.
char *startMessage(char *buffer, quint8 group, quint8 sub, int bodySize)
{
    // Frame and body are cleared first, so padding and unused text bytes go out as zeros; the
    // buffer must hold FrameSize + bodySize bytes.
    std::memset(buffer, 0, size_t(FrameSize + bodySize));
    buffer[0] = char(group);
    buffer[1] = char(sub);
    return buffer + FrameSize;
}

// A record in host order as the whole body, its integers turned to the wire.
template <class T>
int putBody(char *buffer, quint8 group, quint8 sub, T record)
{
    // The check makes the memcpy of the record well defined.
    static_assert(std::is_trivially_copyable<T>::value, "wire records are plain bytes");
    // The record is taken by value, so the conversion to wire order never touches the caller's
    // copy.
    netSwap(record);
    std::memcpy(startMessage(buffer, group, sub, int(sizeof record)), &record, sizeof record);
    return FrameSize + int(sizeof record);
}

int putEmpty(char *buffer, quint8 group, quint8 sub)
{
    startMessage(buffer, group, sub, 0);
    return FrameSize;
}

int putByte(char *buffer, quint8 group, quint8 sub, quint8 value)
{
    *startMessage(buffer, group, sub, 1) = char(value);
    return FrameSize + 1;
}

int putWord(char *buffer, quint8 group, quint8 sub, quint16 value)
{
    // Writes the two bytes high byte first; 300 goes out as 0x01 0x2C.
    qToBigEndian(value, startMessage(buffer, group, sub, 2));
    return FrameSize + 2;
}

// The body of a received message as its record: the bytes the payload
// holds, zero where it ends early. Nothing beyond the payload is read.
template <class T>
T readBody(const NetPayload &p)
{
    static_assert(std::is_trivially_copyable<T>::value, "wire records are plain bytes");
    T record;
    std::memset(&record, 0, sizeof record);
    // The copy is capped at both the body and the record size. A 3-byte body for an 8-byte record
    // copies 3 bytes and leaves 5 zero; a payload shorter than the frame gives an all-zero record.
    const int n = qBound(0, p.size - FrameSize, int(sizeof record));
    if (n > 0)
        std::memcpy(&record, p.data + FrameSize, size_t(n));
    return record;
}

// Entries of `entrySize` bytes behind the frame: only complete ones count,
// and none at all while the body is shorter than `minimumBody`.
int entryCount(const NetPayload &p, int entrySize, int minimumBody)
{
    const int body = p.size - FrameSize;
    // Only whole entries count: a 7-byte body with 4-byte entries gives 1. A minimumBody of 0
    // accepts any body with at least one byte.
    return body > 0 && body >= minimumBody ? body / entrySize : 0;
}

template <int N>
void terminate(char (&field)[N])
{
    // Forces the last byte to NUL, so a text field from the wire always ends inside its array.
    field[N - 1] = '\0';
}

// A factor as it travels: thousandths, truncated toward zero, low 16 bits.
quint16 factorToWire(double factor)
{
    // 1.2345 becomes 1234 and -0.5 becomes -500, which travels as 0xFE0C. NaN, infinity and
    // magnitudes above 1e15 give 0, which also keeps the conversion to qint64 in range.
    const double v = std::trunc(factor * 1000.0);
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return 0;
    return quint16(qint64(v) & 0xFFFF);
}

// The three judge records of the office message, back to back; the assertion fixes the layout at
// 288 bytes.
struct NetAllKampfrichter_t {
    NetKampfrichter_t jury[3];
};
static_assert(sizeof(NetAllKampfrichter_t) == 288, "all judge names are 288 bytes");

NetJudgeNames judgeNames(const NetKampfrichter_t &r)
{
    return NetJudgeNames{fixedText(r.Ansager), fixedText(r.Schreiber), fixedText(r.Obmann)};
}
} // namespace

namespace NetCodec {

// --- clock -------------------------------------------------------------------

int encodeStartClock(char *buffer, int seconds) { return putWord(buffer, GroupClock, MsgStartClock, quint16(seconds)); }

int encodeStopClock(char *buffer) { return putEmpty(buffer, GroupClock, MsgStopClock); }

int encodeResetClock(char *buffer) { return putEmpty(buffer, GroupClock, MsgResetClock); }

int encodeCountDown(char *buffer, bool on) { return putByte(buffer, GroupClock, MsgCountDown, on ? 1 : 0); }

std::optional<quint16> decodeStartClock(const NetPayload &p)
{
    // Only a body of exactly two bytes is a valid start; any other size gives nullopt.
    if (p.size != FrameSize + 2)
        return std::nullopt;
    // readBody returns the two bytes unchanged, and qFromBigEndian turns them into the number.
    return qFromBigEndian(readBody<quint16>(p));
}

std::optional<bool> decodeCountDown(const NetPayload &p)
{
    // Only a body of exactly one byte counts.
    if (p.size != FrameSize + 1)
        return std::nullopt;
    return readBody<quint8>(p) != 0;
}

// --- displays ----------------------------------------------------------------

int encodeNextStarter(char *buffer, const NetStarterLong &starter)
{
    return putBody(buffer, GroupAnzeige, MsgNextStarter, starter);
}

int encodeAnzeigeWertung(char *buffer, const NetStarter &starter)
{
    NetStarter r = starter;
    // The name as text only: no bytes of the caller's after its end.
    netCopyText(r.Name, sizeof r.Name, starter.Name, sizeof starter.Name);
    return putBody(buffer, GroupAnzeige, MsgAnzeigeWertung, r);
}

int encodeAmpel(char *buffer, bool red) { return putByte(buffer, GroupAnzeige, MsgAmpel, red ? 1 : 0); }

// Only the low 8 bits travel; a place of 300 arrives as 44.
int encodePlatz(char *buffer, int place) { return putByte(buffer, GroupAnzeige, MsgPlatz, quint8(place)); }

int encodeErgebnisList(char *buffer, StartErgebnisList &list, bool *more)
{
    // The body is cleared for the largest message, since the number of entries is not known in
    // advance.
    char *body = startMessage(buffer, GroupAnzeige, MsgErgebnisList, MaxBody);
    int n = 0;
    *more = false;
    while (const StartErgebnisList_t *e = list.getNext()) {
        // Entries with a start number of 0 or less are group heads and are never sent.
        if (e->Startnummer <= 0)
            continue; // group head
        // When the message is full and another entry exists, the cursor steps back so the next
        // call begins with that entry, and *more asks the caller to call again. A list that ends
        // exactly at the limit leaves *more false.
        if (n == MaxErgebnisEntries) {
            --list.cursor; // the first entry of the next message
            *more = true;
            break;
        }
        NetErgebnis_t r;
        std::memset(&r, 0, sizeof r);
        r.Startnummer = quint16(e->Startnummer);
        // Out-of-competition starters carry the PlaceOOC marker in place of their place.
        r.place = e->OOC ? PlaceOOC : quint8(e->place);
        r.result = e->result;
        netSwap(r);
        std::memcpy(body + n * int(sizeof r), &r, sizeof r);
        ++n;
    }
    return FrameSize + n * int(sizeof(NetErgebnis_t));
}

int encodeStarterRequest(char *buffer, const StarterRequestList &list, int first)
{
    // The entries remaining from `first`, capped per message; a list of 10 with first 8 gives 2,
    // and a first beyond the end gives 0.
    const int n = qBound(0, int(list.size()) - first, MaxStarterRequests);
    char *body = startMessage(buffer, GroupAnzeige, MsgStarterRequest, 2 * n);
    for (int k = 0; k < n; ++k)
        qToBigEndian(quint16(list.at(first + k)), body + 2 * k);
    return FrameSize + 2 * n;
}

int encodeRequestedStarter(char *buffer, const NetStarterLong &starter)
{
    return putBody(buffer, GroupAnzeige, MsgRequestedStarter, starter);
}

int encodePause(char *buffer, bool pause) { return putByte(buffer, GroupAnzeige, MsgPause, pause ? 1 : 0); }

int encodeTrainingsZeiten(char *buffer, int area, const TrainingsData &data, qint64 senderTime)
{
    // Slots beyond MaxTrainingsSlots are dropped; head times and senderTime travel as 32-bit
    // values.
    const int slotCount = qMin(int(data.slotList.size()), MaxTrainingsSlots);
    const int bodySize = int(sizeof(NetTrainingsHead_t)) + slotCount * int(sizeof(NetTrainingsSlot_t));
    char *body = startMessage(buffer, GroupAnzeige, MsgTrainingsZeiten, bodySize);
    NetTrainingsHead_t head;
    std::memset(&head, 0, sizeof head);
    head.start = quint32(data.start);
    head.end = quint32(data.end);
    head.value = quint32(data.interval);
    head.senderTime = quint32(senderTime);
    head.area = quint32(area);
    netSwap(head);
    std::memcpy(body, &head, sizeof head);
    for (int i = 0; i < slotCount; ++i) {
        const TrainingsSlot &from = data.slotList.at(i);
        NetTrainingsSlot_t slot;
        slot.time = quint32(from.time);
        netCopyText(slot.text, sizeof slot.text, from.text, sizeof from.text);
        netSwap(slot);
        std::memcpy(body + sizeof head + size_t(i) * sizeof slot, &slot, sizeof slot);
    }
    return FrameSize + bodySize;
}

int encodeFactorList(char *buffer, const FactorList &list)
{
    // Factors beyond MaxFactors are dropped.
    const int n = qMin(int(list.size()), MaxFactors);
    char *body = startMessage(buffer, GroupAnzeige, MsgFactorList, n * int(sizeof(NetFactor_t)));
    for (int i = 0; i < n; ++i) {
        NetFactor_t r;
        r.category = quint16(list.at(i).category);
        r.factor = factorToWire(list.at(i).factor);
        netSwap(r);
        std::memcpy(body + i * int(sizeof r), &r, sizeof r);
    }
    return FrameSize + n * int(sizeof(NetFactor_t));
}

int encodeRecord(char *buffer, int startnummer, const QString &text)
{
    NetRecord_t r;
    std::memset(&r, 0, sizeof r);
    r.Startnummer = quint16(startnummer);
    putFixedText(r.text, text);
    return putBody(buffer, GroupAnzeige, MsgRecord, r);
}

int encodeSiegerehrung(char *buffer, int category, int limit)
{
    NetSiegerehrung_t r;
    r.category = quint16(category);
    r.limit = quint16(limit);
    return putBody(buffer, GroupAnzeige, MsgSiegerehrung, r);
}

// Builds the record sent as MsgRequestedStarter from a list entry. The discipline has no known
// length, so its copy is bounded by the field's own size.
NetStarterLong requestedStarterRecord(const StartErgebnisList_t &e, const char *discipline)
{
    NetStarterLong r;
    std::memset(&r, 0, sizeof r);
    r.Startnummer = quint16(e.Startnummer);
    r.aufgestellt = quint32(e.aufgestellt);
    netCopyText(r.WbName, sizeof r.WbName, e.WbName, sizeof e.WbName);
    netCopyText(r.Vereine, sizeof r.Vereine, e.Verein, sizeof e.Verein);
    netCopyText(r.Kategorie, sizeof r.Kategorie, discipline, sizeof r.Kategorie);
    r.category = quint32(e.category);
    netCopyText(r.Verband, sizeof r.Verband, e.Verband, sizeof e.Verband);
    netCopyText(r.Nation, sizeof r.Nation, e.Nation, sizeof e.Nation);
    return r;
}

NetStarterLong decodeStarterLong(const NetPayload &p)
{
    // Short payloads arrive zero-filled; every text field is then terminated inside its array.
    NetStarterLong r = readBody<NetStarterLong>(p);
    netSwap(r);
    terminate(r.WbName);
    terminate(r.Vereine);
    terminate(r.Kategorie);
    terminate(r.Verband);
    terminate(r.Nation);
    return r;
}

// Payloads of at most 171 bytes count as the older, shorter form of the record; fields past them
// arrive as zeros from readBody.
bool isOlderStarterLong(const NetPayload &p) { return p.size <= 171; }

NetStarter decodeAnzeigeWertung(const NetPayload &p)
{
    NetStarter r = readBody<NetStarter>(p);
    netSwap(r);
    terminate(r.Name);
    return r;
}

// No size check: an empty body reads as false, as it does in decodePlatz and decodePause.
bool decodeAmpel(const NetPayload &p) { return readBody<quint8>(p) != 0; }

int decodePlatz(const NetPayload &p) { return readBody<quint8>(p); }

void decodeErgebnisList(const NetPayload &p, StartErgebnisList &list)
{
    // The list takes ownership of the entries allocated below, which are appended after any it
    // already holds.
    list.ownsElements = true;
    const int n = entryCount(p, int(sizeof(NetErgebnis_t)), int(sizeof(NetErgebnis_t)));
    list.reserve(list.size() + n);
    for (int i = 0; i < n; ++i) {
        NetErgebnis_t r;
        std::memcpy(&r, p.data + FrameSize + i * int(sizeof r), sizeof r);
        netSwap(r);
        StartErgebnisList_t *e = new StartErgebnisList_t();
        e->Startnummer = r.Startnummer;
        // The PlaceOOC marker maps back to the OOC flag, leaving place at its default.
        if (r.place == PlaceOOC)
            e->OOC = 1;
        else
            e->place = r.place;
        e->result = r.result;
        list.append(e);
    }
}

StarterRequestList decodeStarterRequest(const NetPayload &p)
{
    StarterRequestList list;
    // Entries are 16-bit start numbers; an odd trailing byte is ignored.
    const int n = entryCount(p, 2, 2);
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(qFromBigEndian<quint16>(p.data + FrameSize + 2 * i));
    return list;
}

bool decodePause(const NetPayload &p) { return readBody<quint8>(p) != 0; }

NetTrainingsZeiten decodeTrainingsZeiten(const NetPayload &p)
{
    NetTrainingsHead_t head = readBody<NetTrainingsHead_t>(p);
    netSwap(head);
    NetTrainingsZeiten out;
    out.senderTime = head.senderTime;
    out.area = int(head.area);
    TrainingsData &schedule = out.data;
    schedule.start = time_t(head.start);
    schedule.end = time_t(head.end);
    schedule.interval = int(head.value);
    const int first = FrameSize + int(sizeof head);
    // Slots count only when at least one whole slot follows the head; a partial slot at the end is
    // ignored.
    const int slotCount =
        p.size >= first + int(sizeof(NetTrainingsSlot_t)) ? (p.size - first) / int(sizeof(NetTrainingsSlot_t)) : 0;
    schedule.slotList.reserve(slotCount);
    for (int i = 0; i < slotCount; ++i) {
        NetTrainingsSlot_t wire;
        std::memcpy(&wire, p.data + first + i * int(sizeof wire), sizeof wire);
        netSwap(wire);
        TrainingsSlot slot;
        slot.time = time_t(wire.time);
        netCopyText(slot.text, sizeof slot.text, wire.text, sizeof wire.text);
        schedule.slotList.append(slot);
    }
    return out;
}

FactorList decodeFactorList(const NetPayload &p)
{
    FactorList list;
    const int n = entryCount(p, int(sizeof(NetFactor_t)), 0);
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        NetFactor_t r;
        std::memcpy(&r, p.data + FrameSize + i * int(sizeof r), sizeof r);
        netSwap(r);
        DisziFactor f;
        f.category = r.category;
        // Thousandths back to a factor; 1234 gives 1.234.
        f.factor = r.factor / 1000.0;
        list.append(f);
    }
    return list;
}

std::optional<NetRecordText> decodeRecord(const NetPayload &p)
{
    // Only the exact record size is accepted.
    if (p.size != FrameSize + int(sizeof(NetRecord_t)))
        return std::nullopt;
    NetRecord_t r = readBody<NetRecord_t>(p);
    netSwap(r);
    return NetRecordText{r.Startnummer, fixedText(r.text)};
}

NetSiegerehrung decodeSiegerehrung(const NetPayload &p)
{
    NetSiegerehrung_t r = readBody<NetSiegerehrung_t>(p);
    netSwap(r);
    // A body that holds only the category, or part of the limit, gives limit 0.
    return NetSiegerehrung{r.category, p.size >= FrameSize + 4 ? r.limit : 0};
}

// --- chief judge ---------------------------------------------------------------

int encodeRequestWertung(char *buffer, short startnummer)
{
    // A negative start number travels in two's complement, and decodeRequestWertung turns it back:
    // -1 goes out as 0xFFFF and returns as -1.
    return putWord(buffer, GroupObmann, MsgRequestWertung, quint16(startnummer));
}

int encodeWettkampfRequest(char *buffer) { return putEmpty(buffer, GroupObmann, MsgRequestWettkampf); }

int encodeErgebnisListRequest(char *buffer) { return putEmpty(buffer, GroupObmann, MsgRequestErgebnisList); }

int encodeQualiList(char *buffer, const QualiList &list)
{
    // At most MaxQuali pairs, each written as first then second.
    const int n = qMin(int(list.size()), MaxQuali);
    char *body = startMessage(buffer, GroupObmann, MsgQualiList, n * int(sizeof(NetQuali_t)));
    for (int i = 0; i < n; ++i) {
        NetQuali_t r{list.at(i).first, list.at(i).second};
        netSwap(r);
        std::memcpy(body + i * int(sizeof r), &r, sizeof r);
    }
    return FrameSize + n * int(sizeof(NetQuali_t));
}

int encodeReady(char *buffer) { return putEmpty(buffer, GroupObmann, MsgReady); }

short decodeRequestWertung(const NetPayload &p) { return short(qFromBigEndian(readBody<quint16>(p))); }

QualiList decodeQualiList(const NetPayload &p)
{
    QualiList list;
    const int n = entryCount(p, int(sizeof(NetQuali_t)), int(sizeof(NetQuali_t)));
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        NetQuali_t r;
        std::memcpy(&r, p.data + FrameSize + i * int(sizeof r), sizeof r);
        netSwap(r);
        list.append(qMakePair(r.first, r.second));
    }
    return list;
}

// --- jury ----------------------------------------------------------------------

int encodeWettkampf(char *buffer, const Competition &wettkampf)
{
    Wettkampf_t r;
    std::memset(&r, 0, sizeof r);
    // An invalid date is sent as all zeros, which decodes back to an invalid QDate.
    if (wettkampf.Datum.isValid()) {
        r.day = quint8(wettkampf.Datum.day());
        r.month = quint8(wettkampf.Datum.month());
        r.year = quint16(wettkampf.Datum.year());
    }
    putFixedText(r.Ort, wettkampf.Ort);
    putFixedText(r.Veranstalter, wettkampf.Veranstalter);
    putFixedText(r.Name, wettkampf.Name);
    r.one = 1;
    return putBody(buffer, GroupGericht, MsgWettkampf, r);
}

int encodeKampfrichter(char *buffer, const QString &ansager, const QString &schreiber, const QString &obmann)
{
    // The names are written in place into the cleared body; no byte-order conversion is applied.
    NetKampfrichter_t *r = reinterpret_cast<NetKampfrichter_t *>(
        startMessage(buffer, GroupGericht, MsgKampfrichter, int(sizeof(NetKampfrichter_t))));
    putFixedText(r->Ansager, ansager);
    putFixedText(r->Schreiber, schreiber);
    putFixedText(r->Obmann, obmann);
    return FrameSize + int(sizeof(NetKampfrichter_t));
}

int encodeStarter(char *buffer, const NetStarter_t &starter)
{
    return putBody(buffer, GroupGericht, MsgStarter, starter);
}

int encodeCurrentUebung(char *buffer, int uebung)
{
    return putWord(buffer, GroupGericht, MsgCurrentUebung, quint16(uebung));
}

int encodeWbFreigeben(char *buffer) { return putEmpty(buffer, GroupGericht, MsgWbFreigeben); }

int encodeWbAbschliessen(char *buffer) { return putEmpty(buffer, GroupGericht, MsgWbAbschliessen); }

int encodeUebungsWertung(char *buffer, const Wertung_t &w, int index)
{
    NetUebungsWertung_t r;
    std::memset(&r, 0, sizeof r);
    r.AbzugSchw = quint32(w.AbzugSchw);
    r.AbzugAusf = quint32(w.AbzugAusf);
    r.Startnummer = quint16(w.Startnummer);
    r.index = quint8(index);
    r.State = quint8(w.State);
    // Index below 1 selects Anfang, 1 to 30 select Uebung[index-1] (5 gives Uebung[4]), and
    // anything above 30 selects Ende; the index travels as 8 bits.
    const WertungMarks_t *mark = index < 1 ? &w.Anfang : index <= 30 ? &w.Uebung[index - 1] : &w.Ende;
    std::memcpy(r.mark, mark, sizeof r.mark);
    // The first entry that names the exercise, whatever its count.
    for (const TaktischWertung &t : w.Taktisch) {
        if (int(t.exercise) == index) {
            r.taktPunkte = quint32(t.points);
            r.taktAnzahl = t.count;
            break;
        }
    }
    return putBody(buffer, GroupGericht, MsgUebungsWertung, r);
}

int encodeFullWertung(char *buffer, const Wertung_t &wertung)
{
    FullWertung r;
    // netWertungToWire fills the wire form, and putBody converts its byte order.
    netWertungToWire(r, wertung);
    return putBody(buffer, GroupGericht, MsgFullWertung, r);
}

int encodeStarterResponse(char *buffer, const Starter_t &starter, const QString &text)
{
    NetStarterResponse_t r;
    std::memset(&r, 0, sizeof r);
    r.Prufsumme = quint32(starter.Prufsumme);
    r.ID = quint16(starter.ID);
    r.Diszi = quint8(starter.Diszi);
    r.AK = quint8(starter.AK);
    putFixedText(r.text, text);
    return putBody(buffer, GroupGericht, MsgStarterResponse, r);
}

int encodeStatusRequest(char *buffer) { return putEmpty(buffer, GroupGericht, MsgStatusRequest); }

void decodeWettkampf(const NetPayload &p, Competition &into)
{
    Wettkampf_t r = readBody<Wettkampf_t>(p);
    netSwap(r);
    into.Datum = QDate(r.year, r.month, r.day);
    into.Ort = fixedText(r.Ort);
    into.Veranstalter = fixedText(r.Veranstalter);
    into.Name = fixedText(r.Name);
}

NetJudgeNames decodeKampfrichter(const NetPayload &p) { return judgeNames(readBody<NetKampfrichter_t>(p)); }

// The record exactly as received, still in wire byte order; decodeStarter converts it.
NetStarter_t starterWireBody(const NetPayload &p) { return readBody<NetStarter_t>(p); }

NetStarter_t decodeStarter(const NetPayload &p)
{
    NetStarter_t r = starterWireBody(p);
    netSwap(r);
    return r;
}

int decodeCurrentUebung(const NetPayload &p) { return qFromBigEndian(readBody<quint16>(p)); }

NetUebungsWertung_t decodeUebungsWertung(const NetPayload &p)
{
    NetUebungsWertung_t r = readBody<NetUebungsWertung_t>(p);
    netSwap(r);
    return r;
}

Wertung_t decodeFullWertung(const NetPayload &p)
{
    FullWertung r = readBody<FullWertung>(p);
    netSwap(r);
    Wertung_t w;
    netWertungFromWire(w, r);
    return w;
}

NetStarterResponse decodeStarterResponse(const NetPayload &p)
{
    NetStarterResponse_t r = readBody<NetStarterResponse_t>(p);
    netSwap(r);
    NetStarterResponse out;
    out.starterId = r.ID;
    out.pruefsumme = int(r.Prufsumme);
    // The text is one byte longer than the wire field, so it always ends in a NUL.
    static_assert(sizeof out.text == sizeof r.text + 1, "room for the NUL");
    netCopyText(out.text, sizeof out.text, r.text, sizeof r.text);
    return out;
}

// --- competition office --------------------------------------------------------

int encodeWholeWertung(char *buffer, const Starter_t &starter, const WertungList &wertungen)
{
    // The body is cleared for the largest message, but only the head and the blocks written are
    // counted.
    char *body = startMessage(buffer, GroupBuero, MsgWholeWertung, int(sizeof(WholeWertung)));
    NetWholeStarter_t s;
    std::memset(&s, 0, sizeof s);
    s.Startnummer = quint16(starter.Startnummer);
    s.gender = quint8(starter.gender);
    s.AK = quint8(starter.AK);
    netCopyText(s.WbName, sizeof s.WbName, starter.WbName, sizeof starter.WbName);
    for (int i = 0; i < 30; ++i)
        std::strncpy(s.u[i], starter.u[i], sizeof s.u[i]);
    netSwap(s);
    std::memcpy(body, &s, sizeof s);
    int blocks = 0;
    for (const Wertung_t *w : wertungen) {
        if (!w)
            break; // readers stop at an empty pointer
        // At most MaxWholeWertungen evaluations, each in its own block after the starter head.
        if (blocks == MaxWholeWertungen)
            break;
        FullWertung wire;
        netWertungToWire(wire, *w);
        netSwap(wire);
        std::memcpy(body + sizeof s + blocks * sizeof wire, &wire, sizeof wire);
        ++blocks;
    }
    return FrameSize + int(sizeof s) + blocks * int(sizeof(FullWertung));
}

int encodeAllKampfrichter(char *buffer, const QString &obmann, const QString &ansager1, const QString &schreiber1,
                          const QString &ansager2, const QString &schreiber2, const QString &ansager3,
                          const QString &schreiber3)
{
    NetAllKampfrichter_t *r = reinterpret_cast<NetAllKampfrichter_t *>(
        startMessage(buffer, GroupBuero, MsgAllKampfrichter, int(sizeof(NetAllKampfrichter_t))));
    // Pairs each jury's announcer and writer; the chief judge's name is repeated in all three
    // records.
    const QString *names[3][2] = {{&ansager1, &schreiber1}, {&ansager2, &schreiber2}, {&ansager3, &schreiber3}};
    for (int j = 0; j < 3; ++j) {
        putFixedText(r->jury[j].Ansager, *names[j][0]);
        putFixedText(r->jury[j].Schreiber, *names[j][1]);
        putFixedText(r->jury[j].Obmann, obmann);
    }
    return FrameSize + int(sizeof(NetAllKampfrichter_t));
}

int encodeTextMessage(char *buffer, const NetTextMessage &message)
{
    // The body is cleared for the whole text field, but the length returned ends at the text's
    // NUL: "Hallo" gives FrameSize + head + 6.
    char *body = startMessage(buffer, GroupBuero, MsgTextMessage, int(sizeof(NetTextHead_t)) + MaxTextBytes + 1);
    NetTextHead_t *head = reinterpret_cast<NetTextHead_t *>(body);
    head->hour = quint8(message.time.hour());
    head->minute = quint8(message.time.minute());
    head->second = quint8(message.time.second());
    head->type = quint8(message.type);
    char *text = body + sizeof(NetTextHead_t);
    putFixedText(text, MaxTextBytes + 1, message.text);
    const int length = int(std::strlen(text));
    return FrameSize + int(sizeof(NetTextHead_t)) + length + 1;
}

std::optional<Starter_t> decodeWholeWertung(const NetPayload &p, WertungList &wertungen)
{
    const int head = FrameSize + int(sizeof(NetWholeStarter_t));
    const int block = int(sizeof(FullWertung));
    // Valid only as the starter head followed by a whole number of evaluation blocks, zero blocks
    // included.
    if (p.size < head || (p.size - head) % block != 0)
        return std::nullopt;
    NetWholeStarter_t s = readBody<NetWholeStarter_t>(p);
    netSwap(s);
    Starter_t starter;
    std::memset(&starter, 0, sizeof starter);
    starter.Startnummer = s.Startnummer;
    starter.gender = s.gender;
    starter.AK = s.AK;
    netCopyText(starter.WbName, sizeof starter.WbName, s.WbName, sizeof s.WbName);
    static_assert(sizeof starter.u == sizeof s.u, "exercise codes");
    std::memcpy(starter.u, s.u, sizeof starter.u);

    // The list takes ownership of the evaluations allocated below.
    wertungen.ownsElements = true;
    const int k = (p.size - head) / block;
    for (int i = 0; i < k; ++i) {
        FullWertung wire;
        std::memcpy(&wire, p.data + head + i * block, sizeof wire);
        netSwap(wire);
        Wertung_t *w = new Wertung_t;
        netWertungFromWire(*w, wire);
        // The jury number comes from the block's position: the first block is jury 1.
        w->Gericht = i + 1;
        wertungen.append(w);
    }
    return starter;
}

std::array<NetJudgeNames, 3> decodeAllKampfrichter(const NetPayload &p)
{
    // A short payload leaves the missing judge records zero-filled.
    const NetAllKampfrichter_t r = readBody<NetAllKampfrichter_t>(p);
    return {judgeNames(r.jury[0]), judgeNames(r.jury[1]), judgeNames(r.jury[2])};
}

NetTextMessage decodeTextMessage(const NetPayload &p)
{
    // Time fields that are out of range give an invalid QTime.
    const NetTextHead_t head = readBody<NetTextHead_t>(p);
    const int textAt = FrameSize + int(sizeof head);
    NetTextMessage message;
    message.time = QTime(head.hour, head.minute, head.second);
    message.type = head.type;
    // A payload that ends at the head leaves the text at its default.
    if (p.size > textAt) {
        const char *text = reinterpret_cast<const char *>(p.data) + textAt;
        const int available = p.size - textAt;
        // strnlen never looks past the payload, even when the text has no NUL.
        const int n = int(strnlen(text, size_t(available)));
        // A text that fills the sender's field, up to a NUL in its last byte
        // or without one, can have been cut there (inside a character,
        // perhaps): read it as that field, so the common rule for cut texts
        // applies. Any other is read whole. Read from a copy that ends in a
        // NUL, as the payload may not.
        const int field = MaxTextBytes + 1;
        const QByteArray bytes(text, n);
        fromCString(message.text, bytes.constData(), n == field - 1 || n == field ? field : -1);
    }
    return message;
}

} // namespace NetCodec
