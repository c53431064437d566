#pragma once

// ReglementDB: the rule book "Reglement.ldb" of a language directory (file
// type 640925), always read-only. It names the disciplines, the age classes
// with their names and rider quotas, and the exercises, turns on the spot,
// single exercises, transitions, exercise counts and tactical values that a
// judging sheet is checked against.
//
// The file comes from outside: every cell is read as untrusted text. A
// missing table or column, an empty key cell or a text too long for a fixed
// record gives the operation's failure result, never an over-read.

#include "Figure.h"
#include "LumoDB.h"
#include "LumoPtrList.h"
#include "LumoTools.h"

#include <QList>
#include <QString>

// One row of table Altersklassen as a plain record.
struct Altersklasse_t {
    qint32 ak; // 1..7, 0 when the cell is not an age class
    qint32 minAge;
    qint32 maxAge;
    qint32 quota;   // 0 for the row that defines the age class
    char nameM[32]; // UTF-8, NUL-terminated
    char nameW[32];
};

// Up to `count` riders aged minAge..maxAge may start in an age class outside
// its own range.
struct AgeQuota {
    qint32 count = 0;
    qint32 minAge = 0;
    qint32 maxAge = 0;
};

// One age class with its quota rows merged in.
struct Altersklasse {
    qint32 ak = 0;
    qint32 minAge = 0;
    qint32 maxAge = 0;
    QList<AgeQuota> quotas;
    QString nameM;
    QString nameW;
};

// One row of table Folgeuebungen: an exercise and the numbers of the
// exercises that may follow it.
struct Uebergang_t {
    char Nr[8];      // UTF-8, NUL-terminated
    qint16 folge[6]; // 0 where the row has no such column
};

struct RestrictedPassage {
    Figure Nr;
    QList<qint32> folge;
};

// The tactical values of one exercise, in ascending count of riders.
struct TaktischEntry {
    QString Nr;
    qint32 anzahl = 0;     // count of the first value
    QList<qint32> ziffern; // hundredths of a point
};

// One exercise of the rule book.
class Uebung {
public:
    Figure Nr;
    QString Text;
    double Ziffer = 0; // points

    void clear()
    {
        Nr = Figure();
        Text.clear();
        Ziffer = 0;
    }
    bool isValid() const { return Nr.isValid() && !Text.isEmpty(); }
    // The same exercise, whatever its text and value say.
    bool operator==(const Uebung &other) const { return Nr == other.Nr; }
};

// Selection of ReglementDB::getUebungen. Zero values mean "no condition".
struct UebungFilter {
    QString nrPrefix; // beginning of the numbers; when empty, diszi is used
    qint32 diszi = 0;
    QString textPart; // part of the exercise text
    double zifferMin = 0;
    double zifferMax = 0;
    double ziffer = 0; // exact value; when set the bounds are ignored
};

class ReglementDB : public LumoDB {
    Q_OBJECT

public:
    ReglementDB();
    ~ReglementDB() override;

    // Issue year of the rule book (its Descriptor version) after 2007.
    bool hasValidYear();
    // Years the rule book stays valid, its issue year counted.
    int getValidYears();
    // "<version> - 31.12.<last valid year>".
    QString getValidity();
    // Points base of the rules up to 2007: 200 for such a rule book, else 0
    // (also without a rule book).
    static int punkteOffset(const ReglementDB *reglement);

    // Disciplines (text = name, id = code), read once per open; the six
    // built-in ones when the table cannot be read.
    const QList<LumoDBString> &getDisziplinen();
    QString getDisziName(int code);

    // Age classes of a discipline (0: the first row only) and an age class
    // (0: all); the list is cleared and then owns the records it gets.
    void getAltersklassen(LumoPtrList<Altersklasse_t> &list, int diszi, int ak);
    // The same merged per age class with its quota rows.
    void getAgeClassList(QList<Altersklasse> &list, int diszi, int ak);
    // Every category of every discipline: text = category name, id = code.
    // Read once per open (and per setting of allAgeClasses): a score display
    // names the category of every score it shows.
    void getCategoryList(QList<LumoDBString> &list);
    QString getCategoryName(int code);
    QString getCategoryName(int diszi, int gender, int ak);

    // Turns on the spot / single exercises of a discipline: the limit per
    // sheet (0 without limit row), -1 on failure; the numbers in the list.
    int getStanddrehungen(LumoPtrList<char> &list, int diszi);
    int getEinzeln(LumoPtrList<char> &list, int diszi);
    int getTurnsOnSpotList(QList<int> &list, int diszi);
    int getSeparateList(QList<Figure> &list, int diszi);

    // Transitions of a discipline; false when the query failed or a row
    // could not be used.
    bool getUebergänge(LumoPtrList<Uebergang_t> &list, int diszi);
    bool getRestrictedPassagesList(QList<RestrictedPassage> &list, int diszi);

    // Most exercises on a sheet of the category; the outputs (may be null)
    // get the most and least exercises on one bicycle. -1 when unknown.
    int getFigureCount(int diszi, int ak, int *maxOnOneBike = nullptr, int *minOnOneBike = nullptr);

    bool getTaktisch(TaktischEntry &entry, const Figure &nr);

    // Exercises passing the filter (null: all), ordered by number.
    bool getUebungen(QList<Uebung> &list, const UebungFilter *filter = nullptr);
    bool getUebungen(QList<Uebung> &list, const UebungFilter &filter) { return getUebungen(list, &filter); }

    // When false, the age-class queries leave out the age classes below 5 of
    // the team disciplines (4 and above).
    bool allAgeClasses = true;

protected:
    bool checkDatabase() override;

private:
    enum NumberTable { TurnsOnSpot, Singles };
    struct NumberRow {
        QString cell;
        int value;
    };
    // Shared by the two forms of the number lists so that both read the
    // same rows and give the same limit.
    int readNumbers(NumberTable table, int diszi, QList<NumberRow> &rows, const char *caller);
    bool ageClassQuery(int diszi, int ak, LumoDBResult &result);
    bool passesAgeFilter(int diszi, int ak) const;
    void readCategories(QList<LumoDBString> &list);
    bool categoriesCacheable() const;
    // The categories of the open file, read anew when they are stale.
    void ensureCategories();

    QList<LumoDBString> m_disziplinen;
    bool m_reloadDisziplinen = true;
    // Categories of the file opened last, read with allAgeClasses as
    // categoriesAllAgeClasses; stale once another file is opened.
    QList<LumoDBString> m_categories;
    bool m_categoriesValid = false;
    bool m_categoriesAllAgeClasses = true;
    int m_year = -1; // -1 not yet read, 0 unreadable date
};

// Riders per discipline: 2 -> 2, 3 -> 1, 4 and 5 -> 4, 6 and 7 -> 6, else 1.
int sportlerProDiszi(int diszi);
