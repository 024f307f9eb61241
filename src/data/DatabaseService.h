#pragma once

// Backup and restore of a Firebird database through the engine's service
// manager (the work of gbak, run inside the engine).
//
// With the embedded engine the service manager runs in this process, in the
// same engine that holds the program's own connections. A database the
// program has open is therefore backed up while it stays open: the backup
// reads it in one snapshot transaction, so the file is consistent even while
// the engine writes. A separate gbak process could not do that: the embedded
// engine holds the database file exclusively.
//
// Every function throws TrelvoError with a Czech sentence followed by the
// engine's own message.

#include "Connection.h"

#include <QString>

#include <functional>

// Each line of output the service reports while it works ("writing data for
// table ZAMESTNANCI", "restoring data for table URAZEVIDOVANY", ...).
using ServiceOutput = std::function<void(const QString &line)>;

// Writes a backup of `databasePath` into `backupPath`. Both paths are the
// engine's: with the embedded engine, files of this machine.
void BackupDatabase(const ConnectionSettings &login, const QString &databasePath, const QString &backupPath,
                    const ServiceOutput &output = {});

// Restores `backupPath` into the new file `databasePath`; an existing file is
// never overwritten (the service refuses it).
void RestoreDatabase(const ConnectionSettings &login, const QString &backupPath, const QString &databasePath,
                     const ServiceOutput &output = {});

// The user tables of the database open on `connection`, in name order.
QStringList UserTables(Connection &connection);

// A short text that changes whenever a row of a user table is added, changed
// or deleted: per table the count of rows and the newest record version.
QString DataFingerprint(Connection &connection);
