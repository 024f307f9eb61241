#pragma once

// The registered injury record ("Záznam o úrazu", table URAZREGISTROVANY)
// without widgets: its column table, the captions of its choices and check
// lists, the values of a new record made from a book entry, the employee and
// the company, registering a book entry, and saving and reading a record.
// The record window (TZaznamUrazuForm) only moves values between its widgets
// and these functions.
//
// A record is made from one book entry (URAZEVIDOVANY), and registering it is
// one change: the record is inserted and the entry marked registered
// (REGISTROVANY, REGISTDNE, IDREG) in the same transaction, so a failure
// anywhere leaves neither.

#include "Record.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;
struct TFirm;

// URAZREGISTROVANY in the order of the INSERT's column list. ID and IDBOOK are
// written only by the INSERT. NAROZEN, PNOD, PNDO and DATUMUMRTI are optional
// dates (the no-date value when not set); POPISDEJE, OPATRENI,
// VYJADRENIZAMESTNANCE and PORUSENO travel as the memo parameters :PopisDeje,
// :Opatreni, :Vyjadreni and :Poruseno.
const RecordTable &RegisteredRecordTable();

// The kind of record (DRUHURAZU 0, 1, 2): "smrtelném", "s hospitalizací delší
// než 5 dnů", "ostatním".
const QStringList &RegisteredRecordKinds();
inline constexpr int FatalRecordKind = 0;
inline constexpr int OtherRecordKind = 2;
// The fixed item lists below are the one wording of each item: the record's
// window shows them and its printout prints them (InjuryDocuments).

// The relation of the injured person to the employer, boxes 1 to 4 of EXTERNI
// (item k of the list is value k + 1; 0 is none).
const QStringList &RegisteredRelations();
// What follows an item of RegisteredRelations() in its wording, the window
// showing it under the box (empty for none).
const QStringList &RegisteredRelationNotes();
// The whole wording of relation item k: the item and its note.
QString RegisteredRelationText(int k);
// The sources of the injury, ZDROJURAZU: 11 items, item k is bit k.
const QStringList &RegisteredSources();
// The causes of the injury, PRICINAURAZU: 7 items, item k is bit k.
const QStringList &RegisteredCauses();

// The kind of record for a book entry's kind of injury: 1 (fatal) gives 0,
// 3 (hospital stay over 5 days) gives 1, any other gives 2 ("ostatním").
int RecordKindOfBookKind(int bookKind);
// The book's sources as this record's: bits 0 to 8 are the same items, the
// book's bit 9 ("Jiný blíže nespecifikovaný zdroj") is bit 10 here; 513 gives
// 1025. Bit 9 here ("Elektrická energie") has no counterpart in the book.
int RecordSourcesOfBookSources(int bookSources);

// A record with nothing filled in: texts and memos empty, numbers 0, kind
// "ostatním", qualified ("Ano"), one injured person, the injury and the
// writing dated `today`, the injury at 12:00, the optional dates unset.
RecordValues NewRegisteredRecord(const QDate &today = QDate::currentDate());

// Copies the book entry `bookId` into `record`: IDBOOK, IDZAM (the entry's
// employee), the place, the activity, the date and hour of the injury and the
// start of the shift (ShiftStart), the hours worked, the injury and the part
// of the body, the number of injured persons (at least 1), the kind of record,
// the sources and causes, the substances, the regular workplace (1 only when
// the entry's PRAVIDELNEPRACOVISTE is 1), the witnesses, the union
// representative and the three memos. Answers the entry's EVIDENCNICISLO.
// Throws TrelvoError when the entry is gone or already registered.
QString FillRecordFromBookEntry(RecordValues &record, Connection &connection, int bookId);
// Copies the employee's fields into `record`: names, sex, birth date,
// citizenship, personal number, both addresses, profession, occupation code
// and text, insurer, the length of employment from NASTUP to `today`, and the
// relation box 1 when the employee is not external (none otherwise). Answers
// false, and changes nothing, when there is no such employee.
bool FillRecordFromEmployee(RecordValues &record, Connection &connection, int employeeId,
                            const QDate &today = QDate::currentDate());
// Part A from the company: the name, IČO and DIČ, its CZ-NACE code and name,
// the street and house number joined by one blank, the town and the postcode.
void FillRecordEmployer(RecordValues &record, const TFirm &firm);
// What a new record of an injury from 2026 starts with where it is still
// empty: the place of the injury at the company's address and the person
// reporting for the employer from the company's settings.
void FillRecordDefaults2026(RecordValues &record, const TFirm &firm);
// The four together on a new record: the record a book entry is registered
// as, before the user completes it. Throws TrelvoError as
// FillRecordFromBookEntry does.
RecordValues RegisteredRecordFromBook(Connection &connection, const TFirm &firm, int bookId,
                                      const QDate &today = QDate::currentDate());

// Both writes store TITULPRED, TITULZA, POJISTOVNA and EADRKRAJ empty (no
// field fills them) and SMRTELNY 1 for a record of the kind "smrtelném".
//
// Registers the book entry record.IDBOOK in one transaction: reads the entry
// again, inserts the record under an ID drawn from GEN_URAZREGISTROVANY_ID,
// marks the entry REGISTROVANY 1, REGISTDNE the record's DATUMZAPISU and IDREG
// the new ID, and commits once. Answers the new ID. Throws TrelvoError, with
// nothing written, when the entry is gone or already registered, when the
// incapacity ends before it begins (CheckIncapacityPeriod) or when the
// database refuses any statement.
int RegisterBookEntry(Connection &connection, RecordValues record);
// Writes the stored record `id` again and commits; the book entry is not
// touched. Answers `id`. Throws TrelvoError as RegisterBookEntry does, and
// when the record is gone.
int SaveRegisteredRecord(Connection &connection, RecordValues record, int id);
// The stored record; nothing when the row is gone. Throws TrelvoError.
std::optional<RecordValues> ReadRegisteredRecord(Connection &connection, int id);
