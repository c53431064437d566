// The minimal Qt station, the floor the benchmarks set the programs beside:
// one QLabel and one QUdpSocket on the LAN port. It announces itself with a
// PING, beats with a PONG at its kind's interval, answers every PING with a
// PONG, acknowledges every DATA packet meant for it, and shows in its label
// the running score sent to the display of its area and the first slot of
// the training times it gets. Nothing else: no station table, no resends,
// no log, no OpenGL.
//   bench_qt_station [--kind=K] [--area=A] [--number=N] [--port=P]

#include "LumoPunkte.h"
#include "NetMessages.h"
#include "NetPacket.h"

#include <QApplication>
#include <QHostInfo>
#include <QLabel>
#include <QTimer>
#include <QUdpSocket>

#include <cstring>
#include <sys/time.h>

int main(int argc, char *argv[])
{
    // It draws with widgets only: on X11 the platform is told not to load an
    // OpenGL integration it would never use (some 50 MB resident and a
    // slower start), unless the caller chose one.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    int kind = 4, area = 1, number = 0, port = QuarnNet::Port;
    for (const QString &a : app.arguments().mid(1)) {
        const int value = a.section(QLatin1Char('='), 1).toInt();
        if (a.startsWith(QLatin1String("--kind=")))
            kind = value;
        else if (a.startsWith(QLatin1String("--area=")))
            area = value;
        else if (a.startsWith(QLatin1String("--number=")))
            number = value;
        else if (a.startsWith(QLatin1String("--port=")))
            port = value;
    }
    const quint8 location = quint8((kind & 15) << 4 | (area & 15));
    const QByteArray host = QHostInfo::localHostName().toUtf8().left(QuarnNet::HostSize - 1);
    const QHostAddress lan(QLatin1String(QuarnNet::LoopbackAddress));

    QLabel label(QStringLiteral("Bereit"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(640, 480);
    label.show();

    QUdpSocket socket;
    socket.bind(lan, quint16(port), QUdpSocket::ShareAddress);
    quint16 counter = 0;
    auto send = [&](quint8 type, quint32 sequence, quint8 toLocation, quint8 toNumber, const void *payload, int n) {
        NetPacketBuffer b;
        std::memset(&b, 0, sizeof b);
        b.header = {
            0,  sequence, quint16(n), QuarnNet::ProtocolVersion, location, quint8(number), toLocation, toNumber, type,
            {}, 0,        counter++};
        std::memcpy(b.header.host, host.constData(), size_t(host.size()));
        std::memcpy(b.bytes + QuarnNet::HeaderSize, payload, size_t(n));
        netSealHeader(&b.header);
        socket.writeDatagram(b.bytes, QuarnNet::HeaderSize + n, lan, quint16(port));
    };
    auto ping = [&](quint8 type, quint32 pinger) {
        timeval now;
        gettimeofday(&now, nullptr);
        PongPayload p;
        std::memset(&p, 0, sizeof p);
        netFillPing(&p.ping, qint64(now.tv_sec) * 1000 + now.tv_usec / 1000, host.constData());
        p.pinger = pinger;
        send(type, 0, 0, 0, &p, type == NetPing ? int(sizeof p.ping) : int(sizeof p));
    };

    QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
        while (socket.hasPendingDatagrams()) {
            NetPacketBuffer b;
            QHostAddress from;
            const qint64 n = socket.readDatagram(b.bytes, sizeof b.bytes, &from);
            if (netCheckDatagram(&b, n) != DatagramCheck::Ok)
                continue;
            const NetPacketHeader &h = b.header;
            const char *payload = b.bytes + QuarnNet::HeaderSize;
            if (h.type == NetPing) {
                PongPayload p;
                std::memcpy(&p.ping, payload, sizeof p.ping);
                p.pinger = from.toIPv4Address();
                send(NetPong, 0, 0, 0, &p, sizeof p);
            } else if (h.type == NetData) {
                const bool forMe =
                    h.receiverLocation == location && (h.receiverNumber == 0 || h.receiverNumber == number);
                if (!forMe && !(kind == Punktblick && h.receiverLocation >> 4 == Anzeige))
                    continue;
                send(NetAck, h.sequence, h.senderLocation, h.senderNumber, nullptr, 0);
                const auto *frame = reinterpret_cast<const NetMessageHeader *>(payload);
                const char *body = payload + QuarnMsg::FrameSize;
                const int size = h.length - QuarnMsg::FrameSize;
                if (frame->group != QuarnMsg::GroupAnzeige)
                    continue;
                if (frame->sub == QuarnMsg::MsgAnzeigeWertung && size >= int(sizeof(NetStarter)) &&
                    h.receiverLocation == quint8(Anzeige << 4 | area)) {
                    NetStarter s;
                    std::memcpy(&s, body, sizeof s);
                    netSwap(s);
                    label.setText(QString::fromLatin1(punkteToText(int(s.Punkte))));
                } else if (frame->sub == QuarnMsg::MsgTrainingsZeiten &&
                           size >= int(sizeof(NetTrainingsHead_t) + sizeof(NetTrainingsSlot_t))) {
                    NetTrainingsSlot_t slot;
                    std::memcpy(&slot, body + sizeof(NetTrainingsHead_t), sizeof slot);
                    label.setText(QString::fromUtf8(slot.text, int(qstrnlen(slot.text, sizeof slot.text))));
                }
            }
        }
    });

    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ping(NetPong, 0); });
    heartbeat.start(5000 + 500 * kind + 100 * area);
    ping(NetPing, 0);
    return app.exec();
}
