#pragma once

#include "LumoPtrList.h"

// The judgement record; the results library defines it in "Wertung.h".
struct Wertung_t;

// The judgement list: record pointers with a read cursor and an owns flag.
// A function that fills one clears it first and then sets ownsElements, so
// the list frees the records it was given (clear() and the destructor).
//
// Code that only passes a list on (by reference) needs nothing but this
// header; code that constructs, clears or destroys one includes "Wertung.h",
// which completes the record. Freeing through an incomplete Wertung_t is a
// compile error, never a skipped destructor.
class WertungList : public LumoPtrList<Wertung_t> {
public:
    using LumoPtrList<Wertung_t>::LumoPtrList;
};
