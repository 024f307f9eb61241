// The contact persons in KONTAKTY and the texts shown and printed for them.

#include "Contacts.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QTextDocument>

namespace {

// A new contact with the texts given by column.
TKontakt contactWith(const QList<std::pair<const char *, QString>> &texts)
{
    TKontakt contact = NewContact();
    for (const auto &[column, text] : texts)
        contact.setText(column, text);
    return contact;
}

TKontakt named(const QString &firstName, const QString &surname)
{
    return contactWith({{"JMENO", firstName}, {"PRIJMENI", surname}});
}

} // namespace

class ContactsTest : public QObject
{
    Q_OBJECT

private slots:
    void addChangeAndDelete()
    {
        OpenCompany company;
        Connection &db = company.company();
        TKontakt jana = contactWith({{"TITULPRED", "Ing."}, {"JMENO", "Jana"}, {"PRIJMENI", "O'Neill"},
                                     {"TITULZA", "Ph.D."}, {"TELEFON", "+420 111"}, {"MOBIL", "602 1"},
                                     {"EMAIL", "jana@firma.cz"}, {"WWW", "www.firma.cz"},
                                     {"FUNKCE", "BOZP: \\ \"vedoucí\""}});
        InsertContact(db, jana);
        InsertContact(db, named(QStringLiteral("Petr"), QStringLiteral("Jen jméno")));

        QList<TKontakt> contacts = ReadContacts(db);
        QCOMPARE(contacts.size(), 2);
        jana.setInteger("ID", contacts.first().integer("ID"));
        QCOMPARE(contacts.first(), jana);  // read back as typed
        QCOMPARE(db.select("SELECT IDFIRMY FROM KONTAKTY;").integer(1, QStringLiteral("IDFIRMY")), 1);

        jana.setText("MOBIL", QString());
        jana.setText("FUNKCE", QStringLiteral("jednatelka"));
        UpdateContact(db, jana);
        QCOMPARE(ReadContacts(db).first(), jana);

        DeleteContact(db, jana.integer("ID"));
        contacts = ReadContacts(db);
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.first().text("PRIJMENI"), QStringLiteral("Jen jméno"));
    }

    void anEmojiIsRefusedAndNothingStored()
    {
        OpenCompany company;
        const QString error = ErrorOf([&] { InsertContact(company.company(), named(QStringLiteral("Eva 🙂"), QString())); });
        QVERIFY2(error.contains(QStringLiteral("🙂")), qPrintable(error));
        company.company().commit();
        QCOMPARE(CountRows(company.company(), QStringLiteral("KONTAKTY")), 0);
    }

    void listShowsDetailsInOrderAndTextsLiterally()
    {
        const TKontakt full = contactWith({{"TITULPRED", "Mgr."}, {"JMENO", "<b>Jan</b>"}, {"PRIJMENI", "Novák & syn"},
                                           {"TELEFON", "1"}, {"MOBIL", "2"}, {"FAX", "3"}, {"EMAIL", "e@x.cz"},
                                           {"WWW", "w"}, {"FUNKCE", "\"šéf\""}});
        const TKontakt onlyName = named(QStringLiteral("Eva"), QStringLiteral("Malá"));
        QCOMPARE(ContactHeading(full), QStringLiteral("Mgr. <b>Jan</b> Novák & syn"));
        QStringList labels;
        for (const ContactLine &line : ContactDetailLines(full))
            labels << line.label;
        QCOMPARE(labels, (QStringList{" Funkce  : ", " Telefon : ", " Mobil   : ", " Fax     : ", " WWW     : ",
                                      " E-mail  : "}));
        QVERIFY(ContactDetailLines(onlyName).isEmpty());

        QTextDocument document;
        document.setHtml(ContactsListHtml({full, onlyName}));
        const QStringList lines = document.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"Mgr. <b>Jan</b> Novák & syn", " Funkce  : \"šéf\"", " Telefon : 1",
                                     " Mobil   : 2", " Fax     : 3", " WWW     : w", " E-mail  : e@x.cz", "Eva Malá"}));
        // One separator after each contact, also after one with only a name.
        QCOMPARE(ContactsListHtml({full, onlyName}).count(QStringLiteral("<hr/>")), 2);
    }
};

TRELVO_TEST(ContactsTest)
#include "ContactsTest.moc"
