#pragma once

#include "ACCompetitorData.h"
#include "AddressImport.h"
#include "WertungList.h"

// The base of every source of an entry list: the address import plus the
// competitor entries, the category-text parser and what a source may tell
// beside its records (year, starter ID, judgements). The LAN starter import
// presents one received starter message through it.
class MeldeImporter : public AddressImport {
    Q_OBJECT

public:
    explicit MeldeImporter(QString fileName);
    ~MeldeImporter() override;

    // The address import, a contact person for clubs that came without one
    // (the first club's), then importCompetitors(), whose result counts.
    // The entries are not emptied.
    bool import() override;
    virtual int getYear();
    // Appends the source's judgements; none here.
    virtual bool importWertungen(WertungList &list);
    // The source's starter ID; -1 for none.
    virtual int getStarterId();
    virtual bool importCompetitors();

    // Merges the entry into the listed entry of its ID (false when that
    // leaves conflicts), or appends it; an entry without ID gets a
    // provisional one.
    bool mergeCompetitor(ACCompetitorData &entry);
    // Gender and age class from a category text such as a heading of an
    // entry list ("Juniorinnen", "Schüler B", "U15 girls"); false for an
    // empty text.
    bool setCategory(ACCompetitorData &entry, const QString &text);

    LumoDBList<ACCompetitorData> entries;
};
