/*
 * Qt Test cases for Club and ClubLogo: name matching through isSame and isSimilar and the search
 * name that setName derives, what clear() resets and keeps, logo scaling and PNG storage,
 * equality, merge reports including contact merging, and LumoDBList::findSimilar asking through
 * scripted message boxes. The helpers build fixtures, and init resets the global name format
 * before every test so no test depends on an earlier one.
 */
#include <QtTest>

#include <QBuffer>
#include <QImage>

#include "../frame/promptscript.h"
#include "Club.h"
#include "LumoProps.h"

namespace {

// Builds a solid-colour pixmap of exactly w by h pixels, so the logo tests know the input size and
// can predict the scaled size.
QPixmap picture(int w, int h, Qt::GlobalColor colour = Qt::darkGreen)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// Uses setName rather than assigning Name, because setName also refreshes the search name that
// isSame and isSimilar compare (see searchNameFollowsTheName).
Club club(int id, const QString &name)
{
    Club c;
    c.ID = id;
    c.setName(name);
    return c;
}

} // namespace

class tst_club : public QObject {
    Q_OBJECT

private slots:
    // LumoProps::setNameFormat is a static setting shared by every test; resetting it before each
    // test function keeps the name results independent of run order.
    void init() { LumoProps::setNameFormat(0); }

    void sameAndSimilar_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("similar");
        // Year digits and case do not count for isSame. An extra "e.V." breaks sameness but one
        // name still counts as similar to the other. A name of only digits and dots counts as
        // similar to anything, like the empty search name below. A one-letter typo is similar, and
        // an unrelated name is neither.
        QTest::newRow("year and case") << "RSV 1920 Musterstadt"
                                       << "rsv musterstadt" << true << true;
        QTest::newRow("e.V. contains") << "RSV 1920 Musterstadt e.V."
                                       << "rsv musterstadt" << false << true;
        QTest::newRow("ampersand") << "RV A & B"
                                   << "RV A B" << true << true;
        QTest::newRow("only digits and dots") << "1920 . 12"
                                              << "RV Nord" << false << true;
        QTest::newRow("typo") << "Radsportverein Musterstadt"
                              << "Radsportverien Musterstadt" << false << true;
        QTest::newRow("other club") << "RV Nordstadt"
                                    << "RV Suedhausen" << false << false;
    }
    // Both directions are checked because each relation must give the same answer either way
    // round.
    void sameAndSimilar()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QFETCH(bool, similar);
        const Club x = club(1, a);
        const Club y = club(2, b);
        QCOMPARE(x.isSame(y), same);
        QCOMPARE(y.isSame(x), same);
        QCOMPARE(x.isSimilar(y), similar);
        QCOMPARE(y.isSimilar(x), similar);
    }

    void searchNameFollowsTheName()
    {
        Club a = club(1, "RV Nord");
        const Club b = club(2, "RV Süd");
        QVERIFY(!a.isSame(b));
        a.setName("R.V. Süd");
        QVERIFY(a.isSame(b));
        // Dots and spaces are removed from the search name, while letters, including the umlaut,
        // are kept.
        QCOMPARE(a.searchName(), QStringLiteral("RVSüd"));
        // A name taken over by a merge drops the key as well.
        Club empty;
        QVERIFY(empty.isSimilar(b)); // an empty search name is in every other
        QVERIFY(empty.merge(b, false, nullptr));
        QCOMPARE(empty.Name, b.Name);
        // Had merge kept the empty search name, this club would still be similar to every name.
        QVERIFY(!empty.isSimilar(club(3, "Ganz Anders")));
    }

    // clear() resets ID, lastError, name, contact and logo data, but keeps the logo size limit and
    // the prepared statement text.
    void clearKeepsSizeAndStatement()
    {
        Club c = club(5, "RV Nord");
        c.Logo.setMaxSize(QSize(50, 50));
        QVERIFY(c.Logo.setPixmap(picture(10, 10)));
        c.sqlText = "x";
        c.lastError = 9;
        c.Kontakt.setVorname("Anna");
        c.clear();
        QCOMPARE(c.ID, 0);
        QCOMPARE(c.lastError, 0);
        QVERIFY(c.Name.isEmpty() && c.Kontakt.Vorname.isEmpty());
        QVERIFY(c.Logo.data().isEmpty());
        QCOMPARE(c.Logo.maxSize(), QSize(50, 50));
        QCOMPARE(c.sqlText, QStringLiteral("x"));
        // After clear, the contact still carries the club-official role.
        QCOMPARE(c.Kontakt.attributes, int(Athlete::RoleClubOfficial));
        // The default logo limit of 300 by 300 is what logoFitsItsSize expects.
        QCOMPARE(Club().Logo.maxSize(), QSize(300, 300));
    }

    void logoFitsItsSize_data()
    {
        QTest::addColumn<QSize>("given");
        QTest::addColumn<QSize>("stored");
        // Scaling keeps the aspect ratio within 300 by 300: 1000x500 becomes 300x150 and 100x600
        // becomes 50x300. 200x100 already fits and is not enlarged.
        QTest::newRow("wide") << QSize(1000, 500) << QSize(300, 150);
        QTest::newRow("tall") << QSize(100, 600) << QSize(50, 300);
        QTest::newRow("small stays") << QSize(200, 100) << QSize(200, 100);
    }
    void logoFitsItsSize()
    {
        QFETCH(QSize, given);
        QFETCH(QSize, stored);
        ClubLogo logo;
        QVERIFY(logo.setPixmap(picture(given.width(), given.height())));
        // The stored bytes are PNG, checked by the file signature.
        QVERIFY(logo.data().startsWith("\x89PNG"));
        QCOMPARE(logo.image().size(), stored);
        // Lowering the limit rescales the stored picture. For example, 300x150 fitted into 40x40
        // gives 40x20.
        QVERIFY(logo.setMaxSize(QSize(40, 40)));
        QCOMPARE(logo.image().size(), stored.scaled(40, 40, Qt::KeepAspectRatio));
    }

    void logoRefusesNonPictures()
    {
        ClubLogo logo;
        QVERIFY(logo.setPixmap(picture(10, 10)));
        // A failed setData or setPixmap clears the earlier logo rather than keeping it.
        QVERIFY(!logo.setData("no picture"));
        QVERIFY(logo.data().isEmpty());
        QVERIFY(logo.setPixmap(picture(10, 10)));
        QVERIFY(!logo.setPixmap(QPixmap()));
        QVERIFY(logo.data().isEmpty());
    }

    void equalityCountsTheLogo()
    {
        Club a = club(1, "RV Nord");
        Club b = a;
        b.sqlText = "other";
        // sqlText does not take part in ==, but the logo and the contact do.
        QVERIFY(a == b);
        QVERIFY(b.Logo.setPixmap(picture(4, 4)));
        QVERIFY(a != b);
        b = a;
        b.Kontakt.setEmail("x@y.de");
        QVERIFY(a != b);
    }

    void merge_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("mineHasLogo");
        QTest::addColumn<bool>("theirsHasLogo");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("takesLogo");
        QTest::addColumn<QString>("report");
        // With force, theirs overwrites fields such as Nummer, and the logo only when theirs has
        // one. Without force, conflicts are only reported as "old --> new" and not taken. The call
        // returns true only when something was taken, such as a logo that mine lacked.
        QTest::newRow("force, other without logo") << true << true << false << true << false << "";
        QTest::newRow("force, other logo") << true << true << true << true << true << "";
        QTest::newRow("other logo differs")
            << false << true << true << false << false << "<b>Nummer:</b>  1 --> 2<br>\n<b>Logo</b> ist geändert<br>\n";
        QTest::newRow("takes a missing logo")
            << false << false << true << true << true << "<b>Nummer:</b>  1 --> 2<br>\n";
    }
    void merge()
    {
        QFETCH(bool, force);
        QFETCH(bool, mineHasLogo);
        QFETCH(bool, theirsHasLogo);
        QFETCH(bool, changed);
        QFETCH(bool, takesLogo);
        QFETCH(QString, report);
        Club mine = club(1, "RV Nord");
        mine.Nummer = "1";
        // The 8 by 8 limit differs from theirs, so the test can check that a taken logo brings its
        // own limit along.
        mine.Logo.setMaxSize(QSize(8, 8));
        if (mineHasLogo)
            QVERIFY(mine.Logo.setPixmap(picture(4, 4, Qt::red)));
        Club theirs = club(2, "RV Nord");
        theirs.Nummer = "2";
        if (theirsHasLogo)
            QVERIFY(theirs.Logo.setPixmap(picture(5, 5, Qt::blue)));
        // A copy of the logo is kept to show it is unchanged when it is not taken.
        const ClubLogo before = mine.Logo;

        QString text;
        QCOMPARE(mine.merge(theirs, force, &text), changed);
        QCOMPARE(text, report);
        QCOMPARE(mine.Nummer, QString(force ? "2" : "1"));
        // The ID is never merged, forced or not.
        QCOMPARE(mine.ID, 1);
        if (takesLogo) {
            QCOMPARE(mine.Logo.data(), theirs.Logo.data());
            QCOMPARE(mine.Logo.maxSize(), theirs.Logo.maxSize());
        } else {
            QCOMPARE(mine.Logo.data(), before.data());
        }
    }

    void mergeContacts()
    {
        Club mine = club(1, "RV Nord");
        mine.Kontakt.setName("Anna Maier");
        mine.Kontakt.setTel("111");
        Club theirs = club(2, "RV Nord");
        theirs.Verband = "Baden";
        theirs.Kontakt.setName("Anna Maier");
        theirs.Kontakt.setTel("222");
        theirs.Kontakt.setEmail("anna@rv.de");

        QString text;
        // The non-forced merge fills the empty Verband and contact e-mail, keeps the conflicting
        // phone number, and reports it in a contact paragraph.
        QVERIFY(mine.merge(theirs, false, &text));
        QCOMPARE(mine.Verband, QStringLiteral("Baden"));
        QCOMPARE(mine.Kontakt.Email, QStringLiteral("anna@rv.de"));
        QCOMPARE(mine.Kontakt.Tel, QStringLiteral("111"));
        QVERIFY(text.startsWith("<p>Kontakt:<br>"));
        QVERIFY(text.contains("111 --> 222"));

        // Contacts of different clubs stay apart and report nothing.
        Club other = club(3, "RV Nord");
        other.Kontakt.setName("Anna Maier");
        // A contact whose Verein differs belongs to another club, so its phone number is neither
        // taken nor reported.
        other.Kontakt.Verein = 9;
        other.Kontakt.setTel("333");
        text.clear();
        QVERIFY(!mine.merge(other, false, &text));
        QVERIFY(text.isEmpty());

        // Clubs that are not alike do not merge at all.
        QVERIFY(!mine.merge(club(4, "Ganz Anders"), true, &text));
        QVERIFY(text.isEmpty());
    }

    void findSimilarAsksUntilConfirmed()
    {
        LumoDBList<Club> list;
        list << club(1, "RV Nordstadt") << club(2, "RV Nord") << club(3, "RV Nord 1920");
        const Club given = club(2, "RV Nord");
        // Without asking, the first similar entry is returned: "RV Nordstadt" contains "RV Nord".
        QCOMPARE(list.findSimilar(given, false), &list[0]);

        PromptScript prompts;
        // PromptScript answers the coming message boxes in queue order and records each one it
        // sees in seen.
        prompts.then(PromptScript::click(QMessageBox::No)).then(PromptScript::click(QMessageBox::Yes));
        // The first prompt is answered No and the second Yes. The entry at index 1, which carries
        // the given club's ID 2, is passed over without a prompt, so index 2 is returned.
        QCOMPARE(list.findSimilar(given, true), &list[2]);
        QCOMPARE(prompts.seen.size(), 2);
        QVERIFY(prompts.seen.at(0).text.contains("Verein"));
        QVERIFY(prompts.seen.at(0).text.contains("RV Nordstadt"));
    }
};

QTEST_MAIN(tst_club)
#include "tst_club.moc"
