#pragma once

// The statistics of the injury book: the chart points of one breakdown over a
// period, and the entries of the injury listing in its order or groups.
//
// Every breakdown is one grouped statement over the book; the buckets (age
// ranges, weekdays in Monday-first order, ...) are filled in C++ from its
// rows. Nothing is written to the database. A failing statement throws
// TrelvoError and leaves the settings as they were.

#include "SqlLiteral.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

enum class StatisticBreakdown { Vek, Pohlavi, Praxe, Hodina, Tyden, Mesic, Year, Stredisko };
enum class StatisticMeasure { PocetUrazu, DnuNeschopnosti };

struct ChartPoint
{
    QString label;
    double value = 0;
    QColor color;
};

struct StatisticChart
{
    QString title;
    QString foot;
    QList<ChartPoint> points;
};

// One group of the listing: its label (empty for the ungrouped orders) and the
// IDs of its book entries in listing order.
struct ListingGroup
{
    QString label;
    QList<int> ids;
};

// What the listing printouts show of one book entry, texts unescaped. The
// personal and birth numbers come from the entry's own employee and stay
// empty when that employee is gone.
struct ListingRow
{
    int id = 0;
    QString surname;         // PRIJMENI
    QString firstName;       // JMENO
    QString entryNumber;     // EVIDENCNICISLO
    QString department;      // STREDISKO
    QString days;            // PRACNS, empty when unset
    QDate injured;           // DATUMURAZ
    QString personalNumber;  // ZAMESTNANCI.OSOBNICISLO
    QString birthNumber;     // ZAMESTNANCI.RODNECISLO
};

struct ListingRowGroup
{
    QString label;
    QList<ListingRow> rows;
};

// The colour cycle of the fixed breakdowns; index 7 is the button face.
QColor CycleColor(int index);

// The age ranges of the age chart, from the youngest and oldest age in the
// book: `bounds[0]` is 0 and `bounds[j]` the first age above range j (1..20).
struct AgeRanges
{
    int step = 1;
    QList<int> bounds;
};
AgeRanges AgeRangesFor(int minimumAge, int maximumAge);

class TStatistic
{
public:
    QDate DateFrom;
    QDate DateTo;
    StatisticBreakdown Breakdown = StatisticBreakdown::Vek;
    StatisticMeasure Measure = StatisticMeasure::PocetUrazu;
    int ListingKey = 0;  // 0..5, see ListingOrderNames()

    // The chart of `Breakdown` and `Measure` over the period.
    StatisticChart chart(Connection &company) const;
    // The listing of `ListingKey` over the period: one unlabelled group for
    // keys 0..3, one group per source (4) or cause (5) for the others, empty
    // groups kept and an entry listed in every group its bits name.
    QList<ListingGroup> listing(Connection &company) const;
    // The same groups with the rows the listing printouts show, read together
    // with the employees in one statement.
    QList<ListingRowGroup> listingRows(Connection &company) const;

    // The items of "Třídit podle :", in key order.
    static QStringList ListingOrderNames();
    // "Počet úrazů v období od d.M.yyyy do d.M.yyyy" and its measure variant.
    QString title() const;

private:
    SqlFragment periodCondition(const QString &alias) const;  // "(A.DATUMURAZ BETWEEN ...)"
    SqlFragment period(const QString &alias) const;           // "WHERE " and the condition
    SqlFragment measure(const QString &alias) const;
};
