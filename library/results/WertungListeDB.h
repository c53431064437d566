#pragma once

#include "ACJudgementData.h"
#include "MeldeListeDB.h"
#include "StartErgebnisList.h"
#include "Wertung.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace resulttables {
class Savepoint;
}

// A starter with one of its start numbers.
struct StartnummerEntry {
    qint32 WbID = 0;
    qint32 Startnummer = 0;
};

// The results database (file type 640112): an entry-list database that also
// holds the judgements (table "wertung" with the times in "zeiten") and the
// starters running out of competition (table "OOC").
//
// It refuses to delete or change starters, competitions and athletes that
// judgements or entries still refer to; a refusal sets the last-error text
// to a German sentence, changes nothing and returns false. Every check runs
// in the same transaction as the change it guards. The judgement operations
// emit the change signals after their change is committed.
//
// getErgebnisListe() builds the ranked result list of a competition.
class WertungListeDB : public MeldeListeDB {
    Q_OBJECT

public:
    WertungListeDB();

    // --- guards on the entry-list and address operations --------------------

    // Refused while the competition has judgements ("Der Wettkampf kann
    // nicht gelöscht werden, weil Wertungen zugeordnet sind!"); else deletes
    // its out-of-competition rows and the competition. ID 0 fails with
    // error 9, an ID no competition has fails too.
    bool removeWettkampf(int competition) override;
    // Nothing on a closed or protected file. Else, in one transaction, the
    // entry-list upgrade, the tables "zeiten" and "OOC" and the columns an
    // older "wertung" lacks, added at its end in layout order; on any
    // failure nothing changes. Then the conversion of an old team table.
    bool upgradeDatabase(int fileType) override;
    // When the starter's one judgement is a placeholder (absent, medical
    // certificate), the placeholder goes; while other judgements remain, the
    // exercise codes must not change ("Der Starter kann nicht geändert
    // werden, weil Wertungen zugeordnet sind!"). Then the entry-list update.
    // All in one transaction: a refusal or failure changes nothing.
    bool updateStarter(Starter_t &record) override;
    using MeldeListeDB::updateStarter;
    // The same for an entry: placeholders (any number) go; with other
    // judgements the entry must equal the stored one.
    bool updateACCompetitor(ACCompetitorData &entry) override;
    // Refused while the starter has judgements ("Der Starter kann nicht
    // gelöscht werden, weil Wertungen zugeordnet sind!"); else deletes the
    // entry and its out-of-competition rows.
    bool removeStarter(int id) override;

    virtual bool getWertungen(WertungList &out, const Wertung_t *filter);
    virtual bool getJudgements(ACJudgementList &list, const JudgementFilter *filter);
    // Every starter with its start number, which is its ID in this class.
    virtual bool getStartnummern(QList<StartnummerEntry> &list);

    // Refused while any judgement exists; else empties "Teams", "starter"
    // and "OOC" in one transaction.
    bool deleteAllStarters();
    // Refused while any judgement exists ("Der Wettbewerk kann nicht
    // gelöscht werden, weil Wertungen zugeordnet sind!"); else empties
    // "wettkampf" and "OOC".
    bool deleteAllCompetitions() override;
    // Refused while any entry exists ("Der Sportler kann nicht gelöscht
    // werden, weil Starter zugeordnet sind!").
    bool deleteAllAthletes() override;

    // --- judgements ---------------------------------------------------------------

    // The new ID (signalWertungChanged) or -1.
    int insertJudgement(ACJudgementData &judgement);
    bool updateJudgement(ACJudgementData &judgement);
    int insertWertung(const Wertung_t &record);
    bool updateWertung(const Wertung_t &record);
    // See ACJudgementData::removeJudgement(); signalWertungRemoved(id).
    bool removeJudgement(int id);
    // See ACJudgementData::deleteWertungen(); signalWertungRemoved(0).
    bool removeStarterWertungen(int wbId);
    // signalStarterChanged(wbId) on success.
    bool setAbsence(int wbId, int wettId, bool attest);
    bool removeAbsence(int wbId, int wettId);
    bool getLatestJudgements(ACJudgementList &list, int wbId, int wettId, int *state);
    // The judgement of the ID into the record; ID 0 fails with error 9.
    bool getWertung(Wertung_t &record, int id);
    bool getJudgement(ACJudgementData &judgement, int id);

    // The officials (chief, announcer, writer) named in the competition's
    // judgements, each once whatever its case, in the order read.
    bool getKampfrichter(QStringList &list, int wettId);

    // --- out of competition -------------------------------------------------------

    bool getOOC(int competition, QList<int> &list);
    bool isOOC(int competition, int wb);
    // Writes the row unless it exists; signalStarterChanged(wb) when written.
    bool setOOC(int competition, int wb);
    // False when there was no row or it could not be deleted;
    // signalStarterChanged(wb) in every case.
    bool removeOOC(int competition, int wb);

    // --- results --------------------------------------------------------------------

    // The ranked result list of a competition: one entry per start of a
    // starter with judgements in it, the mean over the juries' newest final
    // judgements, a head entry before each run of one category, places per
    // category with ties shared. A category code that does not split into
    // discipline, gender and age class selects all; an empty federation all
    // federations. False (list empty) when the query fails.
    bool getErgebnisListe(StartErgebnisList &list, int competition, int category, const QString &verband);
    bool getErgebnisListe(StartErgebnisList &list, int competition, int diszi, int ak, int gender,
                          const QString &verband);

signals:
    void signalWertungChanged(int id);
    // 0 after deleting several.
    void signalWertungRemoved(int id);

protected:
    // Sets up a new file (address, entry-list and results tables) and
    // upgrades a results file; locks every other file with error 8.
    bool checkDatabase() override;

private:
    struct Jury;
    // True when no row of the table matches the clause; otherwise the
    // refusal becomes the last-error text. False too when the count cannot
    // be read.
    bool unreferenced(const char *table, const QString &where, const QVariantList &binds, const QString &refusal);
    // Runs the statements in one savepoint when no row of the referring
    // table is left, then compacts the file.
    bool deleteAllUnreferenced(const char *savepoint, const char *referrer, const QString &refusal,
                               const QString &statements);
    // Rows the last statement changed; -1 when that cannot be read.
    int changedRows();
    void refuse(const QString &text);
    // After a failed removal: the not-found text when no judgement matches
    // the clause with the ID; else the failure's own text stays.
    void refuseIfNone(const QString &where, int id);
    // Commits an entry update the guard has let pass; when the commit fails
    // the entry is announced again, as it is back to its stored state. After
    // the commit, removed placeholder judgements are announced.
    bool commitEntryUpdate(resulttables::Savepoint &transaction, int id, bool placeholdersRemoved);
    static QString notFoundText();
    void closeStarter(StartErgebnisList &list, const Jury *juries);
    void setPlaces(StartErgebnisList &list);

    StartErgebnisList_t m_workRow; // the entry getErgebnisListe() is building
};
