#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while it lives; the handler that was
// there before comes back when it goes, also when a check fails early.
class DebugLines {
public:
    DebugLines()
    {
        current = this;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { current->lines << text; });
    }
    ~DebugLines()
    {
        qInstallMessageHandler(m_previous);
        current = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;

    QStringList lines;

private:
    static inline DebugLines *current = nullptr;
    QtMessageHandler m_previous;
};
