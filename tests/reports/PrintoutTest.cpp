#include "Error.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
#include "Printout.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace {

// A printout that reads only the engine's own system tables: a heading from
// one data set (the default source) and one row per character set up to the
// given ID from another.
const QByteArray ListTemplate = R"({"name":"sady","title":"Znakové sady","source":"Hlava","pages":[{"margins":36,"bands":[
  {"kind":"reportTitle","name":"titul","height":40,"boxes":[
     {"name":"nadpis","x":0,"y":0,"w":400,"h":18,"text":"[NADPIS] do [CISLO]"},
     {"name":"jmeno","x":0,"y":20,"w":400,"h":18,"text":"[JMENO]"},
     {"name":"poznamka","x":400,"y":20,"w":200,"h":18,"text":"[POZNAMKA]"}]},
  {"kind":"masterData","name":"radek","height":20,"source":"Sady","boxes":[
     {"name":"sada","x":0,"y":0,"w":100,"h":18,"text":"[ID]","border":"LTRB"}]}]}]})";

Printout listPrintout(const QString &templatePath)
{
    Printout printout;
    printout.templateName = templatePath;
    printout.blankName = "sadyEmpty";
    printout.data = {
        {"Hlava",
         R"(SELECT CAST('Přehled' AS VARCHAR(20)) AS NADPIS, %d AS CISLO, )"
         R"(CAST('Novák \"Honza\"' AS VARCHAR(20)) AS JMENO, CAST('Novák \"Honza\"' AS VARCHAR(20)) AS POZNAMKA )"
         "FROM RDB$DATABASE;",
         {"POZNAMKA"}},
        {"Sady",
         "SELECT RDB$CHARACTER_SET_ID AS ID FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_ID<=%d ORDER BY 1;",
         {}},
    };
    printout.strictNames = true;
    return printout;
}

} // namespace

class PrintoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    QString m_template;

    Connection &db() { return m_company->company(); }

private slots:
    void initTestCase()
    {
        m_company = std::make_unique<OpenCompany>();
        m_template = m_company->folder.file("sady.json");
        WriteFile(m_template, ListTemplate);
    }

    void cleanupTestCase() { m_company.reset(); }

    void everyPlaceholderOfAStatementTakesTheId()
    {
        QCOMPARE(PrintoutStatement({"X", "SELECT * FROM T WHERE ID=%d OR PARENT=%d AND P LIKE '%%';", {}}, 7).text(),
                 QString("SELECT * FROM T WHERE ID=7 OR PARENT=7 AND P LIKE '%';"));
    }

    void descriptorFillsEachDataSetWithTheId()
    {
        PreparedDocument document;
        try {
            document = PrepareStoredPrintout(listPrintout(m_template), db(), 3);
        } catch (const TrelvoError &error) {
            QFAIL(qPrintable(error.message()));
        }
        QCOMPARE(document.title, QString("Znakové sady"));
        QCOMPARE(document.textOf("nadpis"), QString("Přehled do 3"));
        // Texts print unescaped, memo columns as stored.
        QCOMPARE(document.textOf("jmeno"), QString("Novák \"Honza\""));
        QCOMPARE(document.textOf("poznamka"), QString("Novák \\\"Honza\\\""));
        QCOMPARE(document.textOf("sada"), QString("0123"));
    }

    void previewFollowsTheDescriptor_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("pageSetup");
        QTest::newRow("modal, no page setup") << true << false;
        QTest::newRow("beside the main window, page setup") << false << true;
    }

    void previewFollowsTheDescriptor()
    {
        QFETCH(bool, modal);
        QFETCH(bool, pageSetup);
        Printout printout = listPrintout(m_template);
        printout.modal = modal;
        printout.pageSetupAllowed = pageSetup;
        TPreviewForm *shown = nullptr;
        bool wasModal = false;
        QString caption;
        bool setupVisible = false;
        auto inspect = [&](TPreviewForm *form) {
            caption = form->windowTitle();
            for (QAction *action : form->pane()->toolBar()->actions())
                if (action->text() == "Vzhled stránky")
                    setupVisible = action->isVisible();
            QCOMPARE(form->pane()->document().textOf("sada"), QString("012"));
        };
        QTimer::singleShot(0, [&] {
            QWidget *window = QApplication::activeModalWidget();
            if (auto *form = qobject_cast<TPreviewForm *>(window)) {
                wasModal = true;
                inspect(form);
            }
            if (window)
                window->close();
        });
        ScriptedResponder responder;
        shown = PreviewPrintout(printout, 2, nullptr);
        QVERIFY2(responder.shown.isEmpty(), qPrintable(responder.shown.value(0).text));
        if (shown) {
            inspect(shown);
            QVERIFY(!shown->isModal());
            shown->close();
        }
        QCOMPARE(wasModal, modal);
        QCOMPARE(shown == nullptr, modal);
        QCOMPARE(caption, QString("Náhled - Znakové sady"));
        QCOMPARE(setupVisible, pageSetup);
    }

    void failingStatementIsShownAndNoPreviewOpens()
    {
        Printout printout = listPrintout(m_template);
        printout.data[1].statement = "SELECT ID FROM NEEXISTUJICI WHERE ID=%d;";
        printout.modal = false;
        ScriptedResponder responder;
        QCOMPARE(PreviewPrintout(printout, 1, nullptr), nullptr);
        QCOMPARE(responder.shown.size(), 1);
        // The statement is in the details, the message is Czech.
        QVERIFY2(responder.shown.first().details.contains("NEEXISTUJICI"), qPrintable(responder.shown.first().details));
        QVERIFY2(!responder.shown.first().text.contains("NEEXISTUJICI"), qPrintable(responder.shown.first().text));
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TPreviewForm *>(widget) || !widget->isVisible());
    }

    void exportWritesTheDocumentOfTheId()
    {
        const QString path = m_company->folder.file("sady.html");
        const QStringList files = ExportPrintout(listPrintout(m_template), db(), 1, ExportFormat::HtmlTable, path);
        QCOMPARE(files, QStringList{path});
        const QString html = QString::fromUtf8(ReadFile(path));
        QVERIFY2(html.contains("Přehled do 1"), qPrintable(html));
    }

    void blankVersionHasNoValuesAndNeedsNoDatabase()
    {
        const PreparedDocument blank = PrepareBlankPrintout(listPrintout(m_template));
        QVERIFY(blank.title.isEmpty());
        QCOMPARE(blank.textOf("nadpis"), QString(" do "));
        QCOMPARE(blank.itemsNamed("sada").size(), 1);
        Printout withoutBlank = listPrintout(m_template);
        withoutBlank.blankName.clear();
        QVERIFY(!ErrorOf([&] { PrepareBlankPrintout(withoutBlank); }).isEmpty());
    }

    // Texts the descriptor gives fill their names in braces, filled and blank;
    // a name it does not give is a fault of the template, not an empty text.
    void fixedTextsFillTheirNames()
    {
        const QString path = m_company->folder.file("texty.json");
        WriteFile(path, R"({"name":"texty","source":"Hlava","pages":[{"margins":36,"bands":[
          {"kind":"reportTitle","name":"titul","height":40,"boxes":[
             {"name":"popisek","x":0,"y":0,"w":400,"h":18,"text":"{POPISEK}: [NADPIS]"}]}]}]})");
        Printout printout = listPrintout(path);
        printout.texts = {{"POPISEK", "Sestava"}};
        QCOMPARE(PrepareStoredPrintout(printout, db(), 1).textOf("popisek"), QString("Sestava: Přehled"));
        QCOMPARE(PrepareBlankPrintout(printout).textOf("popisek"), QString("Sestava: "));
        printout.texts.clear();
        QVERIFY(ErrorOf([&] { PrepareBlankPrintout(printout); }).contains("{POPISEK}"));
    }
};

TRELVO_TEST(PrintoutTest)

#include "PrintoutTest.moc"
