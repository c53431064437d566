#pragma once

#include <QtGlobal>

#include <cstddef>
#include <type_traits>

// The fixed record of one entry (one judging sheet), 416 bytes in host byte
// order. The entry-list hooks carry it, the results database and the judging
// sheet work on it and the LAN starter messages are built from it, so its
// layout is fixed byte by byte. Texts are NUL-terminated UTF-8 (FixedText.h
// reads and writes them).
struct Starter_t {
    qint32 ID;            // row ID in table "starter"; 0 new
    qint32 Verein;        // club ID; negative: a combined club (SG)
    char WbName[64];      // sheet name: the team record's name
    qint32 s[6];          // athlete IDs of the riders s0..s5; 0 empty
    qint32 Prufsumme;     // checksum of the figure codes; 0 not given
    qint32 PbDatum;       // date of the best performance, noon seconds; 0 none
    char PbOrt[32];       // place of the best performance
    qint32 gender;        // 1 m, 2 w
    qint32 Diszi;         // discipline 1..7
    qint32 AK;            // age class 1..7
    quint16 Bestleistung; // best performance, hundredths
    quint16 aufgestellt;  // declared points, hundredths
    char u[30][8];        // figure codes u0..u29, at most 7 bytes each
    quint8 reserved[16];  // zero; the judging sheet's checks keep their bits here
    qint32 Startnummer;   // start number
    qint32 teamID;        // row ID in table "Teams"; 0 none
};

static_assert(sizeof(Starter_t) == 416, "Starter_t must stay 416 bytes");
static_assert(std::is_standard_layout<Starter_t>::value && std::is_trivially_copyable<Starter_t>::value,
              "Starter_t must stay a plain record");
static_assert(offsetof(Starter_t, ID) == 0, "Starter_t layout");
static_assert(offsetof(Starter_t, Verein) == 4, "Starter_t layout");
static_assert(offsetof(Starter_t, WbName) == 8, "Starter_t layout");
static_assert(offsetof(Starter_t, s) == 72, "Starter_t layout");
static_assert(offsetof(Starter_t, Prufsumme) == 96, "Starter_t layout");
static_assert(offsetof(Starter_t, PbDatum) == 100, "Starter_t layout");
static_assert(offsetof(Starter_t, PbOrt) == 104, "Starter_t layout");
static_assert(offsetof(Starter_t, gender) == 136, "Starter_t layout");
static_assert(offsetof(Starter_t, Diszi) == 140, "Starter_t layout");
static_assert(offsetof(Starter_t, AK) == 144, "Starter_t layout");
static_assert(offsetof(Starter_t, Bestleistung) == 148, "Starter_t layout");
static_assert(offsetof(Starter_t, aufgestellt) == 150, "Starter_t layout");
static_assert(offsetof(Starter_t, u) == 152, "Starter_t layout");
static_assert(offsetof(Starter_t, reserved) == 392, "Starter_t layout");
static_assert(offsetof(Starter_t, Startnummer) == 408, "Starter_t layout");
static_assert(offsetof(Starter_t, teamID) == 412, "Starter_t layout");
