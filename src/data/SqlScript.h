#pragma once

// Reading an SQL script as isql reads it, so that the upgrade steps under
// src/data/schema/upgrade run the same through the program as through isql.
//
//  - Statements end with the terminator, ";" unless "SET TERM <new> <old>;"
//    changed it (procedural blocks and triggers use "^").
//  - "--" comments run to the end of the line, "/* */" comments may span
//    lines; a terminator inside a comment, a quoted text ('it''s') or a quoted
//    name ("A;B") ends nothing.
//  - "COMMIT;" ends a phase: the statements of one phase run in one
//    transaction. A definition (ALTER TABLE, CREATE TRIGGER) can only be used
//    once it is committed, so a step that adds a column and then fills it has
//    two phases.

#include "SqlLiteral.h"

#include <QList>
#include <QString>

struct SqlScriptPhase
{
    // Without their terminators. The scripts are part of the program, so
    // their statements are the one SQL that comes from a file.
    QList<SqlFragment> statements;
};

// Splits `script` into phases of statements. A last phase without COMMIT is
// kept; empty phases are dropped. Throws TrelvoError (naming `scriptName` and
// the line) for a quote or comment left open, or a malformed SET TERM.
QList<SqlScriptPhase> ParseSqlScript(const QString &script, const QString &scriptName);
