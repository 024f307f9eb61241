#include "Contacts.h"

#include "Connection.h"
#include "Record.h"
#include "SqlLiteral.h"

#include <QStringList>

namespace {

// The contact's fields by column, in the order of the INSERT after IDFIRMY.
struct ContactField
{
    const char *column;
    QString TKontakt::*field;
};
const ContactField ContactFields[] = {
    {"TITULPRED", &TKontakt::titleBefore}, {"JMENO", &TKontakt::firstName}, {"PRIJMENI", &TKontakt::surname},
    {"TITULZA", &TKontakt::titleAfter},    {"TELEFON", &TKontakt::phone},   {"MOBIL", &TKontakt::mobile},
    {"FAX", &TKontakt::fax},               {"EMAIL", &TKontakt::email},     {"WWW", &TKontakt::web},
    {"FUNKCE", &TKontakt::function},
};

const RecordTable &ContactTable()
{
    static const RecordTable table = [] {
        // Every contact belongs to the one company of its database.
        RecordTable t{QStringLiteral("KONTAKTY"),
                      {{QStringLiteral("IDFIRMY"), ColumnKind::Integer, {}, ColumnWrite::OnInsert}}};
        for (const ContactField &field : ContactFields)
            t.columns.append({QLatin1String(field.column)});
        return t;
    }();
    return table;
}

RecordValues ContactValues(const TKontakt &contact)
{
    RecordValues values;
    values.setInteger(QStringLiteral("IDFIRMY"), 1);
    for (const ContactField &field : ContactFields)
        values.setText(QLatin1String(field.column), contact.*field.field);
    return values;
}

} // namespace

QList<TKontakt> ReadContacts(Connection &company)
{
    const ResultSet rows = company.select(QStringLiteral("SELECT * FROM KONTAKTY;"));
    QList<TKontakt> contacts;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const RecordValues values = RecordFromRow(ContactTable(), rows, i);
        TKontakt contact;
        contact.id = rows.integer(i, QStringLiteral("ID"));
        for (const ContactField &field : ContactFields)
            contact.*field.field = values.text(QLatin1String(field.column));
        contacts << contact;
    }
    return contacts;
}

void InsertContact(Connection &company, const TKontakt &contact)
{
    company.change([&] { InsertRecord(company, ContactTable(), ContactValues(contact)); });
}

void UpdateContact(Connection &company, const TKontakt &contact)
{
    company.change([&] { UpdateRecord(company, ContactTable(), ContactValues(contact), contact.id); });
}

void DeleteContact(Connection &company, int id)
{
    company.change([&] {
        company.execute(SqlFormat(QStringLiteral("DELETE FROM KONTAKTY WHERE ID=%d;"), {SqlValue::integer(id)}));
    });
}

QString ContactHeading(const TKontakt &c)
{
    QStringList parts;
    for (const QString &part : {c.titleBefore, c.firstName, c.surname, c.titleAfter})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QLatin1Char(' '));
}

QList<ContactLine> ContactDetailLines(const TKontakt &c)
{
    const QList<ContactLine> all = {
        {QStringLiteral(" Funkce  : "), c.function}, {QStringLiteral(" Telefon : "), c.phone},
        {QStringLiteral(" Mobil   : "), c.mobile},   {QStringLiteral(" Fax     : "), c.fax},
        {QStringLiteral(" WWW     : "), c.web},      {QStringLiteral(" E-mail  : "), c.email},
    };
    QList<ContactLine> lines;
    for (const ContactLine &line : all)
        if (!line.value.isEmpty())
            lines << line;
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
