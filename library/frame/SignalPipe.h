#pragma once

// The bridge from Unix signals to the event loop: the handler only writes one
// byte into a socket pair, and the main window reads it through a
// QSocketNotifier, so nothing but write() runs in signal context.

// The process's handler for SIGHUP, SIGQUIT, SIGTERM and SIGINT.
void unixSignalHandler(int);

namespace SignalPipe {

// Creates the process-wide socket pair on the first call (later calls reuse
// it), installs unixSignalHandler for SIGHUP, SIGQUIT, SIGTERM and SIGINT and
// ignores SIGPIPE. Returns the descriptor to watch for reading, -1 when the
// socket pair could not be created.
int install();

// Takes one byte out of the pipe; errors (nothing there) are ignored.
void drain(int fd);

} // namespace SignalPipe
