/*
 * Checks the school injury record from the SQL text up to the page that lists it. The first class
 * covers building statements, saving and reading rows, and the record window TSKForm. The second
 * class covers the school page's actions, its list columns, the pending-sendings count and the
 * sending sheet. Each test gets a fresh OpenCompany in init and drops it in cleanup, so no test
 * sees another's rows. Form tests call accept or reject directly, while page tests trigger actions
 * and drive the modal window through onModalForm. ScriptedResponder captures every message shown
 * and supplies the answers to confirmations.
 */
#include "ui_SchoolRecordForm.h"

#include "Error.h"
#include "Firm.h"
#include "InjuryPages.h"
#include "MessageBoxes.h"
#include "SchoolRecord.h"
#include "SchoolRecordForm.h"
#include "SchoolRules.h"
#include "SendingLog.h"
#include "SendingSheet.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace {

// A record whose texts need the literal rule: quotes, a backslash, a text
// that looks like a parameter and a memo with a line break.
RecordValues trickyRecord()
{
    // A fixed clock keeps the statement text stable: the injury date and the entry day both come
    // from this date, and the time is cut to minutes, so 08:05:41 is written as '08:05'.
    RecordValues v = NewSchoolRecord(QDateTime(QDate(2026, 4, 2), QTime(8, 5, 41)));
    // ID 5 is written verbatim by InsertRecordSql and is also used by UpdateRecordSql's WHERE
    // clause; SaveSchoolRecord does not keep it (see the check in aSavedRecordReadsBackAsTyped).
    v.setInteger("ID", 5);
    v.setText("EVIDCISLO", "7/2026");
    // The apostrophe must come out doubled inside the quoted literal, as 'Škola O''Brien'.
    v.setText("VYKONAVA", "Škola O'Brien");
    // The backslash must come out doubled in the statement.
    v.setText("ZADRULICE", "C:\\data");
    v.setText("JMENO", "Jan");
    v.setText("PRIJMENI", "Novák");
    // The leading colon must stay inside a quoted literal; only memo columns become :Name
    // parameters.
    v.setText("TRIDA", ":Poznamka");
    v.setText("ZJMENO", "Eva");
    // Double quotes are expected to be escaped with a backslash, not doubled.
    v.setText("ZPRIJMENI", "Nováková \"Eva\"");
    // POPISDEJE is a memo column, so its line break travels as a bound parameter and never appears
    // in the SQL text.
    v.setText("POPISDEJE", "první\nřádek");
    v.setText("JINAOSOBA", "pes 'Alík'");
    // Flags are written as 1 or 0.
    v.setFlag("ZADOST", true);
    v.setFlag("SMRTELNY", true);
    v.setDate("NAROZEN", QDate(2015, 6, 5));
    // A date of death is set together with SMRTELNY, which the window needs in order to show it.
    v.setOptionalDate("DATUMUMRT", QDate(2026, 4, 3));
    v.setDate("DATUMZAPIS", QDate(2026, 4, 7));
    return v;
}

// Saves a new record, with std::nullopt meaning insert, and returns the ID it got. The default
// first name matters in the delete test, where the confirmation text includes the first name.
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
    // Returns an empty list when the ID has no row, so a comparison fails cleanly instead of
    // reading past an empty result.
    const ResultSet rows = db.select(SqlFormat("SELECT * FROM URAZZAKA WHERE ID=%d;", {SqlValue::integer(id)}));
    return rows.isEmpty() ? QVariantList() : rows.rows.first();
}

// schoolInjuries set to true is what lets the page enable its actions and count sendings; the
// pending-sendings test shows false gives 0. The address fields feed
// theOperatorPickCopiesTheCompany.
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
    // A zero-delay timer fires only once the modal dialog's event loop is running, so this must be
    // armed before the action that opens the window is triggered. A QVERIFY failure returns from
    // this lambda and leaves the dialog open.
    QTimer::singleShot(0, [step] {
        // The cast yields null when no modal widget is open or when it is not a TSKForm.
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

    // Valid only between init and cleanup, while m_company holds an open company.
    Connection &db() { return m_company->company(); }

private slots:
    // A new company for each test keeps IDs predictable; a later test relies on the first
    // generated ID being 1.
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    // Compares the insert statement in full: every column in a fixed order, texts quoted with
    // their escapes, flags as 0 or 1, and unset dates as the '01.01.0001' literal. The four memo
    // columns appear as parameters.
    void statementsWriteEveryColumnByTheLiteralRule()
    {
        const RecordValues v = trickyRecord();
        const RecordStatement insert = InsertRecordSql(SchoolRecordTable(), v);
        QCOMPARE(insert.sql.text(),
                 QString("INSERT INTO URAZZAKA (ID, IDZAM, EVIDCISLO, VYKONAVA, ZADRULICE, ZADROBEC, ZADRPSC, "
                         "ICO, DIC, SKOLA, POJISTK, POJISTN, ZADOST, JMENO, PRIJMENI, NAROZEN, "
                         "ADRPULICE, ADRPOBEC, ADRPPSC, TRIDA, ZJMENO, ZPRIJMENI, ADRZULICE, ADRZOBEC, ADRZPSC, "
                         "VYROZUM, DATUMURAZ, CASURAZ, MISTOURAZU, CASTTELA, ZDRZARIZ, SMRTELNY, DATUMUMRT, "
                         "POPISDEJE, CINNOST, PRICINA, PREVENTIV, DOZOR, JINAOSOBA, DATUMZAPIS, SVEDEK, ZAMJMENO, "
                         "DALSI, ZAPSAL, ZAPSANODNE, DOZVEDELDNE, AKCEDO, NEPRITOMNOST, NAHRADA, TRESTNYCIN, PRAKTICKA, "
                         "AKTUALIZACE, AKTUALIZACEPOPIS) VALUES (5, 0, '7/2026', 'Škola O''Brien', 'C:\\\\data', '', '', '', '', '', '', '', "
                         "1, 'Jan', 'Novák', '05.06.2015', '', '', '', ':Poznamka', 'Eva', 'Nováková \\\"Eva\\\"', "
                         "'', '', '', '', '02.04.2026', '08:05', '', '', '', 1, '03.04.2026', :PopisDeje, '', '', "
                         "'', '', :DruhaOsoba, '07.04.2026', '', '', :Dalsi, '', '02.04.2026', "
                         "'01.01.0001', '01.01.0001', 0, 0, 0, 0, '01.01.0001', :Aktualizace);"));
        // The four memo parameters are PopisDeje, DruhaOsoba (for JINAOSOBA), Dalsi and
        // Aktualizace, in column order. Their texts are kept raw, so the line break and apostrophe
        // are not escaped.
        QCOMPARE(insert.memos.size(), 4);
        QCOMPARE(insert.memos.at(0).name, QString("PopisDeje"));
        QCOMPARE(insert.memos.at(0).text, QString("první\nřádek"));
        QCOMPARE(insert.memos.at(1).name, QString("DruhaOsoba"));
        QCOMPARE(insert.memos.at(1).text, QString("pes 'Alík'"));
        QCOMPARE(insert.memos.at(2).name, QString("Dalsi"));

        // The update sets the same columns, ID included, and ends with WHERE on the given ID.
        const RecordStatement update = UpdateRecordSql(SchoolRecordTable(), v, 5);
        QVERIFY(update.sql.text().startsWith("UPDATE URAZZAKA SET ID=5, IDZAM=0, EVIDCISLO='7/2026', "
                                      "VYKONAVA='Škola O''Brien', ZADRULICE='C:\\\\data', "));
        // A colon inside a quoted value must not be taken for a parameter in the update either.
        QVERIFY(update.sql.text().contains(", TRIDA=':Poznamka', ZJMENO='Eva', ZPRIJMENI='Nováková \\\"Eva\\\"', "));
        QVERIFY(update.sql.text().contains(", SMRTELNY=1, DATUMUMRT='03.04.2026', POPISDEJE=:PopisDeje, "));
        QVERIFY(update.sql.text().endsWith(", SVEDEK='', ZAMJMENO='', DALSI=:Dalsi, ZAPSAL='', ZAPSANODNE='02.04.2026', "
                                    "DOZVEDELDNE='01.01.0001', AKCEDO='01.01.0001', NEPRITOMNOST=0, NAHRADA=0, "
                                    "TRESTNYCIN=0, PRAKTICKA=0, AKTUALIZACE='01.01.0001', "
                                    "AKTUALIZACEPOPIS=:Aktualizace WHERE ID=5;"));
        // The update binds the same four memos as the insert.
        QCOMPARE(update.memos.size(), 4);
    }

    void aSavedRecordReadsBackAsTyped()
    {
        // std::nullopt inserts, and the returned ID comes from the generator.
        const int id = SaveSchoolRecord(db(), trickyRecord(), std::nullopt);
        QVERIFY(id > 0);
        RecordValues expected = trickyRecord();
        expected.setInteger("ID", id);  // drawn from the generator, not the one passed
        // Whole-record equality checks that every field comes back as typed, including escapes and
        // line breaks. The dereference assumes the row exists.
        QCOMPARE(*ReadSchoolRecord(db(), id), expected);
        // Reading the column with a plain select shows that ':Poznamka' was stored as text and was
        // not bound as a parameter.
        QCOMPARE(db().select("SELECT IDZAM, TRIDA FROM URAZZAKA;").text(0, "TRIDA"), QString(":Poznamka"));

        // Saved again under its ID, it stays one row.
        RecordValues changed = expected;
        changed.setText("PRIJMENI", "Dvořák");
        // Passing the ID updates the row in place and returns the same ID, so the row count stays
        // at one.
        QCOMPARE(SaveSchoolRecord(db(), changed, id), id);
        QCOMPARE(CountRows(db(), "URAZZAKA"), 1);
        QCOMPARE(ReadSchoolRecord(db(), id)->text("PRIJMENI"), QString("Dvořák"));
    }

    // Opens a stored record in the window and accepts it without edits, then requires the raw row
    // to be identical. Every column, including one with CR LF, must survive the load-and-save
    // round trip.
    void theWindowSavesAnUnchangedRecordUnchanged()
    {
        RecordValues stored = trickyRecord();
        // ZAMJMENO and DALSI get values so that the raw-row comparison covers them too. DALSI
        // carries a CR LF pair, a backslash and quotes.
        stored.setText("ZAMJMENO", "bez pole");
        stored.setText("DALSI", "C:\\new\r\n\"x\"");
        const int id = SaveSchoolRecord(db(), stored, std::nullopt);
        const QVariantList before = rawRow(db(), id);

        // An empty TFirm is enough here, because only the loaded record is shown.
        TSKForm form(db(), TFirm(), id);
        QCOMPARE(form.ui()->ZJmenoEdit->text(), QString("Eva"));
        QCOMPARE(form.ui()->ZPrijmeniEdit->text(), QString("Nováková \"Eva\""));
        QCOMPARE(form.ui()->ZadrUliceEdit->text(), QString("C:\\data"));
        // The print box starts ticked when an existing record is opened.
        QVERIFY(form.ui()->PrintCheck->isChecked());
        // The date-of-death editor is visible because the stored record is fatal.
        QVERIFY(!form.ui()->DatumUmrtEdit->isHidden());
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.savedRecord().id, id);
        QVERIFY(form.savedRecord().print);
        // The raw row equals the snapshot taken before the window opened.
        QCOMPARE(rawRow(db(), id), before);
    }

    // Two cases: box left unticked, where no date is stored, and box ticked, where the typed date
    // is stored.
    void theDateOfDeathFollowsTheFatalBox_data()
    {
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<QDate>("stored");
        QTest::newRow("not fatal: no date") << false << NoDate();
        QTest::newRow("fatal: the date typed") << true << QDate(2026, 4, 3);
    }
    // The date-of-death field follows the fatal box. It is hidden until the box is ticked, and a
    // date typed before unticking is dropped on save.
    void theDateOfDeathFollowsTheFatalBox()
    {
        QFETCH(bool, fatal);
        QFETCH(QDate, stored);
        TSKForm form(db(), TFirm(), std::nullopt);
        Ui::TSKForm &ui = *form.ui();
        // The injury date is set first; the date of death typed below is one day later.
        ui.DatumUrazEdit->setDate(QDate(2026, 4, 2));
        QVERIFY(ui.DatumUmrtEdit->isHidden());
        ui.SmrtelnyCheck->setChecked(true);
        QVERIFY(!ui.DatumUmrtEdit->isHidden());
        QVERIFY(!ui.DatumUmrtLabel->isHidden());
        ui.DatumUmrtEdit->setDate(QDate(2026, 4, 3));
        // Unticking after a date was typed hides the editor again, and that date must not be
        // saved.
        ui.SmrtelnyCheck->setChecked(fatal);
        QCOMPARE(ui.DatumUmrtEdit->isHidden(), !fatal);
        form.accept();
        // Exactly one row is inserted, with SMRTELNY as 1 or 0 and DATUMUMRT as the typed date or
        // NoDate().
        const ResultSet row = db().select("SELECT SMRTELNY, DATUMUMRT FROM URAZZAKA;");
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.integer(0, "SMRTELNY"), fatal ? 1 : 0);
        QCOMPARE(row.date(0, "DATUMUMRT"), stored);

        // Loaded again, a date of death shows only for a fatal injury.
        TSKForm again(db(), TFirm(), form.savedRecord().id);
        QCOMPARE(again.ui()->SmrtelnyCheck->isChecked(), fatal);
        // When reloaded without the fatal flag, the editor shows its minimumDate, which stands for
        // no date.
        QCOMPARE(again.ui()->DatumUmrtEdit->date(), fatal ? stored : again.ui()->DatumUmrtEdit->minimumDate());
    }

    // The book's items, the decree's questions and the update go through the
    // window and back as typed, quotes, line breaks and long texts included.
    void theDecreesFieldsTravelThroughTheWindow()
    {
        ScriptedResponder responder;
        TSKForm form(db(), TFirm(), std::nullopt);
        Ui::TSKForm &ui = *form.ui();
        // A new record starts with today's entry day set and the learned day unset.
        QVERIFY(ui.ZapsanoDneEdit->isSet());  // the entry is made today
        QVERIFY(!ui.DozvedelDneEdit->isSet());
        ui.DatumUrazEdit->setDate(QDate(2026, 10, 1));
        ui.ZapsalEdit->setText("Eva \"Evička\" O'Nová");
        ui.ZapsanoDneEdit->setValue(QDate(2026, 10, 5));
        ui.DozvedelDneEdit->setValue(QDate(2026, 10, 2));
        ui.AkceDoEdit->setValue(QDate(2026, 10, 3));
        ui.NahradaCheck->setChecked(true);
        ui.TrestnyCinCheck->setChecked(true);
        ui.AktualizaceEdit->setValue(QDate(2026, 11, 20));
        // The update text mixes a semicolon, line breaks, quotes and 300 repeats of one character,
        // to test a long memo.
        const QString change = "Vyplacena náhrada za bolest;\nčástka \"12 000 Kč\"\n" + QString(300, QChar(u'ž'));
        ui.AktualizacePopisMemo->setPlainText(change);
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(responder.shown.isEmpty());

        const RecordValues saved = *ReadSchoolRecord(db(), form.savedRecord().id);
        QCOMPARE(saved.text("ZAPSAL"), QString("Eva \"Evička\" O'Nová"));
        QCOMPARE(saved.optionalDate("ZAPSANODNE"), std::optional(QDate(2026, 10, 5)));
        QCOMPARE(saved.optionalDate("DOZVEDELDNE"), std::optional(QDate(2026, 10, 2)));
        QCOMPARE(saved.optionalDate("AKCEDO"), std::optional(QDate(2026, 10, 3)));
        QVERIFY(saved.flag("NAHRADA") && saved.flag("TRESTNYCIN"));
        QVERIFY(!saved.flag("NEPRITOMNOST") && !saved.flag("PRAKTICKA"));
        QCOMPARE(saved.optionalDate("AKTUALIZACE"), std::optional(QDate(2026, 11, 20)));
        QCOMPARE(saved.text("AKTUALIZACEPOPIS"), change);
        // Learned on Friday, the next teaching day is Monday: entered on time.
        QVERIFY(!SchoolEntryLate(saved));
        // With NAHRADA ticked, SchoolRecordNeed reports that the record is needed.
        QCOMPARE(SchoolRecordNeed(saved), QString("Záznam nutný"));

        TSKForm again(db(), TFirm(), form.savedRecord().id);
        QCOMPARE(again.ui()->ZapsalEdit->text(), QString("Eva \"Evička\" O'Nová"));
        QCOMPARE(again.ui()->AktualizacePopisMemo->toPlainText(), change);
        // PotrebaLabel changes as boxes are ticked. With NAHRADA and TRESTNYCIN it cites c); with
        // only TRESTNYCIN it gives the book-only text; ticking NEPRITOMNOST then cites a).
        QVERIFY(again.ui()->PotrebaLabel->text().contains("písm. c)"));
        again.ui()->NahradaCheck->setChecked(false);
        QVERIFY(again.ui()->PotrebaLabel->text().contains("pouze zapisuje do knihy úrazů"));
        again.ui()->NepritomnostCheck->setChecked(true);
        QVERIFY(again.ui()->PotrebaLabel->text().contains("písm. a)"));
    }

    // A learned day before the injury, or a character the database cannot
    // hold, is refused with a message and the window keeps what was typed; a
    // fatal injury without a date of death is saved with a warning.
    void badInputIsRefusedOrWarnedAndNothingIsLost_data()
    {
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<QDate>("learned");
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("saved");
        // A learned day one day before the injury is refused with an error that names that day.
        QTest::newRow("learned before the injury") << "Eva" << QDate(2026, 9, 30) << false
                                                   << int(MessageKind::Error) << "30.09.2026" << false;
        // An emoji is refused, and the message gives its code point, U+1F642.
        QTest::newRow("an emoji") << "Eva 🙂" << QDate() << false << int(MessageKind::Error) << "U+1F642" << false;
        // A fatal injury with no date of death is saved, but only after a notice.
        QTest::newRow("fatal without a date of death") << "Eva" << QDate() << true << int(MessageKind::Notice)
                                                       << "datum úmrtí" << true;
    }
    void badInputIsRefusedOrWarnedAndNothingIsLost()
    {
        QFETCH(QString, recorder);
        QFETCH(QDate, learned);
        QFETCH(bool, fatal);
        QFETCH(int, kind);
        QFETCH(QString, says);
        QFETCH(bool, saved);
        ScriptedResponder responder;
        TSKForm form(db(), TFirm(), std::nullopt);
        Ui::TSKForm &ui = *form.ui();
        ui.DatumUrazEdit->setDate(QDate(2026, 10, 1));
        ui.ZapsalEdit->setText(recorder);
        ui.PrijmeniEdit->setText("Nováková \"Eva\"");
        // An invalid QDate means the learned-day editor is left unset.
        if (learned.isValid())
            ui.DozvedelDneEdit->setValue(learned);
        ui.SmrtelnyCheck->setChecked(fatal);
        form.accept();
        QCOMPARE(form.result() == QDialog::Accepted, saved);
        // Each case shows exactly one message, whether it is refused or only warned.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(int(responder.shown.first().kind), kind);
        // QVERIFY2 prints the whole message on failure, so a wrong wording can be seen.
        QVERIFY2(responder.shown.first().text.contains(says), qPrintable(responder.shown.first().text));
        QCOMPARE(CountRows(db(), "URAZZAKA"), saved ? 1 : 0);
        // Neither a refusal nor a warning clears what was typed.
        QCOMPARE(ui.ZapsalEdit->text(), recorder);
        QCOMPARE(ui.PrijmeniEdit->text(), QString("Nováková \"Eva\""));
        if (saved)
            QVERIFY(!ReadSchoolRecord(db(), form.savedRecord().id)->optionalDate("DATUMUMRT"));
    }

    void aNewRecordStartsEmptyWithTodayAndNow()
    {
        // With a fixed clock, the injury day and the entry day both take its date. The time drops
        // the seconds, so 14:07:59 becomes 14:07.
        const RecordValues fresh = NewSchoolRecord(QDateTime(QDate(2026, 12, 23), QTime(14, 7, 59)));
        QCOMPARE(fresh.date("DATUMURAZ"), QDate(2026, 12, 23));
        QCOMPARE(fresh.date("DATUMZAPIS"), QDate(2026, 12, 23));
        QCOMPARE(fresh.time("CASURAZ"), QTime(14, 7));
        QVERIFY(!fresh.optionalDate("DATUMUMRT"));
        QVERIFY(!fresh.flag("SMRTELNY"));

        // The window reads the real clock, so the test brackets its construction with before and
        // after and accepts the date of either.
        const QDateTime before = QDateTime::currentDateTime();
        TSKForm form(db(), schoolFirm(), std::nullopt);
        const QDateTime after = QDateTime::currentDateTime();
        const Ui::TSKForm &ui = *form.ui();
        QVERIFY(ui.DatumUrazEdit->date() == before.date() || ui.DatumUrazEdit->date() == after.date());
        QCOMPARE(ui.DatumZapisEdit->date(), ui.DatumUrazEdit->date());
        const QTime shown = ui.CasUrazEdit->time();
        // Times are compared as minutes since midnight. If midnight passes between before and
        // after, the bounds cannot hold, so a date change lets both checks pass.
        QVERIFY(shown.hour() * 60 + shown.minute() >= before.time().hour() * 60 + before.time().minute()
                || before.date() != after.date());
        QVERIFY(shown.hour() * 60 + shown.minute() <= after.time().hour() * 60 + after.time().minute()
                || before.date() != after.date());
        QVERIFY(!ui.PrintCheck->isChecked());
        QVERIFY(!ui.ZadostCheck->isChecked());
        QVERIFY(!ui.SmrtelnyCheck->isChecked());
        QVERIFY(ui.EvidCisloEdit->text().isEmpty());
        QVERIFY(ui.PopisDejeMemo->toPlainText().isEmpty());
        // The surname editor must be limited to the PRIJMENI column size reported by the database.
        QVERIFY(ShowsLengthLimit(ui.PrijmeniEdit, db().columnSize("URAZZAKA", "PRIJMENI")));
    }

    // Two cases: a house number, which is appended after a space, and none, which leaves the
    // street alone.
    void theOperatorPickCopiesTheCompany_data()
    {
        QTest::addColumn<QString>("houseNumber");
        QTest::addColumn<QString>("streetLine");
        QTest::newRow("street and number") << "12" << "Hlavní 12";
        QTest::newRow("no number") << "" << "Hlavní";
    }
    // The operator button copies the firm's name, street line, postcode, town, ICO and DIC into
    // the window.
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
            // A row inserted directly with ID 1, inside db().change, sits where the generator will
            // point, so the window's first insert collides.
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
        // A failed save leaves the dialog not accepted, shows one error, and keeps every typed
        // field and box.
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QCOMPARE(ui.PrijmeniEdit->text(), QString("Novák"));
        QCOMPARE(ui.TridaEdit->text(), QString("5.B"));
        QCOMPARE(ui.DalsiMemo->toPlainText(), QString("řádek\ndruhý"));
        QVERIFY(ui.SmrtelnyCheck->isChecked());
        QVERIFY(ui.PrintCheck->isChecked());
        // The failed insert adds no row; only the hand-inserted one exists.
        QCOMPARE(CountRows(db(), "URAZZAKA"), 1);

        // OK again inserts a new row with what was typed.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.savedRecord().id, 2);
        QCOMPARE(ReadSchoolRecord(db(), 2)->text("TRIDA"), QString("5.B"));
        QCOMPARE(CountRows(db(), "URAZZAKA"), 2);
    }

    // A record kept before the decree's columns existed (they are NULL after
    // the upgrade) opens, counts as nothing asked, and saves as it was.
    void aRecordFromBeforeTheUpgradeOpensAndSaves()
    {
        const int id = SaveSchoolRecord(db(), trickyRecord(), std::nullopt);
        db().change([&] {
            // The decree's columns are set to NULL, the way rows look after the schema upgrade.
            db().execute(SqlFormat("UPDATE URAZZAKA SET ZAPSAL=NULL, ZAPSANODNE=NULL, DOZVEDELDNE=NULL, AKCEDO=NULL, "
                                   "NEPRITOMNOST=NULL, NAHRADA=NULL, TRESTNYCIN=NULL, PRAKTICKA=NULL, "
                                   "AKTUALIZACE=NULL, AKTUALIZACEPOPIS=NULL WHERE ID=%d;",
                                   {SqlValue::integer(id)}));
        });
        const RecordValues old = *ReadSchoolRecord(db(), id);
        // NULL columns are read back as unset dates and false flags, and the record does not count
        // as entered late.
        QVERIFY(!old.optionalDate("ZAPSANODNE") && !old.optionalDate("AKTUALIZACE"));
        QVERIFY(!old.flag("NEPRITOMNOST") && !old.flag("NAHRADA"));
        QVERIFY(!SchoolEntryLate(old));
        QCOMPARE(old.text("PRIJMENI"), QString("Novák"));

        TSKForm form(db(), TFirm(), id);
        QVERIFY(!form.ui()->ZapsanoDneEdit->isSet());
        // The record from trickyRecord is fatal, so the label cites b).
        QVERIFY(form.ui()->SmrtelnyCheck->isChecked());  // fatal: "b)" needs the record
        QVERIFY(form.ui()->PotrebaLabel->text().contains("písm. b)"));
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // After saving, the row equals trickyRecord except for its ID and an entry day that stays
        // unset instead of taking a date.
        RecordValues expected = trickyRecord();
        expected.setInteger("ID", id);
        expected.setOptionalDate("ZAPSANODNE", std::nullopt);
        QCOMPARE(*ReadSchoolRecord(db(), id), expected);
    }

    // A deleted ID must not open: the constructor raises an error, and EditRecord reports it.
    void aDeletedRecordDoesNotOpen()
    {
        const int id = storeRecord(db(), "1", "Novák");
        DeleteSchoolRecord(db(), id);
        // ErrorOf returns the text of the error raised by the lambda; a non-empty text means
        // constructing the window failed.
        QVERIFY(!ErrorOf([&] { TSKForm form(db(), TFirm(), id); }).isEmpty());
        ScriptedResponder responder;
        // EditRecord shows one error message and returns false instead of letting the error
        // escape.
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
    // Parent of every QAction below, so destroying it deletes them.
    QObject owner;
    ActionList list;
    // All six actions start disabled, so every enabled state seen later was set by the page.
    SchoolActions()
    {
        for (ActionId id : {ActionId::AddSkUraz, ActionId::EditSkUraz, ActionId::PrintSKUraz, ActionId::SendSkUraz,
                            ActionId::SKUrazPrintEmpty, ActionId::DeleteUrazSK}) {
            auto *action = new QAction(ActionName(id), &owner);
            action->setEnabled(false);
            list.add(id, action);
        }
    }
    QAction *operator[](ActionId id) const { return list[id]; }
};

// Maps a column name to its view index by scanning the shown columns. Returns -1 when the column
// is not shown.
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
    // The page is built over m_actions->list, so cleanup resets the page first, then the actions,
    // then the company.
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
        // pageShown is called before any companyOpened, as the window would do.
        m_page->pageShown();
        m_printed.clear();
        // Printing is replaced by recording each ID passed to the printer, so tests can check what
        // would have been printed.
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
        // Add stays disabled until a company is opened.
        QVERIFY(!(*m_actions)[ActionId::AddSkUraz]->isEnabled());
        m_page->companyOpened(*m_company->data, schoolFirm());
        QVERIFY((*m_actions)[ActionId::AddSkUraz]->isEnabled());
        // On an empty list the row actions are disabled. Forcing them on and triggering them must
        // do nothing, which the empty m_printed confirms.
        for (ActionId id : {ActionId::EditSkUraz, ActionId::PrintSKUraz, ActionId::DeleteUrazSK}) {
            QVERIFY(!(*m_actions)[id]->isEnabled());
            (*m_actions)[id]->setEnabled(true);
            (*m_actions)[id]->trigger();  // an empty list: nothing happens
        }
        QVERIFY(m_printed.isEmpty());
        const int current = storeRecord(db(), "1", "Novák");
        // The second record is saved again with its injury one day before SchoolDecreeStartDate.
        RecordValues before = *ReadSchoolRecord(db(), storeRecord(db(), "2", "Dvořák"));
        before.setDate("DATUMURAZ", SchoolDecreeStartDate().addDays(-1));
        const int old = SaveSchoolRecord(db(), before, before.integer("ID"));
        m_page->refresh();
        QVERIFY((*m_actions)[ActionId::DeleteUrazSK]->isEnabled());
        // Reports and sendings are tracked only under the decree as amended.
        QVERIFY(m_page->selectId(current));
        QVERIFY((*m_actions)[ActionId::SendSkUraz]->isEnabled());
        QVERIFY(m_page->selectId(old));
        QVERIFY(!(*m_actions)[ActionId::SendSkUraz]->isEnabled());
        QVERIFY((*m_actions)[ActionId::EditSkUraz]->isEnabled());
        // Closing the company disables both Add and the row actions.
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
    // Deleting through a descending sort must remove the row the user sees, and must keep both the
    // sort and a sensible current row.
    void deleteOnASortedListRemovesTheRowShown()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, left);
        storeRecord(db(), "1/2026", "Adámek");
        const int zeman = storeRecord(db(), "2/2026", "Zeman", "Petr");
        const int malek = storeRecord(db(), "3/2026", "Málek");
        m_page->companyOpened(*m_company->data, schoolFirm());
        // The second click on the same heading reverses the order, so the descending surnames run
        // Zeman, Málek, Adámek.
        m_page->sortByHeading(column(*m_page->model(), "PRIJMENI"));
        m_page->sortByHeading(column(*m_page->model(), "PRIJMENI"));  // descending: Zeman first
        m_page->grid()->setCurrentIndex(m_page->model()->index(0, 0));
        QCOMPARE(m_page->currentId(), zeman);

        ScriptedResponder responder;
        // The responder answers the confirmation with this row's answer.
        responder.answer(answer);
        (*m_actions)[ActionId::DeleteUrazSK]->trigger();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Confirmation);
        // The confirmation names the record by number, surname and first name, here the 'Petr'
        // passed to storeRecord.
        QCOMPARE(responder.shown.first().text, QString("Opravdu smazat záznam ? 2/2026 Zeman Petr"));
        QCOMPARE(CountRows(db(), "URAZZAKA"), left);
        // The record survives only when the answer is No.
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
        // The step is armed before Edit is triggered, because Edit opens the window modally.
        onModalForm([&caption](TSKForm &form) {
            caption = form.windowTitle();
            QCOMPARE(form.ui()->PrijmeniEdit->text(), QString("Zeman"));
            form.ui()->TridaEdit->setText("9.A");
            // The print box starts ticked for an edit, so accepting prints the edited record once.
            form.accept();  // "Po vložení vytisknout" is ticked for an edit
        });
        (*m_actions)[ActionId::EditSkUraz]->trigger();
        QCOMPARE(caption, QString("Upravit školní záznam o úrazu"));
        QCOMPARE(m_printed, QList<int>{zeman});
        QCOMPARE(ReadSchoolRecord(db(), zeman)->text("TRIDA"), QString("9.A"));
        QCOMPARE(m_page->currentId(), zeman);
        // After the save the list is reloaded with the same sort, so Zeman is still row 0 and
        // shows the new class.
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
            // The print box starts unticked when adding.
            QVERIFY(!form.ui()->PrintCheck->isChecked());
            form.ui()->PrijmeniEdit->setText("Nový");
            // The operator button fills VYKONAVA from the firm passed to companyOpened.
            form.ui()->VykonavaButton->click();
            form.ui()->PrintCheck->setChecked(print);
            form.accept();
        });
        (*m_actions)[ActionId::AddSkUraz]->trigger();
        QCOMPARE(caption, QString("Přidat školní záznam o úrazu"));
        // In a fresh company IDs rise, so the largest ID is the record just added.
        const int added = db().select("SELECT MAX(ID) AS LAST FROM URAZZAKA;").integer(0, "LAST");
        QCOMPARE(m_printed, print ? QList<int>{added} : QList<int>{});
        QCOMPARE(m_page->model()->rowCount(), 2);
        QCOMPARE(m_page->currentId(), added);
        const RecordValues stored = *ReadSchoolRecord(db(), added);
        QCOMPARE(stored.text("VYKONAVA"), schoolFirm().name);
        // A school record is saved with IDZAM 0.
        QCOMPARE(stored.integer("IDZAM"), 0);
    }

    // The list says which records need one, which entries came late and
    // what is still to go; the count joins the employer's through one read
    // of the records and one of the log.
    void theListAndTheCountShowWhatIsStillToGo()
    {
        // Stores a record with its injury at 10:00 and the given birth date. The flag's name
        // becomes the surname and the flag is ticked; with no flag the record is book-only.
        const auto store = [&](const QDate &injury, const QDate &birth, const char *flag) {
            RecordValues v = NewSchoolRecord(QDateTime(injury, QTime(10, 0)));
            v.setDate("NAROZEN", birth);
            v.setText("PRIJMENI", QString::fromLatin1(flag ? flag : "jen kniha"));
            if (flag)
                v.setFlag(flag, true);
            return SaveSchoolRecord(db(), v, std::nullopt);
        };
        // Four records: one before the decree's day, a minor's absence, an adult's fatal injury,
        // and a book-only entry.
        const int monthly = store(QDate(2026, 8, 31), QDate(2012, 5, 1), "NEPRITOMNOST");  // before the decree's day
        const int absent = store(QDate(2026, 9, 30), QDate(2012, 5, 1), "NEPRITOMNOST");   // a minor's
        const int fatal = store(QDate(2026, 10, 1), QDate(2000, 1, 1), "SMRTELNY");
        const int bookOnly = store(QDate(2026, 10, 2), QDate(2000, 1, 1), nullptr);
        RecordValues late = *ReadSchoolRecord(db(), bookOnly);
        // An entry day set this long after the learned day makes SchoolEntryLate true, which the
        // list shows as late.
        late.setOptionalDate("ZAPSANODNE", QDate(2026, 10, 7));  // Friday's injury, entered on Wednesday
        SaveSchoolRecord(db(), late, bookOnly);
        // Sendings are logged to recipients 20 and 25 for the absence, and the report to the
        // police for the fatal record.
        LogSending(db(), SendingSubject::SchoolRecord, absent, {0, 20, QDate(2026, 9, 30), "", ""}, QDate(2026, 9, 30));
        LogSending(db(), SendingSubject::SchoolRecord, absent, {0, 25, QDate(2026, 10, 2), "ČŠI-7", ""},
                   QDate(2026, 9, 30));
        LogSending(db(), SendingSubject::SchoolRecord, fatal, {0, SchoolReportToPolice, QDate(2026, 10, 1), "", ""},
                   QDate(2026, 10, 1));

        TFirm firm = schoolFirm();
        const QDate today(2026, 10, 6);
        // Record "absent": the copy for the guardian and the health insurer (due 5.10.); "fatal": the copy
        // and four sendings, due 5 working days after the report to the police (8.10.).
        const PendingSendings school = ReadPendingSendings(db(), firm, today);
        // Seven pending items are the absence's two plus the fatal record's five, as listed above.
        // The nearest due day is the absence's, which is already past, so overdue is 1.
        QCOMPARE(school.pending, 7);
        QCOMPARE(school.overdue, 1);
        QCOMPARE(school.nearest, QDate(2026, 10, 5));
        firm.schoolInjuries = false;
        // A firm without school injuries counts no school sendings.
        QCOMPARE(ReadPendingSendings(db(), firm, today).pending, 0);

        m_page->companyOpened(*m_company->data, schoolFirm());
        // Cells are looked up by record ID through viewRowOf, so the checks do not depend on row
        // order.
        const auto cell = [&](int id, const char *column) {
            return m_page->model()->cellText(m_page->model()->viewRowOf(id), column);
        };
        QCOMPARE(cell(absent, "ZAZNAMNUTNY"), QString("Záznam nutný"));
        QCOMPARE(cell(fatal, "ZAZNAMNUTNY"), QString("Záznam nutný"));
        QCOMPARE(cell(bookOnly, "ZAZNAMNUTNY"), QString("jen kniha úrazů"));
        // The record from before the decree shows no need text and no sending code.
        QCOMPARE(cell(monthly, "ZAZNAMNUTNY"), QString());
        QCOMPARE(cell(bookOnly, "ZAPISPOZDE"), QString("zapsáno pozdě"));
        QCOMPARE(cell(absent, "ZAPISPOZDE"), QString());
        // The sending code starts with 2 for the absence and 5 for the fatal record, matching the
        // counts above.
        QVERIFY(cell(absent, "KODESLANI").startsWith("2"));
        QVERIFY(cell(fatal, "KODESLANI").startsWith("5"));
        QCOMPARE(cell(bookOnly, "KODESLANI"), QString());
        QCOMPARE(cell(monthly, "KODESLANI"), QString());

        // Deleting a record takes its log along.
        DeleteSchoolRecord(db(), absent);
        // Of the three log entries, the absence's two go with it and only the fatal record's one
        // remains.
        QCOMPARE(db().select("SELECT COUNT(*) AS N FROM ODESLANI WHERE ZAZNAM = 'URAZZAKA';").integer(0, "N"), 1);
    }

    // Every change on the page makes the status bar count again.
    void changesOnThePageAreAnnounced()
    {
        storeRecord(db(), "1", "Adámek");
        m_page->companyOpened(*m_company->data, schoolFirm());
        // QSignalSpy counts recordsChanged; each add and each confirmed delete must emit it once.
        QSignalSpy changed(m_page.get(), &SchoolInjuriesPage::recordsChanged);
        onModalForm([](TSKForm &form) {
            form.ui()->PrijmeniEdit->setText("Nový");
            form.accept();
        });
        (*m_actions)[ActionId::AddSkUraz]->trigger();
        QCOMPARE(changed.count(), 1);
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);
        (*m_actions)[ActionId::DeleteUrazSK]->trigger();
        QCOMPARE(changed.count(), 2);
    }

    // The window of reports and sendings for a school record: the decree's
    // recipients, a day before the injury refused, a mark taken back.
    void theSendingSheetOfASchoolRecord()
    {
        RecordValues v = NewSchoolRecord(QDateTime(QDate(2026, 10, 1), QTime(10, 0)));
        v.setText("JMENO", "Jan");
        v.setText("PRIJMENI", "Novák");
        v.setText("TRIDA", "5.B");
        v.setFlag("NAHRADA", true);
        const int id = SaveSchoolRecord(db(), v, std::nullopt);
        TFirm firm = schoolFirm();
        // With the firm insured, the second planned recipient's caption ends with the insurer's
        // name.
        firm.schoolInsured = true;
        firm.schoolInsurer = "Kooperativa";
        SendingSheet sheet(db(), m_company->common(), firm, SendingSubject::SchoolRecord, id);
        // The subtitle joins the first name, surname, class and injury day.
        QCOMPARE(sheet.subtitle(), QString("Jan Novák, 5.B, úraz dne 1.10.2026"));
        QList<int> ids;
        for (const RecipientState &state : sheet.plan())
            ids << state.recipient.id;
        // Recipient IDs in plan order for a record with NAHRADA ticked and an insured firm.
        QCOMPARE(ids, (QList<int>{20, 22, 31, 24, 25}));
        QVERIFY(sheet.plan().at(1).caption.endsWith(": Kooperativa"));

        // A sent day before the injury is refused, and the error names both days.
        const QString refused = ErrorOf([&] { sheet.markSent(25, QDate(2026, 9, 30), "x"); });
        QVERIFY2(refused.contains("30.09.2026") && refused.contains("01.10.2026"), qPrintable(refused));
        sheet.markSent(25, QDate(2026, 11, 3), "ČŠI-2026/15");
        QVERIFY(sheet.plan().at(4).done());
        QCOMPARE(sheet.plan().at(4).lastSent->reference, QString("ČŠI-2026/15"));
        // undoLast takes back the latest mark for recipient 25, so the item is no longer done.
        sheet.undoLast(25);
        QVERIFY(!sheet.plan().at(4).done());
        DeleteSchoolRecord(db(), id);
        // A sheet cannot be opened for a deleted record; its constructor raises an error.
        QVERIFY(!ErrorOf([&] { SendingSheet gone(db(), m_company->common(), firm, SendingSubject::SchoolRecord, id); })
                     .isEmpty());
    }

    void cancelChangesNothing()
    {
        m_page->companyOpened(*m_company->data, schoolFirm());
        onModalForm([](TSKForm &form) {
            form.ui()->PrijmeniEdit->setText("Nový");
            form.ui()->PrintCheck->setChecked(true);
            // reject must save nothing and print nothing, even with the print box ticked.
            form.reject();
        });
        (*m_actions)[ActionId::AddSkUraz]->trigger();
        QCOMPARE(CountRows(db(), "URAZZAKA"), 0);
        QVERIFY(m_printed.isEmpty());
    }
};
TRELVO_TEST(SchoolPageTest)

#include "SchoolRecordTest.moc"
