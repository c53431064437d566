// Tafelwerk's window in this process, driven as the hall drives it: a chief
// judge's station, the competition office, the timekeeper and the
// training-times station send their messages over loopback, the relay cards
// sit on a pseudo-terminal behind the card emulator, and the pause program is
// a small script. The start-up (command line, stored settings), the popup
// menu, the clock start correction, the ceremony page, the pause program's
// return and the relay wiring are checked on their own as well.

#include "CardEmulator.h"
#include "DisplayTestSupport.h"
#include "FakeDesktop.h"
#include "../widgets/WidgetTestSupport.h"

#include "AnzeigeWindow.h"
#include "LanguageManager.h"
#include "LumoTextView.h"
#include "ManualClock.h"
#include "NetStore.h"
#include "QuarnClock.h"
#include "Rangliste.h"
#include "UebungsuhrWidget.h"
#include "WertungViewer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DisplayTest;
using CardTest::CardEmulator;
using CardTest::frame;
using CardTest::PtyPair;
using WidgetTest::entry;
using WidgetTest::labelMisfit;
using WidgetTest::labelsFit;

namespace {

// Category code used for the starters, results and ceremonies of the live-score, language, ranking
// and award tests; the numbers are passed to categoryCode as they stand.
const int kSingleWomen = categoryCode(1, 2, 6);
// Second category code, so that tests about a ceremony while the live score is showing, or during
// a pause program, use a category that no other starter in the same window belongs to.
const int kPairsOpen = categoryCode(2, 1, 7);

// Returns the plain text of the first LumoTextView that findChildren returns under the page, or an
// empty string when the page has none. Tests search this text for names and headers, and compare
// it before and after the page is restarted.
QString pageText(const Rangliste *page)
{
    const QList<LumoTextView *> views = page->findChildren<LumoTextView *>();
    return views.isEmpty() ? QString() : views.first()->toPlainText();
}

// A pause program: tells that it runs, then waits for the stop file (or a
// TERM) before it ends.
QString pauseScript(const QString &dir)
{
    // The script creates "running" beside itself as soon as it starts and exits with status 0 on
    // TERM. Otherwise it polls for "stop" every 50 ms, then removes both files and ends. Tests
    // wait for "running" to know the program is up, and create "stop" to make it end by itself.
    return writeExecutable(dir + QStringLiteral("/pause.sh"),
                           "#!/bin/sh\n"
                           "touch \"$(dirname \"$0\")/running\"\n"
                           "trap 'exit 0' TERM\n"
                           "while [ ! -e \"$(dirname \"$0\")/stop\" ]; do sleep 0.05; done\n"
                           "rm -f \"$(dirname \"$0\")/stop\" \"$(dirname \"$0\")/running\"\n");
}

} // namespace

// Each test slot builds its own window through makeWindow and waits with startedUp before it
// drives the window. The stations, the card emulator and the pause script feed the window from
// outside, as the hall would. init() resets the stored settings before each test function and each
// data row, so no slot inherits another's menu choices.
class TestAnzeigeWindow : public QObject {
    Q_OBJECT

private:
    // Working directory captured in initTestCase before it switches to the sample data.
    // Screenshots written by shoot therefore land where the test was started, not among the sample
    // files.
    QString m_outDir;
    // Holds the pseudo-terminal pairs and the missing-port path of the relay tests. It lives as
    // long as the test object, so a pair outlives the slot that made it only if the slot keeps it.
    QTemporaryDir m_tmp;
    // Counter for cardsOn. Every pair gets a new name (w1, w2, ...), so relayEntry can make a
    // second pair for the replugged cards while the first name may still exist.
    int m_pairs = 0;

    // Clears every key and stores German as the language, because the tests look up German menu
    // texts and titles. With firstStart false, CountDown is stored as false; firstStart shows that
    // a store without this key counts as a first start. sync writes the keys out before the next
    // window reads them.
    void freshSettings(bool firstStart)
    {
        QSettings s;
        s.clear();
        s.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        if (!firstStart)
            s.setValue(QStringLiteral("CountDown"), false);
        s.sync();
    }

    // The program name goes first, ahead of the test's arguments, because the window parses its
    // arguments as a command line. The host name is fixed to "display". A ManualClock passed as
    // clock lets the test move time itself. startupDelayMs 0 removes the start-up wait. The window
    // is shown at once, so callers must wait with startedUp before they check anything.
    std::unique_ptr<AnzeigeWindow> makeWindow(const QStringList &args, LumoClock *clock = nullptr)
    {
        AnzeigeOptions o;
        o.arguments = QStringList{QStringLiteral("Tafelwerk")} + args;
        o.net.hostName = QStringLiteral("display");
        o.clock = clock;
        o.startupDelayMs = 0;
        auto w = std::make_unique<AnzeigeWindow>(o);
        w->show();
        return w;
    }
    // startup() switches the translucent background of the first frame off.
    static bool startedUp(AnzeigeWindow &w)
    {
        // Polls up to 10 s. A false result means start-up did not finish, and every caller fails
        // there with QVERIFY.
        return QTest::qWaitFor([&]() { return !w.testAttribute(Qt::WA_TranslucentBackground); }, 10000);
    }

    // The window at both hall sizes, saved in the test's output directory.
    void shoot(AnzeigeWindow &w, const QString &name)
    {
        // Shoots the large size first, then the small one, so the shrink case is the one that may
        // need a second resize step.
        for (const QSize &size : {QSize(1920, 1080), QSize(800, 600)}) {
            // The training widget's time boxes keep the width fitted for the
            // last size until they are fitted again: shrinking may take a
            // second step.
            QVERIFY2(QTest::qWaitFor(
                         [&]() {
                             // The resize sits inside the polled condition so it is repeated until
                             // the window really has the size; a single call may leave it larger.
                             w.resize(size);
                             return w.size() == size;
                         },
                         5000),
                     qPrintable(QStringLiteral("%1x%2").arg(w.width()).arg(w.height())));
            // The labels refit a moment after the resize.
            QTRY_VERIFY2_WITH_TIMEOUT(labelsFit(w), qPrintable(labelMisfit(w)), 5000);
            // Gives for example tafelwerk_1_live_1920x1080.png, then tafelwerk_1_live_800x600.png.
            const QString file = QDir(m_outDir).filePath(
                QStringLiteral("tafelwerk_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
            QVERIFY(ShotTest::saveShot(&w, file));
        }
    }

    // Attaches the emulator to the card side of a new pair and stores the pair's port as the only
    // relay port, so the next card search in the window finds the emulator. Returns nullptr when
    // socat's pair is not ready or the emulator cannot open its side; callers QVERIFY the pointer.
    std::unique_ptr<PtyPair> cardsOn(CardEmulator &emulator)
    {
        auto pair = std::make_unique<PtyPair>(m_tmp.path(), QStringLiteral("w%1").arg(++m_pairs));
        if (!pair->ready() || !emulator.open(pair->cardSide))
            return nullptr;
        // The frames the emulator sends back when the window initialises the cards. It is set
        // before the port name is stored, so a search started afterwards gets the answer.
        emulator.answer = frame(254, 0, 3) + frame(1, 1, 0);
        QSettings().setValue(QLatin1String(RelaisCard::PortsKey), QStringList{pair->portName});
        return pair;
    }

private slots:
    // Runs once before all slots. The organisation and application names match the benchmark's, so
    // QSettings here reads and writes the same store the window uses.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_outDir = QDir::currentPath();
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Tafelwerk"));
        // The language directories with the rule book lie in the sample data.
        QVERIFY(QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR)));
    }

    // Not a first start: CountDown is stored, so no news box opens unless a test calls
    // freshSettings(true) itself.
    void init() { freshSettings(false); }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("area");  // claimed riding area, 0: none (connect dialog)
        QTest::addColumn<int>("delay"); // display delay taken
        QTest::addColumn<bool>("fullScreen");

        // area is the riding area the window should claim; 0 means the address was refused and the
        // cancelled connect dialog decides instead.
        QTest::newRow("area 1") << QStringList{"--id=1"} << 1 << 0 << false;
        QTest::newRow("area 15, the last one the wire holds") << QStringList{"--id=15"} << 15 << 0 << false;
        QTest::newRow("area 0 is refused") << QStringList{"--id=0"} << 0 << 0 << false;
        QTest::newRow("area 16 is refused, not folded") << QStringList{"--id=16"} << 0 << 0 << false;
        QTest::newRow("area 17 is refused, not folded into kind 5") << QStringList{"--id=17"} << 0 << 0 << false;
        QTest::newRow("negative area") << QStringList{"--id=-3"} << 0 << 0 << false;
        QTest::newRow("no number") << QStringList{"--id=eins"} << 0 << 0 << false;
        // Duplicate --id options cancel each other, so the connect dialog opens even though both
        // values are valid.
        QTest::newRow("two ids are both ignored") << QStringList{"--id=1", "--id=2"} << 0 << 0 << false;
        // The order of options does not matter: the delay given before --id is still taken, and
        // area 2 is claimed.
        QTest::newRow("delay 3") << QStringList{"--onlineDelay=3", "--id=2"} << 2 << 3 << false;
        QTest::newRow("largest delay") << QStringList{"--onlineDelay=120", "--id=2"} << 2 << 120 << false;
        QTest::newRow("negative delay refused") << QStringList{"--onlineDelay=-4", "--id=2"} << 2 << 0 << false;
        // 4294967299 is 2^32 + 3, so a parse that kept only the low 32 bits would yield 3; the row
        // expects delay 0 instead.
        QTest::newRow("huge delay refused") << QStringList{"--onlineDelay=4294967299", "--id=2"} << 2 << 0 << false;
        QTest::newRow("delay beyond an exercise refused")
            << QStringList{"--onlineDelay=121", "--id=2"} << 2 << 0 << false;
        QTest::newRow("two delays are both ignored")
            << QStringList{"--onlineDelay=3", "--onlineDelay=5", "--id=3"} << 3 << 0 << false;
        QTest::newRow("full screen") << QStringList{"--fullscreen", "--id=1"} << 1 << 0 << true;
        // Only the exact argument "--fullscreen" counts; "--fullscreen=1" leaves a normal window,
        // while --id=1 is still taken.
        QTest::newRow("full screen must be the whole argument")
            << QStringList{"--fullscreen=1", "--id=1"} << 1 << 0 << false;
    }

    // Covers every data row with one window each. The PromptRecorder counts the dialogs the window
    // tried to open, and the ConnectDialog entry tells whether the address was refused.
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, area);
        QFETCH(int, delay);
        QFETCH(bool, fullScreen);

        PromptRecorder prompts;
        auto w = makeWindow(args);
        QVERIFY(startedUp(*w));
        // Own address as the network layer reports it after start-up, so the check covers the
        // whole path from argument to claimed address.
        const QuarnAddress own = w->netIo().ownAddress();
        if (area) {
            QCOMPARE(own, QuarnAddress(Anzeige, area, 0));
            QCOMPARE(prompts.count(QStringLiteral("ConnectDialog")), 0);
            // The training widget takes the area only for areas 1 to 4; any other area (here 15)
            // leaves it on area 1.
            QCOMPARE(w->trainingWidget()->flaeche(), area <= 4 ? area : 1);
        } else {
            // Refused: the user chooses in the connect dialog (here cancelled).
            QCOMPARE(prompts.count(QStringLiteral("ConnectDialog")), 1);
            // The cancelled dialog leaves the window with the Spaeher kind instead of a display
            // address.
            QCOMPARE(own.kind, int(Spaeher));
        }
        QCOMPARE(w->displayDelay(), delay);
        QCOMPARE(w->isFullScreen(), fullScreen);
        // Not the first start: no news.
        QCOMPARE(prompts.count(QStringLiteral("QMessageBox")), 0);
    }

    // Three starts in a row: first start without --id, second start without --id, then a fresh
    // first start with --id=1.
    void firstStart()
    {
        freshSettings(true);
        {
            PromptRecorder prompts;
            auto w = makeWindow({});
            QVERIFY(startedUp(*w));
            // Exactly two prompts, in this order: the news box, then the connect dialog that opens
            // because no --id was given.
            QCOMPARE(prompts.seen.size(), 2);
            QCOMPARE(prompts.seen.at(0).title, QStringLiteral("Neuigkeiten"));
            QVERIFY(prompts.seen.at(0).text.contains(QStringLiteral("grafische Rangliste")));
            QCOMPARE(prompts.seen.at(1).className, QStringLiteral("ConnectDialog"));
            // The first start writes CountDown, as false, so the next start is no longer a first
            // start.
            QVERIFY(QSettings().contains(QStringLiteral("CountDown")));
            QCOMPARE(QSettings().value(QStringLiteral("CountDown")).toBool(), false);
        }
        {
            // The news come once; an address from the command line asks nothing.
            PromptRecorder prompts;
            // Settings kept from the first block: no news box, but the connect dialog opens again
            // because there are still no arguments.
            auto w = makeWindow({});
            QVERIFY(startedUp(*w));
            QCOMPARE(prompts.count(QStringLiteral("QMessageBox")), 0);
            QCOMPARE(prompts.count(QStringLiteral("ConnectDialog")), 1);
        }
        // Store cleared again, so this start is a first start once more. With --id=1 the recorder
        // sees no prompt at all, the news box included.
        freshSettings(true);
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        QVERIFY(prompts.seen.isEmpty());
    }

    // The start screen's sample of the live view writes its place as the
    // chosen language writes places. A change of language and back writes
    // it anew, drawn as large as before.
    void startScreenPlace_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("place");
        QTest::newRow("DE") << "DE"
                            << "1.";
        QTest::newRow("GB") << "GB"
                            << "1st";
    }
    // The row's language is stored before the window is made, so the start screen is built in it
    // from the start.
    void startScreenPlace()
    {
        QFETCH(QString, language);
        QSettings().setValue(QStringLiteral("LANGUAGE"), language);
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        QCOMPARE(prompts.seen.size(), 0);
        // The start screen's sample place label, found by its object name.
        const auto *place = w->findChild<ResizeLabel *>(QStringLiteral("place"));
        QVERIFY(place);
        QTEST(place->text(), "place");
        QVERIFY(place->isVisible());
        shoot(*w, QStringLiteral("start_") + language);

        // Fitted to the room it has: its ink fills at least half of the label
        // in one direction.
        auto ink = [place]() { return QFontMetrics(place->font()).tightBoundingRect(place->text()); };
        // Waits until the label has fitted its font. With a 200 px wide label, ink at least 100 px
        // wide is enough, or ink at least half the label's height.
        QTRY_VERIFY_WITH_TIMEOUT(ink().width() * 2 >= place->width() || ink().height() * 2 >= place->height(), 5000);
        // Point size and ink height of the first fit; the check after the language round trip
        // compares against them.
        const int points = place->font().pointSize();
        const int height = ink().height();
        const QString other = language == QLatin1String("DE") ? QStringLiteral("GB") : QStringLiteral("DE");
        // Switching to the other language and back makes the label refit twice.
        LanguageManager::setLanguage(other, QString());
        QTRY_COMPARE(place->text(), QString::fromLatin1(other == QLatin1String("DE") ? "1." : "1st"));
        LanguageManager::setLanguage(language, QString());
        QTRY_COMPARE(place->text(), QString::fromLatin1(language == QLatin1String("DE") ? "1." : "1st"));
        // The label keeps a font one point off its best fit rather than
        // flicker, so a text fitted on other ways may differ by that point.
        QVERIFY2(qAbs(place->font().pointSize() - points) <= 1,
                 qPrintable(QStringLiteral("%1 pt, before %2 pt").arg(place->font().pointSize()).arg(points)));
        // Ink height may differ by at most a twentieth: 100 px before allows 95 to 105 px after.
        QVERIFY2(qAbs(ink().height() - height) * 20 <= height,
                 qPrintable(QStringLiteral("%1 px high, before %2 px").arg(ink().height()).arg(height)));
        shoot(*w, QStringLiteral("start_%1_after_%2").arg(language, other));
        QCOMPARE(prompts.seen.size(), 0);
    }

    // A change of language reaches what the display shows, there and back:
    // the place view of the live score (a place of 22, the ordinal English
    // writes differently from 2), the discipline the rule book names, and
    // the ranking page of a pause with its headers and its title.
    void languageRoundTrip()
    {
        // Manual time drives the window's clock and both stations, so nothing moves unless the
        // test advances it.
        ManualClock time;
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")}, &time);
        QVERIFY(startedUp(*w));
        Station chief(QuarnAddress(Chief, 1, 0), "chief", &time);
        Station office(QuarnAddress(Buero, 0, 0), "office", &time);
        QVERIFY(chief.meet(w->netIo()));
        QVERIFY(office.meet(w->netIo()));
        QVERIFY(chief.send(nextStarterPayload(
            nextStarter(101, kSingleWomen, "1er Kunstradsport Frauen", "Anna Beispiel", "RSV Musterstadt"))));
        // Delivers a place of 22 to the display's address; the place view below shows it as an
        // ordinal.
        QVERIFY(chief.deliver(chief.protocol.sendPlatz(22, &kDisplay)));
        WertungViewer *viewer = w->scoreViewer();
        const LumoTextView *placeView = viewer->findChild<LumoTextView *>(QStringLiteral("ranking"));
        QTRY_COMPARE_WITH_TIMEOUT(placeView->toPlainText(), QStringLiteral("22. Platz"), 10000);
        // German discipline name, the reference for the English step, where the title must differ.
        const QString germanTitle = w->netStore()->disziName(kSingleWomen);

        struct Language {
            const char *code;
            const char *place;
            QStringList headers;
        };
        // German, English, German again, so the return to German is checked as well as the switch
        // away from it.
        const QList<Language> languages = {
            {"DE", "22. Platz", {"Platz", "Aufg.", "Ausgef."}},
            {"GB", "22nd place", {"Rank", "Subm.", "Ridden"}},
            {"DE", "22. Platz", {"Platz", "Aufg.", "Ausgef."}},
        };
        auto switchTo = [&](int step) {
            const Language &l = languages.at(step);
            LanguageManager::setLanguage(QLatin1String(l.code), QString());
            // Tag for the shot names, for example "2_GB" for the English step.
            return QStringLiteral("%1_%2").arg(step + 1).arg(QLatin1String(l.code));
        };
        for (int step = 0; step < languages.size(); ++step) {
            const QString tag = switchTo(step);
            QTRY_COMPARE(placeView->toPlainText(), QString::fromLatin1(languages.at(step).place));
            const QString title = w->netStore()->disziName(kSingleWomen);
            // Only step 1, English, may and must give a title different from the German one.
            QCOMPARE(title == germanTitle, step != 1);
            const auto *discipline = viewer->findChild<ResizeLabel *>(QStringLiteral("discipline"));
            QCOMPARE(discipline->text(), title);
            shoot(*w, QStringLiteral("language_live_") + tag);
        }

        StartErgebnisList results;
        // One result row for starter 101, so the ranking page has exactly Anna Beispiel's name to
        // show.
        fillResults(results, {{101, 1, 15020}}, kSingleWomen);
        QVERIFY(office.deliver(office.protocol.sendErgebnisList(results, &kDisplay)));
        // The office's pause replaces the live score with the ranking page, which the loop below
        // then checks in each language.
        QVERIFY(office.deliver(office.protocol.sendPause(true, &kDisplay)));
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w->rankingPage()).contains(QStringLiteral("Anna Beispiel")), 10000);
        QVERIFY(w->rankingPage()->isVisible());
        // First ResizeLabel under the ranking page, taken as its title.
        const auto *pageTitle = w->rankingPage()->findChild<ResizeLabel *>();
        for (int step = 0; step < languages.size(); ++step) {
            const QString tag = switchTo(step);
            // Returns the first header of the step missing from the page, together with the page
            // text, or an empty string. It serves both as the polled condition and as the failure
            // message.
            auto missing = [&]() {
                const QString page = pageText(w->rankingPage());
                for (const QString &header : languages.at(step).headers)
                    if (!page.contains(header))
                        return header + QStringLiteral(" not in ") + page;
                return QString();
            };
            QTRY_VERIFY2(missing().isEmpty(), qPrintable(missing()));
            QVERIFY(pageText(w->rankingPage()).contains(QStringLiteral("Anna Beispiel")));
            QCOMPARE(pageTitle->text(), w->netStore()->disziName(kSingleWomen));
            QCOMPARE(pageTitle->text() == germanTitle, step != 1);
            // A label that grows is fitted a moment after the resize: the
            // title fills its tenth of the page before the large shot.
            w->resize(1920, 1080);
            QTRY_VERIFY_WITH_TIMEOUT(QFontMetrics(pageTitle->font()).tightBoundingRect(pageTitle->text()).height() *
                                             2 >=
                                         pageTitle->height(),
                                     5000);
            shoot(*w, QStringLiteral("language_pause_") + tag);
        }
        QCOMPARE(prompts.seen.size(), 0);
    }

    // Every key is the opposite of what the popup menu's entries would show without stored
    // settings, or a colour the window would not choose by itself, so each check proves the key
    // was read.
    void storedSettings()
    {
        QSettings s;
        s.setValue(QStringLiteral("IncEvaluation"), true);
        s.setValue(QStringLiteral("ProgressBar"), false);
        s.setValue(QStringLiteral("showDelta"), false);
        s.setValue(QStringLiteral("GraphicalRanglist"), false);
        s.setValue(QStringLiteral("CountDown"), true);
        s.setValue(QStringLiteral("FgColor"), QColor(Qt::darkBlue));
        s.setValue(QStringLiteral("BgColor"), QColor(Qt::yellow));
        s.sync();

        // Application font saved here and restored at the end, because the --font option and the
        // menu change the font of the whole test process.
        const QFont before = QApplication::font();
        PromptRecorder prompts;
        // %20 is the URL encoding of a space, so the option names the family "DejaVu Serif".
        auto w = makeWindow({QStringLiteral("--id=1"), QStringLiteral("--font=DejaVu%20Serif")});
        QVERIFY(startedUp(*w));
        QMenu *menu = w->popupMenu();
        // Menu entry text paired with the check state each stored key should give it.
        const QList<QPair<QString, bool>> checked{{QStringLiteral("aufsteigende Wertung"), true},
                                                  {QStringLiteral("Fortschrittsanzeige"), false},
                                                  {QStringLiteral("mit Differenz"), false},
                                                  {QStringLiteral("grafische Rangliste"), false},
                                                  {QStringLiteral("Uhr absteigend"), true}};
        for (const auto &c : checked) {
            QAction *a = entry(menu, c.first);
            QVERIFY2(a, qPrintable(QStringLiteral("no menu entry ") + c.first));
            QVERIFY2(a->isChecked() == c.second, qPrintable(c.first));
        }
        QVERIFY(w->competitionClock()->isCountDown());
        QCOMPARE(w->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::darkBlue));
        QCOMPARE(w->palette().color(QPalette::Base), QColor(Qt::yellow));
        QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Serif"));

        // A family chosen in the menu is the next start's font.
        QAction *sans = entry(menu, QStringLiteral("DejaVu Sans"));
        QVERIFY(sans);
        sans->trigger();
        QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
        // The first window is gone and the font is put back to Serif, so Sans after the next start
        // can only come from what the menu stored.
        w.reset();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Serif")));
        auto again = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*again));
        QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
        // Entries that change write their keys back.
        QAction *progress = entry(again->popupMenu(), QStringLiteral("Fortschrittsanzeige"));
        QVERIFY2(progress, "no menu entry Fortschrittsanzeige");
        // setChecked alone, without a trigger, is enough to write the key back.
        progress->setChecked(true);
        QCOMPARE(QSettings().value(QStringLiteral("ProgressBar")).toBool(), true);
        QApplication::setFont(before);
    }

    void popupMenu()
    {
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        // The menu bar stays hidden; the popup is the only way the user reaches these entries.
        QVERIFY(!w->menuBar()->isVisible());
        QStringList texts;
        for (QAction *a : w->popupMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Top-level entries only; submenus such as Style and Logo show only their titles, and "-"
        // stands for a separator.
        const QStringList expected{"Fullscreen",
                                   "Verbinden...",
                                   "Style",
                                   "Logo",
                                   "-",
                                   "Uhr absteigend",
                                   "Wertung",
                                   "aufsteigende Wertung",
                                   "mit Faktoren",
                                   "mit Differenz",
                                   "Fortschrittsanzeige",
                                   "grafische Rangliste",
                                   "-",
                                   "Rangliste nur gewertet",
                                   "Pausen Programm",
                                   "Relaiskarte",
                                   "-",
                                   "Sprache...",
                                   "Help",
                                   QString::fromUtf8("über Anzeige"),
                                   "-",
                                   "Quit"};
        QCOMPARE(texts, expected);
        // Shortcuts work with the menu closed: the entries are the window's too.
        QList<QKeySequence> keys;
        // The entries' shortcuts are checked on the window's own action list, not the menu's.
        for (QAction *a : w->actions())
            keys << a->shortcut();
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL + Qt::Key_F)));
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL + Qt::Key_Q)));

        // A mouse context-menu event at (10, 10) of the window must be accepted and must open the
        // popup.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), w->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(w.get(), &event);
        QVERIFY(event.isAccepted());
        QTRY_VERIFY_WITH_TIMEOUT(w->popupMenu()->isVisible(), 5000);
        w->popupMenu()->hide();

        // The logo choice narrows the pages for the nation column.
        QAction *nation = entry(w->popupMenu(), QStringLiteral("Nation"));
        QAction *none = entry(w->popupMenu(), QStringLiteral("ohne"));
        QVERIFY2(nation && none, "no menu entries Nation and ohne");
        nation->trigger();
        // Nation sets logo 1 and ohne sets logo 0.
        QCOMPARE(w->logo(), 1);
        none->trigger();
        QCOMPARE(w->logo(), 0);
    }

    // The popup stands in for the hidden menu bar: a change of language
    // writes its entries and the titles of its submenus anew, there and
    // back; "Help" is the same in both.
    void popupFollowsTheLanguage()
    {
        // Puts German back when the slot returns, also after a failed check, so later slots see
        // German texts.
        auto german = qScopeGuard([] { LanguageManager::setLanguage(QStringLiteral("DE"), QString()); });
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        // "Submenu > entry" denotes an entry of a submenu, in the format the helper expects.
        const QStringList deutsch{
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
            "Rangliste nur gewertet",
            "Pausen Programm",
            "Relaiskarte",
            "-",
            "Sprache...",
            "Help",
            "über Anzeige",
            "-",
            "Quit",
        };
        const QStringList english{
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
            "Ranking: judged only",
            "Break program",
            "Relay card",
            "-",
            "Language...",
            "Help",
            "About Anzeige",
            "-",
            "Quit",
        };
        // The helper switches the language step by step, compares the menu's texts, and hands a
        // picture of the menu to the callback, which saves it, for example as
        // tafelwerk_menu_2_GB.png.
        WidgetTest::languageRoundTrip(w->popupMenu(), deutsch, english,
                                      [this](const QImage &picture, int step, const QString &code) {
                                          const QString file = QDir(m_outDir).filePath(
                                              QStringLiteral("tafelwerk_menu_%1_%2.png").arg(step).arg(code));
                                          QVERIFY(ShotTest::saveShot(picture, file));
                                      });
        // A failure inside the helper's callback only ends the lambda, so the slot checks for it
        // before it checks further.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(prompts.seen.size(), 0);
    }

    // Transparency is switched on and off again. Both times the window frame flag and the
    // translucent attribute must follow together, and the window must stay visible.
    void transparency()
    {
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        w->transparency(true);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(w->isVisible());
        w->transparency(false);
        QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!w->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(w->isVisible());
    }

    // started is the second the clock must start at. With delay 3, a chief start at 10 s gives 13,
    // while a timekeeper start at 10 s is taken as received.
    void clockStarts_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("started"); // -1: the clock is not started

        QTest::newRow("no delay: timekeeper ignored") << 0 << int(Timekeeper) << 0 << -1;
        QTest::newRow("no delay: chief as received") << 0 << int(Chief) << 10 << 10;
        QTest::newRow("delay 3: chief at 0") << 3 << int(Chief) << 0 << 3;
        QTest::newRow("delay 3: chief at 10") << 3 << int(Chief) << 10 << 13;
        QTest::newRow("delay 3: timekeeper at 10 as received") << 3 << int(Timekeeper) << 10 << 10;
        QTest::newRow("delay 3: office at 0") << 3 << int(Buero) << 0 << 3;
    }

    void clockStarts()
    {
        QFETCH(int, delay);
        QFETCH(int, kind);
        QFETCH(int, sec);
        QFETCH(int, started);

        ManualClock time;
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1"), QStringLiteral("--onlineDelay=%1").arg(delay)}, &time);
        QVERIFY(startedUp(*w));
        QCOMPARE(w->displayDelay(), delay);
        QSignalSpy starts(w->competitionClock(), &QuarnClock::started);
        // Only one start, so no calibration sample arises, and the delay afterwards must be the
        // one from the command line.
        w->startDelay(sec, QuarnAddress(kind, 1, 0));
        if (started < 0) {
            QCOMPARE(starts.size(), 0);
        } else {
            QCOMPARE(starts.size(), 1);
            QCOMPARE(starts.first().first().toInt(), started);
        }
        QCOMPARE(w->displayDelay(), delay);
    }

    // Delay 3 from the command line is the old delay that enters the averages below.
    void calibration()
    {
        ManualClock time;
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1"), QStringLiteral("--onlineDelay=3")}, &time);
        QVERIFY(startedUp(*w));
        QuarnClock *clock = w->competitionClock();
        QSignalSpy starts(clock, &QuarnClock::started);
        const QuarnAddress timekeeper(Timekeeper, 0, 0), chief(Chief, 1, 0);

        // The timekeeper starts at 0; the chief's start at 0 arrives when
        // the clock shows 4 s: sample 5, delay (3 + 5 + 1) / 2 = 4.
        w->startDelay(0, timekeeper);
        QVERIFY(w->isCalibrating());
        // With manual time the clock moves only through advance followed by updateDisplay.
        time.advance(4);
        clock->updateDisplay();
        w->startDelay(0, chief);
        QCOMPARE(starts.size(), 1); // the clock runs on
        QCOMPARE(w->delaySamples(), QList<int>{5});
        QCOMPARE(w->displayDelay(), 4);
        // A further start at 0 in the same run is another sample.
        time.advance(2);
        clock->updateDisplay();
        w->startDelay(0, chief);
        QCOMPARE(w->delaySamples(), (QList<int>{5, 7}));
        // The old delay 4 plus the samples 5 and 7, averaged over three with rounding: (16 + 1) /
        // 3 = 5.
        QCOMPARE(w->displayDelay(), (4 + 5 + 7 + 1) / 3);

        // Six samples: the first is pushed out; the old delay counts once more.
        QList<int> samples{5, 7};
        // Each s is the sample the next start at 0 should give: the clock is set to show s - 1,
        // which gives sample s, as showing 4 gave 5 above.
        for (int s : {9, 2, 4, 6}) {
            time.advance(s - 1 - clock->lastSeconds());
            clock->updateDisplay();
            const int before = w->displayDelay();
            w->startDelay(0, chief);
            samples << s;
            // At most five samples are kept; the oldest goes first.
            while (samples.size() > 5)
                samples.removeFirst();
            int sum = before;
            for (int v : samples)
                sum += v;
            QCOMPARE(w->delaySamples(), samples);
            // The previous delay counts as one more value, rounded half up. For s = 9: samples 5,
            // 7, 9, previous delay 5, sum 26, (26 + 2) / 4 = 7.
            QCOMPARE(w->displayDelay(), (sum + (samples.size() + 1) / 2) / (samples.size() + 1));
        }
        // Calibration starts never restart the running clock.
        QCOMPARE(starts.size(), 1);

        // The clock's stop ends the run: the next start at 0 is delayed.
        clock->stop();
        QVERIFY(!w->isCalibrating());
        const int d = w->displayDelay();
        w->startDelay(0, chief);
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.last().first().toInt(), d);
    }

    void ceremonyLimit_data()
    {
        QTest::addColumn<QList<int>>("results"); // hundredths, start numbers 101...
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("shown");

        // Results in descending order, so the index order is also the ranking order, which the
        // check of the first `shown` names below relies on.
        const QList<int> ten{9000, 8900, 8800, 8700, 8600, 8500, 8400, 8300, 8200, 8100};
        QTest::newRow("limit 3 of 10") << ten << 3 << 3;
        QTest::newRow("limit 0 shows all") << ten << 0 << 10;
        QTest::newRow("limit above the list") << ten << 20 << 10;
        // Limit 2 cuts inside a three-way tie for second place; the whole tie is shown, so 1 + 3 =
        // 4 names.
        QTest::newRow("a tie at the cut stays whole") << QList<int>{9000, 8800, 8800, 8800, 8000} << 2 << 4;
        // Two share first place; limit 2 is filled by them, and 8800 is not shown.
        QTest::newRow("a tie before the cut") << QList<int>{9000, 9000, 8800, 8700} << 2 << 2;
    }

    void ceremonyLimit()
    {
        QFETCH(QList<int>, results);
        QFETCH(int, limit);
        QFETCH(int, shown);

        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        NetStore *store = w->netStore();
        const QuarnAddress office(Buero, 0, 0);
        QList<Result> rows;
        for (int i = 0; i < results.size(); ++i) {
            const NetStarterLong s =
                nextStarter(101 + i, kSingleWomen, "1er Frauen", qPrintable(QStringLiteral("Fahrerin %1").arg(i)));
            // Starters and results go straight into the store from the office's address, without
            // the network, so only the ceremony logic is tested here.
            store->NextStarterReceived(&s, office);
            rows << Result{101 + i, 0, results.at(i)};
        }
        // One starter of the category has no final result and is never shown.
        const NetStarterLong open = nextStarter(199, kSingleWomen, "1er Frauen", "Fahrerin offen");
        store->NextStarterReceived(&open, office);
        StartErgebnisList list;
        fillResults(list, rows, kSingleWomen);
        store->ErgebnisListReceived(list, office);

        // Ceremony for the category, with the limit of places from the data row.
        w->SiegerehrungReceived(kSingleWomen, limit);
        QVERIFY(w->ceremonyRunning());
        QVERIFY(w->rankingPage()->isVisible());
        const QString page = pageText(w->rankingPage());
        int found = 0;
        for (int i = 0; i < results.size(); ++i)
            found += page.contains(QStringLiteral("Fahrerin %1").arg(i)) ? 1 : 0;
        QVERIFY2(found == shown, qPrintable(page));
        QVERIFY(!page.contains(QStringLiteral("Fahrerin offen")));
        // The first `shown` by result.
        for (int i = 0; i < shown; ++i)
            QVERIFY2(page.contains(QStringLiteral("Fahrerin %1").arg(i)), qPrintable(page));

        // Each end of the page starts it again; code 0 ends the ceremony.
        w->endUebersichtPage();
        QCOMPARE(pageText(w->rankingPage()), page);
        w->SiegerehrungReceived(0, 0);
        QVERIFY(!w->ceremonyRunning());
    }

    void ceremonyWhileLive()
    {
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        NetStore *store = w->netStore();
        const QuarnAddress office(Buero, 0, 0);
        QList<Result> rows;
        for (int i = 0; i < 4; ++i) {
            const NetStarterLong s =
                nextStarter(201 + i, kPairsOpen, "2er Offen", qPrintable(QStringLiteral("Paar %1").arg(i)));
            store->NextStarterReceived(&s, office);
            // 9000, 8900, 8800, 8700: Paar 0 is best, which the limit of 1 below leaves alone on
            // the page.
            rows << Result{201 + i, 0, 9000 - 100 * i};
        }
        StartErgebnisList list;
        fillResults(list, rows, kPairsOpen);
        store->ErgebnisListReceived(list, office);

        w->SiegerehrungReceived(kPairsOpen, 3);
        QVERIFY(w->rankingPage()->isVisible());
        // The pause ends without the ceremony's end: the live view stays,
        // and a new ceremony only changes the hidden page.
        w->Pause(false);
        QVERIFY(w->scoreViewer()->isVisible());
        // A ceremony received while the live score shows rebuilds the hidden ranking page but does
        // not show it.
        w->SiegerehrungReceived(kPairsOpen, 1);
        QVERIFY(w->scoreViewer()->isVisible());
        QVERIFY(!w->rankingPage()->isVisible());
        const QString page = pageText(w->rankingPage());
        QVERIFY2(page.contains(QStringLiteral("Paar 0")) && !page.contains(QStringLiteral("Paar 1")), qPrintable(page));
    }

    void chiefHeardBeforeClaim()
    {
        PromptRecorder prompts;
        // No --id: the connect dialog is cancelled and the window has no display address yet while
        // the chief is heard.
        auto w = makeWindow({});
        QVERIFY(startedUp(*w));
        // Station without manual time: here the heartbeats run in real time, hence the 15 s wait.
        Station chief(QuarnAddress(Chief, 1, 0), "chief");
        QTRY_VERIFY_WITH_TIMEOUT(w->netIo().hasApp(chief.address), 15000);
        // The area is claimed after the chief was heard (as the connect
        // dialog does): the score is shown active all the same (the station
        // hears its own announcement under the new address).
        QVERIFY(w->netIo().setOwnAddress(Anzeige, 1, 0));
        QVERIFY(chief.meet(w->netIo()));
        QVERIFY(chief.send(nextStarterPayload(nextStarter(101, kSingleWomen, "1er Frauen", "Anna Beispiel"))));
        // 12345 in hundredths appears as "123,45".
        QVERIFY(chief.deliver(chief.protocol.sendAnzeigeWertung(runningScore(101, 12345, 5), &kDisplay)));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(w->scoreViewer(), QStringLiteral("123,45")), 10000);
        for (const QLabel *label : w->scoreViewer()->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("123,45"))
                QVERIFY(label->isEnabled());
        // The chief goes: the score is greyed out.
        chief.io.sendShutdown();
        QTRY_VERIFY_WITH_TIMEOUT(!w->netIo().hasApp(chief.address), 10000);
        for (const QLabel *label : w->scoreViewer()->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("123,45"))
                QVERIFY(!label->isEnabled());
    }

    void warningsOneAtATime()
    {
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        prompts.seen.clear();
        const QString dup = QStringLiteral("<b>duplicated Application</b>");
        const QString other = QStringLiteral("Protokoll Version");
        int inside = 0;
        // Called for each box the recorder sees while it is open. The counter limits the burst to
        // the first box, so the box for "other" raises no more warnings itself.
        prompts.during = [&](QDialog *) {
            // Heartbeats go on while the box is open.
            if (++inside == 1) {
                for (int i = 0; i < 4; ++i)
                    w->Warning(dup);
                w->Warning(other);
                w->Warning(dup);
            }
        };
        w->Warning(dup);
        // Four repeats and a later repeat of the open text are dropped. "other" yields one box of
        // its own, and depth 1 shows that no box was opened inside another.
        QCOMPARE(prompts.texts(QStringLiteral("QMessageBox")), (QStringList{dup, other}));
        for (const PromptRecorder::Seen &s : prompts.seen)
            QCOMPARE(s.depth, 1);
        // Once closed, the next warning shows again.
        prompts.during = nullptr;
        // With no box open, the same text yields a third box.
        w->Warning(dup);
        QCOMPARE(prompts.count(QStringLiteral("QMessageBox")), 3);
    }

    void pauseProgramReturn_data()
    {
        QTest::addColumn<bool>("fullBefore");
        QTest::addColumn<bool>("lostMeanwhile");

        QTest::newRow("full screen kept") << true << false;
        QTest::newRow("full screen lost while hidden") << true << true;
        QTest::newRow("window stays a window") << false << false;
    }

    void pauseProgramReturn()
    {
        QFETCH(bool, fullBefore);
        QFETCH(bool, lostMeanwhile);

        QTemporaryDir dir;
        const QString script = pauseScript(dir.path());
        QVERIFY(!script.isEmpty());
        PromptRecorder prompts;
        // Accepts the LumoProcessConfig dialog that checking the pause entry opens, so the entry
        // stays checked.
        prompts.dialogAnswer = [](QDialog *d) { d->accept(); };
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        // The script replaces whatever program the stored settings named.
        w->pauseProcess().setCommand(script, {});
        QAction *pauseEntry = entry(w->popupMenu(), QStringLiteral("Pausen Programm"));
        QVERIFY2(pauseEntry, "no menu entry Pausen Programm");
        pauseEntry->setChecked(true);
        QCOMPARE(prompts.count(QStringLiteral("LumoProcessConfig")), 1);
        QVERIFY(pauseEntry->isChecked());
        if (fullBefore)
            w->toggleFullScreen();

        // The pause starts the program at once and hides the window in the same call.
        w->Pause(true);
        QVERIFY(w->pauseProcess().isRunning());
        QVERIFY(!w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("running"))), 10000);
        // Full screen is cleared while the window is hidden; the window must still come back in
        // the state it had before the pause.
        if (lostMeanwhile)
            w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);

        // The program ends by itself: the pages come back, as they were.
        QFile(dir.filePath(QStringLiteral("stop"))).open(QIODevice::WriteOnly);
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 10000);
        QVERIFY(w->rankingPage()->isVisible());
        QCOMPARE(w->isFullScreen(), fullBefore);
    }

    void ceremonyBeatsPauseProgram()
    {
        QTemporaryDir dir;
        const QString script = pauseScript(dir.path());
        PromptRecorder prompts;
        prompts.dialogAnswer = [](QDialog *d) { d->accept(); };
        auto w = makeWindow({QStringLiteral("--id=1")});
        QVERIFY(startedUp(*w));
        w->pauseProcess().setCommand(script, {});
        QAction *pauseEntry = entry(w->popupMenu(), QStringLiteral("Pausen Programm"));
        QVERIFY2(pauseEntry, "no menu entry Pausen Programm");
        pauseEntry->setChecked(true);
        // Kill delay raised to 5000 ms; the wait at the end allows 10 s for the program to end,
        // and the script exits on TERM.
        w->pauseProcess().setKillDelay(5000);

        // A ceremony out of the live view starts no pause program.
        w->SiegerehrungReceived(kPairsOpen, 3);
        QVERIFY(w->isVisible());
        QVERIFY(!w->pauseProcess().isRunning());
        QVERIFY(w->rankingPage()->isVisible());
        // Pause during the ceremony: the program is not started and the window stays.
        w->Pause(true);
        QVERIFY(!w->pauseProcess().isRunning());
        QVERIFY(w->isVisible());
        // Ceremony and pause ended, so the next pause starts from the live view again.
        w->SiegerehrungReceived(0, 0);
        w->Pause(false);

        // A ceremony during a pause program: the window comes back at once and
        // the program is asked to end.
        w->Pause(true);
        QVERIFY(w->pauseProcess().isRunning());
        QVERIFY(!w->isVisible());
        // Ceremony while the program runs: the window and the ranking page are visible at once,
        // before the program has ended.
        w->SiegerehrungReceived(kPairsOpen, 3);
        QVERIFY(w->isVisible());
        QVERIFY(w->rankingPage()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w->pauseProcess().isRunning(), 10000);
        QVERIFY(w->isVisible());
        QVERIFY(w->ceremonyRunning());
    }

    void relayEntry()
    {
        ManualClock time;
        PromptRecorder prompts;
        auto w = makeWindow({QStringLiteral("--id=1")}, &time);
        QVERIFY(startedUp(*w));
        QAction *relais = entry(w->popupMenu(), QStringLiteral("Relaiskarte"));
        QVERIFY2(relais, "no menu entry Relaiskarte");

        // No card on the named port: the entry stays unchecked.
        QSettings().setValue(QLatin1String(RelaisCard::PortsKey),
                             QStringList{m_tmp.path() + QStringLiteral("/no-such-port")});
        relais->setChecked(true);
        QVERIFY(!relais->isChecked());
        QVERIFY(!w->cardsFound());
        // One message box reports the failed search.
        QCOMPARE(prompts.texts(QStringLiteral("messageBox")).size(), 1);

        CardEmulator emulator;
        auto pair = cardsOn(emulator);
        QVERIFY(pair);
        w->relayCard().setTimings(5000, 60000);
        relais->setChecked(true);
        QVERIFY(relais->isChecked());
        QVERIFY(w->cardsFound());
        // Frame with all eight bits set, seen after switching on and before any clock start.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(3, 0, 0xFF)), 10000);

        QuarnClock *clock = w->competitionClock();
        // 125 s lies in minute 2, whose frame is 0x07, as the competition slot notes.
        w->startDelay(125, QuarnAddress(Chief, 1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(3, 0, 0x07)), 10000);

        // Off: all relays off, and the clock no longer reaches the cards.
        relais->setChecked(false);
        QVERIFY(!w->cardsFound());
        // frame(3, 0, 0) is the all-off frame, as the benchmark calls it; switching the entry off
        // ends with it.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.frames.last() == frame(3, 0, 0), 10000);
        const int before = emulator.frames.size();
        // The start and 60 s of manual time would cross minute boundaries if the clock still
        // reached the cards.
        w->startDelay(185, QuarnAddress(Chief, 1, 0));
        time.advance(60);
        clock->updateDisplay();
        // An all-off frame sent now as a marker arrives after anything the
        // clock might have sent.
        w->relayCard().resetPort();
        QTRY_COMPARE_WITH_TIMEOUT(emulator.frames.size(), before + 1, 10000);
        QCOMPARE(emulator.frames.last(), frame(3, 0, 0));

        // Unplugged while switched on: the entry shows the cards are off and
        // the port is let go; choosing the entry again finds them anew.
        relais->setChecked(true);
        QVERIFY(relais->isChecked());
        // Closing the emulator's side and destroying the pair makes the port vanish as if
        // unplugged.
        emulator.port.close();
        pair.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!relais->isChecked(), 10000);
        QVERIFY(!w->cardsFound());
        // The window also closed its own side of the port when it noticed the loss.
        QVERIFY(!w->relayCard().isOpen());
        CardEmulator replugged;
        // New emulator on a new pair, whose name cardsOn stores as the relay port.
        pair = cardsOn(replugged);
        QVERIFY(pair);
        relais->setChecked(true);
        QVERIFY(relais->isChecked());
        QVERIFY(w->cardsFound());
        w->startDelay(125, QuarnAddress(Chief, 1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(replugged.has(frame(3, 0, 0x07)), 10000);
    }

    // The whole competition day of one area, over the LAN.
    void competition()
    {
        ManualClock time;
        PromptRecorder prompts;
        prompts.dialogAnswer = [](QDialog *d) { d->accept(); };
        auto w = makeWindow({QStringLiteral("--id=1")}, &time);
        QVERIFY(startedUp(*w));
        // --id=1 gives the display address the stations send to.
        QCOMPARE(w->netIo().ownAddress(), kDisplay);

        Station chief(QuarnAddress(Chief, 1, 0), "chief", &time);
        Station office(QuarnAddress(Buero, 0, 0), "office", &time);
        QVERIFY(chief.meet(w->netIo()));
        QVERIFY(office.meet(w->netIo()));

        // Live score.
        QVERIFY(chief.send(nextStarterPayload(
            nextStarter(101, kSingleWomen, "1er Kunstradsport Frauen", "Anna Beispiel", "RSV Musterstadt"))));
        // Traffic light off before the score, so the score arrives in a defined light state.
        QVERIFY(chief.deliver(chief.protocol.sendAmpel(false, &kDisplay)));
        QVERIFY(chief.deliver(chief.protocol.sendAnzeigeWertung(runningScore(101, 12345, 5), &kDisplay)));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(w->scoreViewer(), QStringLiteral("123,45")), 10000);
        QVERIFY(w->scoreViewer()->isVisible());
        shoot(*w, QStringLiteral("1_live"));

        // Clock start with the relay cards.
        CardEmulator emulator;
        auto pair = cardsOn(emulator);
        QVERIFY(pair);
        w->relayCard().setTimings(5000, 60000);
        QAction *relais = entry(w->popupMenu(), QStringLiteral("Relaiskarte"));
        QVERIFY2(relais, "no menu entry Relaiskarte");
        relais->setChecked(true);
        QVERIFY(w->cardsFound());
        // The last message box reports the search result and must name one card.
        QVERIFY(prompts.texts(QStringLiteral("messageBox")).last().startsWith(QStringLiteral("1 cards found")));
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(3, 0, 0xFF)), 10000);
        // The all-off marker, then the frames are cleared, so the checks below see only the
        // clock's frames.
        w->relayCard().resetPort();
        QTRY_VERIFY_WITH_TIMEOUT(emulator.frames.last() == frame(3, 0, 0), 10000);
        emulator.frames.clear();

        // Start at 125 s, minute 2.
        QVERIFY(chief.deliver(chief.protocol.sendStartClock(125, &kDisplay)));
        QuarnClock *clock = w->competitionClock();
        QVERIFY(clock->isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(3, 0, 0x07)), 10000); // minute 2: relays 1-3
        // 125 + 55 = 180 s, minute 3.
        time.advance(55);                                                 // 180 s
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(3, 0, 0x0F)), 10000); // minute 3
        // 180 + 105 = 285 s. The clock passes 240 s, minute 4, on the way, hence the check of 0x1F
        // after the frame with code 8.
        time.advance(105);                                                // 285 s: the warning
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(8, 0, 0x10)), 10000);
        QVERIFY(emulator.has(frame(3, 0, 0x1F))); // minute 4 passed on the way
        shoot(*w, QStringLiteral("2_clock"));
        QVERIFY(chief.deliver(chief.protocol.sendAnzeigeWertung(runningScore(101, 15020, 20, 4), &kDisplay)));
        QVERIFY(chief.deliver(chief.protocol.sendStopClock(&kDisplay)));
        QVERIFY(!clock->isRunning());
        // Frame count taken before the reset, so only a frame sent after it can satisfy the wait.
        const int framesBefore = emulator.frames.size();
        QVERIFY(chief.deliver(chief.protocol.sendResetClock(&kDisplay)));
        QTRY_VERIFY_WITH_TIMEOUT(emulator.frames.size() > framesBefore && emulator.frames.last() == frame(3, 0, 0),
                                 10000);

        // The office's result list: names from the starters, places from it.
        const char *names[] = {"Anna Beispiel", "Berta Muster", "Clara Probe", "Dora Test"};
        // Index 0, Anna, was announced already; only the other three starters are sent.
        for (int i = 1; i < 4; ++i)
            QVERIFY(chief.send(nextStarterPayload(
                nextStarter(101 + i, kSingleWomen, "1er Kunstradsport Frauen", names[i], "RV Beispielheim"))));
        StartErgebnisList results;
        // 102 places 1 with 16110, 101 places 2 with 15020, 103 and 104 share place 3 with 14800.
        // A ceremony of two places therefore shows Berta and Anna but not Clara.
        fillResults(results, {{101, 2, 15020}, {102, 1, 16110}, {103, 3, 14800}, {104, 3, 14800}}, kSingleWomen);
        QVERIFY(office.deliver(office.protocol.sendErgebnisList(results, &kDisplay)));

        // Pause with the pause program: the window gives the screen to it.
        QTemporaryDir dir;
        const QString script = pauseScript(dir.path());
        w->pauseProcess().setCommand(script, {});
        QAction *pauseEntry = entry(w->popupMenu(), QStringLiteral("Pausen Programm"));
        QVERIFY2(pauseEntry, "no menu entry Pausen Programm");
        pauseEntry->setChecked(true);
        QVERIFY(office.deliver(office.protocol.sendPause(true, &kDisplay)));
        // The window itself is hidden by the pause program, so the page checks use visibility
        // relative to the window.
        QVERIFY(w->rankingPage()->isVisibleTo(w.get()));
        QVERIFY(!w->scoreViewer()->isVisibleTo(w.get()));
        QVERIFY(w->pauseProcess().isRunning());
        QVERIFY(!w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("running"))), 10000);
        QFile(dir.filePath(QStringLiteral("stop"))).open(QIODevice::WriteOnly);
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w->rankingPage()).contains(QStringLiteral("Berta Muster")), 10000);
        shoot(*w, QStringLiteral("3_pause"));

        // The award ceremony: the best two places and everybody tied with them.
        QVERIFY(office.send(siegerehrungPayload(kSingleWomen, 2)));
        QVERIFY(w->ceremonyRunning());
        const QString ceremony = pageText(w->rankingPage());
        QVERIFY2(ceremony.contains(QStringLiteral("Berta Muster")) &&
                     ceremony.contains(QStringLiteral("Anna Beispiel")),
                 qPrintable(ceremony));
        QVERIFY2(!ceremony.contains(QStringLiteral("Clara Probe")), qPrintable(ceremony));
        shoot(*w, QStringLiteral("4_ceremony"));
        QVERIFY(office.send(siegerehrungPayload(0, 0)));
        QVERIFY(!w->ceremonyRunning());

        // Training times of area 1 begin while the area pauses.
        Station trainer(QuarnAddress(TrainingsZeiten, 0, 1), "trainer", &time);
        QVERIFY(trainer.meet(w->netIo()));
        TrainingsData plan;
        const time_t now = time.now();
        // The plan runs from 60 s ago to 1200 s from now in steps of 600 s, with slots at its
        // start and 600 s later.
        plan.start = now - 60;
        plan.end = now + 1200;
        plan.interval = 600;
        TrainingsSlot a, b;
        a.time = plan.start;
        a.setText(QStringLiteral("RSV Musterstadt"));
        b.time = plan.start + 600;
        b.setText(QStringLiteral("RV Beispielheim"));
        plan.slotList = {a, b};
        // Times for area 1, the area the window claimed.
        QVERIFY(trainer.deliver(trainer.protocol.sendTrainingsZeiten(1, plan, &kDisplay)));
        time.advanceMs(500);
        QTRY_VERIFY_WITH_TIMEOUT(w->trainingWidget()->isVisibleTo(w.get()), 10000);
        QVERIFY(!w->rankingPage()->isVisibleTo(w.get()));
        shoot(*w, QStringLiteral("5_training"));

        // The slot is over: pages again; the pause ends: the live score.
        time.advance(1300);
        QTRY_VERIFY_WITH_TIMEOUT(w->rankingPage()->isVisibleTo(w.get()), 10000);
        QVERIFY(!w->trainingWidget()->isVisibleTo(w.get()));
        // Ending the pause brings back the live score in place of the ranking page.
        QVERIFY(office.deliver(office.protocol.sendPause(false, &kDisplay)));
        QVERIFY(w->scoreViewer()->isVisibleTo(w.get()));
        QVERIFY(!w->rankingPage()->isVisibleTo(w.get()));
    }
};

// Creates the QApplication the widgets need and runs the slots in declaration order: initTestCase
// first, then init before each test function and each data row.
QTEST_MAIN(TestAnzeigeWindow)
#include "tst_anzeigewindow.moc"
