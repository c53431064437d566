// The rows of a judgement in the tables "wertung" and "zeiten".

#include "ACJudgementData.h"
#include "LumoClock.h"
#include "LumoTools.h"
#include "ResultTables.h"

#include <QHash>
#include <QtDebug>

using namespace resulttables;

namespace {

// setClock() sets this and insert() reads it through LumoClock::orSystem, so one clock is shared
// by every judgement of the process and null falls back to the system clock.
const LumoClock *judgementClock = nullptr;

// Column positions of table "wertung".
enum Column {
    // The positions follow from the widths: 12 head columns, then 30 exercise slots of 5 columns
    // each (12 + 150 = 162), Anfang and Ende with 4 each (162 + 4 = 166, 166 + 4 = 170), then 9
    // tactical groups of 3 (170 + 27 = 197 columns). bindValues() and getJudgements() both rely on
    // this order.
    ColID = 0,
    ColWbID,
    ColWettID,
    ColStartnummer,
    ColTimeStamp,
    ColState,
    ColGericht,
    ColAnsager,
    ColSchreiber,
    ColObmann,
    ColAbzugSchw,
    ColAbzugAusf,
    ColMarks = 12,     // X1, W1, S1, O1, P1, ... P30
    ColAnfang = 162,   // A_X .. A_O
    ColEnde = 166,     // E_X .. E_O
    ColTactical = 170, // T1_LFD, T1_CNT, T1_PKT, ... T9_PKT
};

// Aborted and final judgements carry times.
bool keepsTimes(int state) { return state == StateAborted || state == StateFinal; }

// The WHERE clause of a filter, with its values.
QString filterClause(const JudgementFilter *filter, QVariantList &binds)
{
    // The first matching case wins: ID, then starter with or without competition, then competition
    // alone. Example: {0, 5, -1} gives " WHERE WbID = ?" with binds [5]; {0, 0, 0} gives "WHERE
    // WettID = ?" with [0]; {0, 0, -1} gives no clause and so selects every judgement. Binds are
    // appended in placeholder order.
    if (!filter)
        return QString();
    if (filter->ID != 0) {
        binds << filter->ID;
        return QStringLiteral(" WHERE ID = ?");
    }
    if (filter->WbID > 0) {
        binds << filter->WbID;
        if (filter->WettID >= 0) {
            binds << filter->WettID;
            return QStringLiteral(" WHERE WbID = ? AND WettID = ?");
        }
        return QStringLiteral(" WHERE WbID = ?");
    }
    if (filter->WettID >= 0) {
        binds << filter->WettID;
        return QStringLiteral(" WHERE WettID = ?");
    }
    return QString();
}

// The values the record form of a judgement stores, in row order.
QVariantList recordValues(const Wertung_t &w)
{
    // Builds the same column order as bindValues(), so logRecordDifference() can compare the two
    // lists element by element. An ID below 1 becomes a null QVariant, as it does there.
    QVariantList v;
    v << (w.ID < 1 ? QVariant() : QVariant(int(w.ID))) << int(w.WbID) << int(w.WettID) << int(w.Startnummer)
      << qint64(w.timeStamp) << int(w.State) << int(w.Gericht);
    for (const char *name : {w.Ansager, w.Schreiber, w.Obmann}) {
        QString text;
        v << sqlSafe(fromCString(text, name, 32));
    }
    v << int(w.AbzugSchw) << int(w.AbzugAusf);
    for (int k = 1; k <= 30; ++k) {
        const WertungMarks_t *s = w.slot(k);
        v << int(s->X) << int(s->W) << int(s->S) << int(s->O) << int(s->P);
    }
    for (const WertungMarks_t *s : {w.slot(0), w.slot(31)})
        v << int(s->X) << int(s->W) << int(s->S) << int(s->O);
    // Every tactical entry of the record is written, so this list always has the full group count
    // of the record.
    for (const TaktischWertung &t : w.Taktisch)
        v << int(t.exercise) << int(t.count) << int(t.points);
    return v;
}

// The row statement with a "?" for each of the given number of values.
QString rowStatement(int values)
{
    // Example: rowStatement(197) gives 197 placeholders joined by ", ", one for each column of the
    // usual row.
    QStringList marks;
    marks.reserve(values);
    for (int i = 0; i < values; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( %2 );")
        .arg(tableName(wertung), marks.join(QStringLiteral(", ")));
}

// Logs where the record form of the judgement would store other values
// than its row: what the row keeps that the record cannot (names beyond 31
// bytes, a tenth tactical entry).
void logRecordDifference(const ACJudgementData &j, const QVariantList &values)
{
    Wertung_t record;
    // When toWertung() reports lost entries the record values are still logged next to the row
    // values. The row itself is written either way; this function only logs.
    if (j.toWertung(record) && recordValues(record) == values)
        return;
    qDebug() << "SQL statement differ ACJudgementData:" << values;
    qDebug() << "Wertung:" << recordValues(record);
}

// Deletes the placeholders among the judgements the caller has just read
// inside its transaction.
bool deletePlaceholders(LumoDB *db, const ACJudgementList &found)
{
    // Only placeholders are removed; other states are skipped. Each removeJudgement() opens its
    // own savepoint inside the caller's. The first failure stops the loop, so the caller does not
    // commit.
    for (const ACJudgementData &j : found) {
        if (isPlaceholderState(j.State) && !ACJudgementData::removeJudgement(db, j.ID))
            return false;
    }
    return true;
}

} // namespace

void ACJudgementData::setClock(const LumoClock *clock) { judgementClock = clock; }

const QString &ACJudgementData::sqlInsertUpdate()
{
    // Counts the slots that carry a tactical count. bindValues() writes one group for each of
    // these slots.
    int tactical = 0;
    for (const MarkRecord &m : qAsConst(marks)) {
        if (m.count != 0)
            ++tactical;
    }
    // Built once per process with 170 + 3 * 9 = 197 placeholders. With more tactical slots the
    // placeholder count becomes 170 + 3 * tactical, which matches the number of values
    // bindValues() then produces.
    static const QString usual = rowStatement(ColTactical + 3 * TacticalEntries);
    if (tactical <= TacticalEntries) {
        sqlText = usual;
    } else {
        qWarning("ACJudgementData::sqlInsertUpdate too many tactical!");
        sqlText = rowStatement(ColTactical + 3 * tactical);
    }
    return sqlText;
}

QVariantList ACJudgementData::bindValues() const
{
    QVariantList v;
    v.reserve(ColTactical + 3 * TacticalEntries);
    // The order must match the Column enum, because rows are read back by position. An invalid
    // time stamp is stored as 0.
    v << (ID < 1 ? QVariant() : QVariant(ID)) << WbID << WettID << Startnummer
      << (timeStamp.isValid() ? timeStamp.toSecsSinceEpoch() : qint64(0)) << State << Gericht << sqlSafe(Ansager)
      << sqlSafe(Schreiber) << sqlSafe(Obmann) << AbzugSchw << AbzugAusf;
    for (int k = FirstExercise; k <= LastExercise; ++k) {
        const MarkRecord &m = marks.at(k);
        v << int(m.X) << int(m.W) << int(m.S) << int(m.O) << int(m.P);
    }
    for (int k : {int(SlotAnfang), int(SlotEnde)}) {
        const MarkRecord &m = marks.at(k);
        v << int(m.X) << int(m.W) << int(m.S) << int(m.O);
    }
    // The slot index j is stored as the LFD value, and slots 0 and 31 take part as well. Reading
    // back keeps only LFD values 1 to 30.
    int groups = 0;
    for (int j = 0; j < SlotCount; ++j) {
        const MarkRecord &m = marks.at(j);
        if (m.count == 0)
            continue;
        v << j << int(m.count) << int(m.points);
        ++groups;
    }
    // Zero groups fill the row up to nine groups. Their LFD of 0 is what getJudgements() skips.
    for (; groups < TacticalEntries; ++groups)
        v << 0 << 0 << 0;
    return v;
}

int ACJudgementData::insert(LumoDB *db)
{
    if (!db || !isValid())
        return -1;
    // With ID reset, bindValues() binds NULL for the ID, so the database assigns a new row rather
    // than replacing one. The stamp keeps whole seconds only (nowMs / 1000).
    ID = 0;
    timeStamp = QDateTime::fromSecsSinceEpoch(LumoClock::orSystem(judgementClock)->nowMs() / 1000);
    const QString &sql = sqlInsertUpdate();
    const QVariantList values = bindValues();
    logRecordDifference(*this, values);

    // The row and the times row share one savepoint and are committed only when both succeeded.
    // Every failure returns without commit().
    Savepoint transaction(db, "insert_wertung");
    if (!transaction.isOpen())
        return ID = -1;
    ID = db->insert(sql, values);
    bool ok = ID > 0;
    if (ok && keepsTimes(State))
        ok = writeZeiten(db, ID, times);
    // A failed commit also yields -1, even though db->insert() had already returned an ID.
    if (!ok || !transaction.commit())
        ID = -1;
    return ID;
}

bool ACJudgementData::update(LumoDB *db)
{
    // Error 9 is set only here. A null db returns false and leaves lastError unchanged.
    if (ID <= 0) {
        lastError = 9;
        return false;
    }
    if (!db)
        return false;
    const QString &sql = sqlInsertUpdate();
    const QVariantList values = bindValues();
    logRecordDifference(*this, values);

    Savepoint transaction(db, "update_wertung");
    if (!transaction.isOpen())
        return false;
    // INSERT OR REPLACE with the bound ID overwrites that row. The held timeStamp is written back,
    // so the stamp stays as it was.
    bool ok = db->exec(sql, values);
    if (ok && keepsTimes(State))
        ok = writeZeiten(db, ID, times);
    return ok && transaction.commit();
}

bool ACJudgementData::writeZeiten(LumoDB *db, int id, const Zeiten_t &t)
{
    // Two statements run in one exec. The DELETE first leaves at most the one new times row for
    // the ID. The ID is bound twice: once for the DELETE, then as the first of the eight INSERT
    // values.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE ID = ?;INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?);")
                            .arg(tableName(zeiten));
    const QVariantList values{id, qint64(t.total), int(t.u1), int(t.u2), int(t.u3), int(t.u4), int(t.u5), int(t.u6)};
    qDebug() << sql << values;
    return db->exec(sql, QVariantList{id} + values);
}

bool ACJudgementData::deleteZeiten(LumoDB *db, int id)
{
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(tableName(zeiten)), {id});
}

bool ACJudgementData::getJudgements(LumoDB *db, ACJudgementList &list, const JudgementFilter *filter)
{
    // The list is emptied before anything can fail, so every false result leaves it empty.
    list.clear();
    if (!db)
        return false;
    QVariantList binds;
    const QString where = filterClause(filter, binds);
    LumoDBResult result;
    // SELECT * is read by column position. ORDER BY ID gives the order of storage, which
    // getLatestJudgements() uses to settle ties.
    if (!db->query(QStringLiteral("SELECT * FROM %1%2 ORDER BY ID;").arg(tableName(wertung), where), binds, result)) {
        qDebug().noquote() << QStringLiteral("getJudgement failed: ") + db->lastError();
        return false;
    }

    // The times of all these judgements in one read; of several rows of one
    // ID the last one counts.
    LumoDBResult timeRows;
    // The same WHERE text and binds are reused inside the subquery, so the placeholders still
    // match. If this read fails the call still succeeds, and the judgements keep default times.
    const bool timesRead =
        db->query(QStringLiteral("SELECT * FROM %1 WHERE ID IN (SELECT ID FROM %2%3) ORDER BY rowid;")
                      .arg(tableName(zeiten), tableName(wertung), where),
                  binds, timeRows);
    QHash<int, Zeiten_t> timesById;
    for (const QStringList &row : qAsConst(timeRows.rows)) {
        // Rows come in rowid order and operator[] reuses the entry, so a later row of the same ID
        // overwrites an earlier one.
        Zeiten_t &t = timesById[textToInt(row.value(0))];
        t.total = quint32(row.value(1).toLongLong());
        t.u1 = quint8(textToInt(row.value(2)));
        t.u2 = quint8(textToInt(row.value(3)));
        t.u3 = quint8(textToInt(row.value(4)));
        t.u4 = quint8(textToInt(row.value(5)));
        t.u5 = quint8(textToInt(row.value(6)));
        t.u6 = quint8(textToInt(row.value(7)));
    }

    for (const QStringList &row : qAsConst(result.rows)) {
        ACJudgementData j;
        auto cell = [&row](int column) { return textToInt(row.value(column)); };
        j.ID = cell(ColID);
        j.WbID = cell(ColWbID);
        j.WettID = cell(ColWettID);
        j.Startnummer = cell(ColStartnummer);
        // A stored 0 reads back as the epoch, not as a null QDateTime.
        j.timeStamp = QDateTime::fromSecsSinceEpoch(row.value(ColTimeStamp).toLongLong());
        j.State = cell(ColState);
        j.Gericht = cell(ColGericht);
        j.Ansager = row.value(ColAnsager);
        j.Schreiber = row.value(ColSchreiber);
        j.Obmann = row.value(ColObmann);
        j.AbzugSchw = cell(ColAbzugSchw);
        j.AbzugAusf = cell(ColAbzugAusf);
        for (int k = FirstExercise; k <= LastExercise; ++k) {
            // Example: exercise 1 starts at column 12, and exercise 30 starts at 12 + 5 * 29 =
            // 157; its P is in column 161, just before ColAnfang.
            const int c = ColMarks + 5 * (k - 1);
            MarkRecord &m = j.marks[k];
            m.X = quint8(cell(c));
            m.W = quint8(cell(c + 1));
            m.S = quint8(cell(c + 2));
            m.O = quint8(cell(c + 3));
            m.P = quint8(cell(c + 4));
        }
        for (const auto &slot : {qMakePair(int(SlotAnfang), int(ColAnfang)), qMakePair(int(SlotEnde), int(ColEnde))}) {
            MarkRecord &m = j.marks[slot.first];
            m.X = quint8(cell(slot.second));
            m.W = quint8(cell(slot.second + 1));
            m.S = quint8(cell(slot.second + 2));
            m.O = quint8(cell(slot.second + 3));
        }
        // If two groups name the same exercise, the later one overwrites the earlier in that slot.
        for (int g = 0; g < TacticalEntries; ++g) {
            const int c = ColTactical + 3 * g;
            const int lfd = cell(c);
            const int cnt = cell(c + 1);
            const int pkt = cell(c + 2);
            if (lfd == 0)
                continue;
            if (lfd < FirstExercise || lfd > LastExercise) {
                qDebug("tactical out-of-range: %d %d %d ", lfd, cnt, pkt);
                continue;
            }
            j.marks[lfd].count = quint8(cnt);
            j.marks[lfd].points = quint16(pkt);
        }
        if (timesRead) {
            // value() gives a default Zeiten_t for an ID that has no times row.
            j.times = timesById.value(j.ID);
            const Zeiten_t &t = j.times;
            qDebug("Times for %d: %s %d,%d,%d,%d,%d,%d", j.ID, secondsToText(int(t.total)), t.u1, t.u2, t.u3, t.u4,
                   t.u5, t.u6);
        }
        list.append(j);
    }
    return true;
}

bool ACJudgementData::getLatestJudgements(LumoDB *db, ACJudgementList &out, int wbId, int wettId, int *state)
{
    out.clear();
    // StateWaiting stays when no jury has a judgement, including when the read fails or the call
    // is refused.
    if (state)
        *state = StateWaiting;
    // A competition of 0 (no competition) is refused as well, not only negative values.
    if (wettId <= 0 || wbId <= 0)
        return false;
    ACJudgementList all;
    const JudgementFilter filter{0, wbId, wettId};
    const bool ok = getJudgements(db, all, &filter);
    // Juries are scanned in ascending order and state is overwritten with each newer judgement
    // found. It therefore ends with the newest judgement of the highest jury that has one. The
    // strict > keeps the first of equal stamps: with stamps 100 at ID 4 and 100 at ID 7, ID 4
    // stays.
    for (int jury = 1; jury <= 3; ++jury) {
        const ACJudgementData *newest = nullptr;
        for (const ACJudgementData &j : qAsConst(all)) {
            if (j.Gericht != jury)
                continue;
            // Stored in ID order: of equal time stamps the first stored stays.
            if (!newest || j.timeStamp > newest->timeStamp) {
                newest = &j;
                if (state)
                    *state = j.State;
            }
        }
        if (newest)
            out.append(*newest);
    }
    // The read result is returned as is: a failed read gives false with out empty.
    return ok;
}

bool ACJudgementData::deleteWertungen(LumoDB *db, int wbId)
{
    if (!db)
        return false;
    Savepoint transaction(db, "delete_wertung");
    if (!transaction.isOpen())
        return false;
    bool ok;
    if (wbId > 0) {
        int count = 0;
        // Counting first makes a starter without judgements return false. The else branch empties
        // both tables.
        ok = countRows(db, wertung, QStringLiteral("WbID = ?"), {wbId}, count) && count > 0;
        ok = ok && deleteStarterJudgements(db, wbId);
    } else {
        ok = db->exec(QStringLiteral("DELETE FROM %1;DELETE FROM %2;").arg(tableName(zeiten), tableName(wertung)));
    }
    if (!ok || !transaction.commit())
        return false;
    // Compacting is housekeeping: the rows are gone whether or not it works
    // (it cannot inside the caller's transaction).
    db->vacuum();
    return true;
}

bool ACJudgementData::removeJudgement(LumoDB *db, int id)
{
    if (id == 0 || !db)
        return false;
    // When called from deletePlaceholders() this savepoint is nested in the caller's.
    Savepoint transaction(db, "remove_wertung");
    if (!transaction.isOpen())
        return false;
    ACJudgementList found;
    const JudgementFilter filter{id, 0, -1};
    // A check that cannot run must not let the judgement go.
    if (!getJudgements(db, found, &filter) || found.isEmpty())
        return false;
    const ACJudgementData &j = found.first();
    // A judgement without competition (WettID 0) can be deleted in any state; a competition
    // judgement only as a placeholder.
    if (j.WettID != 0 && !isPlaceholderState(j.State)) {
        qDebug() << "Wettkampf Wertungen können nicht gelöscht werden!";
        return false;
    }
    // The row goes first, then its times rows. The && chain skips the commit at the first failure.
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(tableName(wertung)), {id}) &&
           deleteZeiten(db, id) && transaction.commit();
}

bool ACJudgementData::removeAbsence(LumoDB *db, int wbId, int wettId)
{
    // Without a starter the filter would take every starter of the
    // competition.
    if (wbId <= 0 || !db)
        return false;
    Savepoint transaction(db, "remove_absence");
    if (!transaction.isOpen())
        return false;
    ACJudgementList found;
    const JudgementFilter filter{0, wbId, wettId};
    // Reading and deleting run in the same savepoint, so exactly the placeholders just read are
    // removed. A wettId of -1 selects the starter's placeholders of every competition.
    return getJudgements(db, found, &filter) && deletePlaceholders(db, found) && transaction.commit();
}

bool ACJudgementData::setAbsence(LumoDB *db, int wbId, int wettId, bool attest)
{
    if (wbId <= 0 || !db)
        return false;
    Savepoint transaction(db, "set_absence");
    if (!transaction.isOpen())
        return false;
    ACJudgementList found;
    const JudgementFilter filter{0, wbId, wettId};
    // Only placeholders may be replaced; those just read go.
    if (!getJudgements(db, found, &filter) || found.hasNonAbsence() || !deletePlaceholders(db, found))
        return false;
    // The placeholder keeps default marks. Its state is neither aborted nor final, so insert()
    // writes no times row; insert() opens its own savepoint nested in this one.
    ACJudgementData placeholder;
    placeholder.WbID = wbId;
    placeholder.WettID = wettId;
    placeholder.Gericht = 1;
    placeholder.State = attest ? StateAttest : StateAbsent;
    return placeholder.insert(db) > 0 && transaction.commit();
}

bool ACJudgementData::createTables(LumoDB *db)
{
    if (!db)
        return false;
    // A closed or protected database returns true without doing anything.
    if (!db->isOpen() || db->isReadProtected() || db->isWriteProtected())
        return true;
    Savepoint transaction(db, "create_wertung");
    if (!transaction.isOpen())
        return false;
    // The table is created without tactical columns; upgradeTables() adds them inside the same
    // savepoint.
    if (!db->hasTable(tableName(wertung)) && !db->exec(wertungCreate(0)))
        return false;
    return upgradeTables(db) && transaction.commit();
}

bool ACJudgementData::upgradeTables(LumoDB *db)
{
    if (!db)
        return false;
    if (!db->isOpen() || db->isReadProtected() || db->isWriteProtected())
        return true;
    Savepoint transaction(db, "upgrade_wertung");
    if (!transaction.isOpen())
        return false;
    if (!db->hasTable(tableName(zeiten)) && !db->exec(zeitenCreate()))
        return false;
    LumoDBResult layout;
    // Passes the existing column names to addTacticalColumns() so it works from the current
    // layout.
    if (!db->getColumns(wertung, layout))
        return false;
    return addTacticalColumns(db, layout.names) && transaction.commit();
}
