// Upgrading a large company made by the program before schema versions were
// kept (version 1) to the newest version, as opening it does: the copy made
// before the first step, then each step.
//
//   bench_schema_upgrade [employees] [book entries]     (default 10000 100000)
//
// Prints the time of the copy and of each step, and the whole (goal: under
// 10 s for 10,000 employees and 100,000 book entries).

#include "FirmBackup.h"
#include "FirmRegistry.h"
#include "SchemaUpgrade.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const SyntheticCompanySize size = LargeCompanySize(app.arguments());

    QTemporaryDir folder;
    const QString data = folder.path() + "/";
    qputenv("TRELVO_DATA_DIR", data.toUtf8());
    try {
        FirmRegistry registry(data);
        const QString firm = registry.CreateFirstFirm(QStringLiteral("Synthetická firma"), {});
        TUrazData module(data);
        const QString database = module.companyDatabasePath(firm);
        QFile::remove(database);
        if (!QFile::copy(QStringLiteral(TRELVO_SCHEMA_V1_DIR "/BLANKFIRMA.FDB"), database))
            throw TrelvoError(QStringLiteral("The version-1 template is missing."));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        {
            Connection v1(QStringLiteral("fill"), nullptr);
            v1.settings.database = database;
            v1.connect();
            QElapsedTimer timer;
            timer.start();
            const SyntheticCompanyCounts counts = FillSyntheticCompany(v1, size);
            std::printf("version-1 company: %d employees, %d book entries; filled in %.2f s\n", counts.employees,
                        counts.bookEntries, timer.nsecsElapsed() / 1e9);
        }

        QElapsedTimer whole;
        whole.start();
        module.ConnectCommon();
        module.ZUserDataConnection.settings.database = database;
        module.ZUserDataConnection.connect();
        SchemaUpgradeHooks hooks;
        hooks.beforeFirstStep = [&](int from) {
            QElapsedTimer timer;
            timer.start();
            const QString copy = BackupBeforeUpgrade(module, registry, firm);
            std::printf("\n%-40s %8.2f s\n", qPrintable(QStringLiteral("copy before upgrading version %1").arg(from)),
                        timer.nsecsElapsed() / 1e9);
            return copy;
        };
        hooks.stepDone = [](int version, double seconds) {
            std::printf("%-40s %8.2f s\n", qPrintable(QStringLiteral("step to version %1").arg(version)), seconds);
        };
        UpgradeSchema(module.ZUserDataConnection, DatabaseKind::Company, hooks);
        std::printf("%-40s %8.2f s   (goal: under 10 s)\n", "opening with the upgrade, in all", whole.nsecsElapsed() / 1e9);
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
