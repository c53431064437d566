#ifndef FRAMETESTSUPPORT_H
#define FRAMETESTSUPPORT_H

// Small fixtures shared by the frame tests: files written and read back, a
// drawn flag, and the fixed font that makes fitted sizes machine-independent.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QtTest>

namespace FrameTest {

inline const char *const Family = "DejaVu Sans";

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline void writeFlag(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// Every size a test expects was measured with this font.
inline void useFixedFont()
{
    QVERIFY2(QFontInfo(QFont(Family, 12)).family() == QLatin1String(Family),
             "the DejaVu fonts (fonts-dejavu-core) are needed");
    QApplication::setFont(QFont(Family, 12));
}

} // namespace FrameTest

#endif
