#pragma once

// The life of an injury across its tables, without widgets: whether a book
// entry is registered, deleting an entry, and taking a registration back.
// Every change is one transaction committed once; when a statement fails,
// nothing of it stays.
//
// A book entry (URAZEVIDOVANY) points to its registered record by IDREG and
// carries REGISTROVANY and REGISTDNE; the record (URAZREGISTROVANY) points
// back by IDBOOK. Reports of changes (URAZZMENY) point to the record and stay
// when the record goes.

#include <QString>

#include <optional>

class Connection;

// Whether a book entry counts as registered, from its REGISTROVANY and IDREG:
// either one says so (an entry pointing to a record is registered even when
// its flag was lost).
bool IsRegisteredEntry(int registeredFlag, int recordId);

// What the register actions need of a book entry, read when they run.
struct BookRegistration
{
    int bookId = 0;
    bool registered = false;  // REGISTROVANY is 1 or IDREG points somewhere
    int recordId = 0;         // IDREG; 0 when none
    bool recordExists = false;
    QString description;      // EVIDENCNICISLO, PRIJMENI and JMENO separated by single blanks
};

// The entry as stored now; nothing when it is gone. Throws TrelvoError.
std::optional<BookRegistration> ReadBookRegistration(Connection &connection, int bookId);

// Deletes an unregistered entry with its sending log. Throws TrelvoError
// (nothing deleted) when the entry was registered meanwhile.
void DeleteBookEntry(Connection &connection, int bookId);

// Takes a registration back: the book entry that points to this record gets
// IDREG 0, REGISTDNE no date and REGISTROVANY 0 — only when its IDREG is this
// record's ID — and the record is deleted with its sending log, in one
// transaction. The record's reports of changes stay. Throws TrelvoError.
void DeleteRegistration(Connection &connection, int recordId);

// For an entry whose registered record is missing: resets its registration so
// that it can be registered again or deleted. Throws TrelvoError (nothing
// changed) when the record does exist.
void ResetMissingRegistration(Connection &connection, int bookId);
