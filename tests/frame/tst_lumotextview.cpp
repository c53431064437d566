#include <QtTest>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QVBoxLayout>

#include "LumoTextView.h"
#include "FrameTestSupport.h"

using FrameTest::Family;

// The page scrolling is driven tick by tick through timeout(), so no test
// waits for the 100 ms timer. Fonts come from fonts-dejavu-core.
namespace {

QString lines(int count)
{
    QString html;
    for (int i = 1; i <= count; ++i)
        html += QString("<p>%1. Platz Mustermann</p>").arg(i);
    return html;
}

int lineHeight(const LumoTextView &view) { return QFontMetrics(view.document()->defaultFont()).height(); }

// What one page looked like, tick by tick, up to its endPage().
struct Page {
    QVector<int> values; // scroll position after each tick
    int ticks = -1;      // tick that emitted endPage(), -1 = none
};

Page runPage(LumoTextView &view, int maxTicks)
{
    QSignalSpy spy(&view, &LumoTextView::endPage);
    Page page;
    for (int i = 1; i <= maxTicks; ++i) {
        view.timeout();
        page.values << view.verticalScrollBar()->value();
        if (!spy.isEmpty()) {
            page.ticks = i;
            break;
        }
    }
    return page;
}

QTimer *timerOf(LumoTextView &view) { return view.findChild<QTimer *>(); }

// Parent that records context menu requests reaching it.
class MenuOwner : public QWidget {
public:
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        ++menus;
        e->accept();
    }
};

QSizeF naturalSize(const QTextDocument *doc)
{
    std::unique_ptr<QTextDocument> copy(doc->clone());
    copy->setTextWidth(-1);
    return copy->size();
}

} // namespace

class tst_lumotextview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FrameTest::useFixedFont(); }

    // Start pause, scrolling, end pause, endPage() - and the same page again.
    void pageTicks_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("singleStep");
        QTest::addColumn<int>("step"); // pixels per scrolling tick

        QTest::newRow("long page") << 40 << 0.5 << 20 << 4;
        QTest::newRow("slow: 2 / 3 truncates, at least 1") << 40 << 3.0 << 20 << 1;
        QTest::newRow("line height as step") << 30 << 1.0 << 21 << 2;
        QTest::newRow("page fits") << 3 << 0.5 << 20 << 4;
    }

    void pageTicks()
    {
        QFETCH(int, lineCount);
        QFETCH(double, speed);
        QFETCH(int, singleStep);
        QFETCH(int, step);

        LumoTextView view(nullptr, speed);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(lines(lineCount));
        QScrollBar *bar = view.verticalScrollBar();
        bar->setSingleStep(singleStep);
        QVERIFY(!timerOf(view)->isActive()); // fit mode 0: only the test ticks

        const int max = bar->maximum();
        QCOMPARE(max > 0, lineCount > 10);
        const int L = lineHeight(view);
        const int visible = max != 0 ? bar->pageStep() : int(view.document()->size().height());
        // speed seconds for each line visible at the start
        const int startTicks = int((visible / L) * speed * 10);
        const int scrollTicks = max == 0 ? 1 : (max + step - 1) / step;
        // half a page of lines, at least two, speed seconds each; then two
        // more ticks until the pause has run out
        const int shown = qMin(int(view.document()->size().height()), bar->pageStep());
        const int endTicks = int(qMax(shown / (2 * singleStep), 2) * speed * 10) + 2;
        QVERIFY(startTicks > 0);

        for (int round = 0; round < 2; ++round) {
            const Page page = runPage(view, 5000);
            QCOMPARE(page.ticks, startTicks + scrollTicks + endTicks);
            for (int i = 0; i < startTicks; ++i)
                QCOMPARE(page.values[i], 0);
            for (int i = 0; i < scrollTicks; ++i)
                QCOMPARE(page.values[startTicks + i], qMin((i + 1) * step, max));
            for (int i = startTicks + scrollTicks; i < page.ticks - 1; ++i)
                QCOMPARE(page.values[i], max);
            // endPage() without new text: the same page from the top
            QCOMPARE(page.values.last(), 0);
        }
    }

    void emptyPage()
    {
        LumoTextView view(nullptr, 0.5);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(QString(""));
        QVERIFY(view.document()->isEmpty());
        QCOMPARE(view.verticalScrollBar()->maximum(), 0);

        // one line of start pause (5 ticks), one tick finding the end, two
        // lines of end pause (10 ticks) and two ticks for it to run out
        const Page page = runPage(view, 1000);
        QCOMPARE(page.ticks, 5 + 1 + 12);
        QCOMPARE(runPage(view, 1000).ticks, 18);
    }

    void nextPageOnEndPage()
    {
        LumoTextView view(nullptr, 0.5);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(lines(40));
        int pages = 1;
        connect(&view, &LumoTextView::endPage, &view, [&] {
            ++pages;
            view.newText(QString("<p>Seite %1</p>").arg(pages) + lines(40));
        });
        QVERIFY(runPage(view, 5000).ticks > 0);
        QVERIFY(view.toPlainText().startsWith("Seite 2"));
        QCOMPARE(view.verticalScrollBar()->value(), 0);

        // The second page runs its full course again.
        const Page page = runPage(view, 5000);
        QVERIFY(page.ticks > 0);
        QCOMPARE(page.values.first(), 0);
        QVERIFY(view.toPlainText().startsWith("Seite 3"));
    }

    // A new text in the middle of a page starts the new one from the top.
    void newTextRestarts()
    {
        LumoTextView view(nullptr, 0.5);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(lines(40));
        const Page whole = runPage(view, 5000);
        for (int i = 0; i < whole.ticks / 2; ++i)
            view.timeout();
        QVERIFY(view.verticalScrollBar()->value() > 0);

        view.newText(lines(40));
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        QCOMPARE(runPage(view, 5000).ticks, whole.ticks);
    }

    void neverScrollsWithoutSpeed_data()
    {
        QTest::addColumn<double>("speed");
        QTest::newRow("speed 0") << 0.0;
        QTest::newRow("negative speed") << -2.0;
    }

    // The timer is what scrolls; without a speed it never runs.
    void neverScrollsWithoutSpeed()
    {
        QFETCH(double, speed);
        LumoTextView view(nullptr, 1.0);
        view.setSpeed(speed);
        view.resize(400, 300);
        view.setFitMode(LumoTextView::FitWidth);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(lines(40));
        QVERIFY(!timerOf(view)->isActive());
        view.setFitMode(LumoTextView::FitBoth);
        view.setFitMode(LumoTextView::FitWidth);
        QVERIFY(!timerOf(view)->isActive());
        QCOMPARE(view.verticalScrollBar()->value(), 0);
    }

    // The timer runs only while visible, in fit mode 1 and with a speed.
    void timerRule()
    {
        LumoTextView view(nullptr, 1.0);
        view.resize(400, 300);
        view.newText(lines(40));
        QTimer *timer = timerOf(view);
        QVERIFY(timer);

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!timer->isActive()); // fit mode 0
        view.setFitMode(LumoTextView::FitBoth);
        QVERIFY(!timer->isActive());
        view.setFitMode(LumoTextView::FitWidth);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        view.setSpeed(0);
        QVERIFY(!timer->isActive());
        view.setSpeed(2);
        QVERIFY(timer->isActive());
        view.hide();
        QVERIFY(!timer->isActive());
        view.newText(lines(5)); // a fit while hidden does not start it
        QVERIFY(!timer->isActive());
        view.show();
        QVERIFY(timer->isActive());
    }

    // A page that waits at its top and end wakes the timer a few times per
    // pass, not every 100 ms; the same page handed over again at its end is
    // not laid out anew.
    void waitingPageWakesSeldom()
    {
        LumoTextView view(nullptr, 0.3);
        view.resize(400, 300);
        view.setFitMode(LumoTextView::FitWidth);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(lines(3));
        QCOMPARE(view.verticalScrollBar()->maximum(), 0);
        int pages = 0;
        QSignalSpy texts(&view, &QTextEdit::textChanged);
        connect(&view, &LumoTextView::endPage, &view, [&] {
            ++pages;
            view.newText(lines(3));
        });
        QSignalSpy wakes(timerOf(view), &QTimer::timeout);
        // Three lines at 0.3 s: 9 ticks at the top, one finding the end, 6
        // ticks of end pause and 2 more: 18 ticks of 100 ms a pass.
        QTRY_VERIFY_WITH_TIMEOUT(pages >= 2, 10000);
        QVERIFY2(wakes.count() <= 4 * pages,
                 qPrintable(QString("%1 wakes for %2 pages").arg(wakes.count()).arg(pages)));
        QCOMPARE(texts.count(), 0);
        QCOMPARE(view.verticalScrollBar()->value(), 0);
    }

    // Nobody scrolls or selects; right clicks are the parent's.
    void ignoresUserInput()
    {
        MenuOwner owner;
        auto *layout = new QVBoxLayout(&owner);
        auto *view = new LumoTextView(&owner, 0.5);
        layout->addWidget(view);
        owner.resize(400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        view->newText(lines(40));
        QScrollBar *bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QWidget *port = view->viewport();

        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(port, QPoint(200, 250));
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(200, 250));
        QTest::mouseDClick(port, Qt::LeftButton, {}, QPoint(30, 10));
        QVERIFY(!view->textCursor().hasSelection());

        QWheelEvent wheel(QPointF(50, 50), QPointF(port->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &wheel);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!view->textCursor().hasSelection());

        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), port->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(port, &menu);
        QCOMPARE(owner.menus, 1);
    }

    void sizeHintShare()
    {
        QWidget parent;
        parent.resize(800, 600);
        LumoTextView view(&parent);
        const QSize plain = view.sizeHint();
        view.setSizePercent(QSize(50, 25));
        QCOMPARE(view.sizeHint(), QSize(400, 150));
        view.setSizePercent(QSize(-1, -1));
        QCOMPARE(view.sizeHint(), plain);
    }

    // The fitted text fills the view in the direction(s) of the mode.
    void fitModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QSize>("size");

        const QString table = "<table><tr><td>1.</td><td>Mustermann, Max</td><td>RSV Schwalbe</td>"
                              "<td>187,45</td></tr><tr><td>2.</td><td>Beispiel, Berta</td>"
                              "<td>RV Adler</td><td>180,10</td></tr></table>";
        QTest::newRow("width, small") << int(LumoTextView::FitWidth) << table << QSize(400, 200);
        QTest::newRow("width, large") << int(LumoTextView::FitWidth) << table << QSize(1600, 400);
        QTest::newRow("both, title") << int(LumoTextView::FitBoth) << "<p>Siegerehrung</p>" << QSize(700, 120);
        QTest::newRow("both, table") << int(LumoTextView::FitBoth) << table << QSize(900, 500);
        QTest::newRow("wrapped height") << int(LumoTextView::FitWrappedHeight) << lines(6) << QSize(500, 600);
    }

    void fitModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, html);
        QFETCH(QSize, size);

        LumoTextView view(nullptr, 0.0);
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.newText(html);
        view.setFitMode(mode);
        const int points = view.document()->defaultFont().pointSize();
        QVERIFY(points != 12);

        const QSizeF natural = naturalSize(view.document());
        const QSizeF laidOut = view.document()->size();
        qInfo("mode %d %dx%d -> %d pt, text %.0fx%.0f", mode, size.width(), size.height(), points, natural.width(),
              natural.height());
        if (mode == LumoTextView::FitWidth) {
            QVERIFY(natural.width() <= size.width());
            QVERIFY(natural.width() >= 0.6 * size.width());
        } else if (mode == LumoTextView::FitBoth) {
            QVERIFY(natural.width() <= size.width() && natural.height() <= size.height());
            QVERIFY(natural.width() >= 0.6 * size.width() || natural.height() >= 0.6 * size.height());
        } else {
            // Wrapping makes the height jump between sizes, and the search
            // settles below the largest size that grew; it still fits.
            QVERIFY(laidOut.height() <= size.height());
            QVERIFY(laidOut.height() >= 0.4 * size.height());
        }

        view.grab().save(QDir::temp().filePath(QString("lumotextview-%1.png").arg(QTest::currentDataTag())));
    }

    // The same text in the same room gets the same size whatever the view
    // showed before: a record text after a place text, after a long page,
    // and alone.
    void sizeKeepsWhateverCameBefore_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("before");

        const QString place = "<html><center><font size=\"+2\"><b>1. Platz</b></font></center></html>";
        // The score viewer's line view at 800x600 and at full HD.
        QTest::newRow("wrapped, place before") << int(LumoTextView::FitWrappedHeight) << QSize(760, 130) << place;
        QTest::newRow("wrapped, long page before")
            << int(LumoTextView::FitWrappedHeight) << QSize(1880, 237) << lines(12);
        QTest::newRow("both, place before") << int(LumoTextView::FitBoth) << QSize(760, 130) << place;
        QTest::newRow("width, place before") << int(LumoTextView::FitWidth) << QSize(760, 130) << place;
    }

    void sizeKeepsWhateverCameBefore()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        QFETCH(QString, before);
        const QString record =
            "<html><center><font size=\"+2\"><b>Neuer Hallenrekord: 164,80 Punkte</b></font></center></html>";

        LumoTextView alone;
        alone.resize(size);
        alone.setFitMode(mode);
        alone.newText(record);
        const int size0 = alone.document()->defaultFont().pointSize();

        LumoTextView after;
        after.resize(size);
        after.setFitMode(mode);
        QStringList seen;
        for (const QString &page : {before, record, before, record, record}) {
            after.newText(page);
            if (page == record)
                seen << QString::number(after.document()->defaultFont().pointSize());
        }
        const QString expected = QString::number(size0);
        QCOMPARE(seen, QStringList({expected, expected, expected}));
    }

    void fitLimits_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("expected");

        QTest::newRow("above 500 gives 425") << "X" << QSize(4000, 4000) << 425;
        QTest::newRow("2 or less gives 1") << lines(1) << QSize(30, 8) << 1;
    }

    void fitLimits()
    {
        QFETCH(QString, html);
        QFETCH(QSize, size);
        QFETCH(int, expected);

        LumoTextView view;
        view.resize(size);
        view.newText(html);
        view.setFitMode(LumoTextView::FitBoth);
        QCOMPARE(view.document()->defaultFont().pointSize(), expected);
    }

    void sameModeDoesNotRefit()
    {
        LumoTextView view;
        view.resize(600, 200);
        view.newText("<p>Siegerehrung</p>");
        view.setFitMode(LumoTextView::FitBoth);
        QVERIFY(view.document()->defaultFont().pointSize() > 20);

        view.document()->setDefaultFont(QFont(Family, 7));
        view.setFitMode(LumoTextView::FitBoth);
        QCOMPARE(view.document()->defaultFont().pointSize(), 7);
        view.setFitMode(LumoTextView::FitWidth); // a new mode fits again
        QVERIFY(view.document()->defaultFont().pointSize() > 20);
    }

    // A reference text decides the size, measured in the view's own font.
    void fitTextDecides()
    {
        LumoTextView view;
        view.setFont(QFont("DejaVu Serif", 12));
        view.resize(800, 400);
        view.setFitText(QString(20, QLatin1Char('X')));
        view.newText("<p>kurz</p>");
        view.setFitMode(LumoTextView::FitWidth);

        const QFont f = view.document()->defaultFont();
        QCOMPARE(QFontInfo(f).family(), QString("DejaVu Serif"));
        const int xs = QFontMetrics(f).horizontalAdvance(QString(20, QLatin1Char('X')));
        QVERIFY2(xs <= 800 && xs >= 0.6 * 800, qPrintable(QString::number(xs)));
    }

    // Pictures with a size in the page follow the line height.
    void imagesFollowLineHeight()
    {
        LumoTextView view;
        view.resize(600, 200);
        QImage flag(60, 30, QImage::Format_RGB32);
        flag.fill(Qt::red);
        view.document()->addResource(QTextDocument::ImageResource, QUrl("flag"), flag);
        view.newText("<p><img src=\"flag\" width=\"40\" height=\"20\"> Mustermann</p>");
        view.setFitMode(LumoTextView::FitBoth);

        const qreal h = QFontMetricsF(view.document()->defaultFont()).height();
        QVERIFY(h > 40);
        QTextImageFormat image;
        for (QTextBlock::iterator it = view.document()->begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                image = it.fragment().charFormat().toImageFormat();
        QVERIFY(image.isValid());
        QCOMPARE(image.height(), h);
        QCOMPARE(image.width(), 2 * h);
    }
};

QTEST_MAIN(tst_lumotextview)
#include "tst_lumotextview.moc"
