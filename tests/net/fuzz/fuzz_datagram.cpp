// libFuzzer target: one received datagram through the checks and decoders
// of the receive path. Bytes the datagram did not carry are poisoned, so any
// read of a stale receive-buffer byte is reported by AddressSanitizer.

#include "NetPacket.h"
#include "NetStatistic.h"
#include "QuarnAddress.h"

#include <sanitizer/asan_interface.h>
#include <cstdint>
#include <cstring>

namespace {
volatile size_t g_sink;

void consume(const char *text) { g_sink += std::strlen(text); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static NetPacketBuffer buffer;
    // A socket read never returns more than the buffer holds.
    const size_t n = size < sizeof buffer.bytes ? size : sizeof buffer.bytes;
    std::memcpy(buffer.bytes, data, n);
    ASAN_POISON_MEMORY_REGION(buffer.bytes + n, sizeof buffer.bytes - n);

    quint32 computed = 0;
    const DatagramCheck check = netCheckDatagram(&buffer, qint64(n), &computed);
    const NetPacketHeader &h = buffer.header;
    if (check == DatagramCheck::BadVersion) {
        const QuarnAddress sender = QuarnAddress::fromWire(h.senderLocation, h.senderNumber);
        consume(sender.typeName());
        consume(h.host);
    }
    if (check == DatagramCheck::Ok) {
        const AppLocation record = netSenderRecord(&h, 0);
        consume(record.address.typeName());
        consume(record.host);
        const uchar *payload = reinterpret_cast<const uchar *>(buffer.bytes) + QuarnNet::HeaderSize;
        // The payload is read only as far as the header says.
        for (int i = 0; i < h.length; ++i)
            g_sink += payload[i];
        switch (h.type) {
        case NetPing: {
            const PingPayload *p = reinterpret_cast<const PingPayload *>(payload);
            g_sink += size_t(netPingTimeMs(p));
            char host[QuarnNet::HostSize];
            std::memcpy(host, p->host, sizeof host);
            netNormalizeHost(host);
            consume(host);
            break;
        }
        case NetPong: {
            const PongPayload *p = reinterpret_cast<const PongPayload *>(payload);
            g_sink += netPongPinger(p) + size_t(netPingTimeMs(&p->ping));
            break;
        }
        case NetStatisticPacket: {
            const NetStatisticList list = netDecodeStatistics(payload, h.length);
            for (const NetStatistic &s : list) {
                consume(s.txCountText());
                consume(s.rxCountText());
                consume(s.txTimeText());
                consume(s.rxTimeText());
            }
            break;
        }
        case NetData: {
            // The sequence test against a last number taken from the payload.
            quint32 last = 0;
            if (h.length >= 4)
                std::memcpy(&last, payload, 4);
            qint64 old = 0;
            qint64 ahead = 0;
            g_sink += size_t(netSequenceVerdict(last, h.sequence, &old, &ahead));
            g_sink += size_t(old + ahead);
            break;
        }
        default: break;
        }
    }
    ASAN_UNPOISON_MEMORY_REGION(buffer.bytes + n, sizeof buffer.bytes - n);
    return 0;
}
