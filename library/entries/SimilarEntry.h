#pragma once

#include <QList>
#include <QString>

// Before a person or club from an import or the keyboard is stored, the
// caller looks for a listed record that likely is the same one, written a
// little differently, and lets the user confirm it.

// Asks whether two records are the same Sportler or Verein (word); true when
// the user answers Yes. No is the default; closing the box counts as No.
bool confirmSimilar(const QString &word, const QString &given, const QString &listed);

// The search behind LumoDBList<Athlete>::findSimilar and its club form:
// every listed record but the one with the given record's ID whose
// isSimilar() holds for the given record, in list order; with ask, the first
// one the user confirms. nameOf gives the name shown in the question.
template <class T, class NameOf>
T *findSimilarIn(QList<T> &list, const T &record, bool ask, const QString &word, NameOf nameOf)
{
    for (T &listed : list) {
        if (listed.ID == record.ID || !listed.isSimilar(record))
            continue;
        if (!ask || confirmSimilar(word, nameOf(record), nameOf(listed)))
            return &listed;
    }
    return nullptr;
}
