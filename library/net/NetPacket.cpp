/*
 * Builds, checks and reads the 80-byte datagram headers of the scoring network. A received
 * datagram passes netCheckDatagram, which bounds the length, checks the byte sum, normalizes the
 * host name and checks the version before it turns the header to host order. A header to be sent
 * is turned to wire order by netSealHeader before its checksum is written. Sequence numbers run
 * through 1..0x7FFFFFFE via netNextSequence, and netSequenceVerdict places a received number
 * against the last one on that ring.
 */
#include "NetPacket.h"

#include <QtEndian>
#include <cstdio>
#include <cstring>

namespace {
const uchar *bytesOf(const NetPacketHeader *h) { return reinterpret_cast<const uchar *>(h); }
uchar *bytesOf(NetPacketHeader *h) { return reinterpret_cast<uchar *>(h); }
} // namespace

quint32 netChecksum(const NetPacketHeader *wireHeader)
{
    const uchar *p = bytesOf(wireHeader);
    // The length is read in wire order. An oversize length gives 0xFFFFFFFF instead of a sum read
    // past the buffer.
    const quint16 length = qFromBigEndian<quint16>(p + 8);
    if (length > QuarnNet::MaxPayload)
        return 0xFFFFFFFFu;
    quint32 sum = 0;
    const int end = QuarnNet::HeaderSize + length;
    // Starting at byte 4 leaves the checksum field out of its own sum. With length 0 only header
    // bytes 4..79 are added.
    for (int i = 4; i < end; ++i)
        sum += p[i];
    return sum;
}

void netSwapHeader(NetPacketHeader *header)
{
    // The same step in both directions: wire order is big-endian.
    header->sequence = qToBigEndian(header->sequence);
    header->length = qToBigEndian(header->length);
    header->queueDelay = qToBigEndian(header->queueDelay);
    header->txCounter = qToBigEndian(header->txCounter);
}

void netSealHeader(NetPacketHeader *header)
{
    netSwapHeader(header);
    // The sum covers the wire bytes, so it is taken after the swap. It is then written big-endian
    // into bytes 0..3, which the sum skips.
    qToBigEndian(netChecksum(header), bytesOf(header));
}

quint32 netNextSequence(quint32 *counter, bool store)
{
    quint32 next = *counter + 1;
    // A peer's garbage above the range must not lead out of it either.
    if (next >= 0x7FFFFFFFu || next == 0)
        next = 1;
    if (store)
        *counter = next;
    return next;
}

quint32 netFirstSequence(qint64 nowMs)
{
    constexpr qint64 span = 0x3FFFFFFF;
    // The double remainder keeps a negative clock reading in range. For example, nowMs = -1 gives
    // 1 + (span - 1) = 0x3FFFFFFF.
    return quint32(1 + ((nowMs % span) + span) % span);
}

void netNormalizeHost(char *host)
{
    // The field must be HostSize bytes. The forced last NUL keeps strlen inside it.
    host[QuarnNet::HostSize - 1] = 0;
    const size_t len = std::strlen(host);
    std::memset(host + len, 0, QuarnNet::HostSize - len);
}

QByteArray netLogText(const char *text, int max)
{
    QByteArray out;
    if (!text)
        return out;
    const int len = int(strnlen(text, size_t(qMax(0, max))));
    out.reserve(len);
    for (int i = 0; i < len; ++i) {
        const uchar c = uchar(text[i]);
        // A newline becomes "\x0A", which is four characters plus the NUL in esc. Bytes from 0x80
        // up pass unchanged.
        if (c < 0x20 || c == 0x7F || c == '\\') {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out.append(esc);
        } else {
            out.append(char(c));
        }
    }
    return out;
}

bool netSameHost(const char *a, const char *b) { return std::strncmp(a, b, QuarnNet::HostSize - 1) == 0; }

DatagramCheck netCheckDatagram(NetPacketBuffer *buffer, qint64 size, quint32 *computed)
{
    if (size < QuarnNet::HeaderSize)
        return DatagramCheck::TooShort;
    NetPacketHeader *h = &buffer->header;
    const uchar *p = bytesOf(h);
    const quint16 length = qFromBigEndian<quint16>(p + 8);
    // Nothing may read a payload that the datagram did not carry.
    if (length > QuarnNet::MaxPayload)
        return DatagramCheck::Oversize;
    if (size < QuarnNet::HeaderSize + qint64(length))
        return DatagramCheck::Truncated;
    const quint32 sum = netChecksum(h);
    if (computed)
        *computed = sum;
    if (sum != qFromBigEndian<quint32>(p))
        return DatagramCheck::BadChecksum;
    // Normalizing comes before the version check, so a BadVersion header still carries a bounded
    // name.
    netNormalizeHost(h->host);
    if (h->version != QuarnNet::ProtocolVersion)
        return DatagramCheck::BadVersion;
    netSwapHeader(h);
    // The stored checksum becomes the computed sum in host order, which equals the received one.
    h->checksum = sum;
    // The length is in host order here, after the swap.
    if ((h->type == NetPing && h->length < sizeof(PingPayload)) ||
        (h->type == NetPong && h->length < sizeof(PongPayload)))
        return DatagramCheck::ShortPayload;
    return DatagramCheck::Ok;
}

SequenceVerdict netSequenceVerdict(quint32 last, quint32 seq, qint64 *oldOut, qint64 *aheadOut)
{
    if (seq == last)
        return SequenceVerdict::Repeat;
    quint32 expected = last;
    if (seq == netNextSequence(&expected, false))
        return SequenceVerdict::InOrder;
    // 64-bit: a peer's numbers outside the range must not overflow.
    const qint64 s = seq;
    const qint64 l = last;
    qint64 old;
    qint64 ahead;
    // Example: last 100, seq 95 gives old 5 and a huge ahead, so the verdict is Old. Last 5, seq
    // 0x7FFFFFFC gives old 8 across the wrap, also Old.
    if (s < l) {
        old = l - s;
        ahead = s + 0x7FFFFFFF - l;
    } else {
        old = 0x7FFFFFFF - s + l;
        ahead = s - l;
    }
    if (oldOut)
        *oldOut = old;
    if (aheadOut)
        *aheadOut = ahead;
    return (ahead > old && old <= 9) ? SequenceVerdict::Old : SequenceVerdict::Jump;
}

AppLocation netSenderRecord(const NetPacketHeader *header, time_t arrival)
{
    AppLocation r;
    r.address = QuarnAddress::fromWire(header->senderLocation, header->senderNumber);
    std::memcpy(r.host, header->host, sizeof r.host);
    netNormalizeHost(r.host);
    r.heard = 0;
    r.dataHeard = arrival;
    r.lastCounter = header->txCounter;
    r.lastSequence = header->sequence;
    return r;
}

void netFillPing(PingPayload *ping, qint64 nowMs, const char *host)
{
    // The seconds are cut to 32 bits. Only the station that wrote them reads them back.
    ping->seconds = qToLittleEndian(quint32(nowMs / 1000));
    ping->milliseconds = qToLittleEndian(quint32(nowMs % 1000));
    // The name may be a short string: read no byte past its end.
    const size_t len = host ? strnlen(host, sizeof ping->host - 1) : 0;
    std::memcpy(ping->host, host, len);
    std::memset(ping->host + len, 0, sizeof ping->host - len);
}

qint64 netPingTimeMs(const PingPayload *ping)
{
    return qint64(qFromLittleEndian(ping->seconds)) * 1000 + qFromLittleEndian(ping->milliseconds);
}

quint32 netPongPinger(const PongPayload *pong) { return qFromLittleEndian(pong->pinger); }
