#pragma once

// Joins the traffic reports of both ends of every link between two stations
// into a short history and rates each link: OK, DEAD, WARN or ALERT.

#include "NetStatistic.h"
#include "QuarnAddress.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QTimer>

#include <array>

class StatisticMonitor : public QObject {
    Q_OBJECT
public:
    enum AlertState {
        StateOk = 0,   // traffic flows without resends
        StateDead = 1, // nothing at all was heard on the link
        StateWarn = 6, // X had to resend to Y
        StateAlert = 7 // X dropped packets for Y, or resent without an answer
    };

    static constexpr int HistoryLength = 5;

    // A link is the direction from station X (high half of its key) to
    // station Y (low half).
    struct Link {
        // Newest first; the records stay in the link itself, so rolling
        // the history every 30 s allocates nothing.
        std::array<NetStatistic, HistoryLength> history;
        int historySize = 1;
        int alertState = StateOk;
        bool ratedUnshown = false; // rated anew, not yet in a summary
        // Which ends' reports booked the link: the sender's (its transmit
        // counts) and the receiver's (its receive counts). A link that both
        // ends report exists; one named by a single report may be made up.
        bool bookedBySender = false;
        bool bookedByReceiver = false;
        quint64 lastRound = 0; // maintenance round of the last report naming it
        quint64 lastUse = 0;   // booking count at that report, for eviction
    };

    // Bounds for a long competition day: a link no report has named for
    // this many maintenance rounds (30 s each, so 30 minutes) is forgotten,
    // and the table never holds more than MaxLinks links; when it is full,
    // links that only one end reports go first.
    static constexpr int ExpireRounds = 60;
    static constexpr int MaxLinks = 4096;
    static constexpr int MaintenanceMs = 30000;
    // A summary after a report names the links the report booked and at
    // most this many of those rated anew since; the rest follow with the
    // next reports, so a maintenance that rates a whole flood of links anew
    // does not put thousands of lines into the log at once.
    static constexpr int RatedPerSummary = 64;

    explicit StatisticMonitor(QObject *parent = nullptr);
    ~StatisticMonitor() override;

    static quint32 linkKey(quint16 from, quint16 to) { return (quint32(from) << 16) | to; }
    // Station key of an address: location byte << 8 | number.
    static quint16 stationKey(const QuarnAddress &address);

    // Sum of the link's history, or the zero record for an unknown link.
    NetStatistic sumOf(uint linkKey) const;
    // The link's state, -1 for an unknown link.
    int alertState(uint linkKey) const;
    bool hasLink(uint linkKey) const { return m_links.contains(linkKey); }
    int linkCount() const { return m_links.size(); }
    // Links rated anew that no summary has shown yet.
    int ratedUnshownCount() const { return m_ratedUnshown; }

    // HTML summary of every link: names, counts of the history's sum, state.
    QString dump() const;
    // The same summary of only the links booked since the last call and
    // of the oldest links rated anew (at most RatedPerSummary of them), so
    // a report costs what it changes; empty when there is nothing to show.
    QString dumpChanged();
    // Text of a state in the summary; the receiver's name is inserted into
    // WARN and ALERT.
    static QString stateText(int state, const QString &receiverName);
    // Name of a station key in the summary (empty for a key without name).
    static QString keyName(uint key);

    static const NetStatistic &zeroRecord();

public slots:
    // Books one station's report: its transmit counts to the link from the
    // sender, its receive counts to the link towards the sender.
    void updateStatistic(const NetStatisticList &list, const QuarnAddress &from);
    // Every 30 s: rates every link from its history, then rolls the history.
    void maintain();

private:
    void book(const NetStatisticList &list, quint16 sender);
    Link *linkFor(quint32 key);
    void makeRoom();
    void forget(QHash<quint32, Link>::iterator it);
    QString summary(const QList<quint32> &keys) const;
    static NetStatistic sumOf(const Link &link);

    QTimer m_timer;
    QHash<quint32, Link> m_links;
    // Links booked since the last summary.
    QSet<quint32> m_booked;
    // Links rated anew, oldest first; an entry whose link was shown or
    // forgotten meanwhile is skipped.
    QQueue<quint32> m_rated;
    int m_ratedUnshown = 0;
    quint64 m_round = 0;
    quint64 m_bookings = 0;
    bool m_fullLogged = false;
};
