#include "Statistic.h"

#include "BookEntry.h"
#include "Connection.h"
#include "SqlLiteral.h"
#include "StaffLists.h"

#include <QGuiApplication>
#include <QHash>
#include <QMap>
#include <QPalette>
#include <QRandomGenerator>

#include <cmath>

namespace {

QColor ButtonFace()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(0xF0, 0xF0, 0xF0);
}

QColor RandomColor()
{
    return QColor::fromRgb(QRandomGenerator::global()->bounded(0xFFFFFF));
}

// A date column of an alias holding a real date: neither NULL nor the no-date value.
SqlFragment DateIsSet(const QString &alias, const QString &column)
{
    return SqlFormat("(%s.%s IS NOT NULL AND %s.%s <> '%s')",
                     {SqlValue::name(alias), SqlValue::name(column), SqlValue::name(alias), SqlValue::name(column),
                      SqlValue::date(NoDate())});
}

// Years between the year of `column` and the year of the injury.
SqlFragment YearsAtInjury(const QString &alias, const QString &column)
{
    return SqlFormat("(EXTRACT(YEAR FROM A.DATUMURAZ) - EXTRACT(YEAR FROM %s.%s))",
                     {SqlValue::name(alias), SqlValue::name(column)});
}


} // namespace

QColor CycleColor(int index)
{
    static const QRgb cycle[12] = {0xFF0000, 0x0000FF, 0xFFFF00, 0x008000, 0xFFFFFF, 0x000000,
                                   0x00FF00, 0,        0x800000, 0x00FFFF, 0xFF00FF, 0x808080};
    const int i = ((index % 12) + 12) % 12;
    return i == 7 ? ButtonFace() : QColor::fromRgb(cycle[i]);
}

AgeRanges AgeRangesFor(int minimumAge, int maximumAge)
{
    AgeRanges ranges;
    // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4).
    ranges.step = std::max(1, int(std::nearbyint((maximumAge - minimumAge) / 20.0)));
    ranges.bounds << 0;
    for (int j = 1; j <= 20; ++j)
        ranges.bounds << minimumAge + j * ranges.step;
    return ranges;
}

QStringList TStatistic::ListingOrderNames()
{
    return {QStringLiteral("Datumu vzniku úrazu"), QStringLiteral("Příjmení"), QStringLiteral("Ev. číslo úrazu"),
            QStringLiteral("Střediska"), QStringLiteral("Zdroje úrazu"), QStringLiteral("Příčiny úrazu")};
}

QString TStatistic::title() const
{
    const QString what = Measure == StatisticMeasure::PocetUrazu ? QStringLiteral("Počet úrazů v období ")
                                                                 : QStringLiteral("Počet dnů pracovní neschopnosti ");
    return what + QStringLiteral("od ") + DateFrom.toString(QStringLiteral("d.M.yyyy")) + QStringLiteral(" do ")
           + DateTo.toString(QStringLiteral("d.M.yyyy"));
}

SqlFragment TStatistic::periodCondition(const QString &alias) const
{
    // Without both dates there is no period, and so nothing in it.
    if (!DateFrom.isValid() || !DateTo.isValid())
        return "(1 = 0)";
    return SqlFormat("(%s.DATUMURAZ BETWEEN '%s' AND '%s')",
                     {SqlValue::name(alias), SqlValue::date(DateFrom), SqlValue::date(DateTo)});
}

SqlFragment TStatistic::period(const QString &alias) const
{
    return "WHERE " + periodCondition(alias) + " ";
}

SqlFragment TStatistic::measure(const QString &alias) const
{
    return Measure == StatisticMeasure::PocetUrazu ? SqlFormat("COUNT(%s.ID) AS POCET ", {SqlValue::name(alias)})
                                                   : SqlFormat("SUM(%s.PRACNS) AS POCET ", {SqlValue::name(alias)});
}

namespace {

using GroupedValues = QMap<int, qint64>;

// The measure of the period's entries grouped by `key`, an integer expression
// over the book (alias A) and `join`; entries whose key is NULL count nowhere.
GroupedValues Grouped(Connection &company, const SqlFragment &key, const SqlFragment &measure,
                      const SqlFragment &where, const SqlFragment &join = {})
{
    const ResultSet rows = company.select(SqlFormat("SELECT %s AS KLIC, %s\nFROM URAZEVIDOVANY AS A\n%s\n%s\nGROUP BY 1;",
                                                    {SqlValue::fragment(key), SqlValue::fragment(measure),
                                                     SqlValue::fragment(join), SqlValue::fragment(where)}));
    GroupedValues values;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant k = rows.rows.at(row).at(0);
        if (!k.isNull())
            values[k.toInt()] += rows.integer(row, QStringLiteral("POCET"));
    }
    return values;
}

// What a breakdown's key is computed from.
enum class KeySource {
    Entry,             // the book entry (alias A), over the period
    Employee,          // the injured employee alone (alias Z): the period's entries are summed per
                       // employee first, so each employee is looked up once, not once per entry
    EmployeeAtInjury,  // the entry and one value of its employee (E.HODNOTA, from `employeeValue`)
    Age,               // the age at the injury: over the whole book, which also gives the age ranges
};

// How the grouped values of a breakdown become its points, in the chart's order.
using PointsRule = QList<ChartPoint> (*)(const GroupedValues &values, Connection &company);

struct BreakdownRule
{
    StatisticBreakdown breakdown;
    KeySource source;
    SqlFragment key;            // an integer expression
    SqlFragment condition;      // what an entry or its employee needs to count; empty for every one
    SqlFragment employeeValue;  // for EmployeeAtInjury: an integer expression over the employee (Z)
    PointsRule points;
    QString foot;
};

QList<ChartPoint> SexPoints(const GroupedValues &values, Connection &)
{
    return {{QStringLiteral("Ženy"), double(values.value(1)), CycleColor(0)},
            {QStringLiteral("Muži"), double(values.value(0)), CycleColor(1)}};
}

QList<ChartPoint> WeekdayPoints(const GroupedValues &values, Connection &)
{
    // The database numbers Sunday 0; the chart runs Monday to Sunday.
    static const QStringList days{QStringLiteral("Pondělí"), QStringLiteral("Úterý"),  QStringLiteral("Středa"),
                                  QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"),  QStringLiteral("Sobota"),
                                  QStringLiteral("Neděle")};
    QList<ChartPoint> points;
    for (int i = 0; i < 7; ++i)
        points.append({days.at(i), double(values.value((i + 1) % 7)), CycleColor(i)});
    return points;
}

QList<ChartPoint> MonthPoints(const GroupedValues &values, Connection &)
{
    static const QStringList months{QStringLiteral("Leden"),    QStringLiteral("Únor"),     QStringLiteral("Březen"),
                                    QStringLiteral("Duben"),    QStringLiteral("Květen"),   QStringLiteral("Červen"),
                                    QStringLiteral("Červenec"), QStringLiteral("Srpen"),    QStringLiteral("Září"),
                                    QStringLiteral("Říjen"),    QStringLiteral("Listopad"), QStringLiteral("Prosinec")};
    QList<ChartPoint> points;
    for (int m = 1; m <= 12; ++m)
        points.append({months.at(m - 1), double(values.value(m)), CycleColor(m - 1)});
    return points;
}

QList<ChartPoint> HourPoints(const GroupedValues &values, Connection &)
{
    QList<ChartPoint> points;
    for (int h = 0; h < 24; ++h)
        points.append({QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')), double(values.value(h)), CycleColor(h + 11)});
    return points;
}

// The ranges come from the ages of the whole book; a value below zero (born
// after the injury) counts nowhere.
QList<ChartPoint> AgePoints(const GroupedValues &values, Connection &)
{
    const AgeRanges ranges = values.isEmpty() ? AgeRangesFor(0, 0) : AgeRangesFor(values.firstKey(), values.lastKey());
    QList<qint64> inRange(21, 0);  // 0..19: range j = index + 1; 20: from the top bound up
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() < 0)
            continue;
        int j = 1;
        while (j <= 20 && it.key() >= ranges.bounds.at(j))
            ++j;
        inRange[j - 1] += it.value();
    }
    QList<ChartPoint> points{{QStringLiteral("≥%1").arg(ranges.bounds.at(20)), double(inRange.at(20)), CycleColor(0)}};
    for (int j = 20; j >= 1; --j)
        points.append({QString::number(ranges.bounds.at(j)), double(inRange.at(j - 1)), CycleColor(21 - j)});
    return points;
}

// The ends are open ranges: up to 0 years and from 50 years up.
QList<ChartPoint> PracticePoints(const GroupedValues &values, Connection &)
{
    QList<qint64> years(51, 0);
    for (auto it = values.begin(); it != values.end(); ++it)
        years[std::clamp(it.key(), 0, 50)] += it.value();
    static const int run[10] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 1};  // red, yellow, ..., aqua, blue
    QList<ChartPoint> points{{QStringLiteral("<=0"), double(years.at(0)), CycleColor(5)}};
    for (int n = 1; n <= 50; ++n)
        points.append({n == 50 ? QStringLiteral("≥50") : QString::number(n), double(years.at(n)),
                       CycleColor(run[(n - 1) % 10])});
    return points;
}

QList<ChartPoint> YearPoints(const GroupedValues &values, Connection &)
{
    QList<ChartPoint> points;
    for (auto it = values.begin(); it != values.end(); ++it)
        points.append({QString::number(it.key()), double(it.value()), RandomColor()});
    return points;
}

// In the order of the departments' IDs, labelled as everywhere else; entries
// whose department is none of the list count nowhere.
QList<ChartPoint> DepartmentPoints(const GroupedValues &values, Connection &company)
{
    const QHash<int, QString> captions = values.isEmpty() ? QHash<int, QString>() : DepartmentCaptions(company);
    QList<ChartPoint> points;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (captions.contains(it.key()))
            points.append({captions.value(it.key()), double(it.value()), RandomColor()});
    return points;
}

// Every breakdown as one row. Ages and years of practice are counted in whole
// years from the year of birth or of the start to the year of the injury;
// a birth or start date that is not set leaves the entry out.
const QList<BreakdownRule> &BreakdownRules()
{
    static const QList<BreakdownRule> rules = {
        {StatisticBreakdown::Pohlavi, KeySource::Employee, "Z.ZENA", "(Z.ZENA IN (0, 1))", {}, SexPoints, QStringLiteral("Seřazeno podle pohlaví")},
        {StatisticBreakdown::Tyden, KeySource::Entry, "EXTRACT(WEEKDAY FROM A.DATUMURAZ)", {}, {}, WeekdayPoints, QStringLiteral("Seřazeno podle dnů v týdnu")},
        {StatisticBreakdown::Mesic, KeySource::Entry, "EXTRACT(MONTH FROM A.DATUMURAZ)", {}, {}, MonthPoints, QStringLiteral("Seřazeno podle měsíců")},
        {StatisticBreakdown::Hodina, KeySource::Entry, "EXTRACT(HOUR FROM A.CASURAZ)", {}, {}, HourPoints, QStringLiteral("Seřazeno podle hodiny vzniku úrazu")},
        {StatisticBreakdown::Vek, KeySource::Age, YearsAtInjury(QStringLiteral("A"), QStringLiteral("NAROZEN")),
         DateIsSet(QStringLiteral("A"), QStringLiteral("NAROZEN")), {}, AgePoints,
         QStringLiteral("Seřazeno podle věku postiženého")},
        {StatisticBreakdown::Praxe, KeySource::EmployeeAtInjury,
         "(EXTRACT(YEAR FROM A.DATUMURAZ) - E.HODNOTA)",
         DateIsSet(QStringLiteral("Z"), QStringLiteral("NASTUP")), "EXTRACT(YEAR FROM Z.NASTUP)",
         PracticePoints, QStringLiteral("Seřazeno podle praxe postiženého (v letech)")},
        {StatisticBreakdown::Year, KeySource::Entry, "EXTRACT(YEAR FROM A.DATUMURAZ)", {}, {}, YearPoints, QStringLiteral("Seřazeno podle roku vzniku úrazu")},
        // "+ 0" keeps the engine from walking the book in the order of the
        // department index, which reads it far slower than one scan.
        {StatisticBreakdown::Stredisko, KeySource::Entry, "A.STRED_ID + 0", {}, {}, DepartmentPoints, QStringLiteral("Seřazeno podle Středisek")},
    };
    return rules;
}

const BreakdownRule &RuleOf(StatisticBreakdown breakdown)
{
    for (const BreakdownRule &rule : BreakdownRules())
        if (rule.breakdown == breakdown)
            return rule;
    return BreakdownRules().first();
}

} // namespace

StatisticChart TStatistic::chart(Connection &company) const
{
    const BreakdownRule &rule = RuleOf(Breakdown);
    const SqlFragment condition = rule.condition.isEmpty() ? SqlFragment() : " AND " + rule.condition;
    GroupedValues values;
    switch (rule.source) {
    case KeySource::Entry:
        values = Grouped(company, rule.key, measure(QStringLiteral("A")), period(QStringLiteral("A")) + condition);
        break;
    case KeySource::Employee: {
        // Grouping by "+ 0" of an indexed column keeps the engine from walking
        // the whole book in index order, which reads it far slower than one scan.
        const SqlFragment perEmployee =
            SqlFormat("SELECT A.IDZAMESTNANCE + 0 AS ZAM, %s\nFROM URAZEVIDOVANY AS A\n%s\nGROUP BY 1",
                      {SqlValue::fragment(measure(QStringLiteral("A"))), SqlValue::fragment(period(QStringLiteral("A")))});
        const ResultSet rows = company.select(SqlFormat("SELECT %s AS KLIC, SUM(G.POCET) AS POCET\n"
                                                        "FROM (%s) AS G\n"
                                                        "JOIN ZAMESTNANCI AS Z ON (Z.ID = G.ZAM)\n"
                                                        "WHERE %s\nGROUP BY 1;",
                                                        {SqlValue::fragment(rule.key), SqlValue::fragment(perEmployee),
                                                         SqlValue::fragment(rule.condition)}));
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QVariant k = rows.rows.at(row).at(0);
            if (!k.isNull())
                values[k.toInt()] += rows.integer(row, QStringLiteral("POCET"));
        }
        break;
    }
    case KeySource::EmployeeAtInjury:
        // The employees' values go into the engine's hash table as narrow rows
        // (grouping makes the engine build them apart instead of carrying
        // whole employee records), and the book is read once; neither side's
        // index is of use for a whole period.
        values = Grouped(company, rule.key, measure(QStringLiteral("A")), period(QStringLiteral("A")),
                         SqlFormat("JOIN (SELECT Z.ID AS ZAM, MIN(%s) AS HODNOTA FROM ZAMESTNANCI AS Z "
                                   "WHERE %s GROUP BY 1) AS E ON (E.ZAM = A.IDZAMESTNANCE + 0)",
                                   {SqlValue::fragment(rule.employeeValue), SqlValue::fragment(rule.condition)}));
        break;
    case KeySource::Age: {
        // The ranges come from the whole book, the values from the period:
        // one pass over the book gives both.
        const SqlValue inPeriod = SqlValue::fragment(periodCondition(QStringLiteral("A")));
        const SqlFragment measureInPeriod = Measure == StatisticMeasure::PocetUrazu
                                                ? SqlFormat("COUNT(CASE WHEN %s THEN A.ID END) AS POCET ", {inPeriod})
                                                : SqlFormat("SUM(CASE WHEN %s THEN A.PRACNS END) AS POCET ", {inPeriod});
        values = Grouped(company, rule.key, measureInPeriod, "WHERE " + rule.condition);
        break;
    }
    }
    return {title(), rule.foot, rule.points(values, company)};
}

QList<ListingGroup> TStatistic::listing(Connection &company) const
{
    QList<ListingGroup> groups;
    for (const ListingRowGroup &group : listingRows(company)) {
        ListingGroup ids{group.label, {}};
        for (const ListingRow &row : group.rows)
            ids.ids << row.id;
        groups << ids;
    }
    return groups;
}

namespace {

ListingRow ListingRowAt(const ResultSet &rows, int row)
{
    ListingRow r;
    r.id = rows.integer(row, QStringLiteral("ID"));
    r.surname = UnescapeSqlText(rows.text(row, QStringLiteral("PRIJMENI")));
    r.firstName = UnescapeSqlText(rows.text(row, QStringLiteral("JMENO")));
    r.entryNumber = UnescapeSqlText(rows.text(row, QStringLiteral("EVIDENCNICISLO")));
    r.department = UnescapeSqlText(rows.text(row, QStringLiteral("STREDISKO")));
    const QVariant days = rows.value(row, QStringLiteral("PRACNS"));
    r.days = days.isNull() ? QString() : QString::number(days.toInt());
    r.injured = rows.date(row, QStringLiteral("DATUMURAZ"));
    r.personalNumber = UnescapeSqlText(rows.text(row, QStringLiteral("OSOBNICISLO")));
    r.birthNumber = UnescapeSqlText(rows.text(row, QStringLiteral("RODNECISLO")));
    return r;
}

// The entries with their employee's numbers; an entry whose employee is gone
// finds no row to join and so gets NULL numbers, never someone else's.
// `bits` adds the column of a listing by sources or causes.
SqlFragment ListingSelect(const SqlFragment &bits = {})
{
    return SqlFormat("SELECT A.ID, A.PRIJMENI, A.JMENO, A.EVIDENCNICISLO, A.STREDISKO, A.PRACNS, A.DATUMURAZ, %s\n"
                     "Z.OSOBNICISLO, Z.RODNECISLO\n"
                     "FROM URAZEVIDOVANY AS A\n"
                     "LEFT JOIN ZAMESTNANCI AS Z ON (Z.ID = A.IDZAMESTNANCE)\n",
                     {SqlValue::fragment(bits)});
}

} // namespace

QList<ListingRowGroup> TStatistic::listingRows(Connection &company) const
{
    const SqlFragment periodA = period(QStringLiteral("A"));
    static const QStringList orderColumns{QStringLiteral("DATUMURAZ"), QStringLiteral("PRIJMENI"),
                                          QStringLiteral("EVIDENCNICISLO"), QStringLiteral("STREDISKO")};
    if (ListingKey >= 0 && ListingKey < orderColumns.size()) {
        ListingRowGroup all;
        const ResultSet rows = company.select(
            ListingSelect() + periodA
            + SqlFormat("\nORDER BY A.%s, A.ID;", {SqlValue::name(orderColumns.at(ListingKey))}));
        for (int row = 0; row < rows.rowCount(); ++row)
            all.rows << ListingRowAt(rows, row);
        return {all};
    }

    // One read of the period's entries with their bits, shared out to the groups.
    const bool bySource = ListingKey == 4;
    const QStringList &labels = bySource ? InjurySources() : InjuryCauses();
    const SqlValue bits = SqlValue::name(bySource ? QStringLiteral("ZDROJURAZU") : QStringLiteral("PRICINAURAZU"));
    QList<ListingRowGroup> groups;
    for (const QString &label : labels)
        groups.append({label, {}});
    const ResultSet rows = company.select(ListingSelect(SqlFormat("A.%s AS BITY,", {bits})) + periodA
                                          + SqlFormat("\nAND (A.%s <> 0)\nORDER BY A.PRIJMENI, A.ID;", {bits}));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int set = rows.integer(row, QStringLiteral("BITY"));
        const ListingRow entry = ListingRowAt(rows, row);
        for (int g = 0; g < groups.size(); ++g)
            if (set & (1 << g))
                groups[g].rows << entry;
    }
    return groups;
}
