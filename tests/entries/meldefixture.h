#pragma once

// Entry-list files for the tests: a new file set up by MeldeListeDB itself
// with a few clubs and persons, and entries built field by field. What the
// code wrote is read back with the sqlite3 tool (addressfixture.h).

#include "ACCompetitorData.h"
#include "LumoTools.h"
#include "MeldeListeDB.h"
#include "addressfixture.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace melde {

// Clubs 1 "RV Nord" (federation "BW", nation GER), 2 "RV Süd" ("BY",
// AUT), 3 "RV 1890 Nordtal" (no federation), 4 "RV Leer" (nobody in it).
// Persons (ID: name, club, gender, born, nation):
//  1 Anna Kerber  1 w 2008 GER     2 Bert Kerber  1 m 2009 GER
//  3 Carl Weber   2 m 2001 AUT     4 Dora Albers  2 w 2002 AUT
//  5 Emil Frei    3 m 1990 GER     6 Fritz Frei   3 m 1992 GER
//  7 Gina Frei    3 w 1995 GER     8 Hans Frei    3 m 1993 GER
//  9 Ida Ohneclub 0 w 2010 GER
inline Athlete person(int club, const QString &first, const QString &last, int gender, int born, const QString &nation)
{
    Athlete a;
    a.Verein = club;
    a.setVorname(first);
    a.setNachname(last);
    a.gender = gender;
    a.birthday = QDate(born, 6, 15);
    a.setNation(nation);
    a.setAttributes(QStringLiteral("A"));
    return a;
}

inline bool fill(MeldeListeDB &db)
{
    const QList<QStringList> clubs = {
        {"RV Nord", "BW", "GER"}, {"RV Süd", "BY", "AUT"}, {"RV 1890 Nordtal", "", "GER"}, {"RV Leer", "", "GER"}};
    for (const QStringList &c : clubs) {
        Club club;
        club.setName(c.at(0));
        club.Verband = c.at(1);
        club.Nation = c.at(2);
        if (db.insertVerein(club) < 1)
            return false;
    }
    const QList<Athlete> persons = {
        person(1, "Anna", "Kerber", 2, 2008, "GER"), person(1, "Bert", "Kerber", 1, 2009, "GER"),
        person(2, "Carl", "Weber", 1, 2001, "AUT"),  person(2, "Dora", "Albers", 2, 2002, "AUT"),
        person(3, "Emil", "Frei", 1, 1990, "GER"),   person(3, "Fritz", "Frei", 1, 1992, "GER"),
        person(3, "Gina", "Frei", 2, 1995, "GER"),   person(3, "Hans", "Frei", 1, 1993, "GER"),
        person(0, "Ida", "Ohneclub", 2, 2010, "GER")};
    for (Athlete a : persons) {
        if (db.insertSportler(a) < 1)
            return false;
    }
    return true;
}

// An entry: club, discipline, riders at positions 0.., gender, age class.
inline ACCompetitorData entry(int club, int diszi, const QList<int> &riders, int gender = 1, int ak = 5,
                              const QString &name = QString())
{
    ACCompetitorData e;
    e.Verein = club;
    e.setDisci(diszi, false);
    for (int i = 0; i < riders.size(); ++i)
        e.setAthleteId(i, riders.at(i));
    e.setGender(gender);
    e.setAgeClass(ak);
    e.setName(name.isEmpty() ? QStringLiteral("Entry %1").arg(riders.value(0)) : name);
    return e;
}

using ::idsOf;

// Collects the texts and icons of messageBox() while it lives; the handler
// that was there before comes back when it goes, also when a check fails.
class MessageBoxes {
public:
    MessageBoxes()
    {
        m_before = setMessageBoxHandler([this](const QString &text, QMessageBox::Icon icon) {
            texts << text;
            icons << icon;
        });
    }
    ~MessageBoxes() { setMessageBoxHandler(m_before); }
    MessageBoxes(const MessageBoxes &) = delete;
    MessageBoxes &operator=(const MessageBoxes &) = delete;

    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    MessageBoxHandler m_before;
};

} // namespace melde
