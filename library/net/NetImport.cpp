/*
 * Serves as a MeldeImporter over one received starter body. The constructor turns the body from
 * wire order to host order once, and the import methods then read clubs, athletes, placeholder
 * judgements and the competitor from it. importAthletes takes the first club's ID and
 * importCompetitors takes the persons' IDs, so clubs must be imported before athletes, and
 * athletes before competitors. A null body imports nothing.
 */
#include "NetImport.h"

#include "FixedText.h"
#include "LumoClock.h"
#include "Wertung.h"

#include <cstring>

NetImport::NetImport(NetStarter_t *body) : MeldeImporter(QString()), m_body(body)
{
    marked = true;
    // The swap happens here and only here, so the methods below read host order.
    if (m_body)
        netSwap(*m_body);
}

NetImport::~NetImport() = default;

bool NetImport::isOOC() const { return m_body && m_body->status == NetStarter_t::OOC; }

bool NetImport::importClubs()
{
    clubs.clear();
    if (m_body) {
        Club club;
        club.setName(fixedText(m_body->Vereine));
        club.Verband = fixedText(m_body->Verband);
        mergeClub(club);
    }
    return !clubs.isEmpty();
}

bool NetImport::importAthletes()
{
    persons.clear();
    if (!m_body)
        return false;
    // The century of a two-digit birth year follows the persons' clock.
    const int thisYear = Person::clock()->today().year();
    for (const NetSprotler_t &s : m_body->sportler) {
        const QString vorname = fixedText(s.Vorname);
        const QString nachname = fixedText(s.Nachname);
        // Sportler slots with no first or last name are skipped and add no athlete.
        if (vorname.isEmpty() || nachname.isEmpty())
            continue;
        Athlete athlete;
        athlete.clear();
        // Without an imported club the athlete gets club 0.
        athlete.Verein = clubs.isEmpty() ? 0 : clubs.first().ID;
        athlete.birthday = netUnpackBirthday(s.birthday, thisYear);
        athlete.setNation(fixedText(m_body->Nation));
        athlete.gender = s.gender;
        athlete.setVorname(vorname);
        athlete.setNachname(nachname);
        addAthlete(athlete);
    }
    return !persons.isEmpty();
}

int NetImport::getYear() { return m_body ? m_body->year : 2006; }

bool NetImport::importWertungen(WertungList &list)
{
    list.clear();
    list.ownsElements = true;
    // Ordinary and OOC starters get no judgement, so the list stays empty and the method returns
    // false.
    if (m_body && m_body->status != NetStarter_t::Ordinary && m_body->status != NetStarter_t::OOC) {
        // A placeholder: the starter is absent or excused.
        Wertung_t *w = new Wertung_t;
        std::memset(w, 0, sizeof *w);
        w->WbID = getStarterId();
        // Every status other than Fehlt is taken as an attest.
        w->State = m_body->status == NetStarter_t::Fehlt ? StateAbsent : StateAttest;
        list.append(w);
    }
    return !list.isEmpty();
}

int NetImport::getStarterId() { return m_body ? m_body->Startnummer : -1; }

bool NetImport::importCompetitors()
{
    entries.clear();
    if (m_body) {
        ACCompetitorData entry;
        entry.Verein = 1;
        entry.setName(fixedText(m_body->WbName));
        entry.setGender(m_body->gender);
        entry.setDisci(m_body->Diszi, false);
        entry.setAgeClass(m_body->AK);
        entry.Startnummer = m_body->Startnummer;
        // Athlete slot i gets the ID of the i-th imported person, in import order.
        for (int i = 0; i < persons.size(); ++i)
            entry.setAthleteId(i, persons.at(i).ID);
        // Codes are at most 6 characters; the bytes after them carry nothing.
        for (int i = 0; i < 30; ++i)
            entry.setFigure(i, fixedText(m_body->u[i], 6));
        mergeCompetitor(entry);
    }
    return !entries.isEmpty();
}
