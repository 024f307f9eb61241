#pragma once

// The company's contact persons in the table KONTAKTY: reading, adding,
// changing and deleting them, and the texts the company window shows.
// Texts are read back unescaped; the list is rich text in which whatever was
// typed shows literally, never as markup.

#include <QList>
#include <QString>

class Connection;

struct TKontakt
{
    int id = 0;
    QString titleBefore;  // TITULPRED
    QString firstName;    // JMENO
    QString surname;      // PRIJMENI
    QString titleAfter;   // TITULZA
    QString phone;        // TELEFON
    QString mobile;       // MOBIL
    QString fax;          // FAX
    QString email;        // EMAIL
    QString web;          // WWW
    QString function;     // FUNKCE

    bool operator==(const TKontakt &other) const = default;
};

// Every contact in the order the database gives them. Throws TrelvoError.
QList<TKontakt> ReadContacts(Connection &company);
// Each statement commits; a refusal rolls back and throws TrelvoError.
void InsertContact(Connection &company, const TKontakt &contact);
void UpdateContact(Connection &company, const TKontakt &contact);  // the row with contact.id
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
