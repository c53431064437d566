#include "TrainingsData.h"

#include "LumoTools.h"

#include <cstring>

QString TrainingsSlot::textString() const
{
    QString s;
    return fromCString(s, text, int(sizeof text));
}

void TrainingsSlot::setText(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    int n = qMin(bytes.size(), int(sizeof text) - 1);
    // Never end inside a multi-byte character: a reader would take the whole
    // text for Latin-1.
    while (n > 0 && n < bytes.size() && (uchar(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    std::memcpy(text, bytes.constData(), size_t(n));
    std::memset(text + n, 0, sizeof text - size_t(n));
}

bool operator==(const TrainingsSlot &a, const TrainingsSlot &b)
{
    // Bytes behind the NUL carry nothing.
    return a.time == b.time && strncmp(a.text, b.text, sizeof a.text) == 0;
}

bool operator==(const TrainingsData &a, const TrainingsData &b)
{
    return a.start == b.start && a.end == b.end && a.interval == b.interval && a.slotList == b.slotList;
}

void registerTrainingsDataMetaType() { qRegisterMetaType<TrainingsData>("TrainingsData"); }
