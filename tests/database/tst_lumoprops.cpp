/*
 * Checks LumoProps, a key/value store kept in a LumoProps table of a LumoDB, through its instance
 * getters and setters and through static typed accessors that, as the tests show, read what the
 * newest store holds. Each test gets a new store in init and, where it needs storage, attaches a
 * new database file with attach; cleanup drops the store before the database. Without a database,
 * reads give the caller's default with found false and writes return false. Writes log their SQL
 * inside numbered transactions that several tests match exactly, so the order of writes within a
 * test fixes the numbers they expect.
 */
#include <QtTest>
#include <QPainter>
#include <QTemporaryDir>

#include "LumoDB.h"
#include "LumoProps.h"
#include "LumoTools.h"

class tst_lumoprops : public QObject {
    Q_OBJECT

private:
    // Holds every database file of the run; attach reuses one file name inside it.
    QTemporaryDir m_dir;
    QScopedPointer<LumoDB> m_db;
    QScopedPointer<LumoProps> m_props;

    // A fresh store (transaction numbers from 0) attached to a new file.
    void attach()
    {
        m_db.reset(new LumoDB);
        const QString file = m_dir.filePath(QStringLiteral("props.ldb"));
        // Removing the file first gives each attach an empty table, even if an earlier test wrote
        // to the same path.
        QFile::remove(file);
        // A failing QVERIFY returns from attach only; the calling test goes on but is already
        // marked as failed.
        QVERIFY(m_db->open(file));
        m_props->setDB(m_db.data());
    }

    // The key is bound as a parameter, so the count does not depend on how the key would need
    // quoting.
    int rows(const char *key) { return m_db->getCount("LumoProps", "WHERE key = ?", {QString::fromUtf8(key)}); }

    // An 8 by 6 white image with a 4 by 4 square of the colour at columns 2 to 5, rows 1 to 4;
    // ARGB32 lets tests compare a read-back image after converting it to the same format.
    static QImage picture(QColor colour)
    {
        QImage image(8, 6, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(2, 1, 4, 4, colour);
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Any message box raised during the run fails the current test, so an error path that
        // reports through a message box cannot pass unnoticed.
        setMessageBoxHandler([](const QString &text, QMessageBox::Icon) { QFAIL(qPrintable(text)); });
    }

    // A new store for each test; being the newest, it is what the static accessors use.
    void init() { m_props.reset(new LumoProps); }

    void cleanup()
    {
        // The store goes before the database it was given, so it never outlives that LumoDB.
        m_props.reset();
        m_db.reset();
    }

    void newestObjectIsTheInstance()
    {
        // Constructing a store makes it the instance, so the one from init is the instance until
        // another is built.
        QCOMPARE(LumoProps::instance(), m_props.data());
        LumoProps *second = new LumoProps;
        QCOMPARE(LumoProps::instance(), second);
        delete second;
        // The instance is never left dangling: a new one is made on demand
        // (a dangling one would be freed twice here).
        LumoProps *made = LumoProps::instance();
        // Deleting the newest store does not fall back to the older one from init.
        QVERIFY(made && made != m_props.data());
        // The store made by instance() has no parent, so nothing else deletes it and the test
        // must.
        QVERIFY(!made->parent());
        delete made;
    }

    void unattachedReadsGiveDefaults()
    {
        // found starts as true so each check shows that the getter cleared it.
        bool found = true;
        QCOMPARE(m_props->getInt("TOOLTIP", 1, &found), 1);
        QVERIFY(!found);
        found = true;
        QCOMPARE(m_props->getString("LANGUAGE", "DE", &found), QStringLiteral("DE"));
        QVERIFY(!found);
        QCOMPARE(m_props->getString("STYLE"), QString());
        found = true;
        QVERIFY(m_props->getBool("ClockSoundAtEnd", true, &found));
        QVERIFY(!found);
        found = true;
        QVERIFY(m_props->getImage("HEADER_LOGO_0", &found).isNull());
        QVERIFY(!found);

        QCOMPARE(LumoProps::getDezimalSeparator(), ',');
        // Without a database the static accessors give their defaults: number 1 of
        // getStartgemeinschaft is false while 2 is true.
        QVERIFY(!LumoProps::getStartgemeinschaft(1));
        QVERIFY(LumoProps::getStartgemeinschaft(2));
        QCOMPARE(LumoProps::getDefaultClub(), 0);
        QVERIFY(!LumoProps::getHeaderLayout());
        QCOMPARE(LumoProps::getHeaderContent(), 7);
        QVERIFY(LumoProps::getBannerLayout());
        QCOMPARE(LumoProps::getHeaderMaxHeight(), 64);
    }

    void unattachedWritesFail()
    {
        QVERIFY(!m_props->setInt("TOOLTIP", 0));
        QVERIFY(!m_props->setString("STYLE", "Fusion"));
        // A null C string is the delete request (see writtenOnceUpdatedInPlaceDeleted); unattached
        // it fails like any write.
        QVERIFY(!m_props->setString("STYLE", static_cast<const char *>(nullptr)));
        QVERIFY(!m_props->setImage("HEADER_LOGO_0", picture(Qt::red)));
        QVERIFY(!LumoProps::setDezimalSeparator('.'));
        QCOMPARE(LumoProps::getDezimalSeparator(), ',');
    }

    // Without a database the choice holds for the running process and is not
    // undone by the next reader.
    void nameFormatWithoutDatabase()
    {
        // The setter returns false without a database, yet it still sets the cached value that
        // nameFormat returns, and getNameFormat keeps that value.
        QVERIFY(!LumoProps::setNameFormat(1));
        QCOMPARE(LumoProps::nameFormat(), 1);
        QVERIFY(LumoProps::getNameFormat());
        QCOMPARE(LumoProps::nameFormat(), 1);
        LumoProps::setNameFormat(0);
        QVERIFY(!LumoProps::getNameFormat());
        QCOMPARE(LumoProps::nameFormat(), 0);
    }

    void nameFormatStored()
    {
        attach();
        QVERIFY(LumoProps::setNameFormat(1));
        QCOMPARE(m_props->getInt("NAMEFORMAT", 0), 1);
        LumoProps::setNameFormat(0);
        // setInt bypasses the cache that nameFormat reads, so only getNameFormat, which reads the
        // row again, picks up the 1.
        QVERIFY(m_props->setInt("NAMEFORMAT", 1)); // written behind the cache
        QCOMPARE(LumoProps::nameFormat(), 0);
        QVERIFY(LumoProps::getNameFormat());
        QCOMPARE(LumoProps::nameFormat(), 1);
    }

    void attachingCreatesTheTable()
    {
        attach();
        QVERIFY(m_db->hasTable("LumoProps"));
        LumoDBResult columns;
        QVERIFY(m_db->getColumns("LumoProps", columns));
        QCOMPARE(columns.names, QStringList({"key", "value"}));
        // Attaching again keeps what is stored.
        QVERIFY(m_props->setInt("DEFAULT_CLUB", 12));
        m_props->setDB(m_db.data());
        QCOMPARE(LumoProps::getDefaultClub(), 12);
        // Detaching makes the static getter fall back to its default of 0, though the row remains
        // in the file.
        m_props->setDB(nullptr);
        QCOMPARE(LumoProps::getDefaultClub(), 0);
    }

    void writtenOnceUpdatedInPlaceDeleted()
    {
        attach();
        // ignoreMessage also requires the message: the test fails unless the first write of a new
        // key logs an INSERT inside transaction props_0.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^BEGIN TRANSACTION props_0;INSERT INTO LumoProps"));
        QTest::ignoreMessage(QtDebugMsg, "COMMIT TRANSACTION props_0;");
        QVERIFY(m_props->setInt("TOOLTIP", 0));
        QCOMPARE(rows("TOOLTIP"), 1);

        // A second write to an existing key must use UPDATE, keeping one row, and takes the next
        // number.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^BEGIN TRANSACTION props_1;UPDATE LumoProps"));
        QTest::ignoreMessage(QtDebugMsg, "COMMIT TRANSACTION props_1;");
        QVERIFY(m_props->setInt("TOOLTIP", 1));
        QCOMPARE(rows("TOOLTIP"), 1);
        bool found = false;
        QCOMPARE(m_props->getInt("TOOLTIP", 7, &found), 1);
        QVERIFY(found);

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^BEGIN TRANSACTION props_2;DELETE FROM LumoProps"));
        QTest::ignoreMessage(QtDebugMsg, "COMMIT TRANSACTION props_2;");
        // A null C string deletes the row; afterwards the getter returns the default and reports
        // not found.
        QVERIFY(m_props->setString("TOOLTIP", static_cast<const char *>(nullptr)));
        QCOMPARE(rows("TOOLTIP"), 0);
        QCOMPARE(m_props->getInt("TOOLTIP", 7, &found), 7);
        QVERIFY(!found);

        // Nothing left to delete: true without using a transaction number.
        QVERIFY(m_props->setString("TOOLTIP", static_cast<const char *>(nullptr)));
        // The skipped delete used no number, so this write is props_3.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^BEGIN TRANSACTION props_3;INSERT"));
        QTest::ignoreMessage(QtDebugMsg, "COMMIT TRANSACTION props_3;");
        QVERIFY(m_props->setInt("TOOLTIP", 1));
    }

    void keysAreExact()
    {
        attach();
        QVERIFY(m_props->setString("STYLE", "Fusion"));
        bool found = true;
        // Lookup is case-sensitive: "style" misses the row stored as "STYLE".
        QCOMPARE(m_props->getString("style", "none", &found), QStringLiteral("none"));
        QVERIFY(!found);
        QCOMPARE(m_props->getString("STYLE"), QStringLiteral("Fusion"));
    }

    void valuesStoredIntact_data()
    {
        // Quotes and SQL fragments in a value must come back unchanged and must not touch other
        // rows.
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe") << "O'Neill";
        QTest::newRow("double quotes") << "say \"hi\"";
        QTest::newRow("statement") << "x'); DROP TABLE LumoProps; --";
        QTest::newRow("update all") << "' WHERE 1; UPDATE LumoProps SET value = 'gotcha";
        QTest::newRow("semicolons and backslash") << "a;b;c\\d&e";
        QTest::newRow("umlauts") << QString::fromUtf8("Thüringen – Größe");
        QTest::newRow("empty") << "";
    }
    void valuesStoredIntact()
    {
        QFETCH(QString, value);
        attach();
        // A second key whose row must survive; the total of 2 rows shows none was added or lost.
        QVERIFY(m_props->setString("OTHER", "kept"));
        QVERIFY(m_props->setString("STYLE", value));
        QVERIFY(m_props->setString("STYLE", value)); // the update path too
        bool found = false;
        // This holds for the empty value too: an empty string is stored as a row and found, unlike
        // a null C string, which deletes.
        QCOMPARE(m_props->getString("STYLE", "default", &found), value);
        QVERIFY(found);
        QCOMPARE(m_props->getString("OTHER"), QStringLiteral("kept"));
        QCOMPARE(m_db->getCount("LumoProps"), 2);
    }

    void keysWithQuotes()
    {
        attach();
        // A key with quotes, a semicolon and a comment marker must work for writing, reading and
        // deleting.
        const char *key = "it's \"a\" key; --";
        QVERIFY(m_props->setString(key, "v"));
        QCOMPARE(m_props->getString(key), QStringLiteral("v"));
        QVERIFY(m_props->setString(key, static_cast<const char *>(nullptr)));
        QCOMPARE(m_db->getCount("LumoProps"), 0);
    }

    void latin1CTextReadsBack()
    {
        attach();
        // The C-string overload decodes bytes that are not UTF-8 as Latin-1, so the byte reads
        // back as ü.
        QVERIFY(m_props->setString("STYLE", "M\xfcller")); // Latin-1 bytes
        QCOMPARE(m_props->getString("STYLE"), QString::fromUtf8("Müller"));
    }

    void longValueCutAtCharacter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // Values are cut to 1023 UTF-8 bytes at a character boundary: 1100 ASCII letters keep
        // 1023.
        QTest::newRow("ascii") << QString(1100, 'a') << QString(1023, 'a');
        // 1022 letters and ü (2 bytes) make 1024 bytes, so ü no longer fits whole and goes along
        // with the x.
        QTest::newRow("split character dropped") << QString(1022, 'a') + QString::fromUtf8("üx") << QString(1022, 'a');
        // 1021 letters and ü fill exactly 1023 bytes, so ü stays and only the x is cut.
        QTest::newRow("whole character kept")
            << QString(1021, 'a') + QString::fromUtf8("üx") << QString(1021, 'a') + QString::fromUtf8("ü");
    }
    void longValueCutAtCharacter()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        attach();
        QVERIFY(m_props->setString("STYLE", value));
        QCOMPARE(m_props->getString("STYLE"), stored);
    }

    void boolReadsOnlyOne_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("result");
        // getBool is true only for "1"; any other non-empty text, even "2" or "yes", is false, and
        // only an empty value falls back to the default.
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("2") << "2" << true << false;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("empty, default true") << "" << true << true;
        QTest::newRow("empty, default false") << "" << false << false;
        QTest::newRow("not a number") << "yes" << true << false;
    }
    void boolReadsOnlyOne()
    {
        QFETCH(QString, stored);
        QFETCH(bool, def);
        QFETCH(bool, result);
        attach();
        QVERIFY(m_props->setString("ClockSoundOn", stored));
        QCOMPARE(m_props->getBool("ClockSoundOn", def), result);
    }

    void typedAccessors()
    {
        attach();
        QVERIFY(LumoProps::setStartgemeinschaft(1, true));
        QVERIFY(LumoProps::setStartgemeinschaft(3, false));
        QVERIFY(LumoProps::getStartgemeinschaft(1));
        QVERIFY(!LumoProps::getStartgemeinschaft(3));
        QVERIFY(LumoProps::getStartgemeinschaft(4));
        // A false number is stored as the text "0" under STARTGEMEINSCHAFT_ and the number; unset
        // number 4 keeps its default of true.
        QCOMPARE(m_props->getString("STARTGEMEINSCHAFT_3"), QStringLiteral("0"));

        // Header layout reads true only for 1, while banner layout reads true for any non-zero
        // value such as 5.
        QVERIFY(LumoProps::setHeaderLayout(2));
        QVERIFY(!LumoProps::getHeaderLayout());
        QVERIFY(LumoProps::setHeaderLayout(1));
        QVERIFY(LumoProps::getHeaderLayout());
        QVERIFY(LumoProps::setBannerLayout(0));
        QVERIFY(!LumoProps::getBannerLayout());
        QVERIFY(LumoProps::setBannerLayout(5));
        QVERIFY(LumoProps::getBannerLayout());
        QVERIFY(LumoProps::setHeaderContent(3));
        QCOMPARE(LumoProps::getHeaderContent(), 3);
        QVERIFY(LumoProps::setHeaderMaxHeight(100));
        QCOMPARE(LumoProps::getHeaderMaxHeight(), 100);
        QVERIFY(LumoProps::setDefaultClub(42));
        QCOMPARE(LumoProps::getDefaultClub(), 42);

        QVERIFY(LumoProps::setDezimalSeparator('.'));
        QCOMPARE(LumoProps::getDezimalSeparator(), '.');
        // The separator is stored as one-character text under DEZIMALSEPARATION.
        QCOMPARE(m_props->getString("DEZIMALSEPARATION"), QStringLiteral("."));
    }

    // An empty stored separator must not give the NUL character.
    void emptySeparatorFallsBackToComma()
    {
        attach();
        QVERIFY(m_props->setString("DEZIMALSEPARATION", ""));
        QCOMPARE(LumoProps::getDezimalSeparator(), ',');
    }

    void imageRoundTrip()
    {
        attach();
        const QImage image = picture(Qt::blue);
        QVERIFY(m_props->setImage("HEADER_LOGO_1", image));
        QVERIFY(m_props->setImage("HEADER_LOGO_1", picture(Qt::green))); // update in place
        QCOMPARE(rows("HEADER_LOGO_1"), 1);
        bool found = false;
        const QImage back = m_props->getImage("HEADER_LOGO_1", &found);
        QVERIFY(found);
        // The stored picture may come back in another format, so it is converted before comparing;
        // the pixels must match the second, green picture.
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), picture(Qt::green));
    }

    void storedTextThatIsNoPicture()
    {
        attach();
        // found reports that a row exists even when its text does not decode as an image.
        QVERIFY(m_props->setString("HEADER_LOGO_0", "not a picture"));
        bool found = false;
        QVERIFY(m_props->getImage("HEADER_LOGO_0", &found).isNull());
        QVERIFY(found);
    }

    void headerLogoLoadedFromWorkingDirectoryOnce()
    {
        attach();
        const QString old = QDir::currentPath();
        // getHeaderLogo looks for the file relative to the current directory, so the first call
        // runs inside the temporary directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(picture(Qt::red).save("logo_left.png"));

        QTest::ignoreMessage(QtDebugMsg, "logo HEADER_LOGO_0 not present");
        const QImage first = LumoProps::getHeaderLogo(0);
        // The file is gone before the later calls, so their result can only come from what the
        // first call stored.
        QVERIFY(QFile::remove("logo_left.png"));
        QDir::setCurrent(old);
        QCOMPARE(first.convertToFormat(QImage::Format_ARGB32), picture(Qt::red));

        // Stored now: found without the file and without the log line.
        bool found = false;
        m_props->getImage("HEADER_LOGO_0", &found);
        QVERIFY(found);
        QCOMPARE(LumoProps::getHeaderLogo(0).convertToFormat(QImage::Format_ARGB32), picture(Qt::red));

        // Another number has no file: a null image, stored as empty text.
        QTest::ignoreMessage(QtDebugMsg, "logo HEADER_LOGO_2 not present");
        QVERIFY(LumoProps::getHeaderLogo(2).isNull());
        // The default "x" is not returned: the key exists with empty text, so found is true.
        QCOMPARE(m_props->getString("HEADER_LOGO_2", "x", &found), QString());
        QVERIFY(found);
    }

    // A refused write is rolled back and leaves the stored value alone.
    void failedWriteKeepsValue()
    {
        attach();
        QVERIFY(m_props->setInt("HEADER_CONTENT", 5));
        // After this call the database refuses writes, as the checks below expect.
        m_db->unlockWrite(nullptr);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^BEGIN TRANSACTION props_1;UPDATE"));
        QTest::ignoreMessage(QtDebugMsg, "ROLLBACK TRANSACTION props_1;");
        // The refused UPDATE is rolled back and returns false; it is props_1 because the write of
        // 5 used props_0.
        QVERIFY(!m_props->setInt("HEADER_CONTENT", 9));
        QCOMPARE(LumoProps::getHeaderContent(), 5);
        // This refused image write takes props_2, which is why the next insert is props_3: failed
        // writes still use up a number.
        QVERIFY(!m_props->setImage("HEADER_LOGO_0", picture(Qt::red)));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^BEGIN TRANSACTION props_3;INSERT"));
        QTest::ignoreMessage(QtDebugMsg, "ROLLBACK TRANSACTION props_3;");
        QVERIFY(!m_props->setInt("TOOLTIP", 0));
    }
};

QTEST_MAIN(tst_lumoprops)
#include "tst_lumoprops.moc"
