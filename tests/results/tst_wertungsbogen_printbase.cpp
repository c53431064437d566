// The printing base of the judging sheet: page preparation on a preview
// device and on a printer, the print dialog when no printer is active, the
// print range and the quarter-inch margins.

#include "LumoPrint.h"
#include "LumoPrompt.h"
#include "printfixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
class RecordingPrint : public LumoPrint {
public:
    void paintPage(QRect rect) override
    {
        rects << rect;
        hadHints =
            m_painter->testRenderHint(QPainter::Antialiasing) && m_painter->testRenderHint(QPainter::TextAntialiasing);
        LumoPrint::paintPage(rect);
    }
    QPrinter *storedPrinter() const { return m_printer; }
    bool owns() const { return m_ownsPrinter; }
    QList<QRect> rects;
    bool hadHints = false;
};

int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    return pdf.count("/Type /Page\n"); // Qt writes one per page; "/Type /Pages" is the tree
}

// A preview device at 254 dpi: 10 pixels per millimetre.
QImage preview(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    return image;
}

int darkInRow(const QImage &image, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += qGray(image.pixel(x, y)) < 128;
    return n;
}
} // namespace

class TestPrintBase : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { LumoPrompt::setHandler(LumoPrompt::Handler()); }
    void previewPortrait();
    void previewLandscape();
    void lowerEdgeOfAnyPreview_data();
    void lowerEdgeOfAnyPreview();
    void activePrinterAndRange();
    void dialogAccepted();
    void dialogRejected();
    void quarterInchMargins();
    void beginOnPrinter();
    void newPageAfterPrintTakesItsPainter();

private:
    QTemporaryDir m_dir;
};

void TestPrintBase::previewPortrait()
{
    QImage image = preview(2100, 2970);
    QPainter painter(&image);
    QPen cosmetic(Qt::black);
    cosmetic.setWidth(0);
    painter.setPen(cosmetic);
    RecordingPrint doc;
    int page = 0;
    QRect viewport;
    QVERIFY(doc.newPage(&painter, &page, &viewport));
    QCOMPARE(page, 1);
    QCOMPARE(viewport, QRect(QPoint(90, 90), QPoint(2009, 2829)));
    QCOMPARE(painter.pen().width(), 1);
    QCOMPARE(painter.pen().style(), Qt::SolidLine);
    QVERIFY(!doc.storedPrinter());
    doc.paintPage(viewport); // the base outlines the drawable area
    painter.end();
    // A stroked rectangle is one pen width larger than the rectangle.
    QVERIFY(qGray(image.pixel(90, 1500)) < 128 && qGray(image.pixel(2010, 1500)) < 128);
    QVERIFY(qGray(image.pixel(89, 1500)) >= 128 && qGray(image.pixel(2011, 1500)) >= 128);
    // The lower edge of the page is marked, nothing above it.
    QVERIFY(darkInRow(image, 2969) > 1000);
    QCOMPARE(darkInRow(image, 2960), 0);
    QVERIFY(qGray(image.pixel(0, 2969)) < 128);
    const QString shot = QDir(QDir::currentPath()).filePath("printbase_preview.png");
    image.scaled(420, 594, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(shot);
    qInfo("preview: %s", qPrintable(shot));
}

void TestPrintBase::previewLandscape()
{
    QImage image = preview(2970, 2100);
    QPainter painter(&image);
    RecordingPrint doc;
    int page = 4;
    QRect viewport;
    QVERIFY(doc.newPage(&painter, &page, &viewport));
    QCOMPARE(page, 5);
    QCOMPARE(viewport, QRect(QPoint(140, 90), QPoint(2879, 2009)));
    painter.end();
    QVERIFY(darkInRow(image, 2099) > 1000);
    QCOMPARE(darkInRow(image, 2090), 0);
}

void TestPrintBase::lowerEdgeOfAnyPreview_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dotsPerMeterX");
    QTest::addColumn<int>("dotsPerMeterY");
    // 200 dpi: the millimetre margins do not add up to whole pixels.
    QTest::newRow("upright, 200 dpi") << QSize(1654, 2339) << 7874 << 7874;
    QTest::newRow("across, 200 dpi") << QSize(2339, 1654) << 7874 << 7874;
    QTest::newRow("upright, 200 x 300 dpi") << QSize(1654, 3508) << 7874 << 11811;
    QTest::newRow("across, 300 x 200 dpi") << QSize(3508, 1654) << 11811 << 7874;
}

void TestPrintBase::lowerEdgeOfAnyPreview()
{
    QFETCH(QSize, size);
    QFETCH(int, dotsPerMeterX);
    QFETCH(int, dotsPerMeterY);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    QPainter painter(&image);
    RecordingPrint doc;
    int page = 0;
    QRect viewport;
    QVERIFY(doc.newPage(&painter, &page, &viewport));
    painter.end();
    // The dash-dot line lies on the last row of the page, nothing above it.
    QVERIFY2(darkInRow(image, size.height() - 1) > size.width() / 3,
             qPrintable(QString::number(darkInRow(image, size.height() - 1))));
    QCOMPARE(darkInRow(image, size.height() - 10), 0);
}

void TestPrintBase::activePrinterAndRange()
{
    const QString path = m_dir.filePath("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter;
    QVERIFY(painter.begin(&printer));
    RecordingPrint doc;

    int page = 0;
    doc.print(&painter, &page); // the first page: no new page
    QCOMPARE(page, 1);
    QCOMPARE(doc.rects.size(), 1);
    QCOMPARE(doc.rects.first(), LumoPrint::viewPort(&printer));
    QVERIFY(painter.isActive()); // the caller's printer stays the caller's
    QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
    QVERIFY(painter.testRenderHint(QPainter::SmoothPixmapTransform));

    printer.setFromTo(3, 5);
    doc.print(&painter, &page); // page 1 lies before the range: no new page
    QCOMPARE(page, 2);
    printer.setFromTo(0, 0);
    doc.print(&painter, &page); // a second page
    QCOMPARE(page, 3);
    QCOMPARE(doc.rects.size(), 3);
    QVERIFY(painter.end());
    QCOMPARE(pdfPages(path), 2);
}

void TestPrintBase::dialogAccepted()
{
    const QString path = m_dir.filePath("dialog.pdf");
    int dialogs = 0;
    LumoPrompt::setHandler(printToFile(path, dialogs));
    QPainter painter; // not active
    RecordingPrint doc;
    int page = 7;
    doc.print(&painter, &page);
    QCOMPARE(dialogs, 1);
    QCOMPARE(page, 1);
    QCOMPARE(doc.rects.size(), 1);
    // The null rectangle asks for landscape.
    QVERIFY(doc.rects.first().width() > doc.rects.first().height());
    // The printer was the document's own: ended and freed.
    QVERIFY(!painter.isActive());
    QVERIFY(!doc.storedPrinter());
    QCOMPARE(pdfPages(path), 1);
    QVERIFY(doc.hadHints);
}

void TestPrintBase::dialogRejected()
{
    LumoPrompt::setHandler([](QDialog *dialog) { dialog->reject(); });
    QPainter painter;
    RecordingPrint doc;
    int page = 2;
    QTest::ignoreMessage(QtDebugMsg, "unable to setup the printer");
    doc.print(&painter, &page);
    QCOMPARE(page, 3);
    QVERIFY(doc.rects.isEmpty());
    QVERIFY(!doc.storedPrinter());
    QVERIFY(!painter.isActive());
}

void TestPrintBase::quarterInchMargins()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(printer.setPageMargins(QMarginsF(0.1, 0.5, 0.3, 0.2), QPageLayout::Inch));
    const double res = printer.resolution();
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Inch);
    const QRectF v = LumoPrint::viewPortF(&printer);
    // 0.1 inch left and 0.2 inch at the bottom are raised to a quarter inch.
    QCOMPARE(v.x(), 0.15 * res);
    QCOMPARE(v.y(), 0.0);
    QCOMPARE(v.width(), (paint.width() - 0.15) * res);
    QCOMPARE(v.height(), (paint.height() - 0.05) * res);
    const QRect r = LumoPrint::viewPort(&printer);
    QCOMPARE(r.left(), int(std::lrint(0.15 * res)));
    QCOMPARE(r.width(), int(std::lrint(v.width())));

    // Landscape: the page is turned along with the paint rectangle.
    printer.setPageOrientation(QPageLayout::Landscape);
    const QRectF l = LumoPrint::viewPortF(&printer);
    QVERIFY(l.width() > l.height());
}

void TestPrintBase::beginOnPrinter()
{
    const QString path = m_dir.filePath("begin.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    RecordingPrint doc;
    int page = 0;
    doc.begin(&printer, &page);
    QCOMPARE(page, 1);
    QCOMPARE(doc.rects.size(), 1);
    QCOMPARE(doc.rects.first(), LumoPrint::viewPort(&printer));
    QCOMPARE(pdfPages(path), 1);
}

// A page after a printed one is prepared on the painter given for it, not
// on the one the earlier page was printed with.
void TestPrintBase::newPageAfterPrintTakesItsPainter()
{
    LumoPrompt::setHandler([](QDialog *dialog) { dialog->reject(); });
    RecordingPrint doc;
    QImage earlierImage = preview(2100, 2970);
    QPainter earlier(&earlierImage);
    int page = 0;
    doc.print(&earlier, &page);
    QCOMPARE(page, 1);
    earlier.end();

    QImage image = preview(2100, 2970);
    QPainter painter(&image);
    QRect viewport;
    QVERIFY(doc.newPage(&painter, &page, &viewport));
    QCOMPARE(page, 2);
    QCOMPARE(viewport, QRect(QPoint(90, 90), QPoint(2009, 2829)));
    painter.end();
    QVERIFY(darkInRow(image, 2969) > 1000);
}

QTEST_MAIN(TestPrintBase)
#include "tst_wertungsbogen_printbase.moc"
