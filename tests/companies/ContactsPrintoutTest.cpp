// The contacts printout over a real company: one card per contact, the
// company heading from the saved details, and the telephone line's commas.

#include "Contacts.h"
#include "ContactsPrintout.h"
#include "FirmDetails.h"
#include "TestMain.h"
#include "TestSupport.h"

namespace {

// The text of the first card's box (textOf joins every card's).
QString firstText(const PreparedDocument &document, const QString &name)
{
    const QList<PreparedItem> items = document.itemsNamed(name);
    return items.isEmpty() ? QStringLiteral("<none>") : items.first().text;
}

} // namespace

class ContactsPrintoutTest : public QObject
{
    Q_OBJECT

private slots:
    void cardsWithTheCompanyHeading()
    {
        OpenCompany company;
        TFirm firm;
        firm.name = QStringLiteral("Pila \\ Horní");
        firm.address = {QStringLiteral("Brno"), QStringLiteral("602 00"), QStringLiteral("Údolní"), QStringLiteral("53")};
        SaveFirmDetails(firm, company.folder.file(QStringLiteral("Firm1/Firm.ini")), company.company());
        TKontakt first = NewContact();
        first.setText("TITULPRED", QStringLiteral("Ing."));
        first.setText("JMENO", QStringLiteral("Jana"));
        first.setText("PRIJMENI", QStringLiteral("O'Neill \"BOZP\""));
        first.setText("FUNKCE", QStringLiteral("technik"));
        first.setText("EMAIL", QStringLiteral("jana@pila.cz"));
        InsertContact(company.company(), first);
        TKontakt second = NewContact();
        second.setText("JMENO", QStringLiteral("Petr"));
        InsertContact(company.company(), second);

        const PreparedDocument document = PrepareStoredPrintout(ContactsPrintout(), company.company(), 0);
        QCOMPARE(document.textOf(QStringLiteral("nadpis")), QStringLiteral("Seznam kontaktů   :"));
        const QList<PreparedItem> names = document.itemsNamed(QStringLiteral("jmeno"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.first().text.trimmed(), QStringLiteral("Ing. Jana O'Neill \"BOZP\""));
        QCOMPARE(firstText(document, QStringLiteral("firma")), QStringLiteral("Pila \\ Horní"));
        QCOMPARE(firstText(document, QStringLiteral("ulice")), QStringLiteral("Údolní 53"));
        QCOMPARE(firstText(document, QStringLiteral("obec")), QStringLiteral("602 00 Brno"));
        QCOMPARE(firstText(document, QStringLiteral("funkce")), QStringLiteral("technik"));
        const QList<PreparedItem> emails = document.itemsNamed(QStringLiteral("email"));
        QCOMPARE(emails.first().text, QStringLiteral("E-mail: jana@pila.cz"));
        QCOMPARE(emails.last().text, QString());
        QCOMPARE(document.itemsNamed(QStringLiteral("www")).first().text, QString());
    }

    // The heading is brought in step with the company record only when it
    // differs: a new company's row is made, a renamed company's row follows.
    void headingFollowsTheCompanyRecord()
    {
        OpenCompany company;
        TKontakt contact = NewContact();
        contact.setText("PRIJMENI", QStringLiteral("Novák"));
        InsertContact(company.company(), contact);
        TFirm firm;
        firm.name = QStringLiteral("Nová firma");
        firm.address = {QStringLiteral("Brno"), QStringLiteral(""), QStringLiteral("Údolní"), QStringLiteral("")};
        auto heading = [&] {
            const PreparedDocument document = PrepareStoredPrintout(ContactsPrintout(), company.company(), 0);
            return QStringList{firstText(document, QStringLiteral("firma")),
                               firstText(document, QStringLiteral("ulice")),
                               firstText(document, QStringLiteral("obec")).trimmed()};
        };
        QCOMPARE(heading(), (QStringList{QString(), QString(), QString()}));
        QVERIFY(StoreFirmHeading(firm, company.company()));
        QCOMPARE(heading(), (QStringList{"Nová firma", "Údolní", "Brno"}));
        QVERIFY(!StoreFirmHeading(firm, company.company()));
        firm.name = QStringLiteral("Přejmenovaná firma");
        QVERIFY(StoreFirmHeading(firm, company.company()));
        QCOMPARE(heading().first(), QStringLiteral("Přejmenovaná firma"));
    }

    void telephoneLine_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("line");
        QTest::newRow("all three") << "1" << "2" << "3" << "TEL: 1, FAX: 2, MOBIL: 3";
        QTest::newRow("telephone and mobile") << "1" << "" << "3" << "TEL: 1, MOBIL: 3";
        QTest::newRow("fax and mobile") << "" << "2" << "3" << "FAX: 2, MOBIL: 3";
        QTest::newRow("telephone and fax") << "1" << "2" << "" << "TEL: 1, FAX: 2";
        QTest::newRow("mobile only") << "" << "" << "3" << "MOBIL: 3";
        QTest::newRow("none") << "" << "" << "" << "";
    }
    void telephoneLine()
    {
        QFETCH(QString, phone);
        QFETCH(QString, fax);
        QFETCH(QString, mobile);
        QFETCH(QString, line);
        OpenCompany company;
        TKontakt contact = NewContact();
        contact.setText("PRIJMENI", QStringLiteral("Novák"));
        contact.setText("TELEFON", phone);
        contact.setText("FAX", fax);
        contact.setText("MOBIL", mobile);
        InsertContact(company.company(), contact);
        const PreparedDocument document = PrepareStoredPrintout(ContactsPrintout(), company.company(), 0);
        QCOMPARE(document.textOf(QStringLiteral("telefony")), line);
    }
};

TRELVO_TEST(ContactsPrintoutTest)
#include "ContactsPrintoutTest.moc"
