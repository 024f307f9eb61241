/*
 * Builds the two injury-book listing printouts from rows already held in memory. ListingOfKey
 * picks the simple or grouped template, and StatisticListingPrintout hands out one shared Printout
 * for each kind. PrepareStatisticListing binds the template's sources and variables to the row
 * groups, then passes everything to PreparePrintout. The sources Skupiny and Radky are counted
 * sources whose positions the variable callback reads, so a row field always resolves against the
 * group and row the engine is on. The Connection overload only reads the rows first.
 */
#include "StatisticListings.h"

#include "Connection.h"
#include "ReportEngine.h"

// Q_INIT_RESOURCE has to be used outside any namespace, hence this file-scope helper.
static void initTemplateResources()
{
    Q_INIT_RESOURCE(statistic_templates);
}

// Repeated calls add nothing: the local static's initialiser runs initTemplateResources only on
// the first call.
void RegisterStatisticTemplates()
{
    // The templates are compiled into this static library; registering them
    // here makes sure the linker keeps them.
    static const bool done = (initTemplateResources(), true);
    Q_UNUSED(done);
}

// Only keys 4 and 5 choose the grouped template; any other value, negative or past the key list,
// falls to the simple one.
StatisticListing ListingOfKey(int listingKey)
{
    return listingKey == 4 || listingKey == 5 ? StatisticListing::Grouped : StatisticListing::Simple;
}

// Both printouts are built once, on first use, and the references stay valid for the program's
// life; the templates are registered before either name is first handed out.
const Printout &StatisticListingPrintout(StatisticListing listing)
{
    static const Printout simple = [] {
        RegisterStatisticTemplates();
        Printout p;
        p.templateName = QStringLiteral("frStatVypis");
        p.modal = false;
        p.pageSetupAllowed = true;
        p.strictNames = true;
        return p;
    }();
    // Copies simple and changes only the template name, so any setting made in the first lambda
    // applies to both.
    static const Printout grouped = [] {
        Printout p = simple;
        p.templateName = QStringLiteral("frStatVypisSkup");
        return p;
    }();
    return listing == StatisticListing::Simple ? simple : grouped;
}

// Dates print as dd.MM.yyyy, so 3 March 2024 gives 03.03.2024; a key outside the name list gives
// an empty order name through QStringList::value.
QString ListingHeading(const TStatistic &statistic)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QStringList names = TStatistic::ListingOrderNames();
    return QStringLiteral("Přehled pracovních úrazů za období [") + statistic.DateFrom.toString(format)
           + QStringLiteral(" - ") + statistic.DateTo.toString(format) + QStringLiteral("]")
           + QStringLiteral(" Seřazeno podle : ") + names.value(statistic.ListingKey);
}

QString ListingCaption(int listingKey)
{
    if (listingKey == 4)
        return QStringLiteral("Zdroje úrazu");
    if (listingKey == 5)
        return QStringLiteral("Příčiny úrazu");
    return QString();
}

namespace {

// Maps an upper-case template field name to the row's value; std::nullopt means the name is no row
// field.
std::optional<QVariant> RowValue(const ListingRow &row, const QString &name)
{
    if (name == QLatin1String("IDZAM"))
        return row.personalNumber;
    if (name == QLatin1String("RODNECIS"))
        return row.birthNumber;
    if (name == QLatin1String("LNAME"))
        return row.surname;
    if (name == QLatin1String("FNAME"))
        return row.firstName;
    if (name == QLatin1String("EVIDCISLO"))
        return row.entryNumber;
    if (name == QLatin1String("STREDISKO"))
        return row.department;
    if (name == QLatin1String("PRACNS")) {
        // A number, so that the days can be summed (in a spreadsheet too).
        bool isNumber = false;
        // Text such as " 12 " is trimmed and becomes the integer 12; text that is not a whole
        // number, such as "12a" or an empty string, is passed on as it is.
        const int days = row.days.trimmed().toInt(&isNumber);
        return isNumber ? QVariant(days) : QVariant(row.days);
    }
    if (name == QLatin1String("DATUMURAZ"))
        return row.injured.isValid() ? QVariant(row.injured) : QVariant(QString());
    return std::nullopt;
}

bool IsRowName(const QString &name)
{
    // Holds the same names RowValue answers, so the caller can tell a row field before checking
    // for a current row.
    static const QStringList names{"IDZAM", "RODNECIS", "LNAME", "FNAME", "EVIDCISLO", "STREDISKO", "PRACNS", "DATUMURAZ"};
    return names.contains(name);
}

} // namespace

PreparedDocument PrepareStatisticListing(const TStatistic &statistic, const QList<ListingRowGroup> &groups,
                                         const PreparationProgress &progress)
{
    const StatisticListing kind = ListingOfKey(statistic.ListingKey);
    const Printout &printout = StatisticListingPrintout(kind);
    const QString heading = ListingHeading(statistic);
    const QString caption = ListingCaption(statistic.ListingKey);

    // The simple listing walks the rows of its one group; the grouped one
    // walks the groups and, under each, that group's rows.
    CountedProgramSource groupSource([&groups] { return int(groups.size()); });
    const bool grouped = kind == StatisticListing::Grouped;
    // The simple listing always uses the first group, whatever the group source's position; the
    // grouped one follows the position the engine has reached. Negative or past-the-end positions
    // give nullptr.
    auto currentGroup = [&]() -> const ListingRowGroup * {
        const int g = grouped ? groupSource.position : 0;
        return g >= 0 && g < groups.size() ? &groups.at(g) : nullptr;
    };
    // Counts the rows of whichever group is current when the engine asks, so each group's band
    // sees its own count; with no groups the count is 0.
    CountedProgramSource rowSource([&] {
        const ListingRowGroup *group = currentGroup();
        return group ? int(group->rows.size()) : 0;
    });

    const PrintoutBinding bind = [&](ReportEngine &engine) {
        // Skupiny exists only in the grouped template.
        if (grouped)
            engine.setSource(QStringLiteral("Skupiny"), &groupSource);
        engine.setSource(QStringLiteral("Radky"), &rowSource);
        engine.variables = [&](const QString &variable) -> std::optional<QVariant> {
            // Upper-casing first makes variable names match whatever their case in the template.
            const QString name = variable.toUpper();
            if (name == QLatin1String("NADPIS"))
                return heading;
            if (name == QLatin1String("URAZCAPTION"))
                return caption;
            const ListingRowGroup *group = currentGroup();
            if (name == QLatin1String("NAZEVZDROJE"))
                return group ? group->label : QString();
            if (!IsRowName(name))
                return std::nullopt;
            // A row field asked for outside a valid row, such as in a group with no rows, prints
            // empty.
            if (!group || rowSource.position < 0 || rowSource.position >= group->rows.size())
                return QVariant(QString());
            return RowValue(group->rows.at(rowSource.position), name);
        };
    };
    return PreparePrintout(printout, {}, bind, progress);
}

PreparedDocument PrepareStatisticListing(const TStatistic &statistic, Connection &company,
                                         const PreparationProgress &progress)
{
    // Reads the rows with the statistic's own period and key, then prepares as above.
    return PrepareStatisticListing(statistic, statistic.listingRows(company), progress);
}
