/*
 * Helpers around the judgement and time tables of the results database: the SQL that creates them,
 * a row count, the removal of one starter's judgements, and the addition of missing tactical
 * columns to an older judgement table. Savepoint holds a named savepoint open from construction
 * and rolls it back on destruction unless commit has released it.
 */
#include "ResultTables.h"

#include "LumoTools.h"

#include <QtDebug>

namespace resulttables {

const char wertung[] = "wertung";
const char zeiten[] = "zeiten";
const char ooc[] = "OOC";

bool countRows(LumoDB *db, const char *table, const QString &where, const QVariantList &binds, int &count)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableName(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    LumoDBResult result;
    // An empty result counts as failure, and count is then left untouched.
    if (!db->query(sql + QLatin1Char(';'), binds, result) || result.rows.isEmpty())
        return false;
    count = textToInt(result.rows.first().value(0));
    return true;
}

QString wertungCreate(int tacticalGroups)
{
    QString sql = QStringLiteral("CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,WbID INTEGER,WettID INTEGER,Startnummer "
                                 "INTEGER,timeStamp INTEGER,State INT,Gericht INT,Ansager VARCHAR(32),Schreiber "
                                 "VARCHAR(32),Obmann VARCHAR(32),AbzugSchw INT,AbzugAusf INT")
                      .arg(QLatin1String(wertung));
    // 30 numbered groups of five columns and two prefixed groups of four give 158 columns besides
    // the fixed ones; each tactical group adds three more, 27 for 9 groups.
    for (int k = 1; k <= 30; ++k) {
        for (const char letter : {'X', 'W', 'S', 'O', 'P'})
            sql += QStringLiteral(",%1%2 INT").arg(QLatin1Char(letter)).arg(k);
    }
    for (const char *prefix : {"A_", "E_"}) {
        for (const char letter : {'X', 'W', 'S', 'O'})
            sql += QStringLiteral(",%1%2 INT").arg(QLatin1String(prefix)).arg(QLatin1Char(letter));
    }
    for (int n = 1; n <= tacticalGroups; ++n)
        sql += QStringLiteral(",T%1_LFD INT,T%1_CNT INT,T%1_PKT").arg(n);
    return sql + QStringLiteral(" ) ;");
}

QString zeitenCreate()
{
    return QStringLiteral("CREATE TABLE %1 ( ID INTEGER ,total INTEGER,u1 INTEGER,u2 INTEGER,u3 INTEGER,u4 INTEGER,u5 "
                          "INTEGER,u6 INTEGER  ) ;")
        .arg(QLatin1String(zeiten));
}

// Both statements run in one exec with the same starter ID bound to each; times rows are matched
// by the ID of the judgement row.
bool deleteStarterJudgements(LumoDB *db, int wbId)
{
    // The times rows go first, while the judgements still tell which they
    // are. Whether the starter runs out of competition is not a judgement:
    // its rows stay.
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID IN (SELECT ID FROM %2 WHERE WbID = ?);"
                                   "DELETE FROM %2 WHERE WbID = ?;")
                        .arg(QLatin1String(zeiten), QLatin1String(wertung)),
                    {wbId, wbId});
}

bool hasColumn(const QStringList &columns, const QString &name) { return columns.contains(name, Qt::CaseInsensitive); }

bool addTacticalColumns(LumoDB *db, const QStringList &columns)
{
    bool ok = true;
    // A group counts as present when its T_LFD column exists; the loop stops at the first failed
    // ALTER, and columns added before it stay.
    for (int i = 1; ok && i <= 9; ++i) {
        if (hasColumn(columns, QStringLiteral("T%1_LFD").arg(i)))
            continue;
        for (const char *suffix : {"LFD", "CNT", "PKT"}) {
            const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN T%2_%3 INT;")
                                    .arg(QLatin1String(wertung))
                                    .arg(i)
                                    .arg(QLatin1String(suffix));
            ok = db->exec(sql);
            qDebug() << sql;
            if (!ok)
                break;
        }
    }
    return ok;
}

Savepoint::Savepoint(LumoDB *db, const char *name) : m_db(db), m_name(QString::fromLatin1(name))
{
    // Without a database, or when the SAVEPOINT statement fails, the object stays closed and
    // commit then returns false.
    m_open = db && db->exec(QStringLiteral("SAVEPOINT %1;").arg(this->m_name));
}

Savepoint::~Savepoint()
{
    if (m_open)
        rollback();
}

bool Savepoint::commit()
{
    if (!m_open)
        return false;
    // Releasing the outermost savepoint is the COMMIT; when that fails the
    // transaction is still open and must not be left so.
    if (m_db->exec(QStringLiteral("RELEASE %1;").arg(m_name))) {
        m_open = false;
        return true;
    }
    rollback();
    return false;
}

void Savepoint::rollback()
{
    if (!m_open)
        return;
    // Cleared first, so a failing ROLLBACK is not tried again from the destructor.
    m_open = false;
    // Rolling back to a savepoint keeps it open, so the RELEASE is what removes it from the
    // transaction.
    m_db->exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(m_name));
}

} // namespace resulttables
