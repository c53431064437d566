/*
 * Sets up the application for touch use: picks a Fusion style when one is available, derives a
 * touch size of 5 mm from the primary screen's physical resolution, sets it as the global strut,
 * grows the application font toward that height, saves a down-arrow picture and installs a style
 * sheet sized from the same numbers. lightScheme separately builds a light palette from a given
 * one and does not touch the application itself.
 */
#include "WindowStyle.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace WindowStyle {

// Overwrites the Active and Inactive roles listed with a fixed light scheme and the Disabled group
// with greyer variants; roles not listed here keep the values they have in from.
QPalette lightScheme(const QPalette &from)
{
    QPalette pal(from);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setBrush(group, QPalette::Window, QBrush(Qt::lightGray));
        pal.setBrush(group, QPalette::Base, QBrush(Qt::white));
        pal.setBrush(group, QPalette::WindowText, QBrush(Qt::black));
        pal.setBrush(group, QPalette::Text, QBrush(Qt::black));
        pal.setBrush(group, QPalette::Button, QBrush(Qt::lightGray));
        pal.setBrush(group, QPalette::ButtonText, QBrush(Qt::black));
        pal.setBrush(group, QPalette::AlternateBase, QBrush(Qt::white));
        pal.setBrush(group, QPalette::BrightText, QBrush(Qt::blue));
        pal.setBrush(group, QPalette::Light, QBrush(Qt::white));
        pal.setBrush(group, QPalette::Midlight, QBrush(Qt::white));
        pal.setBrush(group, QPalette::Dark, QBrush(Qt::darkGray));
        pal.setBrush(group, QPalette::Mid, QBrush(Qt::gray));
        pal.setBrush(group, QPalette::Shadow, QBrush(Qt::black));
        pal.setBrush(group, QPalette::Highlight, QBrush(QColor(0xff, 0x9e, 0x39)));
        pal.setBrush(group, QPalette::HighlightedText, QBrush(Qt::black));
    }

    // Disabled texts halfway between the active text and window colours.
    const QColor text = pal.color(QPalette::Active, QPalette::WindowText);
    const QColor window = pal.color(QPalette::Active, QPalette::Window);
    // With black text on Qt::lightGray (192, 192, 192) the mid colour comes out as 96, 96, 96.
    const QColor mid((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                     (text.blue() + window.blue()) / 2);

    const QPalette::ColorGroup dis = QPalette::Disabled;
    pal.setBrush(dis, QPalette::Window, QBrush(Qt::lightGray));
    pal.setBrush(dis, QPalette::Base, QBrush(Qt::white));
    pal.setBrush(dis, QPalette::WindowText, QBrush(mid));
    pal.setBrush(dis, QPalette::Text, QBrush(mid));
    pal.setBrush(dis, QPalette::Button, QBrush(Qt::gray));
    pal.setBrush(dis, QPalette::ButtonText, QBrush(mid));
    pal.setBrush(dis, QPalette::AlternateBase, QBrush(Qt::red));
    pal.setBrush(dis, QPalette::BrightText, QBrush(Qt::blue));
    pal.setBrush(dis, QPalette::Light, QBrush(Qt::lightGray));
    pal.setBrush(dis, QPalette::Midlight, QBrush(Qt::lightGray));
    pal.setBrush(dis, QPalette::Dark, QBrush(Qt::darkGray));
    pal.setBrush(dis, QPalette::Mid, QBrush(Qt::gray));
    pal.setBrush(dis, QPalette::Shadow, QBrush(Qt::black));
    pal.setBrush(dis, QPalette::Highlight, QBrush(QColor(0xef, 0xa5, 0x10)));
    pal.setBrush(dis, QPalette::HighlightedText, QBrush(Qt::black));
    return pal;
}

// 5 mm per side: physical dots per inch times 5, divided by 25.4 mm per inch, so 96 dpi gives 18
// pixels (18.9 truncated).
QSize touchSize(const QFont &font)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        return QSize(int(screen->physicalDotsPerInchX() * 5 / 25.4), int(screen->physicalDotsPerInchY() * 5 / 25.4));
    }
    // Without a primary screen, a square one line of the given font plus 4 pixels high.
    const int side = QFontMetrics(font).lineSpacing() + 4;
    return QSize(side, side);
}

// Fills the sheet for a touch size of w by h pixels. Each arg() fills the lowest marker still
// present: %1 and %2 get the full size (indicators, menu and tree item heights, the combo
// drop-down, scroll bar thickness), %3 and %4 three quarters (menu icons, tree indicators, combo
// padding), %5 the selection colour and %7 and %8 a third (scroll bar borders); w = h = 18 gives
// 13 and 6.
QString touchStyleSheet(int w, int h)
{
    // %6 is not used: the sixth value fills %7 and the seventh %8.
    static const char *const sheet =
        "QRadioButton::indicator { width: %1px; height: %2px; }\n"
        "QCheckBox::indicator { width: %1px; height: %2px; }\n"
        "QMenuBar::item { padding: 7px 10px 7px 10px; border: 1px solid transparent; }\n"
        "QMenuBar::item:selected { background: %5; }\n"
        "QMenu::item { padding: 2px 10px 2px 30px; border: 1px solid transparent; height: %2px; }\n"
        "QMenu::item:selected { background: %5; }\n"
        "QMenu::icon { position: absolute; top: 0px; left: 5px; width: %3px; height: %4px; }\n"
        "QTreeWidget::indicator { width: %3px; height: %4px; }\n"
        "QTreeWidget::item { height: %2px; }\n"
        "QTreeWidget::scroller { height: %4px; }\n"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; "
        "width: %1px; border-left-width: 1px; border-left-color: darkgray; "
        "border-left-style: solid; border-top-right-radius: 3px; "
        "border-bottom-right-radius: 3px; }\n"
        "QComboBox::down-arrow { image: url(arrowDown.png); }\n"
        "QComboBox { subcontrol-origin: padding; subcontrol-position: top right; "
        "selection-background-color: #111; border: 1px solid #1e1e1e; border-radius: 3px; "
        "padding: 1px %3px 1px 5px; }\n"
        "QScrollBar:horizontal { border: %7px solid #eeeeee; background: #cccccc; height: %1px; }\n"
        "QScrollBar:vertical { border: %8px solid #eeeeee; background: #cccccc; width: %2px; }\n";
    return QString::fromLatin1(sheet)
        .arg(w)
        .arg(h)
        .arg(w * 3 / 4)
        .arg(h * 3 / 4)
        .arg(QStringLiteral("#308cc6"))
        .arg(w / 3)
        .arg(h / 3);
}

void applyTouchStyle(const QFont &windowFont)
{
    // Takes the first style whose key contains "fusion" in any case; without one the current style
    // stays.
    const QStringList styles = QStyleFactory::keys();
    for (const QString &name : styles) {
        if (name.contains(QLatin1String("fusion"), Qt::CaseInsensitive)) {
            qDebug() << "prefered style found" << name;
            QApplication::setStyle(QStyleFactory::create(name));
            break;
        }
    }

    const QSize size = touchSize(windowFont);
    const int w = size.width();
    const int h = size.height();
    // Qt 5.15 marks the global strut deprecated, but it is still the one
    // application-wide minimum size of interactive elements.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setGlobalStrut(size);
    QT_WARNING_POP

    QFont font(windowFont);
    // Grows the font one point at a time (one pixel for a pixel-sized font) until a line plus 3
    // pixels reaches the touch height, at most 10 steps; a 15-pixel line with h = 18 stops at
    // once.
    for (int i = 0; i < 10; ++i) {
        if (QFontMetrics(font).lineSpacing() + 3 >= h)
            break;
        if (font.pointSize() > 0)
            font.setPointSize(font.pointSize() + 1);
        else
            font.setPixelSize(font.pixelSize() + 1);
    }
    QApplication::setFont(font);

    // The style sheet refers to this picture by its relative name; when the
    // working directory is not writable the combo boxes just lack the arrow.
    const QIcon arrow =
        QIcon::fromTheme(QStringLiteral("go-down"), QApplication::style()->standardIcon(QStyle::SP_ArrowDown));
    // Drawn at three quarters of the touch size, the same as the %3 by %4 icon size in the sheet,
    // and written to the working directory, where the sheet's relative url(arrowDown.png) looks
    // for it; the style's own arrow stands in when the icon theme has no go-down.
    arrow.pixmap(QSize(w * 3 / 4, h * 3 / 4), QIcon::Normal, QIcon::Off).save(QStringLiteral("arrowDown.png"), "png");

    const QString sheet = touchStyleSheet(w, h);
    qDebug().noquote() << sheet;
    qApp->setStyleSheet(sheet);
}

} // namespace WindowStyle
