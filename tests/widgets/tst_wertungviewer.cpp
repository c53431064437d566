#include <QtTest>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>

#include "LumoPrompt.h"
#include "LumoTextView.h"
#include "LumoTools.h"
#include "ManualClock.h"
#include "NetStore.h"
#include "QuarnClock.h"
#include "ResizeLabel.h"
#include "WertungViewer.h"
#include "WidgetTestSupport.h"

// The live score of one riding area on a hand-moved clock: the 15 s hold of
// a final score is checked by moving that clock, and the delayed display of
// the next starter by firing its timer once its interval has been checked.
namespace {

NetStarterLong starter(int number, const char *name, const char *club = "RSV Nirgendheim", int state = 0,
                       int exercises = 24, int given = 23367, const char *category = "1er Kunstradsport Frauen")
{
    return WidgetTest::starterRecord(number, name, club, category, categoryCode(1, 2, 7), quint32(given), exercises,
                                     "Hessen", "GER", state);
}

NetStarter score(int number, int points, int progress, int state = 1, const char *name = "", int points2 = 0)
{
    return WidgetTest::scoreRecord(number, points, state, progress, name, points2);
}

ResizeLabel *label(QWidget &w, const char *name)
{
    auto *l = w.findChild<ResizeLabel *>(QLatin1String(name));
    if (!l)
        qFatal("no label %s", name);
    return l;
}
QString text(QWidget &w, const char *name) { return label(w, name)->text(); }
LumoTextView *rankingView(QWidget &w) { return w.findChild<LumoTextView *>(QStringLiteral("ranking")); }
QProgressBar *progressOf(QWidget &w) { return w.findChild<QProgressBar *>(QStringLiteral("progress")); }
QTimer *delayOf(QWidget &w) { return w.findChild<QTimer *>(QStringLiteral("nextStarterDelay")); }

// The light on start number and name: "red", "green" or "" (none).
QString light(QWidget &w)
{
    ResizeLabel *n = label(w, "startNumber");
    ResizeLabel *m = label(w, "name");
    if (!n->autoFillBackground())
        return QString();
    const QColor c = n->palette().color(QPalette::Window);
    if (m->palette().color(QPalette::Window) != c || !m->autoFillBackground())
        return QStringLiteral("mixed");
    if (c == QColor("#Ff4040"))
        return QStringLiteral("red");
    if (c == QColor("#00E900"))
        return QStringLiteral("green");
    return c.name();
}

// A finished starter is marked yellow (background or text).
bool highlighted(WertungViewer &v)
{
    const QColor yellow("yellow");
    return (v.autoFillBackground() && v.palette().color(QPalette::Window) == yellow) ||
           v.palette().color(QPalette::WindowText) == yellow;
}

// What keeps the audience from reading the viewer: a visible text that does
// not fit its label or a label outside the viewer, or name, score or clock
// using less than half of their share in both directions. Empty when fine.
QString legibilityProblem(WertungViewer &v)
{
    const QString misfit = WidgetTest::labelMisfit(v);
    if (!misfit.isEmpty())
        return misfit;
    // Share of the viewer's content: width % x height %.
    struct Share {
        const char *name;
        int w;
        int h;
    };
    const QWidget *content = v.findChild<QWidget *>(QStringLiteral("content"));
    const int nameShare = label(v, "logo")->pixmap(Qt::ReturnByValue).isNull() ? 100 : 70;
    for (const Share &s : {Share{"name", nameShare, 25}, Share{"score", 68, 30}, Share{"clock", 25, 18}}) {
        ResizeLabel *l = label(v, s.name);
        const QRect ink = QFontMetrics(l->font()).boundingRect(QRect(QPoint(0, 0), l->size()),
                                                               l->wordWrap() ? int(Qt::TextWordWrap) : 0, l->text());
        const int shareW = content->width() * s.w / 100;
        const int shareH = content->height() * s.h / 100;
        if (ink.width() * 2 < shareW && ink.height() * 2 < shareH)
            return QString("%1 '%2' fills %3x%4 of its %5x%6")
                .arg(s.name, l->text())
                .arg(ink.width())
                .arg(ink.height())
                .arg(shareW)
                .arg(shareH);
    }
    // The graphic keeps the height of the lines it stands for.
    const ResizeLabel *graphic = label(v, "rankingGraphic");
    const int graphicHeight = v.height() * 22 / 100;
    if (graphic->isVisibleTo(&v) &&
        (graphic->height() < graphicHeight - 1 || graphic->pixmap(Qt::ReturnByValue).height() < graphicHeight - 2))
        return QString("ranking graphic %1 px high, its picture %2, in %3")
            .arg(graphic->height())
            .arg(graphic->pixmap(Qt::ReturnByValue).height())
            .arg(graphicHeight);
    // The ranking lines fit their view.
    const LumoTextView *ranking = rankingView(v);
    const QSizeF page = ranking->document()->size();
    if (ranking->isVisibleTo(&v) &&
        (page.width() > ranking->viewport()->width() + 1 || page.height() > ranking->viewport()->height() + 1))
        return QString("ranking lines need %1x%2 in %3x%4")
            .arg(page.width())
            .arg(page.height())
            .arg(ranking->viewport()->width())
            .arg(ranking->viewport()->height());
    return QString();
}

// A viewer on a hand-moved clock inside a white pane, as the windows hold it.
struct Rig {
    ManualClock clock;
    QWidget pane;
    WertungViewer *v;
    Rig()
    {
        QPalette pal = pane.palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        pane.setPalette(pal);
        pane.setAutoFillBackground(true);
        auto *box = new QHBoxLayout(&pane);
        box->setContentsMargins(0, 0, 0, 0);
        v = new WertungViewer(&pane, &clock);
        box->addWidget(v);
        pane.resize(800, 600);
    }
    void next(const NetStarterLong &s) { v->NextStarter(&s); }
    void show(const NetStarter &s) { v->AnzeigeWertung(&s); }
    // Starts the competition clock (the starter is under way).
    void startClock() { v->uhr->start(0); }
    // Moves the clock and lets the competition clock see it.
    void advance(int seconds)
    {
        clock.advance(seconds);
        v->uhr->updateDisplay();
    }
    QString text(const char *name) { return ::text(*v, name); }
    QString ranking() { return rankingView(*v)->toPlainText().simplified(); }
};

// Results of the other starters as the LAN brings them: each competitor
// announced and then judged final; the store ranks them.
struct StoreRig : Rig {
    NetStore store{nullptr};
    const QuarnAddress office{Buero, 1, 0};

    StoreRig() { v->setNetStore(&store); }
    void judged(int number, const char *name, int result, const char *nation = "GER")
    {
        NetStarterLong s = starter(number, name, "RV Obernburg", 0, 24, 20000, "Frauen Elite");
        qstrncpy(s.Nation, nation, sizeof s.Nation);
        store.NextStarterReceived(&s, office);
        const NetStarter final = score(number, result, 24, 4, name);
        store.AnzeigeWertungReceived(&final, office);
    }
    // Four competitors on places 1 to 4, and the current starter 112 with a
    // result of an earlier start, which must not count as a competitor.
    void field()
    {
        judged(101, "Anna Schmidt", 15210);
        judged(102, "Berta <i>Meier</i>", 14890, "A&T"); // markup and a nation only as text
        judged(103, "Clara Huber", 14020, "SUI");
        judged(104, "Dora Klein", 13050);
        judged(112, "Jana Beispiel", 14600);
    }
    // Jana under way: announced, clock started, scores up to `done` of 24
    // exercises.
    void underWay(int points, int done = 10)
    {
        next(starter(112, "Jana Beispiel"));
        startClock();
        show(score(112, points - 100, done - 1));
        show(score(112, points, done));
    }
};

} // namespace

class tst_wertungviewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WidgetTest::useFixedFont(); }
    void cleanup() { LumoPrompt::setHandler(nullptr); }

    // What the hall sees of an announced starter, by the starter's state.
    void nextStarter_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("finished");
        QTest::newRow("to ride") << 0 << 23367 << "233,67"
                                 << "233,67" << false;
        QTest::newRow("judging begun") << 3 << 23367 << "233,67"
                                       << "233,67" << false;
        QTest::newRow("has a result") << 4 << 19050 << "190,50"
                                      << "190,50" << true;
        QTest::newRow("Attest") << 5 << -99998 << "0,00"
                                << "-999,98" << true;
        QTest::newRow("Fehlt") << 6 << -99999 << "0,00"
                               << "-999,99" << true;
    }
    void nextStarter()
    {
        QFETCH(int, state);
        QFETCH(int, given);
        Rig rig;
        rig.next(starter(112, "Jana Beispiel", "RSV Nirgendheim", state, 24, given));

        QCOMPARE(rig.text("startNumber"), QString("112"));
        QCOMPARE(rig.text("name"), QString("Jana Beispiel"));
        QCOMPARE(rig.text("club"), QString("RSV Nirgendheim"));
        QCOMPARE(rig.text("discipline"), QString("1er Kunstradsport Frauen"));
        QTEST(rig.text("score"), "score");
        QTEST(rig.text("announced"), "announced");
        QCOMPARE(rig.text("place"), QString());
        QCOMPARE(rig.text("deltaAbove"), QString());
        QCOMPARE(rig.text("deltaBelow"), QString());
        QCOMPARE(progressOf(*rig.v)->maximum(), 24);
        QCOMPARE(progressOf(*rig.v)->value(), 0);
        QFETCH(bool, finished);
        QCOMPARE(highlighted(*rig.v), finished);
        // A finished starter's number is marked by the highlight, not lit.
        QCOMPARE(light(*rig.v), QString(finished ? "" : "red"));

        // The green light is for a starter who is going to ride.
        const QPalette name = label(*rig.v, "name")->palette();
        rig.v->Ampel(false);
        if (finished) {
            QCOMPARE(light(*rig.v), QString());
            QCOMPARE(label(*rig.v, "name")->palette(), name);
        } else {
            QCOMPARE(light(*rig.v), QString("green"));
        }
    }

    void noStarterChangesNothing()
    {
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        NetStarterLong none = starter(999, "Niemand", "RV Nirgendwo");
        rig.v->NextStarter(&none);
        rig.v->NextStarter(nullptr);
        const NetStarter noScore = score(999, 100, 3, 4, "Niemand");
        rig.v->AnzeigeWertung(&noScore);
        rig.v->AnzeigeWertung(nullptr);
        QCOMPARE(rig.text("startNumber"), QString("112"));
        QCOMPARE(rig.text("name"), QString("Jana Beispiel"));
        QCOMPARE(rig.text("score"), QString("233,67"));
        QVERIFY(!highlighted(*rig.v));
    }

    // Green light, clock start, running scores with progress.
    void runningScore()
    {
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.v->Ampel(false);
        QCOMPARE(light(*rig.v), QString("green"));
        rig.startClock();
        QCOMPARE(light(*rig.v), QString()); // the light goes off when she starts
        QCOMPARE(rig.text("score"), QString("233,67"));

        rig.advance(40);
        rig.show(score(112, 5012, 3));
        QCOMPARE(rig.text("score"), QString("50,12"));
        QCOMPARE(progressOf(*rig.v)->value(), 3);
        // A progress beyond the starter's exercises is not believed.
        rig.show(score(112, 5230, 30));
        QCOMPARE(rig.text("score"), QString("52,30"));
        QCOMPARE(progressOf(*rig.v)->value(), 3);
        QVERIFY(!highlighted(*rig.v));

        // The second score field when the hall is shown the earned points.
        rig.v->useErwirtschaftet(true);
        rig.show(score(112, 5300, 4, 1, "", 4800));
        QCOMPARE(rig.text("score"), QString("48,00"));
    }

    // A final score and what arrives during its 15 s.
    void finalScoreHeld_data()
    {
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10 s") << 10 << "145,12";
        QTest::newRow("15 s") << 15 << "145,12";
        QTest::newRow("16 s") << 16 << "151,00";
    }
    void finalScoreHeld()
    {
        QFETCH(int, after);
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.startClock();
        rig.advance(200);
        rig.show(score(112, 14512, 24, 4, "Jana Beispiel"));
        QCOMPARE(rig.text("score"), QString("145,12"));
        QVERIFY(highlighted(*rig.v));

        rig.advance(after);
        rig.show(score(112, 15100, 24, 4, "Jana Beispiel"));
        QTEST(rig.text("score"), "shown");
        QVERIFY(highlighted(*rig.v));
    }

    // The next starter comes 5 s after a final score: the score stays up
    // 10 s more, the light given meanwhile is shown with the new starter.
    void nextStarterWaitsForTheHold()
    {
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.startClock();
        rig.advance(200);
        rig.show(score(112, 14512, 24, 4, "Jana Beispiel"));
        rig.v->uhr->stop();
        QCOMPARE(light(*rig.v), QString("red"));

        rig.advance(5);
        rig.next(starter(113, "Lena Muster", "RV Obernburg"));
        QTimer *delay = delayOf(*rig.v);
        QVERIFY(delay->isActive());
        QCOMPARE(delay->interval(), 10000);
        rig.v->Ampel(false);
        QCOMPARE(rig.text("startNumber"), QString("112"));
        QCOMPARE(rig.text("score"), QString("145,12"));
        QCOMPARE(light(*rig.v), QString("red"));
        QVERIFY(highlighted(*rig.v));

        // A second announcement within the hold moves nothing forward: the
        // record stored last is shown when the 15 s are over.
        rig.advance(4);
        rig.next(starter(114, "Mia Probe", "RV Obernburg"));
        QCOMPARE(delay->interval(), 6000);

        rig.advance(6);
        delay->start(0);
        QTRY_COMPARE(rig.text("startNumber"), QString("114"));
        QCOMPARE(rig.text("name"), QString("Mia Probe"));
        QVERIFY(!highlighted(*rig.v));
        QCOMPARE(light(*rig.v), QString("green"));
        // The previous starter's result stays as one line below.
        QCOMPARE(rig.ranking(), QString("112 Jana Beispiel 145,12"));
        // Running scores of the new starter show once the hold is over.
        rig.startClock();
        rig.advance(1);
        rig.show(score(114, 1200, 1));
        QCOMPARE(rig.text("score"), QString("12,00"));

        // From the second minute on the line of the previous starter gives
        // way to the ranking, and is not shown with the next starter.
        rig.advance(118);
        QCOMPARE(rig.ranking(), QString("112 Jana Beispiel 145,12"));
        rig.advance(1);
        QCOMPARE(rig.ranking(), QString());
        rig.next(starter(115, "Ida Test"));
        QCOMPARE(rig.ranking(), QString());
    }

    // A score for a start number never announced announces it.
    void scoreOfAnUnannouncedStarter()
    {
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.show(score(205, 3100, 7, 1, "Unbekannte Starterin"));
        QCOMPARE(rig.text("startNumber"), QString("205"));
        QCOMPARE(rig.text("name"), QString("Unbekannte Starterin"));
        QCOMPARE(rig.text("club"), QString());
        QCOMPARE(rig.text("discipline"), QString("1er Kunstradsport Frauen"));
        QCOMPARE(rig.text("score"), QString("31,00"));
        QCOMPARE(progressOf(*rig.v)->maximum(), 7);
        QVERIFY(label(*rig.v, "logo")->pixmap(Qt::ReturnByValue).isNull());
    }

    // Light colours, the warning 15 s before the end and the last minute.
    void lightAndClockColours()
    {
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        auto textColour = [&](const char *name) { return label(*rig.v, name)->palette().color(QPalette::WindowText); };
        QCOMPARE(textColour("name"), QColor("white"));
        rig.v->Ampel(false);
        QCOMPARE(textColour("startNumber"), QColor("black"));
        rig.v->ampelGruenFgColor = QColor("navy");
        rig.v->updateAmpelColor();
        QCOMPARE(light(*rig.v), QString("green"));
        QCOMPARE(textColour("name"), QColor("navy"));

        ResizeLabel *clockLabel = label(*rig.v, "clock");
        rig.startClock();
        for (int s = 0; s < 284; ++s)
            rig.advance(1);
        QVERIFY(!clockLabel->autoFillBackground());
        rig.advance(1);
        QCOMPARE(clockLabel->palette().color(QPalette::Window), QColor("yellow"));
        QCOMPARE(textColour("clock"), QColor("black"));
        for (int s = 285; s < 300; ++s)
            rig.advance(1);
        QCOMPARE(clockLabel->palette().color(QPalette::Window), QColor("#Ff4040"));
        // One second past the maximum the clock stops: red light.
        rig.advance(1);
        QCOMPARE(light(*rig.v), QString("red"));
        rig.v->updateAmpelColor(); // nothing to change while the light is on
        QCOMPARE(light(*rig.v), QString("red"));
    }

    void pause_data()
    {
        QTest::addColumn<bool>("scores");
        QTest::newRow("scores shown") << true;
        QTest::newRow("scores hidden") << false;
    }
    void pause()
    {
        QFETCH(bool, scores);
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.v->allowWertung(scores);
        auto visible = [&](const char *name) { return label(*rig.v, name)->isVisibleTo(rig.v); };

        rig.v->setPause(2);
        QCOMPARE(rig.text("name"), QString::fromUtf8("Fläche 2"));
        QCOMPARE(rig.text("club"), QString("Pause"));
        QVERIFY(visible("club"));
        QVERIFY(!visible("score"));
        QVERIFY(!visible("place"));
        QVERIFY(!rankingView(*rig.v)->isVisibleTo(rig.v));

        // A change of language writes the pause anew and shows nothing more.
        {
            QTranslator english;
            QVERIFY(english.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&english));
            auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
            QTRY_COMPARE(rig.text("name"), QString("Area 2"));
            QCOMPARE(rig.text("club"), QString("Break"));
            QVERIFY(!visible("score"));
            QVERIFY(!rankingView(*rig.v)->isVisibleTo(rig.v));
        }
        QTRY_COMPARE(rig.text("name"), QString::fromUtf8("Fläche 2"));
        QCOMPARE(rig.text("club"), QString("Pause"));

        rig.v->setPause(0);
        QCOMPARE(rig.text("name"), QString("Jana Beispiel"));
        QCOMPARE(rig.text("club"), QString("RSV Nirgendheim"));
        QCOMPARE(visible("club"), !scores);
        QCOMPARE(visible("score"), scores);
        QCOMPARE(visible("deltaAbove"), scores);
        QCOMPARE(rankingView(*rig.v)->isVisibleTo(rig.v), scores);
    }

    // Factors asked for before the office sent any: the hall is told that
    // 1.00 is used; the given points before the start carry no asterisks.
    void factorsBeforeTheOfficeSentThem()
    {
        Rig rig;
        QStringList boxes;
        LumoPrompt::setHandler([&](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            QVERIFY(box);
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        rig.v->useFaktoren(true);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.at(0).contains("noch keine Faktoren"));
        QVERIFY(boxes.at(0).contains("Faktor 1.00"));

        rig.next(starter(112, "Jana Beispiel"));
        rig.v->uhr->stop();
        rig.show(score(112, 23367, 0));
        QCOMPARE(rig.text("score"), QString("233,67"));
        rig.show(score(112, 5012, 3));
        QCOMPARE(rig.text("score"), QString("* 50,12 *"));
    }

    // Names and texts from the LAN are shown as they are, never as markup.
    void lanTextsAreShownAsText()
    {
        Rig rig;
        const char *name = "<b>Anna</b> & <i>Co</i>";
        rig.next(starter(112, name, "<img src=x>"));
        for (const char *l : {"name", "club", "discipline"})
            QCOMPARE(label(*rig.v, l)->textFormat(), Qt::PlainText);
        QCOMPARE(rig.text("name"), QString(name));

        rig.startClock();
        rig.show(score(112, 14512, 24, 4, name));
        rig.advance(16);
        rig.next(starter(113, "Lena Muster"));
        QCOMPARE(rig.ranking(), QString("112 <b>Anna</b> & <i>Co</i> 145,12"));

        rig.v->displayRecord(113, "<font color=red>Neuer Rekord</font> & mehr");
        QCOMPARE(rig.ranking(), QString("<font color=red>Neuer Rekord</font> & mehr"));
        QTest::ignoreMessage(QtDebugMsg, "startnumber differ: 113 != 112");
        rig.v->displayRecord(112, "Rekord von vorhin");
        QCOMPARE(rig.ranking(), QString("<font color=red>Neuer Rekord</font> & mehr"));
    }

    // The logo files of a starter list are checked once, with one report;
    // the current starter's logo is the file named after the club. A club
    // text is compared as it stands: "[AB]C" is no pattern for "AC.png".
    void logos()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        auto back = qScopeGuard([&] { QDir::setCurrent(home); });
        QVERIFY(QDir().mkpath("LOGOS/Clubs"));
        QImage logo(60, 40, QImage::Format_RGB32);
        logo.fill(QColor("darkgreen"));
        QVERIFY(logo.save("LOGOS/Clubs/RSV_Nirgendheim.png"));
        QVERIFY(logo.save("LOGOS/Clubs/AC.png"));
        QFile broken("LOGOS/Clubs/Kaputt.png");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no picture at all");
        broken.close();

        ACStartResultlist list;
        auto add = [&](int number, const QString &club) {
            ACStartResult row;
            row.startnummer = number;
            if (!club.isNull())
                row.clubs << club;
            list.rows << row;
        };
        add(101, "RSV Nirgendheim");
        add(102, "[AB]C");
        add(103, "Kaputt");
        add(104, "Fehlend & Co");
        add(105, "Fehlend & Co");
        add(106, QString());

        Rig rig;
        QStringList boxes;
        LumoPrompt::setHandler([&](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            QVERIFY(box);
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        rig.v->setLogoType(WertungViewer::ClubLogo, list);
        QCOMPARE(boxes.size(), 1);
        const QString report = boxes.at(0);
        // Without a club: 106; missing: [AB]C once, the other club once for
        // two starters; unreadable: Kaputt.png.
        QVERIFY2(report.contains("106 "), qPrintable(report));
        QVERIFY2(report.contains("insgesamt 1 starter"), qPrintable(report));
        QCOMPARE(report.count("[AB]C, "), 1);
        QCOMPARE(report.count("Fehlend_&amp;_Co, "), 1);
        QVERIFY2(report.contains("insgesamt 3 starter"), qPrintable(report));
        QVERIFY2(report.contains("können folgende Dateien nicht gelesen werden: <br>Kaputt.png, "), qPrintable(report));
        QVERIFY2(report.contains("bei insgesamt 5 von 6 Startern"), qPrintable(report));
        QVERIFY(!report.contains("_&_"));

        auto shows = [&](const char *club) {
            rig.next(starter(112, "Jana Beispiel", club));
            ResizeLabel *l = label(*rig.v, "logo");
            return !l->pixmap(Qt::ReturnByValue).isNull();
        };
        rig.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        QVERIFY(shows("RSV Nirgendheim"));
        QCOMPARE(label(*rig.v, "logo")->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor("darkgreen"));
        QVERIFY(!shows("[AB]C"));
        QVERIFY(!shows("Kaputt"));
        QVERIFY(shows("RSV  Nirgendheim ")); // the file-name-safe form

        // Every file present: no report. Back to no logo: none shown.
        boxes.clear();
        rig.v->setLogoType(WertungViewer::ClubLogo, ACStartResultlist());
        rig.v->setLogoType(WertungViewer::LogoType(7));
        QVERIFY(boxes.isEmpty());
        QVERIFY(!shows("RSV Nirgendheim"));
    }

    // The lines around the running score: the neighbour above and below,
    // each with the place it holds against the running score, the place the
    // score would take and the two differences.
    void rankingAround_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("lines");
        QTest::newRow("between") << 14512 << "3."
                                 << "(3,78)"
                                 << "(4,92)"
                                 << "2 Berta <i>Meier</i> 148,90 4 Clara Huber 140,20";
        QTest::newRow("tie") << 14890 << "2."
                             << "(3,20)"
                             << "(0,00)"
                             << "1 Anna Schmidt 152,10 2 Berta <i>Meier</i> 148,90";
        QTest::newRow("above all") << 16000 << "1."
                                   << ""
                                   << "(7,90)"
                                   << "2 Anna Schmidt 152,10";
        QTest::newRow("below all") << 12000 << "5."
                                   << "(10,50)"
                                   << ""
                                   << "4 Dora Klein 130,50";
    }
    void rankingAround()
    {
        QFETCH(int, points);
        StoreRig rig;
        rig.field();
        rig.underWay(points);
        QTEST(rig.text("place"), "place");
        QTEST(rig.text("deltaAbove"), "above");
        QTEST(rig.text("deltaBelow"), "below");
        QTEST(rig.ranking(), "lines");
    }

    // Before a third of the exercises and two minutes nothing is compared;
    // after two minutes the neighbours show, with flags of their nations.
    void rankingAfterTwoMinutes()
    {
        StoreRig rig;
        rig.field();
        rig.v->setLogoType(WertungViewer::NationLogo);
        rig.next(starter(112, "Jana Beispiel"));
        QCOMPARE(rig.text("discipline"), QString("Frauen Elite")); // the store's name of the category
        rig.startClock();
        rig.advance(100);
        rig.show(score(112, 14512, 2));
        QCOMPARE(rig.ranking(), QString());
        QCOMPARE(rig.text("place"), QString());
        rig.advance(21);
        rig.show(score(112, 14512, 3));
        QCOMPARE(rig.ranking(), QString("2 Berta <i>Meier</i> (A&T) 148,90 4 Clara Huber (SUI) 140,20"));
        QCOMPARE(rig.text("place"), QString("3."));
    }

    // The graphic: place and differences as in the lines; a tick for every
    // competitor up to 7 points below the score, none further down.
    void graphicalRanking_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("below");
        QTest::addColumn<int>("ticks");
        // The score stands 7 points from the left: competitors more than 3
        // points above lie beyond the right edge.
        QTest::newRow("between") << 14512 << "3."
                                 << "(3,78)"
                                 << "(4,92)" << 1;
        QTest::newRow("tie") << 14890 << "2."
                             << "(0,00)"
                             << "(8,70)" << 1;
        QTest::newRow("above all") << 16000 << "1."
                                   << ""
                                   << "(7,90)" << 0;
        QTest::newRow("below all") << 12000 << "5."
                                   << "(10,50)"
                                   << "" << 0;
        QTest::newRow("Dora 6.9 below") << 13740 << "4."
                                        << "(2,80)"
                                        << "(6,90)" << 2;
        QTest::newRow("Dora 7.1 below") << 13760 << "4."
                                        << "(2,60)"
                                        << "(7,10)" << 1;
    }
    void graphicalRanking()
    {
        QFETCH(int, points);
        StoreRig rig;
        rig.field();
        rig.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        rig.v->useGraphicalRanglist(true);
        rig.underWay(points);
        QTEST(rig.text("place"), "place");
        QTEST(rig.text("deltaAbove"), "above");
        QTEST(rig.text("deltaBelow"), "below");
        ResizeLabel *graphic = label(*rig.v, "rankingGraphic");
        QVERIFY(graphic->isVisible());
        QVERIFY(!rankingView(*rig.v)->isVisible());

        // Ticks hang below the axis (at two thirds of the height); count
        // them along a line a little below it, leaving out the marker's V,
        // which stands above the axis.
        const QImage image = graphic->pixmap(Qt::ReturnByValue).toImage();
        const int h = image.height();
        const int axis = 2 * h / 3;
        const int y = axis + (h - axis) / 4 + 2;
        int ticks = 0;
        bool inTick = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = qAlpha(image.pixel(x, y)) > 128;
            if (ink && !inTick)
                ++ticks;
            inTick = ink;
        }
        QTEST(ticks, "ticks");
    }

    // The place the LAN sends for the starter, with factors the place the
    // factored score takes among the factored results, out of competition
    // only "Ergebnis".
    void place_data()
    {
        QTest::addColumn<bool>("factors");
        QTest::addColumn<bool>("competitors");
        QTest::addColumn<bool>("outOfCompetition");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("score");
        QTest::newRow("plain") << false << true << false << "4. Platz"
                               << "4th place"
                               << "145,12";
        // Among the others' factored results Jana's 181,40 is third, whatever
        // her own earlier result in the store.
        QTest::newRow("factors") << true << true << false << "3. Platz (4)"
                                 << "3rd place (4)"
                                 << "* 181,40 * / 145,12";
        QTest::newRow("factors, nobody else") << true << false << false << "4. Platz"
                                              << "4th place"
                                              << "* 181,40 * / 145,12";
        QTest::newRow("out of competition") << false << true << true << "Ergebnis"
                                            << "Result"
                                            << "145,12";
    }
    void place()
    {
        QFETCH(bool, factors);
        QFETCH(bool, competitors);
        QFETCH(bool, outOfCompetition);
        StoreRig rig;
        if (competitors)
            rig.field();
        FactorList list;
        list << DisziFactor{int(starter(0, "").category), 1.25};
        rig.store.FactorListReceived(list, rig.office);
        if (outOfCompetition) {
            StartErgebnisList results;
            results.ownsElements = true;
            auto *e = new StartErgebnisList_t();
            e->Startnummer = 112;
            e->result = 14512;
            e->category = int(starter(0, "").category);
            e->OOC = 1;
            results.append(e);
            rig.store.ErgebnisListReceived(results, rig.office);
        }
        rig.v->useFaktoren(factors);
        rig.underWay(14512);
        rig.v->Platz(4);
        QTEST(rig.ranking(), "shown");
        QTEST(rig.text("score"), "score");
        QCOMPARE(rig.text("place"), QString());
        QCOMPARE(rig.text("deltaAbove"), QString());
        QCOMPARE(rig.text("deltaBelow"), QString());

        // A change of language writes the place shown anew, there and back;
        // nothing else changes.
        QFETCH(QString, shown);
        QFETCH(QString, english);
        QFETCH(QString, score);
        {
            QTranslator translator;
            QVERIFY(translator.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
            auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
            QTRY_COMPARE(rig.ranking(), english);
            QCOMPARE(rig.text("score"), score);
            QCOMPARE(rig.text("place"), QString());
            QVERIFY(rankingView(*rig.v)->isVisibleTo(rig.v));
        }
        QTRY_COMPARE(rig.ranking(), shown);
        QCOMPARE(rig.text("score"), score);
    }

    // Ticks that change nothing on the screen draw nothing: a standing clock
    // however often it is ticked, a running one ticked twice within the same
    // half second.
    void ticksWithoutChangeDrawNothing()
    {
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        rig.v->uhr->stop();
        WidgetTest::RedrawRecord record(&rig.pane);
        QTRY_VERIFY(record.settled());
        record.seen.clear();

        for (int i = 0; i < 600; ++i) {
            rig.clock.advanceMs(500);
            rig.v->uhr->updateDisplay();
        }
        record.drain();
        QCOMPARE(record.seen, QStringList());

        rig.startClock();
        rig.advance(3);
        rig.clock.advanceMs(500);
        rig.v->uhr->updateDisplay(); // "0:03", the colon's half
        record.drain();
        QVERIFY(record.seen.contains("clock painted"));
        record.seen.clear();
        rig.clock.advanceMs(100);
        rig.v->uhr->updateDisplay();
        QCOMPARE(text(*rig.v, "clock"), QString("0:03"));
        record.drain();
        QCOMPARE(record.seen, QStringList());
    }

    // An English station writes the place as English readers do; the
    // German text stays "2. Platz". A change of language while the place
    // shows writes it anew; once another text has taken its place, it
    // stays away.
    void placeInEnglish_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("shown");
        const QList<QPair<int, const char *>> rows = {
            {1, "1st place"},     {2, "2nd place"},     {3, "3rd place"},    {4, "4th place"},   {11, "11th place"},
            {12, "12th place"},   {13, "13th place"},   {21, "21st place"},  {22, "22nd place"}, {23, "23rd place"},
            {101, "101st place"}, {111, "111th place"}, {112, "112th place"}};
        for (const auto &row : rows)
            QTest::newRow(row.second) << row.first << QString(row.second);
    }
    void placeInEnglish()
    {
        QFETCH(int, place);
        QFETCH(QString, shown);
        Rig rig;
        rig.next(starter(112, "Jana Beispiel"));
        rig.v->Platz(place);
        QCOMPARE(rig.ranking(), QString("%1. Platz").arg(place));

        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
        QVERIFY(QCoreApplication::installTranslator(&english));
        auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
        QTRY_COMPARE(rig.ranking(), shown);
        rig.v->Platz(place);
        QTEST(rig.ranking(), "shown");

        QCoreApplication::removeTranslator(&english);
        QTRY_COMPARE(rig.ranking(), QString("%1. Platz").arg(place));

        rig.v->displayRecord(112, "Neuer Rekord!");
        QVERIFY(QCoreApplication::installTranslator(&english));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(rig.ranking(), QString("Neuer Rekord!"));
    }

    // The place label beside the running score writes the place as the
    // place view does: "2." in German, "2nd" in English, and a change of
    // language while it shows rewrites it. Twenty-four competitors 1,00
    // apart, the running score half a point below the one on the place
    // before, so that it takes the place of the row.
    void placeLabelInBothLanguages_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("graphic");
        QTest::addColumn<QString>("english");
        const QList<QPair<int, const char *>> rows = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                      {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                      {22, "22nd"}, {23, "23rd"}, {25, "25th"}};
        for (const auto &row : rows)
            QTest::newRow(row.second) << row.first << false << QString(row.second);
        for (const auto &row : {rows.at(0), rows.at(1), rows.at(6), rows.at(7)})
            QTest::addRow("%s graphic", row.second) << row.first << true << QString(row.second);
    }
    void placeLabelInBothLanguages()
    {
        QFETCH(int, place);
        QFETCH(bool, graphic);
        QFETCH(QString, english);
        StoreRig rig;
        for (int i = 0; i < 24; ++i)
            rig.judged(201 + i, qPrintable(QString("Starterin %1").arg(i + 1)), 20000 - 100 * i);
        rig.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        rig.v->useGraphicalRanglist(graphic);

        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        rig.underWay(20050 - 100 * (place - 1));
        QCOMPARE(label(*rig.v, "rankingGraphic")->isVisible(), graphic);
        QCOMPARE(rig.text("place"), english);
        rig.advance(1); // the clock shows
        QTRY_VERIFY2_WITH_TIMEOUT(WidgetTest::labelMisfit(*rig.v).isEmpty(),
                                  qPrintable(WidgetTest::labelMisfit(*rig.v)), 5000);
        WidgetTest::saveShot(rig.pane.grab().toImage(),
                             QString("wertungviewer-place-%1").arg(QTest::currentDataTag()).replace(' ', '-'));

        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(rig.text("place"), QString("%1.").arg(place));
    }

    // The viewer starts with a sample of each line, the place among them,
    // written in the language in force. A change of language writes the
    // sample's place anew, fitted to its own text as at the start: back in
    // the first language it is drawn as large as before.
    void samplePlaceInLanguage()
    {
        Rig rig;
        rig.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        ResizeLabel *place = label(*rig.v, "place");
        QCOMPARE(place->text(), QString("1."));
        // Fitted to the room the shown pane gives it: its ink fills at least
        // half of the label in one direction.
        auto fills = [place]() {
            const QRect ink = QFontMetrics(place->font()).boundingRect(place->text());
            return ink.width() * 2 >= place->width() || ink.height() * 2 >= place->height();
        };
        QTRY_VERIFY_WITH_TIMEOUT(fills(), 5000);
        QVERIFY2(WidgetTest::labelMisfit(*rig.v).isEmpty(), qPrintable(WidgetTest::labelMisfit(*rig.v)));
        const int points = place->font().pointSize();
        const int inkHeight = QFontMetrics(place->font()).tightBoundingRect(place->text()).height();
        {
            QTranslator translator;
            QVERIFY(translator.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
            auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
            QCOMPARE(Rig().text("place"), QString("1st"));
            QTRY_COMPARE(place->text(), QString("1st"));
            QVERIFY2(WidgetTest::labelMisfit(*rig.v).isEmpty(), qPrintable(WidgetTest::labelMisfit(*rig.v)));
        }
        QTRY_COMPARE(place->text(), QString("1."));
        // The label keeps a font one point off its best fit rather than
        // flicker, so a text fitted on other ways may differ by that point.
        QVERIFY2(qAbs(place->font().pointSize() - points) <= 1,
                 qPrintable(QString("%1 pt, before %2 pt").arg(place->font().pointSize()).arg(points)));
        const int height = QFontMetrics(place->font()).tightBoundingRect(place->text()).height();
        QVERIFY2(qAbs(height - inkHeight) * 20 <= inkHeight,
                 qPrintable(QString("%1 px high, before %2 px").arg(height).arg(inkHeight)));
    }

    // A window's placeholder starter written anew in another language: its
    // name and club change, a pause shown keeps its texts until it ends,
    // and a record of another start number changes nothing.
    void rewriteStarterTexts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("club");
        QTest::newRow("shown") << 200 << false << "Area 2"
                               << "Elsewhere";
        QTest::newRow("paused") << 200 << true << "Area 2"
                                << "Elsewhere";
        QTest::newRow("another starter") << 201 << false << QString::fromUtf8("Fläche 2") << "Anderswo";
    }
    void rewriteStarterTexts()
    {
        QFETCH(int, number);
        QFETCH(bool, paused);
        Rig rig;
        rig.next(starter(200, "Fläche 2", "Anderswo"));
        rig.v->Platz(3);
        if (paused)
            rig.v->setPause(2);
        const QString discipline = rig.text("discipline");

        rig.v->rewriteStarterTexts(starter(number, "Area 2", "Elsewhere", 0, 24, 23367, "Artistic cycling"));
        if (paused) {
            QCOMPARE(rig.text("name"), QString::fromUtf8("Fläche 2"));
            QCOMPARE(rig.text("club"), QString("Pause"));
            rig.v->setPause(0);
        }
        QTEST(rig.text("name"), "name");
        QTEST(rig.text("club"), "club");
        QCOMPARE(rig.text("startNumber"), QString("200"));
        // The discipline text of the record shows only where no store names it.
        QCOMPARE(rig.text("discipline"), number == 200 ? QString("Artistic cycling") : discipline);
        QCOMPARE(rig.ranking(), QString("3. Platz"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("graphic");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
        QTest::newRow("800x600") << QSize(800, 600) << false;
        QTest::newRow("640x360 pane") << QSize(640, 360) << false; // a quarter of a small screen
        QTest::newRow("1920x1080 graphic and flag") << QSize(1920, 1080) << true;
        QTest::newRow("800x600 graphic and flag") << QSize(800, 600) << true;
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, graphic);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        auto back = qScopeGuard([&] { QDir::setCurrent(home); });
        QVERIFY(QDir().mkpath("LOGOS/Nationen"));
        QImage flag(50, 30, QImage::Format_RGB32);
        QPainter p(&flag);
        p.fillRect(0, 0, 50, 10, Qt::black);
        p.fillRect(0, 10, 50, 10, QColor("#DD0000"));
        p.fillRect(0, 20, 50, 10, QColor("#FFCE00"));
        p.end();
        QVERIFY(flag.save("LOGOS/Nationen/GER.png"));

        StoreRig rig;
        rig.field();
        rig.pane.resize(size);
        rig.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        rig.v->showProgress(true);
        rig.v->useGraphicalRanglist(graphic);
        if (graphic)
            rig.v->setLogoType(WertungViewer::NationLogo);
        rig.next(starter(112, "Charlotte Müller-Lüdenscheid", "RV Concordia Obernburg"));
        rig.v->Ampel(false);
        rig.startClock();
        rig.advance(125);
        rig.clock.advanceMs(500); // the colon's half of the second
        rig.v->uhr->updateDisplay();
        rig.show(score(112, 14512, 11));
        QCOMPARE(!label(*rig.v, "logo")->pixmap(Qt::ReturnByValue).isNull(), graphic);
        QCOMPARE(label(*rig.v, "rankingGraphic")->isVisible(), graphic);
        QTRY_VERIFY2_WITH_TIMEOUT(legibilityProblem(*rig.v).isEmpty(), qPrintable(legibilityProblem(*rig.v)), 5000);
        WidgetTest::saveShot(rig.pane.grab().toImage(), QString("wertungviewer-%1").arg(QTest::currentDataTag()));

        // The score keeps its size while it passes 100 and 10 points.
        const QFont font = label(*rig.v, "score")->font();
        for (int points : {9950, 950, 23367}) {
            rig.show(score(112, points, 12));
            QCOMPARE(label(*rig.v, "score")->font(), font);
        }
        QVERIFY2(legibilityProblem(*rig.v).isEmpty(), qPrintable(legibilityProblem(*rig.v)));

        // The final score, marked and held.
        rig.show(score(112, 14712, 24, 4, "Charlotte Müller-Lüdenscheid"));
        rig.v->uhr->stop();
        QVERIFY(highlighted(*rig.v));
        QTRY_VERIFY2_WITH_TIMEOUT(legibilityProblem(*rig.v).isEmpty(), qPrintable(legibilityProblem(*rig.v)), 5000);
        WidgetTest::saveShot(rig.pane.grab().toImage(), QString("wertungviewer-%1-final").arg(QTest::currentDataTag()));
    }
};

QTEST_MAIN(tst_wertungviewer)
#include "tst_wertungviewer.moc"
