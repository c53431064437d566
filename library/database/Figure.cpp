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
        code = text;
    else
        code.clear();
    return *this;
}

int Figure::disci() const { return disciOfFirstChar(code); }

int Figure::number() const
{
    // A stored code always starts with exactly four digits.
    return code.isEmpty() ? 0 : code.leftRef(4).toInt();
}

bool Figure::isFigureCode(const QString &text) { return figurePattern().match(text).hasMatch(); }

int figureDiszi(const QString &text) { return disciOfFirstChar(text); }

FigureList::FigureList() : codes(FigureCount) {}

void FigureList::clear()
{
    codes = QVector<Figure>(FigureCount);
    disciValue = 0;
}

Figure FigureList::figure(int i) const
{
    if (i < 0 || i >= codes.size()) {
        qDebug() << "return Null figure";
        return Figure();
    }
    return codes.at(i);
}

bool FigureList::setFigure(int i, const QString &text) { return setFigure(i, Figure(text)); }

bool FigureList::setFigure(int i, const Figure &f)
{
    if (i < 0 || i >= codes.size())
        return false;
    if (fitsDisci(f)) {
        codes[i] = f;
        updateDisci();
        return true;
    }
    // A code of another discipline is refused and clears the position.
    codes[i] = Figure();
    updateDisci();
    return false;
}

bool FigureList::fitsDisci(const Figure &f) const { return disciValue == 0 || f.disci() == disciValue; }

void FigureList::updateDisci()
{
    disciValue = 0;
    for (const Figure &f : qAsConst(codes)) {
        const int d = f.disci();
        if (d != 0) {
            disciValue = d;
            return;
        }
    }
}

quint32 FigureList::pruefsumme() const
{
    quint32 r = 0;
    for (const Figure &f : qAsConst(codes)) {
        if (!f.isValid())
            continue;
        const QString code = f.toString();
        // A fifth character outside Latin-1 gives toLatin1() 0, i.e. -97.
        const int letter = int(static_cast<unsigned char>(code.at(4).toLatin1())) - 97;
        quint32 v = quint32((f.number() % 1000) * 25 + letter);
        if (code.size() == 6)
            v *= 25;
        // Reflected CRC-32, 16 bits of v per code, no inversion.
        for (int bit = 0; bit < 16; ++bit) {
            const quint32 b = (r ^ v) & 1u;
            r >>= 1;
            if (b)
                r ^= 0xEDB88320u;
            v >>= 1;
        }
    }
    return r;
}

bool FigureList::operator==(const FigureList &other) const
{
    return disciValue == other.disciValue && pruefsumme() == other.pruefsumme();
}
