#pragma once

// Main window of Uebungsuhr, the training-times station: it joins the LAN,
// keeps the training schedules the network sends and shows them on the
// four-pane training-times display. One second after start it claims its
// station number, from "--id=" or through the connect dialog.

#include "ApplicationWindow.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "TrainingsZeitenStore.h"

#include <QStringList>

class Uebungsuhr;

struct ZeitpultOptions {
    QuarnNetOptions net;
    // From construction to startup(); below 0 startup() is left to the caller.
    int startupDelayMs = 1000;
    // The command line startup() reads, program name first; empty: the
    // application's own.
    QStringList arguments;
};

class Zeitpult : public ApplicationWindow {
    Q_OBJECT

public:
    explicit Zeitpult(const ZeitpultOptions &options = ZeitpultOptions());
    ~Zeitpult() override;

    TrainingsZeitenStore *trainingStore() { return &m_trainingStore; }
    QuarnNetIo *io() { return &m_io; }
    QuarnProtocol *protocol() { return &m_protocol; }
    Uebungsuhr *display() const { return m_display; }

    static QString aboutText();
    // The station number a "--id=" argument names: the decimal number after
    // its first "=", or 0 when that is no number a station can hold on the
    // wire (1 to 255); 0 itself would mean "any station".
    static int stationNumber(const QString &argument);

public slots:
    void about() override;
    // Also the entries of the display's menu.
    void languageChanged() override;
    void Warning(const QString &text);
    void Verbinden();
    void startup();

private:
    // Destroyed in reverse order: the protocol before the transport it
    // reads from, the store last.
    TrainingsZeitenStore m_trainingStore;
    QuarnNetIo m_io;
    QuarnProtocol m_protocol;
    Uebungsuhr *m_display = nullptr;
    QStringList m_arguments;
};
