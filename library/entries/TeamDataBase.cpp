/*
 * Keeps the riders and substitutes of one start as lists of athlete IDs, together with discipline,
 * gender, age class and names. The team sizes are left to subclasses through minMembers(),
 * maxMembers() and maxReserves(). The add and set methods keep an athlete out of both lists at
 * once. isValid() records in flags every rule the record breaks. The comparisons range from exact
 * equality, which ignores trailing empty positions, to the loose isSimilar() match used when
 * looking for an already listed team.
 */
#include "TeamDataBase.h"

#include <QtDebug>

namespace {

// The list without its trailing empty positions.
QList<int> trimmed(QList<int> list)
{
    // For example, [3, 4, 0, -1] becomes [3, 4]; a gap before a rider stays.
    while (!list.isEmpty() && list.last() <= 0)
        list.removeLast();
    return list;
}

// An athlete is a member or a reserve, never both: takes the athlete out of
// the one list and appends it to the other unless it is there already.
void moveAthlete(int athleteId, QList<int> &from, QList<int> &to)
{
    if (athleteId == 0)
        return;
    from.removeOne(athleteId);
    if (!to.contains(athleteId))
        to.append(athleteId);
}

} // namespace

TeamDataBase::TeamDataBase() { resetFields(); }

TeamDataBase::~TeamDataBase() = default;

void TeamDataBase::resetFields()
{
    Diszi = 0;
    gender = 0;
    ak = 0;
    ID = 0;
    flags = 0;
    Name.clear();
    UCIName.clear();
    members.clear();
    reserves.clear();
}

void TeamDataBase::clear() { resetFields(); }

bool TeamDataBase::isValid()
{
    // Cleared first, so each call reports only the current state.
    flags = 0;
    if (members.isEmpty()) {
        flags |= BadMembers;
    } else {
        // Only positive IDs count as doubles, so empty positions may repeat: [5, 0, 0, 7] has no
        // double.
        for (int i = 0; i < members.size(); ++i) {
            if (members.at(i) > 0 && members.indexOf(members.at(i), i + 1) >= 0)
                flags |= BadMembers;
        }
    }
    if (Name.isEmpty())
        flags |= NoName;
    if (ak == 0)
        flags |= NoAgeClass;
    if (Diszi == 0)
        flags |= NoDiszi;

    for (int i = 0; i < reserves.size(); ++i) {
        if (reserves.at(i) > 0 && reserves.indexOf(reserves.at(i), i + 1) >= 0)
            flags |= BadReserves;
    }
    for (int r : qAsConst(reserves)) {
        if (r > 0 && members.contains(r)) {
            flags |= BadReserves;
            break;
        }
    }

    int count = 0;
    int last = 0;
    // last is the 1-based position of the last rider. [5, 0, 7] gives count 2 and last 3, which is
    // a gap. [5, 7, 0] gives 2 and 2 and goes on to the size limits.
    for (int i = 0; i < members.size(); ++i) {
        if (members.at(i) > 0) {
            ++count;
            last = i + 1;
        }
    }
    if (last != count)
        flags |= BadMembers; // an empty position before a rider
    else if (count < minMembers() || count > maxMembers())
        flags |= BadMembers;

    int reserveCount = 0;
    for (int r : qAsConst(reserves))
        reserveCount += r > 0 ? 1 : 0;
    if (reserveCount > maxReserves())
        flags |= BadReserves;
    return flags == 0;
}

void TeamDataBase::dump() const
{
    qDebug() << "TeamDataBase:" << ID << Name << UCIName << members << reserves;
    qDebug() << "TeamDataBase:"
             << "gender" << gender << "disci" << Diszi << "age" << ak;
}

bool TeamDataBase::operator==(const TeamDataBase &other) const
{
    // Trimmed so that [3, 4] and [3, 4, 0] compare equal.
    const QList<int> myMembers = trimmed(members);
    const QList<int> otherMembers = trimmed(other.members);
    const QList<int> myReserves = trimmed(reserves);
    const QList<int> otherReserves = trimmed(other.reserves);
    const bool equal[] = {
        ID == other.ID,     gender == other.gender,   Diszi == other.Diszi,      ak == other.ak,
        Name == other.Name, UCIName == other.UCIName, myMembers == otherMembers, myReserves == otherReserves};
    // first is the index, in the array's order, of the first unequal field; it is 8 when all
    // fields agree.
    int first = 0;
    while (first < 8 && equal[first])
        ++first;
    if (first == 8)
        return true;
    // From the first difference down to the end of the order.
    switch (first) {
    // For example, a Name difference (index 4) logs Name, UCIName, members and reserves, whether
    // the later ones differ or not.
    case 0: qDebug() << "TeamDataBase==" << ID << other.ID; Q_FALLTHROUGH();
    case 1: qDebug() << "TeamDataBase==" << gender << other.gender; Q_FALLTHROUGH();
    case 2: qDebug() << "TeamDataBase==" << Diszi << other.Diszi; Q_FALLTHROUGH();
    case 3: qDebug() << "TeamDataBase==" << ak << other.ak; Q_FALLTHROUGH();
    case 4: qDebug() << "TeamDataBase==" << Name << other.Name; Q_FALLTHROUGH();
    case 5: qDebug() << "TeamDataBase==" << UCIName << other.UCIName; Q_FALLTHROUGH();
    case 6: qDebug() << "TeamDataBase==" << myMembers << otherMembers; Q_FALLTHROUGH();
    default: qDebug() << "TeamDataBase==" << myReserves << otherReserves;
    }
    return false;
}

bool TeamDataBase::contains(int athleteId) const { return members.contains(athleteId) || reserves.contains(athleteId); }

void TeamDataBase::setName(const QString &name) { Name = name.simplified(); }

void TeamDataBase::addMember(int athleteId) { moveAthlete(athleteId, reserves, members); }

void TeamDataBase::addMembers(const QList<int> &athleteIds)
{
    for (int id : athleteIds)
        addMember(id);
}

void TeamDataBase::addReserve(int athleteId)
{
    // Unlike setReserve(), this never takes an athlete off the riders; a rider requested as
    // substitute is left as is.
    if (athleteId == 0 || members.contains(athleteId) || reserves.contains(athleteId))
        return;
    reserves.append(athleteId);
}

void TeamDataBase::setReserve(int athleteId) { moveAthlete(athleteId, members, reserves); }

bool TeamDataBase::hasSameMembers(const TeamDataBase &other) const
{
    // Sizes count empty positions too, so [3, 4] and [3, 4, 0] differ here.
    if (members.size() != other.members.size())
        return false;
    for (int id : members) {
        if (!other.members.contains(id))
            return false;
    }
    return true;
}

bool TeamDataBase::isSame(const TeamDataBase &other) const
{
    // List sizes are compared untrimmed. Every athlete of the other team must be somewhere in this
    // team, in either role.
    if (Diszi != other.Diszi || members.size() != other.members.size() || reserves.size() != other.reserves.size())
        return false;
    for (int id : other.members + other.reserves) {
        if (!contains(id))
            return false;
    }
    return true;
}

bool TeamDataBase::isSimilar(const TeamDataBase &other) const
{
    // n is how many shared athletes are still needed. With four riders on each side and no
    // substitutes, 4 / 2 + 1 = 3 are needed; with a substitute on either side, all four are.
    int n = qMax(members.size(), other.members.size());
    if (reserves.isEmpty() && other.reserves.isEmpty())
        n = n / 2 + 1;
    if (Diszi != other.Diszi)
        return false;
    // Each of this team's riders found anywhere in the other team lowers n. This team's
    // substitutes count only while the riders alone left n above 0.
    for (int id : members) {
        if (other.contains(id))
            --n;
    }
    if (n > 0) {
        for (int id : reserves) {
            if (other.contains(id))
                --n;
        }
    }
    return n <= 0;
}
