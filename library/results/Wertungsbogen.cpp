/*
 * Gathers what a starter's judging sheet shows or reports without printing: the header texts, the
 * athlete records, the checksum of the figure codes, the start number, the count of exercise rows
 * and the gender rule of the discipline, plus small readers for the 8-byte figure codes.
 * Function-local statics hold three process-wide settings: a default competition, whether mixed
 * starts are open, and the date clock. The constructor copies the first two into the sheet, so
 * changing them later affects only sheets built afterwards. m_validYear comes from the rule book
 * and switches rule differences in bikeChangeGap, ergebnis and the checks. getKopf calls
 * calcPruefsumme, which writes its result back into the starter record the sheet points to.
 */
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
// The shared default competition. An invalid Datum marks it as unset; the constructor tests for
// that.
Competition &defaultCompetition()
{
    static Competition competition;
    return competition;
}

// Starts true, so sheets built before any setMixedOpen call treat mixed starts as open in every
// discipline.
bool &defaultMixedOpen()
{
    static bool open = true;
    return open;
}

// Null until setClock is called. today() then falls back to the system clock through
// LumoClock::orSystem.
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
    // Counts the leading 7-bit bytes. The loop stops at the array end, at a NUL or at the first
    // byte of 0x80 or above.
    int n = 0;
    while (n < N && field[n] != '\0' && uchar(field[n]) < 0x80)
        ++n;
    // Uses the decoder for an empty field or when a high byte came before any NUL. A full-length
    // ASCII field without a NUL (n == N) takes the fast path.
    if (n == 0 || (n < N && field[n] != '\0'))
        return fixedText(field);
    return QString::fromLatin1(field, n);
}

// QString::number(n), with the digits gathered on the stack.
QString decimalText(int n)
{
    // Eleven slots hold the longest int text, "-2147483648". Digits fill from the end backwards.
    QChar digits[11];
    int i = 11;
    // Takes the magnitude in unsigned arithmetic, so INT_MIN does not overflow when negated.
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
    // Skips a space and \t through \r, as isspace does in the C locale, without reading past byte
    // 7.
    int i = 0;
    while (i < 8 && (code[i] == ' ' || (code[i] >= '\t' && code[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < 8 && (code[i] == '+' || code[i] == '-'))
        negative = code[i++] == '-';
    // At most eight digits fit in the field, so n cannot overflow. For example, "  -12ab" gives
    // -12 and "abc" gives 0.
    long n = 0;
    while (i < 8 && code[i] >= '0' && code[i] <= '9')
        n = n * 10 + (code[i++] - '0');
    return negative ? -n : n;
}

QString Wertungsbogen::codeText(const char (&code)[8]) { return fixedText(code); }

int Wertungsbogen::codeDiszi(const char (&code)[8])
{
    // Integer division truncates toward zero. "2105a" gives 2; -500 gives 0 and -1500 gives -1,
    // which the range test maps to 0.
    const long diszi = codeNumber(code) / 1000;
    return diszi >= 0 && diszi <= 7 ? int(diszi) : 0;
}

bool Wertungsbogen::bikeChangeGap(long before, long after) const
{
    const bool wasOneBike = before > kLastTwoBike;
    const bool isOneBike = after > kLastTwoBike;
    // Going from two bicycles to one always allows a gap. For example, 2200 then 2300 gives true.
    // Going back from one bicycle to two allows it only under the valid-year rules.
    return (!wasOneBike && isOneBike) || (m_validYear && wasOneBike && !isOneBike);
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
    if (!wertung || !m_starter)
        return 0;
    // For example, with valid-year rules, tactical points 30, aufgestellt 1500, AbzugSchw 120 and
    // AbzugAusf 80, the result is 30 + 1500 - 120 - 80 = 1330. Without the valid year the tactical
    // points are left out.
    return (m_validYear ? tacticalSum(wertung) : 0) + int(m_starter->aufgestellt) - wertung->AbzugSchw -
           wertung->AbzugAusf;
}

void Wertungsbogen::setClock(const LumoClock *clock) { sheetClock() = clock; }

QDate Wertungsbogen::today() { return LumoClock::orSystem(sheetClock())->today(); }

Wertungsbogen::Wertungsbogen(LumoDB *db, Starter_t *starter, ReglementDB *reglement, const Competition *competition)
    : m_db(db), m_starter(starter), m_reglement(nullptr), m_competition(competition), m_mixedOpen(defaultMixedOpen())
{
    // The age classes are copies made by testAltersklasse and belong to the sheet. The judgements
    // are only shared.
    m_altersklassen.ownsElements = true;
    m_wertungen.ownsElements = false;
    setReglement(reglement);
    // An explicit competition wins. The default is used only when one was set with a valid date.
    if (!this->m_competition && defaultCompetition().Datum.isValid())
        this->m_competition = &defaultCompetition();
}

Wertungsbogen::~Wertungsbogen() = default;

void Wertungsbogen::setReglement(ReglementDB *r)
{
    m_reglement = r;
    // A null rule book leaves m_validYear at its last value, false on a new sheet.
    if (m_reglement)
        m_validYear = m_reglement->hasValidYear();
}

void Wertungsbogen::setDefaultCompetition(const Competition *c)
{
    // Copies the competition, so the caller's object need not outlive the call. Clearing only
    // Datum is enough, because the constructor checks nothing else.
    if (c)
        defaultCompetition() = *c;
    else
        defaultCompetition().Datum = QDate();
}

void Wertungsbogen::setMixedOpen(bool open) { defaultMixedOpen() = open; }

void Wertungsbogen::setWertungen(const WertungList &list)
{
    // Assigning the list to itself would otherwise clear it below and then copy the empty result.
    if (&list == &m_wertungen)
        return;
    // The list is cleared while it still owns its records. Only then does it switch to sharing, so
    // the assignment that follows never copies the records deeply.
    if (m_wertungen.ownsElements) {
        m_wertungen.clear();
        m_wertungen.ownsElements = false;
        qDebug("deep copy mapped to simple copy!!");
    }
    m_wertungen = list;
    // Resets the list's cursor to the first record.
    m_wertungen.cursor = 0;
}

bool Wertungsbogen::getKopf(WertungsbogenKopf &kopf, const Wertung_t *wertung)
{
    if (!m_starter) {
        m_message = QStringLiteral("no starter");
        return false;
    }
    // A personal best of 0 means there is none. All three best-performance texts are then cleared,
    // not left over from an earlier sheet.
    if (m_starter->Bestleistung != 0) {
        kopf.Bestleistung = QString::fromLatin1(punkteToText(int(m_starter->Bestleistung)));
        kopf.PbOrt = m_starter->PbOrt[0] ? fixedText(m_starter->PbOrt) : QString();
        kopf.PbDatum =
            m_starter->PbDatum != 0
                ? QDateTime::fromSecsSinceEpoch(m_starter->PbDatum, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy"))
                : QString();
    } else {
        kopf.Bestleistung.clear();
        kopf.PbOrt.clear();
        kopf.PbDatum.clear();
    }

    // The checksum text is taken from the record just after it is recomputed, so it always matches
    // the current codes.
    calcPruefsumme();
    kopf.Prufsumme = pruefsummeText(quint32(m_starter->Prufsumme));

    kopf.Kategorie.clear();
    if (m_reglement)
        kopf.Kategorie = m_reglement->getCategoryName(m_starter->Diszi, m_starter->gender, m_starter->AK);

    kopf.aufgestellt = punkteToString(int(m_starter->aufgestellt));
    kopf.WbName = headerText(m_starter->WbName);

    const int nr = startnummer();
    if (nr != 0)
        kopf.Startnummer = decimalText(nr);

    // The header is filled as far as it can be before the club lookup. A false return can still
    // leave Kategorie, Startnummer and Wettkampf set.
    AddressDB *addresses = qobject_cast<AddressDB *>(m_db);
    if (wertung) {
        Competition stored;
        // The stored competition is used only when the database is both an AddressDB and a
        // WertungListeDB and knows the WettID. A non-zero Gericht is appended as " Kr=<n>".
        if (addresses && qobject_cast<WertungListeDB *>(m_db) && addresses->getCompetition(stored, wertung->WettID)) {
            kopf.Wettkampf = stored;
            if (wertung->Gericht != 0)
                kopf.Wettkampf.Name += QString::asprintf(" Kr=%d", int(wertung->Gericht));
        } else {
            // A judgement without a stored competition counts as training. Its time stamp, shown
            // in local time, gives the date, and Ort holds the clock time "hh:mm".
            const QDateTime at = QDateTime::fromSecsSinceEpoch(wertung->timeStamp).toLocalTime();
            kopf.Wettkampf.Name = QStringLiteral("Training");
            kopf.Wettkampf.Datum = at.date();
            kopf.Wettkampf.Ort = at.toString(QStringLiteral("hh:mm"));
        }
    } else if (m_competition) {
        kopf.Wettkampf = *m_competition;
    } else {
        kopf.Wettkampf.Name.clear();
        kopf.Wettkampf.Ort.clear();
        kopf.Wettkampf.Veranstalter.clear();
        kopf.Wettkampf.Datum = QDate();
    }

    if (!addresses) {
        m_message = QStringLiteral("no Melde-Database");
        return false;
    }
    // A positive Verein is a single club. Zero or a negative value, which testSportler sets for a
    // start community, falls through to collecting the athletes' clubs.
    if (m_starter->Verein > 0) {
        Club club;
        if (!addresses->getClub(club, m_starter->Verein, true)) {
            m_message = QString::asprintf("Verein ID=%d not found in Melde-Database", int(m_starter->Verein));
            return false;
        }
        kopf.Vereine = club.Name;
        kopf.Verband = club.Verband;
        return true;
    }
    kopf.Vereine.clear();
    kopf.Verband.clear();
    // Each club appears once, in athlete order. For example, clubs 7, 9, 7 give "Name7 / Name9".
    // Athletes that cannot be read are skipped, but a club that cannot be read fails the call.
    QSet<int> taken;
    for (int i = 0; i < 6; ++i) {
        const int id = m_starter->s[i];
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
            m_message = QString::asprintf("Verein ID=%d not found in Melde-Database", int(athlete.Verein));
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
    AddressDB *addresses = qobject_cast<AddressDB *>(m_db);
    if (!addresses) {
        m_message = QStringLiteral("no Melde-Database");
        return false;
    }
    if (!m_starter)
        return true;
    // Positions after the last set athlete are left out. Empty positions before it become default
    // records, so list indexes match the record's positions.
    int last = -1;
    for (int i = 0; i < 6; ++i)
        if (m_starter->s[i] != 0)
            last = i;
    for (int i = 0; i <= last; ++i) {
        ExpandedAthlete athlete;
        const int id = m_starter->s[i];
        if (id != 0) {
            // A person whose club is gone is still the person: only a
            // person that is not there at all is missing.
            if (!addresses->getExpandedAthlete(athlete, id) && athlete.ID != id) {
                m_message = QString::asprintf("Sportler ID=%d not found in Melde-Database", id);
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
    if (!m_starter)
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
    if (last.valid && std::memcmp(last.codes, m_starter->u, sizeof last.codes) == 0) {
        m_starter->Prufsumme = last.sum;
        return;
    }
    // Empty codes are skipped, so a sheet without codes gets a checksum of 0.
    quint32 crc = 0;
    for (const char(&code)[8] : m_starter->u) {
        if (code[0] == '\0')
            continue;
        const long n = codeNumber(code);
        // For example, "1105b" gives 105 * 25 + ('b' - 'a') = 2626. A sixth byte that is not NUL
        // multiplies the value by 25 again.
        qint32 v = qint32(n % 1000) * 25 + (int(uchar(code[4])) - 'a');
        if (code[5] != '\0')
            v *= 25;
        crc = pruefsummeStep(crc, quint32(v));
    }
    m_starter->Prufsumme = qint32(crc);
    // The cache is updated only after a full computation, so a hit always returns the sum of
    // exactly these 30 codes.
    std::memcpy(last.codes, m_starter->u, sizeof last.codes);
    last.sum = qint32(crc);
    last.valid = true;
}

int Wertungsbogen::startnummer() const
{
    // A first judgement that is null counts as no judgement and falls back to the record.
    if (!m_wertungen.isEmpty() && m_wertungen.first())
        return m_wertungen.first()->Startnummer;
    if (m_starter && m_starter->Startnummer > 99)
        return m_starter->Startnummer;
    return 0;
}

int Wertungsbogen::anzahlUebungen() const
{
    // Without a rule book or starter, every one of the 30 rows is offered.
    if (!m_reglement || !m_starter)
        return 30;
    int n = m_reglement->getFigureCount(m_starter->Diszi, m_starter->AK);
    // Only discipline 2, two-bike riding, can get extra rows.
    if (m_starter->Diszi != 2)
        return n;
    int previous = -1; // position of the previous non-empty code
    for (int i = 0; i < 30; ++i) {
        if (m_starter->u[i][0] == '\0')
            continue;
        if (previous >= 0) {
            // Only the first bicycle change between neighbouring codes counts. For example, with a
            // count of 20 and codes at rows 10 (2200) and 13 (2300), the gap of 2 gives 22, capped
            // at 30.
            if (bikeChangeGap(codeNumber(m_starter->u[previous]), codeNumber(m_starter->u[i])))
                return qMin(30, n + (i - previous - 1));
        }
        previous = i;
    }
    return n;
}

int Wertungsbogen::mixedGenderRule() const
{
    const int diszi = m_starter ? m_starter->Diszi : 0;
    // When mixed starts are open, discipline 1 still keeps every athlete's gender equal and all
    // other disciplines use rule 2.
    if (m_mixedOpen)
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
