#pragma once

// Backup and restore of a Firebird database through the engine's service
// manager (the work of gbak, run inside the engine or on the server), with the
// backup's bytes passing through this program.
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

// Each line of output the service reports while it works ("restoring data
// for table URAZEVIDOVANY", ...).
using ServiceOutput = std::function<void(const QString &line)>;
// Takes the bytes of a backup as the engine sends them; may throw to stop
// (the service is then let run to its end and its output dropped).
using BackupSink = std::function<void(const char *data, qint64 size)>;
// Gives up to `max` bytes of a backup to restore, 0 at its end; may throw to
// stop the restore.
using BackupSource = std::function<qint64(char *data, qint64 max)>;

// Backs up the database `databasePath` and hands the backup to `sink` in this
// process, whether the engine is embedded or a server: the service manager
// sends it over its connection, so no file is written on either side. The
// database path is the engine's (on a server, the server's).
void BackupDatabase(const ConnectionSettings &login, const QString &databasePath, const BackupSink &sink);

// Restores the backup that `source` gives into the new file `databasePath`
// (the engine's path); an existing file is never overwritten (the service
// refuses it).
void RestoreDatabase(const ConnectionSettings &login, const BackupSource &source, const QString &databasePath,
                     const ServiceOutput &output = {});

// The user tables of the database open on `connection`, in name order.
QStringList UserTables(Connection &connection);

// A short text that changes whenever a row of a user table is added, changed
// or deleted: per table the count of rows and the newest record version.
QString DataFingerprint(Connection &connection);
