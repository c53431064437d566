// The other stations of the hall for the benchmarks: a process of its own,
// built on the suite's transport and protocol as the office's and the
// judges' programs are, so the program under measurement meets the same
// heartbeats, PINGs, ACKs and resends as in a hall.
//   bench_hall_station --idle
//       the Chief of area 1 and nothing else: one heartbeat peer;
//   bench_hall_station --scores=1,2 --count=N --await=K:A:N
//       the Chiefs of those areas: once the station K:A:N is heard, each
//       announces its starter to the display of its area, then sends N
//       running scores, each 5 to 15 ms after the previous one was
//       acknowledged, as a judge's terminal does;
//   bench_hall_station --schedules --count=N --await=K:A:N
//       the office: N training schedules for area 1, paced the same way.
// On standard output: "READY" once the awaited station is heard, then per
// message "S <area> <n> <ns>" with the moment it was handed to the transport
// (CLOCK_MONOTONIC, the clock every process of the machine shares),
// "X <area> <n>" when the transport gave it up, and "END" at the end. A score
// n of area a carries the points a * 10000 + n; schedule n names its first
// group "Gruppe <n>".

#include "BenchSupport.h"
#include "NetMessages.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "TrainingsData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

QuarnNetOptions named(const QString &host)
{
    QuarnNetOptions o;
    o.hostName = host;
    return o;
}

// One sending station: sends message 1..count, the next one 5 to 15 ms
// after the transport reported the previous one delivered or given up.
struct Sender : QObject {
    QuarnNetIo io;
    QuarnProtocol protocol{&io};
    int area;
    int count = 0;
    int sent = 0;
    int pending = -1;
    bool started = false;
    bool done = false;
    QTimer gap;
    std::function<int(int n)> message; // sends message n, returns its sequence

    Sender(const QString &host, const QuarnAddress &own, int a) : io(0, 0, 0, named(host)), area(a)
    {
        io.setOwnAddress(own.kind, own.Flaeche, own.number);
        gap.setSingleShot(true);
        connect(&gap, &QTimer::timeout, this, &Sender::next);
        connect(&io, &QuarnNetIo::TxSuccess, this, [this](int sequence) { delivered(sequence, true); });
        connect(&io, &QuarnNetIo::TxFailure, this, [this](int sequence) { delivered(sequence, false); });
    }

    void next()
    {
        if (sent == count) {
            done = true;
            return;
        }
        ++sent;
        const qint64 handed = Bench::monotonicNs();
        pending = message(sent);
        std::printf("S %d %d %lld\n", area, sent, (long long)handed);
    }

    void delivered(int sequence, bool ok)
    {
        if (sequence != pending)
            return;
        pending = -1;
        if (!ok && started)
            std::printf("X %d %d\n", area, sent);
        if (started)
            gap.start(5 + int(QRandomGenerator::global()->bounded(11)));
        else // the announcement is through: the series begins after a pause
            QTimer::singleShot(500, this, [this] {
                started = true;
                next();
            });
    }
};

QuarnAddress parseAddress(const QString &text)
{
    const QStringList f = text.split(QLatin1Char(':'));
    return QuarnAddress(f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt());
}

void announceStarter(Sender &s)
{
    NetStarterLong l{};
    l.Startnummer = quint16(s.area * 100 + 1);
    l.Uebungen = 30;
    l.aufgestellt = 10000;
    l.category = 1 * 24 + 2 * 8 + 5;
    qstrncpy(l.WbName, "Anna Beispiel", sizeof l.WbName);
    qstrncpy(l.Vereine, "RV Halle", sizeof l.Vereine);
    qstrncpy(l.Kategorie, "1er Frauen", sizeof l.Kategorie);
    netSwap(l);
    QByteArray payload(int(sizeof(NetMessageHeader) + sizeof l), '\0');
    payload[0] = char(QuarnMsg::GroupAnzeige);
    payload[1] = char(QuarnMsg::MsgNextStarter);
    std::memcpy(payload.data() + sizeof(NetMessageHeader), &l, sizeof l);
    const QuarnAddress to(Anzeige, s.area, 0);
    s.pending = s.io.sendUserData(payload.constData(), ulong(payload.size()), &to);
}

int runScores(const QList<int> &areas, int count, const QuarnAddress &awaited)
{
    std::vector<std::unique_ptr<Sender>> senders;
    for (int a : areas) {
        auto s = std::make_unique<Sender>(QStringLiteral("hall-chief-%1").arg(a), QuarnAddress(Chief, a, 0), a);
        s->count = count;
        Sender *p = s.get();
        s->message = [p](int n) {
            NetStarter r{};
            r.Startnummer = quint16(p->area * 100 + 1);
            r.State = 1;
            r.progress = quint8(n % 30);
            r.Punkte = p->area * 10000 + n;
            qstrncpy(r.Name, "Anna Beispiel", sizeof r.Name);
            const QuarnAddress to(Anzeige, p->area, 0);
            return p->protocol.sendAnzeigeWertung(r, &to);
        };
        senders.push_back(std::move(s));
    }
    QElapsedTimer wait;
    wait.start();
    auto allHear = [&] {
        for (auto &s : senders)
            if (!s->io.hasApp(awaited))
                return false;
        return true;
    };
    while (!allHear() && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!allHear()) {
        std::fprintf(stderr, "hall station: %s was never heard\n", awaited.typeName());
        return 1;
    }
    std::printf("READY\n");
    for (auto &s : senders)
        announceStarter(*s);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        for (auto &s : senders)
            if (!s->done)
                return;
        loop.quit();
    });
    check.start(50);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("END\n");
    return 0;
}

int runSchedules(int count, const QuarnAddress &awaited)
{
    Sender office(QStringLiteral("hall-office"), QuarnAddress(Buero, 0, 0), 1);
    office.count = count;
    office.message = [&office](int n) {
        const time_t now = time(nullptr);
        TrainingsData d;
        d.start = now - 300;
        // Another end each time: a new period, which the pane draws anew.
        d.end = now + 3600 + n % 2;
        d.interval = 600;
        TrainingsSlot a;
        a.time = d.start;
        a.setText(QStringLiteral("Gruppe %1").arg(n));
        TrainingsSlot b;
        b.time = now + 900;
        b.setText(QStringLiteral("Nachwuchs"));
        d.slotList << a << b;
        return office.protocol.sendTrainingsZeiten(1, d);
    };
    QElapsedTimer wait;
    wait.start();
    while (!office.io.hasApp(awaited) && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!office.io.hasApp(awaited)) {
        std::fprintf(stderr, "hall station: %s was never heard\n", awaited.typeName());
        return 1;
    }
    std::printf("READY\n");
    // The panes settle with a first schedule before the series.
    office.pending = office.message(0);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (office.done)
            loop.quit();
    });
    check.start(50);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("END\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The transport's debug lines and warnings are not the figures'.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QList<int> areas;
    int count = 1000;
    QuarnAddress awaited;
    enum { Idle, Scores, Schedules } mode = Idle;
    for (const QString &a : app.arguments().mid(1)) {
        const QString value = a.section(QLatin1Char('='), 1);
        if (a.startsWith(QLatin1String("--scores="))) {
            mode = Scores;
            for (const QString &n : value.split(QLatin1Char(',')))
                areas << n.toInt();
        } else if (a == QLatin1String("--schedules")) {
            mode = Schedules;
        } else if (a.startsWith(QLatin1String("--count="))) {
            count = value.toInt();
        } else if (a.startsWith(QLatin1String("--await="))) {
            awaited = parseAddress(value);
        }
    }
    if (mode == Scores)
        return runScores(areas, count, awaited);
    if (mode == Schedules)
        return runSchedules(count, awaited);
    QuarnNetIo peer(0, 0, 0, named(QStringLiteral("hall-peer")));
    peer.setOwnAddress(Chief, 1, 0);
    return app.exec();
}
