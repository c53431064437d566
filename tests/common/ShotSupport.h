#pragma once

// What every test that looks at a window shares: the fixed font that makes
// fitted sizes machine-independent, and saving a screenshot for a person to
// look at.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <QtTest>

namespace ShotTest {

inline const char *const Family = "DejaVu Sans";

// Every size a test expects was measured with this font.
inline void useFixedFont()
{
    QVERIFY2(QFontInfo(QFont(Family, 12)).family() == QLatin1String(Family),
             "the DejaVu fonts (fonts-dejavu-core) are needed");
    QApplication::setFont(QFont(Family, 12));
}

// Saves the picture at `path`, making its directory when missing, and prints
// where it went. False when it could not be saved.
inline bool saveShot(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        qWarning("screenshot not saved: %s", qPrintable(path));
        return false;
    }
    qInfo("screenshot: %s", qPrintable(path));
    return true;
}
inline bool saveShot(QWidget *widget, const QString &path) { return saveShot(widget->grab().toImage(), path); }

} // namespace ShotTest
