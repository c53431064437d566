#include "StatisticWindow.h"

#include "QuarnNetIo.h"
#include "QuarnNetStatistic.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

StatisticWindow::StatisticWindow(QWidget *parent, QuarnNetIo *transport, const LumoClock *clock)
    : QWidget(parent), m_clock(LumoClock::orSystem(clock))
{
    QVBoxLayout *layout = new QVBoxLayout(this);
    m_log = new QTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setAcceptRichText(true);
    layout->addWidget(m_log);

    // A log is never edited: an undo history would only keep every text
    // ever cut from it.
    m_log->document()->setUndoRedoEnabled(false);
    m_log->setHtml(legend());
    m_legendBlocks = m_log->document()->blockCount();

    if (transport)
        connect(transport, &QuarnNetIo::StatisticReceived, this, &StatisticWindow::updateStatistic);
    resize(sizeHint());
}

StatisticWindow::~StatisticWindow() = default;

QString StatisticWindow::legend()
{
    return QStringLiteral("Static of all Quarn komponents. update every minute<br><b>Tx values:</b><br>"
                          "total/resend/dropped  - count of packets<br>average/max.  - send delay time [ms]<br>"
                          "<br><b>Rx values:</b><br>total/resend  - count of packets<br>alive         - count of "
                          "received heartbeats<br>average/max.  - local processing time [ms]<br><br>");
}

QSize StatisticWindow::sizeHint() const
{
    // A report line with large counts and delays is about 90 characters; the
    // log's own hint would wrap each of them over three lines.
    const QFontMetrics metrics(m_log->font());
    const QSize log(metrics.averageCharWidth() * 90 + m_log->verticalScrollBar()->sizeHint().width(),
                    metrics.lineSpacing() * 30);
    const QSize hint = QWidget::sizeHint();
    return hint.expandedTo(log + hint - m_log->sizeHint());
}

void StatisticWindow::languageChanged() {}

void StatisticWindow::updateStatistic(const NetStatisticList &list, const QuarnAddress &from)
{
    // Monitors and programs without an address report nothing of interest.
    if (from.kind == Spaeher)
        return;
    const qint64 now = m_clock->nowMs();
    // The same report arrives once per interface it was sent on, and the
    // copies of two stations' reports can come interleaved: each sender's
    // last report counts, not only the last sender's. A station reports
    // once a minute; one that reports more often than every 2 s is not
    // logged more often either.
    const quint16 sender = from.key();
    const auto last = m_lastReport.constFind(sender);
    if (last != m_lastReport.constEnd() && now - *last < 2000)
        return;
    if (m_lastReport.size() > 1024) {
        for (auto it = m_lastReport.begin(); it != m_lastReport.end();) {
            if (now - *it >= 2000)
                it = m_lastReport.erase(it);
            else
                ++it;
        }
    }
    m_lastReport.insert(sender, now);

    QString block = QDateTime::fromMSecsSinceEpoch(now).toString(QStringLiteral("hh:mm:ss  "));
    block += QStringLiteral("<b><u>") + QString::fromLatin1(from.typeName()) +
             QStringLiteral("</u> FL=%1</b><br>").arg(from.Flaeche);
    for (const NetStatistic &r : list) {
        if (r.key > 0xFFFF)
            continue;
        const char *name = QuarnNetStatistic::typeName(r.key);
        if (!name)
            continue;
        // The text functions return buffers of their own: copy each at once.
        const QString n = QString::fromLatin1(name);
        const QString txCount = QString::fromLatin1(r.txCountText());
        const QString txTime = QString::fromLatin1(r.txTimeText());
        const QString rxCount = QString::fromLatin1(r.rxCountText());
        const QString rxTime = QString::fromLatin1(r.rxTimeText());
        block += n + QStringLiteral(":&nbsp;&nbsp;<b>Tx:</b> ") + txCount + QStringLiteral(" &nbsp; ") + txTime +
                 QStringLiteral(" &nbsp;&nbsp;&nbsp; <b>Rx:</b> ") + rxCount + QLatin1Char(' ') + rxTime +
                 QStringLiteral("<br>");
    }
    appendToLog(block);

    m_monitor.updateStatistic(list, from);
    // Only the links this report booked, and those rated anew since the last
    // report: the full summary of every link with every report would cost
    // what the whole network holds, however little changed.
    const QString changed = m_monitor.dumpChanged();
    if (!changed.isEmpty())
        appendToLog(changed);
}

void StatisticWindow::appendToLog(const QString &html)
{
    m_log->append(html);
    trimLog();
}

void StatisticWindow::trimLog()
{
    QTextDocument *doc = m_log->document();
    if (doc->characterCount() <= MaxLogCharacters)
        return;
    // Cut to three quarters, so trimming does not run with every report.
    const int excess = doc->characterCount() - MaxLogCharacters * 3 / 4;
    const QTextBlock first = doc->findBlockByNumber(m_legendBlocks);
    if (!first.isValid())
        return;
    QTextBlock end = first;
    int removed = 0;
    while (removed < excess && end.next().isValid()) {
        removed += end.length();
        end = end.next();
    }
    if (end == first)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(first.position());
    cursor.setPosition(end.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
