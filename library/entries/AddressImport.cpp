/*
 * Collects the clubs and persons of one source into two lists, folding duplicates together as they
 * arrive. import() empties both lists, runs the source's club reader and runs its person reader
 * only after that succeeded. mergeClub() and addAthlete() either fold a record into a listed one
 * or append it, and an appended record without ID gets minus the list's new length. The finders
 * skip any listed record with the same ID as the searched one, so a record never matches itself.
 */
#include "AddressImport.h"

#include "UciLicence.h"

#include <QtDebug>

AddressImport::AddressImport(const QString &fileName) : QObject(nullptr), fileName(fileName) {}

AddressImport::~AddressImport() = default;

bool AddressImport::import()
{
    clubs.clear();
    persons.clear();
    if (importClubs())
        return importAthletes();
    // A reason the source wrote itself is kept; the generic one only fills an empty report.
    if (report.isEmpty())
        report = tr("keinen Verein gefunden") + QStringLiteral("<br><br>");
    return false;
}

int AddressImport::findAthlete(const Athlete &person) const
{
    for (const Athlete &listed : persons) {
        if (listed.ID == person.ID)
            continue;
        if (listed.isSame(person))
            return listed.ID;
    }
    return 0;
}

bool AddressImport::addAthlete(const Athlete &person)
{
    // A duplicate is dropped and the listed record stays as it is.
    if (findAthlete(person) != 0)
        return true;
    persons.append(person);
    Athlete &added = persons.last();
    if (added.Nation.isEmpty())
        added.setNation(UciLicence::nationFromOldLicence(added.Lizense.text()));
    // Example: the third person appended without ID gets -3, which no stored positive ID can clash
    // with.
    if (added.ID == 0)
        added.ID = -int(persons.size());
    if (added.attributes == 0)
        added.attributes = Athlete::RoleAthlete;
    return true;
}

int AddressImport::findClub(const Club &club) const
{
    // An empty search name is contained in every other: such a club would
    // swallow the first club of the list.
    if (club.searchName().isEmpty())
        return 0;
    for (const Club &listed : clubs) {
        if (listed.ID == club.ID || listed.searchName().isEmpty())
            continue;
        if (listed.isSimilar(club))
            return listed.ID;
    }
    return 0;
}

bool AddressImport::mergeClub(const Club &club)
{
    const int found = findClub(club);
    if (found != 0) {
        for (Club &listed : clubs) {
            if (listed.ID == found) {
                listed.merge(club, false, nullptr);
                // The merged club's contact is marked as official even when neither side had that
                // role.
                listed.Kontakt.attributes |= Athlete::RoleClubOfficial;
                return true;
            }
        }
        qDebug() << "unable to find club to merge!!";
        return true;
    }
    clubs.append(club);
    // Only a club without ID gets the provisional ID and the official role; a club with an ID
    // keeps its contact's roles as given.
    if (club.ID == 0) {
        Club &added = clubs.last();
        added.ID = -int(clubs.size());
        added.Kontakt.attributes |= Athlete::RoleClubOfficial;
    }
    return true;
}
