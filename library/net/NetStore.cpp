#include "NetStore.h"

#include "FixedText.h"
#include "LumoClock.h"
#include "QuarnProtocol.h"
#include "ReglementDB.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Room the factors and category names are made for: every category code.
constexpr int CategoryRoom = 47;
// Result lists closer together than this count as one burst.
constexpr qint64 BurstGapMs = 2000;
// From this list of a burst on, nobody is asked for starters.
constexpr int BurstLimit = 20;
// A final result, a medical certificate or an absence; every other state is
// still open (in progress, aborted or waiting).
bool hasResult(int state) { return state == StateFinal || state == StateAttest || state == StateAbsent; }

int clampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}
} // namespace

NetStore::NetStore(QuarnProtocol *protocol, const LumoClock *clock)
    : QObject(nullptr), m_protocol(protocol), m_clock(LumoClock::orSystem(clock))
{
    m_store.factors.reserve(CategoryRoom);
    m_names.reserve(CategoryRoom);
    if (!protocol)
        return;
    connect(protocol, &QuarnProtocol::AnzeigeWertungReceived, this, &NetStore::AnzeigeWertungReceived);
    connect(protocol, &QuarnProtocol::NextStarterReceived, this, &NetStore::NextStarterReceived);
    connect(protocol, &QuarnProtocol::RequestedStarterReceived, this, &NetStore::NextStarterReceived);
    connect(protocol, &QuarnProtocol::ErgebnisListReceived, this, &NetStore::ErgebnisListReceived);
    connect(protocol, &QuarnProtocol::FactorListReceived, this, &NetStore::FactorListReceived);
}

NetStore::~NetStore() = default;

// --- received messages -------------------------------------------------------

void NetStore::NextStarterReceived(const NetStarterLong *s, const QuarnAddress &)
{
    if (!s || s->Startnummer == QuarnMsg::NoStarter)
        return;
    ACStartResult row;
    row.startnummer = s->Startnummer;
    row.aufgestellt = int(s->aufgestellt);
    row.name = fixedText(s->WbName);
    row.clubs = QStringList{fixedText(s->Vereine)};
    row.federations = QStringList{fixedText(s->Verband)};
    row.nations = QStringList{fixedText(s->Nation)};
    row.state = isPlaceholderState(s->State) ? int(s->State) : int(StateWaiting);

    // Only a chief judge's station of this generation sends a whole code;
    // older ones leave the category empty.
    if ((s->category & 0xFF) != 0) {
        qDebug("valid combined Diszi ==> valid Obman version");
        row.category = int(s->category);
        const auto known = m_names.constFind(row.category);
        if (known != m_names.constEnd()) {
            row.categoryName = *known;
        } else {
            const QString name = fixedText(s->Kategorie);
            if (!name.isEmpty()) {
                row.categoryName = name;
                qDebug().noquote() << "new Diszi:" << row.category << name;
                m_names.insert(row.category, name);
                m_nameOrder.append(row.category);
            }
        }
    }

    int i = indexOf(row.startnummer);
    if (i < 0) {
        i = m_store.rows.size();
        m_store.rows.append(row);
    } else {
        // Announced again: waiting again, but its last result stays shown
        // until the next result list says otherwise.
        const ACStartResult &old = m_store.rows.at(i);
        row.outOfCompetition = old.outOfCompetition;
        row.place = old.place;
        row.result = old.result;
        m_store.rows[i] = row;
    }
    m_store.rows.at(i).dump();
}

void NetStore::AnzeigeWertungReceived(const NetStarter *s, const QuarnAddress &)
{
    if (!s)
        return;
    const int i = indexOf(s->Startnummer);
    if (i < 0)
        return;
    ACStartResult &row = m_store.rows[i];
    switch (s->State) {
    case StateAttest:
    case StateAbsent: row.state = s->State; break;
    case StateFinal:
        row.state = StateFinal;
        row.result = s->Punkte;
        break;
    default: break;
    }
}

void NetStore::ErgebnisListReceived(StartErgebnisList &list, const QuarnAddress &from)
{
    StarterRequestList unknown;
    QSet<int> asked;
    int category = 0;
    list.cursor = 0;
    while (const StartErgebnisList_t *e = list.getNext()) {
        // Group heads carry no starter.
        if (e->Startnummer <= 0)
            continue;
        const int i = indexOf(e->Startnummer);
        if (i < 0) {
            if (!asked.contains(e->Startnummer)) {
                asked.insert(e->Startnummer);
                unknown.append(e->Startnummer);
            }
            continue;
        }
        ACStartResult &row = m_store.rows[i];
        category = row.category;
        row.outOfCompetition = e->OOC != 0;
        switch (e->result) {
        case ResultAbsent:
            row.state = StateAbsent;
            row.place = e->place;
            break;
        case ResultAttest:
            row.state = StateAttest;
            row.place = e->place;
            break;
        case ResultNotFinal: row.state = StateWaiting; break;
        default:
            row.state = StateFinal;
            row.result = e->result;
            row.place = e->place;
            break;
        }
    }

    // A station that floods result lists is not flooded back with requests.
    const qint64 now = m_clock->monotonicMs();
    if (!m_haveList || now - m_lastListMs > BurstGapMs)
        m_burstCount = 1;
    else
        ++m_burstCount;
    m_lastListMs = now;
    m_haveList = true;

    if (!unknown.isEmpty() && m_burstCount < BurstLimit) {
        qDebug("%d starter to request..", int(unknown.size()));
        if (m_protocol)
            m_protocol->sendStarterRequest(unknown, &from);
    }

    QString title;
    ACStartResultlist scratch;
    if (getDisziList(title, scratch, category, 0, false))
        emit disziFinished(title);
}

void NetStore::FactorListReceived(FactorList &list, const QuarnAddress &)
{
    m_store.factors.clear();
    for (const DisziFactor &f : qAsConst(list))
        m_store.factors.insert(f.category, f.factor);
}

// --- factors -------------------------------------------------------------------

double NetStore::getFactor(int category) const
{
    const double f = m_store.factors.value(category, 1.0);
    qDebug("NetStore::getFactor(%d) --> %5.3f", category, f);
    return f;
}

int NetStore::applyFactor(int points, int category) const
{
    const double factor = getFactor(category);
    // Factors travel in thousandths. As a whole number of thousandths the
    // product is exact in 64 bits, so a half is really a half and goes to
    // the even neighbour; 1.001 as a double would turn 1501.5 into 1501.
    const double milli = factor * 1000.0;
    const double wholeMilli = std::nearbyint(milli);
    if (std::fabs(milli - wholeMilli) < 1e-6 && std::fabs(wholeMilli) <= double(INT_MAX)) {
        const qint64 product = qint64(points) * qint64(wholeMilli);
        qint64 q = product / 1000;
        qint64 r = product % 1000;
        if (r < 0) { // floor division
            q -= 1;
            r += 1000;
        }
        if (r > 500 || (r == 500 && (q & 1)))
            ++q;
        return int(qBound(qint64(INT_MIN), q, qint64(INT_MAX)));
    }
    // Any other factor: the double product, rounded in the default mode
    // (halves to even).
    return clampToInt(std::nearbyint(double(points) * factor));
}

bool NetStore::hasFactors() const { return !m_store.factors.isEmpty(); }

// --- lookups -------------------------------------------------------------------

int NetStore::indexOf(int startNumber) const
{
    for (int i = 0; i < m_store.rows.size(); ++i)
        if (m_store.rows.at(i).startnummer == startNumber)
            return i;
    return -1;
}

bool NetStore::isOOC(int startNumber) const
{
    const int i = indexOf(startNumber);
    return i >= 0 && m_store.rows.at(i).outOfCompetition;
}

QString NetStore::disziName(int category) const
{
    if (category == -1)
        return QStringLiteral("all");
    // A rule book that lacks the code (another year's, or another
    // language's) does not blank the titles: the name the next-starter
    // messages carried stands in.
    if (reglement) {
        const QString name = reglement->getCategoryName(category);
        if (!name.isEmpty())
            return name;
    }
    return m_names.value(category);
}

// --- lists for the pages -------------------------------------------------------

void NetStore::getStarters(ACStartResultlist &list, int area) const
{
    list.rows.clear();
    for (const ACStartResult &row : m_store.rows)
        if (area < 1 || row.area() == area)
            list.rows.append(row);
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const ACStartResult &a, const ACStartResult &b) { return a.startnummer < b.startnummer; });
}

bool NetStore::getDisziList(QString &title, ACStartResultlist &list, int category, int area, bool judgedOnly) const
{
    list.rows.clear();
    title = disziName(category);
    bool open = false;
    for (const ACStartResult &row : m_store.rows) {
        if (area > 0 && row.area() != area)
            continue;
        if (category != -1 && row.category != category)
            continue;
        if (hasResult(row.state)) {
            list.rows.append(row);
        } else {
            open = true;
            if (!judgedOnly)
                list.rows.append(row);
        }
    }
    list.sortAndRank();
    return !open;
}

bool NetStore::nextDiszi(QString &title, ACStartResultlist &list, unsigned area, bool judgedOnly)
{
    title.clear();
    list.rows.clear();
    if (area > 3 || m_nameOrder.isEmpty())
        return false;
    const int count = m_nameOrder.size();
    int &index = m_pageIndex[area];
    const int start = index;
    bool complete = false;
    do {
        index = (index + 1) % count;
        complete = getDisziList(title, list, m_nameOrder.at(index), int(area), judgedOnly);
        if (!list.rows.isEmpty())
            break;
    } while (index != start);
    return complete;
}

bool NetStore::getFactorList(QString &title, ACStartResultlist &list, bool judgedOnly) const
{
    const bool complete = getDisziList(title, list, -1, 0, judgedOnly);
    for (ACStartResult &row : list.rows) {
        row.result = applyFactor(row.result, row.category);
        row.category = 0;
    }
    list.sortAndRank();
    title = listTitle(-1, true);
    return complete;
}

QString NetStore::listTitle(int category, bool factors) const
{
    return factors ? tr("Ergebnis mit Faktoren") : disziName(category);
}
