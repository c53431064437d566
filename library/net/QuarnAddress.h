#pragma once

#include <QtGlobal>
#include <QMetaType>
#include <ctime>

// Program kinds of the scoring network. The numbers are on the wire.
enum AppKind {
    Spaeher = 0,
    Chief = 1,
    Jury = 2,
    Buero = 3,
    Anzeige = 4,
    Punktblick = 5,
    Ausbilder = 6,
    TrainingsZeiten = 7,
    Timekeeper = 8
};

// Address of a station: kind, riding area and number (judge or station
// number, 0 = none or "any"). On the wire: location byte and number byte.
struct QuarnAddress {
    int kind = 0;
    quint8 Flaeche = 0;
    quint8 number = 0;

    QuarnAddress() = default;
    QuarnAddress(int k, int flaeche, int nr) : kind(k), Flaeche(quint8(flaeche)), number(quint8(nr)) {}

    // (kind & 15) << 4 | Flaeche; the area is not masked, so only areas
    // 0..15 give a well-formed byte.
    quint8 location() const { return quint8(((kind & 15) << 4) | Flaeche); }
    // Station key of the traffic statistics: location << 8 | number.
    quint16 key() const { return quint16((location() << 8) | number); }

    static QuarnAddress fromWire(quint8 location, quint8 number)
    {
        return QuarnAddress(location >> 4, location & 15, number);
    }

    // Kind name; kinds 2 and 7 get "_<number>". The text lives in a buffer
    // (per thread) that the next call overwrites.
    const char *typeName() const;
    static const char *kindName(int kind);

    bool operator==(const QuarnAddress &o) const
    {
        return kind == o.kind && Flaeche == o.Flaeche && number == o.number;
    }
    bool operator!=(const QuarnAddress &o) const { return !(*this == o); }
};

// One entry of the transport's station table, copied by value.
struct AppLocation {
    QuarnAddress address;
    char host[60] = {};       // NUL-terminated, bytes after the NUL are 0
    time_t heard = 0;         // last PING/PONG/ACK/unknown packet
    time_t dataHeard = 0;     // creation or last DATA packet
    quint32 lastCounter = 0;  // transmit counter of that packet
    quint32 lastSequence = 0; // last DATA sequence seen (0 = none)
    // A PING came after that DATA: the station may have started again and
    // numbers afresh (kept apart from lastSequence, so that a late copy of
    // that DATA is still known as one).
    bool pingSinceData = false;

    // Same kind, area, number and host name.
    bool sameStation(const AppLocation &o) const;
};

Q_DECLARE_METATYPE(QuarnAddress)
Q_DECLARE_METATYPE(AppLocation)
