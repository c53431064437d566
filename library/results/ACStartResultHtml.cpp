// The HTML pages of a start and result list: start lists, result lists with
// places and the combined list, as the ranking pages scroll them on the hall
// displays. Names, clubs and the other texts come from the LAN or from a
// database and are escaped; only the page's own markup is written raw.

#include "ACStartResult.h"
#include "Figure.h"
#include "LanguageManager.h"
#include "LumoProps.h"
#include "LumoPunkte.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtDebug>

#include <charconv>
#include <climits>

namespace {

enum Column {
    ColStart,
    ColName,
    ColCategory,
    ColNation,
    ColFederation,
    ColClub,
    ColChecksum,
    ColGiven,
    ColBest,
    ColFactor,
    ColResult,
    ColNewBest,
    ColQualified,
    ColumnCount
};

enum Align { Center, Left, Right, NoAlign };

const Align columnAlign[ColumnCount] = {Center, Left,  Center, Center, Center,  Left,   Center,
                                        Right,  Right, Right,  Right,  NoAlign, NoAlign};

constexpr int Flexible = -1;
constexpr int NoCategory = INT_MIN;

QLatin1String tdOpen(Align a)
{
    switch (a) {
    case Center: return QLatin1String("<td align=\"center\" >");
    case Left: return QLatin1String("<td align=\"left\" >");
    case Right: return QLatin1String("<td align=\"right\" >");
    default: return QLatin1String("<td >");
    }
}

// The start of a header cell, up to its attributes after the alignment.
QLatin1String thOpen(Align a)
{
    switch (a) {
    case Center: return QLatin1String("<th align=\"center\" ");
    case Left: return QLatin1String("<th align=\"left\" ");
    case Right: return QLatin1String("<th align=\"right\" ");
    default: return QLatin1String("<th ");
    }
}

// Appends a number.
void appendNumber(QString &html, long long value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    html.append(QLatin1String(text, int(end - text)));
}

// Appends an outside text with the characters HTML gives a meaning escaped
// (those of QString::toHtmlEscaped), without a copy of the text.
void appendEscaped(QString &html, const QString &text)
{
    const QChar *run = text.constData();
    const QChar *end = run + text.size();
    for (const QChar *p = run; p != end; ++p) {
        const ushort c = p->unicode();
        const char *entity = c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : nullptr;
        if (!entity)
            continue;
        html.append(run, int(p - run));
        html.append(QLatin1String(entity));
        run = p + 1;
    }
    html.append(run, int(end - run));
}

void appendJoined(QString &html, const QStringList &list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            html.append(QLatin1String(" / "));
        appendEscaped(html, list.at(i));
    }
}

// Points texts exactly as punkteToText writes them, with the decimal
// separator asked once per page: the properties answer it from a database
// when one is attached, and a page holds thousands of numbers.
class PointsText {
public:
    PointsText() : separator(LumoProps::getDezimalSeparator()) {}

    void append(QString &html, int hundredths) const
    {
        char text[9];
        const int length = punkteToText(text, hundredths, separator);
        html.append(QLatin1String(text, length));
    }
    QString operator()(int hundredths) const
    {
        QString text;
        append(text, hundredths);
        return text;
    }
    // A result as the pages show it: codes and other negative values as 0.
    void appendResult(QString &html, int result) const { append(html, result < 0 ? 0 : result); }

private:
    char separator;
};

QString withoutColon(QString text) { return text.remove(QLatin1Char(':')); }

QString translated(const char *text) { return QCoreApplication::translate("StartErgebnisList", text); }

// Writes one page of a list that is already in the page's order: the column
// layout first, then the rows category by category with the group plan's
// pauses between them, then the judges.
class PageWriter {
public:
    PageWriter(const ACStartResultlist &list, int mode, int mask, QString &html)
        : list(list), mode(mode), mask(mask), html(html), categoryColumn(mask & ACStartResultlist::CategoryColumn),
          surnameFirst(LumoProps::getNameFormat())
    {}

    void write()
    {
        setWidths();
        setHeadRowSpans();
        buildHeaderRow();
        writeTables();
        writeJudges();
    }

private:
    using L = ACStartResultlist;

    void setWidths();
    void setHeadRowSpans();
    void buildHeaderRow();
    QString headRow(const ACStartResult &r) const;
    void writeTables();
    void announcePause(const GroupPlanEntry &plan, const ACStartResult &r);
    void beginCategory(const ACStartResult &r);
    void writeRow(const ACStartResult &r);
    void writeCell(int column, const ACStartResult &r);
    void writeJudges();

    const ACStartResultlist &list;
    const int mode;
    const int mask;
    QString &html;
    const bool categoryColumn;
    const bool surnameFirst;
    const PointsText points;

    int width[ColumnCount] = {}; // percent; 0: not shown
    QVector<int> shown;          // columns in page order
    int firstSpan = 0, secondSpan = 0, qualiSpan = 0;
    QString headerRow;

    const QString beginLabel = translated("Beginn:");
    const QString aborted = translated("Abbruch");
    const QString attest = translated("Attest");
    const QString absent = translated("Fehlt");
    const QLatin1String pending{"_____,___"};
    const QDateTime firstDay = list.groupPlan.value(101).begin;
    const QLatin1String tableStart{"<table width=\"100%\">\n"};
    const QLatin1String tableEnd{"</table><br>\n"};

    int openCategory = NoCategory; // the category of the open table
    bool tableOpen = false;        // the table element is open
};

void PageWriter::setWidths()
{
    int *w = width;
    w[ColStart] = 8;
    w[ColName] = Flexible;
    w[ColCategory] = categoryColumn ? 10 : 0;
    w[ColNation] = (mask & L::NationColumn) ? 10 : 0;
    w[ColFederation] = ((mask & L::FederationColumn) && !(mask & L::NationColumn)) ? 10 : 0;
    w[ColClub] = (mask & L::ClubColumn) ? Flexible : 0;
    w[ColChecksum] = (mask & L::ChecksumColumn) ? 10 : 0;
    w[ColGiven] = (mask & L::HideGiven) ? 0 : 8;
    w[ColBest] = ((mask & L::BestColumn) && !(mask & L::FactorColumn)) ? 8 : 0;
    w[ColFactor] = (mask & L::FactorColumn) ? 8 : 0;
    w[ColResult] = 10;
    w[ColNewBest] = ((mask & L::BestColumn) && mode == L::ResultList) ? 2 : 0;
    w[ColQualified] = ((mask & L::QualiColumn) && mode == L::ResultList) ? 2 : 0;

    // The flexible columns share what the fixed ones leave; the name column
    // gets a little more than an even share.
    int rest = 100, flexible = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        if (w[c] > 0)
            rest -= w[c];
        else if (w[c] == Flexible)
            ++flexible;
    }
    if (flexible == 1) {
        for (int &share : width) {
            if (share == Flexible)
                share = rest;
        }
    } else if (flexible > 1) {
        const int nameWidth = rest / flexible + 5;
        const int otherWidth = (rest - nameWidth) / (flexible - 1);
        for (int c = 0; c < ColumnCount; ++c) {
            if (w[c] == Flexible)
                w[c] = c == ColName ? nameWidth : otherWidth;
        }
    }
    for (int c = 0; c < ColumnCount; ++c) {
        if (w[c] != 0)
            shown.append(c);
    }
}

// Head-row spans: the qualification cell takes the rightmost columns until
// they are wider than 16 %, the begin cell what lies beyond the first 41 %
// of the rest.
void PageWriter::setHeadRowSpans()
{
    int right = shown.size();
    if (mask & L::QualiColumn) {
        int sum = 0;
        while (right > 0 && sum <= 16) {
            sum += width[shown.at(--right)];
            ++qualiSpan;
        }
    }
    if (mask & L::GroupPlanLines) {
        int sum = 0;
        while (firstSpan < right && sum <= 41)
            sum += width[shown.at(firstSpan++)];
        secondSpan = right - firstSpan;
    } else {
        firstSpan = right;
    }
}

void PageWriter::buildHeaderRow()
{
    const QString headerText[ColumnCount] = {
        mode == L::ResultList ? translated("Platz") : translated("Start"),
        baseText(62),
        translated("Diszi"),
        baseText(63),
        withoutColon(baseText(10)),
        withoutColon(baseText(11)),
        translated("Prüfs."),
        translated("Aufg."),
        translated("Bestl."),
        translated("x Multi"),
        translated("Ausgef."),
        QString(),
        QString(),
    };
    headerRow = QStringLiteral("<tr>");
    for (int c : qAsConst(shown)) {
        // The columns without alignment have no header text.
        headerRow += thOpen(columnAlign[c]) + QStringLiteral("width=\"") + QString::number(width[c]) +
                     QStringLiteral("%\">") + headerText[c] + QStringLiteral("</th>");
    }
    if (mask & L::NoWidths)
        headerRow.remove(QRegularExpression(QStringLiteral("\\bwidth=\"[0-9%]{1,}\"")));
    headerRow += QStringLiteral("</tr>\n");
}

// The head row of a category, for its first row.
QString PageWriter::headRow(const ACStartResult &r) const
{
    QString text = QStringLiteral("<tr>");
    if (firstSpan > 0)
        text += QStringLiteral("<th colspan=\"%1\" align=\"left\">%2</th>")
                    .arg(QString::number(firstSpan), r.categoryName.toHtmlEscaped());
    if (secondSpan > 0) {
        QString begin;
        const QDateTime planned = list.groupPlan.value(r.startnummer).begin;
        if (planned.isValid()) {
            begin = beginLabel + QLatin1Char(' ') + planned.toString(QStringLiteral("hh:mm"));
            if (firstDay.isValid() && firstDay.date() != planned.date())
                begin += QStringLiteral(" (%1. ").arg(firstDay.date().daysTo(planned.date()) + 1) + translated("Tag") +
                         QLatin1Char(')');
        }
        text += QStringLiteral("<th colspan=\"%1\" align=\"left\">%2</th>").arg(QString::number(secondSpan), begin);
    }
    if (qualiSpan > 0) {
        const int limit = list.qualiLimits.value(r.category);
        const QString quali = limit > 0 ? translated("Quali: %1").arg(points(limit)) : QString();
        text += QStringLiteral("<th colspan=\"%1\" align=\"right\">%2</th>").arg(QString::number(qualiSpan), quali);
    }
    text += QStringLiteral("</tr>\n");
    return text;
}

void PageWriter::writeTables()
{
    html.reserve(html.size() + 256 * list.rows.size() + 1024);

    int previousArea = 1;
    for (const ACStartResult &r : qAsConst(list.rows)) {
        // A start list begins a new page for each riding area.
        if (mode == L::StartList && r.area() != previousArea) {
            html += tableEnd;
            html += QLatin1String("<p style='page-break-before:always'>\n");
            tableOpen = false;
            openCategory = NoCategory;
            previousArea = r.area();
        }

        const auto plan = list.groupPlan.constFind(r.startnummer);
        if ((mask & L::GroupPlanLines) && plan != list.groupPlan.constEnd() && plan->pause > 0 && tableOpen)
            announcePause(*plan, r);

        if (openCategory == NoCategory || r.category != openCategory)
            beginCategory(r);

        writeRow(r);
    }
    if (tableOpen)
        html += tableEnd;
}

// A pause of the group plan closes the table and is announced.
void PageWriter::announcePause(const GroupPlanEntry &plan, const ACStartResult &r)
{
    html += tableEnd;
    html += QLatin1String("<p align=\"center\"><b>");
    tableOpen = false;
    const int pause = plan.pause;
    const QDateTime &begin = plan.begin;
    if (begin.isValid() && begin.addSecs(-60 * qint64(pause)).date() != begin.date()) {
        html += QLatin1String("-------- ") + translated("nächster Tag") + QLatin1String(" --------<br>");
        openCategory = NoCategory;
    } else {
        if (pause <= 59)
            html += translated("Pause: %1 min").arg(pause);
        else
            html += translated("Pause: %1:%2 h").arg(pause / 60).arg(pause % 60, 2, 10, QLatin1Char('0'));
        if (categoryColumn || r.category == openCategory)
            html += QLatin1String(", ") + beginLabel + QLatin1Char(' ') + begin.toString(QStringLiteral("hh:mm"));
    }
    html += QLatin1String("</b></p>");
    if (openCategory != NoCategory && r.category == openCategory) {
        // The category goes on after the pause in a table of its own.
        if (mask & L::HeaderRow) {
            html += QLatin1String("<table width=\"100%\"><thead>") + headerRow + QLatin1String("</thead>");
        } else {
            html += tableStart;
            if (!categoryColumn && (mask & L::HeadRows))
                html += QLatin1String("<thead>") + headRow(r) + QLatin1String("</thead>");
        }
        tableOpen = true;
    }
}

// A new category: a table of its own, or with the category column a row
// in the one table all categories share.
void PageWriter::beginCategory(const ACStartResult &r)
{
    if (!categoryColumn) {
        if (tableOpen)
            html += tableEnd;
        html += tableStart;
        if (mask & (L::HeadRows | L::HeaderRow)) {
            html += QLatin1String("<thead>");
            if (mask & L::HeadRows)
                html += headRow(r);
            if (mask & L::HeaderRow)
                html += headerRow;
            html += QLatin1String("</thead>");
        }
    } else if (!tableOpen) {
        // Rows never stand outside a table.
        html += tableStart;
        if (mask & L::HeaderRow)
            html += headerRow;
    }
    tableOpen = true;
    openCategory = r.category;
}

void PageWriter::writeRow(const ACStartResult &r)
{
    html += QLatin1String("<tr>");
    for (int c : qAsConst(shown)) {
        html += c == ColResult ? QLatin1String("<td align=\"right\" >&nbsp;") : tdOpen(columnAlign[c]);
        writeCell(c, r);
        html += QLatin1String("</td>");
    }
    html += QLatin1String("</tr>\n");
}

void PageWriter::writeCell(int column, const ACStartResult &r)
{
    switch (column) {
    case ColStart:
        if (mode == L::StartList) {
            appendNumber(html, r.startnummer);
        } else if (r.state != StateFinal) {
            if (mode == L::CombinedList)
                appendNumber(html, r.startnummer);
        } else if (r.place >= 1 && !r.outOfCompetition) {
            if (mode == L::CombinedList)
                html += QLatin1String("( ");
            appendNumber(html, r.place);
            if (mode == L::CombinedList)
                html += QLatin1String(" )");
        }
        if (r.outOfCompetition)
            html += QLatin1String(" AK");
        break;
    case ColName: {
        const bool struck = isPlaceholderState(r.state);
        if (struck)
            html += QLatin1String("<s>");
        if (mask & L::AthleteNames) {
            const bool small = r.athletes.size() > 1;
            if (small)
                html += QLatin1String("<small>");
            appendEscaped(html, r.namesText(mask & L::UpperSurnames, false, surnameFirst));
            if (small)
                html += QLatin1String("</small>");
        } else {
            appendEscaped(html, r.name);
        }
        if (struck)
            html += QLatin1String("</s>");
        break;
    }
    case ColCategory: html += ACStartResultlist::shortCategory(r.category); break;
    case ColNation: appendJoined(html, r.nations); break;
    case ColFederation: appendJoined(html, r.federations); break;
    case ColClub:
        if ((mask & L::AthleteNames) && r.athletes.size() > 2)
            appendEscaped(html, r.name);
        else
            appendJoined(html, r.clubs);
        break;
    case ColChecksum:
        html += QLatin1String("<small>");
        html += pruefsummeText(r.pruefsumme);
        html += QLatin1String("</small>");
        break;
    case ColGiven: points.append(html, r.aufgestellt); break;
    case ColBest: points.append(html, r.bestleistung); break;
    case ColFactor: {
        const double factor = list.factors.value(r.category, 0.0);
        if (factor > 0)
            html += QLatin1String(punkteToText(r.aufgestellt / 100.0 * factor));
        break;
    }
    case ColResult:
        switch (r.state) {
        case StateAborted: html += aborted; break;
        case StateAttest: html += attest; break;
        case StateAbsent: html += absent; break;
        case StateWaiting:
            if (mode != L::CombinedList)
                html += pending;
            else if (r.result != 0)
                points.appendResult(html, r.result);
            break;
        default:
            if (mode == L::StartList)
                html += pending;
            else if (r.result != 0)
                points.appendResult(html, r.result);
            else if (mode == L::ResultList)
                points.append(html, 0);
            break;
        }
        break;
    case ColNewBest:
        if (r.bestleistung < r.result)
            html += QLatin1String("<b>B</b>");
        break;
    case ColQualified: {
        const int limit = list.qualiLimits.value(r.category);
        if (limit > 0 && r.result >= limit)
            html += QLatin1String("<b>Q</b>");
        break;
    }
    }
}

void PageWriter::writeJudges()
{
    if (!(mask & L::JudgesSection) || list.judges.isEmpty())
        return;
    html += QLatin1String("<p></p><p></p><b>") + translated("Jury") + QLatin1String("</b>\n");
    html += tableStart;
    for (int i = 0; i < list.judges.size(); ++i) {
        if (i % 3 == 0) {
            if (i > 0)
                html += QLatin1String("</tr>\n");
            html += QLatin1String("<tr>");
        }
        html += QLatin1String("<td>") + list.judges.at(i).toHtmlEscaped() + QLatin1String("</td>");
    }
    html += QLatin1String("</tr>\n</table>\n");
}

} // namespace

void ACStartResultlist::toHtml(QString &html, int mode, int mask)
{
    switch (mode) {
    case ResultList:
        sortAndRank();
        mask &= ~GroupPlanLines;
        break;
    case StartList: sortByStartnummer(); break;
    case CombinedList:
        sortFinishedFirst();
        mask &= HeadRows | HeaderRow | ClubColumn | NationColumn | FederationColumn | NoWidths;
        break;
    default: qWarning("ACStartResultlist::toHtml: unknown mode %d", mode); return;
    }
    if (qualiLimits.isEmpty())
        mask &= ~QualiColumn;
    if (factors.isEmpty())
        mask &= ~FactorColumn;

    PageWriter(*this, mode, mask, html).write();
}
