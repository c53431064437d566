/*
 * Checks the debug log that installDebugLog sets up: where the file goes, how each line looks,
 * when buffered lines are written out, and how opening treats links, other owners and files held
 * by running programs. A ManualClock, set to 100000 ms before each test and attached through
 * LumoDebug::setClock, replaces real time, so flush and per-second limits are tested by setting
 * the clock. StreamCapture points standard error or standard output at a temporary file to catch
 * terminal output, and onDisk reads the log back. The test framework's message handler is saved
 * once and reinstalled after every test, because installDebugLog replaces it.
 */
#include <QtTest>

#include "LumoDebug.h"
#include "LumoTools.h"
#include "ManualClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "FrameTestSupport.h"

using FrameTest::writeFile;

namespace {

// One clock shared by all tests; init resets it and cleanup detaches it.
ManualClock fakeClock;

QString logPath()
{
    // The fixed log name: the temporary folder, the application name (here the executable's name)
    // and .log.
    return QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".log");
}

QByteArray onDisk(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so tests can compare with an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QByteArray onDisk() { return onDisk(logPath()); }

// Redirects a standard stream (standard error unless told otherwise) into a
// temporary file for as long as it lives.
class StreamCapture {
public:
    // Flushes the stream so earlier buffered output reaches the old target, keeps a duplicate of
    // the descriptor, then points the descriptor at the temporary file.
    explicit StreamCapture(FILE *stream = stderr) : m_stream(stream), m_fd(::fileno(stream))
    {
        m_file.open();
        std::fflush(m_stream);
        m_saved = ::dup(m_fd);
        ::dup2(m_file.handle(), m_fd);
    }
    ~StreamCapture() { take(); }
    // Restores the stream only once, since m_saved is -1 afterwards and the destructor's call does
    // not restore again. It returns everything written while redirected and can be called again to
    // reread the file.
    QByteArray take()
    {
        if (m_saved >= 0) {
            std::fflush(m_stream);
            ::dup2(m_saved, m_fd);
            ::close(m_saved);
            m_saved = -1;
        }
        QFile f(m_file.fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private:
    FILE *m_stream;
    int m_fd;
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The start of every line: a 12-character time with milliseconds, a space and the type word. So
// the space before the type word is at index 12 and the word itself at 13.
const QRegularExpression
    linePattern(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d (Debug|Warning|Critical|Fatal|Assert) "));

} // namespace

class tst_debuglog : public QObject {
    Q_OBJECT

private:
    QtMessageHandler m_testHandler = nullptr;

private slots:
    void initTestCase()
    {
        // qInstallMessageHandler returns the previous handler; installing null and putting it
        // straight back reads the framework's handler without changing it.
        m_testHandler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(m_testHandler);
    }

    void init()
    {
        QFile::remove(logPath());
        // Also removes the per-user name, the fixed name with the effective user id appended.
        QFile::remove(logPath() + QLatin1Char('.') + QString::number(::geteuid()));
        fakeClock.setMonotonicMs(100000);
        LumoDebug::setClock(&fakeClock);
    }

    void cleanup()
    {
        qInstallMessageHandler(m_testHandler);
        // Detaching the clock returns the log to real time for anything after the test.
        LumoDebug::setClock(nullptr);
    }

    void fileNamedAfterExecutable()
    {
        installDebugLog();
        QCOMPARE(LumoDebug::logFileName(), logPath());
        QVERIFY(logPath().endsWith(QLatin1String("/tst_debuglog.log")));
        QVERIFY(QFile::exists(logPath()));
    }

    // A TMPDIR that names no folder leaves the log in the system's
    // temporary folder, never in the root of the file system (where Qt's
    // empty temporary path would put it). The fallback is put into a
    // folder of the test's own, so the machine's /tmp stays untouched.
    void logFolderWithoutTempFolder_data()
    {
        QTest::addColumn<QString>("tmpdir"); // within a scratch folder
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("a file") << "file";
    }
    void logFolderWithoutTempFolder()
    {
        QFETCH(QString, tmpdir);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString fallback = scratch.filePath(QStringLiteral("fallback"));
        QVERIFY(QDir().mkpath(fallback));
        writeFile(scratch.filePath(QStringLiteral("file")), "no folder");
        // Restore puts TMPDIR back and clears the fallback even when a failing check returns
        // early.
        struct Restore {
            QByteArray tmpdir = qgetenv("TMPDIR");
            ~Restore()
            {
                qputenv("TMPDIR", tmpdir);
                setTempFallback(QString());
            }
        } restore;
        qputenv("TMPDIR", QFile::encodeName(scratch.filePath(tmpdir)));

        // TMPDIR names no usable folder, so logFolder gives /tmp until setTempFallback supplies a
        // folder.
        QCOMPARE(LumoDebug::logFolder(), QStringLiteral("/tmp"));
        setTempFallback(fallback);
        QCOMPARE(LumoDebug::logFolder(), fallback);
        installDebugLog();
        qWarning("in the fallback");
        const QString name = LumoDebug::logFileName();
        QCOMPARE(name, fallback + QStringLiteral("/tst_debuglog.log"));
        QVERIFY(onDisk(name).contains(" Warning in the fallback\n"));
        QVERIFY(!QFile::exists(QStringLiteral("/tst_debuglog.log")));
    }

    // The path in the lines about the log is in the locale's encoding (the
    // tests run in C.UTF-8), whatever letters the temporary folder has.
    void pathInLocaleEncoding_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("log opened") << true;
        QTest::newRow("a folder in the way") << false;
    }
    void pathInLocaleEncoding()
    {
        QFETCH(bool, opened);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // A folder name with an umlaut and CJK letters, so the path is not ASCII.
        const QString folder = scratch.filePath(QStringLiteral("Müll 日本"));
        QVERIFY(QDir().mkpath(folder));
        struct Restore {
            QByteArray tmpdir = qgetenv("TMPDIR");
            ~Restore() { qputenv("TMPDIR", tmpdir); }
        } restore;
        qputenv("TMPDIR", QFile::encodeName(folder));
        const QString name = LumoDebug::logFolder() + QStringLiteral("/tst_debuglog.log");
        if (!opened)
            QVERIFY(QDir().mkpath(name));
        const QByteArray path = name.toUtf8();
        QVERIFY2(path.contains("M\xc3\xbcll \xe6\x97\xa5\xe6\x9c\xac/"), path.constData());

        // The opening line goes to standard output in both rows; the refusal goes only to standard
        // error.
        StreamCapture out(stdout);
        StreamCapture err;
        installDebugLog();
        const QByteArray printed = out.take();
        const QByteArray warned = err.take();
        QCOMPARE(printed, "open debugfile: " + path + '\n');
        QCOMPARE(LumoDebug::logFileName().isEmpty(), !opened);
        QCOMPARE(warned,
                 opened ? QByteArray() : "debug log " + path + " cannot be opened, logging to standard error\n");
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("written");
        auto row = [](const char *name, int type, const QString &text, const char *word, const QString &written) {
            QTest::newRow(name) << type << text << QString::fromLatin1(word) << written;
        };
        row("debug", QtDebugMsg, "hallo", "Debug", "hallo");
        row("warning", QtWarningMsg, "achtung", "Warning", "achtung");
        row("critical", QtCriticalMsg, "kritisch", "Critical", "kritisch");
        row("fatal", QtFatalMsg, "aus", "Fatal", "aus");
        // QtInfoMsg lines carry the word Assert.
        row("info", QtInfoMsg, "info", "Assert", "info");
        // Placeholders stay literal, so the text is never used as a format.
        row("placeholder", QtWarningMsg, "50%1 %2%", "Warning", "50%1 %2%");
        row("umlaut", QtWarningMsg, QString::fromUtf8("Müller"), "Warning", QString::fromUtf8("Müller"));
        // Nothing inside a text ends its line or reaches a terminal as a
        // control: one line, the controls written as escapes.
        row("newline", QtWarningMsg, "zwei\nZeilen", "Warning", "zwei\\nZeilen");
        row("forged line", QtDebugMsg, "x\r\n12:00:00:000 Warning forged", "Debug",
            "x\\r\\n12:00:00:000 Warning forged");
        // The ESC and BEL characters become \x escapes with upper-case hex digits.
        row("terminal escape", QtDebugMsg, "\x1b[2J\x1b]0;title\x07", "Debug", "\\x1B[2J\\x1B]0;title\\x07");
        row("tab stays", QtDebugMsg, "a\tb", "Debug", "a\tb");
        row("C1 control", QtDebugMsg, QStringLiteral("a") + QChar(0x9B) + QStringLiteral("31m"), "Debug", "a\\x9B31m");
        row("line separator", QtDebugMsg, QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"), "Debug",
            "a\\u2028b");
        row("umlaut and newline", QtWarningMsg, QString::fromUtf8("Müller\nMeier"), "Warning",
            QString::fromUtf8("Müller\\nMeier"));
    }

    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, written);
        installDebugLog();
        // The handler directly: a fatal message through qFatal would end the test.
        debugLogHandler(QtMsgType(type), QMessageLogContext(), text);
        debugLogHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("end"));
        const QString content = QString::fromLocal8Bit(onDisk());
        const QString expectedTail = QLatin1Char(' ') + word + QLatin1Char(' ') + written + QLatin1Char('\n');
        QVERIFY2(content.indexOf(linePattern) == 0, qPrintable(content));
        // The first line's space before its type word sits at 12, right after the time.
        QCOMPARE(content.indexOf(expectedTail), 12);
        QVERIFY(content.endsWith(QStringLiteral(" Warning end\n")));
        // exactly the two lines, and nothing but printable text in them
        QCOMPARE(content.count(QLatin1Char('\n')), 2);
        for (const QChar c : content)
            QVERIFY2(c == QLatin1Char('\n') || c == QLatin1Char('\t') || (c.isPrint() && c.unicode() != 0x2028),
                     qPrintable(QString::number(c.unicode(), 16)));
    }

    // The text of a line is exactly what the locale's encoding makes of it,
    // whether it is plain ASCII (copied in blocks of sixteen characters) or
    // not; a non-ASCII character in the block part, in the rest, or beyond
    // Latin-1 sends the whole text through the codec. A line larger than the
    // buffer's usual room goes out whole and the lines after it still do.
    void textInLocaleEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written"); // empty: the text in the locale's encoding
        const QString ascii = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("one character") << QStringLiteral("x") << QByteArray();
        // Lengths around 16 and 32 hit the edges of the sixteen-character blocks and the
        // remainder.
        for (const int n : {15, 16, 17, 32, 35, 47})
            QTest::newRow(qPrintable(QStringLiteral("ascii %1").arg(n))) << ascii.left(n) << QByteArray();
        // DEL and NUL count as controls and come out as \x7F and \x00.
        QTest::newRow("DEL and NUL") << QString::fromLatin1("a\x7f b", 4) + QChar(0) + QStringLiteral("c")
                                     << QByteArray("a\\x7F b\\x00c");
        // A control in the blocks of sixteen, in the blocks of four, in the
        // last characters: each is found.
        for (const int at : {0, 15, 16, 31, 32, 35, 36, 39})
            QTest::newRow(qPrintable(QStringLiteral("newline at %1 of 40").arg(at)))
                << ascii.left(at) + QLatin1Char('\n') + ascii.left(39 - at)
                << (ascii.left(at) + QStringLiteral("\\n") + ascii.left(39 - at)).toLatin1();
        QTest::newRow("DEL in a block") << ascii.left(20) + QChar(0x7F) + ascii.left(20)
                                        << (ascii.left(20) + QStringLiteral("\\x7F") + ascii.left(20)).toLatin1();
        QTest::newRow("umlaut first") << QString::fromUtf8("Ärger") + ascii << QByteArray();
        QTest::newRow("umlaut in a block") << ascii.left(9) + QString::fromUtf8("ß") + ascii << QByteArray();
        QTest::newRow("umlaut in the rest") << ascii.left(33) + QString::fromUtf8("ö") << QByteArray();
        for (const int at : {16, 17, 18, 19})
            QTest::newRow(qPrintable(QStringLiteral("umlaut at %1 of 24").arg(at)))
                << ascii.left(at) + QString::fromUtf8("é") + ascii.left(23 - at) << QByteArray();
        QTest::newRow("euro in a block") << ascii.left(3) + QString::fromUtf8("€") + ascii << QByteArray();
        // U+0080 is a C1 control and is escaped, here as the last character of a block.
        QTest::newRow("0x80 last of a block") << ascii.left(15) + QChar(0x80) + ascii.left(4)
                                              << (ascii.left(15) + QStringLiteral("\\x80") + ascii.left(4)).toLatin1();
        QTest::newRow("0x100 in a block") << ascii.left(20) + QChar(0x100) + ascii.left(12) << QByteArray();
        QTest::newRow("surrogate pair") << ascii.left(5) + QString::fromUtf8("\xF0\x9F\x9A\xB2") + ascii.left(20)
                                        << QByteArray();
        // A lone surrogate goes through the codec like other text beyond Latin-1.
        QTest::newRow("lone surrogate") << ascii.left(18) + QChar(0xD800) + ascii.left(18) << QByteArray();
        // 100000 ASCII letters and 50000 umlauts exceed the buffer's usual room and must still
        // come out whole, with the following lines intact.
        QTest::newRow("huge ascii") << QString(100000, QLatin1Char('h')) << QByteArray();
        QTest::newRow("huge umlauts") << QString(50000, QChar(0xFC)) << QByteArray();
    }

    void textInLocaleEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        installDebugLog();
        qDebug("before");
        debugLogHandler(QtDebugMsg, QMessageLogContext(), text);
        qWarning("after");
        qDebug("next");
        qWarning("last");
        // The expected text after the 13-character time prefix of each line; the final empty
        // element comes from the last newline.
        const QList<QByteArray> expected = {
            "Debug before",  "Debug " + (written.isEmpty() ? text.toLocal8Bit() : written),
            "Warning after", "Debug next",
            "Warning last",  ""};
        const QList<QByteArray> lines = onDisk().split('\n');
        QCOMPARE(lines.size(), expected.size());
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d $"));
        for (int i = 0; i < expected.size() - 1; ++i) {
            QVERIFY2(time.match(QString::fromLatin1(lines.at(i).left(13))).hasMatch(),
                     lines.at(i).left(13).constData());
            QCOMPARE(lines.at(i).mid(13), expected.at(i));
        }
        QVERIFY(lines.last().isEmpty());
    }

    void messagesGoThroughTheLog()
    {
        installDebugLog();
        qWarning("über qWarning");
        // qInfo through the stream operator lands in the log too.
        qInfo() << "info";
        const QString content = QString::fromLocal8Bit(onDisk());
        QVERIFY2(content.contains(QString::fromUtf8(" Warning über qWarning\n")), qPrintable(content));
        // an info line is not flushed by itself, but the write went to the buffer
        qCritical("flush");
        // The critical message wrote out the buffered info line along with itself.
        QVERIFY(QString::fromLocal8Bit(onDisk()).contains(QStringLiteral(" Assert info\n")));
    }

    // A warning for the person at the terminal (a refused option) is in the
    // log like any warning and on standard error as well, with the
    // program's name in front and no control left to steer the terminal.
    void warnUserInLogAndOnStandardError_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("terminal");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("plain") << "ignoring --onlineDelay=121 - the display delay is 0 to 120 seconds"
                               << QByteArray("tst_debuglog: ignoring --onlineDelay=121 - the display delay is 0 to "
                                             "120 seconds\n")
                               << QByteArray(" Warning ignoring --onlineDelay=121 - the display delay is 0 to 120 "
                                             "seconds\n");
        QTest::newRow("controls") << "--url=a\x1b[2J\nb is no http or https address - ignored"
                                  << QByteArray("tst_debuglog: --url=a\\x1B[2J\\nb is no http or https address - "
                                                "ignored\n")
                                  << QByteArray(" Warning --url=a\\x1B[2J\\nb is no http or https address - "
                                                "ignored\n");
    }
    void warnUserInLogAndOnStandardError()
    {
        QFETCH(QString, line);
        installDebugLog();
        QVERIFY(!LumoDebug::logFileName().isEmpty());
        StreamCapture capture;
        LumoDebug::warnUser(line);
        // QTEST compares with the data column of the same name.
        QTEST(capture.take(), "terminal");
        const QByteArray logged = onDisk();
        QVERIFY2(linePattern.match(QString::fromLatin1(logged)).hasMatch(), logged.constData());
        // From index 12 the log line is the space, the type word and the escaped text.
        QTEST(logged.mid(12), "logged");
    }

    // With the log itself on standard error the line is there once.
    void warnUserOnceWhenTheLogIsStandardError()
    {
        QTemporaryDir dir;
        // A dangling symbolic link at the log's name makes the log fall back to standard error,
        // leaving logFileName empty.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), logPath()));
        StreamCapture capture;
        installDebugLog();
        QVERIFY(LumoDebug::logFileName().isEmpty());
        LumoDebug::warnUser(QStringLiteral("ignoring --id=0 - the riding area is 1 to 15"));
        const QByteArray err = capture.take();
        // The warning reaches standard error once, in the log's format, not once for the user and
        // again for the log.
        QCOMPARE(err.count("ignoring --id=0"), 1);
        QVERIFY2(err.contains(" Warning ignoring --id=0 - the riding area is 1 to 15\n"), err.constData());
        QFile::remove(logPath());
    }

    void truncatedAtStart()
    {
        writeFile(logPath(), "line of an earlier run\n");
        installDebugLog();
        // Installing cuts away an earlier run's content, and a second install starts over again.
        QCOMPARE(onDisk(), QByteArray());
        qWarning("first run");
        installDebugLog();
        qWarning("second run");
        const QByteArray content = onDisk();
        QVERIFY(!content.contains("first run"));
        QVERIFY(content.contains("second run"));
    }

    void flushRule()
    {
        installDebugLog(); // clock started at 100000
        // At 500 ms after the start, a debug line stays in the buffer.
        fakeClock.setMonotonicMs(100500);
        qDebug("a");
        QCOMPARE(onDisk(), QByteArray());
        fakeClock.setMonotonicMs(101000); // exactly 1000 ms: not yet
        qDebug("b");
        QCOMPARE(onDisk(), QByteArray());
        fakeClock.setMonotonicMs(101001); // more than 1000 ms: a, b and c go out
        qDebug("c");
        QCOMPARE(onDisk().count('\n'), 3);
        fakeClock.setMonotonicMs(101002); // the clock restarted with that flush
        qDebug("d");
        QCOMPARE(onDisk().count('\n'), 3);
        qWarning("e"); // anything but debug flushes at once
        const QByteArray content = onDisk();
        QCOMPARE(content.count('\n'), 5);
        QVERIFY(content.indexOf(" Debug d\n") < content.indexOf(" Warning e\n"));
    }

    void createdForOwnerOnly()
    {
        installDebugLog();
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(logPath()).constData(), &st), 0);
        // Only owner read and write; the 07777 mask also covers setuid, setgid and sticky, so none
        // of them may be set.
        QCOMPARE(int(st.st_mode & 07777), 0600);
    }

    void ownOldFileMadeOwnerOnly()
    {
        writeFile(logPath(), "old\n");
        ::chmod(QFile::encodeName(logPath()).constData(), 0666);
        installDebugLog();
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(logPath()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(LumoDebug::logFileName(), logPath());
    }

    void symbolicLinkNotFollowed()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("precious"));
        writeFile(target, "keep me\n");
        // The log's name is a symbolic link to a file that must stay untouched.
        QVERIFY(QFile::link(target, logPath()));

        StreamCapture capture;
        installDebugLog();
        qWarning("to standard error");
        const QByteArray err = capture.take();

        QCOMPARE(onDisk(target), QByteArray("keep me\n"));
        QVERIFY(LumoDebug::logFileName().isEmpty());
        // nothing is dropped: the lines go to standard error in the same format
        QVERIFY2(err.contains(" Warning to standard error\n"), err.constData());
        QFile::remove(logPath());
    }

    void hardLinkNotTruncated()
    {
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other"));
        writeFile(other, "keep me\n");
        // A hard link shares the file's content, so truncating the log's name would also empty the
        // other file.
        QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(logPath()).constData()), 0);
        StreamCapture capture;
        installDebugLog();
        qWarning("elsewhere");
        capture.take();
        QCOMPARE(onDisk(other), QByteArray("keep me\n"));
        QFile::remove(logPath());
    }

    void foreignOwner_data()
    {
        QTest::addColumn<bool>("asLink");
        QTest::newRow("file") << false;
        QTest::newRow("symbolic link") << true;
    }

    void foreignOwner()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        QFETCH(bool, asLink);
        const uid_t nobody = 65534;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("theirs"));
        writeFile(target, "someone else's\n");
        ::chmod(QFile::encodeName(target).constData(), 0644);
        const QByteArray fixed = QFile::encodeName(logPath());
        if (asLink) {
            QVERIFY(QFile::link(target, logPath()));
            // lchown changes the link itself, not the file it points to.
            QCOMPARE(::lchown(fixed.constData(), nobody, nobody), 0);
        } else {
            QVERIFY(QFile::copy(target, logPath()));
            QCOMPARE(::chown(fixed.constData(), nobody, nobody), 0);
            ::chmod(fixed.constData(), 0644);
        }

        installDebugLog();
        qWarning("mine");

        // The fallback name: the fixed name plus the effective user id.
        const QString own = logPath() + QLatin1Char('.') + QString::number(::geteuid());
        QCOMPARE(LumoDebug::logFileName(), own);
        QVERIFY(onDisk(own).contains(" Warning mine\n"));
        // the other user's file keeps its content, mode and owner
        QCOMPARE(onDisk(target), QByteArray("someone else's\n"));
        struct stat st;
        QCOMPARE(::lstat(fixed.constData(), &st), 0);
        QCOMPARE(st.st_uid, nobody);
        // For a copied file the fixed name keeps its mode and content.
        if (!asLink) {
            QCOMPARE(int(st.st_mode & 07777), 0644);
            QCOMPARE(onDisk(), QByteArray("someone else's\n"));
        }
        QFile::remove(logPath());
    }

    void foreignOwnerOfBothNames()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        const QString own = logPath() + QLatin1Char('.') + QString::number(::geteuid());
        // Both names belong to another user, so the log goes to standard error and the user-id
        // file keeps its content.
        for (const QString &name : {logPath(), own}) {
            writeFile(name, "theirs\n");
            QCOMPARE(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
        }
        StreamCapture capture;
        installDebugLog();
        qWarning("nowhere else");
        const QByteArray err = capture.take();
        QVERIFY(LumoDebug::logFileName().isEmpty());
        QVERIFY(err.contains(" Warning nowhere else\n"));
        QCOMPARE(onDisk(own), QByteArray("theirs\n"));
        QFile::remove(logPath());
        QFile::remove(own);
    }

    void reasonLimitedPerSecond()
    {
        installDebugLog();
        // Each category is a separate reason with its own limit, and the summary line names it.
        static const QLoggingCategory refused("test.refused");
        static const QLoggingCategory other("test.other");
        for (int i = 0; i < 200; ++i) {
            qCDebug(refused, "refused %d", i);
            qDebug("plain %d", i); // the default category is no reason
        }
        qCWarning(other, "other reason");
        // Still inside the second that began at 100000, so this refused line is dropped too.
        fakeClock.setMonotonicMs(100999);
        qCDebug(refused, "still the same second");
        qWarning("flush");
        QByteArray content = onDisk();
        // 201 refused lines fall in the second and the summary counts 196 left out, so
        // LinesPerReason of them are written, refused 0 to 4.
        QCOMPARE(content.count(" Debug refused "), LumoDebug::LinesPerReason);
        QVERIFY(content.contains(" Debug refused 4\n"));
        QCOMPARE(content.count(" Debug plain "), 200);
        QVERIFY(content.contains(" Warning other reason\n"));
        QVERIFY(!content.contains("not written"));

        // The second is over: one line counts what was left out.
        fakeClock.setMonotonicMs(101000);
        qCDebug(refused, "next second");
        qWarning("flush");
        content = onDisk();
        QVERIFY2(content.contains(" Debug 196 more lines of test.refused in one second not written\n"),
                 content.right(400).constData());
        QVERIFY(content.contains(" Debug next second\n"));
        QCOMPARE(content.count("not written"), 1);
        // Every line is whole and in the log's format.
        for (const QByteArray &line : content.split('\n'))
            QVERIFY(line.isEmpty() || QString::fromLatin1(line).indexOf(linePattern) == 0);
    }

    void fileStartsOverPastItsBound()
    {
        // A 4000-byte bound; 300 lines of about 62 bytes, some 18600 bytes in all, pass it several
        // times.
        LumoDebug::setMaxFileSize(4000);
        installDebugLog();
        for (int i = 0; i < 300; ++i)
            qWarning("line %03d with some text to fill the file", i);
        // The bound is reset before any check can end the test early.
        LumoDebug::setMaxFileSize(0);
        const QByteArray content = onDisk();
        QVERIFY2(content.size() <= 4000, QByteArray::number(content.size()).constData());
        // After starting over, the file begins with the line saying it was reset.
        QVERIFY2(content.indexOf(" Warning debug log started over: it had reached ") == 12,
                 content.left(200).constData());
        QVERIFY(content.endsWith(" Warning line 299 with some text to fill the file\n"));
        // Nothing but whole lines.
        for (const QByteArray &line : content.split('\n'))
            QVERIFY(line.isEmpty() || QString::fromLatin1(line).indexOf(linePattern) == 0);
    }

    void heldLogNotTruncated()
    {
        // Running programs hold their logs: the fixed name and the one with
        // the user id. A program started meanwhile leaves both alone and
        // adds its process id.
        const QString own = logPath() + QLatin1Char('.') + QString::number(::geteuid());
        writeFile(logPath(), "lines of the first program\n");
        writeFile(own, "lines of the second program\n");
        // An exclusive non-blocking flock on each file stands for a running program holding it.
        const int first = ::open(QFile::encodeName(logPath()).constData(), O_WRONLY);
        const int second = ::open(QFile::encodeName(own).constData(), O_WRONLY);
        QVERIFY(first >= 0 && second >= 0);
        QCOMPARE(::flock(first, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(::flock(second, LOCK_EX | LOCK_NB), 0);
        installDebugLog();
        qWarning("third program");
        // With both names held, the log takes the user-id name plus the process id.
        const QString third = own + QLatin1Char('.') + QString::number(::getpid());
        QCOMPARE(LumoDebug::logFileName(), third);
        QVERIFY(onDisk(third).contains(" Warning third program\n"));
        QCOMPARE(onDisk(), QByteArray("lines of the first program\n"));
        QCOMPARE(onDisk(own), QByteArray("lines of the second program\n"));

        // The second program is gone: its name is taken (and started afresh),
        // the first program's log still stays as it is.
        ::close(second);
        installDebugLog();
        qWarning("fourth program");
        QCOMPARE(LumoDebug::logFileName(), own);
        QVERIFY(!onDisk(own).contains("second program"));
        QVERIFY(onDisk(own).contains(" Warning fourth program\n"));
        QCOMPARE(onDisk(), QByteArray("lines of the first program\n"));

        ::close(first);
        // With both locks gone the fixed name is used again.
        installDebugLog();
        QCOMPARE(LumoDebug::logFileName(), logPath());
        QFile::remove(own);
        QFile::remove(third);
    }

    void burstFromSecondThread()
    {
        installDebugLog();
        const int count = 3000;
        // A second thread writes debug lines while the main thread writes its own, with a warning
        // every 500 lines that forces a flush.
        QThread *worker = QThread::create([count] {
            for (int i = 0; i < count; ++i)
                qDebug("worker line %d with some text to make it longer", i);
        });
        worker->start();
        for (int i = 0; i < count; ++i) {
            if (i % 500 == 0)
                qWarning("main line %d", i);
            else
                qDebug("main line %d", i);
        }
        QVERIFY(worker->wait(30000));
        delete worker;
        qWarning("done");

        const QList<QByteArray> lines = onDisk().split('\n');
        QSet<QByteArray> seen;
        int workerLines = 0, mainLines = 0;
        for (const QByteArray &line : lines) {
            if (line.isEmpty())
                continue;
            QVERIFY2(QString::fromLatin1(line).indexOf(linePattern) == 0, line.constData());
            // The text starts after the space that follows the type word, which begins at index
            // 13.
            const QByteArray text = line.mid(line.indexOf(' ', 13) + 1);
            // No text appears twice and each thread's count matches, so no line was lost or
            // doubled.
            QVERIFY2(!seen.contains(text), text.constData());
            seen.insert(text);
            if (text.startsWith("worker line "))
                ++workerLines;
            else if (text.startsWith("main line "))
                ++mainLines;
        }
        QCOMPARE(workerLines, count);
        QCOMPARE(mainLines, count);
    }
};

QTEST_GUILESS_MAIN(tst_debuglog)
#include "tst_debuglog.moc"
