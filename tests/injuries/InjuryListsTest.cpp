#include "Error.h"
#include "Firm.h"
#include "InjuryLists.h"
#include "InjuryRegistration.h"
#include "ListPage.h"
#include "ListRows.h"
#include "MessageBoxes.h"
#include "RegisteredRecord.h"
#include "SendingLog.h"
#include "SendingSheet.h"
#include "StaffLists.h"
#include "WorkingDays.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QTableView>

namespace {

// A book entry with the columns the list shows; the surname is written by
// the literal rule as the forms store it.
void insertEntry(Connection &company, int id, const QString &surname, const QString &firstAid = QString(),
                 int department = 0, int doctor = 0, const QString &registered = QStringLiteral("01.01.0001"))
{
    company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, PRIJMENI, JMENO, DATUMURAZ, CASURAZ, LEKAR, "
                              "REGISTDNE, STRED_ID, PRVPOMOC) VALUES (%d, '%s', 'Jan', '%s', '14:30', %d, "
                              "'%s', %d, :PRVPOMOC);",
                              {SqlValue::integer(id), SqlValue::text(surname), SqlValue::date(QDate(2024, 3, id % 28 + 1)),
                               SqlValue::integer(doctor), SqlValue::text(registered), SqlValue::integer(department)}),
                    {{QStringLiteral("PRVPOMOC"), firstAid}});
}

int shownColumn(const ListPageModel &model, const QString &column)
{
    for (int i = 0; i < model.columnCount(); ++i)
        if (model.definition().shownColumns().at(i).column == column)
            return i;
    return -1;
}

QStringList shownSurnames(const ListPageModel &model)
{
    QStringList surnames;
    const int column = shownColumn(model, "PRIJMENI");
    for (int row = 0; row < model.rowCount(); ++row)
        surnames << model.data(model.index(row, column)).toString();
    return surnames;
}

} // namespace

class InjuryListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    TFirm m_firm;

private slots:
    void init()
    {
        m_company = std::make_unique<OpenCompany>();
        Connection &company = m_company->company();
        company.change([&] {
            company.execute("INSERT INTO STREDISKA (ID, NAME, STRED_ID, PARENTID) VALUES (7, 'Dílna \\\"A\\\"', 'S01', 0);");
            insertEntry(company, 1, QStringLiteral("Čáp"), QStringLiteral("Obvaz"), 7, 1);
            insertEntry(company, 2, QStringLiteral("Cibulka"), QStringLiteral("Chlazení\r\nodvoz"), 0, 0,
                        QStringLiteral("05.04.2024"));
            insertEntry(company, 3, QStringLiteral("Chalupa"), QString(), 99);
            insertEntry(company, 4, QStringLiteral("Hora \"Horák\""), QStringLiteral("C:\\\\new"));
        });
    }
    void cleanup() { m_company.reset(); }

    void theStatementLeavesTheMemoOut()
    {
        const QString sql = InjuryBookList().statement().text();
        // Only the beginning of the first-aid memo, which the list sorts by.
        const QStringList fetched = sql.section(" FROM ", 0, 0).mid(7).split(", ");
        QVERIFY(!fetched.contains("PRVPOMOC"));
        QVERIFY(fetched.contains("PRVPOMOCZACATEK"));
        QVERIFY(sql.contains("STRED_ID"));
        QVERIFY(sql.startsWith("SELECT DATUMURAZ, CASURAZ, OSOBNICISLO, PRIJMENI, JMENO, STRED_ID,"));
        QVERIFY(sql.endsWith(" FROM URAZEVIDOVANY;"));
    }

    void cellsFollowTheirRules_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text unescaped") << 4 << "PRIJMENI" << "Hora \"Horák\"";
        QTest::newRow("department caption") << 1 << "STREDISKO" << "S01  Dílna \"A\"";
        QTest::newRow("no department") << 2 << "STREDISKO" << "";
        QTest::newRow("department deleted") << 3 << "STREDISKO" << "";
        QTest::newRow("treated") << 1 << "LEKAR" << "Ošetřen";
        QTest::newRow("not treated") << 2 << "LEKAR" << "Neošetřen";
        QTest::newRow("not registered: empty") << 1 << "REGISTDNE" << "";
        QTest::newRow("registered date") << 2 << "REGISTDNE" << "5.4.2024";
        QTest::newRow("time") << 1 << "CASURAZ" << "14:30";
        QTest::newRow("memo as stored") << 4 << "PRVPOMOC" << "C:\\\\new";
        QTest::newRow("memo with line break") << 2 << "PRVPOMOC" << "Chlazení\r\nodvoz";
        QTest::newRow("empty memo") << 3 << "PRVPOMOC" << "";
    }
    void cellsFollowTheirRules()
    {
        QFETCH(int, id);
        QFETCH(QString, column);
        ListPageModel model(InjuryBookList());
        model.refresh(m_company->company());
        QCOMPARE(model.rowCount(), 4);
        QTEST(model.cellText(model.viewRowOf(id), column), "shown");
    }

    void theMemoColumnIsReadForTheRowsAskedOnly()
    {
        ListPageModel model(InjuryBookList());
        model.refresh(m_company->company());
        const int memo = shownColumn(model, "PRVPOMOC");
        // Not read yet: empty, and asked for in one batch for every row shown.
        const int row = model.viewRowOf(2);
        QCOMPARE(model.data(model.index(row, memo)).toString(), QString());
        model.data(model.index(model.viewRowOf(1), memo));
        QCOMPARE(model.memoStatements(), 0);
        model.readPendingMemos();
        QCOMPARE(model.memoStatements(), 1);
        QCOMPARE(model.data(model.index(row, memo)).toString(), QStringLiteral("Chlazení\r\nodvoz"));
        QCOMPARE(model.data(model.index(model.viewRowOf(1), memo)).toString(), QStringLiteral("Obvaz"));
        // The same text as a full read of the row.
        const ResultSet full = m_company->company().select("SELECT PRVPOMOC FROM URAZEVIDOVANY WHERE ID=2;");
        QCOMPARE(model.data(model.index(row, memo)).toString(), full.text(0, "PRVPOMOC"));
        // Rows asked again are not read again.
        model.data(model.index(row, memo));
        model.readPendingMemos();
        QCOMPARE(model.memoStatements(), 1);
    }

    void headingsSortInCzechOrderWithTheMarker()
    {
        ListPage page(InjuryBookList());
        page.pageShown();
        page.companyOpened(*m_company->data, m_firm);
        const int surname = shownColumn(*page.model(), "PRIJMENI");
        page.sortByHeading(surname);
        QCOMPARE(shownSurnames(*page.model()), (QStringList{"Cibulka", "Čáp", "Hora \"Horák\"", "Chalupa"}));
        QCOMPARE(page.header()->marker(surname), ListHeader::Marker::Up);
        QCOMPARE(page.header()->marker(0), ListHeader::Marker::None);
        page.sortByHeading(surname);
        QCOMPARE(shownSurnames(*page.model()), (QStringList{"Chalupa", "Hora \"Horák\"", "Čáp", "Cibulka"}));
        QCOMPARE(page.header()->marker(surname), ListHeader::Marker::Down);
        // Another column starts ascending again.
        const int memo = shownColumn(*page.model(), "PRVPOMOC");
        page.sortByHeading(memo);
        QCOMPARE(page.header()->marker(memo), ListHeader::Marker::Up);
        QCOMPARE(page.model()->idAt(0), 3);  // the empty first-aid text first
        QCOMPARE(page.model()->cellText(3, "PRVPOMOC"), QStringLiteral("Obvaz"));
    }

    // A list whose memo cannot be read (the column is not in the table: every
    // read of it fails, while its rows read well). A sort or a refresh that
    // needs the memos fails before the view hears of any change: the rows,
    // their order and the heading stay, and the user reads why in Czech.
    void aFailedMemoReadLeavesTheListWhole()
    {
        const ListDefinition unreadableMemo{
            "URAZEVIDOVANY", {{"PRIJMENI", "Příjmení"}, {"ZADNAPOZNAMKA", "Poznámka", CellRule::Memo}, {"ID"}}};
        ScriptedResponder responder;
        ListPage page(unreadableMemo);
        page.pageShown();
        page.companyOpened(*m_company->data, m_firm);
        page.sortByHeading(0);
        const QStringList sorted = shownSurnames(*page.model());
        QSignalSpy layoutChanges(page.model(), &QAbstractItemModel::layoutAboutToBeChanged);
        page.sortByHeading(1);
        QCOMPARE(layoutChanges.count(), 0);
        QCOMPARE(shownSurnames(*page.model()), sorted);
        QCOMPARE(page.header()->marker(0), ListHeader::Marker::Up);
        QCOMPARE(page.header()->marker(1), ListHeader::Marker::None);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QVERIFY2(responder.shown.first().text.startsWith(QStringLiteral("Seznam nelze seřadit podle sloupce „Poznámka“.")),
                 qPrintable(responder.shown.first().text));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Sorted by the memo while no row needed it; the refresh that brings
        // rows cannot sort them and keeps the old ones without a reset begun.
        ListPageModel model(unreadableMemo);
        model.refresh(m_company->company(), " WHERE ID < 0");
        model.sort(1);
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        QVERIFY(!ErrorOf([&] { model.refresh(m_company->company()); }).isEmpty());
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model.rowCount(), 0);
    }

    void actionsActOnTheRowTheUserSees()
    {
        ListPage page(InjuryBookList());
        page.pageShown();
        page.companyOpened(*m_company->data, m_firm);
        page.sortByHeading(shownColumn(*page.model(), "PRIJMENI"));
        page.grid()->setCurrentIndex(page.model()->index(0, 0));
        QCOMPARE(page.currentId(), 2);  // Cibulka, stored second
        page.grid()->setCurrentIndex(page.model()->index(3, 0));
        QCOMPARE(page.currentId(), 3);  // Chalupa
        // Deleting the row the user sees removes that entry and no other.
        m_company->company().change(
            [&] { m_company->company().execute(SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(page.currentId())})); });
        page.refresh();
        QCOMPARE(shownSurnames(*page.model()), (QStringList{"Cibulka", "Čáp", "Hora \"Horák\""}));
    }

    void aRefreshKeepsTheSortAndTheCurrentRecord()
    {
        ListPage page(InjuryBookList());
        page.pageShown();
        page.companyOpened(*m_company->data, m_firm);
        QSignalSpy changes(&page, &ListPage::currentIdChanged);
        const int surname = shownColumn(*page.model(), "PRIJMENI");
        page.sortByHeading(surname);
        QVERIFY(page.selectId(1));
        m_company->company().change([&] { insertEntry(m_company->company(), 5, QStringLiteral("Adam")); });
        page.refresh();
        QCOMPARE(page.currentId(), 1);
        QCOMPARE(shownSurnames(*page.model()).first(), QStringLiteral("Adam"));
        QCOMPARE(page.header()->marker(surname), ListHeader::Marker::Up);
        QCOMPARE(changes.last().first().toInt(), 1);
        // The current record gone: the first row becomes current.
        m_company->company().change([&] { m_company->company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=1;"); });
        page.refresh();
        QCOMPARE(page.currentId(), 5);
    }

    void anEmptyOrClosedCompanyShowsNoRows()
    {
        ListPage page(InjuryBookList());
        page.pageShown();
        QCOMPARE(page.currentId(), -1);
        page.companyOpened(*m_company->data, m_firm);
        QCOMPARE(page.model()->rowCount(), 4);
        page.companyClosed();
        QCOMPARE(page.model()->rowCount(), 0);
        QCOMPARE(page.currentId(), -1);
        page.refresh();  // nothing open: nothing read, nothing thrown
        QCOMPARE(page.model()->rowCount(), 0);
    }

    // A page reads its rows when it is first shown, and again when it is
    // shown after a change the program knows of.
    void aPageReadsItsRowsWhenItIsShown()
    {
        ListPage page(InjuryBookList());
        page.companyOpened(*m_company->data, m_firm);
        QCOMPARE(page.model()->rowCount(), 0);
        page.pageShown();
        QCOMPARE(page.model()->rowCount(), 4);
        page.pageLeft();
        m_company->company().change([&] { insertEntry(m_company->company(), 5, QStringLiteral("Nový")); });
        page.pageShown();
        QCOMPARE(page.model()->rowCount(), 4);
        page.pageLeft();
        page.reload(5);
        QCOMPARE(page.model()->rowCount(), 4);
        page.pageShown();
        QCOMPARE(page.model()->rowCount(), 5);
        QCOMPARE(page.currentId(), 5);
    }

    void theListEndsItsReadTransaction()
    {
        // After the list is read no transaction holds it: a change made on a
        // second connection is seen by the next refresh without a commit here.
        ListPageModel model(InjuryBookList());
        model.refresh(m_company->company());
        QCOMPARE(model.rowCount(), 4);
        {
            Connection other(QStringLiteral("druhe"), nullptr);
            other.settings = m_company->company().settings;
            other.connect();
            other.change([&] { insertEntry(other, 9, QStringLiteral("Nový")); });
            other.disconnect();
        }
        model.refresh(m_company->company());
        QCOMPARE(model.rowCount(), 5);
    }

    // The status bar counts the waiting entries with one statement; it must
    // say what the book's deadline column says, NULLs and registrations included.
    void waitingRecordsAreCountedAsTheDeadlineColumnSays()
    {
        Connection &company = m_company->company();
        company.change([&] {
            // ID, DRUHURAZU, HOSPITP, HOSPITS, PRACNP, PRACNS, REGISTROVANY, IDREG, DATUMURAZ
            for (const SqlFragment &values : std::initializer_list<SqlFragment>{
                     "10, 1, 0, 0, 0, 0, 0, 0, '02.03.2026'",          // fatal
                     "11, 2, 0, 0, 0, 0, 0, 0, '01.03.2026'",          // incapacity over 3 days
                     "12, 3, 0, 0, 0, 0, 1, 0, '01.01.2026'",          // registered
                     "13, 4, 0, 6, 0, 0, 0, 0, '03.03.2026'",          // 6 days in hospital
                     "14, 5, 5, 0, 0, 0, 0, 0, '04.03.2026'",          // 5 days are not enough
                     "15, NULL, 0, 0, 0, 4, 0, 0, '05.03.2026'",       // no kind, 4 days off work
                     "16, 5, 0, 0, 4, 0, 0, 7, '06.03.2026'",          // registered by its record
                     "17, 1, 0, 0, 0, 0, 0, 0, NULL",                  // no date of injury
                     "18, 1, 0, 0, 0, 0, 0, 0, '01.01.0001'",          // the no-date value
                     "19, 2, NULL, NULL, NULL, NULL, NULL, NULL, '28.02.2026'",
                     "20, 5, 0, 0, 3, NULL, 0, 0, '07.03.2026'",       // 3 days are not enough
                 })
                company.execute("INSERT INTO URAZEVIDOVANY (ID, DRUHURAZU, HOSPITP, HOSPITS, PRACNP, "
                                "PRACNS, REGISTROVANY, IDREG, DATUMURAZ) VALUES ("
                                + values + ");");
        });
        const QList<QDate> deadlines =
            InjuryRecordDeadlines(ListRows::fetch(company, InjuryBookList().statement()));
        int count = 0;
        QDate nearest;
        for (const QDate &date : deadlines)
            if (date.isValid()) {
                ++count;
                nearest = nearest.isValid() ? std::min(nearest, date) : date;
            }
        const WaitingRecords waiting = ReadWaitingRecords(company);
        QCOMPARE(count, 5);
        QCOMPARE(waiting.count, count);
        QCOMPARE(waiting.nearest, nearest);
    }

    // What is still to be sent, per row and over the company: a report at
    // once flagged until marked done, a record's recipients by their nearest
    // day or overdue, nothing for an injury before 2026.
    void whatIsStillToBeSent()
    {
        Connection &company = m_company->company();
        const QDate today = QDate::currentDate();
        const QDate yesterday = today.addDays(-1);
        company.change([&] {
            company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, DRUHURAZU, DATUMURAZ) VALUES (30, 1, '%s');",
                                      {SqlValue::date(yesterday)}));
            company.execute("INSERT INTO URAZEVIDOVANY (ID, DRUHURAZU, DATUMURAZ) VALUES (31, 1, '31.12.2025');");
            company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, DRUHURAZU, DATUMURAZ) VALUES (32, 5, '%s');",
                                      {SqlValue::date(yesterday)}));
            for (const auto &[id, injury] : {std::pair{40, yesterday}, {41, QDate(2025, 6, 2)}, {42, QDate(2026, 1, 5)}}) {
                RecordValues record = NewRegisteredRecord(injury);
                record.setInteger("ID", id);
                record.setDate("DATUMURAZ", injury);
                record.setInteger("KATEGORIE", 3);
                InsertRecord(company, RegisteredRecordTable(), record);
            }
        });
        ListPageModel book(InjuryBookList());
        book.refresh(company);
        const auto bookCell = [&](int id) { return book.cellText(book.viewRowOf(id), "OHLASENI"); };
        QCOMPARE(bookCell(30), QStringLiteral("ohlásit ihned"));
        QCOMPARE(bookCell(31), QString());
        QCOMPARE(bookCell(32), QString());
        QCOMPARE(book.cellText(book.viewRowOf(31), "PREDPIS"), QStringLiteral("201/2010"));
        QCOMPARE(book.cellText(book.viewRowOf(30), "PREDPIS"), QStringLiteral("322/2025"));

        // Through the page's model, as the list shows them: the text, and the
        // tooltip the model asks for when the mouse is on the cell.
        ListPageModel registered(RegisteredInjuryList(
            [&](Connection &connection, const ListRows &rows) { return RecordSendingCells(connection, m_firm, rows); }));
        int toBeSent = -1;
        for (int column = 0; column < registered.columnCount(); ++column)
            if (registered.headerData(column, Qt::Horizontal).toString() == "K odeslání")
                toBeSent = column;
        QVERIFY(toBeSent >= 0);
        const auto recordCells = [&] {
            registered.refresh(company);
            QHash<int, DerivedCell> byId;
            for (int id : {40, 41, 42}) {
                const QModelIndex index = registered.index(registered.viewRowOf(id), toBeSent);
                byId.insert(id, {index.data().toString(), index.data(Qt::ToolTipRole).toString()});
            }
            return byId;
        };
        const QDate due = AddCzechWorkingDays(yesterday, 15);
        QHash<int, DerivedCell> cells = recordCells();
        QCOMPARE(cells.value(40).text, QStringLiteral("4, nejbližší do %1").arg(due.toString("d.M.yyyy")));
        QVERIFY2(cells.value(40).tip.contains("portál"), qPrintable(cells.value(40).tip));
        QCOMPARE(cells.value(41).text, QString());
        QCOMPARE(cells.value(42).text, QStringLiteral("4, po lhůtě"));
        QCOMPARE(ReadPendingSendings(company, m_firm, today).pending, 3 + 4 + 4);

        // Marked done: the report at once and every recipient of one record.
        LogSending(company, SendingSubject::BookEntry, 30, {0, ReportToInspectorate, today, "R-1", {}}, yesterday);
        for (int recipient : {10, 11, 13, 14})
            LogSending(company, SendingSubject::Record, 40, {0, recipient, today, {}, {}}, yesterday);
        book.refresh(company);
        QCOMPARE(bookCell(30), QString());
        cells = recordCells();
        QCOMPARE(cells.value(40).text, QStringLiteral("vše odesláno"));
        const PendingSendings pending = ReadPendingSendings(company, m_firm, today);
        QCOMPARE(pending.pending, 2 + 4);
        QCOMPARE(pending.overdue, 2);  // the two with a day; "bez zbytečného odkladu" is never overdue

        // A deleted injury takes its log with it.
        DeleteRegistration(company, 40);
        DeleteBookEntry(company, 30);
        QVERIFY(ReadSendingLog(company, SendingSubject::Record, 40).isEmpty());
        QVERIFY(ReadSendingLog(company, SendingSubject::BookEntry, 30).isEmpty());
        QCOMPARE(CountRows(company, "ODESLANI"), 0);
    }

    void employeeOverviewShowsDepartmentsAndFlags()
    {
        Connection &company = m_company->company();
        company.change([&] {
            company.execute("INSERT INTO ZAMESTNANCI (OSOBNICISLO, JMENO, PRIJMENI, PROPUSTEN, STREDISKO, NASTUP) "
                            "VALUES ('Z0001', 'Eva', 'Malá', 1, 7, '01.01.0001');");
            company.execute("INSERT INTO ZAMESTNANCI (OSOBNICISLO, JMENO, PRIJMENI, PROPUSTEN, STREDISKO) "
                            "VALUES ('Z0002', 'Petr', 'Velký', 0, -1);");
        });
        ListPageModel model(EmployeeOverviewList());
        model.refresh(company);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Oč."));
        QCOMPARE(model.columnCount(), 15);
        const int eva = model.viewRowOf(model.rows().integer(0, model.rows().columnIndex("ID")));
        QCOMPARE(model.cellText(eva, "STREDISKO"), QStringLiteral("S01  Dílna \"A\""));
        QCOMPARE(model.cellText(eva, "PROPUSTEN"), QStringLiteral("Ano"));
        QCOMPARE(model.cellText(eva, "NASTUP"), QString());
        QCOMPARE(model.cellText(1 - eva, "STREDISKO"), QString());
        QCOMPARE(model.cellText(1 - eva, "PROPUSTEN"), QStringLiteral("Ne"));
    }
};

TRELVO_TEST(InjuryListsTest)
#include "InjuryListsTest.moc"
