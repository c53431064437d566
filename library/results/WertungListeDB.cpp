/*
 * Implements the results database on top of the entry-list database: set-up and upgrade of the
 * judgement tables, guards on deleting or changing starters, competitions and athletes, judgement
 * operations passed on to ACJudgementData, and the out-of-competition table. Each guarded change
 * opens a Savepoint, runs its countRows check inside it, makes the change, reads changes() to tell
 * a missing row, and commits. Any early return leaves the Savepoint to its destructor, which rolls
 * everything back. Signals follow the commit, except in removeOOC and the failed commit of
 * commitEntryUpdate. m_lastErrorText carries a failure's reason; refuse() and refuseIfNone() set
 * it or restore it.
 */
#include "WertungListeDB.h"

#include "LumoTools.h"
#include "ResultTables.h"

#include <QtDebug>

#include <cstring>

using namespace resulttables;

namespace {

const char starterTable[] = "starter";
const char teamTable[] = "Teams";
const char competitionTable[] = "wettkampf";
const char athleteTable[] = "sportler";

// The table has no key, so nothing stops a duplicate row: setOOC counts before it inserts, and
// getOOC drops repeated starters.
QString oocCreate()
{
    return QStringLiteral("CREATE TABLE %1 ( competition INTEGER ,wb INTEGER ) ;").arg(tableName(ooc));
}

} // namespace

WertungListeDB::WertungListeDB()
{
    m_expectedMagic = WertungListeType;
    // The work row starts all zero, with empty texts.
    std::memset(&m_workRow, 0, sizeof m_workRow);
}

// --- set-up and upgrade -------------------------------------------------------------

bool WertungListeDB::checkDatabase()
{
    // A file without a type is first handed to the entry-list check. If that gives it a type, it
    // is retyped as a results file and "wertung" is created with 5 tactical groups. A failure
    // resets the type to NoDescriptor, so the file falls through to error 8 below.
    if (getMagic() == NoDescriptor) {
        // The entry-list check sets up an empty file as an entry list (and
        // locks anything else); the file type tells what came of it.
        MeldeListeDB::checkDatabase();
        if (getMagic() != NoDescriptor) {
            bool ok = setMagic(WertungListeType);
            if (ok)
                ok = exec(wertungCreate(5));
            if (!ok)
                setMagic(NoDescriptor);
        }
    }
    // Only a results file reaches the upgrade; any other type, a failed set-up included, ends in
    // error 8 and false.
    if (getMagic() == WertungListeType)
        return upgradeDatabase(WertungListeType);

    unlockRead(nullptr);
    unlockWrite(nullptr);
    m_lastErrorText = errorText(8);
    qDebug().noquote() << m_lastErrorText;
    return false;
}

bool WertungListeDB::upgradeDatabase(int fileType)
{
    // A closed or protected file is left as it is and still reported as upgraded.
    if (!isOpen() || isReadProtected() || isWriteProtected())
        return true;
    bool ok;
    {
        // A file is upgraded whole or not at all.
        Savepoint transaction(this, "upgrade_results");
        // The base upgrade runs inside this savepoint too, so a failure in any later step also
        // undoes the entry-list upgrade.
        ok = transaction.isOpen() && MeldeListeDB::upgradeDatabase(fileType);
        if (ok && !hasTable(tableName(ooc)))
            ok = exec(oocCreate());
        // The columns are read once, before any ALTER, and every test below uses that layout. Each
        // group tests one marker column (X29, A_X, E_X) and then adds its whole group.
        LumoDBResult layout;
        ok = ok && getColumns(wertung, layout);
        const QStringList &columns = layout.names;
        // Once ok is false the remaining statements are skipped, so the first failing ALTER stops
        // the rest. A statement is logged even when it failed.
        auto add = [this, &ok](const QString &sql) {
            if (!ok)
                return;
            ok = exec(sql);
            qDebug() << sql;
        };
        if (!hasColumn(columns, QStringLiteral("X29"))) {
            qDebug() << "ALTE WertungsLISTE";
            // For m = 29 this adds X29, W29, S29, O29, P29, then the same five for 30: ten
            // columns. The first arg() fills %1 and %2, the second fills %3 with m.
            for (int m = 29; m <= 30; ++m) {
                for (const char letter : {'X', 'W', 'S', 'O', 'P'})
                    add(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2%3 INT;")
                            .arg(tableName(wertung), QString(QLatin1Char(letter)))
                            .arg(m));
            }
        }
        if (!hasColumn(columns, QStringLiteral("A_X"))) {
            qDebug() << "add Anfang";
            // Anfang and Ende get four columns each, X, W, S and O, with no P.
            for (const char letter : {'X', 'W', 'S', 'O'})
                add(QStringLiteral("ALTER TABLE %1 ADD COLUMN A_%2 INT;")
                        .arg(tableName(wertung), QString(QLatin1Char(letter))));
        }
        if (!hasColumn(columns, QStringLiteral("E_X"))) {
            qDebug() << "add Ende";
            for (const char letter : {'X', 'W', 'S', 'O'})
                add(QStringLiteral("ALTER TABLE %1 ADD COLUMN E_%2 INT;")
                        .arg(tableName(wertung), QString(QLatin1Char(letter))));
        }
        // Table "zeiten" and the tactical groups, after the columns above.
        ok = ok && ACJudgementData::upgradeTables(this);
        // Committed only when every step worked; otherwise the destructor at the closing brace
        // rolls the whole upgrade back.
        ok = ok && transaction.commit();
    }
    // Has a transaction of its own; its result does not decide the upgrade.
    const QString reason = m_lastErrorText;
    convertMannschaft2Team();
    if (!ok)
        m_lastErrorText = reason;
    return ok;
}

// --- helpers -------------------------------------------------------------------------------

bool WertungListeDB::unreferenced(const char *table, const QString &where, const QVariantList &binds,
                                  const QString &refusal)
{
    int count = 0;
    // When the count cannot be read, the result is false without a refusal; the text is whatever
    // the count left.
    if (!countRows(this, table, where, binds, count))
        return false;
    if (count > 0) {
        refuse(refusal);
        return false;
    }
    return true;
}

int WertungListeDB::changedRows()
{
    // SQLite's changes() gives the rows changed by the most recent INSERT, UPDATE or DELETE, so
    // this must follow the statement it measures with no other write in between.
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT changes();"), result) || result.rows.isEmpty())
        return -1;
    return textToInt(result.rows.first().value(0));
}

void WertungListeDB::refuse(const QString &text) { m_lastErrorText = text; }

// For example, removeJudgement(17) fails and the count of rows with ID 17 reads 0: the text
// becomes the not-found sentence. With a count of one or more, a failed count, or ID 0, the
// earlier reason is put back, as a failed count may have replaced it.
void WertungListeDB::refuseIfNone(const QString &where, int id)
{
    // Counted only after a failure: a removal that works needs no count.
    const QString reason = m_lastErrorText;
    int found = 0;
    if (id != 0 && countRows(this, wertung, where, {id}, found) && found == 0)
        refuse(notFoundText());
    else
        m_lastErrorText = reason;
}

QString WertungListeDB::notFoundText() { return tr("Nichts gelöscht: der Eintrag ist nicht vorhanden."); }

// --- guards ----------------------------------------------------------------------------------

bool WertungListeDB::removeWettkampf(int competition)
{
    // ID 0 is rejected before any savepoint is opened.
    if (competition == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    Savepoint transaction(this, "remove_wettkampf");
    if (!transaction.isOpen() ||
        !unreferenced(wertung, QStringLiteral("WettID = ?"), {competition},
                      tr("Der Wettkampf kann nicht gelöscht werden, weil Wertungen zugeordnet sind!")))
        return false;
    // The out-of-competition rows go first, in the same transaction. changedRows() then sees the
    // last statement that deleteCompetition() ran. When that is 0, the destructor also undoes the
    // deletion of the OOC rows.
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE competition = ?;").arg(tableName(ooc)), {competition}) ||
        !deleteCompetition(unsigned(competition))) {
        m_lastErrorText = errorText(9);
        return false;
    }
    if (changedRows() < 1) {
        refuse(notFoundText());
        return false;
    }
    if (!transaction.commit())
        return false;
    // Emitted only after the commit, so receivers never see a competition the rollback restores.
    emit signalWettkampfRemoved(competition);
    return true;
}

bool WertungListeDB::deleteAllUnreferenced(const char *savepoint, const char *referrer, const QString &refusal,
                                           const QString &statements)
{
    Savepoint transaction(this, savepoint);
    if (!transaction.isOpen() || !unreferenced(referrer, QString(), {}, refusal))
        return false;
    // statements may hold several statements separated by semicolons; all of them run in the
    // savepoint.
    if (!exec(statements) || !transaction.commit())
        return false;
    // VACUUM cannot run inside an SQLite transaction, so it comes after the commit. Its result
    // does not change the return value.
    vacuum();
    return true;
}

bool WertungListeDB::deleteAllCompetitions()
{
    // The out-of-competition rows name competitions: left behind they
    // would mark starters of the next competition that gets the same ID.
    return deleteAllUnreferenced(
        "delete_competitions", wertung,
        tr("Der Wettbewerk kann nicht gelöscht werden, weil Wertungen zugeordnet sind!"),
        QStringLiteral("DELETE FROM %1;DELETE FROM %2;").arg(tableName(competitionTable), tableName(ooc)));
}

bool WertungListeDB::deleteAllAthletes()
{
    // Teams name their riders as the entries do: neither may be left naming
    // nobody.
    Savepoint transaction(this, "delete_sportler");
    // Entries are checked before Teams; the first refusal found is the one reported.
    if (!transaction.isOpen() ||
        !unreferenced(starterTable, QString(), {},
                      tr("Der Sportler kann nicht gelöscht werden, weil Starter zugeordnet sind!")) ||
        !unreferenced(teamTable, QString(), {}, MeldeListeDB::tr("Der Sportler ist noch in Teams enthalten!")))
        return false;
    if (!exec(QStringLiteral("DELETE FROM %1;").arg(tableName(athleteTable))) || !transaction.commit())
        return false;
    vacuum();
    // 0 stands for all athletes.
    emit signalSportlerRemoved(0);
    return true;
}

bool WertungListeDB::removeStarter(int id)
{
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    Savepoint transaction(this, "remove_starter");
    if (!transaction.isOpen() ||
        !unreferenced(wertung, QStringLiteral("WbID = ?"), {id},
                      tr("Der Starter kann nicht gelöscht werden, weil Wertungen zugeordnet sind!")))
        return false;
    // changedRows() is read right after the entry's DELETE and before the OOC delete, which would
    // otherwise be the statement it measures.
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(tableName(starterTable)), {id}))
        return false;
    if (changedRows() < 1) {
        refuse(notFoundText());
        return false;
    }
    // A new entry may get the ID again; it must not inherit the flags.
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE wb = ?;").arg(tableName(ooc)), {id}) || !transaction.commit())
        return false;
    emit signalStarterRemoved(id);
    return true;
}

bool WertungListeDB::deleteAllStarters()
{
    // Teams, entries and OOC rows are emptied by one string in one savepoint.
    // signalStarterRemoved(0) follows only when that savepoint committed.
    if (!deleteAllUnreferenced("delete_starter", wertung,
                               tr("Der Starter kann nicht gelöscht werden, weil Wertungen zugeordnet sind!"),
                               QStringLiteral("DELETE FROM %1;DELETE FROM %2;DELETE FROM %3;")
                                   .arg(tableName(teamTable), tableName(starterTable), tableName(ooc))))
        return false;
    emit signalStarterRemoved(0);
    return true;
}

bool WertungListeDB::updateStarter(Starter_t &record)
{
    // An ID below 1 has no judgements to guard and goes straight to the entry-list update, with no
    // savepoint.
    if (record.ID < 1)
        return MeldeListeDB::updateStarter(record);
    Savepoint transaction(this, "update_starter");
    if (!transaction.isOpen())
        return false;
    ACJudgementList judgements;
    // Filters on the starter's ID.
    const JudgementFilter filter{0, record.ID, -1};
    if (!getJudgements(judgements, &filter))
        return false;
    bool removed = false;
    // Exactly one judgement in state 5 or 6 is deleted with its times. Two judgements, even two
    // placeholders, are kept, and the code check below applies. updateACCompetitor instead removes
    // any number of placeholders.
    if (judgements.size() == 1 && isPlaceholderState(judgements.first().State)) {
        if (!deleteStarterJudgements(this, record.ID))
            return false;
        removed = true;
        judgements.clear();
    }
    if (!judgements.isEmpty()) {
        Starter_t stored;
        // A check that cannot run must not let the change through.
        if (!getStarterById(stored, record.ID))
            return false;
        // Only the bytes of u are compared; every other field of the entry may change.
        if (std::memcmp(stored.u, record.u, sizeof record.u) != 0) {
            refuse(tr("Der Starter kann nicht geändert werden, weil Wertungen zugeordnet sind!"));
            qDebug().noquote() << m_lastErrorText;
            return false;
        }
    }
    // A failed base update short-circuits past the commit, so the destructor also restores the
    // deleted placeholder.
    return MeldeListeDB::updateStarter(record) && commitEntryUpdate(transaction, record.ID, removed);
}

bool WertungListeDB::updateACCompetitor(ACCompetitorData &entry)
{
    entry.dump();
    if (entry.ID < 1)
        return MeldeListeDB::updateACCompetitor(entry);
    Savepoint transaction(this, "update_competitor");
    if (!transaction.isOpen())
        return false;
    ACJudgementList judgements;
    const JudgementFilter filter{0, entry.ID, -1};
    if (!getJudgements(judgements, &filter))
        return false;
    bool removed = false;
    if (!judgements.isEmpty()) {
        // Unless hasNonAbsence() reports otherwise, all of the entry's judgements are deleted,
        // however many there are.
        if (!judgements.hasNonAbsence()) {
            if (!deleteStarterJudgements(this, entry.ID))
                return false;
            removed = true;
        } else {
            ACCompetitorData stored;
            // A check that cannot run must not let the change through.
            if (!getACCompetitor(stored, entry.ID))
                return false;
            // The whole entry is compared: while real judgements exist, any difference at all is
            // refused.
            if (stored != entry) {
                refuse(tr("Der Starter kann nicht geändert werden, weil Wertungen zugeordnet sind!"));
                return false;
            }
        }
    }
    return MeldeListeDB::updateACCompetitor(entry) && commitEntryUpdate(transaction, entry.ID, removed);
}

bool WertungListeDB::commitEntryUpdate(Savepoint &transaction, int id, bool placeholdersRemoved)
{
    if (!transaction.commit()) {
        // The entry announced as changed is back as it was.
        emit signalStarterChanged(id);
        return false;
    }
    // 0 tells receivers that several judgements may have gone.
    if (placeholdersRemoved)
        emit signalWertungRemoved(0);
    return true;
}

// --- judgements ------------------------------------------------------------------------

int WertungListeDB::insertJudgement(ACJudgementData &judgement)
{
    const int id = judgement.insert(this);
    // An ID of 0 or less is reported as -1 with no signal.
    if (id <= 0)
        return -1;
    emit signalWertungChanged(id);
    return id;
}

bool WertungListeDB::updateJudgement(ACJudgementData &judgement)
{
    if (!judgement.update(this)) {
        // For a judgement without a stored row, the text comes from its lastError code. Otherwise
        // the text the failed update left stays.
        if (judgement.ID <= 0)
            m_lastErrorText = errorText(judgement.lastError);
        return false;
    }
    emit signalWertungChanged(judgement.ID);
    return true;
}

int WertungListeDB::insertWertung(const Wertung_t &record)
{
    // The fixed record is turned into an ACJudgementData, so both forms take the same insert path
    // and emit the same signal.
    ACJudgementData judgement(record);
    return insertJudgement(judgement);
}

bool WertungListeDB::updateWertung(const Wertung_t &record)
{
    ACJudgementData judgement(record);
    return updateJudgement(judgement);
}

bool WertungListeDB::removeJudgement(int id)
{
    // On failure, refuseIfNone() decides between the not-found sentence and the failure's own
    // reason.
    if (!ACJudgementData::removeJudgement(this, id)) {
        refuseIfNone(QStringLiteral("ID = ?"), id);
        return false;
    }
    emit signalWertungRemoved(id);
    return true;
}

bool WertungListeDB::removeStarterWertungen(int wbId)
{
    if (!ACJudgementData::deleteWertungen(this, wbId)) {
        // An ID of 0 or less skips the count and keeps the failure's text.
        if (wbId > 0)
            refuseIfNone(QStringLiteral("WbID = ?"), wbId);
        return false;
    }
    emit signalWertungRemoved(0);
    return true;
}

bool WertungListeDB::setAbsence(int wbId, int wettId, bool attest)
{
    if (!ACJudgementData::setAbsence(this, wbId, wettId, attest))
        return false;
    emit signalStarterChanged(wbId);
    return true;
}

bool WertungListeDB::removeAbsence(int wbId, int wettId)
{
    if (!ACJudgementData::removeAbsence(this, wbId, wettId))
        return false;
    emit signalStarterChanged(wbId);
    return true;
}

bool WertungListeDB::getLatestJudgements(ACJudgementList &list, int wbId, int wettId, int *state)
{
    return ACJudgementData::getLatestJudgements(this, list, wbId, wettId, state);
}

bool WertungListeDB::getJudgements(ACJudgementList &list, const JudgementFilter *filter)
{
    return ACJudgementData::getJudgements(this, list, filter);
}

bool WertungListeDB::getWertungen(WertungList &out, const Wertung_t *filter)
{
    // The list is emptied first and then owns the records allocated with new below; a failed read
    // leaves it empty.
    out.clear();
    out.ownsElements = true;
    ACJudgementList judgements;
    JudgementFilter f;
    // ID, WbID and WettID of the record become the filter; without a record, a null filter is
    // passed on.
    if (filter)
        f = JudgementFilter{filter->ID, filter->WbID, filter->WettID};
    if (!getJudgements(judgements, filter ? &f : nullptr))
        return false;
    for (const ACJudgementData &j : qAsConst(judgements)) {
        auto *record = new Wertung_t;
        // A judgement with more tactical entries than the record holds
        // keeps the first nine; toWertung logs the loss.
        (void)j.toWertung(*record);
        out.append(record);
    }
    return true;
}

bool WertungListeDB::getWertung(Wertung_t &record, int id)
{
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    // The record itself is the filter, so its WbID and WettID, as the caller left them, take part
    // in the query along with the ID. Anything other than exactly one match fails. A match is
    // copied over all 372 bytes.
    record.ID = id;
    WertungList found;
    if (!getWertungen(found, &record) || found.size() != 1)
        return false;
    std::memcpy(&record, found.first(), sizeof record);
    return true;
}

bool WertungListeDB::getJudgement(ACJudgementData &judgement, int id)
{
    // Cleared first, so a failure leaves the judgement empty; exactly one match is required.
    judgement.clear();
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    ACJudgementList found;
    const JudgementFilter filter{id, 0, -1};
    if (!getJudgements(found, &filter) || found.size() != 1)
        return false;
    judgement = found.first();
    return true;
}

bool WertungListeDB::getKampfrichter(QStringList &list, int wettId)
{
    list.clear();
    LumoDBResult result;
    // Each row is read as chief, announcer, writer. Empty names are skipped and case is ignored,
    // so the first spelling stays. Rows ("Ab","Cd","") and ("ab","Ef","Cd") give Ab, Cd, Ef.
    if (!query(QStringLiteral("SELECT DISTINCT Obmann, Ansager, Schreiber FROM %1  WHERE WettID = ?;")
                   .arg(tableName(wertung)),
               {wettId}, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        for (const QString &name : row) {
            if (!name.isEmpty() && !list.contains(name, Qt::CaseInsensitive))
                list << name;
        }
    }
    return true;
}

// --- out of competition ---------------------------------------------------------------

bool WertungListeDB::getOOC(int competition, QList<int> &list)
{
    list.clear();
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT wb FROM %1 where competition = ? ;").arg(tableName(ooc)), {competition}, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        // Repeated rows for one starter are collapsed, as the table allows duplicates.
        const int wb = textToInt(row.value(0));
        if (!list.contains(wb))
            list << wb;
    }
    return true;
}

bool WertungListeDB::isOOC(int competition, int wb)
{
    int count = 0;
    // A count that cannot be read reports the starter as competing.
    return countRows(this, ooc, QStringLiteral("competition = ? AND wb = ?"), {competition, wb}, count) && count > 0;
}

bool WertungListeDB::setOOC(int competition, int wb)
{
    Savepoint transaction(this, "set_ooc");
    int count = 0;
    if (!transaction.isOpen() ||
        !countRows(this, ooc, QStringLiteral("competition = ? AND wb = ?"), {competition, wb}, count))
        return false;
    // An existing row means nothing is written and no signal is sent; the result is that of the
    // commit.
    if (count > 0)
        return transaction.commit();
    if (!exec(QStringLiteral("INSERT INTO %1 VALUES ( ?, ?);").arg(tableName(ooc)), {competition, wb}) ||
        !transaction.commit())
        return false;
    emit signalStarterChanged(wb);
    return true;
}

bool WertungListeDB::removeOOC(int competition, int wb)
{
    bool removed = false;
    {
        Savepoint transaction(this, "remove_ooc");
        if (transaction.isOpen() &&
            exec(QStringLiteral("DELETE FROM %1 WHERE competition = ? AND wb = ?;").arg(tableName(ooc)),
                 {competition, wb})) {
            // changedRows() follows the DELETE directly. With no row deleted, the not-found text
            // is set and the destructor rolls back. removed is true only after a successful
            // commit.
            if (changedRows() < 1)
                refuse(notFoundText());
            else
                removed = transaction.commit();
        }
    }
    // Announced whatever came of it: receivers read the flag again.
    emit signalStarterChanged(wb);
    return removed;
}

bool WertungListeDB::getStartnummern(QList<StartnummerEntry> &list)
{
    list.clear();
    QList<int> ids;
    if (!getStarterIds(ids))
        return false;
    // The order is the one getStarterIds() gives; each ID serves as both starter and start number.
    for (int id : qAsConst(ids))
        list.append(StartnummerEntry{id, id});
    return true;
}
