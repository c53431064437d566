/*
 * Keeps named settings as key and value texts in a LumoProps table of the database given to setDB,
 * which creates the table when it is missing. Readers go through getString, on which getInt,
 * getBool and getImage build; writers go through setString, which first looks the key up to choose
 * DELETE, UPDATE or INSERT and then runs that one statement in its own named transaction. The
 * static accessors reach one shared object through instance(), so their values come from a file
 * only after setDB was called on it; before that, readers give their defaults and writers fail.
 * Pictures are kept as Base64 PNG text.
 */
#include "LumoProps.h"
#include "LumoDB.h"
#include "LumoTools.h"

#include <QBuffer>
#include <QByteArray>
#include <QtDebug>

namespace {
const char *const tableName = "LumoProps";

// The object constructed last; a destructor clears it only when it is still that object.
LumoProps *theInstance = nullptr;
// Read by the name formatting of persons without a query.
int nameFormatValue = 0;

QString keyText(const char *key) { return QString::fromUtf8(key); }

// For example prefix "P" and 3 give "P3", one key per discipline or logo number.
QByteArray numberedKey(const char *prefix, int n) { return QByteArray(prefix) + QByteArray::number(n); }

// Only for the debug log: the statement followed by its values in brackets, as in "... [k, v]".
QString boundText(const QString &sql, const QVariantList &binds)
{
    QStringList values;
    for (const QVariant &v : binds)
        values << v.toString();
    return sql + QStringLiteral(" [") + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

LumoProps::LumoProps(QObject *parent) : QObject(parent) { theInstance = this; }

LumoProps::~LumoProps()
{
    if (theInstance == this)
        theInstance = nullptr;
}

LumoProps *LumoProps::instance()
{
    // Made without a parent on first use; the constructor registers it, and it is never deleted
    // here.
    if (!theInstance)
        new LumoProps(); // lives until the process ends
    return theInstance;
}

void LumoProps::setDB(LumoDB *database)
{
    m_db = database;
    // The result of createTable is dropped; with a null database nothing is created and readers
    // give their defaults.
    createTable();
}

bool LumoProps::createTable()
{
    if (!m_db)
        return false;
    if (m_db->hasTable(QString::fromLatin1(tableName)))
        return true;
    return m_db->exec(
        QStringLiteral("CREATE TABLE %1 ( key VARCHAR(64), value VARCHAR(1024));").arg(QString::fromLatin1(tableName)));
}

QString LumoProps::getString(const char *key, const char *def, bool *found)
{
    if (found)
        *found = false;
    LumoDBResult result;
    // The key is bound, so any text can be a key; when a key has two rows, the first returned row
    // wins.
    if (m_db && key &&
        m_db->query(QStringLiteral("SELECT value FROM %1 WHERE key = ?;").arg(QString::fromLatin1(tableName)),
                    {keyText(key)}, result) &&
        !result.rows.isEmpty() && !result.rows.first().isEmpty()) {
        // Set for any matching row, even one whose value is NULL and so reads as empty text.
        if (found)
            *found = true;
        return result.rows.first().first();
    }
    QString fallback;
    return fromCString(fallback, def);
}

int LumoProps::getInt(const char *key, int def, bool *found)
{
    bool here = false;
    const QString text = getString(key, nullptr, &here);
    if (found)
        *found = here;
    // A present but empty value yields def while found still reports true.
    if (here && !text.isEmpty())
        return textToInt(text);
    return def;
}

// Only a stored 1 reads as true: 2 or -1 give false, whatever def is.
bool LumoProps::getBool(const char *key, bool def, bool *found) { return getInt(key, def ? 1 : 0, found) == 1; }

bool LumoProps::write(const QString &sql, const QVariantList &binds)
{
    // Each call takes the next name, props_0, props_1 and so on, so no two writes of this object
    // share one.
    const QString name = QStringLiteral("props_%1").arg(m_transactionCounter++);
    qDebug().noquote() << boundText(QStringLiteral("BEGIN TRANSACTION %1;").arg(name) + sql, binds);
    // m_db is dereferenced without a check, so callers must have checked it first.
    const bool ok = m_db->execTransaction(name, sql, binds);
    qDebug().noquote()
        << (ok ? QStringLiteral("COMMIT TRANSACTION %1;") : QStringLiteral("ROLLBACK TRANSACTION %1;")).arg(name);
    return ok;
}

bool LumoProps::setString(const char *key, const char *value)
{
    if (!m_db || !key)
        return false;
    bool present = false;
    // The lookup chooses the statement: a null value deletes the key, otherwise an existing key is
    // updated and a new one inserted.
    getString(key, nullptr, &present);
    const QString table = QString::fromLatin1(tableName);
    if (!value) {
        // Deleting an absent key counts as success without any write.
        if (!present)
            return true;
        return write(QStringLiteral("DELETE FROM %1 WHERE key = ?;").arg(table), {keyText(key)});
    }
    QString text;
    fromCString(text, value);
    if (present)
        return write(QStringLiteral("UPDATE %1 SET value = ? WHERE key = ? ;").arg(table), {text, keyText(key)});
    return write(QStringLiteral("INSERT INTO %1 VALUES ( ?, ? );").arg(table), {keyText(key), text});
}

bool LumoProps::setString(const char *key, const QString &value)
{
    QByteArray bytes = value.toUtf8();
    // Keeps at most 1023 bytes. Example: a two-byte character at bytes 1022 and 1023 makes
    // bytes.at(1023) a continuation byte, n drops to 1022, and the whole character is cut.
    if (bytes.size() > 1023) {
        // Cut before the character that would be split, so the stored text
        // stays valid UTF-8.
        int n = 1023;
        while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    return setString(key, bytes.constData());
}

// Stored as decimal text and parsed back by getInt.
bool LumoProps::setInt(const char *key, int value) { return setString(key, QByteArray::number(value).constData()); }

QImage LumoProps::getImage(const char *key, bool *found)
{
    const QString text = getString(key, nullptr, found);
    // An empty stored text gives a null image, while found may still be true.
    if (text.isEmpty())
        return QImage();
    return QImage::fromData(QByteArray::fromBase64(text.toLatin1()));
}

bool LumoProps::setImage(const char *key, const QImage &image)
{
    if (!m_db || !key)
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG"); // a null image stores an empty text
    const QString base64 = QString::fromLatin1(png.toBase64());

    bool present = false;
    // Only the presence matters here; the stored picture is decoded just to learn it.
    getImage(key, &present);
    const QString table = QString::fromLatin1(tableName);
    // Shares the counter with write(), so these names stay distinct from its own.
    const QString name = QStringLiteral("props_%1").arg(m_transactionCounter++);
    // The picture text is large and of no use in the log.
    if (present)
        return m_db->execTransaction(name, QStringLiteral("UPDATE %1 SET value = ? WHERE key = ? ;").arg(table),
                                     {base64, keyText(key)});
    return m_db->execTransaction(name, QStringLiteral("INSERT INTO %1 VALUES ( ?, ? );").arg(table),
                                 {keyText(key), base64});
}

bool LumoProps::getNameFormat()
{
    // The cached value stands in for a missing row, so a choice made while
    // no database takes it is not undone by the next reader.
    nameFormatValue = instance()->getInt(LumoPropKeys::NameFormat, nameFormatValue) == 1 ? 1 : 0;
    return nameFormatValue == 1;
}

bool LumoProps::setNameFormat(int format)
{
    // The cache changes even when the write fails, so nameFormat() reports the new value at once.
    nameFormatValue = format;
    return instance()->setInt(LumoPropKeys::NameFormat, format);
}

// No query: the value last read or set, 0 before either.
int LumoProps::nameFormat() { return nameFormatValue; }

char LumoProps::getDezimalSeparator()
{
    // Every points text asks for the separator; without a database the
    // answer is the default, and no text needs to be built for it.
    LumoProps *props = instance();
    if (!props->m_db)
        return ',';
    // Only the first character of the stored text is used.
    const QString text = props->getString(LumoPropKeys::DezimalSeparation, ",");
    // An empty text, or a character outside Latin-1, would put a NUL into
    // every points text.
    const char c = text.isEmpty() ? '\0' : text.at(0).toLatin1();
    return c ? c : ',';
}

bool LumoProps::setDezimalSeparator(char c)
{
    const char text[2] = {c, '\0'};
    return instance()->setString(LumoPropKeys::DezimalSeparation, text);
}

bool LumoProps::getStartgemeinschaft(int diszi)
{
    // Without a row, disciplines above 1 default to on: diszi 2 gives true, diszi 1 false. Any
    // positive stored value counts as on.
    return instance()->getInt(numberedKey(LumoPropKeys::StartgemeinschaftPrefix, diszi).constData(),
                              diszi > 1 ? 1 : 0) > 0;
}

bool LumoProps::setStartgemeinschaft(int diszi, bool on)
{
    return instance()->setInt(numberedKey(LumoPropKeys::StartgemeinschaftPrefix, diszi).constData(), on ? 1 : 0);
}

int LumoProps::getDefaultClub() { return instance()->getInt(LumoPropKeys::DefaultClub, 0); }

bool LumoProps::setDefaultClub(int id) { return instance()->setInt(LumoPropKeys::DefaultClub, id); }

bool LumoProps::getHeaderLayout() { return instance()->getInt(LumoPropKeys::HeaderLayout, 0) == 1; }

bool LumoProps::setHeaderLayout(int on) { return instance()->setInt(LumoPropKeys::HeaderLayout, on); }

int LumoProps::getHeaderContent() { return instance()->getInt(LumoPropKeys::HeaderContent, 7); }

bool LumoProps::setHeaderContent(int content) { return instance()->setInt(LumoPropKeys::HeaderContent, content); }

// Any non-zero value is on, unlike getHeaderLayout, which needs exactly 1.
bool LumoProps::getBannerLayout() { return instance()->getInt(LumoPropKeys::BannerLayout, 1) != 0; }

bool LumoProps::setBannerLayout(int on) { return instance()->setInt(LumoPropKeys::BannerLayout, on); }

int LumoProps::getHeaderMaxHeight() { return instance()->getInt(LumoPropKeys::HeaderMaxHeight, 64); }

bool LumoProps::setHeaderMaxHeight(int height) { return instance()->setInt(LumoPropKeys::HeaderMaxHeight, height); }

QImage LumoProps::getHeaderLogo(int n)
{
    const QByteArray key = numberedKey(LumoPropKeys::HeaderLogoPrefix, n);
    bool found = false;
    QImage logo = instance()->getImage(key.constData(), &found);
    // A stored empty text also counts as found and returns a null image, so the default files
    // below are not loaded again.
    if (found)
        return logo;
    qDebug("logo %s not present", key.constData());
    // Paths are relative to the working directory; any other n keeps a null image.
    if (n == 0)
        logo.load(QStringLiteral("logo_left.png"));
    else if (n == 1)
        logo.load(QStringLiteral("logo_right.png"));
    // Stores the default so the next call finds it; a failed load stores an empty text.
    setHeaderLogo(n, logo);
    return logo;
}

bool LumoProps::setHeaderLogo(int n, const QImage &image)
{
    return instance()->setImage(numberedKey(LumoPropKeys::HeaderLogoPrefix, n).constData(), image);
}
