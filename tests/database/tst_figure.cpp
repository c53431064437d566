/*
 * Checks the figure codes and the lists that hold them. Figure decides whether a text is a code
 * and yields its discipline and number. FigureList holds 30 positions that all share one
 * discipline, and it computes a checksum over its codes. Each table slot ending in _data feeds the
 * slot of the same name, which reads one row per run with QFETCH.
 */
#include <QtTest>

#include "Figure.h"

class tst_figure : public QObject {
    Q_OBJECT
private slots:
    void pattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // By these rows a code is four digits, the first being the discipline, then one lower-case
        // letter, or two letters of which the second is 'a'. Disciplines 3 and 8 are refused.
        QTest::newRow("1001a") << "1001a" << true;
        QTest::newRow("7999z") << "7999z" << true;
        QTest::newRow("1234aa") << "1234aa" << true;
        QTest::newRow("2345ba") << "2345ba" << true;
        QTest::newRow("discipline 3") << "3001a" << false;
        QTest::newRow("discipline 8") << "8001a" << false;
        QTest::newRow("upper case") << "1001A" << false;
        QTest::newRow("three digits") << "100a" << false;
        QTest::newRow("no letter") << "1001" << false;
        QTest::newRow("sixth not a") << "1001ab" << false;
        QTest::newRow("seven characters") << "1001aaa" << false;
        QTest::newRow("leading blank") << " 1001a" << false;
        QTest::newRow("trailing blank") << "1001a " << false;
        QTest::newRow("empty") << "" << false;
        // The text is matched literally, so pattern syntax inside it counts as characters and
        // makes the code invalid.
        QTest::newRow("braces taken literally") << "1001a{,1}" << false;
    }
    void pattern()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Figure::isFigureCode(text), valid);
        Figure f(text);
        QCOMPARE(f.isValid(), valid);
        // An invalid text leaves no code behind: toString() gives an empty string, not the text it
        // was given.
        QCOMPARE(f.toString(), valid ? text : QString());
    }

    void assignmentOfBadTextRemovesCode()
    {
        Figure f(QStringLiteral("1205c"));
        QVERIFY(f == QStringLiteral("1205c"));
        // Assigning a malformed text clears the code that was held before, so disci() and number()
        // both fall back to 0.
        f = QStringLiteral("1205C");
        QVERIFY(!f.isValid());
        QCOMPARE(f.disci(), 0);
        QCOMPARE(f.number(), 0);
    }

    void disciAndNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("disci");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("plainDisci");
        QTest::newRow("1234b") << "1234b" << 1 << 1234 << 1;
        QTest::newRow("7999z") << "7999z" << 7 << 7999 << 7;
        QTest::newRow("5001aa") << "5001aa" << 5 << 5001 << 5;
        QTest::newRow("invalid 3") << "3001a" << 0 << 0 << 0;
        // figureDiszi() reads the discipline from plain text that is no code ("4x" gives 4), yet
        // gives 0 for "3001a", whose discipline is refused.
        QTest::newRow("plain text 4") << "4x" << 0 << 0 << 4;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
    }
    void disciAndNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, disci);
        QFETCH(int, number);
        QFETCH(int, plainDisci);
        const Figure f(text);
        QCOMPARE(f.disci(), disci);
        QCOMPARE(f.number(), number);
        QCOMPARE(figureDiszi(text), plainDisci);
    }

    void listKeepsOneDiscipline()
    {
        FigureList l;
        QVERIFY(l.isEmpty());
        // size() is the fixed count of positions (30), even while the list is empty.
        QCOMPARE(l.size(), 30);
        QVERIFY(l.setFigure(0, QStringLiteral("1001a")));
        QCOMPARE(l.disci(), 1);
        QVERIFY(l.setFigure(5, QStringLiteral("1005c")));
        // A code of another discipline is refused, and the position it was meant for is cleared:
        // the 1005c held there is gone.
        QVERIFY(!l.setFigure(5, QStringLiteral("2001a")));
        QVERIFY(!l.figure(5).isValid());
        QCOMPARE(l.disci(), 1);
        // A malformed code clears the position of a list with a discipline.
        QVERIFY(l.setFigure(6, QStringLiteral("1006d")));
        QVERIFY(!l.setFigure(6, QStringLiteral("1006D")));
        QVERIFY(!l.figure(6).isValid());
    }

    void clearingOnlyCodeResetsDiscipline()
    {
        FigureList l;
        QVERIFY(l.setFigure(3, QStringLiteral("2003a")));
        QCOMPARE(l.disci(), 2);
        // Clearing a position with an empty Figure returns false but still clears it. Removing the
        // last code drops the discipline to 0, so a list can then take codes of any discipline.
        QVERIFY(!l.setFigure(3, Figure()));
        QVERIFY(!l.figure(3).isValid());
        QCOMPARE(l.disci(), 0);
        QVERIFY(l.isEmpty());
        QVERIFY(l.setFigure(0, QStringLiteral("7001a")));
        QCOMPARE(l.disci(), 7);
        // With no discipline an empty or bad text is accepted.
        l.clear();
        QVERIFY(l.setFigure(1, QStringLiteral("nonsense")));
    }

    void disciplineFollowsFirstCode()
    {
        FigureList l;
        QVERIFY(l.setFigure(10, QStringLiteral("4010a")));
        QVERIFY(l.setFigure(2, QStringLiteral("4002a")));
        // The discipline stays while any code remains (here 4002a at position 2), even when the
        // first code set is removed.
        QVERIFY(!l.setFigure(10, Figure()));
        QCOMPARE(l.disci(), 4);
    }

    void outOfRange()
    {
        FigureList l;
        QVERIFY(l.setFigure(0, QStringLiteral("1001a")));
        // Valid positions are 0 to 29. Both 30 and -1 are refused, and the code at position 0 is
        // left as it was.
        QVERIFY(!l.setFigure(30, QStringLiteral("1002a")));
        QVERIFY(!l.setFigure(-1, QStringLiteral("1002a")));
        // The debug line must appear: ignoreMessage fails the test if it does not.
        QTest::ignoreMessage(QtDebugMsg, "return Null figure");
        QVERIFY(!l.figure(30).isValid());
        QTest::ignoreMessage(QtDebugMsg, "return Null figure");
        QVERIFY(!l.figure(-1).isValid());
        QCOMPARE(l.figure(0).toString(), QStringLiteral("1001a"));
    }

    void checksum_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<quint32>("sum");
        QTest::newRow("empty") << QStringList() << 0u;
        QTest::newRow("1001a") << QStringList{"1001a"} << 0x9B00A918u;
        // Reversing the two codes changes the sum, so their order counts.
        QTest::newRow("1001a 1002b") << QStringList{"1001a", "1002b"} << 0xD97A7D25u;
        QTest::newRow("1002b 1001a") << QStringList{"1002b", "1001a"} << 0x799EFE57u;
        QTest::newRow("1999aa") << QStringList{"1999aa"} << 0x5F26516Fu;
    }
    void checksum()
    {
        QFETCH(QStringList, codes);
        QFETCH(quint32, sum);
        FigureList l;
        for (int i = 0; i < codes.size(); ++i)
            QVERIFY(l.setFigure(i, codes.at(i)));
        // Comparing the sums as upper-case hex text makes a failure print readable digits.
        QCOMPARE(QString::number(l.pruefsumme(), 16).toUpper(), QString::number(sum, 16).toUpper());
    }

    // Sheets and lists show the checksum as exactly eight upper-case hex
    // digits, zeros in front included.
    void checksumText_data()
    {
        QTest::addColumn<quint32>("sum");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "00000000";
        QTest::newRow("one digit") << 0xAu << "0000000A";
        QTest::newRow("leading zero") << 0x0ABCDEF0u << "0ABCDEF0";
        QTest::newRow("all eight") << 0x9B00A918u << "9B00A918";
        QTest::newRow("top bit") << 0x80000001u << "80000001";
        QTest::newRow("largest") << 0xFFFFFFFFu << "FFFFFFFF";
    }
    void checksumText()
    {
        QFETCH(quint32, sum);
        QFETCH(QString, text);
        QCOMPARE(pruefsummeText(sum), text);
    }

    void checksumIgnoresGapsAndDisciplineDigit()
    {
        FigureList a, b, c;
        QVERIFY(a.setFigure(0, QStringLiteral("1001a")));
        QVERIFY(a.setFigure(1, QStringLiteral("1002b")));
        QVERIFY(b.setFigure(4, QStringLiteral("1001a")));
        QVERIFY(b.setFigure(29, QStringLiteral("1002b")));
        // Neither gaps nor positions count for the sum or for ==, since a and b hold the same
        // codes in the same order.
        QCOMPARE(a.pruefsumme(), b.pruefsumme());
        QVERIFY(a == b);
        // Single figures still compare by their own code: position 0 holds 1001a in a but is empty
        // in b.
        QVERIFY(a.figure(0) != b.figure(0));

        QVERIFY(c.setFigure(0, QStringLiteral("2001a")));
        QVERIFY(c.setFigure(1, QStringLiteral("2002b")));
        // The discipline digit is left out of the sum, yet == tells the lists apart by discipline.
        QCOMPARE(c.pruefsumme(), a.pruefsumme());
        QVERIFY(!(c == a)); // other discipline

        FigureList d;
        QVERIFY(d.setFigure(0, QStringLiteral("1002b")));
        QVERIFY(d.setFigure(1, QStringLiteral("1001a")));
        QVERIFY(d != a);
    }
};

// The tests run with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_figure)
#include "tst_figure.moc"
