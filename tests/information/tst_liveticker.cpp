// The live ticker against a service on loopback: the registration with its
// questions and form, the service's answers (ID, wrong password, error
// codes, answers without a number), the live, full and finished uploads
// with their values, nothing uploaded without a competition ID, the office
// messages (German also from a station running in English), the pacing of
// running scores, the command-line options, and the area record the window
// hands in.

#include "../widgets/WidgetTestSupport.h"
#include "FlaecheState.h"
#include "HttpEngine.h"
#include "HttpTestServer.h"
#include "LiveTicker.h"
#include "ProgramArguments.h"
#include "LumoComboBox.h"
#include "LumoDBSelector.h"
#include "LumoPrompt.h"
#include "LumoTools.h"
#include "ManualClock.h"
#include "NetStore.h"
#include "WettkampfDialog.h"
#include "WettkampfEdit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// Drives LiveTicker against an HttpTestServer on loopback, with a ManualClock for time and a
// Script that answers every modal dialog through LumoPrompt's handler while recording what was
// shown. init() gives each test a fresh engine, a server whose handler returns the fixture's
// registration and upload answers, and a ticker pointed at the server's /lt/ base; cleanup()
// deletes the ticker before the server. Most tests first register (registerTicker), then feed the
// ticker through AnzeigeWertung, disziFinished, scoreReceived, uploadAll or uploadAreas and read
// back what the server received. uploadsUpToMarker uses a finished mark named "marker" as a fence
// so that no wait depends on timing. The ticker's sendTextMessage, active and connected signals
// land in m_office, m_activeStates and m_connects, and a process-wide message handler keeps every
// log line for the checks on logging. WaitMs bounds every QTRY wait.
const int WaitMs = 10000;

using Fields = HttpTestRequest::Fields;

// Linear scan over the ordered pairs; the first pair with the key wins, so a later duplicate is
// never seen.
QString field(const Fields &fields, const QString &key)
{
    for (const auto &f : fields)
        if (f.first == key)
            return f.second;
    // A null string when the key is absent; QString() compares equal to an empty string in Qt, so
    // a check against QString() passes for both an absent and an empty field.
    return QString();
}

// Every message of every type, appended by collectLog; cleared in init() and again in options() so
// each check sees only its own test's lines.
QStringList logLines;
// The handler that was active before collectLog, returned by qInstallMessageHandler in
// initTestCase(); it may be null, hence the guard before forwarding.
QtMessageHandler previousHandler = nullptr;

// Keeps every message for the tests but passes only info messages on, or all of them when
// TICKER_LOG is set, so the run's output stays quiet unless asked.
void collectLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    logLines.append(text);
    if ((type == QtInfoMsg || qEnvironmentVariableIsSet("TICKER_LOG")) && previousHandler)
        previousHandler(type, context, text);
}

// Holds '+', '&', '%', '=', '#', a space and a non-ASCII letter, all of which mean something in a
// URL-encoded form, so an exact round trip through post.fields() and the absence of both its plain
// and percent-encoded forms in the log show that the ticker encodes it as a field value.
const QString Password = QString::fromUtf8("Ge+heim &%41=ü#1");

// ErrorHead and ErrorTail wrap every connection error detail; for status 200 the tests compare
// head + detail + tail exactly, for error statuses only the prefix, the suffix and that the detail
// is contained.
const QString ErrorHead = QString::fromUtf8("Es ist ein <b>Verbindungsfehler zum Liveticker</b> aufgetreten:<br><b>");
const QString ErrorTail =
    QString::fromUtf8("</b><br><br><font color=\"red\">Der liveticker wurde angehalten! <br>Bitte "
                      "prüfen Sie die Internetverbindung und starten den Liveticker erneut.");
// The detail expected for a "-4" answer to an upload or a registration, and also for "-12" among
// other lines of a registration answer.
const QString WrongPassword = QString::fromUtf8(
    "Der Wettkampf konnte <b>nicht beim Liveticker angemeldet</b> werden.<br><br><b>Sie haben ein falsches "
    "Kennwort eingegeben</b><br><br>Bitte starten Sie den Liveticker erneut und geben das richtige Kennwort ein.");

// What the ticker posts when a category is finished.
Fields finishedFields(const char *title)
{
    // Every count is "0" and there is no "Fahrzeit_sec"; "beendet" = "1" marks the discipline as
    // done. The pairs are compared in order, so the field order here is part of what is checked.
    return Fields{{"Startnummer", "0"}, {"ID_Wettbewerb", "4711"}, {"Starter", "0"},
                  {"Verein", "0"},      {"ausgefahren", "0"},      {"aufgestellt", "0"},
                  {"Disziplin", title}, {"Benutzer", Password},    {"beendet", "1"}};
}
// The registration detail for an answer of "0", an answer without any number, or an empty body.
const QString NoId = QString::fromUtf8("Der Liveticker hat <b>keine Wettkampf-ID</b> zurückgegeben.");

// What the user answers to the ticker's questions, and what was asked.
struct Script {
    // A copy of a message box taken before it is clicked, since the box itself is gone once
    // answered.
    struct Box {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    // False makes the form be rejected, which is how "form cancelled" in missingInput is played.
    bool acceptCompetition = true;
    QString name;                // typed over the form's name unless null
    QString password = Password; // null: the question is cancelled
    // The answer to every Question box: Yes when true, No when false; registration() shows that
    // Yes makes showErrorsHere() true.
    bool showErrorsHere = false;
    // The label the password question must carry; englishStationGermanOffice swaps in the
    // translated one.
    QString passwordLabel = QString::fromUtf8("Bitte geben Sie das Kennwort für den Wettkampf ein.");

    // Counts of forms and password questions opened, used to show which steps a second start
    // skips.
    int competitionDialogs = 0;
    int passwordQuestions = 0;
    Competition shown; // what the form showed when it opened
    QList<Box> boxes;
    QString screenshot; // the first message box is saved there when set

    // Routes every dialog the code under test opens through LumoPrompt into answer() instead of a
    // real event loop.
    Script()
    {
        LumoPrompt::setHandler([this](QDialog *dialog) { answer(dialog); });
    }
    // Clears the handler so that dialogs of a later test can never reach a destroyed Script.
    ~Script() { LumoPrompt::setHandler({}); }

    void answer(QDialog *dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            // Recorded before any click so title, icon and text are read while the box still
            // exists.
            boxes << Box{box->icon(), box->windowTitle(), box->text()};
            // Only the first box is saved: the path is cleared right after the shot; adjustSize
            // lays the box out before it is captured.
            if (!screenshot.isEmpty()) {
                box->adjustSize();
                QVERIFY(ShotTest::saveShot(box, screenshot));
                screenshot.clear();
            }
            // Question boxes get Yes or No according to showErrorsHere; Information, Warning and
            // Critical boxes are answered with Ok, so each of them must offer an Ok button or
            // button() returns null.
            const auto button = box->icon() == QMessageBox::Question
                                    ? (showErrorsHere ? QMessageBox::Yes : QMessageBox::No)
                                    : QMessageBox::Ok;
            box->button(button)->click();
            return;
        }
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            ++passwordQuestions;
            // Checks the title, the label, the masked echo mode and an empty start value, so the
            // ticker never prefills the password field.
            QCOMPARE(input->windowTitle(), QStringLiteral("Liveticker"));
            QCOMPARE(input->labelText(), passwordLabel);
            QCOMPARE(input->textEchoMode(), QLineEdit::Password);
            QVERIFY(input->textValue().isEmpty());
            // A null password plays a cancel; an empty but non-null one is accepted with an empty
            // value, which missingInput's "empty password" row relies on.
            if (password.isNull()) {
                input->reject();
            } else {
                input->setTextValue(password);
                input->accept();
            }
            return;
        }
        // The form's fields are read before anything is typed, so shown holds what the ticker
        // itself filled in.
        if (auto *form = qobject_cast<WettkampfDialog *>(dialog)) {
            ++competitionDialogs;
            WettkampfEdit *edit = form->editor();
            shown.Name = edit->selector()->comboBox()->lineEdit()->text();
            shown.Ort = edit->placeEdit()->text();
            shown.Datum = edit->dateEdit()->date();
            if (!acceptCompetition) {
                form->reject();
                return;
            }
            // A null name keeps whatever the form shows; any other value, even one of blanks, is
            // typed over it.
            if (!name.isNull())
                edit->selector()->comboBox()->lineEdit()->setText(name);
            form->OK();
            return;
        }
        // QFAIL inside this helper marks the test as failed but returns only from answer(); the
        // calling test goes on until its next check.
        QFAIL(qPrintable(QStringLiteral("unexpected dialog ") + dialog->metaObject()->className()));
    }

    // The texts of all boxes in the order they appeared.
    QStringList texts() const
    {
        QStringList list;
        for (const Box &b : boxes)
            list << b.text;
        return list;
    }
};

// The competition the tests hand to setWettkampf; registration() shows that the form opens filled
// with its name, place and date.
Competition lanCompetition()
{
    Competition c;
    c.Datum = QDate(2024, 5, 11);
    c.Ort = QStringLiteral("Halle (Saale)");
    c.Name = QStringLiteral("Deutsche Meisterschaft");
    c.Veranstalter = QStringLiteral("RV Halle");
    return c;
}

// An area record for area nummer / 100 (215 gives area 2) with the starter announced; given is in
// hundredths, so 2550 goes up as "aufgestellt" = "25.5". Category code and name are fixed for
// every announced starter.
FlaecheState announced(int nummer, const char *name, const char *club, quint32 given)
{
    FlaecheState record;
    record.init(nummer / 100);
    record.nextStarter(WidgetTest::starterRecord(nummer, name, club, "1er Frauen", categoryCode(1, 2, 5), given));
    return record;
}

// Points are in hundredths: 12345 goes up as "123.45". The state picks running, final or one of
// the non-starting cases, as the liveForm rows show.
NetStarter score(int nummer, const char *name, int punkte, int state)
{
    return WidgetTest::scoreRecord(nummer, punkte, state, 0, name);
}

// Reorders the arguments into the order starterRecord takes, so the starter tables in fullUpload
// read number, name, club, category.
NetStarterLong starterOf(int nummer, const char *name, const char *club, int category, const char *categoryName,
                         quint32 given)
{
    return WidgetTest::starterRecord(nummer, name, club, categoryName, category, given);
}

// One sendTextMessage emission; type 1 is seen for the registration news and type 3 for connection
// errors.
struct OfficeMessage {
    int type;
    QString text;
    QuarnAddress to;
    QTime time;
};

} // namespace

// Fixture state is rebuilt in init() and torn down in cleanup(), so no test depends on another's
// answers, signals or log lines.
class tst_liveticker : public QObject {
    Q_OBJECT

    ManualClock m_clock{QDateTime(QDate(2024, 5, 11), QTime(14, 30, 5)).toMSecsSinceEpoch()};
    // Owned by the fixture: server and ticker are made in init() and deleted in cleanup(); the
    // engine is kept until the next init() deletes it.
    HttpTestServer *m_server = nullptr;
    HttpEngine *m_engine = nullptr;
    LiveTicker *m_ticker = nullptr;
    // Signal records of the current ticker; makeTicker connects to them and init() clears them.
    QList<OfficeMessage> m_office;
    QList<bool> m_activeStates;
    int m_connects = 0;
    // The bodies and statuses the server handler returns, reset in init() because several tests
    // change them; an empty m_uploadReason leaves the reason phrase to the server, which the data
    // rows expect as "Error".
    QByteArray m_registrationAnswer = "4711";
    int m_registrationStatus = 200;
    QByteArray m_uploadAnswer = "OK";
    int m_uploadStatus = 200;
    QByteArray m_uploadReason;

    // The registration path wettbewerbe_eingabe.php and the upload path livedaten_eingabe.php both
    // sit below this base.
    QString base() const { return m_server->url(QStringLiteral("/lt/")).toString(); }

    // The old ticker is deleted first so its signals stop reaching the fixture's lists; store may
    // be null, in which case live uploads carry an empty "Disziplin".
    void makeTicker(const QStringList &arguments, NetStore *store = nullptr)
    {
        delete m_ticker;
        m_ticker = new LiveTicker(store, arguments, &m_clock);
        connect(m_ticker, &LiveTicker::sendTextMessage, this, [this](const NetTextMessage &m, const QuarnAddress &to) {
            m_office << OfficeMessage{m.type, m.text, to, m.time};
        });
        connect(m_ticker, &LiveTicker::active, this, [this](bool on) { m_activeStates << on; });
        connect(m_ticker, &LiveTicker::connected, this, [this] { ++m_connects; });
    }

    // All upload posts received so far, in arrival order; tests take its size as the count already
    // seen before they act.
    QList<HttpTestRequest> uploads() const { return m_server->requestsTo(QStringLiteral("/lt/livedaten_eingabe.php")); }

    // Registers with the script's answers; the service answers 4711.
    void registerTicker(Script &script)
    {
        m_ticker->setWettkampf(lanCompetition());
        m_ticker->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), 4711, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes.size(), 2, WaitMs);
        QCOMPARE(m_connects, 1);
    }

    // The uploads after the ones already seen, up to a finished mark used as
    // a marker: exactly what was posted in between.
    QList<Fields> uploadsUpToMarker(int seen)
    {
        m_ticker->disziFinished(QStringLiteral("marker"));
        bool complete = false;
        QList<Fields> got;
        for (const HttpTestRequest &r :
             m_server->requestsBefore(QStringLiteral("/lt/livedaten_eingabe.php"), seen, QStringLiteral("Disziplin"),
                                      QStringLiteral("marker"), WaitMs, &complete))
            got << r.fields();
        if (!complete)
            got << Fields{{QStringLiteral("no marker"), QString()}};
        return got;
    }

private slots:
    // Organisation and application names fix where QSettings() keeps its file, used by init() and
    // by the file check in registration(). The message handler is installed once for the whole
    // run.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
        previousHandler = qInstallMessageHandler(collectLog);
    }

    void init()
    {
        // Written before the engine is made: internetSwitchedOff changes this value and then makes
        // a new engine, so the value in force when instance() is called is what the test relies
        // on.
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
        // The engine of the previous test is retired for good: the program
        // never deletes its one engine, but a test making a fresh one per
        // test would pile them up.
        delete m_engine;
        m_engine = HttpEngine::instance();
        m_engine->setPauses(1, 1);
        m_server = new HttpTestServer();
        // Without a listening server every later wait would only time out, so the test stops here.
        QVERIFY(m_server->start());
        m_registrationAnswer = "4711";
        m_registrationStatus = 200;
        m_uploadAnswer = "OK";
        m_uploadStatus = 200;
        m_uploadReason.clear();
        // Answers by path: the registration path gets the registration body and status, every
        // other path the upload ones plus the optional reason phrase. Tests that need to hold a
        // request replace this handler.
        m_server->handler = [this](const HttpTestRequest &r) {
            HttpTestResponse response;
            const bool registration = r.path() == QLatin1String("/lt/wettbewerbe_eingabe.php");
            response.body = registration ? m_registrationAnswer : m_uploadAnswer;
            response.status = registration ? m_registrationStatus : m_uploadStatus;
            if (!registration)
                response.reason = m_uploadReason;
            return response;
        };
        m_office.clear();
        m_activeStates.clear();
        m_connects = 0;
        logLines.clear();
        // The default ticker for every test; options() and internetSwitchedOff build their own
        // instead.
        makeTicker({QStringLiteral("Skorbild"), QStringLiteral("--url=") + base()});
    }

    // Clears the prompt handler in case a test left one, and deletes the ticker before the server
    // it talks to.
    void cleanup()
    {
        LumoPrompt::setHandler({});
        delete m_ticker;
        m_ticker = nullptr;
        delete m_server;
        m_server = nullptr;
    }

    // Intervals are given in seconds and checked in milliseconds: 10 gives 10000, -5 gives -5000,
    // and a non-number gives 0. "inside an argument" shows that the options are also found after a
    // prefix, "twice" that a repeated option falls back to both defaults, "none" that an unrelated
    // option is ignored.
    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("intervalMs");

        const QString standard = QString::fromLatin1(LiveTicker::DefaultBaseUrl);
        QTest::newRow("none") << QStringList{"Skorbild", "--id=2"} << standard << 30000;
        QTest::newRow("given") << QStringList{"Skorbild", "--url=http://h.example/t/", "--interval=10"}
                               << "http://h.example/t/" << 10000;
        QTest::newRow("value with =") << QStringList{"--url=http://h.example/t.php?a=b"} << "http://h.example/t.php?a=b"
                                      << 30000;
        QTest::newRow("inside an argument") << QStringList{"x--url=http://a/", "x--interval=7"} << "http://a/" << 7000;
        QTest::newRow("twice") << QStringList{"--url=http://a/", "--url=http://b/", "--interval=5", "--interval=6"}
                               << standard << 30000;
        QTest::newRow("zero interval") << QStringList{"--interval=0"} << standard << 0;
        QTest::newRow("negative interval") << QStringList{"--interval=-5"} << standard << -5000;
        QTest::newRow("interval no number") << QStringList{"--interval=x"} << standard << 0;
        QTest::newRow("case matters") << QStringList{"--URL=http://a/", "--Interval=3"} << standard << 30000;
        QTest::newRow("https") << QStringList{"--url=https://h.example/t/"} << "https://h.example/t/" << 30000;
        // Addresses the engine never fetches are refused at the start.
        QTest::newRow("a file") << QStringList{"--url=file:///etc/"} << standard << 30000;
        QTest::newRow("a path") << QStringList{"--url=/etc/"} << standard << 30000;
        QTest::newRow("ftp") << QStringList{"--url=ftp://h.example/"} << standard << 30000;
        QTest::newRow("no host") << QStringList{"--url=http:///t/"} << standard << 30000;
    }

    void options()
    {
        // Each row rebuilds the ticker, so the log is cleared before it is made and only its own
        // start-up lines are counted.
        QFETCH(QStringList, arguments);
        QFETCH(QString, url);
        QFETCH(int, intervalMs);
        logLines.clear();
        makeTicker(arguments);
        QCOMPARE(m_ticker->baseUrl(), url);
        // A given address that is not taken is named in the log.
        const bool given = !singleArgumentValue(arguments, QStringLiteral("--url=")).isNull();
        const QStringList refusals = logLines.filter(QStringLiteral("is no http or https address - ignored"));
        QCOMPARE(refusals.size(), given && url == QString::fromLatin1(LiveTicker::DefaultBaseUrl) ? 1 : 0);
        // The static parser is checked on its own with the default passed in, separately from the
        // ticker built above.
        QCOMPARE(LiveTicker::intervalFromArguments(arguments, LiveTicker::DefaultIntervalMs), intervalMs);
        // -1 means not registered; registration() shows 0 while a registration is in flight and
        // the service's number after it.
        QCOMPARE(m_ticker->tickerId(), -1);
        // Without setWettkampf the competition dates from the clock's today.
        QCOMPARE(m_ticker->competition().Datum, m_clock.today());
    }

    void registration()
    {
        Script script;
        // Answering Yes to the question is what makes showErrorsHere() true further down.
        script.showErrorsHere = true;
        script.screenshot = QDir::current().absoluteFilePath(QStringLiteral("liveticker_registered.png"));
        // A competition from the LAN fills the form; the name is typed anew.
        m_ticker->setWettkampf(lanCompetition());
        // Posted as "Deutsche Meisterschaft 2024": leading, trailing and repeated inner blanks are
        // collapsed before the name goes up.
        script.name = QStringLiteral("  Deutsche   Meisterschaft  2024 ");
        m_ticker->setActive(true);
        // 0 right after switching on: the form and the password question were answered
        // synchronously and the registration is now on its way.
        QCOMPARE(m_ticker->tickerId(), 0);
        QCOMPARE(m_activeStates, QList<bool>{true});
        // A second switch-on only reports the state.
        m_ticker->setActive(true);
        QCOMPARE(m_activeStates, (QList<bool>{true, true}));

        QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), 4711, WaitMs);
        QCOMPARE(script.competitionDialogs, 1);
        QCOMPARE(script.passwordQuestions, 1);
        QCOMPARE(script.shown.Name, QStringLiteral("Deutsche Meisterschaft"));
        QCOMPARE(script.shown.Ort, QStringLiteral("Halle (Saale)"));
        QCOMPARE(script.shown.Datum, QDate(2024, 5, 11));

        QCOMPARE(m_server->requests.size(), 1);
        const HttpTestRequest &post = m_server->requests.first();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.path(), QStringLiteral("/lt/wettbewerbe_eingabe.php"));
        // The form fields go up in the order date (ISO), place, name, password, each decoded back
        // to exactly what was entered.
        QCOMPARE(post.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const Fields expected = {{"Datum", "2024-05-11"},
                                 {"Ort", "Halle (Saale)"},
                                 {"Name", "Deutsche Meisterschaft 2024"},
                                 {"Benutzer", Password}};
        QCOMPARE(post.fields(), expected);

        // The news: the public page, to this station and to the office.
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes.size(), 2, WaitMs);
        QCOMPARE(m_connects, 1);
        // The public links use https even though the test server speaks plain http; both the
        // competition page and the overview are built on the configured base.
        const QString site = base().replace(QStringLiteral("http://"), QStringLiteral("https://"));
        const QString text =
            QString::fromUtf8("Sie haben den Wettkampf <b>erfolgreich beim Liveticker angemeldet</b>.<br><br>Der "
                              "Wettkampf kann direkt unter <a href=\"%1\">%1</a> verfolgt werden.<br><br>Die "
                              "Übersicht aller Wettkämpfe ist unter <a href=\"%2\">%2</a> verfügbar")
                .arg(site + QStringLiteral("liveticker.php?ID_Wettbewerb=4711"),
                     site + QStringLiteral("liveticker.php"));
        QCOMPARE(script.boxes.at(0).icon, QMessageBox::Information);
        QCOMPARE(script.boxes.at(0).title, QStringLiteral("Liveticker"));
        QCOMPARE(script.boxes.at(0).text, text);
        QCOMPARE(script.boxes.at(1).icon, QMessageBox::Question);
        QCOMPARE(script.boxes.at(1).text,
                 QString::fromUtf8(
                     "Sollen evtl. auftretende Verbingungsfehler auch hier auf dem Punktblick signalisiert werden?"));
        QVERIFY(m_ticker->showErrorsHere());
        // The office receives the same text as this station, as type 1, stamped with the manual
        // clock's time.
        QCOMPARE(m_office.size(), 1);
        QCOMPARE(m_office.first().type, 1);
        QCOMPARE(m_office.first().text, text);
        QCOMPARE(m_office.first().to, QuarnAddress(3, 0, 0));
        QCOMPARE(m_office.first().time, QTime(14, 30, 5));

        // The confirmed competition stays: LAN competitions are ignored and
        // the next start asks only for the password.
        m_ticker->setWettkampf(Competition());
        QCOMPARE(m_ticker->competition().Name, QStringLiteral("Deutsche Meisterschaft 2024"));
        // Switching off drops the ID back to -1, so the next start must register anew.
        m_ticker->setActive(false);
        QCOMPARE(m_ticker->tickerId(), -1);
        // A different answer shows the new ID is taken from the new registration; only the
        // password is asked again.
        m_registrationAnswer = "815";
        m_ticker->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), 815, WaitMs);
        QCOMPARE(script.competitionDialogs, 1);
        QCOMPARE(script.passwordQuestions, 2);

        // The password went out as a form field only: never into the log,
        // the settings or a message.
        const QByteArray encoded = QUrl::toPercentEncoding(Password);
        for (const QString &line : qAsConst(logLines)) {
            QVERIFY2(!line.contains(Password), qPrintable(line));
            QVERIFY2(!line.contains(QString::fromLatin1(encoded)), qPrintable(line));
        }
        QVERIFY(logLines.join(QLatin1Char('\n')).contains(QStringLiteral("Benutzer=*****")));
        // The settings file is only checked when it can be opened; on some platforms QSettings
        // stores nowhere readable as a file.
        QFile settings(QSettings().fileName());
        if (settings.open(QIODevice::ReadOnly)) {
            const QByteArray stored = settings.readAll();
            QVERIFY(!stored.contains(Password.toUtf8()) && !stored.contains(encoded));
        }
        for (const Script::Box &box : qAsConst(script.boxes))
            QVERIFY(!box.text.contains(Password));
    }

    // The ID may be on any line and is trimmed of blanks and carriage returns. The body is cut at
    // the first NUL byte, so in the 9-byte row the "-4" behind it is never read and 4711 is taken.
    // Error codes are reported without their sign ("-3" gives "Fehlerwert=3"). A 500 status fails
    // even with a valid ID in the body.
    void registrationAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("error"); // empty: registered

        QTest::newRow("number on the last line") << QByteArray("OK\n4711\n\n") << 200 << 4711 << QString();
        QTest::newRow("number before the last line") << QByteArray("4711\nOK") << 200 << 4711 << QString();
        QTest::newRow("carriage returns") << QByteArray(" 4711 \r\n") << 200 << 4711 << QString();
        QTest::newRow("cut at NUL") << QByteArray("4711\n\0\n-4", 9) << 200 << 4711 << QString();
        QTest::newRow("zero") << QByteArray("0") << 200 << -1 << NoId;
        QTest::newRow("no number") << QByteArray("OK\n") << 200 << -1 << NoId;
        QTest::newRow("empty") << QByteArray() << 200 << -1 << NoId;
        QTest::newRow("wrong password") << QByteArray("-4") << 200 << -1 << WrongPassword;
        QTest::newRow("wrong password among others") << QByteArray("x\n-12\n") << 200 << -1 << WrongPassword;
        QTest::newRow("other error") << QByteArray("-3") << 200 << -1 << QStringLiteral("Fehlerwert=3");
        // An error status in the ticker's own words, not Qt's English.
        QTest::newRow("server error") << QByteArray("4711") << 500 << -1
                                      << QStringLiteral("/lt/wettbewerbe_eingabe.php mit dem Status 500 „Error“.</b>");
    }

    void registrationAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, id);
        QFETCH(QString, error);
        m_registrationAnswer = body;
        m_registrationStatus = status;

        Script script;
        m_ticker->setWettkampf(lanCompetition());
        m_ticker->setActive(true);
        // With no error expected only the ID and the connected signal are checked; the boxes are
        // answered by the Script as usual.
        if (error.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), id, WaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(m_connects, 1, WaitMs);
            return;
        }
        // A failed registration switches the ticker off again, which shows as a second active
        // signal carrying false.
        QTRY_COMPARE_WITH_TIMEOUT(m_activeStates, (QList<bool>{true, false}), WaitMs);
        QCOMPARE(m_ticker->tickerId(), -1);
        QCOMPARE(m_connects, 0);
        // While registering only this station hears of it.
        QVERIFY(m_office.isEmpty());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(script.boxes.first().title, QStringLiteral("Liveticker"));
        const QString text = script.boxes.first().text;
        QVERIFY2(text.startsWith(ErrorHead) && text.endsWith(ErrorTail) && text.contains(error), qPrintable(text));
        // Error-status texts carry more before the detail, so they are only checked by prefix,
        // suffix and containment above.
        if (status == 200)
            QCOMPARE(text, ErrorHead + error + ErrorTail);
        // A failed registration is not retried, unlike an upload with an error status, which
        // uploadAnswers shows going out six times.
        QCOMPARE(m_server->requests.size(), 1); // one attempt only
    }

    void internetSwitchedOff()
    {
        // The engine is remade after the setting changes, and the ticker after the engine, so both
        // work with the switched-off state.
        QSettings().setValue(QStringLiteral("HTTP_enabled"), false);
        delete m_engine;
        m_engine = HttpEngine::instance();
        makeTicker({QStringLiteral("--url=") + base()});
        Script script;
        m_ticker->setWettkampf(lanCompetition());
        m_ticker->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes.size(), 1, WaitMs);
        QCOMPARE(script.boxes.first().text,
                 ErrorHead +
                     QString::fromUtf8("Internetzugriff ausgeschaltet!<br> siehe Menü - Einstellungen - "
                                       "Internetzugriff ") +
                     ErrorTail);
        QCOMPARE(m_ticker->tickerId(), -1);
        // The refusal comes from the engine side: no request reached the server at all.
        QVERIFY(m_server->requests.isEmpty());
    }

    // A name of blanks counts as no name; an empty password and a cancelled question give the same
    // warning; cancelling the form gives no box at all.
    void missingInput_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("warning"); // empty: none

        const QString noName =
            QString::fromUtf8("Ohne <b>Wettkampfname</b> kann keine Verbindung zum Server aufgebaut "
                              "werden.<br>Starten Sie den Liveticker neu und geben den Wettkampf ein.");
        const QString noPassword =
            QString::fromUtf8("Ohne <b>Kennwort</b> kann keine Verbindung zum Server aufgebaut "
                              "werden.<br>Starten Sie den Liveticker neu und geben ein Kennwort ein.");
        QTest::newRow("form cancelled") << false << QString() << Password << QString();
        QTest::newRow("blank name") << true << QStringLiteral("   ") << Password << noName;
        QTest::newRow("empty password") << true << QString() << QStringLiteral("") << noPassword;
        QTest::newRow("password cancelled") << true << QString() << QString() << noPassword;
    }

    void missingInput()
    {
        QFETCH(bool, accept);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, warning);

        Script script;
        script.acceptCompetition = accept;
        script.name = name;
        script.password = password;
        m_ticker->setWettkampf(lanCompetition());
        m_ticker->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_activeStates, (QList<bool>{true, false}), WaitMs);
        QCOMPARE(m_ticker->tickerId(), -1);
        QCOMPARE(script.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
        if (!warning.isEmpty())
            QCOMPARE(script.boxes.first().icon, QMessageBox::Warning);
        // The password is only asked when the form was accepted without a new name: "form
        // cancelled" and "blank name" stop before it (0), the two password rows ask once (1).
        QCOMPARE(script.passwordQuestions, name.isNull() && accept ? 1 : 0);

        // Not confirmed: the next start opens the form again.
        script.acceptCompetition = true;
        script.name = QStringLiteral("DM");
        script.password = Password;
        m_ticker->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), 4711, WaitMs);
        QCOMPARE(script.competitionDialogs, accept && name.isNull() ? 1 : 2);
        QCOMPARE(m_server->requests.size(), 1);
    }

    // Nothing goes up without the competition ID: not while the
    // registration is under way, not after the ticker was switched off.
    void nothingWithoutId()
    {
        Script script;
        // Registration requests are held unanswered, so the ticker stays at ID 0 for as long as
        // the test needs; answers for other paths are default responses.
        m_server->handler = [this](const HttpTestRequest &r) {
            HttpTestResponse response;
            if (r.path() == QLatin1String("/lt/wettbewerbe_eingabe.php"))
                response.mode = HttpTestResponse::Hold;
            return response;
        };
        FlaecheState records[3] = {announced(101, "A", "C1", 0), announced(215, "Anna Berg", "RV Halle", 2550),
                                   announced(301, "C", "C3", 0)};
        records[1].applyScore(score(215, "Anna Berg", 12000, 4));
        m_ticker->setWettkampf(lanCompetition());
        m_ticker->setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests.size(), 1, WaitMs);
        QCOMPARE(m_ticker->tickerId(), 0);
        // Every kind of upload is tried while the ID is 0; the queue still holds only the
        // registration, so nothing is even queued for later.
        m_ticker->AnzeigeWertung(&records[1]);
        m_ticker->disziFinished(QStringLiteral("1er Frauen"));
        m_ticker->uploadAreas(records);
        m_ticker->scoreReceived(records, 2, 4);
        QCOMPARE(m_engine->queueLength(), 1); // the registration alone
        HttpTestResponse answer;
        answer.body = "4711";
        // Releases the held request 0 with the ID; after that only the marker reaches the upload
        // path, so earlier calls were dropped rather than delayed.
        m_server->respond(0, answer);
        QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), 4711, WaitMs);
        QCOMPARE(uploadsUpToMarker(0), QList<Fields>());

        // Once switched off, every upload call, uploadAll included, queues nothing.
        m_ticker->setActive(false);
        m_ticker->AnzeigeWertung(&records[1]);
        m_ticker->disziFinished(QStringLiteral("1er Frauen"));
        m_ticker->uploadAll();
        m_ticker->uploadAreas(records);
        QCOMPARE(m_engine->queueLength(), 0);
    }

    // ridden is points / 100 with trailing zeros dropped (1234 gives "12.34", 500 gives "5"); a
    // running score below zero goes up as "0", state 5 as "-1", state 6 and above as "-2". riding
    // is the area clock in whole seconds, present only while not final. A final goes up twice
    // unless the area is in a pause.
    void liveForm_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("ridden");
        QTest::addColumn<QString>("riding"); // null: no "Fahrzeit_sec"
        QTest::addColumn<int>("posts");

        QTest::newRow("announced") << -1 << 0 << false << false << "25.5"
                                   << "30" << 1;
        QTest::newRow("running, clock runs") << 1 << 1234 << false << true << "12.34"
                                             << "40" << 1;
        QTest::newRow("running, clock stopped") << 3 << 1234 << false << false << "12.34"
                                                << "30" << 1;
        QTest::newRow("running, below zero") << 1 << -250 << false << false << "0"
                                             << "30" << 1;
        QTest::newRow("final") << 4 << 12345 << false << false << "123.45" << QString() << 2;
        QTest::newRow("final zero") << 4 << 0 << false << false << "0" << QString() << 2;
        QTest::newRow("final in a pause") << 4 << 12345 << true << false << "123.45" << QString() << 1;
        QTest::newRow("running in a pause") << 1 << 500 << true << true << "5"
                                            << "40" << 1;
        QTest::newRow("Attest") << 5 << 0 << false << false << "-1" << QString() << 2;
        QTest::newRow("Fehlt") << 6 << 0 << false << false << "-2" << QString() << 2;
        QTest::newRow("beyond Fehlt") << 9 << 0 << false << false << "-2" << QString() << 2;
    }

    void liveForm()
    {
        QFETCH(int, state);
        QFETCH(int, points);
        QFETCH(bool, pause);
        QFETCH(bool, running);
        QFETCH(QString, ridden);
        QFETCH(QString, riding);
        QFETCH(int, posts);

        Script script;
        registerTicker(script);
        const int seen = uploads().size();

        FlaecheState record = announced(215, "Anna+Berg", "RV Halle / RSV Nord", 2550);
        // The clock starts with 10 s already on it and runs 20 s more, then is either stopped (30)
        // or left running another 10 s (40).
        record.startClock(10, m_clock.now());
        m_clock.advance(20);
        if (!running)
            record.stopClock(m_clock.now());
        m_clock.advance(10);
        // State -1 leaves the record as announced, with no score applied.
        if (state >= 0)
            record.applyScore(score(215, "Anna+Berg", points, state));
        // A pause sends "Pause" in place of the starter and an empty club, keeping the other
        // fields.
        record.pause = pause;
        m_ticker->AnzeigeWertung(&record);

        const QList<Fields> got = uploadsUpToMarker(seen);
        QCOMPARE(got.size(), posts);
        // A '+' in the starter name goes up as '&', while '/' in the club is kept; "Disziplin" is
        // empty because this ticker has no store to name it.
        Fields expected = {{"Startnummer", "215"},
                           {"ID_Wettbewerb", "4711"},
                           {"Starter", pause ? "Pause" : "Anna&Berg"},
                           {"Verein", pause ? "" : "RV Halle / RSV Nord"},
                           {"ausgefahren", ridden},
                           {"aufgestellt", "25.5"},
                           {"Disziplin", ""},
                           {"Benutzer", Password}};
        if (!riding.isNull())
            expected.append({QStringLiteral("Fahrzeit_sec"), riding});
        // Every post, including the second one of a final, must carry exactly the same fields.
        for (const Fields &f : got)
            QCOMPARE(f, expected);
    }

    // A score under a new start number is a new starter: the old one's club
    // and given points are not uploaded under it.
    void newStartNumber()
    {
        Script script;
        registerTicker(script);
        const int seen = uploads().size();

        FlaecheState record = announced(215, "Anna Berg", "RV Halle", 2550);
        // The new number replaces the whole starter: club, category, category name and given
        // points are cleared, so "aufgestellt" is "0" and 9000 points give "90". A final state,
        // hence two posts.
        record.applyScore(score(216, "Tim Roth", 9000, 4));
        QCOMPARE(record.startnummer(), 216);
        QCOMPARE(record.name(), QStringLiteral("Tim Roth"));
        QCOMPARE(record.club(), QString());
        QCOMPARE(record.category(), 0);
        QCOMPARE(record.given, 0);
        QCOMPARE(QString::fromLatin1(record.starter.Kategorie), QString());
        m_ticker->AnzeigeWertung(&record);
        const QList<Fields> got = uploadsUpToMarker(seen);
        QCOMPARE(got.size(), 2);
        QCOMPARE(field(got.first(), "Startnummer"), QStringLiteral("216"));
        QCOMPARE(field(got.first(), "Starter"), QStringLiteral("Tim Roth"));
        QCOMPARE(field(got.first(), "Verein"), QString());
        QCOMPARE(field(got.first(), "aufgestellt"), QStringLiteral("0"));
        QCOMPARE(field(got.first(), "ausgefahren"), QStringLiteral("90"));

        // The same start number keeps the announced starter.
        FlaecheState same = announced(215, "Anna Berg", "RV Halle", 2550);
        same.applyScore(score(215, "Anna Berg", 100, 1));
        QCOMPARE(same.club(), QStringLiteral("RV Halle"));
        QCOMPARE(same.given, 2550);
        QCOMPARE(same.punkte(), 100);
        QCOMPARE(same.state(), 1);
    }

    void finishedMark()
    {
        Script script;
        registerTicker(script);
        const int seen = uploads().size();
        // An empty title posts nothing: the only entry before the marker is the named discipline's
        // mark.
        m_ticker->disziFinished(QString());
        m_ticker->disziFinished(QStringLiteral("1er Frauen U19"));
        const QList<Fields> got = uploadsUpToMarker(seen);
        QCOMPARE(got, QList<Fields>{finishedFields("1er Frauen U19")});
    }

    // An answer of "OK", "0" or a positive number lets the ticker go on, and a number does not
    // replace the competition ID. A negative code or an error status stops it; a reason phrase
    // sent by the server replaces "Error" in the detail.
    void uploadAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("showErrorsHere");
        QTest::addColumn<QString>("error");     // empty: the ticker goes on
        QTest::addColumn<QByteArray>("reason"); // of an error status; empty: "Error"

        QTest::newRow("plain answer") << QByteArray("OK") << 200 << false << QString() << QByteArray();
        QTest::newRow("zero") << QByteArray("0") << 200 << false << QString() << QByteArray();
        // Only the registration gives the competition ID.
        QTest::newRow("a number") << QByteArray("999") << 200 << false << QString() << QByteArray();
        QTest::newRow("error code") << QByteArray("-3") << 200 << false << QStringLiteral("Fehlerwert=3")
                                    << QByteArray();
        QTest::newRow("error code, shown here")
            << QByteArray("-3") << 200 << true << QStringLiteral("Fehlerwert=3") << QByteArray();
        QTest::newRow("password refused") << QByteArray("-4") << 200 << true << WrongPassword << QByteArray();
        QTest::newRow("server error") << QByteArray() << 503 << false
                                      << QStringLiteral("/lt/livedaten_eingabe.php mit dem Status 503 „Error“.</b>")
                                      << QByteArray();
        // The office reads the server's own phrase as it was meant (Latin-1
        // here), without the control character it carried.
        QTest::newRow("server error with its own phrase")
            << QByteArray() << 503 << false
            << QStringLiteral("/lt/livedaten_eingabe.php mit dem Status 503 „Dienst nicht verfügbar“.</b>")
            << QByteArray("Dienst nicht verf\xFCgbar\x07");
    }

    void uploadAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, showErrorsHere);
        QFETCH(QString, error);
        QFETCH(QByteArray, reason);

        Script script;
        script.showErrorsHere = showErrorsHere;
        registerTicker(script);
        // The registration news is dropped so only what the upload causes is counted.
        m_office.clear();
        m_uploadAnswer = body;
        m_uploadStatus = status;
        m_uploadReason = reason;
        const int seen = uploads().size();

        FlaecheState record = announced(115, "Anna Berg", "RV Halle", 2550);
        // State 2 is not final, so a single post goes up for this score.
        record.applyScore(score(115, "Anna Berg", 2000, 2));
        m_ticker->AnzeigeWertung(&record);
        // On success nothing changes: same ID, one connect, the two registration boxes only, no
        // office message.
        if (error.isEmpty()) {
            QCOMPARE(uploadsUpToMarker(seen).size(), 1);
            QCOMPARE(m_ticker->tickerId(), 4711);
            QCOMPARE(m_connects, 1);
            QCOMPARE(script.boxes.size(), 2);
            QVERIFY(m_office.isEmpty());
            return;
        }
        // An upload error switches the ticker off and tells the office with type 3; a box is shown
        // here as well only when the station chose to see errors, and it repeats the office text.
        QTRY_COMPARE_WITH_TIMEOUT(m_ticker->tickerId(), -1, WaitMs);
        QCOMPARE(m_activeStates.last(), false);
        QCOMPARE(m_office.size(), 1);
        QCOMPARE(m_office.first().type, 3);
        QCOMPARE(m_office.first().to, QuarnAddress(3, 0, 0));
        const QString text = m_office.first().text;
        QVERIFY2(text.startsWith(ErrorHead) && text.endsWith(ErrorTail) && text.contains(error), qPrintable(text));
        if (status == 200)
            QCOMPARE(text, ErrorHead + error + ErrorTail);
        QCOMPARE(script.boxes.size(), showErrorsHere ? 3 : 2);
        if (showErrorsHere)
            QCOMPARE(script.boxes.last().text, text);
        // A failed upload was tried six times before it counted.
        if (status != 200)
            QCOMPARE(uploads().size() - seen, 6);
    }

    // A station running in English shows its boxes in English, while the
    // competition office still reads the German texts every station sends.
    void englishStationGermanOffice()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
        QVERIFY(QCoreApplication::installTranslator(&english));
        // Removes the translator when the test function returns, also when a failing check returns
        // early; it is only built once installation succeeded.
        struct Uninstall {
            QTranslator *translator;
            ~Uninstall() { QCoreApplication::removeTranslator(translator); }
        } uninstall{&english};

        Script script;
        script.showErrorsHere = true;
        script.passwordLabel = QStringLiteral("Please enter the password for the competition.");
        registerTicker(script);
        // The same public page address must appear in the English box and in the German office
        // message.
        const QString page = base().replace(QStringLiteral("http://"), QStringLiteral("https://")) +
                             QStringLiteral("liveticker.php?ID_Wettbewerb=4711");
        QVERIFY2(script.boxes.at(0).text.startsWith(QStringLiteral("You have <b>registered the competition")) &&
                     script.boxes.at(0).text.contains(page),
                 qPrintable(script.boxes.at(0).text));
        QVERIFY2(script.boxes.at(1).text.startsWith(QStringLiteral("Should connection errors")),
                 qPrintable(script.boxes.at(1).text));
        QCOMPARE(m_office.size(), 1);
        QVERIFY2(m_office.first().text.startsWith(
                     QStringLiteral("Sie haben den Wettkampf <b>erfolgreich beim Liveticker angemeldet</b>")) &&
                     m_office.first().text.contains(page),
                 qPrintable(m_office.first().text));

        // An announced starter with no score still posts, and the "-4" answer turns that post into
        // a wrong-password error: German for the office, English in this station's box.
        m_uploadAnswer = "-4";
        FlaecheState record = announced(115, "Anna Berg", "RV Halle", 2550);
        m_ticker->AnzeigeWertung(&record);
        QTRY_COMPARE_WITH_TIMEOUT(m_office.size(), 2, WaitMs);
        QCOMPARE(m_office.last().text, ErrorHead + WrongPassword + ErrorTail);
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes.size(), 3, WaitMs);
        const QString shown = script.boxes.last().text;
        QVERIFY2(shown.startsWith(QStringLiteral("A <b>connection error to the live ticker</b> has occurred:")) &&
                     shown.contains(QStringLiteral("You have entered a wrong password")) &&
                     shown.endsWith(QStringLiteral("restart the live ticker.")),
                 qPrintable(shown));
    }

    // The expected lists are the start numbers in the order posted. In the default row the final
    // of area 2 goes up at once, twice, and areas 1 and 3 only once the 30 s pass is due at 31 s.
    // With 0 areas 1 and 3 go up three times and area 2's final never appears; with a negative
    // interval only the final goes up.
    void pacing_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<QList<int>>("expected"); // start numbers posted, in order

        // t = 0 s: running score in area 1; t = 10 s: final in area 2;
        // t = 31 s: running score in area 3.
        QTest::newRow("default") << 30000 << QList<int>{201, 201, 101, 301};
        QTest::newRow("every score") << 0 << QList<int>{101, 301, 101, 301, 101, 301};
        QTest::newRow("never a full pass") << -1000 << QList<int>{201, 201};
    }

    void pacing()
    {
        QFETCH(int, intervalMs);
        QFETCH(QList<int>, expected);

        Script script;
        registerTicker(script);
        // Overrides the interval the ticker took from its arguments for this run only.
        m_ticker->setUploadInterval(intervalMs);
        FlaecheState records[3] = {announced(101, "A", "C1", 1000), announced(201, "B", "C2", 0),
                                   announced(301, "C", "C3", 2000)};
        const int seen = uploads().size();
        // The pass clock starts with the ticker.
        records[0].applyScore(score(101, "A", 100, 1));
        m_ticker->scoreReceived(records, 1, 1);
        m_clock.advance(10);
        records[1].applyScore(score(201, "B", 900, 4));
        m_ticker->scoreReceived(records, 2, 4);
        m_clock.advance(21);
        records[2].applyScore(score(301, "C", 300, 2));
        m_ticker->scoreReceived(records, 3, 2);
        // Area 4 does not exist among the three records: it must post nothing and read nothing
        // past the array.
        m_ticker->scoreReceived(records, 4, 4); // no such area

        QList<int> got;
        for (const Fields &f : uploadsUpToMarker(seen))
            got << field(f, "Startnummer").toInt();
        QCOMPARE(got, expected);
    }

    // After the registration every entry of the received result lists goes
    // up, each discipline whose entries are all final with its finished
    // mark; the live form names the discipline as the store knows it.
    void fullUpload()
    {
        // The store is filled before the ticker exists, so the registration is what triggers the
        // full upload.
        NetStore store(nullptr, &m_clock);
        const QuarnAddress from(Chief, 1, 0);
        const int women = categoryCode(1, 2, 5), pairs = categoryCode(2, 1, 7), three = categoryCode(3, 1, 1),
                  four = categoryCode(4, 2, 3);
        // 102 is received before 101, yet the expected upload lists 101 first within the
        // discipline.
        const NetStarterLong starters[] = {
            starterOf(102, "Eva Roth", "RSV Nord", women, "1er Frauen U19", 2000),
            starterOf(101, "Anna+Berg", "RV Halle", women, "1er Frauen U19", 2550),
            starterOf(201, "Paar Ost", "RV Ost", pairs, "2er Offene", 3000),
            starterOf(301, "Drei", "RV West", three, "3er", 100),
            starterOf(302, "Vierer", "RV Sued", four, "4er Juniorinnen", 1500),
        };
        for (const NetStarterLong &s : starters)
            store.NextStarterReceived(&s, from);
        // 201 gets no score and goes up as an open entry with "0" and "Fahrzeit_sec" = "-100";
        // state 5 gives "-1", state 6 gives "-2". "1er Frauen U19" and "4er Juniorinnen" have only
        // final entries and get their finished mark; "2er Offene" does not.
        const NetStarter scores[] = {score(101, "Anna+Berg", 12345, 4), score(102, "Eva Roth", 0, 5),
                                     score(301, "Drei", 900, 4), score(302, "Vierer", 0, 6)};
        for (const NetStarter &s : scores)
            store.AnzeigeWertungReceived(&s, from);

        // The ticker reads the store, which lives on this stack frame; see the deletion at the
        // end.
        makeTicker({QStringLiteral("--url=") + base()}, &store);
        Script script;
        registerTicker(script);

        auto entry = [](const char *nr, const char *name, const char *club, const char *ridden, const char *given,
                        const char *title, bool open) {
            Fields f = {{"Startnummer", nr},  {"ID_Wettbewerb", "4711"}, {"Starter", name},
                        {"Verein", club},     {"ausgefahren", ridden},   {"aufgestellt", given},
                        {"Disziplin", title}, {"Benutzer", Password}};
            if (open)
                f.append({QStringLiteral("Fahrzeit_sec"), QStringLiteral("-100")});
            return f;
        };
        const QList<Fields> expected = {
            entry("101", "Anna&Berg", "RV Halle", "123.45", "25.5", "1er Frauen U19", false),
            entry("102", "Eva Roth", "RSV Nord", "-1", "20", "1er Frauen U19", false),
            finishedFields("1er Frauen U19"),
            entry("201", "Paar Ost", "RV Ost", "0", "30", "2er Offene", true),
            entry("302", "Vierer", "RV Sued", "-2", "15", "4er Juniorinnen", false),
            finishedFields("4er Juniorinnen"),
        };
        // Counting from 0 takes in every upload since the registration.
        QCOMPARE(uploadsUpToMarker(0), expected);

        // The live record names no discipline itself; with its category set the title comes from
        // the store.
        FlaecheState record = announced(101, "Anna", "RV Halle", 2550);
        record.starter.category = quint32(women);
        m_ticker->AnzeigeWertung(&record);
        // The full upload gave 6 posts and its marker one more, so the live post is the 8th, found
        // from index 7.
        const QList<Fields> live = uploadsUpToMarker(expected.size() + 1);
        QCOMPARE(live.size(), 1);
        QCOMPARE(field(live.first(), "Disziplin"), QStringLiteral("1er Frauen U19"));
        // The store is destroyed when this function returns, so the ticker goes first; cleanup()
        // then finds a null pointer.
        delete m_ticker; // before the store it reads
        m_ticker = nullptr;
    }

    // The area name and category placeholder are set when init() runs, in the language installed
    // at that moment.
    void areaRecord_data()
    {
        QTest::addColumn<QString>("translation"); // empty: the German source texts
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");

        QTest::newRow("German") << QString() << QString::fromUtf8("Fläche 2")
                                << QStringLiteral("Kunstrad- / Einradsport");
        // The placeholder is shown only on this station, never sent to the
        // office: it speaks the station's language.
        QTest::newRow("English") << QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm") << QStringLiteral("Area 2")
                                 << QStringLiteral("Artistic cycling / unicycling");
    }

    void areaRecord()
    {
        QFETCH(QString, translation);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QTranslator translator;
        if (!translation.isEmpty()) {
            QVERIFY(translator.load(translation));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        FlaecheState record;
        record.init(2);
        // The translator is removed right after init(), yet the record keeps the translated texts:
        // they are fixed when made, not looked up later.
        QCoreApplication::removeTranslator(&translator);
        // The first start number of an area is the area times 100: area 2 gives 200.
        QCOMPARE(record.startnummer(), 200);
        QCOMPARE(record.name(), name);
        QCOMPARE(QString::fromUtf8(record.starter.Kategorie), category);
        QVERIFY(record.ampel);
        QVERIFY(!record.pause && !record.running);
        QCOMPARE(record.clock, qint64(0));
        QCOMPARE(record.given, 0);

        // Started at 10 s, stopped 20 s later: 30 s elapsed, kept as such.
        const qint64 t = m_clock.now();
        // Stopping a clock that never ran leaves it at 0.
        record.stopClock(t);
        QCOMPARE(record.clock, qint64(0));
        // Started with 10 s on it, so 5 s later 15 s have elapsed.
        record.startClock(10, t);
        QVERIFY(record.running);
        QCOMPARE(record.elapsed(t + 5), qint64(15));
        record.stopClock(t + 20);
        QCOMPARE(record.clock, qint64(30));
        // A second stop changes nothing, and after the stop elapsed() no longer grows with time.
        record.stopClock(t + 100);
        QCOMPARE(record.clock, qint64(30));
        QCOMPARE(record.elapsed(t + 500), qint64(30));
        // Reset clears the seconds and leaves the clock stopped.
        record.resetClock();
        QCOMPARE(record.clock, qint64(0));
        QVERIFY(!record.running);
    }
};

// Builds the application object the dialogs need and runs each private slot in turn: initTestCase
// once, init and cleanup around every test, and every test with a _data slot once per row.
QTEST_MAIN(tst_liveticker)
#include "tst_liveticker.moc"
