// Lauscher's main window on a loopback-only network: the stations that test
// transports announce, their SHUTDOWN and silence, the interfaces, the
// warning box and the statistics of two stations.

#include "LanguageManager.h"
#include "LumoPrompt.h"
#include "LumoTools.h"
#include "MonitorTestSupport.h"
#include "NetBarrier.h"
#include "ProcessTestSupport.h"
#include "SpaeherMainWindow.h"
#include "SpaeherWindow.h"
#include "StatisticWindow.h"
#include "appViewer.h"
#include "ifItem.h"
#include "ifViewer.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Checks the monitor's main window against real stations that announce themselves over loopback
// and against rows fed straight into station lists. One SpaeherWindow is built in initTestCase and
// deleted in cleanupTestCase, so stations, sorting and clock moves from one slot carry into the
// slots after it. Its transport runs on a ManualClock, so time heard and silence change only when
// a slot calls advance(). Every message box passes through a LumoPrompt handler that records it
// and closes it, so no slot waits on a dialog. The rows helpers read the station tree's top-level
// items as area, program and host text.
struct Row {
    QString area, program, host;
};

// Reads the top-level items only, columns 0 to 2, as they are at the time of the call, so a QTRY
// loop that calls it sees each update.
QList<Row> rows(const appViewer *viewer)
{
    QList<Row> list;
    QTreeWidget *tree = viewer->tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        list.append({item->text(0), item->text(1), item->text(2)});
    }
    return list;
}

// True only when area, program and host all match exactly, for example "2", "Jury_3",
// "kampfrichter-2".
bool listed(const appViewer *viewer, const QString &area, const QString &program, const QString &host)
{
    for (const Row &r : rows(viewer))
        if (r.area == area && r.program == program && r.host == host)
            return true;
    return false;
}

// Matches the program column alone, whatever the area or host, for stations whose other cells a
// slot does not fix.
bool hasProgram(const appViewer *viewer, const QString &program)
{
    for (const Row &r : rows(viewer))
        if (r.program == program)
            return true;
    return false;
}

// A station of the scoring network, built on the project's own transport.
std::unique_ptr<QuarnNetIo> station(int kind, int area, int number, const QString &host, int timeDivisor = 1)
{
    // The station lives as long as the returned pointer, so each slot's stations are destroyed
    // when the slot returns; timeDivisor is passed through unchanged, for example 50 in
    // heartbeatKeepsStationFresh.
    QuarnNetOptions o;
    o.hostName = host;
    o.timeDivisor = timeDivisor;
    return std::make_unique<QuarnNetIo>(kind, area, number, o);
}

} // namespace

// QtTest runs the private slots in the order they are declared, and all of them share the one
// window held in the fields below.
class TestLauscher : public QObject {
    Q_OBJECT

private:
    // Passed to the window's transport, so the times it records for stations and the decisions of
    // checkAlive follow advance(); the moves of 3, 25, 1 and 60 seconds add up over the run.
    ManualClock m_clock;
    SpaeherWindow *m_window = nullptr;
    SpaeherMainWindow *m_frame = nullptr;
    // Each recorded box as "title: text"; init empties it before every slot, so a size of 1 means
    // one box in that slot.
    QStringList m_boxes;
    // Text from setMessageBoxHandler; it must stay empty after start-up and again at the end of
    // the run.
    QStringList m_messages;

    // Accepts each QMessageBox with Ok after recording it and rejects any other dialog, so no
    // modal dialog stops a slot; oneWarningAtATime calls it again to put this handler back.
    void answerBoxes()
    {
        LumoPrompt::setHandler([this](QDialog *dialog) {
            if (QMessageBox *box = qobject_cast<QMessageBox *>(dialog)) {
                m_boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->done(QMessageBox::Ok);
            } else {
                dialog->reject();
            }
        });
    }

private slots:
    void initTestCase()
    {
        // The language directories of the sample data.
        QVERIFY(QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR)));
        // Both handlers are in place before the window exists, so a box raised while it is being
        // built is recorded and does not block.
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) { m_messages << text; });
        answerBoxes();
        // A user who chose German before; a first start would ask.
        ProcessTest::chooseGerman(QStringLiteral("Lauscher"));
        // The manual clock has to be in the options at construction.
        QuarnNetOptions o;
        o.clock = &m_clock;
        m_window = new SpaeherWindow(o);
        m_frame = m_window->frame();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Building the window must not have raised a message box.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        // The window goes before the handler is reset to an empty Handler.
        delete m_window;
        LumoPrompt::setHandler(LumoPrompt::Handler());
    }

    void init() { m_boxes.clear(); }

    // The window as first shown: details hidden, and the statistic window hidden and without a
    // parent, so it is a window of its own.
    void window_()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Lauscher - Qt"));
        QCOMPARE(m_window->centralWidget(), m_frame);
        QCOMPARE(m_frame->detailsButton()->text(), QStringLiteral("Details"));
        QCOMPARE(m_frame->statisticButton()->text(), QStringLiteral("Statistik"));
        QVERIFY(m_frame->interfaceViewer()->isHidden());
        QVERIFY(!m_frame->statisticWindow()->isVisible());
        QVERIFY(!m_frame->statisticWindow()->parent());
        QCOMPARE(m_frame->transport()->ownAddress(), QuarnAddress(Spaeher, 0, 0));

        // about() raises exactly one box through the handler, which must show the network version
        // 12.
        m_window->about();
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.first().contains(QStringLiteral("Netzwerk Version:<b> 12</b>")), qPrintable(m_boxes.first()));
    }

    void listsItself()
    {
        // Its own PING comes back over loopback: "Spaeher" without an area.
        QTRY_VERIFY(hasProgram(m_frame->stationViewer(), QStringLiteral("Spaeher")));
        // Every row of that program is checked, not only the first one.
        for (const Row &r : rows(m_frame->stationViewer()))
            if (r.program == QLatin1String("Spaeher"))
                QCOMPARE(r.area, QString());
    }

    void listsStations()
    {
        appViewer *viewer = m_frame->stationViewer();
        auto jury = station(Jury, 2, 3, QStringLiteral("kampfrichter-2"));
        auto office = station(Buero, 0, 0, QStringLiteral("buero"));
        QTRY_VERIFY(listed(viewer, QStringLiteral("2"), QStringLiteral("Jury_3"), QStringLiteral("kampfrichter-2")));
        QTRY_VERIFY(listed(viewer, QStringLiteral("0"), QStringLiteral("Buero"), QStringLiteral("buero")));
        // The count label shows the number of top-level rows.
        QCOMPARE(viewer->countLabel()->text(), QString::number(viewer->tree()->topLevelItemCount()));
        QCOMPARE(viewer->tree()->topLevelItem(0)->type(), int(appViewer::StationItemType));
        QCOMPARE(viewer->tree()->headerItem()->text(0), QStringLiteral("Fläche"));
        // Lets the layout settle before the screenshot.
        QTest::qWait(50);
        saveShot(m_window, QStringLiteral("lauscher-stations.png"));
        // At the window's first size all three columns are in sight, the
        // computer included: no horizontal scroll bar, nothing cut off.
        QTreeWidget *tree = viewer->tree();
        // Through the QAbstractItemView base, where sizeHintForColumn is public, the virtual call
        // reaches the tree's own hint.
        const QAbstractItemView *view = tree;
        int columns = 0;
        // Each column needs the larger of its header hint and its content hint; the sum of these
        // must fit the viewport.
        for (int c = 0; c < tree->columnCount(); ++c)
            columns += qMax(tree->header()->sectionSizeHint(c), view->sizeHintForColumn(c));
        QVERIFY2(columns <= tree->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(tree->viewport()->width())));
        QVERIFY(!tree->horizontalScrollBar()->isVisible());
        // The window is at least as wide as its menu bar wants.
        QVERIFY(m_window->width() >= m_window->menuBar()->sizeHint().width());

        // A SHUTDOWN takes the station off the list at once.
        jury->sendShutdown();
        QTRY_VERIFY(!hasProgram(viewer, QStringLiteral("Jury_3")));
        // Only the station that shut down leaves; the office stays.
        QVERIFY(listed(viewer, QStringLiteral("0"), QStringLiteral("Buero"), QStringLiteral("buero")));
        QCOMPARE(viewer->countLabel()->text(), QString::number(viewer->tree()->topLevelItemCount()));
    }

    void sortsByNumberAndShowsWholeHostNames()
    {
        appViewer *viewer = m_frame->stationViewer();
        QTreeWidget *tree = viewer->tree();
        const QString longHost = QStringLiteral("kampfrichter-3.halle-nord.kunstrad-verein.example");
        // Areas 15, 9 and 2 join the office at 0 and the monitor without an area from the slots
        // before.
        auto chief15 = station(Chief, 15, 0, QStringLiteral("obmann-15"));
        auto chief9 = station(Chief, 9, 0, QStringLiteral("obmann-9"));
        auto jury = station(Jury, 2, 12, longHost);
        auto timekeeper = station(Timekeeper, 2, 0, QStringLiteral("zeit"));
        QTRY_VERIFY(listed(viewer, QStringLiteral("2"), QStringLiteral("Jury_12"), longHost));
        QTRY_VERIFY(listed(viewer, QStringLiteral("9"), QStringLiteral("Chief"), QStringLiteral("obmann-9")));
        QTRY_VERIFY(listed(viewer, QStringLiteral("15"), QStringLiteral("Chief"), QStringLiteral("obmann-15")));
        QTRY_VERIFY(hasProgram(viewer, QStringLiteral("Timekeeper")));

        // Column 0 gives areas; any other number gives programs.
        auto column = [&](int c) {
            QStringList list;
            for (const Row &r : rows(viewer))
                list << (c == 0 ? r.area : r.program);
            return list;
        };
        // By area: no area first, then 0, 2, 9, 15 as numbers.
        QList<int> areas;
        // An empty area becomes -1 and so counts as first; areas compare as ints, so 9 comes
        // before 15, which text order would reverse.
        for (const QString &a : column(0))
            areas << (a.isEmpty() ? -1 : a.toInt());
        QVERIFY2(std::is_sorted(areas.begin(), areas.end()), qPrintable(column(0).join(QLatin1Char(','))));
        QVERIFY(column(0).indexOf(QStringLiteral("9")) < column(0).indexOf(QStringLiteral("15")));
        // A click on the program header sorts kinds by number: Chief (1)
        // before Jury (2) before Timekeeper (8); a second click reverses.
        QTest::mouseClick(tree->header()->viewport(), Qt::LeftButton, {},
                          QPoint(tree->header()->sectionViewportPosition(1) + 5, tree->header()->height() / 2));
        QCOMPARE(tree->sortColumn(), 1);
        const QStringList programs = column(1);
        // The click may leave either order, so the check reads the indicator and accepts the
        // matching sequence.
        const Qt::SortOrder order = tree->header()->sortIndicatorOrder();
        const int chief = programs.indexOf(QStringLiteral("Chief"));
        const int judge = programs.indexOf(QStringLiteral("Jury_12"));
        const int time = programs.indexOf(QStringLiteral("Timekeeper"));
        QVERIFY2(order == Qt::AscendingOrder ? (chief < judge && judge < time) : (chief > judge && judge > time),
                 qPrintable(programs.join(QLatin1Char(','))));
        // Back to area order for the slots after this one.
        tree->sortByColumn(0, Qt::AscendingOrder);

        // The long host name is shown whole, without a horizontal scroll bar.
        QTRY_VERIFY(!tree->horizontalScrollBar()->isVisible());
        // Column 2 is at least as wide as the long host name is drawn.
        QVERIFY(tree->columnWidth(2) >= tree->fontMetrics().horizontalAdvance(longHost));
        // Real widths this time, not hints; their sum must still fit the viewport.
        int columns = 0;
        for (int c = 0; c < tree->columnCount(); ++c)
            columns += tree->columnWidth(c);
        QVERIFY2(columns <= tree->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(tree->viewport()->width())));
        // saveShot returns the path of the file, which is printed.
        qInfo("screenshot: %s", qPrintable(saveShot(m_window, QStringLiteral("lauscher-sorted.png"))));
    }

    void columnsFollowStationsThatComeAndGo()
    {
        // A list of its own on the monitor's transport, fed stations directly.
        appViewer viewer(nullptr, m_frame->transport());
        // The list must be on screen before its columns can be measured.
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTreeWidget *tree = viewer.tree();
        const QAbstractItemView *view = tree;
        // The last column would otherwise stretch over the rest of the width.
        tree->header()->setStretchLastSection(false);
        // Each column exactly as wide as its widest cell or its header.
        auto fits = [&]() {
            // Returns the first column whose width differs from the larger of header hint and
            // content hint, described in text; empty when every column fits.
            for (int c = 0; c < tree->columnCount(); ++c) {
                const int wanted = qMax(tree->header()->sectionSizeHint(c), view->sizeHintForColumn(c));
                if (tree->columnWidth(c) != wanted)
                    return QStringLiteral("column %1: %2 instead of %3").arg(c).arg(tree->columnWidth(c)).arg(wanted);
            }
            return QString();
        };
        // Counts only rows whose host starts with "breit-", so stations that reach the monitor's
        // transport from elsewhere do not count.
        auto ours = [&]() {
            int n = 0;
            for (const Row &r : rows(&viewer))
                n += r.host.startsWith(QLatin1String("breit-"));
            return n;
        };
        QList<AppLocation> stations;
        // Area 1 + i % 8, number 1 + i % 15, host "breit-", 1 + i % 40 letters w and i; for i = 39
        // that is 6 + 40 + 2 = 48 characters, and qstrncpy cuts to the field.
        for (int i = 0; i < 200; ++i) {
            AppLocation a{};
            a.address = QuarnAddress(1 + i % 8, 1 + i % 15, i % 4);
            const QByteArray host = "breit-" + QByteArray(1 + i % 40, 'w') + QByteArray::number(i);
            qstrncpy(a.host, host.constData(), sizeof a.host);
            stations << a;
            viewer.newApp(a);
        }
        QTRY_COMPARE(ours(), 200);
        QVERIFY2(fits().isEmpty(), qPrintable(fits()));
        // Width of the computer column with all 200 names; the loop then drops each stored name
        // longer than 40, for example i = 33 with 6 + 34 + 2 = 42 characters, while i = 5 with 13
        // stays.
        const int wide = tree->columnWidth(2);

        // The stations with the longest names leave: the computer column
        // narrows to the names that are left.
        for (const AppLocation &a : qAsConst(stations))
            if (qstrlen(a.host) > 40)
                viewer.appLost(a);
        // Waits until the removals have reached the list before the widths are checked again.
        QTRY_VERIFY(ours() < 200);
        QTRY_VERIFY2(fits().isEmpty(), qPrintable(fits()));
        // Strictly narrower than with the longest names.
        QVERIFY(tree->columnWidth(2) < wide);

        for (const AppLocation &a : qAsConst(stations))
            viewer.appLost(a);
        // Every station gone; with no rows the widths must still match the hints.
        QTRY_COMPARE(ours(), 0);
        QVERIFY2(fits().isEmpty(), qPrintable(fits()));
        QCOMPARE(viewer.countLabel()->text(), QString::number(tree->topLevelItemCount()));
    }

    // The computer column reads a host name as the other stations do: an
    // older sender's Latin-1 as Latin-1, and a name its sender cut to the
    // field inside a character without the broken byte.
    void hostAsSent_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("M\xc3\xbcnchen") << QStringLiteral("München");
        QTest::newRow("Latin-1") << QByteArray("M\xfcnchen") << QStringLiteral("München");
        // "Grüße-" is 8 bytes in UTF-8, padded with x to two bytes short of the field; the lone
        // lead byte 0xC3 then fills it up to the terminator, and the row expected shows the padded
        // name without that byte.
        const QByteArray start = QStringLiteral("Grüße-").toUtf8();
        const QByteArray whole = start + QByteArray(int(sizeof AppLocation::host) - 2 - start.size(), 'x');
        QTest::newRow("cut inside a character") << whole + "\xc3" << QString::fromUtf8(whole);
    }
    void hostAsSent()
    {
        QFETCH(QByteArray, host);
        QFETCH(QString, shown);
        appViewer viewer(nullptr, m_frame->transport());
        AppLocation a{};
        // Area 13 is how shownHost finds this row among any others.
        a.address = QuarnAddress(Jury, 13, 4);
        // Leaves room for the terminator, so qstrncpy keeps every byte of the row's host.
        QVERIFY(host.size() < int(sizeof a.host));
        qstrncpy(a.host, host.constData(), sizeof a.host);
        viewer.newApp(a);
        auto shownHost = [&]() {
            for (const Row &r : rows(&viewer))
                if (r.area == QLatin1String("13"))
                    return r.host;
            return QString();
        };
        QTRY_COMPARE(shownHost(), shown);
    }

    void heartbeatKeepsStationFresh()
    {
        // A station beating fast (interval divided by 50) refreshes its entry.
        auto timekeeper = station(Timekeeper, 1, 0, QStringLiteral("zeitnahme"), 50);
        QTRY_VERIFY(hasProgram(m_frame->stationViewer(), QStringLiteral("Timekeeper")));
        // The time the monitor's transport last heard the timekeeper, in manual clock seconds.
        auto heard = [this]() { return heardAt(*m_frame->transport(), QuarnAddress(Timekeeper, 1, 0)); };
        QTRY_VERIFY(heard() > 0);
        const time_t first = heard();
        // The fast heartbeat keeps arriving, so the time heard catches up with the moved clock, 3
        // seconds after the first.
        m_clock.advance(3);
        QTRY_COMPARE(heard(), first + 3);
    }

    void silenceRemovesStation()
    {
        appViewer *viewer = m_frame->stationViewer();
        auto chief = station(Chief, 3, 0, QStringLiteral("obmann-3"));
        QTRY_VERIFY(listed(viewer, QStringLiteral("3"), QStringLiteral("Chief"), QStringLiteral("obmann-3")));
        // The PONG that answers its own start-up PING is in before the clock
        // moves: a late one would count as heard after the move.
        auto heard = [this]() { return heardAt(*m_frame->transport(), QuarnAddress(Chief, 3, 0)); };
        QTRY_VERIFY(heard() > 0);
        // Its first heartbeat is 6.3 s away in real time; the clock of the
        // monitor's transport moves by hand.
        m_clock.advance(25);
        // After 25 seconds of silence the station is still listed; at 26 the next check removes
        // it.
        m_frame->transport()->checkAlive();
        QVERIFY(listed(viewer, QStringLiteral("3"), QStringLiteral("Chief"), QStringLiteral("obmann-3")));
        m_clock.advance(1);
        m_frame->transport()->checkAlive();
        QTRY_VERIFY(!listed(viewer, QStringLiteral("3"), QStringLiteral("Chief"), QStringLiteral("obmann-3")));
        // The count label follows the removal.
        QCOMPARE(viewer->countLabel()->text(), QString::number(viewer->tree()->topLevelItemCount()));
    }

    void oneWarningAtATime()
    {
        appViewer *viewer = m_frame->stationViewer();
        QStringList shown;
        // A handler for this slot only: it checks the box's title and icon, records its text and
        // raises a second warning while the box is still open.
        LumoPrompt::setHandler([&](QDialog *dialog) {
            QMessageBox *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("NetIoWarning"));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            shown << box->text();
            // The duplicated-address warning repeats with every heartbeat;
            // while the box is open the repetition is lost.
            viewer->Warning(QStringLiteral("zweite"));
            box->done(QMessageBox::Ok);
        });
        // Expected: the first and third warnings are shown, and "zweite", raised while the first
        // box was open, never is.
        viewer->Warning(QStringLiteral("<b>duplicated Application</b>"));
        viewer->Warning(QStringLiteral("dritte"));
        // Restores the usual handler for the slots after this one.
        answerBoxes();
        QCOMPARE(shown, QStringList() << QStringLiteral("<b>duplicated Application</b>") << QStringLiteral("dritte"));
    }

    void interfaces()
    {
        ifViewer *ifs = m_frame->interfaceViewer();
        // Opening the details must make the window taller than this.
        const int before = m_window->height();
        QTest::mouseClick(m_frame->detailsButton(), Qt::LeftButton);
        QVERIFY(ifs->isVisible());
        QTRY_VERIFY(m_window->height() > before);

        QListWidget *list = ifs->list();
        QVERIFY(list->count() >= 1);
        // No interface is selected at first, and the state label shows question marks.
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(ifs->stateLabel()->text(), QStringLiteral("????"));
        ifItem *lo = nullptr;
        // If more than one loopback interface is listed, the last one found is kept.
        for (int i = 0; i < list->count(); ++i) {
            ifItem *item = static_cast<ifItem *>(list->item(i));
            if (item->interface()->isLoopback())
                lo = item;
        }
        QVERIFY(lo);
        // The loopback entry is marked with "> <" around its name and a light yellow background.
        QCOMPARE(lo->text(), QStringLiteral("> %1 <").arg(lo->interface()->humanReadableName()));
        QCOMPARE(lo->background().color(), QColor(QStringLiteral("yellow")).lighter(150));

        list->setCurrentItem(lo);
        QCOMPARE(ifs->selected(), lo->interface());
        QCOMPARE(ifs->details()->title(), lo->interface()->humanReadableName());
        // Once selected, the labels describe the loopback interface, with no internet result yet.
        QCOMPARE(ifs->stateLabel()->text(), QStringLiteral("nur LOCAL"));
        QCOMPARE(ifs->addressLabel()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(ifs->mediumLabel()->text(), QStringLiteral("Loopback"));
        QCOMPARE(ifs->internetLabel()->text(), QString());
        QTest::qWait(50);
        saveShot(m_window, QStringLiteral("lauscher-details.png"));

        // Without a route to anywhere the check reports every test failed.
        QTest::mouseClick(ifs->internetButton(), Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.first().startsWith(QStringLiteral("Internet: ")), qPrintable(m_boxes.first()));
        QVERIFY2(m_boxes.first().contains(QStringLiteral("NEIN")), qPrintable(m_boxes.first()));
        // A failed check leaves the internet label empty and reports only in the box.
        QCOMPARE(ifs->internetLabel()->text(), QString());

        // Closing the details must shrink the window below this height again.
        const int open = m_window->height();
        QTest::mouseClick(m_frame->detailsButton(), Qt::LeftButton);
        QVERIFY(ifs->isHidden());
        QTRY_VERIFY2(m_window->height() < open,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(open).arg(m_window->height())));
    }

    void statisticsOfTwoStations()
    {
        // The statistic window and its monitor belong to the frame and keep their state across
        // slots.
        StatisticWindow *stats = m_frame->statisticWindow();
        StatisticMonitor &monitor = stats->monitor();
        auto chief = station(Chief, 1, 0, QStringLiteral("obmann-1"));
        auto jury = station(Jury, 1, 1, QStringLiteral("kampfrichter-1"));
        // The Chief resent to its judge, who still heard it; it resent to the
        // display without an answer; it knows the information module but
        // nothing passed. The judge's reports to the Chief went through.
        chief->sendStatistic({statRecord(0, 11, 0, 0, 0, 0, 10), statRecord(0x2101, 20, 3, 0, 4, 0, 11),
                              statRecord(0x4100, 6, 12, 0), statRecord(0x5100)});
        jury->sendStatistic({statRecord(0, 12, 0, 0, 0, 0, 12), statRecord(0x1100, 4, 0, 0, 20, 3, 10)});
        // Waits until the monitor holds a link made from both reports, then maintain() rates the
        // links.
        QTRY_VERIFY(monitor.hasLink(StatisticMonitor::linkKey(0x2101, 0x1100)));
        monitor.maintain();

        // A link key has a direction: the same pair is rated Warn one way and Ok the other.
        QCOMPARE(monitor.alertState(StatisticMonitor::linkKey(0x1100, 0x2101)), int(StatisticMonitor::StateWarn));
        QCOMPARE(monitor.alertState(StatisticMonitor::linkKey(0x2101, 0x1100)), int(StatisticMonitor::StateOk));
        QCOMPARE(monitor.alertState(StatisticMonitor::linkKey(0x1100, 0x4100)), int(StatisticMonitor::StateAlert));
        QCOMPARE(monitor.alertState(StatisticMonitor::linkKey(0x1100, 0x5100)), int(StatisticMonitor::StateDead));
        QCOMPARE(monitor.alertState(StatisticMonitor::linkKey(0x5100, 0x1100)), int(StatisticMonitor::StateDead));

        // The next report shows the rating in the log.
        m_clock.advance(60);
        jury->sendStatistic({statRecord(0x1100, 1, 0, 0, 1, 0, 10)});
        // The rating appears in the log twice for the judge's line, along with the lines checked
        // below.
        QTRY_COMPARE(stats->log()->toPlainText().count(QStringLiteral("Jury_1 FL=1")), 2);
        const QString text = stats->log()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Chief FL=1")));
        QVERIFY(text.contains(QStringLiteral("Chief_1 --> Jury_1_1")));
        QVERIFY(text.contains(QStringLiteral("Rx WARN Jury_1_1")));
        QVERIFY(text.contains(QStringLiteral("Rx ALERT Anzeige_1")));
        QVERIFY(text.contains(QStringLiteral("Chief_1 --> Punktblick_1")));
        QVERIFY(text.contains(QStringLiteral(" DEAD")));
        // The monitor's own report (kind 0) is never logged.
        m_frame->transport()->sendStatistic({statRecord(0x2101, 99)});
        // The barrier must pass for the monitor's own address before the log is read.
        QVERIFY(NetBarrier().pass(QuarnAddress(Spaeher, 0, 0)));
        QVERIFY(!stats->log()->toPlainText().contains(QStringLiteral("Spaeher FL=0")));

        QTest::mouseClick(m_frame->statisticButton(), Qt::LeftButton);
        QVERIFY(stats->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(stats));
        // A fixed size, so the screenshot is the same from run to run.
        stats->resize(760, 560);
        QTest::qWait(50);
        saveShot(stats, QStringLiteral("lauscher-statistik.png"));
        // The button toggles: a second click hides the window.
        QTest::mouseClick(m_frame->statisticButton(), Qt::LeftButton);
        QVERIFY(!stats->isVisible());

        // Closed by the user and opened again, the log is kept.
        QTest::mouseClick(m_frame->statisticButton(), Qt::LeftButton);
        QVERIFY(stats->isVisible());
        // Closed as a user would close it; the main window stays open.
        stats->close();
        QVERIFY(!stats->isVisible());
        QVERIFY(m_window->isVisible());
        QTest::mouseClick(m_frame->statisticButton(), Qt::LeftButton);
        QVERIFY(stats->isVisible());
        // The earlier log lines are still there when the window opens again.
        QVERIFY(stats->log()->toPlainText().contains(QStringLiteral("Rx WARN Jury_1_1")));
        stats->hide();
    }

    void followsLanguage()
    {
        // In English the button, the area header and the state label change; QTRY waits until the
        // switch reaches the button.
        LanguageManager::setLanguage(QStringLiteral("GB"), QStringLiteral("en"));
        QTRY_COMPARE(m_frame->statisticButton()->text(), QStringLiteral("Statistics"));
        QCOMPARE(m_frame->stationViewer()->tree()->headerItem()->text(0), QStringLiteral("Area"));
        QCOMPARE(m_frame->interfaceViewer()->stateLabel()->text(), QStringLiteral("LOCAL only"));
        // Back to German, so the run ends in the language it started with.
        LanguageManager::setLanguage(QStringLiteral("DE"), QStringLiteral("de"));
        QTRY_COMPARE(m_frame->statisticButton()->text(), QStringLiteral("Statistik"));
        QCOMPARE(m_frame->interfaceViewer()->stateLabel()->text(), QStringLiteral("nur LOCAL"));
        // Neither language switch raised a message box.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestLauscher)
#include "tst_lauscher.moc"
