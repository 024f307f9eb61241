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

// A date column of alias A or B holding a real date: neither NULL nor the no-date value.
QString DateIsSet(const QString &alias, const QString &column)
{
    return SqlFormat(QStringLiteral("(%s.%s IS NOT NULL AND %s.%s <> '%s')"),
                     {SqlValue::name(alias), SqlValue::name(column), SqlValue::name(alias), SqlValue::name(column),
                      SqlValue::date(NoDate())});
}

// Years between the year of `column` and the year of the injury.
QString YearsAtInjury(const QString &column)
{
    return QStringLiteral("(EXTRACT(YEAR FROM A.DATUMURAZ) - EXTRACT(YEAR FROM %1))").arg(column);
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

QString TStatistic::periodCondition(const QString &alias) const
{
    // Without both dates there is no period, and so nothing in it.
    if (!DateFrom.isValid() || !DateTo.isValid())
        return QStringLiteral("(1 = 0)");
    return SqlFormat(QStringLiteral("(%s.DATUMURAZ BETWEEN '%s' AND '%s')"),
                     {SqlValue::name(alias), SqlValue::date(DateFrom), SqlValue::date(DateTo)});
}

QString TStatistic::period(const QString &alias) const
{
    return QStringLiteral("WHERE ") + periodCondition(alias) + QLatin1Char(' ');
}

QString TStatistic::measure(const QString &alias) const
{
    return Measure == StatisticMeasure::PocetUrazu ? QStringLiteral("COUNT(%1.ID) AS POCET ").arg(alias)
                                                   : QStringLiteral("SUM(%1.PRACNS) AS POCET ").arg(alias);
}

namespace {

// The measure of the period's entries grouped by `key`, an integer expression
// over the book (alias A) and `join`; entries whose key is NULL count nowhere.
QMap<int, qint64> Grouped(Connection &company, const QString &key, const QString &measure, const QString &period,
                          const QString &join = QString(), const QString &condition = QString())
{
    const ResultSet rows = company.select(QStringLiteral("SELECT %1 AS KLIC, %2\nFROM URAZEVIDOVANY AS A\n%3\n%4%5\n"
                                                         "GROUP BY 1;")
                                              .arg(key, measure, join, period,
                                                   condition.isEmpty() ? QString() : QStringLiteral("AND ") + condition));
    QMap<int, qint64> values;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant k = rows.rows.at(row).at(0);
        if (!k.isNull())
            values[k.toInt()] += rows.integer(row, QStringLiteral("POCET"));
    }
    return values;
}

// The same for a key over the injured employee (alias Z): the period's entries
// are first summed per employee (and per year of injury, G.ROK, when
// `perYear`), so the employees are looked up once each, not once per entry.
// Grouping by "+ 0" of an indexed column keeps the engine from walking the
// whole book in index order, which reads it far slower than one scan.
QMap<int, qint64> GroupedByEmployee(Connection &company, const QString &key, const QString &measure,
                                    const QString &period, const QString &condition, bool perYear)
{
    const QString inner =
        QStringLiteral("SELECT A.IDZAMESTNANCE + 0 AS ZAM%1, %2\nFROM URAZEVIDOVANY AS A\n%3\nGROUP BY 1%4")
            .arg(perYear ? QStringLiteral(", EXTRACT(YEAR FROM A.DATUMURAZ) AS ROK") : QString(), measure, period,
                 perYear ? QStringLiteral(", 2") : QString());
    const ResultSet rows = company.select(QStringLiteral("SELECT %1 AS KLIC, SUM(G.POCET) AS POCET\n"
                                                         "FROM (%2) AS G\n"
                                                         "JOIN ZAMESTNANCI AS Z ON (Z.ID = G.ZAM)\n"
                                                         "WHERE %3\nGROUP BY 1;")
                                              .arg(key, inner, condition));
    QMap<int, qint64> values;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant k = rows.rows.at(row).at(0);
        if (!k.isNull())
            values[k.toInt()] += rows.integer(row, QStringLiteral("POCET"));
    }
    return values;
}

} // namespace

StatisticChart TStatistic::chart(Connection &company) const
{
    StatisticChart chart;
    chart.title = title();
    const QString measureA = measure(QStringLiteral("A"));
    const QString periodA = period(QStringLiteral("A"));
    auto add = [&chart](const QString &label, qint64 value, const QColor &color) {
        chart.points.append({label, double(value), color});
    };

    switch (Breakdown) {
    case StatisticBreakdown::Pohlavi: {
        const auto values = GroupedByEmployee(company, QStringLiteral("Z.ZENA"), measureA, periodA,
                                              QStringLiteral("(Z.ZENA IN (0, 1))"), false);
        add(QStringLiteral("Ženy"), values.value(1), CycleColor(0));
        add(QStringLiteral("Muži"), values.value(0), CycleColor(1));
        chart.foot = QStringLiteral("Seřazeno podle pohlaví");
        break;
    }
    case StatisticBreakdown::Tyden: {
        // The database numbers Sunday 0; the chart runs Monday to Sunday.
        const auto values = Grouped(company, QStringLiteral("EXTRACT(WEEKDAY FROM A.DATUMURAZ)"), measureA, periodA);
        const QStringList days{QStringLiteral("Pondělí"), QStringLiteral("Úterý"),  QStringLiteral("Středa"),
                               QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"),  QStringLiteral("Sobota"),
                               QStringLiteral("Neděle")};
        for (int i = 0; i < 7; ++i)
            add(days.at(i), values.value((i + 1) % 7), CycleColor(i));
        chart.foot = QStringLiteral("Seřazeno podle dnů v týdnu");
        break;
    }
    case StatisticBreakdown::Mesic: {
        const auto values = Grouped(company, QStringLiteral("EXTRACT(MONTH FROM A.DATUMURAZ)"), measureA, periodA);
        const QStringList months{QStringLiteral("Leden"),    QStringLiteral("Únor"),     QStringLiteral("Březen"),
                                 QStringLiteral("Duben"),    QStringLiteral("Květen"),   QStringLiteral("Červen"),
                                 QStringLiteral("Červenec"), QStringLiteral("Srpen"),    QStringLiteral("Září"),
                                 QStringLiteral("Říjen"),    QStringLiteral("Listopad"), QStringLiteral("Prosinec")};
        for (int m = 1; m <= 12; ++m)
            add(months.at(m - 1), values.value(m), CycleColor(m - 1));
        chart.foot = QStringLiteral("Seřazeno podle měsíců");
        break;
    }
    case StatisticBreakdown::Hodina: {
        const auto values = Grouped(company, QStringLiteral("EXTRACT(HOUR FROM A.CASURAZ)"), measureA, periodA);
        for (int h = 0; h < 24; ++h)
            add(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')), values.value(h), CycleColor(h + 11));
        chart.foot = QStringLiteral("Seřazeno podle hodiny vzniku úrazu");
        break;
    }
    case StatisticBreakdown::Vek: {
        // Ages are counted in whole years from the year of birth to the year of
        // the injury. The ranges come from the whole book, the values from the
        // period: one pass over the book gives both.
        const QString inPeriod = periodCondition(QStringLiteral("A"));
        const QString measureInPeriod =
            Measure == StatisticMeasure::PocetUrazu
                ? QStringLiteral("COUNT(CASE WHEN %1 THEN A.ID END) AS POCET ").arg(inPeriod)
                : QStringLiteral("SUM(CASE WHEN %1 THEN A.PRACNS END) AS POCET ").arg(inPeriod);
        const auto values = Grouped(company, YearsAtInjury(QStringLiteral("A.NAROZEN")), measureInPeriod,
                                    QStringLiteral("WHERE ") + DateIsSet(QStringLiteral("A"), QStringLiteral("NAROZEN")));
        const AgeRanges ranges = values.isEmpty() ? AgeRangesFor(0, 0)
                                                  : AgeRangesFor(values.firstKey(), values.lastKey());
        QList<qint64> inRange(21, 0);  // 0..19: range j = index + 1; 20: from the top bound up
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key() < 0)
                continue;
            int j = 1;
            while (j <= 20 && it.key() >= ranges.bounds.at(j))
                ++j;
            inRange[j - 1] += it.value();
        }
        add(QStringLiteral("≥%1").arg(ranges.bounds.at(20)), inRange.at(20), CycleColor(0));
        for (int j = 20; j >= 1; --j)
            add(QString::number(ranges.bounds.at(j)), inRange.at(j - 1), CycleColor(21 - j));
        chart.foot = QStringLiteral("Seřazeno podle věku postiženého");
        break;
    }
    case StatisticBreakdown::Praxe: {
        // Years of practice at the injury; entries without an employee or
        // without a start date are left out, and the ends are open ranges.
        const auto values = GroupedByEmployee(company, QStringLiteral("(G.ROK - EXTRACT(YEAR FROM Z.NASTUP))"),
                                              measureA, periodA, DateIsSet(QStringLiteral("Z"), QStringLiteral("NASTUP")),
                                              true);
        QList<qint64> years(51, 0);
        for (auto it = values.begin(); it != values.end(); ++it)
            years[std::clamp(it.key(), 0, 50)] += it.value();
        static const int run[10] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 1};  // red, yellow, ..., aqua, blue
        add(QStringLiteral("<=0"), years.at(0), CycleColor(5));
        for (int n = 1; n <= 50; ++n)
            add(n == 50 ? QStringLiteral("≥50") : QString::number(n), years.at(n), CycleColor(run[(n - 1) % 10]));
        chart.foot = QStringLiteral("Seřazeno podle praxe postiženého (v letech)");
        break;
    }
    case StatisticBreakdown::Year: {
        const auto values = Grouped(company, QStringLiteral("EXTRACT(YEAR FROM A.DATUMURAZ)"), measureA, periodA);
        for (auto it = values.begin(); it != values.end(); ++it)
            add(QString::number(it.key()), it.value(), RandomColor());
        chart.foot = QStringLiteral("Seřazeno podle roku vzniku úrazu");
        break;
    }
    case StatisticBreakdown::Stredisko: {
        // In the order of the departments' IDs, labelled as everywhere else;
        // entries whose department is none of the list count nowhere.
        const auto values = Grouped(company, QStringLiteral("A.STRED_ID + 0"), measureA, periodA);
        const QHash<int, QString> captions = values.isEmpty() ? QHash<int, QString>() : DepartmentCaptions(company);
        for (auto it = values.begin(); it != values.end(); ++it)
            if (captions.contains(it.key()))
                add(captions.value(it.key()), it.value(), RandomColor());
        chart.foot = QStringLiteral("Seřazeno podle Středisek");
        break;
    }
    }
    return chart;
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
const QString ListingSelect = QStringLiteral(
    "SELECT A.ID, A.PRIJMENI, A.JMENO, A.EVIDENCNICISLO, A.STREDISKO, A.PRACNS, A.DATUMURAZ, %1\n"
    "Z.OSOBNICISLO, Z.RODNECISLO\n"
    "FROM URAZEVIDOVANY AS A\n"
    "LEFT JOIN ZAMESTNANCI AS Z ON (Z.ID = A.IDZAMESTNANCE)\n");

} // namespace

QList<ListingRowGroup> TStatistic::listingRows(Connection &company) const
{
    const QString periodA = period(QStringLiteral("A"));
    static const QStringList orderColumns{QStringLiteral("DATUMURAZ"), QStringLiteral("PRIJMENI"),
                                          QStringLiteral("EVIDENCNICISLO"), QStringLiteral("STREDISKO")};
    if (ListingKey >= 0 && ListingKey < orderColumns.size()) {
        ListingRowGroup all;
        const ResultSet rows = company.select(ListingSelect.arg(QString()) + periodA
                                              + QStringLiteral("\nORDER BY A.%1, A.ID;").arg(orderColumns.at(ListingKey)));
        for (int row = 0; row < rows.rowCount(); ++row)
            all.rows << ListingRowAt(rows, row);
        return {all};
    }

    // One read of the period's entries with their bits, shared out to the groups.
    const bool bySource = ListingKey == 4;
    const QStringList &labels = bySource ? InjurySources() : InjuryCauses();
    const QString bits = bySource ? QStringLiteral("ZDROJURAZU") : QStringLiteral("PRICINAURAZU");
    QList<ListingRowGroup> groups;
    for (const QString &label : labels)
        groups.append({label, {}});
    const ResultSet rows = company.select(ListingSelect.arg(QStringLiteral("A.%1 AS BITY,").arg(bits)) + periodA
                                          + QStringLiteral("\nAND (A.%1 <> 0)\nORDER BY A.PRIJMENI, A.ID;").arg(bits));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int set = rows.integer(row, QStringLiteral("BITY"));
        const ListingRow entry = ListingRowAt(rows, row);
        for (int g = 0; g < groups.size(); ++g)
            if (set & (1 << g))
                groups[g].rows << entry;
    }
    return groups;
}
