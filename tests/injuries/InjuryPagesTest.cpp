/*
 * Tests the injury book page and the registered injuries page together, each test against a
 * company database made fresh in init. The helpers insert book entries, registered records and
 * reports of changes with plain SQL. Each test then calls open() so both pages read those rows,
 * selects rows, fires the shared actions and checks four things: enabled states, message texts
 * answered through ScriptedResponder, row counts, and the (document, ID) pairs handed to the
 * printer callback. The book page is built with the registered page, so registering from the book
 * moves that page's current row to the new record.
 */
#include "Error.h"
#include "Firm.h"
#include "InjuryPages.h"
#include "InjuryRegistration.h"
#include "MessageBoxes.h"
#include "RecordDialog.h"
#include "RecordDeadline.h"
#include "SendingSheet.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The window's actions, as the pages find them.
struct InjuryActions
{
    // Parent of every QAction made below, so all actions are deleted with this struct; the list
    // only points at them.
    QObject owner;
    ActionList list;
    InjuryActions()
    {
        for (const ActionDefinition &row : ActionTable()) {
            const ActionId id = row.id;
            auto *action = new QAction(ActionName(id), &owner);
            // Every action starts disabled, so a test sees exactly which ones the pages turn on;
            // anEmptyCompanyDoesNothing depends on this starting state.
            action->setEnabled(false);
            list.add(id, action);
        }
    }
    QAction *operator[](ActionId id) const { return list[id]; }
};

struct Entry
{
    QString number;
    QString surname;
    QString firstName = QStringLiteral("Jan");
    QDate date = QDate(2024, 3, 5);
    int kind = 5;
    int recordId = 0;       // IDREG; registered when above 0
    int employee = 147483647;
    int incapacity = 0;     // PRACNS
};

// A book entry written as the form writes one; answers its ID.
int storeEntry(Connection &db, const Entry &entry)
{
    // The ID is taken before the insert so it can be returned. REGISTROVANY and REGISTDNE come
    // from recordId: 0 gives flag false and no date, while 999 gives flag true and REGISTDNE equal
    // to the injury date. CASURAZ, PRACNP, HOSPITP, HOSPITS and STRED_ID are fixed.
    const int id = db.nextId("URAZEVIDOVANY");
    db.change([&] {
        db.execute(SqlFormat(
            "INSERT INTO URAZEVIDOVANY (ID, IDREG, IDZAMESTNANCE, EVIDENCNICISLO, PRIJMENI, JMENO, DATUMURAZ, "
            "CASURAZ, DRUHURAZU, REGISTROVANY, REGISTDNE, PRACNS, PRACNP, HOSPITP, HOSPITS, STRED_ID) "
            "VALUES (%d, %d, %d, '%s', '%s', '%s', '%s', '12:00', %d, %d, '%s', %d, 0, 0, 0, 0);",
            {SqlValue::integer(id), SqlValue::integer(entry.recordId), SqlValue::integer(entry.employee),
             SqlValue::text(entry.number), SqlValue::text(entry.surname), SqlValue::text(entry.firstName),
             SqlValue::date(entry.date), SqlValue::integer(entry.kind), SqlValue::flag(entry.recordId > 0),
             SqlValue::optionalDate(entry.recordId > 0 ? std::optional(entry.date) : std::nullopt),
             SqlValue::integer(entry.incapacity)}));
    });
    return id;
}

// A registered record made from book entry `bookId`; answers its ID.
int storeRecord(Connection &db, int bookId, const QString &number, const QString &surname, int id = 0)
{
    // An ID of 0 means take the next one; any other value is inserted as given. Storing a record
    // does not mark its book entry, so tests that need a registered entry run a separate UPDATE of
    // IDREG and REGISTROVANY.
    if (id == 0)
        id = db.nextId("URAZREGISTROVANY");
    db.change([&] {
        db.execute(SqlFormat("INSERT INTO URAZREGISTROVANY (ID, IDBOOK, IDZAM, EVIDCISLO, PRIJMENI, JMENO, "
                             "DATUMZAPISU) VALUES (%d, %d, 7, '%s', '%s', 'Jan', '10.03.2024');",
                             {SqlValue::integer(id), SqlValue::integer(bookId), SqlValue::text(number),
                              SqlValue::text(surname)}));
    });
    return id;
}

int storeReport(Connection &db, int recordId, const QDate &written)
{
    const int id = db.nextId("URAZZMENY");
    db.change([&] {
        // JINEZMENY is bound as the named parameter :JineZmeny rather than formatted into the
        // text. HOSPITALIZACE is always 1, which the reports list shows as "Ano".
        db.execute(SqlFormat("INSERT INTO URAZZMENY (ID, IDREG, DATUMZAPISU, HOSPITALIZACE, JINEZMENY) "
                             "VALUES (%d, %d, '%s', 1, :JineZmeny);",
                             {SqlValue::integer(id), SqlValue::integer(recordId), SqlValue::date(written)}),
                   {{QStringLiteral("JineZmeny"), QStringLiteral("jiné")}});
    });
    return id;
}

// Reads the first column of the first row, or -1 when the select returns no rows.
int integerOf(Connection &db, const SqlFragment &sql)
{
    const ResultSet rows = db.select(sql);
    return rows.isEmpty() ? -1 : rows.integer(0, rows.columns.first());
}

// Maps a database column name to its view column by scanning the shown columns in model order; -1
// when the column is not shown.
int shownColumn(const ListPageModel &model, const QString &name)
{
    for (int i = 0; i < model.columnCount(); ++i)
        if (model.definition().shownColumns().at(i).column == name)
            return i;
    return -1;
}

// Accepts the record dialog that opens next, ticking "Po vložení vytisknout"
// when `print`; the dialog's defaults are what is saved.
void acceptNextDialog(bool print)
{
    // The zero timer fires once the event loop runs, which happens inside the dialog's modal loop
    // started by the following trigger(). That is why it must be queued before the action fires
    // and can find the dialog as the active modal widget. The box is matched by its text, so it is
    // also set when `print` is false.
    QTimer::singleShot(0, [print] {
        auto *dialog = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Po vložení vytisknout"))
                box->setChecked(print);
        dialog->accept();
    });
}

} // namespace

class InjuryPagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    std::unique_ptr<InjuryActions> m_actions;
    std::unique_ptr<RegisteredInjuriesPage> m_registered;
    std::unique_ptr<InjuryBookPage> m_book;
    // Every (document, ID) the pages ask to print, collected by the callback set in init instead
    // of printing.
    QList<std::pair<InjuryDocument, int>> m_printed;

    Connection &db() { return m_company->company(); }
    QAction *action(ActionId id) const { return (*m_actions)[id]; }

    // Both pages are given the same company data; rows stored before this call are what they read.
    void open()
    {
        m_registered->companyOpened(*m_company->data, TFirm());
        m_book->companyOpened(*m_company->data, TFirm());
    }

private slots:
    // Runs before every test, so no rows, action states or printed documents carry over between
    // tests.
    void init()
    {
        m_company = std::make_unique<OpenCompany>();
        m_actions = std::make_unique<InjuryActions>();
        m_registered = std::make_unique<RegisteredInjuriesPage>(m_actions->list);
        // The book page receives the registered page so a registration made from the book can
        // refresh and select the new record there.
        m_book = std::make_unique<InjuryBookPage>(m_actions->list, m_registered.get());
        // Both pages read as the page shown does.
        m_registered->pageShown();
        m_book->pageShown();
        m_printed.clear();
        // Captures this, so the pages must not outlive the test object; cleanup resets them first.
        const auto printer = [this](InjuryDocument document, int id) { m_printed.append({document, id}); };
        m_book->setPrinter(printer);
        m_registered->setPrinter(printer);
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init: pages go before the action list they were
        // built with and before the company they read.
        m_book.reset();
        m_registered.reset();
        m_actions.reset();
        m_company.reset();
    }

    // An empty company: every row action is off and does nothing when fired.
    void anEmptyCompanyDoesNothing()
    {
        open();
        // AddZaznam needs no current row, so it is the one action on in an empty company.
        QVERIFY(action(ActionId::AddZaznam)->isEnabled());
        for (ActionId id : {ActionId::EditZaznam, ActionId::PrintUrazE, ActionId::AddUraz, ActionId::DeleteUrazE,
                            ActionId::EditUraz, ActionId::PrintUrazR, ActionId::DeleteUrazR, ActionId::AddHlZmen,
                            ActionId::EditHlZmen, ActionId::DeleteHlZmen, ActionId::PrintHlZmen}) {
            QVERIFY2(!action(id)->isEnabled(), qPrintable(ActionName(id)));
            // The action is forced on to prove its handler checks for a current row itself. The
            // responder catches any message box, so nothing may be shown.
            action(id)->setEnabled(true);
            ScriptedResponder responder;
            action(id)->trigger();
            QVERIFY(responder.shown.isEmpty());
        }
        QVERIFY(m_printed.isEmpty());
        QVERIFY(m_book->pendingRecordsMessage().isEmpty());
        QCOMPARE(m_registered->splitter()->count(), 2);
    }

    // Register follows the current row: on for an unregistered entry, off for
    // a registered one, whichever way the row became current.
    void registerFollowsTheCurrentRow()
    {
        const int free = storeEntry(db(), {"1", "Adámek"});
        // Stored unregistered first because the record needs the book ID; the UPDATE below then
        // marks it registered.
        const int taken = storeEntry(db(), {"2", "Bílek", "Jan", QDate(2024, 3, 6), 5, 0});
        const int record = storeRecord(db(), taken, "R2", "Bílek");
        db().change([&] {
            db().execute(SqlFormat("UPDATE URAZEVIDOVANY SET IDREG=%d, REGISTROVANY=1 WHERE ID=%d;",
                                   {SqlValue::integer(record), SqlValue::integer(taken)}));
        });
        open();
        m_book->selectId(free);
        QVERIFY(action(ActionId::AddUraz)->isEnabled());
        m_book->selectId(taken);
        QVERIFY(!action(ActionId::AddUraz)->isEnabled());
        // Sorting keeps the current record and its state.
        m_book->sortByHeading(shownColumn(*m_book->model(), "PRIJMENI"));
        m_book->sortByHeading(shownColumn(*m_book->model(), "PRIJMENI"));
        QCOMPARE(m_book->currentId(), taken);
        QVERIFY(!action(ActionId::AddUraz)->isEnabled());
        QTest::keyClick(m_book->grid(), Qt::Key_Down);
        QCOMPARE(m_book->currentId(), free);
        QVERIFY(action(ActionId::AddUraz)->isEnabled());
    }

    // The list says unregistered, the database no longer: the action reads
    // the entry again and only says so.
    void anEntryIsRegisteredOnlyOnce()
    {
        const int entry = storeEntry(db(), {"7/2024", "Novák"});
        open();
        m_book->selectId(entry);
        QVERIFY(action(ActionId::AddUraz)->isEnabled());
        // The database changes after open(), so the list row still reads unregistered and AddUraz
        // stays enabled; the action must read the entry again itself.
        const int record = storeRecord(db(), entry, "R7", "Novák");
        db().change([&] {
            db().execute(SqlFormat("UPDATE URAZEVIDOVANY SET IDREG=%d, REGISTROVANY=1 WHERE ID=%d;",
                                   {SqlValue::integer(record), SqlValue::integer(entry)}));
        });
        ScriptedResponder responder;
        action(ActionId::AddUraz)->trigger();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().text, QString("Záznam o úrazu 7/2024 Novák Jan je již registrovaný."));
        // Still only the one record stored above; the action made no second one.
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), 1);
        QVERIFY(!action(ActionId::AddUraz)->isEnabled());
    }

    // Registering through the dialog: the record is made, the entry marked,
    // the action off, and with the print tick the new record is printed.
    void registeringPrintsTheNewRecord()
    {
        const int other = storeEntry(db(), {"1", "Adámek"});
        // A first record gives the registered list a current row other than the new one. The test
        // can then see that row move to the new record, with 2 rows in the model.
        storeRecord(db(), other, "R1", "Adámek");
        const int entry = storeEntry(db(), {"2", "Novák", "Jan", QDate(2024, 3, 6), 4});
        open();
        m_registered->selectId(integerOf(db(), "SELECT MIN(ID) FROM URAZREGISTROVANY"));
        m_book->selectId(entry);
        acceptNextDialog(true);
        action(ActionId::AddUraz)->trigger();
        // The new record's ID is only known through the entry's IDREG, which registering sets.
        const int record = integerOf(db(), SqlFormat("SELECT IDREG FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(entry)}));
        QVERIFY(record > 0);
        QCOMPARE(integerOf(db(), SqlFormat("SELECT IDBOOK FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(record)})),
                 entry);
        QCOMPARE(m_printed, (QList<std::pair<InjuryDocument, int>>{{InjuryDocument::RegisteredRecord, record}}));
        QCOMPARE(m_book->currentId(), entry);
        QVERIFY(!action(ActionId::AddUraz)->isEnabled());
        QCOMPARE(m_registered->currentId(), record);
        QCOMPARE(m_registered->model()->rowCount(), 2);
    }

    void deletingAnUnregisteredEntry_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("left");
        // Answering Yes deletes one of the three entries, leaving 2; No leaves all 3.
        QTest::newRow("yes") << MessageAnswer::Yes << 2;
        QTest::newRow("no") << MessageAnswer::No << 3;
    }
    // After a sort the entry shown is the one deleted.
    void deletingAnUnregisteredEntry()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, left);
        storeEntry(db(), {"1", "Adámek"});
        const int zeman = storeEntry(db(), {"2", "Zeman", "Petr"});
        storeEntry(db(), {"3", "Málek"});
        open();
        m_book->sortByHeading(shownColumn(*m_book->model(), "PRIJMENI"));
        m_book->sortByHeading(shownColumn(*m_book->model(), "PRIJMENI"));
        // After the descending sort row 0 is Zeman, although Zeman was stored second.
        m_book->grid()->setCurrentIndex(m_book->model()->index(0, 0));
        QCOMPARE(m_book->currentId(), zeman);
        ScriptedResponder responder;
        responder.answer(answer);
        action(ActionId::DeleteUrazE)->trigger();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Confirmation);
        QCOMPARE(responder.shown.first().text, QString("Opravdu smazat záznam o úrazu? 2 Zeman Petr"));
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), left);
        QCOMPARE(m_book->model()->rowCount(), left);
        if (answer == MessageAnswer::Yes)
            QCOMPARE(m_book->model()->viewRowOf(zeman), -1);
    }

    // Deleting a registered entry asks twice and leaves the entry in place,
    // unregistered; the record's reports of changes stay.
    void deletingARegisteredEntryTakesTheRegistrationBack()
    {
        const int entry = storeEntry(db(), {"5", "Novák"});
        const int record = storeRecord(db(), entry, "R5", "Novák");
        storeReport(db(), record, QDate(2024, 4, 1));
        db().change([&] {
            db().execute(SqlFormat("UPDATE URAZEVIDOVANY SET IDREG=%d, REGISTROVANY=1 WHERE ID=%d;",
                                   {SqlValue::integer(record), SqlValue::integer(entry)}));
        });
        open();
        m_book->selectId(entry);
        ScriptedResponder responder;
        // Answers are consumed in order: the first for the warning, the second for the
        // confirmation of deleting the registration.
        responder.answer(MessageAnswer::Yes);
        responder.answer(MessageAnswer::Yes);
        action(ActionId::DeleteUrazE)->trigger();
        QCOMPARE(responder.shown.size(), 2);
        QCOMPARE(responder.shown.at(0).caption, QString("Upozornění"));
        QCOMPARE(responder.shown.at(0).text, QString("Záznam je již registrovaný,\nChcete odstranit registraci?"));
        QCOMPARE(responder.shown.at(1).caption, QString("Potvrzení"));
        QCOMPARE(responder.shown.at(1).text, QString("Opravdu smazat registraci úrazu ? R5 Novák Jan"));
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 1);
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), 0);
        // The report stored for the record survives the record's deletion.
        QCOMPARE(CountRows(db(), "URAZZMENY"), 1);
        const std::optional<BookRegistration> now = ReadBookRegistration(db(), entry);
        QVERIFY(now && !now->registered && now->recordId == 0);
        // The book was read again: the entry can be registered once more.
        QCOMPARE(m_book->currentId(), entry);
        QVERIFY(action(ActionId::AddUraz)->isEnabled());
    }

    // An entry whose record is missing: the user is told and may set it free.
    void anEntryWhoseRecordIsMissing()
    {
        // recordId 999 sets IDREG and the registered flag but no record with that ID is stored.
        const int entry = storeEntry(db(), {"6", "Dvořák", "Jan", QDate(2024, 3, 5), 5, 999});
        open();
        m_book->selectId(entry);
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);
        responder.answer(MessageAnswer::Yes);
        action(ActionId::DeleteUrazE)->trigger();
        QCOMPARE(responder.shown.size(), 2);
        QVERIFY(responder.shown.at(1).text.startsWith("Registrovaný záznam o úrazu 6 Dvořák Jan v databázi není."));
        QVERIFY(!ReadBookRegistration(db(), entry)->registered);
        // Now it is an ordinary entry and can be deleted.
        responder.answer(MessageAnswer::Yes);
        action(ActionId::DeleteUrazE)->trigger();
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 0);
    }

    // Taking a registration back resets only the entry that points to it.
    void unregisteringResetsOnlyItsOwnEntry()
    {
        const int entry = storeEntry(db(), {"8", "Černý"});
        // Two records both name the same book entry, but the entry's IDREG points only at `own`.
        const int stray = storeRecord(db(), entry, "R-stray", "Černý");
        const int own = storeRecord(db(), entry, "R-own", "Černý");
        db().change([&] {
            db().execute(SqlFormat("UPDATE URAZEVIDOVANY SET IDREG=%d, REGISTROVANY=1 WHERE ID=%d;",
                                   {SqlValue::integer(own), SqlValue::integer(entry)}));
        });
        // Deleting the record the entry does not point to must leave the entry's recordId at
        // `own`.
        DeleteRegistration(db(), stray);
        QCOMPARE(ReadBookRegistration(db(), entry)->recordId, own);
        DeleteRegistration(db(), own);
        QCOMPARE(ReadBookRegistration(db(), entry)->recordId, 0);
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), 0);
        // Resetting an entry already set free is expected to raise no error.
        QVERIFY(!ErrorOf([&] { ResetMissingRegistration(db(), entry); }).size());
    }

    // A record whose book entry is gone can still be unregistered: only the
    // record goes, and nothing else is touched.
    void aRecordWhoseEntryIsMissing()
    {
        const int kept = storeEntry(db(), {"1", "Adámek"});
        // Book ID 999 has no entry, so only the record exists to be deleted.
        const int orphan = storeRecord(db(), 999, "R9", "Bílek");
        open();
        m_registered->selectId(orphan);
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);
        action(ActionId::DeleteUrazR)->trigger();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), 0);
        QCOMPARE(m_registered->model()->rowCount(), 0);
        QVERIFY(!action(ActionId::DeleteUrazR)->isEnabled());
        // The unrelated entry must stay unregistered after the orphan record is deleted.
        QVERIFY(ReadBookRegistration(db(), kept) && !ReadBookRegistration(db(), kept)->registered);
    }

    // The reports list follows the registered list's current row; the four
    // report actions follow whether their lists have rows.
    void reportsFollowTheRegisteredList()
    {
        // Book IDs 1 and 2 have no entries; the reports list needs only the records.
        const int first = storeRecord(db(), 1, "R1", "Adámek");
        const int second = storeRecord(db(), 2, "R2", "Bílek");
        // The later report is stored first, so an order by ID would differ from the order by date
        // checked below.
        const int later = storeReport(db(), first, QDate(2024, 5, 2));
        const int earlier = storeReport(db(), first, QDate(2024, 4, 1));
        open();
        m_registered->selectId(first);
        ChangeReportsList *reports = m_registered->reports();
        QCOMPARE(reports->model()->rowCount(), 2);
        QCOMPARE(reports->model()->idAt(0), earlier);  // by date of writing
        QCOMPARE(reports->model()->idAt(1), later);
        QCOMPARE(reports->model()->cellText(0, "HOSPITALIZACE"), QString("Ano"));
        QCOMPARE(reports->model()->cellText(0, "PNOD"), QString());
        QVERIFY(action(ActionId::AddHlZmen)->isEnabled());
        QVERIFY(action(ActionId::EditHlZmen)->isEnabled());

        m_registered->selectId(second);
        QCOMPARE(reports->model()->rowCount(), 0);
        // Adding stays on with an empty reports list; the three row actions need a current report.
        QVERIFY(action(ActionId::AddHlZmen)->isEnabled());
        for (ActionId id : {ActionId::EditHlZmen, ActionId::DeleteHlZmen, ActionId::PrintHlZmen})
            QVERIFY(!action(id)->isEnabled());

        m_registered->selectId(first);
        reports->selectId(later);
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);
        action(ActionId::DeleteHlZmen)->trigger();
        // The date in the message has no leading zeros: 2.5.2024.
        QCOMPARE(responder.shown.first().text, QString("Opravdu smazat hlášení změn ze dne 2.5.2024 ?"));
        QCOMPARE(CountRows(db(), "URAZZMENY"), 1);
        // With `later` deleted, the only remaining report becomes current and is the one printed
        // next.
        QCOMPARE(reports->currentId(), earlier);
        action(ActionId::PrintHlZmen)->trigger();
        QCOMPARE(m_printed.last(), std::make_pair(InjuryDocument::ChangeReport, earlier));
    }

    // An injury from 2026 offers its report at once (when fatal or serious),
    // the portal content and the sendings; its record has no reports of
    // changes: the panel beneath tells what changed since it was sent.
    void injuriesOf2026HaveTheirOwnActions()
    {
        const int fatal = storeEntry(db(), {"1", "Adámek", "Jan", QDate(2026, 4, 2), 1});
        const int minor = storeEntry(db(), {"2", "Bílek", "Jan", QDate(2026, 4, 2), 5});
        const int old = storeEntry(db(), {"3", "Cibulka", "Jan", QDate(2025, 4, 2), 1});
        const int newRecord = storeRecord(db(), fatal, "R1", "Adámek");
        const int oldRecord = storeRecord(db(), old, "R2", "Cibulka");
        // storeRecord sets no DATUMURAZ, so the injury dates the registered page judges by are
        // written here.
        db().change([&] {
            db().execute(SqlFormat("UPDATE URAZREGISTROVANY SET DATUMURAZ='%s' WHERE ID=%d;",
                                   {SqlValue::date(QDate(2026, 4, 2)), SqlValue::integer(newRecord)}));
            db().execute(SqlFormat("UPDATE URAZREGISTROVANY SET DATUMURAZ='%s' WHERE ID=%d;",
                                   {SqlValue::date(QDate(2025, 4, 2)), SqlValue::integer(oldRecord)}));
        });
        open();
        // Each tuple is (entry, ReportAtOnce on, ReportSending on): the fatal 2026 entry has both,
        // the kind 5 entry of 2026 sending only, the 2025 entry neither.
        const QList<std::tuple<int, bool, bool>> book{{fatal, true, true}, {minor, false, true}, {old, false, false}};
        for (const auto &[id, atOnce, sending] : book) {
            QVERIFY(m_book->selectId(id));
            QCOMPARE(action(ActionId::ReportAtOnce)->isEnabled(), atOnce);
            QCOMPARE(action(ActionId::ReportSending)->isEnabled(), sending);
        }

        // "K odeslání" is sized to its texts after the first rows; the
        // others keep the page's width, and a width set by hand stays.
        QTableView *grid = m_registered->grid();
        const ListPageModel *model = m_registered->model();
        int toBeSent = -1;
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == "K odeslání")
                toBeSent = column;
        // Above 0 means the column exists and is not the first one, whose width is checked
        // separately.
        QVERIFY(toBeSent > 0);
        const QString text = model->index(model->viewRowOf(newRecord), toBeSent).data().toString();
        QVERIFY(!text.isEmpty());
        // The column must be at least as wide as the new record's text in the grid's font; the
        // actual width is printed on failure.
        QVERIFY2(grid->columnWidth(toBeSent) >= grid->fontMetrics().horizontalAdvance(text),
                 qPrintable(QString::number(grid->columnWidth(toBeSent))));
        QCOMPARE(grid->columnWidth(0), 40);
        // A width set by hand must survive refresh() rather than being resized again.
        grid->setColumnWidth(toBeSent, 55);
        m_registered->refresh();
        QCOMPARE(grid->columnWidth(toBeSent), 55);

        auto *update = m_registered->findChild<QLabel *>("AktualizaceLabel");
        // A record of 2025 keeps the reports of changes and hides the update panel; one of 2026
        // shows the opposite.
        QVERIFY(m_registered->selectId(oldRecord));
        QVERIFY(action(ActionId::AddHlZmen)->isEnabled());
        QVERIFY(!action(ActionId::PortalRecord)->isEnabled());
        QVERIFY(update->isHidden() && !m_registered->reports()->isHidden());

        QVERIFY(m_registered->selectId(newRecord));
        QVERIFY(!action(ActionId::AddHlZmen)->isEnabled());
        for (ActionId id : {ActionId::PortalRecord, ActionId::RecordSending, ActionId::RecordUpdate})
            QVERIFY(action(id)->isEnabled());
        QVERIFY(!update->isHidden() && m_registered->reports()->isHidden());
        QVERIFY2(update->text().contains("dosud nebyl odeslán"), qPrintable(update->text()));

        // Sent to the portal, then the place of injury edited: the change is named.
        SendingSheet sheet(db(), m_company->common(), TFirm(), SendingSubject::Record, newRecord);
        sheet.markSent(RecordToInspectorate, QDate(2026, 4, 10), "SUIP-1");
        // No WHERE clause, so every record's MISTOOBEC changes, including the one just marked sent
        // on 10.4.2026.
        db().change([&] { db().execute("UPDATE URAZREGISTROVANY SET MISTOOBEC='Kolín';"); });
        m_registered->refreshShowingErrors(newRecord);
        QVERIFY2(update->text().contains("Změněno od odeslání (10.4.2026):") && update->text().contains("→ Kolín"),
                 qPrintable(update->text()));
    }

    // Entries that need an injury record and have none show their deadline;
    // the page says how many wait and the nearest deadline, and what is still to be sent.
    void entriesWaitingForARecordShowTheirDeadline()
    {
        const int fatal = storeEntry(db(), {"1", "Adámek", "Jan", QDate(2026, 4, 2), 1});
        // PRACNS 4 here and 3 for the minor entry below: of the two, only this one gets a
        // deadline.
        const int longLeave = storeEntry(db(), {"2", "Bílek", "Jan", QDate(2026, 12, 23), 5, 0, 147483647, 4});
        const int minor = storeEntry(db(), {"3", "Cibulka", "Jan", QDate(2026, 4, 2), 5, 0, 147483647, 3});
        QSignalSpy pending(m_book.get(), &InjuryBookPage::pendingRecordsChanged);
        open();
        const ListPageModel &model = *m_book->model();
        // The fatal injury of 2.4.2026 shows 27.4.2026, the entry of 23.12.2026 shows 18.1.2027,
        // and the minor entry shows none.
        QCOMPARE(const_cast<ListPageModel &>(model).cellText(model.viewRowOf(fatal), "LHUTAZAZNAMU"), QString("27.4.2026"));
        QCOMPARE(const_cast<ListPageModel &>(model).cellText(model.viewRowOf(longLeave), "LHUTAZAZNAMU"), QString("18.1.2027"));
        QCOMPARE(const_cast<ListPageModel &>(model).cellText(model.viewRowOf(minor), "LHUTAZAZNAMU"), QString());
        // Counted beside the window: the sentence arrives once.
        QTRY_COMPARE(pending.size(), 1);
        // The fatal injury's reports at once (labour inspection, police, health
        // insurer) are counted beside the records.
        QCOMPARE(m_book->pendingRecordsMessage(),
                 PendingRecordsMessage(2, QDate(2026, 4, 27), QDate::currentDate())
                     + QString("  Ohlášení a záznamy k odeslání: 3 (1 po lhůtě)."));
        // Sorted by the deadline: entries without one first.
        m_book->sortByHeading(shownColumn(model, "LHUTAZAZNAMU"));
        // Ascending by deadline: the entry without one first, the 2027 deadline last.
        QCOMPARE(model.idAt(0), minor);
        QCOMPARE(model.idAt(2), longLeave);
        m_book->companyClosed();
        QVERIFY(m_book->pendingRecordsMessage().isEmpty());

        // A company closed while its entries are being counted shows no count.
        open();
        // Closing straight after open() lands while the count may still be running. The wait lets
        // any late result arrive, and it must not set the message.
        m_book->companyClosed();
        QTest::qWait(300);
        QVERIFY(m_book->pendingRecordsMessage().isEmpty());
        QVERIFY(!m_book->countingPendingRecords());
    }

    // "Náhled zaměstnance" on the book page asks for the current row's
    // employee, and only while the page is shown.
    void showingTheEmployeeOfTheRow()
    {
        const int withEmployee = storeEntry(db(), {"1", "Adámek", "Jan", QDate(2024, 3, 5), 5, 0, 42});
        const int without = storeEntry(db(), {"2", "Bílek"});
        open();
        // The router enables and routes PrintActualMan only for the page it shows.
        SharedActions router(m_actions->list, {ActionId::PrintActualMan});
        router.addPage(m_book.get());
        QSignalSpy requested(m_book.get(), &InjuryBookPage::employeeCardRequested);
        m_book->selectId(withEmployee);
        action(ActionId::PrintActualMan)->trigger();
        // The book page is added but not shown, so triggering emits nothing.
        QCOMPARE(requested.size(), 0);  // not shown
        router.setShownPage(m_book.get());
        QVERIFY(action(ActionId::PrintActualMan)->isEnabled());
        action(ActionId::PrintActualMan)->trigger();
        QCOMPARE(requested.size(), 1);
        // The signal carries the employee ID 42 stored in the entry.
        QCOMPARE(requested.first().first().toInt(), 42);
        m_book->selectId(without);
        // The entry stored with the default employee value leaves the action disabled.
        QVERIFY(!action(ActionId::PrintActualMan)->isEnabled());
    }
};

// The class is declared in this .cpp, so its moc output is included below.
TRELVO_TEST(InjuryPagesTest)
#include "InjuryPagesTest.moc"
