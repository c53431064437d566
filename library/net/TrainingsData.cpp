/*
 * Equality and text access for the training schedule types, with TrainingsData registered as a Qt
 * meta type.
 */
#include "TrainingsData.h"

#include "FixedText.h"

#include <cstring>

QString TrainingsSlot::textString() const { return fixedText(text); }

void TrainingsSlot::setText(const QString &value) { putFixedText(text, value); }

bool operator==(const TrainingsSlot &a, const TrainingsSlot &b)
{
    // Bytes behind the NUL carry nothing.
    return a.time == b.time && strncmp(a.text, b.text, sizeof a.text) == 0;
}

bool operator==(const TrainingsData &a, const TrainingsData &b)
{
    // Slot lists compare element by element with the slot operator above, order included.
    return a.start == b.start && a.end == b.end && a.interval == b.interval && a.slotList == b.slotList;
}

void registerTrainingsDataMetaType() { qRegisterMetaType<TrainingsData>("TrainingsData"); }
