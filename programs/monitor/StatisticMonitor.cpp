#include "StatisticMonitor.h"

#include "QuarnNetStatistic.h"

#include <QDebug>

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
    NetStatistic sum;
    const auto it = m_links.constFind(linkKey);
    if (it == m_links.constEnd())
        return zeroRecord();
    for (const NetStatistic &r : it->history) {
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
            NetStatistic &head = tx->history.first();
            addTo(head.txCount, r.txCount);
            addTo(head.resendCount, r.resendCount);
            addTo(head.dropCount, r.dropCount);
        }
        if (Link *rx = linkFor(linkKey(peer, sender))) {
            NetStatistic &head = rx->history.first();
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
        link.history.append(zeroRecord());
        it = m_links.insert(key, link);
    }
    it->lastRound = m_round;
    it->lastUse = ++m_bookings;
    m_changed.insert(key);
    return &it.value();
}

void StatisticMonitor::makeRoom()
{
    if (m_links.size() < MaxLinks)
        return;
    // The links no report has named for the longest time go first: real
    // links are named every minute, made-up ones once. An eighth of the
    // table goes at once, so a flood of new links does not search the whole
    // table for each of them.
    QVector<QPair<quint64, quint32>> byUse;
    byUse.reserve(m_links.size());
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it)
        byUse.append(qMakePair(it->lastUse, it.key()));
    const int drop = qMax(1, MaxLinks / 8);
    std::nth_element(byUse.begin(), byUse.begin() + (drop - 1), byUse.end());
    for (int i = 0; i < drop; ++i) {
        m_links.remove(byUse.at(i).second);
        m_changed.remove(byUse.at(i).second);
    }
    if (!m_fullLogged) {
        qWarning("StatisticMonitor: link table full (%d links), forgetting the %d oldest", MaxLinks, drop);
        m_fullLogged = true;
    }
}

void StatisticMonitor::maintain()
{
    for (auto it = m_links.begin(); it != m_links.end();) {
        Link &link = it.value();
        const int next = newState(sumOf(it.key()), link.alertState);
        if (next != link.alertState) {
            qDebug("alertState changed %d --> %d", link.alertState, next);
            if (next > link.alertState)
                qDebug("need to alert");
            link.alertState = next;
            m_changed.insert(it.key());
        }
        if (m_round - link.lastRound >= quint64(ExpireRounds)) {
            qDebug("link %s --> %s expired", qPrintable(keyName(it.key() >> 16)),
                   qPrintable(keyName(it.key() & 0xFFFF)));
            m_changed.remove(it.key());
            it = m_links.erase(it);
            continue;
        }
        link.history.prepend(zeroRecord());
        while (link.history.size() > HistoryLength)
            link.history.removeLast();
        ++it;
    }
    ++m_round;
    m_fullLogged = false;
}

QString StatisticMonitor::dump() const { return summary(m_links.keys()); }

QString StatisticMonitor::dumpChanged()
{
    if (m_changed.isEmpty())
        return QString();
    const QString text = summary(m_changed.values());
    m_changed.clear();
    return text;
}

QString StatisticMonitor::summary(const QList<quint32> &links) const
{
    QList<quint32> keys = links;
    // A fixed order keeps the summaries of successive reports comparable.
    std::sort(keys.begin(), keys.end());

    QString text = QStringLiteral("<p>StatisticMonitor::dump()<br>");
    for (quint32 key : qAsConst(keys)) {
        const NetStatistic sum = sumOf(key);
        const QString receiver = keyName(key & 0xFFFF);
        text += QStringLiteral("<b>") + keyName(key >> 16) + QStringLiteral(" --> ") + receiver;
        // Each text function returns its own buffer; take them one at a time.
        const QString tx = QString::fromLatin1(sum.txCountText());
        const QString rx = QString::fromLatin1(sum.rxCountText());
        text += QStringLiteral("&nbsp;&nbsp;Tx:</b>%1 &nbsp;&nbsp;&nbsp; <b>Rx:</b> %2 ").arg(tx, rx);
        text += stateText(m_links.value(key).alertState, receiver);
        text += QStringLiteral("<br>");
    }
    return text;
}
