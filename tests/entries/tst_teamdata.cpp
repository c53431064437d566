/*
 * Checks ACTeamData, a team entry with a discipline (Diszi), riders in members and substitutes in
 * reserves, against the size each discipline allows. isValid() recomputes the flags field; the
 * rows here expect bit 0x01 for a rider problem and 0x10 for a substitute problem, and several
 * steps call isValid() only to refresh flags. Further tests cover moving people between the two
 * lists, equality with and without the fields beyond TeamDataBase, the same and similar checks,
 * and what copying from TeamDataBase and clear() keep.
 */
#include <QtTest>

#include "ACTeamData.h"
#include "DebugCapture.h"

namespace {

using Ids = QList<int>;

// Every field the tests do not vary gets a fixed value, so two built teams differ only in
// discipline and the two lists.
ACTeamData team(int diszi, const Ids &members, const Ids &reserves = Ids())
{
    ACTeamData t;
    t.Diszi = diszi;
    t.setName(QStringLiteral("Team  A "));
    t.ak = 3;
    t.gender = 2;
    t.members = members;
    t.reserves = reserves;
    return t;
}

} // namespace

class tst_teamdata : public QObject {
    Q_OBJECT

private slots:
    void newRecordLacksEverything()
    {
        ACTeamData t;
        QVERIFY(!t.isValid());
        // After the check an empty record reports 0x0F, which includes the rider bit 0x01.
        QCOMPARE(t.flags, 0x0F);
        QCOMPARE(t.Name, QString());
        QVERIFY(!t.BestDatum.isValid());
    }

    // Disciplines 4 and 5 take four riders and one substitute, 6 and 7 six riders and two, 2 two
    // riders, and every other row a single rider and no substitute.
    void sizeLimits_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("riders");
        QTest::addColumn<int>("substitutes");
        QTest::newRow("0") << 0 << 1 << 0;
        QTest::newRow("1er") << 1 << 1 << 0;
        QTest::newRow("2er") << 2 << 2 << 0;
        QTest::newRow("3") << 3 << 1 << 0;
        QTest::newRow("4er Kunst") << 4 << 4 << 1;
        QTest::newRow("4er Einrad") << 5 << 4 << 1;
        QTest::newRow("6er Kunst") << 6 << 6 << 2;
        QTest::newRow("6er Einrad") << 7 << 6 << 2;
        QTest::newRow("8") << 8 << 1 << 0;
    }
    void sizeLimits()
    {
        QFETCH(int, diszi);
        QFETCH(int, riders);
        QFETCH(int, substitutes);
        ACTeamData t;
        t.Diszi = diszi;
        QCOMPARE(t.minMembers(), riders);
        QCOMPARE(t.maxMembers(), riders);
        QCOMPARE(t.maxReserves(), substitutes);

        // A full team with all its substitutes passes; one more of either
        // does not.
        Ids members, reserves;
        for (int i = 0; i < riders; ++i)
            members << 11 + i;
        for (int i = 0; i < substitutes; ++i)
            reserves << 31 + i;
        // In the 0 row the team is filled as discipline 8 and then set back to 0; isValid() must
        // then fail while both size bits stay clear, so that failure comes from another flag.
        t = team(diszi == 0 ? 8 : diszi, members, reserves);
        t.Diszi = diszi;
        QCOMPARE(t.isValid(), diszi != 0);
        QCOMPARE(t.flags & 0x11, 0);
        // For discipline 6 the team is 11 to 16 with 31 and 32; one substitute too many (40) sets
        // 0x10 alone, and one rider too many (20) sets 0x01 alone.
        t.reserves << 40;
        t.isValid();
        QCOMPARE(t.flags & 0x11, 0x10);
        t.reserves.removeLast();
        t.members << 20;
        t.isValid();
        QCOMPARE(t.flags & 0x11, 0x01);
        t.members.removeLast();
        t.members.removeLast();
        // Too few riders sets the same bit as too many, while the substitute bit stays clear
        // because the substitutes are back at their limit.
        t.isValid();
        QCOMPARE(t.flags & 0x11, 0x01); // one rider short
    }

    // Zero marks an empty position: it is ignored after the last rider and anywhere among the
    // substitutes, but a zero before a later rider is a gap. A person listed twice, in one list or
    // in both, sets the bit of the list holding the repeat, and a pair (discipline 2) allows no
    // substitute.
    void flags_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<Ids>("members");
        QTest::addColumn<Ids>("reserves");
        QTest::addColumn<int>("flags");
        QTest::newRow("4er with a substitute") << 4 << Ids{11, 12, 13, 14} << Ids{15} << 0;
        QTest::newRow("4er with two substitutes") << 4 << Ids{11, 12, 13, 14} << Ids{15, 16} << 0x10;
        QTest::newRow("gap before a rider") << 4 << Ids{11, 0, 13, 14} << Ids{} << 0x01;
        QTest::newRow("trailing empty position") << 4 << Ids{11, 12, 13, 14, 0} << Ids{} << 0;
        QTest::newRow("rider twice") << 4 << Ids{11, 11, 13, 14} << Ids{} << 0x01;
        QTest::newRow("substitute also rides") << 4 << Ids{11, 12, 13, 14} << Ids{12} << 0x10;
        QTest::newRow("substitute twice") << 6 << Ids{1, 2, 3, 4, 5, 6} << Ids{7, 7} << 0x10;
        QTest::newRow("empty substitute positions") << 6 << Ids{1, 2, 3, 4, 5, 6} << Ids{0, 0, 0, 7} << 0;
        QTest::newRow("pair with a substitute") << 2 << Ids{11, 12} << Ids{13} << 0x10;
        QTest::newRow("no riders") << 1 << Ids{} << Ids{} << 0x01;
        QTest::newRow("only empty positions") << 1 << Ids{0} << Ids{} << 0x01;
    }
    void flags()
    {
        QFETCH(int, diszi);
        QFETCH(Ids, members);
        QFETCH(Ids, reserves);
        QFETCH(int, flags);
        ACTeamData t = team(diszi, members, reserves);
        // A team is valid exactly when no flag is set, so each row checks both the result and the
        // full flags value.
        QCOMPARE(t.isValid(), flags == 0);
        QCOMPARE(t.flags, flags);
    }

    // addMember moves a substitute into the riders and ignores 0 and anyone already riding;
    // addReserve ignores riders and existing substitutes, while setReserve moves a rider into the
    // substitutes.
    void ridersAndSubstitutesMove()
    {
        ACTeamData t = team(4, Ids{11, 12}, Ids{15});
        t.addMember(15);
        QCOMPARE(t.members, (Ids{11, 12, 15}));
        QVERIFY(t.reserves.isEmpty());
        t.addMember(0);
        t.addMember(11);
        QCOMPARE(t.members, (Ids{11, 12, 15}));
        t.addReserve(11); // already rides: nothing
        QVERIFY(t.reserves.isEmpty());
        t.setReserve(11);
        QCOMPARE(t.members, (Ids{12, 15}));
        QCOMPARE(t.reserves, (Ids{11}));
        t.addReserve(11);
        QCOMPARE(t.reserves, (Ids{11}));
        QVERIFY(t.contains(11) && t.contains(15) && !t.contains(13));
    }

    void equality()
    {
        const ACTeamData a = team(4, Ids{11, 12, 13, 14});
        ACTeamData b = team(4, Ids{11, 12, 13, 14, 0});
        QVERIFY(a == b); // a trailing empty position does not count
        // A zero between riders is not trailing, so it makes the lists differ.
        QVERIFY(team(4, Ids{11, 0, 12}) != team(4, Ids{11, 12}));
        b.Email = QStringLiteral("team@club.de");
        QVERIFY(a != b);
        // Email belongs to ACTeamData alone, so comparing only the TeamDataBase part ignores it.
        QVERIFY(static_cast<const TeamDataBase &>(a) == b); // the team part alone

        DebugLines log;
        b = a;
        b.ID = 9;
        QVERIFY(!(static_cast<const TeamDataBase &>(a) == b));
        QCOMPARE(log.lines.size(), 8); // from the ID down to the substitutes
        // The first captured line names the operator and both IDs, 0 of a against 9 of b.
        QVERIFY(log.lines.first().startsWith(QStringLiteral("TeamDataBase== 0 9")));
        for (const QString &l : qAsConst(log.lines))
            QVERIFY(l.startsWith(QStringLiteral("TeamDataBase==")));
        log.lines.clear();
        b = a;
        // A difference only in the substitutes, the end of the compared chain, is expected to
        // print a single line.
        b.reserves << 15;
        QVERIFY(a != b);
        QCOMPARE(log.lines.size(), 1);
    }

    // The first team always has discipline 4. isSame ignores order and whether someone rides or
    // substitutes, as long as both hold the same people in the same discipline. isSimilar also
    // accepts three of four riders shared, but when the first team has a substitute, three shared
    // riders pass only together with that substitute; an extra substitute on the other side breaks
    // sameness only.
    void sameAndSimilar_data()
    {
        QTest::addColumn<int>("otherDiszi");
        QTest::addColumn<Ids>("mine");
        QTest::addColumn<Ids>("myReserves");
        QTest::addColumn<Ids>("theirs");
        QTest::addColumn<Ids>("theirReserves");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("similar");
        QTest::newRow("same riders, other order")
            << 4 << Ids{11, 12, 13, 14} << Ids{} << Ids{14, 13, 12, 11} << Ids{} << true << true;
        QTest::newRow("rider and substitute swapped")
            << 4 << Ids{11, 12, 13, 14} << Ids{15} << Ids{11, 12, 13, 15} << Ids{14} << true << true;
        QTest::newRow("other discipline")
            << 5 << Ids{11, 12, 13, 14} << Ids{} << Ids{11, 12, 13, 14} << Ids{} << false << false;
        QTest::newRow("three of four shared")
            << 4 << Ids{11, 12, 13, 14} << Ids{} << Ids{11, 12, 13, 20} << Ids{} << false << true;
        QTest::newRow("two of four shared")
            << 4 << Ids{11, 12, 13, 14} << Ids{} << Ids{11, 12, 20, 21} << Ids{} << false << false;
        QTest::newRow("with substitutes a substitute found counts")
            << 4 << Ids{11, 12, 13, 14} << Ids{15} << Ids{11, 12, 13, 15} << Ids{} << false << true;
        QTest::newRow("with substitutes three of four is too few")
            << 4 << Ids{11, 12, 13, 14} << Ids{16} << Ids{11, 12, 13, 20} << Ids{} << false << false;
        QTest::newRow("an extra substitute")
            << 4 << Ids{11, 12, 13, 14} << Ids{} << Ids{11, 12, 13, 14} << Ids{15} << false << true;
    }
    void sameAndSimilar()
    {
        QFETCH(int, otherDiszi);
        QFETCH(Ids, mine);
        QFETCH(Ids, myReserves);
        QFETCH(Ids, theirs);
        QFETCH(Ids, theirReserves);
        QFETCH(bool, same);
        QFETCH(bool, similar);
        const ACTeamData a = team(4, mine, myReserves);
        const ACTeamData b = team(otherDiszi, theirs, theirReserves);
        QCOMPARE(a.isSame(b), same);
        QCOMPARE(a.isSimilar(b), similar);
    }

    void fromTeamDataBaseAndClear()
    {
        ACTeamData full = team(4, Ids{11, 12, 13, 14}, Ids{15});
        full.ID = 3;
        full.UCIName = QStringLiteral("GERA");
        full.lastError = 9;
        full.Best = 12345;
        full.BestDatum = QDate(2023, 5, 6);
        full.Email = QStringLiteral("team@club.de");
        // Building from the TeamDataBase part keeps every base field, lastError included, and
        // leaves Best, BestDatum and Email at their defaults.
        const ACTeamData copy(static_cast<const TeamDataBase &>(full));
        QVERIFY(static_cast<const TeamDataBase &>(copy) == full);
        QCOMPARE(copy.lastError, 9);
        QCOMPARE(copy.Best, quint16(0));
        QVERIFY(!copy.BestDatum.isValid());
        QVERIFY(copy.Email.isEmpty());

        full.sqlText = QStringLiteral("INSERT");
        // clear() resets the base part and Best, but leaves lastError and sqlText as they were.
        full.clear();
        QVERIFY(static_cast<const TeamDataBase &>(full) == ACTeamData());
        QCOMPARE(full.Best, quint16(0));
        QCOMPARE(full.lastError, 9); // stays
        QCOMPARE(full.sqlText, QStringLiteral("INSERT"));

        // setBest takes an int and accepts only 0 to 65535, the range of the quint16 field;
        // out-of-range values return false and leave Best at 65535.
        QVERIFY(full.setBest(65535));
        QVERIFY(!full.setBest(65536));
        QVERIFY(!full.setBest(-1));
        QCOMPARE(full.Best, quint16(65535));
    }
};

// Runs without a GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_teamdata)
#include "tst_teamdata.moc"
