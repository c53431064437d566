#include "DesktopLookup.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

std::atomic<int> g_commandTimeout{DesktopTools::CommandTimeoutMs};

// A lookup that was superseded or whose owner goes away asks its thread to
// stop; every command then returns at once.
bool interrupted()
{
    const QThread *thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

// The tool's standard output as byte lines, empty lines dropped.
QList<QByteArray> runRaw(const QString &program, const QStringList &arguments)
{
    qDebug().noquote() << "systemCall: " + program;
    for (const QString &argument : arguments)
        qDebug().noquote() << argument;

    QByteArray output;
    if (!interrupted()) {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        bool complete = false; // a zero byte ended the text
        bool full = false;     // the size limit ended it
        auto take = [&process, &output, &complete, &full]() {
            QByteArray chunk = process.readAllStandardOutput();
            if (complete || full)
                return;
            const int zero = chunk.indexOf('\0');
            if (zero >= 0) {
                chunk.truncate(zero);
                complete = true;
            }
            const int room = DesktopTools::MaxCommandOutput - output.size();
            if (chunk.size() >= room) {
                chunk.truncate(room);
                full = true;
            }
            output += chunk;
        };

        const int limit = DesktopTools::commandTimeout();
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments, QIODevice::ReadOnly);
        if (process.waitForStarted(limit)) {
            // Short waits, so that an interruption is seen soon.
            while (process.state() != QProcess::NotRunning && !full && !interrupted()) {
                const qint64 left = limit - clock.elapsed();
                if (left <= 0)
                    break;
                process.waitForReadyRead(int(qMin<qint64>(left, 100)));
                take();
            }
            take();
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
            take();
        }
    }
    qDebug().noquote() << "ret=" + QString::fromLatin1(output);

    QList<QByteArray> lines = output.split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

// The value of a line for key: the key occurs anywhere in the line (any
// case) and a "=" follows it; the value is the text after that "=", line end
// removed but otherwise untrimmed.
bool valueOf(const QByteArray &line, const char *key, QString *value)
{
    const int at = line.toLower().indexOf(QByteArray(key).toLower());
    if (at < 0)
        return false;
    const int equals = line.indexOf('=', at + int(std::strlen(key)));
    if (equals < 0)
        return false;
    QByteArray raw = line.mid(equals + 1);
    while (raw.endsWith('\n') || raw.endsWith('\r'))
        raw.chop(1);
    *value = QString::fromUtf8(raw);
    return true;
}

// The program of an "Exec" value: its first argument, read with the rules
// of desktop entries. The general escapes of the value's text come first
// (\s, \n, \t, \r, \\), then the quoting of the command line: blanks
// separate arguments, an argument may stand in double quotes, and inside
// them a backslash escapes a double quote, a backtick, a dollar sign or a
// backslash. A doubled percent sign stands for one.
QString programOfExec(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '\\': text += QLatin1Char('\\'); break;
        default: text += c; continue; // left for the quoting rules
        }
        ++i;
    }

    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); };
    int i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    QString program;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < text.size() &&
                       QStringLiteral("\"`$\\").contains(text.at(i + 1))) {
                program += text.at(++i);
            } else {
                program += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (isBlank(c)) {
            break;
        } else {
            program += c;
        }
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

} // namespace

void DesktopTools::setCommandTimeout(int ms) { g_commandTimeout = ms; }

int DesktopTools::commandTimeout() { return g_commandTimeout; }

QStringList DesktopTools::searchDirectories()
{
    QStringList dirs;
    const QList<QByteArray> home = runRaw(QStringLiteral("xdg-user-dir"), QStringList());
    if (!home.isEmpty())
        dirs << QFile::decodeName(home.first()) + QStringLiteral("/.local/share/applications/");
    dirs << QStringLiteral("/usr/local/share/applications") << QStringLiteral("/usr/share/applications");
    return dirs;
}

bool DesktopTools::wrapsShell(const QString &program)
{
    static const QSet<QString> shells = {QStringLiteral("sh"),  QStringLiteral("bash"),    QStringLiteral("dash"),
                                         QStringLiteral("zsh"), QStringLiteral("ksh"),     QStringLiteral("mksh"),
                                         QStringLiteral("csh"), QStringLiteral("tcsh"),    QStringLiteral("fish"),
                                         QStringLiteral("ash"), QStringLiteral("busybox"), QStringLiteral("env")};
    return shells.contains(QFileInfo(program).fileName());
}

QStringList runCommand(const QString &program, const QStringList &arguments)
{
    QStringList lines;
    const QList<QByteArray> raw = runRaw(program, arguments);
    for (const QByteArray &line : raw)
        lines << QString::fromLatin1(line);
    return lines;
}

QStringList mimeTypesOfFile(const QString &file)
{
    // An absolute path can never be taken for an option by the tools.
    const QString path = file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
    QStringList types =
        runCommand(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path});
    const QStringList lines = runCommand(QStringLiteral("mimetype"), {QStringLiteral("-a"), path});
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() <= 1)
            continue;
        const QString type = parts.last().trimmed();
        if (!type.contains(QLatin1String("octet-stream")))
            types << type;
    }
    types.removeDuplicates();
    return types;
}

bool readDesktopEntry(const QString &name, DesktopEntry &entry)
{
    entry = DesktopEntry();
    QFile file;
    if (name.startsWith(QLatin1Char('/'))) {
        file.setFileName(name);
        file.open(QIODevice::ReadOnly);
    } else {
        // A bare name is an entry of the application folders: one that leads
        // out of them ("../") is not read.
        const QStringList dirs = DesktopTools::searchDirectories();
        for (const QString &dir : dirs) {
            const QString base = QDir::cleanPath(dir);
            const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
            if (!path.startsWith(base + QLatin1Char('/')))
                continue;
            file.setFileName(path);
            if (file.open(QIODevice::ReadOnly))
                break;
        }
    }
    if (!file.isOpen())
        return false;

    QString genericName, germanName, plainName, value;
    char buffer[1024];
    qint64 length;
    // A longer line arrives in pieces, each read as a line of its own.
    while ((length = file.readLine(buffer, sizeof buffer)) > 0) {
        const QByteArray line(buffer, int(length));
        if (valueOf(line, "Exec", &value)) {
            entry.program = programOfExec(value.trimmed());
        } else if (valueOf(line, "GenericName", &value)) {
            if (genericName.isEmpty())
                genericName = value.trimmed();
        } else if (valueOf(line, "Name[de]", &value)) {
            if (germanName.isEmpty())
                germanName = value.trimmed();
        } else if (valueOf(line, "Name", &value)) {
            if (plainName.isEmpty())
                plainName = value.trimmed();
        } else if (valueOf(line, "Icon", &value)) {
            entry.icon = value.trimmed();
        }
    }
    entry.name = !germanName.isEmpty() ? germanName : !plainName.isEmpty() ? plainName : genericName;
    return true;
}

bool defaultApplication(const QString &file, DesktopEntry &entry)
{
    const QStringList types = mimeTypesOfFile(file);
    for (const QString &type : types) {
        const QList<QByteArray> lines =
            runRaw(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
        if (lines.isEmpty())
            continue;
        const QString name = QFile::decodeName(lines.first());
        qDebug().noquote() << "Default: '" + name + "'";
        // The answer names an entry of the application folders; a path
        // would reach any file.
        if (QDir::isAbsolutePath(name))
            continue;
        if (readDesktopEntry(name, entry))
            return true;
    }
    return false;
}

QList<DesktopEntry> applicationsForFile(const QString &file)
{
    QList<DesktopEntry> result;
    const QStringList types = mimeTypesOfFile(file);
    const QStringList dirs = DesktopTools::searchDirectories();

    // The type is searched as a fixed string, never as a pattern or an option.
    QStringList paths;
    for (const QString &type : types) {
        for (const QString &dir : dirs) {
            const QList<QByteArray> lines =
                runRaw(QStringLiteral("grep"),
                       {QStringLiteral("-l"), QStringLiteral("-r"), QStringLiteral("--include=*desktop"),
                        QStringLiteral("-F"), QStringLiteral("-e"), type, QStringLiteral("--"), dir});
            for (const QByteArray &line : lines)
                paths << QFile::decodeName(line);
        }
    }
    paths.removeDuplicates();

    for (const QString &path : qAsConst(paths)) {
        qDebug().noquote() << path;
        DesktopEntry entry;
        if (readDesktopEntry(path, entry))
            result << entry;
    }

    DesktopEntry standard;
    if (defaultApplication(file, standard)) {
        int match = -1;
        for (int i = 0; i < result.size(); ++i) {
            if (result.at(i).program == standard.program) {
                qDebug().noquote() << "default=" + standard.program;
                match = i;
                break;
            }
        }
        if (match != 0) {
            if (match > 0)
                result.removeAt(match);
            result.prepend(standard);
        }
    }

    QList<DesktopEntry> offers;
    QSet<QString> programs;
    for (const DesktopEntry &entry : qAsConst(result)) {
        if (DesktopTools::wrapsShell(entry.program) || programs.contains(entry.program))
            continue;
        programs.insert(entry.program);
        offers << entry;
    }
    return offers;
}

DesktopLookup::DesktopLookup(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<DesktopEntry>();
    qRegisterMetaType<QList<DesktopEntry>>();
}

DesktopLookup::~DesktopLookup()
{
    for (QThread *thread : qAsConst(m_threads))
        thread->requestInterruption();
    for (QThread *thread : qAsConst(m_threads)) {
        thread->wait();
        delete thread;
    }
}

void DesktopLookup::lookup(const QString &file)
{
    const int generation = ++m_generation;
    for (QThread *thread : qAsConst(m_threads))
        thread->requestInterruption();

    auto result = std::make_shared<QList<DesktopEntry>>();
    QThread *thread = QThread::create([file, result]() { *result = applicationsForFile(file); });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread, file, result, generation]() {
        m_threads.removeAll(thread);
        thread->deleteLater();
        if (generation == m_generation)
            emit found(file, *result);
    });
    thread->start();
}
