// The injury documents read back from their PDF export: no word of one text
// (a caption or a value) lies over a word of another, crosses a line or a
// border, or leaves the box it belongs to, and nothing is cut off. Checked on
// a row with every column at its full length, on a row of typical values and
// on the blank form; the last two must also print at the templates' own font
// sizes. The forms drawn as one grid draw every rule once, and the one-line
// values that close a frame keep clear of its bottom rule.

#include "Error.h"
#include "Exporters.h"
#include "InjuryDocuments.h"

#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <memory>

namespace {

struct Column
{
    QString name;
    enum Kind { Text, Memo, Integer, Date, Time, Other } kind = Other;
    int length = 0;  // characters of a text column
};

// The columns of a table as the company database defines them.
QList<Column> tableColumns(Connection &connection, const QString &table)
{
    const ResultSet result = connection.select(SqlFormat(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS NAME, F.RDB$FIELD_TYPE AS KIND, F.RDB$FIELD_SUB_TYPE AS SUBTYPE, "
        "F.RDB$CHARACTER_LENGTH AS CHARS FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
        "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%s' ORDER BY RF.RDB$FIELD_POSITION;",
        {SqlValue::text(table)}));
    QList<Column> columns;
    for (int i = 0; i < result.rowCount(); ++i) {
        Column column;
        column.name = result.text(i, "NAME").trimmed();
        switch (result.integer(i, "KIND")) {
        case 37: case 14: column.kind = Column::Text; column.length = result.integer(i, "CHARS"); break;
        case 261: column.kind = result.integer(i, "SUBTYPE") == 1 ? Column::Memo : Column::Other; break;
        case 7: case 8: case 16: column.kind = Column::Integer; break;
        case 12: column.kind = Column::Date; break;
        case 13: column.kind = Column::Time; break;
        }
        if (column.name != "ID")
            columns << column;
    }
    return columns;
}

// Czech words with the widest capitals; each column draws its own mix.
const QStringList WideWords = {"WŠECHNY", "Šťastný", "ŽLUŤOUČKÝ", "Wágner", "ĎÁBELSKÉ", "úpěl", "MĚŠŤANSKÝ",
                               "Wolfšperk", "ŘÍČANY", "kůň", "ŠWÁBSKÁ", "Příliš", "WWW", "ÓDY", "Čeněk", "ŠŠ"};

QString wideText(int length, quint32 seed)
{
    QRandomGenerator random(seed);
    QString text;
    while (text.size() < length)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + WideWords.at(random.bounded(WideWords.size()));
    text.truncate(length);
    return text.trimmed().leftJustified(length, 'W');
}

// Typical values: a company with its legal form, a two-line address, names
// with titles, a CZ-NACE title, two or three sentences in the memos.
const QHash<QString, QString> TypicalTexts = {
    {"EVIDENCNICISLO", "12/2024"}, {"EVIDCISLO", "R-2024/017"}, {"JMENO", "Jaroslav"}, {"PRIJMENI", "Novotný"},
    {"TITULPRED", "Ing."}, {"RODNECISLO", "750312/1234"}, {"OSOBNICISLO", "10452"},
    {"ADRBULICE", "Nádražní 1234/56"}, {"ADRBOBEC", "Praha 10 - Vršovice"}, {"ADRBPSC", "101 00"},
    {"ADRPULICE", "Nádražní 1234/56"}, {"ADRPOBEC", "Praha 10 - Vršovice"}, {"ADRPPSC", "101 00"},
    {"DRUHPRACE", "zámečník - údržbář strojních zařízení"}, {"DRUHZRANENI", "tržná rána levé ruky"},
    {"CASTTELA", "prsty levé ruky"}, {"MISTOURAZU", "dílna údržby, hala C, u lisu č. 4"},
    {"SVEDEK", "Petr Svoboda, mistr údržby"}, {"ZASTODBOR", "Marie Dvořáková, předsedkyně ZO OS KOVO"},
    {"PROSETRIL", "Ing. Karel Veselý, technik BOZP"}, {"STREDISKO", "110"},
    {"ZAMEST", "Strojírny Vysočina a synové, s.r.o."}, {"KODCZNACE", "25.62"},
    {"TEXTCZNACE", "Obrábění kovů a jiných materiálů"}, {"ZADRULICE", "Průmyslová 1520/7"},
    {"ZADROBEC", "Havlíčkův Brod"}, {"ZADRPSC", "580 01"}, {"ICO", "25318245"}, {"DIC", "CZ25318245"},
    {"CINNOST", "výměna nástroje na výstředníkovém lisu"}, {"ENAZEV", "Montáže Praha, a.s."},
    {"EKODCZNACE", "33.12"}, {"ETEXTCZNACE", "Opravy strojů"}, {"EADRULICE", "Kolbenova 882/5a"},
    {"EADROBEC", "Praha 9"}, {"EADRPSC", "190 00"}, {"EICO", "45273448"},
    {"STATNIPRISLUSNOST", "Česká republika"}, {"KODKZAM", "72221"}, {"TEXTKZAM", "Nástrojaři"},
    {"ZASTBOZP", "Jana Horáková"}, {"ZAMJMENO", "Ing. Pavel Černý"}, {"ZAMFUNKCE", "vedoucí výroby"},
    {"VYKONAVA", "Základní škola a mateřská škola Jihlava, příspěvková organizace"}, {"SKOLA", "ZŠ Jihlava"},
    {"POJISTK", "111"}, {"POJISTN", "Všeobecná zdravotní pojišťovna ČR"}, {"TRIDA", "7.B"},
    {"ZJMENO", "Marta"}, {"ZPRIJMENI", "Novotná"}, {"ADRZULICE", "Nádražní 1234/56"},
    {"ADRZOBEC", "Praha 10 - Vršovice"}, {"ADRZPSC", "101 00"}, {"VYROZUM", "telefonicky třídní učitelkou v 11:00"},
    {"ZDRZARIZ", "Nemocnice Jihlava, chirurgická ambulance"}, {"PRICINA", "nepozornost při hře"},
    {"PREVENTIV", "poučení žáků o bezpečnosti"}, {"DOZOR", "Mgr. Eva Malá, učitelka tělesné výchovy"}};

const QString TypicalMemo = QStringLiteral(
    "Při výměně nástroje na lisu uklouzl na rozlitém oleji a levou rukou se zachytil hrany stolu. "
    "Poranil si prsty levé ruky; první pomoc poskytl mistr a zraněného odvezla sanitka.");

using Values = QList<QPair<QString, SqlFragment>>;

// The row: every column of the table, worst case or typical.
void rowOf(const QList<Column> &columns, bool worst, Values &values, MemoParams &memos)
{
    for (int i = 0; i < columns.size(); ++i) {
        const Column &column = columns.at(i);
        switch (column.kind) {
        case Column::Text:
            if (worst)
                values << qMakePair(column.name, SqlFragment::literal(SqlValue::text(wideText(column.length, i + 1))));
            else if (TypicalTexts.contains(column.name))
                values << qMakePair(column.name, SqlFragment::literal(SqlValue::text(TypicalTexts.value(column.name))));
            break;
        case Column::Memo:
            memos << MemoParam{column.name, worst ? wideText(2400, 100 + i) : TypicalMemo};
            break;
        case Column::Integer:
            // Every bit of the check lists set, every number four digits.
            values << qMakePair(column.name, worst ? SqlFragment("2047") : SqlFragment("1"));
            break;
        case Column::Date:
            values << qMakePair(column.name, SqlFragment("'28.12.2024'"));
            break;
        case Column::Time:
            values << qMakePair(column.name, SqlFragment("'23:58'"));
            break;
        case Column::Other:
            break;
        }
    }
}

struct Word
{
    QRectF box;  // layout units
    QString text;
};

// The words of every page of a PDF, as pdftotext reads them, in layout units.
QList<QList<Word>> readWords(const QString &pdftotext, const QString &path)
{
    QProcess process;
    process.start(pdftotext, {"-bbox-layout", "-enc", "UTF-8", path, "-"});
    process.waitForFinished(120000);
    QXmlStreamReader xml(process.readAllStandardOutput());
    QList<QList<Word>> pages;
    const double scale = 96.0 / 72.0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages << QList<Word>();
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const QRectF box(QPointF(a.value("xMin").toDouble() * scale, a.value("yMin").toDouble() * scale),
                             QPointF(a.value("xMax").toDouble() * scale, a.value("yMax").toDouble() * scale));
            pages.last() << Word{box, xml.readElementText()};
        }
    }
    return pages;
}

QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression("\\s"));
    return text;
}

// Whether a word box and a line segment (or a mark's square) cross; touching
// at the very edge does not count.
bool crosses(const QRectF &word, const QRectF &segment)
{
    const QRectF inner = word.adjusted(0.5, 0.5, -0.5, -0.5);
    return inner.intersects(segment.normalized().adjusted(-0.01, -0.01, 0.01, 0.01));
}

// The lines of a page that no text may cross: line boxes, the borders of
// boxes, the edges of shapes, and marks (as their whole square).
QList<QRectF> strokesOf(const PreparedPage &page, QList<QRectF> *marks)
{
    QList<QRectF> strokes;
    for (const PreparedItem &item : page.items) {
        const QRectF r = item.rect;
        if (item.kind == BoxKind::Line) {
            strokes << QRectF(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height()));
            continue;
        }
        if (item.kind == BoxKind::Mark)
            *marks << r;
        const unsigned borders = item.kind == BoxKind::Shape ? 15u : item.borders;
        if (borders & BorderLeft)
            strokes << QRectF(r.topLeft(), r.bottomLeft());
        if (borders & BorderTop)
            strokes << QRectF(r.topLeft(), r.topRight());
        if (borders & BorderRight)
            strokes << QRectF(r.topRight(), r.bottomRight());
        if (borders & BorderBottom)
            strokes << QRectF(r.bottomLeft(), r.bottomRight());
    }
    return strokes;
}

QString describe(const PreparedItem &item, const Word &word)
{
    return QString("„%1“ (%2) at %3,%4-%5,%6 in box %7,%8-%9,%10")
        .arg(word.text, item.name)
        .arg(word.box.left(), 0, 'f', 1).arg(word.box.top(), 0, 'f', 1)
        .arg(word.box.right(), 0, 'f', 1).arg(word.box.bottom(), 0, 'f', 1)
        .arg(item.rect.left(), 0, 'f', 1).arg(item.rect.top(), 0, 'f', 1)
        .arg(item.rect.right(), 0, 'f', 1).arg(item.rect.bottom(), 0, 'f', 1);
}

// Every problem of the document's layout, empty when there is none. Each text
// is exported on a sheet of its own at its place on the page, so every word
// read back is known to belong to that text.
QStringList layoutFaults(const PreparedDocument &document, const QString &pdftotext, const QString &folder)
{
    PreparedDocument solo;
    QList<QPair<int, int>> owners;  // page, item
    for (int p = 0; p < document.pageCount(); ++p) {
        const QList<PreparedItem> &items = document.pages.at(p).items;
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).kind != BoxKind::Text || items.at(i).text.trimmed().isEmpty())
                continue;
            PreparedPage page;
            page.items << items.at(i);
            page.items.last().borders = 0;
            solo.pages << page;
            owners << qMakePair(p, i);
        }
    }
    const QString path = folder + "/texty.pdf";
    WriteFile(path, DocumentToPdf(solo));
    const QList<QList<Word>> words = readWords(pdftotext, path);
    if (words.size() != solo.pageCount())
        return {QString("pdftotext read %1 sheets of %2").arg(words.size()).arg(solo.pageCount())};

    QStringList faults;
    QList<QList<QPair<int, Word>>> pageWords(document.pageCount());  // item, word
    for (int s = 0; s < owners.size(); ++s) {
        const auto [p, i] = owners.at(s);
        const PreparedItem &item = document.pages.at(p).items.at(i);
        QString read;
        for (const Word &word : words.at(s)) {
            read += word.text;
            pageWords[p] << qMakePair(i, word);
            if (!item.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box))
                faults << "outside its box: " + describe(item, word);
            // Between the letters and a side of the frame stays a margin of
            // about a millimetre (3 units, 0.8 mm at least).
            if (((item.borders & BorderRight) && item.rect.right() - word.box.right() < 3.0)
                || ((item.borders & BorderLeft) && word.box.left() - item.rect.left() < 3.0))
                faults << "touching its frame: " + describe(item, word);
        }
        if (read != withoutBlanks(item.text))
            faults << QString("%1 reads back as „%2“ instead of „%3“").arg(item.name, read, item.text);
    }
    for (int p = 0; p < document.pageCount(); ++p) {
        const PreparedPage &page = document.pages.at(p);
        QList<QRectF> marks;
        const QList<QRectF> strokes = strokesOf(page, &marks);
        const auto &all = pageWords.at(p);
        for (int a = 0; a < all.size(); ++a) {
            const auto &[itemA, wordA] = all.at(a);
            const QRectF inner = wordA.box.adjusted(0.5, 0.5, -0.5, -0.5);
            for (int b = a + 1; b < all.size(); ++b)
                if (all.at(b).first != itemA && inner.intersects(all.at(b).second.box))
                    faults << "over another text: " + describe(page.items.at(itemA), wordA) + " and "
                                  + describe(page.items.at(all.at(b).first), all.at(b).second);
            for (const QRectF &stroke : strokes)
                if (crosses(wordA.box, stroke)) {
                    faults << QString("across the line %1,%2-%3,%4: ")
                                      .arg(stroke.left()).arg(stroke.top()).arg(stroke.right()).arg(stroke.bottom())
                                  + describe(page.items.at(itemA), wordA);
                    break;
                }
            for (const QRectF &mark : marks)
                if (crosses(wordA.box, mark))
                    faults << "over a mark: " + describe(page.items.at(itemA), wordA);
        }
        for (const PreparedItem &item : page.items)
            if (item.rect.bottom() > A4Height - 36 + 0.5)
                faults << QString("%1 runs off the sheet").arg(item.name);
    }
    return faults;
}

// Rules drawn side by side closer than this look like one doubled line.
constexpr double DoubledRule = 6.0;

// Every pair of parallel border lines of a page that run side by side, a
// little apart, over a common stretch: where a grid form meant one rule.
QStringList doubledRules(const PreparedPage &page)
{
    QList<QRectF> marks;
    const QList<QRectF> strokes = strokesOf(page, &marks);
    QStringList faults;
    for (int a = 0; a < strokes.size(); ++a) {
        for (int b = a + 1; b < strokes.size(); ++b) {
            const QRectF s = strokes.at(a).normalized(), t = strokes.at(b).normalized();
            const bool horizontal = s.height() < 0.01 && t.height() < 0.01;
            const bool vertical = s.width() < 0.01 && t.width() < 0.01;
            double gap = 0, common = 0;
            if (horizontal) {
                gap = qAbs(s.top() - t.top());
                common = qMin(s.right(), t.right()) - qMax(s.left(), t.left());
            } else if (vertical) {
                gap = qAbs(s.left() - t.left());
                common = qMin(s.bottom(), t.bottom()) - qMax(s.top(), t.top());
            } else {
                continue;
            }
            if (gap > 0.5 && gap < DoubledRule && common > DoubledRule)
                faults << QString("%1 rules %2 apart: %3,%4-%5,%6 and %7,%8-%9,%10")
                              .arg(horizontal ? "horizontal" : "upright")
                              .arg(gap, 0, 'f', 1)
                              .arg(s.left(), 0, 'f', 1).arg(s.top(), 0, 'f', 1)
                              .arg(s.right(), 0, 'f', 1).arg(s.bottom(), 0, 'f', 1)
                              .arg(t.left(), 0, 'f', 1).arg(t.top(), 0, 'f', 1)
                              .arg(t.right(), 0, 'f', 1).arg(t.bottom(), 0, 'f', 1);
        }
    }
    return faults;
}

// The words of one printed text, read back from a sheet of its own.
QList<Word> wordsOf(const PreparedItem &item, const QString &pdftotext, const QString &folder)
{
    PreparedDocument solo;
    solo.pages << PreparedPage();
    solo.pages.last().items << item;
    solo.pages.last().items.last().borders = 0;
    const QString path = folder + "/text.pdf";
    WriteFile(path, DocumentToPdf(solo));
    const QList<QList<Word>> pages = readWords(pdftotext, path);
    return pages.isEmpty() ? QList<Word>() : pages.first();
}

// The font size of every box of a template, by name.
QHash<QString, double> templateSizes(InjuryDocument document)
{
    QHash<QString, double> sizes;
    for (const TemplatePage &page : LoadInjuryTemplate(document).pages)
        for (const TemplateBand &band : page.bands)
            for (const TemplateBox &box : band.boxes)
                sizes.insert(box.name, box.font.size);
    return sizes;
}

// What a document is printed with.
enum class Fill { Worst, Typical, Blank };

} // namespace

Q_DECLARE_METATYPE(InjuryDocument)
Q_DECLARE_METATYPE(Fill)

class InjuryLayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    QString m_pdftotext;

    // The document printed from a new row (every column full or typical
    // values), or its blank form; `values` and `memos` get what was stored.
    PreparedDocument prepare(InjuryDocument document, Fill fill, Values *values = nullptr, MemoParams *memos = nullptr)
    {
        if (fill == Fill::Blank)
            return PrepareBlankForm(document);
        Connection &db = m_company->company();
        const QString table = DocumentTable(document);
        const QList<Column> columns = tableColumns(db, table);
        if (columns.isEmpty())
            throw TrelvoError("no columns in " + table);
        Values stored;
        MemoParams storedMemos;
        rowOf(columns, fill == Fill::Worst, stored, storedMemos);

        const int id = insertRow(table, stored, storedMemos);
        if (values)
            *values = stored;
        if (memos)
            *memos = storedMemos;
        return PrepareStoredInjuryDocument(document, db, id);
    }

    // A new row of `table` with the column literals and memos given; its ID.
    int insertRow(const QString &table, const Values &values, const MemoParams &memos = {})
    {
        Connection &db = m_company->company();
        const int id = db.nextId(table);
        QStringList names{"ID"};
        QList<SqlFragment> literals{SqlFragment::literal(SqlValue::integer(id))};
        for (const auto &[name, literal] : values) {
            names << name;
            literals << literal;
        }
        for (const MemoParam &memo : memos) {
            names << memo.name;
            literals << SqlFragment::literal(SqlValue::memo(memo.name, memo.text));
        }
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO %s (%s) VALUES (%s);",
                                 {SqlValue::name(table), SqlValue::names(names),
                                  SqlValue::fragment(SqlFragment::join(literals, ", "))}),
                       memos);
        });
        return id;
    }

    static void documentsAndFills(const QList<InjuryDocument> &wanted, const QList<Fill> &fills)
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<Fill>("fill");
        const QList<QPair<const char *, InjuryDocument>> documents = {
            {"book entry", InjuryDocument::BookEntry},
            {"registered record", InjuryDocument::RegisteredRecord},
            {"school record", InjuryDocument::SchoolRecord},
            {"report of changes", InjuryDocument::ChangeReport}};
        const auto fillName = [](Fill fill) {
            return fill == Fill::Worst ? "every column full" : (fill == Fill::Typical ? "typical values" : "blank form");
        };
        for (const auto &[name, document] : documents)
            if (wanted.contains(document))
                for (const Fill fill : fills)
                    QTest::addRow("%s, %s", name, fillName(fill)) << document << fill;
    }

private slots:
    void initTestCase()
    {
        m_pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!m_pdftotext.isEmpty(), MissingProgram("pdftotext", "poppler-utils"));
        m_company = std::make_unique<OpenCompany>();
    }

    void cleanupTestCase() { m_company.reset(); }

    void noTextOverAnother_data()
    {
        documentsAndFills({InjuryDocument::BookEntry, InjuryDocument::RegisteredRecord, InjuryDocument::SchoolRecord,
                           InjuryDocument::ChangeReport},
                          {Fill::Worst, Fill::Typical, Fill::Blank});
    }

    void noTextOverAnother()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(Fill, fill);
        Values values;
        MemoParams memos;
        const PreparedDocument prepared = prepare(document, fill, &values, &memos);

        // Captions and values alike: every text of every sheet.
        const QStringList faults = layoutFaults(prepared, m_pdftotext, m_company->folder.path());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join('\n') + QString("\n(%1 in all)").arg(faults.size())));

        // Nothing is cut off: every text column and memo is printed whole.
        QHash<QString, QString> printed;
        for (const PreparedPage &page : prepared.pages)
            for (const PreparedItem &item : page.items)
                printed[item.name] += withoutBlanks(item.text);
        const auto isPrinted = [&](const QString &value) {
            for (const QString &text : std::as_const(printed))
                if (text.contains(withoutBlanks(value)))
                    return true;
            return false;
        };
        // The names on the signature lines print through the lines the
        // documents compute from them.
        const QHash<InjuryDocument, QString> signatureNames = {
            {InjuryDocument::BookEntry, "SVEDEK ZASTODBOR PROSETRIL"},
            {InjuryDocument::RegisteredRecord, "SVEDEK ZASTBOZP ZASTODBOR ZAMJMENO"},
            {InjuryDocument::ChangeReport, "ZAMJMENO"}};
        QString templateTexts = signatureNames.value(document) + '\n';
        for (const TemplatePage &page : LoadInjuryTemplate(document).pages)
            for (const TemplateBand &band : page.bands)
                for (const TemplateBox &box : band.boxes)
                    templateTexts += box.text + '\n';
        const auto printsColumn = [&](const QString &name) {
            return templateTexts.contains(QRegularExpression("\\b" + name + "\\b"));
        };
        for (const MemoParam &memo : memos)
            if (printsColumn(memo.name))
                QVERIFY2(isPrinted(memo.text), qPrintable(memo.name));
        if (fill == Fill::Worst)
            for (const auto &[name, literal] : values)
                if (literal.text().startsWith('\'') && printsColumn(name))
                    QVERIFY2(isPrinted(UnescapeSqlText(literal.text().mid(1, literal.text().size() - 2))),
                             qPrintable(name));

        // Typical values and the blank form fit their boxes at the template's
        // own size (captions never depend on the values, so they fit there in
        // every document).
        if (fill != Fill::Worst) {
            const QHash<QString, double> sizes = templateSizes(document);
            QStringList shrunk;
            for (const PreparedPage &page : prepared.pages)
                for (const PreparedItem &item : page.items)
                    if (item.kind == BoxKind::Text && item.font.size != sizes.value(item.name))
                        shrunk << QString("%1 „%2“: %3 pt instead of %4 pt")
                                      .arg(item.name, item.text.left(40))
                                      .arg(item.font.size)
                                      .arg(sizes.value(item.name));
            QVERIFY2(shrunk.isEmpty(), qPrintable(shrunk.join('\n')));
        }
    }

    // The book entry and the school record are one grid of boxes sharing
    // their edges: a rule drawn twice a little apart is a box that stops short
    // of its neighbour.
    void gridFormsDrawEveryRuleOnce_data()
    {
        documentsAndFills({InjuryDocument::BookEntry, InjuryDocument::SchoolRecord},
                          {Fill::Worst, Fill::Typical, Fill::Blank});
    }

    void gridFormsDrawEveryRuleOnce()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(Fill, fill);
        const PreparedDocument prepared = prepare(document, fill);
        for (int page = 0; page < prepared.pageCount(); ++page) {
            const QStringList faults = doubledRules(prepared.pages.at(page));
            QVERIFY2(faults.isEmpty(), qPrintable(QString("sheet %1: ").arg(page + 1) + faults.join('\n')));
        }
    }

    // A one-line value that closes its frame keeps clear of the frame's
    // bottom rule instead of sitting on it.
    void oneLineValuesClearTheBottomRule_data()
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("words");
        for (const Fill fill : {Fill::Typical, Fill::Blank}) {
            const char *version = fill == Fill::Blank ? "blank" : "filled";
            QTest::addRow("book entry, length of employment, %s", version)
                << InjuryDocument::BookEntry << fill << "vztah" << QStringList{"roků:", "měsíců:"};
            QTest::addRow("school record, IČO, %s", version)
                << InjuryDocument::SchoolRecord << fill << "ico" << QStringList{"IČO:"};
            QTest::addRow("school record, DIČ, %s", version)
                << InjuryDocument::SchoolRecord << fill << "dic" << QStringList{"DIČ:"};
        }
    }

    void oneLineValuesClearTheBottomRule()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(Fill, fill);
        QFETCH(QString, box);
        QFETCH(QStringList, words);
        const PreparedDocument prepared = prepare(document, fill);
        const QList<PreparedItem> items = prepared.itemsNamed(box);
        QCOMPARE(items.size(), 1);
        const PreparedItem &item = items.first();
        QVERIFY(item.borders & BorderBottom);
        QStringList found;
        for (const Word &word : wordsOf(item, m_pdftotext, m_company->folder.path())) {
            if (!words.contains(word.text))
                continue;
            found << word.text;
            QVERIFY2(item.rect.contains(word.box), qPrintable(word.text));
            // About half a millimetre between the letters and the rule.
            QVERIFY2(item.rect.bottom() - word.box.bottom() >= 2.0,
                     qPrintable(QString("„%1“ ends %2 above the rule").arg(word.text).arg(item.rect.bottom() - word.box.bottom())));
        }
        QCOMPARE(found, words);
    }

    // Each signature label stays beside its own value however many lines the
    // values take: read back from the PDF, a label's words stand between the
    // top of its value and the caption under its line, below the row before.
    void signatureLabelsStayBesideTheirValues_data()
    {
        QTest::addColumn<InjuryDocument>("document");
        QTest::addColumn<QString>("dateColumn");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("book entry")
            << InjuryDocument::BookEntry << "DATUM" << QStringList{"SVEDEK", "ZASTODBOR", "PROSETRIL"}
            << QStringList{"Úrazem postižený zaměstnanec:", "Svědek úrazu:", "Zástupce odborové organizace",
                           "Jméno a pracovní zařazení toho, kdo údaje zaznamenal:"}
            << QStringList{"podpispostizeny", "podpissvedek", "podpisodbory", "podpisprosetril"};
        QTest::newRow("registered record")
            << InjuryDocument::RegisteredRecord << "DATUMZAPISU"
            << QStringList{"SVEDEK", "ZASTBOZP", "ZASTODBOR", "ZAMJMENO"}
            << QStringList{"Úrazem postižený zaměstnanec", "Svědek",
                           "Zástupce zaměstnanců pro bezpečnost a ochranu zdraví při práci",
                           "Zástupce odborové organizace", "Za zaměstnavatele"}
            << QStringList{"podpispostizeny", "podpissvedek", "podpisbozp", "podpisodbory", "podpiszamestnavatel"};
    }

    void signatureLabelsStayBesideTheirValues()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(QString, dateColumn);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        Values stored{{"PRIJMENI", "'Novotný'"}, {"JMENO", "'Jaroslav'"}, {dateColumn, "'28.12.2024'"}};
        for (const QString &column : columns)
            stored << qMakePair(column, SqlFragment::literal(SqlValue::text("Jan Svoboda\nPetr Malý\nEva Horáková")));
        const int id = insertRow(DocumentTable(document), stored);
        const PreparedDocument prepared = PrepareStoredInjuryDocument(document, m_company->company(), id);
        const QString path = m_company->folder.file("podpisy.pdf");
        WriteFile(path, DocumentToPdf(prepared));
        const QList<QList<Word>> words = readWords(m_pdftotext, path);
        QCOMPARE(words.size(), prepared.pageCount());

        // The printed words inside a box of a sheet, as one box.
        auto printedIn = [&](int page, const QRectF &box) {
            QRectF united;
            for (const Word &word : words.at(page))
                if (box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box))
                    united = united.isNull() ? word.box : united.united(word.box);
            return united;
        };
        double previousBottom = 0;
        int previousPage = -1;
        for (int row = 0; row < labels.size(); ++row) {
            const QList<PreparedItem> valueItems = prepared.itemsNamed(values.at(row));
            QCOMPARE(valueItems.size(), 1);
            const PreparedItem &value = valueItems.first();
            int page = -1;
            for (int p = 0; p < prepared.pageCount() && page < 0; ++p)
                if (prepared.pages.at(p).items.contains(value))
                    page = p;
            const PreparedItem *label = nullptr;
            const PreparedItem *caption = nullptr;
            for (const PreparedItem &item : prepared.pages.at(page).items) {
                if (item.text.startsWith(labels.at(row)) && item.rect.right() <= value.rect.left())
                    label = &item;
                if (item.text.startsWith("datum, jméno") && qAbs(item.rect.left() - value.rect.left()) < 1
                    && item.rect.top() >= value.rect.bottom() - 0.5 && item.rect.top() <= value.rect.bottom() + 4)
                    caption = &item;
            }
            QVERIFY2(label && caption, qPrintable(labels.at(row)));
            const QRectF printedLabel = printedIn(page, label->rect);
            const QRectF printedValue = printedIn(page, value.rect);
            QVERIFY2(!printedLabel.isNull() && !printedValue.isNull(), qPrintable(labels.at(row)));
            // After the injured employee's own line, every value is a list of three.
            if (row > 0)
                QVERIFY2(printedValue.height() > 25, qPrintable(values.at(row) + " prints on three lines"));
            const double middle = printedLabel.center().y();
            QVERIFY2(middle >= printedValue.top() && middle <= caption->rect.bottom(),
                     qPrintable(QString("„%1“ at %2, its row from %3 to %4")
                                    .arg(labels.at(row))
                                    .arg(middle)
                                    .arg(printedValue.top())
                                    .arg(caption->rect.bottom())));
            if (page == previousPage)
                QVERIFY2(printedLabel.top() >= previousBottom, qPrintable(labels.at(row)));
            previousBottom = caption->rect.bottom();
            previousPage = page;
        }
    }

    // Every sheet carries its number, the overflow sheets of a long record
    // and the sheets of the blank forms too, each once.
    void everySheetCarriesItsNumber_data()
    {
        documentsAndFills({InjuryDocument::RegisteredRecord, InjuryDocument::SchoolRecord},
                          {Fill::Worst, Fill::Typical, Fill::Blank});
    }

    void everySheetCarriesItsNumber()
    {
        QFETCH(InjuryDocument, document);
        QFETCH(Fill, fill);
        const PreparedDocument prepared = prepare(document, fill);
        if (fill == Fill::Worst)
            QVERIFY(prepared.pageCount() > (document == InjuryDocument::RegisteredRecord ? 3 : 1));
        for (int page = 0; page < prepared.pageCount(); ++page) {
            QStringList numbers;
            for (const QString &text : prepared.pageTexts(page))
                if (text.startsWith("list č."))
                    numbers << text;
            QCOMPARE(numbers, QStringList{QString("list č. %1").arg(page + 1)});
        }
    }
};

TRELVO_TEST(InjuryLayoutTest)

#include "InjuryLayoutTest.moc"
