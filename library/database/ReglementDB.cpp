/*
 * Reads a rule book database: its disciplines, age classes and categories, its exercise numbers
 * and transitions, its figure counts and an exercise search. The list of disciplines is cached
 * until checkDatabase runs again. The list of categories is cached only while the file is open and
 * readable, and it is rebuilt when allAgeClasses changes. Values from outside the code are always
 * bound to placeholders; only table names are formatted into the SQL. Texts copied into the fixed
 * C records are first cut to fit, so a long name keeps its beginning instead of being split inside
 * a character.
 */
#include "ReglementDB.h"

#include "LumoPunkte.h"

#include <QDebug>

#include <cstring>
#include <new>

namespace {

const char *const disziplinenTable = "Disziplinen";
const char *const altersklassenTable = "Altersklassen";

// Cells are read by position; a row shorter than expected reads as empty.
QString cell(const QStringList &row, int i) { return row.value(i); }

int cellInt(const QStringList &row, int i) { return textToInt(row.value(i)); }

// LIKE pattern that matches texts beginning with (or, with both ends open,
// containing) the given text literally; used with ESCAPE '\'.
QString likeEscaped(const QString &text)
{
    // The output is sized for the text plus a few escape characters, so escaping seldom needs to
    // grow the buffer.
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// One discipline character followed by "%", which matches every number starting with that
// discipline's character.
QString disciplinePrefix(int diszi) { return QString(QLatin1Char(disziToChar(diszi))) + QLatin1Char('%'); }

// UTF-8 of the text cut to at most maxBytes bytes without splitting a
// character, so a long name reads back as its beginning, not as Latin-1.
QString fitUtf8(const QString &text, int maxBytes)
{
    // No character takes less than a byte: start from at most maxBytes of
    // them, so a huge cell costs no more than a short one.
    QString t = text.left(maxBytes);
    // A trailing high surrogate would be half of a character, so it is dropped before the byte
    // count is checked.
    if (!t.isEmpty() && t.at(t.size() - 1).isHighSurrogate())
        t.chop(1);
    // Example with maxBytes 3 and "äöü" (6 bytes): the first cut leaves "äöü", then removing one
    // character at a time gives "äö" (4 bytes) and then "ä" (2 bytes), which fits. A trailing low
    // surrogate is removed together with its high surrogate.
    while (t.toUtf8().size() > maxBytes)
        t.chop(t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() ? 2 : 1);
    return t;
}

// A value for the exercise search as the rule book's statement always wrote
// it: rounded to two decimals.
double twoDecimals(double v) { return QString::number(v, 'f', 2).toDouble(); }

} // namespace

// Maps discipline 2 to 2, 4 and 5 to 4, 6 and 7 to 6, and every other value, including 1 and 3, to
// 1.
int sportlerProDiszi(int diszi)
{
    switch (diszi) {
    case 2: return 2;
    case 3: return 1;
    case 4:
    case 5: return 4;
    case 6:
    case 7: return 6;
    default: return 1;
    }
}

ReglementDB::ReglementDB() { m_expectedMagic = ReglementType; }

ReglementDB::~ReglementDB() { close(); }

bool ReglementDB::checkDatabase()
{
    bool ok = true;
    // The caches and the year are reset whether or not the magic matches, so nothing left from a
    // previously opened file is used.
    if (getMagic() != ReglementType) {
        unlockRead(nullptr);
        qDebug("This is not a Reglement-DB");
        ok = false;
    }
    // A rule book is only ever read; its caches follow the file just opened
    // (an open that fails leaves none open).
    m_reloadDisziplinen = true;
    m_categoriesValid = false;
    unlockWrite(nullptr);
    // -1 means not parsed yet; hasValidYear parses the version text on its next call.
    m_year = -1;
    return ok;
}

bool ReglementDB::hasValidYear()
{
    if (m_year == -1) {
        char buffer[64];
        toCString(buffer, getVersion(), sizeof buffer);
        const QDate date = parseDate(buffer);
        // A version that does not parse caches 0, so it is parsed only once and counts as not
        // after 2007.
        m_year = date.isValid() ? date.year() : 0;
    }
    return m_year > 2007;
}

int ReglementDB::getValidYears()
{
    if (m_year == -1)
        hasValidYear();
    // Example: 2020 gives 2 years; 2017 and 2022 give 3; every other year, including 0, gives 1.
    switch (m_year) {
    case 2020: return 2;
    case 2017:
    case 2022: return 3;
    default: return 1;
    }
}

QString ReglementDB::getValidity()
{
    const QString v = getVersion();
    char buffer[64];
    toCString(buffer, v, sizeof buffer);
    const QDate date = parseDate(buffer);
    const int y = date.isValid() ? date.year() : 0;
    // Example: for version year 2022 the validity ends at 2022 + 3 - 1, giving "<version> -
    // 31.12.2024". A version that does not parse gives year 0 and "31.12.0".
    return v + QStringLiteral(" - 31.12.%1").arg(y + getValidYears() - 1);
}

int ReglementDB::punkteOffset(const ReglementDB *reglement)
{
    // The year is worked out on first use and cached; that is no change of
    // the rule book itself.
    if (reglement && !const_cast<ReglementDB *>(reglement)->hasValidYear())
        return 200;
    // A null rule book and one whose year is after 2007 both give 0.
    return 0;
}

const QList<LumoDBString> &ReglementDB::getDisziplinen()
{
    if (!m_reloadDisziplinen)
        return m_disziplinen;
    m_disziplinen.clear();
    // The flag is cleared before the query runs. A failed query therefore leaves the built-in six
    // disciplines in place until checkDatabase resets the flag.
    m_reloadDisziplinen = false;

    LumoDBResult result;
    if (query(QStringLiteral("SELECT * FROM %1 ORDER BY art;").arg(QLatin1String(disziplinenTable)), result)) {
        for (const QStringList &row : qAsConst(result.rows)) {
            // Column 0 holds the discipline code and column 1 its text. Rows with fewer than two
            // cells are skipped.
            if (row.size() > 1)
                m_disziplinen.append(LumoDBString(row.at(1), disziFromString(row.at(0))));
        }
    } else {
        m_disziplinen.append(LumoDBString(QStringLiteral("1er Kunst"), 1));
        m_disziplinen.append(LumoDBString(QStringLiteral("2er Kunst"), 2));
        m_disziplinen.append(LumoDBString(QStringLiteral("4er Kunst"), 4));
        m_disziplinen.append(LumoDBString(QStringLiteral("4er Einrad"), 5));
        m_disziplinen.append(LumoDBString(QStringLiteral("6er Kunst"), 6));
        m_disziplinen.append(LumoDBString(QStringLiteral("6er Einrad"), 7));
    }
    return m_disziplinen;
}

QString ReglementDB::getDisziName(int code)
{
    // A linear search over the cached list, which is loaded on first use. An unknown code gives an
    // empty text.
    for (const LumoDBString &d : getDisziplinen()) {
        if (d.id == code)
            return d.text;
    }
    return QString();
}

bool ReglementDB::ageClassQuery(int diszi, int ak, LumoDBResult &result)
{
    QString sql = QStringLiteral("SELECT * FROM %1 ").arg(QLatin1String(altersklassenTable));
    QVariantList binds;
    if (diszi != 0) {
        // Rows for the discipline's own character and rows with diszi "0", which apply to every
        // discipline, are both selected.
        sql += QStringLiteral(" WHERE ( diszi = ? OR diszi = ? ) ");
        binds << QString(QLatin1Char(disziToChar(diszi))) << QStringLiteral("0");
        if (ak != 0) {
            sql += QStringLiteral(" AND  Ak = ?");
            binds << QString(QLatin1Char(akToChar(ak)));
        }
    } else if (ak != 0) {
        sql += QStringLiteral(" WHERE  Ak = ?");
        binds << QString(QLatin1Char(akToChar(ak)));
    }
    sql += QLatin1Char(';');
    return query(sql, binds, result);
}

// With allAgeClasses off, disciplines above 3 keep only age classes of 5 or more. Discipline 0
// passes every age class.
bool ReglementDB::passesAgeFilter(int diszi, int ak) const { return allAgeClasses || diszi <= 3 || ak >= 5; }

void ReglementDB::getAltersklassen(LumoPtrList<Altersklasse_t> &list, int diszi, int ak)
{
    list.clear();
    list.ownsElements = true;

    LumoDBResult result;
    if (!ageClassQuery(diszi, ak, result))
        return;
    for (const QStringList &row : qAsConst(result.rows)) {
        // The list owns and frees the records. If an allocation fails, the list is emptied and
        // nothing is returned.
        Altersklasse_t *rec = new (std::nothrow) Altersklasse_t;
        if (!rec) {
            list.clear();
            return;
        }
        // Zeroing the record first leaves the unread column 3 and any padding as 0, and ensures
        // the name buffers end in a terminator.
        std::memset(rec, 0, sizeof *rec);
        rec->ak = akFromString(cell(row, 0));
        rec->minAge = cellInt(row, 1);
        rec->maxAge = cellInt(row, 2);
        rec->quota = cellInt(row, 4);
        // fitUtf8 leaves one byte free for the terminator that toCString writes.
        toCString(rec->nameM, fitUtf8(cell(row, 5), sizeof rec->nameM - 1), sizeof rec->nameM);
        toCString(rec->nameW, fitUtf8(cell(row, 6), sizeof rec->nameW - 1), sizeof rec->nameW);
        if (!passesAgeFilter(diszi, rec->ak)) {
            delete rec;
            continue;
        }
        list.append(rec);
        // With no discipline given, only the first age class that passes the filter is returned.
        if (diszi == 0)
            return;
    }
}

void ReglementDB::getAgeClassList(QList<Altersklasse> &list, int diszi, int ak)
{
    list.clear();
    LumoDBResult result;
    if (!ageClassQuery(diszi, ak, result))
        return;
    for (const QStringList &row : qAsConst(result.rows)) {
        Altersklasse candidate;
        candidate.ak = akFromString(cell(row, 0));
        candidate.minAge = cellInt(row, 1);
        candidate.maxAge = cellInt(row, 2);
        candidate.nameM = cell(row, 5);
        candidate.nameW = cell(row, 6);
        // Column 4 is the quota. A non-zero quota makes the row an extra range of an age class
        // rather than the class itself.
        const int q = cellInt(row, 4);
        if (!passesAgeFilter(diszi, candidate.ak))
            continue;

        Altersklasse *found = nullptr;
        for (Altersklasse &a : list) {
            if (a.ak == candidate.ak) {
                found = &a;
                break;
            }
        }
        // Rows with the same age class are merged. Example: (ak 5, quota 0, 10–12) followed by (ak
        // 5, quota 3, 11–12) gives one class with range 10–12 and the quota {3, 11, 12}. If the
        // quota row comes first, its range and names stand until a quota-0 row replaces them.
        if (found) {
            if (q != 0) {
                found->quotas.append(AgeQuota{q, candidate.minAge, candidate.maxAge});
            } else {
                found->minAge = candidate.minAge;
                found->maxAge = candidate.maxAge;
                found->nameM = candidate.nameM;
                found->nameW = candidate.nameW;
            }
        } else {
            if (q != 0)
                candidate.quotas.append(AgeQuota{q, candidate.minAge, candidate.maxAge});
            list.append(candidate);
        }
    }
}

void ReglementDB::ensureCategories()
{
    // The cache also records the allAgeClasses value it was built with, because passesAgeFilter
    // depends on that value.
    if (m_categoriesValid && m_categoriesAllAgeClasses == allAgeClasses)
        return;
    readCategories(m_categories);
    m_categoriesValid = true;
    m_categoriesAllAgeClasses = allAgeClasses;
}

// Only an open file that can be read is worth keeping: a closed or
// read-protected one answers nothing now but may later.
bool ReglementDB::categoriesCacheable() const { return isOpen() && !isReadProtected(); }

void ReglementDB::getCategoryList(QList<LumoDBString> &list)
{
    if (!categoriesCacheable()) {
        readCategories(list);
        return;
    }
    ensureCategories();
    // Each caller gets its own copy of the cached list.
    list = m_categories;
}

void ReglementDB::readCategories(QList<LumoDBString> &list)
{
    list.clear();
    // A copy: the age-class queries below must not touch the cache we walk.
    const QList<LumoDBString> disciplines = getDisziplinen();
    for (const LumoDBString &d : disciplines) {
        QList<Altersklasse> classes;
        getAgeClassList(classes, d.id, 0);
        // previous starts at 0, so an age class 0 at the start of a discipline is skipped, as is
        // any class equal to the one just before it.
        int previous = 0;
        for (const Altersklasse &a : qAsConst(classes)) {
            if (a.ak == previous)
                continue;
            previous = a.ak;
            // Each age class gives two categories: the women's name with gender 2, then the men's
            // name with gender 1.
            list.append(LumoDBString(d.text + QLatin1Char(' ') + a.nameW, categoryCode(d.id, 2, a.ak)));
            list.append(LumoDBString(d.text + QLatin1Char(' ') + a.nameM, categoryCode(d.id, 1, a.ak)));
        }
    }
}

QString ReglementDB::getCategoryName(int code)
{
    const bool cached = categoriesCacheable();
    QList<LumoDBString> uncached;
    if (cached)
        ensureCategories();
    else
        readCategories(uncached);
    // The loop walks either the cache or the list just read, depending on whether the file can be
    // cached.
    for (const LumoDBString &c : qAsConst(cached ? m_categories : uncached)) {
        if (c.id == code)
            return c.text;
    }
    return QString();
}

QString ReglementDB::getCategoryName(int diszi, int gender, int ak)
{
    return getCategoryName(categoryCode(diszi, gender, ak));
}

int ReglementDB::readNumbers(NumberTable table, int diszi, QList<NumberRow> &rows, const char *caller)
{
    rows.clear();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE Nr LIKE ?; ")
                            .arg(table == TurnsOnSpot ? QStringLiteral("Standdrehungen") : QStringLiteral("einzeln"));
    LumoDBResult result;
    if (!query(sql, QVariantList{disciplinePrefix(diszi)}, result)) {
        qDebug().noquote() << caller << "failed:" << lastError();
        return -1;
    }
    // limit keeps the last digit of the last number below 1000. Example: a number of 13 sets the
    // limit to 3. Numbers of 1000 and above are the exercise rows.
    int limit = 0;
    bool usable = true;
    for (const QStringList &row : qAsConst(result.rows)) {
        const QString nr = cell(row, 0);
        // A number longer than the 7 bytes of a number text is no exercise
        // code; cut, it could read as another one, so the table counts as
        // unusable.
        if (nr.toUtf8().size() > 7) {
            qDebug().noquote() << caller << "failed: unusable number" << nr.left(32);
            usable = false;
            continue;
        }
        const int v = textToInt(nr);
        if (v >= 1000)
            rows.append(NumberRow{nr, v});
        else
            limit = v % 10;
    }
    // -1 when the query fails or when any number is longer than 7 bytes. The valid rows are still
    // returned in that case.
    return usable ? limit : -1;
}

namespace {

int fillNumberTexts(LumoPtrList<char> &list, const QList<QString> &cells, int result)
{
    for (const QString &nr : cells) {
        // 8 bytes hold any number that readNumbers accepted (at most 7 bytes) plus its terminator.
        char *text = new (std::nothrow) char[8];
        if (!text) {
            list.clear();
            // On allocation failure the list is emptied, but the count from readNumbers is still
            // returned.
            return result;
        }
        toCString(text, nr, 8);
        list.append(text);
    }
    return result;
}

} // namespace

int ReglementDB::getStanddrehungen(LumoPtrList<char> &list, int diszi)
{
    list.clear();
    list.ownsElements = true;
    QList<NumberRow> rows;
    const int result = readNumbers(TurnsOnSpot, diszi, rows, "getStanddrehungen");
    QList<QString> cells;
    for (const NumberRow &r : qAsConst(rows))
        cells.append(r.cell);
    return fillNumberTexts(list, cells, result);
}

int ReglementDB::getEinzeln(LumoPtrList<char> &list, int diszi)
{
    list.clear();
    list.ownsElements = true;
    QList<NumberRow> rows;
    const int result = readNumbers(Singles, diszi, rows, "getEinzeln");
    QList<QString> cells;
    for (const NumberRow &r : qAsConst(rows))
        cells.append(r.cell);
    return fillNumberTexts(list, cells, result);
}

int ReglementDB::getTurnsOnSpotList(QList<int> &list, int diszi)
{
    list.clear();
    QList<NumberRow> rows;
    const int result = readNumbers(TurnsOnSpot, diszi, rows, "getTurnsOnSpotList");
    for (const NumberRow &r : qAsConst(rows))
        list.append(r.value);
    return result;
}

int ReglementDB::getSeparateList(QList<Figure> &list, int diszi)
{
    list.clear();
    QList<NumberRow> rows;
    const int result = readNumbers(Singles, diszi, rows, "getSeparateList");
    for (const NumberRow &r : qAsConst(rows))
        list.append(Figure(r.cell));
    return result;
}

bool ReglementDB::getUebergänge(LumoPtrList<Uebergang_t> &list, int diszi)
{
    list.clear();
    list.ownsElements = true;
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT * FROM Folgeuebungen WHERE Nr LIKE ?; "), QVariantList{disciplinePrefix(diszi)},
               result)) {
        qDebug().noquote() << "getUebergänge failed:" << lastError();
        return false;
    }
    bool usable = true;
    for (const QStringList &row : qAsConst(result.rows)) {
        const QString nr = cell(row, 0);
        // The record keeps 7 bytes of the number; a longer one cut would be
        // read as another exercise, so the row is refused.
        if (nr.toUtf8().size() > int(sizeof(Uebergang_t::Nr)) - 1) {
            qDebug().noquote() << "getUebergänge failed: unusable number" << nr.left(32);
            usable = false;
            continue;
        }
        Uebergang_t *rec = new (std::nothrow) Uebergang_t;
        // On allocation failure the list is emptied and the call still returns true.
        if (!rec) {
            list.clear();
            return true;
        }
        std::memset(rec, 0, sizeof *rec);
        toCString(rec->Nr, nr, sizeof rec->Nr);
        // Columns 1 to 6 become the six following exercises, each narrowed to 16 bits.
        for (int i = 0; i < 6; ++i)
            rec->folge[i] = qint16(cellInt(row, i + 1));
        list.append(rec);
    }
    return usable;
}

bool ReglementDB::getRestrictedPassagesList(QList<RestrictedPassage> &list, int diszi)
{
    list.clear();
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT * FROM Folgeuebungen WHERE Nr LIKE ?; "), QVariantList{disciplinePrefix(diszi)},
               result)) {
        qDebug().noquote() << "getRestrictedPassagesList failed:" << lastError();
        return false;
    }
    bool ok = true;
    for (const QStringList &row : qAsConst(result.rows)) {
        RestrictedPassage p;
        p.Nr = cell(row, 0);
        for (int i = 1; i < row.size(); ++i)
            p.folge.append(textToInt(row.at(i)));
        // A row with an invalid number or with no following cells is skipped and makes the result
        // false; the other rows are still kept.
        if (p.Nr.isValid() && !p.folge.isEmpty()) {
            list.append(p);
        } else {
            qWarning("getRestrictedPassagesList failed");
            ok = false;
        }
    }
    return ok;
}

int ReglementDB::getFigureCount(int diszi, int ak, int *maxOnOneBike, int *minOnOneBike)
{
    if (maxOnOneBike)
        *maxOnOneBike = 0;
    if (minOnOneBike)
        *minOnOneBike = 0;

    LumoDBResult result;
    if (query(QStringLiteral("SELECT * FROM Figures WHERE diszi = ? AND ak = ?;"),
              QVariantList{QString(QLatin1Char(disziToChar(diszi))), QString(QLatin1Char(akToChar(ak)))}, result) &&
        !result.rows.isEmpty()) {
        const QStringList &row = result.rows.first();
        int count = -1;
        // An empty cell is no count: a sheet of 0 exercises would refuse
        // every sheet, so it falls back to the rules' own values like a
        // missing one.
        if (!cell(row, 2).trimmed().isEmpty())
            count = cellInt(row, 2);
        // The minimum and maximum are taken from the table even when its count cell is empty. In
        // that case only discipline 2 overwrites them below.
        if (minOnOneBike)
            *minOnOneBike = cellInt(row, 4);
        if (maxOnOneBike)
            *maxOnOneBike = cellInt(row, 5);
        if (count != -1)
            return count;
    }

    // Without a usable table row, fixed values are chosen by the rule year and the age class.
    // Example: discipline 2, a year after 2007 and age class 6 give a maximum of 15, a minimum of
    // 8 and a count of 25.
    const bool modern = hasValidYear();
    auto set = [&](int maxOne, int minOne) {
        if (maxOnOneBike)
            *maxOnOneBike = maxOne;
        if (minOnOneBike)
            *minOnOneBike = minOne;
    };
    switch (diszi) {
    case 1:
        if (modern)
            return ak > 5 ? 30 : 25;
        return ak > 5 ? 28 : 22;
    case 2:
        if (modern) {
            if (ak > 5) {
                set(15, 8);
                return 25;
            }
            set(12, 4);
            return 20;
        }
        if (ak > 5) {
            set(13, 11);
            return 22;
        }
        set(11, 9);
        return 18;
    case 4:
    case 5:
    case 6:
    case 7:
        if (modern)
            return 25;
        return ak > 5 ? 25 : 22;
    // An unknown discipline gives -1, and the minimum and maximum are left as the table gave them,
    // or as 0.
    default: return -1;
    }
}

bool ReglementDB::getTaktisch(TaktischEntry &entry, const Figure &nr)
{
    entry.Nr = nr.toString();
    entry.anzahl = 0;
    entry.ziffern.clear();
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT anzahl, Ziffer FROM taktisch WHERE Nr=? ORDER BY anzahl;"),
               QVariantList{entry.Nr}, result))
        return false;
    // Rows are sorted by anzahl, so the first row's anzahl is kept. Every row's Ziffer is
    // collected in that order.
    for (int i = 0; i < result.rows.size(); ++i) {
        const QStringList &row = result.rows.at(i);
        if (i == 0)
            entry.anzahl = cellInt(row, 0);
        entry.ziffern.append(textToPunkte(cell(row, 1)));
    }
    return true;
}

bool ReglementDB::getUebungen(QList<Uebung> &list, const UebungFilter *filter)
{
    list.clear();
    QString sql = QStringLiteral("SELECT Nr, Text, Ziffer FROM uebungen");
    QVariantList binds;
    if (filter) {
        // Search texts come from the user: they are bound, and their "%" and
        // "_" match themselves.
        sql += QStringLiteral(" WHERE Nr LIKE ? ESCAPE '\\' ");
        // An explicit number prefix takes precedence over the discipline. A discipline outside 1
        // to 7 searches numbers starting with "0".
        if (!filter->nrPrefix.isEmpty())
            binds << likeEscaped(filter->nrPrefix) + QLatin1Char('%');
        else
            binds << QString::number(filter->diszi >= 1 && filter->diszi <= 7 ? filter->diszi : 0) + QLatin1Char('%');
        if (!filter->textPart.isEmpty()) {
            sql += QStringLiteral("AND Text LIKE ? ESCAPE '\\' ");
            binds << QLatin1Char('%') + likeEscaped(filter->textPart) + QLatin1Char('%');
            qDebug() << "Querytext=" << filter->textPart << "->" << sql;
        }
        // A value of 0 means unset. An exact Ziffer takes precedence over a range, and a range
        // needs both ends to be non-zero.
        if (filter->ziffer != 0) {
            sql += QStringLiteral("AND Ziffer = ? ");
            // Example: 2.456 is bound as 2.46.
            binds << twoDecimals(filter->ziffer);
        } else if (filter->zifferMin != 0 && filter->zifferMax != 0) {
            sql += QStringLiteral("AND Ziffer BETWEEN ? and ? ");
            binds << twoDecimals(filter->zifferMin) << twoDecimals(filter->zifferMax);
        } else if (filter->zifferMin != 0) {
            sql += QStringLiteral("AND Ziffer >= ? ");
            binds << twoDecimals(filter->zifferMin);
        } else if (filter->zifferMax != 0) {
            sql += QStringLiteral("AND Ziffer <= ? ");
            binds << twoDecimals(filter->zifferMax);
        }
    }
    sql += QStringLiteral(" ORDER BY Nr;");

    LumoDBResult result;
    if (!query(sql, binds, result)) {
        qDebug().noquote() << "getUebungen failed:" << lastError();
        return false;
    }
    for (const QStringList &row : qAsConst(result.rows)) {
        Uebung u;
        u.Nr = cell(row, 0);
        u.Text = cell(row, 1);
        // Ziffer is the value from textToPunkte divided by 100.
        u.Ziffer = textToPunkte(cell(row, 2)) / 100.0;
        if (u.Text.isEmpty())
            qDebug().noquote() << cell(row, 0).left(32) << "no data";
        // Rows without a text are logged but still listed.
        list.append(u);
    }
    return true;
}
