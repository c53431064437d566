/*
 * Tests the conversion between whole Punkte counts in hundredths and their two-decimal text, in
 * both directions. punkteToText turns an int or a double into text whose decimal separator comes
 * from the LumoProps that is live at the call: with no database attached it is a comma, otherwise
 * it is the stored DEZIMALSEPARATION property. textToPunkte reads a QString or a byte string back
 * into hundredths, accepting comma or point, and refuses magnitudes of 1000 or more. Tests that
 * need a stored separator open a LumoDB in the temporary directory and attach it with setDB before
 * any text is made.
 */
#include <QtTest>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "LumoDB.h"
#include "LumoProps.h"
#include "LumoPunkte.h"
#include "LumoTools.h"

class tst_punkte : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Any message box becomes a test failure, so no conversion in these tests may raise one.
        setMessageBoxHandler([](const QString &text, QMessageBox::Icon) { QFAIL(qPrintable(text)); });
    }

    void intToText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // The value counts hundredths: 1234 is twelve whole and 34 hundredths, written "12,34".
        QTest::newRow("plain") << 1234 << "12,34";
        QTest::newRow("hundredths only") << 5 << "0,05";
        QTest::newRow("zero") << 0 << "0,00";
        QTest::newRow("negative") << -150 << "-1,50";
        // Negative values below one keep their sign, and the hundredths are padded to two digits:
        // -1 gives "-0,01", not "-,01" or "0,-1".
        QTest::newRow("-1") << -1 << "-0,01";
        QTest::newRow("-99") << -99 << "-0,99";
        QTest::newRow("-100") << -100 << "-1,00";
        QTest::newRow("-101") << -101 << "-1,01";
        // 99999 is the largest magnitude textToPunkte still accepts, since 1000 whole is refused.
        QTest::newRow("largest accepted") << 99999 << "999,99";
        // The text is cut after eight characters: 12345678 would be "123456,78" and loses its last
        // digit.
        QTest::newRow("cut after eight characters") << 12345678 << "123456,7";
        // INT_MIN written in full is "-21474836,48"; cut to eight characters it becomes
        // "-2147483".
        QTest::newRow("int min cut") << std::numeric_limits<int>::min() << "-2147483";
    }
    void intToText()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        // A LumoProps with no database attached, so the comma is used.
        LumoProps unattached;
        QCOMPARE(QString::fromLatin1(punkteToText(value)), text);
    }

    void doubleToText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 12.34 << "12,34";
        // 1.125 is exactly 112.5 hundredths and the tie goes to the even 112, giving "1,12"; 1.375
        // is 137.5 and goes up to 138.
        QTest::newRow("tie rounds to even down") << 1.125 << "1,12";
        QTest::newRow("tie rounds to even up") << 1.375 << "1,38";
        QTest::newRow("negative below one") << -0.05 << "-0,05";
        QTest::newRow("negative") << -7.5 << "-7,50";
        // NaN reads as zero rather than producing an error or garbage.
        QTest::newRow("not a number") << std::nan("") << "0,00";
        // A huge double is clamped to the int maximum 2147483647, whose text "21474836,47" is then
        // cut to eight characters.
        QTest::newRow("too large") << 1e300 << "21474836";
    }
    void doubleToText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        LumoProps unattached;
        QCOMPARE(QString::fromLatin1(punkteToText(value)), text);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("comma") << "12,34" << 1234;
        QTest::newRow("point") << "12.34" << 1234;
        QTest::newRow("whole") << "7" << 700;
        QTest::newRow("one decimal") << "12.5" << 1250;
        // Digits after the second decimal are dropped, not rounded: 12,345 gives 1234.
        QTest::newRow("third decimal ignored") << "12,345" << 1234;
        QTest::newRow("nothing after comma") << "12," << 1200;
        QTest::newRow("largest") << "999,99" << 99999;
        QTest::newRow("leading blanks") << "  3,5" << 350;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("fraction only") << ",5" << 50;
        // A non-digit in the first decimal place counts as zero while the second decimal is still
        // read, so "12,x5" gives 12 whole and 5 hundredths.
        QTest::newRow("non-digit first decimal") << "12,x5" << 1205;
        QTest::newRow("negative") << "-1,50" << -150;
        QTest::newRow("negative below one") << "-0,05" << -5;
        QTest::newRow("negative one decimal") << "-0,5" << -50;
        QTest::newRow("negative whole") << "-7" << -700;
        QTest::newRow("negative with blanks") << " -12.34" << -1234;
        QTest::newRow("plus sign") << "+2,25" << 225;
        // Only the first 15 bytes are read: "000000000000012" is 12 whole, and the ",34" beyond
        // the limit is lost, giving 1200.
        QTest::newRow("only 15 bytes read") << "000000000000012,34" << 1200;
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(textToPunkte(text), value);
        // The byte-string overload is held to the same result only for texts of at most 15
        // characters.
        if (text.size() <= 15)
            QCOMPARE(textToPunkte(text.toUtf8().constData()), value);
    }

    void nullText()
    {
        // A null pointer and a null QString both read as 0 without a message.
        QCOMPARE(textToPunkte(static_cast<const char *>(nullptr)), 0);
        QCOMPARE(textToPunkte(QString()), 0);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("log");
        // A refused text gives 0 and a debug line naming the text and the whole part as parsed;
        // the 20-digit text shows the whole part saturated at the 64-bit maximum.
        QTest::newRow("1000") << "1000"
                              << "invalid Punkte: 1000 -> 1000";
        QTest::newRow("1000,00") << "1000,00"
                                 << "invalid Punkte: 1000,00 -> 1000";
        QTest::newRow("huge") << "99999999999999999999"
                              << "invalid Punkte: 99999999999999999999 -> 9223372036854775807";
        QTest::newRow("negative 1000") << "-1000"
                                       << "invalid Punkte: -1000 -> -1000";
    }
    void refused()
    {
        QFETCH(QString, text);
        QFETCH(QString, log);
        // ignoreMessage makes the test fail if this exact debug line is not emitted, and it keeps
        // the line out of the output.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
        QCOMPARE(textToPunkte(text.toUtf8().constData()), 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<char>("separator");
        for (char sep : {',', '.'}) {
            // The values cover both ends of the accepted range, zero, and the negative values just
            // below and above whole units, where the sign and padding are easiest to get wrong.
            for (int v : {-99999, -12345, -1000, -101, -100, -99, -50, -10,  -9,    -1,
                          0,      1,      9,     10,   99,   100, 101, 1234, 50000, 99999}) {
                QTest::addRow("%d with %c", v, sep) << v << sep;
            }
        }
    }
    void roundTrip()
    {
        QFETCH(int, value);
        QFETCH(char, separator);
        LumoDB db;
        LumoProps props;
        // The comma is the default, so only the point case needs a database to store the separator
        // in; setDezimalSeparator works only once a database is attached.
        if (separator != ',') {
            QVERIFY(db.open(m_dir.filePath("roundtrip.ldb")));
            props.setDB(&db);
            QVERIFY(LumoProps::setDezimalSeparator(separator));
        }
        // This holds for both separators because textToPunkte accepts comma and point alike.
        QCOMPARE(textToPunkte(punkteToText(value)), value);
    }

    void separatorFromProperties_data()
    {
        QTest::addColumn<bool>("attach");
        // A null QString means no property row is written at all, which differs from the stored
        // empty string.
        QTest::addColumn<QString>("stored"); // null: no row
        QTest::addColumn<QString>("text");
        QTest::newRow("unattached") << false << QString() << "12,34";
        QTest::newRow("no row") << true << QString() << "12,34";
        QTest::newRow("point") << true << "."
                               << "12.34";
        QTest::newRow("comma") << true << ","
                               << "12,34";
        // An empty stored separator and one outside Latin-1 both fall back to the comma.
        QTest::newRow("stored empty") << true << ""
                                      << "12,34";
        QTest::newRow("outside Latin-1") << true << QString::fromUtf8("€") << "12,34";
    }
    void separatorFromProperties()
    {
        QFETCH(bool, attach);
        QFETCH(QString, stored);
        QFETCH(QString, text);
        // Each data row gets its own file named after its tag, so a separator stored by one row
        // can never be read by the next.
        const QString file = m_dir.filePath(QStringLiteral("sep_%1.ldb").arg(QTest::currentDataTag()));
        LumoDB db;
        LumoProps props;
        if (attach) {
            QVERIFY(db.open(file));
            props.setDB(&db);
            if (!stored.isNull())
                QVERIFY(props.setString("DEZIMALSEPARATION", stored));
        }
        QCOMPARE(QString::fromLatin1(punkteToText(1234)), text);
        // The expected text for -5 is built from the row's own: "12.34" becomes "-0.05", so the
        // sign and separator are checked together.
        QCOMPARE(QString::fromLatin1(punkteToText(-5)), QString(text).replace("12", "-0").replace("34", "05"));
    }

    // The separator is asked at every call, so a change shows at once.
    void separatorChangeShowsAtNextText()
    {
        LumoDB db;
        LumoProps props;
        QVERIFY(db.open(m_dir.filePath("change.ldb")));
        props.setDB(&db);
        QCOMPARE(QString::fromLatin1(punkteToText(250)), QStringLiteral("2,50"));
        QVERIFY(LumoProps::setDezimalSeparator('.'));
        QCOMPARE(QString::fromLatin1(punkteToText(250)), QStringLiteral("2.50"));
        // Detaching the database brings the comma back at the next call.
        props.setDB(nullptr);
        QCOMPARE(QString::fromLatin1(punkteToText(250)), QStringLiteral("2,50"));
    }
};

QTEST_GUILESS_MAIN(tst_punkte)
#include "tst_punkte.moc"
