#pragma once

// A chain of relay cards for the tests: socat joins two pseudo-terminals, the
// code under test opens one end as its serial port, and the emulator sits on
// the other, records every frame it receives and answers the initialisation
// with whatever bytes the test prepared.

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QSerialPort>
#include <QtTest>

namespace CardTest {

// A frame as the cards see it: command, address, data and the XOR check.
inline QByteArray frame(int command, int address, int data)
{
    QByteArray f;
    f.append(char(command)).append(char(address)).append(char(data));
    f.append(char(command ^ address ^ data));
    return f;
}

// Two linked pseudo-terminals; their names are paths in dir, so parallel
// tests never share a device or a lock file.
class PtyPair {
public:
    PtyPair(const QString &dir, const QString &tag)
        : portName(dir + QLatin1Char('/') + tag + QStringLiteral("-port")),
          cardSide(dir + QLatin1Char('/') + tag + QStringLiteral("-cards"))
    {
        socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + portName,
                                              QStringLiteral("pty,raw,echo=0,link=") + cardSide});
    }
    ~PtyPair()
    {
        socat.terminate();
        if (!socat.waitForFinished(5000))
            socat.kill();
        socat.waitForFinished(5000);
    }
    // Both ends exist.
    bool ready()
    {
        return QTest::qWaitFor([this]() { return QFileInfo::exists(portName) && QFileInfo::exists(cardSide); }, 10000);
    }

    QString portName; // opened by the code under test
    QString cardSide; // opened by the emulator
    QProcess socat;
};

// No Q_OBJECT: the header is not seen by moc, a lambda does the slot's job.
class CardEmulator : public QObject {
public:
    // answer: the bytes sent back for each initialisation frame.
    explicit CardEmulator(const QByteArray &answer = QByteArray()) : answer(answer)
    {
        connect(&port, &QSerialPort::readyRead, this, [this]() { receive(); });
    }

    bool open(const QString &name)
    {
        port.setPortName(name);
        port.setBaudRate(19200);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        return port.open(QIODevice::ReadWrite);
    }

    int count(const QByteArray &f) const { return int(frames.count(f)); }
    bool has(const QByteArray &f) const { return frames.contains(f); }
    // Every card of the chain got the set-port command with these bits.
    bool allSet(int cards, int bits) const
    {
        for (int card = 0; card < cards; ++card) {
            if (!has(frame(3, card, bits)))
                return false;
        }
        return true;
    }

    QByteArray answer;
    QList<QByteArray> frames;
    QSerialPort port;

private:
    void receive()
    {
        m_pending += port.readAll();
        while (m_pending.size() >= 4) {
            const QByteArray f = m_pending.left(4);
            m_pending.remove(0, 4);
            frames << f;
            if (f == frame(1, 0, 0) && !answer.isEmpty()) {
                port.write(answer);
                port.flush();
            }
        }
    }

    QByteArray m_pending;
};

} // namespace CardTest
