/*
 * Checks that fileKind() classifies files by suffix and by their opening bytes, and that
 * fileKindSuffix() and fileKindName() map kind numbers to a suffix and a display name. Each data
 * row is written into a temporary directory, and the kind found for it is compared with the
 * expected number. The rows pin down several rules. Keywords match regardless of case, and some
 * keywords take precedence over others. Only a leading window of the file is searched, and the
 * search stops at a NUL byte. Unreadable files fall back to a default that depends on the suffix.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "FileKinds.h"

class tst_filekinds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path so callers can build a QFileInfo from it; Truncate makes a second
    // write under the same name replace the old content instead of keeping stale bytes.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(content);
        return path;
    }

private slots:
    void byContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");

        // 9990 spaces plus the 10-character "0123456789" put the following "<Meldung>" at byte
        // 10000, one past a 10000-byte window, while 9990 spaces plus "Meldung" (7 bytes) end at
        // byte 9997, inside it.
        const QByteArray pad(9990, ' ');
        QTest::newRow("kuras, case ignored") << "liste.XML" << QByteArray("<?xml?>\n<KunstradMeldung>") << 1;
        QTest::newRow("team") << "team.xml" << QByteArray("<Teammeldung>") << 11;
        // Rows with two keywords in one file fix the precedence: the cycleball tag beats
        // Kunstradmeldung, and Kunstradmeldung beats Teammeldung.
        QTest::newRow("torvel wins over all")
            << "t.xml" << QByteArray("<cycleball_notification><Kunstradmeldung>") << 14;
        QTest::newRow("kuras wins over team") << "k.xml" << QByteArray("<Kunstradmeldung><Teammeldung>") << 1;
        QTest::newRow("fenko entries") << "m.xml" << QByteArray("<meldung>") << 4;
        QTest::newRow("judgements") << "w.xml" << QByteArray("<Meldung><WERTUNGSBLATT/>") << 7;
        QTest::newRow("plain xml") << "x.xml" << QByteArray("<anything/>") << 0;
        QTest::newRow("key word after 10000 bytes") << "late.xml" << (pad + "0123456789<Meldung>") << 0;
        QTest::newRow("key word just inside 10000 bytes") << "early.xml" << (pad + "Meldung") << 4;
        // The explicit length of 14 keeps the embedded NUL and everything after it in the array,
        // because the char* constructor alone would stop at the NUL.
        QTest::newRow("text after a NUL is not read") << "nul.xml" << QByteArray("<x>\0<Meldung>", 14) << 0;
        QTest::newRow("training csv") << "t.csv" << QByteArray("Flaeche;Training;Beginn") << 12;
        QTest::newRow("torvel csv") << "t2.csv" << QByteArray("a;b;c") << 13;
        // 100 semicolons push "TRAINING" past the first 100 bytes, so the file is expected to get
        // the plain CSV kind 13 rather than 12.
        QTest::newRow("training after byte 100") << "late.csv" << (QByteArray(100, ';') + "TRAINING") << 13;
        // An .xqz file gets kind 4 whatever it contains, even empty or holding another kind's
        // keyword, so its content is not examined.
        QTest::newRow("xqz not read") << "daten.xqz" << QByteArray("<Kunstradmeldung>") << 4;
        QTest::newRow("XQZ upper case") << "DATEN.XQZ" << QByteArray() << 4;
        QTest::newRow("ldb") << "Fenko.LDB" << QByteArray("<Meldung>") << 9;
        QTest::newRow("pdf") << "e.pdf" << QByteArray("%PDF") << 6;
        QTest::newRow("xls") << "h.xls" << QByteArray() << 10;
        QTest::newRow("xlsx") << "h.XLSX" << QByteArray() << 10;
        // A known keyword alone is not enough: suffixes outside the handled set, or no suffix at
        // all, give 0.
        QTest::newRow("other suffix") << "a.txt" << QByteArray("<Meldung>") << 0;
        QTest::newRow("no suffix") << "meldung" << QByteArray("<Meldung>") << 0;
    }
    void byContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QCOMPARE(fileKind(QFileInfo(write(name, content))), kind);
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("xml") << "missing.xml" << 0;
        // None of these files is ever created, so the result comes from the suffix alone: XML
        // needs its content and falls back to 0, while csv and xqz keep their suffix default.
        QTest::newRow("csv") << "missing.csv" << 13;
        QTest::newRow("xqz") << "missing.xqz" << 4;
    }
    void unreadable()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(fileKind(QFileInfo(m_dir.filePath(name))), kind);
    }

    void suffixAndName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << ""
                           << "unknown";
        QTest::newRow("1") << 1 << "xml"
                           << "BDR/Kuras  (XML)";
        QTest::newRow("2") << 2 << "xml"
                           << "Fenko  (XML,XQZ)";
        QTest::newRow("3") << 3 << "xqz"
                           << "Fenko  (XML,XQZ)";
        QTest::newRow("4") << 4 << "xml"
                           << "Fenko  (XML,XQZ)";
        QTest::newRow("5") << 5 << ""
                           << "unknown";
        QTest::newRow("6") << 6 << "pdf"
                           << "PDF";
        QTest::newRow("7") << 7 << "csv"
                           << "Fenko judgement (CSV,XLS)";
        QTest::newRow("8") << 8 << "xls"
                           << "Fenko judgement (CSV,XLS)";
        QTest::newRow("9") << 9 << "ldb"
                           << "Datenbank (LDB)";
        QTest::newRow("10") << 10 << "xls"
                            << "HKG (XLS,XLSX)";
        QTest::newRow("11") << 11 << ""
                            << "unknown";
        QTest::newRow("12") << 12 << "csv"
                            << "Trainingszeiten (CSV)";
        QTest::newRow("13") << 13 << "csv"
                            << "Torvel (XML,CSV)";
        QTest::newRow("14") << 14 << "xml"
                            << "Torvel (XML,CSV)";
        QTest::newRow("15") << 15 << ""
                            << "unknown";
        // Kinds with no entry (5, 11, 15) and an out-of-range -1 still yield a non-null empty
        // suffix and "unknown".
        QTest::newRow("-1") << -1 << ""
                            << "unknown";
    }
    void suffixAndName()
    {
        QFETCH(int, kind);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        // Checked first because fromLatin1 on a null pointer would hide whether the function
        // returns null or an empty string.
        QVERIFY(fileKindSuffix(kind) != nullptr);
        QCOMPARE(QString::fromLatin1(fileKindSuffix(kind)), suffix);
        QCOMPARE(fileKindName(kind), name);
    }
};

QTEST_GUILESS_MAIN(tst_filekinds)
#include "tst_filekinds.moc"
