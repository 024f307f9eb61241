#include "BookEntry.h"
#include "Connection.h"
#include "Exporters.h"
#include "StatisticListings.h"
#include "TestMain.h"
#include "TestSupport.h"

namespace {

// `employee` and `days` are SQL: a number or NULL.
void InsertEntry(Connection &company, int id, const QString &injured, const SqlFragment &employee,
                 const QString &surname, int sources = 0, const SqlFragment &days = "3",
                 const QString &department = QStringLiteral("01 Dílna"))
{
    company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, DATUMURAZ, IDZAMESTNANCE, PRIJMENI, JMENO, "
                              "EVIDENCNICISLO, STREDISKO, PRACNS, ZDROJURAZU, PRICINAURAZU) VALUES "
                              "(%d, '%s', %s, '%s', 'Jan', 'E%d', '%s', %s, %d, 0);",
                              {SqlValue::integer(id), SqlValue::text(injured), SqlValue::fragment(employee),
                               SqlValue::text(surname), SqlValue::integer(id), SqlValue::text(department),
                               SqlValue::fragment(days), SqlValue::integer(sources)}));
}

void InsertEmployee(Connection &company, int id, const QString &personal, const QString &birth)
{
    company.execute(SqlFormat("INSERT INTO ZAMESTNANCI (ID, PRIJMENI, OSOBNICISLO, RODNECISLO) VALUES (%d, 'X', '%s', '%s');",
                              {SqlValue::integer(id), SqlValue::text(personal), SqlValue::text(birth)}));
}

TStatistic Listing(int key, const QDate &from = QDate(2024, 1, 1), const QDate &to = QDate(2024, 12, 31))
{
    TStatistic statistic;
    statistic.DateFrom = from;
    statistic.DateTo = to;
    statistic.ListingKey = key;
    return statistic;
}

QStringList Texts(const PreparedDocument &document, const QString &name)
{
    QStringList texts;
    for (const PreparedItem &item : document.itemsNamed(name))
        texts << item.text;
    return texts;
}

const QStringList Headers{"Os.číslo", "Příjmení a jméno", "Rodné číslo", "Ev.č.úr.", "Středisko", "Po.dnů PN",
                          "Datum úrazu"};

} // namespace

class ListingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    Connection &company() { return m_company->company(); }

private slots:
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    void headingAndCaption_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("caption");
        QTest::newRow("date") << 0 << "Datumu vzniku úrazu" << "";
        QTest::newRow("department") << 3 << "Střediska" << "";
        QTest::newRow("sources") << 4 << "Zdroje úrazu" << "Zdroje úrazu";
        QTest::newRow("causes") << 5 << "Příčiny úrazu" << "Příčiny úrazu";
    }
    void headingAndCaption()
    {
        QFETCH(int, key);
        QFETCH(QString, order);
        const TStatistic statistic = Listing(key, QDate(2024, 3, 5), QDate(2024, 12, 31));
        QCOMPARE(ListingHeading(statistic),
                 "Přehled pracovních úrazů za období [05.03.2024 - 31.12.2024] Seřazeno podle : " + order);
        QTEST(ListingCaption(key), "caption");
        const PreparedDocument document = PrepareStatisticListing(statistic, company());
        QCOMPARE(document.textOf("nadpis"), ListingHeading(statistic));
        QCOMPARE(document.itemsNamed("urazcaption").size(), key >= 4 ? 1 : 0);
        if (key >= 4)
            QCOMPARE(document.textOf("urazcaption"), " " + ListingCaption(key));
    }

    // Every column of a row, the numbers read from the entry's own employee;
    // an entry whose employee is gone prints empty numbers, not those of the
    // row before it.
    void simpleListingPrintsEveryColumn()
    {
        InsertEmployee(company(), 1, "123", "800101/1234");
        InsertEntry(company(), 1, "02.02.2024", "1", "Adam", 0, "12", "Sklad \"A\"");
        InsertEntry(company(), 2, "03.03.2024", "99", "Beneš", 0, "NULL");
        InsertEntry(company(), 3, "04.04.2024", "NULL", "Cibulka");
        InsertEntry(company(), 4, "04.04.2025", "1", "Mimo");

        const PreparedDocument document = PrepareStatisticListing(Listing(0), company());
        QCOMPARE(document.pageCount(), 1);
        const QStringList page = document.pageTexts(0);
        for (const QString &header : Headers)
            QVERIFY2(page.contains(header), qPrintable(header));
        QCOMPARE(Texts(document, "idzam"), (QStringList{"123", "", ""}));
        QCOMPARE(Texts(document, "rodnecis"), (QStringList{"800101/1234", "", ""}));
        QCOMPARE(Texts(document, "jmeno"), (QStringList{" Adam Jan", " Beneš Jan", " Cibulka Jan"}));
        QCOMPARE(Texts(document, "evidcislo"), (QStringList{"E1", "E2", "E3"}));
        QCOMPARE(Texts(document, "stredisko").first(), QString(" Sklad \"A\""));
        QCOMPARE(Texts(document, "pracns"), (QStringList{"12", "", "3"}));
        QCOMPARE(Texts(document, "datumuraz"), (QStringList{"2.2.2024", "3.3.2024", "4.4.2024"}));
        QCOMPARE(document.textOf("strana"), QString("Strana 1 z 1"));
    }

    // A period without entries: the title and the header row, no rows; the
    // grouped listing still prints every group heading.
    void emptyPeriod_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("groups");
        QTest::newRow("simple") << 1 << 0;
        QTest::newRow("sources") << 4 << 10;
        QTest::newRow("causes") << 5 << 7;
    }
    void emptyPeriod()
    {
        QFETCH(int, key);
        InsertEntry(company(), 1, "02.02.2024", "NULL", "Adam", 0xFF);
        for (const TStatistic &statistic :
             {Listing(key, QDate(2023, 1, 1), QDate(2023, 12, 31)), Listing(key, QDate(2024, 12, 31), QDate(2024, 1, 1))}) {
            const PreparedDocument document = PrepareStatisticListing(statistic, company());
            QCOMPARE(document.pageCount(), 1);
            QVERIFY(document.pageTexts(0).contains("Příjmení a jméno"));
            QVERIFY(document.itemsNamed("idzam").isEmpty());
            QTEST(int(document.itemsNamed("nazevzdroje").size()), "groups");
        }
    }

    // Each heading is followed by its own rows; an entry with sources 0 and 3
    // prints under both, and the groups without entries stay.
    void groupedListingKeepsEveryGroup()
    {
        InsertEntry(company(), 1, "02.02.2024", "NULL", "Čáp", 0b1001);
        InsertEntry(company(), 2, "03.02.2024", "NULL", "Adam", 0b0001);
        InsertEntry(company(), 3, "04.02.2024", "NULL", "Bez", 0);
        const PreparedDocument document = PrepareStatisticListing(Listing(4), company());
        const QStringList headings = Texts(document, "nazevzdroje");
        QCOMPARE(headings.size(), 10);
        QCOMPARE(headings.at(0), " " + InjurySources().at(0));
        QCOMPARE(headings.at(9), " " + InjurySources().at(9));

        // Reading order: heading, then its rows.
        QStringList order;
        for (int p = 0; p < document.pageCount(); ++p)
            for (const QString &text : document.pageTexts(p))
                if (text.endsWith(" Jan") || headings.contains(text))
                    order << text;
        const int first = order.indexOf(" " + InjurySources().at(0));
        QCOMPARE(order.mid(first + 1, 2), (QStringList{" Adam Jan", " Čáp Jan"}));
        const int fourth = order.indexOf(" " + InjurySources().at(3));
        QCOMPARE(order.at(fourth + 1), QString(" Čáp Jan"));
        QCOMPARE(order.at(fourth + 2), " " + InjurySources().at(4));
        QCOMPARE(Texts(document, "jmeno").size(), 3);
    }

    void pageTotalOnEveryPage()
    {
        company().change([&] {
            for (int id = 1; id <= 120; ++id)
                InsertEntry(company(), id, QDate(2024, 1, 1).addDays(id).toString("dd.MM.yyyy"), "NULL",
                            QStringLiteral("Novák%1").arg(id));
        });
        const PreparedDocument document = PrepareStatisticListing(Listing(0), company());
        QVERIFY(document.pageCount() >= 2);
        const QStringList footers = Texts(document, "strana");
        QCOMPARE(footers.size(), document.pageCount());
        QCOMPARE(footers.last(), QStringLiteral("Strana %1 z %1").arg(document.pageCount()));
        QCOMPARE(Texts(document, "idzam").size(), 120);
        // The header row prints once, not on every page.
        QVERIFY(!document.pageTexts(1).contains("Příjmení a jméno"));
    }

    // The listing as a workbook: a SUM over the days column gives the
    // listing's total; each entry one row with nothing between them, the
    // dates as dates, the names without the blank that placed them.
    void spreadsheetSumsTheDays()
    {
        int total = 0;
        company().change([&] {
            for (int id = 1; id <= 120; ++id) {
                const int days = (id * 37) % 90;
                total += id % 10 == 0 ? 0 : days;
                InsertEntry(company(), id, QDate(2024, 1, 1).addDays(id).toString("dd.MM.yyyy"), "NULL",
                            QStringLiteral("Novák%1").arg(id), 0, id % 10 == 0 ? SqlFragment("NULL") : SqlFragment::literal(SqlValue::integer(days)));
            }
        });
        const PreparedDocument document = PrepareStatisticListing(Listing(0), company());
        QVERIFY(document.pageCount() >= 3);
        TempDataFolder folder;
        const QString path = folder.file("vypis.xlsx");
        ExportDocument(document, ExportFormat::Xlsx, path);
        const Workbook workbook = ReadWorkbook(path);
        QVERIFY2(workbook.available, MissingProgram("unzip", "unzip"));

        int header = -1, daysColumn = -1, dateColumn = -1, nameColumn = -1;
        for (auto it = workbook.cells.cbegin(); it != workbook.cells.cend(); ++it) {
            if (it.value().text == "Po.dnů PN") {
                header = it.key().first;
                daysColumn = it.key().second;
            }
            if (it.value().text == "Datum úrazu")
                dateColumn = it.key().second;
            if (it.value().text == "Příjmení a jméno")
                nameColumn = it.key().second;
        }
        QVERIFY(header >= 0 && daysColumn >= 0 && dateColumn >= 0 && nameColumn >= 0);
        double sum = 0;
        for (int row = header + 1; row <= header + 120; ++row) {
            const int id = row - header;
            QCOMPARE(workbook.cell(row, nameColumn).text, QStringLiteral("Novák%1 Jan").arg(id));
            const WorkbookCell days = workbook.cell(row, daysColumn);
            QVERIFY(id % 10 == 0 ? days.text.isEmpty() : days.isNumber && !days.isDate);
            sum += days.number;
            QVERIFY(workbook.cell(row, dateColumn).isDate);
            QCOMPARE(workbook.cell(row, dateColumn).number,
                     double(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 1).addDays(id))));
        }
        QCOMPARE(sum, double(total));
        QCOMPARE(workbook.rowCount(), header + 121);
        for (const WorkbookCell &cell : workbook.cells) {
            QVERIFY2(!cell.text.startsWith(' '), qPrintable(cell.text));
            QVERIFY2(!cell.text.startsWith("Strana"), qPrintable(cell.text));
        }
    }

    // A group heading never stands alone at the foot of a sheet: when the
    // first row of its group does not fit under it, both go to the next
    // sheet. The first group is made long enough to bring the next heading to
    // every position near the foot.
    void groupHeadingKeepsItsFirstRow_data()
    {
        QTest::addColumn<int>("firstGroup");
        for (int rows = 45; rows <= 53; ++rows)
            QTest::addRow("%d rows before", rows) << rows;
    }
    void groupHeadingKeepsItsFirstRow()
    {
        QFETCH(int, firstGroup);
        company().change([&] {
            for (int id = 1; id <= firstGroup; ++id)
                InsertEntry(company(), id, "02.02.2024", "NULL", QStringLiteral("Prvni%1").arg(id), 0b01);
            for (int id = firstGroup + 1; id <= firstGroup + 3; ++id)
                InsertEntry(company(), id, "03.02.2024", "NULL", QStringLiteral("Druhy%1").arg(id), 0b10);
        });
        const PreparedDocument document = PrepareStatisticListing(Listing(4), company());
        // The headings and the rows with the sheet each stands on, in order.
        QList<QPair<QString, int>> order;
        for (int p = 0; p < document.pageCount(); ++p)
            for (const QString &text : document.pageTexts(p))
                if (text.endsWith(" Jan") || Texts(document, "nazevzdroje").contains(text))
                    order << qMakePair(text, p);
        for (int i = 0; i + 1 < order.size(); ++i) {
            const bool heading = !order.at(i).first.endsWith(" Jan");
            const bool rowNext = order.at(i + 1).first.endsWith(" Jan");
            if (heading && rowNext)
                QVERIFY2(order.at(i).second == order.at(i + 1).second, qPrintable(order.at(i).first));
        }
    }
};

TRELVO_TEST(ListingTest)
#include "ListingTest.moc"
