/*
 * Tests for Competition: isValid needs a date, a name and a place but no organiser. == ignores ID
 * and furtherText and the name's case. isSimilar allows dates up to two days apart, a missing date
 * and slightly different names, but needs equal organisers. Further tests cover the bound
 * statement values, update without an ID, and what clear() keeps.
 */
#include <QtTest>

#include "Competition.h"

namespace {

Competition competition(const QDate &day, const QString &name, const QString &place, const QString &organiser)
{
    Competition c;
    c.Datum = day;
    c.Name = name;
    c.Ort = place;
    c.Veranstalter = organiser;
    return c;
}

} // namespace

class tst_competition : public QObject {
    Q_OBJECT

private slots:
    void validity_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("valid");
        QTest::newRow("without organiser") << QDate(2024, 6, 15) << "Pokal"
                                           << "Halle" << true;
        QTest::newRow("no name") << QDate(2024, 6, 15) << ""
                                 << "Halle" << false;
        QTest::newRow("no place") << QDate(2024, 6, 15) << "Pokal"
                                  << "" << false;
        QTest::newRow("no date") << QDate() << "Pokal"
                                 << "Halle" << false;
    }
    void validity()
    {
        QFETCH(QDate, day);
        QFETCH(QString, name);
        QFETCH(QString, place);
        QFETCH(bool, valid);
        QCOMPARE(competition(day, name, place, QString()).isValid(), valid);
    }

    void likeness_data()
    {
        QTest::addColumn<QDate>("otherDay");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<QString>("otherOrganiser");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("similar");
        const QDate day(2024, 6, 15);
        // Two days apart is still similar but three days is not. A null date counts as near every
        // date. When only one side has an organiser, the two are never similar.
        QTest::newRow("name differs in case") << day << "BADEN-CUP KUNSTRAD"
                                              << "RV Nord" << true << true;
        QTest::newRow("two days apart") << day.addDays(-2) << "Baden-Cup Kunstrad"
                                        << "RV Nord" << false << true;
        QTest::newRow("three days apart") << day.addDays(3) << "Baden-Cup Kunstrad"
                                          << "RV Nord" << false << false;
        QTest::newRow("no date is near every day") << QDate() << "Baden-Cup Kunstrad"
                                                   << "RV Nord" << false << true;
        QTest::newRow("one without organiser") << day << "Baden-Cup Kunstrad"
                                               << "" << false << false;
        QTest::newRow("name a little off") << day << "Baden-Cup Kunstradfahren"
                                           << "RV Nord" << false << true;
    }
    void likeness()
    {
        QFETCH(QDate, otherDay);
        QFETCH(QString, otherName);
        QFETCH(QString, otherOrganiser);
        QFETCH(bool, equal);
        QFETCH(bool, similar);
        const Competition mine = competition(QDate(2024, 6, 15), "Baden-Cup Kunstrad", "Halle Nord", "RV Nord");
        Competition other = competition(otherDay, otherName, "Halle Nord", otherOrganiser);
        other.ID = 99;
        other.furtherText = "ignored";
        // other has ID 99 and a furtherText of its own, yet the first row expects equality, so ==
        // leaves both out.
        QCOMPARE(mine == other, equal);
        QCOMPARE(mine.isSimilar(other), similar);

        // Two records without organiser can be alike.
        Competition a = mine;
        Competition b = other;
        a.Veranstalter.clear();
        b.Veranstalter.clear();
        // With both organisers cleared, the row where only the organiser differed becomes similar,
        // and every other row keeps its own result.
        QCOMPARE(a.isSimilar(b), similar || otherOrganiser.isEmpty());
    }

    void rowStatementValues()
    {
        Competition c = competition(QDate(), "Pokal \"A\"", "Halle; Süd", "");
        c.sql();
        // sql() only prepares an INSERT OR REPLACE with five placeholders. The values come
        // separately from bindValues.
        QCOMPARE(c.sqlText, QStringLiteral("INSERT OR REPLACE INTO wettkampf VALUES ( ?, ?, ?, ?, ? );"));
        QVariantList values = c.bindValues();
        // ID 0 and a null date bind as invalid variants, which are stored as NULL.
        QVERIFY(!values.at(0).isValid());
        QVERIFY(!values.at(1).isValid());
        // Bound text replaces ';' with ',' and '"' with a single quote. Index 2 is the place and
        // index 4 is the name.
        QCOMPARE(values.at(2).toString(), QStringLiteral("Halle, Süd"));
        QCOMPARE(values.at(4).toString(), QStringLiteral("Pokal 'A'"));
        c.ID = 7;
        c.Datum = QDate(2024, 6, 15);
        values = c.bindValues();
        QCOMPARE(values.at(0).toInt(), 7);
        // The date binds as a 64-bit integer, read back with toLongLong.
        QCOMPARE(values.at(1).toLongLong(), Q_INT64_C(1718452800));

        // Without an ID an update runs nothing.
        Competition fresh;
        // Without an ID, update refuses before touching the database pointer and sets lastError to
        // 9.
        QVERIFY(!fresh.update(nullptr));
        QCOMPARE(fresh.lastError, 9);
    }

    void clearKeepsTheRest()
    {
        Competition c = competition(QDate(2024, 6, 15), "Pokal", "Halle", "RV");
        c.ID = 3;
        c.furtherText = "more";
        c.lastError = 9;
        c.sql();
        // Unlike Club::clear, this keeps lastError as well as furtherText and the prepared
        // statement.
        c.clear();
        QVERIFY(c.Datum.isNull() && c.Name.isEmpty() && c.Ort.isEmpty() && c.Veranstalter.isEmpty());
        QCOMPARE(c.ID, 0);
        QCOMPARE(c.furtherText, QStringLiteral("more"));
        QCOMPARE(c.lastError, 9);
        QVERIFY(!c.sqlText.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_competition)
#include "tst_competition.moc"
