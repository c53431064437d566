#pragma once

// Shared by the protocol tests: expected payloads written byte by byte from
// the message layouts and a station that captures what its protocol sends.

#include "NetTestProbe.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"

#include <QElapsedTimer>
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

inline QuarnNetOptions protoOptions(const char *host)
{
    QuarnNetOptions o;
    o.hostName = QString::fromLatin1(host);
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
    // Processes events for a little while so that nothing pending is missed
    // when a test checks that something did not happen.
    void settle(int ms = 300)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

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
    NetPacketBuffer b;
    std::memset(&b, 0, sizeof b);
    NetPacketHeader &h = b.header;
    h.sequence = sequence;
    h.length = quint16(payload.size());
    h.version = QuarnNet::ProtocolVersion;
    h.senderLocation = from.location();
    h.senderNumber = from.number;
    h.receiverLocation = to.location();
    h.receiverNumber = to.number;
    h.type = NetData;
    std::strncpy(h.host, host, sizeof h.host - 1);
    h.queueDelay = queueDelay;
    h.txCounter = 1;
    std::memcpy(b.bytes + QuarnNet::HeaderSize, payload.constData(), size_t(payload.size()));
    netSealHeader(&h);
    return QByteArray(b.bytes, QuarnNet::HeaderSize + payload.size());
}
