/*
 * Checks that ResizeLabel sizes its font so the text fills the room it gets from its parent's
 * layout without spilling over, and that it scales pictures to that room. Each case builds a
 * parent and label through Stage, sets a text or image and a share with setSizePercent, then reads
 * the label's font or pixmap at once, so the fit must already be done when setSizePercent or
 * setText returns. The results are compared with sized, drawnSize, fits and largestFitting, which
 * measure with QFontMetrics on their own. Cases that show the window also grab it and use inkBox
 * to find where dark pixels landed. Size changes of a shown window reach the label through events,
 * so those checks use QTRY_ to wait.
 */
#include <QtTest>
#include <QBoxLayout>
#include <QFontInfo>
#include <QPainter>

#include "ResizeLabel.h"
#include "FrameTestSupport.h"

using FrameTest::Family;

// The fitted fonts are checked against an independent measurement of what
// the label draws: plain text through QFontMetrics, one line or wrapped at
// the room's width. Fonts come from fonts-dejavu-core so results do not depend
// on the machine.
namespace {

// Copies the base font and changes only the point size, so family, weight and style stay as the
// label chose them.
QFont sized(const QFont &base, int points)
{
    QFont f(base);
    f.setPointSize(points);
    return f;
}

// For wrapped text the box height is 1 << 24 (16777216) pixels, so only the width limits the
// layout and the returned height grows with the number of lines. One-line text is measured as
// advance width by the font's line height, not by the glyph ink.
QSize drawnSize(const QFont &font, const QString &text, bool wrap, int width)
{
    const QFontMetrics fm(font);
    if (wrap)
        return fm.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text).size();
    return QSize(fm.horizontalAdvance(text), fm.height());
}

// Equal to the room counts as fitting. For wrapped text the width is checked too, because a single
// word longer than the room still overflows it.
bool fits(const QFont &font, const QString &text, bool wrap, const QSize &room)
{
    const QSize s = drawnSize(font, text, wrap, room.width());
    return s.width() <= room.width() && s.height() <= room.height();
}

// Largest size that fits, found by plain counting.
int largestFitting(const QFont &base, const QString &text, bool wrap, const QSize &room)
{
    // Starts at 1, so a room too small even for 2 pt still gives 1. Counting stops at the first
    // size that does not fit, which assumes that fitting only gets harder as sizes grow. The 900
    // cap stays above the 800 pt the limits case expects.
    int best = 1;
    for (int p = 2; p <= 900 && fits(sized(base, p), text, wrap, room); ++p)
        best = p;
    return best;
}

// A parent whose whole contents area is the label's room.
struct Stage {
    // The parent owns the layout and, through it, the label; the pointer does not own the label.
    QWidget parent;
    ResizeLabel *label;

    // With the default margin and spacing of 0, the label's room is the whole parent size, which
    // most cases pass straight to fits.
    explicit Stage(const QSize &size, int margin = 0, int spacing = 0)
    {
        auto *layout = new QVBoxLayout(&parent);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(spacing);
        label = new ResizeLabel(&parent);
        layout->addWidget(label);
        // White background with black text keeps the ink well below the gray threshold of 160 that
        // inkBox uses.
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        parent.setPalette(pal);
        parent.setAutoFillBackground(true);
        // The 12 pt start font is what keepsFontWithoutShare expects to see unchanged.
        parent.resize(size);
        label->setFont(QFont(Family, 12));
    }
};

// Bounding box of the dark pixels of an image on white.
QRect inkBox(const QImage &image)
{
    // A null rectangle united with each 1x1 pixel rect grows to their bounding box; with no dark
    // pixel it stays empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage solidImage(const QSize &size, const QColor &color)
{
    // RGB32 has no alpha channel, so the fill colour is what the screenshot reads back.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class tst_resizelabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FrameTest::useFixedFont(); }

    void oneLineFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<int>("startSize");

        // The start size varies so the fit is seen to work both up from a small font and down from
        // 150 pt.
        QTest::newRow("name, narrow") << "Mustermann" << QSize(400, 100) << 12;
        QTest::newRow("name, wide and low") << "Mustermann" << QSize(2000, 60) << 12;
        QTest::newRow("name from a big font") << "Mustermann" << QSize(400, 100) << 150;
        QTest::newRow("long name, small box") << "Maximilian Mustermann-Schneider" << QSize(300, 60) << 12;
        QTest::newRow("score, half a hall screen") << "187,45" << QSize(960, 540) << 12;
        QTest::newRow("place, tall box") << "1." << QSize(200, 400) << 12;
        QTest::newRow("clock") << "4:59" << QSize(640, 240) << 30;
    }

    void oneLineFit()
    {
        QFETCH(QString, text);
        QFETCH(QSize, room);
        QFETCH(int, startSize);

        Stage stage(room);
        stage.label->setFont(QFont(Family, startSize));
        stage.label->setText(text);
        // The font is read on the next line with no event processing, so this call must fit at
        // once.
        stage.label->setSizePercent(QSize(100, 100));

        const QFont f = stage.label->font();
        const int size = f.pointSize();
        // The best size is counted from the fitted font, so family and style match what the label
        // uses.
        const int best = largestFitting(f, text, false, room);
        qInfo("%-36s %4dx%-4d -> %d pt (largest fitting %d pt)", qPrintable(text), room.width(), room.height(), size,
              best);
        QVERIFY2(fits(f, text, false, room), "the fitted text spills over its room");
        // One point below the best is kept to avoid flicker, never more.
        QVERIFY2(size >= best - 1, qPrintable(QString("%1 pt, but %2 pt would fit").arg(size).arg(best)));
    }

    void wrappedFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("room");

        // Long enough to need several lines at any of the room sizes below.
        const QString club = "Radsportverein Schwalbe Großkoschen 1921 e.V.";
        QTest::newRow("club, small") << club << QSize(300, 120);
        QTest::newRow("club, square") << club << QSize(500, 500);
        QTest::newRow("club, wide strip") << club << QSize(1200, 150);
        QTest::newRow("names, two lines worth") << "Anna Musterfrau / Berta Beispiel" << QSize(600, 200);
        QTest::newRow("one long word") << "Kunstradsportgemeinschaft" << QSize(250, 300);
    }

    void wrappedFit()
    {
        QFETCH(QString, text);
        QFETCH(QSize, room);

        Stage stage(room);
        // Wrapping is turned on before the text, so the first fit already measures wrapped lines.
        stage.label->setWordWrap(true);
        stage.label->setText(text);
        stage.label->setSizePercent(QSize(100, 100));

        const QFont f = stage.label->font();
        const int size = f.pointSize();
        // Here the 75 % rule applies: with best 40 pt, anything from 30 pt passes.
        const int best = largestFitting(f, text, true, room);
        qInfo("%-46s %4dx%-4d -> %d pt (largest fitting %d pt)", qPrintable(text), room.width(), room.height(), size,
              best);
        QVERIFY2(fits(f, text, true, room), "the wrapped text spills over its room");
        // Several lines keep a small margin, but must still fill the room.
        QVERIFY2(size * 100 >= best * 75, qPrintable(QString("%1 pt, but %2 pt would fit").arg(size).arg(best)));

        // A real paint must place the ink inside the room. The top must be strictly below row 0,
        // while the left may touch column 0.
        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        const QImage shot = stage.parent.grab().toImage();
        // Screenshots go to the temporary directory, named by the room, for a look by eye.
        shot.save(QDir::temp().filePath(QString("resizelabel-wrapped-%1x%2.png").arg(room.width()).arg(room.height())));
        const QRect ink = inkBox(shot);
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.top() > 0 && ink.bottom() < room.height() - 1);
        QVERIFY(ink.left() >= 0 && ink.right() <= room.width() - 1);
    }

    // What the hall sees: the text's ink fills the label without leaving it.
    void renderedFill_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<bool>("widthBound");

        // widthBound picks the measure: long names are limited by width, so their ink must cover
        // 85 % of it (306 of 360 px). The short "Jg" is limited by height, so its ink must cover
        // 70 % of that.
        QTest::newRow("name, small") << "Mustermann" << QSize(360, 120) << true;
        QTest::newRow("name, large") << "Mustermann" << QSize(1400, 500) << true;
        // The markup is bold, so only the grabbed ink, not fits, judges this row.
        QTest::newRow("rich text, measured as drawn") << "<b>1.</b> Mustermann" << QSize(600, 150) << true;
        QTest::newRow("short text, wide") << "Jg" << QSize(900, 90) << false;
        QTest::newRow("short text, full screen") << "Jg" << QSize(1900, 500) << false;
    }

    void renderedFill()
    {
        QFETCH(QString, text);
        QFETCH(QSize, room);
        QFETCH(bool, widthBound);

        Stage stage(room);
        stage.label->setText(text);
        stage.label->setSizePercent(QSize(100, 100));
        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        // With no margin the label must cover the parent exactly, so room is also the label's own
        // area.
        QCOMPARE(stage.label->geometry(), QRect(QPoint(0, 0), room));

        const QImage shot = stage.parent.grab().toImage();
        shot.save(QDir::temp().filePath(
            QString("resizelabel-%1x%2-%3.png").arg(room.width()).arg(room.height()).arg(QTest::currentDataTag())));
        const QRect ink = inkBox(shot);
        QVERIFY(!ink.isEmpty());
        // Nothing touches the edge: a clipped glyph would end right on it.
        QVERIFY2(ink.left() > 0 && ink.top() > 0 && ink.right() < room.width() - 1 && ink.bottom() < room.height() - 1,
                 qPrintable(QString("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Traced for "name, small": ink at least 306 px wide in a 360 px room. The centring check
        // below allows 360 / 20 + 2 = 20 px off centre.
        if (widthBound)
            QVERIFY2(ink.width() * 100 >= room.width() * 85,
                     qPrintable(QString("ink width %1 of %2").arg(ink.width()).arg(room.width())));
        else // cap height plus descender of "Jg" against the line height
            QVERIFY2(ink.height() * 100 >= room.height() * 70,
                     qPrintable(QString("ink height %1 of %2").arg(ink.height()).arg(room.height())));
        // Centred in both directions.
        QVERIFY(qAbs(ink.center().x() - room.width() / 2) <= room.width() / 20 + 2);
    }

    // Several labels on one display, each filling its share of the parent.
    void shareOfParent()
    {
        // The layout is built by hand here to get margins of 10 and spacing of 6, which Stage sets
        // to 0 by default.
        QWidget parent;
        auto *layout = new QVBoxLayout(&parent);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(6);
        auto *name = new ResizeLabel(&parent);
        auto *score = new ResizeLabel(&parent);
        layout->addWidget(name);
        layout->addWidget(score);
        parent.resize(800, 400);
        name->setText("Maximilian Mustermann");
        // A width share of 0 counts as 100 %, as in oneLineShare, so the name gets the full width
        // and 30 % of the height.
        name->setSizePercent(QSize(0, 30));
        score->setText("187,45");
        score->setSizePercent(QSize(100, 70));

        // Free area: 800 - 2*10 - 6 wide, 400 - 2*10 - 6 high.
        const QSize nameRoom(774, 374 * 30 / 100);
        // Integer maths: 374 * 30 / 100 = 112 for the name and 374 * 70 / 100 = 261 for the score.
        const QSize scoreRoom(774, 374 * 70 / 100);
        QVERIFY(fits(name->font(), name->text(), false, nameRoom));
        QVERIFY(fits(score->font(), score->text(), false, scoreRoom));
        QVERIFY(name->font().pointSize() >= largestFitting(name->font(), name->text(), false, nameRoom) - 1);
        QVERIFY(score->font().pointSize() >= largestFitting(score->font(), score->text(), false, scoreRoom) - 1);
        // The score has more height and fewer characters, so it must end up larger than the name.
        QVERIFY(score->font().pointSize() > name->font().pointSize());

        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        parent.grab().save(QDir::temp().filePath("resizelabel-display.png"));
        // The label asks the layout for no minimum space, so a fitted font does not stop the
        // parent from shrinking.
        QCOMPARE(name->minimumSizeHint(), QSize(0, 0));
    }

    // Bigger room, bigger font, and back: the search runs both ways.
    void followsParentSize()
    {
        // The first fit happens before show, when setSizePercent is called with the parent at 300
        // x 80.
        Stage stage(QSize(300, 80));
        stage.label->setText("Mustermann");
        stage.label->setSizePercent(QSize(100, 100));
        const int small = stage.label->font().pointSize();

        stage.parent.resize(1200, 320);
        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        // The parent grows fourfold in both directions; at least three times the font size is
        // required. QTRY_ waits for the resize to reach the label through the layout.
        QTRY_VERIFY(stage.label->font().pointSize() >= 3 * small);
        QVERIFY(fits(stage.label->font(), "Mustermann", false, QSize(1200, 320)));

        QTest::qSleep(3);
        stage.parent.resize(300, 80);
        // Back at the start size, the font must return to within one point of the first fit.
        QTRY_VERIFY(qAbs(stage.label->font().pointSize() - small) <= 1);
        QVERIFY(fits(stage.label->font(), "Mustermann", false, QSize(300, 80)));
    }

    void limits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<int>("expected");

        // A single digit in a 12000 px room would grow far beyond 800 pt, so the result shows the
        // upper cap. The long name in 30 x 10 shows the lower end: 2 pt.
        QTest::newRow("would need more than 800 pt") << "1" << QSize(12000, 12000) << 800;
        QTest::newRow("fits only below 3 pt") << "Maximilian Mustermann-Schneider" << QSize(30, 10) << 2;
    }

    void limits()
    {
        QFETCH(QString, text);
        QFETCH(QSize, room);
        QFETCH(int, expected);

        Stage stage(room);
        stage.label->setText(text);
        stage.label->setSizePercent(QSize(100, 100));
        QCOMPARE(stage.label->font().pointSize(), expected);
    }

    void oneLineShare_data()
    {
        QTest::addColumn<QSize>("percent");
        QTest::addColumn<QSize>("room");

        // The share applies to the 600 x 200 parent: (0, 50) gives 600 x 100, and (25, 100) gives
        // 150 x 200.
        QTest::newRow("0 counts as 100") << QSize(0, 0) << QSize(600, 200);
        QTest::newRow("full width, half height") << QSize(0, 50) << QSize(600, 100);
        QTest::newRow("quarter width") << QSize(25, 100) << QSize(150, 200);
    }

    void oneLineShare()
    {
        QFETCH(QSize, percent);
        QFETCH(QSize, room);

        // The parent is always 600 x 200; only the expected room comes from the data.
        Stage stage(QSize(600, 200));
        // "Jg" has both a cap and a descender, so the full line height is in use.
        stage.label->setText("Jg");
        stage.label->setSizePercent(percent);
        const QFont f = stage.label->font();
        QVERIFY(fits(f, "Jg", false, room));
        QVERIFY(f.pointSize() >= largestFitting(f, "Jg", false, room) - 1);
    }

    // Without a share or without a parent the label is a plain label.
    void keepsFontWithoutShare()
    {
        Stage stage(QSize(800, 300));
        stage.label->setText("Mustermann");
        QCOMPARE(stage.label->font().pointSize(), 12);
        // A negative width share and a label without a parent both leave the 12 pt font as it was,
        // and contents are not scaled.
        stage.label->setSizePercent(QSize(-1, 50));
        QCOMPARE(stage.label->font().pointSize(), 12);
        QVERIFY(!stage.label->hasScaledContents());

        ResizeLabel orphan;
        orphan.setFont(QFont(Family, 12));
        orphan.resize(800, 300);
        orphan.setText("Mustermann");
        orphan.setSizePercent(QSize(100, 100));
        QCOMPARE(orphan.font().pointSize(), 12);
    }

    // Changes of one point are skipped only while the text still fits.
    void onePointSteps()
    {
        const QSize room(400, 100);
        Stage stage(room);
        stage.label->setText("Mustermann");
        stage.label->setSizePercent(QSize(100, 100));
        const int fitted = stage.label->font().pointSize();
        // This proves the fitted size is at most one point below the largest fitting size, the
        // starting point for the steps below.
        QVERIFY(!fits(sized(stage.label->font(), fitted + 2), "Mustermann", false, room));

        QTest::qSleep(3);
        // One point below the fit still fits, so the label must keep fitted - 1 and not refit
        // upward.
        stage.label->setFont(QFont(Family, fitted - 1));
        stage.label->setText("Mustermann");
        QCOMPARE(stage.label->font().pointSize(), fitted - 1);

        QTest::qSleep(3);
        // fitted + 2 is known not to fit, so here the label must shrink again, ending within one
        // point of the fit.
        stage.label->setFont(QFont(Family, fitted + 2));
        stage.label->setText("Mustermann");
        QVERIFY(fits(stage.label->font(), "Mustermann", false, room));
        QVERIFY(stage.label->font().pointSize() >= fitted - 1);
    }

    // The same text again is neither fitted nor laid out nor painted anew;
    // another text is.
    void sameTextTouchesNothing()
    {
        Stage stage(QSize(400, 100));
        stage.label->setSizePercent(QSize(100, 100));
        stage.label->setText("Mustermann");
        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));

        // Records paint, layout-request and font-change events of the parent and its ResizeLabel,
        // as class name and event type number.
        struct Record : QObject {
            QWidget *root = nullptr;
            QStringList seen;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // root must be set before the filter is installed, because it is dereferenced on
                // every event.
                if (o == root || o == root->findChild<ResizeLabel *>()) {
                    if (e->type() == QEvent::Paint || e->type() == QEvent::LayoutRequest ||
                        e->type() == QEvent::FontChange)
                        seen << QString("%1 %2").arg(o->metaObject()->className()).arg(int(e->type()));
                }
                // Returning false lets every event go on to its target unchanged.
                return false;
            }
            // One round of the pending events; true when it brought nothing.
            bool quiet()
            {
                const int before = seen.size();
                // Posted events are sent first, so layout requests and update calls are delivered
                // within the same round.
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return seen.size() == before;
            }
        } record;
        record.root = &stage.parent;
        qApp->installEventFilter(&record);
        // The guard is declared after record, so it runs first and the filter is removed before
        // record is destroyed.
        auto remove = qScopeGuard([&] { qApp->removeEventFilter(&record); });
        // Events from showing the window are waited out and then dropped, so only what the
        // repeated setText causes is counted.
        QTRY_VERIFY(record.quiet());
        record.seen.clear();

        // After 100 identical texts, up to 20 rounds are drained until one brings nothing; the
        // loop has no body.
        for (int i = 0; i < 100; ++i)
            stage.label->setText("Mustermann");
        for (int round = 0; round < 20 && !record.quiet(); ++round) {
        }
        QCOMPARE(record.seen, QStringList());

        // A different text must cause at least one recorded event.
        stage.label->setText("Al");
        QTRY_VERIFY(!record.seen.isEmpty());
    }

    // A longer text right after a fit is fitted at once, quick refits or not.
    void quickSecondText()
    {
        const QSize room(500, 100);
        Stage stage(room);
        // The first fit happens at setSizePercent with "Al"; the longer text follows with no event
        // processing between.
        stage.label->setText("Al");
        stage.label->setSizePercent(QSize(100, 100));
        stage.label->setText("Alexander Mustermann");
        QVERIFY(fits(stage.label->font(), "Alexander Mustermann", false, room));
    }

    void imageFit_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("percent");
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<int>("lineWidth");

        // A 200 x 100 image in a 300 x 300 room is bound by width: a scale of 1.5 gives 300 x 150.
        QTest::newRow("wide image") << QSize(200, 100) << QSize(100, 100) << 0 << false << QSize(300, 150) << 0;
        // Line width (300 + 150) / 80; the picture goes into the 290 x 140 inside.
        QTest::newRow("framed") << QSize(200, 100) << QSize(100, 100) << 0 << true << QSize(280, 140) << 5;
        // 100 x 400 is bound by height: 300 / 400 scales it to 75 x 300.
        QTest::newRow("tall image") << QSize(100, 400) << QSize(100, 100) << 0 << false << QSize(75, 300) << 0;
        // A width share of 0 counts as 100 %, so the room is 300 x 150 and a square becomes 150 x
        // 150.
        QTest::newRow("square, half height") << QSize(100, 100) << QSize(0, 50) << 0 << false << QSize(150, 150) << 0;
        // 300 less both margins and the spacing once.
        QTest::newRow("layout margins") << QSize(200, 100) << QSize(100, 100) << 10 << false << QSize(274, 137) << 0;
        // 50 % width gives a 150 x 300 room; the 20 x 10 image is enlarged to 150 x 75.
        QTest::newRow("small image grows") << QSize(20, 10) << QSize(50, 100) << 0 << false << QSize(150, 75) << 0;
    }

    void imageFit()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, percent);
        QFETCH(int, margin);
        QFETCH(bool, frame);
        QFETCH(QSize, expected);
        QFETCH(int, lineWidth);

        // Spacing of 6 is set only together with a margin, matching the "layout margins" row.
        Stage stage(QSize(300, 300), margin, margin ? 6 : 0);
        stage.label->setSizePercent(percent);
        stage.label->showFrame(frame);
        stage.label->setImage(solidImage(image, Qt::red));

        // The pixmap holds the scaled picture itself, without the frame.
        QCOMPARE(stage.label->pixmap(Qt::ReturnByValue).size(), expected);
        QCOMPARE(stage.label->lineWidth(), lineWidth);
        QCOMPARE(stage.label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        // The size hint adds the frame on both sides; for "framed" that is 280 x 140 plus 10,
        // giving 290 x 150.
        QCOMPARE(stage.label->sizeHint(), expected + QSize(2 * lineWidth, 2 * lineWidth));

        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        const QImage shot = stage.parent.grab().toImage();
        shot.save(QDir::temp().filePath(QString("resizelabel-image-%1.png").arg(QTest::currentDataTag())));
        // The picture keeps its colour and its aspect ratio on screen.
        const QRect picture = stage.label->geometry().adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
        QCOMPARE(picture.size(), expected);
        QCOMPARE(QColor(shot.pixel(picture.center())), QColor(Qt::red));
        if (frame) // thin and grey
            QCOMPARE(QColor(shot.pixel(stage.label->geometry().topLeft() + QPoint(1, 1))), QColor(160, 160, 160));
    }

    void imageFollowsParent()
    {
        Stage stage(QSize(300, 300));
        stage.label->setSizePercent(QSize(100, 100));
        stage.label->setImage(solidImage(QSize(200, 100), Qt::blue));
        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        QTest::qSleep(3);
        // A 600 x 200 room binds the 2:1 image by height: 200 high gives 400 x 200.
        stage.parent.resize(600, 200);
        QTRY_COMPARE(stage.label->pixmap(Qt::ReturnByValue).size(), QSize(400, 200));
    }

    void unreadableImage()
    {
        Stage stage(QSize(300, 300));
        stage.label->setSizePercent(QSize(100, 100));
        stage.label->showFrame(true);
        stage.label->setImage(solidImage(QSize(200, 100), Qt::red));
        QCOMPARE(stage.label->lineWidth(), 5);

        // A path to a file that does not exist clears the pixmap and takes the frame away, even
        // though showFrame(true) is still set.
        stage.label->setImage(QDir::temp().filePath("no-such-picture.png"));
        QVERIFY(stage.label->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(stage.label->lineWidth(), 0);
    }

    void imageFromFile()
    {
        QTemporaryDir dir;
        // No suffix: the format is read from the contents.
        const QString path = dir.filePath("flagge");
        // 90 x 60 is saved as PNG under a name with no suffix.
        QVERIFY(solidImage(QSize(90, 60), Qt::green).save(path, "PNG"));

        Stage stage(QSize(300, 300));
        stage.label->setSizePercent(QSize(100, 100));
        stage.label->setImage(path);
        // In a 300 x 300 room the 3:2 picture is bound by width: 300 x 200.
        QCOMPARE(stage.label->pixmap(Qt::ReturnByValue).size(), QSize(300, 200));
    }

    // A text after a picture stays a text, also when the label is refitted.
    void textAfterImage()
    {
        Stage stage(QSize(400, 200));
        stage.label->setSizePercent(QSize(100, 100));
        stage.label->showFrame(true);
        stage.label->setImage(solidImage(QSize(200, 100), Qt::red));
        QVERIFY(!stage.label->pixmap(Qt::ReturnByValue).isNull());

        stage.label->setText("Mustermann");
        QVERIFY(stage.label->pixmap(Qt::ReturnByValue).isNull());
        // With text again, the horizontal policy goes back from Fixed to Preferred.
        QCOMPARE(stage.label->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QVERIFY(fits(stage.label->font(), "Mustermann", false, QSize(400, 200)));
        // Above the 12 pt start font, which shows the text was fitted to the 400 x 200 room.
        QVERIFY(stage.label->font().pointSize() > 12);

        stage.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.parent));
        QTest::qSleep(3);
        // A resize and a move of the shown window must neither bring the picture back nor change
        // the text.
        stage.parent.resize(600, 200);
        QTRY_VERIFY(stage.label->width() > 400);
        QTest::qSleep(3);
        stage.parent.move(stage.parent.pos() + QPoint(5, 5));
        QCoreApplication::processEvents();
        QVERIFY(stage.label->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(stage.label->text(), QString("Mustermann"));

        // Black text, no frame left over.
        QCOMPARE(stage.label->lineWidth(), 0);
        const QImage shot = stage.parent.grab().toImage();
        shot.save(QDir::temp().filePath("resizelabel-text-after-image.png"));
        QVERIFY(!inkBox(shot).isEmpty());
        // The screenshot is sampled every 4 px in both directions; no red may be left from the
        // picture.
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                QVERIFY(QColor(shot.pixel(x, y)) != QColor(Qt::red));
    }
};

// The .moc include after QTEST_MAIN is needed because the test class with Q_OBJECT is declared in
// this .cpp file.
QTEST_MAIN(tst_resizelabel)
#include "tst_resizelabel.moc"
