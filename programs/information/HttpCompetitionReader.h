#pragma once

// A source of the competition calendar: fetches the competitions of a date
// range and delivers them in groups (one per nation) to the calendar dialog.

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPixmap>
#include <QString>

// One calendar entry as the calendar service gives it.
struct HttpCompetition {
    QDate date;
    QString name;
    QString place;
    QString nation; // three-letter code such as "GER", or "INT"
    QString url;    // the competition's page; may be empty
    QString source; // the web site the service took the entry from
};
Q_DECLARE_METATYPE(HttpCompetition)

class HttpCompetitionReader : public QObject {
    Q_OBJECT
public:
    explicit HttpCompetitionReader(QObject *parent = nullptr);

    // The source's display name.
    virtual QString name() const = 0;
    // Starts a query; the groups come later through competitionsReceived().
    virtual void query(const QDate &from, const QDate &until) = 0;

    // Filters a group by the date range and emits it, after telling the user
    // once about a read error (unless asked not to). Nothing is emitted when
    // a new query began while the user was being told.
    void deliver(QList<HttpCompetition> &list);
    bool inRange(const HttpCompetition &competition) const;

    // Icon of the source, shown on the tab of a group without nation.
    QPixmap picture() const { return m_picture; }
    QDate from() const { return m_from; }
    QDate until() const { return m_until; }

signals:
    void competitionsReceived(QList<HttpCompetition> &list);
    // The query failed or its answer could not be read, so nothing was
    // delivered: the text (markup) names the source and the cause.
    void queryFailed(const QString &text);

protected:
    // Counts the queries: an answer belongs to the query it was asked for.
    quint64 m_query = 0;
    QDate m_from;
    QDate m_until;
    QPixmap m_picture;
    bool m_readError = false;
    bool m_doNotInform = false;
};
