/*
 * Narrows each group of calendar entries to the queried date range and emits it, first telling the
 * user of a read error through a dialog with a checkbox to stop further notices.
 */
#include "HttpCompetitionReader.h"

#include "LumoPrompt.h"

#include <QCheckBox>
#include <QMessageBox>

HttpCompetitionReader::HttpCompetitionReader(QObject *parent) : QObject(parent) {}

void HttpCompetitionReader::deliver(QList<HttpCompetition> &list)
{
    // The prompt waits for the user, and a new query may begin meanwhile: comparing this count
    // afterwards drops the outdated answer.
    const quint64 query = m_query;
    if (m_readError && !m_doNotInform) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("CompetitionReader"),
                        tr("Es konnten nicht alle Daten von <b>%1</b> gelesen werden.").arg(name().toHtmlEscaped()),
                        QMessageBox::Ok);
        box.setCheckBox(new QCheckBox(tr("nicht erneut informieren.")));
        LumoPrompt::exec(&box);
        m_doNotInform = box.checkBox()->isChecked();
        if (m_query != query)
            return; // searched anew meanwhile: this answer is out of date
    }
    QList<HttpCompetition> inside;
    for (const HttpCompetition &c : list)
        if (inRange(c))
            inside.append(c);
    emit competitionsReceived(inside);
}

bool HttpCompetitionReader::inRange(const HttpCompetition &competition) const
{
    // An entry without valid date counts as before the range.
    if (m_from.isValid() && (!competition.date.isValid() || competition.date < m_from))
        return false;
    // No end date leaves the range open: with from 1 May and none until, an entry on 9 June is
    // kept.
    if (!m_until.isValid())
        return true;
    return competition.date <= m_until;
}
