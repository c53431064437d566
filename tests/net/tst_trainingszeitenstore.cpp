// The training-times store: the four areas' schedules, the estimate of the
// sender's clock offset and the question whether a training period runs, all
// on a hand-set clock.

#include "ManualClock.h"
#include "TrainingsZeitenStore.h"

#include <QtTest>

namespace {

// Local "now" of every test: 2023-11-14 22:13:20 UTC.
constexpr time_t Now = 1700000000;

TrainingsData schedule(time_t start, int interval = 600, int count = 3)
{
    TrainingsData d;
    d.start = start;
    d.end = start + 3600;
    d.interval = interval;
    for (int i = 0; i < count; ++i) {
        TrainingsSlot s;
        s.time = start + time_t(i) * interval;
        s.setText(QString("Gruppe %1").arg(QChar('A' + i)));
        d.slotList << s;
    }
    return d;
}

} // namespace

class tst_trainingszeitenstore : public QObject {
    Q_OBJECT

private slots:
    // Senders' clock differences in seconds, fed in order; then the
    // estimate and the remembered samples behind it.
    void clockOffsetEstimate_data()
    {
        QTest::addColumn<QList<int>>("diffs");
        QTest::addColumn<int>("offset");
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<int>("count");

        auto times = [](int n, int diff) { return QVector<int>(n, diff).toList(); };
        QTest::newRow("first schedule 30 s ahead") << times(1, 30) << 30 << qint64(30) << 1;
        QTest::newRow("eleven of 30") << times(11, 30) << 30 << qint64(300) << 10;
        QTest::newRow("ten of 30, then 0") << (times(10, 30) << 0) << 27 << qint64(270) << 10;
        QTest::newRow("ten of 30, then 0 twice") << (times(10, 30) << 0 << 0) << 24 << qint64(243) << 10;
        QTest::newRow("ten of -30, then 0") << (times(10, -30) << 0) << -27 << qint64(-270) << 10;
        // Sum 404: the remainder 4 is below half the count, the mean goes.
        QTest::newRow("remainder below half") << (times(9, 40) << 44 << 0) << 36 << qint64(364) << 10;
        // Sum 405: remainder 5, one more or less than the mean goes, away
        // from the new sample.
        QTest::newRow("half, new sample lower") << (times(9, 40) << 45 << 0) << 36 << qint64(364) << 10;
        QTest::newRow("half, new sample higher") << (times(9, 40) << 45 << 100) << 45 << qint64(466) << 10;
        QTest::newRow("half, new sample at the mean") << (times(9, 40) << 45 << 40) << 40 << qint64(404) << 10;
        QTest::newRow("half, negative, at the mean") << (times(9, -40) << -45 << -40) << -40 << qint64(-404) << 10;
    }
    void clockOffsetEstimate()
    {
        QFETCH(QList<int>, diffs);
        QFETCH(int, offset);
        QFETCH(qint64, sum);
        QFETCH(int, count);
        ManualClock clock(qint64(Now) * 1000);
        TrainingsZeitenStore store(&clock);
        for (int diff : diffs)
            store.setData(Now + diff, 1, schedule(Now));
        QCOMPARE(store.clockOffset(), offset);
        QCOMPARE(store.sampleSum(), sum);
        QCOMPARE(store.sampleCount(), count);
    }

    // Areas 1..4 keep their schedule and say so; any other area only moves
    // the clock estimate. getData hands out the empty schedule for those.
    void schedulePerArea_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<bool>("kept");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("4") << 4 << true;
        QTest::newRow("5") << 5 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void schedulePerArea()
    {
        QFETCH(int, area);
        QFETCH(bool, kept);
        ManualClock clock(qint64(Now) * 1000);
        TrainingsZeitenStore store(&clock);
        QSignalSpy changed(&store, &TrainingsZeitenStore::dataChanged);
        const TrainingsData d = schedule(Now + 100);

        store.setData(Now + 12, area, d);

        QCOMPARE(store.clockOffset(), 12);
        QCOMPARE(changed.count(), kept ? 1 : 0);
        if (kept) {
            QCOMPARE(changed.at(0).at(0).toInt(), area);
            QVERIFY(changed.at(0).at(1).value<TrainingsData>() == d);
        }
        QVERIFY(*store.getData(area) == (kept ? d : TrainingsZeitenStore::emptySchedule()));
        for (int other = 1; other <= 4; ++other)
            if (other != area)
                QVERIFY(store.getData(other)->isEmpty());
        QCOMPARE(store.getData(area)->slotList.value(2).textString(), kept ? QString("Gruppe C") : QString());
    }

    // Clearing empties areas and says so, but is no clock sample: nobody
    // sent a time.
    void clearIsNoClockSample()
    {
        ManualClock clock(qint64(Now) * 1000);
        TrainingsZeitenStore store(&clock);
        for (int area = 1; area <= 4; ++area)
            store.setData(Now + 30, area, schedule(Now + area));
        QSignalSpy changed(&store, &TrainingsZeitenStore::dataChanged);

        store.clear(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QVERIFY(changed.at(0).at(1).value<TrainingsData>().isEmpty());
        QVERIFY(store.getData(2)->isEmpty());
        QCOMPARE(store.getData(3)->start, Now + 3);

        store.clear(5);
        QCOMPARE(changed.count(), 1);

        store.clear();
        QCOMPARE(changed.count(), 5);
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(changed.at(i).at(0).toInt(), i);
            QVERIFY(store.getData(i)->isEmpty());
        }

        QCOMPARE(store.clockOffset(), 30);
        QCOMPARE(store.sampleCount(), 4);
        QCOMPARE(store.sampleSum(), qint64(120));
    }

    // Nothing downstream may divide by a sender's interval of 0 or less: it
    // is kept as "no interval" (0), in the record and in the signal.
    void intervalZeroOrLessIsNoInterval_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("kept");
        QTest::newRow("600") << 600 << 600;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-600") << -600 << 0;
        QTest::newRow("u32 above int range") << int(0x80000010u) << 0;
    }
    void intervalZeroOrLessIsNoInterval()
    {
        QFETCH(int, sent);
        QFETCH(int, kept);
        ManualClock clock(qint64(Now) * 1000);
        TrainingsZeitenStore store(&clock);
        QSignalSpy changed(&store, &TrainingsZeitenStore::dataChanged);
        store.setData(Now, 3, schedule(Now, sent, 1));
        QCOMPARE(store.getData(3)->interval, kept);
        QCOMPARE(changed.at(0).at(1).value<TrainingsData>().interval, kept);
    }

    // Local time and offset in seconds from the period's start (10:00 to
    // 11:00 in the sender's time).
    void trainingTime_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("local");
        QTest::addColumn<bool>("running");
        QTest::newRow("09:57:59") << 0 << -121 << false;
        QTest::newRow("09:58:00") << 0 << -120 << true;
        QTest::newRow("10:30:00") << 0 << 1800 << true;
        QTest::newRow("11:00:00") << 0 << 3600 << true;
        QTest::newRow("11:00:01") << 0 << 3601 << false;
        QTest::newRow("sender 30 s ahead, local 09:57:30") << 30 << -150 << true;
        QTest::newRow("sender 30 s ahead, local 09:57:29") << 30 << -151 << false;
        QTest::newRow("sender 30 s ahead, local 10:59:31") << 30 << 3571 << false;
        QTest::newRow("sender 30 s behind, local 11:00:30") << -30 << 3630 << true;
    }
    void trainingTime()
    {
        QFETCH(int, offset);
        QFETCH(int, local);
        QFETCH(bool, running);
        const time_t start = QDateTime(QDate(2024, 3, 9), QTime(10, 0)).toSecsSinceEpoch();
        ManualClock clock(qint64(start) * 1000);
        TrainingsZeitenStore store(&clock);
        store.setData(start + offset, 2, schedule(start));
        QCOMPARE(store.clockOffset(), offset);
        QVERIFY(!store.isTrainingTime(1)); // nothing scheduled
        clock.advance(local);
        QCOMPARE(store.isTrainingTime(2), running);
        QVERIFY(!store.isTrainingTime(0));
        QVERIFY(!store.isTrainingTime(5));
    }

    // Slot texts are NUL-terminated UTF-8 of at most 63 bytes.
    void slotTextIsCutAtACharacter()
    {
        TrainingsSlot s;
        const QString text = QString(62, 'x') + QString::fromUtf8("ü!"); // 65 bytes
        s.setText(text);
        QCOMPARE(s.textString(), QString(62, 'x'));
        QCOMPARE(s.text[63], '\0');
        std::fill(std::begin(s.text), std::end(s.text), 'y'); // no NUL at all
        QCOMPARE(s.textString(), QString(64, 'y'));
    }
};

QTEST_GUILESS_MAIN(tst_trainingszeitenstore)
#include "tst_trainingszeitenstore.moc"
