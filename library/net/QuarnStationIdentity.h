#pragma once

// The station's identity on the network: its address, its host name and
// student mode, and what the PONGs tell about it (the own heartbeat coming
// back, another computer with the same address, stations of other protocol
// versions) and the liveness check's finding of a silent external network.
// It sends and shows nothing itself: the transport acts on what it reports.

#include "NetPacket.h"
#include "QuarnAddress.h"

#include <QSet>
#include <QString>

#include <atomic>
#include <ctime>

class LumoClock;
class QHostAddress;
class QuarnNetStatistic;

class QuarnStationIdentity {
public:
    // A station, or the external network, counts as silent after this many
    // seconds without a packet.
    static constexpr time_t SilentSeconds = 25;

    // `hostName` empty: the computer's host name.
    QuarnStationIdentity(const QString &hostName, quint8 location, quint8 number, const LumoClock &clock,
                         QuarnNetStatistic &statistics);
    QuarnStationIdentity(const QuarnStationIdentity &) = delete;
    QuarnStationIdentity &operator=(const QuarnStationIdentity &) = delete;

    // The own address in wire form. Location and number are one word, so a
    // reader on another thread (the heartbeat) never sees half a change.
    quint8 location() const { return quint8(m_address.load() >> 8); }
    quint8 number() const { return quint8(m_address.load() & 0xFF); }
    QuarnAddress address() const;
    void setAddress(quint8 location, quint8 number);
    // Writes the own address into a header as its sender.
    void stampSender(NetPacketHeader *header) const;

    // The host name in its 60-byte wire field; fixed for the life of the
    // object, so any thread may read it.
    const char *host() const { return m_host; }
    QString hostName() const;

    void setStudentMode(bool on);
    bool studentMode() const { return m_studentMode; }

    // A received PONG. True when it is the first to show another computer
    // running a program with the own address; *duplicateHost then receives
    // that computer's name.
    bool handlePong(const NetPacketHeader *pong, const QHostAddress &from, QString *duplicateHost);
    // A datagram of another protocol version (header in wire order).
    void noteVersionConflict(const NetPacketHeader *header);

    // A socket was set up: a grace period for the external network and the
    // countdown to the version warning start.
    void socketSetUp();
    // The last external interface went down: no silence warning for it.
    void externalDown() { m_lastExternal = 0; }

    // The liveness check's tests, once a second. Whether the own packets
    // stopped coming back over the external network; a finding is made once
    // and then needs the network to be heard again.
    bool externalSilent(time_t now);
    // The collected version-conflict lines when their warning is due at
    // this tick, else an empty text.
    QString versionConflictsDue();

private:
    const LumoClock &m_clock;
    QuarnNetStatistic &m_statistics;
    char m_host[QuarnNet::HostSize] = {};
    std::atomic<quint16> m_address;
    bool m_studentMode = false;
    // When a PONG was last heard over an external interface, and when an
    // own one over the loopback interface; 0 = not set.
    time_t m_lastExternal = 0;
    time_t m_lastLoopback = 0;
    int m_versionCountdown = 0;
    QString m_versionConflicts;
    int m_versionLines = 0;
    int m_versionShown = 0;
    QSet<QString> m_duplicateWarned;
};
