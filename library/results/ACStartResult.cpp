/*
 * Formats and orders the result rows of starts. Each ACStartResult keeps its athletes as
 * "surname|first names" entries and renders them as text. The filters of ACStartResultlist build
 * new lists through copyWith(), which carries over the list-wide qualiLimits, factors, groupPlan
 * and judges. The sort methods reorder rows in place and set place. They all use one exchange
 * procedure (or an equivalent sort when keys are distinct), grouping by category where a ranking
 * is wanted.
 */
#include "ACStartResult.h"
#include "LumoProps.h"

#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <vector>

const QChar ACStartResult::athleteSeparator = QLatin1Char('|');

QString ACStartResult::athleteEntry(const QString &surname, const QString &firstNames)
{
    return surname + athleteSeparator + firstNames;
}

void ACStartResult::setClubs(const QStringList &names, const QList<int> &ids)
{
    // Keeps as many names as there are ids: 3 names with 2 ids keep the first 2 names.
    clubs = names.mid(0, std::min(names.size(), ids.size()));
}

QString ACStartResult::namesText(bool upperSurname, bool swapOrder) const
{
    return namesText(upperSurname, swapOrder, LumoProps::getNameFormat());
}

QString ACStartResult::namesText(bool upperSurname, bool swapOrder, bool surnameFirst) const
{
    // swapOrder inverts the chosen format rather than replacing it.
    if (swapOrder)
        surnameFirst = !surnameFirst;
    QString text;
    for (int a = 0; a < athletes.size(); ++a) {
        if (a > 0)
            text += QLatin1String(" / ");
        // SkipEmptyParts drops empty pieces, so an entry "|Y" yields the single part Y, which then
        // fills the surname position.
        const QVector<QStringRef> parts = athletes.at(a).splitRef(athleteSeparator, Qt::SkipEmptyParts);
        const QString surname = parts.isEmpty()
                                    ? QString()
                                    : (upperSurname ? parts.first().toString().toUpper() : parts.first().toString());
        QString firstNames;
        // Example: "X|Y|Z" gives surname X and first names "Y Z". It becomes "X, Y Z" with the
        // surname first, else "Y Z X"; athletes are joined by " / ".
        for (int i = 1; i < parts.size(); ++i) {
            if (i > 1)
                firstNames += QLatin1Char(' ');
            firstNames += parts.at(i);
        }
        // A missing part leaves no stray comma or blank behind.
        if (firstNames.isEmpty())
            text += surname;
        else if (surname.isEmpty())
            text += firstNames;
        else if (surnameFirst)
            text += surname + QLatin1String(", ") + firstNames;
        else
            text += firstNames + QLatin1Char(' ') + surname;
    }
    return text;
}

void ACStartResult::dump() const
{
    qDebug() << startnummer << "/" << wbId << "   " << name << aufgestellt << pruefsumme << bestleistung
             << (outOfCompetition ? "true" : "false");
    qDebug() << category << state << categoryName << clubs << federations << nations;
    qDebug() << athletes;
}

// --- filters and queries -------------------------------------------------

ACStartResultlist ACStartResultlist::copyWith(QVector<ACStartResult> &&kept) const
{
    // Only the rows change. The list-wide data is copied, so a filtered list keeps the factors and
    // group plan used by sorting and display.
    ACStartResultlist out;
    out.rows = std::move(kept);
    out.qualiLimits = qualiLimits;
    out.factors = factors;
    out.groupPlan = groupPlan;
    out.judges = judges;
    return out;
}

namespace {
template <class Keep>
QVector<ACStartResult> keepRows(const QVector<ACStartResult> &rows, Keep keep)
{
    QVector<ACStartResult> kept;
    kept.reserve(rows.size());
    for (const ACStartResult &r : rows) {
        if (keep(r))
            kept.append(r);
    }
    return kept;
}
} // namespace

ACStartResultlist ACStartResultlist::filterFlaeche(int area) const
{
    // 0 means no filter and returns an unchanged copy.
    if (area == 0)
        return *this;
    ACStartResultlist out = copyWith(keepRows(rows, [area](const ACStartResult &r) { return r.area() == area; }));
    for (auto it = out.groupPlan.begin(); it != out.groupPlan.end();) {
        // A group plan key belongs to the area of its hundreds: key 305 is kept only for area 3.
        if (it.key() / 100 != area)
            it = out.groupPlan.erase(it);
        else
            ++it;
    }
    return out;
}

ACStartResultlist ACStartResultlist::filterCategory(int code) const
{
    // -1 means no filter.
    if (code == -1)
        return *this;
    return copyWith(keepRows(rows, [code](const ACStartResult &r) { return r.category == code; }));
}

ACStartResultlist ACStartResultlist::filterVerband(const QString &federation) const
{
    if (federation.isEmpty())
        return *this;
    // Exact, case-sensitive match against any federation of the row.
    return copyWith(keepRows(rows, [&](const ACStartResult &r) { return r.federations.contains(federation); }));
}

ACStartResultlist ACStartResultlist::filterVerein(const QString &club) const
{
    if (club.isEmpty())
        return *this;
    return copyWith(keepRows(rows, [&](const ACStartResult &r) { return r.clubs.contains(club); }));
}

ACStartResultlist ACStartResultlist::judgedOnly() const
{
    // Keeps exactly the rows that the rankings give a place.
    return copyWith(
        keepRows(rows, [](const ACStartResult &r) { return r.state == StateFinal && !r.outOfCompetition; }));
}

namespace {
void collectSorted(QStringList &list, const QVector<ACStartResult> &rows, QStringList ACStartResult::*field)
{
    // Empty texts are skipped and each text appears once. QString's operator< sorts by code units,
    // not by locale.
    list.clear();
    QSet<QString> seen;
    for (const ACStartResult &r : rows) {
        for (const QString &text : r.*field) {
            if (!text.isEmpty() && !seen.contains(text)) {
                seen.insert(text);
                list.append(text);
            }
        }
    }
    std::sort(list.begin(), list.end());
}
} // namespace

void ACStartResultlist::verbaende(QStringList &list) const { collectSorted(list, rows, &ACStartResult::federations); }

void ACStartResultlist::vereine(QStringList &list) const { collectSorted(list, rows, &ACStartResult::clubs); }

// The order is that of first appearance, not sorted. The name comes from the first row of each
// category.
void ACStartResultlist::categories(QList<LumoDBString> &list) const
{
    list.clear();
    QSet<int> seen;
    for (const ACStartResult &r : rows) {
        if (!seen.contains(r.category)) {
            seen.insert(r.category);
            list.append(LumoDBString(r.categoryName, r.category));
        }
    }
}

bool ACStartResultlist::isMixed() const
{
    // Runs per category: a run is a maximal block of consecutive rows.
    QHash<int, int> runs;
    // Counts, per category, how many separate blocks it forms.
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows.at(i - 1).category != rows.at(i).category)
            ++runs[rows.at(i).category];
    }
    const int n = runs.size();
    int m = 0, d = 0, threes = 0;
    for (int count : qAsConst(runs)) {
        if (count > 1)
            ++m;
        if (count == 3)
            ++threes;
        d = std::max(d, count);
    }
    // Example: categories A A B A C C give runs A:2, B:1, C:1, so n = 3, m = 1, d = 2 and no
    // threes. Since 1 > 3 / 2 is false, the list is not mixed. It is mixed when a category is
    // split into more than three blocks, two categories into three, or more than half the
    // categories are split.
    return d > 3 || threes >= 2 || m > n / 2;
}

// --- ordering ------------------------------------------------------------

namespace {

// The exchange procedure every order of the lists is defined by: for each
// position j, every later element B that goes before the element at j is
// exchanged with it. The ranking comparison is not a strict order, so this
// procedure, not a general sort, fixes the outcome. It works on compact keys
// moved together with the row indexes.
template <class Key, class BFirst>
void exchangeOrder(std::vector<Key> &keys, std::vector<int> &idx, BFirst bFirst)
{
    const size_t n = keys.size();
    Key *key = keys.data();
    int *index = idx.data();
    // Each pass fixes position j against all later elements, which takes n * (n - 1) / 2
    // comparisons.
    for (size_t j = 0; j + 1 < n; ++j) {
        for (size_t k = j + 1; k < n; ++k) {
            if (bFirst(key[j], key[k])) {
                std::swap(key[j], key[k]);
                std::swap(index[j], index[k]);
            }
        }
    }
}

std::vector<int> identity(int n)
{
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[size_t(i)] = i;
    return idx;
}

// The exchange procedure for "B goes first when its key is smaller"
// (descending: larger). For distinct keys its outcome is the sorted order,
// which a general sort finds much faster; ties (and NaN) need the procedure
// itself, because it decides the order of equal keys its own way.
template <class Key>
std::vector<int> orderByKey(std::vector<Key> key, bool descending)
{
    std::vector<int> idx = identity(int(key.size()));
    // k != k holds only for NaN, so integer keys always pass this test.
    bool distinct = std::none_of(key.begin(), key.end(), [](const Key &k) { return k != k; }); // NaN
    if (distinct) {
        std::vector<Key> sorted = key;
        std::sort(sorted.begin(), sorted.end());
        distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }
    if (distinct) {
        // Without equal keys or NaN, an unstable sort on the indexes gives the same order as the
        // procedure.
        std::sort(idx.begin(), idx.end(), [&](int a, int b) { return descending ? key[b] < key[a] : key[a] < key[b]; });
    } else if (descending) {
        exchangeOrder(key, idx, [](Key a, Key b) { return b > a; });
    } else {
        exchangeOrder(key, idx, [](Key a, Key b) { return b < a; });
    }
    return idx;
}

// The source rows are moved out and left in a moved-from state; every caller overwrites the source
// afterwards.
QVector<ACStartResult> reordered(QVector<ACStartResult> &rows, const std::vector<int> &idx)
{
    QVector<ACStartResult> out;
    out.reserve(int(idx.size()));
    for (int i : idx)
        out.append(std::move(rows[i]));
    return out;
}

// Aborted, excused and absent rows go to the end of a ranking.
bool isLastState(int state) { return state == StateAborted || state == StateAttest || state == StateAbsent; }

// What the ranking compares of a row.
struct RankKey {
    int state;
    int startnummer;
    int result;
    int meanAbzugAusf;
    int aufgestellt;
    bool outOfCompetition;
};

// Whether row b goes before row a in a ranked category.
bool rankBFirst(const RankKey &a, const RankKey &b)
{
    // Last-state rows yield to any other row, and among themselves the lower state code goes
    // first. A waiting row yields to any other non-last state, and waiting rows order by start
    // number. Rows with another state difference fall through to the value comparisons.
    if (a.state != b.state) {
        if (isLastState(a.state))
            return !isLastState(b.state) || b.state < a.state;
        if (isLastState(b.state))
            return false;
        if (a.state == StateWaiting)
            return true;
    } else if (a.state == StateWaiting) {
        return b.startnummer < a.startnummer;
    }
    // With the states settled, a row in competition goes before one out of competition. Then the
    // higher result goes first: final 850 versus final 900 puts 900 first. Finals then prefer the
    // smaller execution deduction mean, other states the higher aufgestellt; full equality keeps
    // the current order.
    if (a.outOfCompetition != b.outOfCompetition)
        return a.outOfCompetition;
    if (a.result != b.result)
        return b.result > a.result;
    if (a.state == StateFinal)
        return b.meanAbzugAusf < a.meanAbzugAusf;
    return b.aufgestellt > a.aufgestellt;
}

// Orders one category's rows and gives the places. Only final rows in
// competition are placed; rows still judged, waiting, excused or out of
// competition carry no place, whatever they held before.
void rankGroup(QVector<ACStartResult> &group)
{
    std::vector<RankKey> keys;
    keys.reserve(size_t(group.size()));
    for (const ACStartResult &r : qAsConst(group))
        keys.push_back({r.state, r.startnummer, r.result, r.meanAbzugAusf, r.aufgestellt, r.outOfCompetition});
    std::vector<int> idx = identity(group.size());
    exchangeOrder(keys, idx, [](const RankKey &a, const RankKey &b) { return rankBFirst(a, b); });
    group = reordered(group, idx);

    // Equal result and equal mean share a place while the counter keeps counting: 900, 900, 850
    // give places 1, 1, 3. Unplaced rows in between do not break a tie.
    int counter = 0;
    const ACStartResult *previous = nullptr;
    for (ACStartResult &r : group) {
        if (r.state != StateFinal || r.outOfCompetition) {
            r.place = 0;
            continue;
        }
        ++counter;
        if (previous && previous->result == r.result && previous->meanAbzugAusf == r.meanAbzugAusf)
            r.place = previous->place;
        else
            r.place = counter;
        previous = &r;
    }
}

void rankRows(QVector<ACStartResult> &rows)
{
    // Categories stay in the order of their first row. Rows of categories 3, 5, 3 become both rows
    // of 3, ranked, then 5.
    QList<int> order; // categories in the order of their first rows
    QHash<int, QVector<ACStartResult>> groups;
    for (ACStartResult &r : rows) {
        auto it = groups.find(r.category);
        if (it == groups.end()) {
            order.append(r.category);
            it = groups.insert(r.category, QVector<ACStartResult>());
        }
        it->append(std::move(r));
    }
    QVector<ACStartResult> out;
    out.reserve(rows.size());
    for (int code : qAsConst(order)) {
        QVector<ACStartResult> &group = groups[code];
        rankGroup(group);
        for (ACStartResult &r : group)
            out.append(std::move(r));
    }
    rows = std::move(out);
}

void orderByStartnummer(QVector<ACStartResult> &rows)
{
    std::vector<int> key;
    key.reserve(size_t(rows.size()));
    for (const ACStartResult &r : qAsConst(rows))
        key.push_back(r.startnummer);
    // Ascending start numbers; duplicate numbers take the exchange procedure's order.
    rows = reordered(rows, orderByKey(std::move(key), false));
}

} // namespace

void ACStartResultlist::sortByStartnummer() { orderByStartnummer(rows); }

void ACStartResultlist::sortAndRank() { rankRows(rows); }

void ACStartResultlist::sortByFactorResult()
{
    std::vector<double> key;
    key.reserve(size_t(rows.size()));
    for (const ACStartResult &r : qAsConst(rows)) {
        const auto f = factors.constFind(r.category);
        // A category without a factor uses the plain result; result 800 with factor 1.1 gives the
        // key 880.
        key.push_back(f == factors.constEnd() ? double(r.result) : r.result * f.value());
    }
    QVector<ACStartResult> ordered = reordered(rows, orderByKey(std::move(key), true));

    // Placed rows first, then the others in their order; no ties here.
    QVector<ACStartResult> placed, others;
    placed.reserve(ordered.size());
    for (ACStartResult &r : ordered) {
        if (r.state == StateFinal && !r.outOfCompetition) {
            // Places here run 1, 2, 3 in order, even for equal keys.
            r.place = placed.size() + 1;
            placed.append(std::move(r));
        } else {
            r.place = 0;
            others.append(std::move(r));
        }
    }
    for (ACStartResult &r : others)
        placed.append(std::move(r));
    rows = std::move(placed);
}

void ACStartResultlist::sortFinishedFirst()
{
    QVector<ACStartResult> finished, others;
    for (ACStartResult &r : rows) {
        if (r.state == StateFinal) {
            finished.append(std::move(r));
        } else {
            r.place = 0;
            others.append(std::move(r));
        }
    }
    // Final rows are ranked per category, where out-of-competition rows get place 0. All other
    // rows follow by start number with place 0.
    rankRows(finished);
    orderByStartnummer(others);
    for (ACStartResult &r : others)
        finished.append(std::move(r));
    rows = std::move(finished);
}

QString ACStartResultlist::shortCategory(int code)
{
    int diszi = 0, gender = 0, ak = 0;
    // Example: discipline 2, gender 1, age class 3 gives "2er" + 'S' + 'M' + "DCBA"[2], so
    // "2erSMB".
    splitCategory(&diszi, &gender, &ak, code);
    QString text;
    switch (diszi) {
    case 1: text = QStringLiteral("1er"); break;
    case 2: text = QStringLiteral("2er"); break;
    case 4: text = QStringLiteral("4KR"); break;
    case 5: text = QStringLiteral("4ER"); break;
    case 6: text = QStringLiteral("6KR"); break;
    case 7: text = QStringLiteral("6ER"); break;
    default: text = QStringLiteral("???"); break;
    }
    const QChar age = ak == 6 ? QLatin1Char('J') : ak == 7 ? QLatin1Char('E') : QLatin1Char('S');
    text += age;
    // Disciplines 6 and 7 are always 'M'; otherwise only gender 1 gives 'M'.
    text += (diszi == 6 || diszi == 7 || gender == 1) ? QLatin1Char('M') : QLatin1Char('W');
    if (age == QLatin1Char('S') && ak >= 1 && ak <= 4)
        text += QLatin1Char("DCBA"[ak - 1]);
    return text;
}
