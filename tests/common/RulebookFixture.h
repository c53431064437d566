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

// Writes the rule book to the path; the path, or empty when a statement
// failed (logged with SQLite's reason).
inline QString writeRulebook(const QString &path, const QString &version, const QStringList &statements)
{
    sqlite3 *h = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &h) == SQLITE_OK;
    QStringList all{QStringLiteral("CREATE TABLE Descriptor (magic INTEGER, version VARCHAR(128), rdPasswd "
                                   "VARCHAR(16), wrPasswd VARCHAR(16));"),
                    QStringLiteral("INSERT INTO Descriptor VALUES (640925, '%1', '', '');").arg(version)};
    all << statements;
    for (const QString &s : all) {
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
