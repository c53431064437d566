#pragma once

// Shared by the protocol tests: expected payloads written byte by byte from
// the message layouts, a station that captures what its protocol sends, and
// the starters and result lists the stations of a hall send.

#include "NetMessages.h"
#include "NetTestProbe.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "StartErgebnisList.h"

#include <QtTest>
#include <cstring>
#include <memory>

// An expected payload: the frame, then body fields at body offsets (the
// offsets of the layout tables), big-endian where the wire says so.
class Vec {
public:
    Vec(int group, int sub, int bodySize) : b(4 + bodySize, '\0')
    {
        b[0] = char(group);
        b[1] = char(sub);
    }
    Vec &u8(int off, int v)
    {
        b[4 + off] = char(v);
        return *this;
    }
    Vec &be16(int off, int v)
    {
        b[4 + off] = char((v >> 8) & 0xFF);
        b[5 + off] = char(v & 0xFF);
        return *this;
    }
    Vec &be32(int off, qint64 v)
    {
        for (int i = 0; i < 4; ++i)
            b[4 + off + i] = char((v >> (24 - 8 * i)) & 0xFF);
        return *this;
    }
    Vec &text(int off, const QByteArray &t)
    {
        std::memcpy(b.data() + 4 + off, t.constData(), size_t(t.size()));
        return *this;
    }
    operator QByteArray() const { return b; }
    QByteArray b;
};

// A transport's options with its host name and, when given, the clock.
inline QuarnNetOptions protoOptions(const char *host, LumoClock *clock = nullptr)
{
    QuarnNetOptions o;
    o.hostName = QString::fromLatin1(host);
    o.clock = clock;
    return o;
}

// One station (transport and protocol) plus a probe that hears everything
// it puts on the loopback. Messages whose addressee is not in the station
// table still go out once, so the probe sees every encoder's bytes.
struct SendingStation {
    explicit SendingStation(const QuarnAddress &own = QuarnAddress(Jury, 1, 1), const char *host = "sender")
        : io(0, 0, 0, protoOptions(host)), protocol(&io), address(own)
    {
        io.setOwnAddress(own.kind, own.Flaeche, own.number);
    }

    // The DATA datagram of the given sequence number this station sent.
    bool sent(int sequence, ProbeDatagram *out, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&]() {
                for (const ProbeDatagram &d : probe.from(NetData, address))
                    if (int(d.header.sequence) == sequence) {
                        *out = d;
                        return true;
                    }
                return false;
            },
            timeoutMs);
    }
    // All DATA datagrams this station sent, once `count` of them arrived.
    QList<ProbeDatagram> sentData(int count, int timeoutMs = 5000)
    {
        (void)QTest::qWaitFor([&]() { return probe.from(NetData, address).size() >= count; }, timeoutMs);
        return probe.from(NetData, address);
    }
    // The marker barrier through this station: everything sent to it before
    // has been handled, and what it sent before has reached the probe, so a
    // test can check that something did not happen.
    bool settle() { return probe.settle(address); }

    NetProbe probe;
    QuarnNetIo io;
    QuarnProtocol protocol;
    QuarnAddress address;
};

// A DATA datagram with a queue delay, as a station that held the message
// that long in its send queue would send it.
inline QByteArray delayedData(const QuarnAddress &from, const QuarnAddress &to, quint32 sequence,
                              const QByteArray &payload, quint16 queueDelay, const char *host = "probe")
{
    return sealedDatagram(
        probeHeader(NetData, from.location(), from.number, to.location(), to.number, sequence, host, 1), payload,
        queueDelay);
}

// A next (or another sub's) starter as the chief judge's station sends it.
inline QByteArray starterPayload(const NetStarterLong &s, int sub = QuarnMsg::MsgNextStarter)
{
    NetStarterLong wire = s;
    netSwap(wire);
    QByteArray p = Vec(QuarnMsg::GroupAnzeige, sub, 0);
    p.append(reinterpret_cast<const char *>(&wire), sizeof wire);
    return p;
}

// One row of a result list as the competition office sends it.
struct Result {
    int nr;
    int place;
    int result;
    bool ooc = false;
};

inline void fillResults(StartErgebnisList &list, const QList<Result> &results, int category = 0)
{
    list.ownsElements = true;
    for (const Result &r : results) {
        auto *e = new StartErgebnisList_t();
        e->Startnummer = r.nr;
        e->place = r.place;
        e->result = r.result;
        e->category = category;
        e->OOC = r.ooc ? 1 : 0;
        list.append(e);
    }
}
