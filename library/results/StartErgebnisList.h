#pragma once

// The ranked results of one competition as the results query writes them and
// the LAN result-list message carries them. A fixed layout shared with the
// other stations of the network: keep this header light.

#include "LumoPtrList.h"

#include <QtGlobal>

#include <cstddef>

// Result codes in a result field; any other value is hundredths of a point.
enum ResultCode {
    ResultNotFinal = -100000, // no final judgement
    ResultAbsent = -99999,    // "Fehlt" (state 6)
    ResultAttest = -99998,    // medical certificate (state 5)
};

#pragma pack(push, 1)

// One row, 144 bytes, host byte order. A group-head entry is all zero except
// category and stands before the rows of its category.
struct StartErgebnisList_t {
    qint32 Startnummer; // 0 in a group-head entry
    qint32 place;       // within the category; 0 until ranked
    qint32 aufgestellt; // given points, hundredths
    qint32 Bestleistung;
    qint32 result;   // hundredths or a ResultCode
    qint32 meanAusf; // mean execution deduction, hundredths
    qint32 category; // category code
    qint32 WbID;
    qint32 timeStamp; // newest counted judgement, seconds since 1970 UTC
    quint32 Prufsumme;
    char WbName[32];
    char Verein[32];
    char Verband[32];
    char Nation[4];
    quint8 OOC; // 1: out of competition
    quint8 reserved[3];
};

#pragma pack(pop)

static_assert(sizeof(StartErgebnisList_t) == 144, "StartErgebnisList_t is 144 bytes");
static_assert(offsetof(StartErgebnisList_t, place) == 4 && offsetof(StartErgebnisList_t, aufgestellt) == 8 &&
                  offsetof(StartErgebnisList_t, Bestleistung) == 12 && offsetof(StartErgebnisList_t, result) == 16 &&
                  offsetof(StartErgebnisList_t, meanAusf) == 20 && offsetof(StartErgebnisList_t, category) == 24 &&
                  offsetof(StartErgebnisList_t, WbID) == 28 && offsetof(StartErgebnisList_t, timeStamp) == 32 &&
                  offsetof(StartErgebnisList_t, Prufsumme) == 36,
              "StartErgebnisList_t numbers");
static_assert(offsetof(StartErgebnisList_t, WbName) == 40 && offsetof(StartErgebnisList_t, Verein) == 72 &&
                  offsetof(StartErgebnisList_t, Verband) == 104 && offsetof(StartErgebnisList_t, Nation) == 136 &&
                  offsetof(StartErgebnisList_t, OOC) == 140,
              "StartErgebnisList_t texts");

// The result list: record pointers with a read cursor and an owns flag (set
// by whoever fills it with records of its own). Readers walk it with
// getFirst()/getNext() and stop at the end or at the first empty pointer.
class StartErgebnisList : public LumoPtrList<StartErgebnisList_t> {
public:
    using LumoPtrList<StartErgebnisList_t>::LumoPtrList;
};
