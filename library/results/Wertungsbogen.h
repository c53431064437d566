#pragma once

// The judging sheet of one starter: the starter's fixed record bound to the
// entry-list or results database, the rule book and a competition, with the
// starter's judgements. Beside printing (the sheet's layout) and its rule
// checks it gives what other parts read without printing: the header
// texts (getKopf), the athletes, the checksum of the figure codes, the start
// number, the number of exercise rows and the gender rule of the discipline.

#include "Competition.h"
#include "LumoPrint.h"
#include "LumoPtrList.h"
#include "LumoTools.h"
#include "ReglementDB.h"
#include "Starter_t.h"
#include "Wertung.h"

#include <QList>
#include <QString>

class ExpandedAthlete;
class LumoClock;
class LumoDB;
class QPainter;

// How well two judgements agree, per mark kind: the absolute correlation of
// their marks over the exercises.
struct Korrelation_t {
    double X;
    double W;
    double S;
    double O;
    double P;
};

// The texts that head a judging sheet.
struct WertungsbogenKopf {
    QString Vereine;      // the starter's club, or the athletes' clubs joined by " / "
    QString Verband;      // federation of that club, or of the first athletes' club with one
    QString Bestleistung; // personal best as points; empty without one
    QString PbOrt;
    QString PbDatum; // "dd.MM.yyyy"
    QString Kategorie;
    QString aufgestellt; // submitted points
    QString WbName;
    QString Prufsumme; // "%08X"
    QString Reserve;
    QString Startnummer; // empty when the start-number rule gives 0
    Competition Wettkampf;
};

class Wertungsbogen : public LumoPrint {
    Q_OBJECT

public:
    Wertungsbogen(LumoDB *db, Starter_t *starter, ReglementDB *reglement, const Competition *competition = nullptr);
    ~Wertungsbogen() override;

    void setReglement(ReglementDB *reglement);
    // The competition of sheets constructed afterwards that get none; null
    // leaves them without.
    static void setDefaultCompetition(const Competition *competition);
    // Whether mixed starts are open in every discipline, for sheets
    // constructed afterwards.
    static void setMixedOpen(bool open);

    // Shares the records of list (a sheet that owned its own frees them
    // first).
    void setWertungen(const WertungList &list);

    // Fills the header; true when the clubs were resolved (message() tells
    // what failed).
    bool getKopf(WertungsbogenKopf &kopf, const Wertung_t *wertung);
    // The athletes of positions 0 up to the last one set, an empty record
    // for an empty position; false (message() tells) when one is missing.
    // flag has no effect.
    bool getAthletes(QList<ExpandedAthlete> &list, bool flag, bool upperSurname);
    // Writes the checksum of the 30 figure codes into the starter record.
    void calcPruefsumme();
    // The start number of the first judgement; without judgements the
    // record's when above 99, else 0.
    int startnummer() const;
    // Exercise rows the starter may fill.
    int anzahlUebungen() const;
    // 0: every athlete has the starter's gender; 1: a mixed start becomes
    // gender 1; 2: as 1, and a starter gender 1 stays.
    int mixedGenderRule() const;

    // Printing. print() is the print loop: one page per judgement (four
    // judgements per landscape page), one blank form without judgements; it
    // consumes the judgement list. A painter that is not active gets one
    // printer and one print dialog for the whole job.
    void print(QPainter *painter, int *page) override;
    // Portrait: the judging sheet; landscape: the four-up training sheet.
    void paintPage(QRect rect) override;
    // The parts of the page, each drawn from its own origin.
    void paintSportler(QPainter *p, int w, int h);
    void paintWettkampf(QPainter *p, int w, int h);
    // The exercise table base wide (fourUpWidth wider than base: the
    // four-up form, fourUpWidth wide) and height high.
    void paintUebungen(QPainter *p, int base, int height, int fourUpWidth);
    void paintSumme(QPainter *p, int w, int h);
    // The rule book's exercises of the starter's discipline, read on demand.
    QList<Uebung> &uebungsListe();
    // One exercise per figure position up to the last code set (an empty
    // record for an empty position), with text and value from the rule book.
    bool getUebungsZeilen(QList<Uebung> &rows);

    // Rule checks of the starter record against the entry list and the
    // rule book. Each writes its report lines into message() and keeps an
    // error bit and a tested bit in the record (errorBits(), testedBits()).
    enum CheckBit {
        CheckSportler = 0x01,
        CheckAltersklasse = 0x02,
        CheckUebungen = 0x04,
        CheckUebergaenge = 0x08,
        CheckStanddrehungen = 0x10,
        CheckEinzeln = 0x20,
    };
    // All checks (only athletes and age class for a hand-written sheet);
    // true when none found an error.
    bool testAll(bool Handwertung);
    bool testSportler();
    bool testAltersklasse();
    bool testUebungen();
    bool testUebergaenge();
    bool testStanddrehungen();
    bool testEinzeln();
    int errorBits() const { return m_starter ? m_starter->reserved[0] : 0; }
    int testedBits() const { return m_starter ? m_starter->reserved[4] : 0; }
    // The age classes all athletes share, after testAltersklasse().
    const LumoPtrList<Altersklasse_t> &getAltersklassen() const { return m_altersklassen; }
    bool usedAgeException() const { return m_ageException; }

    // The agreement of every pair of judgements; out owns the records.
    void korrelation(LumoPtrList<Korrelation_t> &out);
    // The absolute Pearson coefficient of x and y, with fallbacks for
    // constant series.
    static double correlation(const double *x, const double *y, int n);

    // The clock that gives today's date (footer, age without competition);
    // null: the system clock.
    static void setClock(const LumoClock *clock);

    Starter_t *starterRecord() const { return m_starter; }
    const WertungList &getWertungen() const { return m_wertungen; }
    ReglementDB *getReglement() const { return m_reglement; }
    LumoDB *database() const { return m_db; }
    const Competition *getCompetition() const { return m_competition; }
    const QString &getMessage() const { return m_message; }

signals:
    void AkChanged(AK ak);
    void VereinChanged(int verein);

protected:
    // The leading decimal number of a figure code, read within its 8 bytes.
    static long codeNumber(const char (&code)[8]);
    // The text of a figure code, never read past its 8 bytes.
    static QString codeText(const char (&code)[8]);
    // The discipline of a figure code: its number's thousands, 0 outside 0..7.
    static int codeDiszi(const char (&code)[8]);
    // Exercise numbers above this are ridden on one bicycle.
    static constexpr long kLastTwoBike = 2260;
    // Whether a two-bike sheet may leave rows empty between exercise numbers
    // before and after: where it goes from two bicycles to one, or (under
    // the rules with the valid year) back.
    bool bikeChangeGap(long before, long after) const;
    // The sum of a judgement's tactical points.
    static int tacticalSum(const Wertung_t *wertung);
    // The tactical points of the first tactical entry whose exercise is the
    // slot; 0 without one.
    static int tacticalPoints(const Wertung_t *wertung, int slot);
    // The result of a judgement, the same rule for every jury: tactical
    // points (only under rules after 2007) + submitted points - deductions.
    int ergebnis(const Wertung_t *wertung) const;
    static QDate today();
    // Counts the codes that begin with a listed number against the limit
    // (-1: the rule book failed) for check number nr.
    bool countListed(int nr, int bit, int allowed, const LumoPtrList<char> &listed, const QString &tooMany);

    LumoDB *m_db;
    Starter_t *m_starter;
    ReglementDB *m_reglement;
    const Competition *m_competition;
    QString m_message;
    QList<Uebung> m_uebungen;
    LumoPtrList<Altersklasse_t> m_altersklassen;
    bool m_mixedOpen;
    bool m_validYear = false;
    bool m_ageException = false;
    WertungList m_wertungen;
};
