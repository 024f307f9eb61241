#pragma once

// Where the program keeps its files, and how they are kept private: the data
// folder holds birth numbers and health data, so it and everything the program
// creates in it is readable by the user alone.

#include <QString>

// The per-user data folder, ending with a separator: TRELVO_DATA_DIR when set,
// else the application-data folder + "Trelvo/".
QString DefaultDataFolder();
// The folder of the files shipped with the program (template databases, help),
// ending with a separator: the executable's folder when "Data/" is beside it (the
// build tree), else the installed "../share/trelvo/" when it exists.
QString ProgramShareFolder();
// The folder of the template databases, ending with a separator.
QString DefaultTemplateFolder();
// The help page shipped with the program.
QString HelpPagePath();

// The embedded database engine keeps its lock files in one folder for the whole
// machine (/tmp/firebird), made by the first user who starts it and closed to
// everyone else, so a second user of the machine could open no database. This
// points the engine at a folder of the user's own (the runtime folder), unless
// FIREBIRD_LOCK is set already. Call before the first database is opened.
void UsePrivateEngineLockFolder();

// A company folder name as the registry keeps it ("Firm1\") in the form the
// disk wants ("Firm1/"). Names from a registry copied from Windows keep working.
QString NativeFolderName(const QString &registryFolderName);

// Creates the folder (and missing parents) with owner-only access. Throws
// TrelvoError naming the folder when it cannot be created.
void EnsurePrivateFolder(const QString &path);
// Restricts a file to its owner; silently leaves files it cannot change.
void MakePrivate(const QString &path);
// Copies `from` to `to` only when `to` does not exist; never overwrites. The
// copy is made private. Returns whether a copy was made.
bool CopyIfMissing(const QString &from, const QString &to);
