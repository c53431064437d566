#pragma once

#include "LumoPtrList.h"

// The judgement record; the results library defines it.
struct Wertung_t;

// The judgement list: record pointers with a read cursor and an owns flag.
// Code that only passes it on (by reference) needs nothing but this header;
// code that constructs or destroys one needs the full Wertung_t.
class WertungList : public LumoPtrList<Wertung_t> {
public:
    using LumoPtrList<Wertung_t>::LumoPtrList;
};
