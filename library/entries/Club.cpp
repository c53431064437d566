/*
 * Keeps club logos as PNG bytes limited in size, and implements the club record: a cached search
 * key used by the comparisons, field-by-field merging with a conflict report, and the row
 * statement with its bound values. setName() and merge() invalidate the cached key, and
 * searchName() rebuilds it on demand. Every ClubLogo setter ends in store(), which takes the
 * decoded picture, scales it down when it is larger than the maximum, and re-encodes it as PNG.
 */
#include "Club.h"

#include "AddressDB.h"
#include "AddressRow.h"
#include "LumoTools.h"
#include "SimilarEntry.h"

#include <QBuffer>
#include <QRegExp>
#include <QtDebug>

namespace {

const char clubTable[] = "vereine";

// Blank to digit 9 in code order (the " -1" inside the class is a range):
// blanks, punctuation and digits do not tell clubs apart.
const QRegExp &searchNameNoise()
{
    // Built once. The class covers every character from blank to '1', plus the listed digits and
    // marks, so all ASCII punctuation before the digits is removed along with them.
    static const QRegExp noise(QStringLiteral("[ -1234567890.'\"]"), Qt::CaseSensitive, QRegExp::RegExp);
    return noise;
}

} // namespace

// --- ClubLogo -----------------------------------------------------------------

ClubLogo::ClubLogo(const QSize &maxSize) : m_maximum(maxSize) {}

QSize ClubLogo::defaultMaxSize() { return QSize(300, 300); }

// A null pixmap becomes a null image, which store() treats as an empty logo.
bool ClubLogo::setPixmap(const QPixmap &pixmap) { return store(pixmap.isNull() ? QImage() : pixmap.toImage()); }

bool ClubLogo::setData(const QByteArray &bytes) { return store(QImage::fromData(bytes)); }

// Re-encodes from the present PNG bytes. A smaller maximum shrinks the stored picture; a larger
// one does not enlarge it, since store() only scales down. Without a logo the result is false.
bool ClubLogo::setMaxSize(const QSize &size)
{
    m_maximum = size;
    const QByteArray old = m_png;
    return setData(old);
}

QImage ClubLogo::image() const { return m_png.isEmpty() ? QImage() : QImage::fromData(m_png, "PNG"); }

bool ClubLogo::store(const QImage &picture)
{
    // Null picture: the logo is emptied and the result is false.
    if (picture.isNull()) {
        m_png.clear();
        return false;
    }
    QImage fitted = picture;
    // A negative width or height turns scaling off. For example, 600 x 400 with the default 300 x
    // 300 becomes 300 x 200, keeping the aspect ratio.
    if (m_maximum.width() >= 0 && m_maximum.height() >= 0 &&
        (picture.width() > m_maximum.width() || picture.height() > m_maximum.height()))
        fitted = picture.scaled(m_maximum, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool ok = fitted.save(&buffer, "PNG");
    // A failed encode leaves no bytes rather than a partial PNG.
    m_png = ok ? bytes : QByteArray();
    return ok;
}

// --- Club ---------------------------------------------------------------------

Club::Club() { clear(); }

void Club::clear()
{
    lastError = 0;
    ID = 0;
    Name.clear();
    m_searchKey.clear();
    m_searchKeyValid = false;
    Verband.clear();
    Nation.clear();
    Nummer.clear();
    Kontakt.clear();
    // Kontakt.clear() resets its roles to 0, so the official role is set again afterwards.
    Kontakt.attributes |= Athlete::RoleClubOfficial;
    // Empty bytes decode to a null image, so the logo is emptied; its maximum size stays.
    Logo.setData(QByteArray());
}

void Club::setName(const QString &name)
{
    // simplified() trims the name and collapses inner whitespace; the cached key is then marked
    // for rebuilding.
    Name = name.simplified();
    m_searchKeyValid = false;
}

const QString &Club::searchName() const
{
    if (!m_searchKeyValid) {
        // For example, "RSV 1920 Musterstadt" loses blanks and digits and becomes "RSVMusterstadt"
        // before the SQL-safe mapping.
        m_searchKey = sqlSafe(Name.simplified().remove(searchNameNoise()));
        m_searchKeyValid = true;
    }
    return m_searchKey;
}

bool Club::operator==(const Club &other) const
{
    return ID == other.ID && Name == other.Name && Verband == other.Verband && Nation == other.Nation &&
           Nummer == other.Nummer && Kontakt == other.Kontakt && Logo.data() == other.Logo.data();
}

bool Club::isSame(const Club &other) const
{
    // The comparison ignores case, so "RSV Musterstadt" and "rsv-musterstadt" give the same key;
    // two empty keys are also the same.
    return searchName().compare(other.searchName(), Qt::CaseInsensitive) == 0;
}

bool Club::isSimilar(const Club &other) const
{
    if (isSame(other))
        return true;
    const QString &mine = searchName();
    const QString &theirs = other.searchName();
    // Containment catches shortened names. An empty key is contained in every key, so it is
    // similar to all.
    if (mine.contains(theirs, Qt::CaseInsensitive) || theirs.contains(mine, Qt::CaseInsensitive))
        return true;
    // Last comes the global string measure with n = 3, ignoring case, with threshold 75.
    return ::isSimilar(mine, theirs, 3, Qt::CaseInsensitive, nullptr, 75.0);
}

bool Club::merge(const Club &other, bool force, QString *report)
{
    if (!isSimilar(other))
        return false;
    bool changed = false;

    // References let one loop merge the four texts straight into this club's fields.
    struct Field {
        QString &mine;
        const QString &theirs;
        const char *label;
    };
    const Field fields[] = {{Name, other.Name, "Name:"},
                            {Verband, other.Verband, "Verband:"},
                            {Nation, other.Nation, "Nation:"},
                            {Nummer, other.Nummer, "Nummer:"}};
    for (const Field &f : fields)
        changed |= addressrow::mergeText(f.mine, f.theirs, force, report, QLatin1String(f.label));
    // A name taken over must not keep the old key.
    m_searchKeyValid = false;

    // An empty incoming logo never replaces one. An empty own logo takes the other's, force
    // replaces any different one, and otherwise the change is reported.
    if (!other.Logo.data().isEmpty() && other.Logo.data() != Logo.data()) {
        if (Logo.data().isEmpty() || force) {
            Logo = other.Logo;
            changed = true;
        } else if (report) {
            *report += QStringLiteral("<b>Logo</b> ist geändert<br>\n");
        }
    }

    // The contact's conflicts are collected separately, so they get their "Kontakt:" heading only
    // when there are any.
    QString contactReport;
    if (Kontakt.merge(other.Kontakt, force, &contactReport))
        changed = true;

    if (report) {
        if (!contactReport.isEmpty())
            *report += QStringLiteral("<p>Kontakt:<br>") + contactReport;
        // The report holds addresses and phone numbers: only IDs go to the
        // log.
        qDebug() << "Club.merge" << ID << "<-" << other.ID << (changed ? "changed" : "unchanged");
    }
    return changed;
}

QString Club::sql()
{
    // ID, Name, Verband, Nummer, Fachwart, PLZ, Ort, Str, Tel, Email, Fax,
    // Nation, Logo: the column order of the table.
    sqlText = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );")
                  .arg(QLatin1String(clubTable));
    return sqlText;
}

// Thirteen values in the column order of sql(). An ID below 1 is bound as NULL, and the logo is
// packed with packBlob().
QVariantList Club::bindValues() const
{
    // The texts keep the SQL-safe mapping the suite's files are written
    // with; the logo's Base64 text needs none.
    return {ID < 1 ? QVariant() : QVariant(ID),
            sqlSafe(Name),
            sqlSafe(Verband),
            sqlSafe(Nummer),
            sqlSafe(Kontakt.name()),
            sqlSafe(Kontakt.PLZ),
            sqlSafe(Kontakt.Ort),
            sqlSafe(Kontakt.Str),
            sqlSafe(Kontakt.Tel),
            sqlSafe(Kontakt.Email),
            sqlSafe(Kontakt.Fax),
            sqlSafe(Nation),
            packBlob(Logo.data())};
}

int Club::insert(AddressDB *db) { return insertAddressRow(db, *this); }

bool Club::update(AddressDB *db) { return updateAddressRow(db, *this); }

// The same shared search as for persons, with the label "Verein" and the club name for each
// candidate.
Club *LumoDBList<Club>::findSimilar(const Club &club, bool ask)
{
    return findSimilarIn(*this, club, ask, QStringLiteral("Verein"), [](const Club &c) { return c.Name; });
}
