#pragma once

// The display options that the information and the display window share:
// what their score viewers show (count-down clock, progress bar, point
// differences, earned points, graphical ranking, discipline factors, the
// text colours of the light), what their ranking pages hold (judged
// starters only, the nation column with nation logos) and the look the user
// chose (font, colours).
//
// The flags a user sets once are kept in the program's settings the moment
// they change; the keys below are the ones existing installations have in
// their files, so they and the stored value types never change. The choices
// made per session (factors, judged only, logo, light colours) are kept
// here only. Every option reaches all the viewers the window registered.

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class NetStore;
class QAction;
class QFont;
class QWidget;
class WertungViewer;

class DisplaySettings {
    Q_DECLARE_TR_FUNCTIONS(DisplaySettings)

public:
    // Keys of the program's settings.
    static constexpr const char *KeyFont = "Font";
    static constexpr const char *KeyForeground = "FgColor";
    static constexpr const char *KeyBackground = "BgColor";
    static constexpr const char *KeyIncEvaluation = "IncEvaluation";
    static constexpr const char *KeyProgressBar = "ProgressBar";
    static constexpr const char *KeyShowDelta = "showDelta";
    static constexpr const char *KeyGraphicalRanking = "GraphicalRanglist";
    static constexpr const char *KeyCountDown = "CountDown";

    // Column masks of the ranking pages: without widths and with the header
    // row, plus the nation column while nation logos show.
    static constexpr int PageMask = 0x8002;
    static constexpr int NationPageMask = 0x8802;

    // The menu entries that show the stored flags; checking one runs the
    // window's option slot.
    struct Entries {
        QAction *incEvaluation = nullptr;
        QAction *progressBar = nullptr;
        QAction *showDelta = nullptr;
        QAction *graphicalRanking = nullptr;
        QAction *countDown = nullptr;
    };

    // judgedOnly: whether the window's ranking pages start with judged
    // starters only.
    explicit DisplaySettings(bool judgedOnly);

    // A viewer the options apply to; the first one is the one whose light
    // colours a colour choice starts from and that gets the starters for its
    // logos.
    void addViewer(WertungViewer *viewer);

    // --- stored ----------------------------------------------------------
    // Sets the entries from the stored flags (a missing one takes the
    // default); an entry that changes runs its slot, which stores and
    // applies the flag. True on the first start of this version (no
    // "CountDown" stored yet): the count-down is then stored as off.
    bool restore(const Entries &entries);
    // On the first start of this version: what it brought to the display.
    static void showNews(QWidget *parent);
    // The family of the stored font; none when no font was chosen.
    static std::optional<QString> fontFamily();
    static void storeFont(const QFont &font);
    static QColor foreground();
    static QColor background();
    // A colour the user picks, starting at black or white, stored when
    // chosen; invalid (and nothing stored) when the dialog is cancelled.
    static QColor chooseForeground(QWidget *parent);
    static QColor chooseBackground(QWidget *parent);

    // Each stores its flag and applies it to every viewer.
    void setCountDown(bool on);
    void setShowProgress(bool on);
    void setShowDelta(bool on);
    void setIncEvaluation(bool on);
    void setGraphicalRanking(bool on);

    // --- per session -----------------------------------------------------
    // Scores and pages with discipline factors; the viewers learn it too.
    void setUseFactors(bool on);
    bool useFactors() const { return m_useFactors; }
    void setJudgedOnly(bool on) { m_judgedOnly = on; }
    bool judgedOnly() const { return m_judgedOnly; }
    // The logo kind of the action's data: the first viewer gets the starters
    // of the store (when there is one) to find the logos by, the others an
    // empty list. False for no action (nothing changes).
    bool selectLogo(QAction *action, NetStore *store);
    int logoType() const { return m_logoType; }
    int pageMask() const { return m_logoType == 1 ? NationPageMask : PageMask; }
    // The text colour of the green light (action data 0) or the red one:
    // the user picks it starting at the first viewer's; the action's icon
    // and every viewer's light take it. Not stored.
    void changeLightColour(QWidget *parent, QAction *action);

private:
    void storeAndApply(const char *name, bool on, void (WertungViewer::*apply)(bool));
    template <class F>
    void forViewers(F f) const
    {
        for (WertungViewer *viewer : m_viewers)
            f(viewer);
    }

    QList<WertungViewer *> m_viewers;
    bool m_judgedOnly;
    bool m_useFactors = false;
    int m_logoType = 0;
};
