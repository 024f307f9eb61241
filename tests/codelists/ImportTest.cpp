/*
 * Tests importing code lists from CSV files. ParseCodeListFile turns raw bytes into normalised
 * rows under given column widths and refuses bad files with a reason. ColumnWidths reads the
 * widths from the database. ReplaceCodeList swaps a table's rows, with progress reports,
 * cancellation and a size bound on the trace. TCodeListImportForm loads a file, previews it, asks
 * for confirmation and replaces the rows. Parser cases take their widths from schemaWidths and
 * need no database; the replacement and window cases use an OpenCompany and compare row counts
 * before and after.
 */
#include "ClassificationTree.h"
#include "CodeListImport.h"
#include "CodeListImportForm.h"
#include "CodeListTestSupport.h"
#include "MessageBoxes.h"
#include "SqlTrace.h"
#include "TestMain.h"
#include "UrazData.h"
#include "TestSupport.h"
#include "Windows1250.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Lets ImportTarget be used as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(ImportTarget)

namespace {

QString fixture(const QString &name)
{
    // The name is appended to the CODELIST_FIXTURES literal with no separator added.
    return QStringLiteral(CODELIST_FIXTURES) + name;
}

// Mirrors the database widths for the parser tests, keyed by column name; an ImportTarget outside
// the four cases gets an empty map.
QMap<QString, int> schemaWidths(ImportTarget target)
{
    // The widths of the common database's columns.
    switch (target) {
    case ImportTarget::CzNace: return {{"KODCZNACE", 5}, {"NAZEV", 255}};
    case ImportTarget::CzIsco: return {{"KODCZISCO", 5}, {"NAZEV", 255}};
    case ImportTarget::Okec: return {{"KODOKEC", 6}, {"NAZEV", 240}};
    case ImportTarget::Psc: return {{"PSC", 6}, {"OBEC", 50}, {"POSTA", 50}, {"OKRES", 50}};
    }
    return {};
}

// Collects column 0 of each row, which holds the normalised code.
QStringList codes(const ImportedList &list)
{
    QStringList out;
    for (const QStringList &row : list.rows)
        out << row.at(0);
    return out;
}

} // namespace

class ImportTest : public QObject
{
    Q_OBJECT

private slots:
    // Each sample file gives its target, the expected codes in file order, the full second row,
    // the number of skipped lines and the encoding the parser detects. The CZ-NACE file with a
    // section expects one skipped line. The postcodes stay unsorted (110 00, 537 01, 350 02).
    void publishersFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ImportTarget>("target");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("secondRow");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("ČSÚ CZ-NACE, UTF-8, quoted, with a section")
            << "csu_cznace_utf8.csv" << ImportTarget::CzNace << QStringList{"01", "011", "0111", "0113", "02"}
            << QStringList{"011", "Pěstování plodin jiných než trvalých"} << 1 << "UTF-8";
        QTest::newRow("ČSÚ CZ-ISCO, Windows-1250, commas")
            << "csu_czisco_cp1250.csv" << ImportTarget::CzIsco << QStringList{"1", "11", "111", "1111", "11110", "2"}
            << QStringList{"11", "Zákonodárci, nejvyšší státní úředníci a nejvyšší představitelé společností"} << 0
            << "Windows-1250";
        QTest::newRow("Czech Post postcodes, Windows-1250")
            << "posta_psc_cp1250.csv" << ImportTarget::Psc << QStringList{"110 00", "537 01", "350 02", "500 03"}
            << QStringList{"537 01", "Chrudim", "Chrudim 1", "Chrudim"} << 0 << "Windows-1250";
        QTest::newRow("plain code and name, tabs, byte-order mark")
            << "plain_okec_tab.csv" << ImportTarget::Okec << QStringList{"01.1", "01", "01.11"}
            << QStringList{"01", "Zemědělství"} << 0 << "UTF-8";
    }

    void publishersFiles()
    {
        QFETCH(QString, file);
        QFETCH(ImportTarget, target);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, secondRow);
        QFETCH(int, skipped);
        QFETCH(QString, encoding);
        // Parsing starts from the file's bytes, so encoding and delimiter detection run on the
        // file as read.
        const ImportedList list = ParseCodeListFile(ReadFile(fixture(file)), target, schemaWidths(target));
        QCOMPARE(::codes(list), codes);
        QCOMPARE(list.rows.at(1), secondRow);
        QCOMPARE(list.skipped, skipped);
        QCOMPARE(list.encoding, encoding);
    }

    // Codes are normalised per target. CZ-NACE and CZ-ISCO drop dots and blanks (01.1 to 011, 1 1
    // 1 to 111). Postcodes get a blank after the third digit (12345 to 123 45). OKEČ codes get
    // dots after two and three digits (0111 to 01.11, 01 12 to 01.12). Trailing delimiters, blank
    // lines, a quoted line break in an unused column, commas and a trailing 0x1A byte must neither
    // add nor break rows.
    void smallerFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ImportTarget>("target");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("no header, code first") << QByteArray("01;Zemědělství\n01.1;Plodiny\n") << ImportTarget::CzNace
                                               << QStringList{"01", "011"};
        QTest::newRow("header with diacritics") << QByteArray("Kód;Název\n1 1 1;Zákonodárci\n") << ImportTarget::CzIsco
                                                << QStringList{"111"};
        QTest::newRow("blank lines and trailing delimiters") << QByteArray("KOD;NAZEV;\n\n21;Vědci;\r\n\r\n")
                                                             << ImportTarget::CzIsco << QStringList{"21"};
        QTest::newRow("postcodes without header") << QByteArray("12345;Obec;Pošta;Okres\n54321;Jiná;;\n")
                                                  << ImportTarget::Psc << QStringList{"123 45", "543 21"};
        QTest::newRow("OKEČ codes without dots get them")
            << QByteArray("KOD;NAZEV\n01;A\n011;B\n0111;C\n01 12;D\n") << ImportTarget::Okec
            << QStringList{"01", "01.1", "01.11", "01.12"};
        QTest::newRow("postcode with a blank") << QByteArray("PSC;OBEC\n\"530 02\";Pardubice\n") << ImportTarget::Psc
                                               << QStringList{"530 02"};
        QTest::newRow("quoted line break in a column left out")
            << QByteArray("CHODNOTA;TEXT;POZNAMKA\r\n01;Zemědělství;\"Zahrnuje:\r\n- pěstování\"\r\n02;Lesnictví;\r\n")
            << ImportTarget::CzNace << QStringList{"01", "02"};
        QTest::newRow("commas, a name with commas in quotes")
            << QByteArray("KOD,NAZEV\n01,\"Zemědělství, myslivost\"\n02,Lesnictví\n") << ImportTarget::CzNace
            << QStringList{"01", "02"};
        QTest::newRow("DOS end-of-file mark") << QByteArray("KOD;NAZEV\r\n01;A\r\n\x1A") << ImportTarget::CzNace
                                              << QStringList{"01"};
    }

    void smallerFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ImportTarget, target);
        QFETCH(QStringList, codes);
        QCOMPARE(::codes(ParseCodeListFile(bytes, target, schemaWidths(target))), codes);
    }

    // Each case gives the start of the expected message. Line numbers are file lines, so a quoted
    // value spanning two lines counts as two, and an error names the line where its record starts.
    void badFilesAreRefusedWithTheReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ImportTarget>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << ImportTarget::CzNace << "Soubor je prázdný.";
        QTest::newRow("only blanks") << QByteArray(" \r\n\r\n") << ImportTarget::Psc << "Soubor je prázdný.";
        QTest::newRow("header only") << QByteArray("CHODNOTA;TEXT\n") << ImportTarget::CzNace
                                     << "Soubor neobsahuje žádné řádky s daty.";
        QTest::newRow("no recognisable header") << QByteArray("foo;bar;baz\n1;2;3\n") << ImportTarget::CzIsco
                                                << "Soubor nemá rozpoznatelnou hlavičku";
        QTest::newRow("no delimiter at all") << QByteArray("Seznam obcí\nPraha\n") << ImportTarget::Psc
                                             << "Soubor nemá rozpoznatelnou hlavičku";
        QTest::newRow("postcodes without a town column") << QByteArray("PSC;POSTA\n11000;Praha 1\n") << ImportTarget::Psc
                                                         << "Soubor nemá rozpoznatelnou hlavičku: chybí sloupec PSČ (PSC) nebo sloupec obce";
        QTest::newRow("not text") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(64, '\0')
                                  << ImportTarget::CzNace << "Soubor není textový soubor CSV";
        // With ';' taken from the header, the comma line reads as one field against the header's
        // two.
        QTest::newRow("mixed delimiters") << QByteArray("CHODNOTA;TEXT\n01;Zemědělství\n02,Lesnictví\n")
                                          << ImportTarget::CzNace << "Řádek 3: má 1 polí, hlavička jich má 2";
        QTest::newRow("code too long") << QByteArray("KOD;NAZEV\n1;A\n111111;B\n") << ImportTarget::CzIsco
                                       << "Řádek 3: hodnota „111111“ má 6 znaků, sloupec KODCZISCO jich pojme nejvýše 5.";
        // 01111 becomes 01.11.1 once dotted, seven characters against KODOKEC's six.
        QTest::newRow("OKEČ code too long once dotted") << QByteArray("KOD;NAZEV\n01111;A\n") << ImportTarget::Okec
                                                        << "Řádek 2: hodnota „01.11.1“ má 7 znaků, sloupec KODOKEC";
        QTest::newRow("name too long") << QByteArray("PSC;OBEC\n11000;") + QByteArray(51, 'x') + "\n"
                                       << ImportTarget::Psc << "Řádek 2: hodnota";
        QTest::newRow("letters in a CZ-ISCO code") << QByteArray("KOD;NAZEV\n1;A\n1x;B\n") << ImportTarget::CzIsco
                                                   << "Řádek 3: „1x“ není kód CZ-ISCO.";
        QTest::newRow("postcode of four digits") << QByteArray("PSC;OBEC\n1100;Praha\n") << ImportTarget::Psc
                                                 << "Řádek 2: „1100“ není PSČ.";
        QTest::newRow("code twice") << QByteArray("KOD;NAZEV\n01;A\n01.;B\n") << ImportTarget::CzNace
                                    << "Řádek 3: kód „01“ už je na řádku 2.";
        QTest::newRow("missing name") << QByteArray("KOD;NAZEV\n01;\n") << ImportTarget::CzNace
                                      << "Řádek 2: chybí název.";
        QTest::newRow("unclosed quote") << QByteArray("KOD;NAZEV\n01;\"Zemědělství\n02;Lesnictví\n")
                                        << ImportTarget::CzNace << "Řádek 2: uvozovky pole nejsou uzavřeny";
        QTest::newRow("row after a value of two lines names its own line")
            << QByteArray("KOD;NAZEV;POZNAMKA\n1;A;\"x\ny\"\n1x;B;\n") << ImportTarget::CzIsco
            << "Řádek 4: „1x“ není kód CZ-ISCO.";
        QTest::newRow("too many fields in a row of two lines names the line it starts on")
            << QByteArray("KOD;NAZEV\n1;A\n11;\"B\nC\";navíc\n") << ImportTarget::CzIsco
            << "Řádek 3: má 3 polí, hlavička jich má 2";
        QTest::newRow("character Windows-1250 cannot hold") << QByteArray("KOD;NAZEV\n01;Zemědělství ✓\n")
                                                            << ImportTarget::CzNace << "Řádek 2: text";
    }

    void badFilesAreRefusedWithTheReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ImportTarget, target);
        QFETCH(QString, message);
        // ErrorOf turns the thrown refusal into its message; only its start is compared.
        const QString error = ErrorOf([&] { ParseCodeListFile(bytes, target, schemaWidths(target)); });
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    // ColumnWidths reads the widths from the open database and raises an error for a table that
    // does not exist.
    void widthsComeFromTheDatabase()
    {
        OpenCompany company;
        QCOMPARE(ColumnWidths(company.common(), "CZISCO").value("KODCZISCO"), 5);
        QCOMPARE(ColumnWidths(company.common(), "PSC").value("OBEC"), 50);
        QVERIFY(!ErrorOf([&] { ColumnWidths(company.common(), "NEEXISTUJE"); }).isEmpty());
    }

    // The progress callback counts its calls and always returns true, so the replacement runs to
    // the end. The tree built afterwards by code prefix nests 011 under 01, and 0111 and 0113
    // under 011, with 02 on its own.
    void replacingBuildsTheTreeOfTheNewEdition()
    {
        OpenCompany company;
        const ImportedList list = ReadCodeListFile(fixture("csu_cznace_utf8.csv"), ImportTarget::CzNace, company.common());
        int calls = 0;
        ReplaceCodeList(company.common(), list, [&calls](int, int) { return ++calls > 0; });
        QVERIFY(calls > 0);
        ClassificationTree tree;
        tree.build(LoadClassification(company.common(), CzNaceKind()), TreeRule::CodePrefix);
        QCOMPARE(tree.shape(), QString("01(011(0111,0113)),02"));
    }

    // The trace starts 200 bytes short of MaxFileSize so that the import's lines must push past
    // the bound; both the current and the older trace file must stay within it.
    void largeImportKeepsTheTraceFileSmall()
    {
        OpenCompany company;
        SqlTrace &trace = company.data->trace;
        // A trace nearly full already, so the import also crosses the bound.
        WriteFile(trace.fileName(), QByteArray(SqlTrace::MaxFileSize - 200, 'x'));
        ImportedList list;
        list.target = ImportTarget::Psc;
        // 20000 postcodes from 100 00 to 299 99, each split after its third digit.
        for (int i = 0; i < 20000; ++i) {
            const QString code = QString::number(10000 + i);
            list.rows << QStringList{code.left(3) + ' ' + code.mid(3), "Obec " + code, "Pošta " + code, "Okres"};
        }
        ReplaceCodeList(company.common(), list);
        QCOMPARE(CountRows(company.common(), "PSC"), 20000);
        const QByteArray file = ReadFile(trace.fileName()) + ReadFile(trace.olderFileName());
        QVERIFY(QFileInfo(trace.fileName()).size() <= SqlTrace::MaxFileSize);
        QVERIFY(QFileInfo(trace.olderFileName()).size() <= SqlTrace::MaxFileSize);
        // The rows are not traced one by one; one line counts them.
        QCOMPARE(file.count("INSERT INTO PSC"), 1);
        // The summary line carries the statement count, and the DELETE that empties the table is
        // traced as well.
        QVERIFY(file.contains(QString("20000 příkazů").toUtf8()));
        QVERIFY(file.contains("DELETE FROM PSC"));
    }

    // A callback that returns false stops the replacement. The error names the interruption, and
    // the table keeps its earlier row count, so the delete does not persist either.
    void stoppedReplacementChangesNothing()
    {
        OpenCompany company;
        const int before = CountRows(company.common(), "PSC");
        const ImportedList list = ReadCodeListFile(fixture("posta_psc_cp1250.csv"), ImportTarget::Psc, company.common());
        const QString error = ErrorOf([&] { ReplaceCodeList(company.common(), list, [](int, int) { return false; }); });
        QVERIFY(error.contains("přerušena"));
        QCOMPARE(CountRows(company.common(), "PSC"), before);
    }

    void importWindowShowsTheRowsAndAsksFirst_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("confirmed") << MessageAnswer::Yes;
        QTest::newRow("declined") << MessageAnswer::No;
    }

    // Loading fills the summary and a four-row preview in file order and enables Replace.
    // replace() returns whether it replaced, which follows the confirmation answer, and the first
    // message shown is that confirmation.
    void importWindowShowsTheRowsAndAsksFirst()
    {
        QFETCH(MessageAnswer, answer);
        OpenCompany company;
        ScriptedResponder responder;
        responder.answer(answer);
        TCodeListImportForm form(company.common());
        form.setTarget(ImportTarget::Psc);
        QVERIFY(form.loadFile(fixture("posta_psc_cp1250.csv")));
        QVERIFY(form.summary()->text().startsWith("Načteno řádků: 4"));
        QCOMPARE(form.preview()->rowCount(), 4);
        QCOMPARE(form.preview()->item(0, 0)->text(), QString("110 00"));
        QVERIFY(form.replaceButton()->isEnabled());
        const int before = CountRows(company.common(), "PSC");
        QCOMPARE(form.replace(), answer == MessageAnswer::Yes);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Confirmation);
        QCOMPARE(CountRows(company.common(), "PSC"), answer == MessageAnswer::Yes ? 4 : before);
        if (answer == MessageAnswer::Yes) {
            QCOMPARE(company.common().select("SELECT OBEC FROM PSC WHERE PSC = '500 03'").text(0, "OBEC"),
                     QString("Hradec Králové"));
        }
    }

    // letters counts the x characters before the quoted u. In the file the name takes letters plus
    // 3 characters. When stored, each of its two quotes takes two, giving letters plus 5: 43 gives
    // 48, 45 gives 50, and 47 gives 52 against OBEC's 50, although only 50 characters appear in
    // the file.
    void quotedNamesAreCheckedAsStoredBeforeAsking_data()
    {
        QTest::addColumn<int>("letters");  // before the quoted "u"
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("fits: 48 characters stored") << 43 << "";
        QTest::newRow("fits exactly: 50 stored") << 45 << "";
        QTest::newRow("too long: 52 stored, 50 in the file") << 47
                                                        << "Řádek 3: hodnota „%1\"u\"“ má 52 znaků, sloupec OBEC jich "
                                                           "pojme nejvýše 50. Uvozovky a zpětná lomítka se ukládají jako "
                                                           "dva znaky.";
    }
    void quotedNamesAreCheckedAsStoredBeforeAsking()
    {
        QFETCH(int, letters);
        QFETCH(QString, message);
        OpenCompany company;
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);
        TempDataFolder folder;
        const QString path = folder.file("psc.csv");
        // The name in the file: letters, then "u" in double quotes, written
        // the CSV way with each quote doubled inside a quoted field.
        WriteFile(path, "PSC;OBEC;POSTA;OKRES\r\n11000;Praha;Praha 1;Praha\r\n12000;\"" + QByteArray(letters, 'x')
                            + "\"\"u\"\"\";Praha 2;Praha\r\n");
        TCodeListImportForm form(company.common());
        form.setTarget(ImportTarget::Psc);
        const int before = CountRows(company.common(), "PSC");
        const bool loaded = form.loadFile(path);
        if (message.isEmpty()) {
            QVERIFY(loaded);
            QVERIFY(form.replace());
            QCOMPARE(CountRows(company.common(), "PSC"), 2);
            // The stored OBEC has a backslash before each quote, the two-character form the length
            // check counts.
            QCOMPARE(company.common().select("SELECT OBEC FROM PSC WHERE PSC = '120 00'").text(0, "OBEC"),
                     QString(letters, 'x') + "\\\"u\\\"");
            return;
        }
        // Refused while reading the file, with its line, before any question.
        QVERIFY(!loaded);
        // A refused load shows only the error, with no confirmation, and leaves Replace disabled.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Error);
        QCOMPARE(responder.shown.at(0).text, message.arg(QString(letters, 'x')));
        QVERIFY(!form.replaceButton()->isEnabled());
        QCOMPARE(CountRows(company.common(), "PSC"), before);
    }

    void brokenFileInTheWindowChangesNothing()
    {
        OpenCompany company;
        ScriptedResponder responder;
        TempDataFolder folder;
        const QString path = folder.file("rozbity.csv");
        WriteFile(path, ToWindows1250("CHODNOTA;TEXT\n1;Zákonodárci\n11;Nejvyšší;navíc\n"));
        TCodeListImportForm form(company.common());
        form.setTarget(ImportTarget::CzIsco);
        const int before = CountRows(company.common(), "CZISCO");
        QVERIFY(!form.loadFile(path));
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Error);
        QVERIFY(responder.shown.at(0).text.startsWith("Řádek 3:"));
        QVERIFY(!form.replaceButton()->isEnabled());
        QVERIFY(!form.replace());
        QCOMPARE(CountRows(company.common(), "CZISCO"), before);
    }
};

TRELVO_TEST(ImportTest)
#include "ImportTest.moc"
