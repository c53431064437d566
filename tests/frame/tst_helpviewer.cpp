/*
 * Drives the single HelpViewer window through its static interface and checks its behaviour. It
 * covers lookup of help pages through language-dependent search paths, the history buttons, link
 * handling, anchors, the show/restore logic and the search field. The slots share one viewer and
 * one set of files, and Qt Test runs them in declaration order, so each test relies on the state
 * the one before it leaves behind. Links meant for outside programs are captured through the URL
 * opener installed in initTestCase. The last two slots read the real sample help pages for both
 * languages and compare them.
 */
#include <QtTest>

#include "HelpViewer.h"
#include "LanguageManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include "FrameTestSupport.h"

using FrameTest::writeFile;

namespace {

QByteArray page(const QByteArray &body) { return "<html><body>" + body + "</body></html>"; }

// The viewer owns exactly one QTextBrowser; this helper and the ones below dereference viewer()
// without a check, so they work only once the viewer exists.
QTextBrowser *browser() { return HelpViewer::viewer()->findChild<QTextBrowser *>(); }

QPushButton *button(const char *name) { return HelpViewer::viewer()->findChild<QPushButton *>(QLatin1String(name)); }

QString shown() { return browser()->toPlainText().trimmed(); }

// Loads the file afresh: the browser only scrolls when asked for the page
// it already shows.
void reload(const QString &file)
{
    HelpViewer::setSource(QStringLiteral("dummy"));
    HelpViewer::setSource(file);
}

} // namespace

class tst_helpviewer : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // Receives every URL the viewer hands to the opener, replacing a real desktop launch.
    QList<QUrl> m_opened;

    QString path(const QString &name) const { return m_root.filePath(name); }

private slots:
    void initTestCase()
    {
        // These names are set before any viewer exists, so anything the viewer derives from them
        // is fixed from the first page onward.
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_helpviewer"));
        // Each lang.txt gives scanLanguages() a language directory to find; the same help file
        // name exists in GB, DE and the root, so the page shown tells which directory was used.
        writeFile(path("GB/lang.txt"), "English\n");
        writeFile(path("DE/lang.txt"), "Deutsch\n");
        writeFile(path("GB/QuarnHelp.html"), page("<p>GB page</p>"));
        writeFile(path("QuarnHelp.html"), page("<p>root page</p><a href=\"other.html\">other</a>"));
        writeFile(path("DE/QuarnHelp.html"), page("<p>DE page</p>"));
        writeFile(path("other.html"), page("<p>other page</p>"));
        QByteArray longBody = "<p>Anfang</p>";
        // 300 paragraphs make the page taller than the 700-pixel window, so scrolling to "far"
        // moves the scroll bar away from 0.
        for (int i = 0; i < 300; ++i)
            longBody += "<p>Zeile " + QByteArray::number(i) + "</p>";
        longBody += "<a name=\"far\"></a><p>Ende</p>";
        writeFile(path("long.html"), page(longBody));
        // The root must be the current directory because the "." entry of the search path is
        // resolved against it.
        QVERIFY(QDir::setCurrent(m_root.path()));
        LanguageManager::scanLanguages();
        LanguageManager::setLanguage(QStringLiteral("GB"), QStringLiteral("de"));
        // The opener returns true to report success; only the captured list is checked afterwards.
        HelpViewer::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    void createdHiddenWithSearchPaths()
    {
        // This slot must run first: the viewer is created lazily by the first setSource() and
        // stays hidden until a show call.
        QVERIFY(!HelpViewer::viewer());
        HelpViewer::setSource(QStringLiteral("QuarnHelp.html"));
        QVERIFY(HelpViewer::viewer());
        QVERIFY(!HelpViewer::viewer()->isVisible());
        // With language GB and second language "de", the expected path order is the language
        // directory, then the working directory, then the upper-cased second language.
        QCOMPARE(browser()->searchPaths(), QStringList({"GB", ".", "DE", "DE"}));
        QCOMPARE(shown(), QStringLiteral("GB page"));
        QCOMPARE(HelpViewer::viewer()->windowTitle(), QStringLiteral("Fenko2008-Qt HelpViewer"));
        QCOMPARE(HelpViewer::viewer()->size(), QSize(640, 700));
    }

    void backAndForwardFollowHistory()
    {
        QVERIFY(!button("backButton")->isEnabled());
        QVERIFY(!button("forwardButton")->isEnabled());
        // A click on a local file link loads it into the browser, pushing the GB page into
        // history, so Back becomes enabled while Forward stays off.
        HelpViewer::viewer()->checkAnchorClicked(QUrl::fromLocalFile(path("other.html")));
        QCOMPARE(shown(), QStringLiteral("other page"));
        QVERIFY(button("backButton")->isEnabled());
        QVERIFY(!button("forwardButton")->isEnabled());
        button("backButton")->click();
        QCOMPARE(shown(), QStringLiteral("GB page"));
        QVERIFY(button("forwardButton")->isEnabled());
        button("forwardButton")->click();
        QCOMPARE(shown(), QStringLiteral("other page"));
    }

    void languageThenWorkingDirectoryThenEmpty()
    {
        reload(QStringLiteral("QuarnHelp.html"));
        QCOMPARE(shown(), QStringLiteral("GB page"));
        // Removing the files one at a time walks the search path in order; when none is left, the
        // browser shows an empty document instead of an error text.
        QVERIFY(QFile::remove(path("GB/QuarnHelp.html")));
        reload(QStringLiteral("QuarnHelp.html"));
        QCOMPARE(shown(), QStringLiteral("root page\nother"));
        QVERIFY(QFile::remove(path("QuarnHelp.html")));
        reload(QStringLiteral("QuarnHelp.html")); // the second language's directory
        QCOMPARE(shown(), QStringLiteral("DE page"));
        QVERIFY(QFile::remove(path("DE/QuarnHelp.html")));
        reload(QStringLiteral("QuarnHelp.html"));
        QCOMPARE(shown(), QString());

        // Only the root and DE pages are restored here; the GB page stays missing so the next slot
        // can start from the root page.
        writeFile(path("QuarnHelp.html"), page("<p>root page</p><a href=\"other.html\">other</a>"));
        writeFile(path("DE/QuarnHelp.html"), page("<p>DE page</p>"));
    }

    void setlangReloadsFromTheLanguageDirectory()
    {
        // The working directory holds a help file too: the language's own wins.
        reload(QStringLiteral("QuarnHelp.html"));
        QCOMPARE(shown(), QStringLiteral("root page\nother"));
        writeFile(path("GB/QuarnHelp.html"), page("<p>GB page</p>"));
        // the language named in the link plays no part: the current one counts
        HelpViewer::viewer()->checkAnchorClicked(QUrl(QStringLiteral("setlang:DE")));
        // QTRY_COMPARE polls, so the test also passes if the setlang reload happens later from the
        // event loop.
        QTRY_COMPARE(shown(), QStringLiteral("GB page"));
        QCOMPARE(browser()->source().fileName(), QStringLiteral("QuarnHelp.html"));
    }

    void languageChangeReloads()
    {
        QCOMPARE(shown(), QStringLiteral("GB page"));
        LanguageManager::setLanguage(QStringLiteral("DE"), QString());
        // setLanguage() alone is not expected to reload anything; the viewer reacts to the
        // LanguageChange event, sent here the way Qt delivers it after a translator change.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(HelpViewer::viewer(), &change);
        // With no second language, the third search path entry becomes an empty string.
        QCOMPARE(browser()->searchPaths(), QStringList({"DE", ".", "", "DE"}));
        QCOMPARE(shown(), QStringLiteral("DE page"));
        LanguageManager::setLanguage(QStringLiteral("GB"), QStringLiteral("de"));
        QCoreApplication::sendEvent(HelpViewer::viewer(), &change);
        QCOMPARE(shown(), QStringLiteral("GB page"));
    }

    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("toDesktop");
        // Only http, https (matched regardless of case) and mailto are passed to the opener; every
        // other scheme is dropped without loading anything.
        QTest::newRow("http") << "http://example.org/kunstrad" << true;
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true;
        QTest::newRow("mailto") << "mailto:someone@example.org" << true;
        QTest::newRow("ftp") << "ftp://example.org/file" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("network share") << "smb://server/share/tool.exe" << false;
        QTest::newRow("custom handler") << "steam://run/1" << false;
    }

    void links()
    {
        QFETCH(QString, url);
        QFETCH(bool, toDesktop);
        reload(QStringLiteral("QuarnHelp.html"));
        m_opened.clear();
        HelpViewer::viewer()->checkAnchorClicked(QUrl(url));
        QCOMPARE(m_opened, toDesktop ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
        // the page stays
        QCOMPARE(shown(), QStringLiteral("GB page"));
    }

    void localLinksStayInside()
    {
        m_opened.clear();
        reload(QStringLiteral("long.html"));
        // Showing the window and waiting for exposure gives the browser real geometry; without it,
        // scrolling to an anchor would leave the scroll bar at 0.
        HelpViewer::showAnchor(QString());
        QVERIFY(QTest::qWaitForWindowExposed(HelpViewer::viewer()));
        QUrl anchor = browser()->source();
        anchor.setFragment(QStringLiteral("far"));
        HelpViewer::viewer()->checkAnchorClicked(anchor);
        // A fragment link on the current page scrolls the browser, and neither reaches the opener
        // nor replaces the text.
        QVERIFY(m_opened.isEmpty());
        QVERIFY(shown().startsWith(QLatin1String("Anfang")));
        QVERIFY(browser()->verticalScrollBar()->value() > 0);
    }

    void showAnchor()
    {
        reload(QStringLiteral("long.html"));
        HelpViewer::showAnchor(QString());
        HelpViewer *first = HelpViewer::viewer();
        QVERIFY(first->isVisible());
        QCOMPARE(browser()->verticalScrollBar()->value(), 0);
        HelpViewer::showAnchor("far");
        QCOMPARE(HelpViewer::viewer(), first);
        QVERIFY(browser()->verticalScrollBar()->value() > 0);
        // Counting top-level HelpViewer widgets proves showAnchor() reused the window instead of
        // creating a second one.
        int viewers = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<HelpViewer *>(w))
                ++viewers;
        QCOMPARE(viewers, 1);

        // Closing only hides the viewer: the same instance comes back on the next showAnchor().
        first->close();
        QVERIFY(!first->isVisible());
        HelpViewer::showAnchor(QString());
        QCOMPARE(HelpViewer::viewer(), first);
        QVERIFY(first->isVisible());
    }

    void minimisedIsRestored()
    {
        HelpViewer::viewer()->showMinimized();
        QVERIFY(HelpViewer::viewer()->isMinimized());
        HelpViewer::showAnchor(QString());
        QVERIFY(!HelpViewer::viewer()->isMinimized());
        QVERIFY(HelpViewer::viewer()->isVisible());
    }

    void searchWrapsOnce()
    {
        reload(QStringLiteral("long.html"));
        // The cursor starts at the end, so finding "Anfang" requires the search to wrap to the
        // top.
        QTextCursor end = browser()->textCursor();
        end.movePosition(QTextCursor::End);
        browser()->setTextCursor(end);
        auto *edit = HelpViewer::viewer()->findChild<QLineEdit *>();
        edit->setText(QStringLiteral("anfang")); // not case-sensitive
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(browser()->textCursor().selectedText(), QStringLiteral("Anfang"));

        edit->setText(QStringLiteral("Zeile 200"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(browser()->textCursor().selectedText(), QStringLiteral("Zeile 200"));

        edit->setText(QStringLiteral("nirgends"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!browser()->textCursor().hasSelection());
        // A failed search clears the selection and leaves the cursor at position 0, where the
        // previous searches had left it.
        QCOMPARE(browser()->textCursor().position(), 0);
    }

    // The sample help of each language: the page of the language's own
    // directory, with an anchor for every program (the help entry opens the
    // page at the window's name).
    void sampleHelpHasAnAnchorPerProgram_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text"); // only in that language's page
        QTest::newRow("DE") << "DE"
                            << "Netzwerkmonitor";
        QTest::newRow("GB") << "GB"
                            << "network monitor";
    }
    void sampleHelpHasAnAnchorPerProgram()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        // From here on, the working directory is the sample directory; any slot placed after this
        // one would see those files instead of the temporary ones.
        QVERIFY(QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR)));
        LanguageManager::scanLanguages();
        LanguageManager::setLanguage(language, QString());
        reload(QStringLiteral("QuarnHelp.html"));
        QVERIFY2(shown().contains(text), qPrintable(shown().left(200)));
        HelpViewer::showAnchor(QString());
        QVERIFY(QTest::qWaitForWindowExposed(HelpViewer::viewer()));
        for (const char *anchor : {"Skorbild - Qt", "Tafelwerk - Qt", "Uebungsuhr - Qt", "Lauscher - Qt"}) {
            // Resetting to 0 before each anchor makes a positive value prove that this anchor
            // exists, instead of reflecting where the previous one had scrolled.
            browser()->verticalScrollBar()->setValue(0);
            HelpViewer::showAnchor(anchor);
            QVERIFY2(browser()->verticalScrollBar()->value() > 0, anchor);
        }
        HelpViewer::showAnchor("Skorbild - Qt");
        // Screenshots are written only when QUARN_SCREENSHOT_DIR is set; otherwise the grab is
        // skipped.
        const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(HelpViewer::viewer()->grab().save(dir + QStringLiteral("/helpviewer-%1.png").arg(language)));
    }

    // A link or an anchor added to one language's help only would leave the
    // other language's users on the wrong place of the page.
    void sampleHelpsHaveTheSameAnchors()
    {
        const auto anchors = [](const QString &file) {
            const QString html = QString::fromUtf8(FrameTest::readFile(file));
            QStringList found;
            // Captures the attribute kind and its target without a leading '#', so a name anchor
            // and an href pointing at it read alike apart from the kind.
            QRegularExpressionMatchIterator it =
                QRegularExpression(QStringLiteral("<a (name|href)=\"#?([^\"]*)\"")).globalMatch(html);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                found << m.captured(1) + QLatin1Char(' ') + m.captured(2);
            }
            return found;
        };
        const QStringList german = anchors(QStringLiteral(QUARN_SAMPLE_DIR "/DE/QuarnHelp.html"));
        QVERIFY(german.contains(QStringLiteral("name Lauscher - Qt")));
        // The comparison is ordered, so both pages need the same anchors and links in the same
        // sequence, not just the same set.
        QCOMPARE(anchors(QStringLiteral(QUARN_SAMPLE_DIR "/GB/QuarnHelp.html")), german);
    }
};

QTEST_MAIN(tst_helpviewer)
#include "tst_helpviewer.moc"
