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
class LumoDB;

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

    Starter_t *starterRecord() const { return starter; }
    const WertungList &getWertungen() const { return wertungen; }
    ReglementDB *getReglement() const { return reglement; }
    LumoDB *database() const { return db; }
    const Competition *getCompetition() const { return competition; }
    const QString &getMessage() const { return message; }

signals:
    void AkChanged(AK ak);
    void VereinChanged(int verein);

protected:
    LumoDB *db;
    Starter_t *starter;
    ReglementDB *reglement;
    const Competition *competition;
    QString message;
    QList<Uebung> uebungen;
    LumoPtrList<Altersklasse_t> altersklassen;
    bool mixedOpen;
    bool validYear = false;
    bool ageException = false;
    WertungList wertungen;
};
