/*
 * Turns typed send calls into encoded messages and received payloads into typed signals. Every
 * send slot has a NetCodec encoder write into the one send buffer made in the constructor, then
 * passes the byte count to transmit. transmit checks the addressee and hands the buffer to
 * QuarnNetIo::sendUserData; since the buffer is shared, one send must finish before the next one
 * encodes. Received payloads enter only through dataReceived, which checks the frame and
 * dispatches on the group to one handler per group. Each handler switches on the sub-type, decodes
 * and emits; start-clock and training times are corrected by delayed.
 */
#include "QuarnProtocol.h"

#include "LumoClock.h"
#include "NetCodec.h"
#include "NetDebugLine.h"
#include "NetSheetRecords.h"
#include "QuarnNetIo.h"
#include "QuarnNetLog.h"
#include "Wertungsbogen.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <cstring>

using namespace QuarnMsg;
using namespace NetCodec;

namespace {
// The kind must be 0 to 15 and the area at most 15; for example, kind 3 with area 16 is refused.
bool fitsWire(const QuarnAddress &a) { return a.kind >= 0 && a.kind <= 15 && a.Flaeche <= 15; }
} // namespace

// The io is not owned: the destructor frees only the send buffer. qOverload selects the QString
// form of sendTextMessage, because that slot is overloaded.
QuarnProtocol::QuarnProtocol(QuarnNetIo *io) : QObject(nullptr), m_io(io)
{
    connect(io, &QuarnNetIo::sendTextMessage, this, qOverload<const QString &>(&QuarnProtocol::sendTextMessage));
    connect(io, &QuarnNetIo::dataReceived, this, &QuarnProtocol::dataReceived);
    qDebug("sizeof(NetSprotler_t)=%ld sizeof(NetStarter_t)=%ld sizeof(FullWertung)=%ld sizeof(WholeWertung=%ld",
           long(sizeof(NetSprotler_t)), long(sizeof(NetStarter_t)), long(sizeof(FullWertung)),
           long(sizeof(WholeWertung)));
    qDebug("sizeof(TaktischWertung)=%ld", long(sizeof(TaktischWertung)));
    // BufferSize bytes is the room every encoder writes into; it is zeroed once here.
    m_buffer = new char[BufferSize];
    std::memset(m_buffer, 0, BufferSize);
}

QuarnProtocol::~QuarnProtocol() { delete[] m_buffer; }

void QuarnProtocol::setClock(const LumoClock *clock) { m_clock = clock; }

// Reads the clock given to setClock, or goes through orSystem when none was set.
qint64 QuarnProtocol::nowMs() const { return LumoClock::orSystem(m_clock)->nowMs(); }

// Adds the transport's last queue delay in milliseconds, rounded to the nearest second: 30 s with
// 1499 ms gives 31, and with 1500 ms gives 32.
quint32 QuarnProtocol::delayed(quint32 seconds) const { return seconds + (m_io->lastQueueDelay() + 500u) / 1000u; }

// --- sending ----------------------------------------------------------------

int QuarnProtocol::transmit(int size, const QuarnAddress *to)
{
    // The transport packs kind and area into one byte: an area above 15
    // would silently become another kind of station.
    if (to && !fitsWire(*to)) {
        // Logs the first two bytes of the encoded message so the dropped message can be
        // identified; nothing reaches the transport.
        qWarning("QuarnProtocol: addressee kind %d area %d does not fit the wire - message %d/%d not sent", to->kind,
                 int(to->Flaeche), int(uchar(m_buffer[0])), int(uchar(m_buffer[1])));
        return -1;
    }
    // A null addressee is passed through unchanged, leaving the choice to the transport.
    return m_io->sendUserData(m_buffer, ulong(size), to);
}

int QuarnProtocol::sendStartClock(int seconds, const QuarnAddress *to)
{
    return transmit(encodeStartClock(m_buffer, seconds), to);
}

// Overloads without an addressee forward a null pointer to the full form.
int QuarnProtocol::sendStartClock(int seconds) { return sendStartClock(seconds, nullptr); }

int QuarnProtocol::sendStopClock(const QuarnAddress *to) { return transmit(encodeStopClock(m_buffer), to); }

int QuarnProtocol::sendStopClock() { return sendStopClock(nullptr); }

int QuarnProtocol::sendResetClock(const QuarnAddress *to) { return transmit(encodeResetClock(m_buffer), to); }

int QuarnProtocol::sendResetClock() { return sendResetClock(nullptr); }

int QuarnProtocol::sendCountDown(bool on, const QuarnAddress *to)
{
    return transmit(encodeCountDown(m_buffer, on), to);
}

int QuarnProtocol::sendCountDown(bool on) { return sendCountDown(on, nullptr); }

int QuarnProtocol::sendWettkampf(const Competition &wettkampf, const QuarnAddress *to)
{
    return transmit(encodeWettkampf(m_buffer, wettkampf), to);
}

int QuarnProtocol::sendWettkampf(const Competition &wettkampf) { return sendWettkampf(wettkampf, nullptr); }

int QuarnProtocol::sendKampfrichter(const QString &ansager, const QString &schreiber, const QString &obmann,
                                    const QuarnAddress *to)
{
    return transmit(encodeKampfrichter(m_buffer, ansager, schreiber, obmann), to);
}

int QuarnProtocol::sendKampfrichter(const QString &ansager, const QString &schreiber, const QString &obmann)
{
    return sendKampfrichter(ansager, schreiber, obmann, nullptr);
}

int QuarnProtocol::sendStarter(Wertungsbogen &sheet, const QuarnAddress *to, bool ooc)
{
    // An empty result means the sheet has no starter; nothing is encoded, so the buffer still
    // holds the previous message.
    const std::optional<NetStarter_t> r = fullStarterRecord(sheet, ooc);
    if (!r) {
        qWarning("QuarnProtocol::sendStarter: a sheet without starter - not sent");
        return -1;
    }
    return transmit(encodeStarter(m_buffer, *r), to);
}

int QuarnProtocol::sendStarter(Wertungsbogen &sheet, const QuarnAddress *to) { return sendStarter(sheet, to, false); }

int QuarnProtocol::sendCurrentUebung(int uebung, const QuarnAddress *to)
{
    return transmit(encodeCurrentUebung(m_buffer, uebung), to);
}

int QuarnProtocol::sendCurrentUebung(int uebung) { return sendCurrentUebung(uebung, nullptr); }

int QuarnProtocol::sendWbFreigeben(const QuarnAddress *to) { return transmit(encodeWbFreigeben(m_buffer), to); }

int QuarnProtocol::sendWbAbschliessen(const QuarnAddress *to) { return transmit(encodeWbAbschliessen(m_buffer), to); }

int QuarnProtocol::sendUebungsWertung(const Wertung_t &wertung, int index)
{
    // Always sent without an addressee; no overload takes one.
    return transmit(encodeUebungsWertung(m_buffer, wertung, index), nullptr);
}

int QuarnProtocol::sendFullWertung(const Wertung_t &wertung, const QuarnAddress *to)
{
    return transmit(encodeFullWertung(m_buffer, wertung), to);
}

int QuarnProtocol::sendFullWertung(const Wertung_t &wertung) { return sendFullWertung(wertung, nullptr); }

int QuarnProtocol::sendStarterResponse(const Starter_t &starter, const QString &text, const QuarnAddress *to)
{
    return transmit(encodeStarterResponse(m_buffer, starter, text), to);
}

int QuarnProtocol::sendStarterResponse(const Starter_t &starter, const QString &text)
{
    return sendStarterResponse(starter, text, nullptr);
}

int QuarnProtocol::sendStatusRequest(const QuarnAddress *to) { return transmit(encodeStatusRequest(m_buffer), to); }

int QuarnProtocol::sendNextStarter(Wertungsbogen &sheet, const QuarnAddress *to)
{
    const std::optional<NetStarterLong> r = nextStarterRecord(sheet);
    if (!r) {
        qWarning("QuarnProtocol::sendNextStarter: a sheet without starter - not sent");
        return -1;
    }
    return transmit(encodeNextStarter(m_buffer, *r), to);
}

int QuarnProtocol::sendAnzeigeWertung(const NetStarter &starter, const QuarnAddress *to)
{
    return transmit(encodeAnzeigeWertung(m_buffer, starter), to);
}

int QuarnProtocol::sendAmpel(bool red, const QuarnAddress *to) { return transmit(encodeAmpel(m_buffer, red), to); }

int QuarnProtocol::sendPlatz(int place, const QuarnAddress *to) { return transmit(encodePlatz(m_buffer, place), to); }

int QuarnProtocol::sendPause(bool pause, const QuarnAddress *to) { return transmit(encodePause(m_buffer, pause), to); }

int QuarnProtocol::sendErgebnisList(StartErgebnisList &list, const QuarnAddress *to)
{
    int result = 0;
    bool failed = false;
    bool more = false;
    // The cursor is reset so each call starts at the first entry. The encoder advances it and sets
    // more while entries remain, which is why the list is taken by non-const reference.
    list.cursor = 0;
    // Because this is a do-while, an empty list still sends one message. Every chunk is sent even
    // after a failure; the result is the last chunk's sequence number, or -1 if any chunk failed.
    do {
        result = transmit(encodeErgebnisList(m_buffer, list, &more), to);
        failed = failed || result < 0;
    } while (more);
    return failed ? -1 : result;
}

int QuarnProtocol::sendStarterRequest(const StarterRequestList &list, const QuarnAddress *to)
{
    int result = 0;
    bool failed = false;
    int i = 0;
    do {
        // The encoder starts at index i and returns the message size in bytes.
        const int size = encodeStarterRequest(m_buffer, list, i);
        result = transmit(size, to);
        failed = failed || result < 0;
        // Each start number takes two bytes after the frame, so this advances by the count just
        // encoded: a full message of 510 numbers moves i by 510. An empty list sends one message
        // and the loop ends.
        i += (size - FrameSize) / 2;
    } while (i < list.size());
    return failed ? -1 : result;
}

int QuarnProtocol::sendRequestedStarter(const StartErgebnisList_t *e, const char *discipline, const QuarnAddress *to)
{
    // Returns -1 without encoding anything.
    if (!e)
        return -1;
    return transmit(encodeRequestedStarter(m_buffer, requestedStarterRecord(*e, discipline)), to);
}

int QuarnProtocol::sendTrainingsZeiten(int area, const TrainingsData &data, const QuarnAddress *to)
{
    if (data.slotList.size() > MaxTrainingsSlots)
        qDebug("QuarnProtocol::sendTrainingsZeiten: %d slots, the first %d are sent", int(data.slotList.size()),
               MaxTrainingsSlots);
    // The default addressee is kind TrainingsZeiten, area 0, number 0. This local lives until
    // transmit returns, so its address is valid for the call.
    const QuarnAddress stations(TrainingsZeiten, 0, 0);
    // The sender time is the clock's seconds since the epoch; the receiving handleAnzeigeMsg adds
    // its queue delay.
    return transmit(encodeTrainingsZeiten(m_buffer, area, data, nowMs() / 1000), to ? to : &stations);
}

int QuarnProtocol::sendTrainingsZeiten(int area, const TrainingsData &data)
{
    return sendTrainingsZeiten(area, data, nullptr);
}

int QuarnProtocol::sendFactorList(const FactorList &list, const QuarnAddress *to)
{
    // Only logs; the whole list is handed to encodeFactorList.
    if (list.size() > MaxFactors)
        qWarning("QuarnProtocol::sendFactorList: %d factors, only the first %d are sent", int(list.size()), MaxFactors);
    return transmit(encodeFactorList(m_buffer, list), to);
}

int QuarnProtocol::sendFactorList(const FactorList &list) { return sendFactorList(list, nullptr); }

int QuarnProtocol::sendRecord(int startnummer, const QString &text)
{
    // The hundreds give the area: 1234 goes to area 12 and 57 to area 0, while 1612 (area 16) and
    // any negative number are refused.
    const int area = startnummer / 100;
    if (startnummer < 0 || area > 15) {
        qWarning("QuarnProtocol::sendRecord: no riding area %d for start number %d - not sent", area, startnummer);
        return -1;
    }
    // Number 0 of the area's display kind.
    const QuarnAddress to(Anzeige, area, 0);
    return transmit(encodeRecord(m_buffer, startnummer, text), &to);
}

int QuarnProtocol::sendSiegerehrung(int category, int limit)
{
    // Encoded once, and the same bytes go to each of the three areas. All three are sent even
    // after a failure, and the last result or -1 is returned.
    const int size = encodeSiegerehrung(m_buffer, category, limit);
    int result = 0;
    bool failed = false;
    for (int area = 1; area <= 3; ++area) {
        const QuarnAddress to(Anzeige, area, 0);
        result = transmit(size, &to);
        failed = failed || result < 0;
    }
    return failed ? -1 : result;
}

int QuarnProtocol::sendWholeWertung(Wertungsbogen &sheet)
{
    const Starter_t *st = sheet.starterRecord();
    const WertungList &wertungen = sheet.getWertungen();
    // Logs the judgement count before the starter check, so it appears even for a sheet that is
    // then refused.
    qDebug("sendWholeWertung (%d)", int(wertungen.size()));
    if (!st) {
        qWarning("QuarnProtocol::sendWholeWertung: a sheet without starter - not sent");
        return -1;
    }
    // Always goes to the office at area 0, number 0.
    const QuarnAddress office(Buero, 0, 0);
    return transmit(encodeWholeWertung(m_buffer, *st, wertungen), &office);
}

int QuarnProtocol::sendAllKampfrichter(const QString &obmann, const QString &ansager1, const QString &schreiber1,
                                       const QString &ansager2, const QString &schreiber2, const QString &ansager3,
                                       const QString &schreiber3)
{
    const QuarnAddress to(Buero, 0, 0);
    return transmit(
        encodeAllKampfrichter(m_buffer, obmann, ansager1, schreiber1, ansager2, schreiber2, ansager3, schreiber3), &to);
}

int QuarnProtocol::sendRequestWertung(short startnummer, const QuarnAddress *to)
{
    return transmit(encodeRequestWertung(m_buffer, startnummer), to);
}

int QuarnProtocol::sendWettkampfRequest(const QuarnAddress *to)
{
    return transmit(encodeWettkampfRequest(m_buffer), to);
}

int QuarnProtocol::sendErgebnisListRequest(const QuarnAddress *to)
{
    return transmit(encodeErgebnisListRequest(m_buffer), to);
}

int QuarnProtocol::sendQualiList(const QualiList &list, const QuarnAddress *to)
{
    if (list.size() > MaxQuali)
        qWarning("QuarnProtocol::sendQualiList: %d entries, only the first %d are sent", int(list.size()), MaxQuali);
    return transmit(encodeQualiList(m_buffer, list), to);
}

int QuarnProtocol::sendReady(const QuarnAddress *to) { return transmit(encodeReady(m_buffer), to); }

int QuarnProtocol::sendTextMessage(const NetTextMessage &message, const QuarnAddress &to)
{
    // A valid time is sent as given.
    if (message.time.isValid())
        return transmit(encodeTextMessage(m_buffer, message), &to);
    // A copy gets the current local time of day, leaving the caller's message untouched.
    NetTextMessage now = message;
    now.time = QDateTime::fromMSecsSinceEpoch(nowMs()).toLocalTime().time();
    return transmit(encodeTextMessage(m_buffer, now), &to);
}

int QuarnProtocol::sendTextMessage(const QString &text)
{
    NetTextMessage message;
    message.time = QDateTime::fromMSecsSinceEpoch(nowMs()).toLocalTime().time();
    message.type = 2;
    message.text = text;
    // The message built here already has a valid time, so the overload sends it without copying
    // again.
    return sendTextMessage(message, QuarnAddress(Buero, 0, 0));
}

// --- receiving --------------------------------------------------------------

void QuarnProtocol::dataReceived(const void *data, int size, const QuarnAddress &from)
{
    // A payload without a complete frame is dropped before its group or sub is read.
    const NetPayload p(data, size);
    if (!p.hasFrame()) {
        qCDebug(lcNetRefusedMessage, "QuarnProtocol: msg to short (%d < %ld)", size, long(BufferSize));
        return;
    }
    // "QuarnProtocol::dataReceived type: %d/%d", one line per message: of
    // the rate-bounded kind.
    if (NetDebugLine::wanted(lcNetMessage()))
        (NetDebugLine(lcNetMessage(), 48) << QLatin1String("QuarnProtocol::dataReceived type: ") << uint(p.group())
                                          << QLatin1String("/") << uint(p.sub()))
            .write();
    // Unknown groups are only logged; nothing is emitted.
    switch (p.group()) {
    case GroupClock: handleClockMsg(p, from); break;
    case GroupAnzeige: handleAnzeigeMsg(p, from); break;
    case GroupObmann: handleObmannMsg(p, from); break;
    case GroupGericht: handleGerichtMsg(p, from); break;
    case GroupBuero: handleBueroMsg(p, from); break;
    default: qCDebug(lcNetRefusedMessage, "unknown message ID=%d", p.group()); break;
    }
}

void QuarnProtocol::handleClockMsg(const NetPayload &p, const QuarnAddress &from)
{
    switch (p.sub()) {
    case MsgStartClock:
        // An empty optional drops the message without a log line. A valid value is corrected by
        // the queue delay before emission.
        if (const std::optional<quint16> seconds = decodeStartClock(p))
            emit startClockReceived(int(delayed(*seconds)), from);
        break;
    case MsgStopClock: emit stopClockReceived(from); break;
    case MsgResetClock: emit resetClockReceived(from); break;
    case MsgCountDown:
        // The count-down flag follows the same rule: a failed decode drops the message silently.
        if (const std::optional<bool> on = decodeCountDown(p))
            emit countDownReceived(*on, from);
        break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleClockMsg unknown sub=%d", p.sub()); break;
    }
}

void QuarnProtocol::handleAnzeigeMsg(const NetPayload &p, const QuarnAddress &from)
{
    switch (p.sub()) {
    case MsgNextStarter:
    // Both sub-types share one record layout and decoder and differ only in the signal they emit.
    case MsgRequestedStarter: {
        // The older, shorter layout is only logged; it is decoded like the current one.
        if (isOlderStarterLong(p))
            qDebug("handle older NetStarterLong size: %d / %ld", p.size, long(sizeof(NetStarterLong)));
        // r is a local, so the pointer emitted below is valid only during the emission.
        const NetStarterLong r = decodeStarterLong(p);
        if (p.sub() == MsgNextStarter)
            emit NextStarterReceived(&r, from);
        else
            emit RequestedStarterReceived(&r, from);
        break;
    }
    case MsgAnzeigeWertung: {
        const NetStarter r = decodeAnzeigeWertung(p);
        emit AnzeigeWertungReceived(&r, from);
        break;
    }
    case MsgAmpel: emit AmpelReceived(decodeAmpel(p), from); break;
    case MsgPlatz: emit PlatzReceived(decodePlatz(p), from); break;
    case MsgErgebnisList: {
        StartErgebnisList list;
        // The list is filled in place by the decoder.
        decodeErgebnisList(p, list);
        emit ErgebnisListReceived(list, from);
        break;
    }
    case MsgStarterRequest: {
        StarterRequestList list = decodeStarterRequest(p);
        // Logs each requested start number before emitting.
        for (int nr : qAsConst(list))
            qDebug("Requ: %d", nr);
        emit StarterRequestReceived(list, from);
        break;
    }
    case MsgTrainingsZeiten: {
        const NetTrainingsZeiten t = decodeTrainingsZeiten(p);
        // Applies the same queue-delay correction as the start clock, here to the sender's epoch
        // seconds.
        emit TrainingsZeitenReceived(time_t(delayed(t.senderTime)), t.area, t.data, from);
        break;
    }
    case MsgPause: emit PauseReceived(decodePause(p), from); break;
    case MsgFactorList: {
        FactorList list = decodeFactorList(p);
        emit FactorListReceived(list, from);
        break;
    }
    case MsgRecord: {
        const std::optional<NetRecordText> r = decodeRecord(p);
        // An invalid record is logged and dropped. RecordReceived and SiegerehrungReceived carry
        // no sender address.
        if (!r) {
            qCDebug(lcNetRefusedMessage, ">>>>>>>>> QuarnProtocol::recvRecord  INVALID size <<<<<<<<<<<<");
            break;
        }
        qDebug("QuarnProtocol::recvRecord %d '%s'", r->startnummer, qUtf8Printable(r->text));
        emit RecordReceived(r->startnummer, r->text);
        break;
    }
    case MsgSiegerehrung: {
        const NetSiegerehrung r = decodeSiegerehrung(p);
        emit SiegerehrungReceived(r.category, r.limit);
        break;
    }
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleAnzeigeMsg unknown sub=%d", p.sub()); break;
    }
}

void QuarnProtocol::handleObmannMsg(const NetPayload &p, const QuarnAddress &from)
{
    switch (p.sub()) {
    case MsgRequestWertung: emit RequestWertungReceived(decodeRequestWertung(p), from); break;
    // Passes the address of the reference parameter, which is valid only during the emission.
    case MsgRequestWettkampf: emit RequestWettkampfReceived(&from); break;
    case MsgRequestErgebnisList: emit RequestErgebnisListReceived(from); break;
    case MsgQualiList: {
        qDebug("QuarnProtocol::handleObmannMsg QuarnQuali");
        QualiList list = decodeQualiList(p);
        emit QualiListReceived(list, from);
        break;
    }
    case MsgReady: emit ReadyReceived(from); break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleObmannMsg unknown sub=%d", p.sub()); break;
    }
}

void QuarnProtocol::handleGerichtMsg(const NetPayload &p, const QuarnAddress &from)
{
    switch (p.sub()) {
    case MsgWettkampf:
        // Decodes into the member, so every receiver sees the same object, which the next such
        // message replaces.
        decodeWettkampf(p, m_wettkampf);
        emit WettkampfReceived(m_wettkampf, from);
        break;
    case MsgKampfrichter: {
        const NetJudgeNames n = decodeKampfrichter(p);
        qDebug("Kampfrichter: '%s' '%s' '%s'", qUtf8Printable(n.ansager), qUtf8Printable(n.schreiber),
               qUtf8Printable(n.obmann));
        emit KampfrichterReceived(n.ansager, n.schreiber, n.obmann, from);
        break;
    }
    case MsgStarter: {
        // The wire body is copied into a local and the importer is built on its address, so
        // neither outlives the emission. No sender address is passed.
        NetStarter_t body = starterWireBody(p);
        NetImport starter(&body);
        emit StarterReceived(starter);
        break;
    }
    case MsgCurrentUebung: emit CurrentUebungReceived(decodeCurrentUebung(p), from); break;
    // This signal and the next carry no sender address.
    case MsgWbFreigeben: emit WbFreigebenReceived(); break;
    case MsgWbAbschliessen: emit WbAbschliessenReceived(); break;
    case MsgUebungsWertung: emit UebungsWertungReceived(decodeUebungsWertung(p), from); break;
    case MsgFullWertung: emit FullWertungReceived(decodeFullWertung(p), from); break;
    case MsgStarterResponse: {
        const NetStarterResponse r = decodeStarterResponse(p);
        emit StarterResponseReceived(r.starterId, r.pruefsumme, r.text, from);
        break;
    }
    case MsgStatusRequest: emit StatusRequestReceived(from); break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleGerichtMsg unknown sub=%d", p.sub()); break;
    }
}

void QuarnProtocol::handleBueroMsg(const NetPayload &p, const QuarnAddress &from)
{
    switch (p.sub()) {
    case MsgWholeWertung: {
        WertungList list;
        const std::optional<Starter_t> starter = decodeWholeWertung(p, list);
        // An empty optional means the body size did not match; the message is logged and dropped.
        if (!starter) {
            // The log compares the bytes after the frame and starter head with the size of one
            // judgement record.
            const int head = FrameSize + int(sizeof(NetWholeStarter_t));
            qCDebug(lcNetRefusedMessage, "recvWholeWertung: invalid size %d != %ld", p.size - head,
                    long(sizeof(FullWertung)));
            break;
        }
        emit WholeWertungReceived(*starter, list, from);
        break;
    }
    case MsgAllKampfrichter: {
        const std::array<NetJudgeNames, 3> juries = decodeAllKampfrichter(p);
        // Emits one signal per jury, numbered 1 to 3, each keeping the sender's area: a sender in
        // area 2 gives addressees area 2 with numbers 1, 2 and 3.
        for (int j = 1; j <= 3; ++j) {
            const NetJudgeNames &n = juries[size_t(j - 1)];
            qDebug("Namen(%d.%d). '%s' '%s' '%s'", int(from.Flaeche), j, qUtf8Printable(n.ansager),
                   qUtf8Printable(n.schreiber), qUtf8Printable(n.obmann));
            // A copy of from, so only the number changes and the received address stays intact.
            QuarnAddress jury = from;
            jury.number = quint8(j);
            emit KampfrichterReceived(n.ansager, n.schreiber, n.obmann, jury);
        }
        break;
    }
    case MsgTextMessage: emit TextMessageReceived(decodeTextMessage(p), from); break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleBueroMsg unknown sub=%d", p.sub()); break;
    }
}
