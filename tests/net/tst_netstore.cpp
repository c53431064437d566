// The store of what the information and display programs learn from the
// LAN. The messages come from a competition-office station, a second
// transport on loopback (each test runs in a network namespace of its own):
// starters, scores, result lists with the starter requests they cause and
// the burst guard, factors. The ranked lists for the pages are checked on a
// store fed by hand.

#include "LumoTools.h"
#include "ManualClock.h"
#include "NetStore.h"
#include "ProtocolTestSupport.h"
#include "ReglementDB.h"
#include "RulebookFixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cstring>
#include <functional>

namespace {

const QuarnAddress kOffice(Buero, 0, 0);
const QuarnAddress kDisplay(Anzeige, 1, 0);
const QuarnAddress kChief(Chief, 1, 0);

// A next or requested starter as the chief judge's station describes it.
NetStarterLong starter(int nr, int category, const char *kategorie, int state = 0)
{
    NetStarterLong s;
    std::memset(&s, 0, sizeof s);
    s.Startnummer = quint16(nr);
    s.State = quint8(state);
    s.aufgestellt = quint32(9000 + nr);
    std::snprintf(s.WbName, sizeof s.WbName, "Starter %d", nr);
    std::strcpy(s.Vereine, "RV Musterstadt");
    std::strcpy(s.Kategorie, kategorie);
    s.category = quint32(category);
    std::strcpy(s.Verband, "BDR");
    std::strcpy(s.Nation, "GER");
    return s;
}

ACStartResult rowOf(const NetStore &store, int nr)
{
    ACStartResultlist all;
    store.getStarters(all, 0);
    for (const ACStartResult &row : qAsConst(all.rows))
        if (row.startnummer == nr)
            return row;
    return ACStartResult();
}

QList<int> startNumbers(const ACStartResultlist &list)
{
    QList<int> nrs;
    for (const ACStartResult &row : list.rows)
        nrs << row.startnummer;
    return nrs;
}

QList<int> places(const ACStartResultlist &list)
{
    QList<int> p;
    for (const ACStartResult &row : list.rows)
        p << row.place;
    return p;
}

// The display station with its store, and the competition office that
// feeds it. Every message waits until the display has handled it; the office
// records the starter requests it gets.
struct Hall {
    Hall() : office(kOffice, "office"), io(0, 0, 0, protoOptions("display")), protocol(&io), store(&protocol, &clock)
    {
        io.setOwnAddress(kDisplay.kind, kDisplay.Flaeche, kDisplay.number);
        // After the protocol: the store has seen the message when this runs.
        QObject::connect(&io, &QuarnNetIo::dataReceived, [this]() { ++handled; });
        QObject::connect(&office.protocol, &QuarnProtocol::StarterRequestReceived,
                         [this](StarterRequestList &list, const QuarnAddress &from) {
                             requests << QList<int>(list);
                             requestFrom = from;
                         });
    }

    bool meet()
    {
        return QTest::qWaitFor([this]() { return io.hasApp(kOffice) && office.io.hasApp(kDisplay); }, 5000);
    }
    bool waitHandled()
    {
        return QTest::qWaitFor([this]() { return handled >= sent; }, 5000) && handled == sent;
    }
    // One message of the office's protocol, handled by the display.
    bool deliver(const std::function<int(QuarnProtocol &)> &send)
    {
        if (send(office.protocol) <= 0)
            return false;
        ++sent;
        return waitHandled();
    }
    bool deliverRaw(const QByteArray &payload)
    {
        if (office.io.sendUserData(payload.constData(), ulong(payload.size()), &kDisplay) <= 0)
            return false;
        ++sent;
        return waitHandled();
    }
    bool announce(const NetStarterLong &s, int sub = QuarnMsg::MsgNextStarter)
    {
        return deliverRaw(starterPayload(s, sub));
    }
    bool results(const QList<Result> &entries)
    {
        StartErgebnisList list;
        fillResults(list, entries);
        return deliver([&](QuarnProtocol &p) { return p.sendErgebnisList(list, &kDisplay); });
    }
    bool score(int nr, int state, int points)
    {
        NetStarter s;
        std::memset(&s, 0, sizeof s);
        s.Startnummer = quint16(nr);
        s.State = quint8(state);
        s.Punkte = points;
        return deliver([&](QuarnProtocol &p) { return p.sendAnzeigeWertung(s, &kDisplay); });
    }
    // Factors in thousandths, as they travel.
    bool factors(const QList<QPair<int, int>> &milli)
    {
        Vec v(QuarnMsg::GroupAnzeige, QuarnMsg::MsgFactorList, 4 * milli.size());
        for (int i = 0; i < milli.size(); ++i)
            v.be16(4 * i, milli.at(i).first).be16(4 * i + 2, milli.at(i).second);
        return deliverRaw(v);
    }
    // Waits for the requests the office has got so far to reach `count`.
    QList<int> requested(int count)
    {
        auto all = [this]() {
            QList<int> nrs;
            for (const QList<int> &r : qAsConst(requests))
                nrs << r;
            return nrs;
        };
        (void)QTest::qWaitFor([&]() { return all().size() >= count; }, 5000);
        return all();
    }

    ManualClock clock;
    SendingStation office;
    QuarnNetIo io;
    QuarnProtocol protocol;
    NetStore store;
    int sent = 0;
    int handled = 0;
    QList<QList<int>> requests;
    QuarnAddress requestFrom;
};

} // namespace

class tst_netstore : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_hall.reset(new Hall());
        QVERIFY(m_hall->office.probe.isBound());
        QVERIFY(m_hall->meet());
    }
    void cleanup() { m_hall.reset(); }

    // Next and requested starters become rows in order of first
    // announcement; a category code's first name is the one kept; 999 and a
    // code without age class leave no trace of a category.
    void startersAnnounced()
    {
        Hall &h = *m_hall;
        QVERIFY(h.announce(starter(101, 57, "Einer Schüler")));
        QVERIFY(h.announce(starter(999, 58, "Niemand")));
        QVERIFY(h.announce(starter(102, 256, "Ohne Altersklasse", 5)));
        QVERIFY(h.announce(starter(305, 57, "Anderer Name", 6), QuarnMsg::MsgRequestedStarter));

        ACStartResultlist all;
        h.store.getStarters(all, 0);
        QCOMPARE(startNumbers(all), QList<int>({101, 102, 305}));
        QCOMPARE(h.store.indexOf(305), 2);
        QCOMPARE(h.store.indexOf(999), -1);

        const ACStartResult &a = all.rows.at(0);
        QCOMPARE(a.name, QStringLiteral("Starter 101"));
        QCOMPARE(a.aufgestellt, 9101);
        QCOMPARE(a.clubs, QStringList{"RV Musterstadt"});
        QCOMPARE(a.federations, QStringList{"BDR"});
        QCOMPARE(a.nations, QStringList{"GER"});
        QCOMPARE(a.category, 57);
        QCOMPARE(a.categoryName, QString::fromUtf8("Einer Schüler"));
        QCOMPARE(a.state, int(StateWaiting));

        QCOMPARE(all.rows.at(1).state, int(StateAttest));
        QCOMPARE(all.rows.at(1).category, 0);
        QVERIFY(all.rows.at(1).categoryName.isEmpty());
        QCOMPARE(all.rows.at(2).state, int(StateAbsent));
        QCOMPARE(all.rows.at(2).categoryName, QString::fromUtf8("Einer Schüler"));

        QCOMPARE(h.store.disziName(57), QString::fromUtf8("Einer Schüler"));
        QCOMPARE(h.store.disziName(-1), QStringLiteral("all"));
        QVERIFY(h.store.disziName(58).isEmpty());
        QVERIFY(h.store.disziName(256).isEmpty());

        ACStartResultlist area3;
        h.store.getStarters(area3, 3);
        QCOMPARE(startNumbers(area3), QList<int>({305}));
    }

    // What a result-list entry does to a known row that had a final result
    // (1000, place 2) from an earlier list.
    void resultListEntry_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("ooc");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("storedPlace");
        QTest::addColumn<int>("storedResult");
        QTest::newRow("final") << 2350 << 1 << false << 4 << 1 << 2350;
        QTest::newRow("final out of competition") << 2350 << 0 << true << 4 << 0 << 2350;
        QTest::newRow("absent") << -99999 << 0 << false << 6 << 0 << 1000;
        QTest::newRow("medical certificate") << -99998 << 3 << false << 5 << 3 << 1000;
        QTest::newRow("not final") << -100000 << 0 << true << 7 << 2 << 1000;
    }
    void resultListEntry()
    {
        QFETCH(int, result);
        QFETCH(int, place);
        QFETCH(bool, ooc);
        QFETCH(int, state);
        QFETCH(int, storedPlace);
        QFETCH(int, storedResult);
        Hall &h = *m_hall;
        // Announced with a medical certificate: the list decides.
        QVERIFY(h.announce(starter(101, 57, "Einer", 5)));
        QVERIFY(h.results({{101, 2, 1000}}));
        QCOMPARE(rowOf(h.store, 101).state, int(StateFinal));
        QCOMPARE(rowOf(h.store, 101).result, 1000);

        QVERIFY(h.results({{101, place, result, ooc}}));
        const ACStartResult row = rowOf(h.store, 101);
        QCOMPARE(row.state, state);
        QCOMPARE(row.place, storedPlace);
        QCOMPARE(row.result, storedResult);
        QCOMPARE(row.outOfCompetition, ooc);
        QCOMPARE(h.store.isOOC(101), ooc);
        QVERIFY(h.requests.isEmpty());
    }

    // Running scores: only final, medical-certificate and absent states
    // count; unknown start numbers are not added.
    void runningScore_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("storedState");
        QTest::addColumn<int>("storedResult");
        QTest::newRow("in progress") << 101 << 3 << 7 << 0;
        QTest::newRow("final") << 101 << 4 << 4 << 2350;
        QTest::newRow("medical certificate") << 101 << 5 << 5 << 0;
        QTest::newRow("absent") << 101 << 6 << 6 << 0;
        QTest::newRow("aborted") << 101 << 2 << 7 << 0;
        QTest::newRow("unknown start number") << 102 << 4 << 7 << 0;
    }
    void runningScore()
    {
        QFETCH(int, nr);
        QFETCH(int, state);
        QFETCH(int, storedState);
        QFETCH(int, storedResult);
        Hall &h = *m_hall;
        QVERIFY(h.announce(starter(101, 57, "Einer")));
        QVERIFY(h.score(nr, state, 2350));
        QCOMPARE(rowOf(h.store, 101).state, storedState);
        QCOMPARE(rowOf(h.store, 101).result, storedResult);
        QCOMPARE(h.store.indexOf(102), -1);
    }

    // Announced again after its final result: waiting again, with the new
    // texts but its place, result and flag until the next list.
    void announcedAgainKeepsResult()
    {
        Hall &h = *m_hall;
        QVERIFY(h.announce(starter(101, 57, "Einer")));
        QVERIFY(h.announce(starter(102, 57, "Einer")));
        QVERIFY(h.results({{101, 2, 1850}, {102, 1, 1900}}));
        NetStarterLong again = starter(101, 57, "Einer");
        std::strcpy(again.WbName, "Neuer Name");
        QVERIFY(h.announce(again));
        ACStartResult row = rowOf(h.store, 101);
        QCOMPARE(row.state, int(StateWaiting));
        QCOMPARE(row.name, QStringLiteral("Neuer Name"));
        QCOMPARE(row.result, 1850);
        QCOMPARE(row.place, 2);
        QVERIFY(!row.outOfCompetition);
        QCOMPARE(h.store.indexOf(101), 0);

        QVERIFY(h.results({{101, 0, 1850, true}}));
        QVERIFY(h.announce(again));
        row = rowOf(h.store, 101);
        QCOMPARE(row.state, int(StateWaiting));
        QVERIFY(row.outOfCompetition);
    }

    // A list naming unknown start numbers asks its sender for each of them
    // once; when the office answers, the next list's results land.
    void unknownStartersRequested()
    {
        Hall &h = *m_hall;
        // The office answers every request as the competition office does.
        QObject::connect(&h.office.protocol, &QuarnProtocol::StarterRequestReceived, &h.office.protocol,
                         [&h](StarterRequestList &list, const QuarnAddress &from) {
                             for (int nr : qAsConst(list)) {
                                 StartErgebnisList_t e;
                                 std::memset(&e, 0, sizeof e);
                                 e.Startnummer = nr;
                                 e.category = 57;
                                 std::snprintf(e.WbName, sizeof e.WbName, "Nachgereicht %d", nr);
                                 h.office.protocol.sendRequestedStarter(&e, "Einer", &from);
                                 ++h.sent;
                             }
                         });
        QVERIFY(h.announce(starter(101, 57, "Einer")));
        QVERIFY(h.results({{101, 1, 2000}, {105, 2, 1900}, {106, 3, 1800}, {105, 2, 1900}}));

        QCOMPARE(h.requested(2), QList<int>({105, 106}));
        QCOMPARE(h.requests.size(), 1);
        QCOMPARE(h.requestFrom, kDisplay);
        QVERIFY(h.waitHandled()); // the answers
        QCOMPARE(rowOf(h.store, 105).name, QStringLiteral("Nachgereicht 105"));
        QCOMPARE(rowOf(h.store, 105).state, int(StateWaiting));
        QCOMPARE(rowOf(h.store, 101).result, 2000);

        QVERIFY(h.results({{101, 1, 2000}, {105, 2, 1900}, {106, 3, 1800}}));
        QCOMPARE(rowOf(h.store, 106).result, 1800);
        QCOMPARE(rowOf(h.store, 106).place, 3);
        QCOMPARE(rowOf(h.store, 106).state, int(StateFinal));
        // Nothing was asked for again: the next request is the next unknown.
        QVERIFY(h.results({{107, 4, 1700}}));
        QCOMPARE(h.requested(3), QList<int>({105, 106, 107}));
        QCOMPARE(h.requests.size(), 2);
    }

    // Lists at most 2 s apart form a burst; from its 20th list on nobody is
    // asked, until a gap of more than 2 s. Each list names one new unknown
    // start number, so the requests show which lists asked.
    void burstGuard()
    {
        Hall &h = *m_hall;
        QList<int> expected;
        for (int k = 1; k <= 22; ++k) {
            int gap = 1000;
            if (k == 20)
                gap = 2000; // not more than 2 s: still the burst
            else if (k == 21)
                gap = 2001;
            h.clock.advanceMs(gap);
            QVERIFY(h.results({{100 + k, 1, 1000}}));
            if (k != 20)
                expected << 100 + k;
        }
        QCOMPARE(h.requested(expected.size()), expected);
    }

    void disziFinished()
    {
        Hall &h = *m_hall;
        QSignalSpy finished(&h.store, &NetStore::disziFinished);
        QVERIFY(h.announce(starter(101, 57, "Einer U15")));
        QVERIFY(h.announce(starter(102, 57, "Einer U15")));
        QVERIFY(h.announce(starter(103, 58, "Einer U17")));
        QVERIFY(h.results({{101, 1, 2000}, {102, 0, -100000}}));
        QCOMPARE(finished.count(), 0);
        QVERIFY(h.results({{101, 1, 2000}, {102, 0, -99999}}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("Einer U15"));
    }

    // Factors arrive in thousandths; applyFactor rounds halves to even and
    // stays within int.
    void factorsApplied_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("expected");
        QTest::newRow("1.25 x 1001") << 57 << 1001 << 1251;
        QTest::newRow("1.25 x 1002, half to even") << 57 << 1002 << 1252;
        QTest::newRow("1.25 x 1006, half to even") << 57 << 1006 << 1258;
        QTest::newRow("1.25 x -1002") << 57 << -1002 << -1252;
        QTest::newRow("1.001 x 1500, an exact half") << 58 << 1500 << 1502;
        QTest::newRow("1.001 x 2500, an exact half") << 58 << 2500 << 2502;
        QTest::newRow("0.5 x 3") << 60 << 3 << 2;
        QTest::newRow("0.5 x 5") << 60 << 5 << 2;
        QTest::newRow("65.535 x 2e9 clamped") << 59 << 2000000000 << INT_MAX;
        QTest::newRow("65.535 x -2e9 clamped") << 59 << -2000000000 << INT_MIN;
        QTest::newRow("65.535 x 32768000") << 59 << 32768000 << 2147450880;
        QTest::newRow("no factor") << 61 << 777 << 777;
    }
    void factorsApplied()
    {
        QFETCH(int, category);
        QFETCH(int, points);
        QFETCH(int, expected);
        Hall &h = *m_hall;
        QVERIFY(!h.store.hasFactors());
        QCOMPARE(h.store.applyFactor(points, category), points);
        QVERIFY(h.factors({{57, 1250}, {58, 1001}, {59, 65535}, {60, 500}}));
        QVERIFY(h.store.hasFactors());
        QCOMPARE(h.store.applyFactor(points, category), expected);
    }

    // A new list replaces every factor; a later entry for a code wins.
    void factorListReplaces()
    {
        Hall &h = *m_hall;
        QVERIFY(h.factors({{57, 1250}, {58, 1001}}));
        QCOMPARE(h.store.getFactor(58), 1.001);
        QVERIFY(h.factors({{61, 2000}, {61, 3000}}));
        QCOMPARE(h.store.getFactor(57), 1.0);
        QCOMPARE(h.store.getFactor(61), 3.0);
        QCOMPARE(h.store.applyFactor(777, 61), 2331);
        QVERIFY(h.factors({}));
        QVERIFY(!h.store.hasFactors());
    }

    // --- the lists for the result pages, on a store fed by hand ---

    void disziList()
    {
        NetStore store(nullptr);
        for (int nr : {101, 102, 103, 104, 105})
            announce(store, nr, 57, "Einer");
        announce(store, 201, 57, "Einer");
        announce(store, 106, 58, "Zweier");
        results(store, {{101, 2, 850}, {102, 1, 900}, {104, 0, -99999}, {105, 0, -99998}, {201, 1, 950}});

        QString title;
        ACStartResultlist list;
        list.qualiLimits.insert(57, 800);
        // Waiting 103 is open: listed, ranked behind the results.
        QVERIFY(!store.getDisziList(title, list, 57, 1, false));
        QCOMPARE(title, QStringLiteral("Einer"));
        QCOMPARE(startNumbers(list), QList<int>({102, 101, 103, 105, 104}));
        QCOMPARE(places(list), QList<int>({1, 2, 0, 0, 0}));
        QCOMPARE(list.qualiLimits.value(57), 800); // the caller's side tables stay

        QVERIFY(!store.getDisziList(title, list, 57, 1, true));
        QCOMPARE(startNumbers(list), QList<int>({102, 101, 105, 104}));

        // All areas: 201 ranks first.
        QVERIFY(!store.getDisziList(title, list, 57, 0, true));
        QCOMPARE(startNumbers(list), QList<int>({201, 102, 101, 105, 104}));

        results(store, {{103, 3, 800}});
        QVERIFY(store.getDisziList(title, list, 57, 1, true));
        QCOMPARE(startNumbers(list), QList<int>({102, 101, 103, 105, 104}));

        // Nothing selected counts as complete.
        QVERIFY(store.getDisziList(title, list, 59, 0, false));
        QVERIFY(list.rows.isEmpty());
        QVERIFY(!store.getDisziList(title, list, -1, 0, false));
        QCOMPARE(title, QStringLiteral("all"));
        QCOMPARE(list.rows.size(), 7);
    }

    // Page titles come from the rule book; a code the rule book lacks takes
    // the name the next-starter messages carried rather than none.
    void titlesWhereTheRuleBookLacksTheCode_data()
    {
        QTest::addColumn<bool>("withRulebook");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("title");
        const int known = categoryCode(1, 2, 4);   // in the rule book
        const int missing = categoryCode(2, 1, 1); // not in it
        QTest::newRow("rule book knows the code") << true << known << QStringLiteral("1er Kunst Juniorinnen");
        QTest::newRow("rule book lacks the code") << true << missing << QString::fromUtf8("2er Schüler");
        QTest::newRow("no rule book") << false << missing << QString::fromUtf8("2er Schüler");
        QTest::newRow("unknown everywhere") << true << categoryCode(3, 1, 1) << QString();
    }
    void titlesWhereTheRuleBookLacksTheCode()
    {
        QFETCH(bool, withRulebook);
        QFETCH(int, category);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString path =
            writeRulebook(dir.filePath(QStringLiteral("Reglement.ldb")), QStringLiteral("15.03.2020"),
                          {disciplineTable(), "INSERT INTO Disziplinen VALUES ('1', '1er Kunst', 1);", ageClassTable(),
                           "INSERT INTO Altersklassen VALUES ('4', 15, 16, '', 0, 'Junioren', 'Juniorinnen', '0');"});
        QVERIFY(!path.isEmpty());
        ReglementDB rules;
        QVERIFY(rules.open(path, true));

        NetStore store(nullptr);
        if (withRulebook)
            store.reglement = &rules;
        announce(store, 101, categoryCode(1, 2, 4), "Einer Juniorinnen");
        announce(store, 102, categoryCode(2, 1, 1), "2er Schüler");
        announce(store, 103, categoryCode(3, 1, 1), "");

        QCOMPARE(store.disziName(category), title);
        // The pages' titles: the category's list, and the page cycle that
        // the pause and award pages step through.
        QString listTitle;
        ACStartResultlist list;
        store.getDisziList(listTitle, list, category, 0, false);
        QCOMPARE(listTitle, title);
        if (!title.isEmpty()) {
            QString cycled;
            bool found = false;
            for (int i = 0; i < 3 && !found; ++i) {
                store.nextDiszi(cycled, list, 0, false);
                found = !list.rows.isEmpty() && list.rows.first().category == category;
            }
            QVERIFY(found);
            QCOMPARE(cycled, title);
        }
    }

    // Each area steps through the categories learned, in the order learned,
    // skipping those without rows in the area.
    void nextDiszi()
    {
        NetStore store(nullptr);
        QString title;
        ACStartResultlist list;
        QVERIFY(!store.nextDiszi(title, list, 1, false));

        announce(store, 101, 57, "A");
        announce(store, 201, 58, "B");
        announce(store, 102, 59, "C");
        results(store, {{102, 1, 1000}});

        auto next = [&](unsigned area) {
            store.nextDiszi(title, list, area, false);
            return title + ":" + QString::number(list.rows.size());
        };
        QCOMPARE(next(1), QStringLiteral("C:1"));
        QCOMPARE(next(1), QStringLiteral("A:1"));
        // Judged only: A's one starter still rides, so area 1 skips to C.
        QVERIFY(store.nextDiszi(title, list, 1, true));
        QCOMPARE(title, QStringLiteral("C"));
        QCOMPARE(startNumbers(list), QList<int>({102}));
        QCOMPARE(next(2), QStringLiteral("B:1"));
        QCOMPARE(next(2), QStringLiteral("B:1"));
        QCOMPARE(next(0), QStringLiteral("B:1"));
        QCOMPARE(next(0), QStringLiteral("C:1"));

        // An area beyond the page indexes: nothing, and nothing moves.
        list.rows.resize(3);
        title = QStringLiteral("x");
        QVERIFY(!store.nextDiszi(title, list, 4, false));
        QVERIFY(title.isEmpty());
        QVERIFY(list.rows.isEmpty());
        QCOMPARE(next(1), QStringLiteral("A:1"));

        // An area without rows ends where it began, with an empty list.
        QVERIFY(store.nextDiszi(title, list, 3, false));
        QVERIFY(list.rows.isEmpty());
    }

    void factorList()
    {
        NetStore store(nullptr);
        announce(store, 101, 57, "A");
        announce(store, 102, 59, "C");
        announce(store, 201, 58, "B");
        announce(store, 103, 57, "A");
        FactorList factors{{57, 1.25}, {59, 0.5}};
        store.FactorListReceived(factors, kChief);
        results(store, {{101, 1, 1001}, {102, 1, 3000}, {201, 1, 1300}});

        QString title;
        ACStartResultlist list;
        QVERIFY(!store.getFactorList(title, list, true));
        QCOMPARE(title, QStringLiteral("Ergebnis mit Faktoren"));
        QCOMPARE(startNumbers(list), QList<int>({102, 201, 101}));
        QCOMPARE(places(list), QList<int>({1, 2, 3}));
        QList<int> resultsSeen;
        for (const ACStartResult &row : qAsConst(list.rows)) {
            resultsSeen << row.result;
            QCOMPARE(row.category, 0);
        }
        QCOMPARE(resultsSeen, QList<int>({1500, 1300, 1251}));
        // The store keeps the plain results.
        QCOMPARE(rowOf(store, 101).result, 1001);

        results(store, {{103, 2, 100}});
        QVERIFY(store.getFactorList(title, list, false));
        QCOMPARE(list.rows.size(), 4);
    }

private:
    void announce(NetStore &store, int nr, int category, const char *name)
    {
        const NetStarterLong s = starter(nr, category, name);
        store.NextStarterReceived(&s, kChief);
    }
    void results(NetStore &store, const QList<Result> &entries)
    {
        StartErgebnisList list;
        fillResults(list, entries);
        store.ErgebnisListReceived(list, kChief);
    }

    std::unique_ptr<Hall> m_hall;
};

QTEST_GUILESS_MAIN(tst_netstore)

#include "tst_netstore.moc"
