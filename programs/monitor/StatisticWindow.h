#pragma once

// The traffic statistics that every station multicasts once a minute: one
// block of HTML lines per report, each followed by the link monitor's
// summary.

#include "NetStatistic.h"
#include "QuarnAddress.h"
#include "StatisticMonitor.h"

#include <QHash>
#include <QWidget>

class QTextEdit;
class LumoClock;
class QuarnNetIo;

class StatisticWindow : public QWidget {
    Q_OBJECT
public:
    // The log is cut from the front (below the legend) beyond this many
    // characters, so a long competition day does not grow memory without end.
    static constexpr int MaxLogCharacters = 400000;

    // Reports come from the transport when one is given. The clock (not
    // owned; null: the system clock) times the two-second rule for copies of
    // one report received over a second interface.
    StatisticWindow(QWidget *parent, QuarnNetIo *transport, const LumoClock *clock = nullptr);
    ~StatisticWindow() override;

    StatisticMonitor &monitor() { return m_monitor; }
    QTextEdit *log() const { return m_log; }

    static QString legend();

    // Room for report lines without wrapping and for a few reports.
    QSize sizeHint() const override;

public slots:
    void languageChanged();
    void updateStatistic(const NetStatisticList &list, const QuarnAddress &from);

private:
    void appendToLog(const QString &html);
    void trimLog();

    QTextEdit *m_log = nullptr;
    // When each sender's last report was taken (by station key).
    QHash<quint16, qint64> m_lastReport;
    int m_legendBlocks = 0;
    const LumoClock *m_clock;
    StatisticMonitor m_monitor;
};
