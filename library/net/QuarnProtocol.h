#pragma once

// The application layer of the scoring network on one QuarnNetIo: every
// send slot has its message encoded (NetCodec.h) into the send buffer and
// hands it to the transport; every DATA payload the transport delivers is
// decoded by group and sub-type into one typed signal.
//
// Decoders never read past the payload: a body shorter than its record is
// read as if the missing bytes were zero, texts end at their field and at
// the payload's end. Signal arguments that are pointers or references (the
// starter records, texts, lists) live only during the emission; receivers
// copy what they keep.

#include "Competition.h"
#include "NetImport.h"
#include "NetMessages.h"
#include "QuarnAddress.h"
#include "StartErgebnisList.h"
#include "Starter_t.h"
#include "TrainingsData.h"
#include "Wertung.h"

#include <QObject>
#include <QString>

#include <ctime>

class QuarnNetIo;
class LumoClock;
struct NetPayload;
class Wertungsbogen;

class QuarnProtocol : public QObject {
    Q_OBJECT

public:
    explicit QuarnProtocol(QuarnNetIo *io);
    ~QuarnProtocol() override;

    QuarnNetIo *netIo() const { return m_io; }
    // The clock of the sender time and of text messages without a time
    // (null: the system clock; not owned).
    void setClock(const LumoClock *clock);

signals:
    void startClockReceived(int seconds, const QuarnAddress &from);
    void stopClockReceived(const QuarnAddress &from);
    void resetClockReceived(const QuarnAddress &from);
    void countDownReceived(bool on, const QuarnAddress &from);
    // The protocol's own competition record, overwritten by every message.
    void WettkampfReceived(const Competition &wettkampf, const QuarnAddress &from);
    void KampfrichterReceived(const QString &ansager, const QString &schreiber, const QString &obmann,
                              const QuarnAddress &from);
    // The importer lives during the emission only.
    void StarterReceived(NetImport &starter);
    void CurrentUebungReceived(int uebung, const QuarnAddress &from);
    void WbFreigebenReceived();
    void WbAbschliessenReceived();
    void UebungsWertungReceived(const NetUebungsWertung_t &wertung, const QuarnAddress &from);
    void FullWertungReceived(const Wertung_t &wertung, const QuarnAddress &from);
    void StarterResponseReceived(int starterId, int pruefsumme, const char *text, const QuarnAddress &from);
    void StatusRequestReceived(const QuarnAddress &from);
    void NextStarterReceived(const NetStarterLong *starter, const QuarnAddress &from);
    void RequestedStarterReceived(const NetStarterLong *starter, const QuarnAddress &from);
    void AnzeigeWertungReceived(const NetStarter *starter, const QuarnAddress &from);
    void AmpelReceived(bool red, const QuarnAddress &from);
    void PlatzReceived(int place, const QuarnAddress &from);
    void PauseReceived(bool pause, const QuarnAddress &from);
    void ErgebnisListReceived(StartErgebnisList &list, const QuarnAddress &from);
    void StarterRequestReceived(StarterRequestList &list, const QuarnAddress &from);
    // senderTime: the sender's clock, corrected by the message's queue delay.
    void TrainingsZeitenReceived(time_t senderTime, int area, const TrainingsData &data, const QuarnAddress &from);
    void FactorListReceived(FactorList &list, const QuarnAddress &from);
    void RecordReceived(int startnummer, const QString &text);
    void SiegerehrungReceived(int category, int limit);
    void WholeWertungReceived(const Starter_t &starter, WertungList &wertungen, const QuarnAddress &from);
    void RequestWertungReceived(short startnummer, const QuarnAddress &from);
    void RequestWettkampfReceived(const QuarnAddress *from);
    void RequestErgebnisListReceived(const QuarnAddress &from);
    void QualiListReceived(QualiList &list, const QuarnAddress &from);
    void ReadyReceived(const QuarnAddress &from);
    void TextMessageReceived(const NetTextMessage &message, const QuarnAddress &from);

public slots:
    // Every slot returns what QuarnNetIo::sendUserData returns (the
    // sequence number, -1 when nothing was queued); -1 also for an addressee
    // whose area does not fit the wire (above 15). Slots without an
    // addressee send to the Chief of the own riding area unless the message
    // has an addressee of its own.
    int sendStartClock(int seconds, const QuarnAddress *to);
    int sendStartClock(int seconds);
    int sendStopClock(const QuarnAddress *to);
    int sendStopClock();
    int sendResetClock(const QuarnAddress *to);
    int sendResetClock();
    int sendCountDown(bool on, const QuarnAddress *to);
    int sendCountDown(bool on);
    int sendWettkampf(const Competition &wettkampf, const QuarnAddress *to);
    int sendWettkampf(const Competition &wettkampf);
    int sendKampfrichter(const QString &ansager, const QString &schreiber, const QString &obmann,
                         const QuarnAddress *to);
    int sendKampfrichter(const QString &ansager, const QString &schreiber, const QString &obmann);
    // The full starter of a sheet; ooc marks it out of competition.
    int sendStarter(Wertungsbogen &sheet, const QuarnAddress *to, bool ooc);
    int sendStarter(Wertungsbogen &sheet, const QuarnAddress *to);
    int sendCurrentUebung(int uebung, const QuarnAddress *to);
    int sendCurrentUebung(int uebung);
    int sendWbFreigeben(const QuarnAddress *to = nullptr);
    int sendWbAbschliessen(const QuarnAddress *to = nullptr);
    // index: 0 Anfang, 1..30 an exercise, above 30 Ende.
    int sendUebungsWertung(const Wertung_t &wertung, int index);
    int sendFullWertung(const Wertung_t &wertung, const QuarnAddress *to);
    int sendFullWertung(const Wertung_t &wertung);
    int sendStarterResponse(const Starter_t &starter, const QString &text, const QuarnAddress *to);
    int sendStarterResponse(const Starter_t &starter, const QString &text);
    int sendStatusRequest(const QuarnAddress *to = nullptr);
    int sendNextStarter(Wertungsbogen &sheet, const QuarnAddress *to = nullptr);
    int sendAnzeigeWertung(const NetStarter &starter, const QuarnAddress *to = nullptr);
    int sendAmpel(bool red, const QuarnAddress *to = nullptr);
    int sendPlatz(int place, const QuarnAddress *to = nullptr);
    int sendPause(bool pause, const QuarnAddress *to = nullptr);
    // Group heads (start number 0 or less) stay home; a list longer than a
    // message holds (127 entries) goes out in several messages.
    int sendErgebnisList(StartErgebnisList &list, const QuarnAddress *to = nullptr);
    // Split into messages of at most 510 start numbers.
    int sendStarterRequest(const StarterRequestList &list, const QuarnAddress *to = nullptr);
    // Nothing is sent for a null entry.
    int sendRequestedStarter(const StartErgebnisList_t *entry, const char *discipline,
                             const QuarnAddress *to = nullptr);
    // The first 15 slots travel; without an addressee to the training-times
    // stations.
    int sendTrainingsZeiten(int area, const TrainingsData &data, const QuarnAddress *to);
    int sendTrainingsZeiten(int area, const TrainingsData &data);
    // At most 255 factors travel; the rest is left out with a log line.
    int sendFactorList(const FactorList &list, const QuarnAddress *to);
    int sendFactorList(const FactorList &list);
    // To the display of the start number's area; refused when that area
    // does not fit the wire.
    int sendRecord(int startnummer, const QString &text);
    // To the displays of areas 1, 2 and 3.
    int sendSiegerehrung(int category, int limit);
    // The sheet's starter and its first three judgements, to the
    // competition office.
    int sendWholeWertung(Wertungsbogen &sheet);
    int sendAllKampfrichter(const QString &obmann, const QString &ansager1, const QString &schreiber1,
                            const QString &ansager2, const QString &schreiber2, const QString &ansager3,
                            const QString &schreiber3);
    int sendRequestWertung(short startnummer, const QuarnAddress *to = nullptr);
    int sendWettkampfRequest(const QuarnAddress *to = nullptr);
    int sendErgebnisListRequest(const QuarnAddress *to = nullptr);
    // At most 255 pairs travel; the rest is left out with a log line.
    int sendQualiList(const QualiList &list, const QuarnAddress *to = nullptr);
    int sendReady(const QuarnAddress *to = nullptr);
    int sendTextMessage(const NetTextMessage &message, const QuarnAddress &to);
    // Type 2, the current time, to the competition office.
    int sendTextMessage(const QString &text);

    // The only entry of received messages (from QuarnNetIo::dataReceived).
    void dataReceived(const void *data, int size, const QuarnAddress &from);

private:
    void handleClockMsg(const NetPayload &p, const QuarnAddress &from);
    void handleAnzeigeMsg(const NetPayload &p, const QuarnAddress &from);
    void handleObmannMsg(const NetPayload &p, const QuarnAddress &from);
    void handleGerichtMsg(const NetPayload &p, const QuarnAddress &from);
    void handleBueroMsg(const NetPayload &p, const QuarnAddress &from);

    // Hands the first `size` bytes of the send buffer to the transport.
    int transmit(int size, const QuarnAddress *to);
    // Seconds of a received time plus the sender's queue delay, rounded.
    quint32 delayed(quint32 seconds) const;
    qint64 nowMs() const;

    QuarnNetIo *m_io;
    Competition m_wettkampf;
    char *m_buffer;
    const LumoClock *m_clock = nullptr;
};
