#include "HttpSarnetReader.h"

#include "HttpEngine.h"
#include "LumoClock.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSettings>
#include <QUrlQuery>

const char HttpSarnetReader::QueryUrlKey[] = "CalendarQueryURL";
const char HttpSarnetReader::DefaultQueryUrl[] = "https://kalender.fenko-quarn.org/calendarquery.php";
const char HttpSarnetReader::PartnerSite[] = "www.fenko-quarn.de";

HttpSarnetReader::HttpSarnetReader(QObject *parent, const LumoClock *clock)
    : HttpCompetitionReader(parent), m_clock(clock)
{
    m_picture.load(QStringLiteral("DE/flag.png"));
}

QUrl HttpSarnetReader::queryUrl()
{
    const QString text = QSettings().value(QLatin1String(QueryUrlKey)).toString().trimmed();
    return QUrl(text.isEmpty() ? QString::fromLatin1(DefaultQueryUrl) : text);
}

QString HttpSarnetReader::name() const { return queryUrl().host(); }

void HttpSarnetReader::query(const QDate &from, const QDate &until)
{
    m_from = from;
    m_until = until;
    if (!m_from.isValid())
        m_from = m_until.isValid() ? m_until.addDays(-2) : LumoClock::orSystem(m_clock)->today().addDays(-1);
    if (!m_until.isValid())
        m_until = m_from.addDays(2);
    m_readError = false;
    ++m_query;
    // Each search replaces the dialog's page: an earlier query's answer,
    // late or not yet sent, would land beside this one's.
    HttpEngine::instance()->withdraw(this);

    QUrl url = queryUrl();
    QUrlQuery q(url);
    q.addQueryItem(QStringLiteral("FROM"), m_from.toString(QStringLiteral("yyyy-MM-dd")));
    q.addQueryItem(QStringLiteral("UNTIL"), m_until.toString(QStringLiteral("yyyy-MM-dd")));
    url.setQuery(q);
    HttpEngine::instance()->get(url, this, SLOT(dataFromHttp(QNetworkReply *)));
}

void HttpSarnetReader::dataFromHttp(QNetworkReply *reply)
{
    const quint64 query = m_query;
    const bool failed = reply->error() != QNetworkReply::NoError;
    if (failed)
        m_readError = true;
    // Without a word an empty dialog would read as "no competitions". A
    // reply that failed is told as failed, whatever its body holds.
    auto tellFailure = [this, reply, failed] {
        // The engine's own texts are markup that escapes what it quotes; a
        // network error may quote the server.
        const QString cause = !failed                               ? tr("Die Antwort ist kein Kalender.")
                              : qobject_cast<InvalidReply *>(reply) ? reply->errorString()
                                                                    : reply->errorString().toHtmlEscaped();
        qDebug() << "calendar query failed:" << cause;
        emit queryFailed(
            tr("Der Kalender von <b>%1</b> konnte nicht abgefragt werden:<br>%2").arg(name().toHtmlEscaped(), cause));
    };
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "error parsing data" << error.errorString();
        tellFailure();
        return;
    }
    if (!doc.isArray()) {
        qDebug("JSON data ok, but not an array --> wrong format");
        tellFailure();
        return;
    }
    const QJsonArray array = doc.array();
    qDebug("isArray: %d count %d", int(doc.isArray()), int(array.size()));

    // Groups in the order their nations first appear; entries in array order.
    QList<QList<HttpCompetition>> groups;
    QStringList nations;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        const QJsonValue date = object.value(QLatin1String("date"));
        if (date.isUndefined() || date.isNull())
            continue;
        HttpCompetition c;
        c.date = QDate::fromString(date.toString(), QStringLiteral("yyyy-MM-dd"));
        c.name = object.value(QLatin1String("name")).toString();
        c.place = object.value(QLatin1String("place")).toString();
        c.nation = object.value(QLatin1String("nation")).toString();
        c.url = object.value(QLatin1String("url")).toString();
        c.source = object.value(QLatin1String("source")).toString();
        if (c.place.contains(QLatin1String("(INT)")) && c.nation == QLatin1String("GER") &&
            c.source == QLatin1String(PartnerSite))
            c.nation = QStringLiteral("INT");
        int group = nations.indexOf(c.nation);
        if (group < 0) {
            nations.append(c.nation);
            groups.append(QList<HttpCompetition>());
            group = groups.size() - 1;
        }
        groups[group].append(c);
    }
    // Entries none of which is a competition are no calendar, only an empty
    // array is a day without competitions.
    if (failed || (groups.isEmpty() && !array.isEmpty())) {
        tellFailure();
        // What a failed reply still brought is offered with the read-error
        // note; without a competition there is nothing to offer.
        if (groups.isEmpty())
            return;
    }
    if (groups.isEmpty())
        groups.append(QList<HttpCompetition>());
    for (QList<HttpCompetition> &group : groups) {
        deliver(group);
        if (m_query != query)
            return; // searched anew while the user was told of the read error
    }
}
