#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

class LumoClock;

// One human being of the address database: name, postal and contact data,
// nation, language, emergency contact, birthday and gender. A plain value
// record without database access; Athlete adds club, ID, UCI-ID and roles.
//
// Comparisons work on search keys derived from the names (SQL-safe, without
// blanks, full stops and hyphens, compared case-insensitively). The keys are
// a cache: derived when a comparison needs them and dropped whenever a name
// changes through this class.
class Person {
public:
    // Bits of flags, set by isValid().
    enum ValidityFlag {
        BadName = 0x01,     // Vorname or Nachname shorter than 2 characters
        BadBirthday = 0x02, // no birthday, or aged outside 3..100 years
        BadGender = 0x04,   // neither 1 (m) nor 2 (w)
        BadNation = 0x08    // not a three-letter code
    };

    Person();
    Person(const Person &) = default;
    Person &operator=(const Person &) = default;
    // Not virtual: the polymorphic destructor begins with Athlete.
    ~Person() = default;

    // Recomputes flags from scratch; true when none is set. The current year
    // is taken once, at the first call (see setClock()).
    virtual bool isValid();
    // Empties the texts, the birthday and the gender and drops the keys; the
    // flags keep their value.
    virtual void clear();
    // Same birth year (a missing birthday counts as year 0) and equal keys.
    virtual bool isSame(const Person &other) const;
    // A likely match: same birth year where both are known, and the keys
    // contain one another (also with first name and surname swapped), or the
    // display names share more than 75 % of their trigrams.
    virtual bool isSimilar(const Person &other) const;
    // Every text, the birthday and the gender equal (case-sensitive); flags
    // and keys are not compared.
    virtual bool operator==(const Person &other) const;
    virtual bool operator!=(const Person &other) const;
    // Takes over what this record lacks from a similar record (everything
    // the other has, with force) and appends a German HTML line to report
    // for every conflict it leaves. True when this record changed.
    virtual bool merge(const Person &other, bool force, QString *report);

    // The display name in the process-wide name format.
    QString name() const;
    // Format 0: "Vorname Nachname"; any other: "Nachname, Vorname". Empty
    // when both names are empty; nothing else is trimmed.
    QString name(int format) const;

    // The setters store the simplified text. The two name setters return true
    // when the stored name has more than 2 characters.
    bool setVorname(const QString &text);
    bool setNachname(const QString &text);
    // "Nachname, Vorname", or "Vorname Nachnamen" (split at the first blank).
    bool setName(const QString &fullName);
    void setPLZ(const QString &text);
    void setOrt(const QString &text);
    void setStr(const QString &text);
    void setTel(const QString &text);
    void setFax(const QString &text);
    void setEmail(const QString &text);
    void setNation(const QString &text);
    void setLanguage(const QString &text);
    void setPOC(const QString &text);
    void setEmergencyPhone(const QString &text);

    // "dd.MM.yyyy" (full) or "yyyy"; empty without birthday.
    QString birthdayText(bool full) const;
    // Parses the text like every date field of the suite; an unreadable text
    // leaves no birthday.
    void setBirthday(const QString &text);
    // Years between the birth year and the year of date (months and days do
    // not count); a null date means today. -1 without birthday.
    int age(const QDate &date = QDate()) const;

    // The clock that isValid() and age() read today's date from (null: the
    // system clock). Setting it also forgets the year isValid() has taken.
    static void setClock(const LumoClock *clock);
    // That clock, never null: the ages of one team follow one clock.
    static const LumoClock *clock();

    QString Vorname;
    QString Nachname;
    QString PLZ;
    QString Ort;
    QString Str;
    QString Tel;
    QString Fax;
    QString Email;
    QString Nation; // IOC code; three letters when valid
    QString Language;
    QString POC; // emergency contact person
    QString EmergencyPhone;
    QDate birthday;    // null when not recorded; a bare year is January 1
    qint32 gender = 0; // 1 m, 2 w, 0 not recorded
    quint16 flags = 0; // result of the last isValid()

protected:
    // The validity test of this class, for the derived tests to start from.
    bool personIsValid();
    // Derives the keys that are not held yet.
    void deriveKeys() const;
    const QString &vornameKey() const;
    const QString &nachnameKey() const;
    void dropKeys();

private:
    mutable QString m_vornameKeyCache;
    mutable QString m_nachnameKeyCache;
};
