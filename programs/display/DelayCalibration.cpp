/*
 * Reads the optional delay from the command line and maps clock starts from the LAN to the second
 * the display clock starts at, measuring the delay as it goes. A timekeeper start at 0 s arms a
 * measurement. The next start at 0 s from another station is then a sample, not a start, and the
 * delay becomes the rounded mean of the old delay and the last Samples samples.
 */
#include "DelayCalibration.h"

#include "LumoDebug.h"
#include "ProgramArguments.h"
#include "QuarnAddress.h"

#include <QDebug>

void DelayCalibration::readArguments(const QStringList &arguments)
{
    const QString option = QStringLiteral("--onlineDelay=");
    const QString argument = singleArgument(arguments, option);
    if (argument.isNull())
        return;
    bool ok = false;
    const int delay = singleArgumentValue(arguments, option).toInt(&ok);
    if (ok && delay >= 0 && delay <= MaxDelay)
        m_delay = delay;
    else
        LumoDebug::warnUser(QStringLiteral("ignoring %1 - the display delay is 0 to %2 seconds")
                                .arg(argument, QString::number(MaxDelay)));
}

std::optional<int> DelayCalibration::clockStart(int sec, int kind, int shownSeconds)
{
    const int d = m_delay;
    if (kind == Timekeeper) {
        if (d == 0)
            return std::nullopt;
        m_calibrating = sec == 0;
        return sec;
    }
    if (d == 0)
        return sec;
    if (sec != 0 || !m_calibrating) {
        m_calibrating = false;
        return sec + d;
    }
    // The timekeeper started the clock at 0 s: this start of the same run
    // shows how late the other station's messages are.
    const int sample = shownSeconds + 1;
    qDebug("elapsed: %d", sample);
    m_samples.append(sample);
    while (m_samples.size() > Samples)
        m_samples.removeFirst();
    int sum = d;
    for (int i = 0; i < m_samples.size(); ++i) {
        qDebug("m_average[%d] = %d", i, m_samples.at(i));
        sum += m_samples.at(i);
    }
    const int n = m_samples.size();
    // The old delay counts as one more value, rounded half up: delay 3 and samples {4} give (7 +
    // 1) / 2 = 4.
    m_delay = (sum + (n + 1) / 2) / (n + 1);
    qDebug("m_displayDelay: %d --> %d", d, m_delay);
    return std::nullopt;
}
