/*
 * Collects the competitor entries that a source delivers, on top of the address import it derives
 * from. import() runs the address part, gives clubs without a contact person the first club's
 * contact, and then hands over to importCompetitors(). In this base, every source hook reports
 * nothing. Sources add their records through mergeCompetitor(), which keys them by ID. They turn
 * category headings into gender and age class with setCategory().
 */
#include "MeldeImporter.h"

#include <QtDebug>

MeldeImporter::MeldeImporter(QString fileName) : AddressImport(fileName) {}

MeldeImporter::~MeldeImporter() = default;

bool MeldeImporter::import()
{
    // A failed address import skips only the contact copy; importCompetitors() still runs and
    // decides the result.
    if (AddressImport::import()) {
        // Clubs that came without a contact person get the first club's.
        for (int i = 1; i < clubs.size(); ++i) {
            // Club 0 is the source of the contact, so the loop starts at 1; with fewer than two
            // clubs nothing is copied.
            if (clubs.at(i).Kontakt.name().isEmpty())
                clubs[i].Kontakt = clubs.at(0).Kontakt;
        }
    }
    return importCompetitors();
}

int MeldeImporter::getYear() { return 2006; }

bool MeldeImporter::importWertungen(WertungList &) { return false; }

int MeldeImporter::getStarterId() { return -1; }

bool MeldeImporter::importCompetitors() { return false; }

bool MeldeImporter::mergeCompetitor(ACCompetitorData &entry)
{
    if (entry.ID != 0) {
        for (ACCompetitorData &listed : entries) {
            if (listed.ID != entry.ID)
                continue;
            QString conflicts;
            // The merge runs with false as its flag and collects any conflicting fields as text;
            // any collected text makes the whole merge count as failed.
            listed.merge(entry, false, &conflicts);
            if (!conflicts.isEmpty()) {
                qDebug() << "MeldeImporter::mergeCompetitor failed:" << conflicts;
                return false;
            }
            return true;
        }
        // An ID that is not yet listed is appended unchanged.
        entries.append(entry);
        return true;
    }
    entries.append(entry);
    // Provisional IDs count down with the list size. The first ID-less entry in an empty list gets
    // -1; one added to a list of two gets -3. As these IDs are nonzero, a later merge of such an
    // entry takes the ID branch.
    entries.last().ID = -int(entries.size());
    qDebug() << "MeldeImport::mergeCompetitor new one:" << entry.name() << entries.size();
    return true;
}

bool MeldeImporter::setCategory(ACCompetitorData &entry, const QString &text)
{
    if (text.isEmpty())
        return false;
    auto has = [&text](const char *word, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
        return text.contains(QString::fromUtf8(word), cs);
    };
    // Example: "Juniorinnen" contains "innen" and gets gender 2; a text matching none of these
    // words, such as "Schüler B", gets 1.
    const bool female = has("innen") || has("Frauen") || has("eibl") || has("female", Qt::CaseInsensitive) ||
                        has("omen", Qt::CaseInsensitive) || has("girl", Qt::CaseInsensitive) ||
                        has("Damen", Qt::CaseInsensitive) || has("Mädchen", Qt::CaseInsensitive);
    entry.setGender(female ? 2 : 1);

    int ak = 0;
    // Case-insensitive "Men" also matches "Women" and "Damen", so both give class 7. "Juniorinnen"
    // matches none of these words and falls to the junior check, giving 6.
    if (has("Frauen") || has("ner") || has("Elite", Qt::CaseInsensitive) || has("Men", Qt::CaseInsensitive))
        ak = 7;
    else if (has("Junior", Qt::CaseInsensitive) || has("U19"))
        ak = 6;
    else if (has("U9"))
        ak = 1;
    else if (has("U11"))
        ak = 2;
    else if (has("U13"))
        ak = 3;
    else if (has("U15"))
        ak = 4;
    else if (has("Sch") || has("pupil", Qt::CaseInsensitive))
        ak = has("D") ? 1 : has("C") ? 2 : has("B") ? 3 : has("A") ? 4 : 5;
    return entry.setAgeClass(ak);
}
