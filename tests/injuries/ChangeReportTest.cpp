/*
 * Tests how a report of changes is made from a registered injury record, saved, read back, edited
 * and deleted, both through the THlZmenForm window and through the functions behind it. Each test
 * starts with a fresh company database from init(). A record row is stored with plain SQL, and a
 * report is then built from it either by the form (LoadFromUraz or LoadHlZmen, then accept) or by
 * storeReport. The static Add/Edit dialogs block while open, so onModalForm queues the user's
 * steps before the call. ScriptedResponder collects every message box shown, so a test can count
 * and compare them.
 */
#include "ui_ChangeReportForm.h"

#include "ChangeReport.h"
#include "ChangeReportForm.h"
#include "Error.h"
#include "InjuryRules.h"
#include "MessageBoxes.h"
#include "NullableDateEdit.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "TextChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTimer>

namespace {

// The registered record a report is made from, as another part of the
// program would have stored it.
struct Registered
{
    // Tests refer to this record as 40 directly, and a second record is made by copying this
    // struct with another id.
    int id = 40;
    QString evidCislo = "R-2026/3";
    // The apostrophe and the double quotes check that the name survives SQL quoting; the expected
    // INSERT shows them as O''Brien and \".
    QString zamest = "Kovárna O'Brien \"U mostu\"";
    QString ico = "12345678";
    // The backslash is doubled in the SQL literal, as the expected INSERT shows with
    // C:\\\\Nádražní.
    QString ulice = "C:\\Nádražní 5";
    QString obec = "Jihlava";
    QString psc = "586 01";
    QString osobniCislo = "A-107";
    QString jmeno = "Jan";
    QString prijmeni = "Novák";
    QDate narozen = QDate(1980, 5, 17);
    QDate datumUraz = QDate(2026, 2, 27);
    // Looks like the PNOD parameter name, to check that a colon inside a text literal is not taken
    // for a bound parameter.
    QString mistoUrazu = "hala :PNOD";
    // The three dates default to the no-date value, which the expected INSERT writes as
    // '01.01.0001'.
    QDate pnOd = NoDate();
    QDate pnDo = NoDate();
    QDate datumUmrti = NoDate();
    QString zamJmeno = "Ing. Eva Malá";
    QString zamFunkce = "vedoucí BOZP";
};

// A plain INSERT of the record's columns that a report copies.
void storeRegistered(Connection &db, const Registered &r)
{
    db.change([&] {
        // Each %d or '%s' is filled from the SqlValue list in order; text values are escaped and
        // dates formatted by SqlValue, so the record's quotes and backslashes arrive unchanged.
        db.execute(SqlFormat(
            "INSERT INTO URAZREGISTROVANY (ID, EVIDCISLO, ZAMEST, ICO, ZADRULICE, ZADROBEC, ZADRPSC, OSOBNICISLO, "
            "JMENO, PRIJMENI, NAROZEN, DATUMURAZ, MISTOURAZU, PNOD, PNDO, DATUMUMRTI, ZAMJMENO, ZAMFUNKCE) "
            "VALUES (%d, '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
            "'%s', '%s');",
            {SqlValue::integer(r.id), SqlValue::text(r.evidCislo), SqlValue::text(r.zamest), SqlValue::text(r.ico),
             SqlValue::text(r.ulice), SqlValue::text(r.obec), SqlValue::text(r.psc), SqlValue::text(r.osobniCislo),
             SqlValue::text(r.jmeno), SqlValue::text(r.prijmeni), SqlValue::date(r.narozen),
             SqlValue::date(r.datumUraz), SqlValue::text(r.mistoUrazu), SqlValue::date(r.pnOd),
             SqlValue::date(r.pnDo), SqlValue::date(r.datumUmrti), SqlValue::text(r.zamJmeno),
             SqlValue::text(r.zamFunkce)}));
    });
}

// Removes the record so tests can see how a report behaves once its source is gone.
void deleteRegistered(Connection &db, int id)
{
    db.change([&] {
        db.execute(SqlFormat("DELETE FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(id)}));
    });
}

// A stored report of the record, with a memo the form must keep as stored.
int storeReport(Connection &db, int registeredId, const QString &memo = "první\r\nřádek 'a' \"b\"")
{
    // The given date becomes the report's DATUMZAPISU, as the expected UPDATE with
    // DATUMZAPISU='02.04.2026' shows.
    RecordValues v = ChangeReportFromRecord(db, registeredId, QDate(2026, 4, 2));
    // The default memo mixes a CR LF break with both kinds of quote, so an unchanged save can be
    // checked to keep it exactly.
    v.setText("JINEZMENY", memo);
    // With no ID the report is inserted as a new row and its new ID is returned; passing an ID
    // instead saves over that row and returns it.
    return SaveChangeReport(db, v, std::nullopt);
}

// Every column of the stored row as the database gives it.
QVariantList rawRow(Connection &db, int id)
{
    // Answers an empty list when no row has that ID, so a compare against a stored snapshot then
    // fails rather than crashing.
    const ResultSet rows = db.select(SqlFormat("SELECT * FROM URAZZMENY WHERE ID=%d;", {SqlValue::integer(id)}));
    return rows.isEmpty() ? QVariantList() : rows.rows.first();
}

ResultSet storedReport(Connection &db, int id)
{
    return db.select(SqlFormat("SELECT * FROM URAZZMENY WHERE ID=%d;", {SqlValue::integer(id)}));
}

// Runs `step` on the modal report form once it is open.
void onModalForm(const std::function<void(THlZmenForm &)> &step)
{
    // A zero-delay timer runs the step from the event loop that the modal dialog starts, so this
    // must be called before the blocking dialog call; QVERIFY fails if the active modal widget is
    // not a THlZmenForm.
    QTimer::singleShot(0, [step] {
        auto *form = qobject_cast<THlZmenForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        step(*form);
    });
}

} // namespace

// init and cleanup give every test its own company database, so row counts and generated IDs start
// anew; the collision test relies on its first insert getting ID 1.
class ChangeReportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;

    // Valid only between init and cleanup, when m_company is set.
    Connection &db() { return m_company->company(); }

private slots:
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    // The column order of the INSERT is fixed; the memo is not inlined but sent as the :JineZmeny
    // parameter with its text in memos, while :PNOD inside MISTOURAZU stays plain text.
    void statementsWriteTheColumnsInOrder()
    {
        storeRegistered(db(), Registered());
        RecordValues v = ChangeReportFromRecord(db(), 40, QDate(2026, 4, 2));
        v.setInteger("ID", 7);
        v.setInteger("HOSPITALIZACE", 1);
        v.setText("JINEZMENY", "x");
        // TITULPRED and TITULZA come out as empty strings because the record has no titles, and
        // the three unset dates as '01.01.0001'.
        const RecordStatement insert = InsertRecordSql(ChangeReportTable(), v);
        QCOMPARE(insert.sql.text(),
                 QString("INSERT INTO URAZZMENY (ID, IDREG, EVIDCISLO, ZAMEST, ICO, ZADRULICE, ZADROBEC, ZADRPSC, "
                         "JMENO, PRIJMENI, TITULPRED, TITULZA, NAROZEN, DATUMURAZ, MISTOURAZU, HOSPITALIZACE, PNOD, "
                         "PNDO, DATUMUMRTI, JINEZMENY, DATUMZAPISU, ZAMJMENO, ZAMFUNKCE) VALUES (7, 40, 'R-2026/3', "
                         "'Kovárna O''Brien \\\"U mostu\\\"', '12345678', 'C:\\\\Nádražní 5', 'Jihlava', '586 01', "
                         "'Jan', 'Novák', '', '', '17.05.1980', '27.02.2026', 'hala :PNOD', 1, '01.01.0001', "
                         "'01.01.0001', '01.01.0001', :JineZmeny, '02.04.2026', 'Ing. Eva Malá', 'vedoucí BOZP');"));
        QCOMPARE(insert.memos.size(), 1);
        QCOMPARE(insert.memos.first().name, QString("JineZmeny"));

        // The update sets the same columns but ID and IDREG: a report keeps its record.
        const RecordStatement update = UpdateRecordSql(ChangeReportTable(), v, 7);
        QVERIFY(update.sql.text().startsWith("UPDATE URAZZMENY SET EVIDCISLO='R-2026/3', "));
        QVERIFY(update.sql.text().contains(", JINEZMENY=:JineZmeny, DATUMZAPISU='02.04.2026', "));
        QVERIFY(update.sql.text().endsWith(", ZAMFUNKCE='vedoucí BOZP' WHERE ID=7;"));
    }

    // Three kinds of date: the no-date value, real dates, and QDate(), which stands for NULL in
    // the database.
    void aNewReportCopiesTheRecordsDates_data()
    {
        QTest::addColumn<QDate>("pnOd");
        QTest::addColumn<QDate>("pnDo");
        QTest::addColumn<QDate>("death");
        const QDate none = NoDate();
        QTest::newRow("no dates") << none << none << none;
        QTest::newRow("incapacity 1.-11. March") << QDate(2026, 3, 1) << QDate(2026, 3, 11) << none;
        QTest::newRow("incapacity begun, died") << QDate(2026, 3, 1) << none << QDate(2026, 3, 20);
        QTest::newRow("no dates stored at all (NULL)") << QDate() << QDate() << QDate();
    }
    void aNewReportCopiesTheRecordsDates()
    {
        QFETCH(QDate, pnOd);
        QFETCH(QDate, pnDo);
        QFETCH(QDate, death);
        Registered record;
        record.pnOd = pnOd;
        record.pnDo = pnDo;
        record.datumUmrti = death;
        // Only the NULL row has an invalid pnOd; that record is stored with the no-date value and
        // then the three columns are set to NULL by a plain UPDATE, which needs no WHERE as only
        // one record exists.
        if (pnOd.isValid()) {
            storeRegistered(db(), record);
        } else {
            record.pnOd = record.pnDo = record.datumUmrti = NoDate();
            storeRegistered(db(), record);
            db().change([&] { db().execute("UPDATE URAZREGISTROVANY SET PNOD=NULL, PNDO=NULL, DATUMUMRTI=NULL;"); });
        }

        THlZmenForm form(db());
        form.LoadFromUraz(record.id);
        const Ui::THlZmenForm &ui = *form.ui();
        // A date counts as shown only when it is valid and not the no-date value; then the edit
        // must be set, hold that date and show text.
        const auto expectShown = [&](NullableDateEdit *edit, const QDate &date) {
            const bool set = date.isValid() && !IsNoDate(date);
            QCOMPARE(edit->isSet(), set);
            QCOMPARE(edit->value(), set ? std::optional(date) : std::nullopt);
            QCOMPARE(edit->text().isEmpty(), !set);
        };
        expectShown(ui.PnOdEdit, pnOd);
        expectShown(ui.PnDoEdit, pnDo);
        expectShown(ui.DatumUmrtiEdit, death);

        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ResultSet row = storedReport(db(), form.savedRecord().id);
        QCOMPARE(row.rowCount(), 1);
        // Both the no-date value and NULL must be saved as the no-date value, so the NULL row
        // reads back as NoDate() in all three columns.
        const auto expectStored = [&](const char *column, const QDate &date) {
            QCOMPARE(row.date(0, column), date.isValid() ? date : NoDate());
        };
        expectStored("PNOD", pnOd);
        expectStored("PNDO", pnDo);
        expectStored("DATUMUMRTI", death);
    }

    void aNewReportCopiesTheRecordAndSavesIt()
    {
        const Registered record;
        storeRegistered(db(), record);
        // The form fills the writing date with the current date, so the expected value is taken at
        // the start.
        const QDate today = QDate::currentDate();
        THlZmenForm form(db());
        form.LoadFromUraz(record.id);
        const Ui::THlZmenForm &ui = *form.ui();
        QCOMPARE(ui.ZamestEdit->text(), record.zamest);
        QCOMPARE(ui.ZadrUliceEdit->text(), record.ulice);
        QCOMPARE(ui.MistoUrazuEdit->text(), record.mistoUrazu);
        QCOMPARE(ui.OsobniCisloEdit->text(), record.osobniCislo);
        QVERIFY(ui.OsobniCisloEdit->isReadOnly());
        QVERIFY(ui.JmenoEdit->isReadOnly() && ui.PrijmeniEdit->isReadOnly() && ui.NarozenEdit->isReadOnly());
        QCOMPARE(ui.NarozenEdit->text(), QString("17.05.1980"));
        QCOMPARE(ui.DatumUrazEdit->date(), record.datumUraz);
        QCOMPARE(ui.DatumZapisuEdit->date(), today);
        QVERIFY(!ui.HospAnoCheck->isChecked());
        QVERIFY(!ui.HospNeCheck->isChecked());
        QVERIFY(!ui.PrintCheck->isChecked());
        QVERIFY(ui.JineZmenyMemo->toPlainText().isEmpty());
        // The employer edit must show the limit taken from the URAZZMENY.ZAMEST column size.
        QVERIFY(ShowsLengthLimit(ui.ZamestEdit, db().columnSize("URAZZMENY", "ZAMEST")));

        ui.ZamestButton->click();  // offers nothing: the name is typed
        QCOMPARE(ui.ZamestEdit->text(), record.zamest);
        // No modal widget may be open after the button click.
        QVERIFY(!QApplication::activeModalWidget());

        ui.PrintCheck->setChecked(true);
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const SavedRecord saved = form.savedRecord();
        QVERIFY(saved.id > 0);
        QVERIFY(saved.print);
        // ReadChangeReport returns an empty result for a missing row, so the dereference assumes
        // the save succeeded.
        const RecordValues stored = *ReadChangeReport(db(), saved.id);
        QCOMPARE(stored.integer("IDREG"), record.id);
        QCOMPARE(stored.text("EVIDCISLO"), record.evidCislo);
        QCOMPARE(stored.text("ZAMEST"), record.zamest);
        QCOMPARE(stored.text("ZADRULICE"), record.ulice);
        QCOMPARE(stored.text("PRIJMENI"), record.prijmeni);
        QCOMPARE(stored.text("TITULPRED"), QString());
        QCOMPARE(stored.optionalDate("NAROZEN"), std::optional(record.narozen));
        QCOMPARE(stored.text("MISTOURAZU"), record.mistoUrazu);
        // With neither hospitalisation box ticked the column stores 0.
        QCOMPARE(stored.integer("HOSPITALIZACE"), 0);
        QCOMPARE(stored.date("DATUMZAPISU"), today);
        QCOMPARE(stored.text("ZAMFUNKCE"), record.zamFunkce);
        QCOMPARE(storedReport(db(), saved.id).text(0, "JINEZMENY"), QString());
    }

    // The stored value is 1 whenever Ano is ticked, whatever Ne says; for example both ticked
    // stores 1 and neither stores 0.
    void onlyAnoDecidesTheHospitalisation_data()
    {
        QTest::addColumn<bool>("ano");
        QTest::addColumn<bool>("ne");
        QTest::addColumn<int>("stored");
        QTest::newRow("Ano") << true << false << 1;
        QTest::newRow("Ne") << false << true << 0;
        QTest::newRow("both") << true << true << 1;
        QTest::newRow("neither") << false << false << 0;
    }
    void onlyAnoDecidesTheHospitalisation()
    {
        QFETCH(bool, ano);
        QFETCH(bool, ne);
        QFETCH(int, stored);
        storeRegistered(db(), Registered());
        THlZmenForm form(db());
        form.LoadFromUraz(40);
        form.ui()->HospAnoCheck->setChecked(ano);
        form.ui()->HospNeCheck->setChecked(ne);
        QCOMPARE(form.ui()->HospAnoCheck->isChecked(), ano);  // the boxes do not exclude each other
        form.accept();
        const int id = form.savedRecord().id;
        QCOMPARE(storedReport(db(), id).integer(0, "HOSPITALIZACE"), stored);

        // Loaded again, the stored value ticks exactly one of them.
        THlZmenForm again(db());
        again.LoadHlZmen(id);
        QCOMPARE(again.ui()->HospAnoCheck->isChecked(), stored == 1);
        QCOMPARE(again.ui()->HospNeCheck->isChecked(), stored == 0);
    }

    // Two records exist so that pointing the report at record 41 can be checked not to take
    // effect.
    void anEditedReportKeepsItsRowAndItsRecord()
    {
        storeRegistered(db(), Registered());
        Registered other;
        other.id = 41;
        storeRegistered(db(), other);
        const int id = storeReport(db(), 40);
        const QVariantList before = rawRow(db(), id);

        // Unchanged, the row is stored unchanged: the memo keeps its
        // Windows line break, the texts their quotes.
        THlZmenForm form(db());
        form.LoadHlZmen(id);
        // A stored report opens with Print ticked, while a new one opens with it cleared.
        QVERIFY(form.ui()->PrintCheck->isChecked());
        // URAZZMENY has no OSOBNICISLO column, so the personal number shown here comes from the
        // record, which still exists.
        QCOMPARE(form.ui()->OsobniCisloEdit->text(), QString("A-107"));
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.savedRecord().id, id);
        // The raw row must match the snapshot column for column, memo line break and quotes
        // included.
        QCOMPARE(rawRow(db(), id), before);

        // Values that name another record do not move the report.
        RecordValues moved = *ReadChangeReport(db(), id);
        // The update statement leaves out ID and IDREG, so the new IDREG is dropped while
        // ZAMFUNKCE is saved.
        moved.setInteger("IDREG", 41);
        moved.setText("ZAMFUNKCE", "jednatel");
        QCOMPARE(SaveChangeReport(db(), moved, id), id);
        QCOMPARE(storedReport(db(), id).integer(0, "IDREG"), 40);
        QCOMPARE(storedReport(db(), id).text(0, "ZAMFUNKCE"), QString("jednatel"));
        QCOMPARE(CountRows(db(), "URAZZMENY"), 1);
    }

    // Each row puts the same text into two edits and the memo; the second row uses parameter-like
    // text that must not be bound.
    void textsAreStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("memo");
        QTest::newRow("quotes and a backslash") << "O'Brien \"Kovo\" C:\\n" << "řekl: \"nešlo to\" 'a' \\";
        QTest::newRow("looks like a parameter") << ":JineZmeny" << ":JineZmeny :PNOD";
        QTest::newRow("several lines") << "hala 2\r\nvchod B" << "první řádek\ndruhý \"řádek\"\n\ntřetí";
        QString longMemo;
        // Each line starts with its own offset in the memo, and the result is cut to exactly 4,000
        // characters.
        while (longMemo.size() < 4000)
            longMemo += QString("Řádek %1: žluťoučký kůň 'úpěl'.\n").arg(longMemo.size());
        longMemo.truncate(4000);
        QTest::newRow("4,000 characters") << "" << longMemo;
    }
    // The values are checked both through ReadChangeReport and through a second form loading the
    // saved report.
    void textsAreStoredExactly()
    {
        QFETCH(QString, text);
        QFETCH(QString, memo);
        storeRegistered(db(), Registered());
        THlZmenForm form(db());
        form.LoadFromUraz(40);
        form.ui()->MistoUrazuEdit->setText(text);
        form.ui()->ZamJmenoEdit->setText(text);
        form.ui()->JineZmenyMemo->setPlainText(memo);
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const int id = form.savedRecord().id;
        const RecordValues stored = *ReadChangeReport(db(), id);
        QCOMPARE(stored.text("MISTOURAZU"), text);
        QCOMPARE(stored.text("ZAMJMENO"), text);
        QCOMPARE(stored.text("JINEZMENY"), memo);

        THlZmenForm again(db());
        again.LoadHlZmen(id);
        QCOMPARE(again.ui()->MistoUrazuEdit->text(), text);
        QCOMPARE(again.ui()->JineZmenyMemo->toPlainText(), memo);
    }

    // The field is the caption that the refusal message names.
    void aCharacterTheCodePageLacksIsRefusedByName_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("employer's name") << "Název zaměstnavatele";
        QTest::newRow("memo") << "Jiné změny";
    }
    void aCharacterTheCodePageLacksIsRefusedByName()
    {
        QFETCH(QString, field);
        storeRegistered(db(), Registered());
        ScriptedResponder responder;
        THlZmenForm form(db());
        form.LoadFromUraz(40);
        // A character the database code page cannot hold.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        if (field == "Jiné změny")
            form.ui()->JineZmenyMemo->setPlainText("úsměv " + emoji);
        else
            form.ui()->ZamestEdit->setText("Kovo " + emoji);
        form.accept();
        // The save is refused with a single message naming the field and the character, and no row
        // is written.
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().text, UnstorableCharacterMessage(field, emoji));
        QCOMPARE(CountRows(db(), "URAZZMENY"), 0);
    }

    // An incapacity from 11 to 1 March ends before it begins; the refusal must show the same text
    // CheckIncapacityPeriod raises for those dates.
    void anIncapacityEndingBeforeItBeginsIsRefused()
    {
        storeRegistered(db(), Registered());
        ScriptedResponder responder;
        THlZmenForm form(db());
        form.LoadFromUraz(40);
        Ui::THlZmenForm &ui = *form.ui();
        ui.PnOdEdit->setValue(QDate(2026, 3, 11));
        ui.PnDoEdit->setValue(QDate(2026, 3, 1));
        ui.JineZmenyMemo->setPlainText("opraveno");
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QCOMPARE(responder.shown.first().text,
                 ErrorOf([] { CheckIncapacityPeriod(QDate(2026, 3, 11), QDate(2026, 3, 1)); }));
        // After the refusal the form stays open and keeps what was typed, so the end date can be
        // corrected and OK pressed again.
        QCOMPARE(ui.PnDoEdit->value(), std::optional(QDate(2026, 3, 1)));
        QCOMPARE(ui.JineZmenyMemo->toPlainText(), QString("opraveno"));
        QCOMPARE(CountRows(db(), "URAZZMENY"), 0);

        ui.PnDoEdit->setValue(QDate(2026, 3, 21));
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // With the end moved to 21 March the same form saves.
        QCOMPARE(storedReport(db(), form.savedRecord().id).date(0, "PNDO"), QDate(2026, 3, 21));
    }

    void aRefusedSaveKeepsTheFormOpenWithWhatWasTyped()
    {
        storeRegistered(db(), Registered());
        // The generator is behind a stored row, so the first insert collides.
        db().change([&] { db().execute("INSERT INTO URAZZMENY (ID, IDREG) VALUES (1, 40);"); });
        // A row with ID 1 is already stored, so the first insert fails with one error and the form
        // keeps every value typed.
        ScriptedResponder responder;
        THlZmenForm form(db());
        form.LoadFromUraz(40);
        Ui::THlZmenForm &ui = *form.ui();
        ui.ZamJmenoEdit->setText("Petr Dlouhý");
        ui.JineZmenyMemo->setPlainText("řádek\ndruhý");
        ui.HospAnoCheck->setChecked(true);
        ui.DatumUmrtiEdit->setValue(QDate(2026, 3, 20));
        ui.PrintCheck->setChecked(true);
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QCOMPARE(ui.ZamJmenoEdit->text(), QString("Petr Dlouhý"));
        QCOMPARE(ui.JineZmenyMemo->toPlainText(), QString("řádek\ndruhý"));
        QVERIFY(ui.HospAnoCheck->isChecked());
        QCOMPARE(ui.DatumUmrtiEdit->value(), std::optional(QDate(2026, 3, 20)));
        QVERIFY(ui.PrintCheck->isChecked());
        // Only the row inserted by hand is there.
        QCOMPARE(CountRows(db(), "URAZZMENY"), 1);

        // OK again inserts a new row with what was typed.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The retry gets ID 2, the generator having moved past 1 on the failed attempt.
        QCOMPARE(form.savedRecord().id, 2);
        const RecordValues stored = *ReadChangeReport(db(), 2);
        QCOMPARE(stored.text("ZAMJMENO"), QString("Petr Dlouhý"));
        QCOMPARE(stored.optionalDate("DATUMUMRTI"), std::optional(QDate(2026, 3, 20)));
    }

    // Storno means rejecting the form; an add then leaves no row, an edit leaves the stored row.
    void theDialogsAnswerTheReportAndThePrintFlag_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("ok");
        QTest::newRow("add, no print") << false << false << true;
        QTest::newRow("add, print") << false << true << true;
        QTest::newRow("add, Storno") << false << true << false;
        QTest::newRow("edit, print") << true << true << true;
        QTest::newRow("edit, no print") << true << false << true;
        QTest::newRow("edit, Storno") << true << false << false;
    }
    void theDialogsAnswerTheReportAndThePrintFlag()
    {
        QFETCH(bool, edit);
        QFETCH(bool, print);
        QFETCH(bool, ok);
        storeRegistered(db(), Registered());
        // Zero is passed only for an add, where it is not used.
        const int stored = edit ? storeReport(db(), 40) : 0;
        QString caption;
        bool printTicked = false;
        // The values seen when the form opens are captured, then the memo and Print box are set
        // and the form is closed.
        onModalForm([&](THlZmenForm &form) {
            caption = form.windowTitle();
            printTicked = form.ui()->PrintCheck->isChecked();
            form.ui()->JineZmenyMemo->setPlainText("změna");
            form.ui()->PrintCheck->setChecked(print);
            ok ? form.accept() : form.reject();
        });
        // The dialog returns a SavedRecord only when the form is accepted, with the print flag as
        // last ticked.
        const std::optional<SavedRecord> saved =
            edit ? THlZmenForm::EditHlZmenDialog(nullptr, db(), "Upravit hlášení změn", stored)
                 : THlZmenForm::AddHlZmenDialog(nullptr, db(), "Přidat hlášení změn", 40);
        QCOMPARE(caption, QString(edit ? "Upravit hlášení změn" : "Přidat hlášení změn"));
        // The Print box is ticked on opening only when editing a stored report.
        QCOMPARE(printTicked, edit);
        QCOMPARE(saved.has_value(), ok);
        QCOMPARE(CountRows(db(), "URAZZMENY"), edit || ok ? 1 : 0);
        if (!ok)
            return;
        // The row just saved or edited has the highest ID, as each test starts from an empty
        // table.
        const int id = db().select("SELECT MAX(ID) AS LAST FROM URAZZMENY;").integer(0, "LAST");
        QCOMPARE(saved->id, id);
        QCOMPARE(saved->print, print);
        QCOMPARE(ReadChangeReport(db(), id)->text("JINEZMENY"), QString("změna"));
    }

    // With its record deleted a stored report still opens: the personal number, read from the
    // record, is empty while the surname comes from the report.
    void aReportOfADeletedRecordCanStillBeEdited()
    {
        storeRegistered(db(), Registered());
        const int id = storeReport(db(), 40);
        deleteRegistered(db(), 40);
        onModalForm([](THlZmenForm &form) {
            QVERIFY(form.ui()->OsobniCisloEdit->text().isEmpty());
            QCOMPARE(form.ui()->PrijmeniEdit->text(), QString("Novák"));
            form.ui()->JineZmenyMemo->setPlainText("zemřel");
            form.accept();
        });
        ScriptedResponder responder;
        const std::optional<SavedRecord> saved = THlZmenForm::EditHlZmenDialog(nullptr, db(), "Upravit hlášení změn", id);
        QVERIFY(saved);
        QCOMPARE(saved->id, id);
        // The save shows no message and keeps IDREG at 40.
        QVERIFY(responder.shown.isEmpty());
        QCOMPARE(storedReport(db(), id).text(0, "JINEZMENY"), QString("zemřel"));
        QCOMPARE(storedReport(db(), id).integer(0, "IDREG"), 40);
    }

    void nothingOpensForARowThatIsGone_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add for a deleted record") << false;
        QTest::newRow("edit a deleted report") << true;
    }
    // Editing a deleted report or adding to a deleted record opens no form, shows one error naming
    // what is gone, and changes no row.
    void nothingOpensForARowThatIsGone()
    {
        QFETCH(bool, edit);
        storeRegistered(db(), Registered());
        const int id = storeReport(db(), 40);
        if (edit)
            DeleteChangeReport(db(), id);
        else
            deleteRegistered(db(), 40);
        ScriptedResponder responder;
        QVERIFY(!(edit ? THlZmenForm::EditHlZmenDialog(nullptr, db(), "Upravit hlášení změn", id)
                       : THlZmenForm::AddHlZmenDialog(nullptr, db(), "Přidat hlášení změn", 40)));
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QVERIFY(responder.shown.first().text.contains(edit ? "Hlášení změn již v databázi není"
                                                           : "Registrovaný záznam o úrazu (ID 40) již v databázi není"));
        // The add case leaves the report stored before the record was deleted.
        QCOMPARE(CountRows(db(), "URAZZMENY"), edit ? 0 : 1);
    }

    // The record is deleted after the form has loaded it, so OK refuses with one message, keeps
    // the memo and writes nothing.
    void aRecordDeletedWhileTheFormIsOpenIsNotReportedOn()
    {
        storeRegistered(db(), Registered());
        ScriptedResponder responder;
        THlZmenForm form(db());
        form.LoadFromUraz(40);
        form.ui()->JineZmenyMemo->setPlainText("nic");
        deleteRegistered(db(), 40);
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(form.ui()->JineZmenyMemo->toPlainText(), QString("nic"));
        QCOMPARE(CountRows(db(), "URAZZMENY"), 0);
    }

    // Two reports of record 40 and one of 41; deleting the first removes neither the others nor
    // any record.
    void deleteRemovesOnlyThatReport()
    {
        storeRegistered(db(), Registered());
        Registered other;
        other.id = 41;
        storeRegistered(db(), other);
        const int first = storeReport(db(), 40);
        const int second = storeReport(db(), 40);
        const int ofOther = storeReport(db(), 41);
        DeleteChangeReport(db(), first);
        QVERIFY(!ReadChangeReport(db(), first));
        QVERIFY(ReadChangeReport(db(), second));
        QVERIFY(ReadChangeReport(db(), ofOther));
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), 2);
    }
};
TRELVO_TEST(ChangeReportTest)

#include "ChangeReportTest.moc"
