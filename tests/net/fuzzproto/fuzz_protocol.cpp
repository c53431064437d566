// libFuzzer target: one DATA payload through the message decoders, each
// called directly as the dispatcher picks it by group and sub-type, with
// consumers that read every decoded record to its end the way a careless
// receiver would (strlen on the texts of the records), so a record handed on
// unterminated or a read past the payload is reported by AddressSanitizer.
// The payload lies in a heap block of exactly its size. The received-data
// store takes what its messages carry, so whatever a payload says about
// start numbers, results and factors is checked there too
// (UndefinedBehaviorSanitizer catches an overflowing factor product).

#include "NetCodec.h"
#include "NetImport.h"
#include "NetStore.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {
volatile size_t g_sink;

// Unsigned sums: the values are whatever the payload says.
template <class... T>
void add(T... values)
{
    ((g_sink += size_t(values)), ...);
}

void consume(const char *text) { g_sink += std::strlen(text); }
void consume(const QString &text) { g_sink += size_t(text.size()); }

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void consumeWertung(const Wertung_t &w)
{
    add(w.Startnummer, w.State, w.Gericht, w.AbzugSchw, w.AbzugAusf);
    for (int i = 0; i < 32; ++i)
        add(w.slot(i)->X, w.slot(i)->P);
    for (const TaktischWertung &t : w.Taktisch)
        add(t.points, t.count);
}

void consumeStarterLong(const NetStarterLong &r)
{
    add(r.Startnummer, r.aufgestellt, r.category);
    consume(r.WbName);
    consume(r.Vereine);
    consume(r.Kategorie);
    consume(r.Verband);
    consume(r.Nation);
}

void consumeImport(NetImport &in)
{
    add(in.isOOC(), in.getYear(), in.getStarterId());
    add(in.import());
    for (const Club &c : qAsConst(in.clubs))
        consume(c.Name + c.Verband);
    for (const Athlete &a : qAsConst(in.persons))
        consume(a.name(0) + a.Nation + a.birthday.toString());
    for (const ACCompetitorData &e : qAsConst(in.entries)) {
        consume(e.name());
        for (int i = 0; i < 30; ++i)
            consume(e.figure(i));
    }
    WertungList list;
    add(in.importWertungen(list));
    for (const Wertung_t *w : qAsConst(list))
        consumeWertung(*w);
}

// What the dispatcher would do with the payload: the decoder of its group
// and sub-type, and the store's slot where the store listens.
void decode(const NetPayload &p, NetStore &store, const QuarnAddress &from)
{
    using namespace NetCodec;
    using namespace QuarnMsg;
    switch (p.group() << 8 | p.sub()) {
    case GroupClock << 8 | MsgStartClock:
        if (const std::optional<quint16> s = decodeStartClock(p))
            add(*s);
        break;
    case GroupClock << 8 | MsgCountDown:
        if (const std::optional<bool> on = decodeCountDown(p))
            add(*on);
        break;
    case GroupAnzeige << 8 | MsgNextStarter:
    case GroupAnzeige << 8 | MsgRequestedStarter: {
        add(isOlderStarterLong(p));
        const NetStarterLong r = decodeStarterLong(p);
        consumeStarterLong(r);
        store.NextStarterReceived(&r, from);
        break;
    }
    case GroupAnzeige << 8 | MsgAnzeigeWertung: {
        const NetStarter r = decodeAnzeigeWertung(p);
        add(r.Startnummer, r.Punkte, r.Punkte2);
        consume(r.Name);
        store.AnzeigeWertungReceived(&r, from);
        break;
    }
    case GroupAnzeige << 8 | MsgAmpel: add(decodeAmpel(p)); break;
    case GroupAnzeige << 8 | MsgPlatz: add(decodePlatz(p)); break;
    case GroupAnzeige << 8 | MsgErgebnisList: {
        StartErgebnisList list;
        decodeErgebnisList(p, list);
        while (const StartErgebnisList_t *e = list.getNext()) {
            add(e->Startnummer, e->place, e->result, e->OOC);
            consume(e->WbName);
        }
        store.ErgebnisListReceived(list, from);
        break;
    }
    case GroupAnzeige << 8 | MsgStarterRequest:
        for (int nr : decodeStarterRequest(p))
            add(nr);
        break;
    case GroupAnzeige << 8 | MsgPause: add(decodePause(p)); break;
    case GroupAnzeige << 8 | MsgTrainingsZeiten: {
        const NetTrainingsZeiten t = decodeTrainingsZeiten(p);
        add(t.senderTime, t.area, t.data.start, t.data.end, t.data.interval);
        for (const TrainingsSlot &slot : t.data.slotList) {
            add(slot.time);
            consume(slot.text);
        }
        break;
    }
    case GroupAnzeige << 8 | MsgFactorList: {
        FactorList list = decodeFactorList(p);
        for (const DisziFactor &f : qAsConst(list))
            add(f.category, f.factor * 1000);
        store.FactorListReceived(list, from);
        break;
    }
    case GroupAnzeige << 8 | MsgRecord:
        if (const std::optional<NetRecordText> r = decodeRecord(p)) {
            add(r->startnummer);
            consume(r->text);
        }
        break;
    case GroupAnzeige << 8 | MsgSiegerehrung: {
        const NetSiegerehrung r = decodeSiegerehrung(p);
        add(r.category, r.limit);
        break;
    }
    case GroupObmann << 8 | MsgRequestWertung: add(decodeRequestWertung(p)); break;
    case GroupObmann << 8 | MsgQualiList:
        for (const auto &q : decodeQualiList(p))
            add(q.first, q.second);
        break;
    case GroupGericht << 8 | MsgWettkampf: {
        Competition c;
        decodeWettkampf(p, c);
        consume(c.Ort);
        consume(c.Veranstalter);
        consume(c.Name);
        add(c.Datum.isValid());
        break;
    }
    case GroupGericht << 8 | MsgKampfrichter: {
        const NetJudgeNames n = decodeKampfrichter(p);
        consume(n.ansager);
        consume(n.schreiber);
        consume(n.obmann);
        break;
    }
    case GroupGericht << 8 | MsgStarter: {
        const NetStarter_t host = decodeStarter(p);
        add(host.Startnummer, host.year, host.status);
        NetStarter_t body = starterWireBody(p);
        NetImport in(&body);
        consumeImport(in);
        break;
    }
    case GroupGericht << 8 | MsgCurrentUebung: add(decodeCurrentUebung(p)); break;
    case GroupGericht << 8 | MsgUebungsWertung: {
        const NetUebungsWertung_t r = decodeUebungsWertung(p);
        add(r.AbzugSchw, r.taktPunkte, r.Startnummer, r.index, r.mark[4]);
        break;
    }
    case GroupGericht << 8 | MsgFullWertung: consumeWertung(decodeFullWertung(p)); break;
    case GroupGericht << 8 | MsgStarterResponse: {
        const NetStarterResponse r = decodeStarterResponse(p);
        add(r.starterId, r.pruefsumme);
        consume(r.text);
        break;
    }
    case GroupBuero << 8 | MsgWholeWertung: {
        WertungList list;
        if (const std::optional<Starter_t> s = decodeWholeWertung(p, list)) {
            add(s->Startnummer, s->gender, s->AK);
            consume(s->WbName);
            for (const Wertung_t *w : qAsConst(list))
                consumeWertung(*w);
        }
        break;
    }
    case GroupBuero << 8 | MsgAllKampfrichter:
        for (const NetJudgeNames &n : decodeAllKampfrichter(p)) {
            consume(n.ansager);
            consume(n.schreiber);
            consume(n.obmann);
        }
        break;
    case GroupBuero << 8 | MsgTextMessage: {
        const NetTextMessage m = decodeTextMessage(p);
        consume(m.text);
        add(m.type, m.time.isValid());
        break;
    }
    default: break;
    }
}

// The received-data store behind the protocol, as the display programs
// have it: a few starters it knows and the largest factor, so that scores
// and result lists find rows, then every list it hands to the pages.
void seedStore(NetStore &store)
{
    NetStarterLong s;
    std::memset(&s, 0, sizeof s);
    const QuarnAddress chief(Chief, 1, 0);
    for (int nr : {101, 102, 201}) {
        s.Startnummer = quint16(nr);
        s.category = quint32(nr == 201 ? 58 : 57);
        std::strcpy(s.Kategorie, "Einer");
        store.NextStarterReceived(&s, chief);
    }
    FactorList factors{{57, 65.535}};
    store.FactorListReceived(factors, chief);
}

void readStore(NetStore &store)
{
    QString title;
    ACStartResultlist list;
    add(store.getFactorList(title, list, false), list.rows.size());
    for (unsigned area = 0; area <= 4; ++area)
        add(store.nextDiszi(title, list, area, false), list.rows.size());
    store.getStarters(list, 0);
    for (const ACStartResult &row : qAsConst(list.rows)) {
        add(row.result, row.place, store.isOOC(row.startnummer), store.applyFactor(row.result, row.category));
        consume(store.disziName(row.category));
    }
}

// The store sends its starter requests through a protocol on a transport.
QuarnProtocol *g_protocol = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(quiet);
    static QCoreApplication app(*argc, *argv);
    QuarnNetOptions options;
    options.hostName = QStringLiteral("fuzz");
    static QuarnNetIo io(0, 0, 0, options);
    static QuarnProtocol protocol(&io);
    g_protocol = &protocol;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The transport delivers at most one payload of 1024 bytes.
    const size_t n = std::min<size_t>(size, QuarnNet::MaxPayload);
    std::unique_ptr<uint8_t[]> payload(new uint8_t[n ? n : 1]);
    if (n)
        std::memcpy(payload.get(), data, n);
    const NetPayload p(payload.get(), int(n));
    if (!p.hasFrame())
        return 0;
    NetStore store(g_protocol);
    seedStore(store);
    decode(p, store, QuarnAddress(Chief, 1, 0));
    readStore(store);
    return 0;
}
