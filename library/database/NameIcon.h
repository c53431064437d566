#pragma once

#include "LumoDB.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One row of a small table of named entries with a picture (federations,
// nations): a short name, a long name and the picture's PNG bytes. The record
// knows its table; Federations and Nations fix it and fill a new table with
// their built-in entries.
class NameIcon {
public:
    NameIcon();
    virtual ~NameIcon();
    NameIcon(const NameIcon &) = default;
    NameIcon &operator=(const NameIcon &) = default;

    // Empties Icon, Name and LongName and sets ID 0; table and SQL text stay.
    virtual void clear();
    // Name or LongName is set.
    virtual bool isValid() const;
    // Creates this record's table; false without a table name.
    virtual bool createTable(LumoDB *db);
    // True when the table exists, else creates it (and fills it, for the
    // derived tables).
    bool ensureTable(LumoDB *db);

    // Both store the text with white space trimmed and runs made one blank.
    void setName(const QString &name);
    void setLongName(const QString &longName);

    // The INSERT OR REPLACE statement of this record (with placeholders;
    // bindValues() gives the values in their order), logged and kept.
    const QString &buildSql();
    QVariantList bindValues() const;

    // Stores the record as a new row; the new ID (also kept in ID), -1 on
    // failure.
    int insert(LumoDB *db);
    // Rewrites the row of ID; false without an ID.
    bool update(LumoDB *db);
    // Deletes the row of ID and clears the record; false without an ID.
    bool remove(LumoDB *db);

    // The rows of this record's table. A filter with ID > 0 selects that ID,
    // else one with a Name selects that exact Name, else every row is read.
    bool getNameIcons(LumoDB *db, LumoDBList<NameIcon> &list, const NameIcon *filter = nullptr) const;
    // True when exactly one row has the ID (an ID below 0 selects every row,
    // so it succeeds only on a table of one row); the row is copied to out.
    bool getById(LumoDB *db, NameIcon &out, int id) const;

    // ID, Name, LongName and the Icon bytes; not the table or SQL text.
    bool operator==(const NameIcon &other) const;
    bool operator!=(const NameIcon &other) const { return !(*this == other); }

    void dump() const;

    const QString &getTableName() const { return m_tableName; }
    const QString &getSqlText() const { return m_sqlText; }

    QByteArray Icon; // the picture's file bytes (PNG); empty when none

protected:
    QString m_tableName; // fixed by the derived classes; never outside input

public:
    int ID = 0; // row ID; 0 not stored, -1 after a failed insert

protected:
    QString m_sqlText;

public:
    QString Name;     // short name; the three-letter code for built-in rows
    QString LongName; // full name
};

Q_DECLARE_METATYPE(NameIcon)

// What Federations and Nations share: a table of their own, filled with its
// built-in rows and their pictures when it is created, and lookups that give
// a record of the table's type.
template <class Table>
class NameIconTable : public NameIcon {
public:
    // Creates the table and, when that worked, inserts the built-in rows
    // with their pictures from "LOGOS/".
    bool createTable(LumoDB *db) override;

    // Takes ID, Name, LongName and Icon of the row; the table stays.
    Table &operator=(const NameIcon &row);

    // The first row whose Name equals the simplified name (an empty name
    // gives the first row), or a cleared record.
    Table getByName(LumoDB *db, const QString &name) const;
    // The first row with the ID (an ID of 0 or below gives the first row),
    // or a cleared record.
    Table getById(LumoDB *db, int id) const;
    using NameIcon::getById;

protected:
    NameIconTable();
};

// The regional federations that clubs belong to (table "Federations"; logos
// "LOGOS/Verband/<code>.png").
class Federations : public NameIconTable<Federations> {
public:
    Federations() = default;
    ~Federations() override;
    Federations(const Federations &) = default;
    Federations &operator=(const Federations &) = default;
    using NameIconTable<Federations>::operator=;

    // The Names of every row. Always false: no built-in list is used.
    bool getNames(LumoDB *db, QStringList &names) const;

    // The built-in federations (ID 0, no icon). When index is given it
    // receives the tolerant match of the text: names for texts longer than
    // three characters, codes otherwise; -1 when nothing matches well.
    static LumoDBList<NameIcon> getDefaults(const QString &text, int *index = nullptr);
};

// The nations (table "Nations"; flags "LOGOS/Nationen/<code>.png"), named by
// their three-letter codes.
class Nations : public NameIconTable<Nations> {
public:
    Nations() = default;
    ~Nations() override;
    Nations(const Nations &) = default;
    Nations &operator=(const Nations &) = default;
    using NameIconTable<Nations>::operator=;

    // The Names of every row; when the table gives none, the built-in codes
    // and true.
    bool getNames(LumoDB *db, QStringList &names) const;
};
