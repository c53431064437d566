#pragma once

// What the widget tests share: the fixed font that makes fitted sizes
// machine-independent, and where screenshots go.

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QRect>
#include <QtTest>

namespace WidgetTest {

inline const char *const Family = "DejaVu Sans";

inline void useFixedFont()
{
    QVERIFY2(QFontInfo(QFont(Family, 12)).family() == QLatin1String(Family),
             "the DejaVu fonts (fonts-dejavu-core) are needed");
    QApplication::setFont(QFont(Family, 12));
}

// Saves a screenshot for a person to look at and prints where it went.
inline void saveShot(const QImage &image, const QString &name)
{
    QDir dir(QStringLiteral(QUARN_SHOT_DIR));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
}

// Bounding box of the pixels that differ clearly from the background colour.
inline QRect inkBox(const QImage &image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qGray(line[x]) - qGray(background)) > 96) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            box |= QRect(first, y, last - first + 1, 1);
    }
    return box;
}

} // namespace WidgetTest
