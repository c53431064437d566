/*
 * Checks the built-in icon table that getIcon serves. Every id from 0 to 91 must give a non-null
 * icon with a visible picture, listed ids must keep their sizes, ids outside that range must give
 * null icons, and distinct ids must give distinct pictures. The picture helper renders an icon at
 * the first size it offers, so every comparison works on native pixels. initTestCase clears the
 * desktop theme. themeWinsWhereItHasTheIcon installs a temporary theme and clears it again at its
 * end, so contactSheet, which runs after it, still draws built-in pictures.
 */
#include <QtTest>

#include "LumoIcons.h"

#include <QPainter>
#include <QTemporaryDir>

namespace {

// Built-in sizes of a few entries, as the table gives them.
struct Sized {
    int id;
    QSize size;
};
// Includes non-square sizes such as 129x92 and 32x31, so a swapped width and height fails the
// comparison.
const Sized someSizes[] = {{0, {32, 32}},    {17, {21, 17}},  {25, {22, 22}}, {29, {16, 16}}, {35, {32, 31}},
                           {44, {128, 128}}, {47, {129, 92}}, {59, {57, 55}}, {67, {29, 32}}, {76, {78, 86}},
                           {80, {32, 28}},   {83, {19, 32}},  {84, {64, 44}}, {89, {48, 48}}};

// Renders at the first size listed for the state, else the first listed for Off, else 32x32. It
// returns a QImage so that two pictures compare pixel by pixel.
QImage picture(const QIcon &icon, QIcon::State state = QIcon::On)
{
    // An icon made from one picture keeps it under Off and answers On with it.
    QList<QSize> sizes = icon.availableSizes(QIcon::Normal, state);
    if (sizes.isEmpty())
        sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
    return icon.pixmap(size, QIcon::Normal, state).toImage();
}

// Any alpha above zero counts, so faint anti-aliased edges count as painted; an empty image gives
// 0.
int paintedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++n;
    return n;
}

} // namespace

class tst_icons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No desktop theme: every icon is the built-in picture.
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
    }

    void everyTableIdHasAPicture()
    {
        // The loop stops at 91, the last id; outsideTheTable checks that 92 already gives a null
        // icon.
        for (int id = 0; id <= 91; ++id) {
            const QIcon icon = getIcon(id, false);
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(id)));
            const QImage image = picture(icon);
            // painted, and not just a blot: something visible, with some empty room
            const int painted = paintedPixels(image);
            // More than a twentieth of the pixels must be painted: for 32x32 the integer division
            // gives 1024 / 20 = 51, so at least 52 painted pixels are needed.
            QVERIFY2(painted > image.width() * image.height() / 20, qPrintable(QString::number(id)));
            QVERIFY2(!getIcon(id, true).isNull(), qPrintable(QString::number(id)));
        }
    }

    void builtInSizes()
    {
        // picture() renders at the first size the icon lists, so this compares the stored size and
        // not a scaled one.
        for (const Sized &s : someSizes)
            QCOMPARE(picture(getIcon(s.id, true)).size(), s.size);
    }

    void outsideTheTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("92") << 92;
        QTest::newRow("-1") << -1;
        QTest::newRow("1000") << 1000;
    }

    void outsideTheTable()
    {
        QFETCH(int, id);
        // Both forms of getIcon are checked on the negative side and on the large side of the
        // table.
        QVERIFY(getIcon(id, false).isNull());
        QVERIFY(getIcon(id, true).isNull());
    }

    void offPicture_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("hasOff");
        QTest::newRow("pencil") << 8 << true;
        QTest::newRow("radio mast") << 33 << true;
        QTest::newRow("loudspeaker") << 56 << true;
        QTest::newRow("page with pencil") << 60 << true;
        QTest::newRow("board") << 61 << true;
        QTest::newRow("audience") << 73 << true;
        QTest::newRow("padlock") << 85 << true;
        QTest::newRow("scissors") << 0 << false;
        QTest::newRow("program icon") << 89 << false;
    }

    void offPicture()
    {
        QFETCH(int, id);
        QFETCH(bool, hasOff);
        const QIcon both = getIcon(id, false);
        // hasOff is true where the two-state form shows a different Off picture; for scissors and
        // the program icon both states give equal images.
        QCOMPARE(picture(both, QIcon::On) != picture(both, QIcon::Off), hasOff);
        // with single the Off state shows the On picture
        const QIcon single = getIcon(id, true);
        QCOMPARE(picture(single, QIcon::On), picture(single, QIcon::Off));
        // The single form shows the same On picture as the two-state form, so only the Off
        // handling differs.
        QCOMPARE(picture(single, QIcon::On), picture(both, QIcon::On));
    }

    void picturesDiffer()
    {
        // Each picture is its own drawing, not a shared placeholder.
        QSet<QByteArray> seen;
        for (int id = 0; id <= 91; ++id) {
            const QImage image = picture(getIcon(id, true));
            // Equal byte arrays need equal byte counts, so pictures of different sizes never
            // collide; same-size pictures must differ in at least one byte.
            const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
            QVERIFY2(!seen.contains(bytes), qPrintable(QString::number(id)));
            seen.insert(bytes);
        }
    }

    void themeWinsWhereItHasTheIcon()
    {
        QTemporaryDir themes;
        QDir root(themes.path());
        // Builds a one-directory theme with fixed 22x22 icons inside a temporary directory that is
        // deleted when the test returns.
        QVERIFY(root.mkpath(QStringLiteral("quarntest/22x22")));
        QFile index(root.filePath(QStringLiteral("quarntest/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=quarntest\nDirectories=22x22\n\n"
                    "[22x22]\nSize=22\nType=Fixed\n");
        index.close();
        QImage magenta(22, 22, QImage::Format_ARGB32);
        magenta.fill(Qt::magenta);
        // A plain magenta square makes a theme hit plain at the centre pixel (11, 11), which no
        // built-in picture is expected to paint magenta.
        QVERIFY(magenta.save(root.filePath(QStringLiteral("quarntest/22x22/document-save.png"))));

        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("quarntest"));

        // The test expects id 25 to be looked up in the theme as document-save; its built-in size
        // is also 22x22, per someSizes.
        const QImage save = getIcon(25, false).pixmap(22, 22).toImage();
        QCOMPARE(QColor(save.pixel(11, 11)), QColor(Qt::magenta));
        // the theme lacks "document-open": the built-in folder stays
        const QImage open = getIcon(19, false).pixmap(32, 32).toImage();
        QVERIFY(QColor(open.pixel(16, 16)) != QColor(Qt::magenta));
        QVERIFY(!getIcon(19, false).isNull());
        // an entry without theme name never asks the theme
        QCOMPARE(picture(getIcon(8, true)).size(), QSize(32, 32));

        // Restores the empty theme of initTestCase, then checks that id 25 falls back to its
        // built-in picture.
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        const QImage builtIn = getIcon(25, false).pixmap(22, 22).toImage();
        QVERIFY(QColor(builtIn.pixel(11, 11)) != QColor(Qt::magenta));
    }

    void contactSheet()
    {
        // A look at all pictures for a person: QUARN_SCREENSHOT_DIR=<dir>.
        const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set QUARN_SCREENSHOT_DIR to write the contact sheet");
        // Ten cells of 140 pixels per row, so for example id 37 lands in column 7, row 3, with its
        // top left corner at (980, 420).
        const int cell = 140;
        QImage sheet(cell * 10, cell * 10, QImage::Format_ARGB32);
        sheet.fill(QColor(0xe0, 0xe0, 0xe0));
        QPainter p(&sheet);
        for (int id = 0; id <= 91; ++id) {
            const QIcon icon = getIcon(id, false);
            const QRect r((id % 10) * cell, (id / 10) * cell, cell, cell);
            const QImage on = picture(icon, QIcon::On);
            // The On picture is drawn 16 pixels down, below the id text; the Off picture is drawn
            // only where it differs, scaled to fit 64x64 at x + 70.
            p.drawImage(r.topLeft() + QPoint(4, 16), on);
            const QImage off = picture(icon, QIcon::Off);
            if (off != on)
                p.drawImage(r.topLeft() + QPoint(70, 16), off.scaled(64, 64, Qt::KeepAspectRatio));
            p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignTop | Qt::AlignLeft, QString::number(id));
        }
        p.end();
        QVERIFY(sheet.save(dir + QStringLiteral("/icons.png")));
    }
};

// QTEST_MAIN creates the application object that QIcon, QPixmap and QPainter need before any slot
// runs.
QTEST_MAIN(tst_icons)
#include "tst_icons.moc"
