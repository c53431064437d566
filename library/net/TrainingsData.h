#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

#include <ctime>

// One slot of a training schedule: from `time` on (the sending station's
// clock, seconds since 1970) the area belongs to the group named in `text`.
struct TrainingsSlot {
    time_t time = 0;
    // NUL-terminated UTF-8, at most 63 bytes.
    char text[64] = {};

    // The text, never read past the field; UTF-8 (Latin-1 when it is not).
    QString textString() const;
    // Stores at most 63 bytes, cut before a character that does not fit whole.
    void setText(const QString &text);
};

bool operator==(const TrainingsSlot &a, const TrainingsSlot &b);
inline bool operator!=(const TrainingsSlot &a, const TrainingsSlot &b) { return !(a == b); }

// The training schedule of one training area as the training-times station
// publishes it. All times are that station's clock; the receivers correct
// them by the clock offset their store estimates.
struct TrainingsData {
    time_t start = 0; // start of the training period
    time_t end = 0;   // end of the training period
    // Length of a slot in seconds; the widgets count down to its multiples
    // from the start of the period. 0 means the schedule gives none.
    int interval = 0;
    // In the order received, normally by rising time.
    QVector<TrainingsSlot> slotList;

    // Nothing scheduled: what unknown and cleared areas show.
    bool isEmpty() const { return start == 0 && end == 0 && interval == 0 && slotList.isEmpty(); }
};

bool operator==(const TrainingsData &a, const TrainingsData &b);
inline bool operator!=(const TrainingsData &a, const TrainingsData &b) { return !(a == b); }

Q_DECLARE_METATYPE(TrainingsData)

// Registers TrainingsData for queued connections and QVariant; safe to call
// more than once.
void registerTrainingsDataMetaType();
