#pragma once

#include "Athlete.h"

// A person with the name and federation of its club, for lists that show
// athletes with their clubs (judging sheets, team member lists). The address
// database fills both texts when it reads the person.
class ExpandedAthlete : public Athlete {
public:
    ExpandedAthlete();
    ExpandedAthlete(const ExpandedAthlete &) = default;
    ExpandedAthlete &operator=(const ExpandedAthlete &) = default;
    ~ExpandedAthlete() override;

    QString Vereinsname; // Name of the club of Verein
    QString Verband;     // Verband (federation) of that club
};
