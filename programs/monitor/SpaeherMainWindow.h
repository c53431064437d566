#pragma once

// Central frame of the network monitor: the station list, the "Details" and
// "Statistik" buttons, the interface viewer (hidden until asked for) and the
// statistics window of its own.

#include "QuarnNetIo.h"

#include <QFrame>

class QPushButton;
class StatisticWindow;
class appViewer;
class ifViewer;

class SpaeherMainWindow : public QFrame {
    Q_OBJECT
public:
    // The options reach the transport; the program passes the defaults,
    // tests a clock and time divisor of their own.
    explicit SpaeherMainWindow(QWidget *parent, const QuarnNetOptions &options = QuarnNetOptions());
    ~SpaeherMainWindow() override;

    QuarnNetIo *transport() const { return m_transport; }
    appViewer *stationViewer() const { return m_stations; }
    ifViewer *interfaceViewer() const { return m_interfaces; }
    StatisticWindow *statisticWindow() const { return m_statistic; }
    QPushButton *detailsButton() const { return m_detailsButton; }
    QPushButton *statisticButton() const { return m_statisticButton; }

public slots:
    void languageChanged();
    void toggleDetails();
    void toggleStatistic();

protected:
    void changeEvent(QEvent *event) override;

private:
    appViewer *m_stations = nullptr;
    ifViewer *m_interfaces = nullptr;
    QPushButton *m_detailsButton = nullptr;
    QPushButton *m_statisticButton = nullptr;
    QuarnNetIo *m_transport = nullptr;
    StatisticWindow *m_statistic = nullptr;
};
