#pragma once

#include <QString>
#include <QtGlobal>

class LumoClock;

// The programs' plain-text log of the toolkit's diagnostic messages: one line
// per message ("hh:mm:ss:zzz Type text") in <temp dir>/<executable>.log,
// truncated at every start. Installed by each main function right after the
// application object exists.
void installDebugLog();

// The message handler that installDebugLog() installs. Safe to call from any
// thread (the LAN heartbeat thread logs as well as the main thread).
void debugLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

namespace LumoDebug {

// The file the log really went to: the fixed name, the fixed name with the
// user id appended when another user owns the fixed name, or an empty text
// when no file could be opened and the lines go to standard error.
QString logFileName();

// The flush rule reads the clock's monotonic time so tests can drive it;
// nullptr restores the real clock. Not owned; must outlive its use.
void setClock(const LumoClock *clock);

} // namespace LumoDebug
