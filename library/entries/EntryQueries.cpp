// The read side of the entry-list database: rows of table "starter", joined
// with their team rows, as ACCompetitorData entries or Starter_t records,
// selected by a filter record and sorted by an order code. The guards and
// the results database rely on exactly these filter rules.

#include "MeldeListeDB.h"

#include "AddressRow.h"
#include "FixedText.h"
#include "LumoTools.h"

#include <QtDebug>

#include <cstring>
#include <limits>
#include <new>

namespace {

// Used only for the ID list and the row count.
const char starterTable[] = "starter";

// The 62 columns of an entry with its team row; the Starter_t query stops
// after Teams.Best (51 columns). Both are read by position, so they share
// the columns they have in common.
#define QUARN_STARTER_COLUMNS                                                                                          \
    "SELECT starter.ID, starter.Verein, starter.WbName,starter.s0, starter.s1, starter.s2, starter.s3, starter.s4, "   \
    "starter.s5,starter.Prufsumme, starter.PbDatum, starter.PbOrt, starter.m_w, starter.Diszi, starter.AK "            \
    ",starter.Bestleistung, starter.aufgestellt ,starter.u0, starter.u1, starter.u2, starter.u3, starter.u4, "         \
    "starter.u5, starter.u6, starter.u7, starter.u8, starter.u9, starter.u10 ,starter.u11, starter.u12, starter.u13, " \
    "starter.u14, starter.u15, starter.u16, starter.u17, starter.u18, starter.u19, starter.u20,starter.u21, "          \
    "starter.u22, starter.u23, starter.u24, starter.u25, starter.u26, starter.u27 ,starter.u28 ,starter.u29, "         \
    "starter.teamID , Teams.BestDatum, Teams.BestOrt, Teams.Best"
#define QUARN_STARTER_JOIN " FROM starter LEFT JOIN Teams ON starter.teamID =  Teams.ID "

// Adds the team's name, discipline, e-mail, six member columns and two reserve columns, 62 columns
// in all; getACCompetitors() reads them at indexes 51 to 61.
const char competitorSelect[] = QUARN_STARTER_COLUMNS
    ", Teams.Name, Teams.Diszi, Teams.Email , Teams.s0, Teams.s1, Teams.s2, Teams.s3, Teams.s4, Teams.s5, Teams.r1, "
    "Teams.r2" QUARN_STARTER_JOIN;

// 51 columns, indexes 0 to 50, for the Starter_t read.
const char starterSelect[] = QUARN_STARTER_COLUMNS QUARN_STARTER_JOIN;

#undef QUARN_STARTER_JOIN
#undef QUARN_STARTER_COLUMNS

// Discipline and age class are named after the entry's table: "Teams" has
// columns of the same names, so a bare name would be ambiguous in the join.
QString orderSuffix(int order)
{
    // Codes 1 to 6 pick a sort; any other code leaves the order to the database. Every suffix ends
    // the statement with ';'.
    switch (order) {
    case 1: return QStringLiteral(" ORDER BY starter.Diszi;");
    case 2: return QStringLiteral(" ORDER BY starter.AK;");
    case 3: return QStringLiteral(" ORDER BY aufgestellt;");
    case 4: return QStringLiteral(" ORDER BY Bestleistung;");
    case 5: return QStringLiteral(" ORDER BY starter.ID ASC;");
    case 6: return QStringLiteral(" ORDER BY starter.ID DESC;");
    default: return QStringLiteral(" ;");
    }
}

// The statement is the fixed column list, then the WHERE part built from the conditions, then the
// order suffix.
QString selectText(const char *select, const QStringList &conditions, int order)
{
    return QLatin1String(select) + addressrow::whereClause(conditions) + orderSuffix(order);
}

QString oneChar(char c) { return QString(QLatin1Char(c)); }

// A stored date for the record's 32-bit field; 0 (none) when it does not fit.
qint32 date32(const QString &text)
{
    // For example, "5000000000" does not fit in qint32 and gives 0; text that is no number also
    // gives 0 through toLongLong().
    const qint64 v = text.toLongLong();
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max() ? qint32(v) : 0;
}

quint16 hundredths16(const QString &text)
{
    // Negative values and values above 65535 give 0; for example, 70000 gives 0.
    const int v = textToInt(text);
    return v >= 0 && v <= std::numeric_limits<quint16>::max() ? quint16(v) : 0;
}

// The athletes of the filter, each once, without empty positions.
QList<int> squadOf(const ACTeamData &team)
{
    // Order is kept and repeats are dropped; for example, members 12, 0, 7, 12 give 12, 7.
    QList<int> squad;
    for (int id : team.members) {
        if (id != 0 && !squad.contains(id))
            squad << id;
    }
    return squad;
}

} // namespace

// --- entries as ACCompetitorData -------------------------------------------------------

bool ACCompetitorData::getACCompetitors(LumoDB *db, LumoDBList<ACCompetitorData> &list, const ACCompetitorData *f,
                                        int order)
{
    // The list is emptied first, so a failed query leaves it empty.
    list.clear();
    QStringList conditions;
    QVariantList binds;
    QList<int> squad;
    if (f) {
        // The sheet's codes and name narrow down a team's entries and a
        // squad's alike.
        auto sheetConditions = [&] {
            // The checksum is computed from the filter's figures; 0 adds no condition.
            const qint32 checksum = qint32(f->m_figures.pruefsumme());
            if (checksum != 0) {
                conditions << QStringLiteral("starter.Prufsumme = ?");
                binds << checksum;
            }
            if (!f->m_WbName.isEmpty()) {
                conditions << QStringLiteral("starter.WbName = ?");
                binds << f->m_WbName;
            }
        };
        // An ID alone decides. Without one, a team ID adds the sheet conditions. Otherwise the
        // field filters apply. For example, ID 5 with Verein 3 selects by ID only.
        if (f->ID != 0) {
            conditions << QStringLiteral("starter.ID = ?");
            binds << f->ID;
        } else if (f->teamId() >= 1) {
            conditions << QStringLiteral("starter.TeamID = ?");
            binds << f->teamId();
            sheetConditions();
        } else {
            // A squad of two or more athletes adds no SQL condition; it is matched row by row
            // after the query.
            squad = squadOf(f->team);
            if (f->disci() != 0) {
                conditions << QStringLiteral("starter.Diszi = ?");
                binds << oneChar(disziToChar(f->disci()));
            }
            if (squad.size() == 1) {
                // Only position 0: a single rider's own entries.
                conditions << QStringLiteral("starter.s0 = ? ");
                binds << squad.first();
            }
            if (squad.isEmpty()) {
                // Club, gender and age class narrow the query only when the filter names no
                // athletes.
                if (f->Verein != 0) {
                    // A club's entries always come with every combined club's.
                    conditions << QStringLiteral("(starter.Verein = ? OR starter.Verein < 0)");
                    binds << f->Verein;
                }
                if (f->gender() != 0) {
                    conditions << QStringLiteral("starter.m_w = ?");
                    binds << oneChar(genderToChar(f->gender()));
                }
                // The age class is left out whenever m_aufgestellt is nonzero.
                if (f->ageClass() != 0 && f->m_aufgestellt == 0) {
                    conditions << QStringLiteral("starter.AK = ?");
                    binds << oneChar(akToChar(f->ageClass()));
                }
            }
            sheetConditions();
        }
    }

    LumoDBResult result;
    // A null database and a failed query both end here, and the error text is logged.
    if (!db || !db->query(selectText(competitorSelect, conditions, order), binds, result)) {
        qDebug().noquote() << QStringLiteral("getStarter failed: ") + (db ? db->lastError() : QString());
        return false;
    }
    for (const QStringList &row : qAsConst(result.rows)) {
        ACCompetitorData e;
        e.ID = textToInt(row.value(0));
        e.Verein = textToInt(row.value(1));
        e.setName(row.value(2));
        // Columns 3 to 8 are the six positions s0 to s5.
        for (int i = 3; i <= 8; ++i)
            e.team.addMember(textToInt(row.value(i)));
        // Column 9, the stored checksum, is not read: the codes give it.
        e.team.BestDatum = timeToDate(row.value(10).toLongLong());
        e.setBestOrt(row.value(11));
        e.team.gender = genderFromString(row.value(12));
        e.team.Diszi = disziFromString(row.value(13));
        e.team.ak = akFromString(row.value(14));
        e.team.setBest(textToInt(row.value(15)));
        e.setGiven(textToInt(row.value(16)));
        // The figures start at column 17, u0 first.
        for (int i = 0; i < FigureList::FigureCount; ++i)
            e.setFigure(i, row.value(17 + i));
        e.team.ID = textToInt(row.value(47));
        // With a team, the team's best date, place and value replace the entry's own from columns
        // 10, 11 and 15.
        if (e.team.ID > 0) {
            e.team.BestDatum = timeToDate(row.value(48).toLongLong());
            e.setBestOrt(row.value(49));
            e.team.setBest(textToInt(row.value(50)));
            e.team.setName(row.value(51));
            const int teamDiszi = textToInt(row.value(52));
            // The LEFT JOIN leaves the team columns empty when no team row matches. A discipline
            // below 1 is taken as that case, and the team link is dropped.
            if (teamDiszi < 1) {
                e.team.ID = 0; // the team row is gone
            } else {
                e.team.Diszi = teamDiszi;
                e.team.Email = row.value(53);
                // The team's athletes who are not on this sheet substitute.
                for (int i = 54; i <= 61; ++i)
                    e.team.addReserve(textToInt(row.value(i)));
            }
        }

        // Squad filter: the row's members must be exactly the squad's athletes, in any order. For
        // example, squad 12, 7 matches riders 7, 12 (and logs the other order) but not 7, 12, 9.
        if (squad.size() >= 2) {
            const QList<int> &riders = e.team.members;
            bool same = riders.size() == squad.size();
            for (int i = 0; same && i < squad.size(); ++i)
                same = riders.contains(squad.at(i));
            if (!same)
                continue;
            if (riders != squad)
                qDebug() << "ACCompetitorData::getACCompetitors team filter:" << e.m_WbName << squad << riders;
        }
        list.append(e);
    }
    return true;
}

int ACCompetitorData::assignCompetitorsToTeam(MeldeListeDB *db, ACTeamData &team)
{
    // Without a stored team or a database the result is -1; otherwise it is the number of entries
    // assigned.
    if (team.ID < 1 || !db)
        return -1;
    // The filter holds the team's members and discipline, so the query returns the matching
    // entries of that discipline through the squad rules above.
    ACCompetitorData filter;
    filter.team.addMembers(team.members);
    filter.setDisci(team.Diszi, true);
    LumoDBList<ACCompetitorData> found;
    // A failed query leaves found empty, so the result is then 0.
    getACCompetitors(db, found, &filter, 0);

    int withTeam = 0;
    int assigned = 0;
    for (ACCompetitorData &entry : found) {
        // Entries already in a team are counted and left alone.
        if (entry.teamId() > 0) {
            ++withTeam;
            continue;
        }
        entry.team.ID = team.ID;
        // Through the hook: a receiver may refuse the assignment.
        if (db->updateStarter(entry))
            ++assigned;
    }
    qDebug("ACCompetitorData::assignCompetitorsToTeam %d found, %d withTeam, %d assigned", int(found.size()), withTeam,
           assigned);
    return assigned;
}

bool MeldeListeDB::getCompetitors(LumoDBList<ACCompetitorData> &list, const ACCompetitorData *filter, int order)
{
    if (!ACCompetitorData::getACCompetitors(this, list, filter, order))
        return false;
    // Start numbers come from a separate lookup for each entry, after the query.
    for (ACCompetitorData &entry : list)
        entry.Startnummer = getStartnummer(entry.ID);
    return true;
}

bool MeldeListeDB::getCompetitorsOfCategory(LumoDBList<ACCompetitorData> &list, int category, int order)
{
    int diszi = 0;
    int gender = 0;
    int ak = 0;
    // splitCategory() gives discipline, gender and age class; a part that is 0 adds no condition.
    splitCategory(&diszi, &gender, &ak, category);
    ACCompetitorData filter;
    filter.team.Diszi = diszi;
    filter.team.gender = gender;
    filter.team.ak = ak;
    return getCompetitors(list, &filter, order);
}

bool MeldeListeDB::getCompetitorsOfTeam(LumoDBList<ACCompetitorData> &list, int teamId, int order)
{
    ACCompetitorData filter;
    filter.team.ID = teamId;
    return getCompetitors(list, &filter, order);
}

bool MeldeListeDB::getACCompetitor(ACCompetitorData &entry, int id)
{
    entry.clear();
    // An ID of 0 would not narrow the query, so it is refused with error code 9.
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    entry.ID = id;
    LumoDBList<ACCompetitorData> list;
    if (getCompetitors(list, &entry, 0) && list.size() == 1) {
        entry = list.first();
        return true;
    }
    // On failure the entry stays cleared, with ID 0.
    entry.ID = 0;
    return false;
}

// --- entries as Starter_t ------------------------------------------------------------------

bool MeldeListeDB::getStarters(StarterList &list, const Starter_t *f, int order)
{
    list.clear();
    // Marks the list as the owner of the records allocated below.
    list.ownsElements = true;
    QStringList conditions;
    QVariantList binds;
    if (f) {
        // The precedence is the same as in getACCompetitors(). Here, though, the field branch
        // always applies club, gender, age class and aufgestellt, and matches each athlete at its
        // position.
        if (f->ID != 0) {
            conditions << QStringLiteral("starter.ID = ?");
            binds << f->ID;
        } else if (f->teamID >= 1) {
            conditions << QStringLiteral("starter.TeamID = ?");
            binds << f->teamID;
        } else {
            if (f->Verein != 0) {
                conditions << QStringLiteral("(starter.Verein = ? OR starter.Verein < 0)");
                binds << f->Verein;
            }
            // The name is read from its fixed-size field; an empty name adds no condition.
            const QString name = fixedText(f->WbName);
            if (!name.isEmpty()) {
                conditions << QStringLiteral("starter.WbName = ?");
                binds << name;
            }
            if (f->gender != 0) {
                conditions << QStringLiteral("starter.m_w = ?");
                binds << oneChar(genderToChar(f->gender));
            }
            if (f->Diszi != 0) {
                conditions << QStringLiteral("starter.Diszi = ?");
                binds << oneChar(disziToChar(f->Diszi));
            }
            if (f->AK != 0) {
                conditions << QStringLiteral("starter.AK = ?");
                binds << oneChar(akToChar(f->AK));
            }
            if (f->aufgestellt != 0) {
                conditions << QStringLiteral("starter.aufgestellt = ?");
                binds << int(f->aufgestellt);
            }
            // Each athlete at its own position only.
            for (int i = 0; i < 6; ++i) {
                if (f->s[i] != 0) {
                    conditions << QStringLiteral("starter.s%1 = ? ").arg(i);
                    binds << f->s[i];
                }
            }
        }
    }

    LumoDBResult result;
    if (!query(selectText(starterSelect, conditions, order), binds, result)) {
        qDebug().noquote() << QStringLiteral("getStarter failed: ") + m_lastErrorText;
        return false;
    }
    for (const QStringList &row : qAsConst(result.rows)) {
        // If allocation fails, reading stops, the rows read so far are kept and true is still
        // returned.
        Starter_t *r = new (std::nothrow) Starter_t;
        if (!r)
            break;
        // Zeroing first leaves unread fields and text padding at 0.
        std::memset(r, 0, sizeof *r);
        r->ID = textToInt(row.value(0));
        r->Verein = textToInt(row.value(1));
        putFixedText(r->WbName, row.value(2));
        for (int i = 0; i < 6; ++i)
            r->s[i] = textToInt(row.value(3 + i));
        // Unlike the competitor read, the stored checksum is taken over here.
        r->Prufsumme = qint32(row.value(9).toLongLong());
        r->PbDatum = date32(row.value(10));
        putFixedText(r->PbOrt, row.value(11));
        r->gender = genderFromString(row.value(12));
        r->Diszi = disziFromString(row.value(13));
        r->AK = akFromString(row.value(14));
        // Values outside 0 to 65535 become 0.
        r->Bestleistung = hundredths16(row.value(15));
        r->aufgestellt = hundredths16(row.value(16));
        for (int i = 0; i < 30; ++i)
            putFixedText(r->u[i], row.value(17 + i));
        r->teamID = textToInt(row.value(47));
        // Here a positive teamID alone brings in columns 48 to 50; the team row's discipline is
        // not consulted.
        if (r->teamID > 0) {
            // The team's best performance replaces the entry's.
            r->PbDatum = date32(row.value(48));
            putFixedText(r->PbOrt, row.value(49));
            r->Bestleistung = hundredths16(row.value(50));
        }
        // The SQL-safe mapping is applied in place to the two texts after they are read.
        sqlSafe(r->WbName);
        sqlSafe(r->PbOrt);
        r->Startnummer = getStartnummer(r->ID);
        list.append(r);
    }

    // Cross-check against the competitor query; it only writes to the log.
    LumoDBList<ACCompetitorData> entries;
    bool entriesRead;
    if (f) {
        // The same filter runs through getCompetitors(). Differences in size or success only reach
        // the log, and the result of this method does not depend on them.
        const ACCompetitorData asEntry(*f);
        entriesRead = getCompetitors(entries, &asEntry, order);
    } else {
        entriesRead = getCompetitors(entries, nullptr, order);
    }
    if (list.size() != entries.size())
        qDebug("ACCompetitorList differ in size: %d -- %d", int(list.size()), int(entries.size()));
    if (!entriesRead)
        qDebug("ACCompetitorList differ in return: %d -- %d", 1, 0);
    return true;
}

bool MeldeListeDB::getStartersOfCategory(StarterList &list, int category, int order)
{
    Starter_t filter;
    // The record is zeroed, so every other filter field is unset.
    std::memset(&filter, 0, sizeof filter);
    int diszi = 0;
    int gender = 0;
    int ak = 0;
    splitCategory(&diszi, &gender, &ak, category);
    filter.Diszi = diszi;
    filter.gender = gender;
    filter.AK = ak;
    return getStarters(list, &filter, order);
}

bool MeldeListeDB::getStartersOfTeam(StarterList &list, int teamId, int order)
{
    Starter_t filter;
    std::memset(&filter, 0, sizeof filter);
    // Only teamID is set, so the team branch applies.
    filter.teamID = teamId;
    return getStarters(list, &filter, order);
}

bool MeldeListeDB::getStarterById(Starter_t &record, int id)
{
    // Zeroed first, so a failed lookup leaves a zero record.
    std::memset(&record, 0, sizeof record);
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    record.ID = id;
    StarterList list;
    const bool found = getStarters(list, &record, 0) && list.size() == 1;
    // The found record is copied byte by byte over the caller's record.
    if (found)
        std::memcpy(&record, list.first(), sizeof record);
    else
        record.ID = 0;

    ACCompetitorData entry;
    // A second lookup through the competitor path, made only for the log; it does not change the
    // return value.
    const bool entryFound = getACCompetitor(entry, id);
    if (entryFound != found)
        qDebug() << "MeldeListeDB::getStarterById return differ:" << (found ? "true" : "false")
                 << (entryFound ? "true" : "false");
    return found;
}

bool MeldeListeDB::getStarterIds(QList<int> &ids)
{
    ids.clear();
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT ID FROM %1 ORDER by ID;").arg(QLatin1String(starterTable)), result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        // Rows with anything other than one column are skipped.
        if (row.size() == 1)
            ids << textToInt(row.first());
    }
    return true;
}

QList<int> MeldeListeDB::getStarterIds()
{
    QList<int> ids;
    // The query's success is dropped; a failure gives an empty list.
    getStarterIds(ids);
    return ids;
}

// Counted by the shared helper on table "starter".
int MeldeListeDB::getStarterCount() { return getCount(starterTable); }
