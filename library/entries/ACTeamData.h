#pragma once

#include "LumoDB.h"
#include "TeamDataBase.h"

#include <QDate>
#include <QString>
#include <QVariantList>

struct Starter_t;

// A team of the entry list (one row of table "Teams") and the athletes of
// every competitor entry: the riders and substitutes of TeamDataBase with
// the best result and a contact address. The team sizes follow the
// discipline.
class ACTeamData : public TeamDataBase {
public:
    ACTeamData();
    // The TeamDataBase fields of the record; no best result, no e-mail.
    explicit ACTeamData(const TeamDataBase &team);
    ACTeamData(const ACTeamData &) = default;
    ACTeamData &operator=(const ACTeamData &) = default;
    ~ACTeamData() override;

    // TeamDataBase::clear(), then no best result and no e-mail; sqlText and
    // lastError stay.
    void clear() override;
    // The riders of the discipline: 1 (1er), 2 (2er), 4 (4er), 6 (6er).
    int minMembers() const override;
    int maxMembers() const override;
    // n / 2 - 1 for n >= 3 riders, else none.
    int maxReserves() const override;
    void dump() const override;

    using TeamDataBase::operator==;
    using TeamDataBase::operator!=;
    // The TeamDataBase fields, then Best, BestDatum, BestOrt and Email.
    bool operator==(const ACTeamData &other) const;
    bool operator!=(const ACTeamData &other) const { return !(*this == other); }

    // Best from hundredths; refused (false, unchanged) outside the 16 bits
    // of the stored field.
    bool setBest(int hundredths);

    // The team part of the entry record: riders s0..s5 (the first six),
    // Diszi, name, best result, gender and age class.
    void toStarter_t(Starter_t &record) const;
    void fromStarter_t(const Starter_t &record);

    // --- table "Teams" of the entry-list database ------------------------

    // Whether a row can hold the team whole: at most six riders and two
    // substitutes. reason gets a German text of what does not fit.
    bool fitsRow(QString *reason = nullptr) const;
    // The INSERT OR REPLACE statement of the team with a "?" for every value
    // (bindValues() gives them in column order), kept in sqlText and logged.
    const QString &toSql();
    QVariantList bindValues() const;
    // Writes the team as a new row (an ID it carries is not written); the
    // new ID, also kept in ID, or -1. A team a row cannot hold whole
    // (fitsRow()) is refused.
    int insert(LumoDB *db);
    // Rewrites the row of ID; without an ID lastError becomes 9 and nothing
    // runs. A team a row cannot hold whole is refused.
    bool update(LumoDB *db);

    // The rows matching the filter (null: all) in the order the query gives
    // them: the filter's Diszi, its riders at their positions and its ID
    // select when set. False when the query fails.
    static bool getTeams(LumoDB *db, LumoDBList<ACTeamData> &list, const ACTeamData *filter);
    // The teams of a discipline; 0 reads every team.
    static bool getTeams(LumoDB *db, LumoDBList<ACTeamData> &list, int diszi);
    // The team of the ID into team (an ACTeamData takes every field); the
    // record is cleared and false returned unless exactly one row has it.
    static bool getTeam(LumoDB *db, TeamDataBase &team, int id);

    QDate BestDatum;  // date of the best result; invalid: none
    QString BestOrt;  // place of the best result
    quint16 Best = 0; // best score, hundredths
    QString Email;    // contact address
    QString sqlText;  // the last statement built for this record
};
