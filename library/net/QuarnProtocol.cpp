#include "QuarnProtocol.h"

#include "FixedText.h"
#include "LumoClock.h"
#include "QuarnNetIo.h"
#include "QuarnNetLog.h"
#include "ExpandedAthlete.h"
#include "Wertungsbogen.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

using namespace QuarnMsg;

namespace {
// The body of a received message as its record: the bytes the payload
// holds, zero where it ends early. Nothing beyond `size` is read.
template <class T>
T readBody(const uchar *data, int size)
{
    static_assert(std::is_trivially_copyable<T>::value, "wire records are plain bytes");
    T record;
    std::memset(&record, 0, sizeof record);
    const int n = qBound(0, size - FrameSize, int(sizeof record));
    if (n > 0)
        std::memcpy(&record, data + FrameSize, size_t(n));
    return record;
}

template <int N>
void terminate(char (&field)[N])
{
    field[N - 1] = '\0';
}

// A factor as it travels: thousandths, truncated toward zero, low 16 bits.
quint16 factorToWire(double factor)
{
    const double v = std::trunc(factor * 1000.0);
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return 0;
    return quint16(qint64(v) & 0xFFFF);
}

struct NetAllKampfrichter_t {
    NetKampfrichter_t jury[3];
};
static_assert(sizeof(NetAllKampfrichter_t) == 288, "all judge names are 288 bytes");

bool fitsWire(const QuarnAddress &a) { return a.kind >= 0 && a.kind <= 15 && a.Flaeche <= 15; }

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

// A debug line written for every message, built without a format parser:
// the same text and the same handler call qDebug() makes for the printf
// form noted at each use, at a fraction of its cost.
class DebugLine {
public:
    // A line of the category (qCDebug(category, ...)).
    DebugLine(const QLoggingCategory &category, int expected) : m_category(category) { m_text.reserve(expected); }

    DebugLine &operator<<(QLatin1String ascii)
    {
        m_text.append(ascii);
        return *this;
    }
    // "%d" of a value that is never negative.
    DebugLine &operator<<(uint n)
    {
        char digits[10];
        int i = int(sizeof digits);
        do {
            digits[--i] = char('0' + n % 10);
            n /= 10;
        } while (n != 0);
        m_text.append(QLatin1String(digits + i, int(sizeof digits) - i));
        return *this;
    }
    // "%s" of qUtf8Printable(text): the text itself (it holds no NUL).
    DebugLine &operator<<(const QString &text)
    {
        m_text.append(text);
        return *this;
    }

    void write() const
    {
#ifndef QT_NO_DEBUG_OUTPUT
        const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC,
                                         m_category.categoryName());
        qt_message_output(QtDebugMsg, context, m_text);
#endif
    }

    // Whether qCDebug(category, ...) would pass a line on at all.
    static bool wanted(const QLoggingCategory &category)
    {
#ifdef QT_NO_DEBUG_OUTPUT
        Q_UNUSED(category);
        return false;
#else
        return category.isDebugEnabled();
#endif
    }

private:
    const QLoggingCategory &m_category;
    QString m_text;
};
} // namespace

QuarnProtocol::QuarnProtocol(QuarnNetIo *io) : QObject(nullptr), m_io(io)
{
    connect(io, &QuarnNetIo::sendTextMessage, this, qOverload<const QString &>(&QuarnProtocol::sendTextMessage));
    connect(io, &QuarnNetIo::dataReceived, this, &QuarnProtocol::dataReceived);
    qDebug("sizeof(NetSprotler_t)=%ld sizeof(NetStarter_t)=%ld sizeof(FullWertung)=%ld sizeof(WholeWertung=%ld",
           long(sizeof(NetSprotler_t)), long(sizeof(NetStarter_t)), long(sizeof(FullWertung)),
           long(sizeof(WholeWertung)));
    qDebug("sizeof(TaktischWertung)=%ld", long(sizeof(TaktischWertung)));
    m_buffer = new char[BufferSize];
    std::memset(m_buffer, 0, BufferSize);
}

QuarnProtocol::~QuarnProtocol() { delete[] m_buffer; }

void QuarnProtocol::setClock(const LumoClock *clock) { m_clock = clock; }

qint64 QuarnProtocol::nowMs() const { return LumoClock::orSystem(m_clock)->nowMs(); }

quint32 QuarnProtocol::delayed(quint32 seconds) const { return seconds + (m_io->lastQueueDelay() + 500u) / 1000u; }

// --- sending ----------------------------------------------------------------

char *QuarnProtocol::startMessage(quint8 group, quint8 sub, int bodySize)
{
    std::memset(m_buffer, 0, size_t(FrameSize + bodySize));
    m_buffer[0] = char(group);
    m_buffer[1] = char(sub);
    return m_buffer + FrameSize;
}

int QuarnProtocol::transmit(int size, const QuarnAddress *to)
{
    // The transport packs kind and area into one byte: an area above 15
    // would silently become another kind of station.
    if (to && !fitsWire(*to)) {
        qWarning("QuarnProtocol: addressee kind %d area %d does not fit the wire - message %d/%d not sent", to->kind,
                 int(to->Flaeche), int(uchar(m_buffer[0])), int(uchar(m_buffer[1])));
        return -1;
    }
    return m_io->sendUserData(m_buffer, ulong(size), to);
}

template <class T>
int QuarnProtocol::sendBody(quint8 group, quint8 sub, T record, const QuarnAddress *to)
{
    netSwap(record);
    std::memcpy(startMessage(group, sub, int(sizeof record)), &record, sizeof record);
    return transmit(FrameSize + int(sizeof record), to);
}

int QuarnProtocol::sendEmpty(quint8 group, quint8 sub, const QuarnAddress *to)
{
    startMessage(group, sub, 0);
    return transmit(FrameSize, to);
}

int QuarnProtocol::sendByte(quint8 group, quint8 sub, quint8 value, const QuarnAddress *to)
{
    *startMessage(group, sub, 1) = char(value);
    return transmit(FrameSize + 1, to);
}

int QuarnProtocol::sendWord(quint8 group, quint8 sub, quint16 value, const QuarnAddress *to)
{
    qToBigEndian(value, startMessage(group, sub, 2));
    return transmit(FrameSize + 2, to);
}

int QuarnProtocol::sendStartClock(int seconds, const QuarnAddress *to)
{
    return sendWord(GroupClock, MsgStartClock, quint16(seconds), to);
}

int QuarnProtocol::sendStartClock(int seconds) { return sendStartClock(seconds, nullptr); }

int QuarnProtocol::sendStopClock(const QuarnAddress *to) { return sendEmpty(GroupClock, MsgStopClock, to); }

int QuarnProtocol::sendStopClock() { return sendStopClock(nullptr); }

int QuarnProtocol::sendResetClock(const QuarnAddress *to) { return sendEmpty(GroupClock, MsgResetClock, to); }

int QuarnProtocol::sendResetClock() { return sendResetClock(nullptr); }

int QuarnProtocol::sendCountDown(bool on, const QuarnAddress *to)
{
    return sendByte(GroupClock, MsgCountDown, on ? 1 : 0, to);
}

int QuarnProtocol::sendCountDown(bool on) { return sendCountDown(on, nullptr); }

int QuarnProtocol::sendWettkampf(const Competition &wettkampf, const QuarnAddress *to)
{
    Wettkampf_t r;
    std::memset(&r, 0, sizeof r);
    if (wettkampf.Datum.isValid()) {
        r.day = quint8(wettkampf.Datum.day());
        r.month = quint8(wettkampf.Datum.month());
        r.year = quint16(wettkampf.Datum.year());
    }
    putFixedText(r.Ort, wettkampf.Ort);
    putFixedText(r.Veranstalter, wettkampf.Veranstalter);
    putFixedText(r.Name, wettkampf.Name);
    r.one = 1;
    return sendBody(GroupGericht, MsgWettkampf, r, to);
}

int QuarnProtocol::sendWettkampf(const Competition &wettkampf) { return sendWettkampf(wettkampf, nullptr); }

int QuarnProtocol::sendKampfrichter(const QString &ansager, const QString &schreiber, const QString &obmann,
                                    const QuarnAddress *to)
{
    char *body = startMessage(GroupGericht, MsgKampfrichter, int(sizeof(NetKampfrichter_t)));
    NetKampfrichter_t *r = reinterpret_cast<NetKampfrichter_t *>(body);
    putFixedText(r->Ansager, ansager);
    putFixedText(r->Schreiber, schreiber);
    putFixedText(r->Obmann, obmann);
    return transmit(FrameSize + int(sizeof(NetKampfrichter_t)), to);
}

int QuarnProtocol::sendKampfrichter(const QString &ansager, const QString &schreiber, const QString &obmann)
{
    return sendKampfrichter(ansager, schreiber, obmann, nullptr);
}

int QuarnProtocol::sendStarter(Wertungsbogen &sheet, const QuarnAddress *to, bool ooc)
{
    const Starter_t *st = sheet.starterRecord();
    if (!st) {
        qWarning("QuarnProtocol::sendStarter: a sheet without starter - not sent");
        return -1;
    }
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
    if (DebugLine::wanted(plain))
        (DebugLine(plain, 40 + kopf.WbName.size() + kopf.Vereine.size())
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
    return sendBody(GroupGericht, MsgStarter, r, to);
}

int QuarnProtocol::sendStarter(Wertungsbogen &sheet, const QuarnAddress *to) { return sendStarter(sheet, to, false); }

int QuarnProtocol::sendCurrentUebung(int uebung, const QuarnAddress *to)
{
    return sendWord(GroupGericht, MsgCurrentUebung, quint16(uebung), to);
}

int QuarnProtocol::sendCurrentUebung(int uebung) { return sendCurrentUebung(uebung, nullptr); }

int QuarnProtocol::sendWbFreigeben(const QuarnAddress *to) { return sendEmpty(GroupGericht, MsgWbFreigeben, to); }

int QuarnProtocol::sendWbAbschliessen(const QuarnAddress *to) { return sendEmpty(GroupGericht, MsgWbAbschliessen, to); }

int QuarnProtocol::sendUebungsWertung(const Wertung_t &w, int index)
{
    NetUebungsWertung_t r;
    std::memset(&r, 0, sizeof r);
    r.AbzugSchw = quint32(w.AbzugSchw);
    r.AbzugAusf = quint32(w.AbzugAusf);
    r.Startnummer = quint16(w.Startnummer);
    r.index = quint8(index);
    r.State = quint8(w.State);
    const WertungMarks_t *mark = index < 1 ? &w.Anfang : index <= 30 ? &w.Uebung[index - 1] : &w.Ende;
    std::memcpy(r.mark, mark, sizeof r.mark);
    // The first entry that names the exercise, whatever its count.
    for (const TaktischWertung &t : w.Taktisch) {
        if (int(t.exercise) == index) {
            r.taktPunkte = quint32(t.points);
            r.taktAnzahl = t.count;
            break;
        }
    }
    return sendBody(GroupGericht, MsgUebungsWertung, r, nullptr);
}

int QuarnProtocol::sendFullWertung(const Wertung_t &wertung, const QuarnAddress *to)
{
    FullWertung r;
    netWertungToWire(r, wertung);
    return sendBody(GroupGericht, MsgFullWertung, r, to);
}

int QuarnProtocol::sendFullWertung(const Wertung_t &wertung) { return sendFullWertung(wertung, nullptr); }

int QuarnProtocol::sendStarterResponse(const Starter_t &starter, const QString &text, const QuarnAddress *to)
{
    NetStarterResponse_t r;
    std::memset(&r, 0, sizeof r);
    r.Prufsumme = quint32(starter.Prufsumme);
    r.ID = quint16(starter.ID);
    r.Diszi = quint8(starter.Diszi);
    r.AK = quint8(starter.AK);
    putFixedText(r.text, text);
    return sendBody(GroupGericht, MsgStarterResponse, r, to);
}

int QuarnProtocol::sendStarterResponse(const Starter_t &starter, const QString &text)
{
    return sendStarterResponse(starter, text, nullptr);
}

int QuarnProtocol::sendStatusRequest(const QuarnAddress *to) { return sendEmpty(GroupGericht, MsgStatusRequest, to); }

int QuarnProtocol::sendNextStarter(Wertungsbogen &sheet, const QuarnAddress *to)
{
    const Starter_t *st = sheet.starterRecord();
    if (!st) {
        qWarning("QuarnProtocol::sendNextStarter: a sheet without starter - not sent");
        return -1;
    }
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
    return sendBody(GroupAnzeige, MsgNextStarter, r, to);
}

int QuarnProtocol::sendAnzeigeWertung(const NetStarter &starter, const QuarnAddress *to)
{
    NetStarter r = starter;
    // The name as text only: no bytes of the caller's after its end.
    netCopyText(r.Name, sizeof r.Name, starter.Name, sizeof starter.Name);
    return sendBody(GroupAnzeige, MsgAnzeigeWertung, r, to);
}

int QuarnProtocol::sendAmpel(bool red, const QuarnAddress *to)
{
    return sendByte(GroupAnzeige, MsgAmpel, red ? 1 : 0, to);
}

int QuarnProtocol::sendPlatz(int place, const QuarnAddress *to)
{
    return sendByte(GroupAnzeige, MsgPlatz, quint8(place), to);
}

int QuarnProtocol::sendPause(bool pause, const QuarnAddress *to)
{
    return sendByte(GroupAnzeige, MsgPause, pause ? 1 : 0, to);
}

int QuarnProtocol::sendErgebnisList(StartErgebnisList &list, const QuarnAddress *to)
{
    int result = 0;
    bool failed = false;
    auto flush = [&](int entries) {
        result = transmit(FrameSize + entries * int(sizeof(NetErgebnis_t)), to);
        failed = failed || result < 0;
    };
    char *body = startMessage(GroupAnzeige, MsgErgebnisList, MaxBody);
    int n = 0;
    list.cursor = 0;
    while (const StartErgebnisList_t *e = list.getNext()) {
        if (e->Startnummer <= 0)
            continue; // group head
        if (n == MaxErgebnisEntries) {
            flush(n);
            body = startMessage(GroupAnzeige, MsgErgebnisList, MaxBody);
            n = 0;
        }
        NetErgebnis_t r;
        std::memset(&r, 0, sizeof r);
        r.Startnummer = quint16(e->Startnummer);
        r.place = e->OOC ? PlaceOOC : quint8(e->place);
        r.result = e->result;
        netSwap(r);
        std::memcpy(body + n * int(sizeof r), &r, sizeof r);
        ++n;
    }
    flush(n);
    return failed ? -1 : result;
}

int QuarnProtocol::sendStarterRequest(const StarterRequestList &list, const QuarnAddress *to)
{
    int result = 0;
    bool failed = false;
    int i = 0;
    do {
        const int n = qMin(int(list.size()) - i, MaxStarterRequests);
        char *body = startMessage(GroupAnzeige, MsgStarterRequest, 2 * n);
        for (int k = 0; k < n; ++k)
            qToBigEndian(quint16(list.at(i + k)), body + 2 * k);
        result = transmit(FrameSize + 2 * n, to);
        failed = failed || result < 0;
        i += n;
    } while (i < list.size());
    return failed ? -1 : result;
}

int QuarnProtocol::sendRequestedStarter(const StartErgebnisList_t *e, const char *discipline, const QuarnAddress *to)
{
    if (!e)
        return -1;
    NetStarterLong r;
    std::memset(&r, 0, sizeof r);
    r.Startnummer = quint16(e->Startnummer);
    r.aufgestellt = quint32(e->aufgestellt);
    netCopyText(r.WbName, sizeof r.WbName, e->WbName, sizeof e->WbName);
    netCopyText(r.Vereine, sizeof r.Vereine, e->Verein, sizeof e->Verein);
    netCopyText(r.Kategorie, sizeof r.Kategorie, discipline, sizeof r.Kategorie);
    r.category = quint32(e->category);
    netCopyText(r.Verband, sizeof r.Verband, e->Verband, sizeof e->Verband);
    netCopyText(r.Nation, sizeof r.Nation, e->Nation, sizeof e->Nation);
    return sendBody(GroupAnzeige, MsgRequestedStarter, r, to);
}

int QuarnProtocol::sendTrainingsZeiten(int area, const TrainingsData &data, const QuarnAddress *to)
{
    const int slotCount = qMin(int(data.slotList.size()), MaxTrainingsSlots);
    if (data.slotList.size() > slotCount)
        qDebug("QuarnProtocol::sendTrainingsZeiten: %d slots, the first %d are sent", int(data.slotList.size()),
               slotCount);
    const int bodySize = int(sizeof(NetTrainingsHead_t)) + slotCount * int(sizeof(NetTrainingsSlot_t));
    char *body = startMessage(GroupAnzeige, MsgTrainingsZeiten, bodySize);
    NetTrainingsHead_t head;
    std::memset(&head, 0, sizeof head);
    head.start = quint32(data.start);
    head.end = quint32(data.end);
    head.value = quint32(data.interval);
    head.senderTime = quint32(nowMs() / 1000);
    head.area = quint32(area);
    netSwap(head);
    std::memcpy(body, &head, sizeof head);
    for (int i = 0; i < slotCount; ++i) {
        const TrainingsSlot &from = data.slotList.at(i);
        NetTrainingsSlot_t slot;
        slot.time = quint32(from.time);
        netCopyText(slot.text, sizeof slot.text, from.text, sizeof from.text);
        netSwap(slot);
        std::memcpy(body + sizeof head + size_t(i) * sizeof slot, &slot, sizeof slot);
    }
    const QuarnAddress stations(TrainingsZeiten, 0, 0);
    return transmit(FrameSize + bodySize, to ? to : &stations);
}

int QuarnProtocol::sendTrainingsZeiten(int area, const TrainingsData &data)
{
    return sendTrainingsZeiten(area, data, nullptr);
}

int QuarnProtocol::sendFactorList(const FactorList &list, const QuarnAddress *to)
{
    const int n = qMin(int(list.size()), MaxFactors);
    if (list.size() > n)
        qWarning("QuarnProtocol::sendFactorList: %d factors, only the first %d are sent", int(list.size()), n);
    char *body = startMessage(GroupAnzeige, MsgFactorList, n * int(sizeof(NetFactor_t)));
    for (int i = 0; i < n; ++i) {
        NetFactor_t r;
        r.category = quint16(list.at(i).category);
        r.factor = factorToWire(list.at(i).factor);
        netSwap(r);
        std::memcpy(body + i * int(sizeof r), &r, sizeof r);
    }
    return transmit(FrameSize + n * int(sizeof(NetFactor_t)), to);
}

int QuarnProtocol::sendFactorList(const FactorList &list) { return sendFactorList(list, nullptr); }

int QuarnProtocol::sendRecord(int startnummer, const QString &text)
{
    const int area = startnummer / 100;
    if (startnummer < 0 || area > 15) {
        qWarning("QuarnProtocol::sendRecord: no riding area %d for start number %d - not sent", area, startnummer);
        return -1;
    }
    NetRecord_t r;
    std::memset(&r, 0, sizeof r);
    r.Startnummer = quint16(startnummer);
    putFixedText(r.text, text);
    const QuarnAddress to(Anzeige, area, 0);
    return sendBody(GroupAnzeige, MsgRecord, r, &to);
}

int QuarnProtocol::sendSiegerehrung(int category, int limit)
{
    NetSiegerehrung_t r;
    r.category = quint16(category);
    r.limit = quint16(limit);
    netSwap(r);
    std::memcpy(startMessage(GroupAnzeige, MsgSiegerehrung, int(sizeof r)), &r, sizeof r);
    int result = 0;
    bool failed = false;
    for (int area = 1; area <= 3; ++area) {
        const QuarnAddress to(Anzeige, area, 0);
        result = transmit(FrameSize + int(sizeof r), &to);
        failed = failed || result < 0;
    }
    return failed ? -1 : result;
}

int QuarnProtocol::sendWholeWertung(Wertungsbogen &sheet)
{
    const Starter_t *st = sheet.starterRecord();
    const WertungList &wertungen = sheet.getWertungen();
    qDebug("sendWholeWertung (%d)", int(wertungen.size()));
    if (!st) {
        qWarning("QuarnProtocol::sendWholeWertung: a sheet without starter - not sent");
        return -1;
    }
    char *body = startMessage(GroupBuero, MsgWholeWertung, int(sizeof(WholeWertung)));
    NetWholeStarter_t s;
    std::memset(&s, 0, sizeof s);
    s.Startnummer = quint16(st->Startnummer);
    s.gender = quint8(st->gender);
    s.AK = quint8(st->AK);
    netCopyText(s.WbName, sizeof s.WbName, st->WbName, sizeof st->WbName);
    for (int i = 0; i < 30; ++i)
        std::strncpy(s.u[i], st->u[i], sizeof s.u[i]);
    netSwap(s);
    std::memcpy(body, &s, sizeof s);
    int blocks = 0;
    for (const Wertung_t *w : wertungen) {
        if (!w)
            break; // readers stop at an empty pointer
        if (blocks == MaxWholeWertungen)
            break;
        FullWertung wire;
        netWertungToWire(wire, *w);
        netSwap(wire);
        std::memcpy(body + sizeof s + blocks * sizeof wire, &wire, sizeof wire);
        ++blocks;
    }
    const QuarnAddress office(Buero, 0, 0);
    return transmit(FrameSize + int(sizeof s) + blocks * int(sizeof(FullWertung)), &office);
}

int QuarnProtocol::sendAllKampfrichter(const QString &obmann, const QString &ansager1, const QString &schreiber1,
                                       const QString &ansager2, const QString &schreiber2, const QString &ansager3,
                                       const QString &schreiber3)
{
    NetAllKampfrichter_t *r = reinterpret_cast<NetAllKampfrichter_t *>(
        startMessage(GroupBuero, MsgAllKampfrichter, int(sizeof(NetAllKampfrichter_t))));
    const QString *names[3][2] = {{&ansager1, &schreiber1}, {&ansager2, &schreiber2}, {&ansager3, &schreiber3}};
    for (int j = 0; j < 3; ++j) {
        putFixedText(r->jury[j].Ansager, *names[j][0]);
        putFixedText(r->jury[j].Schreiber, *names[j][1]);
        putFixedText(r->jury[j].Obmann, obmann);
    }
    const QuarnAddress to(Buero, 0, 0);
    return transmit(FrameSize + int(sizeof(NetAllKampfrichter_t)), &to);
}

int QuarnProtocol::sendRequestWertung(short startnummer, const QuarnAddress *to)
{
    return sendWord(GroupObmann, MsgRequestWertung, quint16(startnummer), to);
}

int QuarnProtocol::sendWettkampfRequest(const QuarnAddress *to)
{
    return sendEmpty(GroupObmann, MsgRequestWettkampf, to);
}

int QuarnProtocol::sendErgebnisListRequest(const QuarnAddress *to)
{
    return sendEmpty(GroupObmann, MsgRequestErgebnisList, to);
}

int QuarnProtocol::sendQualiList(const QualiList &list, const QuarnAddress *to)
{
    const int n = qMin(int(list.size()), MaxQuali);
    if (list.size() > n)
        qWarning("QuarnProtocol::sendQualiList: %d entries, only the first %d are sent", int(list.size()), n);
    char *body = startMessage(GroupObmann, MsgQualiList, n * int(sizeof(NetQuali_t)));
    for (int i = 0; i < n; ++i) {
        NetQuali_t r{list.at(i).first, list.at(i).second};
        netSwap(r);
        std::memcpy(body + i * int(sizeof r), &r, sizeof r);
    }
    return transmit(FrameSize + n * int(sizeof(NetQuali_t)), to);
}

int QuarnProtocol::sendReady(const QuarnAddress *to) { return sendEmpty(GroupObmann, MsgReady, to); }

int QuarnProtocol::sendTextMessage(const NetTextMessage &message, const QuarnAddress &to)
{
    const QTime time =
        message.time.isValid() ? message.time : QDateTime::fromMSecsSinceEpoch(nowMs()).toLocalTime().time();
    char *body = startMessage(GroupBuero, MsgTextMessage, int(sizeof(NetTextHead_t)) + MaxTextBytes + 1);
    NetTextHead_t *head = reinterpret_cast<NetTextHead_t *>(body);
    head->hour = quint8(time.hour());
    head->minute = quint8(time.minute());
    head->second = quint8(time.second());
    head->type = quint8(message.type);
    char *text = body + sizeof(NetTextHead_t);
    putFixedText(text, MaxTextBytes + 1, message.text);
    const int length = int(std::strlen(text));
    return transmit(FrameSize + int(sizeof(NetTextHead_t)) + length + 1, &to);
}

int QuarnProtocol::sendTextMessage(const QString &text)
{
    NetTextMessage message;
    message.time = QDateTime::fromMSecsSinceEpoch(nowMs()).toLocalTime().time();
    message.type = 2;
    message.text = text;
    return sendTextMessage(message, QuarnAddress(Buero, 0, 0));
}

// --- receiving --------------------------------------------------------------

void QuarnProtocol::dataReceived(const void *data, int size, const QuarnAddress &from)
{
    if (!data || size < FrameSize) {
        qCDebug(lcNetRefusedMessage, "QuarnProtocol: msg to short (%d < %ld)", size, long(BufferSize));
        return;
    }
    const uchar *p = static_cast<const uchar *>(data);
    // "QuarnProtocol::dataReceived type: %d/%d", one line per message: of
    // the rate-bounded kind.
    if (DebugLine::wanted(lcNetMessage()))
        (DebugLine(lcNetMessage(), 48) << QLatin1String("QuarnProtocol::dataReceived type: ") << uint(p[0])
                                       << QLatin1String("/") << uint(p[1]))
            .write();
    switch (p[0]) {
    case GroupClock: handleClockMsg(p, size, from); break;
    case GroupAnzeige: handleAnzeigeMsg(p, size, from); break;
    case GroupObmann: handleObmannMsg(p, size, from); break;
    case GroupGericht: handleGerichtMsg(p, size, from); break;
    case GroupBuero: handleBueroMsg(p, size, from); break;
    default: qCDebug(lcNetRefusedMessage, "unknown message ID=%d", p[0]); break;
    }
}

void QuarnProtocol::handleClockMsg(const uchar *data, int size, const QuarnAddress &from)
{
    switch (data[1]) {
    case MsgStartClock:
        if (size == FrameSize + 2)
            emit startClockReceived(int(delayed(qFromBigEndian(readBody<quint16>(data, size)))), from);
        break;
    case MsgStopClock: emit stopClockReceived(from); break;
    case MsgResetClock: emit resetClockReceived(from); break;
    case MsgCountDown:
        if (size == FrameSize + 1)
            emit countDownReceived(readBody<quint8>(data, size) != 0, from);
        break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleClockMsg unknown sub=%d", data[1]); break;
    }
}

void QuarnProtocol::handleAnzeigeMsg(const uchar *data, int size, const QuarnAddress &from)
{
    switch (data[1]) {
    case MsgNextStarter:
    case MsgRequestedStarter: recvStarterLong(data, size, data[1], from); break;
    case MsgAnzeigeWertung: {
        NetStarter r = readBody<NetStarter>(data, size);
        netSwap(r);
        terminate(r.Name);
        emit AnzeigeWertungReceived(&r, from);
        break;
    }
    case MsgAmpel: emit AmpelReceived(readBody<quint8>(data, size) != 0, from); break;
    case MsgPlatz: emit PlatzReceived(readBody<quint8>(data, size), from); break;
    case MsgErgebnisList: recvErgebnisList(data, size, from); break;
    case MsgStarterRequest: {
        StarterRequestList list;
        const int n = size >= FrameSize + 2 ? (size - FrameSize) / 2 : 0;
        list.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int nr = qFromBigEndian<quint16>(data + FrameSize + 2 * i);
            qDebug("Requ: %d", nr);
            list.append(nr);
        }
        emit StarterRequestReceived(list, from);
        break;
    }
    case MsgTrainingsZeiten: recvTrainingsZeiten(data, size, from); break;
    case MsgPause: emit PauseReceived(readBody<quint8>(data, size) != 0, from); break;
    case MsgFactorList: {
        FactorList list;
        const int n = (size - FrameSize) / int(sizeof(NetFactor_t));
        list.reserve(n);
        for (int i = 0; i < n; ++i) {
            NetFactor_t r;
            std::memcpy(&r, data + FrameSize + i * int(sizeof r), sizeof r);
            netSwap(r);
            DisziFactor f;
            f.category = r.category;
            f.factor = r.factor / 1000.0;
            list.append(f);
        }
        emit FactorListReceived(list, from);
        break;
    }
    case MsgRecord: recvRecord(data, size); break;
    case MsgSiegerehrung: {
        NetSiegerehrung_t r = readBody<NetSiegerehrung_t>(data, size);
        netSwap(r);
        emit SiegerehrungReceived(r.category, size >= FrameSize + 4 ? r.limit : 0);
        break;
    }
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleAnzeigeMsg unknown sub=%d", data[1]); break;
    }
}

void QuarnProtocol::recvStarterLong(const uchar *data, int size, int sub, const QuarnAddress &from)
{
    if (size <= 171)
        qDebug("handle older NetStarterLong size: %d / %ld", size, long(sizeof(NetStarterLong)));
    NetStarterLong r = readBody<NetStarterLong>(data, size);
    netSwap(r);
    terminate(r.WbName);
    terminate(r.Vereine);
    terminate(r.Kategorie);
    terminate(r.Verband);
    terminate(r.Nation);
    if (sub == MsgNextStarter)
        emit NextStarterReceived(&r, from);
    else
        emit RequestedStarterReceived(&r, from);
}

void QuarnProtocol::recvErgebnisList(const uchar *data, int size, const QuarnAddress &from)
{
    StartErgebnisList list;
    list.ownsElements = true;
    const int n = size >= FrameSize + 8 ? (size - FrameSize) / int(sizeof(NetErgebnis_t)) : 0;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        NetErgebnis_t r;
        std::memcpy(&r, data + FrameSize + i * int(sizeof r), sizeof r);
        netSwap(r);
        StartErgebnisList_t *e = new StartErgebnisList_t();
        e->Startnummer = r.Startnummer;
        if (r.place == PlaceOOC)
            e->OOC = 1;
        else
            e->place = r.place;
        e->result = r.result;
        list.append(e);
    }
    emit ErgebnisListReceived(list, from);
}

void QuarnProtocol::recvTrainingsZeiten(const uchar *data, int size, const QuarnAddress &from)
{
    NetTrainingsHead_t head = readBody<NetTrainingsHead_t>(data, size);
    netSwap(head);
    TrainingsData schedule;
    schedule.start = time_t(head.start);
    schedule.end = time_t(head.end);
    schedule.interval = int(head.value);
    const int first = FrameSize + int(sizeof head);
    const int slotCount =
        size >= first + int(sizeof(NetTrainingsSlot_t)) ? (size - first) / int(sizeof(NetTrainingsSlot_t)) : 0;
    schedule.slotList.reserve(slotCount);
    for (int i = 0; i < slotCount; ++i) {
        NetTrainingsSlot_t wire;
        std::memcpy(&wire, data + first + i * int(sizeof wire), sizeof wire);
        netSwap(wire);
        TrainingsSlot slot;
        slot.time = time_t(wire.time);
        netCopyText(slot.text, sizeof slot.text, wire.text, sizeof wire.text);
        schedule.slotList.append(slot);
    }
    emit TrainingsZeitenReceived(time_t(delayed(head.senderTime)), int(head.area), schedule, from);
}

void QuarnProtocol::recvRecord(const uchar *data, int size)
{
    if (size != FrameSize + int(sizeof(NetRecord_t))) {
        qCDebug(lcNetRefusedMessage, ">>>>>>>>> QuarnProtocol::recvRecord  INVALID size <<<<<<<<<<<<");
        return;
    }
    NetRecord_t r = readBody<NetRecord_t>(data, size);
    netSwap(r);
    const QString text = fixedText(r.text);
    qDebug("QuarnProtocol::recvRecord %d '%s'", int(r.Startnummer), qUtf8Printable(text));
    emit RecordReceived(r.Startnummer, text);
}

void QuarnProtocol::handleObmannMsg(const uchar *data, int size, const QuarnAddress &from)
{
    switch (data[1]) {
    case MsgRequestWertung:
        emit RequestWertungReceived(short(qFromBigEndian(readBody<quint16>(data, size))), from);
        break;
    case MsgRequestWettkampf: emit RequestWettkampfReceived(&from); break;
    case MsgRequestErgebnisList: emit RequestErgebnisListReceived(from); break;
    case MsgQualiList: {
        qDebug("QuarnProtocol::handleObmannMsg QuarnQuali");
        QualiList list;
        const int n = size >= FrameSize + 4 ? (size - FrameSize) / int(sizeof(NetQuali_t)) : 0;
        list.reserve(n);
        for (int i = 0; i < n; ++i) {
            NetQuali_t r;
            std::memcpy(&r, data + FrameSize + i * int(sizeof r), sizeof r);
            netSwap(r);
            list.append(qMakePair(r.first, r.second));
        }
        emit QualiListReceived(list, from);
        break;
    }
    case MsgReady: emit ReadyReceived(from); break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleObmannMsg unknown sub=%d", data[1]); break;
    }
}

void QuarnProtocol::handleGerichtMsg(const uchar *data, int size, const QuarnAddress &from)
{
    switch (data[1]) {
    case MsgWettkampf: {
        Wettkampf_t r = readBody<Wettkampf_t>(data, size);
        netSwap(r);
        m_wettkampf.Datum = QDate(r.year, r.month, r.day);
        m_wettkampf.Ort = fixedText(r.Ort);
        m_wettkampf.Veranstalter = fixedText(r.Veranstalter);
        m_wettkampf.Name = fixedText(r.Name);
        emit WettkampfReceived(m_wettkampf, from);
        break;
    }
    case MsgKampfrichter: {
        const NetKampfrichter_t r = readBody<NetKampfrichter_t>(data, size);
        const QString ansager = fixedText(r.Ansager);
        const QString schreiber = fixedText(r.Schreiber);
        const QString obmann = fixedText(r.Obmann);
        qDebug("Kampfrichter: '%s' '%s' '%s'", qUtf8Printable(ansager), qUtf8Printable(schreiber),
               qUtf8Printable(obmann));
        emit KampfrichterReceived(ansager, schreiber, obmann, from);
        break;
    }
    case MsgStarter: {
        NetStarter_t body = readBody<NetStarter_t>(data, size);
        NetImport starter(&body);
        emit StarterReceived(starter);
        break;
    }
    case MsgCurrentUebung: emit CurrentUebungReceived(qFromBigEndian(readBody<quint16>(data, size)), from); break;
    case MsgWbFreigeben: emit WbFreigebenReceived(); break;
    case MsgWbAbschliessen: emit WbAbschliessenReceived(); break;
    case MsgUebungsWertung: {
        NetUebungsWertung_t r = readBody<NetUebungsWertung_t>(data, size);
        netSwap(r);
        emit UebungsWertungReceived(r, from);
        break;
    }
    case MsgFullWertung: {
        FullWertung r = readBody<FullWertung>(data, size);
        netSwap(r);
        Wertung_t w;
        netWertungFromWire(w, r);
        emit FullWertungReceived(w, from);
        break;
    }
    case MsgStarterResponse: {
        NetStarterResponse_t r = readBody<NetStarterResponse_t>(data, size);
        netSwap(r);
        char text[sizeof r.text + 1];
        std::memcpy(text, r.text, sizeof r.text);
        text[sizeof r.text] = '\0';
        emit StarterResponseReceived(r.ID, int(r.Prufsumme), text, from);
        break;
    }
    case MsgStatusRequest: emit StatusRequestReceived(from); break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleGerichtMsg unknown sub=%d", data[1]); break;
    }
}

void QuarnProtocol::handleBueroMsg(const uchar *data, int size, const QuarnAddress &from)
{
    switch (data[1]) {
    case MsgWholeWertung: recvWholeWertung(data, size, from); break;
    case MsgAllKampfrichter: recvAllKampfrichter(data, size, from); break;
    case MsgTextMessage: recvTextMessage(data, size, from); break;
    default: qCDebug(lcNetRefusedMessage, "QuarnProtocol::handleBueroMsg unknown sub=%d", data[1]); break;
    }
}

void QuarnProtocol::recvWholeWertung(const uchar *data, int size, const QuarnAddress &from)
{
    const int head = FrameSize + int(sizeof(NetWholeStarter_t));
    const int block = int(sizeof(FullWertung));
    if (size < head || (size - head) % block != 0) {
        qCDebug(lcNetRefusedMessage, "recvWholeWertung: invalid size %d != %ld", size - head, long(block));
        return;
    }
    NetWholeStarter_t s = readBody<NetWholeStarter_t>(data, size);
    netSwap(s);
    Starter_t starter;
    std::memset(&starter, 0, sizeof starter);
    starter.Startnummer = s.Startnummer;
    starter.gender = s.gender;
    starter.AK = s.AK;
    netCopyText(starter.WbName, sizeof starter.WbName, s.WbName, sizeof s.WbName);
    static_assert(sizeof starter.u == sizeof s.u, "exercise codes");
    std::memcpy(starter.u, s.u, sizeof starter.u);

    WertungList list;
    list.ownsElements = true;
    const int k = (size - head) / block;
    for (int i = 0; i < k; ++i) {
        FullWertung wire;
        std::memcpy(&wire, data + head + i * block, sizeof wire);
        netSwap(wire);
        Wertung_t *w = new Wertung_t;
        netWertungFromWire(*w, wire);
        w->Gericht = i + 1;
        list.append(w);
    }
    emit WholeWertungReceived(starter, list, from);
}

void QuarnProtocol::recvAllKampfrichter(const uchar *data, int size, const QuarnAddress &from)
{
    const NetAllKampfrichter_t r = readBody<NetAllKampfrichter_t>(data, size);
    for (int j = 1; j <= 3; ++j) {
        const NetKampfrichter_t &k = r.jury[j - 1];
        const QString ansager = fixedText(k.Ansager);
        const QString schreiber = fixedText(k.Schreiber);
        const QString obmann = fixedText(k.Obmann);
        qDebug("Namen(%d.%d). '%s' '%s' '%s'", int(from.Flaeche), j, qUtf8Printable(ansager), qUtf8Printable(schreiber),
               qUtf8Printable(obmann));
        QuarnAddress jury = from;
        jury.number = quint8(j);
        emit KampfrichterReceived(ansager, schreiber, obmann, jury);
    }
}

void QuarnProtocol::recvTextMessage(const uchar *data, int size, const QuarnAddress &from)
{
    const NetTextHead_t head = readBody<NetTextHead_t>(data, size);
    const int textAt = FrameSize + int(sizeof head);
    NetTextMessage message;
    message.time = QTime(head.hour, head.minute, head.second);
    message.type = head.type;
    if (size > textAt) {
        const char *text = reinterpret_cast<const char *>(data) + textAt;
        const int available = size - textAt;
        const int n = int(strnlen(text, size_t(available)));
        // Only a text of the largest length can have been cut by its sender
        // (inside a character, perhaps); any shorter one is read whole.
        message.text = fixedText(text, n == MaxTextBytes && available > n ? n + 1 : n);
    }
    emit TextMessageReceived(message, from);
}
