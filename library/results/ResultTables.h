#pragma once

// What the judgement rows and the results database share inside this
// library: the table names, the layout of table "wertung" and a nestable
// transaction. Not part of the library's interface.

#include "LumoDB.h"

#include <QString>

namespace resulttables {

extern const char wertung[]; // "wertung"
extern const char zeiten[];  // "zeiten"
extern const char ooc[];     // "OOC"

// One of the names above (or another fixed table name) as a QString.
inline QString tableName(const char *name) { return QLatin1String(name); }
// Rows of the table that match the clause (empty: all); false when the
// count cannot be read.
bool countRows(LumoDB *db, const char *table, const QString &where, const QVariantList &binds, int &count);

// The CREATE statement of table "wertung": the columns up to E_O, then the
// tactical groups T1 .. T<tacticalGroups> (their points column without a
// declared type, as the first files had it). Later columns come by upgrade.
QString wertungCreate(int tacticalGroups);
// The CREATE statement of table "zeiten".
QString zeitenCreate();
// Adds the tactical groups that "wertung" lacks (T1 .. T9), each column
// declared INT; stops at the first failure. columns: the present names.
bool addTacticalColumns(LumoDB *db, const QStringList &columns);
// Deletes the judgements of one starter with their times rows; one part of
// the caller's transaction. The out-of-competition rows stay.
bool deleteStarterJudgements(LumoDB *db, int wbId);
// Whether the names hold the column (SQLite compares names ignoring case).
bool hasColumn(const QStringList &columns, const QString &name);

// A savepoint: one transaction of its own, or a nested part of the caller's,
// so an operation that must change all or nothing can run inside a larger
// one (a conversion, a guard). Unless commit() succeeded, the destructor
// rolls everything back. A rollback that works leaves the database's last
// error, the reason of the failure, as it was.
class Savepoint {
public:
    Savepoint(LumoDB *db, const char *name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // Whether the savepoint could be opened; without it nothing may be
    // written.
    bool isOpen() const { return m_open; }
    // Releases the savepoint (commits when it is the outermost one); when
    // that fails, everything is rolled back. True when the changes stand.
    bool commit();
    void rollback();

private:
    LumoDB *m_db;
    QString m_name;
    bool m_open = false;
};

} // namespace resulttables
