#ifndef QUARNSTATIONIDENTITY_H
#define QUARNSTATIONIDENTITY_H

// The station's identity on the network and the warnings about it: claiming
// an address, student mode, the PONGs that show who else is out there (the
// own heartbeat coming back, another computer with the same address, other
// protocol versions), and the liveness check's findings (silent stations,
// a silent external network, queues that stay full). Internal to QuarnNetIo.

#include "NetPacket.h"

#include <QSet>
#include <QString>

#include <ctime>

class QHostAddress;
class QuarnNetIo;

class QuarnStationIdentity {
public:
    explicit QuarnStationIdentity(QuarnNetIo &io);
    QuarnStationIdentity(const QuarnStationIdentity &) = delete;
    QuarnStationIdentity &operator=(const QuarnStationIdentity &) = delete;

    // QuarnNetIo::setOwnAddress and setStudentMode.
    bool setOwnAddress(int kind, int flaeche, int number);
    void setStudentMode(bool on);
    bool studentMode() const { return m_studentMode; }

    // A received PONG.
    void handlePong(const NetPacketHeader *pong, const QHostAddress &from);
    // A datagram of another protocol version (header in wire order).
    void noteVersionConflict(const NetPacketHeader *header);

    // A socket was set up: a grace period for the external network and the
    // countdown to the version warning start.
    void socketSetUp();
    // The last external interface went down: no silence warning for it.
    void externalDown() { m_lastExternal = 0; }

    // The 1000 ms liveness check.
    void checkAlive();

private:
    void warnDuplicate(const char *host);

    QuarnNetIo &m_io;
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
    int m_rxFullTicks = 0;
    int m_txFullTicks = 0;
};

#endif
