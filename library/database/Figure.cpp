#include "Figure.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

const QRegularExpression &figurePattern()
{
    // Built once and kept: every code of every sheet goes through it.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[124567][0-9]{3}[a-z]a?")));
    return pattern;
}

int disciOfFirstChar(const QString &text)
{
    if (text.isEmpty())
        return 0;
    switch (text.at(0).unicode()) {
    case '1': return 1;
    case '2': return 2;
    case '4': return 4;
    case '5': return 5;
    case '6': return 6;
    case '7': return 7;
    default: return 0;
    }
}

} // namespace

Figure::Figure(const QString &text) { *this = text; }

Figure &Figure::operator=(const QString &text)
{
    if (isFigureCode(text))
        m_code = text;
    else
        m_code.clear();
    return *this;
}

int Figure::disci() const { return disciOfFirstChar(m_code); }

int Figure::number() const
{
    // A stored code always starts with exactly four digits.
    return m_code.isEmpty() ? 0 : m_code.leftRef(4).toInt();
}

bool Figure::isFigureCode(const QString &text) { return figurePattern().match(text).hasMatch(); }

int figureDiszi(const QString &text) { return disciOfFirstChar(text); }

FigureList::FigureList() : m_codes(FigureCount) {}

void FigureList::clear()
{
    m_codes = QVector<Figure>(FigureCount);
    m_disciValue = 0;
}

Figure FigureList::figure(int i) const
{
    if (i < 0 || i >= m_codes.size()) {
        qDebug() << "return Null figure";
        return Figure();
    }
    return m_codes.at(i);
}

bool FigureList::setFigure(int i, const QString &text) { return setFigure(i, Figure(text)); }

bool FigureList::setFigure(int i, const Figure &f)
{
    if (i < 0 || i >= m_codes.size())
        return false;
    if (fitsDisci(f)) {
        m_codes[i] = f;
        updateDisci();
        return true;
    }
    // A code of another discipline is refused and clears the position.
    m_codes[i] = Figure();
    updateDisci();
    return false;
}

bool FigureList::fitsDisci(const Figure &f) const { return m_disciValue == 0 || f.disci() == m_disciValue; }

void FigureList::updateDisci()
{
    m_disciValue = 0;
    for (const Figure &f : qAsConst(m_codes)) {
        const int d = f.disci();
        if (d != 0) {
            m_disciValue = d;
            return;
        }
    }
}

namespace {
// The reflected CRC-32 (0xEDB88320) of one byte, eight bits at once.
struct CrcTable {
    quint32 entry[256];
    constexpr CrcTable() : entry()
    {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            entry[i] = c;
        }
    }
};
constexpr CrcTable crcTable;
} // namespace

quint32 pruefsummeStep(quint32 crc, quint32 value)
{
    crc = (crc >> 8) ^ crcTable.entry[(crc ^ value) & 0xFFu];
    return (crc >> 8) ^ crcTable.entry[(crc ^ (value >> 8)) & 0xFFu];
}

QString pruefsummeText(quint32 sum)
{
    // "%08X", without the cost of a format parser and in one allocation: the
    // LAN starter messages build a sheet header for every message.
    static const char hexDigits[] = "0123456789ABCDEF";
    QChar hex[8];
    for (int i = 7; i >= 0; --i, sum >>= 4)
        hex[i] = QLatin1Char(hexDigits[sum & 0xFu]);
    return QString(hex, 8);
}

quint32 FigureList::pruefsumme() const
{
    quint32 r = 0;
    for (const Figure &f : qAsConst(m_codes)) {
        if (!f.isValid())
            continue;
        const QString code = f.toString();
        // A fifth character outside Latin-1 gives toLatin1() 0, i.e. -97.
        const int letter = int(static_cast<unsigned char>(code.at(4).toLatin1())) - 97;
        quint32 v = quint32((f.number() % 1000) * 25 + letter);
        if (code.size() == 6)
            v *= 25;
        r = pruefsummeStep(r, v);
    }
    return r;
}

bool FigureList::operator==(const FigureList &other) const
{
    return m_disciValue == other.m_disciValue && pruefsumme() == other.pruefsumme();
}
