#pragma once

// The starter records a judging sheet sends (next starter, full starter),
// gathered from its starter record, its header and its athletes; the
// encoders of NetCodec.h put them on the wire.

#include "NetMessages.h"

#include <optional>

class Wertungsbogen;

// The next starter of the sheet, in host order; nothing for a sheet
// without a starter.
std::optional<NetStarterLong> nextStarterRecord(Wertungsbogen &sheet);

// The full starter of the sheet, in host order, ooc marking it out of
// competition; nothing for a sheet without a starter. Writes the debug
// lines of the header and of an absent or excused starter.
std::optional<NetStarter_t> fullStarterRecord(Wertungsbogen &sheet, bool ooc);
