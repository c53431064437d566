// Skorbild's window on a loopback-only network, started with "--id=1": the
// stations of a short competition (the chiefs of areas 1 and 2, the
// competition office) play a next starter, the light, the clock, running and
// final scores, a place, a result list, a pause with training times and a
// record to it, and the test reads what the four panes show, the JSON
// datagrams the feed sends to a listener of its own and the live-ticker
// posts a local server receives. Then the context menu, the command line
// and the stored pane contents on windows of their own.
//
// Time of the areas, the clocks and the ticker's pacing is a hand-moved
// clock; the LAN runs in real time.

#include "../display/DisplayTestSupport.h"
#include "../widgets/WidgetTestSupport.h"
#include "HttpEngine.h"
#include "HttpTestServer.h"
#include "JsonSender.h"
#include "LanguageManager.h"
#include "LiveTicker.h"
#include "LumoPrompt.h"
#include "LumoPunkte.h"
#include "LumoTextView.h"
#include "LumoTools.h"
#include "ManualClock.h"
#include "NetMessages.h"
#include "NetStore.h"
#include "Punktblick.h"
#include "QuarnClock.h"
#include "QuarnProtocol.h"
#include "Rangliste.h"
#include "ResizeLabel.h"
#include "UebungsuhrWidget.h"
#include "WertungViewer.h"
#include "WettkampfDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSettings>
#include <QSplitter>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

// The station kind of the same name hides the window's class name.
using Window = class Punktblick;

namespace {

// Every QTRY and qWaitFor here waits on the real-time LAN, the UDP feed or the HTTP server, so
// each gets the same 15 s budget. It is an upper bound only: passing checks return as soon as they
// hold.
const int WaitMs = 15000;
// The one discipline shared by the starter record, the result list and the disziName lookups, so
// the title read from the store matches the page and the ticker's Disziplin field.
const int Category = categoryCode(1, 2, 5);

// A station of the scoring network on the project's own transport.
struct Station {
    // The transport is declared before the protocol so it is built first; the protocol is handed
    // its address in the constructor.
    QuarnNetIo io;
    QuarnProtocol protocol;

    // Kind and area become the station's own address, with 0 as the last part. The protocol stamps
    // its messages from the test's hand-moved clock, so clock starts agree with what the window
    // computes.
    Station(int kind, int area, const char *host, const LumoClock *clock)
        : io(0, 0, 0, protoOptions(host)), protocol(&io)
    {
        protocol.setClock(clock);
        io.setOwnAddress(kind, area, 0);
    }

    // Messages of the area's chief go to the displays of the area, which
    // the information station hears as well.
    QuarnAddress displays() const { return QuarnAddress(Anzeige, io.ownAddress().Flaeche, 0); }

    // Sent as raw user data through the transport rather than through the protocol. A failed
    // QVERIFY here only returns from the helper; the calling test keeps going and fails on its
    // next compare.
    void nextStarter(const NetStarterLong &starter)
    {
        using namespace DisplayTest; // the payload as the chief's station sends it
        const QByteArray payload = nextStarterPayload(starter);
        const QuarnAddress to = displays();
        QVERIFY(io.sendUserData(payload.constData(), ulong(payload.size()), &to) > 0);
    }
    // Points are in hundredths: 1234 is shown as points(1234) and fed as 12.34. State and progress
    // are passed through to WidgetTest::scoreRecord unchanged.
    void score(int number, const char *name, int points, int state, int progress = 0)
    {
        const QuarnAddress to = displays();
        QVERIFY(protocol.sendAnzeigeWertung(WidgetTest::scoreRecord(number, points, state, progress, name), &to) > 0);
    }
};

// Given points are hundredths too: 5000 comes back as 50.0 in the JSON and "50" in the ticker's
// upload.
NetStarterLong starter(int number, const char *name, const char *club, int given)
{
    return WidgetTest::starterRecord(number, name, club, "1er Frauen", Category, quint32(given), 20);
}

// The text the panes show for a number of hundredths, so comparisons follow whatever format
// punkteToText uses.
QString points(int hundredths) { return QString::fromLatin1(punkteToText(hundredths)); }

// A missing label yields a "<no label name>" text instead of a null dereference, so the failing
// QCOMPARE names the label that was not found.
QString labelText(WertungViewer *viewer, const char *name)
{
    auto *label = viewer->findChild<ResizeLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// The clock's text with a steady colon (it blinks while the clock runs).
QString clockText(WertungViewer *viewer)
{
    // While the clock runs, the colon may be a blank. Twenty seconds read as "0 20" or "0:20" both
    // become "0:20" here.
    return labelText(viewer, "clock").replace(QLatin1Char(' '), QLatin1Char(':'));
}

// Only the first text view under the viewer is read, and an empty string when it has none. The
// place and record texts are checked through it.
QString rankingText(WertungViewer *viewer)
{
    const QList<LumoTextView *> views = viewer->findChildren<LumoTextView *>();
    return views.isEmpty() ? QString() : views.first()->toPlainText();
}

// The light counts only when the label paints its own background; otherwise an invalid QColor
// comes back, so comparing it with a colour fails. In the tests, a set light (ampel true) shows
// #Ff4040 and a cleared one #00E900.
QColor lightOf(WertungViewer *viewer)
{
    auto *label = viewer->findChild<ResizeLabel *>(QStringLiteral("startNumber"));
    return label->autoFillBackground() ? label->palette().color(QPalette::Window) : QColor();
}

LumoTextView *pageView(Rangliste *page) { return page->findChild<LumoTextView *>(); }

// Turns the pages of a result pane tick by tick until one holds the text.
bool pageShows(Rangliste *page, const QString &text)
{
    // The view is fetched once; the pane is assumed to keep the same view while pages turn.
    LumoTextView *view = pageView(page);
    // Each tick calls the view's timeout directly to turn a page without waiting for its timer,
    // then lets queued events run. After 2000 ticks without the text, the result is false.
    for (int tick = 0; tick < 2000; ++tick) {
        if (view->toPlainText().contains(text))
            return true;
        view->timeout();
        QCoreApplication::processEvents();
    }
    return false;
}

// The windows log a lot; SKORBILD_LOG=1 shows it.
QtMessageHandler previousHandler = nullptr;
// Only debug output is held back. Warnings and failures always reach the handler that was
// installed before, which initTestCase saves before any window logs.
void quietLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg || qEnvironmentVariableIsSet("SKORBILD_LOG"))
        previousHandler(type, context, text);
}

// mkpath succeeds when the folder already exists, so every call may create it again; screenshots
// land next to the test binary.
QString shotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/skorbild-screenshots");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// Qt runs the private slots in declaration order against the one window, and later slots rely on
// what earlier ones left: starter 101 on area 1, ticker id 4711, German texts and the pane choices
// stored in the settings.
class tst_skorbild : public QObject {
    Q_OBJECT

    // Today, on a whole second (the rule book is checked against the date).
    ManualClock m_clock{QDateTime::currentMSecsSinceEpoch() / 1000 * 1000};
    HttpTestServer *m_server = nullptr;
    QUdpSocket *m_jsonListener = nullptr;
    // Datagrams in arrival order; m_jsonSeen is the index of the next one nextJson hands out, so
    // every test must consume the feed's datagrams in the order they are sent.
    QList<QJsonObject> m_json;
    int m_jsonSeen = 0;
    Window *m_window = nullptr;
    // The stations are held in unique_ptrs so cleanupTestCase can close them before the window
    // goes.
    std::unique_ptr<Station> m_chief1;
    std::unique_ptr<Station> m_chief2;
    std::unique_ptr<Station> m_office;

    // What the prompt seam was asked.
    QStringList m_boxes;
    int m_connectDialogs = 0;
    // Texts routed through setMessageBoxHandler; tests expect this list to stay empty.
    QStringList m_messages;

    // Answers every dialog the windows open through LumoPrompt, by type. An unknown dialog fails
    // the test, but only after being left open.
    void answer(QDialog *dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // Yes/no questions are answered No; boxes without No take Ok, and boxes without either
            // are closed with Ok as the result.
            QAbstractButton *button =
                box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                box->done(QMessageBox::Ok);
            return;
        }
        if (auto *form = qobject_cast<WettkampfDialog *>(dialog)) {
            form->OK();
            return;
        }
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            // Any text prompt is accepted with the same fixed text.
            input->setTextValue(QStringLiteral("geheim"));
            input->accept();
            return;
        }
        // Connect dialogs are only counted and refused, so commandLine can tell how many times
        // start-up fell back to asking for an address.
        if (dialog->inherits("ConnectDialog")) {
            ++m_connectDialogs;
            dialog->reject();
            return;
        }
        // A dialog with address and port fields is pointed at the loopback listener, which is how
        // the JSON feed's datagrams reach m_jsonListener.
        auto *address = dialog->findChild<QLineEdit *>(QStringLiteral("address"));
        auto *port = dialog->findChild<QLineEdit *>(QStringLiteral("port"));
        if (address && port) {
            address->setText(QStringLiteral("127.0.0.1"));
            port->setText(QString::number(m_jsonListener->localPort()));
            dialog->accept();
            return;
        }
        // QFAIL in a helper returns from the helper only; the test slot stops at its next failed
        // check.
        QFAIL(qPrintable(QStringLiteral("unexpected dialog ") + dialog->metaObject()->className()));
    }

    // The next JSON datagram the feed sent.
    QJsonObject nextJson()
    {
        // An empty object when none came.
        if (!QTest::qWaitFor([this] { return m_json.size() > m_jsonSeen; }, WaitMs))
            qWarning("no JSON datagram");
        // The index advances even when nothing came, so a datagram arriving after the wait runs
        // out is skipped by every later call. QList::value past the end yields an empty object,
        // whose fields read as 0 or empty in the compares.
        return m_json.value(m_jsonSeen++);
    }

    // The server keeps every request, so this grows with each upload and each marker.
    QList<HttpTestRequest> uploads() const { return m_server->requestsTo(QStringLiteral("/lt/livedaten_eingabe.php")); }

    // The uploads after the first `seen`, up to a finished mark posted as a
    // marker: exactly what the ticker posted in between.
    QList<HttpTestRequest> uploadsSince(int seen)
    {
        // The marker is itself a request to the same path, so a `before` taken from uploads() must
        // be read after the previous uploadsSince, as every test here does.
        m_window->liveTicker()->disziFinished(QStringLiteral("marker"));
        bool complete = false;
        const QList<HttpTestRequest> got =
            m_server->requestsBefore(QStringLiteral("/lt/livedaten_eingabe.php"), seen, QStringLiteral("Disziplin"),
                                     QStringLiteral("marker"), WaitMs, &complete);
        if (!complete)
            qWarning("no marker");
        return got;
    }

    // Opens the context menu over a pane and chooses the entry of the path.
    void choose(int pane, const QStringList &path)
    {
        // The entry is looked up before the menu opens, so a missing path fails without opening a
        // menu.
        QAction *action = WidgetTest::entryAt(m_window->contextMenu(), path);
        QVERIFY2(action, qPrintable(path.join(QLatin1String(" > "))));
        // Queued with a zero timer so it runs from the event loop once the context menu is up; the
        // action fires while the menu is shown, then the menu is closed.
        QTimer::singleShot(0, this, [this, action] {
            action->trigger();
            m_window->contextMenu()->close();
        });
        // The event carries the pane's centre in window coordinates and in screen coordinates;
        // menuPane then shows which pane the window found under that point.
        QWidget *container = m_window->pane(pane);
        const QPoint local = container->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, container->mapTo(m_window, local),
                                container->mapToGlobal(local));
        QApplication::sendEvent(m_window, &event);
        QCOMPARE(m_window->menuPane(), pane);
    }

    // Each size gets its own file, e.g. "skorbild-colours" at 800×600 becomes
    // "skorbild-colours-800x600.png". The window is left at 800×600 afterwards.
    void saveShots(const QString &name)
    {
        for (const QSize &size : {QSize(1920, 1080), QSize(800, 600)}) {
            m_window->resize(size);
            QTRY_COMPARE(m_window->size(), size);
            // The labels refit a moment after the resize.
            QTRY_VERIFY2_WITH_TIMEOUT(WidgetTest::labelsFit(*m_window), qPrintable(WidgetTest::labelMisfit(*m_window)),
                                      WaitMs);
            const QString file =
                QStringLiteral("%1/%2-%3x%4.png").arg(shotDir(), name).arg(size.width()).arg(size.height());
            QVERIFY(ShotTest::saveShot(m_window, file));
        }
    }

    // A second window on its own host name and the same hand-moved clock, with no --url; the
    // caller owns it and closes it when the pointer goes out of scope.
    std::unique_ptr<Window> extraWindow(const QStringList &arguments, int startupDelayMs)
    {
        PunktblickOptions o;
        o.arguments = QStringList{QStringLiteral("Skorbild")} + arguments;
        o.clock = &m_clock;
        o.net = protoOptions("zweiter");
        o.startupDelayMs = startupDelayMs;
        auto w = std::make_unique<Window>(o);
        w->show();
        return w;
    }

private slots:
    // The order matters: handlers, settings and clock are in place before the window is built,
    // because its start-up already stores settings, asks questions and reads the clock.
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(quietLog);
        QVERIFY(QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR)));
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) { m_messages << text; });
        LumoPrompt::setHandler([this](QDialog *dialog) { answer(dialog); });
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
        // Cleared settings make the window's start a first start, which startsWithAreaOne checks
        // by what gets stored.
        QSettings().clear();
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
        ApplicationWindow::setClock(&m_clock);

        m_server = new HttpTestServer(this);
        QVERIFY(m_server->start());
        // Registration at wettbewerbe_eingabe.php answers "4711", which the ticker takes as its id
        // (checked in feedsSwitchOn); every other path answers "OK".
        m_server->handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            response.body = r.path() == QLatin1String("/lt/wettbewerbe_eingabe.php") ? "4711" : "OK";
            return response;
        };
        HttpEngine::instance()->setPauses(1, 1);

        m_jsonListener = new QUdpSocket(this);
        // Port 0 lets the system choose a free port; answer() hands that port to the feed's
        // address dialog.
        QVERIFY(m_jsonListener->bind(QHostAddress(QHostAddress::LocalHost), 0));
        connect(m_jsonListener, &QUdpSocket::readyRead, this, [this] {
            while (m_jsonListener->hasPendingDatagrams()) {
                // One buffer per pending datagram, sized to it, so each datagram is parsed as a
                // whole JSON document.
                QByteArray datagram(int(m_jsonListener->pendingDatagramSize()), '\0');
                m_jsonListener->readDatagram(datagram.data(), datagram.size());
                QJsonParseError error{};
                const QJsonDocument doc = QJsonDocument::fromJson(datagram, &error);
                QVERIFY2(error.error == QJsonParseError::NoError, datagram.constData());
                m_json << doc.object();
            }
        });

        PunktblickOptions o;
        // --id=1 claims area 1 at once; --url is the server's /lt/ base, to which the ticker adds
        // its script names.
        o.arguments = QStringList{QStringLiteral("Skorbild"), QStringLiteral("--id=1"),
                                  QStringLiteral("--url=") + m_server->url(QStringLiteral("/lt/")).toString()};
        o.clock = &m_clock;
        o.net = protoOptions("skorbild");
        m_window = new Window(o);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

        // The stations are created after the window, each on its own host name; the office belongs
        // to no area (0).
        m_chief1 = std::make_unique<Station>(Chief, 1, "obmann-1", &m_clock);
        m_chief2 = std::make_unique<Station>(Chief, 2, "obmann-2", &m_clock);
        m_office = std::make_unique<Station>(Buero, 0, "buero", &m_clock);
    }

    void cleanupTestCase()
    {
        // The stations leave the network before the window is deleted.
        m_chief1.reset();
        m_chief2.reset();
        m_office.reset();
        delete m_window;
        LumoPrompt::setHandler({});
    }

    void startsWithAreaOne()
    {
        // Start-up claims the address of "--id=" and asks nothing more.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->netIo()->ownAddress(), QuarnAddress(Punktblick, 1, 0), WaitMs);
        // Waiting until chief 1 sees the window's address ensures that later messages to area 1's
        // displays have a listener.
        QTRY_VERIFY(m_chief1->io.hasApp(QuarnAddress(Punktblick, 1, 0)));
        QCOMPARE(m_connectDialogs, 0);
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Skorbild - Qt"));
        QVERIFY(!m_window->menuBar()->isVisible());

        // A first start stores what it switched on and that the news are
        // known; the options that kept their first state are not written.
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("CountDown")), QVariant(false));
        QCOMPARE(settings.value(QStringLiteral("ProgressBar")), QVariant(true));
        QCOMPARE(settings.value(QStringLiteral("GraphicalRanglist")), QVariant(true));
        QVERIFY(!settings.contains(QStringLiteral("showDelta")));
        QVERIFY(!settings.contains(QStringLiteral("IncEvaluation")));

        // Areas 1, 2, 3 and the result list of all areas.
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(m_window->paneArea(p), p + 1);
            QVERIFY(m_window->viewer(p)->isVisible());
            QVERIFY(!m_window->rangliste(p)->isVisible());
        }
        QCOMPARE(m_window->paneArea(3), 0);
        QCOMPARE(m_window->paneList(3), 0);
        QVERIFY(m_window->rangliste(3)->isVisible());
        QVERIFY(!m_window->viewer(3)->isVisible());
        QVERIFY(pageShows(m_window->rangliste(3), QStringLiteral("Zur Zeit stehen noch keine Daten zur Verfügung")));

        // Each area's placeholder before any message.
        WertungViewer *area2 = m_window->viewer(1);
        // Before any message, area 2 shows start number 200, its own name, a zero clock and the
        // set (red) light.
        QCOMPARE(labelText(area2, "startNumber"), QStringLiteral("200"));
        QCOMPARE(labelText(area2, "name"), QStringLiteral("Fläche 2"));
        QCOMPARE(clockText(area2), QStringLiteral("0:00"));
        QCOMPARE(lightOf(area2), QColor(QStringLiteral("#Ff4040")));
        QCOMPARE(m_window->flaeche(2).startnummer(), 200);
        QVERIFY(m_window->flaeche(2).ampel);
        QCOMPARE(m_window->flaeche(2).clock, qint64(0));
        // The placeholders have no exercises: an empty progress bar, not
        // the busy indicator that would be redrawn without end.
        for (int p = 0; p < 3; ++p) {
            // A range of min < max means a determinate bar.
            auto *progress = m_window->viewer(p)->findChild<QProgressBar *>(QStringLiteral("progress"));
            QVERIFY(progress->isVisible());
            QVERIFY(progress->maximum() > progress->minimum());
        }
    }

    // Switches on both feeds through their menu entries: JSON to the test's listener, then the
    // live ticker registered with the office's competition.
    void feedsSwitchOn()
    {
        QAction *jsonEntry = WidgetTest::entryAt(m_window->contextMenu(), {QStringLiteral("JSON fur Livestream")});
        QVERIFY(jsonEntry);
        jsonEntry->trigger();
        QVERIFY(m_window->jsonSender()->isActive());
        QVERIFY(jsonEntry->isChecked());

        // The competition office names the competition the ticker registers.
        Competition competition;
        competition.Datum = m_clock.today();
        competition.Ort = QStringLiteral("Halle (Saale)");
        competition.Name = QStringLiteral("Deutsche Meisterschaft");
        // Area 0 of the displays, as with the office's other messages here; the window takes the
        // competition from it.
        const QuarnAddress displays(Anzeige, 0, 0);
        QVERIFY(m_office->protocol.sendWettkampf(competition, &displays) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->liveTicker()->competition().Name, competition.Name, WaitMs);

        QAction *tickerEntry = WidgetTest::entryAt(m_window->contextMenu(), {QStringLiteral("Liveticker")});
        QVERIFY(tickerEntry);
        tickerEntry->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->liveTicker()->tickerId(), 4711, WaitMs);
        QVERIFY(tickerEntry->isChecked());
        // Nothing was requested before, so the first request is the registration; its form carries
        // the competition's name and place.
        const HttpTestRequest registration = m_server->requests.first();
        QCOMPARE(registration.path(), QStringLiteral("/lt/wettbewerbe_eingabe.php"));
        QCOMPARE(registration.formValue(QStringLiteral("Name")), competition.Name);
        QCOMPARE(registration.formValue(QStringLiteral("Ort")), competition.Ort);
        // Registered: the service's page is told, errors stay off this screen.
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 2, WaitMs);
        QVERIFY2(m_boxes.first().contains(QStringLiteral("ID_Wettbewerb=4711")), qPrintable(m_boxes.first()));
        m_boxes.clear();
        // Nobody was announced yet: nothing to upload.
        QVERIFY(uploadsSince(0).isEmpty());
    }

    void nextStarter()
    {
        // Read before sending, so uploadsSince covers only what this starter causes.
        const int before = uploads().size();
        m_chief1->nextStarter(starter(101, "Anna Beispiel", "RV Halle", 5000));

        WertungViewer *pane0 = m_window->viewer(0);
        QTRY_COMPARE_WITH_TIMEOUT(labelText(pane0, "startNumber"), QStringLiteral("101"), WaitMs);
        QCOMPARE(labelText(pane0, "name"), QStringLiteral("Anna Beispiel"));
        QCOMPARE(labelText(pane0, "announced"), points(5000));
        QCOMPARE(m_window->flaeche(1).startnummer(), 101);
        QCOMPARE(m_window->flaeche(1).given, 5000);
        // Area 2's pane is left alone.
        QCOMPARE(labelText(m_window->viewer(1), "startNumber"), QStringLiteral("200"));

        const QJsonObject j = nextJson();
        QCOMPARE(j.value(QStringLiteral("area")).toInt(), 1);
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("competitor"));
        QCOMPARE(j.value(QStringLiteral("startnumber")).toInt(), 101);
        QCOMPARE(j.value(QStringLiteral("name")).toString(), QStringLiteral("Anna Beispiel"));
        // 5000 hundredths of given points: 50.0 in the JSON, "50" in the ticker's "aufgestellt"
        // field.
        QCOMPARE(j.value(QStringLiteral("given")).toDouble(), 50.0);
        QCOMPARE(j.value(QStringLiteral("club")).toString(), QStringLiteral("RV Halle"));

        const QList<HttpTestRequest> posted = uploadsSince(before);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().formValue(QStringLiteral("Startnummer")), QStringLiteral("101"));
        QCOMPARE(posted.first().formValue(QStringLiteral("ID_Wettbewerb")), QStringLiteral("4711"));
        QCOMPARE(posted.first().formValue(QStringLiteral("Starter")), QStringLiteral("Anna Beispiel"));
        QCOMPARE(posted.first().formValue(QStringLiteral("Verein")), QStringLiteral("RV Halle"));
        QCOMPARE(posted.first().formValue(QStringLiteral("aufgestellt")), QStringLiteral("50"));
    }

    void lightClockAndScores()
    {
        WertungViewer *pane0 = m_window->viewer(0);
        const QuarnAddress to = m_chief1->displays();

        // Clearing the light (false) turns it green, #00E900, and leaves ampel false.
        QVERIFY(m_chief1->protocol.sendAmpel(false, &to) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(lightOf(pane0), QColor(QStringLiteral("#00E900")), WaitMs);
        QVERIFY(!m_window->flaeche(1).ampel);
        QJsonObject j = nextJson();
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("ampel"));
        QCOMPARE(j.value(QStringLiteral("value")).toString(), QStringLiteral("green"));

        // Starting the clock sends two datagrams, startClock and then ampel with "none".
        QVERIFY(m_chief1->protocol.sendStartClock(0, &to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->flaeche(1).running, WaitMs);
        QVERIFY(pane0->uhr->isRunning());
        QCOMPARE(nextJson().value(QStringLiteral("comand")).toString(), QStringLiteral("startClock"));
        j = nextJson();
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("ampel"));
        QCOMPARE(j.value(QStringLiteral("value")).toString(), QStringLiteral("none"));
        // The window's clock reads the hand-moved time, so 20 s later it shows 0:20 without any
        // message.
        m_clock.advance(20);
        QTRY_COMPARE_WITH_TIMEOUT(clockText(pane0), QStringLiteral("0:20"), WaitMs);

        // A running score is shown and fed on, but waits for the ticker's
        // next pass.
        int before = uploads().size();
        m_chief1->score(101, "Anna Beispiel", 1234, 1, 5);
        QTRY_COMPARE_WITH_TIMEOUT(labelText(pane0, "score"), points(1234), WaitMs);
        j = nextJson();
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("judgement"));
        QCOMPARE(j.value(QStringLiteral("points")).toDouble(), 12.34);
        QCOMPARE(j.value(QStringLiteral("isFinal")).toInt(), 0);
        QCOMPARE(uploadsSince(before).size(), 0);

        // Past the interval the running score goes up with the riding time.
        m_clock.advance(15);
        before = uploads().size();
        m_chief1->score(101, "Anna Beispiel", 2345, 1, 10);
        QTRY_COMPARE_WITH_TIMEOUT(labelText(pane0, "score"), points(2345), WaitMs);
        QCOMPARE(nextJson().value(QStringLiteral("points")).toDouble(), 23.45);
        QList<HttpTestRequest> posted = uploadsSince(before);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().formValue(QStringLiteral("Startnummer")), QStringLiteral("101"));
        QCOMPARE(posted.first().formValue(QStringLiteral("ausgefahren")), QStringLiteral("23.45"));
        QCOMPARE(posted.first().formValue(QStringLiteral("Fahrzeit_sec")), QStringLiteral("35"));

        // A final score goes up at once (the result twice).
        before = uploads().size();
        // State 4 is the final score here: isFinal 1, and the ticker posts the result at once,
        // twice and without a riding time.
        m_chief1->score(101, "Anna Beispiel", 4567, 4, 20);
        QTRY_COMPARE_WITH_TIMEOUT(labelText(pane0, "score"), points(4567), WaitMs);
        j = nextJson();
        QCOMPARE(j.value(QStringLiteral("points")).toDouble(), 45.67);
        QCOMPARE(j.value(QStringLiteral("isFinal")).toInt(), 1);
        posted = uploadsSince(before);
        QCOMPARE(posted.size(), 2);
        for (const HttpTestRequest &r : posted) {
            QCOMPARE(r.formValue(QStringLiteral("ausgefahren")), QStringLiteral("45.67"));
            QVERIFY(r.formValue(QStringLiteral("Fahrzeit_sec")).isNull());
        }
        QCOMPARE(m_window->flaeche(1).state(), 4);
        QCOMPARE(m_window->flaeche(1).punkte(), 4567);

        // Once stopped, flaeche(1).clock holds the elapsed seconds, 35, and the pane keeps showing
        // 0:35.
        QVERIFY(m_chief1->protocol.sendStopClock(&to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->flaeche(1).running, WaitMs);
        QCOMPARE(m_window->flaeche(1).clock, qint64(35));
        QVERIFY(!pane0->uhr->isRunning());
        QCOMPARE(clockText(pane0), QStringLiteral("0:35"));
        QCOMPARE(nextJson().value(QStringLiteral("comand")).toString(), QStringLiteral("stopClock"));

        // Place 1 appears in the pane's text view and as a "rank" datagram.
        QVERIFY(m_chief1->protocol.sendPlatz(1, &to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(rankingText(pane0).contains(QStringLiteral("1. Platz")), WaitMs);
        j = nextJson();
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("rank"));
        QCOMPARE(j.value(QStringLiteral("value")).toInt(), 1);
    }

    void resultPages()
    {
        const int before = uploads().size();
        StartErgebnisList list;
        // The list owns its rows, so the row allocated below is freed with the list.
        list.ownsElements = true;
        auto *row = new StartErgebnisList_t();
        row->Startnummer = 101;
        row->place = 1;
        row->aufgestellt = 5000;
        row->result = 4567;
        row->category = Category;
        // qstrncpy stops at the field's size and always ends the copy with a terminator.
        qstrncpy(row->WbName, "Anna Beispiel", sizeof row->WbName);
        list.append(row);
        const QuarnAddress to(Anzeige, 0, 0);
        QVERIFY(m_office->protocol.sendErgebnisList(list, &to) > 0);

        // The pane of all areas turns to the discipline's ranked page.
        const QString title = m_window->netStore()->disziName(Category);
        QVERIFY(!title.isEmpty());
        QVERIFY(pageShows(m_window->rangliste(3), QStringLiteral("Anna Beispiel")));
        QVERIFY(pageView(m_window->rangliste(3))->toPlainText().contains(points(4567)));
        QCOMPARE(m_window->rangliste(3)->findChild<ResizeLabel *>()->text(), title);

        // Every starter of the discipline has a result: the ticker marks it
        // finished.
        const QList<HttpTestRequest> posted = uploadsSince(before);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().formValue(QStringLiteral("beendet")), QStringLiteral("1"));
        QCOMPARE(posted.first().formValue(QStringLiteral("Disziplin")), title);

        // The menu turns pane 2 to the list of area 2, which has no data yet,
        // and stores the choice for the pane under the mouse.
        choose(2, {QStringLiteral("Inhalt"), QStringLiteral("Ergebnisliste"), QStringLiteral("Fahrfläche 2")});
        QCOMPARE(m_window->paneArea(2), 0);
        QCOMPARE(m_window->paneList(2), 2);
        QCOMPARE(QSettings().value(QStringLiteral("windowContent_2")).toInt(), 22);
        QVERIFY(pageShows(m_window->rangliste(2), QStringLiteral("Zur Zeit stehen noch keine Daten zur Verfügung")));
        // A display is stored as 10 plus the area minus one: area 3 gives 12.
        choose(2, {QStringLiteral("Inhalt"), QStringLiteral("Anzeige"), QStringLiteral("Fahrfläche 3")});
        QCOMPARE(m_window->paneArea(2), 3);
        QVERIFY(m_window->viewer(2)->isVisible());
        QCOMPARE(QSettings().value(QStringLiteral("windowContent_2")).toInt(), 12);
    }

    // A change of language reaches every text the panes show, at once and
    // there and back: the place view of area 1 (a place of 22, the ordinal
    // English writes differently from 2), the placeholders of the areas no
    // starter has reached, the discipline and the result page of all areas
    // with its headers and its title from the rule book of the language.
    void languageRoundTrip()
    {
        // The tests after this one read German, also when it fails midway.
        auto german = qScopeGuard([] { LanguageManager::setLanguage(QStringLiteral("DE"), QStringLiteral("de")); });
        const QuarnAddress to = m_chief1->displays();
        QVERIFY(m_chief1->protocol.sendPlatz(22, &to) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(rankingText(m_window->viewer(0)), QStringLiteral("22. Platz"), WaitMs);
        QCOMPARE(nextJson().value(QStringLiteral("value")).toInt(), 22);
        QVERIFY(m_window->rangliste(3)->isVisible());
        QVERIFY(pageShows(m_window->rangliste(3), QStringLiteral("Anna Beispiel")));
        // Read in German first; the loop expects the same title only when German is set again.
        const QString germanTitle = m_window->netStore()->disziName(Category);

        struct Language {
            const char *code;
            const char *second;
            const char *place;
            const char *area;
            QStringList headers;
            const char *shot;
        };
        // German, English, then German once more, so texts set from English must be written back
        // on the return.
        const QList<Language> languages = {
            {"DE", "de", "22. Platz", "Fläche", {"Platz", "Aufg.", "Ausgef."}, "skorbild-language-de"},
            {"GB", "en", "22nd place", "Area", {"Rank", "Subm.", "Ridden"}, "skorbild-language-en"},
            {"DE", "de", "22. Platz", "Fläche", {"Platz", "Aufg.", "Ausgef."}, "skorbild-language-de-again"},
        };
        for (const Language &l : languages) {
            LanguageManager::setLanguage(QLatin1String(l.code), QLatin1String(l.second));
            QTRY_COMPARE_WITH_TIMEOUT(rankingText(m_window->viewer(0)), QString::fromUtf8(l.place), WaitMs);
            const QString title = m_window->netStore()->disziName(Category);
            // The rule book differs by language, so the title equals the German one exactly when
            // the code is DE.
            QCOMPARE(title == germanTitle, qstrcmp(l.code, "DE") == 0);
            QCOMPARE(labelText(m_window->viewer(0), "discipline"), title);
            // Areas 2 and 3 still show their placeholders, e.g. "Area 3" in English and "Fläche 3"
            // in German, on the pane and in the area's own name.
            for (int area = 2; area <= 3; ++area) {
                const QString name = QString::fromUtf8(l.area) + QStringLiteral(" %1").arg(area);
                QCOMPARE(labelText(m_window->viewer(area - 1), "name"), name);
                QCOMPARE(m_window->flaeche(area).name(), name);
            }
            Rangliste *page = m_window->rangliste(3);
            QCOMPARE(page->findChild<ResizeLabel *>()->text(), title);
            const QString rows = pageView(page)->toPlainText();
            for (const QString &header : l.headers)
                QVERIFY2(rows.contains(header), qPrintable(header + QStringLiteral(" not in ") + rows));
            QVERIFY(rows.contains(QStringLiteral("Anna Beispiel")));
            // Leaves the window at 800×600 for the tests that follow.
            saveShots(QLatin1String(l.shot));
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    }

    // The context menu stands in for the hidden menu bar: a change of
    // language writes its entries and the titles of its submenus anew,
    // there and back; what is no translation (the area numbers, "Help")
    // stays as it is.
    void menuFollowsTheLanguage()
    {
        // Restores German even when a compare below returns early.
        auto german = qScopeGuard([] { LanguageManager::setLanguage(QStringLiteral("DE"), QStringLiteral("de")); });
        // Each line is an entry in menu order; " > " joins submenu titles to an entry, and "-" is
        // a separator.
        const QStringList deutsch{
            "Inhalt",
            "Inhalt > Anzeige",
            "Inhalt > Anzeige > Fahrfläche 1",
            "Inhalt > Anzeige > Fahrfläche 2",
            "Inhalt > Anzeige > Fahrfläche 3",
            "Inhalt > Ergebnisliste",
            "Inhalt > Ergebnisliste > alle Flächen",
            "Inhalt > Ergebnisliste > Fahrfläche 1",
            "Inhalt > Ergebnisliste > Fahrfläche 2",
            "Inhalt > Ergebnisliste > Fahrfläche 3",
            "Inhalt > nur gewerted",
            "Fullscreen",
            "Verbinden...",
            "Style",
            "Style > Schrift",
            "Style > Vordergrund",
            "Style > Hintergrund",
            "Style > Schriftfarbe Ampel grün",
            "Style > Schriftfarbe Ampel rot",
            "Style > Transparenz",
            "Logo",
            "Logo > ohne",
            "Logo > Nation",
            "Logo > Verband",
            "Logo > Verein",
            "-",
            "Uhr absteigend",
            "Wertung",
            "aufsteigende Wertung",
            "mit Faktoren",
            "mit Differenz",
            "Fortschrittsanzeige",
            "grafische Rangliste",
            "-",
            "Liveticker",
            "Internet prüfen",
            "Internetzugriff",
            "JSON fur Livestream",
            "-",
            "Sprache...",
            "Help",
            "über Punktblick",
            "Quit",
        };
        const QStringList english{
            "Content",
            "Content > Display",
            "Content > Display > Riding area 1",
            "Content > Display > Riding area 2",
            "Content > Display > Riding area 3",
            "Content > Result list",
            "Content > Result list > All areas",
            "Content > Result list > Riding area 1",
            "Content > Result list > Riding area 2",
            "Content > Result list > Riding area 3",
            "Content > Judged only",
            "Full screen",
            "Connect...",
            "Style",
            "Style > Font",
            "Style > Foreground",
            "Style > Background",
            "Style > Text colour, green traffic light",
            "Style > Text colour, red traffic light",
            "Style > Transparency",
            "Logo",
            "Logo > None",
            "Logo > Nation",
            "Logo > Federation",
            "Logo > Club",
            "-",
            "Clock counting down",
            "Score",
            "Score counting up",
            "With factors",
            "With difference",
            "Progress bar",
            "Graphical ranking",
            "-",
            "Live ticker",
            "Check internet",
            "Internet access",
            "JSON for live stream",
            "-",
            "Language...",
            "Help",
            "About Punktblick",
            "Quit",
        };
        // The callback gets a picture of the menu and a step number; step 2 is saved as the
        // English shot, any other step as German again.
        WidgetTest::languageRoundTrip(
            m_window->contextMenu(), deutsch, english, [](const QImage &picture, int step, const QString &) {
                const QString name = step == 2 ? QStringLiteral("skorbild-menu-en") : QStringLiteral("skorbild-menu-de-again");
                QVERIFY(ShotTest::saveShot(picture, QStringLiteral("%1/%2.png").arg(shotDir(), name)));
            });
        // QVERIFY inside the callback returns only from the lambda; checking the test's failed
        // state stops the slot after it.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    }

    void pauseWithTrainingTimes()
    {
        // Training for area 2 runs from a minute ago for 30 minutes in 600 s intervals. The slot
        // "Gruppe Adler" started 60 s ago, and "Gruppe Falke" starts 540 s from now.
        const time_t now = m_clock.now();
        TrainingsData data;
        data.start = now - 60;
        data.end = now + 1800;
        data.interval = 600;
        TrainingsSlot first;
        first.time = now - 60;
        first.setText(QStringLiteral("Gruppe Adler"));
        TrainingsSlot second;
        second.time = now + 540;
        second.setText(QStringLiteral("Gruppe Falke"));
        data.slotList << first << second;
        const QuarnAddress displays(Anzeige, 0, 0);
        QVERIFY(m_office->protocol.sendTrainingsZeiten(2, data, &displays) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->trainingsStore()->isTrainingTime(2), WaitMs);

        // Only a pause hands the pane to the training times.
        m_clock.advanceMs(500);
        m_window->trainingsTimer();
        QVERIFY(m_window->viewer(1)->isVisible());

        const int before = uploads().size();
        const QuarnAddress to = m_chief2->displays();
        QVERIFY(m_chief2->protocol.sendPause(true, &to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->flaeche(2).pause, WaitMs);
        QJsonObject j = nextJson();
        QCOMPARE(j.value(QStringLiteral("area")).toInt(), 2);
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("pause"));
        QCOMPARE(j.value(QStringLiteral("value")).toString(), QStringLiteral("start"));
        // A pause is posted once, as start number 200 with "Pause" as the starter.
        const QList<HttpTestRequest> posted = uploadsSince(before);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().formValue(QStringLiteral("Startnummer")), QStringLiteral("200"));
        QCOMPARE(posted.first().formValue(QStringLiteral("Starter")), QStringLiteral("Pause"));

        // During the pause the next timer call gives pane 1 to area 2's training clock, which
        // names the current slot.
        m_clock.advanceMs(500);
        m_window->trainingsTimer();
        UebungsuhrWidget *training = m_window->uebungsuhr(1);
        QVERIFY(training->isVisible());
        QVERIFY(!m_window->viewer(1)->isVisible());
        QCOMPARE(training->flaeche(), 2);
        bool named = false;
        for (const QLabel *label : training->findChildren<QLabel *>())
            named = named || label->text().contains(QStringLiteral("Gruppe Adler"));
        QVERIFY(named);
        // The other panes keep what they showed.
        QVERIFY(m_window->viewer(0)->isVisible());
        QVERIFY(m_window->rangliste(3)->isVisible());

        // Captures areas 1 and 2 in their different states, with the result list of all areas
        // beside them.
        saveShots(QStringLiteral("skorbild-competition"));

        QVERIFY(m_chief2->protocol.sendPause(false, &to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->flaeche(2).pause, WaitMs);
        QCOMPARE(nextJson().value(QStringLiteral("value")).toString(), QStringLiteral("end"));
        // After the pause ends, the next timer call gives the pane back to area 2's viewer with
        // its placeholder name.
        m_clock.advanceMs(500);
        m_window->trainingsTimer();
        QVERIFY(m_window->viewer(1)->isVisible());
        QVERIFY(!training->isVisible());
        QCOMPARE(labelText(m_window->viewer(1), "name"), QStringLiteral("Fläche 2"));
    }

    void recordAndForeignArea()
    {
        // Sent without an address argument; the record's first argument (101) comes back in the
        // JSON's area field.
        QVERIFY(m_chief1->protocol.sendRecord(101, QStringLiteral("Neuer Rekord!")) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(rankingText(m_window->viewer(0)).contains(QStringLiteral("Neuer Rekord!")), WaitMs);
        QJsonObject j = nextJson();
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("record"));
        QCOMPARE(j.value(QStringLiteral("area")).toInt(), 101);

        // A station of area 5 reaches the JSON feed but no area of the window.
        Station chief5(Chief, 5, "obmann-5", &m_clock);
        // Waiting until area 5's chief sees the window makes sure its messages are heard.
        QTRY_VERIFY_WITH_TIMEOUT(chief5.io.hasApp(QuarnAddress(Punktblick, 1, 0)), WaitMs);
        const QuarnAddress to = chief5.displays();
        QVERIFY(chief5.protocol.sendAmpel(false, &to) > 0);
        QVERIFY(chief5.protocol.sendStartClock(3, &to) > 0);
        // The window feeds datagrams for area 5 like its own areas (ampel, startClock, ampel
        // "none"), yet no pane and no area of 1 to 3 changes.
        j = nextJson();
        QCOMPARE(j.value(QStringLiteral("area")).toInt(), 5);
        QCOMPARE(j.value(QStringLiteral("comand")).toString(), QStringLiteral("ampel"));
        QCOMPARE(nextJson().value(QStringLiteral("comand")).toString(), QStringLiteral("startClock"));
        QCOMPARE(nextJson().value(QStringLiteral("value")).toString(), QStringLiteral("none"));
        for (int area = 1; area <= 3; ++area)
            QVERIFY(!m_window->flaeche(area).running);
        QVERIFY(m_window->flaeche(2).ampel);
        QVERIFY(m_window->flaeche(3).ampel);
        QVERIFY(!m_window->viewer(2)->uhr->isRunning());
    }

    void showingAPaneKeepsTheLiveState()
    {
        // Area 2's clock started 10 s before the message, 400 s ago.
        const QuarnAddress to = m_chief2->displays();
        // Started 10 s before the message: while running, flaeche(2).clock holds the start as a
        // time, now − 10, not the elapsed seconds.
        QVERIFY(m_chief2->protocol.sendStartClock(10, &to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->flaeche(2).running, WaitMs);
        const qint64 started = m_window->flaeche(2).clock;
        QCOMPARE(started, qint64(m_clock.now()) - 10);
        // 10 + 390 = 400 s have run when the pane is shown.
        m_clock.advance(390);

        choose(3, {QStringLiteral("Inhalt"), QStringLiteral("Anzeige"), QStringLiteral("Fahrfläche 2")});
        QCOMPARE(m_window->paneArea(3), 2);
        // Display of area 2 is stored as 11, for the pane under the mouse, 3.
        QCOMPARE(QSettings().value(QStringLiteral("windowContent_3")).toInt(), 11);
        WertungViewer *pane3 = m_window->viewer(3);
        QVERIFY(pane3->isVisible());
        QVERIFY(!m_window->rangliste(3)->isVisible());
        QCOMPARE(labelText(pane3, "startNumber"), QStringLiteral("200"));
        // Past the clock's maximum the pane shows it stopped there ...
        QVERIFY(!pane3->uhr->isRunning());
        // 400 s would read 6:40; the pane stops at 5:01 and does not run its clock.
        QCOMPARE(clockText(pane3), QStringLiteral("5:01"));
        // ... while the area runs on as the LAN left it.
        QVERIFY(m_window->flaeche(2).running);
        QCOMPARE(m_window->flaeche(2).clock, started);

        m_clock.advance(10);
        QVERIFY(m_chief2->protocol.sendStopClock(&to) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->flaeche(2).running, WaitMs);
        // Once stopped, the field holds elapsed seconds: 400 + 10 = 410.
        QCOMPARE(m_window->flaeche(2).clock, qint64(410));

        // A stopped area shows its time; one without time shows none.
        choose(3, {QStringLiteral("Inhalt"), QStringLiteral("Anzeige"), QStringLiteral("Fahrfläche 1")});
        // Area 1 kept its stopped 35 s and starter 101 from the earlier tests; area 3 never had a
        // clock and shows 0:00.
        QCOMPARE(clockText(pane3), QStringLiteral("0:35"));
        QCOMPARE(labelText(pane3, "startNumber"), QStringLiteral("101"));
        choose(3, {QStringLiteral("Inhalt"), QStringLiteral("Anzeige"), QStringLiteral("Fahrfläche 3")});
        QCOMPARE(clockText(pane3), QStringLiteral("0:00"));
        QVERIFY(m_window->flaeche(1).clock == 35 && !m_window->flaeche(1).running);
    }

    void displayOptions()
    {
        // Stored at once, applied to every viewer.
        QAction *delta = WidgetTest::entryAt(m_window->contextMenu(), {QStringLiteral("mit Differenz")});
        QVERIFY2(delta, "no menu entry mit Differenz");
        delta->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("showDelta")), QVariant(false));
        // isVisibleTo ignores whether the pane itself is shown, so viewers hidden behind a result
        // list are checked as well.
        for (int p = 0; p < 4; ++p)
            QVERIFY(!m_window->viewer(p)
                         ->findChild<ResizeLabel *>(QStringLiteral("deltaAbove"))
                         ->isVisibleTo(m_window->viewer(p)));
        delta->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("showDelta")), QVariant(true));

        QAction *judged =
            WidgetTest::entryAt(m_window->contextMenu(), {QStringLiteral("Inhalt"), QStringLiteral("nur gewerted")});
        QVERIFY2(judged, "no menu entry Inhalt > nur gewerted");
        // Starts checked: the first trigger turns judged-only off, and the second turns it back
        // on.
        judged->trigger();
        QVERIFY(!m_window->judgedOnly());
        judged->trigger();
        QVERIFY(m_window->judgedOnly());

        // Transparency 50 halves the opacity; the unchecked box is opaque.
        m_window->transparency(50);
        // 50 gives an opacity of about 0.5. The −1 of an unchecked transparency box gives full
        // opacity, 1.0.
        QVERIFY(qAbs(m_window->windowOpacity() - 0.5) < 0.01); // kept in 8 bits
        m_window->transparency(-1);
        QCOMPARE(m_window->windowOpacity(), 1.0);

        m_window->applyBackgroundColor(QColor(QStringLiteral("navy")));
        m_window->applyForegroundColor(QColor(QStringLiteral("yellow")));
        for (int p = 0; p < 4; ++p) {
            QCOMPARE(m_window->pane(p)->palette().color(QPalette::Window), QColor(QStringLiteral("navy")));
            QCOMPARE(m_window->pane(p)->palette().color(QPalette::WindowText), QColor(QStringLiteral("yellow")));
        }
        // An invalid colour changes nothing, so pane 3 stays navy.
        m_window->applyBackgroundColor(QColor()); // nothing applied
        QCOMPARE(m_window->pane(3)->palette().color(QPalette::Window), QColor(QStringLiteral("navy")));
        saveShots(QStringLiteral("skorbild-colours"));
        // White on black is set back for the tests that follow.
        m_window->applyBackgroundColor(QColor(QStringLiteral("white")));
        m_window->applyForegroundColor(QColor(QStringLiteral("black")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An empty family means the application font must keep the family it had.
        QTest::addColumn<QString>("family");       // empty: unchanged
        // Spaeher 0 0 is the address read back when no area was claimed.
        QTest::addColumn<QuarnAddress>("address"); // after start-up
        // The ticker's upload interval in ms: --interval=5 gives 5000, 0 stays 0, −3 gives −3000,
        // and no argument gives 30000.
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("connectDialogs");
        QTest::addColumn<QStringList>("boxTitles");

        const QuarnAddress none(Spaeher, 0, 0);
        const QString news = QStringLiteral("Neuigkeiten");
        // A space in --font is written as %20 and read back decoded.
        QTest::newRow("font, news and connect dialog")
            << QStringList{QStringLiteral("--font=DejaVu%20Sans")} << QStringLiteral("DejaVu Sans") << none << 30000
            << 1 << QStringList{news};
        QTest::newRow("two fonts are ignored")
            << QStringList{QStringLiteral("--font=DejaVu%20Sans"), QStringLiteral("--font=Serif")} << QString() << none
            << 30000 << 1 << QStringList{news};
        QTest::newRow("an accepted id ends start-up, the interval counts")
            << QStringList{QStringLiteral("--id=2"), QStringLiteral("--interval=5")} << QString()
            << QuarnAddress(Punktblick, 2, 0) << 5000 << 0 << QStringList();
        // Area 1 is held by the main window, so a second claim is refused: a news box, then a box
        // with an empty title that mentions "duplicated Application", then the connect dialog.
        QTest::newRow("a refused id goes on") << QStringList{QStringLiteral("--id=1"), QStringLiteral("--interval=0")}
                                              << QString() << none << 0 << 1 << QStringList{news, QString()};
        QTest::newRow("an id beyond the wire is no area")
            << QStringList{QStringLiteral("--id=20"), QStringLiteral("--interval=-3")} << QString() << none << -3000
            << 1 << QStringList{news};
        // Only a number names an area; text would read as area 0.
        for (const char *id : {"--id=abc", "--id=", "--id=99999999999", "--id=0x1"})
            QTest::newRow(id) << QStringList{QString::fromLatin1(id)} << QString() << none << 30000 << 1
                              << QStringList{news};
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, family);
        QFETCH(QuarnAddress, address);
        QFETCH(int, interval);
        QFETCH(int, connectDialogs);
        QFETCH(QStringList, boxTitles);

        // Removing CountDown makes this start a first start again, which shows the news box in
        // every row except the accepted id.
        QSettings().remove(QStringLiteral("CountDown")); // a first start
        // --font changes the application-wide font, so the old one is kept to be set back after
        // the extra window closes.
        const QFont font = QApplication::font();
        m_boxes.clear();
        this->m_connectDialogs = 0;
        {
            // A start-up delay of 1000 ms for the extra window; the wait below covers it.
            auto w = extraWindow(arguments, 1000);
            // Start-up ends with the address or the connect dialog.
            QTRY_VERIFY_WITH_TIMEOUT(this->m_connectDialogs == connectDialogs && w->netIo()->ownAddress() == address &&
                                         m_boxes.size() == boxTitles.size(),
                                     WaitMs);
            QCOMPARE(w->liveTicker()->uploadInterval(), interval);
            for (int i = 0; i < boxTitles.size(); ++i)
                QVERIFY2(m_boxes.at(i).startsWith(boxTitles.at(i) + QLatin1Char('|')), qPrintable(m_boxes.at(i)));
            if (boxTitles.size() > 1)
                QVERIFY2(m_boxes.last().contains(QStringLiteral("duplicated Application")), qPrintable(m_boxes.last()));
            QCOMPARE(QApplication::font().family(), family.isEmpty() ? font.family() : family);
        }
        // After the extra window is gone, the main window must still hold area 1, whatever the
        // extra window tried to claim.
        QApplication::setFont(font);
        QCOMPARE(m_window->netIo()->ownAddress(), QuarnAddress(Punktblick, 1, 0));
    }

    void paneContentsFromSettings_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("list");

        // Encoding as in resultPages: 20 plus the list number, or 10 plus the area minus one.
        // Codes without an area or list (13, 25) give pane 2 area 3, its default.
        QTest::newRow("result list of area 2") << 22 << 0 << 2;
        QTest::newRow("all areas") << 20 << 0 << 0;
        QTest::newRow("area 2") << 11 << 2 << 0;
        QTest::newRow("no area 4") << 13 << 3 << 0;
        QTest::newRow("no list 5") << 25 << 3 << 0;
    }

    void paneContentsFromSettings()
    {
        QFETCH(int, stored);
        QFETCH(int, area);
        QFETCH(int, list);

        // Written before the window is built so that start-up reads it; --id=3 is free, so
        // start-up ends without a dialog.
        QSettings().setValue(QStringLiteral("windowContent_2"), stored);
        auto w = extraWindow({QStringLiteral("--id=3")}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(w->netIo()->ownAddress(), QuarnAddress(Punktblick, 3, 0), WaitMs);
        QCOMPARE(w->paneArea(2), area);
        QCOMPARE(w->paneList(2), list);
        // Area 0 means the pane shows a result list; any other area shows a viewer.
        QCOMPARE(w->rangliste(2)->isVisible(), area == 0);
        QCOMPARE(w->viewer(2)->isVisible(), area != 0);
    }
};

QTEST_MAIN(tst_skorbild)
#include "tst_skorbild.moc"
