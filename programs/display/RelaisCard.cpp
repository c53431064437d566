#include "RelaisCard.h"

#include "LumoTools.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSettings>

#include <algorithm>

const char *const RelaisCard::PortsKey = "RelaisPorts";

namespace {
// How long the last frames may take to leave before the port closes; at
// 19200 baud a frame for each of a few cards needs a few milliseconds.
constexpr int FlushLimitMs = 1000;
} // namespace

RelaisCard::RelaisCard()
{
    qDebug("using RelaisCard with QSerialPort()");
    m_port = new QSerialPort(this);
    connect(m_port, &QSerialPort::readyRead, this, &RelaisCard::recvData);
    connect(m_port, &QSerialPort::errorOccurred, this, &RelaisCard::portFailed);
    m_blinkTimer.setSingleShot(false);
    connect(&m_blinkTimer, &QTimer::timeout, this, &RelaisCard::blink);
}

RelaisCard::~RelaisCard()
{
    // The lamps must not stay lit after the program ends: the all-off frames
    // have to be on the line before the port goes away.
    resetPort();
    flushPort();
    if (m_port && m_port->isOpen())
        m_port->close();
    delete m_port;
    m_port = nullptr;
}

QString RelaisCard::portName() const { return m_port ? m_port->portName() : QString(); }

bool RelaisCard::isOpen() const { return m_port && m_port->isOpen(); }

void RelaisCard::setTimings(int answerWaitMs, int allOnMs)
{
    m_answerWaitMs = answerWaitMs;
    m_allOnMs = allOnMs;
}

unsigned char RelaisCard::minuteBits(int m)
{
    if (m < 0)
        return 0;
    if (m > 7)
        return 0xFF;
    return static_cast<unsigned char>(0xFF >> (7 - m));
}

void RelaisCard::sendFrame(const unsigned char *frame)
{
    if (!m_port || !m_port->isOpen())
        return;
    const unsigned char check = frame[0] ^ frame[1] ^ frame[2];
    m_port->write(reinterpret_cast<const char *>(frame), 3);
    m_port->write(reinterpret_cast<const char *>(&check), 1);
}

void RelaisCard::setAllPorts(int data)
{
    for (int card = 0; card < m_cardCount; ++card) {
        const unsigned char frame[3] = {CmdSetPort, static_cast<unsigned char>(card), static_cast<unsigned char>(data)};
        sendFrame(frame);
    }
}

void RelaisCard::start(int seconds)
{
    qDebug("RelaisCard::start (%d)", seconds);
    minute(seconds / 60);
}

void RelaisCard::minute(int m)
{
    setAllPorts(minuteBits(m));
    m_blinkTimer.stop();
}

void RelaisCard::Achtung()
{
    m_blinkTimer.start(BlinkMs);
    blink();
}

void RelaisCard::resetPort()
{
    setAllPorts(0);
    m_blinkTimer.stop();
}

void RelaisCard::blink()
{
    for (int card = 0; card < m_cardCount; ++card) {
        const unsigned char frame[3] = {CmdToggle, static_cast<unsigned char>(card), BlinkRelay};
        sendFrame(frame);
    }
}

QStringList RelaisCard::portsToTry() const
{
    QStringList names = QSettings().value(QLatin1String(PortsKey)).toStringList();
    names.removeAll(QString());
    if (!names.isEmpty())
        return names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    return names;
}

bool RelaisCard::detect()
{
    m_cardCount = 0;
    if (!m_port) {
        messageBox(tr("keine serielle Schnittstelle gefunden"), QMessageBox::Critical);
        return false;
    }
    // A port left open by an earlier detection must be closed first, or
    // opening the same port again would fail.
    if (m_port->isOpen()) {
        flushPort();
        m_port->close();
    }
    m_port->setBaudRate(BaudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);

    const QStringList ports = portsToTry();
    qDebug("%d serial devices found", int(ports.size()));
    m_detecting = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_detecting};
    for (const QString &name : ports) {
        m_port->setPortName(name);
        ++m_opening;
        m_failed = false;
        if (!m_port->open(QIODevice::ReadWrite)) {
            messageBox(tr("unable to open device '%1', %2").arg(name, m_port->errorString()), QMessageBox::Critical);
            m_port->close();
            continue;
        }
        m_received = 0;
        static const unsigned char init[3] = {CmdInit, 0, 0};
        sendFrame(init);

        // The answers come through recvData() while the loop runs, and so do
        // the LAN and the timers; the first answer ends the wait.
        if (m_cardCount == 0) {
            QEventLoop loop;
            QTimer limit;
            limit.setSingleShot(true);
            connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
            limit.start(m_answerWaitMs);
            m_detectLoop = &loop;
            loop.exec();
            m_detectLoop = nullptr;
        }
        recvData();

        if (m_cardCount > 0) {
            messageBox(tr("%1 cards found on '%2'").arg(m_cardCount).arg(name), QMessageBox::Information);
            setAllPorts(0xFF);
            QTimer::singleShot(m_allOnMs, this, &RelaisCard::resetPort);
            return true;
        }
        messageBox(tr("no realiscard found at '%1'").arg(name), QMessageBox::Information);
        m_port->close();
    }
    if (ports.isEmpty())
        messageBox(tr("keine serielle Schnittstelle gefunden"), QMessageBox::Critical);
    return m_cardCount > 0;
}

void RelaisCard::recvData()
{
    if (!m_port)
        return;
    qDebug("RelaisCard::recvData() avail:=%ld", long(m_port->bytesAvailable()));
    while (m_port->bytesAvailable() > 0) {
        if (m_received >= 4)
            m_received = 0;
        char c = 0;
        const bool ok = m_port->getChar(&c);
        m_buffer[m_received++] = static_cast<unsigned char>(c);
        if (!ok)
            qDebug().noquote() << "RelaisCard: Error reading from" << m_port->portName() << m_port->errorString();
        if (m_received == 4) {
            const unsigned char check = m_buffer[0] ^ m_buffer[1] ^ m_buffer[2];
            qDebug("recv (): %02x %02x %02x %02x CRC=%02x", m_buffer[0], m_buffer[1], m_buffer[2], m_buffer[3], check);
            if (check == m_buffer[3]) {
                processMsg();
                m_received = 0;
            } else {
                // Find the frame boundary again one byte at a time.
                std::copy(m_buffer + 1, m_buffer + 4, m_buffer);
                m_received = 3;
            }
        }
        // A port that reports bytes it cannot deliver would keep this loop
        // spinning; the next readyRead tries again.
        if (!ok)
            break;
    }
}

void RelaisCard::portFailed(QSerialPort::SerialPortError error)
{
    // Failures to open are reported by the detection, and a bounded wait
    // that ends is no failure; what is left means the port is gone.
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::UnknownError: break;
    default: return;
    }
    if (!m_port || !m_port->isOpen() || m_failed)
        return;
    m_failed = true;
    qDebug().noquote() << "RelaisCard: port" << m_port->portName() << "failed:" << m_port->errorString()
                       << "- closed, relay cards off";
    // Closed from the event loop, not from inside the port's own
    // notification that reported the failure.
    const int opening = m_opening;
    QMetaObject::invokeMethod(
        this,
        [this, opening]() {
            if (opening != m_opening || !m_port->isOpen())
                return;
            m_blinkTimer.stop();
            m_port->close();
            m_port->clearError();
            m_cardCount = 0;
            m_received = 0;
            // A detection reports the port among the others it tries.
            if (!m_detecting)
                emit portLost();
        },
        Qt::QueuedConnection);
}

void RelaisCard::processMsg()
{
    const int cmd = m_buffer[0];
    const int address = m_buffer[1];
    qDebug("RelaisCard::processMsg() CMD=%d", cmd);
    switch (cmd) {
    case CmdInitAnswer:
        m_cardCount = address + 1;
        qDebug("card(%d) firmware=%d", address, int(m_buffer[2]));
        break;
    case CmdInit:
        if (address != m_cardCount) {
            qDebug("cardcount differ %d != %d", address, m_cardCount);
            m_cardCount = std::max(address, m_cardCount);
        }
        break;
    default: break;
    }
    if (m_cardCount > 0 && m_detectLoop)
        m_detectLoop->quit();
}

void RelaisCard::flushPort()
{
    if (!m_port || !m_port->isOpen())
        return;
    QElapsedTimer waited;
    waited.start();
    while (m_port->bytesToWrite() > 0 && waited.elapsed() < FlushLimitMs) {
        if (!m_port->waitForBytesWritten(int(FlushLimitMs - waited.elapsed())) &&
            m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError)
            break;
    }
}
