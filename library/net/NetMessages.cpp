#include "NetMessages.h"

#include "LumoTools.h"
#include "Wertung.h"

#include <QtEndian>

#include <cstring>

namespace {
// Big-endian is the wire order: on a big-endian host nothing turns, and a
// swap there and back is the same turn.
template <class T>
inline void be(T &v)
{
    v = qToBigEndian(v);
}
} // namespace

void netSwap(NetStarter &r)
{
    be(r.Startnummer);
    be(r.Punkte);
    be(r.Punkte2);
}

void netSwap(NetStarterLong &r)
{
    be(r.Startnummer);
    be(r.aufgestellt);
    be(r.reserved1);
    be(r.category);
}

void netSwap(NetStarter_t &r)
{
    for (NetSprotler_t &s : r.sportler)
        be(s.birthday);
    be(r.Startnummer);
    be(r.year);
}

void netSwap(Wettkampf_t &r) { be(r.year); }

void netSwap(FullWertung &r)
{
    be(r.AbzugSchw);
    be(r.AbzugAusf);
    be(r.Startnummer);
    for (NetTaktisch_t &t : r.taktisch)
        be(t.points);
}

void netSwap(NetWholeStarter_t &r) { be(r.Startnummer); }

void netSwap(NetUebungsWertung_t &r)
{
    be(r.AbzugSchw);
    be(r.AbzugAusf);
    be(r.taktPunkte);
    be(r.Startnummer);
}

void netSwap(NetStarterResponse_t &r)
{
    be(r.Prufsumme);
    be(r.ID);
}

void netSwap(NetErgebnis_t &r)
{
    be(r.Startnummer);
    be(r.result);
}

void netSwap(NetTrainingsHead_t &r)
{
    be(r.start);
    be(r.end);
    be(r.value);
    be(r.senderTime);
    be(r.area);
}

void netSwap(NetTrainingsSlot_t &r) { be(r.time); }

void netSwap(NetFactor_t &r)
{
    be(r.category);
    be(r.factor);
}

void netSwap(NetQuali_t &r)
{
    be(r.first);
    be(r.second);
}

void netSwap(NetRecord_t &r) { be(r.Startnummer); }

void netSwap(NetSiegerehrung_t &r)
{
    be(r.category);
    be(r.limit);
}

quint16 netPackBirthday(const QDate &date)
{
    if (!date.isValid())
        return 0;
    // The remainder keeps the sign of a year before the common era; only the
    // two digits of a plausible birth year travel.
    const int yy = ((date.year() % 100) + 100) % 100;
    return quint16((yy << 9) | ((date.month() - 1) << 5) | date.day());
}

QDate netUnpackBirthday(quint16 packed, int currentYear)
{
    const int day = packed & 31;
    const int month = ((packed >> 5) & 15) + 1;
    const int yy = packed >> 9;
    const int c = currentYear - 1900;
    int year = (c / 100) * 100 + yy + 1900;
    if (c % 100 < yy)
        year -= 100;
    return QDate(year, month, day);
}

void netCopyText(char *dst, int dstSize, const char *src, int srcSize)
{
    if (!dst || dstSize < 1)
        return;
    int n = 0;
    if (src && srcSize > 0) {
        int length = int(qstrnlen(src, uint(srcSize)));
        // Whether the sender cut the text is told by its own field: copied
        // into a larger one, a text cut inside a character no longer ends
        // at the last byte there, and the receiver would read the whole
        // field as Latin-1.
        const int utf8 = utf8TextLength(src, length, length >= srcSize - 1);
        if (utf8 >= 0)
            length = utf8;
        n = qMin(length, dstSize - 1);
        // Cut here as well: UTF-8 before the character that does not fit
        // whole; Latin-1 anywhere.
        if (utf8 >= 0)
            while (n > 0 && n < length && (uchar(src[n]) & 0xC0) == 0x80)
                --n;
    }
    if (n > 0)
        std::memcpy(dst, src, size_t(n));
    std::memset(dst + n, 0, size_t(dstSize - n));
}

void netWertungToWire(FullWertung &wire, const Wertung_t &w)
{
    std::memset(&wire, 0, sizeof wire);
    wire.AbzugSchw = quint32(w.AbzugSchw);
    wire.AbzugAusf = quint32(w.AbzugAusf);
    wire.Startnummer = quint16(w.Startnummer);
    wire.State = quint8(w.State);
    for (int i = 0; i < 9; ++i) {
        wire.taktisch[i].points = quint32(w.Taktisch[i].points);
        wire.taktisch[i].exercise = w.Taktisch[i].exercise;
        wire.taktisch[i].count = w.Taktisch[i].count;
    }
    static_assert(sizeof w.Uebung == sizeof wire.marks && sizeof w.Anfang == sizeof wire.Anfang, "mark slots");
    std::memcpy(wire.marks, w.Uebung, sizeof wire.marks);
    std::memcpy(wire.Anfang, &w.Anfang, sizeof wire.Anfang);
    std::memcpy(wire.Ende, &w.Ende, sizeof wire.Ende);
}

void netWertungFromWire(Wertung_t &w, const FullWertung &wire)
{
    std::memset(&w, 0, sizeof w);
    w.AbzugSchw = qint32(wire.AbzugSchw);
    w.AbzugAusf = qint32(wire.AbzugAusf);
    w.Startnummer = wire.Startnummer;
    w.State = wire.State;
    for (int i = 0; i < 9; ++i) {
        w.Taktisch[i].points = qint32(wire.taktisch[i].points);
        w.Taktisch[i].exercise = wire.taktisch[i].exercise;
        w.Taktisch[i].count = wire.taktisch[i].count;
    }
    std::memcpy(w.Uebung, wire.marks, sizeof wire.marks);
    std::memcpy(&w.Anfang, wire.Anfang, sizeof wire.Anfang);
    std::memcpy(&w.Ende, wire.Ende, sizeof wire.Ende);
}
