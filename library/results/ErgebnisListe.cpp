// The ranked result list of a competition from the results database.

#include "LumoTools.h"
#include "WertungListeDB.h"
#include "Wertungsbogen.h"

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

// Columns of the starter query.
enum StarterCell {
    CellStarter,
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
};

// Columns of the judgement query.
enum JudgementCell {
    CellWbID,
    CellStartnummer,
    CellGericht,
    CellState,
    CellTimeStamp,
    CellAbzugSchw,
    CellAbzugAusf,
    CellTactical, // T1_PKT .. T9_PKT
};

// The numbers of the file are plain integers; anything else is read the
// way every reader of the suite reads a number.
int number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : textToInt(text);
}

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
    std::memset(&m_workRow, 0, sizeof m_workRow);

    // The starters of the selection with their club and first athlete, and
    // the judgements of the competition, both by starter: read apart they
    // are what the join of the two gives (a starter without judgement in
    // one row without judgement), at a fraction of its cost. Left joins: a
    // starter whose club or first athlete is missing from the file still
    // has its judgements. A combined club (negative ID) names its club by
    // the absolute value.
    QString starterSql = QStringLiteral(
        "SELECT starter.ID, starter.WbName, vereine.Name, vereine.Verband, vereine.Nation, starter.aufgestellt, "
        "starter.Bestleistung, starter.m_w, starter.Diszi, starter.Ak, sportler.Nation, starter.Verein, "
        "starter.Prufsumme FROM starter LEFT JOIN vereine ON vereine.ID = abs(starter.Verein) LEFT JOIN sportler ON "
        "sportler.ID = starter.s0");
    QVariantList binds;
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
        starterSql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    starterSql += QStringLiteral(" ORDER BY starter.ID;");

    QStringList tactical;
    for (int i = 1; i <= 9; ++i)
        tactical << QStringLiteral("T%1_PKT").arg(i);
    // The judgements of a start in the order they were stored, so that of
    // two with the same time stamp the later one counts, on every run.
    const QString judgementSql = QStringLiteral("SELECT WbID, Startnummer, Gericht, State, timeStamp, AbzugSchw, "
                                                "AbzugAusf, %1 FROM wertung WHERE WettID = ? ORDER BY WbID, "
                                                "Startnummer, ID;")
                                     .arg(tactical.join(QStringLiteral(", ")));
    qDebug() << starterSql << binds;
    qDebug() << judgementSql << competition;

    LumoDBResult starters;
    LumoDBResult judgements;
    if (!query(starterSql, binds, starters) || !query(judgementSql, {competition}, judgements)) {
        qDebug().noquote() << QStringLiteral("getErgebnisListe failed: ") + m_lastErrorText;
        return false;
    }

    Jury juries[3];
    int previousCategory = category + 1;
    bool first = true;
    int next = 0; // the first judgement row not yet taken
    const QStringList none;
    for (const QStringList &s : qAsConst(starters.rows)) {
        const int starterId = number(s.value(CellStarter));
        while (next < judgements.rows.size() && number(judgements.rows.at(next).value(CellWbID)) < starterId)
            ++next;
        int end = next;
        while (end < judgements.rows.size() && number(judgements.rows.at(end).value(CellWbID)) == starterId)
            ++end;

        // What the starter gives every entry of its.
        StartErgebnisList_t base;
        std::memset(&base, 0, sizeof base);
        toCString(base.WbName, s.value(CellWbName), sizeof base.WbName);
        const QString club = s.value(CellClub);
        toCString(base.Verein, club, sizeof base.Verein);
        toCString(base.Verband, s.value(CellVerband), sizeof base.Verband);
        toCString(base.Nation, s.value(CellClubNation), sizeof base.Nation);
        base.aufgestellt = number(s.value(CellAufgestellt));
        base.Bestleistung = number(s.value(CellBestleistung));
        const int diszi = disziFromString(s.value(CellDiszi));
        base.category = categoryCode(diszi, genderFromString(s.value(CellGender)), akFromString(s.value(CellAk)));
        if (diszi <= 3)
            toCString(base.Nation, s.value(CellAthleteNation), sizeof base.Nation);
        if (number(s.value(CellVerein)) < 1) {
            if (diszi > 2)
                toCString(base.Verein, s.value(CellWbName), sizeof base.Verein);
            else
                toCString(base.Verein, QStringLiteral("SG ") + club, sizeof base.Verein);
        }
        base.Prufsumme = quint32(s.value(CellPrufsumme).toLongLong());

        // One pass per judgement, or one without any.
        for (int r = next; r < qMax(end, next + 1); ++r) {
            const QStringList &j = r < end ? judgements.rows.at(r) : none;
            auto cell = [&j](int c) { return number(j.value(c)); };
            int startnummer = cell(CellStartnummer);
            if (startnummer == 0)
                startnummer = getStartnummer(starterId);
            // A starter without judgement in this competition has no number.
            if (startnummer == 0)
                continue;
            if (startnummer != m_workRow.Startnummer || starterId != m_workRow.WbID) {
                if (!first)
                    closeStarter(list, juries);
                std::fill(std::begin(juries), std::end(juries), Jury());
                m_workRow = base;
                m_workRow.Startnummer = startnummer;
                m_workRow.WbID = starterId;
                m_workRow.OOC = outOfCompetition.contains(starterId) ? 1 : 0;
                first = false;
            }
            if (m_workRow.category != previousCategory) {
                StartErgebnisList_t *head = newEntry();
                head->category = m_workRow.category;
                list.append(head);
                previousCategory = m_workRow.category;
            }

            const int jury = cell(CellGericht) - 1;
            if (jury < 0 || jury > 2)
                continue;
            const int state = cell(CellState);
            const qint64 timeStamp = j.value(CellTimeStamp).toLongLong();
            Jury &scratch = juries[jury];
            if (timeStamp > 0 && timeStamp >= scratch.newest) {
                scratch.newest = timeStamp;
                scratch.open = state <= 3;
            }
            // Only final judgements count; an older one of the same jury
            // changes nothing.
            if (state <= 3 || timeStamp < scratch.timeStamp)
                continue;
            scratch.timeStamp = timeStamp;
            scratch.state = state;
            scratch.abzugSchw = cell(CellAbzugSchw);
            scratch.abzugAusf = cell(CellAbzugAusf);
            for (int t = 0; t < 9; ++t)
                scratch.tactical[t] = cell(CellTactical + t);
        }
        next = end;
    }
    closeStarter(list, juries);
    setPlaces(list);

    for (StartErgebnisList_t *e = list.getFirst(); e; e = list.getNext()) {
        int entryDiszi = 0, gender = 0, ak = 0;
        splitCategory(&entryDiszi, &gender, &ak, e->category);
        if (entryDiszi == 2 && std::strncmp(e->Verein, "SG", 2) == 0) {
            // A pair of a combined club: the clubs of its two athletes.
            // A starter that cannot be read keeps its "SG" text.
            Starter_t starter;
            if (getStarterById(starter, e->WbID)) {
                Wertungsbogen sheet(this, &starter, nullptr, nullptr);
                WertungsbogenKopf kopf;
                // When a club cannot be read, the header holds those read
                // so far, and that is what the entry shows.
                sheet.getKopf(kopf, nullptr);
                toCString(e->Verein, kopf.Vereine, sizeof e->Verein);
            }
        }
        if (e->Startnummer > 0)
            qDebug() << "OOC:" << e->Startnummer << (e->OOC ? "true" : "false");
    }
    return true;
}

void WertungListeDB::closeStarter(StartErgebnisList &list, const Jury *juries)
{
    if (m_workRow.Startnummer == 999 || m_workRow.Startnummer < 1)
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
        total += m_workRow.aufgestellt - (jury.abzugSchw + jury.abzugAusf - tactical);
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
    std::memcpy(e, &m_workRow, sizeof *e);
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
