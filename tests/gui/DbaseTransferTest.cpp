// The transfer window over a real company: a bad file leaves it as it was,
// "Dotaz?" shows the statement, "Presyp do SQL" adds every employee once and
// asks before adding them a second time.

#include "DbfWriter.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "MessageBoxes.h"
#include "TestForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

void writeOldTable(const QString &folder)
{
    DbfWriter writer({{"FNAME", 'C', 20}, {"LNAME", 'C', 20}, {"OSCISLO", 'C', 8}, {"NAROZEN", 'N', 10}, {"POZNAMKA", 'M', 10}},
                     DbfWriter::Memo::Dbase3);
    writer.addRow({"Jan", "Nov\xE1k", "1", "30000", "pozn\xE1mka"});
    writer.addRow({"Old\xF8ich", "Smazan\xFD", "2"}, true);
    writer.addRow({"Marie", "Dvo\xF8\xE1kov\xE1", "3", "", ""});
    writer.write(folder, QStringLiteral("Zamest"));
}

QStringList headings(const QTableView *grid)
{
    QStringList texts;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        texts << grid->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

} // namespace

class DbaseTransferTest : public QObject
{
    Q_OBJECT

private slots:
    void transfersOnceAndAsksBeforeASecondTime()
    {
        OpenCompany company;
        QTemporaryDir dir;
        writeOldTable(dir.path());
        WriteFile(dir.filePath(QStringLiteral("broken.dbf")), "not a table");
        ScriptedResponder boxes;
        TTestForm form(company.company(), dir.path());
        QCOMPARE(form.windowTitle(), QStringLiteral("Převod zaměstnanců z dBASE"));
        QVERIFY(form.isModal());

        QVERIFY(!form.openTable(dir.filePath(QStringLiteral("broken.dbf"))));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().kind, MessageKind::Error);
        QVERIFY(!form.transferButton()->isEnabled());

        QVERIFY(form.openTable(dir.filePath(QStringLiteral("Zamest.dbf"))));
        QCOMPARE(form.oldGrid()->model()->rowCount(), 2);
        // Both grids are headed by the card's labels, the old fields by the column each fills.
        QCOMPARE(headings(form.oldGrid()),
                 QStringList({"Jméno", "Příjmení", "Os. číslo", "Datum narození", "Poznámka"}));
        QCOMPARE(headings(form.employeeGrid()), QStringList({"Os. číslo", "Titul", "Jméno", "Příjmení",
                                                             "Datum narození", "Nástup do zaměstnání"}));
        QVERIFY(form.findChild<QLabel *>(QStringLiteral("FileLabel"))->text().contains(QStringLiteral("1 smazaných")));

        form.queryButton()->click();
        QVERIFY(form.queryBox()->toPlainText().startsWith(QStringLiteral("INSERT INTO ZAMESTNANCI (")));
        QVERIFY(form.queryBox()->toPlainText().contains(QStringLiteral("'Novák', 'Jan'")));
        QCOMPARE(CountRows(company.company(), QStringLiteral("ZAMESTNANCI")), 0);

        form.transferButton()->click();
        QCOMPARE(boxes.shown.last().kind, MessageKind::Information);
        QCOMPARE(boxes.shown.last().text, QStringLiteral("Převedeno zaměstnanců: 2."));
        QCOMPARE(form.employeeGrid()->model()->rowCount(), 2);
        QCOMPARE(form.addedEmployees(), 2);

        // The same table again: the user is warned and says no.
        boxes.answer(MessageAnswer::No);
        form.transferButton()->click();
        QCOMPARE(boxes.shown.last().kind, MessageKind::WarningQuestion);
        QVERIFY(boxes.shown.last().text.startsWith(QStringLiteral("2 zaměstnanců této tabulky už ve firmě je")));
        QCOMPARE(CountRows(company.company(), QStringLiteral("ZAMESTNANCI")), 2);
    }
};

TRELVO_TEST(DbaseTransferTest)
#include "DbaseTransferTest.moc"
