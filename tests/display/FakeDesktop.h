#pragma once

// Stand-ins for the desktop's tools, put first on PATH for the life of the
// fixture: "xdg-mime", "mimetype" and "xdg-user-dir" answer from files the test
// writes, "grep" runs the real grep with the two system application
// directories moved into the fixture. Every call is logged with its
// arguments, so tests see exactly what was run. The home directory holds a
// non-ASCII letter, as many users' do.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>

// Writes an executable file (a script with its "#!" line), making its
// directory when missing. The path, or empty when it could not be written.
inline QString writeExecutable(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        return QString();
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ? path : QString();
}

// Whether the process has ended (and was reaped).
inline bool processGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) != 0; }

class FakeDesktop {
public:
    FakeDesktop()
    {
        root = dir.path();
        bin = root + QStringLiteral("/bin");
        home = root + QStringLiteral("/Jörg");
        QDir().mkpath(bin);
        QDir().mkpath(appDir(Home));
        QDir().mkpath(appDir(Local));
        QDir().mkpath(appDir(Share));
        QDir().mkpath(root + QStringLiteral("/default"));
        const QString realGrep = QStandardPaths::findExecutable(QStringLiteral("grep"));

        // Each script first logs its name and arguments, one tab before each.
        const QByteArray log = "#!/bin/sh\n"
                               "r=\"$QUARN_FAKE_ROOT\"\n"
                               "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; "
                               "printf '\\n'; } >> \"$r/calls\"\n";
        script(QStringLiteral("xdg-mime"), log + "echo $$ > \"$r/pid\"\n"
                                                 "while [ -e \"$r/hold\" ]; do sleep 0.02; done\n"
                                                 "if [ \"$1 $2\" = 'query filetype' ]; then\n"
                                                 "  [ -f \"$r/filetype\" ] && cat \"$r/filetype\"\n"
                                                 "elif [ \"$1 $2\" = 'query default' ]; then\n"
                                                 "  f=\"$r/default/$(printf '%s' \"$3\" | tr / _)\"\n"
                                                 "  [ -f \"$f\" ] && cat \"$f\"\n"
                                                 "fi\n"
                                                 "exit 0\n");
        script(QStringLiteral("mimetype"), log + "[ -f \"$r/mimetypes\" ] || exit 0\n"
                                                 "while IFS= read -r t; do printf '%s: %s\\n' \"$2\" \"$t\"; done "
                                                 "< \"$r/mimetypes\"\n");
        script(QStringLiteral("xdg-user-dir"), log + "[ -f \"$r/home\" ] && cat \"$r/home\"\nexit 0\n");
        script(QStringLiteral("grep"), log +
                                           "first=1\n"
                                           "for a in \"$@\"; do\n"
                                           "  if [ $first = 1 ]; then set --; first=0; fi\n"
                                           "  case \"$a\" in\n"
                                           "    /usr/share/applications|/usr/local/share/applications) a=\"$r$a\" ;;\n"
                                           "  esac\n"
                                           "  set -- \"$@\" \"$a\"\n"
                                           "done\n"
                                           "exec \"$QUARN_REAL_GREP\" \"$@\"\n");
        write(QStringLiteral("home"), QFile::encodeName(home) + '\n');

        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_oldPath);
        qputenv("QUARN_FAKE_ROOT", QFile::encodeName(root));
        qputenv("QUARN_REAL_GREP", QFile::encodeName(realGrep));
    }

    ~FakeDesktop() { qputenv("PATH", m_oldPath); }

    enum Where { Home, Local, Share };
    QString appDir(Where where) const
    {
        switch (where) {
        case Home: return home + QStringLiteral("/.local/share/applications/");
        case Local: return root + QStringLiteral("/usr/local/share/applications");
        default: return root + QStringLiteral("/usr/share/applications");
        }
    }

    // The types "xdg-mime query filetype" and "mimetype -a" print.
    void setTypes(const QStringList &xdgMime, const QStringList &mimetype)
    {
        write(QStringLiteral("filetype"), xdgMime.join('\n').toUtf8() + (xdgMime.isEmpty() ? "" : "\n"));
        write(QStringLiteral("mimetypes"), mimetype.join('\n').toUtf8() + (mimetype.isEmpty() ? "" : "\n"));
    }
    // What "xdg-mime query default" prints for a type.
    void setDefault(const QString &type, const QString &entryName)
    {
        write(QStringLiteral("default/") + QString(type).replace('/', '_'), entryName.toUtf8() + '\n');
    }
    void setHome(const QByteArray &printed) { write(QStringLiteral("home"), printed); }
    QString addEntry(Where where, const QString &fileName, const QByteArray &content)
    {
        const QString path = appDir(where) + (where == Home ? QString() : QStringLiteral("/")) + fileName;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return path;
    }
    // While held, "xdg-mime" waits before it answers.
    void hold(bool on)
    {
        if (on)
            write(QStringLiteral("hold"), "");
        else
            QFile::remove(root + QStringLiteral("/hold"));
    }

    // The logged calls of one command, arguments joined by tabs.
    QStringList calls(const QString &command) const
    {
        QFile f(root + QStringLiteral("/calls"));
        QStringList found;
        if (!f.open(QIODevice::ReadOnly))
            return found;
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.section('\t', 0, 0) == command)
                found << line.section('\t', 1);
        }
        return found;
    }
    void clearCalls() { QFile::remove(root + QStringLiteral("/calls")); }
    qint64 lastXdgMimePid() const
    {
        QFile f(root + QStringLiteral("/pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

    // A command of the test's own in the fake bin directory.
    void script(const QString &name, const QByteArray &body) { writeExecutable(bin + '/' + name, body); }
    void write(const QString &name, const QByteArray &content)
    {
        QFile f(root + '/' + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }

    QTemporaryDir dir;
    QString root, bin, home;

private:
    QByteArray m_oldPath;
};
