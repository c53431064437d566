#pragma once

// The judgement record and the small records it is made of. These are the
// fixed layouts the results database, the LAN judgement messages and the
// judging sheet share, so this header stays light: the network code includes
// it for nothing but the bytes.

#include "WertungList.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// States of a judgement and of a start. Judgements, result rows and the LAN
// score messages use the same numbers.
// 1 and 3 are judgements in progress.
enum WertungState {
    StateAborted = 2, // "Abbruch"; not final
    StateFinal = 4,
    StateAttest = 5,  // medical certificate: a placeholder that excuses the starter
    StateAbsent = 6,  // "Fehlt": a placeholder
    StateWaiting = 7, // no judgement yet; never stored in a judgement
};

// A medical certificate or an absence: a judgement that holds no marks and
// only stands for the starter's start.
inline bool isPlaceholderState(int state) { return state == StateAttest || state == StateAbsent; }

// Hundredths of a point one X, W, S and O mark deducts, in that order.
inline constexpr int markWeight[4] = {20, 50, 100, 200};

// Mark 0..4 (X, W, S, O, P) of either form of a slot's marks; any other
// index gives 0.
template <typename Marks>
int markOf(const Marks &m, int index)
{
    switch (index) {
    case 0: return m.X;
    case 1: return m.W;
    case 2: return m.S;
    case 3: return m.O;
    case 4: return m.P;
    default: return 0;
    }
}

// The marks of one slot as the judging sheet counts them, with the slot's
// tactical entry inline. In memory only: a Wertung_t keeps the first five
// bytes per slot and moves count and points into its tactical entries.
struct MarkRecord {
    quint8 X = 0;       // 0.20 points each
    quint8 W = 0;       // wave marks, 0.50 points each
    quint8 S = 0;       // vertical-bar marks, 1.00 point each
    quint8 O = 0;       // 2.00 points each
    quint8 P = 0;       // printed by the judging sheet; not a deduction
    quint8 count = 0;   // tactical count; 0: no tactical entry
    quint16 points = 0; // tactical points, hundredths

    enum Field { FieldX, FieldW, FieldS, FieldO, FieldP, FieldCount, FieldPoints };

    void clear() { *this = MarkRecord(); }
    bool isEmpty() const { return *this == MarkRecord(); }
    bool operator==(const MarkRecord &o) const
    {
        return X == o.X && W == o.W && S == o.S && O == o.O && P == o.P && count == o.count && points == o.points;
    }
    bool operator!=(const MarkRecord &o) const { return !(*this == o); }

    // Sums the marks and the tactical points of another slot into this one
    // (each wrapping at its width); P and count stay.
    void add(const MarkRecord &o)
    {
        X = quint8(X + o.X);
        W = quint8(W + o.W);
        S = quint8(S + o.S);
        O = quint8(O + o.O);
        points = quint16(points + o.points);
    }

    // The field of a Field index; any other index gives 0.
    int get(int index) const;
    // The field as the judging sheet prints it: "+n" for the count, a points
    // text for the points, the number otherwise; 0 with suppressZero is empty.
    QString text(int index, bool suppressZero) const;
    // The execution deduction of the marks, hundredths of a point.
    int deduction() const { return X * markWeight[0] + W * markWeight[1] + S * markWeight[2] + O * markWeight[3]; }
};
static_assert(sizeof(MarkRecord) == 8, "MarkRecord is 8 bytes");
static_assert(offsetof(MarkRecord, points) == 6, "MarkRecord points at byte 6");

#pragma pack(push, 1)

// The times of a judgement, the columns of table "zeiten".
struct Zeiten_t {
    quint32 total = 0; // seconds
    quint8 u1 = 0;
    quint8 u2 = 0;
    quint8 u3 = 0;
    quint8 u4 = 0;
    quint8 u5 = 0;
    quint8 u6 = 0;

    bool isSet() const { return total || u1 || u2 || u3 || u4 || u5 || u6; }
    bool operator==(const Zeiten_t &o) const
    {
        return total == o.total && u1 == o.u1 && u2 == o.u2 && u3 == o.u3 && u4 == o.u4 && u5 == o.u5 && u6 == o.u6;
    }
    bool operator!=(const Zeiten_t &o) const { return !(*this == o); }
};

// One slot of a Wertung_t: the marks without the tactical entry.
struct WertungMarks_t {
    quint8 X;
    quint8 W;
    quint8 S;
    quint8 O;
    quint8 P;

    // Mark 0..4 (X, W, S, O, P); any other index gives 0.
    int get(int index) const { return markOf(*this, index); }
};

// One tactical entry of a judgement; not in use while count is 0.
struct TaktischWertung {
    qint32 points;   // hundredths (from a 16-bit value)
    quint8 exercise; // slot index of the exercise
    quint8 count;
    quint8 reserved[2];
};

// The fixed 372-byte form of one judgement, host byte order. Texts are
// UTF-8, NUL-terminated, at most 31 bytes.
struct Wertung_t {
    qint32 ID;     // row in table "wertung"; 0 or less: not stored
    qint32 WbID;   // starter
    qint32 WettID; // competition; 0: training
    qint32 Startnummer;
    qint32 timeStamp; // seconds since 1970-01-01 UTC
    qint32 State;     // WertungState
    qint32 Gericht;   // jury 1..3
    char Ansager[32];
    char Schreiber[32];
    char Obmann[32];
    qint32 AbzugSchw;          // difficulty deduction, hundredths
    qint32 AbzugAusf;          // execution deduction, hundredths
    WertungMarks_t Uebung[30]; // slots 1..30
    WertungMarks_t Anfang;     // slot 0
    WertungMarks_t Ende;       // slot 31
    TaktischWertung Taktisch[9];
    quint16 total; // total time, seconds
    quint8 u1;
    quint8 u2;
    quint8 u3;
    quint8 u4;
    quint8 u5;
    quint8 u6;

    // Slot 0..31 (Anfang, the exercises, Ende); null for any other index.
    WertungMarks_t *slot(int index);
    const WertungMarks_t *slot(int index) const;
};

#pragma pack(pop)

static_assert(sizeof(Zeiten_t) == 10, "Zeiten_t is 10 bytes");
static_assert(sizeof(WertungMarks_t) == 5, "a judgement slot is 5 bytes");
static_assert(sizeof(TaktischWertung) == 8, "TaktischWertung is 8 bytes");
static_assert(offsetof(TaktischWertung, exercise) == 4 && offsetof(TaktischWertung, count) == 5,
              "TaktischWertung layout");
static_assert(sizeof(Wertung_t) == 372, "Wertung_t is 372 bytes");
static_assert(offsetof(Wertung_t, WbID) == 4 && offsetof(Wertung_t, WettID) == 8 &&
                  offsetof(Wertung_t, Startnummer) == 12 && offsetof(Wertung_t, timeStamp) == 16 &&
                  offsetof(Wertung_t, State) == 20 && offsetof(Wertung_t, Gericht) == 24,
              "Wertung_t head");
static_assert(offsetof(Wertung_t, Ansager) == 28 && offsetof(Wertung_t, Schreiber) == 60 &&
                  offsetof(Wertung_t, Obmann) == 92,
              "Wertung_t names");
static_assert(offsetof(Wertung_t, AbzugSchw) == 124 && offsetof(Wertung_t, AbzugAusf) == 128, "Wertung_t deductions");
static_assert(offsetof(Wertung_t, Uebung) == 132 && offsetof(Wertung_t, Anfang) == 282 &&
                  offsetof(Wertung_t, Ende) == 287,
              "Wertung_t marks");
static_assert(offsetof(Wertung_t, Taktisch) == 292, "Wertung_t tactical entries");
static_assert(offsetof(Wertung_t, total) == 364 && offsetof(Wertung_t, u1) == 366 && offsetof(Wertung_t, u6) == 371,
              "Wertung_t times");

inline WertungMarks_t *Wertung_t::slot(int index)
{
    if (index == 0)
        return &Anfang;
    if (index == 31)
        return &Ende;
    if (index >= 1 && index <= 30)
        return &Uebung[index - 1];
    return nullptr;
}

inline const WertungMarks_t *Wertung_t::slot(int index) const { return const_cast<Wertung_t *>(this)->slot(index); }
