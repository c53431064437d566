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
    if (!starter) {
        message = QStringLiteral("no starter");
        return false;
    }
    std::memset(starter->reserved, 0, 8);

    if (starter->Diszi == 0) {
        for (const char(&code)[8] : starter->u) {
            std::printf("%s\n", codeText(code).toUtf8().constData());
            if (code[0] != '\0') {
                starter->Diszi = codeDiszi(code);
                break;
            }
        }
        std::printf("Wertungsbogen::testAll Diszi set to=%d\n", int(starter->Diszi));
        std::fflush(stdout);
    }

    QString report;
    testSportler();
    report += message;
    testAltersklasse();
    report += message;
    if (!Handwertung) {
        testUebungen();
        report += message;
        testUebergaenge();
        report += message;
        testStanddrehungen();
        report += message;
        testEinzeln();
        report += message;
    }
    message = report;
    qDebug("%s", qPrintable(message));
    return starter->reserved[kErrorByte] == 0;
}

bool Wertungsbogen::testSportler()
{
    message.clear();
    if (!starter)
        return false;
    setBit(starter, kErrorByte, CheckSportler, false);
    const qint32 vereinBefore = starter->Verein;
    AddressDB *addresses = qobject_cast<AddressDB *>(db);
    if (!addresses) {
        message = QStringLiteral("no Melde-Database");
        setBit(starter, kTestedByte, CheckSportler, false);
        return false;
    }
    setBit(starter, kTestedByte, CheckSportler, true);
    auto report = [&](const QString &text) {
        message += line(0, text);
        setBit(starter, kErrorByte, CheckSportler, true);
    };

    const int wanted = sportlerProDiszi(starter->Diszi);
    const int rule = mixedGenderRule();
    int count = 0;
    bool firstFound = true;
    int lastVerein = 0;
    for (int i = 0; i < 6; ++i) {
        const int id = starter->s[i];
        if (id == 0)
            continue;
        ++count;
        Athlete athlete;
        if (!addresses->getAthlete(athlete, id)) {
            report(tr("Sportler Nummer %1 nicht in der Datenbank!").arg(i));
            break;
        }
        lastVerein = athlete.Verein;
        for (int j = i + 1; j < 6; ++j) {
            if (starter->s[j] == id) {
                report(athlete.name() + QStringLiteral("   --- ") + tr("mehrfach enthalten"));
                break;
            }
        }
        if (firstFound) {
            firstFound = false;
            if (!(rule == 2 && starter->gender == 1))
                starter->gender = athlete.gender;
            starter->Verein = athlete.Verein;
            continue;
        }
        if (athlete.gender != starter->gender) {
            if (rule == 1 || rule == 2)
                starter->gender = 1;
            else
                report(athlete.name() + QStringLiteral(" --- ") + tr("hat falsches Geschlecht"));
        }
        if (starter->Verein > 0 && starter->Verein != athlete.Verein) {
            if (LumoProps::getStartgemeinschaft(starter->Diszi))
                starter->Verein = -starter->Verein;
            else
                report(athlete.name() + QStringLiteral(" --- ") + tr("ist von anderem Verein"));
        }
    }
    if (count < wanted)
        report(tr("zu wenig Sportler"));
    else if (count > wanted)
        report(tr("zu viele Sportler"));
    if (starter->Verein != vereinBefore)
        emit VereinChanged(lastVerein);
    return !(starter->reserved[kErrorByte] & CheckSportler);
}

bool Wertungsbogen::testAltersklasse()
{
    message.clear();
    ageException = false;
    if (!starter)
        return false;
    setBit(starter, kErrorByte, CheckAltersklasse, false);
    AddressDB *addresses = qobject_cast<AddressDB *>(db);
    if (!addresses) {
        message = QStringLiteral("no Melde-Database");
        setBit(starter, kTestedByte, CheckAltersklasse, false);
        return false;
    }
    setBit(starter, kTestedByte, CheckAltersklasse, true);
    auto report = [&](const QString &text) {
        message += line(1, text);
        setBit(starter, kErrorByte, CheckAltersklasse, true);
    };

    // A competition without a date would make every athlete thousands of
    // years old: today stands in for it.
    const QDate reference = competition && competition->Datum.isValid() ? competition->Datum : today();
    LumoPtrList<Altersklasse_t> classes;
    if (reglement)
        reglement->getAltersklassen(classes, starter->Diszi, 0);

    const int n = sportlerProDiszi(starter->Diszi);
    quint32 common = 0;
    bool anyRead = false;
    for (int i = 0; i < n && i < 6; ++i) {
        const int id = starter->s[i];
        if (id == 0)
            continue;
        Athlete athlete;
        if (!addresses->getAthlete(athlete, id)) {
            report(tr("Sportler Nummer %1 nicht in der Datenbank!").arg(i));
            break;
        }
        anyRead = true;
        const int age = reference.year() - athlete.birthday.year();
        if (age < 3 || age > 70) {
            report(athlete.name() + QStringLiteral("  --- ") + tr("kein/falscher Jahrgang (Alter=%1)").arg(age));
            continue;
        }
        quint32 set = 0;
        for (Altersklasse_t *ak : qAsConst(classes)) {
            if (ak->quota < 0 || age < ak->minAge || age > ak->maxAge)
                continue;
            if (ak->ak >= 0 && ak->ak < 32)
                set |= 1u << ak->ak;
            if (ak->quota > 0) {
                // An exception entry serves as many athletes as it allows.
                ageException = true;
                if (--ak->quota == 0)
                    ak->quota = -1;
            }
        }
        if (i == 0)
            common = set;
        else
            common &= set;
    }
    if (!anyRead)
        classes.clear();
    altersklassen.clear();

    if (starter->reserved[kErrorByte] & CheckAltersklasse) {
        ageException = false;
        return false;
    }
    if (!reglement) {
        setBit(starter, kTestedByte, CheckAltersklasse, false);
        message += line(1, tr("Altersklasse nicht getestet --- no Reglement-Database"));
        return true;
    }
    for (const Altersklasse_t *ak : qAsConst(classes)) {
        if (ak->quota == 0 && ak->ak >= 0 && ak->ak < 32 && (common & (1u << ak->ak)))
            altersklassen.append(new Altersklasse_t(*ak));
    }
    if (altersklassen.isEmpty()) {
        report(tr("Keine gemeinsame Altersklasse"));
        return false;
    }
    if (starter->AK >= 0 && starter->AK < 32 && (common & (1u << starter->AK)))
        return true;
    const Altersklasse_t *corrected = altersklassen.first();
    starter->AK = corrected->ak;
    const QString name = starter->gender == 1 ? fixedText(corrected->nameM) : fixedText(corrected->nameW);
    message += line(1, tr("Altersklasse korrigiert auf '%1'").arg(name));
    emit AkChanged(starter->AK);
    return true;
}

bool Wertungsbogen::testUebungen()
{
    message.clear();
    if (!starter)
        return false;
    setBit(starter, kErrorByte, CheckUebungen, false);
    setBit(starter, kTestedByte, CheckUebungen, true);
    auto report = [&](const QString &text) {
        message += line(2, text);
        setBit(starter, kErrorByte, CheckUebungen, true);
    };

    enum Order { Undecided, TwoBikeFirst, OneBikeFirst };
    Order order = !validYear && starter->Diszi == 2 ? TwoBikeFirst : Undecided;
    int previous = 0; // 1-based position of the previous code, 0 none
    long previousNr = 0;
    int twoBike = 0;
    int oneBike = 0;
    int codes = 0;
    bool afterFinal = false;
    for (int p = 1; p <= 30; ++p) {
        const char(&code)[8] = starter->u[p - 1];
        if (code[0] == '\0')
            continue;
        const long nr = codeNumber(code);
        const bool oneBikeCode = nr > kLastTwoBike;
        ++codes;

        if (p - 1 > previous) {
            const bool allowed = starter->Diszi == 2 && previous > 0 && bikeChangeGap(previousNr, nr);
            if (!allowed)
                report(tr("Übung %1 bis %2 nicht definiert").arg(previous + 1).arg(p - 1));
        }
        if (codeDiszi(code) != starter->Diszi)
            report(tr("Übung '%1' von anderer Disziplin").arg(codeText(code)));

        if (!oneBikeCode) {
            if (order == Undecided) {
                order = TwoBikeFirst;
                twoBike = 1;
                oneBike = 0;
                afterFinal = false;
            } else {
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

        if (p < 30) {
            for (int q = p + 1; q <= 30; ++q) {
                if (starter->u[q - 1][0] != '\0' && codeNumber(starter->u[q - 1]) == nr) {
                    report(tr("Übungsgruppe '%1' mehrfach enthalten (%2 + %3)").arg(nr).arg(p).arg(q));
                    break;
                }
            }
        }
        if (afterFinal)
            report(tr("Übung %1 nach der Schlußübung!").arg(p));
        if (nr == 1301 || nr == 2250)
            afterFinal = true;
        previous = p;
        previousNr = nr;
    }
    calcPruefsumme();

    if (!reglement) {
        if (!(starter->reserved[kErrorByte] & CheckUebungen))
            setBit(starter, kTestedByte, CheckUebungen, false);
        message += line(2, tr("Übungen nicht getestet --- no Reglement-Database"));
        return !(starter->reserved[kErrorByte] & CheckUebungen);
    }

    int maxOne = 0;
    int minOne = 0;
    const int most = reglement->getFigureCount(starter->Diszi, starter->AK, &maxOne, &minOne);
    // A discipline without a count (-1) has no limit to report.
    if (most >= 0 && codes > most)
        report(tr("mehr als die erlaubten %1 Übungen definiert").arg(most));
    if (validYear) {
        if (maxOne != 0 && oneBike > maxOne)
            report(tr("mehr als die erlaubten %1 Übungen auf einem Rad").arg(maxOne));
        if (minOne != 0 && oneBike < minOne)
            report(tr("weniger als die erforderlichen %1 Übungen auf einem Rad").arg(minOne));
        if (twoBike == 0 && starter->Diszi == 2)
            report(tr("keine Übung auf zwei Rädern"));
    }

    double sum = ReglementDB::punkteOffset(reglement);
    const QList<Uebung> &known = uebungsListe();
    for (int p = 1; p <= 30; ++p) {
        const char(&code)[8] = starter->u[p - 1];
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
    starter->aufgestellt = quint16(qBound(0.0, sum * 100 + 0.5, 65535.0));
    return !(starter->reserved[kErrorByte] & CheckUebungen);
}

bool Wertungsbogen::testUebergaenge()
{
    message.clear();
    if (!starter)
        return false;
    setBit(starter, kErrorByte, CheckUebergaenge, false);
    setBit(starter, kTestedByte, CheckUebergaenge, true);
    auto report = [&](const QString &text) {
        message += line(3, text);
        setBit(starter, kErrorByte, CheckUebergaenge, true);
    };
    if (!reglement) {
        setBit(starter, kTestedByte, CheckUebergaenge, false);
        message += line(3, tr("Übergänge nicht getestet --- no Reglement-Database"));
        return true;
    }
    LumoPtrList<Uebergang_t> transitions;
    if (!reglement->getUebergänge(transitions, starter->Diszi)) {
        report(tr("Reglement-Database Fehler"));
        return false;
    }
    if (transitions.isEmpty()) {
        setBit(starter, kTestedByte, CheckUebergaenge, false);
        return true;
    }
    for (int p = 1; p <= 30; ++p) {
        const char(&code)[8] = starter->u[p - 1];
        if (code[0] == '\0')
            continue;
        // The last position has no successor: nothing after it is read.
        const long next = p < 30 ? codeNumber(starter->u[p]) : 0;
        for (const Uebergang_t *t : qAsConst(transitions)) {
            if (std::strncmp(t->Nr, code, 8) != 0)
                continue;
            bool allowed = false;
            for (const qint16 f : t->folge)
                allowed = allowed || (next > 0 && f == next);
            if (!allowed)
                report(tr("Übung %1 '%2' --- keine/falsche Folgeübung").arg(p).arg(codeText(code)));
        }
    }
    return !(starter->reserved[kErrorByte] & CheckUebergaenge);
}

bool Wertungsbogen::testStanddrehungen()
{
    message.clear();
    if (!starter)
        return false;
    setBit(starter, kErrorByte, CheckStanddrehungen, false);
    setBit(starter, kTestedByte, CheckStanddrehungen, false);
    if (!reglement) {
        message += line(4, tr("Standdrehungen nicht getestet --- no Reglement-Database"));
        return true;
    }
    LumoPtrList<char> listed;
    const int allowed = reglement->getStanddrehungen(listed, starter->Diszi);
    return countListed(4, CheckStanddrehungen, allowed, listed, tr("mehr als die erlaubten %1 Standdrehungen"));
}

bool Wertungsbogen::testEinzeln()
{
    message.clear();
    if (!starter)
        return false;
    setBit(starter, kErrorByte, CheckEinzeln, false);
    setBit(starter, kTestedByte, CheckEinzeln, false);
    if (!reglement) {
        message += line(5, tr("Einzeln nicht getestet --- no Reglement-Database"));
        return true;
    }
    if (!validYear) {
        message += line(5, tr("'Einzeln' gibt es erst ab 2008"));
        return true;
    }
    LumoPtrList<char> listed;
    const int allowed = reglement->getEinzeln(listed, starter->Diszi);
    return countListed(5, CheckEinzeln, allowed, listed, tr("mehr als die erlaubten %1 Einzel Übungen"));
}

bool Wertungsbogen::countListed(int nr, int bit, int allowed, const LumoPtrList<char> &listed, const QString &tooMany)
{
    if (allowed == -1) {
        setBit(starter, kErrorByte, bit, true);
        setBit(starter, kTestedByte, bit, true);
        message += line(nr, tr("Reglement-Database Fehler"));
        return false;
    }
    if (allowed <= 0)
        return true;
    setBit(starter, kTestedByte, bit, true);
    int count = 0;
    for (const char(&code)[8] : starter->u) {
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
        setBit(starter, kErrorByte, bit, true);
        message += line(nr, tooMany.arg(allowed));
        return false;
    }
    return true;
}

void Wertungsbogen::korrelation(LumoPtrList<Korrelation_t> &out)
{
    out.clear();
    out.ownsElements = true;
    if (!starter || wertungen.size() < 2)
        return;
    QList<int> positions;
    for (int i = 0; i < 30; ++i)
        if (starter->u[i][0] != '\0')
            positions << i + 1;
    if (positions.isEmpty()) {
        qDebug("keine Uebungen --> keine Korrelation");
        return;
    }
    const int n = positions.size();
    QVector<double> x(n);
    QVector<double> y(n);
    for (int a = 0; a < wertungen.size(); ++a) {
        for (int b = a + 1; b < wertungen.size(); ++b) {
            const Wertung_t *wa = wertungen.at(a);
            const Wertung_t *wb = wertungen.at(b);
            if (!wa || !wb)
                continue;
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
            qDebug("Korrelation (%d): X=%.5f  W=%.5f S=%.5f O=%.5f P=%.5f", int(starter->Startnummer), c[0], c[1], c[2],
                   c[3], c[4]);
        }
    }
}

double Wertungsbogen::correlation(const double *x, const double *y, int n)
{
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
    const double den = std::sqrt(sxx) * std::sqrt(syy);
    if (den >= 0.00001)
        return std::fabs(sxy / den);
    const double d = std::fabs(mx - my);
    if (d <= 0.00001)
        return 1.0;
    if (d < 1)
        return 1 - d;
    return 0.0;
}
