#pragma once

#include <QString>
#include <QVector>

// One exercise code as announced on a judging sheet or listed in the rule
// book: the discipline digit (1, 2, 4, 5, 6 or 7), three more digits, a
// lower-case letter and optionally one more "a" (1001a, 2345ba). Anything
// else is never stored, so a Figure is either a well-formed code or empty.
class Figure {
public:
    Figure() = default;
    Figure(const QString &text);

    Figure &operator=(const QString &text);

    bool isValid() const { return !m_code.isEmpty(); }
    int disci() const;
    int number() const;
    QString toString() const { return m_code; }

    bool operator==(const QString &text) const { return m_code == text; }
    bool operator==(const Figure &other) const { return m_code == other.m_code; }
    bool operator!=(const Figure &other) const { return m_code != other.m_code; }

    static bool isFigureCode(const QString &text);

private:
    QString m_code;
};

// The discipline rule of Figure::disci() applied to any text, without the
// pattern test: 1, 2, 4, 5, 6 or 7 from the first character, else 0.
int figureDiszi(const QString &text);

// One step of the checksum of the exercise codes: the low 16 bits of value
// folded into crc, least significant first (reflected CRC-32 0xEDB88320,
// no inversion).
quint32 pruefsummeStep(quint32 crc, quint32 value);
// The checksum as sheets and lists show it: eight upper-case hex digits.
QString pruefsummeText(quint32 sum);

// The 30 codes of one judging sheet (positions 0..29). All codes that are
// set belong to one discipline, the one of the first code that is set.
class FigureList {
public:
    enum { FigureCount = 30 };

    FigureList();

    void clear();
    int size() const { return m_codes.size(); }
    Figure figure(int i) const;
    bool setFigure(int i, const QString &text);
    bool setFigure(int i, const Figure &f);
    bool isEmpty() const { return m_disciValue == 0; }
    int disci() const { return m_disciValue; }
    bool fitsDisci(const Figure &f) const;
    void updateDisci();
    quint32 pruefsumme() const;

    // Equal discipline and equal checksum: the same announced exercises in
    // the same order, wherever the gaps are.
    bool operator==(const FigureList &other) const;
    bool operator!=(const FigureList &other) const { return !(*this == other); }

private:
    QVector<Figure> m_codes;
    int m_disciValue = 0;
};
