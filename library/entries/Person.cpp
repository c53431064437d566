/*
 * Implements the person record: validity checks against a year taken once from a replaceable
 * clock, search keys derived from the names and cached in mutable members, duplicate detection,
 * merging and the text setters. deriveKeys() fills the keys only on the first comparison that
 * needs them. clear(), the name setters and merge() reset a key to null whenever its name changes,
 * so a null cache means "not derived yet". isSame() feeds isSimilar(), which gates merge(). The
 * clock and the cached year live in file statics, so every record of the process shares them.
 */
#include "Person.h"

#include "AddressRow.h"
#include "LanguageManager.h"
#include "LumoClock.h"
#include "LumoProps.h"
#include "LumoTools.h"

#include <QLocale>
#include <QRegExp>

namespace {

// Null means the system clock; it is read through Person::clock() and replaced by setClock().
const LumoClock *personClock = nullptr;
int validityYear = 0; // the year isValid() measures ages against; 0 = not taken yet

// Takes the year on the first call and keeps it, so later validations use that same year until
// setClock() resets it.
int currentYear()
{
    if (validityYear == 0)
        validityYear = Person::clock()->today().year();
    return validityYear;
}

// Turns a name into its search key by passing it through sqlSafe() and then removing every blank,
// full stop and hyphen, so a hyphenated double name and the same name with a blank give one key.
QString nameKey(const QString &name)
{
    static const QRegExp separators(QStringLiteral("[ .-]"));
    QString key = sqlSafe(name).remove(separators);
    // A null key means "not derived yet"; a derived empty key is held.
    if (key.isNull())
        key = QLatin1String("");
    return key;
}

bool keysEqual(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// An empty key is contained in every key.
bool keyContains(const QString &key, const QString &part) { return key.contains(part, Qt::CaseInsensitive); }

// Year 0 for a missing birthday, so two records without a birthday count as the same year, while
// one with and one without differ.
int birthYear(const QDate &d) { return d.isValid() ? d.year() : 0; }

} // namespace

Person::Person() = default;

const LumoClock *Person::clock() { return LumoClock::orSystem(personClock); }

void Person::setClock(const LumoClock *clock)
{
    personClock = clock;
    // The cached year came from the old clock; currentYear() takes it again on the next isValid().
    validityYear = 0;
}

bool Person::personIsValid()
{
    // Builds every bit in a local and stores it at the end, so no flag from an earlier call
    // survives.
    quint16 f = (gender == 1 || gender == 2) ? 0 : BadGender;
    if (Vorname.size() < 2 || Nachname.size() < 2)
        f |= BadName;
    if (!birthday.isValid()) {
        f |= BadBirthday;
    } else {
        // Only years count: with 2024 as the current year, a birthday in 2021 gives 3 and passes,
        // while one in 2022 gives 2 and sets BadBirthday.
        const int d = currentYear() - birthday.year();
        if (d > 100 || d < 3)
            f |= BadBirthday;
    }
    if (Nation.size() != 3)
        f |= BadNation;
    flags = f;
    return flags == 0;
}

bool Person::isValid() { return personIsValid(); }

void Person::clear()
{
    Vorname.clear();
    Nachname.clear();
    PLZ.clear();
    Ort.clear();
    Str.clear();
    Tel.clear();
    Fax.clear();
    Email.clear();
    Nation.clear();
    Language.clear();
    POC.clear();
    EmergencyPhone.clear();
    birthday = QDate();
    gender = 0;
    // The names are empty now, so the old keys must go; the next comparison derives them again, as
    // empty keys.
    dropKeys();
}

void Person::deriveKeys() const
{
    // The caches are mutable so const comparisons can fill them. Only a null cache is derived,
    // which is why nameKey() never returns null.
    if (m_vornameKeyCache.isNull())
        m_vornameKeyCache = nameKey(Vorname);
    if (m_nachnameKeyCache.isNull())
        m_nachnameKeyCache = nameKey(Nachname);
}

const QString &Person::vornameKey() const
{
    deriveKeys();
    return m_vornameKeyCache;
}

const QString &Person::nachnameKey() const
{
    deriveKeys();
    return m_nachnameKeyCache;
}

void Person::dropKeys()
{
    m_vornameKeyCache = QString();
    m_nachnameKeyCache = QString();
}

bool Person::isSame(const Person &other) const
{
    // The birth year is checked first. Names are compared only through their keys, so "Hans Peter"
    // and "hans-peter" match.
    if (birthYear(birthday) != birthYear(other.birthday))
        return false;
    return keysEqual(vornameKey(), other.vornameKey()) && keysEqual(nachnameKey(), other.nachnameKey());
}

bool Person::isSimilar(const Person &other) const
{
    // Unlike isSame(), a missing birthday on either side does not rule out a match.
    if (birthday.isValid() && other.birthday.isValid() && birthday.year() != other.birthday.year())
        return false;
    if (isSame(other))
        return true;
    const QString &t1 = vornameKey();
    const QString &t2 = nachnameKey();
    const QString &o1 = other.vornameKey();
    const QString &o2 = other.nachnameKey();
    // Example: "Hans" and "Hans-Peter" with the surname "Meier" on both sides match, because the
    // key "HansPeter" contains "Hans".
    if ((keyContains(t1, o1) || keyContains(o1, t1)) && (keyContains(t2, o2) || keyContains(o2, t2)))
        return true;
    // First name and surname swapped.
    if ((keyContains(t2, o1) || keyContains(o2, t1)) && (keyContains(t1, o2) || keyContains(o1, t2)))
        return true;
    // The last resort, run on the display names in the process-wide format, catches misspellings
    // that break the containment tests.
    return ::isSimilar(name(), other.name(), 3, Qt::CaseInsensitive, nullptr, 75.0);
}

bool Person::operator==(const Person &other) const
{
    return Vorname == other.Vorname && Nachname == other.Nachname && PLZ == other.PLZ && Ort == other.Ort &&
           Str == other.Str && Tel == other.Tel && Fax == other.Fax && Email == other.Email && Nation == other.Nation &&
           birthday == other.birthday && gender == other.gender && Language == other.Language && POC == other.POC &&
           EmergencyPhone == other.EmergencyPhone;
}

bool Person::operator!=(const Person &other) const { return !(*this == other); }

bool Person::merge(const Person &other, bool force, QString *report)
{
    // A record that is not similar is left untouched, and false is returned.
    if (!isSimilar(other))
        return false;
    bool changed = false;

    if (addressrow::mergeText(Vorname, other.Vorname, force, report, baseText(56))) {
        // A changed name makes its cached key stale; resetting it to null lets the next comparison
        // derive it again.
        m_vornameKeyCache = QString();
        changed = true;
    }
    if (addressrow::mergeText(Nachname, other.Nachname, force, report, baseText(55))) {
        m_nachnameKeyCache = QString();
        changed = true;
    }
    changed |= addressrow::mergeText(PLZ, other.PLZ, force, report, baseText(49));
    changed |= addressrow::mergeText(Ort, other.Ort, force, report, baseText(50));
    changed |= addressrow::mergeText(Str, other.Str, force, report, baseText(48));
    changed |= addressrow::mergeText(Tel, other.Tel, force, report, baseText(51));
    changed |= addressrow::mergeText(Fax, other.Fax, force, report, baseText(52));
    changed |= addressrow::mergeText(Email, other.Email, force, report, baseText(53));
    changed |= addressrow::mergeText(Nation, other.Nation, force, report, baseText(63));

    if (other.birthday.isValid() && birthday != other.birthday) {
        // January 1 stands for a birth year without day: the exact date of
        // the same year completes it.
        const bool bareYear = birthday.isValid() && birthday.month() == 1 && birthday.day() == 1 &&
                              birthday.year() == other.birthday.year();
        // Example: a stored 1990-01-01 is replaced by 1990-05-17. A stored 1990-03-02 stays
        // without force, and the pair of dates goes into report.
        if (!birthday.isValid() || bareYear || force) {
            birthday = other.birthday;
            changed = true;
        } else {
            const QLocale system = QLocale::system();
            addressrow::appendConflict(report, baseText(57), system.toString(birthday, QLocale::ShortFormat),
                                       system.toString(other.birthday, QLocale::ShortFormat));
        }
    }

    if (gender != other.gender) {
        // A recorded gender is overwritten only with force; otherwise the difference is reported.
        if (gender == 0 || force) {
            gender = other.gender;
            changed = true;
        } else {
            addressrow::appendConflict(report, QStringLiteral("Geschlecht"), baseText(gender == 1 ? 58 : 59),
                                       baseText(other.gender == 1 ? 58 : 59));
        }
    }

    changed |= addressrow::mergeText(Language, other.Language, force, report, QStringLiteral("Sprache:"));
    changed |= addressrow::mergeText(POC, other.POC, force, report, QStringLiteral("Notfall:"));
    changed |=
        addressrow::mergeText(EmergencyPhone, other.EmergencyPhone, force, report, QStringLiteral("Notfall Tel,:"));
    return changed;
}

QString Person::name() const { return name(LumoProps::nameFormat()); }

QString Person::name(int format) const
{
    if (Vorname.isEmpty() && Nachname.isEmpty())
        return QString();
    if (format == 0)
        return Vorname + QLatin1Char(' ') + Nachname;
    return Nachname + QStringLiteral(", ") + Vorname;
}

bool Person::setVorname(const QString &text)
{
    // Dropping the key here keeps isSame() and isSimilar() in step with the new name.
    Vorname = text.simplified();
    m_vornameKeyCache = QString();
    return Vorname.size() > 2;
}

bool Person::setNachname(const QString &text)
{
    Nachname = text.simplified();
    m_nachnameKeyCache = QString();
    return Nachname.size() > 2;
}

bool Person::setName(const QString &fullName)
{
    const QString text = fullName.simplified();
    const int comma = text.indexOf(QLatin1Char(','));
    bool first, last;
    // Without a comma, the first word is the first name and the rest is the surname: "Anna Maria
    // Schmidt" gives Vorname "Anna" and Nachname "Maria Schmidt". A single word leaves the surname
    // empty.
    if (comma < 0) {
        const int blank = text.indexOf(QLatin1Char(' '));
        first = setVorname(blank < 0 ? text : text.left(blank));
        last = setNachname(blank < 0 ? QString() : text.mid(blank + 1));
    } else {
        last = setNachname(text.left(comma));
        // The blank after the comma is removed by setVorname()'s simplification, so "Schmidt,
        // Anna" stores "Anna".
        first = setVorname(text.mid(comma + 1));
    }
    // Both setters run before their results are combined, so a short first name still stores the
    // surname.
    return first && last;
}

void Person::setPLZ(const QString &text) { PLZ = text.simplified(); }
void Person::setOrt(const QString &text) { Ort = text.simplified(); }
void Person::setStr(const QString &text) { Str = text.simplified(); }
void Person::setTel(const QString &text) { Tel = text.simplified(); }
void Person::setFax(const QString &text) { Fax = text.simplified(); }
void Person::setEmail(const QString &text) { Email = text.simplified(); }
void Person::setNation(const QString &text) { Nation = text.simplified(); }
void Person::setLanguage(const QString &text) { Language = text.simplified(); }
void Person::setPOC(const QString &text) { POC = text.simplified(); }
void Person::setEmergencyPhone(const QString &text) { EmergencyPhone = text.simplified(); }

QString Person::birthdayText(bool full) const
{
    if (!birthday.isValid())
        return QString();
    return birthday.toString(full ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("yyyy"));
}

void Person::setBirthday(const QString &text)
{
    char buffer[64];
    // parseDate() takes a C string, so the text goes through a 64-byte stack buffer first.
    birthday = parseDate(toCString(buffer, text, sizeof buffer));
}

int Person::age(const QDate &date) const
{
    if (!birthday.isValid())
        return -1;
    const QDate at = date.isValid() ? date : Person::clock()->today();
    // Example: born 2000-12-31 and measured at 2024-01-01, this gives 24, though the person is 23
    // by the calendar.
    return at.year() - birthday.year();
}
