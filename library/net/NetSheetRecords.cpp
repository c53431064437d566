#include "NetSheetRecords.h"

#include "ExpandedAthlete.h"
#include "FixedText.h"
#include "NetDebugLine.h"
#include "Wertungsbogen.h"

#include <QtEndian>

#include <cstring>

namespace {
// An exercise code field as strncpy leaves its copy: the bytes before the
// first NUL, zero from there on; all eight bytes at once (byte 0 lowest),
// since thirty library calls per message cost more than the copying.
quint64 codeUntilNul(const char (&code)[8])
{
    static_assert(sizeof code == sizeof(quint64), "a code field is eight bytes");
    const quint64 v = qFromLittleEndian<quint64>(code);
    // The high bit of each zero byte; bytes above the first zero byte may
    // be marked falsely, the lowest mark is always the first NUL.
    const quint64 zero = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
    if (zero == 0)
        return v;
    const int kept = int(qCountTrailingZeroBits(zero)) / 8;
    return kept == 0 ? 0 : v & (~quint64(0) >> (64 - 8 * kept));
}
} // namespace

std::optional<NetStarterLong> nextStarterRecord(Wertungsbogen &sheet)
{
    const Starter_t *st = sheet.starterRecord();
    if (!st)
        return std::nullopt;
    WertungsbogenKopf kopf;
    sheet.getKopf(kopf, nullptr);
    NetStarterLong r;
    std::memset(&r, 0, sizeof r);
    r.Startnummer = quint16(st->Startnummer);
    r.aufgestellt = st->aufgestellt;
    netCopyText(r.WbName, sizeof r.WbName, st->WbName, sizeof st->WbName);
    putFixedText(r.Vereine, kopf.Vereine);
    putFixedText(r.Kategorie, kopf.Kategorie);
    putFixedText(r.Verband, kopf.Verband);
    QList<ExpandedAthlete> athletes;
    sheet.getAthletes(athletes, false, false);
    for (const ExpandedAthlete &a : qAsConst(athletes)) {
        if (!a.Nation.isEmpty()) {
            putFixedText(r.Nation, a.Nation);
            break;
        }
    }
    r.category = quint32(categoryCode(st->Diszi, st->gender, st->AK));
    r.Uebungen = 1;
    for (int k = 30; k >= 2; --k) {
        if (st->u[k - 1][0] != '\0') {
            r.Uebungen = quint8(k);
            break;
        }
    }
    return r;
}

std::optional<NetStarter_t> fullStarterRecord(Wertungsbogen &sheet, bool ooc)
{
    const Starter_t *st = sheet.starterRecord();
    if (!st)
        return std::nullopt;
    NetStarter_t r;
    std::memset(&r, 0, sizeof r);
    QList<ExpandedAthlete> athletes;
    sheet.getAthletes(athletes, false, false);
    for (int j = 0; j < athletes.size() && j < 6; ++j) {
        const ExpandedAthlete &a = athletes.at(j);
        NetSprotler_t &w = r.sportler[j];
        w.birthday = netPackBirthday(a.birthday);
        w.gender = quint8(a.gender);
        putFixedText(w.Vorname, a.Vorname);
        putFixedText(w.Nachname, a.Nachname);
        if (r.Nation[0] == '\0')
            putFixedText(r.Nation, a.Nation);
    }
    WertungsbogenKopf kopf;
    if (sheet.getKopf(kopf, nullptr)) {
        if (!kopf.Vereine.isEmpty())
            putFixedText(r.Vereine, kopf.Vereine);
        if (!kopf.WbName.isEmpty())
            putFixedText(r.WbName, kopf.WbName);
    }
    r.Startnummer = quint16(st->Startnummer);
    r.year = 2006;
    if (ReglementDB *book = sheet.getReglement()) {
        char version[64];
        toCString(version, book->getVersion(), sizeof version);
        const QDate date = parseDate(version);
        if (date.isValid())
            r.year = quint16(date.year());
    }
    // "Kopf: %d'%s' von '%s' Reglement =%d"
    const QLoggingCategory &plain = *QLoggingCategory::defaultCategory();
    if (NetDebugLine::wanted(plain))
        (NetDebugLine(plain, 40 + kopf.WbName.size() + kopf.Vereine.size())
         << QLatin1String("Kopf: ") << uint(r.Startnummer) << QLatin1String("'") << kopf.WbName
         << QLatin1String("' von '") << kopf.Vereine << QLatin1String("' Reglement =") << uint(r.year))
            .write();
    r.gender = quint8(st->gender);
    r.Diszi = quint8(st->Diszi);
    r.AK = quint8(st->AK);
    putFixedText(r.Verband, kopf.Verband);
    static_assert(sizeof r.u == sizeof st->u, "exercise codes");
    for (int i = 0; i < 30; ++i)
        qToLittleEndian(codeUntilNul(st->u[i]), r.u[i]);
    r.status = ooc ? NetStarter_t::OOC : NetStarter_t::Ordinary;
    const WertungList &wertungen = sheet.getWertungen();
    if (wertungen.size() == 1 && wertungen.first()) {
        // A placeholder judgement says absent or excused; an ordinary one
        // leaves the starter as it is (out of competition stays so).
        const int state = wertungen.first()->State;
        if (state == StateAbsent)
            r.status = NetStarter_t::Fehlt;
        else if (state == StateAttest)
            r.status = NetStarter_t::Attest;
        qDebug("Attest/Fehlt = %d", int(r.status));
    }
    return r;
}
