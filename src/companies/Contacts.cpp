#include "Contacts.h"

#include "Connection.h"
#include "SqlLiteral.h"

#include <QStringList>

QList<TKontakt> ReadContacts(Connection &company)
{
    const ResultSet rows = company.select(QStringLiteral("SELECT * FROM KONTAKTY;"));
    QList<TKontakt> contacts;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto text = [&](const char *column) { return UnescapeSqlText(rows.text(i, QLatin1String(column))); };
        TKontakt c;
        c.id = rows.integer(i, QStringLiteral("ID"));
        c.titleBefore = text("TITULPRED");
        c.firstName = text("JMENO");
        c.surname = text("PRIJMENI");
        c.titleAfter = text("TITULZA");
        c.phone = text("TELEFON");
        c.mobile = text("MOBIL");
        c.fax = text("FAX");
        c.email = text("EMAIL");
        c.web = text("WWW");
        c.function = text("FUNKCE");
        contacts << c;
    }
    return contacts;
}

void InsertContact(Connection &company, const TKontakt &c)
{
    company.change([&] {
        company.execute(SqlFormat(
            QStringLiteral("INSERT INTO KONTAKTY (IDFIRMY, TITULPRED, JMENO, PRIJMENI, TITULZA, TELEFON, MOBIL, FAX, "
                           "EMAIL, WWW, FUNKCE) VALUES (%d, '%s', '%s','%s','%s','%s','%s','%s','%s','%s','%s');"),
            {SqlValue::integer(1), SqlValue::text(c.titleBefore), SqlValue::text(c.firstName), SqlValue::text(c.surname),
             SqlValue::text(c.titleAfter), SqlValue::text(c.phone), SqlValue::text(c.mobile), SqlValue::text(c.fax),
             SqlValue::text(c.email), SqlValue::text(c.web), SqlValue::text(c.function)}));
    });
}

void UpdateContact(Connection &company, const TKontakt &c)
{
    company.change([&] {
        company.execute(SqlFormat(
            QStringLiteral("UPDATE KONTAKTY SET TITULPRED='%s', JMENO='%s', PRIJMENI='%s', TITULZA='%s', TELEFON='%s', "
                           "MOBIL='%s', FAX='%s', EMAIL='%s', WWW='%s', FUNKCE='%s' WHERE ID=%d;"),
            {SqlValue::text(c.titleBefore), SqlValue::text(c.firstName), SqlValue::text(c.surname),
             SqlValue::text(c.titleAfter), SqlValue::text(c.phone), SqlValue::text(c.mobile), SqlValue::text(c.fax),
             SqlValue::text(c.email), SqlValue::text(c.web), SqlValue::text(c.function), SqlValue::integer(c.id)}));
    });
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
