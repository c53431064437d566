#pragma once

#include "Athlete.h"
#include "Club.h"
#include "Competition.h"
#include "ExpandedAthlete.h"
#include "LumoDB.h"
#include "NameIcon.h"

#include <QList>
#include <QString>

// One row of table "namen": a free name with its row ID.
class NameEntry {
public:
    NameEntry() = default;
    // An ID below 0 becomes 0.
    NameEntry(const QString &text, int id);

    // Stores the text simplified and SQL-safe.
    void setName(const QString &text);

    QString name;
    int ID = 0; // 0: not stored yet
};

// The address database (file type 940829): persons ("sportler"), clubs
// ("vereine"), free names ("namen") and competitions ("wettkampf"). It sets
// up an empty new file, brings older files up to the current tables, wraps
// the row writers of the records so that every successful change emits its
// signal, and refuses removals that would leave persons without their club.
//
// The entry-list database derives from it: its checkDatabase() lets this
// class set up a new file first and then stamps its own type, and its
// upgradeDatabase() runs this class's upgrade before its own.
class AddressDB : public LumoDB {
    Q_OBJECT

public:
    AddressDB();

    // Set by every joinSportler(): true when that call merged two
    // different persons.
    bool joined = false;

    // --- guarded removals and joins (virtual, in this order) ---------------

    // Deletes the club unless persons still belong to it ("Dem Verein sind
    // noch Sportler zugeordnet!"); a failing check deletes nothing either.
    virtual bool removeVerein(int id);
    // Deletes the person's row; ID 0 fails.
    virtual bool removeSportler(int id);
    // Merges two person IDs into the smaller one (compared unsigned): in one
    // transaction every reference to the other ID in the entries and teams
    // of the file is rewritten to the kept one and the other person is
    // deleted. Returns the kept ID (the other when one is 0, id1 when both
    // are equal); -1 when the join failed and nothing changed.
    virtual int joinSportler(int id1, int id2);
    // Deletes the competition's row; ID 0 fails.
    virtual bool removeWettkampf(int id);
    // Adds missing tables and columns to a writable file (nothing on a
    // protected one); stops at the first failing step.
    virtual bool upgradeDatabase(int fileType);

    // --- names --------------------------------------------------------------

    int insertName(NameEntry &entry);
    bool updateName(NameEntry &entry);
    bool removeName(int id);
    // Every name, sorted by NAME.
    bool getNamen(QList<NameEntry> &list);

    // --- clubs --------------------------------------------------------------

    int insertVerein(Club &club);
    bool updateVerein(Club &club);
    // Deletes every club while no person is stored; signals 0.
    bool removeAllVereine();
    // Order 1 by Name, 2 by Verband, 3 by PLZ, else as stored. The filter's
    // ID, Name and Nummer select when set. Without logo the pictures are not
    // read.
    bool getClubs(LumoDBList<Club> &list, const Club *filter, int order, bool withLogo);
    bool getClubs(LumoDBList<Club> &list, const Club *filter = nullptr, int order = 0);
    bool getClubsWithoutLogo(LumoDBList<Club> &list, const Club *filter = nullptr, int order = 0);
    // True when exactly one club has the ID (ID 0: false, nothing run).
    bool getClub(Club &club, int id, bool withLogo);

    bool createClubTable();
    bool upgradeClubTable();
    bool deleteClub(unsigned int id);
    bool deleteAllClubs();

    // --- persons ------------------------------------------------------------

    int insertSportler(Athlete &person);
    bool updateAthlete(Athlete &person);
    // roleMask selects the persons whose role letters contain those of the
    // mask (0: everybody). Order 1 by Nachname, 2 by Verein, 3 by
    // Jahrgang, else as stored. The filter's ID, Verein, Vorname, Nachname
    // and gender select when set.
    bool getAthletes(LumoDBList<Athlete> &list, const Athlete *filter, int roleMask, int order);
    bool getPersons(LumoDBList<Athlete> &list, const Athlete *filter = nullptr, int order = 0);
    bool getAthletesA(LumoDBList<Athlete> &list, const Athlete *filter = nullptr, int order = 0);
    bool getAthletesC(LumoDBList<Athlete> &list, const Athlete *filter = nullptr, int order = 0);
    bool getAthletesR(LumoDBList<Athlete> &list, const Athlete *filter = nullptr, int order = 0);
    // True when exactly one person has the ID (below 1: false).
    bool getAthlete(Athlete &person, int id);
    // The person plus its club's name and federation; false when the person
    // or its club is missing (a found person is filled all the same).
    bool getExpandedAthlete(ExpandedAthlete &person, int id);
    // A person by ID, or for a negative ID the contact person of the club
    // with the positive one (club ID, role F and the club's nation added).
    bool getPerson(Athlete &person, int id);
    // "Nachname, Vorname|Clubname" for a person, the bare club name for a
    // club's contact (negative ID): names a person across files.
    QString portablePerson(int id);
    // The ID the text of portablePerson() names in this file (minus the club
    // ID for a bare club name); 0 unless exactly one club and person match.
    int portablePersonId(const QString &text);

    bool createAthleteTable();
    bool upgradeAthleteTable();
    bool deleteAthlete(unsigned int id);
    virtual bool deleteAllAthletes();

    // --- competitions -------------------------------------------------------

    // The new ID, emitting signalWettkampfChanged; -1 on failure.
    int insertCompetition(Competition &competition);
    bool updateCompetition(Competition &competition);
    bool getCompetitions(LumoDBList<Competition> &list, const Competition *filter = nullptr);
    bool getCompetition(Competition &competition, int id);
    bool deleteCompetition(unsigned int id);
    // Empties table "wettkampf"; no signal.
    virtual bool deleteAllCompetitions();
    bool createCompetitionTable();
    bool upgradeCompetitionTable();

    // --- federations and nations --------------------------------------------

    int insertNameIcon(NameIcon &record);
    bool updateNameIcon(NameIcon &record);
    bool removeNameIcon(NameIcon &record);

signals:
    void signalNameChanged(int id);
    void signalVereinChanged(int id);
    void signalSportlerChanged(int id);
    void signalNameRemoved(int id);
    void signalVereinRemoved(int id); // 0: all clubs
    void signalSportlerRemoved(int id);
    void signalWettkampfChanged(int id);
    void signalWettkampfRemoved(int id);
    void signalNameIconChanged(NameIcon record);
    void signalNameIconRemoved(NameIcon record);

protected:
    // The ID a join of two stored persons removes: the larger, compared
    // unsigned.
    static int removedByJoin(int id1, int id2) { return quint32(id1) < quint32(id2) ? id2 : id1; }
    // Sets up an empty new file as an address database, upgrades an address
    // file, and locks every other file (code 8). A foreign file that already
    // holds tables is never changed.
    bool checkDatabase() override;

    // True only when the schema could be read and holds nothing at all.
    bool holdsNothing();
    // Empties a table in a named transaction; the file is compacted after
    // the commit. False (and nothing deleted) when the delete or the commit
    // failed.
    bool deleteAllRows(const char *table, const char *transaction);
};
