// The contact persons in KONTAKTY and the texts shown and printed for them.

#include "Contacts.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QTextDocument>

namespace {

TKontakt named(const QString &firstName, const QString &surname)
{
    TKontakt contact;
    contact.firstName = firstName;
    contact.surname = surname;
    return contact;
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
        TKontakt jana{0, QStringLiteral("Ing."), QStringLiteral("Jana"), QStringLiteral("O'Neill"), QStringLiteral("Ph.D."),
                      QStringLiteral("+420 111"), QStringLiteral("602 1"), QStringLiteral(""),
                      QStringLiteral("jana@firma.cz"), QStringLiteral("www.firma.cz"), QStringLiteral("BOZP: \\ \"vedoucí\"")};
        InsertContact(db, jana);
        InsertContact(db, named(QStringLiteral("Petr"), QStringLiteral("Jen jméno")));

        QList<TKontakt> contacts = ReadContacts(db);
        QCOMPARE(contacts.size(), 2);
        jana.id = contacts.first().id;
        QCOMPARE(contacts.first(), jana);  // read back as typed
        QCOMPARE(db.select(QStringLiteral("SELECT IDFIRMY FROM KONTAKTY;")).integer(1, QStringLiteral("IDFIRMY")), 1);

        jana.mobile.clear();
        jana.function = QStringLiteral("jednatelka");
        UpdateContact(db, jana);
        QCOMPARE(ReadContacts(db).first(), jana);

        DeleteContact(db, jana.id);
        contacts = ReadContacts(db);
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.first().surname, QStringLiteral("Jen jméno"));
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
        TKontakt full{0, QStringLiteral("Mgr."), QStringLiteral("<b>Jan</b>"), QStringLiteral("Novák & syn"), QString(),
                      QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("e@x.cz"),
                      QStringLiteral("w"), QStringLiteral("\"šéf\"")};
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
