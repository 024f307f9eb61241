#pragma once

// Fills a company database with a synthetic but realistic company: Czech
// names and addresses, departments in a small tree, employees, injury book
// entries over several years with bit sets of sources and causes, registered
// records made from some of them with reports of changes, and pupils'
// injuries. The same seed gives the same company.

#include "SqlLiteral.h"

#include <QString>
#include <QStringList>

#include <QTemporaryDir>

#include <functional>
#include <memory>

class Connection;
class TUrazData;

struct SyntheticCompanySize
{
    int departments = 20;
    int employees = 1000;
    int bookEntries = 5000;
    double registeredShare = 0.1;  // of the book entries
    int changesPerRegistered = 1;
    int schoolRecords = 200;
    unsigned seed = 2024;
};

struct SyntheticCompanyCounts
{
    int departments = 0;
    int employees = 0;
    int bookEntries = 0;
    int registered = 0;
    int changes = 0;
    int schoolRecords = 0;
};

// The large company the benchmarks measure: "[employees] [book entries]" from
// the command line after the program name, 10,000 and 100,000 when not given.
SyntheticCompanySize LargeCompanySize(const QStringList &arguments);

// The shortest of `runs` runs of `work`, in seconds.
double BestSeconds(int runs, const std::function<void()> &work);

// The driver's own fetch of `sql`: every value of every row read once,
// nothing kept; the best of three runs, in seconds. The baseline a list is
// measured against.
double RawFetchSeconds(Connection &connection, const SqlFragment &sql);

// Writes the rows into the open company database and commits.
SyntheticCompanyCounts FillSyntheticCompany(Connection &company, const SyntheticCompanySize &size);

// A synthetic company of `size` in a temporary data folder ("Firm1\\"), with
// both databases open as the window opens them. Throws TrelvoError.
class SyntheticCompanyFolder
{
public:
    explicit SyntheticCompanyFolder(const SyntheticCompanySize &size);
    ~SyntheticCompanyFolder();

    QString path() const { return m_folder.path() + QLatin1Char('/'); }
    TUrazData &data() { return *m_data; }
    Connection &company();
    const SyntheticCompanyCounts &counts() const { return m_counts; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TUrazData> m_data;
    SyntheticCompanyCounts m_counts;
};
