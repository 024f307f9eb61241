#include "Base64.h"
#include "Employees.h"
#include "Error.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// Stores an employee as the card does and answers his ID.
int addEmployee(Connection &company, const QString &surname, const QString &number = QString(),
                const QString &firstName = QStringLiteral("Jan"))
{
    RecordValues values = EmptyEmployee();
    values.setText("PRIJMENI", surname);
    values.setText("JMENO", firstName);
    values.setText("OSOBNICISLO", number);
    SaveEmployee(company, values, std::nullopt);
    return company.select("SELECT MAX(ID) AS LAST FROM ZAMESTNANCI;").integer(0, "LAST");
}

QStringList lines(const QList<CardEntry> &entries)
{
    QStringList result;
    for (const CardEntry &entry : entries)
        result << entry.line();
    return result;
}

} // namespace

class EmployeesTest : public QObject
{
    Q_OBJECT

private slots:
    void nextPersonalNumber_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty register") << QStringList() << "Z" << 4 << "Z0001";
        QTest::newRow("largest plus one") << QStringList{"Z0012", "Z0007"} << "Z" << 4 << "Z0013";
        QTest::newRow("never cut") << QStringList{"Z12345"} << "Z" << 4 << "Z12346";
        QTest::newRow("other shapes ignored") << QStringList{"X9", "AB", "ABx1", "AB12a", ""} << "AB" << 4
                                              << "AB0001";
        QTest::newRow("another prefix ignored") << QStringList{"Y0099", "Z0003"} << "Z" << 4 << "Z0004";
        QTest::newRow("carry past the width") << QStringList{"Z9999"} << "Z" << 4 << "Z10000";
        QTest::newRow("beyond 32 bits") << QStringList{"Z99999999999999999999"} << "Z" << 4
                                        << "Z100000000000000000000";
        QTest::newRow("no prefix") << QStringList{"41", "X9", "007"} << "" << 3 << "042";
        QTest::newRow("prefix with a blank") << QStringList{"A 5", "A6"} << "A " << 2 << "A 06";
    }
    void nextPersonalNumber()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        QCOMPARE(NextPersonalNumber(stored, prefix, digits), expected);
    }

    void nextPersonalNumberReadsTheStoredNumbers()
    {
        OpenCompany company;
        QCOMPARE(NextPersonalNumber(company.company(), "Z", 4), QString("Z0001"));
        addEmployee(company.company(), "Novák", "Z0007");
        addEmployee(company.company(), "Malý", "X9");
        addEmployee(company.company(), "Velký", "Z'12");  // typed by hand: not a number of the prefix
        addEmployee(company.company(), "Horák", "Z0012");
        QCOMPARE(NextPersonalNumber(company.company(), "Z", 4), QString("Z0013"));
        QCOMPARE(NextPersonalNumber(company.company(), "Z'", 1), QString("Z'13"));
    }

    void birthNumberPrefix_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<bool>("woman");
        QTest::addColumn<QString>("expected");
        QTest::newRow("man") << QDate(1990, 3, 3) << false << "900303/";
        QTest::newRow("woman") << QDate(1990, 3, 3) << true << "905303/";
        QTest::newRow("woman, December 2001") << QDate(2001, 12, 9) << true << "016209/";
        QTest::newRow("man, May 1985") << QDate(1985, 5, 10) << false << "850510/";
    }
    void birthNumberPrefix()
    {
        QFETCH(QDate, born);
        QFETCH(bool, woman);
        QFETCH(QString, expected);
        QCOMPARE(BirthNumberPrefix(born, woman), expected);
    }

    void maritalChoicesFollowTheSex()
    {
        QCOMPARE(MaritalStatusChoices(true).first(), QString("Svobodný"));
        QCOMPARE(MaritalStatusChoices(false).last(), QString("Vdova"));
    }

    void savedEmployeeReadsBackAsTyped()
    {
        OpenCompany company;
        Connection &db = company.company();
        QImage photo(90, 100, QImage::Format_RGB32);
        photo.fill(Qt::white);
        QPainter(&photo).fillRect(10, 20, 30, 40, Qt::red);

        RecordValues values = EmptyEmployee(QDate(2024, 5, 1));
        values.setText("PRIJMENI", "O'Brien \\ \"Junior\"");
        values.setText("JMENO", ":Poznamka");
        values.setText("POZNAMKA", "první řádek\r\ndruhý 'řádek' :Fotografie");
        values.setText("FOTOGRAFIE", BitmapToBase64(photo));
        values.setFlag("ZENA", true);
        values.setOptionalDate("NAROZEN", QDate(1990, 3, 3));
        values.setInteger("STREDISKO", 0);
        SaveEmployee(db, values, std::nullopt, QDate(2024, 6, 2));
        const int id = db.select("SELECT ID FROM ZAMESTNANCI;").integer(0, "ID");

        const RecordValues read = *ReadEmployee(db, id);
        QCOMPARE(read.text("PRIJMENI"), values.text("PRIJMENI"));
        QCOMPARE(read.text("JMENO"), QString(":Poznamka"));
        QCOMPARE(read.text("POZNAMKA"), values.text("POZNAMKA"));
        QVERIFY(read.flag("ZENA"));
        QCOMPARE(read.optionalDate("NAROZEN"), std::optional(QDate(1990, 3, 3)));
        QCOMPARE(read.optionalDate("NASTUP"), std::optional<QDate>());  // unset stays unset
        QCOMPARE(read.date("DATUMPORIZENI"), QDate(2024, 6, 2));
        QCOMPARE(read.integer("STREDISKO"), 0);
        const QImage back = Base64ToBitmap(read.text("FOTOGRAFIE"));
        QCOMPARE(back.size(), QSize(90, 100));
        QCOMPARE(back.pixelColor(15, 25), QColor(Qt::red));
        QCOMPARE(back.pixelColor(80, 90), QColor(Qt::white));
        // An unset date is the no-date value in the table, not 30.12.1899.
        QCOMPARE(db.select("SELECT NASTUP FROM ZAMESTNANCI;").date(0, "NASTUP"), NoDate());

        // Saved again unchanged, it is stored unchanged; the save date moves.
        SaveEmployee(db, read, id, QDate(2024, 7, 3));
        RecordValues again = *ReadEmployee(db, id);
        QCOMPARE(again.date("DATUMPORIZENI"), QDate(2024, 7, 3));
        again.setDate("DATUMPORIZENI", QDate(2024, 6, 2));
        QVERIFY(again == read);
    }

    void refusedSaveStoresNothing_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("too long") << "PRIJMENI" << QString(200, QLatin1Char('x'));
        QTest::newRow("outside the code page") << "JMENO" << QString::fromUtf8("Jan 😀");
    }
    void refusedSaveStoresNothing()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        OpenCompany company;
        RecordValues values = EmptyEmployee();
        values.setText(column, text);
        QVERIFY(!ErrorOf([&] { SaveEmployee(company.company(), values, std::nullopt); }).isEmpty());
        QCOMPARE(CountRows(company.company(), "ZAMESTNANCI"), 0);
    }

    void departmentChoices()
    {
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            db.execute("INSERT INTO STREDISKA (ID, NAME, STRED_ID, PARENTID) VALUES (9, 'Sklad', 'S2', -1);");
            db.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME, STRED_ID, PARENTID) VALUES (4, '%s', 'S1', -1);", {SqlValue::text("D'lna")}));
        });
        const QList<DepartmentChoice> choices = DepartmentChoices(db);
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[0].caption, QString("Není"));
        QCOMPARE(choices[0].id, 0);
        QCOMPARE(DepartmentChoiceIndex(choices, 4), choices[1].id == 4 ? 1 : 2);
        QCOMPARE(choices[DepartmentChoiceIndex(choices, 4)].caption, QString("S1 D'lna"));
        // A stored 0, -1 or a deleted department chooses nothing; no choice saves 0.
        QCOMPARE(DepartmentChoiceIndex(choices, 0), -1);
        QCOMPARE(DepartmentChoiceIndex(choices, -1), -1);
        QCOMPARE(DepartmentChoiceIndex(choices, 77), -1);
        QCOMPARE(DepartmentChoiceId(choices, -1), 0);
        QCOMPARE(DepartmentChoiceId(choices, 0), 0);
        QCOMPARE(DepartmentChoiceId(choices, DepartmentChoiceIndex(choices, 9)), 9);
    }

    void letterTabs()
    {
        QCOMPARE(LetterTabs().size(), 42);
        QCOMPARE(LetterTabs().first(), QString("Vše"));
        QCOMPARE(LetterTabs().last(), QString("Ž"));
        QVERIFY(!LetterTabs().contains("CH"));
    }

    void cardIndexFiltersByTheUpperCasedSurname_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("all") << "Vše" << QStringList{"Cibulka", "Chalupa", "Čáp", "šimek", "Šťastný", "Svoboda"};
        QTest::newRow("C has Ch, not Č") << "C" << QStringList{"Cibulka", "Chalupa"};
        QTest::newRow("Č") << "Č" << QStringList{"Čáp"};
        QTest::newRow("Š, either case") << "Š" << QStringList{"šimek", "Šťastný"};
        QTest::newRow("S without Š") << "S" << QStringList{"Svoboda"};
        QTest::newRow("nobody") << "Ž" << QStringList();
    }
    void cardIndexFiltersByTheUpperCasedSurname()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, surnames);
        OpenCompany company;
        int n = 0;
        for (const char *surname : {"Cibulka", "Chalupa", "Čáp", "šimek", "Šťastný", "Svoboda"})
            addEmployee(company.company(), QString::fromUtf8(surname), QStringLiteral("Z%1").arg(++n, 4, 10, QChar('0')));
        QStringList found;
        for (const CardEntry &entry : CardIndexEntries(company.company(), tab))
            found << entry.surname;
        QCOMPARE(found, surnames);  // sorted by line, so by personal number
    }

    void cardIndexLines()
    {
        OpenCompany company;
        const QString longNumber = QString(25, QLatin1Char('9'));
        const int first = addEmployee(company.company(), "Dvořák", "B'2");
        const int second = addEmployee(company.company(), QString(30, QLatin1Char('S')), longNumber,
                                       QString(30, QLatin1Char('J')));
        const QList<CardEntry> entries = CardIndexEntries(company.company(), "Vše");
        QCOMPARE(lines(entries).first(), QString("99999999999999999999  ") + QString(30, 'S') + " " + QString(30, 'J'));
        QCOMPARE(entries.first().id, second);
        QCOMPARE(entries.last().line(), QString("B'2  Dvořák Jan"));
        QCOMPARE(entries.last().id, first);
    }

    void injuryEntriesStopDeletion()
    {
        OpenCompany company;
        Connection &db = company.company();
        const int kept = addEmployee(db, "Novák", "Z0001");
        const int gone = addEmployee(db, "Malý", "Z0002");
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, IDZAMESTNANCE) VALUES (1, %d);", {SqlValue::integer(kept)}));
        });
        QCOMPARE(InjuryEntryCount(db, kept), 1);
        QCOMPARE(InjuryEntryCount(db, gone), 0);
        DeleteEmployeeRow(db, gone);
        QCOMPARE(CountRows(db, "ZAMESTNANCI"), 1);
        QCOMPARE(CountRows(db, "URAZEVIDOVANY"), 1);
    }
};

TRELVO_TEST(EmployeesTest)
#include "EmployeesTest.moc"
