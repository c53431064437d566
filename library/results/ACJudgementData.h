#pragma once

// The class form of one judgement: the content of a Wertung_t with Qt types,
// a vector of 32 mark slots carrying the tactical entries inline, and the
// time entries of time mode.

#include "LumoDB.h"
#include "Wertung.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVector>

class ACJudgementList;
class LumoClock;

// Which judgements a reader selects: by ID alone when ID is not 0;
// otherwise by starter when WbID > 0 and by competition when WettID >= 0
// (0: the judgements without competition); -1 leaves the competition open.
struct JudgementFilter {
    qint32 ID = 0;
    qint32 WbID = 0;
    qint32 WettID = -1;
};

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

    // --- rows of the tables "wertung" and "zeiten" ------------------------------
    // Table "wertung" is read by column position, so its column order is
    // part of the file format (see createTables()).

    // The clock that stamps inserted judgements; null: the system clock.
    static void setClock(const LumoClock *clock);

    // The row statement, INSERT OR REPLACE with a "?" for every value
    // (bindValues() gives them in column order); also kept in sqlText.
    const QString &sqlInsertUpdate();
    // ID (NULL without one), the head, the names in their SQL-safe form, the
    // deductions, the marks of the exercise slots, of Anfang and Ende, and
    // one (slot, count, points) group per slot with a tactical count, filled
    // up with zeros to nine. More than nine groups make the statement fail.
    QVariantList bindValues() const;
    // Stores the judgement as a new row stamped with the current time, with
    // its times row for an aborted or final judgement, all or nothing. The
    // new ID (also kept in ID), -1 on failure or for a judgement without
    // starter.
    int insert(LumoDB *db);
    // Rewrites the row of ID (time stamp unchanged) and, for an aborted or
    // final judgement, its times row, all or nothing. Without ID lastError
    // becomes 9 and nothing runs.
    bool update(LumoDB *db);
    // Replaces the times row of a judgement ID.
    static bool writeZeiten(LumoDB *db, int id, const Zeiten_t &times);
    // Deletes the times rows of a judgement ID.
    static bool deleteZeiten(LumoDB *db, int id);
    // The judgements the filter selects (all for null), in the order they
    // were stored, each with its times (the last times row of its ID). The
    // list is emptied first; false (list empty) when the read fails.
    static bool getJudgements(LumoDB *db, ACJudgementList &list, const JudgementFilter *filter);
    // The newest judgement of each jury 1, 2, 3 of one start; of two with
    // the same time stamp the one stored first. state receives the state of
    // the newest judgement of the highest jury that has one, 7 without any.
    // False for a starter or competition below 1.
    static bool getLatestJudgements(LumoDB *db, ACJudgementList &out, int wbId, int wettId, int *state);
    // Deletes the judgements of one starter (all for 0 or less) with their
    // times rows in one transaction; the file is compacted afterwards. Who
    // runs out of competition stays as it was. False when anything failed
    // (nothing is deleted then) and when the starter has no judgement.
    static bool deleteWertungen(LumoDB *db, int wbId);
    // Deletes one judgement and its times rows in one transaction. Refused
    // (false, logged) for a judgement of a competition that is not a
    // placeholder; false for an ID no judgement has.
    static bool removeJudgement(LumoDB *db, int id);
    // Deletes the placeholder judgements (states 5 and 6) of a start, all or
    // none. False for a starter below 1.
    static bool removeAbsence(LumoDB *db, int wbId, int wettId);
    // Replaces the placeholders of a start by one new placeholder of jury 1
    // (state 5 with attest, else 6) in one transaction. Refused while the
    // start has a judgement that is not a placeholder, and for a starter
    // below 1.
    static bool setAbsence(LumoDB *db, int wbId, int wettId, bool attest);
    // Creates table "wertung" (without tactical columns) when it is missing,
    // then upgradeTables(); all or nothing.
    static bool createTables(LumoDB *db);
    // Creates table "zeiten" when missing and adds the tactical columns T1
    // to T9 that "wertung" lacks; all or nothing. A closed or protected
    // database is left alone (true).
    static bool upgradeTables(LumoDB *db);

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
