#include "ACTeamData.h"

#include "FixedText.h"
#include "LumoTools.h"
#include "ReglementDB.h"
#include "Starter_t.h"

#include <QtDebug>

#include <limits>

ACTeamData::ACTeamData() { clear(); }

// The members of ACTeamData start out as after clear().
ACTeamData::ACTeamData(const TeamDataBase &team) : TeamDataBase(team) {}

ACTeamData::~ACTeamData() = default;

void ACTeamData::clear()
{
    TeamDataBase::clear();
    BestDatum = QDate();
    BestOrt.clear();
    Email.clear();
    Best = 0;
}

int ACTeamData::minMembers() const { return sportlerProDiszi(Diszi); }

int ACTeamData::maxMembers() const { return minMembers(); }

int ACTeamData::maxReserves() const
{
    const int n = maxMembers();
    return n >= 3 ? n / 2 - 1 : 0;
}

void ACTeamData::dump() const
{
    TeamDataBase::dump();
    qDebug() << "ACTeamData: PbBest" << BestDatum << BestOrt << Best;
    qDebug() << "ACTeamData: Email:" << Email;
}

bool ACTeamData::operator==(const ACTeamData &other) const
{
    return TeamDataBase::operator==(other) && Best == other.Best && BestDatum == other.BestDatum &&
           BestOrt == other.BestOrt && Email == other.Email;
}

bool ACTeamData::setBest(int hundredths)
{
    if (hundredths < 0 || hundredths > std::numeric_limits<quint16>::max())
        return false;
    Best = quint16(hundredths);
    return true;
}

void ACTeamData::toStarter_t(Starter_t &record) const
{
    for (int i = 0; i < 6; ++i)
        record.s[i] = i < members.size() ? members.at(i) : 0;
    record.Diszi = Diszi;
    putFixedText(record.WbName, Name);
    const qint64 best = dateToTime(BestDatum);
    if (best > std::numeric_limits<qint32>::max() || best < std::numeric_limits<qint32>::min()) {
        // The record's date field has 32 bits; a wrapped value would be a
        // date a century away.
        qWarning() << "ACTeamData::toStarter_t: best date" << BestDatum << "does not fit the record, left out";
        record.PbDatum = 0;
    } else {
        record.PbDatum = qint32(best);
    }
    putFixedText(record.PbOrt, BestOrt);
    record.gender = gender;
    record.AK = ak;
    record.Bestleistung = Best;
}

void ACTeamData::fromStarter_t(const Starter_t &record)
{
    clear();
    for (int id : record.s)
        addMember(id);
    Diszi = record.Diszi;
    setName(fixedText(record.WbName));
    BestDatum = timeToDate(record.PbDatum);
    BestOrt = fixedText(record.PbOrt);
    gender = record.gender;
    ak = record.AK;
    Best = record.Bestleistung;
}
