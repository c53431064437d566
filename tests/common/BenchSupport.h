#pragma once

// What the benchmark programs share: the monotonic time, the middle and the
// tail of a set of figures, the CPU time and resident memory of this or of
// another process, and a message handler that drops the debug lines.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Bench {

inline qint64 monotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The middle value; between the two middle ones for an even count, 0 for none.
template <class T>
double median(std::vector<T> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2.0;
}

// The value at fraction q (0..1) of the sorted figures, nearest rank; 0 for none.
inline double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// User and system CPU time of this process so far.
inline double cpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident memory of this process now, in KiB; 0 where it cannot be read.
inline long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A field of /proc/<pid>/status in KiB ("VmRSS:", "VmHWM:"); -1 when unreadable.
inline long statusKiB(qint64 pid, const char *key)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// User plus system time of every thread a process ever ran, in clock ticks
// (/proc/<pid>/stat); -1 when unreadable.
inline qint64 cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command name, which may hold blanks and brackets;
    // utime and stime are fields 14 and 15 of the line, 12 and 13 here.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// The processor time a process spends over a stretch, by the scheduler's
// count of each of its threads (nanoseconds, finer than the ticks of
// /proc/<pid>/stat). Sample it every few hundred milliseconds: a thread that
// ends between two samples keeps the time of its last one.
class CpuMeter {
public:
    explicit CpuMeter(qint64 pid) : m_pid(pid) {}

    void start()
    {
        m_threads.clear();
        sample();
        m_base = total();
        m_baseTicks = cpuTicks(m_pid);
        m_startNs = monotonicNs();
    }

    void sample()
    {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_pid));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (f.open(QIODevice::ReadOnly))
                m_threads[task.toLongLong()] = f.readAll().split(' ').value(0).toLongLong();
        }
    }

    // Share of one core since start(), in percent, by the scheduler's count.
    double percent() const { return 100.0 * double(total() - m_base) / double(monotonicNs() - m_startNs); }
    // The same by the process's tick count.
    double tickPercent() const
    {
        return 100.0 * double(cpuTicks(m_pid) - m_baseTicks) / double(sysconf(_SC_CLK_TCK)) /
               (double(monotonicNs() - m_startNs) / 1e9);
    }
    double seconds() const { return double(total() - m_base) / 1e9; }

private:
    qint64 total() const
    {
        qint64 sum = 0;
        for (const auto &t : m_threads)
            sum += t.second;
        return sum;
    }

    qint64 m_pid;
    std::map<qint64, qint64> m_threads; // thread id -> ns on a processor
    qint64 m_base = 0;
    qint64 m_baseTicks = 0;
    qint64 m_startNs = 0;
};

// Delays of messages until they were shown, where a message that was never
// shown (overtaken before it was painted, or lost) counts as a miss: it
// ranks behind every delay, so a median above the misses reads "miss".
struct Delays {
    std::vector<double> ms;
    int missed = 0;

    int count() const { return int(ms.size()) + missed; }
    // The figure at fraction q, infinity when it falls among the misses.
    double at(double q) const
    {
        if (count() == 0)
            return std::numeric_limits<double>::infinity();
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const size_t rank = size_t(q * double(count() - 1) + 0.5);
        return rank < v.size() ? v[rank] : std::numeric_limits<double>::infinity();
    }
    static QByteArray text(double ms)
    {
        return std::isinf(ms) ? QByteArray("miss") : QByteArray::number(ms, 'f', 3) + " ms";
    }
    // "median 0.812 ms, 90 % 1.204 ms, 99 % 2.310 ms, max 4.102 ms; 1000 sent, 3 never shown"
    QByteArray summary() const
    {
        return "median " + text(at(0.5)) + ", 90 % " + text(at(0.9)) + ", 99 % " + text(at(0.99)) + ", max " +
               text(at(1.0)) + "; " + QByteArray::number(count()) + " sent, " + QByteArray::number(missed) +
               " never shown";
    }
};

// Drops debug lines, writes everything else to stderr.
inline void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace Bench
