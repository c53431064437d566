// The rule checks of a judging sheet: its starter record against the entry
// list and the rule book, and the agreement of its judgements.

#include "Wertungsbogen.h"

#include "AddressDB.h"
#include "FixedText.h"
#include "LumoProps.h"

#include <QtMath>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The check flags live in the record's reserved bytes: errors in the first,
// what could be tested in the fifth.
constexpr int kErrorByte = 0;
constexpr int kTestedByte = 4;

// Only the bit is changed. The other flags in the same reserved byte stay as they are.
void setBit(Starter_t *s, int byte, int bit, bool on)
{
    if (on)
        s->reserved[byte] |= quint8(bit);
    else
        s->reserved[byte] &= quint8(~bit);
}

// One report line of check number nr.
QString line(int nr, const QString &text) { return QString::asprintf("%02d: ", nr) + text + QLatin1Char('\n'); }
} // namespace

bool Wertungsbogen::testAll(bool Handwertung)
{
    qDebug("Wertungsbogen::testAll( bool Handwertung )");
    if (!m_starter) {
        m_message = QStringLiteral("no starter");
        return false;
    }
    // Clears all eight reserved bytes, so the error and tested flags of every check start from
    // zero.
    std::memset(m_starter->reserved, 0, 8);

    // A record without a discipline takes the one of its first non-empty code. Every code up to
    // and including that one is printed.
    if (m_starter->Diszi == 0) {
        for (const char(&code)[8] : m_starter->u) {
            std::printf("%s\n", codeText(code).toUtf8().constData());
            if (code[0] != '\0') {
                m_starter->Diszi = codeDiszi(code);
                break;
            }
        }
        std::printf("Wertungsbogen::testAll Diszi set to=%d\n", int(m_starter->Diszi));
        std::fflush(stdout);
    }

    // Each check clears m_message on entry, so its report is collected right after the check runs,
    // in this order.
    QString report;
    testSportler();
    report += m_message;
    testAltersklasse();
    report += m_message;
    if (!Handwertung) {
        testUebungen();
        report += m_message;
        testUebergaenge();
        report += m_message;
        testStanddrehungen();
        report += m_message;
        testEinzeln();
        report += m_message;
    }
    m_message = report;
    qDebug("%s", qPrintable(m_message));
    // The result rests only on the error byte, not on the return values of the single checks.
    return m_starter->reserved[kErrorByte] == 0;
}

bool Wertungsbogen::testSportler()
{
    m_message.clear();
    if (!m_starter)
        return false;
    // The tested bit is set only once the entry-list database is known to be there.
    setBit(m_starter, kErrorByte, CheckSportler, false);
    const qint32 vereinBefore = m_starter->Verein;
    AddressDB *addresses = qobject_cast<AddressDB *>(m_db);
    if (!addresses) {
        m_message = QStringLiteral("no Melde-Database");
        setBit(m_starter, kTestedByte, CheckSportler, false);
        return false;
    }
    setBit(m_starter, kTestedByte, CheckSportler, true);
    auto report = [&](const QString &text) {
        m_message += line(0, text);
        setBit(m_starter, kErrorByte, CheckSportler, true);
    };

    // count covers non-zero ids only, so empty positions do not reduce the number of athletes.
    const int wanted = sportlerProDiszi(m_starter->Diszi);
    const int rule = mixedGenderRule();
    int count = 0;
    bool firstFound = true;
    int lastVerein = 0;
    for (int i = 0; i < 6; ++i) {
        const int id = m_starter->s[i];
        if (id == 0)
            continue;
        ++count;
        Athlete athlete;
        if (!addresses->getAthlete(athlete, id)) {
            report(tr("Sportler Nummer %1 nicht in der Datenbank!").arg(i));
            // Stops at the first unknown athlete, so later athletes are neither counted nor
            // compared and "zu wenig Sportler" can follow.
            break;
        }
        lastVerein = athlete.Verein;
        // A duplicate is reported at each earlier occurrence. For example, the same id at
        // positions 0, 2 and 4 gives two reports.
        for (int j = i + 1; j < 6; ++j) {
            if (m_starter->s[j] == id) {
                report(athlete.name() + QStringLiteral("   --- ") + tr("mehrfach enthalten"));
                break;
            }
        }
        // The first athlete fixes the comparison values. Under rule 2 a record that already has
        // gender 1 keeps it.
        if (firstFound) {
            firstFound = false;
            if (!(rule == 2 && m_starter->gender == 1))
                m_starter->gender = athlete.gender;
            m_starter->Verein = athlete.Verein;
            continue;
        }
        // Under rules 1 and 2 any mismatch turns the record's gender to 1, and later athletes are
        // then compared with 1.
        if (athlete.gender != m_starter->gender) {
            if (rule == 1 || rule == 2)
                m_starter->gender = 1;
            else
                report(athlete.name() + QStringLiteral(" --- ") + tr("hat falsches Geschlecht"));
        }
        // In a discipline that allows start communities, the club is negated on the first foreign
        // club. It is then no longer positive, so no later athlete is compared.
        if (m_starter->Verein > 0 && m_starter->Verein != athlete.Verein) {
            if (LumoProps::getStartgemeinschaft(m_starter->Diszi))
                m_starter->Verein = -m_starter->Verein;
            else
                report(athlete.name() + QStringLiteral(" --- ") + tr("ist von anderem Verein"));
        }
    }
    if (count < wanted)
        report(tr("zu wenig Sportler"));
    else if (count > wanted)
        report(tr("zu viele Sportler"));
    // The signal carries the club of the last athlete read, not the value now stored in the
    // record.
    if (m_starter->Verein != vereinBefore)
        emit VereinChanged(lastVerein);
    return !(m_starter->reserved[kErrorByte] & CheckSportler);
}

bool Wertungsbogen::testAltersklasse()
{
    m_message.clear();
    m_ageException = false;
    if (!m_starter)
        return false;
    setBit(m_starter, kErrorByte, CheckAltersklasse, false);
    AddressDB *addresses = qobject_cast<AddressDB *>(m_db);
    if (!addresses) {
        m_message = QStringLiteral("no Melde-Database");
        setBit(m_starter, kTestedByte, CheckAltersklasse, false);
        return false;
    }
    setBit(m_starter, kTestedByte, CheckAltersklasse, true);
    auto report = [&](const QString &text) {
        m_message += line(1, text);
        setBit(m_starter, kErrorByte, CheckAltersklasse, true);
    };

    // A competition without a date would make every athlete thousands of
    // years old: today stands in for it.
    const QDate reference = m_competition && m_competition->Datum.isValid() ? m_competition->Datum : today();
    LumoPtrList<Altersklasse_t> classes;
    if (m_reglement)
        m_reglement->getAltersklassen(classes, m_starter->Diszi, 0);

    const int n = sportlerProDiszi(m_starter->Diszi);
    quint32 common = 0;
    bool anyRead = false;
    // Only the discipline's number of positions is read. Empty ones are skipped.
    for (int i = 0; i < n && i < 6; ++i) {
        const int id = m_starter->s[i];
        if (id == 0)
            continue;
        Athlete athlete;
        if (!addresses->getAthlete(athlete, id)) {
            report(tr("Sportler Nummer %1 nicht in der Datenbank!").arg(i));
            break;
        }
        anyRead = true;
        // Only the years are compared. For example, a reference date in 2024 and a birth year 2010
        // give 14, whatever the day.
        const int age = reference.year() - athlete.birthday.year();
        if (age < 3 || age > 70) {
            report(athlete.name() + QStringLiteral("  --- ") + tr("kein/falscher Jahrgang (Alter=%1)").arg(age));
            continue;
        }
        quint32 set = 0;
        for (Altersklasse_t *ak : qAsConst(classes)) {
            // A negative quota marks an exception entry that is used up and is skipped for every
            // later athlete.
            if (ak->quota < 0 || age < ak->minAge || age > ak->maxAge)
                continue;
            if (ak->ak >= 0 && ak->ak < 32)
                set |= 1u << ak->ak;
            // The quota is counted down on this call's own list. When it reaches 0 it is set to
            // -1, so that the collection below, which takes only quota 0 entries, never picks an
            // exception entry.
            if (ak->quota > 0) {
                // An exception entry serves as many athletes as it allows.
                m_ageException = true;
                if (--ak->quota == 0)
                    ak->quota = -1;
            }
        }
        // common starts from position 0's set and keeps only the bits every later athlete also
        // has. For example, {3,4} and {4,5} give {4}.
        if (i == 0)
            common = set;
        else
            common &= set;
    }
    if (!anyRead)
        classes.clear();
    m_altersklassen.clear();

    // An athlete error means no class is offered and no exception is reported.
    if (m_starter->reserved[kErrorByte] & CheckAltersklasse) {
        m_ageException = false;
        return false;
    }
    // Without a rule book, classes is empty. Only the tested bit is cleared, and the check passes.
    if (!m_reglement) {
        setBit(m_starter, kTestedByte, CheckAltersklasse, false);
        m_message += line(1, tr("Altersklasse nicht getestet --- no Reglement-Database"));
        return true;
    }
    // Every regular class whose number all athletes share is copied, in the rule book's order.
    for (const Altersklasse_t *ak : qAsConst(classes)) {
        if (ak->quota == 0 && ak->ak >= 0 && ak->ak < 32 && (common & (1u << ak->ak)))
            m_altersklassen.append(new Altersklasse_t(*ak));
    }
    if (m_altersklassen.isEmpty()) {
        report(tr("Keine gemeinsame Altersklasse"));
        return false;
    }
    // A valid class the record already has is kept, even if other shared classes come first.
    if (m_starter->AK >= 0 && m_starter->AK < 32 && (common & (1u << m_starter->AK)))
        return true;
    // Otherwise the first shared class is taken. Its male name is shown for gender 1 and its
    // female name for any other value.
    const Altersklasse_t *corrected = m_altersklassen.first();
    m_starter->AK = corrected->ak;
    const QString name = m_starter->gender == 1 ? fixedText(corrected->nameM) : fixedText(corrected->nameW);
    m_message += line(1, tr("Altersklasse korrigiert auf '%1'").arg(name));
    emit AkChanged(m_starter->AK);
    return true;
}

bool Wertungsbogen::testUebungen()
{
    m_message.clear();
    if (!m_starter)
        return false;
    setBit(m_starter, kErrorByte, CheckUebungen, false);
    setBit(m_starter, kTestedByte, CheckUebungen, true);
    auto report = [&](const QString &text) {
        m_message += line(2, text);
        setBit(m_starter, kErrorByte, CheckUebungen, true);
    };

    enum Order { Undecided, TwoBikeFirst, OneBikeFirst };
    // Under the older rules a two-bike sheet must begin on two bicycles. Otherwise the first code
    // decides which kind comes first.
    Order order = !m_validYear && m_starter->Diszi == 2 ? TwoBikeFirst : Undecided;
    int previous = 0; // 1-based position of the previous code, 0 none
    long previousNr = 0;
    int twoBike = 0;
    int oneBike = 0;
    int codes = 0;
    bool afterFinal = false;
    for (int p = 1; p <= 30; ++p) {
        const char(&code)[8] = m_starter->u[p - 1];
        if (code[0] == '\0')
            continue;
        const long nr = codeNumber(code);
        const bool oneBikeCode = nr > kLastTwoBike;
        ++codes;

        // Catches empty rows before this code, including rows before the first code. For example,
        // previous 5 and p 8 report "Übung 6 bis 7". Discipline 2 excuses a gap only at a bicycle
        // change.
        if (p - 1 > previous) {
            const bool allowed = m_starter->Diszi == 2 && previous > 0 && bikeChangeGap(previousNr, nr);
            if (!allowed)
                report(tr("Übung %1 bis %2 nicht definiert").arg(previous + 1).arg(p - 1));
        }
        if (codeDiszi(code) != m_starter->Diszi)
            report(tr("Übung '%1' von anderer Disziplin").arg(codeText(code)));

        // Each branch counts its kind. A code of the kind that must come second, once the first
        // kind has been seen, is allowed. Switching back, or starting with the wrong kind under
        // TwoBikeFirst, is reported.
        if (!oneBikeCode) {
            if (order == Undecided) {
                order = TwoBikeFirst;
                twoBike = 1;
                oneBike = 0;
                afterFinal = false;
            } else {
                // The first code of the other bicycle kind clears the final-exercise flag, so each
                // block may have its own final exercise.
                if (twoBike == 0)
                    afterFinal = false;
                if (oneBike > 0 && order == TwoBikeFirst)
                    report(tr("Übung %1 auf zwei Rädern '%2' nach Übung auf einem Rad.").arg(p).arg(nr));
                ++twoBike;
            }
        } else {
            if (order == Undecided) {
                order = OneBikeFirst;
                oneBike = 1;
                twoBike = 0;
                afterFinal = false;
            } else {
                if (oneBike == 0)
                    afterFinal = false;
                if (twoBike > 0 && order == OneBikeFirst)
                    report(tr("Übung %1 auf einem Rad '%2' nach Übung auf zwei Rädern.").arg(p).arg(nr));
                if (twoBike == 0 && order == TwoBikeFirst)
                    report(tr("Übung %1 auf einem Rad '%2' vor Übung auf zwei Rädern.").arg(p).arg(nr));
                ++oneBike;
            }
        }

        // The same exercise number is reported once per earlier position, at its nearest repeat.
        if (p < 30) {
            for (int q = p + 1; q <= 30; ++q) {
                if (m_starter->u[q - 1][0] != '\0' && codeNumber(m_starter->u[q - 1]) == nr) {
                    report(tr("Übungsgruppe '%1' mehrfach enthalten (%2 + %3)").arg(nr).arg(p).arg(q));
                    break;
                }
            }
        }
        // Tested before this code can itself set the flag, so the final exercise is never reported
        // against itself.
        if (afterFinal)
            report(tr("Übung %1 nach der Schlußübung!").arg(p));
        if (nr == 1301 || nr == 2250)
            afterFinal = true;
        previous = p;
        previousNr = nr;
    }
    // The checksum is refreshed even when the rule book is missing, because it needs only the
    // codes.
    calcPruefsumme();

    // Without a rule book, the tested bit stays set if the layout checks above found an error, so
    // that error still counts as tested.
    if (!m_reglement) {
        if (!(m_starter->reserved[kErrorByte] & CheckUebungen))
            setBit(m_starter, kTestedByte, CheckUebungen, false);
        m_message += line(2, tr("Übungen nicht getestet --- no Reglement-Database"));
        return !(m_starter->reserved[kErrorByte] & CheckUebungen);
    }

    int maxOne = 0;
    int minOne = 0;
    // maxOne and minOne stay 0 when the rule book gives none. A 0 limit is then skipped below.
    const int most = m_reglement->getFigureCount(m_starter->Diszi, m_starter->AK, &maxOne, &minOne);
    // A discipline without a count (-1) has no limit to report.
    if (most >= 0 && codes > most)
        report(tr("mehr als die erlaubten %1 Übungen definiert").arg(most));
    if (m_validYear) {
        if (maxOne != 0 && oneBike > maxOne)
            report(tr("mehr als die erlaubten %1 Übungen auf einem Rad").arg(maxOne));
        if (minOne != 0 && oneBike < minOne)
            report(tr("weniger als die erforderlichen %1 Übungen auf einem Rad").arg(minOne));
        if (twoBike == 0 && m_starter->Diszi == 2)
            report(tr("keine Übung auf zwei Rädern"));
    }

    // Sums the value of each code whose text matches a rule-book number exactly. For example, a
    // total of 12.345 stores 1235.
    double sum = ReglementDB::punkteOffset(m_reglement);
    const QList<Uebung> &known = uebungsListe();
    for (int p = 1; p <= 30; ++p) {
        const char(&code)[8] = m_starter->u[p - 1];
        if (code[0] == '\0')
            continue;
        const QString text = codeText(code);
        bool found = false;
        for (const Uebung &u : known) {
            if (u.Nr == text) {
                sum += u.Ziffer;
                found = true;
                break;
            }
        }
        if (!found)
            report(tr("Nr %1: Übung '%2' nicht im Reglement").arg(p).arg(text));
    }
    // The record holds 16 bits; a rule book from elsewhere must not wrap it.
    m_starter->aufgestellt = quint16(qBound(0.0, sum * 100 + 0.5, 65535.0));
    return !(m_starter->reserved[kErrorByte] & CheckUebungen);
}

bool Wertungsbogen::testUebergaenge()
{
    m_message.clear();
    if (!m_starter)
        return false;
    setBit(m_starter, kErrorByte, CheckUebergaenge, false);
    setBit(m_starter, kTestedByte, CheckUebergaenge, true);
    auto report = [&](const QString &text) {
        m_message += line(3, text);
        setBit(m_starter, kErrorByte, CheckUebergaenge, true);
    };
    // A missing rule book is not an error. The check passes untested.
    if (!m_reglement) {
        setBit(m_starter, kTestedByte, CheckUebergaenge, false);
        m_message += line(3, tr("Übergänge nicht getestet --- no Reglement-Database"));
        return true;
    }
    LumoPtrList<Uebergang_t> transitions;
    if (!m_reglement->getUebergänge(transitions, m_starter->Diszi)) {
        report(tr("Reglement-Database Fehler"));
        return false;
    }
    // A discipline without transition rules passes but is not counted as tested.
    if (transitions.isEmpty()) {
        setBit(m_starter, kTestedByte, CheckUebergaenge, false);
        return true;
    }
    // Every rule whose Nr matches the code is checked on its own, so two matching rules can report
    // the same position twice.
    for (int p = 1; p <= 30; ++p) {
        const char(&code)[8] = m_starter->u[p - 1];
        if (code[0] == '\0')
            continue;
        // The last position has no successor: nothing after it is read.
        const long next = p < 30 ? codeNumber(m_starter->u[p]) : 0;
        // Nr is compared over all 8 bytes with strncmp, stopping at a NUL.
        for (const Uebergang_t *t : qAsConst(transitions)) {
            if (std::strncmp(t->Nr, code, 8) != 0)
                continue;
            bool allowed = false;
            // An empty following row or the last row gives next 0, which no successor matches. A
            // code that has a transition rule therefore fails there.
            for (const qint16 f : t->folge)
                allowed = allowed || (next > 0 && f == next);
            if (!allowed)
                report(tr("Übung %1 '%2' --- keine/falsche Folgeübung").arg(p).arg(codeText(code)));
        }
    }
    return !(m_starter->reserved[kErrorByte] & CheckUebergaenge);
}

bool Wertungsbogen::testStanddrehungen()
{
    m_message.clear();
    if (!m_starter)
        return false;
    setBit(m_starter, kErrorByte, CheckStanddrehungen, false);
    // The tested bit starts cleared. countListed sets it only when the rule book gives a real
    // limit.
    setBit(m_starter, kTestedByte, CheckStanddrehungen, false);
    if (!m_reglement) {
        m_message += line(4, tr("Standdrehungen nicht getestet --- no Reglement-Database"));
        return true;
    }
    LumoPtrList<char> listed;
    const int allowed = m_reglement->getStanddrehungen(listed, m_starter->Diszi);
    return countListed(4, CheckStanddrehungen, allowed, listed, tr("mehr als die erlaubten %1 Standdrehungen"));
}

bool Wertungsbogen::testEinzeln()
{
    m_message.clear();
    if (!m_starter)
        return false;
    setBit(m_starter, kErrorByte, CheckEinzeln, false);
    setBit(m_starter, kTestedByte, CheckEinzeln, false);
    if (!m_reglement) {
        m_message += line(5, tr("Einzeln nicht getestet --- no Reglement-Database"));
        return true;
    }
    // Without the valid year the check is skipped and passes, with a note in the report.
    if (!m_validYear) {
        m_message += line(5, tr("'Einzeln' gibt es erst ab 2008"));
        return true;
    }
    LumoPtrList<char> listed;
    const int allowed = m_reglement->getEinzeln(listed, m_starter->Diszi);
    return countListed(5, CheckEinzeln, allowed, listed, tr("mehr als die erlaubten %1 Einzel Übungen"));
}

bool Wertungsbogen::countListed(int nr, int bit, int allowed, const LumoPtrList<char> &listed, const QString &tooMany)
{
    // -1 from the rule book counts as both tested and failed.
    if (allowed == -1) {
        setBit(m_starter, kErrorByte, bit, true);
        setBit(m_starter, kTestedByte, bit, true);
        m_message += line(nr, tr("Reglement-Database Fehler"));
        return false;
    }
    // 0 or another value below zero means no limit. The check passes, and the tested bit stays as
    // the caller left it.
    if (allowed <= 0)
        return true;
    setBit(m_starter, kTestedByte, bit, true);
    int count = 0;
    // Each code counts at most once, even if several prefixes match. For example, a limit of 2 and
    // three matching codes give a report.
    for (const char(&code)[8] : m_starter->u) {
        if (code[0] == '\0')
            continue;
        const QString text = codeText(code);
        for (const char *prefix : listed) {
            if (prefix && text.startsWith(QString::fromUtf8(prefix))) {
                ++count;
                break;
            }
        }
    }
    if (count > allowed) {
        setBit(m_starter, kErrorByte, bit, true);
        m_message += line(nr, tooMany.arg(allowed));
        return false;
    }
    return true;
}

void Wertungsbogen::korrelation(LumoPtrList<Korrelation_t> &out)
{
    out.clear();
    out.ownsElements = true;
    // Needs at least two judgements. m judgements give up to m(m-1)/2 records, one per pair in
    // list order.
    if (!m_starter || m_wertungen.size() < 2)
        return;
    // Only rows that hold a code are compared. They are taken as 1-based positions, the numbering
    // slot() is called with.
    QList<int> positions;
    for (int i = 0; i < 30; ++i)
        if (m_starter->u[i][0] != '\0')
            positions << i + 1;
    if (positions.isEmpty()) {
        qDebug("keine Uebungen --> keine Korrelation");
        return;
    }
    const int n = positions.size();
    QVector<double> x(n);
    QVector<double> y(n);
    // A pair with a null judgement is skipped and adds no record.
    for (int a = 0; a < m_wertungen.size(); ++a) {
        for (int b = a + 1; b < m_wertungen.size(); ++b) {
            const Wertung_t *wa = m_wertungen.at(a);
            const Wertung_t *wb = m_wertungen.at(b);
            if (!wa || !wb)
                continue;
            // c[0] through c[4] fill X, W, S, O and P in that order. Kind 4 gets no start or end
            // marks.
            double c[5];
            for (int k = 0; k < 5; ++k) {
                for (int i = 0; i < n; ++i) {
                    x[i] = wa->slot(positions.at(i))->get(k);
                    y[i] = wb->slot(positions.at(i))->get(k);
                }
                // Start and end marks count with the first exercise.
                if (k < 4) {
                    x[0] += wa->Anfang.get(k) + wa->Ende.get(k);
                    y[0] += wb->Anfang.get(k) + wb->Ende.get(k);
                }
                c[k] = correlation(x.constData(), y.constData(), n);
            }
            out.append(new Korrelation_t{c[0], c[1], c[2], c[3], c[4]});
            qDebug("Korrelation (%d): X=%.5f  W=%.5f S=%.5f O=%.5f P=%.5f", int(m_starter->Startnummer), c[0], c[1],
                   c[2], c[3], c[4]);
        }
    }
}

// Returns |r| when both series vary. Otherwise it compares the means: equal means give 1, a
// difference under 1 gives 1 - d, and anything larger gives 0.
double Wertungsbogen::correlation(const double *x, const double *y, int n)
{
    // No data, or a null series, counts as full agreement.
    if (n <= 0 || !x || !y)
        return 1.0;
    double mx = 0;
    double my = 0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxx = 0;
    double syy = 0;
    double sxy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // A product below 1e-5 means at least one series is about constant, where r is undefined.
    const double den = std::sqrt(sxx) * std::sqrt(syy);
    if (den >= 0.00001)
        return std::fabs(sxy / den);
    // For example, x all 5 and y all 5.4 give d 0.4 and a result of 0.6.
    const double d = std::fabs(mx - my);
    if (d <= 0.00001)
        return 1.0;
    if (d < 1)
        return 1 - d;
    return 0.0;
}
