#pragma once

#include "ACTeamData.h"
#include "Figure.h"
#include "Starter_t.h"

#include <QString>
#include <QVariantList>

class LumoDB;
class MeldeListeDB;

// One entry of the entry list: one judging sheet of a single rider, a pair
// or a team that starts once in one discipline, age class and gender, with
// its club, the athletes on the floor (the embedded team record), the 30
// figure codes it announced and the points it declared. Starter_t is the
// fixed record form of the same entry.
//
// Discipline, gender and age class live in the team record; the discipline
// of the figures, once set, wins over the team's.
class ACCompetitorData {
public:
    enum { MaxAthletes = 6 }; // riders a Starter_t and a "starter" row hold

    ACCompetitorData();
    // The entry of a record. Texts are read within their fields and codes
    // taken only when they are valid figure codes, so a record from outside
    // without NULs is safe; the stored checksum is not read.
    explicit ACCompetitorData(const Starter_t &record);
    ACCompetitorData(const ACCompetitorData &) = default;
    ACCompetitorData &operator=(const ACCompetitorData &) = default;
    virtual ~ACCompetitorData();

    // The team record's validity check.
    virtual bool isValid();
    virtual int clubId() const;
    // Gender of the team record (1 m, 2 w; not validated).
    virtual bool setGender(int gender);
    // Refuses a discipline the figures contradict, unless forced; forcing it
    // clears the figures.
    virtual bool setDisci(int diszi, bool force);
    virtual bool setAgeClass(int ak);
    // Sets the rider at position 0..5 (gaps filled with 0) and takes the
    // athlete off the substitutes.
    virtual bool setAthleteId(int pos, int athleteId);
    // Figure code i (0..29); the team's discipline follows the figures.
    virtual bool setFigure(int i, const QString &code);
    // The declared points in hundredths. Refused (false, unchanged) outside
    // 0..65535, the range of the record's field.
    virtual bool setGiven(int hundredths);
    // The same from points, rounded to the nearest hundredth (ties to even).
    virtual bool setGiven(double points);

    // IDs, start number, given and error code 0, no name, team and figures
    // cleared; the SQL text stays.
    void clear();
    // The sheet name in SQL-safe form; an entry without team row also names
    // its team record so.
    void setName(const QString &name);
    const QString &name() const { return m_WbName; }
    void setBestOrt(const QString &place);

    int gender() const { return team.gender; }
    int ageClass() const { return team.ak; }
    int disci() const;
    int given() const { return m_aufgestellt; }
    int teamId() const { return team.ID; }
    // Rider at the position; 0 outside the member list.
    int athleteId(int pos) const;
    QString figure(int i) const;
    const FigureList &figureList() const { return m_figures; }
    // No first code, or no discipline from the figures.
    bool figuresUndetermined() const;

    // Every field, the figures code by code and their checksums.
    bool operator==(const ACCompetitorData &other) const;
    bool operator!=(const ACCompetitorData &other) const { return !(*this == other); }
    // Same squad and the same announced exercises.
    bool isSameStart(const ACCompetitorData &other) const;
    // The team records are similar.
    bool isSimilar(const ACCompetitorData &other) const;
    // The entry the record describes; a record's checksum of 0 is not
    // compared.
    bool operator==(const Starter_t &record) const;

    // Whether a "starter" row can hold the entry whole: at most six riders.
    // reason gets a German text of what does not fit.
    bool fitsRow(QString *reason = nullptr) const;
    // Whether toStarter_t() can carry the entry whole: at most six riders
    // and a best date that fits the record's 32-bit seconds. reason gets a
    // German text of what does not fit.
    bool fitsStarter_t(QString *reason = nullptr) const;
    // The record of the entry. WbName carries the team record's name. What
    // the record cannot hold (fitsStarter_t()) is left out with a warning in
    // the log.
    Starter_t toStarter_t() const;

    // The INSERT OR REPLACE statement of the entry into table "starter" with
    // a "?" for every value (bindValues() gives them in order); for an entry
    // of a team followed by the UPDATE of the team's best result in "Teams".
    // Rebuilt on every call.
    const QString &sqlText();
    QVariantList bindValues() const;
    // The statement text of sqlText(), with the team UPDATE or without: the
    // same for every entry, so two entries differ in their values only.
    static QString starterStatement(bool withTeam);
    // Writes the entry as a new row; the new ID (also kept in ID), -1 on
    // failure. An entry with more riders than a row holds is refused.
    int insert(LumoDB *db);
    // Rewrites the row of ID; without an ID the error code becomes 9. An
    // entry with more riders than a row holds is refused.
    bool update(LumoDB *db);

    // Takes over what this entry lacks from the other (everything, with
    // force) and appends a German HTML line to report for every conflict it
    // leaves. True when anything was taken over, and whenever the other has
    // riders or substitutes.
    bool merge(const ACCompetitorData &other, bool force, QString *report);
    void dump() const;

    // The entries of table "starter" (joined with their team rows) that the
    // filter selects (null: all), in the order of the order code (see
    // MeldeListeDB::getCompetitors). The list is emptied first; false when
    // the query fails.
    static bool getACCompetitors(LumoDB *db, LumoDBList<ACCompetitorData> &list, const ACCompetitorData *filter,
                                 int order);
    // Gives the team's entries without a team the team's ID, through the
    // database's hooked updateStarter(); the number assigned, -1 for a team
    // without ID.
    static int assignCompetitorsToTeam(MeldeListeDB *db, ACTeamData &team);

    int Startnummer = 0; // start number; supplied by the database when read
    int Verein = 0;      // club ID; negative: a combined club (SG)

private:
    QString m_WbName; // sheet name, SQL-safe
    FigureList m_figures;

public:
    ACTeamData team; // riders, substitutes, discipline, gender, age class, best result

private:
    int m_aufgestellt = 0; // declared points, hundredths

public:
    int ID = 0;        // row ID in table "starter"; 0 not stored
    int lastError = 0; // LumoDB code of the last refused update; 9: no ID

private:
    bool ridersFitRow() const;

    QString m_statement;
};
