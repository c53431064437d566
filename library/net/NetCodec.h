#pragma once

// The messages of the scoring network as bytes and back, without a
// transport and without a QObject: what QuarnProtocol sends and what it
// decodes before it emits, and what the fuzzer and the codec tests call.
//
// Encoders write one whole message (frame and body) from the start of a
// buffer of QuarnMsg::BufferSize bytes and return its size; bytes the
// layout leaves unwritten are zero. Decoders take the whole payload as the
// transport delivers it (frame included; its group and sub-type are not
// looked at) and never read past it: a body shorter than its record reads
// as if the missing bytes were zero, texts end at their field and at the
// payload's end. A decoder that can refuse a message returns an empty
// optional, and the caller drops the message.

#include "Competition.h"
#include "NetMessages.h"
#include "StartErgebnisList.h"
#include "Starter_t.h"
#include "TrainingsData.h"
#include "Wertung.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// A received payload: frame and body.
struct NetPayload {
    NetPayload(const void *bytes, int length) : data(static_cast<const uchar *>(bytes)), size(length) {}
    // Borrows the bytes: the array has to outlive the payload.
    NetPayload(const QByteArray &bytes) : data(reinterpret_cast<const uchar *>(bytes.constData())), size(bytes.size())
    {}

    // Only a payload that holds the frame has a group and a sub-type.
    bool hasFrame() const { return data && size >= QuarnMsg::FrameSize; }
    quint8 group() const { return data[0]; }
    quint8 sub() const { return data[1]; }

    const uchar *data;
    int size;
};

// The three names of one jury (4/2 and each block of 5/2).
struct NetJudgeNames {
    QString ansager;
    QString schreiber;
    QString obmann;
};

// The record text (2/11).
struct NetRecordText {
    int startnummer = 0;
    QString text;
};

// The award ceremony (2/12).
struct NetSiegerehrung {
    int category = 0; // 0 ends the ceremony
    int limit = 0;    // ranks to show, 0 all
};

// The starter response (4/9); the text is NUL-terminated even when it
// fills its field.
struct NetStarterResponse {
    int starterId = 0;
    int pruefsumme = 0;
    char text[sizeof(NetStarterResponse_t::text) + 1] = {};
};

// The training times (2/9) with what the receiver corrects: the sender's
// clock (seconds, without the queue delay) and the area.
struct NetTrainingsZeiten {
    quint32 senderTime = 0;
    int area = 0;
    TrainingsData data;
};

namespace NetCodec {

// --- clock (group 1) ---------------------------------------------------------
int encodeStartClock(char *buffer, int seconds); // low 16 bits
int encodeStopClock(char *buffer);
int encodeResetClock(char *buffer);
int encodeCountDown(char *buffer, bool on);
// The seconds as sent (the receiver adds the queue delay); refused unless
// the message is exactly 6 bytes.
std::optional<quint16> decodeStartClock(const NetPayload &p);
// Refused unless the message is exactly 5 bytes.
std::optional<bool> decodeCountDown(const NetPayload &p);

// --- displays (group 2) ------------------------------------------------------
int encodeNextStarter(char *buffer, const NetStarterLong &starter);
int encodeAnzeigeWertung(char *buffer, const NetStarter &starter); // the name as text only
int encodeAmpel(char *buffer, bool red);
int encodePlatz(char *buffer, int place); // low 8 bits
// One message of the result list: the entries from the list's cursor on,
// group heads (start number 0 or less) left out, at most
// QuarnMsg::MaxErgebnisEntries of them; reading stops at the end or at an
// empty pointer. The cursor is left on the first entry not written; *more
// tells whether another message has to follow.
int encodeErgebnisList(char *buffer, StartErgebnisList &list, bool *more);
// The start numbers from index `first` on, at most
// QuarnMsg::MaxStarterRequests of them.
int encodeStarterRequest(char *buffer, const StarterRequestList &list, int first);
int encodeRequestedStarter(char *buffer, const NetStarterLong &starter);
int encodePause(char *buffer, bool pause);
// The first QuarnMsg::MaxTrainingsSlots slots; senderTime: the sender's
// clock, seconds since 1970.
int encodeTrainingsZeiten(char *buffer, int area, const TrainingsData &data, qint64 senderTime);
// The first QuarnMsg::MaxFactors factors.
int encodeFactorList(char *buffer, const FactorList &list);
int encodeRecord(char *buffer, int startnummer, const QString &text);
int encodeSiegerehrung(char *buffer, int category, int limit);

// The requested starter from a row of a result list; discipline may be null.
NetStarterLong requestedStarterRecord(const StartErgebnisList_t &entry, const char *discipline);

// Next and requested starter; a body from an older sender (the message 171
// bytes or shorter) reads with zero in its missing fields.
NetStarterLong decodeStarterLong(const NetPayload &p);
// Whether the body is the short one of an older sender.
bool isOlderStarterLong(const NetPayload &p);
NetStarter decodeAnzeigeWertung(const NetPayload &p);
bool decodeAmpel(const NetPayload &p);
int decodePlatz(const NetPayload &p);
// One entry per complete 8-byte entry (none below 12 bytes); the list owns
// them.
void decodeErgebnisList(const NetPayload &p, StartErgebnisList &list);
StarterRequestList decodeStarterRequest(const NetPayload &p);
bool decodePause(const NetPayload &p);
NetTrainingsZeiten decodeTrainingsZeiten(const NetPayload &p);
FactorList decodeFactorList(const NetPayload &p);
// Refused unless the message is exactly 68 bytes.
std::optional<NetRecordText> decodeRecord(const NetPayload &p);
// The limit is 0 when the message ends before it.
NetSiegerehrung decodeSiegerehrung(const NetPayload &p);

// --- chief judge (group 3) ---------------------------------------------------
int encodeRequestWertung(char *buffer, short startnummer);
int encodeWettkampfRequest(char *buffer);
int encodeErgebnisListRequest(char *buffer);
// The first QuarnMsg::MaxQuali pairs.
int encodeQualiList(char *buffer, const QualiList &list);
int encodeReady(char *buffer);
short decodeRequestWertung(const NetPayload &p);
QualiList decodeQualiList(const NetPayload &p);

// --- jury (group 4) ----------------------------------------------------------
int encodeWettkampf(char *buffer, const Competition &wettkampf);
int encodeKampfrichter(char *buffer, const QString &ansager, const QString &schreiber, const QString &obmann);
int encodeStarter(char *buffer, const NetStarter_t &starter);
int encodeCurrentUebung(char *buffer, int uebung); // low 16 bits
int encodeWbFreigeben(char *buffer);
int encodeWbAbschliessen(char *buffer);
// index: 0 Anfang, 1..30 an exercise, above 30 Ende.
int encodeUebungsWertung(char *buffer, const Wertung_t &wertung, int index);
int encodeFullWertung(char *buffer, const Wertung_t &wertung);
int encodeStarterResponse(char *buffer, const Starter_t &starter, const QString &text);
int encodeStatusRequest(char *buffer);
// Date and the three texts into the competition; its other fields stay.
void decodeWettkampf(const NetPayload &p, Competition &into);
NetJudgeNames decodeKampfrichter(const NetPayload &p);
// The full starter in host order.
NetStarter_t decodeStarter(const NetPayload &p);
// The same body as it travels (wire order), for NetImport, which turns it
// around itself.
NetStarter_t starterWireBody(const NetPayload &p);
int decodeCurrentUebung(const NetPayload &p);
NetUebungsWertung_t decodeUebungsWertung(const NetPayload &p);
Wertung_t decodeFullWertung(const NetPayload &p);
NetStarterResponse decodeStarterResponse(const NetPayload &p);

// --- competition office (group 5) --------------------------------------------
// The starter and the first QuarnMsg::MaxWholeWertungen judgements of the
// list (up to an empty pointer).
int encodeWholeWertung(char *buffer, const Starter_t &starter, const WertungList &wertungen);
int encodeAllKampfrichter(char *buffer, const QString &obmann, const QString &ansager1, const QString &schreiber1,
                          const QString &ansager2, const QString &schreiber2, const QString &ansager3,
                          const QString &schreiber3);
// The time has to be valid (an invalid one writes 255s).
int encodeTextMessage(char *buffer, const NetTextMessage &message);
// Refused unless the message holds the starter and whole judgements; the
// judgements go into `wertungen` (owning, Gericht 1, 2, 3 in order).
std::optional<Starter_t> decodeWholeWertung(const NetPayload &p, WertungList &wertungen);
std::array<NetJudgeNames, 3> decodeAllKampfrichter(const NetPayload &p);
NetTextMessage decodeTextMessage(const NetPayload &p);

} // namespace NetCodec
