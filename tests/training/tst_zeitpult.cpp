// Uebungsuhr's main window in this process, on a loopback-only network: its
// menu entries, the command line that claims the station number, and the
// schedules a test station sends, as the hall sees them.

#include "../net/ProtocolTestSupport.h"
#include "../widgets/WidgetTestSupport.h"
#include "ConnectDialog.h"
#include "LanguageManager.h"
#include "LumoPrompt.h"
#include "ManualClock.h"
#include "ResizeLabel.h"
#include "Uebungsuhr.h"
#include "UebungsuhrWidget.h"
#include "Zeitpult.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using WidgetTest::at;

TrainingsSlot slotAt(time_t t, const char *group)
{
    TrainingsSlot s;
    s.time = t;
    s.setText(QString::fromUtf8(group));
    return s;
}

// 10:00 to 11:00 with groups from 10:25 and 10:40. Until the first group
// the area is free and the countdown runs to the next multiple of
// `interval` from the start, or without one to the first group.
TrainingsData morning(const char *first, const char *second, int interval)
{
    TrainingsData d;
    d.start = at(10, 0);
    d.end = at(11, 0);
    d.interval = interval;
    d.slotList << slotAt(at(10, 25), first) << slotAt(at(10, 40), second);
    return d;
}

// Another station of the scoring network, on the project's own transport.
struct Station {
    QuarnNetIo io;
    QuarnProtocol protocol{&io};

    Station(int kind, int area, int number) : io(kind, area, number, protoOptions("station")) {}
};

} // namespace

class TestZeitpult : public QObject {
    Q_OBJECT

private:
    // What the modal prompts showed, in order: the class of a dialog or the
    // text of a message box.
    QStringList m_prompts;
    // The number the connect dialog chooses; 0 cancels it.
    int m_connectChoice = 0;
    // Runs while a message box is open; the most boxes open at once.
    std::function<void()> m_whileBoxOpen;
    int m_boxesOpen = 0;
    int m_mostBoxesOpen = 0;

    std::unique_ptr<Zeitpult> window(const QStringList &arguments, int startupDelayMs = -1)
    {
        ZeitpultOptions o;
        o.net.hostName = QStringLiteral("zeitpult");
        o.startupDelayMs = startupDelayMs;
        o.arguments = QStringList{QStringLiteral("Uebungsuhr")} + arguments;
        return std::make_unique<Zeitpult>(o);
    }

private slots:
    void initTestCase()
    {
        // The language directories of the sample data.
        QVERIFY(QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR)));
        WidgetTest::useFixedFont();
        // Quit would end the test's own event loops.
        QApplication::setQuitOnLastWindowClosed(false);
        // A user who chose German before; a first start would ask.
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Uebungsuhr"));
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        LumoPrompt::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                m_prompts << box->text();
                m_mostBoxesOpen = qMax(m_mostBoxesOpen, ++m_boxesOpen);
                if (m_whileBoxOpen)
                    m_whileBoxOpen();
                --m_boxesOpen;
                box->done(QMessageBox::Ok);
                return;
            }
            m_prompts << QString::fromLatin1(dialog->metaObject()->className());
            if (qobject_cast<ConnectDialog *>(dialog) && m_connectChoice > 0) {
                dialog->findChild<QComboBox *>(QStringLiteral("areaBox"))->setCurrentIndex(m_connectChoice - 1);
                dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            }
            if (dialog->result() != QDialog::Accepted)
                dialog->reject();
        });
    }

    void cleanupTestCase() { LumoPrompt::setHandler(LumoPrompt::Handler()); }

    void init()
    {
        m_prompts.clear();
        m_connectChoice = 0;
        m_whileBoxOpen = nullptr;
        m_mostBoxesOpen = 0;
        QApplication::setFont(QFont(QLatin1String(WidgetTest::Family), 12));
    }

    // The window, its menu entries and their shortcuts.
    void window_()
    {
        auto w = window({});
        QCOMPARE(w->windowTitle(), QStringLiteral("Uebungsuhr - Qt"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.2.0.3"));
        QCOMPARE(w->centralWidget(), w->display());
        QVERIFY(w->menuBar()->isHidden());
        QCOMPARE(w->pos(), QPoint(50, 50));
        QCOMPARE(w->size(), QSize(640, 480));
        // A station without a number until start-up has claimed one.
        QCOMPARE(w->io()->ownAddress(), QuarnAddress(0, 0, 0));

        const QList<QAction *> all = w->display()->contextMenu()->actions();
        QVERIFY(all.size() > 6);
        const QList<QAction *> own = all.mid(all.size() - 6);
        QVERIFY(own.at(0)->isSeparator());
        QCOMPARE(own.at(1)->text(), QStringLiteral("Verbinden..."));
        QCOMPARE(own.at(2)->text(), QStringLiteral("Sprache..."));
        QCOMPARE(own.at(3)->text(), QStringLiteral("über Zeitpult"));
        QCOMPARE(own.at(3)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
        QVERIFY(own.at(4)->isSeparator());
        QCOMPARE(own.at(5)->text(), ApplicationWindow::menuText(MenuText::Quit));
        QCOMPARE(own.at(5)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        for (int i : {1, 2, 3, 5})
            QVERIFY2(w->actions().contains(own.at(i)), qPrintable(own.at(i)->text()));

        // Connect: the dialog for a training-times station; its choice is
        // the station number, in area 0.
        m_connectChoice = 3;
        own.at(1)->trigger();
        QCOMPARE(m_prompts, QStringList{QStringLiteral("ConnectDialog")});
        QCOMPARE(w->io()->ownAddress(), QuarnAddress(TrainingsZeiten, 0, 3));
        own.at(2)->trigger();
        QCOMPARE(m_prompts.last(), QStringLiteral("LanguageDialog"));

        // The shortcuts work with the menu closed and the menu bar hidden.
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        m_prompts.clear();
        QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY2(m_prompts.first().contains(QStringLiteral("Netzwerk Version:<b> 12</b>")),
                 qPrintable(m_prompts.first()));
        QVERIFY(m_prompts.first().contains(QStringLiteral("<b>Informations-Modul</b> für die Trainingszeiten")));
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!w->isVisible());
        // The closed main window closes whatever window is still open a
        // moment later; that must not hit the windows of the next tests.
        QWidget late;
        late.show();
        QTRY_VERIFY(!late.isVisible());
    }

    // The display's menu stands in for the hidden menu bar: a change of
    // language writes the display's entries, the window's own and the
    // titles of the submenus anew, there and back; the area numbers and
    // "don't scroll" are no translation and stay.
    void menuFollowsTheLanguage()
    {
        auto german = qScopeGuard([] { LanguageManager::setLanguage(QStringLiteral("DE"), QString()); });
        auto w = window({});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList deutsch{
            "Fullscreen",
            "Trainingsfläche",
            "Trainingsfläche >  1",
            "Trainingsfläche >  2",
            "Trainingsfläche >  3",
            "Trainingsfläche >  4",
            "Schrift",
            "Vordergrund",
            "Hintergrund",
            "don't scroll",
            "-",
            "Verbinden...",
            "Sprache...",
            "über Zeitpult",
            "-",
            "Quit",
        };
        const QStringList english{
            "Full screen",
            "Training area",
            "Training area >  1",
            "Training area >  2",
            "Training area >  3",
            "Training area >  4",
            "Font",
            "Foreground",
            "Background",
            "don't scroll",
            "-",
            "Connect...",
            "Language...",
            "About Zeitpult",
            "-",
            "Quit",
        };
        WidgetTest::languageRoundTrip(w->display()->contextMenu(), deutsch, english,
                                      [](const QImage &picture, int step, const QString &code) {
                                          WidgetTest::saveShot(picture,
                                                               QStringLiteral("zeitpult_menu_%1_%2").arg(step).arg(code));
                                      });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('\n')));
    }

    // What start-up makes of the command line. number: the station number
    // claimed, 0 when the connect dialog has to decide.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QString>("family");

        const QString same = QLatin1String(WidgetTest::Family);
        QTest::newRow("id 2") << QStringList{"--id=2"} << 2 << false << same;
        QTest::newRow("id 255") << QStringList{"--id=255"} << 255 << false << same;
        QTest::newRow("all three") << QStringList{"--fullscreen", "--font=DejaVu%20Serif", "--id=7"} << 7 << true
                                   << "DejaVu Serif";
        QTest::newRow("no id") << QStringList{"--fullscreen"} << 0 << true << same;
        QTest::newRow("nothing") << QStringList{} << 0 << false << same;
        // Outside what the wire carries: 0 would address every station, 256
        // and -1 would wrap around to another number.
        QTest::newRow("id 0") << QStringList{"--id=0"} << 0 << false << same;
        QTest::newRow("id 256") << QStringList{"--id=256"} << 0 << false << same;
        QTest::newRow("id -1") << QStringList{"--id=-1"} << 0 << false << same;
        QTest::newRow("id not a number") << QStringList{"--id=zwei"} << 0 << false << same;
        QTest::newRow("id empty") << QStringList{"--id="} << 0 << false << same;
        QTest::newRow("two ids") << QStringList{"--id=2", "--id=3"} << 0 << false << same;
        QTest::newRow("two fonts") << QStringList{"--font=DejaVu%20Serif", "--font=DejaVu%20Sans%20Mono", "--id=4"} << 4
                                   << false << same;
        // A family beyond Latin-1, percent-encoded as UTF-8 or as typed.
        QTest::newRow("font encoded") << QStringList{"--font=%C5%81%C3%B3d%C5%BA%20Sans", "--id=3"} << 3 << false
                                      << QString::fromUtf8("Łódź Sans");
        QTest::newRow("font as typed") << QStringList{QString::fromUtf8("--font=Łódź Sans"), "--id=3"} << 3 << false
                                       << QString::fromUtf8("Łódź Sans");
        QTest::newRow("fullscreen not exact") << QStringList{"--fullscreen=1", "--id=5"} << 5 << false << same;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, number);
        QFETCH(bool, fullScreen);
        QFETCH(QString, family);

        auto w = window(arguments);
        w->startup();
        if (number > 0) {
            QCOMPARE(w->io()->ownAddress(), QuarnAddress(TrainingsZeiten, 0, number));
            QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('\n')));
        } else {
            QCOMPARE(m_prompts, QStringList{QStringLiteral("ConnectDialog")});
            QCOMPARE(w->io()->ownAddress(), QuarnAddress(0, 0, 0));
        }
        QCOMPARE(w->isFullScreen(), fullScreen);
        QCOMPARE(QApplication::font().family(), family);
    }

    // The transport repeats some warnings with every heartbeat: one box is
    // open at a time, what comes meanwhile shows after it, once each.
    void warningsOneAtATime()
    {
        auto w = window({});
        const QString dup = QStringLiteral("<b>duplicated Application</b>");
        const QString other = QStringLiteral("Protokoll Version");
        m_whileBoxOpen = [&]() {
            if (m_prompts.size() > 1)
                return;
            for (int i = 0; i < 3; ++i)
                w->Warning(dup);
            w->Warning(other);
            w->Warning(dup);
        };
        w->Warning(dup);
        QCOMPARE(m_prompts, (QStringList{dup, other}));
        QCOMPARE(m_mostBoxesOpen, 1);
        // Once closed, the next warning shows again.
        w->Warning(dup);
        QCOMPARE(m_prompts, (QStringList{dup, other, dup}));
    }

    // A number another station holds: the warning, then the connect dialog.
    void numberTaken()
    {
        Station other(TrainingsZeiten, 0, 2);
        auto w = window({QStringLiteral("--id=2")});
        QTRY_VERIFY_WITH_TIMEOUT(w->io()->hasApp(QuarnAddress(TrainingsZeiten, 0, 2)), 10000);
        w->startup();
        QCOMPARE(m_prompts.value(0), QStringLiteral("ConnectDialog"));
        QTRY_COMPARE(m_prompts.size(), 2);
        QVERIFY2(m_prompts.at(1).contains(QStringLiteral("duplicated Application")), qPrintable(m_prompts.at(1)));
        QCOMPARE(w->io()->ownAddress(), QuarnAddress(0, 0, 0));
    }

    // Started with --id=2 the window beats as training-times station 2 and
    // shows what a station sends, an interval of 0 or below as none.
    void schedulesFromTheLan()
    {
        ManualClock clock;
        clock.jumpWallMs(qint64(at(10, 12, 30)) * 1000 - clock.nowMs());
        Station buero(Buero, 0, 0);
        buero.protocol.setClock(&clock);

        auto w = window({QStringLiteral("--id=2")}, 0);
        w->trainingStore()->setClock(&clock);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(buero.io.hasApp(QuarnAddress(TrainingsZeiten, 0, 2)), 10000);
        QVERIFY(m_prompts.isEmpty());

        QSignalSpy delivered(&buero.io, &QuarnNetIo::TxSuccess);
        QSignalSpy failed(&buero.io, &QuarnNetIo::TxFailure);
        const TrainingsData sent[] = {morning("Gruppe A", "Gruppe B", 600), morning("Gruppe C", "Gruppe D", 0),
                                      morning("Gruppe E", "Gruppe F", -1)};
        for (int area = 1; area <= 3; ++area) {
            QVERIFY(buero.protocol.sendTrainingsZeiten(area, sent[area - 1]) >= 0);
            QTRY_VERIFY_WITH_TIMEOUT(delivered.size() == area || !failed.isEmpty(), 10000);
            QVERIFY(failed.isEmpty());
        }
        QCOMPARE(w->trainingStore()->getData(2)->interval, 0);
        QCOMPARE(w->trainingStore()->getData(3)->interval, 0);

        // One second on: the countdowns run to 10:20 (the interval) and to
        // 10:25 (the first group).
        clock.advance(1);
        Uebungsuhr *d = w->display();
        QTRY_COMPARE(WidgetTest::countdownOf(*d->pane(0)), QStringLiteral("7:29"));
        QTRY_COMPARE(WidgetTest::countdownOf(*d->pane(1)), QStringLiteral("12:29"));
        QTRY_COMPARE(WidgetTest::countdownOf(*d->pane(2)), QStringLiteral("12:29"));
        QCOMPARE(WidgetTest::countdownOf(*d->pane(3)), QString());
        const QStringList titles{"FREI", "FREI", "FREI", "KEIN Training"};
        const QStringList next{"Gruppe A", "Gruppe C", "Gruppe E", ""};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(WidgetTest::labelText(*d->pane(i), "title"), titles.at(i));
            QCOMPARE(WidgetTest::labelText(*d->pane(i), "next"), next.at(i));
            QCOMPARE(WidgetTest::labelText(*d->pane(i), "clock"), QStringLiteral("10:12"));
        }
        WidgetTest::saveShot(w->grab().toImage(), QStringLiteral("zeitpult_lan"));
    }
};

QTEST_MAIN(TestZeitpult)
#include "tst_zeitpult.moc"
