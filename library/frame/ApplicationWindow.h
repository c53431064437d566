#pragma once

// ApplicationWindow: the main-window base of the four programs. It fixes the
// settings identity, builds the menu bar from menu ids, holds the rule book of
// the current language, follows language changes, offers the standard
// settings entries, help and about, and turns Unix termination signals into
// an orderly close of all windows behind the close guard.

#include "MenuText.h"
#include "ReglementDB.h"

#include <QMainWindow>
#include <QObject>
#include <QString>
#include <QStringList>

class LanguageDialog;
class QAction;
class QActionGroup;
class QContextMenuEvent;
class QMenu;
class QPushButton;
class QSocketNotifier;
class QTimer;

// Whether the program runs on a device operated by finger; never in this
// system, but the frame keeps its touch variant selectable by this one test.
bool isTouchPlatform();

// Swallows every tooltip event of the application while tooltips are off.
class TooltipEater : public QObject {
    Q_OBJECT

public:
    explicit TooltipEater(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool tooltipsEnabled = false;

public slots:
    // Switches tooltips and stores the choice as "TOOLTIP" (1 or 0).
    void setTooltip(bool enabled);
};

class LumoClock;

class ApplicationWindow : public QMainWindow {
    Q_OBJECT

public:
    // appName and version set the settings identity (organisation
    // "Fenko_Quarn"); the programs pass their version from LumoVersion.h. A null
    // helpFile stands for appName + "Help.html". withReglement opens the
    // language's rule book on every language change.
    ApplicationWindow(const QString &appName, const QString &version, const char *helpFile, bool withReglement);
    ~ApplicationWindow() override;

    // The translated text of a menu id (MenuText::Id); "unknown id" for ids
    // not in the table.
    static QString menuText(int id);

    // The clock the rule-book date check reads (not owned); nullptr restores
    // the real clock. Tests set a fixed day.
    static void setClock(const LumoClock *clock);

    bool isFullScreen() const;

    // The about box: program name, version and platform, the caller's text,
    // then the contact lines.
    void showAbout(const QString &text);

    // The touch style for finger-operated screens (fusion style, 5 mm
    // elements, a fitting font and a style sheet), for the whole application.
    void applyTouchStyle();

    // A warning box (no title, an Ok button). The network transport repeats
    // some warnings with every heartbeat: one box is open at a time, texts
    // that come meanwhile wait for it and show once each.
    void showWarning(const QString &text);

public slots:
    // Points the help viewer at the help file and makes the stored language
    // current; opens the language dialog when there is none.
    void setLanguage();
    // Follows a language change: reopens the rule book read-only (with its
    // warnings), updates the language button and re-translates every menu
    // entry of the menu bar from its id. Overrides call this as their last
    // step; a program's popup menu of its own is theirs to rewrite
    // (MenuLanguage::retranslate).
    virtual void languageChanged();
    void help();
    virtual void about();
    void aboutQt();
    void tutorials();
    // The light colour scheme for the whole application.
    void setupColors();
    // Copies dataFile to a file the user chooses (a backup of the database).
    // True when copied or cancelled, false without data file or on failure.
    bool saveAs();
    void toggleFullScreen();
    virtual void chooseFont();
    void styleSelected(QAction *action);
    void tellCloseFailed();
    void nameFormatSelected(QAction *action);
    void dezimalTrennerSelected(QAction *action);
    void signal_handler(int fd);
    void chooseLang();
    void toggleVirtualStore();

public:
    // The post-construction set-up: language, stored preferences, global font
    // and a size fitted to the screen. Called last by a derived constructor.
    virtual void init();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

    void createLanguageButton();
    void setupSignalPipe();

    QMenu *m_helpMenu = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_settingsMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_applicationMenu = nullptr;
    QMenu *m_nameFormatMenu = nullptr;
    QMenu *m_decimalMenu = nullptr;
    QWidget *m_actionWidget = nullptr;
    ReglementDB m_reglement;
    QString m_helpFile;
    QAction *m_tooltipAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QString m_dataFile;
    QSocketNotifier *m_signalNotifier = nullptr;
    QActionGroup *m_nameFormatGroup = nullptr;
    QActionGroup *m_decimalGroup = nullptr;
    LanguageDialog *m_languageDialog = nullptr;
    QPushButton *m_languageButton = nullptr;
    bool m_withReglement;
    QAction *m_virtualStoreAction = nullptr;

private:
    void finishQuitAfterSignal();
    void warnRuleBook(const QString &text);

    // The language change queued at start-up arrives while the first
    // rule-book warning is still open; one box of the same warning is enough.
    bool m_ruleBookWarningOpen = false;
    bool m_warningOpen = false;
    QStringList m_pendingWarnings;

    TooltipEater *m_tooltipEater = nullptr;
    // Runs only after a termination signal that arrived before the window
    // was shown (start-up dialogs): it keeps closing start-up boxes and ends
    // the program as soon as the window is up.
    QTimer *m_signalQuitTimer = nullptr;
};
