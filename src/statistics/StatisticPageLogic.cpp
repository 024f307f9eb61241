/*
 * Holds what the Statistika page computes, without widgets, and turns it into listings and charts.
 * Min and Max ask the book for its earliest or latest injury date through a single aggregate
 * query. The create calls copy the stored settings, apply the page's period and choices, compute,
 * and only after that store both the result and the settings, so a throw leaves the previous state
 * in place.
 */
#include "StatisticPageLogic.h"

#include "Connection.h"
#include "StatisticListings.h"

namespace {

// MIN or MAX over an empty table gives one row with a null DATUM, so an empty result and a null
// value both mean nothing; a value that does not read as a valid date gives nothing as well.
std::optional<QDate> InjuryDate(Connection &company, const QString &aggregate)
{
    const ResultSet rows =
        company.select(SqlFormat("SELECT %s(DATUMURAZ) AS DATUM FROM URAZEVIDOVANY;", {SqlValue::name(aggregate)}));
    if (rows.isEmpty() || rows.value(0, QStringLiteral("DATUM")).isNull())
        return std::nullopt;
    const QDate date = rows.date(0, QStringLiteral("DATUM"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

StatisticPageLogic::StatisticPageLogic(const QDate &today)
    : listingFrom(today.year(), 1, 1), listingTo(today), chartFrom(today.year(), 1, 1), chartTo(today)
{
}

std::optional<QDate> StatisticPageLogic::EarliestInjury(Connection &company)
{
    return InjuryDate(company, QStringLiteral("MIN"));
}

std::optional<QDate> StatisticPageLogic::LatestInjury(Connection &company)
{
    return InjuryDate(company, QStringLiteral("MAX"));
}

void StatisticPageLogic::listingMin(Connection &company)
{
    // An earliest injury on 5.3.2020 sets the listing start to 4.3.2020; chartMin takes the date
    // as it is.
    if (const auto date = EarliestInjury(company))
        listingFrom = date->addDays(-1);
}

void StatisticPageLogic::listingMax(Connection &company)
{
    if (const auto date = LatestInjury(company))
        listingTo = date->addDays(1);
}

void StatisticPageLogic::chartMin(Connection &company)
{
    if (const auto date = EarliestInjury(company))
        chartFrom = *date;
}

void StatisticPageLogic::chartMax(Connection &company)
{
    if (const auto date = LatestInjury(company))
        chartTo = *date;
}

TStatistic StatisticPageLogic::listingSettings() const
{
    TStatistic statistic = m_statistic;
    statistic.DateFrom = listingFrom;
    statistic.DateTo = listingTo;
    statistic.ListingKey = listingKey;
    return statistic;
}

const PreparedDocument &StatisticPageLogic::createListing(Connection &company, const PreparationProgress &progress)
{
    return createListing(listingSettings().listingRows(company), progress);
}

// m_listing and m_statistic are assigned only after PrepareStatisticListing returns, so a
// PreparationStopped or TrelvoError from it leaves the previous listing and settings.
const PreparedDocument &StatisticPageLogic::createListing(const QList<ListingRowGroup> &rows,
                                                           const PreparationProgress &progress)
{
    // The heading uses the current settings whatever settings the given rows were read with.
    const TStatistic statistic = listingSettings();
    m_listing = PrepareStatisticListing(statistic, rows, progress);
    m_statistic = statistic;
    return m_listing;
}

// Breakdown and measure come from the page only here; a listing keeps those of the last chart in
// m_statistic.
const StatisticChart &StatisticPageLogic::createChart(Connection &company)
{
    TStatistic statistic = m_statistic;
    statistic.DateFrom = chartFrom;
    statistic.DateTo = chartTo;
    statistic.Breakdown = breakdown;
    statistic.Measure = measure;
    m_chart = statistic.chart(company);
    m_statistic = statistic;
    return m_chart;
}

// m_statistic is kept, so the settings of the last run survive a change of company.
void StatisticPageLogic::clear()
{
    m_listing = PreparedDocument();
    m_chart = StatisticChart();
}

QString StatisticPageLogic::PeriodProblem(const QDate &from, const QDate &to)
{
    // Only two valid dates in the wrong order are reported; an invalid date on either side gives
    // an empty string. From 10.5.2024 to 1.5.2024 gives the sentence with "10.5.2024" and
    // "1.5.2024".
    if (from.isValid() && to.isValid() && from > to)
        return QStringLiteral("Období začíná %1 a končí dříve, %2; nemůže tedy obsahovat žádný úraz. "
                              "Opravte data „Od“ a „Do“.")
            .arg(from.toString(QStringLiteral("d.M.yyyy")), to.toString(QStringLiteral("d.M.yyyy")));
    return QString();
}
