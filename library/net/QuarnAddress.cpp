#include "QuarnAddress.h"

#include <cstdio>
#include <cstring>

namespace {
const char *const kKindNames[] = {"Spaeher",   "Chief",           "Jury",      "Buero", "Anzeige", "Punktblick",
                                  "Ausbilder", "TrainingsZeiten", "Timekeeper"};
}

const char *QuarnAddress::kindName(int kind)
{
    if (unsigned(kind) > 8)
        return "UNKNOWN";
    return kKindNames[kind];
}

const char *QuarnAddress::typeName() const
{
    // Per thread, so a log line written on the heartbeat thread cannot
    // garble one being formed on the main thread.
    static thread_local char buffer[48];
    if (unsigned(kind) > 8)
        return "UNKNOWN";
    if (kind == Jury || kind == TrainingsZeiten)
        std::snprintf(buffer, sizeof buffer, "%s_%d", kKindNames[kind], number);
    else
        std::snprintf(buffer, sizeof buffer, "%s", kKindNames[kind]);
    return buffer;
}

bool AppLocation::sameStation(const AppLocation &o) const
{
    return address == o.address && std::memcmp(host, o.host, sizeof host) == 0;
}
