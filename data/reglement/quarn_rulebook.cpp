// Build-time generator of the sample language directories:
//
//   quarn_rulebook db <out.ldb> <version text> <script.sql>...
//       a new rule book (file type 640925) with the Descriptor stamped with
//       the version text (the issue date), then the scripts run in order
//   quarn_rulebook flag <out.png> <DE|GB>
//       the flag of a language directory, drawn here
//   quarn_rulebook text <out> <line>
//       a one-line UTF-8 text file (lang.txt)
//
// Every output is written to a temporary name and renamed into place, so an
// interrupted build never leaves a half-written file that looks up to date.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace {

const int ruleBookMagic = 640925;

int fail(const QString &what)
{
    std::fprintf(stderr, "quarn_rulebook: %s\n", qPrintable(what));
    return 1;
}

bool execScript(sqlite3 *db, const QByteArray &sql, QString *error)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

int makeRuleBook(const QString &out, const QString &version, const QStringList &scripts)
{
    const QString tmp = out + QStringLiteral(".tmp");
    QFile::remove(tmp);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(tmp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return fail(tmp + QStringLiteral(": ") + msg);
    }

    QString error;
    bool ok = execScript(db,
                         "CREATE TABLE Descriptor (  magic INTEGER, version VARCHAR(128),  rdPasswd VARCHAR(16), "
                         "wrPasswd VARCHAR(16) ); ",
                         &error);
    if (ok) {
        sqlite3_stmt *st = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO Descriptor VALUES (?, ?, '', '');", -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            const QByteArray v = version.toUtf8();
            sqlite3_bind_int(st, 1, ruleBookMagic);
            sqlite3_bind_text(st, 2, v.constData(), v.size(), SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        if (!ok)
            error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    for (const QString &script : scripts) {
        if (!ok)
            break;
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly)) {
            error = script + QStringLiteral(": ") + f.errorString();
            ok = false;
            break;
        }
        if (!execScript(db, f.readAll(), &error)) {
            error = script + QStringLiteral(": ") + error;
            ok = false;
        }
    }
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        error = QStringLiteral("cannot close ") + tmp;
        ok = false;
    }
    if (!ok) {
        QFile::remove(tmp);
        return fail(error);
    }
    QFile::remove(out);
    if (!QFile::rename(tmp, out))
        return fail(QStringLiteral("cannot rename ") + tmp + QStringLiteral(" to ") + out);
    return 0;
}

// Flags are drawn in small construction units and scaled up, so that they
// stay sharp when shown a little larger than a text line.
const int flagScale = 2;

// Black, red and gold, 5:3.
QImage germanFlag()
{
    QImage img(50 * flagScale, 30 * flagScale, QImage::Format_RGB32);
    QPainter p(&img);
    p.scale(flagScale, flagScale);
    p.fillRect(0, 0, 50, 10, QColor(0x00, 0x00, 0x00));
    p.fillRect(0, 10, 50, 10, QColor(0xDD, 0x00, 0x00));
    p.fillRect(0, 20, 50, 10, QColor(0xFF, 0xCE, 0x00));
    return img;
}

// The Union Flag, 2:1, drawn in its 60 x 30 construction units.
QImage unionFlag()
{
    QImage img(60 * flagScale, 30 * flagScale, QImage::Format_RGB32);
    const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E), white(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(flagScale, flagScale);
    p.fillRect(QRectF(0, 0, 60, 30), blue);
    // White saltire; on it the red one, counterchanged: in every quarter the
    // red band lies on the anticlockwise side of the white one's centre line.
    p.setPen(QPen(white, 6));
    p.drawLine(QPointF(0, 0), QPointF(60, 30));
    p.drawLine(QPointF(60, 0), QPointF(0, 30));
    p.setPen(QPen(red, 2, Qt::SolidLine, Qt::FlatCap));
    const QPointF centre(30, 15);
    const QPointF arms[] = {QPointF(-60, -30), QPointF(60, -30), QPointF(60, 30), QPointF(-60, 30)};
    for (const QPointF &arm : arms) {
        const QPointF a = arm / std::hypot(arm.x(), arm.y());
        const QPointF offset(a.y(), -a.x());
        p.setClipRect(QRectF(centre, centre + arm / 2).normalized());
        p.drawLine(centre + offset, centre + arm + offset);
    }
    p.setClipping(false);
    // White cross with the red cross on it.
    p.fillRect(QRectF(25, 0, 10, 30), white);
    p.fillRect(QRectF(0, 10, 60, 10), white);
    p.fillRect(QRectF(27, 0, 6, 30), red);
    p.fillRect(QRectF(0, 12, 60, 6), red);
    return img;
}

int makeFlag(const QString &out, const QString &code)
{
    QImage img;
    if (code == QLatin1String("DE"))
        img = germanFlag();
    else if (code == QLatin1String("GB"))
        img = unionFlag();
    else
        return fail(QStringLiteral("no flag drawing for '%1' (known: DE, GB)").arg(code));
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || !img.save(&f, "PNG") || !f.commit())
        return fail(QStringLiteral("cannot write ") + out);
    return 0;
}

int makeText(const QString &out, const QString &line)
{
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write((line + QLatin1Char('\n')).toUtf8()) < 0 || !f.commit())
        return fail(QStringLiteral("cannot write ") + out);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString cmd = args.value(0);
    if (cmd == QLatin1String("db") && args.size() >= 4)
        return makeRuleBook(args.at(1), args.at(2), args.mid(3));
    if (cmd == QLatin1String("flag") && args.size() == 3)
        return makeFlag(args.at(1), args.at(2));
    if (cmd == QLatin1String("text") && args.size() == 3)
        return makeText(args.at(1), args.at(2));
    std::fprintf(stderr, "usage: quarn_rulebook db <out.ldb> <version> <script.sql>...\n"
                         "       quarn_rulebook flag <out.png> <DE|GB>\n"
                         "       quarn_rulebook text <out> <line>\n");
    return 2;
}
