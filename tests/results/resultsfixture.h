#pragma once

// Results files for the tests: set up by WertungListeDB itself with the
// clubs and persons of the entry-list fixture, and judgements built from the
// result each jury should give. What the code wrote is read back with the
// sqlite3 tool (addressfixture.h).

#include "../entries/meldefixture.h"
#include "ACJudgementData.h"
#include "WertungListeDB.h"

#include <QStringList>

namespace results {

// Points every test entry sets out to ride.
constexpr int given = 10000;

// A judgement of one jury whose own result (given points minus difficulty
// and execution deductions plus tactical points) is result.
inline ACJudgementData judgement(int wb, int wett, int startnummer, int jury, int state, int result = 0, int ausf = 0,
                                 int tactical = 0)
{
    ACJudgementData j;
    j.WbID = wb;
    j.WettID = wett;
    j.Startnummer = startnummer;
    j.Gericht = jury;
    j.State = state;
    j.AbzugAusf = ausf;
    j.AbzugSchw = given - result - ausf + tactical;
    if (tactical != 0) {
        j.marks[3].count = 1;
        j.marks[3].points = quint16(tactical);
    }
    return j;
}

// A competition row; its ID.
inline int competition(WertungListeDB &db, const QString &name)
{
    Competition c;
    c.Datum = QDate(2026, 6, 1);
    c.Ort = QStringLiteral("Halle");
    c.Name = name;
    return db.insertCompetition(c);
}

// An entry of the entry-list fixture with the test's given points; its ID.
inline int starter(WertungListeDB &db, int club, int diszi, const QList<int> &riders, int gender, int ak,
                   const QString &name)
{
    ACCompetitorData e = melde::entry(club, diszi, riders, gender, ak, name);
    e.setGiven(given);
    return db.insertStarter(e);
}

// The whole file as the sqlite3 tool dumps it.
inline QStringList dump(const QString &file) { return sqlite::run(file, QStringLiteral(".dump")); }

} // namespace results
