#pragma once

// Passes the area events of the scoring network on to an outside consumer
// (a live-stream overlay, say): every clock, traffic-light, starter, score,
// place, pause and record event becomes one small JSON text in one UDP
// datagram to the address and port the user enters. Nothing comes back.

#include "NetMessages.h"
#include "QuarnAddress.h"

#include <QHostAddress>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class QuarnProtocol;
class QUdpSocket;

// One datagram's text: "{", one line per field ("  \"key\": value", a comma
// after all but the last), "}", every line ended by LF. Strings are escaped
// as JSON requires, so a name with quotes or backslashes still parses.
class JsonText {
public:
    JsonText &number(const char *key, qint64 value);
    // A number given as its text, e.g. points "12.34".
    JsonText &numberText(const char *key, const QString &value);
    JsonText &string(const char *key, const QString &value);
    QString text() const;

    static QString escaped(const QString &value);
    // Points in hundredths as a JSON number with "." as decimal mark.
    static QString points(int hundredths);

private:
    QVector<QPair<QString, QString>> m_fields; // key, value as written
};

class JsonSender : public QObject {
    Q_OBJECT
public:
    // Connects itself to the protocol's area events (direct, in the order of
    // the slots below); inactive, without destination.
    explicit JsonSender(QuarnProtocol *protocol);

    bool isActive() const { return m_active; }
    QHostAddress destination() const { return m_address; }
    quint16 destinationPort() const { return m_port; }

public slots:
    // On: asks for address and port and starts when both are valid. Off:
    // stops without asking. Ends with active() either way.
    void setActive(bool on);
    // One datagram with the text's UTF-8 bytes, only while active.
    void send(const QString &text);

    void AmpelReceived(bool red, const QuarnAddress &from);
    void startClockReceived(int seconds, const QuarnAddress &from);
    void stopClockReceived(const QuarnAddress &from);
    void resetClockReceived(const QuarnAddress &from);
    void NextStarterReceived(const NetStarterLong *starter, const QuarnAddress &from);
    void AnzeigeWertungReceived(const NetStarter *starter, const QuarnAddress &from);
    void PlatzReceived(int place, const QuarnAddress &from);
    void PauseReceived(bool on, const QuarnAddress &from);
    void RecordReceived(int number, const QString &text);

signals:
    void active(bool on);

private:
    static JsonText head(int area, const char *comand);

    bool m_active = false;
    QUdpSocket *m_socket;
    QHostAddress m_address;
    quint16 m_port = 0;
};
