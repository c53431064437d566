#include "StatisticMonitor.h"

#include "QuarnNetStatistic.h"

#include <QDebug>
#include <QVector>

#include <algorithm>
#include <limits>

namespace {

// The judges of area 1 addressed all at once: the Chief's DATA to "every
// judge" is reported under this key.
constexpr quint32 kAllJudgesArea1 = 0x2100;
constexpr quint32 kJudgesArea1Location = 0x21;

// Counters of a history add up without wrapping: a busy link must not sum
// to zero and read as silent.
void addTo(quint16 &total, quint16 value)
{
    const uint sum = uint(total) + value;
    total = quint16(std::min<uint>(sum, std::numeric_limits<quint16>::max()));
}

int newState(const NetStatistic &sum, int current)
{
    const int heard = int(sum.rxCount) + int(sum.aliveCount);
    if (sum.dropCount > 0)
        return StatisticMonitor::StateAlert;
    if (sum.resendCount > 0)
        return heard == 0 ? StatisticMonitor::StateAlert : StatisticMonitor::StateWarn;
    if (heard > 0)
        return StatisticMonitor::StateOk;
    // Silence after a warning keeps the warning: an alert is not overwritten
    // by DEAD.
    return current == StatisticMonitor::StateOk ? int(StatisticMonitor::StateDead) : current;
}

} // namespace

StatisticMonitor::StatisticMonitor(QObject *parent) : QObject(parent)
{
    zeroRecord();
    connect(&m_timer, &QTimer::timeout, this, &StatisticMonitor::maintain);
    m_timer.start(MaintenanceMs);
}

StatisticMonitor::~StatisticMonitor() = default;

const NetStatistic &StatisticMonitor::zeroRecord()
{
    static const NetStatistic zero;
    return zero;
}

quint16 StatisticMonitor::stationKey(const QuarnAddress &address) { return address.key(); }

QString StatisticMonitor::keyName(uint key)
{
    const char *name = QuarnNetStatistic::typeName(key);
    return name ? QString::fromLatin1(name) : QString();
}

QString StatisticMonitor::stateText(int state, const QString &receiverName)
{
    switch (state) {
    case StateOk: return QStringLiteral("OK");
    case StateDead: return QStringLiteral("DEAD");
    case StateWarn: return QStringLiteral("<b><font color=\"red\">Rx WARN %1</font></b>").arg(receiverName);
    case StateAlert: return QStringLiteral("<b><font color=\"red\">Rx ALERT %1</font></b>").arg(receiverName);
    default: return QString::number(state);
    }
}

NetStatistic StatisticMonitor::sumOf(uint linkKey) const
{
    const auto it = m_links.constFind(linkKey);
    return it == m_links.constEnd() ? zeroRecord() : sumOf(*it);
}

NetStatistic StatisticMonitor::sumOf(const Link &link)
{
    NetStatistic sum;
    for (int i = 0; i < link.historySize; ++i) {
        const NetStatistic &r = link.history[size_t(i)];
        addTo(sum.txCount, r.txCount);
        addTo(sum.resendCount, r.resendCount);
        addTo(sum.dropCount, r.dropCount);
        addTo(sum.rxCount, r.rxCount);
        addTo(sum.rxTwice, r.rxTwice);
        addTo(sum.aliveCount, r.aliveCount);
    }
    return sum;
}

int StatisticMonitor::alertState(uint linkKey) const
{
    const auto it = m_links.constFind(linkKey);
    return it == m_links.constEnd() ? -1 : it->alertState;
}

void StatisticMonitor::updateStatistic(const NetStatisticList &list, const QuarnAddress &from)
{
    const quint16 sender = stationKey(from);
    if (sender == 0)
        return;
    book(list, sender);
}

void StatisticMonitor::book(const NetStatisticList &list, quint16 sender)
{
    int broadcast = -1;
    for (int i = 0; i < list.size(); ++i) {
        const NetStatistic &r = list.at(i);
        if (r.key == 0)
            continue;
        if (r.key > 0xFFFF) {
            // Station keys are 16 bits; anything wider comes from a broken
            // or foreign sender and would corrupt the link key.
            qDebug("StatisticMonitor: key 0x%X from %s dropped", r.key, qPrintable(keyName(sender)));
            continue;
        }
        if (r.key == kAllJudgesArea1) {
            if (broadcast < 0)
                broadcast = i;
            continue;
        }
        const quint16 peer = quint16(r.key);
        if (Link *tx = linkFor(linkKey(sender, peer))) {
            tx->bookedBySender = true;
            NetStatistic &head = tx->history.front();
            addTo(head.txCount, r.txCount);
            addTo(head.resendCount, r.resendCount);
            addTo(head.dropCount, r.dropCount);
        }
        if (Link *rx = linkFor(linkKey(peer, sender))) {
            rx->bookedByReceiver = true;
            NetStatistic &head = rx->history.front();
            addTo(head.rxCount, r.rxCount);
            addTo(head.rxTwice, r.rxTwice);
            addTo(head.aliveCount, r.aliveCount);
        }
    }

    if (broadcast < 0)
        return;
    // What the sender sent to all judges of area 1 counts towards every
    // judge of area 1 that the report names.
    NetStatisticList expanded;
    for (int i = 0; i < list.size(); ++i) {
        const quint32 key = list.at(i).key;
        if (i == broadcast || key > 0xFFFF || key == kAllJudgesArea1 || (key >> 8) != kJudgesArea1Location)
            continue;
        NetStatistic copy = list.at(broadcast);
        copy.key = key;
        expanded.append(copy);
    }
    if (!expanded.isEmpty())
        book(expanded, sender);
}

StatisticMonitor::Link *StatisticMonitor::linkFor(quint32 key)
{
    auto it = m_links.find(key);
    if (it == m_links.end()) {
        makeRoom();
        Link link;
        link.history.front() = zeroRecord();
        it = m_links.insert(key, link);
    }
    it->lastRound = m_round;
    it->lastUse = ++m_bookings;
    m_booked.insert(key);
    return &it.value();
}

void StatisticMonitor::forget(QHash<quint32, Link>::iterator it)
{
    if (it->ratedUnshown)
        --m_ratedUnshown;
    m_booked.remove(it.key());
    m_links.erase(it);
}

void StatisticMonitor::makeRoom()
{
    if (m_links.size() < MaxLinks)
        return;
    // Links that only one end reports go first, then those no report has
    // named for the longest time: a real link is named by both of its
    // stations every minute, a made-up one by the single report that made
    // it up, so a flood of made-up stations pushes out only its own links.
    // An eighth of the table goes at once, so a flood of new links does not
    // search the whole table for each of them.
    QVector<QPair<quint64, quint32>> byUse;
    byUse.reserve(m_links.size());
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
        const bool bothEnds = it->bookedBySender && it->bookedByReceiver;
        byUse.append(qMakePair(it->lastUse | (quint64(bothEnds) << 63), it.key()));
    }
    const int drop = qMax(1, MaxLinks / 8);
    std::nth_element(byUse.begin(), byUse.begin() + (drop - 1), byUse.end());
    for (int i = 0; i < drop; ++i)
        forget(m_links.find(byUse.at(i).second));
    if (!m_fullLogged) {
        qWarning("StatisticMonitor: link table full (%d links), forgetting the %d oldest", MaxLinks, drop);
        m_fullLogged = true;
    }
}

void StatisticMonitor::maintain()
{
    for (auto it = m_links.begin(); it != m_links.end();) {
        Link &link = it.value();
        const int next = newState(sumOf(link), link.alertState);
        if (next != link.alertState) {
            qDebug("alertState changed %d --> %d", link.alertState, next);
            if (next > link.alertState)
                qDebug("need to alert");
            link.alertState = next;
            if (!link.ratedUnshown) {
                link.ratedUnshown = true;
                ++m_ratedUnshown;
                m_rated.enqueue(it.key());
            }
        }
        if (m_round - link.lastRound >= quint64(ExpireRounds)) {
            qDebug("link %s --> %s expired", qPrintable(keyName(it.key() >> 16)),
                   qPrintable(keyName(it.key() & 0xFFFF)));
            const auto gone = it++;
            forget(gone);
            continue;
        }
        // A fresh zero record in front; the oldest beyond the fifth drops out.
        const int kept = qMin(link.historySize, HistoryLength - 1);
        std::move_backward(link.history.begin(), link.history.begin() + kept, link.history.begin() + kept + 1);
        link.history.front() = zeroRecord();
        link.historySize = kept + 1;
        ++it;
    }
    // Entries of links that were shown or forgotten meanwhile are dropped
    // before the queue outgrows the table.
    if (m_rated.size() > 2 * m_ratedUnshown + 64) {
        QQueue<quint32> waiting;
        QSet<quint32> seen;
        for (quint32 key : qAsConst(m_rated)) {
            const auto it = m_links.constFind(key);
            if (it != m_links.constEnd() && it->ratedUnshown && !seen.contains(key)) {
                seen.insert(key);
                waiting.enqueue(key);
            }
        }
        m_rated.swap(waiting);
    }
    ++m_round;
    m_fullLogged = false;
}

QString StatisticMonitor::dump() const { return summary(m_links.keys()); }

QString StatisticMonitor::dumpChanged()
{
    QList<quint32> keys = m_booked.values();
    m_booked.clear();
    for (quint32 key : qAsConst(keys)) {
        const auto it = m_links.find(key);
        if (it != m_links.end() && it->ratedUnshown) {
            it->ratedUnshown = false;
            --m_ratedUnshown;
        }
    }
    int rated = 0;
    while (rated < RatedPerSummary && !m_rated.isEmpty()) {
        const quint32 key = m_rated.dequeue();
        const auto it = m_links.find(key);
        if (it == m_links.end() || !it->ratedUnshown)
            continue;
        it->ratedUnshown = false;
        --m_ratedUnshown;
        keys.append(key);
        ++rated;
    }
    if (keys.isEmpty())
        return QString();
    return summary(keys);
}

QString StatisticMonitor::summary(const QList<quint32> &links) const
{
    QList<quint32> keys = links;
    // A fixed order keeps the summaries of successive reports comparable.
    std::sort(keys.begin(), keys.end());

    QString text = QStringLiteral("<p>StatisticMonitor::dump()<br>");
    for (quint32 key : qAsConst(keys)) {
        const auto it = m_links.constFind(key);
        if (it == m_links.constEnd())
            continue;
        const NetStatistic sum = sumOf(*it);
        const QString receiver = keyName(key & 0xFFFF);
        text += QStringLiteral("<b>") + keyName(key >> 16) + QStringLiteral(" --> ") + receiver;
        // Each text function returns its own buffer; take them one at a time.
        const QString tx = QString::fromLatin1(sum.txCountText());
        const QString rx = QString::fromLatin1(sum.rxCountText());
        text += QStringLiteral("&nbsp;&nbsp;Tx:</b>%1 &nbsp;&nbsp;&nbsp; <b>Rx:</b> %2 ").arg(tx, rx);
        text += stateText(it->alertState, receiver);
        text += QStringLiteral("<br>");
    }
    return text;
}
