/*
 * Drives the language chooser dialog against a fixed set of language folders written to a
 * temporary working directory. DE and GB have rule books, GB also has a translation file, and FR
 * has only a name and a flag. Buttons are found through their LANG property. Answer replaces the
 * LumoPrompt handler, so the question that follows an incomplete translation is answered without a
 * user, and its text, icon and buttons are recorded. cleanup clears that handler after every test.
 * noLanguageInstalled rescans an empty directory and then returns to the fixture and rescans,
 * which the tests after it rely on.
 */
#include <QtTest>

#include "LanguageDialog.h"
#include "LanguageManager.h"
#include "LumoPrompt.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include "FrameTestSupport.h"

using FrameTest::writeFile;
using FrameTest::writeFlag;

namespace {

// Only push buttons with a LANG property count, so other buttons, such as the OK button of the
// empty case, are left out.
QList<QPushButton *> languageButtons(const LanguageDialog &dialog)
{
    QList<QPushButton *> result;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->property("LANG").isValid())
            result << b;
    return result;
}

// Returns null for a code that has no button; the callers that click the result assume the code is
// listed.
QPushButton *buttonFor(const LanguageDialog &dialog, const QString &code)
{
    for (QPushButton *b : languageButtons(dialog))
        if (b->property("LANG").toString() == code)
            return b;
    return nullptr;
}

// Answers the stand-in question by clicking the button with this text (none:
// closes the box without a choice) and remembers what the box showed.
struct Answer {
    QString click;
    // The number of times the handler ran; 0 shows that the dialog asked nothing.
    int asked = 0;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // The lambda captures this, so the Answer must outlive every prompt; each test keeps it on the
    // stack for the whole life of its dialog.
    LumoPrompt::Handler handler()
    {
        return [this](QDialog *dialog) {
            ++asked;
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // A failing QVERIFY here returns only from the lambda; the failure is recorded and the
            // dialog carries on.
            QVERIFY(box);
            text = box->text();
            icon = box->icon();
            buttons.clear();
            for (QAbstractButton *b : box->buttons()) {
                buttons << b->text();
                // Every button must have ActionRole; when click is empty no text matches, so no
                // button is clicked.
                QCOMPARE(box->buttonRole(b), QMessageBox::ActionRole);
                if (b->text() == click)
                    b->click();
            }
        };
    }
};

} // namespace

class tst_languagedialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;

private slots:
    void initTestCase()
    {
        // These names choose where QSettings keeps values, which keeps this test's stored language
        // apart from the other test programs.
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_languagedialog"));
        const QString r = m_root.path();
        writeFile(r + QStringLiteral("/DE/lang.txt"), "Deutsch\n");
        writeFile(r + QStringLiteral("/DE/Reglement.ldb"), "x");
        writeFlag(r + QStringLiteral("/DE/flag.png"), Qt::black);
        writeFile(r + QStringLiteral("/GB/lang.txt"), "English\n");
        writeFile(r + QStringLiteral("/GB/Reglement.ldb"), "x");
        writeFile(r + QStringLiteral("/GB/Fenko.qm"), "");
        writeFlag(r + QStringLiteral("/GB/flag.png"), Qt::blue);
        // The literal is split so that the letter a after the escape is not read as another hex
        // digit of it.
        writeFile(r + QStringLiteral("/FR/lang.txt"), "Fran\xc3\xa7"
                                                      "ais\n");
        writeFlag(r + QStringLiteral("/FR/flag.png"), Qt::white);
        // The scan reads the current directory, so the directory is set before scanLanguages.
        QVERIFY(QDir::setCurrent(r));
        LanguageManager::scanLanguages();
    }

    // Runs after every test function, so a handler never leaks into the next test.
    void cleanup() { LumoPrompt::setHandler({}); }

    void oneButtonPerLanguage()
    {
        // With false every language is listed whether or not it has a rule book; the true form is
        // checked in the next test.
        LanguageDialog dialog(false, nullptr);
        const QList<QPushButton *> buttons = languageButtons(dialog);
        QCOMPARE(buttons.size(), 3);
        QStringList seen;
        for (QPushButton *b : buttons) {
            seen << b->property("LANG").toString() + QLatin1Char('=') + b->text();
            QVERIFY(!b->icon().isNull());
        }
        // Buttons come in code order, and each is labelled with the name from lang.txt.
        QCOMPARE(seen, QStringList({"DE=Deutsch", "FR=Fran\u00e7ais", "GB=English"}));
        // The blank title, the customized flags and the missing close button leave the language
        // buttons and Escape as the ways out.
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" "));
        QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void onlyLanguagesWithRuleBook()
    {
        LanguageDialog dialog(true, nullptr);
        QVERIFY(buttonFor(dialog, QStringLiteral("DE")));
        QVERIFY(buttonFor(dialog, QStringLiteral("GB")));
        QVERIFY(!buttonFor(dialog, QStringLiteral("FR")));
    }

    void completeTranslationAsksNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("DE") << "DE";
        QTest::newRow("GB with Fenko.qm") << "GB";
    }

    void completeTranslationAsksNothing()
    {
        QFETCH(QString, code);
        Answer answer;
        LumoPrompt::setHandler(answer.handler());
        LanguageDialog dialog(false, nullptr);
        dialog.show();
        // A complete translation sets the language with no second code and closes the dialog
        // without any prompt.
        buttonFor(dialog, code)->click();
        QCOMPARE(answer.asked, 0);
        QCOMPARE(LanguageManager::current()->code, code);
        QVERIFY(LanguageManager::current()->secondCode.isEmpty());
        QVERIFY(!dialog.isVisible());
    }

    void incompleteTranslationAsks_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("second");
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "de";
        QTest::newRow("English") << "English"
                                 << "gb";
        // With no button clicked the outcome matches choosing English, so the second code is gb.
        QTest::newRow("closed without choice") << ""
                                               << "gb";
    }

    void incompleteTranslationAsks()
    {
        QFETCH(QString, click);
        QFETCH(QString, second);
        Answer answer;
        answer.click = click;
        LumoPrompt::setHandler(answer.handler());
        LanguageDialog dialog(false, nullptr);
        dialog.show();
        buttonFor(dialog, QStringLiteral("FR"))->click();
        QCOMPARE(answer.asked, 1);
        // The box offers the German and English names as choices, German first.
        QCOMPARE(answer.buttons, QStringList({"Deutsch", "English"}));
        QCOMPARE(answer.icon, QMessageBox::Question);
        // The question begins with the German wording, uses HTML entities, and also contains the
        // English wording and a link whose query holds a subject.
        QVERIFY(answer.text.startsWith(QStringLiteral("Leider wird die gew&auml;hlte Sprache")));
        QVERIFY(answer.text.contains(QStringLiteral("?subject=translation of Fenko\">")));
        QVERIFY(answer.text.contains(QStringLiteral("Unfortunately the selected language")));
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("FR"));
        QCOMPARE(LanguageManager::current()->secondCode, second);
        QVERIFY(!dialog.isVisible());
    }

    void escapeLeavesTheLanguage()
    {
        // Sets GB first, so the check shows that Escape kept GB rather than a language left over
        // from an earlier test.
        LanguageManager::setLanguage(QStringLiteral("GB"), QString());
        LanguageDialog dialog(false, nullptr);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("GB"));
    }

    void noLanguageInstalled()
    {
        QTemporaryDir empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        LanguageManager::scanLanguages();
        LanguageDialog dialog(false, nullptr);
        QVERIFY(languageButtons(dialog).isEmpty());
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        // With nothing installed the dialog shows one label, holding the German heading and an
        // English notice, and a single OK button that closes it.
        QCOMPARE(labels.size(), 1);
        QVERIFY(labels.first()->text().contains(QStringLiteral("<b>Sprachauswahl</b>")));
        QVERIFY(labels.first()->text().contains(QStringLiteral("Your installation seems to be damaged.")));
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("OK"));
        dialog.show();
        buttons.first()->click();
        QVERIFY(!dialog.isVisible());
        // Goes back to the fixture and rescans; the language list is reached through static calls
        // and would otherwise stay empty for the tests that follow.
        QVERIFY(QDir::setCurrent(m_root.path()));
        LanguageManager::scanLanguages();
    }

    void screenshot()
    {
        const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set QUARN_SCREENSHOT_DIR to write a picture of the dialog");
        LanguageDialog dialog(false, nullptr);
        dialog.show();
        // Waits until the window is exposed, so grab() captures the dialog after it has been laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(dir + QStringLiteral("/languagedialog.png")));
    }
};

QTEST_MAIN(tst_languagedialog)
#include "tst_languagedialog.moc"
