// libFuzzer target: one DATA payload through the protocol's dispatcher and
// its decoders, with receivers that read every argument to its end the way
// a careless one would (strlen on the texts of the records), so a record
// handed on unterminated or a read past the payload is reported by
// AddressSanitizer. The payload lies in a heap block of exactly its size.
// The received-data store takes what its messages carry, so whatever a
// payload says about start numbers, results and factors is checked there
// too (UndefinedBehaviorSanitizer catches an overflowing factor product).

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
void consume(const QuarnAddress &a) { add(a.kind, a.Flaeche, a.number); }

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void consumeWertung(const Wertung_t &w)
{
    add(w.Startnummer, w.State, w.Gericht, w.AbzugSchw, w.AbzugAusf);
    for (int i = 0; i < 32; ++i)
        add(w.slot(i)->X, w.slot(i)->P);
    for (const TaktischWertung &t : w.Taktisch)
        add(t.points, t.count);
}

void connectAll(QuarnProtocol *p)
{
    using P = QuarnProtocol;
    QObject::connect(p, &P::startClockReceived, [](int s, const QuarnAddress &a) {
        g_sink += size_t(s);
        consume(a);
    });
    QObject::connect(p, &P::countDownReceived, [](bool on, const QuarnAddress &) { g_sink += on; });
    QObject::connect(p, &P::WettkampfReceived, [](const Competition &c, const QuarnAddress &) {
        consume(c.Ort);
        consume(c.Veranstalter);
        consume(c.Name);
        g_sink += size_t(c.Datum.isValid());
    });
    QObject::connect(p, &P::KampfrichterReceived,
                     [](const QString &a, const QString &s, const QString &o, const QuarnAddress &from) {
                         consume(a);
                         consume(s);
                         consume(o);
                         consume(from);
                     });
    QObject::connect(p, &P::StarterReceived, [](NetImport &in) {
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
    });
    QObject::connect(p, &P::CurrentUebungReceived, [](int u, const QuarnAddress &) { g_sink += size_t(u); });
    QObject::connect(p, &P::UebungsWertungReceived, [](const NetUebungsWertung_t &r, const QuarnAddress &) {
        add(r.AbzugSchw, r.taktPunkte, r.Startnummer, r.index, r.mark[4]);
    });
    QObject::connect(p, &P::FullWertungReceived, [](const Wertung_t &w, const QuarnAddress &) { consumeWertung(w); });
    QObject::connect(p, &P::StarterResponseReceived, [](int id, int sum, const char *text, const QuarnAddress &) {
        add(id, sum);
        consume(text);
    });
    auto starterLong = [](const NetStarterLong *r, const QuarnAddress &) {
        add(r->Startnummer, r->aufgestellt, r->category);
        consume(r->WbName);
        consume(r->Vereine);
        consume(r->Kategorie);
        consume(r->Verband);
        consume(r->Nation);
    };
    QObject::connect(p, &P::NextStarterReceived, starterLong);
    QObject::connect(p, &P::RequestedStarterReceived, starterLong);
    QObject::connect(p, &P::AnzeigeWertungReceived, [](const NetStarter *r, const QuarnAddress &) {
        add(r->Startnummer, r->Punkte, r->Punkte2);
        consume(r->Name);
    });
    QObject::connect(p, &P::AmpelReceived, [](bool red, const QuarnAddress &) { g_sink += red; });
    QObject::connect(p, &P::PlatzReceived, [](int place, const QuarnAddress &) { g_sink += size_t(place); });
    QObject::connect(p, &P::PauseReceived, [](bool pause, const QuarnAddress &) { g_sink += pause; });
    QObject::connect(p, &P::ErgebnisListReceived, [](StartErgebnisList &list, const QuarnAddress &) {
        list.cursor = 0;
        while (const StartErgebnisList_t *e = list.getNext()) {
            add(e->Startnummer, e->place, e->result, e->OOC);
            consume(e->WbName);
        }
    });
    QObject::connect(p, &P::StarterRequestReceived, [](StarterRequestList &list, const QuarnAddress &) {
        for (int nr : qAsConst(list))
            g_sink += size_t(nr);
    });
    QObject::connect(p, &P::TrainingsZeitenReceived,
                     [](time_t t, int area, const TrainingsData &d, const QuarnAddress &) {
                         add(t, area, d.start, d.end, d.interval);
                         for (const TrainingsSlot &slot : d.slotList) {
                             add(slot.time);
                             consume(slot.text);
                         }
                     });
    QObject::connect(p, &P::FactorListReceived, [](FactorList &list, const QuarnAddress &) {
        for (const DisziFactor &f : qAsConst(list))
            add(f.category, f.factor * 1000);
    });
    QObject::connect(p, &P::RecordReceived, [](int nr, const QString &text) {
        g_sink += size_t(nr);
        consume(text);
    });
    QObject::connect(p, &P::SiegerehrungReceived, [](int code, int limit) { add(code, limit); });
    QObject::connect(p, &P::WholeWertungReceived, [](const Starter_t &s, WertungList &list, const QuarnAddress &) {
        add(s.Startnummer, s.gender, s.AK);
        consume(s.WbName);
        for (const Wertung_t *w : qAsConst(list))
            consumeWertung(*w);
    });
    QObject::connect(p, &P::RequestWertungReceived, [](short nr, const QuarnAddress &) { g_sink += size_t(nr); });
    QObject::connect(p, &P::RequestWettkampfReceived, [](const QuarnAddress *a) { consume(*a); });
    QObject::connect(p, &P::QualiListReceived, [](QualiList &list, const QuarnAddress &) {
        for (const auto &q : qAsConst(list))
            add(q.first, q.second);
    });
    QObject::connect(p, &P::TextMessageReceived, [](const NetTextMessage &m, const QuarnAddress &) {
        consume(m.text);
        add(m.type, m.time.isValid());
    });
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
    connectAll(&protocol);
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
    NetStore store(g_protocol);
    seedStore(store);
    g_protocol->dataReceived(payload.get(), int(n), QuarnAddress(Chief, 1, 0));
    readStore(store);
    return 0;
}
