#pragma once

// Schema versions of the two databases and the steps that bring an older
// database to the version this program knows.
//
// Version 1 is the schema the program made before versions were kept: a
// database without the table VERZEDATABAZE is version 1. Each later version N
// is one step, the script "upgrade/<common|company>-N.sql" compiled into the
// program, which turns version N-1 into N. The template databases are made by
// creating version 1 and running every step through this same code, so a new
// database and an upgraded one can not drift apart. A step that has been
// released is never edited; a change is always a new step.
//
// A step runs phase by phase (see SqlScript.h): each phase commits as a whole,
// and the last phase records the new version in the same transaction. A step
// that fails leaves the version before it recorded. A definition that a
// committed phase made stays, so every step is written to complete itself when
// it runs again (a column is added only when missing, rows are matched before
// they are inserted).

#include <QString>

#include <functional>

class Connection;

enum class DatabaseKind { Common, Company };

// The table that records the version: one row.
inline const char *SchemaVersionTable = "VERZEDATABAZE";

// The newest version this program knows for `kind`.
int NewestSchemaVersion(DatabaseKind kind);

// The version recorded in the database open on `connection`; 1 when it has
// no version table. Reads only. Throws TrelvoError.
int ReadSchemaVersion(Connection &connection);

struct SchemaUpgradeHooks
{
    // Runs once before the first step, only when a step is due. Gives the
    // path of the copy it made of the database (empty when it made none); a
    // failed step then says where that copy is. May throw TrelvoError, and
    // then no step runs.
    std::function<QString(int fromVersion)> beforeFirstStep;
    // Called after each step that has been recorded, with its time in
    // seconds (the benchmark prints them).
    std::function<void(int version, double seconds)> stepDone;
};

// Brings the database open on `connection` to NewestSchemaVersion(kind).
// Gives the version it had before. A database of another program (without
// the tables of its kind) and a database newer than this program are refused
// untouched. When a step fails, the database is left at the version
// before that step and TrelvoError says, in Czech, which file and which
// version failed, and where the copy made before is. The connection is opened
// again after the steps, so what it reads afterwards sees the new schema.
int UpgradeSchema(Connection &connection, DatabaseKind kind, const SchemaUpgradeHooks &hooks = {});

// The refusal of a database made by a newer program, for callers that check
// before they change anything (a restore).
QString NewerSchemaMessage(const QString &databasePath, int version, int newest);
