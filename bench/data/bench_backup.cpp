// Backing up and restoring a large company, against a plain copy of its
// database file made in the same run.
//
//   bench_backup [employees] [book entries]     (default 10000 100000)
//
// Prints the time and size of: the copy of the database file, the backup of
// the open company (plain, then encrypted with a password), reading and
// checking it, its restore as a new company, and the check behind the
// status-bar reminder that runs whenever a company is opened.

#include "FirmBackup.h"
#include "FirmRegistry.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double seconds(QElapsedTimer &timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

double megabytes(qint64 bytes)
{
    return bytes / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const SyntheticCompanySize size = LargeCompanySize(args);

    QTemporaryDir folder;
    const QString data = folder.path() + "/";
    try {
        FirmRegistry registry(data);
        const QString firm = registry.CreateFirstFirm(QStringLiteral("Synthetická firma"), {});
        QElapsedTimer timer;
        timer.start();
        TUrazData module(data);
        module.ConnectDatabases(firm);
        const SyntheticCompanyCounts counts = FillSyntheticCompany(module.ZUserDataConnection, size);
        std::printf("synthetic company: %d employees, %d book entries, %d registered records; filled in %.2f s\n",
                    counts.employees, counts.bookEntries, counts.registered, seconds(timer));

        // The baseline: a plain copy of the database file, made while it is closed.
        const QString database = module.companyDatabasePath(firm);
        module.ZUserDataConnection.disconnect();
        timer.restart();
        QFile::copy(database, data + "copy.fdb");
        const double copyTime = seconds(timer);
        const qint64 databaseSize = QFileInfo(database).size();
        std::printf("\n%-34s %8.2f s  %9.1f MB\n", "plain copy of the database file", copyTime, megabytes(databaseSize));
        QFile::remove(data + "copy.fdb");
        module.ConnectDatabases(firm);

        // The same company backed up and restored plain and encrypted.
        const QString password = QStringLiteral("Bezpečné heslo 2024");
        for (const bool encrypted : {false, true}) {
            const QString file = data + (encrypted ? "zaloha-sifrovana.trz" : "zaloha.trz");
            const QString key = encrypted ? password : QString();
            const char *kind = encrypted ? "encrypted" : "plain";

            timer.restart();
            const BackupInfo info = BackupCompany(module, registry, firm, file, {}, key);
            const double backupTime = seconds(timer);
            std::printf("%-34s %8.2f s  %9.1f MB  time %.2fx the copy, size %.2f of the database\n",
                        qPrintable(QStringLiteral("backup, %1").arg(kind)), backupTime, megabytes(info.fileSize),
                        copyTime > 0 ? backupTime / copyTime : 0.0, double(info.fileSize) / double(databaseSize));

            timer.restart();
            const BackupInfo read = ReadBackupInfo(file, key);
            std::printf("%-34s %8.2f s\n", qPrintable(QStringLiteral("reading and checking, %1").arg(kind)),
                        seconds(timer));

            timer.restart();
            const QString restored = RestoreCompanyAsNew(module, registry, file, key);
            const double restoreTime = seconds(timer);
            const qint64 restoredSize = QFileInfo(module.companyDatabasePath(restored)).size();
            std::printf("%-34s %8.2f s  %9.1f MB  time %.2fx the copy (%d employees, %d entries)\n",
                        qPrintable(QStringLiteral("restore as a new company, %1").arg(kind)), restoreTime,
                        megabytes(restoredSize), copyTime > 0 ? restoreTime / copyTime : 0.0, read.employees,
                        read.injuries);
        }

        for (int run = 1; run <= 2; ++run) {
            timer.restart();
            const QString reminder = BackupReminderFor(module.ZUserDataConnection,
                                                       module.companyFolderPath(firm), QDate::currentDate());
            std::printf("%-34s %8.3f s  (%s)\n", run == 1 ? "reminder check, first" : "reminder check, again",
                        seconds(timer), reminder.isEmpty() ? "none due" : "due");
        }
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
