/*
 * Owns every entry: the list keeps first-contact order and the hash reaches an entry by key and
 * all host bytes, and insert, remove, removeIf and clear change both together.
 */
#include "QuarnStationTable.h"

#include <cstring>

bool QuarnStationTable::Id::operator==(const Id &o) const
{
    return key == o.key && std::memcmp(host, o.host, sizeof host) == 0;
}

// Mixes the key into the seed and hashes the host bytes, matching operator==, which compares
// exactly these.
uint qHash(const QuarnStationTable::Id &id, uint seed) { return qHashBits(id.host, sizeof id.host, seed ^ id.key); }

// A maximum below 1 becomes 1, so the table can always take one station.
QuarnStationTable::QuarnStationTable(int maxStations) : m_max(qMax(1, maxStations)) {}

QuarnStationTable::~QuarnStationTable() { clear(); }

QuarnStationTable::Id QuarnStationTable::idOf(const AppLocation &a)
{
    Id id;
    id.key = a.address.key();
    // Host names are stored with zeros after the NUL, so all 60 bytes compare.
    std::memcpy(id.host, a.host, sizeof id.host);
    return id;
}

AppLocation *QuarnStationTable::find(const AppLocation &record) const { return m_index.value(idOf(record), nullptr); }

AppLocation *QuarnStationTable::insert(const AppLocation &record)
{
    if (isFull())
        return nullptr;
    AppLocation *copy = new AppLocation(record);
    m_order.append(copy);
    m_index.insert(idOf(record), copy);
    return copy;
}

void QuarnStationTable::remove(AppLocation *entry)
{
    // A null pointer, or one not in the list, is ignored, so the hash is never touched for an
    // entry the table does not hold.
    if (!entry || !m_order.removeOne(entry))
        return;
    m_index.remove(idOf(*entry));
    delete entry;
}

QList<AppLocation> QuarnStationTable::list() const
{
    QList<AppLocation> list;
    list.reserve(m_order.size());
    for (const AppLocation *a : m_order)
        list.append(*a);
    return list;
}

bool QuarnStationTable::hasAddress(const QuarnAddress &address) const
{
    for (const AppLocation *a : m_order)
        if (a->address == address)
            return true;
    return false;
}

void QuarnStationTable::clear()
{
    m_index.clear();
    qDeleteAll(m_order);
    m_order.clear();
}
