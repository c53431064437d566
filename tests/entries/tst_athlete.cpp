/*
 * Unit tests for Athlete, the club-bound record built on Person, and for ExpandedAthlete. They
 * cover the validity flags, role letters, merging with and without force, assignment and
 * comparison, and the similarity search in LumoDBList. Every test builds its records through the
 * local athlete() helper. A ManualClock is installed on Person for the whole run, and init()
 * resets the name format before each test, so results do not depend on the current date or on an
 * earlier test's setting.
 */
#include <QtTest>

#include "../frame/promptscript.h"
#include "Athlete.h"
#include "ExpandedAthlete.h"
#include "LumoProps.h"
#include "ManualClock.h"

namespace {

// Fixed instant fed to the ManualClock, so anything Person derives from the clock gives the same
// result on every run.
const qint64 june2024 = QDateTime(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();

// Builds a record that differs only in the given fields: gender 2, nation GER and, unless
// overridden, a 1990 birthday, with no roles, licence or e-mail.
Athlete athlete(int id, int club, const QString &first, const QString &last, const QDate &born = QDate(1990, 5, 1))
{
    Athlete a;
    a.ID = id;
    a.Verein = club;
    a.setVorname(first);
    a.setNachname(last);
    a.birthday = born;
    a.gender = 2;
    a.setNation(QStringLiteral("GER"));
    return a;
}

} // namespace

class tst_athlete : public QObject {
    Q_OBJECT

    ManualClock m_clock{june2024};

private slots:
    // Person reads the time through a shared static clock, so it is pointed at the member clock
    // for the whole run and unset again before that member is destroyed.
    void initTestCase() { Person::setClock(&m_clock); }
    void cleanupTestCase() { Person::setClock(nullptr); }
    // findSimilarAsksOneCandidateAfterTheOther switches the format to 1, so each test starts from
    // format 0 again.
    void init() { LumoProps::setNameFormat(0); }

    // Each row sets roles, club, licence, e-mail and whether birthday and gender are filled. It
    // gives the exact flag word expected, with 0 meaning valid.
    void validity_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<int>("club");
        QTest::addColumn<QString>("licence");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("bornAndGender");
        QTest::addColumn<int>("flags");
        QTest::newRow("no role: birthday and gender do not matter") << "" << 7 << ""
                                                                    << "" << false << 0;
        QTest::newRow("no club") << "" << 0 << ""
                                 << "" << false << 0x10;
        // A role, a missing licence and a missing birthday and gender together set several bits at
        // once. The whole word is checked, not a single bit.
        QTest::newRow("athlete without UCI-ID") << "A" << 7 << ""
                                                << "" << false << 0x26;
        QTest::newRow("athlete complete") << "A" << 7 << "12345678901"
                                          << "" << true << 0;
        // Only the digit count differs from the complete athlete row, and a ten-digit licence
        // gives 0x20 for a commissaire.
        QTest::newRow("commissaire with ten digits") << "C" << 7 << "1234567890"
                                                     << "" << true << 0x20;
        QTest::newRow("club official without e-mail") << "F" << 7 << "12345678901"
                                                      << "" << true << 0x40;
        // A responsible person with an e-mail needs neither a licence nor a birthday or gender.
        QTest::newRow("responsible person with e-mail") << "R" << 7 << ""
                                                        << "r@club.de" << false << 0;
        QTest::newRow("athlete and official") << "AF" << 7 << "12345678901"
                                              << "" << true << 0x40;
    }
    void validity()
    {
        QFETCH(QString, roles);
        QFETCH(int, club);
        QFETCH(QString, licence);
        QFETCH(QString, email);
        QFETCH(bool, bornAndGender);
        QFETCH(int, flags);
        Athlete a = athlete(5, club, QStringLiteral("Anna"), QStringLiteral("Maier"));
        // Rows marked false clear the birthday and gender that athlete() filled in.
        if (!bornAndGender) {
            a.birthday = QDate();
            a.gender = 0;
        }
        a.setAttributes(roles);
        a.Lizense = licence;
        a.setEmail(email);
        // isValid() must agree with the flags, so a single non-zero bit makes the record invalid.
        QCOMPARE(a.isValid(), flags == 0);
        QCOMPARE(int(a.flags), flags);
    }

    // The rows show the mapping A=0x1, C=0x2, R=0x4, F=0x8. Letters are read in any order, unknown
    // or lower-case characters are dropped, and attributesText() always writes them in ACRF order.
    void roleLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("letters");
        QTest::newRow("C before A") << "CA" << 0x3 << "AC";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("other characters ignored") << "xFz-R" << 0xC << "RF";
        QTest::newRow("lower case is no role") << "acrf" << 0 << "";
        QTest::newRow("all") << "FRCA" << 0xF << "ACRF";
    }
    void roleLetters()
    {
        QFETCH(QString, text);
        QFETCH(int, bits);
        QFETCH(QString, letters);
        Athlete a;
        // Bits that no letter can set are preset here, so the exact compare below proves
        // setAttributes() replaces the whole word rather than OR-ing into it.
        a.attributes = 0x30;
        a.setAttributes(text);
        QCOMPARE(a.attributes, bits);
        QCOMPARE(a.attributesText(), letters);
        // R and F count as official, and only F counts as club official.
        QCOMPARE(a.isOfficial(), bool(bits & 0xC));
        QCOMPARE(a.isClubOfficial(), bool(bits & 0x8));
    }

    void mergeRolesAndLicence()
    {
        Athlete mine = athlete(1, 7, QStringLiteral("Anna"), QStringLiteral("Maier"));
        mine.setAttributes(QStringLiteral("A"));
        mine.Lizense = QStringLiteral("12345678901");
        Athlete theirs = athlete(2, 7, QStringLiteral("Anna"), QStringLiteral("Maier"));
        theirs.setAttributes(QStringLiteral("C"));
        theirs.Lizense = QStringLiteral("10987654321");

        QString report;
        // Without force nothing is taken over and false is returned. Each differing field is
        // reported as old --> new, licence before roles, with the roles given as numbers: 1 for A
        // and 2 for C.
        QVERIFY(!mine.merge(theirs, false, &report));
        QCOMPARE(report, QStringLiteral("<b>UCI-ID:</b>  12345678901 --> 10987654321<br>\n"
                                        "<b>Eigenschaften:</b>  1 --> 2<br>\n"));

        report.clear();
        // With force the merge reports nothing. It ORs the roles, so 0x1 | 0x2 gives 0x3, and
        // takes the other licence.
        QVERIFY(mine.merge(theirs, true, &report));
        QVERIFY(report.isEmpty());
        QCOMPARE(mine.attributes, 0x3); // the union of both
        QCOMPARE(mine.Lizense.text(), QStringLiteral("10987654321"));
        QCOMPARE(mine.ID, 1); // ID and club are never merged

        // A record without UCI-ID never wipes a known one, not even by force;
        // without force the difference is reported with an empty right side.
        Athlete none = athlete(3, 7, QStringLiteral("Anna"), QStringLiteral("Maier"));
        // Roles are made equal, so the licence is the only field that differs in the two merges
        // below.
        none.attributes = mine.attributes;
        report.clear();
        // A forced merge with an empty licence changes nothing and returns false.
        QVERIFY(!mine.merge(none, true, &report));
        QVERIFY(report.isEmpty());
        QVERIFY(!mine.merge(none, false, &report));
        QCOMPARE(report, QStringLiteral("<b>UCI-ID:</b>  10987654321 --> <br>\n"));
        QCOMPARE(mine.Lizense.text(), QStringLiteral("10987654321"));

        // A record without roles or licence takes them.
        QVERIFY(none.merge(mine, false, nullptr));
        // Without force, empty fields on the receiving side are still filled and the call returns
        // true.
        QCOMPARE(none.attributes, 0x3);
        QCOMPARE(none.Lizense.text(), QStringLiteral("10987654321"));
    }

    void mergeStaysWithinTheClub()
    {
        Athlete mine = athlete(1, 7, QStringLiteral("Anna"), QString());
        const Athlete theirs = athlete(2, 8, QStringLiteral("Anna"), QStringLiteral("Maier"));
        // Person's own check matches despite the empty last name and the other club. Athlete's
        // override also requires the same club, and merge refuses the record without filling the
        // gap.
        QVERIFY(mine.Person::isSimilar(theirs));
        QVERIFY(!mine.isSimilar(theirs));
        QString report;
        QVERIFY(!mine.merge(theirs, true, &report));
        QVERIFY(report.isEmpty());
        QVERIFY(mine.Nachname.isEmpty());
    }

    void assignPersonAndCompare()
    {
        Athlete a = athlete(4, 7, QStringLiteral("Anna"), QStringLiteral("Maier"));
        a.Lizense = QStringLiteral("12345678901");
        a.attributes = 0x1;
        a.lastError = 9;
        a.sqlText = QStringLiteral("INSERT");
        // Equality covers the Athlete fields as well, so changing only the roles breaks it, while
        // the Person part still compares equal.
        Athlete b = a;
        QVERIFY(b == a);
        b.attributes = 0x2;
        QVERIFY(b != a);
        QVERIFY(static_cast<const Person &>(b) == a); // the Person part alone

        const Person p = athlete(0, 0, QStringLiteral("Berta"), QStringLiteral("Huber"));
        // Assigning a plain Person leaves the licence and roles empty. lastError and sqlText keep
        // their values.
        a = p;
        QCOMPARE(a.Vorname, QStringLiteral("Berta"));
        QCOMPARE(a.Verein, 0);
        QCOMPARE(a.ID, 0);
        QVERIFY(a.Lizense.text().isEmpty());
        QCOMPARE(a.attributes, 0);
        QCOMPARE(a.lastError, 9);
        QCOMPARE(a.sqlText, QStringLiteral("INSERT"));
    }

    void findSimilarWithoutAsking()
    {
        LumoDBList<Athlete> list;
        const Athlete given = athlete(1, 7, QStringLiteral("Anna"), QStringLiteral("Maier"));
        QVERIFY(!list.findSimilar(given, false));
        // Only ID 3 and ID 4 are in the same club with a different ID. The one with the typo comes
        // first and wins.
        list << athlete(1, 7, QStringLiteral("Anna"), QStringLiteral("Maier"))  // same ID: never offered
             << athlete(2, 8, QStringLiteral("Anna"), QStringLiteral("Maier"))  // other club
             << athlete(3, 7, QStringLiteral("Anna"), QStringLiteral("Maierr")) // the first similar one
             << athlete(4, 7, QStringLiteral("Anna"), QStringLiteral("Maier")); // the same, but later
        // The script is installed but given no steps, so any dialog would show up in seen. An
        // empty seen proves that asking=false shows none.
        PromptScript script;
        QCOMPARE(list.findSimilar(given, false), &list[2]);
        QVERIFY(script.seen.isEmpty());
        // This drops ID 3 and then ID 4, which has moved up to index 2. Only ID 1 and the other
        // club remain, so even with asking on no dialog appears and null is returned.
        list.removeAt(2);
        list.removeAt(2);
        QVERIFY(!list.findSimilar(given, true));
        QVERIFY(script.seen.isEmpty());
    }

    void findSimilarAsksOneCandidateAfterTheOther()
    {
        LumoProps::setNameFormat(1);
        LumoDBList<Athlete> list;
        list << athlete(2, 7, QStringLiteral("Anna"), QStringLiteral("Maier"))
             << athlete(3, 7, QStringLiteral("Anna"), QStringLiteral("Maier-Lang"))
             << athlete(4, 7, QStringLiteral("Berta"), QStringLiteral("Huber"));
        // The '<' makes the name differ from ID 2. The expected prompt text shows it escaped as
        // &lt;, and name format 1 gives "Last, First".
        const Athlete given = athlete(0, 7, QStringLiteral("Anna<"), QStringLiteral("Maier"));

        {
            PromptScript script;
            // One No per similar candidate. ID 2 and ID 3 are asked in list order, and Berta Huber
            // is never asked, so exactly two prompts appear.
            script.then(PromptScript::click(QMessageBox::No)).then(PromptScript::click(QMessageBox::No));
            QVERIFY(!list.findSimilar(given, true));
            QVERIFY(script.done());
            QCOMPARE(script.seen.size(), 2);
            const PromptScript::Seen &first = script.seen.first();
            QCOMPARE(first.title, QStringLiteral("findSimilar"));
            QCOMPARE(first.icon, QMessageBox::Question);
            QCOMPARE(first.buttons.size(), 2);
            QCOMPARE(first.text, QStringLiteral("Die Sportler <b>Maier, Anna&lt;</b> und <b>Maier, Anna</b> sind sehr "
                                                "ähnlich.<p>Handelt es sich um den gleichen Sportler ?"));
            QVERIFY(script.seen.at(1).text.contains(QStringLiteral("<b>Maier-Lang, Anna</b>")));
        }
        {
            PromptScript script;
            script.then(PromptScript::click(QMessageBox::No)).then(PromptScript::click(QMessageBox::Yes));
            // Answering Yes for the second candidate returns that entry itself, not a copy.
            QCOMPARE(list.findSimilar(given, true), &list[1]);
            QVERIFY(script.done());
        }
        {
            PromptScript script;
            // The first box must have No as its default button. Rejecting it skips ID 2 just as a
            // No click does.
            script.then([](QDialog *d) {
                auto *box = qobject_cast<QMessageBox *>(d);
                QVERIFY(box);
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                d->reject(); // closing the box counts as No
            });
            script.then(PromptScript::click(QMessageBox::Yes));
            QCOMPARE(list.findSimilar(given, true), &list[1]);
        }
    }

    void expandedAthleteCopiesWhole()
    {
        ExpandedAthlete e;
        QVERIFY(e.Vereinsname.isEmpty() && e.Verband.isEmpty());
        // Assigning through the Athlete part fills the base fields and leaves the club name and
        // federation untouched.
        static_cast<Athlete &>(e) = athlete(9, 7, QStringLiteral("Anna"), QStringLiteral("Maier"));
        e.Vereinsname = QStringLiteral("RV Bonn");
        e.Verband = QStringLiteral("NRW");
        LumoDBList<ExpandedAthlete> list;
        // Appending to the list must keep the fields that exist only in ExpandedAthlete.
        list << e;
        QCOMPARE(list.first().ID, 9);
        QCOMPARE(list.first().Vereinsname, QStringLiteral("RV Bonn"));
        QCOMPARE(list.first().Verband, QStringLiteral("NRW"));
    }
};

QTEST_MAIN(tst_athlete)
#include "tst_athlete.moc"
