#pragma once

// The desktop applications that can open a file, found by asking the
// desktop's own tools: the file's MIME types ("xdg-mime", "mimetype"), the
// default application per type ("xdg-mime"), a search of the application
// entry files that name those types ("grep") and the home directory
// ("xdg-user-dir"). Each tool runs as a child process with an argument list,
// never through a shell, for at most ten seconds.
//
// The free functions block while the tools run; the pause-program dialog uses
// them through DesktopLookup, which runs them on a worker thread so the event
// loop (and with it the LAN) keeps going.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class QThread;

// One desktop application.
struct DesktopEntry {
    QString name;    // "Name[de]", else "Name", else "GenericName"
    QString program; // the first argument of "Exec", quoting undone
    QString icon;    // "Icon"
};
Q_DECLARE_METATYPE(DesktopEntry)
Q_DECLARE_METATYPE(QList<DesktopEntry>)

namespace DesktopTools {
// How long one outside command may run; tests shorten it.
constexpr int CommandTimeoutMs = 10000;
void setCommandTimeout(int ms);
int commandTimeout();
// Output beyond this is read and dropped, so a tool that floods its output
// cannot fill the memory.
constexpr int MaxCommandOutput = 1 << 20;

// The directories searched for application entry files, in order: the home
// directory's "/.local/share/applications/" (skipped when "xdg-user-dir"
// prints nothing), "/usr/local/share/applications", "/usr/share/applications".
QStringList searchDirectories();

// Whether an entry's program runs a shell or "env" rather than an
// application: such an entry would run the data file as commands, so it is
// never offered.
bool wrapsShell(const QString &program);
} // namespace DesktopTools

// Runs program with arguments and returns its standard output (up to the
// first zero byte, as Latin-1) split into lines, empty lines dropped. A
// program still running at the time limit is ended; what it wrote until then
// counts. A missing program gives no lines.
QStringList runCommand(const QString &program, const QStringList &arguments);

// The MIME types of a file, without duplicates: those of "xdg-mime", then
// those of "mimetype" that are not octet-stream.
QStringList mimeTypesOfFile(const QString &file);

// Reads an application entry file given by absolute path or by bare file name
// (searched in the search directories); true when a file was opened.
bool readDesktopEntry(const QString &name, DesktopEntry &entry);

// The desktop's default application for a file.
bool defaultApplication(const QString &file, DesktopEntry &entry);

// Every application for a file, the default first, each program once.
QList<DesktopEntry> applicationsForFile(const QString &file);

// Runs applicationsForFile() on a worker thread. A newer lookup supersedes a
// running one, whose result is then dropped; destroying the object ends the
// outside command that is running.
class DesktopLookup : public QObject {
    Q_OBJECT

public:
    explicit DesktopLookup(QObject *parent = nullptr);
    ~DesktopLookup() override;

    void lookup(const QString &file);
    bool isRunning() const { return !m_threads.isEmpty(); }

signals:
    void found(const QString &file, const QList<DesktopEntry> &entries);

private:
    QList<QThread *> m_threads;
    int m_generation = 0;
};
