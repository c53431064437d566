#pragma once

// Shared pieces of Lauscher's tests: records of a STATISTIC report and a
// place for screenshots.

#include "NetStatistic.h"
#include "QuarnNetIo.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include "ManualClock.h"
#include "ShotSupport.h"

// One record of a STATISTIC report, as a station would send it.
inline NetStatistic statRecord(quint32 key, quint16 tx = 0, quint16 resend = 0, quint16 drop = 0, quint16 rx = 0,
                               quint16 rxTwice = 0, quint16 alive = 0)
{
    NetStatistic r;
    r.key = key;
    r.txCount = tx;
    r.resendCount = resend;
    r.dropCount = drop;
    r.rxCount = rx;
    r.rxTwice = rxTwice;
    r.aliveCount = alive;
    return r;
}

// Screenshots go to $QUARN_SHOT_DIR when set (to look at them), else into
// the test's own temporary directory.
inline QString saveShot(QWidget *widget, const QString &name)
{
    QString dir = qEnvironmentVariable("QUARN_SHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QString file = QDir(dir).filePath(name);
    ShotTest::saveShot(widget, file);
    return file;
}
