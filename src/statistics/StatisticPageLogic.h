#pragma once

// What the "Statistika" page computes, without widgets: the periods of its two
// sub-pages, Min and Max, the listing behind "Vytvoř" and the chart behind
// "Vytvoř graf". The page only moves values between its controls and this.
//
// Every call that reads the book throws TrelvoError on a database failure and
// then changes nothing.

#include "PreparedDocument.h"
#include "Statistic.h"

#include <QDate>
#include <QString>

#include <optional>

class Connection;

class StatisticPageLogic
{
public:
    // Both periods start on 1 January of `today`'s year and end `today`.
    explicit StatisticPageLogic(const QDate &today = QDate::currentDate());

    QDate listingFrom;
    QDate listingTo;
    QDate chartFrom;
    QDate chartTo;
    int listingKey = 0;
    StatisticBreakdown breakdown = StatisticBreakdown::Pohlavi;
    StatisticMeasure measure = StatisticMeasure::PocetUrazu;

    // The earliest and the latest date of injury in the book; nothing on an
    // empty book.
    static std::optional<QDate> EarliestInjury(Connection &company);
    static std::optional<QDate> LatestInjury(Connection &company);

    // "Min" and "Max": the listing period gets a day's margin on each side,
    // the chart period none. On an empty book the dates stay as they are.
    void listingMin(Connection &company);
    void listingMax(Connection &company);
    void chartMin(Connection &company);
    void chartMax(Connection &company);

    // "Vytvoř": the listing of the listing period in the order or groups of
    // `listingKey`, kept as the current listing. When `progress` stops it
    // (PreparationStopped), the previous listing stays.
    const PreparedDocument &createListing(Connection &company, const PreparationProgress &progress = {});
    // The same in two steps: the settings the listing reads its rows with
    // (listingSettings().listingRows(...)), then the listing made from them.
    TStatistic listingSettings() const;
    const PreparedDocument &createListing(const QList<ListingRowGroup> &rows, const PreparationProgress &progress = {});
    // "Vytvoř graf": the chart of the chart period, kept as the current chart.
    const StatisticChart &createChart(Connection &company);

    const PreparedDocument &listing() const { return m_listing; }
    const StatisticChart &chart() const { return m_chart; }
    // The settings of the last listing or chart.
    const TStatistic &statistic() const { return m_statistic; }

    // Another company: nothing of the old one's listing or chart stays.
    void clear();

    // The plain sentence for a period that can hold no entry (its first day
    // after its last); empty for a sound period.
    static QString PeriodProblem(const QDate &from, const QDate &to);

private:
    TStatistic m_statistic;
    PreparedDocument m_listing;
    StatisticChart m_chart;
};
