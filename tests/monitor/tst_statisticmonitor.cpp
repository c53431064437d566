// The link monitor's booking and rating, and the statistics window's log.

#include "MonitorTestSupport.h"
#include "StatisticMonitor.h"
#include "StatisticWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QtTest>

#include <random>

namespace {
const QuarnAddress chief1(Chief, 1, 0);
const QuarnAddress jury1(Jury, 1, 1);
constexpr quint16 kChief1 = 0x1100;
constexpr quint16 kJury1 = 0x2101;
constexpr quint16 kJury2 = 0x2102;
constexpr quint16 kAnzeige1 = 0x4100;
constexpr quint16 kAllJudges = 0x2100;

quint32 link(quint16 from, quint16 to) { return StatisticMonitor::linkKey(from, to); }
} // namespace

class TestStatisticMonitor : public QObject {
    Q_OBJECT

private slots:
    void stationKey()
    {
        QCOMPARE(StatisticMonitor::stationKey(chief1), quint16(kChief1));
        QCOMPARE(StatisticMonitor::stationKey(jury1), quint16(kJury1));
        QCOMPARE(StatisticMonitor::stationKey(QuarnAddress(Timekeeper, 15, 0)), quint16(0x8F00));
    }

    void bookingSplitsDirections()
    {
        StatisticMonitor m;
        m.updateStatistic({statRecord(kJury1, 10, 2, 1, 7, 3, 5)}, chief1);
        const NetStatistic out = m.sumOf(link(kChief1, kJury1));
        QCOMPARE(int(out.txCount), 10);
        QCOMPARE(int(out.resendCount), 2);
        QCOMPARE(int(out.dropCount), 1);
        QCOMPARE(int(out.rxCount), 0);
        QCOMPARE(int(out.aliveCount), 0);
        const NetStatistic in = m.sumOf(link(kJury1, kChief1));
        QCOMPARE(int(in.txCount), 0);
        QCOMPARE(int(in.rxCount), 7);
        QCOMPARE(int(in.rxTwice), 3);
        QCOMPARE(int(in.aliveCount), 5);
        QCOMPARE(m.linkCount(), 2);

        // A second report of the same window adds up.
        m.updateStatistic({statRecord(kJury1, 1)}, chief1);
        QCOMPARE(int(m.sumOf(link(kChief1, kJury1)).txCount), 11);
    }

    void ignoredRecordsAndSenders()
    {
        StatisticMonitor m;
        // Key 0 (the sender itself) and an address of kind 0 book nothing.
        m.updateStatistic({statRecord(0, 5, 0, 0, 5, 0, 5)}, chief1);
        m.updateStatistic({statRecord(kJury1, 5)}, QuarnAddress(Spaeher, 0, 0));
        QCOMPARE(m.linkCount(), 0);
        // Keys wider than 16 bits cannot name a station; they are dropped
        // instead of being folded into somebody else's link.
        m.updateStatistic({statRecord(0x12101, 9, 9, 9, 9, 9, 9), statRecord(kJury1, 1)}, chief1);
        QCOMPARE(m.linkCount(), 2);
        QCOMPARE(int(m.sumOf(link(kChief1, kJury1)).txCount), 1);
        QCOMPARE(int(m.sumOf(link(kChief1, kJury1)).resendCount), 0);
        QCOMPARE(m.sumOf(0x12345678u).txCount, quint16(0));
        QCOMPARE(m.alertState(0x12345678u), -1);
    }

    void allJudgesOfArea1()
    {
        StatisticMonitor m;
        m.updateStatistic(
            {statRecord(kAllJudges, 3, 1), statRecord(kJury1, 1), statRecord(kJury2, 2), statRecord(0x2201, 4)},
            chief1);
        QCOMPARE(int(m.sumOf(link(kChief1, kJury1)).txCount), 4);
        QCOMPARE(int(m.sumOf(link(kChief1, kJury2)).txCount), 5);
        QCOMPARE(int(m.sumOf(link(kChief1, kJury2)).resendCount), 1);
        // Judges of other areas count only their own record.
        QCOMPARE(int(m.sumOf(link(kChief1, 0x2201)).txCount), 4);
        QVERIFY(!m.hasLink(link(kChief1, kAllJudges)));
    }

    void rating_data()
    {
        QTest::addColumn<NetStatisticList>("fromChief");
        QTest::addColumn<NetStatisticList>("fromJury");
        QTest::addColumn<int>("state");

        QTest::newRow("heartbeats only") << NetStatisticList{statRecord(kJury1)}
                                         << NetStatisticList{statRecord(kChief1, 0, 0, 0, 0, 0, 6)}
                                         << int(StatisticMonitor::StateOk);
        QTest::newRow("data answered") << NetStatisticList{statRecord(kJury1, 8)}
                                       << NetStatisticList{statRecord(kChief1, 0, 0, 0, 8, 0, 0)}
                                       << int(StatisticMonitor::StateOk);
        QTest::newRow("resends, answered")
            << NetStatisticList{statRecord(kJury1, 8, 2)} << NetStatisticList{statRecord(kChief1, 0, 0, 0, 8, 1, 6)}
            << int(StatisticMonitor::StateWarn);
        QTest::newRow("resends, no answer")
            << NetStatisticList{statRecord(kJury1, 8, 2)} << NetStatisticList{statRecord(kChief1)}
            << int(StatisticMonitor::StateAlert);
        QTest::newRow("drop") << NetStatisticList{statRecord(kJury1, 8, 10, 1)}
                              << NetStatisticList{statRecord(kChief1, 0, 0, 0, 7, 0, 6)}
                              << int(StatisticMonitor::StateAlert);
        QTest::newRow("nothing heard") << NetStatisticList{statRecord(kJury1)} << NetStatisticList{statRecord(kChief1)}
                                       << int(StatisticMonitor::StateDead);
    }

    void rating()
    {
        QFETCH(NetStatisticList, fromChief);
        QFETCH(NetStatisticList, fromJury);
        QFETCH(int, state);
        StatisticMonitor m;
        m.updateStatistic(fromChief, chief1);
        m.updateStatistic(fromJury, jury1);
        m.maintain();
        QCOMPARE(m.alertState(link(kChief1, kJury1)), state);
    }

    void deadAfterFiveQuietRounds()
    {
        StatisticMonitor m;
        m.updateStatistic({statRecord(kChief1, 0, 0, 0, 0, 0, 6)}, jury1);
        // The booked record stays in the five-record history for five rounds.
        for (int round = 1; round <= 5; ++round) {
            m.maintain();
            QCOMPARE(m.alertState(link(kChief1, kJury1)), int(StatisticMonitor::StateOk));
        }
        m.maintain();
        QCOMPARE(m.alertState(link(kChief1, kJury1)), int(StatisticMonitor::StateDead));
    }

    void alertSurvivesSilence()
    {
        StatisticMonitor m;
        m.updateStatistic({statRecord(kAnzeige1, 5, 3)}, chief1);
        m.maintain();
        QCOMPARE(m.alertState(link(kChief1, kAnzeige1)), int(StatisticMonitor::StateAlert));
        for (int round = 0; round < 10; ++round) {
            // The stations keep naming the link, with nothing on it.
            m.updateStatistic({statRecord(kAnzeige1)}, chief1);
            m.maintain();
        }
        QCOMPARE(m.alertState(link(kChief1, kAnzeige1)), int(StatisticMonitor::StateAlert));
        // Traffic that flows again clears it.
        m.updateStatistic({statRecord(kChief1, 0, 0, 0, 0, 0, 4)}, QuarnAddress(Anzeige, 1, 0));
        m.maintain();
        QCOMPARE(m.alertState(link(kChief1, kAnzeige1)), int(StatisticMonitor::StateOk));
    }

    void historyIsBounded()
    {
        StatisticMonitor m;
        for (int round = 0; round < 20; ++round) {
            m.updateStatistic({statRecord(kJury1, 1)}, chief1);
            m.maintain();
        }
        // Five records of one transmission each, never more.
        QCOMPARE(int(m.sumOf(link(kChief1, kJury1)).txCount), 4);
    }

    void linksNoLongerNamedExpire()
    {
        StatisticMonitor m;
        m.updateStatistic({statRecord(kJury1, 1)}, chief1);
        m.updateStatistic({statRecord(kChief1, 1)}, jury1);
        for (int round = 0; round < StatisticMonitor::ExpireRounds; ++round) {
            // Only the jury keeps reporting.
            m.updateStatistic({statRecord(kChief1, 0, 0, 0, 0, 0, 2)}, jury1);
            m.maintain();
        }
        QVERIFY(m.hasLink(link(kChief1, kJury1)));
        m.updateStatistic({statRecord(kChief1, 0, 0, 0, 0, 0, 2)}, jury1);
        m.maintain();
        // Chief_1 --> Jury_1_1 gets the jury's alive counts, Jury_1_1 -->
        // Chief_1 the jury's transmit counts: both named every round.
        QVERIFY(m.hasLink(link(kChief1, kJury1)));
        QVERIFY(m.hasLink(link(kJury1, kChief1)));

        StatisticMonitor quiet;
        quiet.updateStatistic({statRecord(kAnzeige1, 3)}, chief1);
        for (int round = 0; round < StatisticMonitor::ExpireRounds; ++round)
            quiet.maintain();
        QCOMPARE(quiet.linkCount(), 2);
        quiet.maintain();
        QCOMPARE(quiet.linkCount(), 0);
    }

    void linkTableIsBounded()
    {
        StatisticMonitor m;
        // A flood of made-up peers, 32 to a report as in a real packet.
        quint32 key = 0x8000;
        for (int report = 0; report < (StatisticMonitor::MaxLinks / 32) + 8; ++report) {
            NetStatisticList list;
            for (int i = 0; i < 32; ++i)
                list.append(statRecord(key++, 1));
            m.updateStatistic(list, chief1);
            QVERIFY(m.linkCount() <= StatisticMonitor::MaxLinks);
        }
        QCOMPARE(m.linkCount(), StatisticMonitor::MaxLinks);
        // The newest links are kept.
        QVERIFY(m.hasLink(link(kChief1, quint16(key - 1))));
        QVERIFY(m.hasLink(link(quint16(key - 1), kChief1)));
    }

    void ratedLinksFollowInLaterSummaries()
    {
        StatisticMonitor m;
        // Links the Chief sends on to judges of area 2 without any answer:
        // all of them turn DEAD at the same maintenance.
        const int links = 3 * StatisticMonitor::RatedPerSummary + 5;
        NetStatisticList list;
        for (int i = 0; i < links; ++i)
            list.append(statRecord(0x2200 | quint32(i + 1), 1));
        m.updateStatistic(list, chief1);
        m.dumpChanged();
        m.maintain();
        QCOMPARE(m.ratedUnshownCount(), 2 * links);

        // Each later report shows what it booked and the oldest few of the
        // links rated anew; together they show each link once.
        QMap<QString, int> shown;
        for (int report = 0; report < 2 * links; ++report) {
            if (m.ratedUnshownCount() == 0)
                break;
            m.updateStatistic({statRecord(kChief1, 0, 0, 0, 0, 0, 1)}, jury1);
            const QStringList lines = m.dumpChanged().split(QStringLiteral("<br>"), Qt::SkipEmptyParts);
            int rated = 0;
            for (const QString &line : lines) {
                if (!line.contains(QStringLiteral(" --> ")))
                    continue;
                if (line.contains(QStringLiteral("Jury_1_1")))
                    continue; // booked by this report
                ++shown[line.section(QStringLiteral("&nbsp;"), 0, 0)];
                ++rated;
            }
            QVERIFY(rated <= StatisticMonitor::RatedPerSummary);
        }
        QCOMPARE(m.ratedUnshownCount(), 0);
        QCOMPARE(shown.size(), 2 * links);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QCOMPARE(m.dumpChanged().count(QStringLiteral(" --> ")), 0);
    }

    void floodOfRandomStationsStaysBounded()
    {
        ManualClock clock;
        StatisticWindow w(nullptr, nullptr, &clock);
        std::mt19937 random(4711);
        auto randomReport = [&random]() {
            NetStatisticList list;
            for (int i = 0; i < 32; ++i)
                list.append(statRecord(1 + random() % 0xFFFF, quint16(random() % 200), quint16(random() % 4),
                                       quint16(random() % 8 == 0), quint16(random() % 200), 0, quint16(random() % 13)));
            return list;
        };
        // The real network inside the flood: the Chief resends to its judge,
        // which answers everything; both report once a minute.
        const NetStatisticList fromChief{statRecord(kJury1, 10, 1, 0, 5, 0, 6)};
        const NetStatisticList fromJury{statRecord(kChief1, 5, 0, 0, 10, 0, 6)};
        const int rounds = 12, reportsPerRound = 100;
        QList<int> reportedRounds;
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0) {
                w.updateStatistic(fromChief, chief1);
                w.updateStatistic(fromJury, jury1);
                reportedRounds.append(round);
            }
            for (int report = 0; report < reportsPerRound; ++report) {
                const QuarnAddress sender(1 + random() % 8, random() % 16, random() % 8);
                const int before = w.log()->document()->characterCount();
                w.updateStatistic(randomReport(), sender);
                clock.advanceMs(300);
                QVERIFY(w.monitor().linkCount() <= StatisticMonitor::MaxLinks);
                QVERIFY(w.log()->document()->characterCount() <= StatisticWindow::MaxLogCharacters + 20000);
                // The report's 32 lines, the links it booked in both
                // directions and a few of those rated anew, however many
                // the last maintenance rated.
                if (w.log()->document()->characterCount() > before) {
                    QTextCursor added(w.log()->document());
                    added.setPosition(before - 1);
                    added.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                    QVERIFY(added.selectedText().count(QStringLiteral(" --> ")) <=
                            2 * 32 + StatisticMonitor::RatedPerSummary);
                }
            }
            w.monitor().maintain();
            QVERIFY(w.monitor().ratedUnshownCount() <= w.monitor().linkCount());
        }
        // The flood filled the table many times over.
        QVERIFY(w.monitor().linkCount() > StatisticMonitor::MaxLinks / 2);

        // The real links were kept through the flood, each with its last
        // five records (the fresh one and four rounds) and its rating.
        int inHistory = 0;
        for (int round : qAsConst(reportedRounds))
            if (round >= rounds - (StatisticMonitor::HistoryLength - 1))
                ++inHistory;
        const NetStatistic out = w.monitor().sumOf(link(kChief1, kJury1));
        QCOMPARE(int(out.txCount), 10 * inHistory);
        QCOMPARE(int(out.rxCount), 10 * inHistory);
        QCOMPARE(w.monitor().alertState(link(kChief1, kJury1)), int(StatisticMonitor::StateWarn));
        const NetStatistic back = w.monitor().sumOf(link(kJury1, kChief1));
        QCOMPARE(int(back.txCount), 5 * inHistory);
        QCOMPARE(int(back.aliveCount), 6 * inHistory);
        QCOMPARE(w.monitor().alertState(link(kJury1, kChief1)), int(StatisticMonitor::StateOk));
    }

    void summary()
    {
        StatisticMonitor m;
        m.updateStatistic({statRecord(kJury1, 8, 2), statRecord(kAnzeige1, 5, 0, 1)}, chief1);
        m.updateStatistic({statRecord(kChief1, 0, 0, 0, 8, 0, 6)}, jury1);
        m.maintain();
        const QString text = m.dump();
        QVERIFY(text.startsWith(QStringLiteral("<p>StatisticMonitor::dump()<br>")));
        QVERIFY2(text.contains(QStringLiteral(
                     "<b>Chief_1 --> Jury_1_1&nbsp;&nbsp;Tx:</b>8/<b>2</b>/- &nbsp;&nbsp;&nbsp; "
                     "<b>Rx:</b> 8/-&nbsp;&nbsp;6 <b><font color=\"red\">Rx WARN Jury_1_1</font></b><br>")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("<b><font color=\"red\">Rx ALERT Anzeige_1</font></b><br>")));
        QVERIFY(text.contains(QStringLiteral("<b>Jury_1_1 --> Chief_1&nbsp;&nbsp;")));
        // Anzeige_1 was never heard towards the Chief: DEAD.
        QVERIFY(text.contains(QStringLiteral("<b>Anzeige_1 --> Chief_1&nbsp;&nbsp;Tx:</b>-/-/- "
                                             "&nbsp;&nbsp;&nbsp; <b>Rx:</b> -/-&nbsp;&nbsp;"
                                             "<font color=\"red\"><b>0</b></font> DEAD<br>")));
    }

    void reportLogsOnlyWhatItChanged()
    {
        ManualClock clock;
        StatisticWindow w(nullptr, nullptr, &clock);
        // Thirty stations that all know each other.
        for (int a = 1; a <= 30; ++a) {
            NetStatisticList list;
            for (int b = 1; b <= 30; ++b)
                if (b != a)
                    list.append(statRecord(0x8000 | quint32(b << 8), 1, 0, 0, 1, 0, 1));
            w.updateStatistic(list, QuarnAddress(Timekeeper, a, 0));
            clock.advance(1);
        }
        QCOMPARE(w.monitor().linkCount(), 30 * 29);
        // One more report of the Chief naming one judge: its summary holds
        // the two links between them, not the 870 others.
        const int before = w.log()->toPlainText().size();
        w.updateStatistic({statRecord(kJury1, 2)}, chief1);
        QString added = w.log()->toPlainText().mid(before);
        QCOMPARE(added.count(QStringLiteral(" --> ")), 2);
        QVERIFY(added.contains(QStringLiteral("Chief_1 --> Jury_1_1")));
        QVERIFY(added.contains(QStringLiteral("Jury_1_1 --> Chief_1")));
        // A rating that changes at maintenance comes with the next report.
        w.monitor().maintain();
        clock.advance(60);
        const int later = w.log()->toPlainText().size();
        w.updateStatistic({statRecord(kChief1, 0, 0, 0, 0, 0, 3)}, jury1);
        added = w.log()->toPlainText().mid(later);
        // Chief_1 --> Jury_1_1 sent without an answer in its history: not OK
        // any more; Jury_1_1 --> Chief_1 became DEAD (nothing heard).
        QVERIFY2(added.contains(QStringLiteral("Jury_1_1 --> Chief_1")), qPrintable(added));
        QVERIFY2(added.contains(QStringLiteral(" DEAD")), qPrintable(added));
        QVERIFY(added.count(QStringLiteral(" --> ")) < 10);
        // The full summary still names every link.
        QCOMPARE(w.monitor().dump().count(QStringLiteral(" --> ")), 30 * 29 + 2);
    }

    // --- the window -------------------------------------------------------

    void windowLogsReports()
    {
        ManualClock clock;
        StatisticWindow w(nullptr, nullptr, &clock);
        QVERIFY(w.log()->isReadOnly());
        const QString legendStart = QStringLiteral("Static of all Quarn komponents. update every minute");
        QVERIFY(w.log()->toPlainText().startsWith(legendStart));

        w.updateStatistic({statRecord(kJury1, 8, 2), statRecord(0x2100, 3), statRecord(0, 12, 0, 0, 0, 0, 11)}, chief1);
        const QString text = w.log()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Chief FL=1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Jury_1_1:  Tx: 8/2/-")));
        QVERIFY(text.contains(QStringLiteral("Alive:  Tx: 12/-/-")));
        // All judges at once has no name and no line of its own.
        QVERIFY(!text.contains(QStringLiteral("Jury_0_1")));
        QVERIFY(text.contains(QStringLiteral("StatisticMonitor::dump()")));
        QVERIFY(text.contains(QStringLiteral("Chief_1 --> Jury_1_1")));
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).txCount), 11);
    }

    void windowShowsReportLinesWhole()
    {
        ManualClock clock;
        StatisticWindow w(nullptr, nullptr, &clock);
        // Busy links: four- and five-digit counts, delays, a drop, a warning.
        NetStatistic busy = statRecord(kJury1, 12345, 1234, 123, 23456, 345, 4567);
        busy.txDelaySum = 123456;
        busy.txDelayMax = 9876;
        busy.rxTimeSum = 234567;
        busy.rxTimeMax = 8765;
        NetStatistic office = busy;
        office.key = 0x3100;
        w.updateStatistic({busy, office}, chief1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        saveShot(&w, QStringLiteral("lauscher-statistik-natural.png"));

        // At the window's own size no line of a report wraps.
        QTextDocument *doc = w.log()->document();
        doc->documentLayout()->documentSize();
        int checked = 0;
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
            if (!b.text().contains(QStringLiteral("Tx:")))
                continue;
            const int lines = b.text().count(QChar::LineSeparator) + 1;
            QVERIFY2(b.layout()->lineCount() <= lines, qPrintable(QStringLiteral("%1 lines for %2 in %3 px: %4")
                                                                      .arg(b.layout()->lineCount())
                                                                      .arg(lines)
                                                                      .arg(w.log()->viewport()->width())
                                                                      .arg(b.text())));
            ++checked;
        }
        QCOMPARE(checked, 2);
    }

    void windowDropsCopiesAndMonitors()
    {
        ManualClock clock;
        StatisticWindow w(nullptr, nullptr, &clock);
        const NetStatisticList report{statRecord(kJury1, 5)};

        w.updateStatistic(report, QuarnAddress(Spaeher, 0, 0));
        QVERIFY(!w.log()->toPlainText().contains(QStringLiteral("dump()")));
        QCOMPARE(w.monitor().linkCount(), 0);

        w.updateStatistic(report, chief1);
        clock.advanceMs(1500);
        // The same report received over a second interface.
        w.updateStatistic(report, chief1);
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).txCount), 5);
        // Another sender in between is taken.
        w.updateStatistic({statRecord(kChief1, 0, 0, 0, 5, 0, 3)}, jury1);
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).rxCount), 5);
        clock.advanceMs(600);
        w.updateStatistic(report, chief1);
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).txCount), 10);
        clock.advanceMs(2000);
        w.updateStatistic(report, chief1);
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).txCount), 15);

        // Two stations' reports, each received over two interfaces, the
        // copies interleaved: each report counts once.
        clock.advanceMs(3000);
        const NetStatisticList fromJury{statRecord(kChief1, 0, 0, 0, 5, 0, 3)};
        w.updateStatistic(report, chief1);
        w.updateStatistic(fromJury, jury1);
        w.updateStatistic(report, chief1);
        w.updateStatistic(fromJury, jury1);
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).txCount), 20);
        QCOMPARE(int(w.monitor().sumOf(link(kChief1, kJury1)).rxCount), 10);
    }

    void windowLogIsBounded()
    {
        ManualClock clock;
        StatisticWindow w(nullptr, nullptr, &clock);
        NetStatisticList report;
        for (int i = 1; i <= 12; ++i)
            report.append(statRecord(0x2100 | quint32(i), quint16(i), 1, 0, 3, 0, 4));
        // A long day: each report a minute after the last.
        clock.advance(60);
        const QString first = QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString(QStringLiteral("hh:mm:ss"));
        for (int minute = 0; minute < 1200; ++minute) {
            w.updateStatistic(report, chief1);
            QVERIFY(w.log()->document()->characterCount() <= StatisticWindow::MaxLogCharacters + 20000);
            clock.advance(60);
        }
        clock.advance(-60);
        const QString last = QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString(QStringLiteral("hh:mm:ss"));
        const QString text = w.log()->toPlainText();
        // The legend stays on top, the oldest reports went, the newest is there.
        QVERIFY(text.startsWith(QStringLiteral("Static of all Quarn komponents.")));
        QVERIFY(!text.contains(first + QStringLiteral(" Chief FL=1")));
        QVERIFY(text.contains(last + QStringLiteral(" Chief FL=1")));
        QVERIFY(text.trimmed().endsWith(QStringLiteral(" OK")));
        // Nothing of what was cut is kept for an undo.
        QCOMPARE(w.log()->document()->availableUndoSteps(), 0);
    }
};

QTEST_MAIN(TestStatisticMonitor)
#include "tst_statisticmonitor.moc"
