#pragma once

// RelaisCard: drives a chain of relay cards on a serial port (lamps beside the
// riding area showing the running minute and blinking as a warning). It finds
// the cards, keeps their number and turns the competition clock's events into
// 4-byte frames: command, card address, data, XOR check.

#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

class QEventLoop;

class RelaisCard : public QObject {
    Q_OBJECT

public:
    // Frame commands.
    enum Command : unsigned char {
        CmdInit = 1,        // initialise; comes back from the end of the chain with the card count
        CmdSetPort = 3,     // relay bits, bit 0 = relay 1
        CmdToggle = 8,      // toggles the relays of the data bits
        CmdInitAnswer = 254 // a card's answer to the initialisation
    };
    static constexpr unsigned char BlinkRelay = 0x10; // relay 5 blinks the warning
    static constexpr int BaudRate = 19200;
    static constexpr int AnswerWaitMs = 2999; // per port during detection
    static constexpr int AllOnMs = 10000;     // lamp test after a detection
    static constexpr int BlinkMs = 1000;

    // The setting that names the serial ports to try, in order (port names or
    // device paths). Without it every port the system lists is tried; it is
    // also the only way to reach ports the system does not list, such as
    // pseudo-terminals.
    static const char *const PortsKey;

    RelaisCard();
    ~RelaisCard() override;

    // Tries the ports in turn until one answers the initialisation; true when
    // cards were found. The port stays open then, all relays on for the lamp
    // test. Every outcome is told to the user in a message box.
    bool detect();

    // Writes one frame: the three bytes, then their XOR check. Writes to a
    // closed port are lost.
    void sendFrame(const unsigned char *frame);
    // The set-port command with data to every card in address order.
    void setAllPorts(int data);

    int cardCount() const { return m_cardCount; }
    bool blinking() const { return m_blinkTimer.isActive(); }
    QString portName() const;
    bool isOpen() const;

    // The relay bits that show minute m: relay 1 for minute 0 up to all eight
    // for minute 7; a negative minute shows nothing, a later one all eight.
    static unsigned char minuteBits(int m);

    // Tests shorten the waits of the detection and the lamp test.
    void setTimings(int answerWaitMs, int allOnMs);

public slots:
    // The clock started at seconds: shows the running minute.
    void start(int seconds);
    void minute(int m);
    // The warning: relay 5 toggles every second until the next minute or reset.
    void Achtung();
    // All relays off, blinking stopped.
    void resetPort();
    void recvData();
    void blink();

signals:
    // The open port failed (the cards were unplugged, the adapter removed):
    // it is closed, and the cards are gone until the next detection.
    void portLost();

private:
    // A failing port stays readable to the system, which would wake the
    // program again and again; it is closed at the first failure.
    void portFailed(QSerialPort::SerialPortError error);

    QStringList portsToTry() const;
    void processMsg();
    // Blocks until what was written has left for the port (bounded), so that
    // frames sent right before the port closes reach the cards.
    void flushPort();

    int m_cardCount = 0;
    QSerialPort *m_port = nullptr;
    int m_received = 0;
    unsigned char m_buffer[4] = {0, 0, 0, 0};
    QTimer m_blinkTimer;

    int m_answerWaitMs = AnswerWaitMs;
    int m_allOnMs = AllOnMs;
    // Set while detect() waits for answers on a port; an answer ends the wait.
    QEventLoop *m_detectLoop = nullptr;
    // Counts the openings of the port, so that a close scheduled for a port
    // that failed never hits a later opening.
    int m_opening = 0;
    // The failure of the current opening is being handled.
    bool m_failed = false;
    bool m_detecting = false;
};
