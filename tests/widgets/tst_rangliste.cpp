#include <QtTest>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTranslator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include "LumoTextView.h"
#include "Rangliste.h"
#include "ResizeLabel.h"
#include "WidgetTestSupport.h"

// The ranking page: title, scrolling page and the end-of-page signal. The
// page is scrolled tick by tick through the view's timeout(), never by
// waiting for its timer.
namespace {

LumoTextView *viewOf(Rangliste &page) { return page.findChild<LumoTextView *>(); }
ResizeLabel *titleOf(Rangliste &page) { return page.findChild<ResizeLabel *>(); }

// A result page as the result list model writes it: place, name, club and
// points per row.
QString rankingPage(int rows)
{
    QString html = "<html><table border=\"0\" width=\"100%\">";
    for (int i = 1; i <= rows; ++i)
        html += QString("<tr><td align=\"right\">%1.</td><td>Starterin Nummer %1</td><td>RV Musterstadt</td>"
                        "<td align=\"right\">%2,%3</td></tr>")
                    .arg(i)
                    .arg(180 - i)
                    .arg(i * 7 % 100, 2, 10, QChar('0'));
    return html + "</table></html>";
}

// Ticks the page until it reports its end; the number of ticks, -1 for none.
int ticksToEnd(Rangliste &page, int maxTicks)
{
    QSignalSpy end(&page, &Rangliste::endPage);
    for (int i = 1; i <= maxTicks; ++i) {
        viewOf(page)->timeout();
        if (!end.isEmpty())
            return i;
    }
    return -1;
}

using WidgetTest::cellText;

} // namespace

class tst_rangliste : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WidgetTest::useFixedFont(); }

    void samplePageUntilTheOwnerSetsOne()
    {
        Rangliste page;
        QVERIFY(page.font().bold());
        QCOMPARE(titleOf(page)->text(), QString("<html>Fl&auml;che 1</html>"));
        QVERIFY(titleOf(page)->font().bold());

        QTextDocument *doc = viewOf(page)->document();
        auto *table = qobject_cast<QTextTable *>(doc->rootFrame()->childFrames().value(0));
        QVERIFY(table);
        QCOMPARE(table->rows(), 24);
        QCOMPARE(table->columns(), 3);
        QCOMPARE(cellText(table, 0, 0), QString("101"));
        QCOMPARE(cellText(table, 23, 1), QString::fromUtf8("Starter #24 auf dieser Fläche."));
        QCOMPARE(cellText(table, 23, 2), QString("123.12"));

        // Row 4 struck out, row 6 bold, rows 1-3 and 5 grey.
        auto format = [&](int row) {
            return table->cellAt(row, 1).firstCursorPosition().block().begin().fragment().charFormat();
        };
        QVERIFY(format(3).fontStrikeOut());
        QVERIFY(format(5).fontWeight() >= QFont::Bold);
        for (int row : {0, 1, 2, 4})
            QCOMPARE(format(row).foreground().color(), QColor("#2f2f2f"));
        QVERIFY(!format(6).fontStrikeOut());
        QVERIFY(!format(6).foreground().color().isValid() || format(6).foreground().color() != QColor("#2f2f2f"));
    }

    void showPage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("endPages");
        QTest::addColumn<bool>("pageEmpty");
        QTest::newRow("a page") << rankingPage(3) << 0 << false;
        QTest::newRow("empty page") << QString("") << 0 << true;
        QTest::newRow("no page") << QString() << 1 << false;
    }
    void showPage()
    {
        QFETCH(QString, html);
        QFETCH(int, endPages);
        QFETCH(bool, pageEmpty);
        Rangliste page;
        page.resize(800, 600);
        QSignalSpy end(&page, &Rangliste::endPage);
        page.showPage("Schüler U15", html);
        QCOMPARE(end.count(), endPages);
        QCOMPARE(titleOf(page)->text(), QString("Schüler U15"));
        QCOMPARE(viewOf(page)->document()->isEmpty(), pageEmpty);
        if (html.isNull()) // the sample page stays
            QVERIFY(viewOf(page)->toPlainText().contains("Starter #24"));
    }

    // The page scrolls to its end and says so; then it starts over unless
    // the owner gives the next page, and moveToTop() rewinds it.
    void scrollsToTheEndAndSaysSo()
    {
        Rangliste page;
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showPage("Ergebnisse", rankingPage(60));
        QScrollBar *bar = viewOf(page)->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);

        const int ticks = ticksToEnd(page, 20000);
        QVERIFY2(ticks > 0, "the page never ended");
        QCOMPARE(bar->value(), 0); // started over

        for (int i = 0; i < ticks / 2; ++i)
            viewOf(page)->timeout();
        QVERIFY(bar->value() > 0);
        page.moveToTop();
        QCOMPARE(bar->value(), 0);
        QCOMPARE(ticksToEnd(page, 20000), ticks);
    }

    // A change of language writes the sample and a page the owner gave
    // through a writer anew, title and rows; a page given as text stays as
    // it was given.
    void followsTheLanguage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("englishTitle");
        QTest::addColumn<QString>("englishLine");
        QTest::newRow("sample") << "sample"
                                << "<html>Fl&auml;che 1</html>" << QString::fromUtf8("Starter #24 auf dieser Fläche.")
                                << "<html>Area 1</html>"
                                << "Competitor #24 in this area.";
        QTest::newRow("written page") << "writer"
                                      << "Ergebnis mit Faktoren"
                                      << "Platz"
                                      << "Result with factors"
                                      << "Rank";
        QTest::newRow("page as text") << "text"
                                      << "Ergebnis mit Faktoren"
                                      << "Platz"
                                      << "Ergebnis mit Faktoren"
                                      << "Platz";
    }
    void followsTheLanguage()
    {
        QFETCH(QString, how);
        Rangliste page;
        page.resize(800, 600);
        auto write = [](QString &title, QString &html) {
            title = QCoreApplication::translate("NetStore", "Ergebnis mit Faktoren");
            html = "<html><table><tr><td>" + QCoreApplication::translate("StartErgebnisList", "Platz") +
                   "</td></tr></table></html>";
        };
        if (how == "writer") {
            page.showPage(write);
        } else if (how == "text") {
            QString title;
            QString html;
            write(title, html);
            page.showPage(title, html);
        }
        QTEST(titleOf(page)->text(), "title");
        QFETCH(QString, line);
        QVERIFY2(viewOf(page)->toPlainText().contains(line), qPrintable(viewOf(page)->toPlainText()));
        {
            QTranslator english;
            QVERIFY(english.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&english));
            auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            QTEST(titleOf(page)->text(), "englishTitle");
            QFETCH(QString, englishLine);
            QVERIFY2(viewOf(page)->toPlainText().contains(englishLine), qPrintable(viewOf(page)->toPlainText()));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QTEST(titleOf(page)->text(), "title");
        QVERIFY2(viewOf(page)->toPlainText().contains(line), qPrintable(viewOf(page)->toPlainText()));
    }

    // A written page that the language does not change keeps its place on
    // a change of language; one that comes out different starts again.
    void aChangedPageStartsAgain_data()
    {
        QTest::addColumn<bool>("translated");
        QTest::newRow("same page") << false;
        QTest::newRow("page in English") << true;
    }
    void aChangedPageStartsAgain()
    {
        QFETCH(bool, translated);
        Rangliste page;
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showPage([translated](QString &title, QString &html) {
            title = "Ergebnisse";
            html = rankingPage(60);
            if (translated)
                html.replace("RV Musterstadt", QCoreApplication::translate("StartErgebnisList", "Platz"));
        });
        QScrollBar *bar = viewOf(page)->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        for (int i = 0; i < 2000 && bar->value() == 0; ++i)
            viewOf(page)->timeout();
        const int value = bar->value();
        QVERIFY(value > 0);

        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
        QVERIFY(QCoreApplication::installTranslator(&english));
        auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(viewOf(page)->toPlainText().contains("Rank"), translated);
        QCOMPARE(bar->value(), translated ? 0 : value);
    }

    // The fit reference decides the font of the next page only.
    void fitCharsTakeEffectWithTheNextPage()
    {
        Rangliste page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showPage("Ergebnisse", "<html>kurz</html>");
        LumoTextView *view = viewOf(page);
        const int shortFit = view->document()->defaultFont().pointSize();

        page.setFitChars(30);
        QCOMPARE(view->document()->defaultFont().pointSize(), shortFit);
        page.showPage("Ergebnisse", "<html>kurz</html>");
        const int thirty = view->document()->defaultFont().pointSize();
        QVERIFY(thirty < shortFit);
        // Thirty characters fill the width, without spilling over it.
        const int lineWidth = QFontMetrics(view->document()->defaultFont()).horizontalAdvance(QString(30, 'X'));
        QVERIFY2(lineWidth <= view->width() && lineWidth >= view->width() * 6 / 10,
                 qPrintable(QString("30 X take %1 of %2").arg(lineWidth).arg(view->width())));

        page.setFitChars(34);
        page.showPage("Ergebnisse", "<html>kurz</html>");
        QVERIFY(view->document()->defaultFont().pointSize() < thirty);

        page.setFitChars(0);
        page.showPage("Ergebnisse", "<html>kurz</html>");
        QCOMPARE(view->document()->defaultFont().pointSize(), shortFit);
    }

    // A ranking page as the hall sees it: the whole width of every row on
    // screen. Screenshots go to the test's output directory.
    void legibleAtEverySize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void legibleAtEverySize()
    {
        QFETCH(QSize, window);
        Rangliste page;
        QPalette hall;
        hall.setColor(QPalette::Window, Qt::black);
        hall.setColor(QPalette::WindowText, Qt::white);
        hall.setColor(QPalette::Base, Qt::black);
        hall.setColor(QPalette::Text, Qt::white);
        page.setPalette(hall);
        page.setAutoFillBackground(true);
        page.resize(window);
        page.setFitChars(30);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showPage("Schüler U15 - Einer Kunstradsport", rankingPage(20));

        WidgetTest::saveShot(page.grab().toImage(), QString("rangliste-%1").arg(QTest::currentDataTag()));
        LumoTextView *view = viewOf(page);
        // Every row is on screen in its whole width (the 100 % table may round
        // up by a pixel).
        QVERIFY2(
            view->document()->size().width() <= view->viewport()->width() + 1,
            qPrintable(
                QString("page %1 wide in %2").arg(view->document()->size().width()).arg(view->viewport()->width())));
        const QFontInfo font(view->document()->defaultFont());
        QVERIFY2(font.pixelSize() >= window.height() / 30, qPrintable(QString::number(font.pixelSize())));
        const QRect title = titleOf(page)->geometry();
        // The title takes its tenth of the height and is drawn whole in it.
        QVERIFY(title.height() >= window.height() / 15);
        QVERIFY(QFontMetrics(titleOf(page)->font()).height() <= title.height());
        QVERIFY(page.rect().contains(title) && page.rect().contains(view->geometry()));
    }
};

QTEST_MAIN(tst_rangliste)
#include "tst_rangliste.moc"
