/*
 * Tests UciLicence, which holds a licence text and accepts it as a UCI-ID of exactly eleven
 * digits; the UCIValidator that guards a QLineEdit and colours it red while the input is not
 * acceptable; and the warning UciLicence::check shows for an athlete without a valid licence. Text
 * assigned as read stays untouched, while setText drops all whitespace first. PromptScript answers
 * the warning box in the last test and records what it showed.
 */
#include <QtTest>

#include <QLineEdit>
#include <QVBoxLayout>

#include "../frame/promptscript.h"
#include "Athlete.h"
#include "UCIValidator.h"
#include "UciLicence.h"

class tst_ucilicence : public QObject {
    Q_OBJECT

private slots:
    void uciId_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Anything but exactly eleven digits fails, including blanks between them and the old form
        // of three letters and eight digits.
        QTest::newRow("eleven digits") << "12345678901" << true;
        QTest::newRow("ten digits") << "1234567890" << false;
        QTest::newRow("twelve digits") << "123456789012" << false;
        QTest::newRow("letter at the end") << "1234567890a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("with blanks") << "100 123 456 78" << false;
        QTest::newRow("old licence") << "GER12345678" << false;
    }
    void uciId()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(UciLicence::isUciId(text), valid);
        UciLicence licence;
        // Assignment keeps the text as read, so invalid input survives unchanged and only isValid
        // tells it apart.
        licence = text; // as read: unchanged
        QCOMPARE(licence.text(), text);
        QCOMPARE(licence.isValid(), valid);
    }

    void typedTextLosesItsBlanks()
    {
        UciLicence licence;
        // Blanks and tabs anywhere, not only at the ends, are removed, leaving the eleven digits.
        licence.setText(QStringLiteral("  100 123\t456  78 "));
        QCOMPARE(licence.text(), QStringLiteral("10012345678"));
        QVERIFY(licence.isValid());
    }

    void validator_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        // Digit input that is still short, or already longer than eleven, is Intermediate; only
        // input that cannot begin a UCI-ID, a leading letter or nothing at all, is Invalid.
        QTest::newRow("eleven digits") << "12345678901" << int(QValidator::Acceptable);
        QTest::newRow("beginning") << "12345" << int(QValidator::Intermediate);
        QTest::newRow("twelve digits") << "123456789012" << int(QValidator::Intermediate);
        QTest::newRow("eleven digits and more") << "12345678901abc" << int(QValidator::Intermediate);
        QTest::newRow("letter first") << "A1234567890" << int(QValidator::Invalid);
        QTest::newRow("empty") << "" << int(QValidator::Invalid);
    }
    void validator()
    {
        QFETCH(QString, input);
        QFETCH(int, state);
        QLineEdit edit;
        UCIValidator *v = new UCIValidator(&edit);
        // Start from the other colour, so every state must set its own.
        QPalette start;
        if (state == QValidator::Acceptable)
            start.setBrush(edit.foregroundRole(), QBrush(Qt::red));
        edit.setPalette(start);

        QString text = input;
        // A cursor position that is neither the start nor the end shows that validate leaves both
        // text and position alone.
        int pos = 3;
        QCOMPARE(int(v->validate(text, pos)), state);
        QCOMPARE(text, input);
        QCOMPARE(pos, 3);
        const QColor shown = edit.palette().color(QPalette::Active, edit.foregroundRole());
        const QColor inactive = edit.palette().color(QPalette::Inactive, edit.foregroundRole());
        // An acceptable input must show the default foreground; any other state paints it red in
        // both the active and the inactive group.
        if (state == QValidator::Acceptable) {
            QCOMPARE(shown, QPalette().color(QPalette::Active, edit.foregroundRole()));
        } else {
            QCOMPARE(shown, QColor(Qt::red));
            QCOMPARE(inactive, QColor(Qt::red));
        }
    }

    void validatorLook()
    {
        // Three fields as a person sees them: typing, a letter first, complete.
        QWidget panel;
        auto *layout = new QVBoxLayout(&panel);
        const QStringList inputs{QStringLiteral("12345"), QStringLiteral("A123"), QStringLiteral("12345678901")};
        for (const QString &input : inputs) {
            auto *edit = new QLineEdit(&panel);
            edit->setValidator(new UCIValidator(edit));
            layout->addWidget(edit);
            QTest::keyClicks(edit, input); // the letter A is refused as typed
        }
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QList<QLineEdit *> edits = panel.findChildren<QLineEdit *>();
        QCOMPARE(edits.at(1)->text(), QStringLiteral("123")); // the Invalid "A" never reached the field
        // The rejected letter leaves 123, still incomplete, so that field is red like the one with
        // 12345, while the complete field is not.
        QCOMPARE(edits.at(1)->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(edits.at(0)->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(edits.at(2)->palette().color(QPalette::Text) != QColor(Qt::red));
        // The screenshot is taken only when the environment variable names a directory.
        const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            const QString path = dir + QStringLiteral("/ucivalidator.png");
            QVERIFY(panel.grab().save(path));
            qInfo("screenshot: %s", qPrintable(path));
        }
    }

    void nationFromOldLicence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nation");
        // Only an upper-case three-letter nation followed by eight digits yields the nation; every
        // other row gives an empty string.
        QTest::newRow("old form") << "GER12345678"
                                  << "GER";
        QTest::newRow("lower case") << "ger12345678"
                                    << "";
        QTest::newRow("seven digits") << "GER1234567"
                                      << "";
        QTest::newRow("UCI-ID") << "12345678901"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void nationFromOldLicence()
    {
        QFETCH(QString, text);
        QFETCH(QString, nation);
        QCOMPARE(UciLicence::nationFromOldLicence(text), nation);
    }

    void checkWarnsUnlessQuiet()
    {
        Athlete a;
        a.setVorname(QStringLiteral("Anna"));
        a.setNachname(QStringLiteral("Maier"));
        PromptScript script;
        // In quiet mode an athlete without a licence fails the check with no dialog at all.
        QVERIFY(!UciLicence::check(a, true));
        QVERIFY(script.seen.isEmpty());

        // One queued Ok answers the single warning, which must name the athlete in bold and
        // mention the 11-digit UCI-ID.
        script.then(PromptScript::ok());
        QVERIFY(!UciLicence::check(a, false));
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen.first().title, QStringLiteral("UCI-Licence"));
        QCOMPARE(script.seen.first().icon, QMessageBox::Warning);
        QCOMPARE(script.seen.first().buttons.size(), 1);
        QVERIFY(script.seen.first().text.contains(QStringLiteral("<b>") + a.name() + QStringLiteral("</b>")));
        QVERIFY(script.seen.first().text.contains(QStringLiteral("11-stellige UCI-ID")));

        // With a valid licence the check passes and no further box opens; unexpected stays 0
        // because no dialog came without a queued answer.
        a.Lizense = QStringLiteral("12345678901");
        QVERIFY(UciLicence::check(a, false));
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.unexpected, 0);
    }
};

// A full application is built here because the tests create and show widgets.
QTEST_MAIN(tst_ucilicence)
#include "tst_ucilicence.moc"
