#include "Contacts.h"

#include "Connection.h"
#include "SqlLiteral.h"

#include <QStringList>

const RecordTable &ContactTable()
{
    using W = ColumnWrite;
    static const RecordTable table{
        QStringLiteral("KONTAKTY"),
        {
            {"ID", ColumnKind::Integer, {}, W::Never},
            // Every contact belongs to the one company of its database.
            {"IDFIRMY", ColumnKind::Integer, {}, W::OnInsert},
            {"TITULPRED"}, {"JMENO"}, {"PRIJMENI"}, {"TITULZA"}, {"TELEFON"}, {"MOBIL"}, {"FAX"}, {"EMAIL"},
            {"WWW"}, {"FUNKCE"},
        },
    };
    return table;
}

TKontakt NewContact()
{
    TKontakt contact = EmptyRecord(ContactTable(), QDate::currentDate());
    contact.setInteger(QStringLiteral("IDFIRMY"), 1);
    return contact;
}

QList<TKontakt> ReadContacts(Connection &company)
{
    const ResultSet rows = company.select("SELECT * FROM KONTAKTY;");
    QList<TKontakt> contacts;
    for (int i = 0; i < rows.rowCount(); ++i)
        contacts << RecordFromRow(ContactTable(), rows, i);
    return contacts;
}

void InsertContact(Connection &company, const TKontakt &contact)
{
    company.change([&] { InsertRecord(company, ContactTable(), contact); });
}

void UpdateContact(Connection &company, const TKontakt &contact)
{
    company.change(
        [&] { UpdateRecord(company, ContactTable(), contact, contact.integer(QStringLiteral("ID"))); });
}

void DeleteContact(Connection &company, int id)
{
    company.change([&] {
        company.execute(SqlFormat("DELETE FROM KONTAKTY WHERE ID=%d;", {SqlValue::integer(id)}));
    });
}

QString ContactHeading(const TKontakt &c)
{
    QStringList parts;
    for (const char *column : {"TITULPRED", "JMENO", "PRIJMENI", "TITULZA"}) {
        const QString part = c.text(QLatin1String(column)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QList<ContactLine> ContactDetailLines(const TKontakt &c)
{
    // The labelled details in the order the list shows them.
    static const std::pair<const char *, const char *> details[] = {
        {" Funkce  : ", "FUNKCE"}, {" Telefon : ", "TELEFON"}, {" Mobil   : ", "MOBIL"},
        {" Fax     : ", "FAX"},    {" WWW     : ", "WWW"},     {" E-mail  : ", "EMAIL"},
    };
    QList<ContactLine> lines;
    for (const auto &[label, column] : details) {
        const QString value = c.text(QLatin1String(column));
        if (!value.isEmpty())
            lines.append({QString::fromLatin1(label), value});
    }
    return lines;
}

QString ContactsListHtml(const QList<TKontakt> &contacts)
{
    // Every typed text is escaped: a "<" or "&" in a contact is shown, not obeyed.
    QString html = QStringLiteral("<html><body>");
    for (const TKontakt &contact : contacts) {
        html += QStringLiteral("<p style=\"font-family:'Arial'; font-weight:bold; color:#0000ff; margin:0\">%1</p>")
                    .arg(ContactHeading(contact).toHtmlEscaped());
        for (const ContactLine &line : ContactDetailLines(contact))
            html += QStringLiteral("<pre style=\"font-family:'Courier New'; margin:0\">%1</pre>")
                        .arg((line.label + line.value).toHtmlEscaped());
        html += QStringLiteral("<hr/>");
    }
    return html + QStringLiteral("</body></html>");
}
