#pragma once

// One received full-starter message presented as an entry-list source, so a
// station with an entry-list database takes a starter sent over the LAN as
// it takes one from an import file: its club, its athletes, the entry and a
// placeholder judgement for an absent or excused starter.

#include "MeldeImporter.h"
#include "NetMessages.h"

class NetImport : public MeldeImporter {
    Q_OBJECT

public:
    // Turns the body (wire order, not owned) into host order in place; null
    // gives an importer without data.
    explicit NetImport(NetStarter_t *body);
    ~NetImport() override;

    // The starter runs out of competition.
    bool isOOC() const;
    const NetStarter_t *body() const { return m_body; }

    bool importClubs() override;
    bool importAthletes() override;
    int getYear() override;
    bool importWertungen(WertungList &list) override;
    int getStarterId() override;
    bool importCompetitors() override;

private:
    NetStarter_t *m_body;
};
