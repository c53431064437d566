#pragma once

// The choice of a program's data file: its standard database, or an
// alternative ".ldb" file remembered in the setting "ALTERNATIVE_DB"; the
// dialogs that switch between them, copy a file over the standard one or
// create a new one; and the check that the open file can be worked on.

#include <QString>

class LumoDB;
class QWidget;

// True when "ALTERNATIVE_DB" holds a path.
bool hasAlternativeDB();

// The alternative database when one is set (after telling the user so),
// else defaultName.
QString getFullDBName(const char *defaultName);

// The data file of the running program, found by its application name;
// "dummy.ldb" for a program the suite does not know.
QString getFullDBName();

// False (after telling the user) while a dialog holding edited data
// (a LumoDialog) is open.
bool switchDBpossible();

// Opens db read-write on the alternative (an empty one: the standard
// database) and remembers the choice once the file is open. When it cannot
// be opened the user is told, db goes back to its previous file and the
// setting stays as it was. force skips switchDBpossible().
bool switchDB(LumoDB *db, const QString &alternative, bool force = false);

// True when db is open without protection, or after an unusable file was
// put aside under a new name and a new database created in its place.
bool checkDBUsable(QWidget *parent, LumoDB *db);

// The "Datenbank öffnen" sequence: choose a file and use it as alternative,
// copy it over the standard database, or create it. The result of the
// switch, false when the user stops.
bool chooseDatabase(QWidget *parent, LumoDB *db);
