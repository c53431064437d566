// The station table on its own: taking out the stations the liveness check
// finds silent keeps the others in order of first contact and findable, and
// reports the removed ones in table order.

#include "QuarnStationTable.h"

#include <QtTest>
#include <cstring>

namespace {
AppLocation station(int number)
{
    AppLocation e;
    e.address = QuarnAddress(Jury, 1, number);
    std::strcpy(e.host, "judge-pc");
    return e;
}

QList<int> numbers(const QList<AppLocation> &list)
{
    QList<int> n;
    for (const AppLocation &e : list)
        n << e.address.number;
    return n;
}
} // namespace

class TestStationTable : public QObject {
    Q_OBJECT

private slots:
    void removeIfKeepsOrder_data();
    void removeIfKeepsOrder();
};

void TestStationTable::removeIfKeepsOrder_data()
{
    QTest::addColumn<QList<int>>("lost"); // station numbers; the table holds 1..6
    QTest::newRow("none") << QList<int>{};
    QTest::newRow("first") << QList<int>{1};
    QTest::newRow("last") << QList<int>{6};
    QTest::newRow("scattered") << QList<int>{2, 3, 5};
    QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6};
}

void TestStationTable::removeIfKeepsOrder()
{
    QFETCH(QList<int>, lost);
    QuarnStationTable table(8);
    for (int n = 1; n <= 6; ++n)
        QVERIFY(table.insert(station(n)));

    QList<AppLocation> removed;
    table.removeIf([&](const AppLocation &e) { return lost.contains(e.address.number); }, &removed);

    QCOMPARE(numbers(removed), lost);
    QList<int> kept;
    for (int n = 1; n <= 6; ++n) {
        QCOMPARE(table.find(station(n)) != nullptr, !lost.contains(n));
        if (!lost.contains(n))
            kept << n;
    }
    QCOMPARE(numbers(table.list()), kept);
    QCOMPARE(table.size(), kept.size());

    // The freed places are taken again, behind the stations that stayed.
    for (int n : lost)
        QVERIFY(table.insert(station(n)));
    QCOMPARE(numbers(table.list()), kept + lost);
}

QTEST_GUILESS_MAIN(TestStationTable)
#include "tst_stationtable.moc"
