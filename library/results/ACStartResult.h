#pragma once

// The start and result list table behind every start list, result list and
// award-ceremony page: one row per start, the per-category side tables and
// the judges' names; ordered and ranked here, rendered as HTML by toHtml.
// A value class: copies share nothing the caller can see.

#include "LumoTools.h"
#include "Wertung.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ACCompetitorData;
class Competition;
class LumoDB;
class ReglementDB;
class WertungListeDB;

// One start.
class ACStartResult {
public:
    // Every number 0, texts and lists empty, time invalid, state waiting.
    ACStartResult() = default;
    // The row of an entry of the entry list: its numbers and name, the clubs,
    // federations, nations and athletes of its regular riders, and with a
    // rule book the category name on the competition's date (today without
    // competition). Waiting, no result.
    ACStartResult(const ACCompetitorData &entry, LumoDB *db, ReglementDB *ruleBook, const Competition *competition);

    // The riding area: start numbers are area * 100 + a running number.
    int area() const { return startnummer / 100; }

    // The athletes as display text in the configured name format (surname
    // first or first names first), the other one with swapOrder; athletes
    // joined with " / ".
    QString namesText(bool upperSurname, bool swapOrder) const;
    // The same in a given format, for callers that ask the format once.
    QString namesText(bool upperSurname, bool swapOrder, bool surnameFirst) const;

    // Debug listing in three lines.
    void dump() const;

    // One element of the athletes list: surname and first names.
    static QString athleteEntry(const QString &surname, const QString &firstNames);
    static const QChar athleteSeparator; // '|'

    // The clubs of a starter group: names taken pairwise with their club IDs,
    // as many as both lists hold.
    void setClubs(const QStringList &names, const QList<int> &ids);

    int startnummer = 0;
    int aufgestellt = 0;    // given points, hundredths
    int bestleistung = 0;   // best earlier result, hundredths
    int category = 0;       // category code
    int wbId = 0;           // sheet ID in the entry list
    quint32 pruefsumme = 0; // checksum of the exercise codes
    QString name;           // sheet name
    QString categoryName;   // discipline and age-class text
    QStringList clubs;
    QStringList federations;
    QStringList nations;
    QStringList athletes;          // athleteEntry() each
    bool outOfCompetition = false; // "AK"
    int state = StateWaiting;      // WertungState; 1 and 3: in progress
    int meanTactical = 0;          // hundredths
    int meanAbzugSchw = 0;
    int meanAbzugAusf = 0; // the tie-break of the ranking
    QDateTime time;        // of the judgement the result comes from
    int place = 0;         // 0: none
    int result = 0;        // hundredths, or a result code
};

// The pause before and the planned begin of the group starting with a start
// number.
struct GroupPlanEntry {
    int pause = 0; // minutes
    QDateTime begin;
};

class ACStartResultlist {
public:
    // Page modes of toHtml.
    enum Mode { ResultList = 0, StartList = 1, CombinedList = 2 };
    // Column and layout bits of toHtml.
    enum HtmlFlag {
        HeadRows = 0x0001,  // a head row per category
        HeaderRow = 0x0002, // the column header row
        ClubColumn = 0x0004,
        BestColumn = 0x0008,     // and, in result lists, the new-best marker
        QualiColumn = 0x0010,    // marker (result lists) and head-row cell
        GroupPlanLines = 0x0020, // pauses and begin times; two-cell head rows
        HideGiven = 0x0040,
        AthleteNames = 0x0080,
        JudgesSection = 0x0100,
        ChecksumColumn = 0x0200,
        CategoryColumn = 0x0400, // all categories share one table
        NationColumn = 0x0800,
        UpperSurnames = 0x1000,
        FactorColumn = 0x2000,
        FederationColumn = 0x4000, // only without the nation column
        NoWidths = 0x8000,
    };

    // Copies keeping every side table; the area filter keeps only that
    // area's start numbers in the group plan. Empty keys keep all rows.
    ACStartResultlist filterFlaeche(int area) const;  // 0: all
    ACStartResultlist filterCategory(int code) const; // -1: all
    ACStartResultlist filterVerband(const QString &federation) const;
    ACStartResultlist filterVerein(const QString &club) const;
    ACStartResultlist judgedOnly() const; // final and in competition

    // Every non-empty federation (club) once, sorted.
    void verbaende(QStringList &list) const;
    void vereine(QStringList &list) const;
    // (category name, code) per category in the order of its first row.
    void categories(QList<LumoDBString> &list) const;
    // Whether the categories are interleaved in the row order.
    bool isMixed() const;

    void sortByStartnummer();
    // Rows grouped by category in the order of their first rows, each group
    // ordered and placed. Only final rows in competition get places (equal
    // result and execution deduction share one); every other row gets none.
    void sortAndRank();
    // One order over all categories by result * factor; final rows in
    // competition get places 1, 2, 3... without ties, the others none and
    // move behind them.
    void sortByFactorResult();
    // The final rows ranked first, the others after them by start number.
    void sortFinishedFirst();

    // Appends the page of the list to html; reorders the list first (result
    // list: sortAndRank, start list: sortByStartnummer, combined list:
    // sortFinishedFirst). Every text that comes from outside is escaped.
    void toHtml(QString &html, int mode, int mask);

    // The start and result list of one competition and category from a
    // results database: one row per start number of each entry of the
    // category, with the state, means and result of its newest judgements
    // and the officials of its final judgements in the judges list; sorted
    // by start number. A final row needs every jury's newest judgement
    // final; rows that are not final carry the result code of their state.
    static ACStartResultlist ReadFromDB(WertungListeDB *db, ReglementDB *ruleBook, int competition, int category);
    static ACStartResultlist ReadFromDB(WertungListeDB *db, ReglementDB *ruleBook, int competition, int diszi, int ak,
                                        int gender);

    // The short category text of the pages, e.g. "1erSWD".
    static QString shortCategory(int code);

    QVector<ACStartResult> rows;          // display order
    QHash<int, int> qualiLimits;          // category -> qualification mark, hundredths
    QHash<int, double> factors;           // category -> discipline factor
    QHash<int, GroupPlanEntry> groupPlan; // start number -> group plan
    QStringList judges;

private:
    ACStartResultlist copyWith(QVector<ACStartResult> &&kept) const;
};
