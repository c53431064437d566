// The lookup of the desktop applications that open a file: which tools run
// with which arguments (never through a shell), how their answers and the
// application entry files are read, the order of the offers, and that the
// lookup leaves the event loop running.

#include "DesktopLookup.h"
#include "FakeDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Builds the text of a minimal application entry: one [Desktop Entry] group with name, command
// line and type list, the list closed by a semicolon. For ("Alpha", "alpha %U", "video/mp4") the
// last line reads "MimeType=video/mp4;". The text is UTF-8 encoded, so non-ASCII names survive.
QByteArray entryText(const QString &name, const QString &exec, const QString &types)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nMimeType=%3;\n")
        .arg(name, exec, types)
        .toUtf8();
}

// Keeps only the program of each entry, in order, so a whole offer list is compared in one
// QCOMPARE, including its order and any repeat.
QStringList programsOf(const QList<DesktopEntry> &entries)
{
    QStringList programs;
    for (const DesktopEntry &e : entries)
        programs << e.program;
    return programs;
}

} // namespace

class TestDesktopLookup : public QObject {
    Q_OBJECT

private slots:
    // The timeout is set through a static DesktopTools call, so a shortened value would outlive
    // the test that set it. Resetting it to CommandTimeoutMs after every test function keeps the
    // later ones on the default.
    void cleanup() { DesktopTools::setCommandTimeout(DesktopTools::CommandTimeoutMs); }

    // Each row is a shell script body for the tool, the arguments runCommand passes to it, and the
    // lines it must return.
    void runCommandOutput_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");

        // The script writes three lines with an empty one in the middle; only "a" and "b" come
        // back.
        QTest::newRow("lines, empty ones dropped")
            << QByteArray("printf 'a\\n\\nb\\n'\n") << QStringList() << QStringList{"a", "b"};
        // printf's \000 puts a zero byte right after "two". Everything from there on, "three"
        // included, is left out.
        QTest::newRow("up to the first zero byte")
            << QByteArray("printf 'one\\ntwo\\000three\\n'\n") << QStringList() << QStringList{"one", "two"};
        // Octal 344 is the single byte 0xE4. Read as Latin-1 it becomes the one character U+00E4,
        // where UTF-8 decoding would see an incomplete sequence.
        QTest::newRow("Latin-1, byte for byte")
            << QByteArray("printf '\\344\\n'\n") << QStringList() << QStringList{QString(QChar(0xE4))};
        // The arguments reach the program as they are: no shell expands them.
        const QStringList odd{"$(touch pwned)", "a b", "*", "`id`;", "", "-e"};
        // The script prints every argument it receives in brackets, one per line, so six lines
        // prove six arguments. The empty one shows as "[]", "a b" is not split, "*" is not globbed
        // and the command substitution is not run.
        QTest::newRow("arguments unexpanded")
            << QByteArray("for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n") << odd
            << QStringList{"[$(touch pwned)]", "[a b]", "[*]", "[`id`;]", "[]", "[-e]"};
        // exec swaps the shell for sleep, which keeps the output open for a minute. With the 500
        // ms timeout set below, the row expects the line written before the hang rather than an
        // empty result.
        QTest::newRow("a program that hangs: what it wrote counts")
            << QByteArray("printf 'partial\\n'\nexec sleep 60\n") << QStringList() << QStringList{"partial"};
    }

    void runCommandOutput()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);

        FakeDesktop desktop;
        // The tool is registered under a name and then run by that name; the "#!/bin/sh" header
        // makes the body run as a script.
        desktop.script(QStringLiteral("quarn-tool"), "#!/bin/sh\n" + body);
        DesktopTools::setCommandTimeout(500);
        // Taken before the call, so the check below looks in the directory where a shell running
        // "$(touch pwned)" would have created its file.
        const QString before = QDir::currentPath();
        QCOMPARE(runCommand(QStringLiteral("quarn-tool"), arguments), lines);
        QVERIFY(!QFileInfo::exists(before + QStringLiteral("/pwned")));
    }

    // Covers the two limits of runCommand: a program that cannot be found gives an empty list, and
    // endless output is cut and its writer ended.
    void runCommandLimits()
    {
        FakeDesktop desktop;
        // Not there at all.
        QCOMPARE(runCommand(QStringLiteral("quarn-no-such-tool"), {QStringLiteral("x")}), QStringList());

        // A flood of output is cut at the limit and the tool ended.
        desktop.script(QStringLiteral("quarn-flood"), "#!/bin/sh\necho $$ > \"$QUARN_FAKE_ROOT/flood\"\nexec yes "
                                                      "quarn\n");
        // The flood script first writes its own PID to "flood" under the fake root, then execs
        // yes, which keeps that PID. The 1.5 s timeout bounds the run.
        DesktopTools::setCommandTimeout(1500);
        const QStringList lines = runCommand(QStringLiteral("quarn-flood"), QStringList());
        QVERIFY(!lines.isEmpty());
        // yes writes no empty lines, so joining with '\n' puts back exactly the separators the
        // split removed. The check therefore bounds the kept text against MaxCommandOutput.
        QVERIFY(lines.join('\n').size() <= DesktopTools::MaxCommandOutput);
        // The cut keeps the start of the stream, so the first line is a whole "quarn".
        QCOMPARE(lines.first(), QStringLiteral("quarn"));
        QFile pidFile(desktop.root + QStringLiteral("/flood"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        // Because of the exec, the stored PID is that of yes itself. This checks, without waiting,
        // that the writing program and not only its shell has ended once runCommand returned.
        QVERIFY(processGone(pidFile.readAll().trimmed().toLongLong()));
    }

    // Each row gives the answers of xdg-mime and of mimetype, and the merged list mimeTypesOfFile
    // must return. xdg-mime's types come first, each type appears once at its first place, and
    // application/octet-stream is left out.
    void mimeTypes_data()
    {
        QTest::addColumn<QStringList>("xdgMime");
        QTest::addColumn<QStringList>("mimetype");
        QTest::addColumn<QStringList>("types");

        // video/mp4 comes from both tools but is listed once, where xdg-mime put it.
        QTest::newRow("both tools, duplicates once")
            << QStringList{"video/mp4"} << QStringList{"video/mp4", "video/x-extra", "application/x-quarn"}
            << QStringList{"video/mp4", "video/x-extra", "application/x-quarn"};
        QTest::newRow("octet-stream does not count")
            << QStringList{"text/plain"} << QStringList{"application/octet-stream"} << QStringList{"text/plain"};
        QTest::newRow("no tool knows the file") << QStringList() << QStringList() << QStringList();
    }

    void mimeTypes()
    {
        QFETCH(QStringList, xdgMime);
        QFETCH(QStringList, mimetype);
        QFETCH(QStringList, types);

        FakeDesktop desktop;
        desktop.setTypes(xdgMime, mimetype);
        QTemporaryDir data;
        // The file is never created; its types come from the answers set just above, not from its
        // content.
        const QString file = data.path() + QStringLiteral("/clip.mp4");
        QCOMPARE(mimeTypesOfFile(file), types);
        // calls records each run of a tool as its arguments joined by tabs. This expects exactly
        // one xdg-mime run, with the three arguments query, filetype and the path.
        QCOMPARE(desktop.calls(QStringLiteral("xdg-mime")), QStringList{"query\tfiletype\t" + file});
        QCOMPARE(desktop.calls(QStringLiteral("mimetype")), QStringList{"-a\t" + file});
    }

    // Each row is the raw content of an entry file and the name, program and icon readDesktopEntry
    // must take from it. An empty expected string means the field ends up empty.
    void readEntry_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("icon");

        // Name[de] wins over both Name and GenericName, while Name[fr] is passed over. The program
        // is the first word of Exec, without --fullscreen and %U.
        QTest::newRow("German name before the plain one")
            << QByteArray("[Desktop Entry]\nName=Player\nGenericName=Media\nName[de]=Abspieler\nName[fr]=Lecteur\n"
                          "Exec=/usr/bin/player --fullscreen %U\nIcon=player\n")
            << "Abspieler"
            << "/usr/bin/player"
            << "player";
        // Without a group header and without Name, the plain GenericName is used; GenericName[de]
        // is not, unlike Name[de] above. With no Icon line the icon is empty.
        QTest::newRow("only a generic name")
            << QByteArray("GenericName=Bildbetrachter\nGenericName[de]=X\nExec=view\n") << "Bildbetrachter"
            << "view"
            << "";
        // A second plain Name does not replace the first, and with no Exec line the program stays
        // empty.
        QTest::newRow("the first plain name stays")
            << QByteArray("Name=Erster\nName[fr]=Premier\nName=Zweiter\n") << "Erster"
            << ""
            << "";
        // Keys match in any case, and TryExec does not count as Exec. Lines under a later [Desktop
        // Action] group still override earlier ones, so "exec=third" beats "EXEC=second" and
        // "Icon=b" beats "ICON=a".
        QTest::newRow("the last Exec line wins, keys in any case")
            << QByteArray("TryExec=first\nEXEC=second %f\nName=N\n[Desktop Action new]\nexec=third --new "
                          "%u\nICON=a\nIcon=b\n")
            << "N"
            << "third"
            << "b";
        // Blanks around the "=" belong to no value.
        QTest::newRow("an Exec value after blanks") << QByteArray("Name=N\nExec= player --loop  \n") << "N"
                                                    << "player"
                                                    << "";
        // The double quotes hold the blanks of the path together and are themselves removed.
        QTest::newRow("a quoted program with blanks")
            << QByteArray("Name=N\nExec=\"/opt/My App/bin/app\" --full %U\n") << "N"
            << "/opt/My App/bin/app"
            << "";
        // Two levels of escaping apply. The four backslashes before e in the file become two after
        // the general unescaping and one after the quoting rule; the two before $d become one,
        // then none. \" and \` only pass the quoting step.
        QTest::newRow("quote, backtick, dollar and backslash escaped in quotes")
            << QByteArray("Name=N\nExec=\"/opt/a \\\"b\\\" \\`c\\` \\\\$d \\\\\\\\e\" %f\n") << "N"
            << "/opt/a \"b\" `c` $d \\e"
            << "";
        // \s turns into a blank before the command line is split, so the line breaks at that blank
        // and the program is only "/opt/My".
        QTest::newRow("the general escapes come before the quoting")
            << QByteArray("Name=N\nExec=/opt/My\\sApp/run %F\n") << "N"
            << "/opt/My"
            << "";
        // The tab ends the program word before %u. Inside the word, %% turns into one %, giving
        // "run50%".
        QTest::newRow("a field code is no part of the program, a doubled percent is one")
            << QByteArray("Name=N\nExec=run50%%\t%u\n") << "N"
            << "run50%"
            << "";
        // Values are decoded as UTF-8, so ü stays one character in both the name and the program.
        QTest::newRow("UTF-8 values") << QByteArray("Name=Bühne\nExec=bühne\n") << QString::fromUtf8("Bühne")
                                      << QString::fromUtf8("bühne") << "";
        // Lines without = are skipped entirely. Had "Name" counted as an empty name, the
        // first-name rule would have kept it over "Echt".
        QTest::newRow("a key without = is no value") << QByteArray("Name\nExec\nName=Echt\nExec=echt\n") << "Echt"
                                                     << "echt"
                                                     << "";
    }

    void readEntry()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QString, program);
        QFETCH(QString, icon);

        FakeDesktop desktop;
        // addEntry writes the entry into the user's application folder of the fake desktop and
        // returns its full path.
        const QString path = desktop.addEntry(FakeDesktop::Home, QStringLiteral("quarn-test.desktop"), content);
        DesktopEntry entry;
        // The stale preset shows that a successful read replaces what the entry held.
        entry.name = QStringLiteral("stale");
        QVERIFY(readDesktopEntry(path, entry));
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.program, program);
        QCOMPARE(entry.icon, icon);

        // By bare name it is found in the user's directory.
        DesktopEntry byName;
        // A fresh entry read by its bare file name must reach the same program as the read by full
        // path.
        QVERIFY(readDesktopEntry(QStringLiteral("quarn-test.desktop"), byName));
        QCOMPARE(byName.program, program);
    }

    // Each row is a name relative to the application folders and whether readDesktopEntry may read
    // it. After "." and ".." are resolved, the name must still lie below the folder.
    void entryNamesStayInTheFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("read");

        QTest::newRow("an entry of the folder") << "inside.desktop" << true;
        QTest::newRow("in a folder below") << "vendor/below.desktop" << true;
        // "vendor/.." cancels out, leaving inside.desktop.
        QTest::newRow("down and back up, still inside") << "vendor/../inside.desktop" << true;
        QTest::newRow("up out of the folder") << "../outside.desktop" << false;
        QTest::newRow("up to the root") << "../../../../../../../../../../etc/passwd" << false;
        // The name starts in a subfolder, but one level down and two up ends beside the folder.
        QTest::newRow("down, then up and out") << "vendor/../../outside.desktop" << false;
        QTest::newRow("the folder itself") << "." << false;
    }

    void entryNamesStayInTheFolders()
    {
        QFETCH(QString, name);
        QFETCH(bool, read);

        FakeDesktop desktop;
        const QByteArray content = "[Desktop Entry]\nName=Found\nExec=found\n";
        desktop.addEntry(FakeDesktop::Home, QStringLiteral("inside.desktop"), content);
        QDir().mkpath(desktop.appDir(FakeDesktop::Home) + QStringLiteral("vendor"));
        desktop.addEntry(FakeDesktop::Home, QStringLiteral("vendor/below.desktop"), content);
        // Beside the user's folder, as any other file of the home directory.
        QFile outside(desktop.home + QStringLiteral("/.local/share/outside.desktop"));
        // The file lies in .local/share, one level above the user's applications folder.
        // "../outside.desktop" therefore names a real, readable entry, and only the folder rule
        // keeps it out.
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write(content);
        outside.close();

        DesktopEntry entry;
        QCOMPARE(readDesktopEntry(name, entry), read);
        // A refused name leaves the program empty; an accepted one yields "found" from the shared
        // content.
        QCOMPARE(entry.program, read ? QStringLiteral("found") : QString());

        // A default application named by a path is not read either.
        desktop.setTypes({"video/mp4"}, {});
        // The default for video/mp4 is the outside file's absolute path, so the same folder rule
        // is expected for names that come back from the default query.
        desktop.setDefault(QStringLiteral("video/mp4"), outside.fileName());
        DesktopEntry standard;
        QVERIFY(!defaultApplication(QStringLiteral("/tmp/clip.mp4"), standard));
        QVERIFY(standard.program.isEmpty());
    }

    void readEntryMissing()
    {
        FakeDesktop desktop;
        DesktopEntry entry;
        entry.program = QStringLiteral("stale");
        QVERIFY(!readDesktopEntry(QStringLiteral("quarn-no-such-entry.desktop"), entry));
        QVERIFY(entry.program.isEmpty());
        QVERIFY(!readDesktopEntry(desktop.root + QStringLiteral("/nothing.desktop"), entry));

        // Without a home directory only the two system directories are left.
        desktop.setHome("");
        // These two, /usr/local first, are also the last two folders of the search order checked
        // in applications below.
        QCOMPARE(DesktopTools::searchDirectories(),
                 (QStringList{"/usr/local/share/applications", "/usr/share/applications"}));
    }

    void applications_data()
    {
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<QStringList>("programs");

        // Without a default, the offers follow the folder order: alpha from the user's folder,
        // gamma from the second, beta from the third. The wrapped, env and lookalike entries give
        // no offer.
        QTest::newRow("no default: the order of the search")
            << false << QStringList{"alpha", "/opt/gamma/gamma", "beta"};
        // With a default, beta comes first and only once, even though beta.desktop then exists in
        // both the user's and the system folder.
        QTest::newRow("the default first and once") << true << QStringList{"beta", "alpha", "/opt/gamma/gamma"};
    }

    void applications()
    {
        QFETCH(bool, withDefault);
        QFETCH(QStringList, programs);

        FakeDesktop desktop;
        // xdg-mime answers video/mp4 and mimetype answers video/x.quarn, so the file has two
        // types, searched in that order.
        desktop.setTypes({"video/mp4"}, {"video/x.quarn"});
        // A name a shell would act on; a non-ASCII entry file name.
        QTemporaryDir data;
        // The file is never created. Its name holds a command substitution, blanks and a
        // semicolon, so a shell given the name would create pwned in the working or the data
        // directory; the checks below look in both.
        const QString file = data.path() + QStringLiteral("/clip $(touch pwned) ;.mp4");
        desktop.addEntry(FakeDesktop::Home, QString::fromUtf8("älpha.desktop"),
                         entryText("Alpha", "alpha %U", "video/mp4"));
        // gamma.desktop lists both types, yet gamma is offered once.
        desktop.addEntry(FakeDesktop::Local, QStringLiteral("gamma.desktop"),
                         entryText("Gamma", "/opt/gamma/gamma", "video/x.quarn;video/mp4"));
        desktop.addEntry(FakeDesktop::Share, QStringLiteral("beta.desktop"),
                         entryText("Beta system", "beta --play", "video/mp4"));
        // Would run the data file as a script, or hide the program behind env.
        desktop.addEntry(FakeDesktop::Share, QStringLiteral("wrapped.desktop"),
                         entryText("Wrapped", "sh -c \"beta %f\"", "video/mp4"));
        desktop.addEntry(FakeDesktop::Share, QStringLiteral("env.desktop"),
                         entryText("Env", "/usr/bin/env QUARN=1 delta %U", "video/mp4"));
        // Matches the type only when it is read as a pattern.
        desktop.addEntry(FakeDesktop::Share, QStringLiteral("lookalike.desktop"),
                         entryText("Lookalike", "lookalike", "video/xYquarn"));
        // The user's beta.desktop has the same file name as the system one. The first entry's name
        // below shows that the user's copy, "Beta", is the one taken.
        if (withDefault) {
            desktop.addEntry(FakeDesktop::Home, QStringLiteral("beta.desktop"),
                             entryText("Beta", "beta %U", "video/mp4"));
            // The default is set for the second type only, yet the default query runs for both
            // types, as the last check shows.
            desktop.setDefault(QStringLiteral("video/x.quarn"), QStringLiteral("beta.desktop"));
        }

        const QList<DesktopEntry> entries = applicationsForFile(file);
        QCOMPARE(programsOf(entries), programs);
        // The first name shows which entry led: the user's "Alpha" without a default, the user's
        // "Beta" with one, never "Beta system".
        QCOMPARE(entries.first().name, withDefault ? QStringLiteral("Beta") : QStringLiteral("Alpha"));
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
        QVERIFY(!QFileInfo::exists(data.path() + QStringLiteral("/pwned")));

        // One fixed-string search per type and directory, user's first.
        QStringList searches;
        // The user's folder carries a trailing slash and the system folders none, exactly as the
        // recorded calls must show them.
        const QStringList dirs{desktop.home + "/.local/share/applications/", "/usr/local/share/applications",
                               "/usr/share/applications"};
        // Types are the outer loop and folders the inner one: 2 types × 3 folders gives 6 grep
        // runs, in this order.
        for (const QString &type : {QStringLiteral("video/mp4"), QStringLiteral("video/x.quarn")}) {
            for (const QString &dir : dirs)
                searches << QStringLiteral("-l\t-r\t--include=*desktop\t-F\t-e\t") + type + "\t--\t" + dir;
        }
        QCOMPARE(desktop.calls(QStringLiteral("grep")), searches);
        // The types are asked twice: for the list and for the default.
        QCOMPARE(desktop.calls(QStringLiteral("xdg-mime")).filter(QStringLiteral("filetype")).size(), 2);
        QCOMPARE(desktop.calls(QStringLiteral("xdg-mime")).filter(QStringLiteral("query\tdefault")),
                 (QStringList{"query\tdefault\tvideo/mp4", "query\tdefault\tvideo/x.quarn"}));
    }

    void asynchronous()
    {
        FakeDesktop desktop;
        QTemporaryDir data;
        const QString first = data.path() + QStringLiteral("/first.mp4");
        const QString second = data.path() + QStringLiteral("/second.mp4");
        desktop.setTypes({"video/mp4"}, {});
        desktop.addEntry(FakeDesktop::Home, QStringLiteral("alpha.desktop"), entryText("Alpha", "alpha", "video/mp4"));

        // Held in a unique_ptr so the lookup can be destroyed at a chosen point at the end.
        auto lookup = std::make_unique<DesktopLookup>();
        QSignalSpy found(lookup.get(), &DesktopLookup::found);
        desktop.hold(true);
        lookup->lookup(first);
        // The tool hangs, yet the event loop goes on: timers fire, nothing
        // is reported yet.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
        ticker.start(10);
        // Both must hold: the one xdg-mime run has started, and the 10 ms ticker has fired at
        // least three times meanwhile. That shows lookup returned and the event loop kept running.
        QTRY_VERIFY_WITH_TIMEOUT(desktop.calls(QStringLiteral("xdg-mime")).size() == 1 && ticks >= 3, 10000);
        QVERIFY(lookup->isRunning());
        QCOMPARE(found.size(), 0);

        // A newer lookup supersedes the hanging one; only its answer comes.
        lookup->lookup(second);
        // The hold is lifted only after the second lookup, so both runs could finish; the spy must
        // still see a single found signal, for the second file.
        desktop.hold(false);
        QTRY_VERIFY_WITH_TIMEOUT(!lookup->isRunning(), 20000);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().at(0).toString(), second);
        // found carries the file path first and the entry list second.
        const auto entries = found.first().at(1).value<QList<DesktopEntry>>();
        QCOMPARE(programsOf(entries), QStringList{"alpha"});

        // Going away ends a tool that still hangs.
        desktop.hold(true);
        // Clearing the calls and the PID file makes the waits below see only this lookup's
        // xdg-mime run and its own PID.
        desktop.clearCalls();
        QFile::remove(desktop.root + QStringLiteral("/pid"));
        lookup->lookup(first);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.calls(QStringLiteral("xdg-mime")).size() == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.lastXdgMimePid() > 0, 10000);
        const qint64 pid = desktop.lastXdgMimePid();
        QVERIFY(!processGone(pid));
        lookup.reset();
        // Checked without waiting, so destroying the lookup must end the hanging tool before the
        // destructor returns.
        QVERIFY(processGone(pid));
    }
};

// QTEST_GUILESS_MAIN provides a QCoreApplication, which is enough for the timers, the spies and
// the QTRY waits here.
QTEST_GUILESS_MAIN(TestDesktopLookup)
#include "tst_desktoplookup.moc"
