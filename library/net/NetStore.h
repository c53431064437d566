#pragma once

// What the information and display programs learn about the running
// competition from the LAN: every starter announced as next or requested
// starter, the running and final scores, the competition office's result
// lists, the discipline factors and the category names. Kept as one start
// and result list; the result pages, the score viewer and the live ticker
// get filtered, ranked copies of it. Start numbers a result list names but
// nobody announced yet are asked for from the list's sender.
//
// Main thread only.

#include "ACStartResult.h"
#include "NetMessages.h"
#include "QuarnAddress.h"
#include "StartErgebnisList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

class LumoClock;
class QuarnProtocol;
class ReglementDB;

class NetStore : public QObject {
    Q_OBJECT

public:
    // Listens to the protocol's starter, score, result-list and factor
    // messages and sends its starter requests through it (not owned; null
    // gives a store that is fed by hand and asks nobody). clock: measures
    // the gaps between result lists (not owned; null: the real clock).
    explicit NetStore(QuarnProtocol *protocol, const LumoClock *clock = nullptr);
    ~NetStore() override;

    // The category's factor; 1.0 when none was received for it.
    double getFactor(int category) const;
    // points x the category's factor, rounded to the nearest integer
    // (halves to even) and kept within the range of int.
    int applyFactor(int points, int category) const;
    // Whether any factor was received.
    bool hasFactors() const;

    // Position of the start number's row; -1 when unknown.
    int indexOf(int startNumber) const;
    // The row's out-of-competition flag; false for an unknown start number.
    bool isOOC(int startNumber) const;
    // "all" for -1; the rule book's name of the category code when a rule
    // book is set and knows the code, else the name learned from the LAN
    // (empty when none).
    QString disziName(int category) const;

    // The list's rows become copies of all rows of the area (start number /
    // 100 = area; every row for area < 1), ordered by start number. The
    // list's side tables stay as they are.
    void getStarters(ACStartResultlist &list, int area) const;
    // The list's rows become the ranked copies of the rows of the category
    // (-1: all) and area (0 or less: all); title is the category's name.
    // With judgedOnly only final, medical-certificate and absent rows are
    // copied. True when every row of the selection has such a result (also
    // when there is none).
    bool getDisziList(QString &title, ACStartResultlist &list, int category, int area, bool judgedOnly) const;
    // The next category after the one last shown for the area (0 all, 1..3)
    // that has rows, in the order the categories were learned; its
    // getDisziList result. False without any learned category and for an
    // area above 3 (then nothing changes).
    bool nextDiszi(QString &title, ACStartResultlist &list, unsigned area, bool judgedOnly);
    // All rows as one group ranked by their results times their categories'
    // factors (category 0 in the copies); getDisziList's result for all
    // categories and areas.
    bool getFactorList(QString &title, ACStartResultlist &list, bool judgedOnly) const;
    // The title getDisziList gives a page of the category's rows, or with
    // factors getFactorList's, asked anew in the language in force (the
    // rule book that names the categories changes with it).
    QString listTitle(int category, bool factors) const;

    // The rule book the owning window reads (not owned; null: none).
    ReglementDB *reglement = nullptr;

signals:
    // Every starter of the category has a result.
    void disziFinished(QString name);

public slots:
    // A next or requested starter: added, or, when known, replaced and
    // waiting again with its last place, result and out-of-competition flag.
    void NextStarterReceived(const NetStarterLong *starter, const QuarnAddress &from);
    // A running or final score of a known start number.
    void AnzeigeWertungReceived(const NetStarter *starter, const QuarnAddress &from);
    // Places, results and states of the known start numbers; the unknown
    // ones are asked for from the sender unless result lists arrive in a
    // burst (the 20th list each within 2 s of the one before, and every one
    // after it, asks for nothing).
    void ErgebnisListReceived(StartErgebnisList &list, const QuarnAddress &from);
    // Replaces all factors.
    void FactorListReceived(FactorList &list, const QuarnAddress &from);

private:
    ACStartResultlist m_store;
    QHash<int, QString> m_names;
    QVector<int> m_nameOrder; // the learned category codes, in order of learning
    QuarnProtocol *m_protocol;
    int m_pageIndex[4] = {0, 0, 0, 0};
    int m_burstCount = 0;
    qint64 m_lastListMs = 0; // monotonic
    bool m_haveList = false;
    const LumoClock *m_clock;
};
