/*
 * Tests the printable injury documents: PrepareStoredInjuryDocument lays out a stored row of one
 * of four document tables as a PreparedDocument, pages of named items each with text, a tick flag,
 * a kind and a rectangle, and PrepareBlankForm lays out the empty form. Rows are inserted by
 * insertRow with raw SQL literals, so a test can store exact values, the no-date literal or memo
 * parameters, and the printout is then read back item by item by name. InjuryDocumentsTest shares
 * one company database for all its tests, so rows pile up and each test works from the ID it
 * inserted. BlankFormsTest runs with no database at all.
 */
#include "InjuryDocuments.h"

#include "BookEntryForm.h"
#include "Error.h"
#include "Firm.h"
#include "MessageBoxes.h"
#include "RegisteredRecordForm.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>

#include <memory>

namespace {

// Column values as SQL literals, e.g. {"ZENA", "1"}, {"PNOD", "'01.03.2024'"}.
using Values = QList<QPair<QString, SqlFragment>>;

// Quotes and escapes typed text through SqlValue::text, so apostrophes, double quotes and
// backslashes reach the column as typed.
SqlFragment text(const QString &typed)
{
    return SqlFragment::literal(SqlValue::text(typed));
}

SqlFragment date(int year, int month, int day)
{
    return SqlFragment::literal(SqlValue::date(QDate(year, month, day)));
}

// The literal of the no-date value; comparing a fragment with it tells whether a test row has a
// date.
const SqlFragment noDate = "'01.01.0001'";

// Inserts a row with the given values (and memo parameters) and answers its ID.
int insertRow(Connection &connection, InjuryDocument document, const Values &values, const MemoParams &memos = {})
{
    // The next generated ID is taken first and written as the ID column, so the caller knows which
    // row to read.
    const QString table = DocumentTable(document);
    const int id = connection.nextId(table);
    QStringList columns{"ID"};
    QList<SqlFragment> literals{SqlFragment::literal(SqlValue::integer(id))};
    // Only the listed columns are written; the rest take whatever the table gives an unset column,
    // and an empty list stores a row with just its ID.
    for (const auto &value : values) {
        columns << value.first;
        literals << value.second;
    }
    // A memo's column is its parameter name in capitals, for example PopisDeje writes POPISDEJE,
    // and its value is bound from memos instead of inlined.
    for (const MemoParam &memo : memos) {
        columns << memo.name.toUpper();
        literals << SqlFragment::literal(SqlValue::memo(memo.name, memo.text));
    }
    connection.change([&] {
        connection.execute(SqlFormat("INSERT INTO %s (%s) VALUES (%s);",
                                     {SqlValue::name(table), SqlValue::names(columns),
                                      SqlValue::fragment(SqlFragment::join(literals, ", "))}),
                           memos);
    });
    return id;
}

// Every text the document prints, box by box.
QString printedText(const PreparedDocument &document)
{
    // The page texts are joined with line breaks, so contains() can find a phrase on any page.
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        texts << document.pageTexts(page);
    return texts.join('\n');
}

// Wrong forms the documents once printed; none may come back.
const QStringList Misspellings = {
    "Hospitalizce", "odpracvaných", "odpracovanýc ", "nabo ", "zákoného", "zaměstavatele", "zaměstnavtele",
    "dálší", "dalši ", "(tež ", "Druh Práce", "Druh prace", "jméno,popř.", "Adresa  místa",
    "špatně, nebo", "špatné, nebo", "odhadnuté riziko", "pravovní", "Ostaní", "předpoládaná",
    "pracovně právního", "mimopracovněprávní", "2.Předmět", "Pohlaví :", "Uveďte jaké", "toho kdo",
    "Činnost při které", "zástupce :", "D 1 -  "};

// True only if exactly one item has that name and it is ticked; a missing or repeated mark counts
// as not ticked.
bool checked(const PreparedDocument &document, const QString &mark)
{
    const QList<PreparedItem> items = document.itemsNamed(mark);
    return items.size() == 1 && items.first().checked;
}

// The item texts of a fixed list of a record window, in their order: the
// buttons of the group `where` names, or the buttons whose names match the
// pattern `where` in the order of their number. A box with a note under it
// (a relation's legal reference) counts with its note.
QStringList formItems(const QWidget *form, const QString &where)
{
    QStringList items;
    // A name without a leading caret is the object name of a group box, which must exist; its
    // buttons are taken in child order.
    if (!where.startsWith('^')) {
        for (const QAbstractButton *button : form->findChild<QGroupBox *>(where)->findChildren<QAbstractButton *>())
            items << button->text();
        return items;
    }
    const QRegularExpression pattern(where);
    QMap<int, QString> numbered;
    for (const QAbstractButton *button : form->findChildren<QAbstractButton *>(pattern)) {
        QString text = button->text();
        // The note label is named after its box, for example Externi2Check has Externi2NoteLabel;
        // an empty note adds nothing.
        const QString noteName = QString(button->objectName()).replace("Check", "NoteLabel");
        if (const QLabel *note = form->findChild<QLabel *>(noteName); note && !note->text().isEmpty())
            text += ' ' + note->text();
        // Keyed by the number the pattern captures, so values() come out in numeric order:
        // Zdroj2Check before Zdroj10Check, which name order would reverse.
        numbered.insert(pattern.match(button->objectName()).captured(1).toInt(), text);
    }
    return numbered.values();
}

// Lowers only the first character, so "Dopravní prostředek" becomes "dopravní prostředek"; an
// empty text stays empty.
QString smallFirst(const QString &text)
{
    return text.left(1).toLower() + text.mid(1);
}

} // namespace

// Lets InjuryDocument be a column of the data-driven tests.
Q_DECLARE_METATYPE(InjuryDocument)

class InjuryDocumentsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;

    Connection &db() { return m_company->company(); }

    // Stores a row and lays out the document from that row's ID.
    PreparedDocument prepare(InjuryDocument document, const Values &values, const MemoParams &memos = {})
    {
        const int id = insertRow(db(), document, values, memos);
        return PrepareStoredInjuryDocument(document, db(), id);
    }

private slots:
    // One company serves the whole class, so tests must not rely on row counts or fixed IDs, only
    // on the IDs they insert.
    void initTestCase() { m_company = std::make_unique<OpenCompany>(); }
    void cleanupTestCase() { m_company.reset(); }

    void singleRowQueriesAreNarrowedToTheId()
    {
        // The single-row query for each table is a SELECT narrowed to the ID.
        QCOMPARE(SingleRowSql(InjuryDocument::BookEntry, 7).text(), QString("SELECT * FROM URAZEVIDOVANY WHERE ID=7;"));
        QCOMPARE(SingleRowSql(InjuryDocument::ChangeReport, 12).text(), QString("SELECT * FROM URAZZMENY WHERE ID=12;"));
        // Two rows are stored so the query can be seen to return only the first.
        const int first = insertRow(db(), InjuryDocument::BookEntry, {{"PRIJMENI", text("Prvni")}});
        insertRow(db(), InjuryDocument::BookEntry, {{"PRIJMENI", text("Druhy")}});
        const ResultSet rows = EvidovanyUrazQuery(db(), first);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, "PRIJMENI"), QString("Prvni"));
    }

    // Each source is one bit, from 1 for the first to 512 for the tenth; mask 3 sets the first
    // two, which print in bit order with no separator between them.
    void bookEntrySourcesAreJoinedInBitOrder_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("sources");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("bits 1 and 2") << 3
                                      << "- dopravní prostředek- kontakt se strojním zařízením nebo jeho částí";
        QTest::newRow("last bit") << 512 << "- jiný blíže nespecifikovaný zdroj";
    }

    void bookEntrySourcesAreJoinedInBitOrder()
    {
        QFETCH(int, mask);
        QFETCH(QString, sources);
        // PRICINAURAZU 20 is 4 + 16, so exactly two causes print.
        const PreparedDocument document = prepare(InjuryDocument::BookEntry, {{"ZDROJURAZU", SqlFragment::literal(SqlValue::integer(mask))},
                                                                              {"PRICINAURAZU", "20"}});
        QCOMPARE(document.textOf("zdroje"), sources);
        QCOMPARE(document.textOf("priciny"),
                 QString("- pro závady na pracovišti- pro porušení pracovní kázně postiženým"));
    }

    // Each item of a window's fixed lists prints in the window's wording (with
    // a small first letter, or after a dash, where the printout runs it on),
    // on the filled document and on the blank form that lists its items.
    void formItemsPrintAsTheWindowWordsThem_data()
    {
        // A group name or a caret pattern as formItems takes it, the text printed before each
        // item, whether its first letter is lowered, and how many items the window lists.
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("prefix");  // printed before the item
        QTest::addColumn<bool>("small");      // printed with a small first letter
        QTest::addColumn<int>("count");
        const auto book = InjuryDocument::BookEntry;
        const auto registered = InjuryDocument::RegisteredRecord;
        QTest::newRow("book kinds") << book << "DruhUrazuGroup" << "" << false << 5;
        QTest::newRow("book sources") << book << "ZdrojGroup" << "- " << true << 10;
        QTest::newRow("book causes") << book << "PricinaGroup" << "- " << true << 7;
        QTest::newRow("record kinds") << registered << "^DruhUrazu(\\d+)Radio$" << "" << true << 3;
        QTest::newRow("record relations") << registered << "^Externi(\\d+)Check$" << "" << true << 4;
        QTest::newRow("record sources") << registered << "^Zdroj(\\d+)Check$" << "" << true << 11;
        QTest::newRow("record causes") << registered << "^Pricina(\\d+)Check$" << "" << true << 7;
    }
    void formItemsPrintAsTheWindowWordsThem()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(QString, where);
        QFETCH(QString, prefix);
        QFETCH(bool, small);
        QFETCH(int, count);
        ScriptedResponder responder;
        std::unique_ptr<QWidget> form;
        QString filled;
        QString blank;
        // The book entry window has no stored row behind it, and its blank form prints no list
        // items, so only the filled printout is checked.
        if (document == InjuryDocument::BookEntry) {
            form = std::make_unique<TZaznamUraz2Form>(db());
            // The lists print their ticked items: every one is ticked.
            filled = printedText(prepare(document, {{"ZDROJURAZU", "1023"}, {"PRICINAURAZU", "127"}}));
        } else {
            // A row with no values prints every item of its lists, ticked or not, and the blank
            // form must print them too.
            const int id = insertRow(db(), document, {});
            TFirm firm;
            firm.name = "Kovo s.r.o.";
            // The window is opened for editing that row, with a firm carrying only a name.
            form = std::make_unique<TZaznamUrazuForm>(db(), firm, TZaznamUrazuForm::Purpose::Edit, id);
            filled = printedText(PrepareStoredInjuryDocument(document, db(), id));
            blank = printedText(PrepareBlankForm(document));
        }
        // The count guards against a renamed widget silently dropping items.
        const QStringList items = formItems(form.get(), where);
        QCOMPARE(items.size(), count);
        for (const QString &item : items) {
            QVERIFY2(!item.isEmpty(), qPrintable(where));
            // For example, with prefix "- " and a small first letter, a source prints as "-
            // dopravní prostředek".
            const QString expected = prefix + (small ? smallFirst(item) : item);
            QVERIFY2(filled.contains(expected), qPrintable(expected));
            // Empty only for the book entry, whose blank form is not prepared.
            if (!blank.isEmpty())
                QVERIFY2(blank.contains(expected), qPrintable(expected));
        }
    }

    void bookEntryMarksOnlyItsKindOfInjury()
    {
        // Kind 3 alone is marked, its text beginning " >  "; every other kind begins with four
        // spaces.
        const PreparedDocument document = prepare(InjuryDocument::BookEntry, {{"DRUHURAZU", "3"}});
        QCOMPARE(document.textOf("druhurazu3"), QString(" >  S hospitalizací přesahující 5 dnů"));
        for (int kind : {1, 2, 4, 5})
            QVERIFY2(document.textOf(QString("druhurazu%1").arg(kind)).startsWith("    "), qPrintable(QString::number(kind)));
    }

    // Names print surname first after three spaces, dates without leading zeros, and the 0/1
    // columns as Ne or Ano.
    void bookEntryFillsItsBoxes()
    {
        const PreparedDocument document = prepare(
            InjuryDocument::BookEntry,
            {{"EVIDENCNICISLO", text("12/2024")}, {"JMENO", text("Jan")}, {"PRIJMENI", text("Novák")},
             {"NAROZEN", date(1980, 5, 4)}, {"REGISTROVANY", "0"}, {"REGISTDNE", noDate}, {"LEKAR", "1"},
             {"PRAVIDELNEPRACOVISTE", "0"}, {"NAVYKOVELATKY", "1"}, {"DATUM", date(2024, 3, 2)},
             {"SVEDEK", text("Petr Svoboda")}, {"MISTOURAZU", text("Dílna \"A\" – C:\\sklad, O'Neil")}},
            {{"PopisDeje", "Uklouzl na oleji.\r\nSpadl \"na\" ruku \\ loket."}});
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(document.textOf("list"), QString("List č. 1"));
        QCOMPARE(document.textOf("nadpis"), QString("KNIHA ÚRAZŮ - EVIDOVANÝ ÚRAZ ZAMĚSTNANCE Č. 12/2024"));
        QCOMPARE(document.textOf("jmeno"), QString("   Novák Jan"));
        QCOMPARE(document.textOf("narozen"), QString("   4.5.1980"));
        // With REGISTROVANY 0 the registration date box stays empty.
        QCOMPARE(document.textOf("registdne"), QString());  // not registered
        QCOMPARE(document.textOf("lekar"), QString("Ano"));
        QCOMPARE(document.textOf("pravidelne"), QString("Ne"));
        QCOMPARE(document.textOf("navykove"), QString("Ano"));
        // Each signature line is the date, a comma, then the name.
        QCOMPARE(document.textOf("podpissvedek"), QString("2.3.2024, Petr Svoboda"));
        QCOMPARE(document.textOf("podpispostizeny"), QString("2.3.2024, Novák Jan"));
        // Text columns print unescaped, memos as stored.
        QCOMPARE(document.textOf("misto"), QString("   Dílna \"A\" – C:\\sklad, O'Neil"));
        QCOMPARE(document.textOf("popisdeje"), QString("   Uklouzl na oleji.\r\nSpadl \"na\" ruku \\ loket."));
    }

    void registeredBookEntryPrintsTheDateOfTheRecord()
    {
        // Registered, the entry prints REGISTDNE in the same day.month.year form.
        const PreparedDocument document = prepare(InjuryDocument::BookEntry,
                                                  {{"REGISTROVANY", "1"}, {"REGISTDNE", date(2024, 4, 9)}});
        QCOMPARE(document.textOf("registdne"), QString("9.4.2024"));
    }

    // Each row lists marks that must be ticked and marks that must exist once unticked, then the
    // printed start, end and day count.
    void registeredRecordMarksAndDays_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QString>("pnod");
        QTest::addColumn<QString>("pndo");
        QTest::addColumn<QString>("days");
        // The ten sources of bits 1 to 512; bit 1024 is the other source.
        const QStringList allSources{"zdroj1", "zdroj2", "zdroj4", "zdroj8", "zdroj16", "zdroj32",
                                     "zdroj64", "zdroj128", "zdroj256", "zdroj512"};
        // 1 to 11 March counts both ends, so 11 days; EXTERNI 1 ticks the first relation only,
        // DRUHURAZU 2 the third kind, and the unset workplace and habit columns tick their Ne
        // marks.
        QTest::newRow("woman, eleven days of incapacity")
            << Values{{"ZENA", "1"}, {"PNOD", date(2024, 3, 1)}, {"PNDO", date(2024, 3, 11)}, {"EXTERNI", "1"},
                      {"DRUHURAZU", "2"}}
            << QStringList{"zena", "externi1", "druh2", "pracovisteNe", "navykoveNe"}
            << QStringList{"muz", "externi2", "externi3", "externi4", "druh0", "druh1"} << "1.3.2024" << "11.3.2024"
            << "11";
        // An incapacity with no end prints the start only and no day count.
        QTest::newRow("man, incapacity not ended")
            << Values{{"ZENA", "0"}, {"PNOD", date(2024, 3, 1)}, {"PNDO", noDate}, {"EXTERNI", "0"},
                      {"PRACOVISTE", "1"}, {"NAVYKOVELATKY", "1"}, {"DRUHURAZU", "0"}}
            << QStringList{"muz", "pracovisteAno", "navykoveAno", "druh0"}
            << QStringList{"zena", "externi1", "externi2", "externi3", "externi4", "pracovisteNe", "navykoveNe"}
            << "1.3.2024" << "" << "";
        // Sources 1024 alone ticks only the other source; causes 65 is 1 + 64, ticking the first
        // and seventh while the second and sixth stay empty.
        QTest::newRow("other source only") << Values{{"ZDROJURAZU", "1024"}, {"PRICINAURAZU", "65"}}
                                           << QStringList{"zdroj1024", "pricina1", "pricina64"}
                                           << (allSources + QStringList{"pricina2", "pricina32"}) << "" << ""
                                           << "";
    }

    void registeredRecordMarksAndDays()
    {
        QFETCH(Values, values);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, empty);
        const PreparedDocument document = prepare(InjuryDocument::RegisteredRecord, values);
        // A registered record always lays out three pages.
        QCOMPARE(document.pageCount(), 3);
        for (const QString &mark : ticked)
            QVERIFY2(checked(document, mark), qPrintable(mark));
        for (const QString &mark : empty)
            QVERIFY2(!checked(document, mark) && document.itemsNamed(mark).size() == 1, qPrintable(mark));
        QTEST(document.textOf("pnod"), "pnod");
        QTEST(document.textOf("pndo"), "pndo");
        QTEST(document.textOf("pndnu"), "days");
    }

    // The registered record prints the first name before the surname in the name box but surname
    // first on the signature line, and no death date for the no-date value.
    void registeredRecordTextsAndPages()
    {
        const PreparedDocument document =
            prepare(InjuryDocument::RegisteredRecord,
                    {{"JMENO", text("Eva")}, {"PRIJMENI", text("Malá")}, {"EVIDCISLO", text("R-5")},
                     {"DATUMUMRTI", noDate}, {"DATUMZAPISU", date(2024, 5, 20)}, {"ZAMJMENO", text("Ing. Dvořák")},
                     {"ZAMFUNKCE", text("technik BOZP")}, {"KODCZNACE", text("25")}, {"TEXTCZNACE", text("Kovovýroba")}});
        QCOMPARE(document.title, QString("Úraz registrovaný"));
        QCOMPARE(document.textOf("jmeno"), QString("Eva  Malá"));
        QCOMPARE(document.textOf("evidcislo"), QString("Evidenční číslo zaměstnavatele: R-5"));
        QCOMPARE(document.textOf("cznace"), QString("25 Kovovýroba"));
        QCOMPARE(document.textOf("datumumrti"), QString());
        QCOMPARE(document.textOf("podpispostizeny"), QString("20.5.2024, Malá Eva"));
        QCOMPARE(document.textOf("podpiszamestnavatel"), QString("20.5.2024, Ing. Dvořák"));
        QCOMPARE(document.textOf("zamfunkce"), QString("technik BOZP"));
        // One sheet per template page, each with its sheet number.
        QCOMPARE(document.textOf("list"), QString("list č. 1"));
        QCOMPARE(document.textOf("list2"), QString("list č. 2"));
        QCOMPARE(document.textOf("list3"), QString("list č. 3"));
        QVERIFY(document.pageTexts(0).contains("Údaje o úrazem postiženém zaměstnanci"));
        QVERIFY(document.pageTexts(1).contains("Údaje o úrazu:"));
        QVERIFY(document.pageTexts(2).contains("Vyjádření úrazem postiženého zaměstnance a svědků úrazu"));
    }

    // The answer is Ano for 1 and Ne for 0, and the death date prints only for a fatal injury.
    void schoolRecord_data()
    {
        QTest::addColumn<int>("fatal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("deathDate");
        QTest::newRow("not fatal") << 0 << "Ne" << "";
        QTest::newRow("fatal") << 1 << "Ano" << "7.6.2024";
    }

    void schoolRecord()
    {
        QFETCH(int, fatal);
        const PreparedDocument document =
            prepare(InjuryDocument::SchoolRecord,
                    {{"SMRTELNY", SqlFragment::literal(SqlValue::integer(fatal))}, {"DATUMUMRT", fatal ? date(2024, 6, 7) : noDate},
                     {"DATUMURAZ", date(2024, 6, 5)}, {"CASURAZ", "'10:35'"}, {"ZADOST", "1"}});
        QTEST(document.textOf("smrtelny"), "answer");
        QTEST(document.textOf("datumumrt"), "deathDate");
        QCOMPARE(document.textOf("zadost"), QString("Ano"));
        // Time, day and month each print followed by a comma, the year without.
        QCOMPARE(document.textOf("casuraz"), QString("10:35,"));
        QCOMPARE(document.textOf("den"), QString("5,"));
        QCOMPARE(document.textOf("mesic"), QString("6,"));
        QCOMPARE(document.textOf("rok"), QString("2024"));
    }

    void changeReport()
    {
        // 27 February to 2 March 2024 is 27, 28 and 29 February plus 1 and 2 March.
        const PreparedDocument document =
            prepare(InjuryDocument::ChangeReport,
                    {{"HOSPITALIZACE", "1"}, {"PNOD", date(2024, 2, 27)}, {"PNDO", date(2024, 3, 2)},
                     {"DATUMUMRTI", noDate}, {"JMENO", text("Jan")}, {"PRIJMENI", text("Novák")}},
                    {{"JineZmeny", "Změna pracovní neschopnosti."}});
        QCOMPARE(document.pageCount(), 1);
        QVERIFY(checked(document, "hospitalizaceAno"));
        QVERIFY(!checked(document, "hospitalizaceNe"));
        QCOMPARE(document.textOf("pndnu"), QString("5"));  // across the end of a leap February, both ends counted
        QCOMPARE(document.textOf("datumumrti"), QString());
        // The change report also puts the first name before the surname.
        QCOMPARE(document.textOf("jmeno"), QString("Jan  Novák"));
        QCOMPARE(document.textOf("jinezmeny"), QString("Změna pracovní neschopnosti."));
    }

    void longDescriptionFlowsOntoFurtherSheetsKeepingEveryCharacter()
    {
        QString memo;
        // Every seventh line, starting with the first, ends in CR LF and the others in a space;
        // the memo is cut to exactly 20,000 characters.
        for (int i = 0; memo.size() < 20000; ++i)
            memo += QString("Řádek %1: \"uvozovky\", zpětné lomítko \\ a 'apostrof' – popis úrazového děje.%2")
                        .arg(i)
                        .arg(i % 7 == 0 ? "\r\n" : " ");
        memo.truncate(20000);
        const PreparedDocument document =
            prepare(InjuryDocument::BookEntry, {{"EVIDENCNICISLO", text("77")}},
                    {{"PopisDeje", memo}, {"Poznamka", "Poznámka za popisem."}});
        // At least three sheets are needed for this length.
        QVERIFY2(document.pageCount() >= 3, qPrintable(QString::number(document.pageCount())));
        // The parts read back by name must join into the whole memo after its indent, so the split
        // neither loses nor adds a character.
        QCOMPARE(document.textOf("popisdeje"), "   " + memo);
        // The page header repeats on every sheet, and what follows the
        // description comes after its last part.
        for (int page = 0; page < document.pageCount(); ++page)
            QVERIFY(document.pageTexts(page).contains(QString("List č. %1").arg(page + 1)));
        // The title box repeats once per sheet.
        QCOMPARE(document.itemsNamed("nadpis").size(), document.pageCount());
        QCOMPARE(document.textOf("poznamka"), QString("   Poznámka za popisem."));
        // Every part stays inside its sheet.
        for (const PreparedPage &page : document.pages)
            for (const PreparedItem &item : page.items)
                QVERIFY2(item.rect.bottom() <= A4Height - 36 + 0.5,
                         qPrintable(QString("%1 %2 %3 %4").arg(item.name).arg(item.rect.top()).arg(item.rect.bottom()).arg(item.text.size())));
    }

    void rowThatNoLongerExistsPrintsOnlyTitleAndPageSections()
    {
        // No row has ID 999999, so only the sheet numbers and titles print, and the book entry's
        // title ends right after "Č. ".
        const PreparedDocument registered = PrepareStoredInjuryDocument(InjuryDocument::RegisteredRecord, db(), 999999);
        QCOMPARE(registered.pageCount(), 3);
        QCOMPARE(registered.pageTexts(0), QStringList({"list č. 1", "ZÁZNAM O ÚRAZU"}));
        QCOMPARE(registered.pageTexts(1), QStringList({"list č. 2"}));
        QCOMPARE(registered.pageTexts(2), QStringList({"list č. 3"}));
        const PreparedDocument book = PrepareStoredInjuryDocument(InjuryDocument::BookEntry, db(), 999999);
        QCOMPARE(book.pageCount(), 1);
        QCOMPARE(book.pageTexts(0),
                 QStringList({"List č. 1", "KNIHA ÚRAZŮ - EVIDOVANÝ ÚRAZ ZAMĚSTNANCE Č. "}));
    }

    void printedWordingIsSpeltRight_data()
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QStringList>("corrected");
        // The corrected wordings each document must contain; the book entry adds a cause line on
        // the filled version only, as its blank form lists no causes.
        const QStringList book{"Počet hodin odpracovaných bezprostředně", "Druh práce:",
                               "základního pracovněprávního vztahu", "Činnost, při které k úrazu došlo:",
                               "Jméno a pracovní zařazení toho, kdo údaje zaznamenal:"};
        const QStringList registered{
            "činnosti nebo poskytující služby mimo pracovněprávní vztahy", "4. Druh práce (CZ-ISCO):",
            "pro špatné nebo nedostatečné vyhodnocení rizika",
            "pro porušení předpisů vztahujících se k práci nebo pokynů zaměstnavatele",
            "2. Předmět podnikání (CZ-NACE)", "Pohlaví:", "10. Uveďte, jaké předpisy"};
        const QStringList school{"Adresa místa trvalého pobytu zraněného:",
                                 "adresa místa trvalého pobytu zákonného zástupce:", "(jméno, popř. jména,",
                                 "Jméno, popř. jména, příjmení a podpisy svědků (též zaměstnance",
                                 "Místo pro další záznamy:"};
        const QStringList changes{"Hospitalizace úrazem postiženého zaměstnance přesáhla 5 kalendářních dnů",
                                  "D 1 - Úrazem postižený zaměstnanec"};
        // Every document is checked both filled and blank.
        for (const bool blank : {false, true}) {
            const char *version = blank ? "blank" : "filled";
            // The book entry lists the causes of a stored entry only.
            QTest::addRow("book entry, %s", version)
                << InjuryDocument::BookEntry << blank
                << (blank ? book : book + QStringList{"- pro špatné nebo nedostatečné vyhodnocení rizika"});
            QTest::addRow("registered record, %s", version) << InjuryDocument::RegisteredRecord << blank << registered;
            QTest::addRow("school record, %s", version) << InjuryDocument::SchoolRecord << blank << school;
            QTest::addRow("report of changes, %s", version) << InjuryDocument::ChangeReport << blank << changes;
        }
    }

    void printedWordingIsSpeltRight()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(bool, blank);
        QFETCH(QStringList, corrected);
        // Every cause and source ticked, where the document has them.
        const bool causes = document == InjuryDocument::BookEntry || document == InjuryDocument::RegisteredRecord;
        const PreparedDocument printed =
            blank ? PrepareBlankForm(document)
                  : prepare(document, causes ? Values{{"PRICINAURAZU", "127"}, {"ZDROJURAZU", "2047"}} : Values{});
        const QString text = printedText(printed);
        for (const QString &words : corrected)
            QVERIFY2(text.contains(words), qPrintable(words));
        for (const QString &wrong : Misspellings)
            QVERIFY2(!text.contains(wrong), qPrintable(wrong));
        // The legal person of the school is asked for once, the school itself beside it.
        QCOMPARE(text.count("Právnická osoba vykonávající činnost školy"),
                 document == InjuryDocument::SchoolRecord ? 1 : 0);
    }

    void signatureLineLeavesOutTheSeparatorOfAnEmptyPart_data()
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        // A line joins date and name with ", " and drops the separator when either part is empty,
        // so no date gives "Novák Jan", no name gives "2.3.2024", and neither gives an empty line.
        const Values person{{"PRIJMENI", text("Novák")}, {"JMENO", text("Jan")}};
        QTest::newRow("book entry, no date") << InjuryDocument::BookEntry << (person + Values{{"DATUM", noDate}})
                                             << "podpispostizeny" << "Novák Jan";
        QTest::newRow("book entry, no witness") << InjuryDocument::BookEntry << Values{{"DATUM", date(2024, 3, 2)}}
                                                << "podpissvedek" << "2.3.2024";
        QTest::newRow("book entry, surname only")
            << InjuryDocument::BookEntry << Values{{"DATUM", date(2024, 3, 2)}, {"PRIJMENI", text("Novák")}}
            << "podpispostizeny" << "2.3.2024, Novák";
        QTest::newRow("book entry, quotes and backslash")
            << InjuryDocument::BookEntry
            << Values{{"DATUM", date(2024, 3, 2)}, {"PROSETRIL", text("Ing. O'Neil \"BOZP\" \\ technik")}}
            << "podpisprosetril" << "2.3.2024, Ing. O'Neil \"BOZP\" \\ technik";
        QTest::newRow("registered record, no date")
            << InjuryDocument::RegisteredRecord << (person + Values{{"DATUMZAPISU", noDate}}) << "podpispostizeny"
            << "Novák Jan";
        QTest::newRow("registered record, employer without date")
            << InjuryDocument::RegisteredRecord << Values{{"DATUMZAPISU", noDate}, {"ZAMJMENO", text("Ing. Dvořák")}}
            << "podpiszamestnavatel" << "Ing. Dvořák";
        QTest::newRow("registered record, dated witness")
            << InjuryDocument::RegisteredRecord << Values{{"DATUMZAPISU", date(2024, 5, 20)}, {"SVEDEK", text("Petr")}}
            << "podpissvedek" << "20.5.2024, Petr";
        QTest::newRow("report of changes, no date")
            << InjuryDocument::ChangeReport << (person + Values{{"DATUMZAPISU", noDate}}) << "podpispostizeny"
            << "Novák Jan";
        QTest::newRow("report of changes, nothing at all")
            << InjuryDocument::ChangeReport << Values{{"DATUMZAPISU", noDate}} << "podpiszamestnavatel" << "";
    }

    void signatureLineLeavesOutTheSeparatorOfAnEmptyPart()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(Values, values);
        QFETCH(QString, line);
        QTEST(prepare(document, values).textOf(line), "printed");
    }

    void daysOfIncapacityCountBothEnds_data()
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<SqlFragment>("from");
        QTest::addColumn<SqlFragment>("to");
        QTest::addColumn<QString>("days");
        // Both documents that count incapacity days get the same cases.
        for (const auto &[name, document] : {std::pair{"registered record", InjuryDocument::RegisteredRecord},
                                             std::pair{"report of changes", InjuryDocument::ChangeReport}}) {
            QTest::addRow("%s, 1 to 11 March", name) << document << date(2024, 3, 1) << date(2024, 3, 11) << "11";
            QTest::addRow("%s, one day", name) << document << date(2024, 3, 1) << date(2024, 3, 1) << "1";
            // 31 December to 1 January counts both ends, so 2 days.
            QTest::addRow("%s, across the year", name) << document << date(2023, 12, 31) << date(2024, 1, 1) << "2";
            QTest::addRow("%s, not ended", name) << document << date(2024, 3, 1) << noDate << "";
            QTest::addRow("%s, not begun", name) << document << noDate << date(2024, 3, 11) << "";
            QTest::addRow("%s, neither", name) << document << noDate << noDate << "";
            // An end before the start prints no count, like a missing date.
            QTest::addRow("%s, end before start", name) << document << date(2024, 3, 11) << date(2024, 3, 1) << "";
        }
    }

    void daysOfIncapacityCountBothEnds()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(SqlFragment, from);
        QFETCH(SqlFragment, to);
        const PreparedDocument printed = prepare(document, {{"PNOD", from}, {"PNDO", to}});
        QTEST(printed.textOf("pndnu"), "days");
        // The dates themselves print as they are, the no-date value empty.
        QCOMPARE(printed.textOf("pnod").isEmpty(), from == noDate);
        QCOMPARE(printed.textOf("pndo").isEmpty(), to == noDate);
    }

    void failingQueryReportsTheDatabaseError()
    {
        // The connection is closed and pointed at a file in a folder that does not exist, so
        // preparing must fail with a non-empty error text.
        m_company->data->ZUserDataConnection.disconnect();
        m_company->data->ZUserDataConnection.settings.database = m_company->folder.file("missing/NONE.FDB");
        const QString error = ErrorOf([&] { PrepareStoredInjuryDocument(InjuryDocument::BookEntry, db(), 1); });
        QVERIFY2(!error.isEmpty(), "no error");
        // The broken company is replaced so the class is left with a working connection.
        m_company.reset();
        m_company = std::make_unique<OpenCompany>();
    }
};

// The blank forms need no database at all, so they run without one.
class BlankFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void blankFormHasNoValueAndNoTick_data()
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<int>("pages");
        QTest::newRow("book entry") << InjuryDocument::BookEntry << 1;
        QTest::newRow("registered record") << InjuryDocument::RegisteredRecord << 3;
        QTest::newRow("school record") << InjuryDocument::SchoolRecord << 1;
        QTest::newRow("report of changes") << InjuryDocument::ChangeReport << 1;
    }

    void blankFormHasNoValueAndNoTick()
    {
        QFETCH(InjuryDocument, document);
        // No data module exists, which shows the blank forms were laid out without a database.
        QVERIFY(!TUrazData::instance());
        const PreparedDocument blank = PrepareBlankForm(document);
        QTEST(blank.pageCount(), "pages");
        QVERIFY(blank.title.isEmpty());
        int marks = 0;
        for (const PreparedPage &page : blank.pages) {
            for (const PreparedItem &item : page.items) {
                QVERIFY2(!item.checked, qPrintable(item.name));
                QVERIFY2(!item.text.contains('['), qPrintable(item.text));
                // Counts items of mark kind; the registered record must have 31, among them the 3
                // kinds, 4 relations, 11 sources and 7 causes that its window lists.
                marks += item.kind == BoxKind::Mark;
            }
        }
        if (document == InjuryDocument::RegisteredRecord)
            QCOMPARE(marks, 3 + 2 + 2 + 4 + 11 + 7 + 2);
    }

    // A tick box is a mark with its condition; a square of a mark's size
    // drawn as a plain shape is a leftover that the user would take for a
    // question to answer. (The code squares for the authority are larger.)
    void noLooseTickBox_data() { blankFormHasNoValueAndNoTick_data(); }

    void noLooseTickBox()
    {
        QFETCH(InjuryDocument, document);
        const PreparedDocument blank = PrepareBlankForm(document);
        for (int page = 0; page < blank.pageCount(); ++page)
            for (const PreparedItem &item : blank.pages.at(page).items)
                QVERIFY2(item.kind != BoxKind::Shape || item.rect.width() > 12 || item.rect.height() > 12,
                         qPrintable(QString("page %1, %2").arg(page + 1).arg(item.name)));
    }

    void blankBookEntryLeavesRoomForHandwriting()
    {
        const PreparedDocument blank = PrepareBlankForm(InjuryDocument::BookEntry);
        // The blank book entry prints dotted lines where the number goes.
        QCOMPARE(blank.textOf("list"), QString("List č. .............."));
        QCOMPARE(blank.textOf("nadpis"), QString("KNIHA ÚRAZŮ - EVIDOVANÝ ÚRAZ ZAMĚSTNANCE Č. ..........."));
        // Each yes/no box offers both answers for the writer to choose.
        for (const char *yesNo : {"pravidelne", "lekar", "navykove"})
            QCOMPARE(blank.textOf(yesNo), QString("Ano          Ne"));
        for (const char *signature : {"podpispostizeny", "podpissvedek", "podpisodbory", "podpisprosetril"})
            QVERIFY(blank.textOf(signature).startsWith("......"));
        // No kind of injury is marked with '>' on the blank form.
        for (int kind = 1; kind <= 5; ++kind)
            QVERIFY(!blank.textOf(QString("druhurazu%1").arg(kind)).contains('>'));
        QCOMPARE(blank.textOf("jmeno").trimmed(), QString());
        QCOMPARE(blank.textOf("registdne"), QString());
        // The description box is taller than on the filled form.
        QVERIFY(blank.itemsNamed("popisdeje").first().rect.height() >= 160);
    }
};

TRELVO_TEST(InjuryDocumentsTest)
TRELVO_TEST(BlankFormsTest)

#include "InjuryDocumentsTest.moc"
