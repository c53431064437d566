// The connect dialog claims the chosen address on the LAN (loopback in a
// network namespace of the test's own), refuses one another station holds,
// never claims area 0 because nothing was chosen, offers student mode only
// while an instructor station runs and sends the judge's name to it. The
// name question is answered through the prompt seam.

#include "ConnectDialog.h"
#include "LumoPrompt.h"
#include "ManualClock.h"
#include "ProtocolTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The instructor station's address: the probe answers as it so the student button appears, and the
// judge-name test's instructor transport claims it and receives every message sent to it.
const QuarnAddress kInstructor(Ausbilder, 0, 0);

// Looks up the dialog's controls by object name. findChild returns null for a control the dialog
// lacks, so jury and student stay null for kinds without them, as the display dialog at the end of
// studentButtonFollowsInstructor checks.
struct Widgets {
    explicit Widgets(ConnectDialog &d)
        : area(d.findChild<QComboBox *>("areaBox")), jury(d.findChild<QComboBox *>("juryBox")),
          ok(d.findChild<QPushButton *>("okButton")), cancel(d.findChild<QPushButton *>("cancelButton")),
          student(d.findChild<QToolButton *>("studentButton"))
    {}
    QComboBox *area;
    QComboBox *jury;
    QPushButton *ok;
    QPushButton *cancel;
    QToolButton *student;
};

} // namespace

class tst_connectdialog : public QObject {
    Q_OBJECT

private slots:
    // Registered so that signals carrying an AppLocation can be queued between threads.
    void initTestCase() { qRegisterMetaType<AppLocation>("AppLocation"); }
    // Runs after every test function, so a prompt handler that holds references to one test's
    // locals is never called once that test has returned.
    void cleanup() { LumoPrompt::setHandler({}); }

    // The choice becomes the address, and the other stations learn it.
    void claimsChosenAddress_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("areaEntry");
        QTest::addColumn<int>("juryEntry");
        QTest::addColumn<QuarnAddress>("expected");
        // Entries count from one: entry 1 gives area 2 and entry 2 gives area 3. Training times
        // has no area, so its entry becomes the number (1 gives 2). A juryEntry of -1 marks kinds
        // with no jury box.
        QTest::newRow("information module") << int(Punktblick) << 1 << -1 << QuarnAddress(Punktblick, 2, 0);
        QTest::newRow("display") << int(Anzeige) << 2 << -1 << QuarnAddress(Anzeige, 3, 0);
        QTest::newRow("training times: a number")
            << int(TrainingsZeiten) << 1 << -1 << QuarnAddress(TrainingsZeiten, 0, 2);
        QTest::newRow("judge terminal") << int(Jury) << 1 << 2 << QuarnAddress(Jury, 2, 3);
    }
    void claimsChosenAddress()
    {
        QFETCH(int, kind);
        QFETCH(int, areaEntry);
        QFETCH(int, juryEntry);
        QFETCH(QuarnAddress, expected);
        // The peer exists before the claim and shows that other stations learn it, which happens
        // only through the network.
        QuarnNetIo peer(0, 0, 0, protoOptions("peer"));
        QuarnNetIo io(0, 0, 0, protoOptions("station"));
        ConnectDialog dialog(nullptr, kind, &io);
        Widgets w(dialog);
        dialog.show();

        // Nothing held, nothing chosen: OK waits for every choice.
        QCOMPARE(w.area->currentIndex(), -1);
        QVERIFY(!w.ok->isEnabled());
        w.area->setCurrentIndex(areaEntry);
        // Only the judge terminal has a jury box; OK must stay disabled until it is chosen as
        // well.
        if (w.jury) {
            QCOMPARE(w.jury->currentIndex(), -1);
            QVERIFY(!w.ok->isEnabled());
            w.jury->setCurrentIndex(juryEntry);
        }
        QVERIFY(w.ok->isEnabled());
        w.ok->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(io.ownAddress(), expected);
        // The claim reaches the peer asynchronously, hence the wait of up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(peer.hasApp(expected), 5000);
    }

    // Without a choice neither OK nor a direct call claims anything;
    // Cancel then leaves the program without an address.
    void nothingChosenClaimsNothing()
    {
        QuarnNetIo io(0, 0, 0, protoOptions("station"));
        ConnectDialog dialog(nullptr, Punktblick, &io);
        Widgets w(dialog);
        dialog.show();
        // No ownAddrChanged after OK and after change() shows that neither attempted a claim, not
        // even one of address 0.
        QSignalSpy changed(&io, &QuarnNetIo::ownAddrChanged);
        w.ok->click();
        dialog.change();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(io.ownAddress(), QuarnAddress(0, 0, 0));
        QVERIFY(dialog.isVisible());

        w.cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(io.ownAddress(), QuarnAddress(0, 0, 0));
    }

    // Holding an address, the dialog shows it; Cancel and OK without a new
    // choice keep it and send nothing.
    void heldAddressKept_data()
    {
        QTest::addColumn<bool>("viaOk");
        QTest::newRow("cancel") << false;
        QTest::newRow("same choice again") << true;
    }
    void heldAddressKept()
    {
        QFETCH(bool, viaOk);
        // Built before the transport, so it hears everything the station sends, including a
        // SHUTDOWN that a new claim would send under the held address.
        NetProbe probe;
        QuarnNetIo io(0, 0, 0, protoOptions("station"));
        const QuarnAddress own(Punktblick, 2, 0);
        QVERIFY(io.setOwnAddress(own.kind, own.Flaeche, own.number));
        ConnectDialog dialog(nullptr, Punktblick, &io);
        Widgets w(dialog);
        dialog.show();
        // Area 2 is shown as entry 1, so OK is enabled without any further choice.
        QCOMPARE(w.area->currentIndex(), 1);
        QVERIFY(w.ok->isEnabled());
        QSignalSpy changed(&io, &QuarnNetIo::ownAddrChanged);
        // Counted after setOwnAddress, so only a SHUTDOWN caused by the click can change the count
        // checked below.
        const int shutdowns = probe.from(NetShutdown, own).size();

        (viaOk ? w.ok : w.cancel)->click();
        // Both rows expect Accepted: with an address held, Cancel accepts too.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(io.ownAddress(), own);
        QCOMPARE(changed.count(), 0);
        // A message sent afterwards arrives after anything the click sent.
        const QByteArray marker("\x05\x03\x00\x00\x00\x00\x00\x00\x00", 9);
        // A positive sequence means the send was taken. Once it is seen arriving, anything the
        // click sent has arrived as well, so the SHUTDOWN count below is final.
        const int sequence = io.sendUserData(marker.constData(), ulong(marker.size()), &kInstructor);
        QVERIFY(sequence > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!probe.from(NetData, own).isEmpty(), 5000);
        QCOMPARE(probe.from(NetShutdown, own).size(), shutdowns);
    }

    // An address another station holds is refused; the dialog stays open
    // with the choice, and another choice then goes through.
    void refusesHeldAddress()
    {
        // The other transport claims Punktblick area 2 first. io must list it before the dialog
        // opens, or the dialog has nothing to refuse.
        QuarnNetIo other(0, 0, 0, protoOptions("other"));
        QVERIFY(other.setOwnAddress(Punktblick, 2, 0));
        QuarnNetIo io(0, 0, 0, protoOptions("station"));
        QTRY_VERIFY_WITH_TIMEOUT(io.hasApp(QuarnAddress(Punktblick, 2, 0)), 5000);
        ConnectDialog dialog(nullptr, Punktblick, &io);
        Widgets w(dialog);
        dialog.show();
        QSignalSpy warnings(&io, &QuarnNetIo::Warning);

        w.area->setCurrentIndex(1);
        w.ok->click();
        QVERIFY(dialog.isVisible());
        // Zero: the dialog was neither accepted nor rejected.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(w.area->currentIndex(), 1);
        QCOMPARE(io.ownAddress(), QuarnAddress(0, 0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 1, 5000);
        // The warning names the holding station's host, the name its options were given.
        QVERIFY(warnings.first().first().toString().contains(QStringLiteral("other")));

        // Entry 2 is area 3, which nobody holds.
        w.area->setCurrentIndex(2);
        w.ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(io.ownAddress(), QuarnAddress(Punktblick, 3, 0));
    }

    // Student mode is offered only while an instructor station runs, and
    // starts unchecked at every change of the station table.
    void studentButtonFollowsInstructor()
    {
        // A manual clock lets checkAlive drop the instructor without waiting in real time.
        ManualClock clock;
        NetProbe probe;
        QuarnNetIo io(0, 0, 0, protoOptions("judge", &clock));
        ConnectDialog dialog(nullptr, Jury, &io);
        Widgets w(dialog);
        dialog.show();
        QVERIFY(w.student);
        QVERIFY(!w.student->isVisible());

        // A PONG under the instructor's address enters it in io's station table.
        probe.send(probe.pong(kInstructor));
        QTRY_VERIFY_WITH_TIMEOUT(w.student->isVisible(), 5000);
        QVERIFY(!w.student->isChecked());
        w.student->click();
        QVERIFY(w.student->isChecked());

        // Any new station changes the table; the button stays visible but is unchecked again.
        probe.send(probe.pong(QuarnAddress(Chief, 1, 0)));
        QTRY_VERIFY_WITH_TIMEOUT(io.hasApp(QuarnAddress(Chief, 1, 0)), 5000);
        QVERIFY(!w.student->isChecked());
        QVERIFY(w.student->isVisible());

        // Moving the clock past the silence limit makes checkAlive drop the instructor, which
        // hides the button.
        clock.advance(30);
        io.checkAlive();
        QVERIFY(!io.hasApp(kInstructor));
        QVERIFY(!w.student->isVisible());

        // Other kinds have no student mode.
        ConnectDialog display(nullptr, Anzeige, &io);
        QVERIFY(!Widgets(display).student);
        QVERIFY(!Widgets(display).jury);
    }

    // In student mode the judge's name goes to the instructor station. An
    // empty answer asks again; Cancel ends the question and sends nothing.
    void judgeNameToInstructor_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("name");
        QTest::newRow("a name") << QStringList{"Anna Berg"} << "Anna Berg";
        // Whitespace alone counts as empty and asks again: three questions for one name.
        QTest::newRow("empty answers first") << QStringList{"", "   ", "Anna"} << "Anna";
        QTest::newRow("cancel") << QStringList{"<cancel>"} << "";
        QTest::newRow("empty, then cancel") << QStringList{"", "<cancel>"} << "";
    }
    void judgeNameToInstructor()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, name);
        // The receiving instructor: its transport claims kInstructor and its protocol reports each
        // judge-name message.
        QuarnNetIo instructorIo(0, 0, 0, protoOptions("ausbilder"));
        QVERIFY(instructorIo.setOwnAddress(Ausbilder, 0, 0));
        QuarnProtocol instructor(&instructorIo);
        QList<QStringList> heard;
        connect(&instructor, &QuarnProtocol::KampfrichterReceived, this,
                [&](const QString &a, const QString &s, const QString &o, const QuarnAddress &from) {
                    // Entry 0 in both boxes gives area 1 and jury 1.
                    QCOMPARE(from, QuarnAddress(Jury, 1, 1));
                    heard << QStringList{a, s, o};
                });

        QuarnNetIo io(0, 0, 0, protoOptions("judge"));
        ConnectDialog dialog(nullptr, Jury, &io);
        Widgets w(dialog);
        dialog.show();
        // The button appears once io has heard the instructor transport's claim.
        QTRY_VERIFY_WITH_TIMEOUT(w.student->isVisible(), 5000);
        w.student->click();
        w.area->setCurrentIndex(0);
        w.jury->setCurrentIndex(0);

        int asked = 0;
        // The handler receives each modal question in place of the user; asked counts how often
        // one was put.
        LumoPrompt::setHandler([&](QDialog *d) {
            auto *input = qobject_cast<QInputDialog *>(d);
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QStringLiteral("Kampfrichter Name"));
            QCOMPARE(input->labelText(), QStringLiteral("Bitte geben Sie ihren Namen ein."));
            QVERIFY(input->textValue().isEmpty());
            // Asked once too often: a name ends the question, the count tells.
            const QString answer = answers.value(asked++, QStringLiteral("Zu oft gefragt"));
            if (answer == QLatin1String("<cancel>")) {
                input->reject();
            } else {
                input->setTextValue(answer);
                input->accept();
            }
        });
        w.ok->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(io.ownAddress(), QuarnAddress(Jury, 1, 1));
        QVERIFY(io.studentMode());
        // For example, "empty, then cancel" must ask exactly twice; a further question would take
        // the fallback name and fail this count.
        QCOMPARE(asked, answers.size());
        // A marker sent afterwards: everything the dialog sent is in before it.
        QuarnProtocol judge(&io);
        // A marker sent through the same transport arrives after everything the dialog sent, so
        // once it is heard, the list is complete.
        QVERIFY(judge.sendKampfrichter("Marker", "Marker", "Marker", &kInstructor) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty() && heard.last().first() == QLatin1String("Marker"), 5000);
        QList<QStringList> expected;
        if (!name.isEmpty())
            expected << QStringList{name, name, name};
        expected << QStringList{"Marker", "Marker", "Marker"};
        QCOMPARE(heard, expected);
    }

    // Each row gives the kind, the instruction text the dialog must show and the screenshot's file
    // name.
    void looks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("file");
        QTest::newRow("judge") << int(Jury) << QString::fromUtf8("Wählen Sie bitte Fahrfläche und Kampfgericht aus.")
                               << "connectdialog_jury.png";
        QTest::newRow("training times") << int(TrainingsZeiten)
                                        << QString::fromUtf8("Wählen Sie bitte eine eindeutige Kennziffer aus.")
                                        << "connectdialog_training.png";
        QTest::newRow("display") << int(Anzeige) << QString::fromUtf8("Wählen Sie bitte die Fahrfläche aus.")
                                 << "connectdialog_display.png";
    }
    // Checks the labels, the preselected entries and the default button for each kind, then saves
    // a screenshot.
    void looks()
    {
        QFETCH(int, kind);
        QFETCH(QString, info);
        QFETCH(QString, file);
        NetProbe probe;
        QuarnNetIo io(0, 0, 0, protoOptions("station"));
        // Area 2 and jury 3 should show as entries 1 and 2. Training times holds number 0, which
        // is no entry, so its box shows -1.
        QVERIFY(io.setOwnAddress(kind, kind == TrainingsZeiten ? 0 : 2, kind == Jury ? 3 : 0));
        ConnectDialog dialog(nullptr, kind, &io);
        Widgets w(dialog);
        // The instructor's PONG makes the student button appear for the judge, so it is visible in
        // the screenshot.
        probe.send(probe.pong(kInstructor));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (w.student)
            QTRY_VERIFY_WITH_TIMEOUT(w.student->isVisible(), 5000);

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quarn-Qt Connection-Dialog"));
        QStringList texts;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(info), qPrintable(texts.join(" | ")));
        QVERIFY(texts.contains(kind == Anzeige || kind == Jury ? QString::fromUtf8("Fahrfläche:")
                                                               : QStringLiteral("Kennziffer:")));
        // Exactly one label contains the word, and none contains it followed by a full stop.
        QVERIFY(texts.filter(QStringLiteral("Verbinden")).size() == 1);
        QVERIFY(!texts.filter(QStringLiteral("Verbinden.")).size());
        QCOMPARE(w.area->currentIndex(), kind == TrainingsZeiten ? -1 : 1);
        if (w.jury)
            QCOMPARE(w.jury->currentIndex(), 2);
        QVERIFY(w.ok->isDefault());

        // Saved in the working directory; the path is logged so it can be found after the run.
        const QString shot = QDir::current().absoluteFilePath(file);
        QVERIFY(dialog.grab().save(shot));
        qInfo("screenshot: %s", qPrintable(shot));
    }
};

QTEST_MAIN(tst_connectdialog)
#include "tst_connectdialog.moc"
