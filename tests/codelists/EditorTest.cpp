/*
 * Drives the code-list editor against a company database and checks its browse, editing and insert
 * states, the actions it enables, how typed texts are measured before saving, and which rows end
 * up in the tables. Most cases call CodeListEditor directly. The later ones go through the TZPForm
 * and TForm5 dialogs: ScriptedResponder records each message box and supplies the answers, and
 * WhenDialogShows acts inside modal dialogs. Each case builds its own OpenCompany before it
 * touches data. Two helpers turn the action set into a short string and look up an insurer's name
 * by its code.
 */
#include "CodeListEditor.h"
#include "CodeListEditorForm.h"
#include "CodeListMenu.h"
#include "CodeListTestSupport.h"
#include "FieldRefusal.h"
#include "MessageBoxes.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace {

// Encodes the nine action flags as a nine-character string, with a letter where the action is
// enabled and '-' where it is not. For example, the first row with nothing typed gives
// "--NLAD--R": First and Prior off; Next, Last, Add and Remove on; Save and Cancel off; Refresh
// on.
QString actionsText(const EditorActions &a)
{
    // One letter per enabled action, in toolbar order.
    QString out;
    const bool flags[] = {a.first, a.prior, a.next, a.last, a.add, a.remove, a.save, a.cancel, a.refresh};
    const char letters[] = "FPNLADSCR";
    // The bound 9 must match both the flags array and the nine letters of the literal; the
    // literal's terminating null is never read.
    for (int i = 0; i < 9; ++i)
        out += flags[i] ? QChar(letters[i]) : QChar('-');
    return out;
}

QString insurerName(Connection &connection, const QString &code)
{
    const ResultSet result = connection.select(SqlFormat("SELECT JMENO FROM ZDRAVPOJ WHERE KODZP = '%s'", {SqlValue::text(code)}));
    return result.isEmpty() ? QStringLiteral("<none>") : result.text(0, "JMENO");
}

} // namespace

class EditorTest : public QObject
{
    Q_OBJECT

private slots:
    void insurerEditorOpensInBrowseState()
    {
        OpenCompany company;
        CodeListEditor editor(company.common(), "ZDRAVPOJ");
        editor.open("");
        QCOMPARE(editor.current(), 0);
        QCOMPARE(editor.fields(), QStringList({"111", "Všeobecná zdravotní pojišťovna České republiky"}));
        QVERIFY(!editor.editing());
        // At row 0 First and Prior are off; after last() Next and Last turn off instead, while
        // Add, Remove and Refresh stay on throughout browsing.
        QCOMPARE(actionsText(editor.actions()), QString("--NLAD--R"));
        editor.last();
        QCOMPARE(actionsText(editor.actions()), QString("FP--AD--R"));
        // open() with a code positions the editor on that row, not only at the start.
        editor.open("209");
        QCOMPARE(editor.fields().at(1), QString("Zaměstnanecká pojišťovna Škoda"));
    }

    // Any edit switches to editing: only Save and Cancel stay enabled, a move such as next()
    // leaves the current row unchanged, and cancel() brings back the stored text.
    void typingSetsTheEditingStateAndBlocksMoves()
    {
        OpenCompany company;
        CodeListEditor editor(company.common(), "ZDRAVPOJ");
        editor.open("205");
        const int current = editor.current();
        editor.edit(1, "Nový název");
        QVERIFY(editor.editing());
        QVERIFY(!editor.insertMode());
        QCOMPARE(actionsText(editor.actions()), QString("------SC-"));
        editor.next();
        QCOMPARE(editor.current(), current);
        editor.cancel();
        QVERIFY(!editor.editing());
        QCOMPARE(editor.fields().at(1), QString("Česká průmyslová zdravotní pojišťovna"));
    }

    // Editing the key column of an existing row updates that row in place: the row count is
    // unchanged, code 205 no longer resolves, and the name now sits under 206.
    void changingAnInsurersCodeKeepsItsRow()
    {
        OpenCompany company;
        const int before = CountRows(company.common(), "ZDRAVPOJ");
        CodeListEditor editor(company.common(), "ZDRAVPOJ");
        editor.open("205");
        editor.edit(0, "206");
        editor.save();
        QCOMPARE(CountRows(company.common(), "ZDRAVPOJ"), before);
        QCOMPARE(insurerName(company.common(), "206"), QString("Česká průmyslová zdravotní pojišťovna"));
        QCOMPARE(insurerName(company.common(), "205"), QString("<none>"));
        QVERIFY(!editor.editing());
        QCOMPARE(editor.fields(), QStringList({"206", "Česká průmyslová zdravotní pojišťovna"}));
    }

    // After the first add-and-save the editor is back in browse state, so the second add() must
    // start a new insert rather than overwrite the first row. Once out of insert mode, an edit on
    // the last row updates that row by its ID, and exactly two rows remain.
    void afterAnInsertTheNextSaveChangesTheRowShown()
    {
        OpenCompany company;
        FillTable(company.common(), "ZRANENI", {"NAZEV"}, {});  // from an emptied list
        CodeListEditor editor(company.common(), "ZRANENI");
        editor.open("");
        editor.add();
        QVERIFY(editor.insertMode());
        // A name-list insert offers a single empty field.
        QCOMPARE(editor.fields(), QStringList({""}));
        editor.edit(0, "Zlomenina");
        editor.save();
        editor.add();
        editor.edit(0, "Popálenina");
        editor.save();
        QCOMPARE(editor.rowCount(), 2);
        QVERIFY(!editor.insertMode());
        editor.last();
        // The ID is captured before editing so that the database row can be checked independently
        // of what the editor shows.
        const QString id = editor.currentId();
        editor.edit(0, "Popálenina 2. stupně");
        editor.save();
        QCOMPARE(CountRows(company.common(), "ZRANENI"), 2);
        QCOMPARE(company.common().select(SqlFormat("SELECT NAZEV FROM ZRANENI WHERE ID = %d", {SqlValue::integer(id.toInt())})).text(0, "NAZEV"),
                 QString("Popálenina 2. stupně"));
    }

    // The official rows in the order of their codes, code first; the user's own rows after them.
    void nameListsShowTheOfficialCodeFirst()
    {
        // Adds one user row inside change(); the editor must place it after every row that carries
        // an official code.
        OpenCompany company;
        company.common().change([&] { company.common().execute("INSERT INTO CASTITELA (NAZEV) VALUES ('Vlastní část');"); });
        CodeListEditor editor(company.common(), "CASTITELA");
        editor.open("Vlastní část");
        // gridColumns maps the visible grid columns to indexes into row(), so cells reads the code
        // and name in the order the grid shows them rather than in table order.
        const QList<int> shown = editor.gridColumns();
        const auto cells = [&](int row) {
            return QStringList{editor.row(row).at(shown.at(0)), editor.row(row).at(shown.at(1))};
        };
        // 41 shipped rows plus the inserted one. The user's row has an empty code and comes last
        // at index 41, and open() by name selects it.
        QCOMPARE(editor.rowCount(), 42);
        QCOMPARE(cells(0), QStringList({"00", "Zraněná část těla nespecifikovaná"}));
        QCOMPARE(cells(1), QStringList({"10", "Hlava bez podrobnějšího rozlišení, dále nespecifikovaná"}));
        QCOMPARE(cells(41), QStringList({"", "Vlastní část"}));
        QCOMPARE(editor.current(), 41);
        QCOMPARE(editor.currentName(), QString("Vlastní část"));
    }

    // Each row names a table, whether to insert or change the first row, the field to type into,
    // and a text the save must refuse: 101 characters for a name, four characters for the
    // three-character insurer code, the existing code 111, or 71 characters for the 70-character
    // insurer name.
    void refusedSaveKeepsTheEditingState_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("name list: new name too long") << "ZRANENI" << true << 0 << QString(101, 'x');
        QTest::newRow("name list: changed name too long") << "CASTITELA" << false << 0 << QString(101, 'x');
        QTest::newRow("insurer: code too long") << "ZDRAVPOJ" << false << 0 << "1111";
        QTest::newRow("insurer: code taken") << "ZDRAVPOJ" << true << 0 << "111";
        QTest::newRow("insurer: name too long") << "ZDRAVPOJ" << true << 1 << QString(71, 'y');
    }

    void refusedSaveKeepsTheEditingState()
    {
        QFETCH(QString, table);
        QFETCH(bool, insert);
        QFETCH(int, field);
        QFETCH(QString, text);
        OpenCompany company;
        // Name lists get two known rows first; the insurer list is used as shipped.
        if (table != "ZDRAVPOJ")
            FillTable(company.common(), table, {"NAZEV"}, {{"Hlava"}, {"Krk"}});
        const int before = CountRows(company.common(), table);
        CodeListEditor editor(company.common(), table);
        editor.open("");
        if (insert) {
            editor.add();
            // An inserted insurer needs a code before its name can be tested, so 999 is filled in
            // when the name is the target.
            if (field == 1)
                editor.edit(0, "999");
        }
        editor.edit(field, text);
        // The typed values are kept so the test can show that a refused save preserves them
        // instead of reloading the row.
        const QStringList typed = editor.fields();
        const QString error = ErrorOf([&] { editor.save(); });
        QVERIFY(!error.isEmpty());
        QVERIFY(editor.editing());
        QCOMPARE(editor.insertMode(), insert);
        QCOMPARE(editor.fields(), typed);
        QCOMPARE(CountRows(company.common(), table), before);
        // The same editor saves once the text is put right.
        editor.edit(field, field == 0 && table == "ZDRAVPOJ" ? "998" : "Opraveno");
        editor.save();
        // Only the insert cases add a row; changing an existing row keeps the count.
        QCOMPARE(CountRows(company.common(), table), before + (insert ? 1 : 0));
    }

    // Texts are measured as they will be stored: a double quote or a backslash counts as two
    // characters, an apostrophe as one. So 50 quotes fill a 100-character name exactly, 51 quotes
    // make 102, and 90 letters plus 6 backslashes also make 102. A character the database cannot
    // store is named in the message with its code point.
    void textsAreCheckedBeforeTheStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::newRow("quotes fill the name exactly") << "ZRANENI" << 0 << QString(50, '"') << "";
        QTest::newRow("one quote more") << "ZRANENI" << 0 << QString(51, '"')
                                        << "Text v poli „Název“ je příliš dlouhý: pole pojme nejvýše 100 znaků, text jich zabírá 102.";
        QTest::newRow("backslashes count twice") << "CASTITELA" << 0 << QString(90, 'x') + QString(6, '\\')
                                                 << "Text v poli „Název“ je příliš dlouhý: pole pojme nejvýše 100 znaků, text jich zabírá 102.";
        QTest::newRow("apostrophes are stored once") << "ZRANENI" << 0 << QString(100, '\'') << "";
        QTest::newRow("emoji in a name") << "ZRANENI" << 0 << QString("Řezná rána 😀")
                                         << "Text v poli „Název“ obsahuje znak „😀“ (U+1F600), který databáze neumí uložit";
        QTest::newRow("insurer name too long") << "ZDRAVPOJ" << 1 << QString(71, 'y')
                                               << "Text v poli „Název“ je příliš dlouhý: pole pojme nejvýše 70 znaků";
    }

    void textsAreCheckedBeforeTheStatement()
    {
        QFETCH(QString, table);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        OpenCompany company;
        const int before = CountRows(company.common(), table);
        CodeListEditor editor(company.common(), table);
        editor.open("");
        editor.add();
        // An insurer insert needs a free code (997) before its name is tried.
        if (table == "ZDRAVPOJ")
            editor.edit(0, "997");
        editor.edit(field, text);
        const QString error = ErrorOf([&] { editor.save(); });
        // An empty expected message means the save must succeed and add exactly one row.
        if (message.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(CountRows(company.common(), table), before + 1);
            return;
        }
        // Only the start of the message is compared, since more text may follow it.
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // Refused by the check, not by the database.
        QVERIFY2(!error.contains("Příkaz:"), qPrintable(error));
        QVERIFY(editor.editing());
        QCOMPARE(CountRows(company.common(), table), before);
    }

    // Removing the only row leaves an empty editor at row -1 with one blank field and only Add and
    // Refresh enabled. Typing then starts an insert without any call to add().
    void deletingTheLastRowAndTypingAgainInserts()
    {
        OpenCompany company;
        FillTable(company.common(), "CASTITELA", {"NAZEV"}, {{"Ruka"}});
        CodeListEditor editor(company.common(), "CASTITELA");
        editor.open("Ruka");
        editor.remove();
        QCOMPARE(editor.rowCount(), 0);
        QCOMPARE(editor.current(), -1);
        QCOMPARE(editor.fields(), QStringList({""}));
        QCOMPARE(actionsText(editor.actions()), QString("----A---R"));
        editor.edit(0, "Noha");
        QVERIFY(editor.insertMode());
        editor.save();
        QCOMPARE(editor.rowCount(), 1);
        QCOMPARE(editor.currentName(), QString("Noha"));
    }

    void textsRoundTripByTheLiteralRule()
    {
        OpenCompany company;
        FillTable(company.common(), "ZRANENI", {"NAZEV"}, {});  // from an emptied list
        // Mixes an apostrophe, backslashes and double quotes, the characters that are counted or
        // escaped differently; the text must read back exactly as typed.
        const QString typed = "O'Brien \\ \"Skládka\" C:\\temp";
        CodeListEditor editor(company.common(), "ZRANENI");
        editor.open("");
        editor.edit(0, typed);
        editor.save();
        QCOMPARE(editor.currentName(), typed);
        // Saving the row again without a change stores it unchanged.
        editor.edit(0, editor.fields().at(0));
        editor.save();
        QCOMPARE(editor.currentName(), typed);
        QCOMPARE(CountRows(company.common(), "ZRANENI"), 1);
    }

    // Constructing an editor for a table it does not handle must raise an error, which ErrorOf
    // turns into a non-empty message.
    void unknownTableIsRefused()
    {
        OpenCompany company;
        QVERIFY(!ErrorOf([&] { CodeListEditor editor(company.common(), "ZAMESTNANCI"); }).isEmpty());
    }

    // Runs the insurer dialog through its actions. While browsing, the grid is enabled. Typing
    // enables Save and disables moves and the grid. A refused save shows one error and keeps the
    // typed text. Cancel restores the stored row and re-enables the grid.
    void dialogRunsTheStateMachine()
    {
        OpenCompany company;
        ScriptedResponder responder;
        TZPForm form;
        form.prepare(company.common(), "");
        QCOMPARE(form.field(0)->text(), QString("111"));
        QVERIFY(!form.action(TCodeListEditorForm::Save)->isEnabled());
        QVERIFY(!form.action(TCodeListEditorForm::First)->isEnabled());
        QVERIFY(form.grid()->isEnabled());

        // A field shows when it holds more characters than the column; it
        // never cuts what was typed.
        QVERIFY(ShowsLengthLimit(form.field(0), 3));
        QVERIFY(ShowsLengthLimit(form.field(1), 70));
        // A fourth character still goes into the field, while RefusalOf reports the field as over
        // its limit.
        QTest::keyClicks(form.field(0), "9");
        QCOMPARE(form.field(0)->text(), QString("1119"));
        QVERIFY(!RefusalOf(form.field(0)).isEmpty());
        // Three characters typed, four stored: the quote takes two.
        form.field(0)->selectAll();
        // Three typed characters would fit the three-character column, so the refusal below can
        // only come from the quote being counted twice.
        QTest::keyClicks(form.field(0), "1\"9");
        QVERIFY(form.action(TCodeListEditorForm::Save)->isEnabled());
        QVERIFY(!form.action(TCodeListEditorForm::Next)->isEnabled());
        QVERIFY(!form.grid()->isEnabled());
        form.trigger(TCodeListEditorForm::Save);
        // Exactly one message box is expected, and it must be an error; the editor stays in
        // editing with the typed text.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Error);
        QVERIFY2(responder.shown.at(0).text.startsWith("Text v poli „Kód“ je příliš dlouhý: pole pojme nejvýše 3 znaků"),
                 qPrintable(responder.shown.at(0).text));
        QVERIFY(form.editor().editing());
        QCOMPARE(form.field(0)->text(), QString("1\"9"));

        form.trigger(TCodeListEditorForm::Cancel);
        QCOMPARE(form.field(0)->text(), QString("111"));
        QVERIFY(form.grid()->isEnabled());

        // Selecting grid row 2 moves the editor, so the fields now show the third insurer's code.
        form.grid()->setCurrentIndex(form.grid()->model()->index(2, 0));
        QCOMPARE(form.field(0)->text(), QString("205"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ano deletes") << true;
        QTest::newRow("Ne keeps") << false;
    }

    // With the scripted answer, Remove must ask exactly once, using the deletion kind and text.
    // Yes removes insurer 213 and leaves six of the seven rows; No keeps all seven.
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        OpenCompany company;
        ScriptedResponder responder;
        responder.answer(yes ? MessageAnswer::Yes : MessageAnswer::No);
        TZPForm form;
        form.prepare(company.common(), "213");
        form.trigger(TCodeListEditorForm::Remove);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::CodeListDeletion);
        QCOMPARE(responder.shown.at(0).text, QString("Opravdu chcete vymazat tento záznam?"));
        QCOMPARE(insurerName(company.common(), "213") == "<none>", yes);
        QCOMPARE(form.editor().rowCount(), yes ? 6 : 7);
    }

    void shippedNameListsOfferEachNameOnce_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("repeated");  // names the official list itself gives twice
        QTest::newRow("kinds of injury") << "ZRANENI" << "NAZEV" << 0;
        // Annex 1 B gives the items 21 and 31 the headings of their groups 20 and 30.
        QTest::newRow("parts of the body") << "CASTITELA" << "NAZEV" << 2;
        QTest::newRow("insurers") << "ZDRAVPOJ" << "JMENO" << 0;
        QTest::newRow("postcode towns") << "PSC" << "OBEC" << 0;
        QTest::newRow("OKEČ") << "OKEC" << "NAZEV" << 0;
        QTest::newRow("CZ-NACE") << "CZNACE" << "NAZEV" << 0;
        QTest::newRow("CZ-ISCO") << "CZISCO" << "NAZEV" << 0;
    }

    void shippedNameListsOfferEachNameOnce()
    {
        // A name picked from these lists is all an injury record keeps, so two
        // rows with one name (or an empty one) could not be told apart; in the
        // postcode list a town shipped twice would make the picker's town
        // lookup land on either row.
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, repeated);
        OpenCompany company;
        // Counts the rows with a non-blank name and the distinct names among them.
        const ResultSet counts = company.common().select(
            SqlFormat("SELECT COUNT(*) AS ALLROWS, COUNT(DISTINCT %s) AS NAMES FROM %s WHERE %s IS NOT NULL "
                      "AND TRIM(%s) <> ''",
                      {SqlValue::name(column), SqlValue::name(table), SqlValue::name(column), SqlValue::name(column)}));
        // A positive count keeps an empty table from passing the equality trivially.
        QVERIFY(counts.integer(0, "NAMES") > 0);
        // NAMES must equal ALLROWS minus the known repeats, and ALLROWS must equal the full row
        // count, which also rules out null or blank names.
        QCOMPARE(counts.integer(0, "NAMES"), counts.integer(0, "ALLROWS") - repeated);
        QCOMPARE(counts.integer(0, "ALLROWS"), CountRows(company.common(), table));
    }

    void shippedPostcodesAreWrittenAsThePostWritesThem()
    {
        // Five digits with one blank after the third, as "405 02"; the picker
        // hands the text over unchanged into every address.
        OpenCompany company;
        const ResultSet rows = company.common().select("SELECT PSC, OBEC, POSTA, OKRES FROM PSC");
        QVERIFY(rows.rowCount() >= 72);  // every district town and Prague
        // Anchored at both ends, so a leading or trailing blank, a missing blank or a sixth digit
        // all fail the match.
        const QRegularExpression form("^[0-9]{3} [0-9]{2}$");
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString town = rows.text(row, "OBEC");
            QVERIFY2(form.match(rows.text(row, "PSC")).hasMatch(),
                     qPrintable(town + ": \"" + rows.text(row, "PSC") + "\""));
            // Post office and district must also be non-blank on every row; each failure message
            // names the town.
            QVERIFY2(!rows.text(row, "POSTA").trimmed().isEmpty(), qPrintable(town));
            QVERIFY2(!rows.text(row, "OKRES").trimmed().isEmpty(), qPrintable(town));
        }
    }

    void menuEntriesOpenTheirEditors_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::newRow("Databáze zranění") << 0 << "Databáze zranění" << "ZRANENI";
        QTest::newRow("Databáze části těla") << 1 << "Části těla" << "CASTITELA";
        QTest::newRow("Zdravotní pojišťovny") << 2 << "Zdravotní pojišťovny" << "ZDRAVPOJ";
    }

    void menuEntriesOpenTheirEditors()
    {
        QFETCH(int, entry);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        OpenCompany company;
        QString shownCaption;
        QString shownTable;
        bool browsing = false;
        // Inspects the modal editor dialog and rejects it, so the menu function returns and the
        // captured caption, table and browse state can then be compared.
        WhenDialogShows([&](QDialog *dialog) {
            auto *form = qobject_cast<TCodeListEditorForm *>(dialog);
            shownCaption = dialog->windowTitle();
            shownTable = form->editor().table();
            browsing = !form->editor().editing() && form->action(TCodeListEditorForm::Add)->isEnabled();
            dialog->reject();
        });
        // The array order follows the entry column of the data: 0 injuries, 1 body parts, 2
        // insurers. None of the functions receives a parent.
        void (*const entries[])(QWidget *) = {OpenInjuryKindsEditor, OpenBodyPartsEditor, OpenInsurersEditor};
        entries[entry](nullptr);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTable, table);
        QVERIFY(browsing);
    }

    void nameListDialogResults_data()
    {
        QTest::addColumn<int>("ending");  // 0 OK, 1 window closed, 2 OK with an unsaved change saved
        QTest::newRow("OK") << 0;
        QTest::newRow("closed by the window") << 1;
        QTest::newRow("OK with an unsaved change") << 2;
    }

    // Closing the window yields an empty code and name, and OK returns the current row. When text
    // has been typed but not saved, the Yes answer makes OK save it first, so both the returned
    // name and the database row carry the change, and no row is added.
    void nameListDialogResults()
    {
        QFETCH(int, ending);
        OpenCompany company;
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);  // "save the typed change?"
        FillTable(company.common(), "ZRANENI", {"NAZEV"}, {{"Řezná rána"}, {"Zlomenina"}});
        WhenDialogShows([ending](QDialog *dialog) {
            auto *form = qobject_cast<TForm5 *>(dialog);
            if (ending == 1) {
                dialog->close();
                return;
            }
            if (ending == 2) {
                // Typed where the user types: in the focused field, at its end.
                form->field(0)->setFocus();
                // end(false) moves the cursor to the end without selecting anything, so the typed
                // keys are appended.
                form->field(0)->end(false);
                QTest::keyClicks(form->field(0), " stehna");
            }
            form->okButton()->click();
        });
        const CodeAndName picked = TForm5::Open(nullptr, "ZRANENI", "Databáze zranění", "Zlomenina");
        if (ending == 1) {
            QCOMPARE(picked.code, QString());
            QCOMPARE(picked.name, QString());
            return;
        }
        const QString expected = ending == 2 ? "Zlomenina stehna" : "Zlomenina";
        QCOMPARE(picked.name, expected);
        // For a name list the returned code is the row ID, used here to read the stored name back.
        QCOMPARE(company.common().select(SqlFormat("SELECT NAZEV FROM ZRANENI WHERE ID = %d", {SqlValue::integer(picked.code.toInt())})).text(0, "NAZEV"), expected);
        QCOMPARE(CountRows(company.common(), "ZRANENI"), 2);
    }
};

TRELVO_TEST(EditorTest)
#include "EditorTest.moc"
