/*
 * Converts one jury's judgement between the fixed wire record Wertung_t and a form with Qt
 * strings, a QDateTime and one MarkRecord per slot, and averages lists of judgements. In memory,
 * tactical count and points sit in each exercise's slot; on the wire they travel as a short list
 * of entries naming their exercise. In time mode the end slot holds a fixed set of marks as a
 * marker, and each exercise slot keeps hundredths of a second in X and W and the count in P.
 */
#include "ACJudgementData.h"
#include "LumoTools.h"

#include <QtDebug>

#include <cmath>
#include <cstring>

namespace {
// The marks slot 31 holds in time mode.
constexpr quint8 timeModeX = 25, timeModeW = 9, timeModeS = 19, timeModeO = 64;
} // namespace

// The vector gets all SlotCount slots up front; setTimeMode and setTimes rely on that size.
ACJudgementData::ACJudgementData() : marks(SlotCount) { clear(); }

// Delegating to the default constructor clears first, so slots without a tactical entry keep count
// and points at zero.
ACJudgementData::ACJudgementData(const Wertung_t &w) : ACJudgementData()
{
    ID = w.ID;
    WbID = w.WbID;
    WettID = w.WettID;
    Startnummer = w.Startnummer;
    State = w.State;
    Gericht = w.Gericht;
    timeStamp = QDateTime::fromSecsSinceEpoch(qint64(w.timeStamp));
    fromCString(Ansager, w.Ansager, sizeof w.Ansager);
    fromCString(Schreiber, w.Schreiber, sizeof w.Schreiber);
    fromCString(Obmann, w.Obmann, sizeof w.Obmann);
    AbzugSchw = w.AbzugSchw;
    AbzugAusf = w.AbzugAusf;
    times.total = w.total;
    times.u1 = w.u1;
    times.u2 = w.u2;
    times.u3 = w.u3;
    times.u4 = w.u4;
    times.u5 = w.u5;
    times.u6 = w.u6;
    for (int i = 0; i < SlotCount; ++i) {
        const WertungMarks_t *s = w.slot(i);
        MarkRecord &m = marks[i];
        m.X = s->X;
        m.W = s->W;
        m.S = s->S;
        m.O = s->O;
        m.P = s->P;
    }
    // Start and end carry no tactical entry of their own; an entry naming
    // them comes from a writer that had nowhere better to put it.
    for (const TaktischWertung &t : w.Taktisch) {
        if (t.exercise < FirstExercise || t.exercise > LastExercise)
            continue;
        marks[t.exercise].count = t.count;
        marks[t.exercise].points = quint16(t.points);
    }
}

void ACJudgementData::clear()
{
    WbID = WettID = Startnummer = ID = 0;
    timeStamp = QDateTime();
    Gericht = State = AbzugSchw = AbzugAusf = 0;
    marks.fill(MarkRecord(), SlotCount);
    Ansager.clear();
    Schreiber.clear();
    Obmann.clear();
    times = Zeiten_t();
}

bool ACJudgementData::operator==(const ACJudgementData &o) const
{
    return WbID == o.WbID && ID == o.ID && WettID == o.WettID && Startnummer == o.Startnummer &&
           timeStamp == o.timeStamp && Gericht == o.Gericht && State == o.State && AbzugSchw == o.AbzugSchw &&
           AbzugAusf == o.AbzugAusf && marks == o.marks && Ansager == o.Ansager && Schreiber == o.Schreiber &&
           Obmann == o.Obmann && times == o.times;
}

bool ACJudgementData::toWertung(Wertung_t &w) const
{
    // Zeroing first leaves unused tactical entries, and any bytes the copies below do not reach,
    // at zero.
    std::memset(&w, 0, sizeof w);
    w.ID = ID;
    w.WbID = WbID;
    w.WettID = WettID;
    w.Startnummer = Startnummer;
    w.State = State;
    w.Gericht = Gericht;
    // An invalid date becomes 0 rather than a converted value.
    w.timeStamp = timeStamp.isValid() ? qint32(timeStamp.toSecsSinceEpoch()) : 0;
    toCString(w.Ansager, Ansager, sizeof w.Ansager);
    toCString(w.Schreiber, Schreiber, sizeof w.Schreiber);
    toCString(w.Obmann, Obmann, sizeof w.Obmann);
    w.AbzugSchw = AbzugSchw;
    w.AbzugAusf = AbzugAusf;
    w.total = quint16(times.total);
    w.u1 = times.u1;
    w.u2 = times.u2;
    w.u3 = times.u3;
    w.u4 = times.u4;
    w.u5 = times.u5;
    w.u6 = times.u6;

    int used = 0;
    bool complete = true;
    for (int i = 0; i < SlotCount && i < marks.size(); ++i) {
        const MarkRecord &m = marks.at(i);
        WertungMarks_t *s = w.slot(i);
        s->X = m.X;
        s->W = m.W;
        s->S = m.S;
        s->O = m.O;
        s->P = m.P;
        // Once the entries are full, the remaining slots still get their marks but no further
        // tactical entry, and the warning is given once.
        if (m.count == 0 || !complete)
            continue;
        if (used == TacticalEntries) {
            qWarning("ACJudgementData::toWertung too many tactical!");
            complete = false;
            continue;
        }
        TaktischWertung &t = w.Taktisch[used++];
        t.exercise = quint8(i);
        t.count = m.count;
        t.points = m.points;
    }
    // False when more slots carry a count than TacticalEntries holds; the record is still filled.
    return complete;
}

MarkRecord ACJudgementData::markTotals() const
{
    MarkRecord sum;
    for (const MarkRecord &m : marks)
        sum.add(m);
    // In time mode, X, W, S and O of the exercise slots hold times and the end slot holds the
    // marker, so those four totals come from the start slot alone; P, count and points stay
    // summed.
    if (isTimeMode() && !marks.isEmpty()) {
        const MarkRecord &start = marks.at(SlotAnfang);
        sum.X = start.X;
        sum.W = start.W;
        sum.S = start.S;
        sum.O = start.O;
    }
    return sum;
}

bool ACJudgementData::isTimeMode() const
{
    // A vector too short to hold the end slot is never in time mode.
    if (marks.size() <= SlotEnde)
        return false;
    const MarkRecord &e = marks.at(SlotEnde);
    return e.X == timeModeX && e.W == timeModeW && e.S == timeModeS && e.O == timeModeO;
}

void ACJudgementData::setTimeMode()
{
    MarkRecord &e = marks[SlotEnde];
    e.X = timeModeX;
    e.W = timeModeW;
    e.S = timeModeS;
    e.O = timeModeO;
}

void ACJudgementData::getTimes(QList<TimeEntry> &list) const
{
    list.clear();
    if (!isTimeMode())
        return;
    for (int k = FirstExercise; k <= LastExercise; ++k) {
        const MarkRecord &m = marks.at(k);
        if (m.P == 0)
            continue;
        TimeEntry e;
        e.count = m.P;
        // X is the high byte and W the low byte of the hundredths: X 4 and W 226 give 1250, that
        // is 12.5 s.
        e.seconds = (m.X * 256 + m.W) / 100.0;
        list.append(e);
    }
}

bool ACJudgementData::setTimes(const QList<TimeEntry> &list)
{
    if (!isTimeMode())
        return false;
    qint64 sum = 0;
    for (int k = FirstExercise; k <= LastExercise; ++k) {
        // Entry k - 1 of the list belongs to exercise k.
        const int i = k - 1;
        MarkRecord &m = marks[k];
        if (i < list.size()) {
            const TimeEntry &e = list.at(i);
            // Hundredths rounded to a tenth of a second.
            const long t = std::lrint(e.seconds * 10) * 10;
            m.X = quint8(t >> 8);
            m.W = quint8(t);
            m.P = quint8(e.count);
            // Wide arithmetic: a wild count must not overflow.
            sum += qint64(t) * e.count / 100;
        } else {
            // Exercises beyond the list lose their time and count.
            m.X = m.W = m.P = 0;
        }
    }
    AbzugSchw = qint32(sum); // the stored sum is 32 bits wide
    // False when the list has more entries than LastExercise; those beyond it are not stored.
    return list.size() <= LastExercise;
}

void ACJudgementData::dump() const
{
    qDebug("ACJudgementData: %d %d %d %d", ID, WbID, WettID, Startnummer);
    qDebug().noquote().nospace() << timeStamp.toString(Qt::ISODate) << " jury=" << Gericht << " state=" << State
                                 << " devalDifficulty=" << AbzugSchw << " devalPerformance=" << AbzugAusf;
    qDebug().noquote().nospace() << "Announcer=" << Ansager << " Writer=" << Schreiber << " Chief=" << Obmann;
    for (int i = 0; i < marks.size(); ++i) {
        const MarkRecord &m = marks.at(i);
        qDebug().noquote().nospace() << "[" << i << "]\t" << int(m.X) << "\t" << int(m.W) << "\t" << int(m.S) << "\t"
                                     << int(m.O) << "\t" << int(m.P) << "\t" << int(m.count) << "\t" << int(m.points);
    }
    qDebug().noquote().nospace() << "Times:" << times.total << "  " << int(times.u1) << "  " << int(times.u2) << "  "
                                 << int(times.u3) << "  " << int(times.u4) << "  " << int(times.u5) << "  "
                                 << int(times.u6);
}

bool ACJudgementList::hasNonAbsence() const
{
    for (const ACJudgementData &j : *this) {
        // An empty list, or one holding only placeholder states, gives false.
        if (!isPlaceholderState(j.State))
            return true;
    }
    return false;
}

JudgementMean ACJudgementList::mean() const
{
    JudgementMean m;
    const int n = size();
    // An empty list returns the default JudgementMean instead of dividing by zero.
    if (n == 0)
        return m;
    qint32 s = 0, a = 0, t = 0;
    for (const ACJudgementData &j : *this) {
        s += j.AbzugSchw;
        a += j.AbzugAusf;
        t += j.tacticalPoints();
    }
    // The offset keeps the rounded value positive and the 0.05 decides the
    // halves, so the mean deduction of two juries rounds 100.5 down to 100.
    m.AbzugAusf = qint32(std::rint(double(a) / n));
    m.tactical = qint32(std::rint(double(t) / n));
    m.deduction = 30000 - qint32(std::rint((double(t) + 30000.0 * n - s - a) / n + 0.05));
    // Derived so that deduction = AbzugSchw + AbzugAusf - tactical holds for the rounded values:
    // two juries with s 150, a 51 and t 0 give AbzugAusf rint(25.5) = 26, deduction 100 and
    // AbzugSchw 74.
    m.AbzugSchw = m.deduction + m.tactical - m.AbzugAusf;
    return m;
}
