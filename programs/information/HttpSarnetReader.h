#pragma once

// The calendar service's reader: asks its page "calendarquery.php" for the
// competitions of a date range and reads the JSON answer, grouped by nation.

#include "HttpCompetitionReader.h"

#include <QUrl>

class LumoClock;
class QNetworkReply;

class HttpSarnetReader : public HttpCompetitionReader {
    Q_OBJECT
public:
    // The program's setting that holds the service's query address.
    static const char QueryUrlKey[];
    static const char DefaultQueryUrl[];
    // The service's German partner site: its "(INT)" entries under "GER" are
    // international competitions.
    static const char PartnerSite[];

    // The clock gives today's date for a query without dates (null: the
    // real clock); not owned.
    explicit HttpSarnetReader(QObject *parent = nullptr, const LumoClock *clock = nullptr);

    // The host of the query address.
    QString name() const override;
    void query(const QDate &from, const QDate &until) override;

    // The query address from the settings, else the default.
    static QUrl queryUrl();

public slots:
    void dataFromHttp(QNetworkReply *reply);

private:
    const LumoClock *m_clock;
};
