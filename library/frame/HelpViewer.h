#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTextBrowser;

// The one help window of the process. Shows the program's HTML help file
// from the current language's directory (then the working directory, the
// second language's directory, DE), with back, forward, home and a search
// field. Reached only through the static operations, which create the window
// on first use; closing it only hides it.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // Shows the window (created when needed), scrolled to anchor unless it
    // is empty; a minimised window is restored and raised.
    static void showAnchor(const QString &anchor);
    static void showAnchor(const char *anchor);
    // Loads file with the search paths of the current language, without
    // showing the window.
    static void setSource(const QString &file);

    // Links to the web or to mail leave the program through this; tests put
    // a recorder here so nothing is opened on the desktop.
    using UrlOpener = std::function<bool(const QUrl &)>;
    static void setUrlOpener(UrlOpener opener);

    // The window, or null before the first static call.
    static HelpViewer *viewer();

    ~HelpViewer() override;

public slots:
    void setBackwardAvailable(bool available);
    void setForwardAvailable(bool available);
    void search();
    void checkAnchorClicked(const QUrl &url);

protected:
    void changeEvent(QEvent *event) override;

private:
    HelpViewer();
    static HelpViewer *create();

    QTextBrowser *m_browser;
    QPushButton *m_backButton;
    QPushButton *m_forwardButton;
    QLineEdit *m_searchEdit;
};
