/*
 * Unit tests for Person covering name formatting and parsing, validity flags, sameness and
 * similarity, merging with its conflict report, and birthday and age handling. A ManualClock fixed
 * at noon of 2024-06-15 UTC is installed into Person for the whole run, so every age test measures
 * against 2024. Each test resets the global name format to 0, so rows that change it cannot affect
 * later ones. Most tests are data-driven, with a *_data slot feeding rows to the slot of the same
 * name.
 */
#include <QtTest>

#include "LanguageManager.h"
#include "LumoProps.h"
#include "ManualClock.h"
#include "Person.h"

namespace {

// Noon of 2024-06-15: the year every age check below measures against.
const qint64 june2024 = QDateTime(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();

// Builds a Person for the tests. Names and nation go through their setters, while birthday and
// gender are assigned directly. The defaults give no birthday, gender 1 and nation "GER".
Person person(const QString &first, const QString &last, const QDate &born = QDate(), int gender = 1,
              const QString &nation = QStringLiteral("GER"))
{
    Person p;
    p.setVorname(first);
    p.setNachname(last);
    p.birthday = born;
    p.gender = gender;
    p.setNation(nation);
    return p;
}

// Reproduces one line of a merge conflict report as the tests expect it: the bold label, two
// blanks, the own value, " --> ", the other value, then "<br>" and a newline.
QString line(const QString &label, const QString &mine, const QString &theirs)
{
    return QStringLiteral("<b>") + label + QStringLiteral("</b>  ") + mine + QStringLiteral(" --> ") + theirs +
           QStringLiteral("<br>\n");
}

// Formats a date the way the expected report needs it: in the system locale's short format, so the
// comparison holds whatever locale the test machine uses.
QString localDate(const QDate &d) { return QLocale::system().toString(d, QLocale::ShortFormat); }

} // namespace

// The test class owns the ManualClock that Person reads while these tests run. initTestCase
// installs it and cleanupTestCase removes it, so Person is not left holding a pointer to this
// object after the tests end.
class tst_person : public QObject {
    Q_OBJECT

    ManualClock m_clock{june2024};

private slots:
    void initTestCase() { Person::setClock(&m_clock); }
    void cleanupTestCase() { Person::setClock(nullptr); }
    // Runs before every test function. It restores format 0, because nameFormats changes the
    // global format and would otherwise leak into later rows.
    void init() { LumoProps::setNameFormat(0); }

    // The rows show that name() does no trimming. A missing part leaves its separator in place ("
    // Maier", "Maier, ", ", Anna"), but with both parts empty the result is "" rather than ", ".
    // Any format other than 0, for example 7, gives surname first.
    void nameFormats_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("first name first") << "Anna Lena"
                                          << "Maier" << 0 << "Anna Lena Maier";
        QTest::newRow("surname first") << "Anna Lena"
                                       << "Maier" << 1 << "Maier, Anna Lena";
        QTest::newRow("other formats as surname first") << "Anna"
                                                        << "Maier" << 7 << "Maier, Anna";
        QTest::newRow("only surname, surname first") << ""
                                                     << "Maier" << 1 << "Maier, ";
        QTest::newRow("only surname, first name first") << ""
                                                        << "Maier" << 0 << " Maier";
        QTest::newRow("only first name") << "Anna"
                                         << "" << 1 << ", Anna";
        QTest::newRow("no name") << ""
                                 << "" << 1 << "";
    }
    // Checks both paths: an explicit format argument, and the parameterless name(), which must
    // follow the global LumoProps setting.
    void nameFormats()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, format);
        QFETCH(QString, name);
        Person p;
        p.Vorname = first;
        p.Nachname = last;
        QCOMPARE(p.name(format), name);
        LumoProps::setNameFormat(format);
        QCOMPARE(p.name(), name);
    }

    // The rules these rows encode: a comma puts the surname before it, and without a comma the
    // name splits at the first blank. Runs of whitespace are simplified. setName returns false for
    // a single word or for parts shorter than three letters, yet it still stores the parts it
    // found.
    void setName_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("result");
        QTest::newRow("surname, first names") << "Maier, Anna Lena"
                                              << "Anna Lena"
                                              << "Maier" << true;
        QTest::newRow("no comma: split at the first blank") << "Anna Lena Maier"
                                                            << "Anna"
                                                            << "Lena Maier" << true;
        QTest::newRow("white space simplified") << "  Maier ,   Anna  "
                                                << "Anna"
                                                << "Maier" << true;
        QTest::newRow("one word") << "Anna"
                                  << "Anna"
                                  << "" << false;
        QTest::newRow("two-letter names are too short") << "Li, Bo"
                                                        << "Bo"
                                                        << "Li" << false;
        QTest::newRow("three letters are enough") << "Lia Bob"
                                                  << "Lia"
                                                  << "Bob" << true;
    }
    void setName()
    {
        QFETCH(QString, full);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, result);
        Person p;
        QCOMPARE(p.setName(full), result);
        QCOMPARE(p.Vorname, first);
        QCOMPARE(p.Nachname, last);
    }

    // Round trip of name() through setName(). Surname-first text restores both parts exactly.
    // First-name-first text splits at the first blank, so "Anna Lena Maier" comes back as first
    // name "Anna" and surname "Lena Maier".
    void setNameReadsBothNameFormats()
    {
        const Person p = person(QStringLiteral("Anna Lena"), QStringLiteral("Maier"));
        Person back;
        back.setName(p.name(1));
        QCOMPARE(back.Vorname, p.Vorname);
        QCOMPARE(back.Nachname, p.Nachname);
        back.setName(p.name(0)); // a first name with a blank does not come back
        QCOMPARE(back.Vorname, QStringLiteral("Anna"));
        QCOMPARE(back.Nachname, QStringLiteral("Lena Maier"));
    }

    // Expected flag bits, as the rows fix them: 0x01 for a one-letter first name and 0x02 for a
    // missing or out-of-range birthday. Gender outside 1..2 sets 0x04, and a nation not three
    // letters long sets 0x08. With the clock in 2024, the accepted ages run from 3 to 100, counted
    // by year difference only: 2024-1924=100 passes and 2024-1923=101 fails.
    void validity_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("bornYear"); // 0: no birthday
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("nation");
        QTest::addColumn<int>("flags");
        QTest::newRow("complete") << "Anna"
                                  << "Maier" << 1990 << 2 << "GER" << 0;
        QTest::newRow("two-letter names pass") << "Bo"
                                               << "Li" << 1990 << 1 << "CHN" << 0;
        QTest::newRow("one-letter first name") << "A"
                                               << "Maier" << 1990 << 2 << "GER" << 0x01;
        QTest::newRow("aged 100") << "Anna"
                                  << "Maier" << 1924 << 2 << "GER" << 0;
        QTest::newRow("aged 101") << "Anna"
                                  << "Maier" << 1923 << 2 << "GER" << 0x02;
        QTest::newRow("aged 3") << "Anna"
                                << "Maier" << 2021 << 2 << "GER" << 0;
        QTest::newRow("aged 2") << "Anna"
                                << "Maier" << 2022 << 2 << "GER" << 0x02;
        QTest::newRow("born this year") << "Anna"
                                        << "Maier" << 2024 << 2 << "GER" << 0x02;
        QTest::newRow("no birthday") << "Anna"
                                     << "Maier" << 0 << 2 << "GER" << 0x02;
        QTest::newRow("gender 0") << "Anna"
                                  << "Maier" << 1990 << 0 << "GER" << 0x04;
        QTest::newRow("gender 3") << "Anna"
                                  << "Maier" << 1990 << 3 << "GER" << 0x04;
        QTest::newRow("nation of four letters") << "Anna"
                                                << "Maier" << 1990 << 2 << "GERM" << 0x08;
        QTest::newRow("everything missing") << "A"
                                            << "Maier" << 0 << 0 << "GE" << 0x0F;
    }
    void validity()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, bornYear);
        QFETCH(int, gender);
        QFETCH(QString, nation);
        QFETCH(int, flags);
        // The birthday is 31 December of the given year. Because the age counts whole years only,
        // a date late in the year still gives age = 2024 - year.
        Person p = person(first, last, bornYear ? QDate(bornYear, 12, 31) : QDate(), gender, nation);
        // Presetting every bit and expecting exactly the row's flags shows that isValid() rebuilds
        // flags from zero rather than adding to them.
        p.flags = 0xFF; // bits of an earlier test are discarded
        QCOMPARE(p.isValid(), flags == 0);
        QCOMPARE(int(p.flags), flags);
    }

    // Sameness ignores hyphens, blanks, full stops and case, and compares birthdays by year only:
    // 1 May and 9 September of 1990 count as the same. If exactly one birthday is missing the
    // records are not the same but still similar, while two missing birthdays allow sameness.
    // Similarity also accepts swapped names, a contained first name (an empty one is contained in
    // every name) and a one-letter misspelling. It fails once both birth years are present and
    // differ.
    void sameness_data()
    {
        QTest::addColumn<QString>("first1");
        QTest::addColumn<QString>("last1");
        QTest::addColumn<QDate>("born1");
        QTest::addColumn<QString>("first2");
        QTest::addColumn<QString>("last2");
        QTest::addColumn<QDate>("born2");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("similar");
        const QDate y1990(1990, 5, 1), y1990b(1990, 9, 9), y1991(1991, 5, 1);
        QTest::newRow("hyphen, blank and case") << "Hans-Peter"
                                                << "Müller" << y1990 << "hans peter"
                                                << "müller" << y1990b << true << true;
        QTest::newRow("full stops ignored") << "A. B."
                                            << "Maier" << y1990 << "AB"
                                            << "Maier" << y1990 << true << true;
        QTest::newRow("one birthday missing") << "Hans-Peter"
                                              << "Müller" << y1990 << "hans peter"
                                              << "müller" << QDate() << false << true;
        QTest::newRow("both birthdays missing") << "Anna"
                                                << "Maier" << QDate() << "Anna"
                                                << "Maier" << QDate() << true << true;
        QTest::newRow("names swapped") << "Anna"
                                       << "Maier" << y1990 << "Maier"
                                       << "Anna" << y1990 << false << true;
        QTest::newRow("birth years differ") << "Anna"
                                            << "Maier" << y1990 << "Anna"
                                            << "Maier" << y1991 << false << false;
        QTest::newRow("swapped, years differ") << "Anna"
                                               << "Maier" << y1990 << "Maier"
                                               << "Anna" << y1991 << false << false;
        QTest::newRow("first name contained") << "Anna"
                                              << "Maier" << y1990 << "Annalena"
                                              << "Maier" << y1990 << false << true;
        QTest::newRow("empty first name is contained in all") << ""
                                                              << "Maier" << QDate() << "Berta"
                                                              << "Maierhofer" << y1991 << false << true;
        QTest::newRow("trigrams of a misspelt name") << "Johannes"
                                                     << "Schmidt" << y1990 << "Johanes"
                                                     << "Schmidt" << y1990 << false << true;
        QTest::newRow("other person") << "Anna"
                                      << "Maier" << y1990 << "Berta"
                                      << "Huber" << y1990 << false << false;
    }
    void sameness()
    {
        QFETCH(QString, first1);
        QFETCH(QString, last1);
        QFETCH(QDate, born1);
        QFETCH(QString, first2);
        QFETCH(QString, last2);
        QFETCH(QDate, born2);
        QFETCH(bool, same);
        QFETCH(bool, similar);
        const Person a = person(first1, last1, born1);
        const Person b = person(first2, last2, born2);
        QCOMPARE(a.isSame(b), same);
        QCOMPARE(a.isSimilar(b), similar);
    }

    // Sameness uses keys derived from the names. Each name change, whether by setVorname, setName,
    // clear or a merge filling an empty first name, must update the key, or isSame would compare
    // stale values.
    void keysFollowTheNames()
    {
        Person a = person(QStringLiteral("Anna"), QStringLiteral("Maier"));
        const Person b = person(QStringLiteral("Anna"), QStringLiteral("Maier"));
        QVERIFY(a.isSame(b)); // both keys now derived
        a.setVorname(QStringLiteral("Berta"));
        QVERIFY(!a.isSame(b));
        a.setName(QStringLiteral("Maier, Anna"));
        QVERIFY(a.isSame(b));
        a.clear();
        QVERIFY(!a.isSame(b));

        // A name taken over by a merge drops its key as well.
        Person c = person(QString(), QStringLiteral("Maier"));
        QVERIFY(!c.isSame(b));
        QVERIFY(c.merge(b, false, nullptr));
        QCOMPARE(c.Vorname, QStringLiteral("Anna"));
        QVERIFY(c.isSame(b));
    }

    // Every field differs except the surname. The report therefore lists one line per differing
    // field in a fixed order: first name, postal code, place, street, phone, fax, email, nation,
    // birthday, gender, language, contact person and emergency phone. The lines are appended after
    // any text already in the report.
    void mergeReportsEveryConflictInOrder()
    {
        Person mine = person(QStringLiteral("Anna"), QStringLiteral("Maier"), QDate(1990, 3, 1), 2);
        mine.PLZ = QStringLiteral("53111");
        mine.Ort = QStringLiteral("Bonn");
        mine.Str = QStringLiteral("Weg 1");
        mine.Tel = QStringLiteral("0228");
        mine.Fax = QStringLiteral("0229");
        mine.Email = QStringLiteral("a@b.de");
        mine.Language = QStringLiteral("de");
        mine.POC = QStringLiteral("Otto");
        mine.EmergencyPhone = QStringLiteral("110");
        Person theirs =
            person(QStringLiteral("Annas"), QStringLiteral("Maier"), QDate(1990, 6, 15), 1, QStringLiteral("AUT"));
        theirs.PLZ = QStringLiteral("50667");
        theirs.Ort = QStringLiteral("Köln");
        theirs.Str = QStringLiteral("Gasse 2");
        theirs.Tel = QStringLiteral("0221");
        theirs.Fax = QStringLiteral("0222");
        theirs.Email = QStringLiteral("c@d.de");
        theirs.Language = QStringLiteral("fr");
        theirs.POC = QStringLiteral("Paul");
        theirs.EmergencyPhone = QStringLiteral("112");
        const Person before = mine;

        QString report = QStringLiteral("earlier\n");
        // Without force, conflicts are only reported. The return value is false because nothing
        // changed, and mine stays equal to its copy.
        QVERIFY(!mine.merge(theirs, false, &report)); // conflicts only: nothing changed
        QVERIFY(mine == before);
        const QString expected =
            QStringLiteral("earlier\n") + line(baseText(56), "Anna", "Annas") + line(baseText(49), "53111", "50667") +
            line(baseText(50), "Bonn", "Köln") + line(baseText(48), "Weg 1", "Gasse 2") +
            line(baseText(51), "0228", "0221") + line(baseText(52), "0229", "0222") +
            line(baseText(53), "a@b.de", "c@d.de") + line(baseText(63), "GER", "AUT") +
            line(baseText(57), localDate(QDate(1990, 3, 1)), localDate(QDate(1990, 6, 15))) +
            line(QStringLiteral("Geschlecht"), baseText(59), baseText(58)) +
            line(QStringLiteral("Sprache:"), "de", "fr") + line(QStringLiteral("Notfall:"), "Otto", "Paul") +
            line(QStringLiteral("Notfall Tel,:"), "110", "112");
        QCOMPARE(report, expected);
        QCOMPARE(baseText(56), QStringLiteral("Vorname:"));
        QCOMPARE(baseText(57), QStringLiteral("geboren:"));

        // With force every value of the other is taken, without a line.
        report.clear();
        // With force, every differing value of the other record is taken, no line is written, and
        // the records end up equal.
        QVERIFY(mine.merge(theirs, true, &report));
        QVERIFY(report.isEmpty());
        QVERIFY(mine == theirs);
    }

    // A 1 January birthday is treated as a bare birth year, so the exact date from the same year
    // replaces it without force. Empty values in the other record, such as the nation, are never
    // taken. A gender difference stays a reported conflict, while the merge still returns true
    // because the birthday and place changed.
    void mergeFillsGapsAndNeverTakesEmptiness()
    {
        // A bare birth year takes the exact date of that year without force.
        Person mine = person(QStringLiteral("Anna"), QStringLiteral("Maier"), QDate(1990, 1, 1), 2);
        Person theirs = person(QStringLiteral("Anna"), QStringLiteral("Maier"), QDate(1990, 6, 15), 0, QString());
        theirs.Ort = QStringLiteral("Bonn");
        QString report;
        QVERIFY(mine.merge(theirs, false, &report));
        QCOMPARE(mine.birthday, QDate(1990, 6, 15));
        QCOMPARE(mine.Ort, QStringLiteral("Bonn"));
        QCOMPARE(mine.Nation, QStringLiteral("GER")); // empty texts are never taken
        QCOMPARE(mine.gender, 2);                     // a conflict without force
        QCOMPARE(report, line(QStringLiteral("Geschlecht"), baseText(59), baseText(59)));

        // Force takes a gender 0, but never a missing birthday or text.
        Person bare = person(QStringLiteral("Anna"), QStringLiteral("Maier"), QDate(), 0, QString());
        // Force does take gender 0, but it never takes an invalid birthday or an empty text, so
        // birthday and nation survive.
        QVERIFY(mine.merge(bare, true, nullptr));
        QCOMPARE(mine.gender, 0);
        QCOMPARE(mine.birthday, QDate(1990, 6, 15));
        QCOMPARE(mine.Nation, QStringLiteral("GER"));
        // The same merge again returns false: the return value reports whether anything changed,
        // not whether the merge was allowed.
        QVERIFY(!mine.merge(bare, true, nullptr)); // nothing left to change

        // A record that is not similar is left alone without a word.
        Person other = person(QStringLiteral("Berta"), QStringLiteral("Huber"), QDate(1990, 6, 15));
        report.clear();
        // Berta Huber is not similar to Anna Maier. Even with force, merge returns false, leaves
        // every field as it was and adds nothing to the report.
        QVERIFY(!mine.merge(other, true, &report));
        QVERIFY(report.isEmpty());
        QCOMPARE(mine.Vorname, QStringLiteral("Anna"));
    }

    // Without a birthday, age() returns -1 and the birthday text is empty. Age is the plain year
    // difference, so a 31 December 1990 birthday gives 30 on 1 January 2020. The parameterless
    // age() reads the installed clock, here 2024, which gives 34. Text that is not a date leaves
    // the birthday invalid.
    void birthdayAndAge()
    {
        Person p;
        QCOMPARE(p.age(QDate(2020, 1, 1)), -1);
        QVERIFY(p.birthdayText(true).isEmpty());
        p.setBirthday(QStringLiteral("31.12.1990"));
        QCOMPARE(p.birthday, QDate(1990, 12, 31));
        QCOMPARE(p.birthdayText(true), QStringLiteral("31.12.1990"));
        QCOMPARE(p.birthdayText(false), QStringLiteral("1990"));
        QCOMPARE(p.age(QDate(2020, 1, 1)), 30); // months and days do not count
        QCOMPARE(p.age(), 2024 - 1990);         // today by the clock
        p.setBirthday(QStringLiteral("no date"));
        QVERIFY(!p.birthday.isValid());
    }
};

// Expands to the main() that builds the test application and runs every private slot of tst_person
// in declaration order.
QTEST_MAIN(tst_person)
#include "tst_person.moc"
