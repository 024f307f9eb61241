#include "Base64.h"
#include "EmployeeCard.h"
#include "Employees.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QImage>

namespace {

int storeEmployee(Connection &db, const std::function<void(RecordValues &)> &fill)
{
    RecordValues values = EmptyEmployee(QDate(2024, 1, 1));
    fill(values);
    SaveEmployee(db, values, std::nullopt);
    return db.select("SELECT MAX(ID) AS LAST FROM ZAMESTNANCI;").integer(0, "LAST");
}

void addInjury(Connection &db, int id, int employee, const QString &date, const QString &number, bool registered,
               const QString &kind, int days)
{
    db.change([&] {
        db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, IDZAMESTNANCE, DATUMURAZ, EVIDENCNICISLO, REGISTROVANY, "
                             "REGISTDNE, DRUHZRANENI, CASTTELA, PRACNS) VALUES (%d, %d, '%s', '%s', %d, '%s', '%s', "
                             "'%s', %d);",
                             {SqlValue::integer(id), SqlValue::integer(employee),
                              SqlValue::date(QDate::fromString(date, "d.M.yyyy")), SqlValue::text(number),
                              SqlValue::flag(registered), SqlValue::date(QDate(2024, 4, 2)), SqlValue::text(kind),
                              SqlValue::text(QStringLiteral("ruka")), SqlValue::integer(days)}));
    });
}

} // namespace

class EmployeeCardTest : public QObject
{
    Q_OBJECT

private slots:
    void cardWithTwoInjuries()
    {
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (5, '%s', 'S05');",
                                 {SqlValue::text("Dílna \"A\"")}));
        });
        QImage photo(90, 100, QImage::Format_RGB32);
        photo.fill(Qt::green);
        const int id = storeEmployee(db, [&](RecordValues &v) {
            v.setText("OSOBNICISLO", "Z0042");
            v.setText("TITULPRED", "Ing.");
            v.setText("PRIJMENI", "O'Brien");
            v.setText("JMENO", "Jana");
            v.setFlag("ZENA", true);
            v.setOptionalDate("NAROZEN", QDate(1985, 5, 10));
            v.setText("MISTONAROZENI", "Brno");
            v.setInteger("STREDISKO", 5);
            v.setFlag("PROPUSTEN", true);
            v.setDate("DATUMPROPUSTENI", QDate(2024, 3, 31));
            v.setText("POZNAMKA", "první\r\ndruhý řádek");
            v.setText("FOTOGRAFIE", BitmapToBase64(photo));
        });
        const int other = storeEmployee(db, [](RecordValues &v) { v.setText("PRIJMENI", "Jiný"); });
        addInjury(db, 1, id, "3.2.2024", "7/2024", true, "zlomenina", 12);
        addInjury(db, 2, id, "5.3.2024", "9/2024", false, "řezná rána", 0);
        addInjury(db, 3, other, "6.3.2024", "10/2024", false, "cizí", 1);

        const PreparedDocument card = PrepareEmployeeCard(db, id);
        QCOMPARE(card.textOf("nadpis"), QString("Karta zaměstnance    č: Z0042"));
        QCOMPARE(card.textOf("jmeno"), QString("Ing.  O'Brien Jana"));
        QCOMPARE(card.textOf("narozeni"), QString("10.5.1985 , Brno"));
        QCOMPARE(card.textOf("pohlavi"), QString("Žena"));
        QCOMPARE(card.textOf("stredisko"), QString("S05  Dílna \"A\""));
        QCOMPARE(card.textOf("propusten"), QString("31.3.2024"));
        QCOMPARE(card.textOf("nastup"), QString());  // not set: empty
        QCOMPARE(card.textOf("poznamka"), QString("první\r\ndruhý řádek"));
        QCOMPARE(card.itemsNamed("foto").size(), 1);
        QVERIFY(!card.itemsNamed("foto").first().picture.isNull());
        // One framed row per book entry of this employee.
        const QList<PreparedItem> dates = card.itemsNamed("datum");
        QCOMPARE(dates.size(), 2);
        QCOMPARE(dates[0].text, QString("3.2.2024 / 7/2024"));
        QCOMPARE(card.itemsNamed("registrovan")[0].text, QString("2.4.2024"));
        QCOMPARE(card.itemsNamed("registrovan")[1].text, QString());
        QCOMPARE(card.itemsNamed("druh")[1].text, QString("řezná rána"));
        QCOMPARE(card.itemsNamed("dni")[0].text, QString("12"));
        QVERIFY(card.pageTexts(0).contains("Seznam úrazů :"));
    }

    void cardWithoutPhotoOrInjuries()
    {
        OpenCompany company;
        Connection &db = company.company();
        const int id = storeEmployee(db, [](RecordValues &v) {
            v.setText("OSOBNICISLO", "Z0001");
            v.setInteger("STREDISKO", 99);  // deleted department
            v.setDate("DATUMPROPUSTENI", QDate(2024, 3, 31));
        });
        const PreparedDocument card = PrepareEmployeeCard(db, id);
        QCOMPARE(card.textOf("pohlavi"), QString("Muž"));
        QCOMPARE(card.textOf("stredisko"), QString());
        QCOMPARE(card.textOf("propusten"), QString());  // not terminated
        QVERIFY(card.itemsNamed("foto").isEmpty() || card.itemsNamed("foto").first().picture.isNull());
        QVERIFY(card.itemsNamed("datum").isEmpty());
        QVERIFY(card.pageTexts(0).contains("Datum úrazu / Ev.č"));

        // An employee who is gone: the title line and nothing else.
        const PreparedDocument gone = PrepareEmployeeCard(db, id + 100);
        QCOMPARE(gone.textOf("nadpis"), QString("Karta zaměstnance    č: "));
        QVERIFY(gone.itemsNamed("jmeno").isEmpty());
    }
};

TRELVO_TEST(EmployeeCardTest)
#include "EmployeeCardTest.moc"
