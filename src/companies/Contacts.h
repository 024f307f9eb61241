#pragma once

// The company's contact persons in the table KONTAKTY: reading, adding,
// changing and deleting them, and the texts the company window shows.
// Texts are read back unescaped; the list is rich text in which whatever was
// typed shows literally, never as markup.

#include "Record.h"

#include <QList>
#include <QString>

class Connection;

// KONTAKTY: the contact's texts, the company it belongs to (IDFIRMY, written
// by the INSERT) and its ID, which the database assigns.
const RecordTable &ContactTable();

// One contact: the values of ContactTable(), its ID under "ID".
using TKontakt = RecordValues;
// A contact with every text empty, not stored yet (ID 0).
TKontakt NewContact();

// Every contact in the order the database gives them. Throws TrelvoError.
QList<TKontakt> ReadContacts(Connection &company);
// Each statement commits; a refusal rolls back and throws TrelvoError, as
// does an update of a contact that is gone.
void InsertContact(Connection &company, const TKontakt &contact);
void UpdateContact(Connection &company, const TKontakt &contact);  // the row with the contact's ID
void DeleteContact(Connection &company, int id);

// Title before, first name, surname and title after joined by single blanks
// (empty parts left out): the heading in the list and the chooser's line.
QString ContactHeading(const TKontakt &contact);

// One labelled line of the list, for the details that are not empty.
struct ContactLine
{
    QString label;  // " Telefon : " ...
    QString value;
};
QList<ContactLine> ContactDetailLines(const TKontakt &contact);

// The list as rich text: per contact the heading (Arial, bold, blue), the
// labelled lines (Courier New) and a separator.
QString ContactsListHtml(const QList<TKontakt> &contacts);
