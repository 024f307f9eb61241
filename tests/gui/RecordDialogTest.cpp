#include "Error.h"
#include "MessageBoxes.h"
#include "NullableDateEdit.h"
#include "RecordDialog.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A small employee dialog over the real ZAMESTNANCI table. The first name is
// not tied to its column, so a text too long for it reaches the database.
class EmployeeDialog : public RecordDialog
{
public:
    explicit EmployeeDialog(Connection &db) : m_db(db)
    {
        jmeno = new QLineEdit(this);
        prijmeni = new QLineEdit(this);
        poznamka = new QPlainTextEdit(this);
        narozen = new NullableDateEdit(this);
        bindText(prijmeni, QStringLiteral("Příjmení"), db, QStringLiteral("ZAMESTNANCI"), QStringLiteral("PRIJMENI"));
        bindMemo(poznamka, QStringLiteral("Poznámka"));
    }

    QLineEdit *jmeno;
    QLineEdit *prijmeni;
    QPlainTextEdit *poznamka;
    NullableDateEdit *narozen;
    int saves = 0;

protected:
    void save() override
    {
        ++saves;
        const QString sql = QStringLiteral("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, NAROZEN) VALUES ('%1', '%2', '%3');")
                                .arg(EscapeSqlText(jmeno->text()), EscapeSqlText(prijmeni->text()),
                                     narozen->value() ? SqlDate(*narozen->value()) : QString::fromLatin1(NoDateText));
        m_db.change([&] { m_db.execute(sql); });
    }

private:
    Connection &m_db;
};

} // namespace

class RecordDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedSaveKeepsTheDialogOpenWithWhatWasTyped_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("poznamka");
        QTest::addColumn<int>("saves");     // how many times save() ran
        QTest::addColumn<QString>("message");
        QTest::newRow("too long for the database") << QString(101, 'j') << "Novák" << "" << 1
                                                   << "Text v poli „JMENO“ je příliš dlouhý: pole pojme nejvýše 100 znaků";
        QTest::newRow("too long once stored, checked first")
            << "Jan" << QString(99, 'x') + "\"" << "" << 0
            << "Text v poli „Příjmení“ je příliš dlouhý: pole pojme nejvýše 100 znaků, text jich zabírá 101.";
        QTest::newRow("emoji checked first") << "Jan" << "Novák 😀" << "" << 0
                                             << "Text v poli „Příjmení“ obsahuje znak „😀“ (U+1F600)";
        QTest::newRow("emoji in a memo") << "Jan" << "Novák" << "Pozor ✂" << 0
                                         << "Text v poli „Poznámka“ obsahuje znak „✂“";
        QTest::newRow("emoji the database refuses") << "Jan 😀" << "Novák" << "" << 1
                                                    << "Text v poli „JMENO“ obsahuje znak „😀“";
    }
    void refusedSaveKeepsTheDialogOpenWithWhatWasTyped()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, prijmeni);
        QFETCH(QString, poznamka);
        QFETCH(int, saves);
        QFETCH(QString, message);
        OpenCompany company;
        ScriptedResponder responder;
        EmployeeDialog dialog(company.company());
        QCOMPARE(dialog.prijmeni->maxLength(), 100);
        dialog.show();
        dialog.jmeno->setText(jmeno);
        dialog.prijmeni->setText(prijmeni);
        dialog.poznamka->setPlainText(poznamka);
        dialog.narozen->setValue(QDate(1980, 5, 17));

        dialog.accept();

        QCOMPARE(dialog.saves, saves);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Error);
        QVERIFY2(responder.shown.at(0).text.startsWith(message), qPrintable(responder.shown.at(0).text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.jmeno->text(), jmeno);
        QCOMPARE(dialog.prijmeni->text(), prijmeni);
        QCOMPARE(dialog.poznamka->toPlainText(), poznamka);
        QCOMPARE(dialog.narozen->value(), std::optional<QDate>(QDate(1980, 5, 17)));
        QCOMPARE(CountRows(company.company(), "ZAMESTNANCI"), 0);

        // Put right, the same dialog saves and closes.
        dialog.jmeno->setText("Jan");
        dialog.prijmeni->setText("Novák");
        dialog.poznamka->clear();
        dialog.accept();
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(CountRows(company.company(), "ZAMESTNANCI"), 1);
    }

    void nullableDateEdit_data()
    {
        QTest::addColumn<std::optional<QDate>>("given");
        QTest::addColumn<std::optional<QDate>>("value");
        QTest::newRow("a date") << std::optional<QDate>(QDate(2024, 2, 29)) << std::optional<QDate>(QDate(2024, 2, 29));
        QTest::newRow("nothing") << std::optional<QDate>() << std::optional<QDate>();
        QTest::newRow("the stored no-date") << std::optional<QDate>(NoDate()) << std::optional<QDate>();
        QTest::newRow("an invalid date") << std::optional<QDate>(QDate()) << std::optional<QDate>();
    }
    void nullableDateEdit()
    {
        QFETCH(std::optional<QDate>, given);
        QFETCH(std::optional<QDate>, value);
        NullableDateEdit edit;
        edit.setValue(QDate(2001, 1, 2));
        edit.setValue(given);
        QCOMPARE(edit.value(), value);
        QCOMPARE(edit.checkBox()->isChecked(), value.has_value());
        QCOMPARE(edit.dateEdit()->isEnabled(), value.has_value());
        // Ticking gives back the date last shown; unticking drops it again.
        edit.checkBox()->setChecked(true);
        QCOMPARE(edit.value(), std::optional<QDate>(value.value_or(QDate(2001, 1, 2))));
        edit.checkBox()->setChecked(false);
        QCOMPARE(edit.value(), std::optional<QDate>());
    }

    // The wheel scrolls a record's page by its step, also over a number box
    // the user has not clicked into, whose value stays; a box with the focus
    // takes the wheel as usual.
    void theWheelScrollsThePageNotTheValues()
    {
        QScrollArea area;
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *number = new QSpinBox;
        number->setRange(0, 100);
        number->setValue(50);
        layout->addWidget(number);
        layout->addSpacing(2000);
        area.setWidget(page);
        area.resize(300, 200);
        RecordDialog::SetWheelStep(&area, 8);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        const auto turnTowardsTheUser = [](QWidget *target) {
            QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        };
        number->clearFocus();
        turnTowardsTheUser(number);
        QCOMPARE(number->value(), 50);
        QCOMPARE(area.verticalScrollBar()->value(), 8);
        turnTowardsTheUser(area.viewport());
        QCOMPARE(area.verticalScrollBar()->value(), 16);

        number->setFocus();
        QVERIFY(number->hasFocus());
        turnTowardsTheUser(number);
        QCOMPARE(number->value(), 49);
    }
};

TRELVO_TEST(RecordDialogTest)
#include "RecordDialogTest.moc"
