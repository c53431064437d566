// Start and result list rows from the entry-list and results databases.

#include "ACStartResult.h"
#include "ACTeam.h"
#include "Competition.h"
#include "WertungListeDB.h"

#include <QMultiHash>
#include <QtDebug>

// The clubs, federations, nations and athletes all come from the regular (Stamm) riders of one
// ACTeam, so they describe the same people. The category code is built from discipline, gender and
// age class even when no rule book is given, and then only the name stays empty.
ACStartResult::ACStartResult(const ACCompetitorData &entry, LumoDB *db, ReglementDB *ruleBook,
                             const Competition *competition)
{
    startnummer = entry.Startnummer;
    aufgestellt = entry.given();
    wbId = entry.ID;
    name = entry.name();
    bestleistung = entry.team.Best;
    pruefsumme = entry.figureList().pruefsumme();
    category = categoryCode(entry.disci(), entry.gender(), entry.ageClass());

    const ACTeam team(db, ruleBook, entry);
    setClubs(team.getClubNames(TeamAthletes::Stamm), team.getClubIds(TeamAthletes::Stamm));
    federations = team.getFederations(TeamAthletes::Stamm);
    nations = team.getNations(TeamAthletes::Stamm);
    const LumoDBList<Athlete> members = team.getMembers(TeamAthletes::Stamm);
    for (const Athlete &a : members)
        athletes << athleteEntry(a.Nachname, a.Vorname);
    if (ruleBook) {
        QString disci;
        team.getDisciName(disci);
        // Without a competition the age-class name is asked with an invalid QDate.
        categoryName = disci + QLatin1Char(' ') + team.getAgeClassName(competition ? competition->Datum : QDate(), 2);
    }
}

ACStartResultlist ACStartResultlist::ReadFromDB(WertungListeDB *db, ReglementDB *ruleBook, int competition, int diszi,
                                                int ak, int gender)
{
    // Folds discipline, gender and age class into the same category code the other overload
    // filters the entries by.
    return ReadFromDB(db, ruleBook, competition, categoryCode(diszi, gender, ak));
}

ACStartResultlist ACStartResultlist::ReadFromDB(WertungListeDB *db, ReglementDB *ruleBook, int competition,
                                                int category)
{
    ACStartResultlist list;
    if (!db)
        return list;
    // Start numbers belong to sheets, and one sheet may hold several, so numbersOf maps each sheet
    // ID to all of its numbers.
    QList<StartnummerEntry> numbers;
    db->getStartnummern(numbers);
    if (numbers.isEmpty())
        return list;
    QMultiHash<int, int> numbersOf;
    for (const StartnummerEntry &n : qAsConst(numbers))
        numbersOf.insert(n.WbID, n.Startnummer);

    Competition wettkampf;
    db->getCompetition(wettkampf, competition);
    LumoDBList<ACCompetitorData> entries;
    db->getCompetitorsOfCategory(entries, category, 0);

    for (const ACCompetitorData &entry : qAsConst(entries)) {
        const QList<int> own = numbersOf.values(entry.ID);
        // Start number 999 never gets a row.
        for (int number : own) {
            if (number == 999)
                continue;
            // The constructor's number is replaced by this start's own number, so an entry with
            // numbers 101 and 205 gives two rows that differ only in startnummer and in what their
            // judgements add.
            ACStartResult row(entry, db, ruleBook, &wettkampf);
            row.startnummer = number;
            row.outOfCompetition = db->isOOC(competition, entry.ID);
            ACJudgementList judgements;
            int state = StateWaiting;
            // The state is first what getLatestJudgements reports; the loop below can still lower
            // a final state to that of the first unfinished judgement.
            db->getLatestJudgements(judgements, entry.ID, competition, &state);
            // A jury still at work keeps the start open, even when a higher
            // jury is done.
            if (state == StateFinal) {
                for (const ACJudgementData &j : qAsConst(judgements)) {
                    if (j.State < StateFinal) {
                        state = j.State;
                        break;
                    }
                }
            }
            row.state = state;
            if (!judgements.isEmpty())
                qDebug().noquote().nospace()
                    << "ReadFromDB: " << judgements.size() << " judgements for : " << entry.name()
                    << " state: " << judgements.first().State;
            if (state == StateFinal) {
                for (const ACJudgementData &j : qAsConst(judgements)) {
                    // Announcer, scribe and chief judge of every final judgement are collected
                    // once each; names are compared case-insensitively and the first spelling is
                    // kept.
                    for (const QString &official : {j.Ansager, j.Schreiber, j.Obmann}) {
                        if (!official.isEmpty() && !list.judges.contains(official, Qt::CaseInsensitive))
                            list.judges << official;
                    }
                }
                const JudgementMean mean = judgements.mean();
                row.meanTactical = mean.tactical;
                row.meanAbzugSchw = mean.AbzugSchw;
                row.meanAbzugAusf = mean.AbzugAusf;
                // The result is the given points minus the mean deduction, both in hundredths: for
                // example 12000 − 850 = 11150.
                row.result = row.aufgestellt - mean.deduction;
                // The time is taken from the first judgement of the list.
                row.time = judgements.first().timeStamp;
            } else if (state == StateAttest) {
                row.result = ResultAttest;
            } else if (state == StateAbsent) {
                row.result = ResultAbsent;
            } else {
                row.result = ResultNotFinal;
            }
            list.rows.append(row);
        }
    }
    // Rows are appended entry by entry, so they are brought into start-number order before return.
    list.sortByStartnummer();
    return list;
}
