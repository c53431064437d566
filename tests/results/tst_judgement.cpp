/*
 * Checks the judgement record and the code around it: the bytes toWertung writes into Wertung_t at
 * fixed offsets and the way back, how tactical entries move between the marks slots and the
 * record's fixed array of tactical entries, MarkRecord's text and arithmetic, time mode and
 * setTimes, the mean of a judgement list, and where StartErgebnisList's reader stops. The helpers
 * read raw bytes at explicit offsets, so each check names the exact position it expects and does
 * not depend on member names.
 */
#include <QtTest>

#include "ACJudgementData.h"
#include "StartErgebnisList.h"

#include <cstring>

namespace {

// Reads a T at a byte offset into the record without assuming alignment, so offsets like 297 are
// readable.
template <class T>
T at(const Wertung_t &w, int offset)
{
    return qFromUnaligned<T>(reinterpret_cast<const uchar *>(&w) + offset);
}

QByteArray textAt(const Wertung_t &w, int offset)
{
    return QByteArray(reinterpret_cast<const char *>(&w) + offset, 32);
}

// Pads the text with zeros to a 32-byte field; the text must not be longer than 32 bytes, or
// memcpy runs past the field.
QByteArray cField(const QByteArray &text)
{
    QByteArray field(32, '\0');
    std::memcpy(field.data(), text.constData(), size_t(text.size()));
    return field;
}

// A judgement whose record form fits without loss.
ACJudgementData filledJudgement()
{
    ACJudgementData j;
    j.ID = 11;
    j.WbID = 22;
    j.WettID = 33;
    j.Startnummer = 104;
    j.timeStamp = QDateTime::fromSecsSinceEpoch(1700000000);
    j.State = StateFinal;
    j.Gericht = 2;
    j.Ansager = QStringLiteral("Anna Ansager");
    j.Schreiber = QStringLiteral("Sepp Schreiber");
    j.Obmann = QStringLiteral("Jörg Öbmann");
    j.AbzugSchw = 1234;
    j.AbzugAusf = 567;
    j.marks[0] = {7, 8, 9, 10, 11, 0, 0};
    j.marks[1] = {1, 2, 3, 4, 5, 0, 0};
    j.marks[5] = {0, 0, 0, 0, 0, 2, 150};
    j.marks[30] = {6, 5, 4, 3, 2, 1, 300};
    j.marks[31] = {12, 13, 14, 15, 16, 0, 0};
    j.times.total = 754;
    j.times.u1 = 1;
    j.times.u6 = 6;
    return j;
}

// Puts the tactical points into slot 3 with count 1, the form in which mean() finds them.
ACJudgementData judgementWith(int schw, int ausf, int tactical, int state = StateFinal)
{
    ACJudgementData j;
    j.AbzugSchw = schw;
    j.AbzugAusf = ausf;
    j.marks[3].count = 1;
    j.marks[3].points = quint16(tactical);
    j.State = state;
    return j;
}

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class tst_Judgement : public QObject {
    Q_OBJECT

private slots:
    // The 0xAB fill makes any byte toWertung leaves unwritten show up as a wrong value. The
    // 40-character Schreiber must be cut to 31 bytes plus a terminator, and a total time of 70000
    // keeps 70000 - 65536 = 4464 in its 16-bit field.
    void recordBytesAtTheirOffsets()
    {
        ACJudgementData j = filledJudgement();
        j.Schreiber = QString(40, QLatin1Char('s')); // longer than the field
        j.times.total = 70000;                       // wider than the field
        Wertung_t w;
        std::memset(&w, 0xAB, sizeof w); // every byte must be written
        QVERIFY(j.toWertung(w));

        QCOMPARE(at<qint32>(w, 0), 11);
        QCOMPARE(at<qint32>(w, 4), 22);
        QCOMPARE(at<qint32>(w, 8), 33);
        QCOMPARE(at<qint32>(w, 12), 104);
        QCOMPARE(at<qint32>(w, 16), 1700000000);
        QCOMPARE(at<qint32>(w, 20), 4);
        QCOMPARE(at<qint32>(w, 24), 2);
        QCOMPARE(textAt(w, 28), cField("Anna Ansager"));
        QCOMPARE(textAt(w, 60), cField(QByteArray(31, 's')));
        QCOMPARE(textAt(w, 92), cField(QStringLiteral("Jörg Öbmann").toUtf8()));
        QCOMPARE(at<qint32>(w, 124), 1234);
        QCOMPARE(at<qint32>(w, 128), 567);

        auto slotBytes = [&](int offset) { return QByteArray(reinterpret_cast<const char *>(&w) + offset, 5); };
        // Slots 1 to 30 lie in 5-byte steps from offset 132, slot 1 first; slot 0 goes to 282 and
        // slot 31 to 287.
        QCOMPARE(slotBytes(132), QByteArray("\x01\x02\x03\x04\x05", 5));          // exercise 1
        QCOMPARE(slotBytes(132 + 5 * 29), QByteArray("\x06\x05\x04\x03\x02", 5)); // exercise 30
        QCOMPARE(slotBytes(132 + 5 * 4), QByteArray(5, '\0'));                    // exercise 5: marks only
        QCOMPARE(slotBytes(282), QByteArray("\x07\x08\x09\x0a\x0b", 5));          // Anfang
        QCOMPARE(slotBytes(287), QByteArray("\x0c\x0d\x0e\x0f\x10", 5));          // Ende

        // Tactical entries in slot order, the unused ones all zero.
        QCOMPARE(at<qint32>(w, 292), 150);
        QCOMPARE(at<quint8>(w, 296), quint8(5));
        QCOMPARE(at<quint8>(w, 297), quint8(2));
        QCOMPARE(at<quint16>(w, 298), quint16(0));
        QCOMPARE(at<qint32>(w, 300), 300);
        QCOMPARE(at<quint8>(w, 304), quint8(30));
        QCOMPARE(at<quint8>(w, 305), quint8(1));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&w) + 308, 7 * 8), QByteArray(7 * 8, '\0'));

        // Then the total time as 16 bits and the six single-byte times u1 to u6 at 366 to 371.
        QCOMPARE(at<quint16>(w, 364), quint16(70000 % 65536));
        QCOMPARE(at<quint8>(w, 366), quint8(1));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&w) + 367, 4), QByteArray(4, '\0'));
        QCOMPARE(at<quint8>(w, 371), quint8(6));
    }

    // The judgement is compared both with its copy and with the record itself, through the
    // operator taking Wertung_t.
    void recordRoundTrip()
    {
        const ACJudgementData j = filledJudgement();
        Wertung_t w;
        QVERIFY(j.toWertung(w));
        ACJudgementData back(w);
        QCOMPARE(back, j);
        QVERIFY(back == w);

        // Bookkeeping fields are not part of the judgement.
        back.lastError = 9;
        back.sqlText = QStringLiteral("INSERT");
        QVERIFY(back == j);
        back.marks[17].P = 1;
        QVERIFY(back != j);
    }

    // Only exercises 1 to 30 take a slot, so 0 and 31 are dropped; the count goes over even when
    // it is 0, and points of 70000 keep 4464.
    void recordTacticalEntryToSlot_data()
    {
        QTest::addColumn<int>("exercise");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("slot"); // -1: no slot takes it
        QTest::addColumn<int>("slotPoints");
        QTest::newRow("exercise 30") << 30 << 2 << 150 << 30 << 150;
        QTest::newRow("exercise 31 skipped") << 31 << 2 << 150 << -1 << 0;
        QTest::newRow("exercise 0 skipped") << 0 << 2 << 150 << -1 << 0;
        QTest::newRow("count 0 still sets points") << 5 << 0 << 77 << 5 << 77;
        QTest::newRow("points keep 16 bits") << 7 << 1 << 70000 << 7 << 70000 % 65536;
    }
    void recordTacticalEntryToSlot()
    {
        QFETCH(int, exercise);
        QFETCH(int, count);
        QFETCH(int, points);
        QFETCH(int, slot);
        QFETCH(int, slotPoints);
        // The record starts zeroed and the entry sits at index 4, so its exercise number alone
        // picks the slot and every other slot must stay empty.
        Wertung_t w = {};
        w.Taktisch[4].exercise = quint8(exercise);
        w.Taktisch[4].count = quint8(count);
        w.Taktisch[4].points = points;
        const ACJudgementData j(w);
        for (int i = 0; i < ACJudgementData::SlotCount; ++i) {
            const MarkRecord expected =
                i == slot ? MarkRecord{0, 0, 0, 0, 0, quint8(count), quint16(slotPoints)} : MarkRecord();
            QCOMPARE(j.marks.at(i), expected);
        }
    }

    // Ten slots with counts but room for nine entries: toWertung warns and returns false, yet
    // still writes the first nine entries in slot order and all marks.
    void tooManyTacticalEntriesReported()
    {
        ACJudgementData j;
        for (int slot = 1; slot <= 10; ++slot) {
            j.marks[slot].count = quint8(slot);
            j.marks[slot].S = 1;
        }
        Wertung_t w;
        QTest::ignoreMessage(QtWarningMsg, "ACJudgementData::toWertung too many tactical!");
        QVERIFY(!j.toWertung(w));
        for (int e = 0; e < 9; ++e) {
            QCOMPARE(int(w.Taktisch[e].exercise), e + 1);
            QCOMPARE(int(w.Taktisch[e].count), e + 1);
        }
        QCOMPARE(int(w.Uebung[9].S), 1); // the marks of the tenth slot are still written
    }

    // One record for all rows: X 3, W 0, count 0 and points 150. Points show as hundredths with a
    // comma, count 0 shows as "+0" unless suppressed, and an index past the fields reads as 0.
    void markRecordText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("suppressZero");
        QTest::addColumn<QString>("text");
        // The record: X 3, W 0, count 0, points 150.
        QTest::newRow("X") << 0 << true << "3";
        QTest::newRow("zero shown") << 1 << false << "0";
        QTest::newRow("zero suppressed") << 1 << true << "";
        QTest::newRow("count 0") << 5 << false << "+0";
        QTest::newRow("count 0 suppressed") << 5 << true << "";
        QTest::newRow("points") << 6 << false << "1,50";
        QTest::newRow("no such field") << 7 << false << "0";
    }
    void markRecordText()
    {
        QFETCH(int, index);
        QFETCH(bool, suppressZero);
        QFETCH(QString, text);
        const MarkRecord m{3, 0, 0, 0, 0, 0, 150};
        QCOMPARE(m.text(index, suppressZero), text);
    }

    // deduction() counts only the first four fields: 370 here, with the 9 read by get(4) and the
    // count and points left out. add() keeps the sums in their field widths, so X 200 + 200 = 400
    // gives 144 and points 66000 give 464. Index 4 and the count stay at 4 and 5.
    void markRecordArithmetic()
    {
        const MarkRecord m{1, 1, 1, 1, 9, 3, 500};
        QCOMPARE(m.deduction(), 370); // P, count and points are no deduction
        QCOMPARE(m.get(-1), 0);
        QCOMPARE(m.get(7), 0);
        QCOMPARE(m.get(4), 9);

        MarkRecord sum{200, 1, 2, 3, 4, 5, 65000};
        sum.add(MarkRecord{200, 1, 1, 1, 9, 9, 1000});
        QCOMPARE(sum, (MarkRecord{144, 2, 3, 4, 4, 5, 464}));
        QVERIFY(!sum.isEmpty());
        sum.clear();
        QVERIFY(sum.isEmpty());

        Zeiten_t t;
        QVERIFY(!t.isSet());
        t.u3 = 1;
        QVERIFY(t.isSet());
    }

    // Totals: X 2 + 1 + 1 = 4 and points 40000 + 30000 = 70000, kept as 4464, with the counts not
    // added. In time mode only slot 0 adds its marks, yet the points of slots 4 and 9 still count.
    void markTotals()
    {
        ACJudgementData j;
        j.marks[0] = {2, 1, 0, 0, 0, 0, 0};
        j.marks[4] = {1, 1, 1, 1, 0, 1, 40000};
        j.marks[9] = {1, 0, 0, 0, 0, 1, 30000};
        QCOMPARE(j.markTotals(), (MarkRecord{4, 2, 1, 1, 0, 0, 4464}));
        QCOMPARE(j.tacticalPoints(), 70000 % 65536);

        // In time mode the slots 1..30 hold times, not marks.
        j.setTimeMode();
        QCOMPARE(j.markTotals(), (MarkRecord{2, 1, 0, 0, 0, 0, 4464}));
    }

    void timeMode_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("o");
        QTest::addColumn<bool>("timeMode");
        // Slot 31 holding X 25, W 9, S 19 and O 64 marks time mode; a change in X or O alone is
        // enough to lose it.
        QTest::newRow("time mode") << 25 << 9 << 19 << 64 << true;
        QTest::newRow("X differs") << 24 << 9 << 19 << 64 << false;
        QTest::newRow("O differs") << 25 << 9 << 19 << 65 << false;
    }
    void timeMode()
    {
        QFETCH(int, x);
        QFETCH(int, w);
        QFETCH(int, s);
        QFETCH(int, o);
        QFETCH(bool, timeMode);
        ACJudgementData j;
        j.marks[31] = {quint8(x), quint8(w), quint8(s), quint8(o), 77, 0, 0};
        QCOMPARE(j.isTimeMode(), timeMode);
    }

    void setTimes()
    {
        // Outside time mode setTimes returns false and leaves both the deduction and the slots as
        // they were.
        ACJudgementData j;
        j.AbzugSchw = 999;
        QList<TimeEntry> times{{3, 12.34}};
        QVERIFY(!j.setTimes(times)); // not in time mode: nothing changes
        QCOMPARE(j.AbzugSchw, 999);
        j.getTimes(times);
        QVERIFY(times.isEmpty());

        j.setTimeMode();
        j.marks[1] = {0, 0, 5, 6, 0, 2, 300};
        j.marks[2] = {9, 9, 5, 0, 9, 0, 0};
        // 12.34 s becomes 12.30, stored as 1230 = 4 * 256 + 206, with the count 3 in P; 0.75
        // becomes 0.80 and 0.25 becomes 0.20. S, O, count and points of a slot stay as they were,
        // while X, W and P are replaced.
        QVERIFY(j.setTimes({{3, 12.34}, {2, 0.75}, {1, 0.25}}));
        // Hundredths rounded to tenths (halves to even), X high and W low byte.
        QCOMPARE(j.marks.at(1), (MarkRecord{4, 206, 5, 6, 3, 2, 300}));
        QCOMPARE(j.marks.at(2), (MarkRecord{0, 80, 5, 0, 2, 0, 0}));
        QCOMPARE(j.marks.at(3), (MarkRecord{0, 20, 0, 0, 1, 0, 0}));
        // The counts times the seconds, each cut to a whole number: 3 * 12.3 = 36.9 gives 36, 2 *
        // 0.8 = 1.6 gives 1 and 1 * 0.2 gives 0.
        QCOMPARE(j.AbzugSchw, 36 + 1 + 0); // each product truncated on its own

        // A shorter list clears X, W and P of the slots it no longer uses, here slot 2, whose S of
        // 5 stays.
        QVERIFY(j.setTimes({{3, 12.34}}));
        QCOMPARE(j.marks.at(2), (MarkRecord{0, 0, 5, 0, 0, 0, 0}));
        QCOMPARE(j.AbzugSchw, 36);
        j.getTimes(times);
        QCOMPARE(times.size(), 1);
        QCOMPARE(times.at(0).count, 3);
        QCOMPARE(times.at(0).seconds, 12.30);

        // 31 entries for 30 slots: setTimes returns false but stores the first 30, the last of
        // them 30.0 s.
        QList<TimeEntry> many;
        for (int i = 0; i < 31; ++i)
            many.append({1, 1.0 + i});
        QVERIFY(!j.setTimes(many));
        QCOMPARE(int(j.marks.at(30).P), 1);
        j.getTimes(times);
        QCOMPARE(times.size(), 30);
        QCOMPARE(times.last().seconds, 30.0);
    }

    void mean_data()
    {
        QTest::addColumn<QList<int>>("judgements"); // AbzugSchw, AbzugAusf, tactical per jury
        QTest::addColumn<QList<int>>("mean");       // AbzugSchw, AbzugAusf, tactical, deduction
        QTest::newRow("empty") << QList<int>{} << QList<int>{0, 0, 0, 0};
        // Deduction is AbzugSchw plus AbzugAusf minus tactical points: 101 + 200 = 301, and in the
        // last row 305 + 110 - 60 = 355. AbzugSchw 100 and 101 give 101, while AbzugAusf 200 and
        // 201 give 200.
        QTest::newRow("two juries") << QList<int>{100, 200, 0, 101, 201, 0} << QList<int>{101, 200, 0, 301};
        QTest::newRow("two juries, half rounds down") << QList<int>{0, 100, 0, 0, 101, 0} << QList<int>{0, 100, 0, 100};
        QTest::newRow("three juries, 100.33")
            << QList<int>{0, 100, 0, 0, 100, 0, 0, 101, 0} << QList<int>{0, 100, 0, 100};
        QTest::newRow("three juries, 100.67")
            << QList<int>{0, 100, 0, 0, 101, 0, 0, 101, 0} << QList<int>{0, 101, 0, 101};
        QTest::newRow("tactical points") << QList<int>{300, 100, 50, 310, 120, 70} << QList<int>{305, 110, 60, 355};
    }
    void mean()
    {
        QFETCH(QList<int>, judgements);
        QFETCH(QList<int>, mean);
        ACJudgementList list;
        // Takes the values three at a time, one judgement per jury; the empty row gives no
        // judgement and a zero mean.
        for (int i = 0; i + 2 < judgements.size(); i += 3)
            list.append(judgementWith(judgements.at(i), judgements.at(i + 1), judgements.at(i + 2)));
        const JudgementMean m = list.mean();
        QCOMPARE((QList<int>{m.AbzugSchw, m.AbzugAusf, m.tactical, m.deduction}), mean);
    }

    void hasNonAbsence_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<bool>("nonAbsence");
        QTest::newRow("empty") << QList<int>{} << false;
        // States 5 and 6 alone count as absence, so any other state, even 1 while judging is in
        // progress, makes the list report a non-absence.
        QTest::newRow("placeholders") << QList<int>{5, 6} << false;
        QTest::newRow("a final one") << QList<int>{5, 4} << true;
        QTest::newRow("in progress") << QList<int>{1} << true;
    }
    void hasNonAbsence()
    {
        QFETCH(QList<int>, states);
        QFETCH(bool, nonAbsence);
        ACJudgementList list;
        for (int s : states)
            list.append(judgementWith(0, 0, 0, s));
        QCOMPARE(list.hasNonAbsence(), nonAbsence);
    }

    // The reader stops at the null entry and so never reaches b, although b follows it in the
    // list.
    void resultListReaderStopsAtEmptyPointer()
    {
        StartErgebnisList_t a = {}, b = {};
        StartErgebnisList list;
        list.append(&a);
        list.append(nullptr);
        list.append(&b);
        QCOMPARE(list.getFirst(), &a);
        QCOMPARE(list.getNext(), static_cast<StartErgebnisList_t *>(nullptr));
    }
};

QTEST_GUILESS_MAIN(tst_Judgement)
#include "tst_judgement.moc"
