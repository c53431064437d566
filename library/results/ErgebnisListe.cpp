// The ranked result list of a competition from the results database.

#include "LumoTools.h"
#include "WertungListeDB.h"

#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <cstring>
#include <vector>

// What the rows of one start tell of one jury (Gericht 1 to 3).
struct WertungListeDB::Jury {
    // The newest final judgement (state 4 and above); its time stamp 0:
    // none that counts.
    qint64 timeStamp = 0;
    int state = 0;
    int abzugSchw = 0;
    int abzugAusf = 0;
    int tactical[9] = {};
    // The newest judgement of any state, and whether it is still open
    // (states 1 to 3): the start is then not final, whatever older
    // judgements of the jury say.
    qint64 newest = 0;
    bool open = false;
};

namespace {

// Columns of the result query.
enum Cell {
    CellStarter,
    CellStartnummer,
    CellWbName,
    CellClub,
    CellVerband,
    CellClubNation,
    CellAufgestellt,
    CellBestleistung,
    CellGender,
    CellDiszi,
    CellAk,
    CellAthleteNation,
    CellVerein,
    CellPrufsumme,
    CellGericht,
    CellState,
    CellTimeStamp,
    CellAbzugSchw,
    CellAbzugAusf,
    CellTactical, // T1_PKT .. T9_PKT
};

StartErgebnisList_t *newEntry()
{
    auto *e = new StartErgebnisList_t;
    std::memset(e, 0, sizeof *e);
    return e;
}

bool isExcused(int result) { return result == ResultAttest || result == ResultAbsent; }

} // namespace

bool WertungListeDB::getErgebnisListe(StartErgebnisList &list, int competition, int diszi, int ak, int gender,
                                      const QString &verband)
{
    return getErgebnisListe(list, competition, categoryCode(diszi, gender, ak), verband);
}

bool WertungListeDB::getErgebnisListe(StartErgebnisList &list, int competition, int category, const QString &verband)
{
    QList<int> oocList;
    getOOC(competition, oocList);
    const QSet<int> outOfCompetition(oocList.begin(), oocList.end());

    list.clear();
    list.ownsElements = true;
    std::memset(&workRow, 0, sizeof workRow);

    QStringList tactical;
    for (int i = 1; i <= 9; ++i)
        tactical << QStringLiteral("wertung.T%1_PKT").arg(i);
    // Left joins: a starter whose club or first athlete is missing from the
    // file still has its judgements. A combined club (negative ID) names its
    // club by the absolute value.
    QString sql =
        QStringLiteral("SELECT starter.ID, wertung.Startnummer, starter.WbName, vereine.Name, vereine.Verband, "
                       "vereine.Nation, starter.aufgestellt, starter.Bestleistung, starter.m_w, starter.Diszi, "
                       "starter.Ak, sportler.Nation, starter.Verein, starter.Prufsumme, wertung.Gericht, "
                       "wertung.state, wertung.timeStamp, wertung.AbzugSchw, wertung.AbzugAusf, %1 FROM starter "
                       "LEFT JOIN vereine ON vereine.ID = abs(starter.Verein) LEFT JOIN sportler ON sportler.ID = "
                       "starter.s0 LEFT JOIN wertung ON starter.ID = wertung.WbID AND wertung.WettID = ?")
            .arg(tactical.join(QStringLiteral(", ")));
    QVariantList binds{competition};
    QStringList conditions;
    int d = 0, g = 0, a = 0;
    if (splitCategory(&d, &g, &a, category)) {
        conditions << QStringLiteral("starter.Diszi = ?") << QStringLiteral("starter.AK = ?")
                   << QStringLiteral("starter.m_w = ?");
        binds << QString(QLatin1Char(disziToChar(d))) << QString(QLatin1Char(akToChar(a)))
              << QString(QLatin1Char(genderToChar(g)));
    }
    if (!verband.isEmpty()) {
        conditions << QStringLiteral("vereine.Verband = ?");
        binds << verband;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The judgements of a start in the order they were stored, so that of
    // two with the same time stamp the later one counts, on every run.
    sql += QStringLiteral(" ORDER BY starter.ID, wertung.Startnummer, wertung.ID;");
    qDebug() << sql << binds;

    LumoDBResult result;
    if (!query(sql, binds, result)) {
        qDebug() << "getErgebnisListe failed: " << lastErrorText;
        return false;
    }

    Jury juries[3];
    int previousCategory = category + 1;
    bool first = true;
    for (const QStringList &row : qAsConst(result.rows)) {
        auto cell = [&row](int c) { return textToInt(row.value(c)); };
        const int starterId = cell(CellStarter);
        int startnummer = cell(CellStartnummer);
        if (startnummer == 0)
            startnummer = getStartnummer(starterId);
        // A starter without judgement in this competition has no number.
        if (startnummer == 0)
            continue;
        if (startnummer != workRow.Startnummer || starterId != workRow.WbID) {
            if (!first)
                closeStarter(list, juries);
            std::fill(std::begin(juries), std::end(juries), Jury());
            std::memset(&workRow, 0, sizeof workRow);
            workRow.Startnummer = startnummer;
            workRow.WbID = starterId;
            workRow.OOC = outOfCompetition.contains(starterId) ? 1 : 0;
            first = false;
        }
        toCString(workRow.WbName, row.value(CellWbName), sizeof workRow.WbName);
        const QString club = row.value(CellClub);
        toCString(workRow.Verein, club, sizeof workRow.Verein);
        toCString(workRow.Verband, row.value(CellVerband), sizeof workRow.Verband);
        toCString(workRow.Nation, row.value(CellClubNation), sizeof workRow.Nation);
        workRow.aufgestellt = cell(CellAufgestellt);
        workRow.Bestleistung = cell(CellBestleistung);

        const int gender = genderFromString(row.value(CellGender));
        const int diszi = disziFromString(row.value(CellDiszi));
        const int ak = akFromString(row.value(CellAk));
        workRow.category = categoryCode(diszi, gender, ak);
        if (workRow.category != previousCategory) {
            StartErgebnisList_t *head = newEntry();
            head->category = workRow.category;
            list.append(head);
            previousCategory = workRow.category;
        }
        if (diszi <= 3)
            toCString(workRow.Nation, row.value(CellAthleteNation), sizeof workRow.Nation);
        if (cell(CellVerein) < 1) {
            if (diszi > 2)
                toCString(workRow.Verein, row.value(CellWbName), sizeof workRow.Verein);
            else
                toCString(workRow.Verein, QStringLiteral("SG ") + club, sizeof workRow.Verein);
        }
        workRow.Prufsumme = quint32(row.value(CellPrufsumme).toLongLong());

        const int j = cell(CellGericht) - 1;
        if (j < 0 || j > 2)
            continue;
        const int state = cell(CellState);
        const qint64 timeStamp = row.value(CellTimeStamp).toLongLong();
        Jury &jury = juries[j];
        if (timeStamp > 0 && timeStamp >= jury.newest) {
            jury.newest = timeStamp;
            jury.open = state <= 3;
        }
        // Only final judgements count; an older one of the same jury
        // changes nothing.
        if (state <= 3 || timeStamp < jury.timeStamp)
            continue;
        jury.timeStamp = timeStamp;
        jury.state = state;
        jury.abzugSchw = cell(CellAbzugSchw);
        jury.abzugAusf = cell(CellAbzugAusf);
        for (int t = 0; t < 9; ++t)
            jury.tactical[t] = cell(CellTactical + t);
    }
    closeStarter(list, juries);
    setPlaces(list);

    for (StartErgebnisList_t *e = list.getFirst(); e; e = list.getNext()) {
        int diszi = 0, gender = 0, ak = 0;
        splitCategory(&diszi, &gender, &ak, e->category);
        if (diszi == 2 && std::strncmp(e->Verein, "SG", 2) == 0) {
            // A pair of a combined club: the clubs of its two athletes.
            QString clubs;
            if (combinedClubs(e->WbID, clubs))
                toCString(e->Verein, clubs, sizeof e->Verein);
        }
        if (e->Startnummer > 0)
            qDebug() << "OOC:" << e->Startnummer << (e->OOC ? "true" : "false");
    }
    return true;
}

void WertungListeDB::closeStarter(StartErgebnisList &list, const Jury *juries)
{
    if (workRow.Startnummer == 999 || workRow.Startnummer < 1)
        return;
    qint32 n = 0, total = 0, ausf = 0, state = 0;
    qint64 newest = 0;
    bool open = false;
    for (int j = 0; j < 3; ++j) {
        const Jury &jury = juries[j];
        open = open || jury.open;
        if (jury.timeStamp == 0)
            continue;
        int tactical = 0;
        for (int t : jury.tactical)
            tactical += t;
        ++n;
        total += workRow.aufgestellt - (jury.abzugSchw + jury.abzugAusf - tactical);
        ausf += jury.abzugAusf;
        newest = qMax(newest, jury.timeStamp);
        if (jury.state >= StateFinal)
            state = jury.state;
    }
    if (n > 0) {
        ausf /= n;
        if (n != 1)
            total = (total + 1) / n;
    }
    // Final only when every jury that judged the start is done with it.
    if (open)
        state = 0;

    StartErgebnisList_t *e = newEntry();
    std::memcpy(e, &workRow, sizeof *e);
    e->place = 0;
    e->result = total;
    e->meanAusf = ausf;
    e->timeStamp = qint32(newest);
    e->WbName[sizeof e->WbName - 1] = '\0';
    e->Verein[sizeof e->Verein - 1] = '\0';
    if (state == 0)
        e->result = ResultNotFinal;
    else if (state == StateAttest)
        e->result = ResultAttest;
    else if (state == StateAbsent)
        e->result = ResultAbsent;
    list.append(e);
}

void WertungListeDB::setPlaces(StartErgebnisList &list)
{
    // The starts by category, each category in the order of its first start.
    QList<int> order;
    QHash<int, std::vector<int>> byCategory;
    for (int i = 0; i < list.size(); ++i) {
        const StartErgebnisList_t *e = list.at(i);
        if (!e)
            break;
        if (e->Startnummer <= 0)
            continue;
        if (!byCategory.contains(e->category))
            order << e->category;
        byCategory[e->category].push_back(i);
    }
    for (int category : qAsConst(order)) {
        std::vector<int> &starts = byCategory[category];
        // In competition before out of competition, then the higher result,
        // then the smaller execution deduction; with all equal the earlier
        // entry of the list (the sort is stable).
        std::stable_sort(starts.begin(), starts.end(), [&list](int x, int y) {
            const StartErgebnisList_t *a = list.at(x);
            const StartErgebnisList_t *b = list.at(y);
            if (a->OOC != b->OOC)
                return a->OOC < b->OOC;
            if (a->result != b->result)
                return a->result > b->result;
            return a->meanAusf < b->meanAusf;
        });
        int counter = 0;
        const StartErgebnisList_t *previous = nullptr;
        for (int i : starts) {
            StartErgebnisList_t *e = list.at(i);
            // Absent and excused starters rode nothing to be placed for.
            if (isExcused(e->result)) {
                e->place = 0;
                continue;
            }
            ++counter;
            const bool tie = previous && previous->OOC == e->OOC && previous->result == e->result &&
                             previous->meanAusf == e->meanAusf;
            e->place = tie ? previous->place : counter;
            previous = e;
        }
    }
}

bool WertungListeDB::combinedClubs(int wbId, QString &clubs)
{
    clubs.clear();
    Starter_t starter;
    if (!getStarterById(starter, wbId))
        return false;
    Club club;
    if (starter.Verein > 0) {
        if (getClub(club, starter.Verein, false))
            clubs = club.Name;
        return true;
    }
    // Each club once, in the order of the athletes; a club that cannot be
    // read ends the text there.
    QList<int> taken;
    for (qint32 id : starter.s) {
        Athlete athlete;
        if (id == 0 || !getAthlete(athlete, id) || taken.contains(athlete.Verein))
            continue;
        taken << athlete.Verein;
        if (!getClub(club, athlete.Verein, false))
            break;
        if (!clubs.isEmpty())
            clubs += QStringLiteral(" / ");
        clubs += club.Name;
    }
    return true;
}
