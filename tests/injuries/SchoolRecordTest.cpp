#include "ui_SchoolRecordForm.h"

#include "Error.h"
#include "Firm.h"
#include "InjuryPages.h"
#include "MessageBoxes.h"
#include "SchoolRecord.h"
#include "SchoolRecordForm.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace {

// A record whose texts need the literal rule: quotes, a backslash, a text
// that looks like a parameter and a memo with a line break.
RecordValues trickyRecord()
{
    RecordValues v = NewSchoolRecord(QDateTime(QDate(2026, 4, 2), QTime(8, 5, 41)));
    v.setInteger("ID", 5);
    v.setText("EVIDCISLO", "7/2026");
    v.setText("VYKONAVA", "Škola O'Brien");
    v.setText("ZADRULICE", "C:\\data");
    v.setText("JMENO", "Jan");
    v.setText("PRIJMENI", "Novák");
    v.setText("TRIDA", ":Poznamka");
    v.setText("ZJMENO", "Eva");
    v.setText("ZPRIJMENI", "Nováková \"Eva\"");
    v.setText("POPISDEJE", "první\nřádek");
    v.setText("JINAOSOBA", "pes 'Alík'");
    v.setFlag("ZADOST", true);
    v.setFlag("SMRTELNY", true);
    v.setDate("NAROZEN", QDate(2015, 6, 5));
    v.setOptionalDate("DATUMUMRT", QDate(2026, 4, 3));
    v.setDate("DATUMZAPIS", QDate(2026, 4, 7));
    return v;
}

int storeRecord(Connection &db, const QString &number, const QString &surname, const QString &firstName = "Jan")
{
    RecordValues v = NewSchoolRecord();
    v.setText("EVIDCISLO", number);
    v.setText("PRIJMENI", surname);
    v.setText("JMENO", firstName);
    return SaveSchoolRecord(db, v, std::nullopt);
}

// Every column of the stored row as the database gives it.
QVariantList rawRow(Connection &db, int id)
{
    const ResultSet rows = db.select(SqlFormat("SELECT * FROM URAZZAKA WHERE ID=%d;", {SqlValue::integer(id)}));
    return rows.isEmpty() ? QVariantList() : rows.rows.first();
}

TFirm schoolFirm()
{
    TFirm firm;
    firm.name = "ZŠ Jihlava, p. o.";
    firm.address.street = "Hlavní";
    firm.address.houseNumber = "12";
    firm.address.postcode = "586 01";
    firm.address.town = "Jihlava";
    firm.ico = "12345678";
    firm.dic = "CZ12345678";
    firm.schoolInjuries = true;
    return firm;
}

// Runs `step` on the modal school record window once it is open.
void onModalForm(const std::function<void(TSKForm &)> &step)
{
    QTimer::singleShot(0, [step] {
        auto *form = qobject_cast<TSKForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        step(*form);
    });
}

} // namespace

class SchoolRecordTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;

    Connection &db() { return m_company->company(); }

private slots:
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    void statementsWriteEveryColumnByTheLiteralRule()
    {
        const RecordValues v = trickyRecord();
        const RecordStatement insert = InsertRecordSql(SchoolRecordTable(), v);
        QCOMPARE(insert.sql,
                 QString("INSERT INTO URAZZAKA (ID, IDZAM, EVIDCISLO, VYKONAVA, ZADRULICE, ZADROBEC, ZADRPSC, "
                         "ICO, DIC, SKOLA, POJISTK, POJISTN, ZADOST, JMENO, PRIJMENI, NAROZEN, "
                         "ADRPULICE, ADRPOBEC, ADRPPSC, TRIDA, ZJMENO, ZPRIJMENI, ADRZULICE, ADRZOBEC, ADRZPSC, "
                         "VYROZUM, DATUMURAZ, CASURAZ, MISTOURAZU, CASTTELA, ZDRZARIZ, SMRTELNY, DATUMUMRT, "
                         "POPISDEJE, CINNOST, PRICINA, PREVENTIV, DOZOR, JINAOSOBA, DATUMZAPIS, SVEDEK, ZAMJMENO, "
                         "DALSI) VALUES (5, 0, '7/2026', 'Škola O''Brien', 'C:\\\\data', '', '', '', '', '', '', '', "
                         "1, 'Jan', 'Novák', '05.06.2015', '', '', '', ':Poznamka', 'Eva', 'Nováková \\\"Eva\\\"', "
                         "'', '', '', '', '02.04.2026', '08:05', '', '', '', 1, '03.04.2026', :PopisDeje, '', '', "
                         "'', '', :DruhaOsoba, '07.04.2026', '', '', :Dalsi);"));
        QCOMPARE(insert.memos.size(), 3);
        QCOMPARE(insert.memos.at(0).name, QString("PopisDeje"));
        QCOMPARE(insert.memos.at(0).text, QString("první\nřádek"));
        QCOMPARE(insert.memos.at(1).name, QString("DruhaOsoba"));
        QCOMPARE(insert.memos.at(1).text, QString("pes 'Alík'"));
        QCOMPARE(insert.memos.at(2).name, QString("Dalsi"));

        const RecordStatement update = UpdateRecordSql(SchoolRecordTable(), v, 5);
        QVERIFY(update.sql.startsWith("UPDATE URAZZAKA SET ID=5, IDZAM=0, EVIDCISLO='7/2026', "
                                      "VYKONAVA='Škola O''Brien', ZADRULICE='C:\\\\data', "));
        QVERIFY(update.sql.contains(", TRIDA=':Poznamka', ZJMENO='Eva', ZPRIJMENI='Nováková \\\"Eva\\\"', "));
        QVERIFY(update.sql.contains(", SMRTELNY=1, DATUMUMRT='03.04.2026', POPISDEJE=:PopisDeje, "));
        QVERIFY(update.sql.endsWith(", SVEDEK='', ZAMJMENO='', DALSI=:Dalsi WHERE ID=5;"));
        QCOMPARE(update.memos.size(), 3);
    }

    void aSavedRecordReadsBackAsTyped()
    {
        const int id = SaveSchoolRecord(db(), trickyRecord(), std::nullopt);
        QVERIFY(id > 0);
        RecordValues expected = trickyRecord();
        expected.setInteger("ID", id);  // drawn from the generator, not the one passed
        QCOMPARE(*ReadSchoolRecord(db(), id), expected);
        QCOMPARE(db().select("SELECT IDZAM, TRIDA FROM URAZZAKA;").text(0, "TRIDA"), QString(":Poznamka"));

        // Saved again under its ID, it stays one row.
        RecordValues changed = expected;
        changed.setText("PRIJMENI", "Dvořák");
        QCOMPARE(SaveSchoolRecord(db(), changed, id), id);
        QCOMPARE(CountRows(db(), "URAZZAKA"), 1);
        QCOMPARE(ReadSchoolRecord(db(), id)->text("PRIJMENI"), QString("Dvořák"));
    }

    void theWindowSavesAnUnchangedRecordUnchanged()
    {
        RecordValues stored = trickyRecord();
        stored.setText("ZAMJMENO", "bez pole");
        stored.setText("DALSI", "C:\\new\r\n\"x\"");
        const int id = SaveSchoolRecord(db(), stored, std::nullopt);
        const QVariantList before = rawRow(db(), id);

        TSKForm form(db(), TFirm(), id);
        QCOMPARE(form.ui()->ZJmenoEdit->text(), QString("Eva"));
        QCOMPARE(form.ui()->ZPrijmeniEdit->text(), QString("Nováková \"Eva\""));
        QCOMPARE(form.ui()->ZadrUliceEdit->text(), QString("C:\\data"));
        QVERIFY(form.ui()->PrintCheck->isChecked());
        QVERIFY(!form.ui()->DatumUmrtEdit->isHidden());
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.savedRecord().id, id);
        QVERIFY(form.savedRecord().print);
        QCOMPARE(rawRow(db(), id), before);
    }

    void theDateOfDeathFollowsTheFatalBox_data()
    {
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<QDate>("stored");
        QTest::newRow("not fatal: no date") << false << NoDate();
        QTest::newRow("fatal: the date typed") << true << QDate(2026, 4, 3);
    }
    void theDateOfDeathFollowsTheFatalBox()
    {
        QFETCH(bool, fatal);
        QFETCH(QDate, stored);
        TSKForm form(db(), TFirm(), std::nullopt);
        Ui::TSKForm &ui = *form.ui();
        QVERIFY(ui.DatumUmrtEdit->isHidden());
        ui.SmrtelnyCheck->setChecked(true);
        QVERIFY(!ui.DatumUmrtEdit->isHidden());
        QVERIFY(!ui.DatumUmrtLabel->isHidden());
        ui.DatumUmrtEdit->setDate(QDate(2026, 4, 3));
        ui.SmrtelnyCheck->setChecked(fatal);
        QCOMPARE(ui.DatumUmrtEdit->isHidden(), !fatal);
        form.accept();
        const ResultSet row = db().select("SELECT SMRTELNY, DATUMUMRT FROM URAZZAKA;");
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.integer(0, "SMRTELNY"), fatal ? 1 : 0);
        QCOMPARE(row.date(0, "DATUMUMRT"), stored);

        // Loaded again, a date of death shows only for a fatal injury.
        TSKForm again(db(), TFirm(), form.savedRecord().id);
        QCOMPARE(again.ui()->SmrtelnyCheck->isChecked(), fatal);
        QCOMPARE(again.ui()->DatumUmrtEdit->date(), fatal ? stored : QDate::currentDate());
    }

    void aNewRecordStartsEmptyWithTodayAndNow()
    {
        const RecordValues fresh = NewSchoolRecord(QDateTime(QDate(2026, 12, 23), QTime(14, 7, 59)));
        QCOMPARE(fresh.date("DATUMURAZ"), QDate(2026, 12, 23));
        QCOMPARE(fresh.date("DATUMZAPIS"), QDate(2026, 12, 23));
        QCOMPARE(fresh.time("CASURAZ"), QTime(14, 7));
        QVERIFY(!fresh.optionalDate("DATUMUMRT"));
        QVERIFY(!fresh.flag("SMRTELNY"));

        const QDateTime before = QDateTime::currentDateTime();
        TSKForm form(db(), schoolFirm(), std::nullopt);
        const QDateTime after = QDateTime::currentDateTime();
        const Ui::TSKForm &ui = *form.ui();
        QVERIFY(ui.DatumUrazEdit->date() == before.date() || ui.DatumUrazEdit->date() == after.date());
        QCOMPARE(ui.DatumZapisEdit->date(), ui.DatumUrazEdit->date());
        const QTime shown = ui.CasUrazEdit->time();
        QVERIFY(shown.hour() * 60 + shown.minute() >= before.time().hour() * 60 + before.time().minute()
                || before.date() != after.date());
        QVERIFY(shown.hour() * 60 + shown.minute() <= after.time().hour() * 60 + after.time().minute()
                || before.date() != after.date());
        QVERIFY(!ui.PrintCheck->isChecked());
        QVERIFY(!ui.ZadostCheck->isChecked());
        QVERIFY(!ui.SmrtelnyCheck->isChecked());
        QVERIFY(ui.EvidCisloEdit->text().isEmpty());
        QVERIFY(ui.PopisDejeMemo->toPlainText().isEmpty());
        QVERIFY(ShowsLengthLimit(ui.PrijmeniEdit, db().columnSize("URAZZAKA", "PRIJMENI")));
    }

    void theOperatorPickCopiesTheCompany_data()
    {
        QTest::addColumn<QString>("houseNumber");
        QTest::addColumn<QString>("streetLine");
        QTest::newRow("street and number") << "12" << "Hlavní 12";
        QTest::newRow("no number") << "" << "Hlavní";
    }
    void theOperatorPickCopiesTheCompany()
    {
        QFETCH(QString, houseNumber);
        QFETCH(QString, streetLine);
        TFirm firm = schoolFirm();
        firm.address.houseNumber = houseNumber;
        TSKForm form(db(), firm, std::nullopt);
        form.ui()->VykonavaButton->click();
        const Ui::TSKForm &ui = *form.ui();
        QCOMPARE(ui.VykonavaEdit->text(), firm.name);
        QCOMPARE(ui.ZadrUliceEdit->text(), streetLine);
        QCOMPARE(ui.ZadrPscEdit->text(), QString("586 01"));
        QCOMPARE(ui.ZadrObecEdit->text(), QString("Jihlava"));
        QCOMPARE(ui.IcoEdit->text(), QString("12345678"));
        QCOMPARE(ui.DicEdit->text(), QString("CZ12345678"));
    }

    void aRefusedSaveKeepsTheWindowOpenWithWhatWasTyped()
    {
        // The generator is behind a stored row, so the first insert collides.
        db().change([&] {
            db().execute("INSERT INTO URAZZAKA (ID, IDZAM) VALUES (1, 0);");
        });
        ScriptedResponder responder;
        TSKForm form(db(), TFirm(), std::nullopt);
        Ui::TSKForm &ui = *form.ui();
        ui.PrijmeniEdit->setText("Novák");
        ui.TridaEdit->setText("5.B");
        ui.DalsiMemo->setPlainText("řádek\ndruhý");
        ui.SmrtelnyCheck->setChecked(true);
        ui.PrintCheck->setChecked(true);
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QCOMPARE(ui.PrijmeniEdit->text(), QString("Novák"));
        QCOMPARE(ui.TridaEdit->text(), QString("5.B"));
        QCOMPARE(ui.DalsiMemo->toPlainText(), QString("řádek\ndruhý"));
        QVERIFY(ui.SmrtelnyCheck->isChecked());
        QVERIFY(ui.PrintCheck->isChecked());
        QCOMPARE(CountRows(db(), "URAZZAKA"), 1);

        // OK again inserts a new row with what was typed.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.savedRecord().id, 2);
        QCOMPARE(ReadSchoolRecord(db(), 2)->text("TRIDA"), QString("5.B"));
        QCOMPARE(CountRows(db(), "URAZZAKA"), 2);
    }

    void aDeletedRecordDoesNotOpen()
    {
        const int id = storeRecord(db(), "1", "Novák");
        DeleteSchoolRecord(db(), id);
        QVERIFY(!ErrorOf([&] { TSKForm form(db(), TFirm(), id); }).isEmpty());
        ScriptedResponder responder;
        QVERIFY(!TSKForm::EditRecord(nullptr, db(), TFirm(), "Upravit školní záznam o úrazu", id));
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
    }
};
TRELVO_TEST(SchoolRecordTest)

namespace {

// The window's actions that the school page uses.
struct SchoolActions
{
    QObject owner;
    ActionList list;
    SchoolActions()
    {
        for (ActionId id : {ActionId::AddSkUraz, ActionId::EditSkUraz, ActionId::PrintSKUraz,
                            ActionId::SKUrazPrintEmpty, ActionId::DeleteUrazSK}) {
            auto *action = new QAction(ActionName(id), &owner);
            action->setEnabled(false);
            list.add(id, action);
        }
    }
    QAction *operator[](ActionId id) const { return list[id]; }
};

int column(const ListPageModel &model, const QString &name)
{
    for (int i = 0; i < model.columnCount(); ++i)
        if (model.definition().shownColumns().at(i).column == name)
            return i;
    return -1;
}

} // namespace

class SchoolPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    std::unique_ptr<SchoolActions> m_actions;
    std::unique_ptr<SchoolInjuriesPage> m_page;
    QList<int> m_printed;

    Connection &db() { return m_company->company(); }

private slots:
    void init()
    {
        m_company = std::make_unique<OpenCompany>();
        m_actions = std::make_unique<SchoolActions>();
        m_page = std::make_unique<SchoolInjuriesPage>(m_actions->list);
        m_page->pageShown();
        m_printed.clear();
        m_page->setPrinter([this](InjuryDocument, int id) { m_printed << id; });
    }
    void cleanup()
    {
        m_page.reset();
        m_actions.reset();
        m_company.reset();
    }

    void theRowActionsNeedARow()
    {
        QVERIFY(!(*m_actions)[ActionId::AddSkUraz]->isEnabled());
        m_page->companyOpened(*m_company->data, schoolFirm());
        QVERIFY((*m_actions)[ActionId::AddSkUraz]->isEnabled());
        for (ActionId id : {ActionId::EditSkUraz, ActionId::PrintSKUraz, ActionId::DeleteUrazSK}) {
            QVERIFY(!(*m_actions)[id]->isEnabled());
            (*m_actions)[id]->setEnabled(true);
            (*m_actions)[id]->trigger();  // an empty list: nothing happens
        }
        QVERIFY(m_printed.isEmpty());
        storeRecord(db(), "1", "Novák");
        m_page->refresh();
        QVERIFY((*m_actions)[ActionId::DeleteUrazSK]->isEnabled());
        m_page->companyClosed();
        QVERIFY(!(*m_actions)[ActionId::AddSkUraz]->isEnabled());
        QVERIFY(!(*m_actions)[ActionId::DeleteUrazSK]->isEnabled());
    }

    void deleteOnASortedListRemovesTheRowShown_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << MessageAnswer::Yes << 2;
        QTest::newRow("no") << MessageAnswer::No << 3;
    }
    void deleteOnASortedListRemovesTheRowShown()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, left);
        storeRecord(db(), "1/2026", "Adámek");
        const int zeman = storeRecord(db(), "2/2026", "Zeman", "Petr");
        const int malek = storeRecord(db(), "3/2026", "Málek");
        m_page->companyOpened(*m_company->data, schoolFirm());
        m_page->sortByHeading(column(*m_page->model(), "PRIJMENI"));
        m_page->sortByHeading(column(*m_page->model(), "PRIJMENI"));  // descending: Zeman first
        m_page->grid()->setCurrentIndex(m_page->model()->index(0, 0));
        QCOMPARE(m_page->currentId(), zeman);

        ScriptedResponder responder;
        responder.answer(answer);
        (*m_actions)[ActionId::DeleteUrazSK]->trigger();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Confirmation);
        QCOMPARE(responder.shown.first().text, QString("Opravdu smazat záznam ? 2/2026 Zeman Petr"));
        QCOMPARE(CountRows(db(), "URAZZAKA"), left);
        QCOMPARE(ReadSchoolRecord(db(), zeman).has_value(), answer == MessageAnswer::No);
        QCOMPARE(m_page->model()->rowCount(), left);
        QCOMPARE(m_page->model()->sortOrder(), Qt::DescendingOrder);
        // The next row shown takes the deleted one's place.
        QCOMPARE(m_page->currentId(), answer == MessageAnswer::Yes ? malek : zeman);
    }

    void editOpensTheRowShownAndPrintsWhenAsked()
    {
        storeRecord(db(), "1", "Adámek");
        const int zeman = storeRecord(db(), "2", "Zeman");
        m_page->companyOpened(*m_company->data, schoolFirm());
        m_page->sortByHeading(column(*m_page->model(), "PRIJMENI"));
        m_page->sortByHeading(column(*m_page->model(), "PRIJMENI"));
        m_page->grid()->setCurrentIndex(m_page->model()->index(0, 0));

        QString caption;
        onModalForm([&caption](TSKForm &form) {
            caption = form.windowTitle();
            QCOMPARE(form.ui()->PrijmeniEdit->text(), QString("Zeman"));
            form.ui()->TridaEdit->setText("9.A");
            form.accept();  // "Po vložení vytisknout" is ticked for an edit
        });
        (*m_actions)[ActionId::EditSkUraz]->trigger();
        QCOMPARE(caption, QString("Upravit školní záznam o úrazu"));
        QCOMPARE(m_printed, QList<int>{zeman});
        QCOMPARE(ReadSchoolRecord(db(), zeman)->text("TRIDA"), QString("9.A"));
        QCOMPARE(m_page->currentId(), zeman);
        QCOMPARE(m_page->model()->cellText(0, "TRIDA"), QString("9.A"));
    }

    void addSavesPrintsOnlyWhenTickedAndShowsTheNewRecord_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("no print") << false;
        QTest::newRow("print") << true;
    }
    void addSavesPrintsOnlyWhenTickedAndShowsTheNewRecord()
    {
        QFETCH(bool, print);
        storeRecord(db(), "1", "Adámek");
        m_page->companyOpened(*m_company->data, schoolFirm());
        QString caption;
        onModalForm([&caption, print](TSKForm &form) {
            caption = form.windowTitle();
            QVERIFY(!form.ui()->PrintCheck->isChecked());
            form.ui()->PrijmeniEdit->setText("Nový");
            form.ui()->VykonavaButton->click();
            form.ui()->PrintCheck->setChecked(print);
            form.accept();
        });
        (*m_actions)[ActionId::AddSkUraz]->trigger();
        QCOMPARE(caption, QString("Přidat školní záznam o úrazu"));
        const int added = db().select("SELECT MAX(ID) AS LAST FROM URAZZAKA;").integer(0, "LAST");
        QCOMPARE(m_printed, print ? QList<int>{added} : QList<int>{});
        QCOMPARE(m_page->model()->rowCount(), 2);
        QCOMPARE(m_page->currentId(), added);
        const RecordValues stored = *ReadSchoolRecord(db(), added);
        QCOMPARE(stored.text("VYKONAVA"), schoolFirm().name);
        QCOMPARE(stored.integer("IDZAM"), 0);
    }

    void cancelChangesNothing()
    {
        m_page->companyOpened(*m_company->data, schoolFirm());
        onModalForm([](TSKForm &form) {
            form.ui()->PrijmeniEdit->setText("Nový");
            form.ui()->PrintCheck->setChecked(true);
            form.reject();
        });
        (*m_actions)[ActionId::AddSkUraz]->trigger();
        QCOMPARE(CountRows(db(), "URAZZAKA"), 0);
        QVERIFY(m_printed.isEmpty());
    }
};
TRELVO_TEST(SchoolPageTest)

#include "SchoolRecordTest.moc"
