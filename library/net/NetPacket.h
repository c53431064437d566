#pragma once

// Wire format of the scoring network: the 80-byte datagram header, the
// payloads of the transport's own packets, the checksum and the checks a
// received datagram has to pass before anything reads its payload.

#include "QuarnAddress.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>

namespace QuarnNet {
constexpr quint16 Port = 20593;
constexpr const char *MulticastGroup = "239.255.5.97";
constexpr const char *LoopbackAddress = "127.255.255.255";
constexpr quint32 MulticastGroupIPv4 = 0xEFFF0561u; // 239.255.5.97
constexpr quint32 LoopbackIPv4 = 0x7FFFFFFFu;       // 127.255.255.255
constexpr int MulticastTtl = 8;
constexpr int ProtocolVersion = 12;
constexpr int HeaderSize = 80;
constexpr int MaxPayload = 1024;
constexpr int MaxDatagram = HeaderSize + MaxPayload; // 1104
constexpr int HostSize = 60;
constexpr int ReceiveBuffer = 4 * 1024 * 1024; // asked of the kernel per socket
} // namespace QuarnNet

enum NetPacketType : quint8 {
    NetPing = 0,
    NetPong = 1,
    NetShutdown = 2,
    NetAck = 3,
    NetData = 4,
    NetStatisticPacket = 5
};

struct NetPacketHeader {
    quint32 checksum;              // 0
    quint32 sequence;              // 4
    quint16 length;                // 8
    quint8 version;                // 10
    quint8 senderLocation;         // 11
    quint8 senderNumber;           // 12
    quint8 receiverLocation;       // 13
    quint8 receiverNumber;         // 14
    quint8 type;                   // 15
    char host[QuarnNet::HostSize]; // 16
    quint16 queueDelay;            // 76
    quint16 txCounter;             // 78
};
static_assert(sizeof(NetPacketHeader) == 80, "header must be 80 bytes");
static_assert(offsetof(NetPacketHeader, host) == 16, "host at 16");
static_assert(offsetof(NetPacketHeader, queueDelay) == 76, "queue delay at 76");
static_assert(offsetof(NetPacketHeader, txCounter) == 78, "counter at 78");

// PING payload (68 bytes) and PONG payload (72 bytes). The integers travel
// little-endian: only the station whose clock wrote them reads them back.
struct PingPayload {
    quint32 seconds;
    quint32 milliseconds;
    char host[QuarnNet::HostSize];
};
static_assert(sizeof(PingPayload) == 68, "PING payload is 68 bytes");

struct PongPayload {
    PingPayload ping;
    quint32 pinger; // IPv4 of the station that sent the PING, 0 for a heartbeat
};
static_assert(sizeof(PongPayload) == 72, "PONG payload is 72 bytes");

// A DATA packet waiting in the send queue. Header (host order between
// transmissions) and payload are contiguous so the checksum can run over both.
struct QueuePacket {
    qint64 queuedAtMs = 0; // wall clock when sendUserData was called
    NetPacketHeader header;
    char payload[QuarnNet::MaxPayload];
};
static_assert(offsetof(QueuePacket, payload) == offsetof(QueuePacket, header) + 80, "payload must follow the header");

// Buffer large enough for the largest datagram, aligned for the header.
union NetPacketBuffer {
    NetPacketHeader header;
    char bytes[QuarnNet::MaxDatagram];
};

// Checksum of a header in wire order followed by its payload in memory.
quint32 netChecksum(const NetPacketHeader *wireHeader);
// Host <-> wire order of the multi-byte fields except the checksum.
void netSwapHeader(NetPacketHeader *header);
// Converts to wire order and writes the checksum.
void netSealHeader(NetPacketHeader *header);
// Sequence number following *counter (1..0x7FFFFFFE, then 1 again).
quint32 netNextSequence(quint32 *counter, bool store);
// The first sequence number of a station started at `nowMs` (ms since the
// epoch): 1..0x3FFFFFFF, moving on with the clock. A station killed and
// started again while its peers still hold its entry must begin neither with
// the number of its last DATA (a peer takes it for a copy of that packet)
// nor up to nine below it (to a peer, an old packet). Nor in the top ten of
// the range: a peer that knows a station only from its PING drops those as
// old; starting in the lower half keeps the numbers out of that top for 2^30
// packets.
quint32 netFirstSequence(qint64 nowMs);

// Host name helpers: writes/compares only up to the first NUL, bounded by
// the 60-byte field; bytes after the NUL are zero.
void netNormalizeHost(char *host);
bool netSameHost(const char *a, const char *b);

// A text from the network (a host name) for a log line: control bytes and
// the backslash are written as \xNN, so a newline in a name cannot forge a
// line of its own. At most `max` bytes, up to the first NUL.
QByteArray netLogText(const char *text, int max = QuarnNet::HostSize);

enum class DatagramCheck {
    Ok,
    TooShort,  // under 80 bytes
    Oversize,  // length field above 1024
    Truncated, // datagram shorter than 80 + length
    BadChecksum,
    BadVersion,  // header intact but another protocol version
    ShortPayload // PING/PONG payload shorter than its fixed size
};

// Checks one received datagram in place. On Ok the header is in host order
// and its host name normalized; on BadVersion the header stays in wire
// order but its single-byte fields and the (normalized) host name are valid.
// `computed` receives the computed checksum where one was computed.
DatagramCheck netCheckDatagram(NetPacketBuffer *buffer, qint64 size, quint32 *computed = nullptr);

// Where a DATA packet's sequence number stands against the last one seen
// from its sender. Old: at most 9 behind and nearer behind than ahead; such
// a packet is dropped without ACK. *old and *ahead receive the distances
// (modulo 0x7FFFFFFF) when the packet is neither a repeat nor the next one.
enum class SequenceVerdict { Repeat, InOrder, Old, Jump };
SequenceVerdict netSequenceVerdict(quint32 last, quint32 seq, qint64 *old = nullptr, qint64 *ahead = nullptr);

// Sender record of a checked datagram (host-order header).
AppLocation netSenderRecord(const NetPacketHeader *header, time_t arrival);

// PING payload of a clock reading (ms since the epoch) and a host name: a
// NUL-terminated text or a 60-byte field, cut to 59 bytes and a NUL.
void netFillPing(PingPayload *ping, qint64 nowMs, const char *host);
qint64 netPingTimeMs(const PingPayload *ping);
quint32 netPongPinger(const PongPayload *pong);
