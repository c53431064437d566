#pragma once

#include "ACCompetitorData.h"
#include "ACTeamData.h"
#include "AddressDB.h"
#include "LumoPtrList.h"
#include "Starter_t.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The Starter_t records a query gives: record pointers in query order with a
// read cursor (getFirst()/getNext()) and an owns flag. The queries empty the
// list first and then own the records they append.
class StarterList : public LumoPtrList<Starter_t> {
public:
    using LumoPtrList<Starter_t>::LumoPtrList;
};

// The entry-list database of a competition (file type 640111): everything of
// the address database plus the entries (table "starter", one judging sheet
// per row) and the teams (table "Teams").
//
// Every entry write first emits a hook with the record and a flag set to
// true; a receiver connected directly may change the record or clear the
// flag to refuse the write. Successful changes emit the change signals.
// Clubs, persons and teams that entries or teams still name cannot be
// removed.
//
// The results database derives from this class with its own file type.
// checkDatabase() of this class sets up a new, empty file as an entry list
// (file type 640111, then upgraded by MeldeListeDB::upgradeDatabase(), bound
// statically) and locks every file of another type, so a derived check calls
// it for a new file only and then stamps its own type. upgradeDatabase()
// runs the address upgrade and then the entry tables' upgrades; a derived
// upgrade runs it first.
class MeldeListeDB : public AddressDB {
    Q_OBJECT

public:
    MeldeListeDB();

    // --- AddressDB's virtual operations -------------------------------------

    // Refused while an entry belongs to the club ("Dem Verein sind noch
    // Wertungsbogen zugeordnet!"; entries of combined clubs do not count),
    // then the address guard.
    bool removeVerein(int id) override;
    // Refused while any entry names the person as a rider ("Der Sportler ist
    // noch in Wertungsbögen enthalten!") or any team as rider or substitute
    // ("Der Sportler ist noch in Teams enthalten!"). An ID no person has is
    // removed at once (true, no signal). A check that cannot run refuses.
    bool removeSportler(int id) override;
    // Refused while an entry or a team still names anyone.
    bool deleteAllAthletes() override;
    // The address join (which moves the riders of entries and teams along in
    // its transaction), then signalStarterChanged and signalTeamChanged for
    // every entry and team that named the removed person.
    int joinSportler(int id1, int id2) override;
    // Nothing on a closed or protected file; else the address upgrade, the
    // columns of "starter" and the table "Teams" (created when an older file
    // lacks it). True only when all three succeed.
    bool upgradeDatabase(int fileType) override;

    // --- entries (virtual, in this order) ---------------------------------------

    // Rewrites the row of the record's ID after starterHook; with the
    // team's best result in "Teams" when the record names a team.
    virtual bool updateStarter(Starter_t &record);
    // competitorHook, then updateACCompetitor().
    virtual bool updateStarter(ACCompetitorData &entry);
    // Rewrites the entry's row without a hook.
    virtual bool updateACCompetitor(ACCompetitorData &entry);
    // Deletes the entry's row; ID 0 fails.
    virtual bool removeStarter(int id);
    // Start number of an entry; 0 here, a derived database may know it. The
    // queries ask it for every entry they read.
    virtual int getStartnummer(int id);

    // competitorHook, then the entry as a new row; the new ID or -1.
    int insertStarter(ACCompetitorData &entry);
    // starterHook, then the record as a new row, read back into the record
    // (start number and cleaned texts); the new ID or -1.
    int insertStarter(Starter_t &record);
    // Sets the sheet name of an entry; no hook, no signal.
    bool setWbName(int id, const QString &name);
    // The INSERT OR REPLACE statement of the record into "starter" with a
    // "?" for every value and the values in binds; followed by the UPDATE of
    // the team's best result when the record names a team.
    static void starterToSql(QString &sql, QVariantList &binds, const Starter_t &record);
    // The sheet name from the persons and clubs of the file: the rider's
    // name (single), the surnames (pair), the club or "SG: " with the
    // riders' clubs (teams), keeping a team number of the old name.
    void makeWbName(Starter_t &record);

    // --- queries of entries -------------------------------------------------------

    // Order codes: 1 Diszi, 2 AK, 3 aufgestellt, 4 Bestleistung, 5 ID
    // ascending, 6 ID descending, else as stored.
    bool getCompetitors(LumoDBList<ACCompetitorData> &list, const ACCompetitorData *filter, int order);
    bool getCompetitorsOfCategory(LumoDBList<ACCompetitorData> &list, int category, int order);
    // Team ID 0 gives every entry.
    bool getCompetitorsOfTeam(LumoDBList<ACCompetitorData> &list, int teamId, int order);
    // True only when exactly one entry has the ID.
    bool getACCompetitor(ACCompetitorData &entry, int id);
    bool getStarters(StarterList &list, const Starter_t *filter, int order);
    bool getStartersOfCategory(StarterList &list, int category, int order);
    bool getStartersOfTeam(StarterList &list, int teamId, int order);
    bool getStarterById(Starter_t &record, int id);
    // Every entry ID, ascending; empty when the query fails.
    QList<int> getStarterIds();
    bool getStarterIds(QList<int> &ids);
    int getStarterCount();

    // --- teams ------------------------------------------------------------------------

    // The new ID (signalTeamChanged) or -1.
    int insertTeam(ACTeamData &team);
    bool updateTeam(ACTeamData &team);
    // Refused while entries belong to the team ("Das Team kann nicht gelöscht
    // werden, weil ihm noch Wertungsbogen zugeordnet sind!").
    bool removeTeam(int id);
    bool getTeam(TeamDataBase &team, int id);
    bool getTeams(LumoDBList<ACTeamData> &list, const ACTeamData *filter = nullptr);
    bool getTeams(LumoDBList<ACTeamData> &list, int diszi);
    int assignCompetitorsToTeam(ACTeamData &team);
    // Plain row operations, no signal.
    bool deleteTeam(int id);
    bool deleteAllTeams();

    // --- tables -----------------------------------------------------------------------

    bool createStarterTable();
    bool upgradeStarterTable();
    bool createTeamTable();
    bool upgradeTeamTable();
    // Turns the teams of an older file's table "mannschaft" into rows of
    // "Teams", assigns their entries and drops the old table, all in one
    // transaction: on any failure nothing changes. Riders beyond the sixth
    // become substitutes; a team with more than a row holds fails the whole
    // conversion. Either is told to the user through messageBox(), a failure
    // also through the last error. True also when there is no such table.
    // The updateStarter() overrides it calls run inside that transaction and
    // must not open one of their own.
    bool convertMannschaft2Team();
    // The teams of table "mannschaft" (riders, discipline, name).
    bool readMannschaft(LumoDBList<ACTeamData> &teams);

signals:
    void starterHook(Starter_t &record, bool &accept);
    void competitorHook(ACCompetitorData &entry, bool &accept);
    void signalStarterChanged(int id);
    void signalStarterRemoved(int id);
    void signalTeamChanged(int id);
    void signalTeamRemoved(int id);

protected:
    // Sets up an empty new file (address tables first, then "starter" and
    // "Teams"), upgrades an entry-list file, and locks every other file with
    // code 8.
    bool checkDatabase() override;

private:
    // Runs a one-value count; false when the query fails.
    bool count(const QString &sql, const QVariantList &binds, int &result);
    // The IDs of the entries and of the teams that name the person.
    void entriesNaming(int personId, QList<int> &entries, QList<int> &teams);
};
