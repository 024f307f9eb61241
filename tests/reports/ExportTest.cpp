/*
 * Exercises report export and preview from end to end. A sample injury book entry is inserted into
 * a test company database and prepared once as a document. That document is written as PDF,
 * workbook, rich text, HTML, pictures and the native format, and each file is read back to check
 * its texts, layout and leading bytes, using pdftotext/pdfinfo, a workbook reader, the local
 * rtfToText scanner or QTextDocument. ExportTest keeps the open company and the prepared document
 * for all its slots, from initTestCase to cleanupTestCase. PreviewTest drives the preview pane and
 * forms, with messages and progress answers scripted by objects held in scope.
 */
#include "ReadWithProgress.h"
#include "Error.h"
#include "Exporters.h"
#include "InjuryDocuments.h"
#include "InjuryPreview.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
#include "Printout.h"
#include "SqlLiteral.h"
#include "StopAnswer.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace {

// The texts every export of the sample book entry must carry.
const QStringList ExpectedTexts = {"KNIHA ÚRAZŮ - EVIDOVANÝ ÚRAZ ZAMĚSTNANCE Č. 12/2024", "Příjmení a jméno zraněného:",
                                   "Novák Jan", "Žluťoučký kůň úpěl: \"ďábelské\" ódy \\ & <b>",
                                   "- dopravní prostředek"};

// Allocates the key first, then writes the row inside one change() call. The description is bound
// as the named parameter PopisDeje instead of being formatted into the statement. Its text, with
// double quotes, a backslash, an ampersand and tag-like brackets, equals an ExpectedTexts entry,
// so every export is checked on escaping those characters. Returns the key for
// PrepareStoredInjuryDocument.
int insertBookEntry(Connection &connection)
{
    const int id = connection.nextId("URAZEVIDOVANY");
    connection.change([&] {
        connection.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, EVIDENCNICISLO, JMENO, PRIJMENI, ZDROJURAZU, "
                                     "DATUMURAZ, REGISTDNE) VALUES (%d, '12/2024', 'Jan', 'Novák', 1, '05.03.2024', "
                                     "'01.01.0001');",
                                     {SqlValue::integer(id)}));
        connection.execute(SqlFormat("UPDATE URAZEVIDOVANY SET POPISDEJE=:PopisDeje WHERE ID=%d;", {SqlValue::integer(id)}),
                           {{"PopisDeje", "Žluťoučký kůň úpěl: \"ďábelské\" ódy \\ & <b>"}});
    });
    return id;
}

// Plain text of a rich-text file, read the way a word processor reads it:
// groups, control words and \uN escapes (with their one-character fallback).
QString rtfToText(const QByteArray &rtf, bool *balanced)
{
    // Scans byte by byte while tracking group depth. Braces only change the depth, an escaped
    // backslash or brace is kept as text, and a control word with its optional number and one
    // delimiting blank is consumed. Other bytes count only inside a group, with CR and LF dropped.
    // Text of every group is collected, header tables included, which is enough for contains()
    // checks. Example: {\b Ab\par} gives "Ab" plus a newline, with depth back at 0.
    QString text;
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            // A backslash at the very end reads as if followed by a blank, so no index past the
            // end is read.
            const char next = i + 1 < rtf.size() ? rtf.at(i + 1) : ' ';
            if (next == '\\' || next == '{' || next == '}') {
                text += QChar(next);
                ++i;
                continue;
            }
            int j = i + 1;
            QByteArray word;
            while (j < rtf.size() && std::isalpha(uchar(rtf.at(j))))
                word += rtf.at(j++);
            QByteArray number;
            while (j < rtf.size() && (std::isdigit(uchar(rtf.at(j))) || rtf.at(j) == '-'))
                number += rtf.at(j++);
            if (j < rtf.size() && rtf.at(j) == ' ')
                ++j;
            if (word == "u") {
                // The parameter is read as a signed 16-bit value and reinterpreted unsigned, so
                // negative values map above 0x7FFF: -3913 becomes 61623.
                text += QChar(ushort(number.toShort()));
                ++j;  // the fallback character
            } else if (word == "par" || word == "line" || word == "page") {
                text += '\n';
            } else if (word == "tab") {
                text += '\t';
            }
            // The loop's ++i then lands on j, the first byte after the consumed word.
            i = j - 1;
        } else if (c != '\n' && c != '\r' && depth >= 1) {
            text += QChar(c);
        }
    }
    *balanced = depth == 0;
    return text;
}

// Runs a program synchronously with a 60 second limit. A timeout, a start failure or a non-zero
// exit all give an empty string, so the caller's contains() checks fail instead of hanging.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Collapses runs of whitespace, line breaks included, into single blanks and trims both ends, so
// text wrapped by pdftotext still matches one-line expectations.
QString simplified(const QString &text)
{
    return text.simplified();
}

} // namespace

// Export checks sharing one open company and one prepared document. QtTest runs the slots in
// declaration order, and each _data slot feeds the slot of the same name.
class ExportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    // Compared by value in later slots to show that a failed save or open leaves a pane's document
    // unchanged.
    PreparedDocument m_document;

private slots:
    // Templates are registered before anything is prepared. The document is prepared once from the
    // stored entry, and every export slot reads it.
    void initTestCase()
    {
        RegisterInjuryTemplates();
        m_company = std::make_unique<OpenCompany>();
        const int id = insertBookEntry(m_company->company());
        m_document = PrepareStoredInjuryDocument(InjuryDocument::BookEntry, m_company->company(), id);
    }

    void cleanupTestCase() { m_company.reset(); }

    // A missing pdftotext or pdfinfo fails the test with a message naming the package instead of
    // skipping it. Both sides are whitespace-simplified, so wrapping in the extracted text does
    // not matter. pdfinfo's output must mention A4 as the page size.
    void pdfTextIsExtractable()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), MissingProgram("pdftotext", "poppler-utils"));
        const QString path = m_company->folder.file("zaznam.pdf");
        ExportDocument(m_document, ExportFormat::Pdf, path);
        const QString text = simplified(run(pdftotext, {"-enc", "UTF-8", path, "-"}));
        for (const QString &expected : ExpectedTexts)
            QVERIFY2(text.contains(simplified(expected)), qPrintable(expected + "\n---\n" + text));
        const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
        QVERIFY2(!pdfinfo.isEmpty(), MissingProgram("pdfinfo", "poppler-utils"));
        const QString info = run(pdfinfo, {path});
        QVERIFY2(info.contains("A4"), qPrintable(info));
    }

    // Unlike the PDF check, each expected text must equal a whole cell, so every box text lands in
    // one cell untouched. workbook.available is false when unzip is missing.
    void spreadsheetHoldsEveryBoxText()
    {
        const QString path = m_company->folder.file("zaznam.xlsx");
        ExportDocument(m_document, ExportFormat::Xlsx, path);
        const Workbook workbook = ReadWorkbook(path);
        QVERIFY2(workbook.available, MissingProgram("unzip", "unzip"));
        QStringList texts;
        for (const WorkbookCell &cell : workbook.cells)
            texts << cell.text;
        for (const QString &expected : ExpectedTexts)
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        // The date of the injury is a date a spreadsheet can compute with.
        bool dateFound = false;
        // Spreadsheet serials count days from 30 December 1899, so the entry's date of 5 March
        // 2024 must be stored as 45356 and flagged as a date.
        for (const WorkbookCell &cell : workbook.cells)
            dateFound = dateFound || (cell.isDate && cell.number == QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5)));
        QVERIFY(dateFound);
        QCOMPARE(workbook.dateFormat, QString("d.m.yyyy"));
    }

    // One row per printed line: the page header once at the top, no page
    // footer, no empty row where a sheet ends; numbers and dates typed, texts
    // without the blanks that placed them in their boxes, a tick on the row of
    // its label.
    void spreadsheetRowsAreTheLinesOfTheDocument()
    {
        // Builds a box from band, text, rectangle and an optional typed value. Its kind and the
        // other fields keep their defaults.
        auto item = [](BandKind band, const QString &text, QRectF rect, const QVariant &value = QVariant()) {
            PreparedItem i;
            i.band = band;
            i.text = text;
            i.rect = rect;
            i.value = value;
            return i;
        };
        // Two pages, each with a header, two data rows at tops 80 and 98, a ticked mark beside its
        // label, and a footer near the bottom. n runs from 1 to 4 across the pages, so the values
        // are 10 to 40 and the dates 1 to 4 March.
        PreparedDocument document;
        for (int p = 0; p < 2; ++p) {
            PreparedPage page;
            page.items << item(BandKind::PageHeader, QString("List č. %1").arg(p + 1), QRectF(36, 36, 300, 16));
            for (int r = 0; r < 2; ++r) {
                const double top = 80 + r * 18;
                const int n = p * 2 + r + 1;
                // The leading blank in the name is what the export must strip from the cell text.
                page.items << item(BandKind::MasterData, QString(" Novák %1").arg(n), QRectF(36, top, 148, 18))
                           << item(BandKind::MasterData, QString::number(n * 10), QRectF(184, top, 64, 18), n * 10)
                           << item(BandKind::MasterData, QString("%1.3.2024").arg(n), QRectF(248, top, 96, 18),
                                   QDate(2024, 3, n));
            }
            PreparedItem mark;
            mark.kind = BoxKind::Mark;
            mark.checked = true;
            mark.rect = QRectF(36, 143, 12, 12);
            page.items << mark << item(BandKind::MasterData, "žena", QRectF(52, 140, 80, 16));
            page.items << item(BandKind::PageFooter, QString("Strana %1 z 2").arg(p + 1), QRectF(36, 1080, 300, 16));
            document.pages << page;
        }
        const QString path = m_company->folder.file("radky.xlsx");
        ExportDocument(document, ExportFormat::Xlsx, path);
        const Workbook workbook = ReadWorkbook(path);
        QVERIFY2(workbook.available, MissingProgram("unzip", "unzip"));
        // Expected rows: 0 is the first header, 1-2 are page-one data, 3 is its tick row, 4-5 are
        // page-two data and 6 is its tick row. The second header, both footers and the page break
        // add none.
        QCOMPARE(workbook.rowCount(), 7);
        QCOMPARE(workbook.rowTexts(0), QStringList{"List č. 1"});
        // The name is expected in column 0, the number in column 2 and the date in column 3.
        // Column 1 is not checked.
        const QList<int> dataRows{1, 2, 4, 5};
        double sum = 0;
        for (int k = 0; k < dataRows.size(); ++k) {
            const int row = dataRows.at(k);
            QCOMPARE(workbook.cell(row, 0).text, QString("Novák %1").arg(k + 1));
            QVERIFY(workbook.cell(row, 2).isNumber && !workbook.cell(row, 2).isDate);
            sum += workbook.cell(row, 2).number;
            QVERIFY(workbook.cell(row, 3).isDate);
            // Row k must hold 2024-03-(k+1): for k 0 that is serial 45352.
            QCOMPARE(workbook.cell(row, 3).number, double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, k + 1))));
        }
        // 10+20+30+40 gives 100 only if each number survives as a number, whatever row it lands
        // in.
        QCOMPARE(sum, 100.0);
        for (int row : {3, 6})
            QCOMPARE(workbook.rowTexts(row), (QStringList{"X", "žena"}));
    }

    // Whatever filter is left chosen, a file's content is what its name's
    // extension says; a name without a known extension gets the filter's.
    void contentFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("written");
        // Per filter: its own extension under the other filter keeps the name. Each alternative
        // extension, upper-cased to show that case does not matter, also keeps it. A bare name
        // takes the chosen filter's extension.
        for (const ExportFilter &filter : ExportFilters()) {
            // PDF is paired with XLSX and every other format with PDF, so the chosen filter always
            // differs from the one the name implies.
            const ExportFormat other = filter.format == ExportFormat::Pdf ? ExportFormat::Xlsx : ExportFormat::Pdf;
            const QString name = "vypis." + filter.extension;
            QTest::addRow("%s under another filter", qPrintable(name)) << name << int(other) << name;
            for (const QString &extension : filter.otherExtensions)
                QTest::addRow("vypis.%s", qPrintable(extension))
                    << "vypis." + extension.toUpper() << int(other) << "vypis." + extension.toUpper();
            QTest::addRow("no extension, %s chosen", qPrintable(filter.extension))
                << "vypis" << int(filter.format) << name;
        }
        // An unknown extension is kept, and the chosen filter's extension is appended after it.
        QTest::newRow("unknown extension") << "vypis.txt" << int(ExportFormat::Pdf) << "vypis.txt.pdf";
    }

    // ResolveExportTarget picks path and format from the typed name and the chosen filter. The
    // export's first returned file must be that path, and its first 16 bytes must begin with a
    // signature listed for the written extension.
    void contentFollowsTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        QFETCH(QString, written);
        TempDataFolder folder;
        const ExportTarget target = ResolveExportTarget(folder.file(typed), ExportFormat(chosen));
        QCOMPARE(target.path, folder.file(written));
        const QStringList files = ExportDocument(m_document, target.format, target.path);
        QCOMPARE(files.first(), target.path);
        const QByteArray head = ReadFile(target.path).left(16);
        const QHash<QString, QList<QByteArray>> signatures = {
            {"trp", {"TRELVORP"}},        {"pdf", {"%PDF"}},
            {"rtf", {"{\\rtf"}},          {"bmp", {"BM"}},
            {"jpg", {"\xFF\xD8\xFF"}},    {"jpeg", {"\xFF\xD8\xFF"}},
            {"tif", {"II*", "MM"}},       {"tiff", {"II*", "MM"}},
            {"png", {"\x89PNG"}},         {"xlsx", {"PK\x03\x04"}},
            {"htm", {"<!DOCTYPE html>"}}, {"html", {"<!DOCTYPE html>"}}};
        // The extension is lower-cased to match the table keys. One absent from the table yields
        // an empty list and the check fails, so every extension the filters can produce needs an
        // entry.
        const QString extension = QFileInfo(written).suffix().toLower();
        bool matches = false;
        for (const QByteArray &signature : signatures.value(extension))
            matches = matches || head.startsWith(signature);
        // On failure the message shows the leading bytes in hex.
        QVERIFY2(matches, qPrintable(extension + ": " + head.toHex(' ')));
    }

    void richTextReadsBack_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::newRow("advanced layout") << false;
        QTest::newRow("simple, scaled") << true;
    }

    void richTextReadsBack()
    {
        QFETCH(bool, simple);
        const QString path = m_company->folder.file(simple ? "prosty.rtf" : "rozvrzeny.rtf");
        ExportDocument(m_document, simple ? ExportFormat::RtfSimple : ExportFormat::RtfAdvanced, path);
        const QByteArray rtf = ReadFile(path);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
        for (const char c : rtf)
            QVERIFY2(uchar(c) < 0x80, "rich text must be 7-bit");
        bool balanced = false;
        const QString text = rtfToText(rtf, &balanced);
        QVERIFY(balanced);
        for (const QString &expected : ExpectedTexts)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        if (simple) {
            // Tab stops stretched by 1.3: a box 380 units from the margin
            // becomes a stop at (36 + 380) * 1.3 * 15 twips.
            QVERIFY(rtf.contains("\\tx8112"));
        } else {
            // \pvpg and \phpg position frames relative to the page, which the simple layout does
            // not use.
            QVERIFY(rtf.contains("\\pvpg\\phpg"));
        }
    }

    void htmlReadsBack_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::newRow("table") << false;
        QTest::newRow("advanced layout") << true;
    }

    // The .htm name goes with the table export and .html with the advanced one. Both need a
    // doctype, a UTF-8 meta tag and no frameset, and QTextDocument's plain text must hold every
    // expected text.
    void htmlReadsBack()
    {
        QFETCH(bool, advanced);
        const QString path = m_company->folder.file(advanced ? "zaznam.html" : "zaznam.htm");
        ExportDocument(m_document, advanced ? ExportFormat::HtmlAdvanced : ExportFormat::HtmlTable, path);
        const QString html = QString::fromUtf8(ReadFile(path));
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(!html.contains("<frameset"));
        QTextDocument reader;
        reader.setHtml(html);
        const QString text = reader.toPlainText();
        for (const QString &expected : ExpectedTexts)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The table variant must use a table and the advanced one absolute positioning.
        QVERIFY2(html.contains(advanced ? "position: absolute" : "<table"), "layout");
    }

    void htmlReadsInThePdfsOrder()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), MissingProgram("pdftotext", "poppler-utils"));
        const QString pdf = m_company->folder.file("poradi.pdf");
        ExportDocument(m_document, ExportFormat::Pdf, pdf);
        // The -layout mode keeps pdftotext's words in page order. They are split on any
        // whitespace, with empty parts skipped.
        const QStringList pdfWords = run(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"})
                                         .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QVERIFY(!pdfWords.isEmpty());

        // The HTML is produced in memory, with no file written.
        const QString html = QString::fromUtf8(DocumentToHtmlAdvanced(m_document));
        // The page's title is the document's heading, the printout having no title of its own.
        QVERIFY2(html.contains("<title>KNIHA ÚRAZŮ - EVIDOVANÝ ÚRAZ ZAMĚSTNANCE Č. 12/2024</title>"),
                 qPrintable(html.section("<title>", 1, 1).section("</title>", 0, 0)));
        // The text as a browser reads it: the body in document order, tags and marks left out.
        QString body = html.mid(html.indexOf("<body>"));
        // The non-greedy match drops each inline SVG mark on its own, so text standing between two
        // marks survives.
        body.remove(QRegularExpression("<svg.*?</svg>"));
        // Tags become blanks, not nothing, so words of neighbouring boxes do not fuse.
        body.replace(QRegularExpression("<[^>]*>"), " ");
        // &amp; is decoded last, so an escaped entity such as &amp;lt; ends up as the text &lt;
        // and not as <.
        body.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
        const QStringList htmlWords = body.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // Where boxes of several lines stand side by side, pdftotext guesses an
        // order of its own; the words themselves must be the same, each as often.
        QStringList sortedHtml = htmlWords, sortedPdf = pdfWords;
        // Sorting both lists turns the comparison into equal multisets of words: the same words,
        // each the same number of times.
        sortedHtml.sort();
        sortedPdf.sort();
        QCOMPARE(sortedHtml, sortedPdf);
        // Up to the first such place the order is the same.
        QCOMPARE(htmlWords.mid(0, 30), pdfWords.mid(0, 30));
    }

    void htmlKeepsATickBoxWithItsLabelInReadingOrder()
    {
        // A tick box a little lower than its label, a value to the right of it
        // and a heading above, stored in another order than they are read.
        PreparedDocument document;
        // The mark at y 103 sits three units below its label at y 100, and both must still be read
        // as one line.
        document.pages.append(PreparedPage());
        auto text = [](const QString &value, QRectF rect) {
            PreparedItem item;
            item.text = value;
            item.rect = rect;
            return item;
        };
        PreparedItem mark;
        mark.kind = BoxKind::Mark;
        mark.checked = true;
        mark.rect = QRectF(40, 103, 12, 12);
        document.pages[0].items = {text("Hodnota", QRectF(300, 100, 100, 16)), mark,
                                   text("Zaměstnanec byl poučen", QRectF(56, 100, 200, 16)),
                                   text("Nadpis", QRectF(40, 40, 300, 20))};
        // Table export: two rows, the heading and one line, ordered by x (mark at 40, label at 56,
        // value at 300), with a checked mark written as ☒.
        const QString table = QString::fromUtf8(DocumentToHtmlTable(document));
        QCOMPARE(table.count("<tr>"), 2);
        QVERIFY2(table.contains("<tr><td>☒</td><td>Zaměstnanec byl poučen</td><td>Hodnota</td></tr>"), qPrintable(table));
        // Advanced export: the source must follow reading order although the boxes are stored in
        // another order. The mark carries an aria-label instead of the glyph, and with no document
        // title the heading becomes the page title.
        const QString advanced = QString::fromUtf8(DocumentToHtmlAdvanced(document));
        const qsizetype heading = advanced.indexOf(">Nadpis<");
        const qsizetype box = advanced.indexOf("aria-label=\"zaškrtnuto\"");
        const qsizetype label = advanced.indexOf(">Zaměstnanec byl poučen<");
        const qsizetype value = advanced.indexOf(">Hodnota<");
        // heading > 0 also proves that each text was found, since a missing one gives -1.
        QVERIFY(heading > 0 && heading < box && box < label && label < value);
        QVERIFY(!advanced.contains("☒"));
        QVERIFY(advanced.contains("<title>Nadpis</title>"));
    }

    void pagePicturesOneFilePerSheet_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("readerFormat");
        QTest::newRow("BMP") << int(ExportFormat::Bmp) << "bmp" << QByteArray("bmp");
        QTest::newRow("JPEG") << int(ExportFormat::Jpeg) << "jpg" << QByteArray("jpeg");
        QTest::newRow("TIFF") << int(ExportFormat::Tiff) << "tif" << QByteArray("tiff");
    }

    void pagePicturesOneFilePerSheet()
    {
        QFETCH(int, format);
        QFETCH(QString, extension);
        QFETCH(QByteArray, readerFormat);
        const PreparedDocument blank = PrepareBlankForm(InjuryDocument::RegisteredRecord);
        const QString path = m_company->folder.file("registrace." + extension);
        // A blank form with three sheets gives one file per sheet. The first is at the given path
        // and the later ones get _2 and _3 before the extension.
        const QStringList files = ExportDocument(blank, ExportFormat(format), path);
        QCOMPARE(files, QStringList({path, m_company->folder.file("registrace_2." + extension),
                                     m_company->folder.file("registrace_3." + extension)}));
        for (const QString &file : files) {
            QImageReader reader(file);
            // QImageReader detects the format from the content, not from the file's extension.
            QCOMPARE(reader.format(), readerFormat);
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(1241, 1754));  // A4 at 150 dpi
            // The sheet is drawn on it, not left white.
            int dark = 0;
            // Every second pixel in both directions samples a quarter of the image. More than 2000
            // samples below mid lightness count as a drawn sheet.
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    dark += image.pixelColor(x, y).lightness() < 128;
            QVERIFY2(dark > 2000, qPrintable(QString::number(dark)));
        }
    }

    // Saving page by page can be stopped: then no file at all is written,
    // not the first pages of the set.
    void stoppedExportWritesNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("extension");
        QTest::newRow("PDF") << int(ExportFormat::Pdf) << "pdf";
        QTest::newRow("pictures") << int(ExportFormat::Png) << "png";
        QTest::newRow("workbook") << int(ExportFormat::Xlsx) << "xlsx";
        QTest::newRow("rich text") << int(ExportFormat::RtfAdvanced) << "rtf";
        QTest::newRow("rich text, rows") << int(ExportFormat::RtfSimple) << "rtf";
        QTest::newRow("HTML table") << int(ExportFormat::HtmlTable) << "htm";
        QTest::newRow("HTML, advanced layout") << int(ExportFormat::HtmlAdvanced) << "html";
    }
    // The callback receives pages done and pages in all and returns whether to go on. (1,3) goes
    // on and (2,3) stops. PreparationStopped must escape ExportDocument, and the fresh folder must
    // hold no file, not even finished pages.
    void stoppedExportWritesNothing()
    {
        QFETCH(int, format);
        QFETCH(QString, extension);
        const PreparedDocument blank = PrepareBlankForm(InjuryDocument::RegisteredRecord);
        TempDataFolder folder;
        const QString path = folder.file("zastaveno." + extension);
        QList<int> told;
        QVERIFY_THROWS_EXCEPTION(PreparationStopped,
                                 ExportDocument(blank, ExportFormat(format), path, [&](int done, int all) {
                                     told << done << all;
                                     return done < 2;
                                 }));
        QCOMPARE(told, (QList<int>{1, 3, 2, 3}));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // Saving into folders that do not exist must return false with exactly one error message
    // naming the path. The pane's document stays as it was and no file appears.
    void unwritablePathGivesAClearMessageAndKeepsThePreview()
    {
        TPreviewPane pane;
        pane.setDocument(m_document);
        const QString path = m_company->folder.file("neexistuje/slozka/zaznam.pdf");
        ScriptedResponder responder;
        QVERIFY(!pane.saveAs(path, ExportFormat::Pdf));
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QVERIFY2(responder.shown.first().text.contains(path), qPrintable(responder.shown.first().text));
        QVERIFY(pane.document() == m_document);
        QVERIFY(!QFileInfo::exists(path));
        // The next attempt to a good place works.
        QVERIFY(pane.saveAs(m_company->folder.file("zaznam2.pdf"), ExportFormat::Pdf));
        // The successful save adds no message, so the count stays at 1.
        QCOMPARE(responder.shown.size(), 1);
    }

    // A native save must open in another pane as an equal document.
    void nativeDocumentOpensInThePreview()
    {
        const QString path = m_company->folder.file("zaznam.trp");
        TPreviewPane pane;
        pane.setDocument(m_document);
        QVERIFY(pane.saveAs(path, ExportFormat::Native));
        TPreviewPane other;
        QVERIFY(other.openFile(path));
        QVERIFY(other.document() == m_document);
        // A damaged file is refused with a message, the shown document stays.
        WriteFile(path, "TRELVORP\x00\x00");
        ScriptedResponder responder;
        QVERIFY(!other.openFile(path));
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(responder.shown.first().text.contains(path));
        QVERIFY(other.document() == m_document);
    }

    // A document saved by the first version of the format (no band kinds, no
    // typed values) still opens.
    void documentOfTheFirstFormatOpens()
    {
        // Writes a version-1 file by hand: the signature, version 1, title, counts and page size,
        // then a single text box with its rectangle, font, alignments, text and an empty image.
        // The order of these fields is what fromBytes must accept for version 1.
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The stream version is pinned so the encoding of the Qt types does not depend on the
        // running Qt's default.
        out.setVersion(QDataStream::Qt_6_4);
        // writeRawData writes the signature bytes without the length prefix that operator<< would
        // add.
        out.writeRawData("TRELVORP", 8);
        out << quint32(1) << QString("Starý") << qint32(0) << qint32(1) << QSizeF(A4Width, A4Height) << qint32(1);
        out << qint32(BoxKind::Text) << QString("jmeno") << QRectF(36, 36, 200, 20) << quint32(0) << FontStyle().family
            << FontStyle().size << false << false << qint32(HAlign::Left) << qint32(VAlign::Top) << true
            << QString("Novák Jan") << false << QImage();
        const PreparedDocument document = PreparedDocument::fromBytes(bytes, "stary.trp");
        QCOMPARE(document.title, QString("Starý"));
        QCOMPARE(document.textOf("jmeno"), QString("Novák Jan"));
        // A box from version 1 has no band and no value, so it must default to MasterData and an
        // invalid value.
        QCOMPARE(document.pages.first().items.first().band, BandKind::MasterData);
        QVERIFY(!document.pages.first().items.first().value.isValid());
        // The same document in today's format keeps a typed value.
        PreparedDocument typed = document;
        typed.pages[0].items[0].value = QDate(2024, 3, 5);
        // A round trip through toBytes and fromBytes must keep the typed date.
        QCOMPARE(PreparedDocument::fromBytes(typed.toBytes(), "novy.trp"), typed);
    }
};

// Checks the preview pane and forms without a user. Messages and progress answers are scripted,
// and modal windows are closed from timers.
class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void captionShowsTheTitle()
    {
        // An empty title gives the plain caption; otherwise the title follows after " - ".
        QCOMPARE(PreviewCaption(QString()), QString("Náhled"));
        QCOMPARE(PreviewCaption("Uraz registrovaný"), QString("Náhled - Uraz registrovaný"));
    }

    void searchHighlightsWhatItFinds()
    {
        PreparedDocument document = PrepareBlankForm(InjuryDocument::RegisteredRecord);
        TPreviewPane pane;
        pane.setDocument(document);
        QCOMPARE(pane.currentPage(), 0);
        ScriptedResponder responder;
        // A lower-case query finds the capitalized text, so the search ignores case. The pane
        // moves to page index 2 and highlights one item.
        QVERIFY(pane.findNext("vyjádření"));  // only on the third sheet
        QCOMPARE(pane.currentPage(), 2);
        QCOMPARE(pane.highlighted().size(), 1);
        QVERIFY(document.pages.at(2).items.at(pane.highlighted().first().item).text.contains("Vyjádření"));
        // A failed search returns false and shows one message naming the query.
        QVERIFY(!pane.findNext("neexistující text"));
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(responder.shown.first().text.contains("neexistující text"));
        // FindText searches the whole document and returns three hits for this query.
        QCOMPARE(FindText(document, "list č.").size(), 3);
    }

    void navigationAndZoom()
    {
        TPreviewPane pane;
        pane.setDocument(PrepareBlankForm(InjuryDocument::RegisteredRecord));
        // showPage clamps: 5 becomes the last index, 2, and -1 becomes 0.
        pane.showPage(5);
        QCOMPARE(pane.currentPage(), 2);
        pane.showPage(-1);
        QCOMPARE(pane.currentPage(), 0);
        pane.setZoomStep(6);
        QCOMPARE(pane.zoom(), 2.0);
        pane.resize(500, 400);
        QVERIFY(!pane.grab().toImage().isNull());  // paints without a window system
        // Zoom step 1 for a viewport A4Width + 24 wide at 96 dpi must come out at exactly 1.0.
        QCOMPARE(ZoomFactor(ZoomSteps().at(1), QSizeF(A4Width + 24, 300), 96), 1.0);
    }

    void printingWithoutPrinterSaysSoAndPrintsNothing()
    {
        // A precondition: the test environment must report no installed printer.
        QVERIFY2(!PrinterInstalled(), "a printer is installed although the tests point the print system nowhere");
        TPreviewPane pane;
        pane.setDocument(PrepareBlankForm(InjuryDocument::ChangeReport));
        ScriptedResponder responder;
        // The action is found by its text. If none matches, nothing is triggered and the message
        // count check fails.
        for (QAction *action : pane.toolBar()->actions())
            if (action->text() == "Tisk")
                action->trigger();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().text, QString("Tiskárna není nainstalována"));
        // Printing must leave the pane's document as it was.
        QCOMPARE(pane.document().pageCount(), 1);
    }

    // The window appears once preparing has run for a while, counts the
    // pages and stops the work when "Přerušit" is pressed: nothing comes back.
    void progressWindowStopsPreparing_data()
    {
        QTest::addColumn<bool>("press");
        QTest::newRow("left alone") << false;
        QTest::newRow("stopped") << true;
    }
    void progressWindowStopsPreparing()
    {
        QFETCH(bool, press);
        // StopAnswer records the progress window's button and label, and presses the button when
        // press is true.
        StopAnswer answer(press);
        int pages = 0;
        // The callback receives a progress function. PrepareWithProgress returns an empty optional
        // when stopped, as the has_value check requires.
        const std::optional<PreparedDocument> document = PrepareWithProgress(
            nullptr, [&](const PreparationProgress &progress) {
                ReportEngine engine(LoadTemplate("frReportUrazR"));
                engine.blank = true;
                // Records the pages done and forwards them; a false answer makes the engine stop.
                engine.progress = [&](int done, int inAll) {
                    pages = done;
                    return progress(done, inAll);
                };
                const std::optional<PreparedDocument> prepared = engine.prepare();
                // The engine signals a stop with an empty optional, which this callback turns into
                // the PreparationStopped exception.
                if (!prepared)
                    throw PreparationStopped();
                return *prepared;
            });
        QCOMPARE(answer.button, QString("Přerušit"));
        QCOMPARE(answer.label, QString("Příprava sestavy: strana 1"));
        QCOMPARE(document.has_value(), !press);
        // A stop after the first page leaves 1; left alone, all three sheets are prepared.
        QCOMPARE(pages, press ? 1 : 3);
    }

    // A read stopped with "Přerušit" ends at once: its statement, running on
    // a connection of its own, is cancelled in the engine, not waited for.
    void stoppedReadCancelsItsStatement()
    {
        OpenCompany company;
        // ShowAfter is zeroed so the window appears at once. It is restored before any check, so a
        // failing check cannot leave the zero delay for later tests.
        const auto delay = TPreparationProgress::ShowAfter;
        TPreparationProgress::ShowAfter = std::chrono::milliseconds(0);
        // Pressed once the statement has surely started.
        QTimer::singleShot(300, [] {
            if (auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
                dialog->cancel();
        });
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        const bool done = ReadWithProgress(nullptr, company.company().settings, "Zkouška", [&](Connection &reader) {
            // Billions of rows: minutes of work unless cancelled.
            reader.select("SELECT COUNT(*) FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, "
                          "RDB$RELATION_FIELDS C, RDB$RELATION_FIELDS D;");
            finished = true;
        });
        TPreparationProgress::ShowAfter = delay;
        // ReadWithProgress returns false when stopped, and finished staying false proves the
        // select never returned normally.
        QVERIFY(!done);
        QVERIFY(!finished);
        // Under ten seconds shows the statement was cancelled, not waited for.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // What the read sees, when left alone: the committed rows.
        int count = -1;
        // The same call left alone must succeed. count starts at -1 so a callback that never ran
        // shows up, and RDB$DATABASE holds a single row.
        QVERIFY(ReadWithProgress(nullptr, company.company().settings, "Zkouška", [&](Connection &reader) {
            count = reader.select("SELECT COUNT(*) AS POCET FROM RDB$DATABASE;").integer(0, "POCET");
        }));
        QCOMPARE(count, 1);
    }

    void blankFormOpensModalAndUntitled_data()
    {
        QTest::addColumn<bool>("throughAction");
        QTest::newRow("call") << false;
        QTest::newRow("main window action") << true;
    }

    void blankFormOpensModalAndUntitled()
    {
        QFETCH(bool, throughAction);
        QString caption;
        bool modal = false;
        // A zero-delay timer fires inside the modal window's event loop, records its title and
        // closes it. Without a modal window, modal stays false and the test fails.
        QTimer::singleShot(0, [&] {
            QWidget *window = QApplication::activeModalWidget();
            if (!window)
                return;
            caption = window->windowTitle();
            modal = true;
            window->close();
        });
        // Both paths must open a modal preview captioned "Náhled", the caption of an empty title:
        // through an action wired by ConnectBlankFormAction, or by calling PreviewBlankForm
        // directly.
        if (throughAction) {
            QWidget window;
            QAction action("Tisk formuláře", &window);
            ConnectBlankFormAction(&action, InjuryDocument::ChangeReport, &window);
            action.trigger();
        } else {
            PreviewBlankForm(InjuryDocument::BookEntry, nullptr);
        }
        QVERIFY(modal);
        QCOMPARE(caption, QString("Náhled"));
    }

    void registeredRecordPreviewsStayOpenSideBySide()
    {
        OpenCompany company;
        Connection &db = company.company();
        QList<int> ids;
        // Two registered records with distinct surnames, each inserted in its own change() call.
        for (const char *name : {"Prvni", "Druha"}) {
            const int id = db.nextId("URAZREGISTROVANY");
            db.change([&] {
                db.execute(SqlFormat("INSERT INTO URAZREGISTROVANY (ID, PRIJMENI) VALUES (%d, '%s');", {SqlValue::integer(id), SqlValue::text(name)}));
            });
            ids << id;
        }
        // Each call must return while its form stays open, because the next lines count two
        // visible forms.
        for (int id : ids)
            PreviewInjuryDocument(InjuryDocument::RegisteredRecord, id, nullptr);
        QList<TPreviewForm *> forms;
        // Only visible top-level preview forms are counted.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TPreviewForm *>(widget); form && form->isVisible())
                forms << form;
        QCOMPARE(forms.size(), 2);
        QStringList names;
        for (TPreviewForm *form : forms) {
            QVERIFY(!form->isModal());
            QCOMPARE(form->windowTitle(), QString("Náhled - Úraz registrovaný"));
            names << form->pane()->document().textOf("jmeno");
            form->close();
        }
        // Sorting makes the order of topLevelWidgets irrelevant. The name box text is expected
        // with two leading blanks.
        names.sort();
        QCOMPARE(names, QStringList({"  Druha", "  Prvni"}));
    }
};

TRELVO_TEST(ExportTest)
TRELVO_TEST(PreviewTest)

#include "ExportTest.moc"
