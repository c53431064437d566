// Preloaded into a program under measurement (LD_PRELOAD), this library
// reports every frame the program hands to the window system: it stands in
// for QBackingStore::flush, calls Qt's own, and then writes to the FIFO
// named by BENCH_FLUSH_FIFO
//     F <ns>          once, after the first frame of the process was flushed
//     T <ns> <text>   a label whose text changed since the last report and
//                     whose area lay in the flushed region
// with <ns> read from CLOCK_MONOTONIC right after the flush returned. A
// widget program flushes every repaint through QBackingStore::flush (a call
// from the widgets library into the GUI library, so the dynamic linker lets
// this definition take it), which makes the moment of the flush observable
// from outside without anything in the program knowing of it.
// Without BENCH_FLUSH_FIFO it only passes the calls on; with
// BENCH_FLUSH_FIRST_ONLY it reports the first frame alone.

#include <QApplication>
#include <QBackingStore>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);

Flush realFlush()
{
    static const Flush real =
        reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    return real;
}

int reportFd()
{
    static const int fd = [] {
        const QByteArray path = qgetenv("BENCH_FLUSH_FIFO");
        return path.isEmpty() ? -1 : ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    }();
    return fd;
}

qint64 monotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// One line in one write: a FIFO keeps writes up to PIPE_BUF whole.
void writeLine(QByteArray line)
{
    if (line.size() > 400)
        line.truncate(400);
    line.append('\n');
    ssize_t ignored = ::write(reportFd(), line.constData(), size_t(line.size()));
    (void)ignored;
}

QWidget *widgetOf(QWindow *window)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

void report(qint64 ns, const QRegion &region, QWindow *window)
{
    static bool first = true;
    if (first) {
        first = false;
        writeLine("F " + QByteArray::number(ns));
    }
    QWidget *top = widgetOf(window);
    if (!top)
        return;
    static QHash<const QLabel *, QString> last;
    QList<QLabel *> labels = top->findChildren<QLabel *>();
    if (auto *label = qobject_cast<QLabel *>(top))
        labels.prepend(label);
    for (const QLabel *label : labels) {
        if (!label->isVisibleTo(top) || !region.intersects(QRect(label->mapTo(top, QPoint(0, 0)), label->size())))
            continue;
        const QString text = label->text();
        auto it = last.find(label);
        if (it != last.end() && it.value() == text)
            continue;
        last.insert(label, text);
        if (text.isEmpty())
            continue;
        QByteArray line = "T " + QByteArray::number(ns) + ' ' + text.toUtf8();
        line.replace('\n', ' ');
        writeLine(line);
    }
}

} // namespace

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    realFlush()(this, region, window, offset);
    // With BENCH_FLUSH_FIRST_ONLY set only the first frame is reported, so
    // runs that count processor time know the program got going and pay
    // for nothing after it.
    static const bool firstOnly = qEnvironmentVariableIsSet("BENCH_FLUSH_FIRST_ONLY");
    static bool reported = false;
    if (reportFd() < 0 || (firstOnly && reported))
        return;
    reported = true;
    const qint64 ns = monotonicNs();
    if (firstOnly)
        writeLine("F " + QByteArray::number(ns));
    else
        report(ns, region, window ? window : this->window());
}
