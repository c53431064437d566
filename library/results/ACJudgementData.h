#pragma once

// The class form of one judgement: the content of a Wertung_t with Qt types,
// a vector of 32 mark slots carrying the tactical entries inline, and the
// time entries of time mode.

#include "LumoDB.h"
#include "Wertung.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

// One time entry of time mode.
struct TimeEntry {
    qint32 count = 0;
    double seconds = 0.0;
};

// The mean of the juries' judgements of one start, hundredths of a point.
struct JudgementMean {
    qint32 AbzugSchw = 0;
    qint32 AbzugAusf = 0;
    qint32 tactical = 0;
    qint32 deduction = 0;
};

class ACJudgementData {
public:
    enum { SlotCount = 32, FirstExercise = 1, LastExercise = 30, SlotAnfang = 0, SlotEnde = 31, TacticalEntries = 9 };

    ACJudgementData();
    explicit ACJudgementData(const Wertung_t &record);

    // Empties the judgement; lastError and sqlText stay.
    void clear();
    bool isValid() const { return WbID > 0; }
    // Final, aborted or a placeholder: anything but a judgement in progress.
    bool isClosed() const { return State != 1 && State != 3; }

    // lastError and sqlText are not compared.
    bool operator==(const ACJudgementData &other) const;
    bool operator!=(const ACJudgementData &other) const { return !(*this == other); }
    bool operator==(const Wertung_t &record) const { return *this == ACJudgementData(record); }
    bool operator!=(const Wertung_t &record) const { return !(*this == record); }

    // Writes the record form. The record holds nine tactical entries: with
    // more slots carrying a tactical count the first nine are written, the
    // warning is logged and the result is false, so the caller learns that
    // the record lost entries.
    [[nodiscard]] bool toWertung(Wertung_t &record) const;

    // The sum of all 32 slots; in time mode X, W, S and O are those of slot 0,
    // because slots 1 to 30 hold times then.
    MarkRecord markTotals() const;
    // The sum of the slots' tactical points, modulo 65536.
    int tacticalPoints() const { return markTotals().points; }

    // Time mode: slot 31 holds the marks 25, 9, 19, 64 and slots 1 to 30 hold
    // time entries (X high and W low byte of hundredths of a second, P the
    // count) instead of marks.
    bool isTimeMode() const;
    void setTimeMode();
    // The time entries of the slots 1..30 whose P is not 0; empty outside
    // time mode.
    void getTimes(QList<TimeEntry> &list) const;
    // Writes the entries into slots 1..30 (rounded to tenths of a second)
    // and their time sum into AbzugSchw. Outside time mode nothing changes
    // and the result is false; it is also false when the list holds more than
    // 30 entries (the rest is ignored).
    bool setTimes(const QList<TimeEntry> &list);

    void dump() const;

    qint32 WbID = 0;
    qint32 WettID = 0; // 0: no competition
    qint32 Startnummer = 0;
    QDateTime timeStamp; // null in a cleared judgement
    qint32 Gericht = 0;
    qint32 State = 0;
    qint32 AbzugSchw = 0;
    qint32 AbzugAusf = 0;
    QVector<MarkRecord> marks; // always SlotCount slots
    QString Ansager;
    QString Schreiber;
    QString Obmann;
    Zeiten_t times;
    qint32 ID = 0; // row in table "wertung"; 0 or less: not stored
    qint32 lastError = 0;
    QString sqlText;
};

// The judgements of one start, by value.
class ACJudgementList : public LumoDBList<ACJudgementData> {
public:
    // Any judgement that is not a placeholder (states 5 and 6).
    bool hasNonAbsence() const;
    // The mean over the juries; all 0 for an empty list.
    JudgementMean mean() const;
};
