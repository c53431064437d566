#pragma once

// Address files looked at from outside: the sqlite3 tool builds old-format
// and foreign files and reads back what the code under test wrote, so the
// checks see the stored bytes, not what the library reads back.

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// The IDs of a list's records (or of the records its pointers show), in
// list order.
template <class Record>
int idOf(const Record &r)
{
    return r.ID;
}
template <class Record>
int idOf(Record *r)
{
    return r->ID;
}
template <class List>
QList<int> idsOf(const List &list)
{
    QList<int> ids;
    for (const auto &r : list)
        ids << idOf(r);
    return ids;
}

namespace sqlite {

// Runs the statements on the file with the sqlite3 tool; the output lines
// (columns separated by "|"). A failure of the tool fails the test.
inline QStringList run(const QString &file, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        qWarning("sqlite3 did not finish");
        return {QStringLiteral("<sqlite3 timed out>")};
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() != 0 || !err.isEmpty()) {
        qWarning("sqlite3 failed: %s", qPrintable(err));
        return {QStringLiteral("<sqlite3 failed: ") + err.trimmed() + QLatin1Char('>')};
    }
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

// The one value of a one-row, one-column query.
inline QString value(const QString &file, const QString &sql) { return run(file, sql).value(0); }

// The column names of a table in their order.
inline QStringList columns(const QString &file, const QString &table)
{
    return run(file, QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table));
}

inline QStringList tables(const QString &file)
{
    return run(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"));
}

inline QByteArray fileHash(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace sqlite

// The stored text of a CREATE statement as the suite writes it (SQLite keeps
// it without the closing semicolon and the blank before it).
inline QString storedCreate(const QString &createText)
{
    QString s = createText.trimmed();
    if (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}
