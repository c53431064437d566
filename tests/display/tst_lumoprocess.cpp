// The pause program: how the set-up dialog builds the argument list, working
// directory and environment, how the runner starts the program, asks it to
// end and kills it when it will not, that the end is reported once per run,
// and the dialog's test run and its questions.

#include <QtTest>

// The frame tests' scripted answers to modal questions; needs QtTest first.
#include "ShotSupport.h"
#include "../frame/promptscript.h"

#include "FakeDesktop.h"
#include "LumoProcess.h"
#include "LumoProcessConfig.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace {

// Prefixes the shell header and writes the file through writeExecutable under dir. The returned
// string is what the tests use as the program path.
QString writeScript(const QString &dir, const QString &name, const QByteArray &body)
{
    return writeExecutable(dir + QLatin1Char('/') + name, "#!/bin/sh\n" + body);
}

// A missing log gives an empty list, so QTRY polls made before the child writes stay false instead
// of failing. Empty lines are dropped.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What the user does with "Browse..." beside the program box.
void chooseProgram(LumoProcessConfig &dialog, const QString &program)
{
    // The program goes in as both the text and the item data at index 0 and is made current. This
    // also makes the dialog fill in the parameters known for it.
    dialog.programBox()->insertItem(0, program, program);
    dialog.programBox()->setCurrentIndex(0);
}

// A child that logs its arguments, directory and PATH, notes a TERM and goes
// on regardless.
const QByteArray stubborn = "log=\"$QUARN_CHILD_LOG\"\n"
                            "{ echo \"started $$\"; for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done;\n"
                            "  echo \"pwd:$(pwd)\"; echo \"path:$PATH\"; } >> \"$log\"\n"
                            "trap 'echo TERM >> \"$log\"' TERM\n"
                            "echo ready >> \"$log\"\n"
                            "while :; do sleep 1 & wait $!; done\n";

} // namespace

class TestLumoProcess : public QObject {
    Q_OBJECT

private:
    // Holds every script and the child log for the whole test case, and is removed with the test
    // object.
    QTemporaryDir m_dir;
    QString m_childLog;
    // Keeps the real desktop tools out of the dialog's lookups.
    std::unique_ptr<FakeDesktop> m_desktop;

private slots:
    // The log path goes into the environment once, so every child started by any runner inherits
    // QUARN_CHILD_LOG.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_childLog = m_dir.path() + QStringLiteral("/child.log");
        qputenv("QUARN_CHILD_LOG", QFile::encodeName(m_childLog));
        m_desktop = std::make_unique<FakeDesktop>();
    }

    void cleanupTestCase() { m_desktop.reset(); }

    // Removed before each test function, so lines such as "ready" or "started" come only from that
    // test's child.
    void init() { QFile::remove(m_childLog); }

    void knownParameters_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("parameters");

        // Matching ignores case, so "VLC" counts as vlc.
        QTest::newRow("vlc in any case") << "/usr/bin/VLC"
                                         << "--fullscreen --no-audio --loop %DATEN%";
        // The path contains both libreoffice and vlc, and vlc's parameters win, so vlc is tested
        // first.
        QTest::newRow("vlc before office") << "/opt/libreoffice-vlc/run"
                                           << "--fullscreen --no-audio --loop %DATEN%";
        QTest::newRow("office") << "/usr/bin/libreoffice"
                                << "-norestore -view -show %DATEN%";
        // An unknown program gets only the placeholder.
        QTest::newRow("unknown") << "/usr/bin/mpv"
                                 << "%DATEN%";
    }

    void knownParameters()
    {
        QFETCH(QString, program);
        QFETCH(QString, parameters);
        QCOMPARE(LumoProcessConfig::knownParameters(program), parameters);
    }

    void arguments_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("parameters"); // null: what the dialog filled in
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("workDir"); // empty: inherited, PATH unchanged

        const QString clip = QStringLiteral("/home/u/clip.mp4");
        // The dialog fills in vlc's known parameters. The working directory is the program's
        // directory with a trailing slash.
        QTest::newRow("vlc with its known parameters")
            << "/usr/bin/vlc" << QString() << clip << QStringList{"--fullscreen", "--no-audio", "--loop", clip}
            << "/usr/bin/";
        // A bare name has no directory, so the working directory is inherited and PATH stays as it
        // is.
        QTest::newRow("a bare program name")
            << "totem" << QString() << clip << QStringList{"--fullscreen", "--mute", "--play", clip} << "";
        // Runs of blanks separate arguments and outer blanks vanish. Without a placeholder, the
        // file is appended last.
        QTest::newRow("no placeholder: the file goes last")
            << "/opt/show/show"
            << "  -a   -b " << clip << QStringList{"-a", "-b", clip} << "/opt/show/";
        // The placeholder is replaced inside a word, which stays one argument.
        QTest::newRow("the placeholder inside a word")
            << "/opt/show/show"
            << "--input=%DATEN% --x" << clip << QStringList{"--input=" + clip, "--x"} << "/opt/show/";
        QTest::newRow("the placeholder twice")
            << "/opt/show/show"
            << "%DATEN% --also=%DATEN%" << clip << QStringList{clip, "--also=" + clip} << "/opt/show/";
        // Lower case is no placeholder: "%daten%" passes as written and, since none was found, the
        // file still goes last.
        QTest::newRow("the placeholder is case-sensitive")
            << "/opt/show/show"
            << "%daten%" << clip << QStringList{"%daten%", clip} << "/opt/show/";
        // Without a file, an argument that was only the placeholder disappears rather than
        // becoming empty.
        QTest::newRow("no data file: the placeholder alone gives no argument")
            << "/opt/show/show"
            << "--loop %DATEN%" << QString() << QStringList{"--loop"} << "/opt/show/";
        QTest::newRow("no data file and no placeholder: nothing appended")
            << "/opt/show/show"
            << "-x" << QString() << QStringList{"-x"} << "/opt/show/";
        // Relative paths are resolved against the current directory: "bin/tool" gives "<cwd>/bin/"
        // as working directory, and "clip.mp4" becomes "<cwd>/clip.mp4".
        QTest::newRow("relative paths are made absolute")
            << "bin/tool"
            << "-f"
            << "clip.mp4" << QStringList{"-f", QDir::current().absoluteFilePath("clip.mp4")}
            << QDir::current().absoluteFilePath("bin") + "/";
    }

    void arguments()
    {
        QFETCH(QString, program);
        QFETCH(QString, parameters);
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, workDir);

        LumoProcess runner(nullptr);
        LumoProcessConfig dialog(&runner, nullptr);
        dialog.fileEdit()->setText(file);
        chooseProgram(dialog, program);
        // A null parameters column keeps the text the dialog filled in for the program.
        if (!parameters.isNull())
            dialog.paramEdit()->setText(parameters);
        // apply copies the dialog's settings into the runner, which the checks below read.
        dialog.apply();

        QCOMPARE(runner.program(), program);
        QCOMPARE(runner.arguments(), arguments);
        QCOMPARE(runner.workingDirectory(), workDir);
        const QString systemPath = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
        // A working directory is appended to PATH after a colon: a system PATH "/usr/bin" and the
        // directory "/opt/show/" give "/usr/bin:/opt/show/".
        QCOMPARE(runner.environment().value(QStringLiteral("PATH")),
                 workDir.isEmpty() ? systemPath : systemPath + QLatin1Char(':') + workDir);
    }

    void offersFromTheLookup()
    {
        QTemporaryDir data;
        const QString clip = data.path() + QStringLiteral("/clip.mp4");
        // An empty file is enough, since its types come from the fake desktop's answers.
        QFile(clip).open(QIODevice::WriteOnly);
        m_desktop->setTypes({"video/mp4"}, {});
        // Only /usr/bin/vlc is taken from this entry. Its own Exec arguments are dropped in favour
        // of vlc's known parameters, as the check below shows.
        m_desktop->addEntry(FakeDesktop::Home, QStringLiteral("vlc.desktop"),
                            "[Desktop Entry]\nName=VLC media player\nExec=/usr/bin/vlc --started-from-file %U\n"
                            "MimeType=video/mp4;\n");
        // The bash -c entry is not offered, so exactly one offer is expected.
        m_desktop->addEntry(FakeDesktop::Home, QStringLiteral("wrapped.desktop"),
                            "[Desktop Entry]\nName=Wrapped\nExec=bash -c \"vlc %f\"\nMimeType=video/mp4;\n");

        LumoProcess runner(nullptr);
        LumoProcessConfig dialog(&runner, nullptr);
        chooseProgram(dialog, QStringLiteral("/opt/old/choice"));
        dialog.fileEdit()->setText(clip);
        // Both conditions are awaited. The box already holds one item, the old choice, before the
        // lookup ends, so the count alone could pass too early.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.programBox()->count() == 1 && !dialog.lookupRunning(), true, 20000);
        // An offer reads as the entry's name followed by the program's file name in parentheses.
        QCOMPARE(dialog.programBox()->itemText(0), QStringLiteral("VLC media player (vlc)"));
        QCOMPARE(dialog.programBox()->itemData(0).toString(), QStringLiteral("/usr/bin/vlc"));
        QCOMPARE(dialog.paramEdit()->text(), QStringLiteral("--fullscreen --no-audio --loop %DATEN%"));
        // Taking an offer as the program resets the test state.
        QCOMPARE(dialog.testState(), int(LumoProcessConfig::Untested));
    }

    void dialogLooks()
    {
        LumoProcess runner(nullptr);
        LumoProcessConfig dialog(&runner, nullptr);
        dialog.fileEdit()->setText(QStringLiteral("/home/u/Pause/clip.mp4"));
        chooseProgram(dialog, QStringLiteral("/usr/bin/vlc"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString shot = QDir::current().absoluteFilePath(QStringLiteral("lumoprocessconfig.png"));
        QVERIFY(ShotTest::saveShot(&dialog, shot));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quarn Qt - PocessSetup"));
        // Both buttons were made the default in turn; the help button stays it.
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        QStringList defaults;
        for (QPushButton *b : buttons) {
            if (b->isDefault())
                defaults << b->text();
        }
        // Of all push buttons, only Help is the default one at the end.
        QCOMPARE(defaults, QStringList{"Help"});
        QCOMPARE(dialog.paramEdit()->text(), QStringLiteral("--fullscreen --no-audio --loop %DATEN%"));
    }

    void termThenKill()
    {
        // A program directory with a blank and an umlaut in its name.
        const QString programDir = m_dir.path() + QString::fromUtf8("/Pausen Programm ü");
        // A blank and a ü in the directory check that the working directory and PATH carry it
        // unaltered.
        const QString program = writeScript(programDir, QStringLiteral("stubborn"), stubborn);
        LumoProcess runner(nullptr);
        {
            LumoProcessConfig dialog(&runner, nullptr);
            // The blank, umlaut and "$(x)" in the file name must reach the child as one unchanged
            // argument.
            dialog.fileEdit()->setText(QStringLiteral("/data/Bühne $(x).mp4"));
            chooseProgram(dialog, program);
            dialog.paramEdit()->setText(QStringLiteral("--title=Pause %DATEN%"));
            // The dialog is destroyed at the end of the block; the runner keeps what apply gave
            // it.
            dialog.apply();
        }
        // The child ignores TERM, so it only ends by the kill 1.5 s after stop.
        runner.setKillDelay(1500);
        QSignalSpy finished(&runner, &LumoProcess::finished);

        QVERIFY(runner.start());
        QTRY_VERIFY_WITH_TIMEOUT(readLines(m_childLog).contains("ready"), 20000);
        const QStringList log = readLines(m_childLog);
        // "--title=Pause %DATEN%" splits at the blank into two arguments; the second, the bare
        // placeholder, becomes the whole file name.
        QCOMPARE(log.filter(QStringLiteral("arg:")),
                 (QStringList{"arg:--title=Pause", QString::fromUtf8("arg:/data/Bühne $(x).mp4")}));
        QCOMPARE(log.filter(QStringLiteral("pwd:")), QStringList{"pwd:" + programDir});
        const QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
        // PATH gains a ':' and the program's directory with its trailing slash.
        QCOMPARE(log.filter(QStringLiteral("path:")), QStringList{"path:" + path + ":" + programDir + "/"});

        QElapsedTimer sinceStop;
        sinceStop.start();
        runner.stop();
        QTRY_VERIFY_WITH_TIMEOUT(readLines(m_childLog).contains("TERM"), 20000);
        QVERIFY(finished.wait(20000));
        // The kill came no sooner than the delay set above.
        QVERIFY(sinceStop.elapsed() >= 1500);
        // A killed process ends as CrashExit.
        QCOMPARE(runner.exitStatus(), QProcess::CrashExit);
        // The kill is one end: reported once, though the process reports a
        // crash and an end.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!runner.isRunning());
        // -1 means no kill is pending.
        QCOMPARE(runner.killRemainingMs(), -1);
    }

    void killIsNotPutOff()
    {
        const QString program =
            writeScript(m_dir.path() + QStringLiteral("/bin2"), QStringLiteral("stubborn"), stubborn);
        auto runner = std::make_unique<LumoProcess>(nullptr);
        runner->setCommand(program, QStringList());
        // A 15 s delay keeps the kill from firing while the test watches the countdown.
        runner->setKillDelay(15000);
        QVERIFY(runner->start());
        QTRY_VERIFY_WITH_TIMEOUT(readLines(m_childLog).contains("ready"), 20000);
        // "started <pid>" is the child's first log line; mid(8) skips "started ", which is eight
        // characters.
        const qint64 pid = readLines(m_childLog).filter("started ").value(0).mid(8).toLongLong();
        QVERIFY(pid > 0);

        // A second request to end does not start the wait again.
        runner->stop();
        const int first = runner->killRemainingMs();
        QVERIFY(first > 0);
        QTRY_VERIFY_WITH_TIMEOUT(runner->killRemainingMs() < first - 50, 20000);
        runner->stop();
        // After the second stop the remaining time is still below the first reading minus 50 ms,
        // so the wait was not restarted.
        QVERIFY(runner->killRemainingMs() < first - 50);

        // A start while it runs keeps the program and cancels the kill.
        QVERIFY(runner->start());
        QCOMPARE(runner->killRemainingMs(), -1);
        // The start on a running program made no second child: there is still one "started" line.
        QCOMPARE(readLines(m_childLog).filter("started ").size(), 1);

        // The program ends with the runner.
        QVERIFY(!processGone(pid));
        runner.reset();
        // Checked without waiting, so destroying the runner ends its program before the destructor
        // returns.
        QVERIFY(processGone(pid));
    }

    void finishedOnce_data()
    {
        QTest::addColumn<QByteArray>("body"); // empty: no such program
        QTest::addColumn<bool>("crashed");

        QTest::newRow("ends by itself") << QByteArray("exit 3\n") << false;
        QTest::newRow("crashes") << QByteArray("kill -KILL $$\n") << true;
        QTest::newRow("cannot be started") << QByteArray() << false;
    }

    void finishedOnce()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, crashed);

        LumoProcess runner(nullptr);
        runner.setCommand(body.isEmpty() ? m_dir.path() + QStringLiteral("/no-such-program")
                                         : writeScript(m_dir.path(), QStringLiteral("once"), body),
                          QStringList());
        QSignalSpy finished(&runner, &LumoProcess::finished);
        // The result of start is not checked, because for the missing program it fails.
        runner.start();
        // For a program that cannot start, finished may already have come during start, so the
        // count is checked before waiting.
        QVERIFY(finished.size() == 1 || finished.wait(20000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!runner.isRunning());
        // Exit status is checked only when a program ran: "exit 3" is a normal exit, a KILL sent
        // to itself a crash.
        if (!body.isEmpty())
            QCOMPARE(runner.exitStatus(), crashed ? QProcess::CrashExit : QProcess::NormalExit);

        // The next run reports its own end again.
        runner.start();
        QVERIFY(finished.size() == 2 || finished.wait(20000));
        // The second run of the same runner reports its own end: two in all, neither one nor
        // three.
        QCOMPARE(finished.size(), 2);
    }

    void outputIsBounded()
    {
        // 400 KB on each channel, the newest last.
        const QString program = writeScript(m_dir.path(), QStringLiteral("chatty"),
                                            "head -c 400000 /dev/zero | tr '\\000' o\n"
                                            "head -c 400000 /dev/zero | tr '\\000' e >&2\n"
                                            "echo LAST-OUT\necho LAST-ERR >&2\n");
        LumoProcess runner(nullptr);
        runner.setCommand(program, QStringList());
        QSignalSpy finished(&runner, &LumoProcess::finished);
        QVERIFY(runner.start());
        QVERIFY(finished.wait(30000));
        // Both channels must keep something, and at most MaxOutput characters across all their
        // chunks.
        for (const QStringList &chunks : {runner.outputChunks(), runner.errorChunks()}) {
            QVERIFY(!chunks.isEmpty());
            QVERIFY(chunks.join(QString()).size() <= LumoProcess::MaxOutput);
        }
        // The newest output is what stays: each channel still ends with its last line after the
        // 400 KB before it.
        QVERIFY(runner.outputChunks().join(QString()).trimmed().endsWith(QStringLiteral("LAST-OUT")));
        QVERIFY(runner.errorChunks().join(QString()).trimmed().endsWith(QStringLiteral("LAST-ERR")));
    }

    void testRunEndsEarly()
    {
        const QString program =
            writeScript(m_dir.path(), QStringLiteral("early"), "echo 'hello <b>world'\necho oops >&2\nexit 1\n");
        LumoProcess runner(nullptr);
        LumoProcessConfig dialog(&runner, nullptr);
        chooseProgram(dialog, program);

        // One OK is scripted for the single message box the failed run shows.
        PromptScript prompts;
        prompts.then(PromptScript::ok());
        dialog.test();
        // The test button is disabled while the program runs.
        QVERIFY(!dialog.testButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(prompts.done(), 20000);

        QCOMPARE(prompts.seen.size(), 1);
        const PromptScript::Seen &box = prompts.seen.first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Quarn Qt - PocessSetup"));
        QVERIFY2(box.text.startsWith(
                     QStringLiteral("Das Program: <b>'%1'</b> hat sich unerwartet beendet!<br>").arg(program)),
                 qPrintable(box.text));
        // Program output is shown HTML-escaped, so "<b>" in it appears as "&lt;b&gt;" and formats
        // nothing.
        QVERIFY2(box.text.contains(QStringLiteral("<br><b>Meldungen:<b><br>hello &lt;b&gt;world")),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("<br><b>Fehlermeldungen:<b><br>oops")), qPrintable(box.text));
        QCOMPARE(dialog.testState(), int(LumoProcessConfig::TestFailed));
        // Once the run has ended, the button is enabled again and shows "Test".
        QVERIFY(dialog.testButton()->isEnabled());
        QCOMPARE(dialog.testButton()->text(), QStringLiteral("Test"));
    }

    void testRunCountdown_data()
    {
        QTest::addColumn<bool>("endedWell");
        QTest::newRow("the user saw it end") << true;
        QTest::newRow("it did not end") << false;
    }

    void testRunCountdown()
    {
        QFETCH(bool, endedWell);

        // Runs until it is asked to end.
        const QString program = writeScript(
            m_dir.path(), QStringLiteral("polite"),
            "trap 'exit 0' TERM\necho ready >> \"$QUARN_CHILD_LOG\"\nwhile :; do sleep 1 & wait $!; done\n");
        LumoProcess runner(nullptr);
        LumoProcessConfig dialog(&runner, nullptr);
        chooseProgram(dialog, program);
        QSignalSpy runnerFinished(&runner, &LumoProcess::finished);

        PromptScript prompts;
        // A Yes or No answers the question at the end of the countdown; No is followed by a note
        // that needs an OK.
        prompts.then(PromptScript::click(endedWell ? QMessageBox::Yes : QMessageBox::No));
        if (!endedWell)
            prompts.then(PromptScript::ok());
        dialog.test();
        QTRY_VERIFY_WITH_TIMEOUT(readLines(m_childLog).contains("ready"), 20000);

        // The countdown's seconds, driven by hand.
        for (int left = LumoProcessConfig::TestSeconds - 1; left > 0; --left) {
            // Each poll counts one second. With TestSeconds at N, the first N−1 polls show N−1
            // down to 1 sec and ask nothing.
            dialog.poll();
            QCOMPARE(dialog.testButton()->text(), QStringLiteral("%1 sec").arg(left));
            QVERIFY(prompts.seen.isEmpty());
        }
        // The N-th poll asks whether the program ended.
        dialog.poll();
        QVERIFY(prompts.done());
        QCOMPARE(prompts.seen.first().text, QStringLiteral("Wurde das Program jetzt erfolgreich beendet?"));
        QCOMPARE(prompts.seen.first().defaultButton, QStringLiteral("&Yes"));
        if (!endedWell)
            QCOMPARE(prompts.seen.at(1).text, QStringLiteral("<b>Beenden Sie das Program bitte manuell!</b>"));
        // The answer alone decides the state: Yes gives TestPassed, No gives TestFailed.
        QCOMPARE(dialog.testState(), int(endedWell ? LumoProcessConfig::TestPassed : LumoProcessConfig::TestFailed));

        // The program's own end afterwards asks nothing more.
        QVERIFY(runnerFinished.size() == 1 || runnerFinished.wait(20000));
        // The program exits on TERM, and its end after the test brings up no further box.
        QCOMPARE(prompts.unexpected, 0);
    }

    void useAsksUnlessTested()
    {
        LumoProcess runner(nullptr);
        LumoProcessConfig dialog(&runner, nullptr);
        chooseProgram(dialog, QStringLiteral("/usr/bin/eog"));
        QSignalSpy accepted(&dialog, &QDialog::accepted);

        // Untested: the question defaults to No; No keeps the dialog open.
        PromptScript prompts;
        prompts.then(PromptScript::click(QMessageBox::No));
        // With no test run, ok asks first. No keeps the dialog open and the runner without a
        // program.
        dialog.ok();
        QCOMPARE(prompts.seen.first().text,
                 QStringLiteral("Wollen Sie das Program wirklich in der Pause starten, obwohl <b>Sie es nicht "
                                "getestet haben</b>?"));
        QCOMPARE(prompts.seen.first().defaultButton, QStringLiteral("&No"));
        QCOMPARE(accepted.size(), 0);
        QVERIFY(runner.program().isEmpty());

        // Edited after a passed test: asked again; Yes takes the settings.
        prompts.then(PromptScript::click(QMessageBox::Yes));
        // Two answers are queued: Yes to the untested question on the next ok, and Yes to the
        // question after the edit.
        prompts.then(PromptScript::click(QMessageBox::Yes));
        dialog.ok();
        // Confirming use sets the state to TestPassed, so the edit that follows counts as a change
        // after a test.
        QCOMPARE(dialog.testState(), int(LumoProcessConfig::TestPassed));
        dialog.paramEdit()->setText(QStringLiteral("--slide-show %DATEN%"));
        QCOMPARE(dialog.testState(), int(LumoProcessConfig::ChangedAfterTest));
        dialog.ok();
        QVERIFY(prompts.done());
        QCOMPARE(prompts.seen.last().text,
                 QStringLiteral("Wollen Sie das Program wirklich in der Pause starten, obwohl <b>Sie Parameter "
                                "ge&auml;ndert haben</b>?"));
        QCOMPARE(accepted.size(), 2);
        QCOMPARE(runner.program(), QStringLiteral("/usr/bin/eog"));
        // No file is set, so "%DATEN%" gives no argument and only --slide-show remains.
        QCOMPARE(runner.arguments(), QStringList{"--slide-show"});

        // Another program: untested again.
        chooseProgram(dialog, QStringLiteral("/usr/bin/vlc"));
        // A different program resets the state to Untested.
        QCOMPARE(dialog.testState(), int(LumoProcessConfig::Untested));
    }

    void configureKeepsTheDialog()
    {
        QWidget owner;
        LumoProcess runner(&owner);
        PromptScript prompts;
        // This function works the dialog that configure opens: it chooses a program and presses
        // ok. The next Yes answers the untested question.
        prompts.then([](QDialog *d) {
            auto *config = qobject_cast<LumoProcessConfig *>(d);
            QVERIFY(config);
            chooseProgram(*config, QStringLiteral("/usr/bin/ristretto"));
            config->ok();
        });
        prompts.then(PromptScript::click(QMessageBox::Yes));
        QVERIFY(runner.configure());
        QCOMPARE(runner.program(), QStringLiteral("/usr/bin/ristretto"));
        // ristretto's known parameters, without the placeholder since no file is set.
        QCOMPARE(runner.arguments(), (QStringList{"--fullscreen", "--slideshow"}));
        LumoProcessConfig *first = runner.config();
        // The runner keeps the dialog it made, parented to the runner's owner widget.
        QCOMPARE(first->parentWidget(), &owner);

        // Cancelled the second time; the same dialog, the settings kept.
        prompts.then([](QDialog *d) { d->reject(); });
        QVERIFY(!runner.configure());
        // The same dialog is used again, and the cancel leaves the runner's settings as they were.
        QCOMPARE(runner.config(), first);
        QCOMPARE(runner.program(), QStringLiteral("/usr/bin/ristretto"));
        QVERIFY(prompts.done());
    }
};

// QTEST_MAIN starts a full application, which the dialogs shown and the message boxes answered
// here need.
QTEST_MAIN(TestLumoProcess)
#include "tst_lumoprocess.moc"
