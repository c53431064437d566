/*
 * Tests DisplaySettings on two WertungViewer objects that are shared across all test functions.
 * initTestCase sets the organisation and application names that every default QSettings here
 * relies on, and init clears those settings before each test. Entries builds checkable menu
 * actions whose toggles call the settings' setters. stored() reads back what was written.
 * ColourAnswer answers QColorDialogs through the LumoPrompt handler while it is alive.
 */
#include <QtTest>
#include <QAction>
#include <QColorDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QSettings>

#include "DisplaySettings.h"
#include "LumoPrompt.h"
#include "QuarnClock.h"
#include "ResizeLabel.h"
#include "WertungViewer.h"

// The display options the information and display windows share, on two
// score viewers: the keys that users' settings files hold, what a first
// start writes, every option reaching every viewer, and the per-session
// choices. Colour dialogs are answered through LumoPrompt.
namespace {

// A window's option entries as its menu makes them: the initial states the
// menus have, each connected to its option.
struct Entries {
    // The order is earned, progress, delta, graphical, count-down, matching the entries column of
    // restore_data; all() and states() keep the same order.
    QAction incEvaluation, progressBar, showDelta, graphicalRanking, countDown;

    explicit Entries(DisplaySettings &settings)
    {
        // Pairs each action with its initial check state and its setter; only showDelta starts
        // checked.
        const struct {
            QAction *action;
            bool checked;
            void (DisplaySettings::*option)(bool);
        } made[] = {
            {&incEvaluation, false, &DisplaySettings::setIncEvaluation},
            {&progressBar, false, &DisplaySettings::setShowProgress},
            {&showDelta, true, &DisplaySettings::setShowDelta},
            {&graphicalRanking, false, &DisplaySettings::setGraphicalRanking},
            {&countDown, false, &DisplaySettings::setCountDown},
        };
        // setChecked runs before connect, so the initial states never reach the settings; only
        // later changes, such as those made by restore(), call the setters.
        for (const auto &m : made) {
            m.action->setCheckable(true);
            m.action->setChecked(m.checked);
            // The lambda holds settings by reference, so the DisplaySettings must outlive this
            // Entries; restore() declares the window before the menu for that reason.
            QObject::connect(m.action, &QAction::toggled,
                             [&settings, option = m.option](bool on) { (settings.*option)(on); });
        }
    }
    DisplaySettings::Entries all() { return {&incEvaluation, &progressBar, &showDelta, &graphicalRanking, &countDown}; }
    QList<bool> states() const
    {
        return {incEvaluation.isChecked(), progressBar.isChecked(), showDelta.isChecked(), graphicalRanking.isChecked(),
                countDown.isChecked()};
    }
};

// What the settings hold, as "key=value" texts.
QStringList stored()
{
    // A default-constructed QSettings uses the names set in initTestCase, which puts every test in
    // the same store.
    QSettings settings;
    QStringList texts;
    for (const QString &key : settings.allKeys())
        texts << key + QLatin1Char('=') + settings.value(key).toString();
    // The sort makes the comparison independent of the order allKeys returns. It is
    // case-sensitive, so in "all changed" the keys come out as CountDown, GraphicalRanglist,
    // IncEvaluation, ProgressBar and then showDelta.
    texts.sort();
    return texts;
}

// Answers every colour dialog with `answer` (an invalid one cancels) and
// keeps the colour the last one started at.
struct ColourAnswer {
    QColor answer;
    QColor started;

    explicit ColourAnswer(const QColor &colour) : answer(colour)
    {
        // The handler captures this, so a ColourAnswer must stay where it was built until its
        // destructor removes the handler.
        LumoPrompt::setHandler([this](QDialog *dialog) {
            auto *colours = qobject_cast<QColorDialog *>(dialog);
            // On failure QVERIFY returns only from this lambda; the test function records the
            // failure and carries on.
            QVERIFY(colours);
            started = colours->currentColor();
            // An invalid answer leaves the dialog unaccepted, and that is the cancel case.
            if (answer.isValid()) {
                colours->setCurrentColor(answer);
                colours->accept();
            }
        });
    }
    ~ColourAnswer() { LumoPrompt::setHandler(nullptr); }
};

} // namespace

class tst_displaysettings : public QObject {
    Q_OBJECT

    WertungViewer m_first, m_second;
    DisplaySettings m_settings{false};

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_displaysettings"));
        // The viewers are registered once for the whole run, so options and colours set in one
        // test stay on both viewers for later ones.
        m_settings.addViewer(&m_first);
        m_settings.addViewer(&m_second);
    }
    // Each test starts from an empty store, so checks such as stored().isEmpty() see only that
    // test's writes.
    void init() { QSettings().clear(); }

    // A first start writes only what changed from the menus' initial states,
    // and the count-down as off; a later start takes what is stored.
    void restore_data()
    {
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<QList<bool>>("entries"); // earned, progress, delta, graphical, count-down
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<QStringList>("after");

        // The menus start at {false, false, true, false, false} and end at {false, true, true,
        // true, false}. Only progress and graphical change, so only they are written, along with
        // CountDown=false.
        const QStringList firstWrites{"CountDown=false", "GraphicalRanglist=true", "ProgressBar=true"};
        QTest::newRow("first start") << QVariantMap() << QList<bool>{false, true, true, true, false} << true
                                     << firstWrites;
        const QVariantMap all{{"IncEvaluation", true},
                              {"ProgressBar", false},
                              {"showDelta", false},
                              {"GraphicalRanglist", false},
                              {"CountDown", true}};
        QTest::newRow("all changed") << all << QList<bool>{true, false, false, false, true} << false
                                     << QStringList{"CountDown=true", "GraphicalRanglist=false", "IncEvaluation=true",
                                                    "ProgressBar=false", "showDelta=false"};
        // A stored CountDown alone makes restore report a later start, yet the absent keys still
        // receive the same values a first start writes.
        QTest::newRow("count-down stored, the rest absent")
            << QVariantMap{{"CountDown", false}} << QList<bool>{false, true, true, true, false} << false << firstWrites;
    }

    void restore()
    {
        QFETCH(QVariantMap, before);
        QFETCH(QList<bool>, entries);
        QFETCH(bool, firstStart);
        QFETCH(QStringList, after);

        // Values are written before the window is built so that restore() reads them.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QSettings().setValue(it.key(), it.value());
        // A fresh DisplaySettings with no viewers keeps this test off the shared m_settings.
        DisplaySettings window(false);
        Entries menu(window);
        QCOMPARE(window.restore(menu.all()), firstStart);
        QCOMPARE(menu.states(), entries);
        QCOMPARE(stored(), after);
    }

    // Each option is stored under its key at once and reaches every viewer.
    void optionsReachEveryViewer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("count-down") << "CountDown";
        QTest::newRow("progress bar") << "ProgressBar";
        QTest::newRow("differences") << "showDelta";
        QTest::newRow("earned points") << "IncEvaluation";
        QTest::newRow("graphical ranking") << "GraphicalRanglist";
    }

    void optionsReachEveryViewer()
    {
        QFETCH(QString, key);
        const QMap<QString, void (DisplaySettings::*)(bool)> options{
            {"CountDown", &DisplaySettings::setCountDown},
            {"ProgressBar", &DisplaySettings::setShowProgress},
            {"showDelta", &DisplaySettings::setShowDelta},
            {"IncEvaluation", &DisplaySettings::setIncEvaluation},
            {"GraphicalRanglist", &DisplaySettings::setGraphicalRanking},
        };
        // What a viewer shows of the option; the flags without a look of
        // their own are only stored.
        auto seen = [&key](WertungViewer &viewer) -> QVariant {
            if (key == QLatin1String("CountDown"))
                return viewer.uhr->isCountDown();
            if (key == QLatin1String("ProgressBar"))
                return viewer.findChild<QProgressBar *>()->isVisibleTo(&viewer);
            if (key == QLatin1String("showDelta"))
                return viewer.findChild<ResizeLabel *>(QStringLiteral("deltaAbove"))->isVisibleTo(&viewer);
            return QVariant();
        };
        // Each value differs from the one before, so every call is a real change, whatever state
        // earlier rows left behind.
        for (bool on : {true, false, true}) {
            (m_settings.*options.value(key))(on);
            QCOMPARE(QSettings().value(key), QVariant(on));
            for (WertungViewer *viewer : {&m_first, &m_second}) {
                const QVariant look = seen(*viewer);
                // An invalid look means the option has no widget to check, so only the stored
                // value is compared.
                if (look.isValid())
                    QCOMPARE(look.toBool(), on);
            }
        }
    }

    void font()
    {
        // After the clear, no font is stored and no family is returned.
        QVERIFY(!DisplaySettings::fontFamily());
        DisplaySettings::storeFont(QFont(QStringLiteral("DejaVu Serif"), 17));
        QCOMPARE(DisplaySettings::fontFamily().value_or(QString()), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QSettings().value(QStringLiteral("Font")).value<QFont>().pointSize(), 17);
    }

    void colours()
    {
        {
            ColourAnswer blue(QColor(Qt::darkBlue));
            QCOMPARE(DisplaySettings::chooseForeground(nullptr), QColor(Qt::darkBlue));
            // The dialog opens at the current foreground, which is black while nothing is stored.
            QCOMPARE(blue.started, QColor(Qt::black));
            QCOMPARE(DisplaySettings::foreground(), QColor(Qt::darkBlue));
        }
        // Braces are used because parentheses here would declare a function rather than an object.
        ColourAnswer cancel{QColor()};
        QVERIFY(!DisplaySettings::chooseBackground(nullptr).isValid());
        QCOMPARE(cancel.started, QColor(Qt::white));
        QVERIFY(!DisplaySettings::background().isValid());
        // Only the accepted foreground was written; the cancelled background left nothing in the
        // store.
        QCOMPARE(stored(), QStringList{"FgColor=#000080"});
    }

    // The light colours start from the first viewer's and reach both; a
    // cancelled dialog changes nothing.
    void lightColours()
    {
        QAction green, red;
        // The action's data chooses the light: 0 for green here and 1 for red.
        green.setData(0);
        red.setData(1);
        m_first.ampelGruenFgColor = QColor(Qt::darkGreen);
        const QColor redBefore = m_second.ampelRotFgColor;

        {
            ColourAnswer magenta(QColor(Qt::magenta));
            m_settings.changeLightColour(nullptr, &green);
            // The dialog starts from the first viewer's colour, not the second's.
            QCOMPARE(magenta.started, QColor(Qt::darkGreen));
        }
        QCOMPARE(m_first.ampelGruenFgColor, QColor(Qt::magenta));
        QCOMPARE(m_second.ampelGruenFgColor, QColor(Qt::magenta));
        QVERIFY(!green.icon().isNull());

        ColourAnswer cancel{QColor()};
        m_settings.changeLightColour(nullptr, &red);
        QCOMPARE(m_second.ampelRotFgColor, redBefore);
        QVERIFY(red.icon().isNull());
        // Light colours go only to the viewers and are never written to the settings.
        QVERIFY(stored().isEmpty());
    }

    void logoAndPages()
    {
        // Until a logo is selected, the mask equals DisplaySettings::PageMask.
        QCOMPARE(m_settings.pageMask(), DisplaySettings::PageMask);
        QAction nation;
        nation.setData(int(WertungViewer::NationLogo));
        QVERIFY(m_settings.selectLogo(&nation, nullptr));
        QCOMPARE(m_settings.logoType(), 1);
        QCOMPARE(m_settings.pageMask(), 0x8802);
        // A null action is refused and keeps the previous logo type.
        QVERIFY(!m_settings.selectLogo(nullptr, nullptr));
        QCOMPARE(m_settings.logoType(), 1);
        QAction club;
        club.setData(int(WertungViewer::ClubLogo));
        QVERIFY(m_settings.selectLogo(&club, nullptr));
        // Selecting the club logo clears the 0x0800 bit that the nation logo set, which leaves
        // 0x8002.
        QCOMPARE(m_settings.pageMask(), 0x8002);
        QVERIFY(stored().isEmpty());
    }
};

// QTEST_MAIN creates the application object before the test slots run, which the widgets and
// QSettings need.
QTEST_MAIN(tst_displaysettings)
#include "tst_displaysettings.moc"
