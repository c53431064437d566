/*
 * Tests the free helpers in LumoTools and the ownership rules of LumoPtrList and WertungList,
 * mostly table-driven, with each _data function supplying rows to the test slot of the same name.
 * They cover packing category codes, character and text conversions, reading fixed-size C string
 * fields that may hold UTF-8 cut inside a character or Latin-1, compressed base64 blobs with a
 * size cap, fuzzy name matching, date parsing and storage as seconds, file copying and message box
 * routing. Counted's static counter is shared by the ownership tests, which run in order, so
 * wertungListFreesOwnedRecords relies on the earlier test leaving it at zero.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "LumoPtrList.h"
#include "LumoTools.h"
#include "WertungList.h"

#include <climits>
#include <cstring>

namespace {

// Counts live objects through a static counter, so a test can see whether a container deleted what
// it owned.
struct Counted {
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns a marker instead of empty bytes when the file cannot be opened, so a missing file
    // never compares equal to expected empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The judgement record belongs to the results library; a stand-in is enough
// to prove that a WertungList frees what it owns.
struct Wertung_t {
    // Each record carries a Counted, so deleting a record lowers Counted::alive.
    Counted counted;
};

class tst_LumoTools : public QObject {
    Q_OBJECT
private slots:
    void categorySplit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("ak");
        QTest::addColumn<bool>("valid");
        // The rows fit code = diszi * 24 + gender * 8 + ak: 43 = 24 + 16 + 3. A diszi above 7, as
        // in 200 = 8 * 24 + 8, yields diszi 0 with gender 1 and ak 0.
        QTest::newRow("1er w ak3") << 43 << 1 << 2 << 3 << true;
        QTest::newRow("no age class") << 40 << 1 << 2 << 0 << false;
        QTest::newRow("beyond 7") << 200 << 0 << 1 << 0 << false;
        QTest::newRow("lowest") << 33 << 1 << 1 << 1 << true;
        QTest::newRow("highest") << 191 << 7 << 2 << 7 << true;
        QTest::newRow("gender 0") << 25 << 1 << 0 << 1 << false;
        QTest::newRow("diszi 2 no gender") << 49 << 2 << 0 << 1 << false;
    }
    void categorySplit()
    {
        QFETCH(int, code);
        QFETCH(int, diszi);
        QFETCH(int, gender);
        QFETCH(int, ak);
        QFETCH(bool, valid);
        // Starting the outputs at -9 shows that the split writes all three, even for invalid
        // codes.
        int d = -9, g = -9, a = -9;
        QCOMPARE(splitCategory(&d, &g, &a, code), valid);
        QCOMPARE(d, diszi);
        QCOMPARE(g, gender);
        QCOMPARE(a, ak);
        // Only valid codes must pack back into the same number.
        if (valid)
            QCOMPARE(categoryCode(d, g, a), code);
    }

    void charCodes()
    {
        // Numbers out of range map to '0' and unknown characters to 0; genderFromChar ignores
        // case, and genderToChar gives '?' above 2.
        QCOMPARE(disziToChar(7), '7');
        QCOMPARE(disziToChar(8), '0');
        QCOMPARE(akToChar(0), '0');
        QCOMPARE(disziFromChar('3'), 3);
        QCOMPARE(akFromChar('8'), 0);
        QCOMPARE(disziFromString(QStringLiteral("5")), 5);
        // Trailing characters make the text invalid, so "5a" gives 0.
        QCOMPARE(disziFromString(QStringLiteral("5a")), 0);
        QCOMPARE(akFromString(QStringLiteral("0")), 0);
        QCOMPARE(genderToChar(1), 'm');
        QCOMPARE(genderToChar(2), 'w');
        QCOMPARE(genderToChar(3), '?');
        QCOMPARE(genderFromChar('W'), 2);
        QCOMPARE(genderFromChar('f'), 0);
        // The first character is read as the discipline, so the 8 in "8001" is out of range and
        // gives 0.
        QCOMPARE(uebungDiszi("5123"), 5);
        QCOMPARE(uebungDiszi(QStringLiteral("8001")), 0);
        QCOMPARE(uebungDiszi("x"), 0);
    }

    void genderFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gender");
        // Leading blanks are skipped and case is ignored; unknown or empty text gives 0.
        QTest::newRow("blanks Frau") << "   Frau" << 2;
        QTest::newRow("Mann") << "Mann" << 1;
        QTest::newRow("weiblich") << "WEIBLICH" << 2;
        QTest::newRow("x") << "x" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void genderFromString()
    {
        QFETCH(QString, text);
        QFETCH(int, gender);
        QCOMPARE(::genderFromString(text), gender);
    }

    void secondsToText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("125") << 125 << "2:05";
        QTest::newRow("59") << 59 << "0:59";
        // Zero and negative seconds give empty text rather than "0:00".
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("negative") << -3 << "";
        // INT_MAX is 2147483647 seconds: 35791394 minutes (2147483640 s) and 7 seconds, so minutes
        // are never folded into hours.
        QTest::newRow("largest") << INT_MAX << "35791394:07";
    }
    void secondsToText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(QString::fromLatin1(::secondsToText(seconds)), text);
    }

    void fromCString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("len");
        QTest::addColumn<QString>("text");
        const QString mueller = QStringLiteral("M\u00fcller");
        // Both byte forms of the same name decode to it: bytes that are not valid UTF-8 fall back
        // to Latin-1.
        QTest::newRow("latin-1") << mueller.toLatin1() << -1 << mueller;
        QTest::newRow("utf-8") << mueller.toUtf8() << -1 << mueller;
        // A length stops the read even without a NUL, and a NUL stops it before the length.
        QTest::newRow("len stops") << QByteArray("Meier") << 3 << "Mei";
        QTest::newRow("nul stops") << QByteArray("Ab\0cd", 5) << 5 << "Ab";
        // A length is a field: filled without a NUL, the text may have been
        // cut there inside a character, which goes; the rest stays UTF-8.
        QTest::newRow("cut utf-8") << mueller.toUtf8() << 2 << "M";
        // Two bicycles are 8 bytes; 7 leave the second one byte short, so only the first is kept.
        QTest::newRow("cut after 3 of 4 bytes, no NUL")
            << QString::fromUtf8("🚲🚲").toUtf8() << 7 << QString::fromUtf8("🚲");
        // ASCII and a byte that starts a character at the end of a full
        // field: that is how a cut looks, so it is read as one.
        QTest::newRow("full field, ASCII and a lead byte") << QByteArray("lllllll\xe9") << 8 << "lllllll";
        // Without a field nothing was cut: the bytes are no UTF-8.
        QTest::newRow("utf-8 lead byte at the NUL") << mueller.toUtf8().left(2) << -1 << QString::fromLatin1("M\xc3");
    }

    // A sender cuts the UTF-8 bytes of a name to its field (size - 1 bytes
    // and a NUL); the cut may fall inside a character of two, three or four
    // bytes. Latin-1 from an older sender stays Latin-1.
    void fromCStringCutField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        const QString greek = QString::fromUtf8("Ζωή Παπαδοπούλου"); // 2-byte characters
        const QString euros = QString::fromUtf8("€€€€€");            // 3-byte characters
        const QString bikes = QString::fromUtf8("🚲🚲🚲");              // 4-byte characters
        // Field sizes that cut after 1 of 2, 1 and 2 of 3, 1, 2 and 3 of 4 bytes.
        QTest::newRow("2-byte, one byte left") << greek << 9 << QString::fromUtf8("Ζωή ");
        // € is 3 bytes: 7 bytes hold two of them and one byte of a third, 8 bytes two and two
        // bytes of a third.
        QTest::newRow("3-byte, one byte left") << euros << 8 << QString::fromUtf8("€€");
        QTest::newRow("3-byte, two bytes left") << euros << 9 << QString::fromUtf8("€€");
        QTest::newRow("4-byte, one byte left") << bikes << 6 << QString::fromUtf8("🚲");
        QTest::newRow("4-byte, two bytes left") << bikes << 7 << QString::fromUtf8("🚲");
        QTest::newRow("4-byte, three bytes left") << bikes << 8 << QString::fromUtf8("🚲");
        // 6 bytes hold exactly two € and nothing is dropped.
        QTest::newRow("cut on a boundary") << euros << 7 << QString::fromUtf8("€€");
        // A field larger than the name is padded with NULs, so the whole name comes back.
        QTest::newRow("whole") << greek << 64 << greek;
    }
    void fromCStringCutField()
    {
        QFETCH(QString, name);
        QFETCH(int, field);
        QFETCH(QString, text);
        // The field as the sender fills it: the first size - 1 bytes of the
        // text, then NUL.
        QByteArray bytes = name.toUtf8().left(field - 1);
        // Pads with NULs to exactly field bytes, so the last byte is always NUL and a short name
        // leaves a longer run of NULs.
        bytes.append(QByteArray(field - bytes.size(), '\0'));
        QString dst;
        QCOMPARE(::fromCString(dst, bytes.constData(), field), text);
    }

    void fromCStringLatin1_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("len");
        QTest::addColumn<QString>("text");
        const QString weiss = QString::fromUtf8("Weiß");
        // Weiß ends in a byte that would start a UTF-8 character, but 4 bytes are far from filling
        // a 32-byte field, so nothing was cut and the text stays Latin-1.
        QTest::newRow("ends in ß, field not full") << weiss.toLatin1() << 32 << weiss;
        // Read up to the NUL there is no field that could have been cut, so é stays Latin-1.
        QTest::newRow("ends in é, up to the NUL")
            << QString::fromUtf8("Café").toLatin1() << -1 << QString::fromUtf8("Café");
        // A full field: the incomplete-looking end is not enough, the rest
        // is no UTF-8 either, so the whole field is Latin-1.
        const QString full = QString::fromUtf8("Müllerß");
        // The ü in the middle is not valid UTF-8, which rules out reading the end as a cut.
        QTest::newRow("full field, Latin-1 throughout") << full.toLatin1() << full.size() << full;
        // The same holds with the NUL in the last byte of the field.
        QTest::newRow("full field with NUL, Latin-1 throughout")
            << full.toLatin1() + QByteArray(1, '\0') << full.size() + 1 << full;
    }
    void fromCStringLatin1()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, len);
        QFETCH(QString, text);
        QString dst;
        QCOMPARE(::fromCString(dst, bytes.constData(), len), text);
    }
    // The rule fromCString shares with the LAN decoders' copies between
    // fields of different sizes: how much of a text reads as UTF-8.
    void utf8TextLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("mayBeCut");
        QTest::addColumn<int>("length");
        const QByteArray kuer = QStringLiteral("K\u00fcr").toUtf8(); // 4 bytes
        // Gives the number of leading bytes to decode as UTF-8, or -1 when the bytes are not
        // UTF-8; ASCII and empty input count as UTF-8.
        QTest::newRow("ASCII") << QByteArray("Meier") << true << 5;
        QTest::newRow("empty") << QByteArray() << true << 0;
        QTest::newRow("UTF-8 whole") << kuer << true << 4;
        // With mayBeCut an incomplete last character is left out of the length, so each of these
        // rows keeps just the 4 bytes of Kür.
        QTest::newRow("cut after 1 of 2 bytes") << kuer + "\xc3" << true << 4;
        QTest::newRow("cut after 2 of 3 bytes") << kuer + "\xe2\x82" << true << 4;
        QTest::newRow("cut after 3 of 4 bytes") << kuer + "\xf0\x9f\x9a" << true << 4;
        // Without mayBeCut the same ending makes the whole text count as not UTF-8.
        QTest::newRow("incomplete end, not cut") << kuer + "\xc3" << false << -1;
        // An earlier byte that is invalid as UTF-8 outweighs an end that looks cut.
        QTest::newRow("Latin-1 before the incomplete end") << QByteArray("K\xfcr\xc3") << true << -1;
        QTest::newRow("Latin-1 without UTF-8 look") << QByteArray("K\xfcr") << true << -1;
        // A lead byte followed by a byte that cannot continue it gives -1, even though the end is
        // whole.
        QTest::newRow("invalid inside, whole end") << QByteArray("a\xc3(b") << true << -1;
    }
    void utf8TextLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, mayBeCut);
        QFETCH(int, length);
        QCOMPARE(::utf8TextLength(bytes.constData(), bytes.size(), mayBeCut), length);
    }

    void fromCString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, len);
        QFETCH(QString, text);
        // dst starts non-empty to show that fromCString replaces it and returns the same text.
        QString dst = QStringLiteral("old");
        QCOMPARE(::fromCString(dst, bytes.constData(), len), text);
        QCOMPARE(dst, text);
        // A null pointer gives an empty result.
        QVERIFY(::fromCString(dst, nullptr, -1).isEmpty());
    }

    void toCString()
    {
        char buf[16];
        std::memset(buf, 'x', sizeof buf);
        // 20 characters in 16 bytes keep 15 and a terminating NUL, and the buffer itself is
        // returned.
        QCOMPARE(::toCString(buf, QStringLiteral("abcdefghijklmnopqrst"), 16), buf);
        QCOMPARE(QByteArray(buf), QByteArray("abcdefghijklmno"));
        // A null buffer is passed back as null.
        QCOMPARE(::toCString(nullptr, QStringLiteral("abc"), 16), static_cast<char *>(nullptr));
        // UTF-8 bytes; a cut in a character read without its field's length
        // cannot be told from Latin-1.
        char small[3];
        ::toCString(small, QStringLiteral("\u00fc\u00fc"), 3);
        // üü is 4 UTF-8 bytes; 3 bytes leave room for 2, exactly one ü.
        QCOMPARE(QByteArray(small), QStringLiteral("\u00fc").toUtf8());
        char tiny[2];
        ::toCString(tiny, QStringLiteral("\u00fc"), 2);
        QString back;
        // A 2-byte buffer keeps only the first byte of ü; read back with no length, that byte
        // becomes a single Latin-1 character.
        QCOMPARE(::fromCString(back, tiny), QString::fromLatin1("\xc3"));
    }

    void textToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "640925" << 640925;
        // Reads the leading number: blanks are skipped, trailing text is ignored, no digits give
        // 0, and values beyond int saturate at INT_MAX.
        QTest::newRow("blanks and rest") << "  42abc" << 42;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("none") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("huge") << "99999999999999" << INT_MAX;
    }
    void textToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(::textToInt(text), value);
    }

    void sqlSafe()
    {
        // Double quote, semicolon, ampersand and backslash become apostrophe, comma, plus and
        // slash; apostrophes, the comment marker and ü pass unchanged.
        const QString in = QStringLiteral("a\"b;c&d\\e 'f' -- \u00fc");
        const QString out = QStringLiteral("a'b,c+d/e 'f' -- \u00fc");
        QCOMPARE(::sqlSafe(in), out);
        // The const char* and char* overloads give the same mapping, and a null char* comes back
        // as null.
        QCOMPARE(::sqlSafe(in.toUtf8().constData()), out);
        QByteArray raw = in.toUtf8();
        QCOMPARE(QByteArray(::sqlSafe(raw.data())), out.toUtf8());
        QCOMPARE(::sqlSafe(static_cast<char *>(nullptr)), static_cast<char *>(nullptr));
    }

    void blobs()
    {
        // 7 and 256 share no factor, so i * 7 cut to a byte runs through every byte value.
        QByteArray picture(5000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        const QString text = packBlob(picture);
        // A blob is the base64 text of the qCompress output.
        QCOMPARE(text, QString::fromLatin1(qCompress(picture).toBase64()));
        QCOMPARE(unpackBlob(text), picture);
        // Empty text and text that is no packed blob both give empty bytes.
        QVERIFY(unpackBlob(QString()).isEmpty());
        QVERIFY(unpackBlob(QStringLiteral("!!")).isEmpty());
    }

    void blobWithHugeSizeHeaderIsRefused()
    {
        // A size header of 2 GB in front of a tiny stream must not be trusted.
        QByteArray packed = qCompress(QByteArray("abc"));
        // qCompress puts the uncompressed size in front as 4 big-endian bytes; these four
        // overwrite that header.
        packed[0] = char(0x7f);
        packed[1] = char(0xff);
        packed[2] = char(0xff);
        packed[3] = char(0xff);
        QVERIFY(unpackBlob(QString::fromLatin1(packed.toBase64())).isEmpty());
        // Just below the cap is still fine.
        const QByteArray big(maxBlobSize, 'a');
        // A blob of exactly maxBlobSize bytes still round-trips.
        QCOMPARE(unpackBlob(packBlob(big)).size(), maxBlobSize);
    }

    // The stream must end within the size its header announces, so a small
    // header cannot get round the cap.
    void blobStreamBoundByHeader_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray content(100000, 'z');
        QByteArray understated = qCompress(content);
        // A header of 10 in front of a stream that inflates to 100000 bytes: decoding must give
        // nothing rather than the full content.
        qToBigEndian<quint32>(10, understated.data());
        QTest::newRow("small header, long stream") << understated << QByteArray();
        QByteArray overstated = qCompress(QByteArray("abc"));
        // A header of 100 in front of 3 bytes: the header is an upper bound, not an exact size, so
        // abc comes back.
        qToBigEndian<quint32>(100, overstated.data());
        QTest::newRow("header beyond the content") << overstated << QByteArray("abc");
        QByteArray damaged = qCompress(QByteArray("Kunstradsport in der Halle"));
        // Flipping bits in the last byte damages the stream, which must give empty bytes.
        damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 0x55);
        QTest::newRow("damaged stream") << damaged << QByteArray();
        // Compressed empty input unpacks to empty bytes.
        QTest::newRow("no bytes") << qCompress(QByteArray()) << QByteArray();
        QTest::newRow("exact") << qCompress(content) << content;
    }
    void blobStreamBoundByHeader()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QByteArray, bytes);
        QCOMPARE(unpackBlob(QString::fromLatin1(packed.toBase64())), bytes);
    }

    void addSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        // ".png" is appended unless the name already ends in ".png" in any case or is the suffix
        // itself; "xpng" has no dot, so it still gets one. The result is also written back into
        // name.
        QTest::newRow("upper case") << "Bild.PNG"
                                    << "Bild.PNG";
        QTest::newRow("none") << "Bild"
                              << "Bild.png";
        QTest::newRow("other last") << "Bild.png.bak"
                                    << "Bild.png.bak.png";
        QTest::newRow("equals suffix") << "PNG"
                                       << "PNG";
        QTest::newRow("suffix inside") << "xpng"
                                       << "xpng.png";
    }
    void addSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(::addSuffix(name, QStringLiteral("png")), result);
        QCOMPARE(name, result);
    }

    void isSimilar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("similar");
        QTest::newRow("Meier Meyer") << "Meier"
                                     << "Meyer" << 3 << 400.0 / 7 << false;
        // Repeated grams are counted again, so aaaa against aa scores 500/3, above 100.
        QTest::newRow("repeats count") << "aaaa"
                                       << "aa" << 2 << 500.0 / 3 << true;
        // Two empty texts score 100, an empty other scores 0, case and extra blanks are ignored,
        // and n of 0 scores 0.
        QTest::newRow("both empty") << ""
                                    << "" << 3 << 100.0 << true;
        QTest::newRow("other empty") << "a"
                                     << "" << 3 << 0.0 << false;
        QTest::newRow("case and blanks") << " MAIER  Anna"
                                         << "maier anna" << 3 << 100.0 << true;
        QTest::newRow("n zero") << "a"
                                << "a" << 0 << 0.0 << false;
    }
    void isSimilar()
    {
        QFETCH(QString, text);
        QFETCH(QString, other);
        QFETCH(int, n);
        QFETCH(double, percent);
        QFETCH(bool, similar);
        double p = -1;
        QCOMPARE(::isSimilar(text, other, n, Qt::CaseInsensitive, &p, 75.0), similar);
        // The percentage is written even when the result is false; it is a fraction, so it is
        // compared with a tolerance.
        QVERIFY2(qAbs(p - percent) < 1e-9, qPrintable(QString::number(p)));
    }

    void bestMatch()
    {
        const QStringList list = {QStringLiteral("Deutschland"), QStringLiteral("Daenemark"),
                                  QStringLiteral("deutschland"), QStringLiteral("Schweiz")};
        double p = 0;
        // On entry *p is the bar a match must beat, and on return it holds the best score; index 0
        // is the exact match, found before the lower-case copy at 2.
        QCOMPARE(::bestMatch(list, QStringLiteral("Deutschland"), &p), 0); // first of equals
        QCOMPARE(p, 100.0);
        p = 100.0;
        // With the bar at 100 even an exact match does not beat it, so the result is -1 and p is
        // reset to 0.
        QCOMPARE(::bestMatch(list, QStringLiteral("Deutschland"), &p), -1); // must beat the bar
        QCOMPARE(p, 0.0);
        // p may be left out; an empty list gives -1.
        QCOMPARE(::bestMatch(QStringList(), QStringLiteral("x")), -1);
    }

    void parseDate_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDate>("date");
        const QDate d(2021, 12, 31);
        // Day.month.year, ISO, slashes and an eight-digit number all give the same date; a missing
        // year, an impossible day or words give an invalid date.
        QTest::newRow("points") << QByteArray("31.12.2021") << d;
        QTest::newRow("iso") << QByteArray("2021-12-31") << d;
        QTest::newRow("slashes") << QByteArray("31/12/2021") << d;
        QTest::newRow("integer") << QByteArray("20211231") << d;
        QTest::newRow("no year") << QByteArray("12.2021") << QDate();
        QTest::newRow("invalid day") << QByteArray("31.02.2021") << QDate();
        QTest::newRow("text") << QByteArray("gestern") << QDate();
    }
    void parseDate()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDate, date);
        QCOMPARE(::parseDate(text.constData()), date);
    }

    void databaseDates()
    {
        QCOMPARE(::parseDate(nullptr), QDate());
        // 129600 is one day and twelve hours: 86400 + 43200.
        QCOMPARE(dateToTime(QDate(1970, 1, 2)), qint64(129600));
        QCOMPARE(timeToDate(129600), QDate(1970, 1, 2));
        // Noon of the day: the first of January 1970 is "no date".
        QCOMPARE(dateToTime(QDate(1970, 1, 1)), qint64(0));
        QVERIFY(timeToDate(0).isNull());
        QCOMPARE(dateToTime(QDate()), qint64(0));
        const QDate birthday(1961, 3, 4);
        // Dates before 1970 give negative values and still round-trip, as does a leap day.
        QVERIFY(dateToTime(birthday) < 0);
        QCOMPARE(timeToDate(dateToTime(birthday)), birthday);
        const QDate later(2024, 2, 29);
        QCOMPARE(timeToDate(dateToTime(later)), later);
        // dateTextToTime parses the text and converts the date; an impossible date gives 0.
        QCOMPARE(dateTextToTime("02.01.1970"), qint64(129600));
        QCOMPARE(dateTextToTime(QStringLiteral("2024-02-29")), dateToTime(later));
        QCOMPARE(dateTextToTime("31.02.2021"), qint64(0));
    }

    void messageBoxGoesToHandler()
    {
        QString seen;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // setMessageBoxHandler returns the previous handler, which is put back before the checks:
        // the lambda captures locals by reference, and a failing QCOMPARE returns early.
        const MessageBoxHandler old = setMessageBoxHandler([&](const QString &text, QMessageBox::Icon icon) {
            seen = text;
            seenIcon = icon;
        });
        messageBox(QStringLiteral("Achtung"), QMessageBox::Critical);
        setMessageBoxHandler(old);
        QCOMPARE(seen, QStringLiteral("Achtung"));
        QCOMPARE(seenIcon, QMessageBox::Critical);
    }

    void copyFile()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("a.ldb"));
        const QString to = dir.filePath(QStringLiteral("b.ldb"));
        QVERIFY(writeFile(from, "new contents"));
        QVERIFY(writeFile(to, "old contents that are longer"));
        // A shorter source fully replaces the longer target, leaving no old bytes at its end.
        QVERIFY(::copyFile(from, to));
        QCOMPARE(readAll(to), QByteArray("new contents"));

        // Onto itself: true and untouched.
        QVERIFY(::copyFile(from, from));
        QCOMPARE(readAll(from), QByteArray("new contents"));
        // The same file under another spelling of its path still counts as itself.
        QVERIFY(::copyFile(from, dir.filePath(QStringLiteral("./a.ldb"))));
        QCOMPARE(readAll(from), QByteArray("new contents"));

        // A missing source returns false and leaves the target as it was.
        QVERIFY(!::copyFile(dir.filePath(QStringLiteral("missing")), to));
        QCOMPARE(readAll(to), QByteArray("new contents"));

        // A copy that cannot be read leaves the target as it was.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // A directory cannot be read as a source.
        QVERIFY(!::copyFile(dir.filePath(QStringLiteral("sub")), to));
        QCOMPARE(readAll(to), QByteArray("new contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
    }

    void ptrListOwnsAndReads()
    {
        {
            LumoPtrList<Counted> list;
            list.append(new Counted);
            list.append(new Counted);
            // ownsElements is set after the appends; it decides whether clear and the destructor
            // free the elements.
            list.ownsElements = true;
            // getFirst and getNext step through the list and give null past the end.
            QCOMPARE(list.getFirst(), list.at(0));
            QCOMPARE(list.getNext(), list.at(1));
            QCOMPARE(list.getNext(), static_cast<Counted *>(nullptr));

            {
                // A copy is a view and never frees the shared records.
                LumoPtrList<Counted> view(list);
                QVERIFY(!view.ownsElements);
                QCOMPARE(view.size(), 2);
            }
            // Destroying the view freed nothing.
            QCOMPARE(Counted::alive, 2);
            list.clear();
            QCOMPARE(Counted::alive, 0);
            list.append(new Counted);
            // A move keeps ownership in the new list and leaves the source empty, so only one list
            // frees the record.
            LumoPtrList<Counted> moved(std::move(list));
            QVERIFY(moved.ownsElements);
            QVERIFY(list.isEmpty());
        }
        // The moved-to list freed the record when its scope ended.
        QCOMPARE(Counted::alive, 0);

        // kept lives on the stack, so a list that does not own it must not delete it.
        Counted kept;
        {
            LumoPtrList<Counted> borrowed;
            borrowed.append(&kept);
        }
        QCOMPARE(Counted::alive, 1);

        LumoPtrList<char> texts; // text elements are arrays
        texts.ownsElements = true;
        // qstrcpy returns its destination, so the list receives the buffer from new char[8]
        // itself.
        texts.append(qstrcpy(new char[8], "1001a"));
        texts.clear();
        QVERIFY(texts.isEmpty());
    }

    void wertungListFreesOwnedRecords()
    {
        {
            WertungList list;
            list.ownsElements = true;
            list.append(new Wertung_t);
            QCOMPARE(Counted::alive, 1);
        }
        // Destroying the owning list deleted the record and with it the Counted.
        QCOMPARE(Counted::alive, 0);
    }
};

QTEST_GUILESS_MAIN(tst_LumoTools)
#include "tst_lumotools.moc"
