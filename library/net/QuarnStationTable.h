#pragma once

// The stations a transport hears, in order of first contact, found by their
// station key and host name in one step and bounded in number: a flood of
// made-up stations costs neither a search through all of them per datagram
// nor memory without end.

#include "QuarnAddress.h"

#include <QHash>
#include <QList>

class QuarnStationTable {
public:
    explicit QuarnStationTable(int maxStations);
    ~QuarnStationTable();
    QuarnStationTable(const QuarnStationTable &) = delete;
    QuarnStationTable &operator=(const QuarnStationTable &) = delete;

    // The entry of the same station (kind, area, number and host), or null.
    AppLocation *find(const AppLocation &record) const;
    // Enters a copy of the record; null when the table is full.
    AppLocation *insert(const AppLocation &record);
    // Takes the entry out and frees it.
    void remove(AppLocation *entry);
    // Takes out and frees every entry for which `lost` is true; the removed
    // entries are appended to `removed` in table order.
    template <class Pred>
    void removeIf(Pred lost, QList<AppLocation> *removed);

    const QList<AppLocation *> &entries() const { return m_order; }
    QList<AppLocation> list() const;
    bool hasAddress(const QuarnAddress &address) const;
    int size() const { return m_order.size(); }
    int capacity() const { return m_max; }
    bool isFull() const { return m_order.size() >= m_max; }
    void clear();

private:
    struct Id {
        quint16 key;
        char host[sizeof(AppLocation::host)];
        bool operator==(const Id &o) const;
    };
    friend uint qHash(const Id &id, uint seed);
    static Id idOf(const AppLocation &a);

    QList<AppLocation *> m_order;
    QHash<Id, AppLocation *> m_index;
    int m_max;
};

template <class Pred>
void QuarnStationTable::removeIf(Pred lost, QList<AppLocation> *removed)
{
    // In place: the liveness check asks every second, and in most seconds
    // no station is lost, so nothing is allocated or written then.
    int kept = 0;
    for (int i = 0; i < m_order.size(); ++i) {
        AppLocation *e = m_order.at(i);
        if (lost(*e)) {
            removed->append(*e);
            m_index.remove(idOf(*e));
            delete e;
        } else {
            if (kept != i)
                m_order[kept] = e;
            ++kept;
        }
    }
    if (kept < m_order.size())
        m_order.erase(m_order.begin() + kept, m_order.end());
}
