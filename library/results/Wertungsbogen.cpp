#include "Wertungsbogen.h"

#include "AddressDB.h"
#include "Club.h"
#include "ExpandedAthlete.h"
#include "Figure.h"
#include "FixedText.h"
#include "LumoClock.h"
#include "LumoPunkte.h"
#include "WertungListeDB.h"

#include <QDateTime>
#include <QSet>

#include <cstring>

namespace {
Competition &defaultCompetition()
{
    static Competition competition;
    return competition;
}

bool &defaultMixedOpen()
{
    static bool open = true;
    return open;
}

const LumoClock *&sheetClock()
{
    static const LumoClock *clock = nullptr;
    return clock;
}

// fixedText() of a header field. Plain ASCII, the usual case, is read as
// it stands (UTF-8 and Latin-1 agree on it) without the decoder, since the
// LAN messages build a header for every message.
template <int N>
QString headerText(const char (&field)[N])
{
    int n = 0;
    while (n < N && field[n] != '\0' && uchar(field[n]) < 0x80)
        ++n;
    if (n == 0 || (n < N && field[n] != '\0'))
        return fixedText(field);
    return QString::fromLatin1(field, n);
}

// QString::number(n), with the digits gathered on the stack.
QString decimalText(int n)
{
    QChar digits[11];
    int i = 11;
    quint32 u = n < 0 ? 0u - quint32(n) : quint32(n);
    do {
        digits[--i] = QLatin1Char(char('0' + u % 10));
        u /= 10;
    } while (u != 0);
    if (n < 0)
        digits[--i] = QLatin1Char('-');
    return QString(digits + i, 11 - i);
}
} // namespace

// As strtol reads it (blanks, a sign, digits), but within the field.
long Wertungsbogen::codeNumber(const char (&code)[8])
{
    int i = 0;
    while (i < 8 && (code[i] == ' ' || (code[i] >= '\t' && code[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < 8 && (code[i] == '+' || code[i] == '-'))
        negative = code[i++] == '-';
    long n = 0;
    while (i < 8 && code[i] >= '0' && code[i] <= '9')
        n = n * 10 + (code[i++] - '0');
    return negative ? -n : n;
}

QString Wertungsbogen::codeText(const char (&code)[8]) { return fixedText(code); }

int Wertungsbogen::codeDiszi(const char (&code)[8])
{
    const long diszi = codeNumber(code) / 1000;
    return diszi >= 0 && diszi <= 7 ? int(diszi) : 0;
}

bool Wertungsbogen::bikeChangeGap(long before, long after) const
{
    const bool wasOneBike = before > kLastTwoBike;
    const bool isOneBike = after > kLastTwoBike;
    return (!wasOneBike && isOneBike) || (validYear && wasOneBike && !isOneBike);
}

int Wertungsbogen::tacticalSum(const Wertung_t *wertung)
{
    if (!wertung)
        return 0;
    int sum = 0;
    for (const TaktischWertung &t : wertung->Taktisch)
        sum += t.points;
    return sum;
}

int Wertungsbogen::tacticalPoints(const Wertung_t *wertung, int slot)
{
    if (!wertung)
        return 0;
    for (const TaktischWertung &t : wertung->Taktisch)
        if (t.exercise == slot)
            return t.points;
    return 0;
}

int Wertungsbogen::ergebnis(const Wertung_t *wertung) const
{
    if (!wertung || !starter)
        return 0;
    return (validYear ? tacticalSum(wertung) : 0) + int(starter->aufgestellt) - wertung->AbzugSchw - wertung->AbzugAusf;
}

void Wertungsbogen::setClock(const LumoClock *clock) { sheetClock() = clock; }

QDate Wertungsbogen::today() { return LumoClock::orSystem(sheetClock())->today(); }

Wertungsbogen::Wertungsbogen(LumoDB *db, Starter_t *starter, ReglementDB *reglement, const Competition *competition)
    : db(db), starter(starter), reglement(nullptr), competition(competition), mixedOpen(defaultMixedOpen())
{
    altersklassen.ownsElements = true;
    wertungen.ownsElements = false;
    setReglement(reglement);
    if (!this->competition && defaultCompetition().Datum.isValid())
        this->competition = &defaultCompetition();
}

Wertungsbogen::~Wertungsbogen() = default;

void Wertungsbogen::setReglement(ReglementDB *r)
{
    reglement = r;
    if (reglement)
        validYear = reglement->hasValidYear();
}

void Wertungsbogen::setDefaultCompetition(const Competition *c)
{
    if (c)
        defaultCompetition() = *c;
    else
        defaultCompetition().Datum = QDate();
}

void Wertungsbogen::setMixedOpen(bool open) { defaultMixedOpen() = open; }

void Wertungsbogen::setWertungen(const WertungList &list)
{
    if (&list == &wertungen)
        return;
    if (wertungen.ownsElements) {
        wertungen.clear();
        wertungen.ownsElements = false;
        qDebug("deep copy mapped to simple copy!!");
    }
    wertungen = list;
    wertungen.cursor = 0;
}

bool Wertungsbogen::getKopf(WertungsbogenKopf &kopf, const Wertung_t *wertung)
{
    if (!starter) {
        message = QStringLiteral("no starter");
        return false;
    }
    if (starter->Bestleistung != 0) {
        kopf.Bestleistung = QString::fromLatin1(punkteToText(int(starter->Bestleistung)));
        kopf.PbOrt = starter->PbOrt[0] ? fixedText(starter->PbOrt) : QString();
        kopf.PbDatum =
            starter->PbDatum != 0
                ? QDateTime::fromSecsSinceEpoch(starter->PbDatum, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy"))
                : QString();
    } else {
        kopf.Bestleistung.clear();
        kopf.PbOrt.clear();
        kopf.PbDatum.clear();
    }

    calcPruefsumme();
    kopf.Prufsumme = pruefsummeText(quint32(starter->Prufsumme));

    kopf.Kategorie.clear();
    if (reglement)
        kopf.Kategorie = reglement->getCategoryName(starter->Diszi, starter->gender, starter->AK);

    kopf.aufgestellt = punkteToString(int(starter->aufgestellt));
    kopf.WbName = headerText(starter->WbName);

    const int nr = startnummer();
    if (nr != 0)
        kopf.Startnummer = decimalText(nr);

    AddressDB *addresses = qobject_cast<AddressDB *>(db);
    if (wertung) {
        Competition stored;
        if (addresses && qobject_cast<WertungListeDB *>(db) && addresses->getCompetition(stored, wertung->WettID)) {
            kopf.Wettkampf = stored;
            if (wertung->Gericht != 0)
                kopf.Wettkampf.Name += QString::asprintf(" Kr=%d", int(wertung->Gericht));
        } else {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(wertung->timeStamp).toLocalTime();
            kopf.Wettkampf.Name = QStringLiteral("Training");
            kopf.Wettkampf.Datum = at.date();
            kopf.Wettkampf.Ort = at.toString(QStringLiteral("hh:mm"));
        }
    } else if (competition) {
        kopf.Wettkampf = *competition;
    } else {
        kopf.Wettkampf.Name.clear();
        kopf.Wettkampf.Ort.clear();
        kopf.Wettkampf.Veranstalter.clear();
        kopf.Wettkampf.Datum = QDate();
    }

    if (!addresses) {
        message = QStringLiteral("no Melde-Database");
        return false;
    }
    if (starter->Verein > 0) {
        Club club;
        if (!addresses->getClub(club, starter->Verein, true)) {
            message = QString::asprintf("Verein ID=%d not found in Melde-Database", int(starter->Verein));
            return false;
        }
        kopf.Vereine = club.Name;
        kopf.Verband = club.Verband;
        return true;
    }
    kopf.Vereine.clear();
    kopf.Verband.clear();
    QSet<int> taken;
    for (int i = 0; i < 6; ++i) {
        const int id = starter->s[i];
        if (id == 0)
            continue;
        Athlete athlete;
        if (!addresses->getAthlete(athlete, id))
            continue;
        if (taken.contains(athlete.Verein))
            continue;
        taken.insert(athlete.Verein);
        Club club;
        if (!addresses->getClub(club, athlete.Verein, true)) {
            message = QString::asprintf("Verein ID=%d not found in Melde-Database", int(athlete.Verein));
            return false;
        }
        if (!kopf.Vereine.isEmpty())
            kopf.Vereine += QStringLiteral(" / ");
        kopf.Vereine += club.Name;
        if (kopf.Verband.isEmpty())
            kopf.Verband = club.Verband;
    }
    return true;
}

bool Wertungsbogen::getAthletes(QList<ExpandedAthlete> &list, bool flag, bool upperSurname)
{
    Q_UNUSED(flag);
    list.clear();
    AddressDB *addresses = qobject_cast<AddressDB *>(db);
    if (!addresses) {
        message = QStringLiteral("no Melde-Database");
        return false;
    }
    if (!starter)
        return true;
    int last = -1;
    for (int i = 0; i < 6; ++i)
        if (starter->s[i] != 0)
            last = i;
    for (int i = 0; i <= last; ++i) {
        ExpandedAthlete athlete;
        const int id = starter->s[i];
        if (id != 0) {
            // A person whose club is gone is still the person: only a
            // person that is not there at all is missing.
            if (!addresses->getExpandedAthlete(athlete, id) && athlete.ID != id) {
                message = QString::asprintf("Sportler ID=%d not found in Melde-Database", id);
                return false;
            }
            if (upperSurname)
                athlete.setNachname(athlete.Nachname.toUpper());
        }
        list.append(athlete);
    }
    return true;
}

void Wertungsbogen::calcPruefsumme()
{
    if (!starter)
        return;
    // The checksum depends on the codes alone. A sheet is sent to every
    // station that judges its starter, each message with a header, so the
    // codes of the last sum and the sum are kept (per thread) and a sum of
    // the same codes is not worked out again.
    struct LastSum {
        bool valid = false;
        char codes[sizeof(Starter_t::u)];
        qint32 sum = 0;
    };
    static thread_local LastSum last;
    if (last.valid && std::memcmp(last.codes, starter->u, sizeof last.codes) == 0) {
        starter->Prufsumme = last.sum;
        return;
    }
    quint32 crc = 0;
    for (const char(&code)[8] : starter->u) {
        if (code[0] == '\0')
            continue;
        const long n = codeNumber(code);
        qint32 v = qint32(n % 1000) * 25 + (int(uchar(code[4])) - 'a');
        if (code[5] != '\0')
            v *= 25;
        crc = pruefsummeStep(crc, quint32(v));
    }
    starter->Prufsumme = qint32(crc);
    std::memcpy(last.codes, starter->u, sizeof last.codes);
    last.sum = qint32(crc);
    last.valid = true;
}

int Wertungsbogen::startnummer() const
{
    if (!wertungen.isEmpty() && wertungen.first())
        return wertungen.first()->Startnummer;
    if (starter && starter->Startnummer > 99)
        return starter->Startnummer;
    return 0;
}

int Wertungsbogen::anzahlUebungen() const
{
    if (!reglement || !starter)
        return 30;
    int n = reglement->getFigureCount(starter->Diszi, starter->AK);
    if (starter->Diszi != 2)
        return n;
    int previous = -1; // position of the previous non-empty code
    for (int i = 0; i < 30; ++i) {
        if (starter->u[i][0] == '\0')
            continue;
        if (previous >= 0) {
            if (bikeChangeGap(codeNumber(starter->u[previous]), codeNumber(starter->u[i])))
                return qMin(30, n + (i - previous - 1));
        }
        previous = i;
    }
    return n;
}

int Wertungsbogen::mixedGenderRule() const
{
    const int diszi = starter ? starter->Diszi : 0;
    if (mixedOpen)
        return diszi == 1 ? 0 : 2;
    switch (diszi) {
    case 2:
    case 4:
    case 5: return 1;
    case 6:
    case 7: return 2;
    default: return 0;
    }
}
