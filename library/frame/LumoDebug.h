#pragma once

#include <QString>
#include <QtGlobal>

class LumoClock;

// The programs' plain-text log of the toolkit's diagnostic messages: one line
// per message ("hh:mm:ss:zzz Type text") in logFolder()/<executable>.log,
// truncated at every start. One line also when the text holds a line break:
// controls in a text (many come from other stations) are written as escapes
// ("\n", "\x1B"), so no text can forge a line or steer a terminal. A log
// held by a running program is never truncated by another: the second takes
// <name>.log.<uid> (and, when that is held too, <name>.log.<uid>.<pid>).
// Installed by each main function right after the application object
// exists.
void installDebugLog();

// The message handler that installDebugLog() installs. Safe to call from any
// thread (the LAN heartbeat thread logs as well as the main thread).
void debugLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

namespace LumoDebug {

// The folder of the log: the temporary folder, /tmp unless TMPDIR names
// another. A TMPDIR that names no folder leaves the log in /tmp (see
// tempFolder()).
QString logFolder();

// The file the log really went to: the fixed name, the fixed name with the
// user id appended when another user owns the fixed name, or an empty text
// when no file could be opened and the lines go to standard error.
QString logFileName();

// The flush rule and the per-reason limit read the clock's monotonic time
// so tests can drive it; nullptr restores the real clock. Not owned; must
// outlive its use.
void setClock(const LumoClock *clock);

// Lines that the outside can provoke at any rate (a refused datagram, for
// example) are logged under a category of their own (qCDebug): each
// category but the default one is a reason. Of each reason the first
// LinesPerReason lines of a second are written; the rest are counted and
// written as one summary line when the second is over.
constexpr int LinesPerReason = 5;

// The file starts over (with a note) once it has grown past this size, so
// a broken station cannot fill a temporary directory kept in memory.
constexpr qint64 DefaultMaxFileSize = 16 * 1024 * 1024;
// Tests use a smaller bound; 0 restores the default.
void setMaxFileSize(qint64 bytes);

// A warning for the person who started the program, such as a refused
// command-line option: the log holds it like any warning, and since that
// person may never open the log, standard error gets the same line too, as
// "<program>: <line>" (controls escaped as in the log). When the log goes to
// standard error itself (it could not be opened, or none is installed and
// the toolkit's default writes there) the line appears there once.
void warnUser(const QString &line);

} // namespace LumoDebug
