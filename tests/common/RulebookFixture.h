#pragma once

// Rule books made by the tests, written straight through SQLite so that the
// fixtures do not depend on the library's own writers: the Descriptor of a
// rule book (file type 640925) with the given version, then whatever tables
// a case needs.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtDebug>

#include <sqlite3.h>

// The tables of the disciplines and of the age classes, without rows.
inline QString disciplineTable()
{
    return QStringLiteral("CREATE TABLE Disziplinen (Nr TEXT, Name TEXT, art INTEGER);");
}
inline QString ageClassTable()
{
    return QStringLiteral("CREATE TABLE Altersklassen (Ak TEXT, minAge INTEGER, maxAge INTEGER, Kurz TEXT, "
                          "Anzahl INTEGER, NameM TEXT, NameW TEXT, diszi TEXT);");
}

// Writes the rule book (of the given file type) to the path; the path, or
// empty when a statement failed (logged with SQLite's reason).
inline QString writeRulebook(const QString &path, const QString &version, const QStringList &statements,
                             int magic = 640925)
{
    sqlite3 *h = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &h) == SQLITE_OK;
    ok = ok && sqlite3_exec(h,
                            "CREATE TABLE Descriptor (magic INTEGER, version VARCHAR(128), rdPasswd VARCHAR(16), "
                            "wrPasswd VARCHAR(16));",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_prepare_v2(h, "INSERT INTO Descriptor VALUES (?, ?, '', '');", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        const QByteArray v = version.toUtf8();
        sqlite3_bind_int(st, 1, magic);
        sqlite3_bind_text(st, 2, v.constData(), v.size(), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok)
        qWarning() << "rule book descriptor failed:" << sqlite3_errmsg(h);
    for (const QString &s : statements) {
        char *err = nullptr;
        if (ok && sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            qWarning() << "rule book statement failed:" << s << err;
            ok = false;
        }
        sqlite3_free(err);
    }
    sqlite3_close(h);
    return ok ? path : QString();
}
