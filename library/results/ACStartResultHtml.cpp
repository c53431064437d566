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

// The enumerators' order is the column order of the page: m_shown is filled by walking them in
// this order.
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

// Alignment per column, indexed by Column; the two marker columns have none and therefore no
// header text.
const Align columnAlign[ColumnCount] = {Center, Left,  Center, Center, Center,  Left,   Center,
                                        Right,  Right, Right,  Right,  NoAlign, NoAlign};

// A width marker for columns that share what the fixed widths leave over.
constexpr int Flexible = -1;
// The value of m_openCategory while no category's table is open.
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
    // 24 characters hold any long long in decimal, with its sign; to_chars writes no terminator,
    // so the length comes from the returned end.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    html.append(QLatin1String(text, int(end - text)));
}

// Appends an outside text with the characters HTML gives a meaning escaped
// (those of QString::toHtmlEscaped), without a copy of the text.
void appendEscaped(QString &html, const QString &text)
{
    // Unchanged runs are copied with one append each: "a<b" appends "a", then "&lt;", then "b".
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

// Each element is escaped separately and joined with " / "; an empty list appends nothing.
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
    // The separator is read once, when the writer is built, and every number on the page uses it.
    PointsText() : m_separator(LumoProps::getDezimalSeparator()) {}

    void append(QString &html, int hundredths) const
    {
        char text[9];
        const int length = punkteToText(text, hundredths, m_separator);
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
    char m_separator;
};

// The text is taken by value, so remove works on the copy and the caller's text stays as it is.
QString withoutColon(QString text) { return text.remove(QLatin1Char(':')); }

// Writes one page of a list that is already in the page's order: the column
// layout first, then the rows category by category with the group plan's
// pauses between them, then the judges.
class PageWriter {
public:
    // The name format is also read only once, here, and used for every row of the page.
    PageWriter(const ACStartResultlist &list, int mode, int mask, QString &html)
        : m_list(list), m_mode(mode), m_mask(mask), m_html(html),
          m_categoryColumn(mask & ACStartResultlist::CategoryColumn), m_surnameFirst(LumoProps::getNameFormat())
    {}

    // The order matters: the spans need the shown columns that setWidths fills, and the tables
    // need the spans and the finished header row.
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

    const ACStartResultlist &m_list;
    const int m_mode;
    const int m_mask;
    QString &m_html;
    const bool m_categoryColumn;
    const bool m_surnameFirst;
    const PointsText m_points;

    // Percent widths, indexed by Column, filled by setWidths; a column with 0 is left out of the
    // page.
    int m_width[ColumnCount] = {}; // percent; 0: not shown
    QVector<int> m_shown;          // columns in page order
    // Column counts of the head row's category, begin and qualification cells.
    int m_firstSpan = 0, m_secondSpan = 0, m_qualiSpan = 0;
    QString m_headerRow;

    const QString m_beginLabel = QCoreApplication::translate("StartErgebnisList", "Beginn:");
    const QString m_aborted = QCoreApplication::translate("StartErgebnisList", "Abbruch");
    const QString m_attest = QCoreApplication::translate("StartErgebnisList", "Attest");
    const QString m_absent = QCoreApplication::translate("StartErgebnisList", "Fehlt");
    // The text of a result cell for a result that is still open.
    const QLatin1String m_pending{"_____,___"};
    // The begin of start number 101 is the first day that the day counts of the head rows are
    // measured from; it is declared after m_list, so it is initialized after it.
    const QDateTime m_firstDay = m_list.groupPlan.value(101).begin;
    const QLatin1String m_tableStart{"<table width=\"100%\">\n"};
    const QLatin1String m_tableEnd{"</table><br>\n"};

    // Category and table state carry from row to row while writeTables runs; page breaks and day
    // changes reset them.
    int m_openCategory = NoCategory; // the category of the open table
    bool m_tableOpen = false;        // the table element is open
};

void PageWriter::setWidths()
{
    int *w = m_width;
    w[ColStart] = 8;
    w[ColName] = Flexible;
    w[ColCategory] = m_categoryColumn ? 10 : 0;
    w[ColNation] = (m_mask & L::NationColumn) ? 10 : 0;
    w[ColFederation] = ((m_mask & L::FederationColumn) && !(m_mask & L::NationColumn)) ? 10 : 0;
    w[ColClub] = (m_mask & L::ClubColumn) ? Flexible : 0;
    w[ColChecksum] = (m_mask & L::ChecksumColumn) ? 10 : 0;
    w[ColGiven] = (m_mask & L::HideGiven) ? 0 : 8;
    w[ColBest] = ((m_mask & L::BestColumn) && !(m_mask & L::FactorColumn)) ? 8 : 0;
    w[ColFactor] = (m_mask & L::FactorColumn) ? 8 : 0;
    w[ColResult] = 10;
    w[ColNewBest] = ((m_mask & L::BestColumn) && m_mode == L::ResultList) ? 2 : 0;
    w[ColQualified] = ((m_mask & L::QualiColumn) && m_mode == L::ResultList) ? 2 : 0;

    // The flexible columns share what the fixed ones leave; the name column
    // gets a little more than an even share.
    int rest = 100, flexible = 0;
    // Fixed widths are subtracted from 100 and flexible columns are counted; hidden columns (0)
    // take no part.
    for (int c = 0; c < ColumnCount; ++c) {
        if (w[c] > 0)
            rest -= w[c];
        else if (w[c] == Flexible)
            ++flexible;
    }
    // With start 8, given 8 and result 10 shown, rest is 74, so a lone name column gets 74.
    if (flexible == 1) {
        for (int &share : m_width) {
            if (share == Flexible)
                share = rest;
        }
    } else if (flexible > 1) {
        // With a club column as well, rest 74 over two flexible columns gives the name 74 / 2 + 5
        // = 42 and the club (74 − 42) / 1 = 32.
        const int nameWidth = rest / flexible + 5;
        const int otherWidth = (rest - nameWidth) / (flexible - 1);
        for (int c = 0; c < ColumnCount; ++c) {
            if (w[c] == Flexible)
                w[c] = c == ColName ? nameWidth : otherWidth;
        }
    }
    // Every column with a width other than 0 is shown, in enum order.
    for (int c = 0; c < ColumnCount; ++c) {
        if (w[c] != 0)
            m_shown.append(c);
    }
}

// Head-row spans: the qualification cell takes the rightmost columns until
// they are wider than 16 %, the begin cell what lies beyond the first 41 %
// of the rest.
void PageWriter::setHeadRowSpans()
{
    // The qualification cell is taken from the right: with widths start 8, name 74, given 8,
    // result 10 it takes result (sum 10, still ≤ 16) and given (sum 18), so its span is 2.
    int right = m_shown.size();
    if (m_mask & L::QualiColumn) {
        int sum = 0;
        while (right > 0 && sum <= 16) {
            sum += m_width[m_shown.at(--right)];
            ++m_qualiSpan;
        }
    }
    // The category cell grows from the left until it is wider than 41 %: with the same widths it
    // takes start and name (8, then 82), and the begin cell gets the 2 columns that are left.
    if (m_mask & L::GroupPlanLines) {
        int sum = 0;
        while (m_firstSpan < right && sum <= 41)
            sum += m_width[m_shown.at(m_firstSpan++)];
        m_secondSpan = right - m_firstSpan;
    } else {
        // Without group plan lines the category cell spans every column left of the qualification
        // cell.
        m_firstSpan = right;
    }
}

void PageWriter::buildHeaderRow()
{
    // The texts are indexed by Column, in the same order as the enum.
    const QString headerText[ColumnCount] = {
        m_mode == L::ResultList ? QCoreApplication::translate("StartErgebnisList", "Platz")
                                : QCoreApplication::translate("StartErgebnisList", "Start"),
        baseText(62),
        QCoreApplication::translate("StartErgebnisList", "Diszi"),
        baseText(63),
        withoutColon(baseText(10)),
        withoutColon(baseText(11)),
        QCoreApplication::translate("StartErgebnisList", "Prüfs."),
        QCoreApplication::translate("StartErgebnisList", "Aufg."),
        QCoreApplication::translate("StartErgebnisList", "Bestl."),
        QCoreApplication::translate("StartErgebnisList", "x Multi"),
        QCoreApplication::translate("StartErgebnisList", "Ausgef."),
        QString(),
        QString(),
    };
    // The header row is built once and inserted into every table and continuation table of the
    // page.
    m_headerRow = QStringLiteral("<tr>");
    for (int c : qAsConst(m_shown)) {
        // The columns without alignment have no header text.
        m_headerRow += thOpen(columnAlign[c]) + QStringLiteral("width=\"") + QString::number(m_width[c]) +
                       QStringLiteral("%\">") + headerText[c] + QStringLiteral("</th>");
    }
    // NoWidths strips the width attribute of every header cell, so the browser sizes the columns
    // itself.
    if (m_mask & L::NoWidths)
        m_headerRow.remove(QRegularExpression(QStringLiteral("\\bwidth=\"[0-9%]{1,}\"")));
    m_headerRow += QStringLiteral("</tr>\n");
}

// The head row of a category, for its first row.
QString PageWriter::headRow(const ACStartResult &r) const
{
    // The category name comes from outside, so it is escaped; a span of 0 leaves its cell out.
    QString text = QStringLiteral("<tr>");
    if (m_firstSpan > 0)
        text += QStringLiteral("<th colspan=\"%1\" align=\"left\">%2</th>")
                    .arg(QString::number(m_firstSpan), r.categoryName.toHtmlEscaped());
    if (m_secondSpan > 0) {
        QString begin;
        const QDateTime planned = m_list.groupPlan.value(r.startnummer).begin;
        if (planned.isValid()) {
            begin = m_beginLabel + QLatin1Char(' ') + planned.toString(QStringLiteral("hh:mm"));
            // A begin on another date than the first day gets its day number: one calendar day
            // after the first day's date shows " (2. Tag)".
            if (m_firstDay.isValid() && m_firstDay.date() != planned.date())
                begin += QStringLiteral(" (%1. ").arg(m_firstDay.date().daysTo(planned.date()) + 1) +
                         QCoreApplication::translate("StartErgebnisList", "Tag") + QLatin1Char(')');
        }
        text += QStringLiteral("<th colspan=\"%1\" align=\"left\">%2</th>").arg(QString::number(m_secondSpan), begin);
    }
    if (m_qualiSpan > 0) {
        // A category missing from qualiLimits gives 0 here, and 0 or less leaves the cell empty.
        const int limit = m_list.qualiLimits.value(r.category);
        const QString quali =
            limit > 0 ? QCoreApplication::translate("StartErgebnisList", "Quali: %1").arg(m_points(limit)) : QString();
        text += QStringLiteral("<th colspan=\"%1\" align=\"right\">%2</th>").arg(QString::number(m_qualiSpan), quali);
    }
    text += QStringLiteral("</tr>\n");
    return text;
}

void PageWriter::writeTables()
{
    // A rough estimate of 256 characters per row, so that appending does not reallocate again and
    // again.
    m_html.reserve(m_html.size() + 256 * m_list.rows.size() + 1024);

    // The area starts at 1, so rows of area 1 follow on the first page without a break.
    int previousArea = 1;
    for (const ACStartResult &r : qAsConst(m_list.rows)) {
        // A start list begins a new page for each riding area.
        if (m_mode == L::StartList && r.area() != previousArea) {
            // Ending the table and forgetting the category make the next row open a new table with
            // its head rows on the new page.
            m_html += m_tableEnd;
            m_html += QLatin1String("<p style='page-break-before:always'>\n");
            m_tableOpen = false;
            m_openCategory = NoCategory;
            previousArea = r.area();
        }

        const auto plan = m_list.groupPlan.constFind(r.startnummer);
        // A pause is only announced while a table is open, so a page or list never begins with
        // one.
        if ((m_mask & L::GroupPlanLines) && plan != m_list.groupPlan.constEnd() && plan->pause > 0 && m_tableOpen)
            announcePause(*plan, r);

        // A change of category opens a new table, or with the category column it keeps the shared
        // one.
        if (m_openCategory == NoCategory || r.category != m_openCategory)
            beginCategory(r);

        writeRow(r);
    }
    // The last table is closed only when one is open.
    if (m_tableOpen)
        m_html += m_tableEnd;
}

// A pause of the group plan closes the table and is announced.
void PageWriter::announcePause(const GroupPlanEntry &plan, const ACStartResult &r)
{
    // A pause always closes the running table; it is reopened below only when the category goes
    // on.
    m_html += m_tableEnd;
    m_html += QLatin1String("<p align=\"center\"><b>");
    m_tableOpen = false;
    const int pause = plan.pause;
    const QDateTime &begin = plan.begin;
    // A pause that reaches back over midnight becomes a day change: begin 08:00 with a pause of
    // 600 minutes goes back to 22:00 of the day before, so "next day" is written and the open
    // category is forgotten.
    if (begin.isValid() && begin.addSecs(-60 * qint64(pause)).date() != begin.date()) {
        m_html += QLatin1String("-------- ") + QCoreApplication::translate("StartErgebnisList", "nächster Tag") +
                  QLatin1String(" --------<br>");
        m_openCategory = NoCategory;
    } else {
        // Up to 59 minutes in minutes; 75 minutes give "1:15 h", with the minutes zero-padded to
        // two digits.
        if (pause <= 59)
            m_html += QCoreApplication::translate("StartErgebnisList", "Pause: %1 min").arg(pause);
        else
            m_html += QCoreApplication::translate("StartErgebnisList", "Pause: %1:%2 h")
                          .arg(pause / 60)
                          .arg(pause % 60, 2, 10, QLatin1Char('0'));
        // The begin time follows only with the category column, or when the same category goes on
        // after the pause.
        if (m_categoryColumn || r.category == m_openCategory)
            m_html += QLatin1String(", ") + m_beginLabel + QLatin1Char(' ') + begin.toString(QStringLiteral("hh:mm"));
    }
    m_html += QLatin1String("</b></p>");
    // After a day change m_openCategory is NoCategory, so nothing is opened here, and
    // beginCategory opens the next table with its head rows.
    if (m_openCategory != NoCategory && r.category == m_openCategory) {
        // The category goes on after the pause in a table of its own.
        if (m_mask & L::HeaderRow) {
            m_html += QLatin1String("<table width=\"100%\"><thead>") + m_headerRow + QLatin1String("</thead>");
        } else {
            m_html += m_tableStart;
            if (!m_categoryColumn && (m_mask & L::HeadRows))
                m_html += QLatin1String("<thead>") + headRow(r) + QLatin1String("</thead>");
        }
        m_tableOpen = true;
    }
}

// A new category: a table of its own, or with the category column a row
// in the one table all categories share.
void PageWriter::beginCategory(const ACStartResult &r)
{
    // Without the category column every category gets its own table, with head and header rows as
    // the mask asks.
    if (!m_categoryColumn) {
        if (m_tableOpen)
            m_html += m_tableEnd;
        m_html += m_tableStart;
        // The thead element is only written when at least one of the two rows goes into it.
        if (m_mask & (L::HeadRows | L::HeaderRow)) {
            m_html += QLatin1String("<thead>");
            if (m_mask & L::HeadRows)
                m_html += headRow(r);
            if (m_mask & L::HeaderRow)
                m_html += m_headerRow;
            m_html += QLatin1String("</thead>");
        }
    } else if (!m_tableOpen) {
        // Rows never stand outside a table.
        m_html += m_tableStart;
        if (m_mask & L::HeaderRow)
            m_html += m_headerRow;
    }
    m_tableOpen = true;
    m_openCategory = r.category;
}

// Cells are written in m_shown order, the same order as the header row, so cells and headers line
// up.
void PageWriter::writeRow(const ACStartResult &r)
{
    m_html += QLatin1String("<tr>");
    for (int c : qAsConst(m_shown)) {
        // The result cell is always right-aligned and starts with a non-breaking space, whatever
        // columnAlign says.
        m_html += c == ColResult ? QLatin1String("<td align=\"right\" >&nbsp;") : tdOpen(columnAlign[c]);
        writeCell(c, r);
        m_html += QLatin1String("</td>");
    }
    m_html += QLatin1String("</tr>\n");
}

void PageWriter::writeCell(int column, const ACStartResult &r)
{
    switch (column) {
    // Start lists show the start number. Result lists show only the place of final rows in
    // competition; the combined list puts that place in brackets and shows the start number of
    // rows that are not final. " AK" follows in every mode.
    case ColStart:
        if (m_mode == L::StartList) {
            appendNumber(m_html, r.startnummer);
        } else if (r.state != StateFinal) {
            if (m_mode == L::CombinedList)
                appendNumber(m_html, r.startnummer);
        } else if (r.place >= 1 && !r.outOfCompetition) {
            if (m_mode == L::CombinedList)
                m_html += QLatin1String("( ");
            appendNumber(m_html, r.place);
            if (m_mode == L::CombinedList)
                m_html += QLatin1String(" )");
        }
        if (r.outOfCompetition)
            m_html += QLatin1String(" AK");
        break;
    case ColName: {
        // Rows in a state that isPlaceholderState accepts have their name struck through.
        const bool struck = isPlaceholderState(r.state);
        if (struck)
            m_html += QLatin1String("<s>");
        if (m_mask & L::AthleteNames) {
            // Names of teams with more than one athlete are set small.
            const bool small = r.athletes.size() > 1;
            if (small)
                m_html += QLatin1String("<small>");
            appendEscaped(m_html, r.namesText(m_mask & L::UpperSurnames, false, m_surnameFirst));
            if (small)
                m_html += QLatin1String("</small>");
        } else {
            appendEscaped(m_html, r.name);
        }
        if (struck)
            m_html += QLatin1String("</s>");
        break;
    }
    case ColCategory: m_html += ACStartResultlist::shortCategory(r.category); break;
    case ColNation: appendJoined(m_html, r.nations); break;
    case ColFederation: appendJoined(m_html, r.federations); break;
    // With athlete names shown, a team of more than two athletes shows its sheet name in the club
    // column instead of its clubs.
    case ColClub:
        if ((m_mask & L::AthleteNames) && r.athletes.size() > 2)
            appendEscaped(m_html, r.name);
        else
            appendJoined(m_html, r.clubs);
        break;
    case ColChecksum:
        m_html += QLatin1String("<small>");
        m_html += pruefsummeText(r.pruefsumme);
        m_html += QLatin1String("</small>");
        break;
    case ColGiven: m_points.append(m_html, r.aufgestellt); break;
    case ColBest: m_points.append(m_html, r.bestleistung); break;
    case ColFactor: {
        const double factor = m_list.factors.value(r.category, 0.0);
        // Without a factor for the category the cell stays empty; given 12000 with factor 1.5
        // passes 180.0 to punkteToText.
        if (factor > 0)
            m_html += QLatin1String(punkteToText(r.aufgestellt / 100.0 * factor));
        break;
    }
    case ColResult:
        // Aborted, attest and absent rows show their state text in every mode.
        switch (r.state) {
        case StateAborted: m_html += m_aborted; break;
        case StateAttest: m_html += m_attest; break;
        case StateAbsent: m_html += m_absent; break;
        // Waiting rows show the pending mark, except in the combined list, where a result other
        // than 0 is shown.
        case StateWaiting:
            if (m_mode != L::CombinedList)
                m_html += m_pending;
            else if (r.result != 0)
                m_points.appendResult(m_html, r.result);
            break;
        // Other states: start lists show the pending mark; otherwise a result other than 0 is
        // shown, with negative values as 0, and a result of 0 is shown as 0 points only in result
        // lists.
        default:
            if (m_mode == L::StartList)
                m_html += m_pending;
            else if (r.result != 0)
                m_points.appendResult(m_html, r.result);
            else if (m_mode == L::ResultList)
                m_points.append(m_html, 0);
            break;
        }
        break;
    case ColNewBest:
        // The marker appears when the result is above the earlier best result.
        if (r.bestleistung < r.result)
            m_html += QLatin1String("<b>B</b>");
        break;
    case ColQualified: {
        const int limit = m_list.qualiLimits.value(r.category);
        // The marker appears when a positive qualification mark of the category is reached or
        // passed.
        if (limit > 0 && r.result >= limit)
            m_html += QLatin1String("<b>Q</b>");
        break;
    }
    }
}

void PageWriter::writeJudges()
{
    // Nothing is written without the judges bit or without judges.
    if (!(m_mask & L::JudgesSection) || m_list.judges.isEmpty())
        return;
    m_html += QLatin1String("<p></p><p></p><b>") + QCoreApplication::translate("StartErgebnisList", "Jury") +
              QLatin1String("</b>\n");
    m_html += m_tableStart;
    for (int i = 0; i < m_list.judges.size(); ++i) {
        // Three judges per row: four judges give one row of three and one row with one.
        if (i % 3 == 0) {
            if (i > 0)
                m_html += QLatin1String("</tr>\n");
            m_html += QLatin1String("<tr>");
        }
        m_html += QLatin1String("<td>") + m_list.judges.at(i).toHtmlEscaped() + QLatin1String("</td>");
    }
    m_html += QLatin1String("</tr>\n</table>\n");
}

} // namespace

// toHtml reorders the list itself before writing, so the rows keep the page's order after the
// call; an unknown mode only warns and appends nothing.
void ACStartResultlist::toHtml(QString &html, int mode, int mask)
{
    switch (mode) {
    case ResultList:
        sortAndRank();
        // Result lists never show pauses or begin times.
        mask &= ~GroupPlanLines;
        break;
    case StartList: sortByStartnummer(); break;
    case CombinedList:
        sortFinishedFirst();
        // The combined list keeps only these bits of the mask; every other column and section is
        // dropped.
        mask &= HeadRows | HeaderRow | ClubColumn | NationColumn | FederationColumn | NoWidths;
        break;
    default: qWarning("ACStartResultlist::toHtml: unknown mode %d", mode); return;
    }
    // Columns whose table is empty are dropped, so the page gets no empty qualification or factor
    // cells.
    if (qualiLimits.isEmpty())
        mask &= ~QualiColumn;
    if (factors.isEmpty())
        mask &= ~FactorColumn;

    PageWriter(*this, mode, mask, html).write();
}
