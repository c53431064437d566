/*
 * Manages small SQLite tables of named entries with a picture, such as federations and nations,
 * and fills each new table from a built-in list. A NameIcon record carries its table name, and
 * every statement it runs is built from that name. insert and update both go through buildSql and
 * bindValues. getNameIcons reads rows by position into records that keep the table name, so a
 * record read back can later be updated or removed. NameIconTable ties each derived type to its
 * built-in rows and picture folder through builtIns<Table>(), and firstRow turns a filtered read
 * into one typed record.
 */
#include "NameIcon.h"
#include "LumoTools.h"

#include <QFile>
#include <QtDebug>

#include <iterator>

namespace {
// A built-in row. The code becomes the record's Name and picks the picture file; the name becomes
// its LongName.
struct BuiltIn {
    const char *name; // UTF-8
    const char *code; // UTF-8
};

// Inserted in this order into a newly created Federations table. The texts are decoded as UTF-8
// because some of them, such as "THÜ", are not ASCII.
const BuiltIn builtInFederations[] = {
    {"Baden", "BAD"},
    {"Bayern", "BAY"},
    {"Berlin", "BER"},
    {"Brandenburg", "BRA"},
    {"Bremen", "BRE"},
    {"Hamburg", "HAM"},
    {"Hessen", "HES"},
    {"Mecklenburg-Vorpommern", "MEV"},
    {"Niedersachsen", "NDS"},
    {"Nordrhein-Westfalen", "NRW"},
    {"Rheinland-Pfalz", "RLP"},
    {"Saarland", "SAR"},
    {"Sachsen", "SAC"},
    {"Sachsen-Anhalt", "SAH"},
    {"Schleswig-Holstein", "SLH"},
    {"Thüringen", "THÜ"},
    {"Württemberg", "WTB"},
};

// Inserted into a newly created Nations table. Nations::getNames also falls back to these codes
// when the table gives no rows.
const BuiltIn builtInNations[] = {
    {"Armenia", "ARM"},      {"Australia", "AUS"},      {"Austria", "AUT"},
    {"Belgium", "BEL"},      {"Brazil", "BRA"},         {"Canada", "CAN"},
    {"Croatia", "CRO"},      {"Czech Republic", "CZE"}, {"Denmark", "DEN"},
    {"Spain", "ESP"},        {"France", "FRA"},         {"Great Britain", "GBR"},
    {"Germany", "GER"},      {"Greece", "GRE"},         {"Hong Kong, China", "HKG"},
    {"Hungary", "HUN"},      {"Ireland", "IRL"},        {"Italy", "ITA"},
    {"Japan", "JPN"},        {"Lichtenstein", "LIE"},   {"Luxembourg", "LUX"},
    {"Macao, China", "MAC"}, {"Malaysia", "MAS"},       {"Netherlands", "NED"},
    {"Norway", "NOR"},       {"Peru", "PER"},           {"Poland", "POL"},
    {"Portugal", "POR"},     {"Romania", "ROU"},        {"Singapore", "SIN"},
    {"Switzerland", "SUI"},  {"Slovakia", "SVK"},       {"Turkey", "TUR"},
    {"UNKNOWN", "UNK"},      {"Ukraine", "UKR"},        {"United States of Amerika", "USA"},
};

// Where a built-in table's rows and pictures come from.
struct BuiltInTable {
    const char *name;
    const BuiltIn *rows;
    size_t count;
    const char *pictureDir;
};

// Only the Federations and Nations specialisations below are defined, so NameIconTable can only be
// used with those two types.
template <class Table>
BuiltInTable builtIns();

// Reads the first row selected by filter into result, else clears it.
template <class Record>
Record firstRow(LumoDB *db, const Record &filter)
{
    // The result starts as a copy of the filter, so it keeps the filter's table name even when no
    // row is found.
    Record result = filter;
    LumoDBList<NameIcon> rows;
    // rows.first() is a plain NameIcon. Assigning it uses NameIconTable::operator=, which copies
    // the row's fields and leaves the table name as it is.
    if (filter.getNameIcons(db, rows, &filter) && !rows.isEmpty())
        result = rows.first();
    else
        result.clear();
    return result;
}

template <>
BuiltInTable builtIns<Federations>()
{
    return {"Federations", builtInFederations, std::size(builtInFederations), "LOGOS/Verband/"};
}

template <>
BuiltInTable builtIns<Nations>()
{
    return {"Nations", builtInNations, std::size(builtInNations), "LOGOS/Nationen/"};
}

} // namespace

// --- NameIcon --------------------------------------------------------------

NameIcon::NameIcon() = default;

NameIcon::~NameIcon() = default;

void NameIcon::clear()
{
    Icon.clear();
    Name.clear();
    LongName.clear();
    ID = 0;
}

bool NameIcon::isValid() const { return !Name.isEmpty() || !LongName.isEmpty(); }

bool NameIcon::createTable(LumoDB *db)
{
    // A plain NameIcon has an empty table name, so only the derived tables can create a table.
    if (m_tableName.isEmpty() || !db)
        return false;
    // Because ID is an INTEGER PRIMARY KEY, SQLite gives a new ID to a row inserted with a NULL
    // ID.
    return db->exec(QStringLiteral("CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,Name     VARCHAR(32),"
                                   "LongName VARCHAR(32),Icon     BLOB ) ;")
                        .arg(m_tableName));
}

bool NameIcon::ensureTable(LumoDB *db)
{
    if (m_tableName.isEmpty() || !db)
        return false;
    if (db->hasTable(m_tableName))
        return true;
    return createTable(db);
}

void NameIcon::setName(const QString &name) { Name = name.simplified(); }

void NameIcon::setLongName(const QString &longName) { LongName = longName.simplified(); }

const QString &NameIcon::buildSql()
{
    // Both insert and update use this statement. With an ID above 0 it replaces that row; with a
    // NULL ID it adds a new row.
    m_sqlText = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( ?, ?, ?, ? );").arg(m_tableName);
    qDebug().noquote() << m_sqlText << (ID < 1 ? QStringLiteral("NULL") : QString::number(ID)) << Name << LongName;
    return m_sqlText;
}

// An ID below 1 is bound as NULL, so the database chooses the new row's ID.
QVariantList NameIcon::bindValues() const
{
    // The texts keep the SQL-safe mapping the suite's files are written with.
    return {ID < 1 ? QVariant() : QVariant(ID), sqlSafe(Name), sqlSafe(LongName), packBlob(Icon)};
}

int NameIcon::insert(LumoDB *db)
{
    // Resetting ID first makes the record bind NULL, so insert always adds a new row, even for a
    // record that already had an ID.
    ID = 0;
    if (!db) {
        ID = -1;
        return ID;
    }
    const QString &sql = buildSql();
    ID = db->insert(sql, bindValues());
    return ID;
}

bool NameIcon::update(LumoDB *db)
{
    // update needs an existing ID. With ID 0 the INSERT OR REPLACE would add a row instead of
    // rewriting one.
    if (ID <= 0 || !db)
        return false;
    const QString &sql = buildSql();
    return db->exec(sql, bindValues());
}

bool NameIcon::remove(LumoDB *db)
{
    if (ID < 1 || !db)
        return false;
    if (!db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(m_tableName), {ID}))
        return false;
    // The record is cleared only after the DELETE has succeeded. On failure it keeps its ID, so
    // the call can be repeated.
    clear();
    return true;
}

bool NameIcon::getNameIcons(LumoDB *db, LumoDBList<NameIcon> &list, const NameIcon *filter) const
{
    list.clear();
    if (!db || m_tableName.isEmpty())
        return false;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(m_tableName);
    QVariantList binds;
    // An ID above 0 takes precedence over a Name, so a filter that has both selects by ID only.
    if (filter) {
        if (filter->ID > 0) {
            sql += QStringLiteral(" WHERE  ID = ?");
            binds << filter->ID;
        } else if (!filter->Name.isEmpty()) {
            sql += QStringLiteral(" WHERE  Name = ?");
            binds << filter->Name;
        }
    }
    sql += QLatin1Char(';');
    LumoDBResult result;
    if (!db->query(sql, binds, result))
        return false;
    // Cells are read by position in the CREATE TABLE column order. Missing cells leave the
    // defaults, and names read back are not simplified again.
    for (const QStringList &row : qAsConst(result.rows)) {
        NameIcon r;
        // Each row keeps this table's name, so the records returned can be updated or removed
        // later.
        r.m_tableName = m_tableName;
        if (row.size() > 0)
            r.ID = textToInt(row.at(0));
        if (row.size() > 1)
            r.Name = row.at(1);
        if (row.size() > 2)
            r.LongName = row.at(2);
        if (row.size() > 3)
            r.Icon = unpackBlob(row.at(3));
        list.append(r);
    }
    return true;
}

bool NameIcon::getById(LumoDB *db, NameIcon &out, int id) const
{
    // An ID of 0 is refused here. A negative ID passes through and ends up with no WHERE clause.
    if (id == 0)
        return false;
    NameIcon filter;
    filter.ID = id;
    LumoDBList<NameIcon> rows;
    if (!getNameIcons(db, rows, &filter) || rows.size() != 1)
        return false;
    out = rows.first();
    return true;
}

bool NameIcon::operator==(const NameIcon &other) const
{
    return ID == other.ID && Name == other.Name && LongName == other.LongName && Icon == other.Icon;
}

void NameIcon::dump() const
{
    qDebug().noquote() << QStringLiteral("NameIcon(") + m_tableName + QStringLiteral("): ") << ID << Name << LongName;
}

// --- NameIconTable -------------------------------------------------------------

template <class Table>
NameIconTable<Table>::NameIconTable()
{
    m_tableName = QString::fromLatin1(builtIns<Table>().name);
}

template <class Table>
bool NameIconTable<Table>::createTable(LumoDB *db)
{
    // If the base table cannot be created, no built-in rows are inserted.
    if (!NameIcon::createTable(db))
        return false;
    const BuiltInTable table = builtIns<Table>();
    for (size_t i = 0; i < table.count; ++i) {
        Table r;
        r.setName(QString::fromUtf8(table.rows[i].code));
        r.setLongName(QString::fromUtf8(table.rows[i].name));
        // The picture path is relative, for example "LOGOS/Verband/BAY.png". A missing or
        // unreadable file leaves Icon empty.
        QFile file(QString::fromLatin1(table.pictureDir) + r.Name + QStringLiteral(".png"));
        if (file.exists() && file.open(QIODevice::ReadOnly))
            r.Icon = file.readAll();
        // The result of each insert is not checked, so createTable returns true once the table
        // exists.
        r.insert(db);
    }
    return true;
}

template <class Table>
Table &NameIconTable<Table>::operator=(const NameIcon &row)
{
    // The names pass through setName and setLongName, so they are simplified even if the source
    // row's names were not.
    ID = row.ID;
    setName(row.Name);
    setLongName(row.LongName);
    Icon = row.Icon;
    return static_cast<Table &>(*this);
}

template <class Table>
Table NameIconTable<Table>::getByName(LumoDB *db, const QString &name) const
{
    // setName simplifies the search text. An empty name leaves the filter without an ID or Name,
    // so every row is read and the first is returned.
    Table filter;
    filter.setName(name);
    return firstRow(db, filter);
}

template <class Table>
Table NameIconTable<Table>::getById(LumoDB *db, int id) const
{
    Table filter;
    filter.ID = id;
    return firstRow(db, filter);
}

// The template members are defined in this file, so both table types are instantiated here
// explicitly.
template class NameIconTable<Federations>;
template class NameIconTable<Nations>;

// --- Federations -------------------------------------------------------------

Federations::~Federations() = default;

bool Federations::getNames(LumoDB *db, QStringList &names) const
{
    names.clear();
    LumoDBList<NameIcon> rows;
    // The read's result is ignored. A failed read leaves names empty.
    getNameIcons(db, rows);
    for (const NameIcon &r : qAsConst(rows))
        names << r.Name;
    return false;
}

LumoDBList<NameIcon> Federations::getDefaults(const QString &text, int *index)
{
    // Each built-in federation is held three ways: as a record, and in two lists kept in the same
    // order. An index found in codes or names therefore also selects the matching record.
    struct Defaults {
        LumoDBList<NameIcon> records;
        QStringList codes;
        QStringList names;
        Defaults()
        {
            for (const BuiltIn &row : builtInFederations) {
                Federations r;
                r.setName(QString::fromUtf8(row.code));
                r.setLongName(QString::fromUtf8(row.name));
                records.append(r);
                codes << r.Name;
                names << r.LongName;
            }
        }
    };
    // Built once, also when two threads ask first.
    static const Defaults defaults;

    // Texts longer than three characters are compared with the long names using 95.0; shorter
    // texts are compared with the codes using 99.0. Both go to bestMatch.
    if (index) {
        if (text.isEmpty()) {
            *index = -1;
        } else if (text.size() > 3) {
            double least = 95.0;
            *index = bestMatch(defaults.names, text, &least);
        } else {
            double least = 99.0;
            *index = bestMatch(defaults.codes, text, &least);
        }
    }
    // The same built-in records are returned whether or not index was given.
    return defaults.records;
}

// --- Nations -----------------------------------------------------------------

Nations::~Nations() = default;

bool Nations::getNames(LumoDB *db, QStringList &names) const
{
    names.clear();
    LumoDBList<NameIcon> rows;
    // A table that yields rows gives those Names and false. A failed read or an empty table gives
    // the built-in codes and true.
    if (getNameIcons(db, rows) && !rows.isEmpty()) {
        for (const NameIcon &r : qAsConst(rows))
            names << r.Name;
        return false;
    }
    for (const BuiltIn &row : builtInNations)
        names << QString::fromUtf8(row.code);
    return true;
}
