#pragma once

// The two listing printouts of the injury book: the simple listing (one row
// per entry in the order of the listing key) and the grouped listing (one
// heading per source or cause of injury with its entries under it, empty
// groups kept). Both are A4 with the page number and the page total in the
// footer, and are filled from rows held in memory: the rows come from one
// statement (TStatistic::listingRows), never from a statement per row.

#include "PreparedDocument.h"
#include "Printout.h"
#include "Statistic.h"

#include <QString>

class Connection;

enum class StatisticListing { Simple, Grouped };

// Keys 0..3 print the simple listing, 4 and 5 the grouped one.
StatisticListing ListingOfKey(int listingKey);
const Printout &StatisticListingPrintout(StatisticListing listing);

// Makes the listing templates known to the template loader by name.
void RegisterStatisticTemplates();

// "Přehled pracovních úrazů za období [dd.MM.yyyy - dd.MM.yyyy] Seřazeno podle : <key>"
QString ListingHeading(const TStatistic &statistic);
// "Zdroje úrazu" for key 4, "Příčiny úrazu" for key 5, otherwise empty.
QString ListingCaption(int listingKey);

// Prepares the listing of `statistic`'s key from rows already read, telling
// `progress` after every page. Throws TrelvoError and PreparationStopped.
PreparedDocument PrepareStatisticListing(const TStatistic &statistic, const QList<ListingRowGroup> &groups,
                                         const PreparationProgress &progress = {});
// Reads the rows of the period and prepares the listing. Throws TrelvoError
// and PreparationStopped.
PreparedDocument PrepareStatisticListing(const TStatistic &statistic, Connection &company,
                                         const PreparationProgress &progress = {});
