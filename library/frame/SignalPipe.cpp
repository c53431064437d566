#include "SignalPipe.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] is read by the event loop.
int pipeFd[2] = {-1, -1};
volatile sig_atomic_t handlerFd = -1;

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

void unixSignalHandler(int)
{
    // Runs in signal context: one write() and nothing else. The write end is
    // non-blocking, so a flood of signals with nobody reading cannot hang the
    // interrupted thread; errno belongs to the interrupted code.
    const int savedErrno = errno;
    const int fd = handlerFd;
    if (fd >= 0) {
        const char one = 1;
        const ssize_t written = ::write(fd, &one, 1);
        (void)written;
    }
    errno = savedErrno;
}

namespace SignalPipe {

int install()
{
    if (pipeFd[0] < 0) {
        int fds[2];
        // Close-on-exec: programs started from the display program must not
        // inherit the pipe.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return -1;
        setNonBlocking(fds[0]);
        setNonBlocking(fds[1]);
        pipeFd[0] = fds[0];
        pipeFd[1] = fds[1];
        handlerFd = fds[0];
    }

    struct sigaction action = {};
    action.sa_handler = unixSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGHUP, SIGQUIT, SIGTERM, SIGINT})
        ::sigaction(sig, &action, nullptr);

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    return pipeFd[1];
}

void drain(int fd)
{
    char byte;
    const ssize_t got = ::read(fd, &byte, 1);
    (void)got;
}

} // namespace SignalPipe
