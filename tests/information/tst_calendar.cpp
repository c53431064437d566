// The competition calendar: the reader's query with its date range, its JSON
// answer grouped by nation, the read-error box, and the dialog with one tab
// per group, its entries, links, flags and the pick.

#include "DebugCapture.h"
#include "ShotSupport.h"
#include "HttpCompetitionWidget.h"
#include "HttpEngine.h"
#include "HttpSarnetReader.h"
#include "HttpTestServer.h"
#include "LumoPrompt.h"
#include "ManualClock.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <QtTest>

#include <algorithm>

namespace {

const int WaitMs = 10000;

// A finished reply with a given body and error, as the engine hands it over.
class FakeReply : public QNetworkReply {
public:
    FakeReply(const QByteArray &body, NetworkError error) : m_body(body)
    {
        setOpenMode(QIODevice::ReadOnly);
        if (error != NoError)
            setError(error, QStringLiteral("failed"));
        setFinished(true);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, m_body.size() - m_pos);
        memcpy(data, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

// A reader whose date range a test sets without a query.
class RangeReader : public HttpSarnetReader {
public:
    using HttpSarnetReader::HttpSarnetReader;
    void setRange(const QDate &from, const QDate &until)
    {
        m_from = from;
        m_until = until;
        m_readError = false;
    }
};

QString entry(const QString &date, const QString &name, const QString &nation, const QString &place = "Ort",
              const QString &source = "kalender.example", const QString &url = QString())
{
    return QStringLiteral(R"({"date":"%1","name":"%2","place":"%3","nation":"%4","url":"%6","source":"%5"})")
        .arg(date, name, place, nation, source, url);
}

// The server answers every query with this calendar, and the dialog asks it.
void serveCalendar(HttpTestServer &server, const QString &json)
{
    const QByteArray body = json.toUtf8();
    server.handler = [body](const HttpTestRequest &) {
        HttpTestResponse response;
        response.body = body;
        return response;
    };
    QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());
}

// Serves a calendar of competitions of one nation for a page, sized for the
// screen the probe stands on: a few or more rows than the screen is high,
// with short names or names so long that two side by side are wider than it.
// Returns how many competitions it holds.
int servePageCalendar(HttpTestServer &server, const QWidget &probe, bool many, bool longNames)
{
    const QRect available = probe.screen()->availableGeometry();
    QFont boldFont = probe.font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    QString longName = QStringLiteral("Meisterschaft");
    while (bold.horizontalAdvance(longName) < available.width() * 6 / 10)
        longName += QStringLiteral(" Kunstradsport");
    const int count = many ? 2 * (available.height() / QFontMetrics(probe.font()).height() / 3 + 2) : 4;
    QString json = "[";
    for (int i = 0; i < count; ++i) {
        const QString name = (longNames ? longName : QStringLiteral("Pokal")) + QStringLiteral(" %1").arg(i + 1);
        json += (i > 0 ? "," : "") + entry(QStringLiteral("2024-06-1%1").arg(i % 5), name, "GER");
    }
    json += "]";
    serveCalendar(server, json);
    return count;
}

QString group(const QList<HttpCompetition> &list)
{
    QStringList parts;
    for (const HttpCompetition &c : list)
        parts << c.nation + "/" + c.name;
    return parts.join(',');
}

// A flag of horizontal stripes.
QPixmap flagPicture(const QList<QColor> &stripes)
{
    QPixmap p(24, 16);
    QPainter painter(&p);
    const int h = p.height() / stripes.size();
    for (int i = 0; i < stripes.size(); ++i)
        painter.fillRect(0, i * h, p.width(), i + 1 == stripes.size() ? p.height() - i * h : h, stripes.at(i));
    return p;
}

QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

// The whole failure text shows in the dialog as it is: no word is wider than
// its label, the label is as high as its lines at that width, and it lies
// inside the dialog.
bool failureReadable(const HttpCompetitionWidget &dialog)
{
    const QLabel *label = dialog.failureLabel();
    return label->isVisible() && label->width() >= label->minimumSizeHint().width() &&
           label->height() >= label->heightForWidth(label->width()) && dialog.rect().contains(label->geometry());
}

// The failure as it reads: the breaks a long word may take are no text.
QString shownText(const HttpCompetitionWidget &dialog) { return dialog.failureLabel()->text().remove(QChar(0x200B)); }

QString readability(const HttpCompetitionWidget &dialog, const QSize &shown)
{
    const QLabel *label = dialog.failureLabel();
    return QStringLiteral("dialog shown %1x%2, now %3x%4; label %5x%6 at %7,%8, needs width %9, height %10")
        .arg(shown.width())
        .arg(shown.height())
        .arg(dialog.width())
        .arg(dialog.height())
        .arg(label->width())
        .arg(label->height())
        .arg(label->x())
        .arg(label->y())
        .arg(label->minimumSizeHint().width())
        .arg(label->heightForWidth(label->width()));
}

// Where the dialog and its failure are, for a failed check.
QString whereShown(const HttpCompetitionWidget &dialog, const QSize &shown)
{
    const QRect frame = dialog.frameGeometry();
    const QRect available = dialog.screen() ? dialog.screen()->availableGeometry() : QRect();
    return readability(dialog, shown) + QStringLiteral("; frame %1x%2 at %3,%4 on a screen of %5x%6 at %7,%8")
                                            .arg(frame.width())
                                            .arg(frame.height())
                                            .arg(frame.x())
                                            .arg(frame.y())
                                            .arg(available.width())
                                            .arg(available.height())
                                            .arg(available.x())
                                            .arg(available.y());
}

// The screen with the dialog where it stands, drawn from the dialog's frame
// and picture: the free area light, the frame dark.
QImage screenPicture(HttpCompetitionWidget &dialog)
{
    const QScreen *screen = dialog.screen();
    const QRect whole = screen->geometry();
    QImage picture(whole.size(), QImage::Format_RGB32);
    picture.fill(QColor(60, 60, 60));
    QPainter painter(&picture);
    painter.fillRect(screen->availableGeometry().translated(-whole.topLeft()), QColor(110, 130, 150));
    painter.fillRect(dialog.frameGeometry().translated(-whole.topLeft()), QColor(30, 30, 30));
    painter.drawPixmap(dialog.geometry().topLeft() - whole.topLeft(), dialog.grab());
    return picture;
}

} // namespace

Q_DECLARE_METATYPE(HttpTestResponse)

class tst_calendar : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_workDir;
    QString m_startDir;
    // 2024-06-12 noon, UTC.
    ManualClock m_clock{1718193600000LL};

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
        qRegisterMetaType<HttpCompetition>();
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
        // The flags are read relative to the working directory, as the
        // program reads them from its language directories.
        QVERIFY(m_workDir.isValid());
        m_startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_workDir.path()));
        QVERIFY(QDir().mkdir("DE"));
        QVERIFY(QDir().mkdir("CZ"));
        QVERIFY(flagPicture({Qt::black, Qt::red, QColor(255, 204, 0)}).save("DE/flag.png"));
        QVERIFY(flagPicture({Qt::white, Qt::red}).save("CZ/flag.png"));
    }

    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    void cleanup()
    {
        LumoPrompt::setHandler({});
        QSettings().remove(HttpSarnetReader::QueryUrlKey);
        HttpEngine::instance()->clearQueue();
    }

    void queryRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QString>("expectedFrom");
        QTest::addColumn<QString>("expectedUntil");

        QTest::newRow("both given") << day("2024-05-30") << day("2024-06-03") << "2024-05-30"
                                    << "2024-06-03";
        QTest::newRow("none: yesterday to tomorrow") << QDate() << QDate() << "2024-06-11"
                                                     << "2024-06-13";
        QTest::newRow("only until") << QDate() << day("2024-03-01") << "2024-02-28"
                                    << "2024-03-01";
        QTest::newRow("only from") << day("2024-12-31") << QDate() << "2024-12-31"
                                   << "2025-01-02";
    }

    void queryRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, until);
        QFETCH(QString, expectedFrom);
        QFETCH(QString, expectedUntil);

        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &) {
            HttpTestResponse response;
            response.body = "[]";
            response.contentType = "application/json";
            return response;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/cal/calendarquery.php").toString());
        HttpSarnetReader reader(nullptr, &m_clock);
        QCOMPARE(reader.name(), QStringLiteral("127.0.0.1"));
        int received = 0;
        connect(&reader, &HttpCompetitionReader::competitionsReceived, this,
                [&](QList<HttpCompetition> &) { ++received; });
        reader.query(from, until);
        QTRY_COMPARE_WITH_TIMEOUT(received, 1, WaitMs);

        QCOMPARE(server.requests.size(), 1);
        const HttpTestRequest &r = server.requests.first();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path(), QStringLiteral("/cal/calendarquery.php"));
        QCOMPARE(r.query().queryItemValue("FROM"), expectedFrom);
        QCOMPARE(r.query().queryItemValue("UNTIL"), expectedUntil);
        QCOMPARE(reader.from().toString(Qt::ISODate), expectedFrom);
        QCOMPARE(reader.until().toString(Qt::ISODate), expectedUntil);
    }

    void defaultQueryAddress()
    {
        const QUrl url = HttpSarnetReader::queryUrl();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(url.path().endsWith("/calendarquery.php"));
        HttpSarnetReader reader;
        QCOMPARE(reader.name(), url.host());
    }

    void grouping_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("groups");

        const QString partner = QString::fromLatin1(HttpSarnetReader::PartnerSite);
        QTest::newRow("empty array") << "[]" << QStringList{""};
        QTest::newRow("nations in first-seen order")
            << "[" + entry("2024-06-01", "a", "GER") + "," + entry("2024-06-02", "b", "FRA") + "," +
                   entry("2024-06-03", "c", "GER") + "]"
            << QStringList{"GER/a,GER/c", "FRA/b"};
        QTest::newRow("international rule") << "[" + entry("2024-06-01", "x", "GER", "Halle (INT)", partner) + "," +
                                                   entry("2024-06-01", "y", "GER", "Halle (INT)", "other.example") +
                                                   "," + entry("2024-06-01", "z", "AUT", "Wien (INT)", partner) + "," +
                                                   entry("2024-06-01", "w", "GER", "Halle (int)", partner) + "]"
                                            << QStringList{"INT/x", "GER/y,GER/w", "AUT/z"};
        QTest::newRow("outside the range")
            << "[" + entry("2024-06-01", "in", "GER") + "," + entry("2024-05-31", "before", "GER") + "," +
                   entry("2024-06-06", "after", "FRA") + "," + entry("2024-06-05", "last", "GER") + "]"
            << QStringList{"GER/in,GER/last", ""};
        QTest::newRow("without or with a bad date")
            << R"([{"name":"none","nation":"GER"},{"date":null,"name":"null","nation":"GER"},)" +
                   entry("2024-13-45", "bad", "SUI") + "]"
            << QStringList{""};
        QTest::newRow("missing texts") << R"([{"date":"2024-06-02"}])" << QStringList{"/"};
        QTest::newRow("not an array") << R"({"date":"2024-06-02"})" << QStringList{};
        QTest::newRow("not JSON") << "<html>calendar</html>" << QStringList{};
    }

    void grouping()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, groups);

        RangeReader reader;
        reader.setRange(day("2024-06-01"), day("2024-06-05"));
        QStringList got;
        connect(&reader, &HttpCompetitionReader::competitionsReceived, this,
                [&](QList<HttpCompetition> &list) { got << group(list); });
        int boxes = 0;
        LumoPrompt::setHandler([&](QDialog *) { ++boxes; });
        FakeReply reply(json.toUtf8(), QNetworkReply::NoError);
        reader.dataFromHttp(&reply);
        QCOMPARE(got, groups);
        QCOMPARE(boxes, 0);
    }

    void readError_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("searchAtBox");

        const QByteArray two =
            ("[" + entry("2024-06-01", "a", "GER") + "," + entry("2024-06-02", "b", "FRA") + "]").toUtf8();
        QTest::newRow("empty body") << QByteArray() << false << QStringList{} << false;
        QTest::newRow("box before each group") << two << false << QStringList{"box", "GER/a", "box", "FRA/b"} << false;
        QTest::newRow("ticked the first time") << two << true << QStringList{"box", "GER/a", "FRA/b"} << false;
        // A new search while the box is open: the old answer is out of date.
        QTest::newRow("searched anew at the box") << two << false << QStringList{"box"} << true;
    }

    void readError()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, tick);
        QFETCH(QStringList, events);
        QFETCH(bool, searchAtBox);

        // Nobody answers there; the new query only has to be asked.
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, QStringLiteral("http://127.0.0.1:9/calendarquery.php"));
        RangeReader reader;
        reader.setRange(day("2024-06-01"), day("2024-06-05"));
        QStringList got;
        connect(&reader, &HttpCompetitionReader::competitionsReceived, this,
                [&](QList<HttpCompetition> &list) { got << group(list); });
        LumoPrompt::setHandler([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("CompetitionReader"));
            QCOMPARE(box->text(),
                     QStringLiteral("Es konnten nicht alle Daten von <b>%1</b> gelesen werden.").arg(reader.name()));
            QVERIFY(box->checkBox());
            QCOMPARE(box->checkBox()->text(), QStringLiteral("nicht erneut informieren."));
            box->checkBox()->setChecked(tick);
            got << "box";
            if (searchAtBox)
                reader.query(day("2024-07-01"), day("2024-07-05"));
            dialog->accept();
        });
        QSignalSpy failures(&reader, &HttpCompetitionReader::queryFailed);
        FakeReply reply(body, QNetworkReply::InternalServerError);
        reader.dataFromHttp(&reply);
        QCOMPARE(got, events);
        // Whatever came with it, a failed reply is told as failed.
        QCOMPARE(failures.size(), 1);
    }

    void dialogTabs()
    {
        // Five German entries, one French, one international; the French
        // page has no flag file here, the Czech one has.
        QString json = "[";
        for (int i = 0; i < 5; ++i)
            json += entry(QStringLiteral("2024-06-1%1").arg(i), QStringLiteral("Pokal %1").arg(i + 1), "GER",
                          QStringLiteral("Stadt %1").arg(i + 1), "kalender.example",
                          i == 1 ? "https://verein.example/pokal" : "") +
                    ",";
        json += entry("2024-06-11", "Coupe", "FRA", "Paris") + ",";
        json += entry("2024-06-12", "Masters", "GER", "Erfurt (INT)", HttpSarnetReader::PartnerSite) + ",";
        json += entry("2024-06-13", "Praha Cup", "CZE", "Praha") + "]";
        HttpTestServer server;
        QVERIFY(server.start());
        serveCalendar(server, json);

        HttpCompetitionWidget dialog(nullptr, &m_clock);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wettbewerbe"));
        QCOMPARE(dialog.dateField()->date(), m_clock.today());
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.dateField()->date(), day("2024-06-12"));
        QCOMPARE(dialog.rangeLabel()->text(), "<h2>" + day("2024-06-10").toString(Qt::TextDate) + " - " +
                                                  day("2024-06-14").toString(Qt::TextDate) + "</h2>");
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 4, WaitMs);
        QCOMPARE(server.requests.first().query().queryItemValue("FROM"), QStringLiteral("2024-06-10"));
        QCOMPARE(server.requests.first().query().queryItemValue("UNTIL"), QStringLiteral("2024-06-14"));

        QTabWidget *tabs = dialog.tabs();
        QCOMPARE(tabs->tabText(0), QStringLiteral("GER"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("FRA"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("international"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("CZE"));
        QVERIFY(!tabs->tabIcon(0).isNull());
        QVERIFY(tabs->tabIcon(1).isNull());
        QVERIFY(tabs->tabIcon(2).isNull());
        QVERIFY(!tabs->tabIcon(3).isNull());

        // Two columns, filled row by row.
        auto *view = qobject_cast<QScrollArea *>(tabs->widget(0));
        QVERIFY(view && view->widget());
        auto *grid = qobject_cast<QGridLayout *>(view->widget()->layout());
        QVERIFY(grid);
        const QList<CompetitionButton *> buttons = tabs->widget(0)->findChildren<CompetitionButton *>();
        QCOMPARE(buttons.size(), 5);
        for (int i = 0; i < 5; ++i) {
            CompetitionButton *button = buttons.at(i);
            QCOMPARE(button->text(), QStringLiteral("OK"));
            QCOMPARE(button->competition().name, QStringLiteral("Pokal %1").arg(i + 1));
            int row, column, rs, cs;
            grid->getItemPosition(grid->indexOf(button->parentWidget()), &row, &column, &rs, &cs);
            QCOMPARE(row, i / 2);
            QCOMPARE(column, i % 2);
        }
        const QLabel *label = buttons.first()->parentWidget()->findChild<QLabel *>();
        QVERIFY(label->openExternalLinks());
        QCOMPARE(label->text(), "<b>Pokal 1</b><br>Stadt 1<br>" + day("2024-06-10").toString(Qt::TextDate));
        QVERIFY(buttons.at(1)->parentWidget()->findChild<QLabel *>()->text().contains(
            "<a href=\"https://verein.example/pokal\">Pokal 2</a>"));

        tabs->setCurrentIndex(0);
        dialog.resize(760, 420);
        const QString shot = QCoreApplication::applicationDirPath() + "/calendar-dialog.png";
        QVERIFY(ShotTest::saveShot(&dialog, shot));
    }

    void emptyDeliveryShowsTheSource()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        serveCalendar(server, "[]");
        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        QCOMPARE(dialog.tabs()->tabText(0), QStringLiteral("127.0.0.1"));
        QVERIFY(!dialog.tabs()->tabIcon(0).isNull()); // the source's picture
        QVERIFY(dialog.tabs()->widget(0)->findChildren<CompetitionButton *>().isEmpty());
    }

    void goAndSecondSearch()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            response.body = ("[" + entry(r.query().queryItemValue("FROM"), "a", "GER") + "]").toUtf8();
            if (r.query().queryItemValue("FROM") == QLatin1String("2024-07-29"))
                response.mode = HttpTestResponse::Hold;
            return response;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());
        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);

        // "go" searches the five days around the field's day and keeps it.
        dialog.dateField()->setDate(day("2024-07-31"));
        QToolButton *go = nullptr;
        for (QToolButton *b : dialog.findChildren<QToolButton *>())
            if (b->text() == QLatin1String("go"))
                go = b;
        QVERIFY(go);
        go->click();
        // The old tabs are gone before the new answer is there.
        QCOMPARE(dialog.tabs()->count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, WaitMs);
        QCOMPARE(server.requests.at(1).query().queryItemValue("FROM"), QStringLiteral("2024-07-29"));
        QCOMPARE(server.requests.at(1).query().queryItemValue("UNTIL"), QStringLiteral("2024-08-02"));
        QCOMPARE(dialog.dateField()->date(), day("2024-07-31"));
        HttpTestResponse later;
        later.body = ("[" + entry("2024-07-30", "b", "GER") + "]").toUtf8();
        server.respond(1, later);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        QCOMPARE(dialog.tabs()->widget(0)->findChild<CompetitionButton *>()->competition().name, QStringLiteral("b"));
    }

    // A query that failed or was cut off is told in the dialog with its
    // cause, never shown as a calendar, and readable in full at the size the
    // dialog has when it arrives, in either language; the next search starts
    // clean.
    void failureTold_data()
    {
        QTest::addColumn<HttpTestResponse>("response");
        QTest::addColumn<bool>("accessAllowed");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("cause");

        struct Case {
            const char *tag;
            HttpTestResponse response;
            bool accessAllowed;
            const char *german;
            const char *english;
        };
        QList<Case> cases;
        HttpTestResponse packed;
        packed.body = "[]";
        packed.headers = {"Content-Encoding: gzip"};
        cases.append({"packed", packed, true, "ist mit „gzip“ kodiert", "is encoded with “gzip”"});
        HttpTestResponse large;
        large.body = QByteArray(64 * 1024, ' ') + "[]";
        large.announceLength = false;
        cases.append({"too large", large, true, "ist größer als 32 kB", "is larger than 32 kB"});
        HttpTestResponse trickle;
        trickle.mode = HttpTestResponse::Trickle;
        trickle.body = QByteArray(100, ' ') + "[]";
        trickle.pieces = 50;
        trickle.pieceMs = 100;
        cases.append(
            {"deadline", trickle, true, "war nach 2 Sekunden nicht vollständig", "was not complete after 2 seconds"});
        HttpTestResponse stall;
        stall.mode = HttpTestResponse::Stall;
        cases.append({"silence", stall, true, "stockte 1 Sekunden lang", "stalled for 1 seconds"});
        HttpTestResponse broken;
        broken.status = 500;
        broken.body.clear();
        cases.append({"server error", broken, true, "mit dem Status 500 „Error“.", "with status 500 “Error”."});
        // A failure whose body happens to be an empty calendar is still a
        // failure, not a day without competitions.
        HttpTestResponse unavailable;
        unavailable.status = 503;
        unavailable.body = "[]";
        cases.append({"server error with an empty array", unavailable, true, "mit dem Status 503 „Error“.",
                      "with status 503 “Error”."});
        HttpTestResponse page;
        page.body = "<html>Wartungsarbeiten</html>";
        cases.append({"no calendar", page, true, "Die Antwort ist kein Kalender.", "The reply is no calendar."});
        HttpTestResponse numbers;
        numbers.body = "[1, 2, 3]";
        cases.append({"array without a competition", numbers, true, "Die Antwort ist kein Kalender.",
                      "The reply is no calendar."});
        HttpTestResponse undated;
        undated.body = R"([{"name":"a","place":"b"},{"date":null,"name":"c"}])";
        cases.append(
            {"entries without a date", undated, true, "Die Antwort ist kein Kalender.", "The reply is no calendar."});
        cases.append({"access switched off", HttpTestResponse(), false, "Internetzugriff ausgeschaltet!",
                      "Internet access switched off!"});
        // The server's own phrase, read as the bytes it sent.
        HttpTestResponse latin1;
        latin1.status = 503;
        latin1.reason = "Dienst nicht verf\xFCgbar";
        cases.append({"Latin-1 phrase", latin1, true, "mit dem Status 503 „Dienst nicht verfügbar“.",
                      "with status 503 “Dienst nicht verfügbar”."});
        const QByteArray w80(80, 'W');
        HttpTestResponse wide;
        wide.status = 503;
        wide.reason = w80;
        static const QByteArray wideGerman = "mit dem Status 503 „" + w80 + "“.";
        static const QByteArray wideEnglish = "with status 503 “" + w80 + "”.";
        cases.append({"80-letter phrase", wide, true, wideGerman.constData(), wideEnglish.constData()});
        for (const Case &c : qAsConst(cases)) {
            QTest::newRow(c.tag) << c.response << c.accessAllowed << false << QString::fromUtf8(c.german);
            QTest::addRow("%s, English", c.tag)
                << c.response << c.accessAllowed << true << QString::fromUtf8(c.english);
        }
    }

    void failureTold()
    {
        QFETCH(HttpTestResponse, response);
        QFETCH(bool, accessAllowed);
        QFETCH(bool, english);
        QFETCH(QString, cause);

        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        // A fresh engine reads the permission anew, with small limits; the
        // later tests get one of their own with the program's limits.
        QSettings().setValue(QStringLiteral("HTTP_enabled"), accessAllowed);
        delete HttpEngine::instance();
        HttpEngine *engine = HttpEngine::instance();
        engine->setSizeLimits(32 * 1024, 64 * 1024);
        engine->setTimeout(600);
        engine->setDeadline(1500);
        engine->setMaxAttempts(1);
        const auto restore = qScopeGuard([&translator] {
            QCoreApplication::removeTranslator(&translator);
            QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
            delete HttpEngine::instance();
        });
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [&](const HttpTestRequest &r) {
            if (r.path() == QLatin1String("/calendarquery.php"))
                return response;
            HttpTestResponse good;
            good.body = ("[" + entry("2024-06-12", "Pokal", "GER") + "]").toUtf8();
            return good;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());
        int boxes = 0;
        LumoPrompt::setHandler([&boxes](QDialog *dialog) {
            ++boxes;
            dialog->accept();
        });

        // The dialog as the editor opens it: at the size of its own.
        HttpCompetitionWidget dialog(nullptr, &m_clock);
        QVERIFY(dialog.failureLabel()->isHidden());
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        const QSize shown = dialog.size();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.failureLabel()->isHidden(), WaitMs);
        const QString told = shownText(dialog);
        const QString head = english
                                 ? QStringLiteral("The calendar of <b>127.0.0.1</b> could not be queried:")
                                 : QStringLiteral("Der Kalender von <b>127.0.0.1</b> konnte nicht abgefragt werden:");
        QVERIFY2(told.contains(head), qPrintable(told));
        QVERIFY2(told.contains(cause), qPrintable(told));
        QCOMPARE(dialog.tabs()->count(), 0);
        QCOMPARE(boxes, 0); // told in the dialog, no box on top of it

        // All of it can be read without the user pulling the dialog larger.
        QTRY_VERIFY2_WITH_TIMEOUT(failureReadable(dialog), qPrintable(readability(dialog, shown)), WaitMs);
        // Still so once the dialog has settled.
        QCoreApplication::processEvents();
        QVERIFY2(failureReadable(dialog), qPrintable(readability(dialog, shown)));
        const QString shot = QCoreApplication::applicationDirPath() + "/calendar-failure-" +
                             QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',') + ".png";
        QVERIFY(ShotTest::saveShot(&dialog, shot));

        // The next search starts without the old failure.
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
        delete HttpEngine::instance();
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/good/calendarquery.php").toString());
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QVERIFY(dialog.failureLabel()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        QVERIFY(dialog.failureLabel()->isHidden());
    }

    // Each search replaces the page: an answer to an earlier search, late
    // failure or late success, never reaches the later one's.
    void olderSearchNotShown_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::newRow("late failure") << 500;
        QTest::newRow("late success") << 200;
    }

    void olderSearchNotShown()
    {
        QFETCH(int, firstStatus);

        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            response.body = ("[" + entry(r.query().queryItemValue("FROM"), "neu", "GER") + "]").toUtf8();
            if (r.query().queryItemValue("FROM") == QLatin1String("2024-06-10"))
                response.mode = HttpTestResponse::Hold;
            return response;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());
        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, WaitMs);
        dialog.search(day("2024-06-20"), day("2024-06-24"));

        HttpTestResponse late;
        late.status = firstStatus;
        late.body = ("[" + entry("2024-06-21", "alt", "FRA") + "]").toUtf8();
        server.respond(0, late);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, WaitMs);
        QCOMPARE(server.requests.at(1).query().queryItemValue("FROM"), QStringLiteral("2024-06-20"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        // The first answer was handled before the second was asked for.
        QCOMPARE(dialog.tabs()->tabText(0), QStringLiteral("GER"));
        const QList<CompetitionButton *> buttons = dialog.tabs()->widget(0)->findChildren<CompetitionButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->competition().name, QStringLiteral("neu"));
        QVERIFY(dialog.failureLabel()->isHidden());
        QVERIFY(dialog.failureLabel()->text().isEmpty());
    }

    // However long a word of the failure, the dialog grows only as far as
    // the screen has room, stays on it where it grows, and shows the whole
    // text there; a size the user gave it is kept, even one larger than the
    // screen.
    void failureStaysOnScreen_data()
    {
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QString>("path");   // in the query's address, before the page
        QTest::addColumn<QSize>("userSize"); // invalid: the dialog's own

        const QString longWord = "/" + QString(1000, QLatin1Char('a'));
        // Twenty parts, each narrower than the screen, joined by characters
        // that Qt never breaks a line at.
        const auto joined = [](const char *joiner) {
            QStringList parts;
            for (int i = 0; i < 20; ++i)
                parts << QString(40, QLatin1Char('a' + i % 26));
            return "/" + parts.join(QLatin1String(joiner));
        };
        QTest::newRow("80-letter phrase") << QByteArray(80, 'W') << QString() << QSize();
        // Two halves, each narrower than the screen, where the joint is a
        // break for the line-breaking rules but not for Qt's layout: a mark
        // belongs to what stands before it, and the font joins f and f.
        const auto halves = [](const char *joint) { return QByteArray(38, 'W') + joint + QByteArray(38, 'W'); };
        QTest::newRow("phrase joined by a zero-width space") << halves("\u200B") << QString() << QSize();
        QTest::newRow("phrase joined by a zero-width space and a mark")
            << halves("\u200B\u0301") << QString() << QSize();
        QTest::newRow("phrase joined by f, a zero-width space, f") << halves("f\u200Bf") << QString() << QSize();
        QTest::newRow("1000-letter address") << QByteArray() << longWord << QSize();
        QTest::newRow("address joined by no-break spaces") << QByteArray() << joined("%C2%A0") << QSize();
        QTest::newRow("address joined by word joiners") << QByteArray() << joined("%E2%81%A0") << QSize();
        QTest::newRow("made larger than the screen by the user") << QByteArray(80, 'W') << longWord << QSize(1400, 900);
    }

    void failureStaysOnScreen()
    {
        QFETCH(QByteArray, reason);
        QFETCH(QString, path);
        QFETCH(QSize, userSize);

        delete HttpEngine::instance();
        HttpEngine::instance()->setMaxAttempts(1);
        const auto fresh = qScopeGuard([] { delete HttpEngine::instance(); });
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [&](const HttpTestRequest &) {
            HttpTestResponse response;
            response.status = 503;
            response.reason = reason;
            return response;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url(path + "/calendarquery.php").toString());

        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QVERIFY(dialog.screen());
        const QRect available = dialog.screen()->availableGeometry();
        if (userSize.isValid()) {
            dialog.resize(userSize);
            dialog.move(available.topLeft());
        } else {
            // Where growing to the right would leave the screen.
            dialog.move(available.center().x(), available.top() + 20);
        }
        const QSize shown = dialog.size();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.failureLabel()->isHidden(), WaitMs);
        const auto placed = [&] {
            return failureReadable(dialog) &&
                   (userSize.isValid() ? dialog.size() == userSize : available.contains(dialog.frameGeometry()));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placed(), qPrintable(whereShown(dialog, shown)), WaitMs);
        QCoreApplication::processEvents();
        QVERIFY2(placed(), qPrintable(whereShown(dialog, shown)));
        const QString told = shownText(dialog);
        QVERIFY2(told.contains(QStringLiteral("mit dem Status 503")), qPrintable(told));
        if (!reason.isEmpty())
            QVERIFY2(told.contains("„" + QString::fromUtf8(reason).remove(QChar(0x200B)) + "“"), qPrintable(told));
        if (!path.isEmpty())
            QVERIFY2(told.contains(QUrl::fromPercentEncoding(path.toUtf8()) + "/calendarquery.php"), qPrintable(told));
        const QString shot = QCoreApplication::applicationDirPath() + "/calendar-on-screen-" +
                             QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".png";
        QVERIFY(ShotTest::saveShot(&dialog, shot));
    }

    // A dialog the user made smaller than the screen and placed near its
    // edge grows when a failure's word is wider than the dialog but narrower
    // than the screen: that word is kept whole, the dialog keeps at least
    // the user's size, and it is moved only as far as it must to stay on
    // the screen; in either language.
    void placedDialogGrowsOnScreen_data()
    {
        QTest::addColumn<bool>("corner"); // near the bottom right corner, else near the right edge
        QTest::addColumn<bool>("english");

        QTest::newRow("near the right edge") << false << false;
        QTest::newRow("near the bottom right corner") << true << false;
        QTest::newRow("near the right edge, English") << false << true;
        QTest::newRow("near the bottom right corner, English") << true << true;
    }

    void placedDialogGrowsOnScreen()
    {
        QFETCH(bool, corner);
        QFETCH(bool, english);

        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        delete HttpEngine::instance();
        HttpEngine::instance()->setMaxAttempts(1);
        const auto restore = qScopeGuard([&translator] {
            QCoreApplication::removeTranslator(&translator);
            delete HttpEngine::instance();
        });

        HttpCompetitionWidget dialog(nullptr, &m_clock);
        QVERIFY(dialog.screen());
        const QRect available = dialog.screen()->availableGeometry();
        // 900x600 on a screen of 1280x800, where the phrase has 80 letters.
        const QSize userSize(available.width() * 45 / 64, available.height() * 3 / 4);
        const QFontMetrics metrics(dialog.failureLabel()->font());
        QString phrase;
        while (metrics.horizontalAdvance(phrase + QLatin1Char('W')) <= available.width() * 78 / 100)
            phrase += QLatin1Char('W');
        const QString quoted = english ? "“" + phrase + "”." : "„" + phrase + "“.";
        QVERIFY2(metrics.horizontalAdvance(phrase) > userSize.width() &&
                     metrics.horizontalAdvance(quoted) < available.width() - 100,
                 qPrintable(QStringLiteral("%1 letters are %2 px wide, for a dialog of %3 px on a screen of %4 px")
                                .arg(phrase.size())
                                .arg(metrics.horizontalAdvance(quoted))
                                .arg(userSize.width())
                                .arg(available.width())));

        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [&](const HttpTestRequest &) {
            HttpTestResponse response;
            response.status = 500;
            response.reason = phrase.toLatin1();
            return response;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        dialog.resize(userSize);
        const QSize frame = dialog.frameGeometry().size() - dialog.size();
        const QSize outer = userSize + frame;
        dialog.move(available.right() - 10 - outer.width() + 1,
                    corner ? available.bottom() - 10 - outer.height() + 1 : available.top() + 40);
        QVERIFY(available.contains(dialog.frameGeometry()));
        const QSize shown = dialog.size();
        const QPoint before = dialog.frameGeometry().topLeft();

        QTRY_VERIFY_WITH_TIMEOUT(!dialog.failureLabel()->isHidden(), WaitMs);
        const auto placed = [&] {
            const QSize now = dialog.size();
            return failureReadable(dialog) && available.contains(dialog.frameGeometry()) &&
                   now.width() > userSize.width() && now.height() >= userSize.height();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placed(), qPrintable(whereShown(dialog, shown)), WaitMs);
        QCoreApplication::processEvents();
        QVERIFY2(placed(), qPrintable(whereShown(dialog, shown)));
        // Moved left by what it grew, and no further; not up where it still
        // fits below.
        const QRect now = dialog.frameGeometry();
        QCOMPARE(now.right(), qMin(available.right(), available.right() - 10 + dialog.width() - userSize.width()));
        if (dialog.height() == userSize.height())
            QCOMPARE(now.top(), before.y());
        // The phrase whole, on one line.
        QVERIFY2(dialog.failureLabel()->text().contains(quoted), qPrintable(dialog.failureLabel()->text()));
        const QString status = english ? QStringLiteral("with status 500") : QStringLiteral("mit dem Status 500");
        QVERIFY2(shownText(dialog).contains(status), qPrintable(shownText(dialog)));

        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',');
        const QString shot = QCoreApplication::applicationDirPath() + "/calendar-placed-" + tag;
        QVERIFY(ShotTest::saveShot(&dialog, shot + ".png"));
        QVERIFY(ShotTest::saveShot(screenPicture(dialog), shot + "-screen.png"));
    }

    // However long the calendar's host, shown in bold, the dialog stays on
    // the screen with the whole failure readable: a host the screen has
    // room for on one line is kept whole, one wider breaks. Hosts of every
    // width around the screen's, one letter apart.
    void boldHostAtTheScreensWidth()
    {
        QSettings().setValue(QStringLiteral("HTTP_enabled"), false);
        delete HttpEngine::instance();
        const auto restore = qScopeGuard([] {
            QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
            delete HttpEngine::instance();
        });
        HttpCompetitionWidget probe(nullptr, &m_clock);
        QVERIFY(probe.screen());
        const QRect available = probe.screen()->availableGeometry();
        QFont boldFont = probe.failureLabel()->font();
        boldFont.setBold(true);
        const QFontMetrics bold(boldFont);
        // Labels of ten letters, as a host name has them.
        const auto hostOf = [](int letters) {
            QString host;
            for (int i = 0; i < letters; ++i)
                host += i > 0 && i % 11 == 10 ? QLatin1Char('.') : QLatin1Char('a' + i % 11);
            return host;
        };
        int letters = 1;
        while (bold.horizontalAdvance(hostOf(letters)) < available.width() - 150)
            ++letters;
        int keptWhole = 0, broken = 0;
        for (; bold.horizontalAdvance(hostOf(letters)) < available.width() + 30; ++letters) {
            const QString host = hostOf(letters);
            QSettings().setValue(HttpSarnetReader::QueryUrlKey, "http://" + host + "/calendarquery.php");
            HttpCompetitionWidget dialog(nullptr, &m_clock);
            dialog.search(day("2024-06-10"), day("2024-06-14"));
            const QSize shown = dialog.size();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.failureLabel()->isHidden(), WaitMs);
            const auto placed = [&] { return failureReadable(dialog) && available.contains(dialog.frameGeometry()); };
            const QString context = host + ": " + whereShown(dialog, shown);
            QTRY_VERIFY2_WITH_TIMEOUT(placed(), qPrintable(context), WaitMs);
            QCoreApplication::processEvents();
            QVERIFY2(placed(), qPrintable(context));
            QVERIFY2(shownText(dialog).contains("<b>" + host + "</b>"), qPrintable(shownText(dialog)));
            const bool whole = dialog.failureLabel()->text().contains("<b>" + host + "</b>");
            // Room for it on a line of its own, with the frame and margins
            // and something to spare: kept whole.
            if (bold.horizontalAdvance(host) < available.width() - 60)
                QVERIFY2(whole, qPrintable(context));
            if (bold.horizontalAdvance(host) > available.width())
                QVERIFY2(!whole, qPrintable(context));
            ++(whole ? keptWhole : broken);
        }
        // Both sides of the threshold were tried.
        QVERIFY(keptWhole > 0 && broken > 0);
    }

    // However many competitions a search finds and however long their
    // names, the dialog stays on the screen with its date field and button:
    // a page the screen has no room for scrolls, and every entry can be
    // scrolled to. A page the screen has room for shows whole, without a
    // scroll bar.
    void pagesStayOnScreen_data()
    {
        QTest::addColumn<bool>("many");      // more rows than the screen is high
        QTest::addColumn<bool>("longNames"); // two names side by side wider than the screen
        QTest::addColumn<bool>("down");      // scrolls up and down
        QTest::addColumn<bool>("across");    // scrolls sideways

        QTest::newRow("a few short names") << false << false << false << false;
        QTest::newRow("a busy weekend") << true << false << true << false;
        QTest::newRow("long names") << false << true << false << true;
        QTest::newRow("a busy weekend of long names") << true << true << true << true;
    }

    void pagesStayOnScreen()
    {
        QFETCH(bool, many);
        QFETCH(bool, longNames);
        QFETCH(bool, down);
        QFETCH(bool, across);

        HttpCompetitionWidget probe(nullptr, &m_clock);
        QVERIFY(probe.screen());
        const QRect available = probe.screen()->availableGeometry();
        HttpTestServer server;
        QVERIFY(server.start());
        const int count = servePageCalendar(server, probe, many, longNames);

        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        auto *view = qobject_cast<QScrollArea *>(dialog.tabs()->widget(0));
        QVERIFY(view && view->widget());
        const auto where = [&] {
            return QStringLiteral("frame %1x%2 at %3,%4 on a screen of %5x%6; page %7x%8 in a view of %9x%10")
                .arg(dialog.frameGeometry().width())
                .arg(dialog.frameGeometry().height())
                .arg(dialog.frameGeometry().x())
                .arg(dialog.frameGeometry().y())
                .arg(available.width())
                .arg(available.height())
                .arg(view->widget()->minimumSizeHint().width())
                .arg(view->widget()->minimumSizeHint().height())
                .arg(view->viewport()->width())
                .arg(view->viewport()->height());
        };
        // Wholly on the screen, the date field and its button inside it.
        const auto placed = [&] {
            const QRect inside = dialog.rect();
            return available.contains(dialog.frameGeometry()) &&
                   inside.contains(QRect(dialog.dateField()->mapTo(&dialog, QPoint()), dialog.dateField()->size())) &&
                   inside.contains(QRect(view->mapTo(&dialog, QPoint()), view->size())) &&
                   view->verticalScrollBar()->isVisible() == down && view->horizontalScrollBar()->isVisible() == across;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placed(), qPrintable(where()), WaitMs);
        QCoreApplication::processEvents();
        QVERIFY2(placed(), qPrintable(where()));

        // Every entry whole in the view, after scrolling to it where it
        // scrolls; where it does not, the page fills the view.
        const QList<CompetitionButton *> buttons = view->widget()->findChildren<CompetitionButton *>();
        QCOMPARE(buttons.size(), count);
        if (!down && !across)
            QCOMPARE(view->widget()->size(), view->viewport()->size());
        for (CompetitionButton *button : buttons) {
            QWidget *cell = button->parentWidget();
            if (down || across)
                view->ensureWidgetVisible(cell, 0, 0);
            const QRect shown(cell->mapTo(view->viewport(), QPoint()), cell->size());
            const QString context = button->competition().name + QStringLiteral(" at %1,%2 %3x%4; ")
                                                                     .arg(shown.x())
                                                                     .arg(shown.y())
                                                                     .arg(shown.width())
                                                                     .arg(shown.height());
            QVERIFY2(view->viewport()->rect().contains(shown), qPrintable(context + where()));
        }
        view->ensureWidgetVisible(buttons.first()->parentWidget(), 0, 0);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString shot = QCoreApplication::applicationDirPath() + "/calendar-page-" + tag;
        QVERIFY(ShotTest::saveShot(&dialog, shot + ".png"));
        QVERIFY(ShotTest::saveShot(screenPicture(dialog), shot + "-screen.png"));
    }

    // Tab and Shift+Tab walk every competition of a page that scrolls, more
    // than once around: no stop is the page's view itself, and whichever
    // way the focus comes to a competition (within the page, around from
    // the date field or back from the tab bar) it lies whole in the view.
    void tabWalksTheCompetitions_data()
    {
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<bool>("backwards");

        QTest::newRow("a busy weekend, Tab") << false << false;
        QTest::newRow("a busy weekend, Shift+Tab") << false << true;
        QTest::newRow("a busy weekend of long names, Tab") << true << false;
        QTest::newRow("a busy weekend of long names, Shift+Tab") << true << true;
    }

    void tabWalksTheCompetitions()
    {
        QFETCH(bool, longNames);
        QFETCH(bool, backwards);

        HttpCompetitionWidget probe(nullptr, &m_clock);
        QVERIFY(probe.screen());
        const QRect available = probe.screen()->availableGeometry();
        HttpTestServer server;
        QVERIFY(server.start());
        const int count = servePageCalendar(server, probe, true, longNames);

        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        auto *view = qobject_cast<QScrollArea *>(dialog.tabs()->widget(0));
        QVERIFY(view && view->widget());
        // Fitted to the screen, the page scrolling.
        QTRY_VERIFY_WITH_TIMEOUT(available.contains(dialog.frameGeometry()) && view->verticalScrollBar()->isVisible() &&
                                     view->horizontalScrollBar()->isVisible() == longNames &&
                                     !view->viewport()->rect().isEmpty(),
                                 WaitMs);
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.dateField()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(dialog.dateField()), WaitMs);

        const QList<CompetitionButton *> buttons = view->widget()->findChildren<CompetitionButton *>();
        QCOMPARE(buttons.size(), count);
        QHash<CompetitionButton *, int> reached;
        const auto twiceAround = [&] {
            return reached.size() == count &&
                   std::all_of(reached.cbegin(), reached.cend(), [](int times) { return times >= 2; });
        };
        // The other stops: the tab bar, "go" and the date field, whose
        // parts Tab visits one by one.
        const int mostPresses = 2 * (count + 8);
        for (int i = 0; i < mostPresses && !twiceAround(); ++i) {
            QWidget *before = QApplication::focusWidget();
            QVERIFY(before);
            QTest::keyClick(before, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *now = QApplication::focusWidget();
            const QString where = QStringLiteral("press %1: %2 \"%3\"")
                                      .arg(i + 1)
                                      .arg(QString::fromLatin1(now ? now->metaObject()->className() : "nothing"))
                                      .arg(now ? now->objectName() : QString());
            QVERIFY2(now && now->isVisible(), qPrintable(where));
            // Inside the view only competitions.
            QVERIFY2(qobject_cast<CompetitionButton *>(now) || (now != view && !view->isAncestorOf(now)),
                     qPrintable(where));
            auto *button = qobject_cast<CompetitionButton *>(now);
            if (!button)
                continue;
            ++reached[button];
            QWidget *cell = button->parentWidget();
            const QRect shown(cell->mapTo(view->viewport(), QPoint()), cell->size());
            QVERIFY2(view->viewport()->rect().contains(shown),
                     qPrintable(where + QStringLiteral(", %1 at %2,%3 %4x%5 in a view of %6x%7")
                                            .arg(button->competition().name)
                                            .arg(shown.x())
                                            .arg(shown.y())
                                            .arg(shown.width())
                                            .arg(shown.height())
                                            .arg(view->viewport()->width())
                                            .arg(view->viewport()->height())));
        }
        QStringList missed;
        for (CompetitionButton *button : buttons)
            if (reached.value(button) < 2)
                missed << QStringLiteral("%1 (%2 times)").arg(button->competition().name).arg(reached.value(button));
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
    }

    // A newer search does not wait for the request of the one it replaces,
    // whatever the server does with it: that request is aborted and its
    // connection closed, and the newer one goes out after the engine's
    // pause after a failure, also when the search comes in the pause before
    // a failed request is tried again. However many searches come in a row,
    // one more request goes out, for the last range. The program's own
    // limits.
    void newerSearchNotHeld_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("searches");

        QTest::newRow("silent server") << int(HttpTestResponse::Hold) << 200 << 1;
        QTest::newRow("trickling server") << int(HttpTestResponse::Trickle) << 200 << 1;
        QTest::newRow("silent server, 100 searches in a row") << int(HttpTestResponse::Hold) << 200 << 100;
        QTest::newRow("in the pause after a failed attempt") << int(HttpTestResponse::Now) << 500 << 1;
    }

    void newerSearchNotHeld()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(int, searches);

        delete HttpEngine::instance();
        const auto fresh = qScopeGuard([] { delete HttpEngine::instance(); });
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [mode, status](const HttpTestRequest &r) {
            const QString from = r.query().queryItemValue("FROM");
            HttpTestResponse response;
            response.body = ("[" + entry(from, "neu", "GER") + "]").toUtf8();
            if (from == QLatin1String("2024-06-10")) {
                // Nothing at all, or a byte every 2 s: never silent for long.
                response.mode = HttpTestResponse::Mode(mode);
                response.status = status;
                response.pieces = response.body.size();
                response.pieceMs = 2000;
            }
            return response;
        };
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());
        DebugLines log;
        HttpCompetitionWidget dialog(nullptr, &m_clock);
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, WaitMs);
        if (status != 200)
            QTRY_VERIFY_WITH_TIMEOUT(
                log.lines.contains(QStringLiteral("HttpEngine: attempt 1 of 3 ended: network error")), WaitMs);

        const qint64 searched = server.nowMs();
        QDate last;
        for (int i = 0; i < searches; ++i) {
            last = day("2024-07-01").addDays(i);
            dialog.search(last, last.addDays(4));
        }
        // The searches themselves take their time (each shows the dialog
        // anew), more of it on a loaded machine: the wait is counted from
        // the last.
        const qint64 searchedLast = server.nowMs();
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, WaitMs);
        QCOMPARE(server.requests.at(1).query().queryItemValue("FROM"), last.toString(Qt::ISODate));
        // The pause is kept, from the failure that began it or from the
        // first search; room for a loaded machine, far below the old
        // request's 10 s of silence or 30 s in all.
        const qint64 arrived = server.requests.at(1).arrivedMs;
        const qint64 paused = arrived - (status != 200 ? server.answeredMs.at(0) : searched);
        const qint64 waited = arrived - searchedLast;
        QVERIFY2(paused >= HttpEngine::PauseAfterFailureMs - 1 && waited <= HttpEngine::PauseAfterFailureMs + 2000,
                 qPrintable(QStringLiteral("%1 ms after the pause began, %2 ms after the last search, which took "
                                           "%3 ms from the first")
                                .arg(paused)
                                .arg(waited)
                                .arg(searchedLast - searched)));
        if (status == 200)
            QTRY_VERIFY_WITH_TIMEOUT(server.closedMs.at(0) >= 0, WaitMs);

        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);
        const QList<CompetitionButton *> buttons = dialog.tabs()->widget(0)->findChildren<CompetitionButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->competition().date, last);
        QVERIFY(dialog.failureLabel()->isHidden());
        QCOMPARE(server.requests.size(), 2);
        // Every attempt the log counts is one of those allowed.
        const QRegularExpression counted(QStringLiteral("attempt (\\d+) of (\\d+)"));
        for (const QString &line : qAsConst(log.lines)) {
            const QRegularExpressionMatch m = counted.match(line);
            if (m.hasMatch())
                QVERIFY2(m.captured(1).toInt() <= m.captured(2).toInt(), qPrintable(line));
        }
    }

    void entryText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");

        const QString date = day("2024-06-10").toString(Qt::TextDate);
        QTest::newRow("web page")
            << "Pokal"
            << "Halle"
            << "https://verein.example/pokal?jahr=2024&tag=1"
            << R"(<b><a href="https://verein.example/pokal?jahr=2024&amp;tag=1">Pokal</a></b><br>Halle<br>)" + date;
        QTest::newRow("no page") << "Pokal"
                                 << "Halle"
                                 << ""
                                 << "<b>Pokal</b><br>Halle<br>" + date;
        QTest::newRow("script link") << "Pokal"
                                     << "Halle"
                                     << "javascript:alert(1)"
                                     << "<b>Pokal</b><br>Halle<br>" + date;
        QTest::newRow("file link") << "Pokal"
                                   << "Halle"
                                   << "file:///etc/passwd"
                                   << "<b>Pokal</b><br>Halle<br>" + date;
        QTest::newRow("markup in texts")
            << "<img src=x>Cup & Co"
            << "<a href=\"http://x\">Ort</a>"
            << "http://x.example/\"onmouseover=\"y"
            << R"(<b>&lt;img src=x&gt;Cup &amp; Co</b><br>&lt;a href=&quot;http://x&quot;&gt;Ort&lt;/a&gt;<br>)" + date;
    }

    void entryText()
    {
        QFETCH(QString, name);
        QFETCH(QString, place);
        QFETCH(QString, url);
        QFETCH(QString, expected);

        HttpCompetition c;
        c.date = day("2024-06-10");
        c.name = name;
        c.place = place;
        c.url = url;
        QCOMPARE(HttpCompetitionWidget::entryText(c), expected);
    }

    void nationFlags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSize>("size");

        QTest::newRow("GER from DE/flag.png") << "GER" << QSize(24, 16);
        QTest::newRow("CZE from CZ/flag.png") << "CZE" << QSize(24, 16);
        QTest::newRow("SUI built in") << "SUI" << QSize(32, 32);
        QTest::newRow("AUT built in") << "AUT" << QSize(48, 32);
        QTest::newRow("FRA without file") << "FRA" << QSize();
        QTest::newRow("international") << "international" << QSize();
        QTest::newRow("case matters") << "ger" << QSize();
    }

    void nationFlags()
    {
        QFETCH(QString, code);
        QFETCH(QSize, size);
        const QPixmap flag = HttpCompetitionWidget::nationFlag(code);
        QCOMPARE(flag.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(flag.size(), size);
    }

    void pick()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        serveCalendar(server, "[" + entry("2024-06-11", "Erster", "GER", "Aa") + "," +
                                  entry("2024-06-12", "Zweiter <b>Cup</b> & Co", "GER", "Bb \\\"Nord\\\"",
                                        "kalender.example", "https://verein.example/zweiter") +
                                  "]");
        HttpCompetitionWidget dialog(nullptr, &m_clock);
        QList<Competition> picked;
        connect(&dialog, &HttpCompetitionWidget::WettkampfSelected, this, [&](const Competition &c) { picked << c; });
        dialog.search(day("2024-06-10"), day("2024-06-14"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.tabs()->count(), 1, WaitMs);

        // The competition carries the entry's date, place and name as the
        // calendar gave them (the escaping belongs to the label only), and
        // nothing else.
        dialog.tabs()->widget(0)->findChildren<CompetitionButton *>().at(1)->click();
        QCOMPARE(picked.size(), 1);
        const Competition &c = picked.first();
        QCOMPARE(c.Datum, day("2024-06-12"));
        QCOMPARE(c.Name, QStringLiteral("Zweiter <b>Cup</b> & Co"));
        QCOMPARE(c.Ort, QStringLiteral("Bb \"Nord\""));
        QVERIFY(c.Veranstalter.isEmpty());
        QVERIFY(c.furtherText.isEmpty());
        QCOMPARE(c.ID, 0);
        QVERIFY(dialog.isHidden());

        // Opened again by a new search, in the same dialog.
        dialog.search(day("2024-06-20"), day("2024-06-24"));
        QVERIFY(dialog.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, WaitMs);
    }
};

QTEST_MAIN(tst_calendar)
#include "tst_calendar.moc"
