/*
 * Drives a record dialog and its field bindings through Qt Test. EmployeeDialog binds three
 * employee fields but leaves the first name unbound and writes it into the record only in save(),
 * so one test can provoke both a refusal from the bound fields' own checks and one from the
 * database insert. KindsForm binds one field of every kind to a table of its own. The other tests
 * show a record as New or Stored, change widgets, and compare what take() returns. The rest cover
 * binding errors, pickers, the nullable date edit and wheel scrolling.
 */
#include "Error.h"
#include "MessageBoxes.h"
#include "NullableDateEdit.h"
#include "RecordDialog.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include "DateEdit.h"
#include "FieldRefusal.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A few columns of ZAMESTNANCI, as a record type of the test's own.
const RecordTable &SmallEmployee()
{
    // Built once on first call and shared by the dialog's binding and by save(), so both use the
    // same column list.
    static const RecordTable table{QStringLiteral("ZAMESTNANCI"),
                                   {{"JMENO"}, {"PRIJMENI"}, {"NAROZEN", ColumnKind::OptionalDate},
                                    {"POZNAMKA", ColumnKind::Memo, "Poznamka"}}};
    return table;
}

// A small employee dialog over the real ZAMESTNANCI table. The first name has
// no field, so a text too long for it reaches the database.
class EmployeeDialog : public RecordDialog
{
public:
    // The widgets get the dialog as parent, so it owns them. jmeno is left out of setFields, so
    // nothing checks it before save(). The record starts as New.
    explicit EmployeeDialog(Connection &db) : m_db(db)
    {
        jmeno = new QLineEdit(this);
        prijmeni = new QLineEdit(this);
        poznamka = new QPlainTextEdit(this);
        narozen = new NullableDateEdit(this);
        setFields(db, SmallEmployee(), {
            Fields::text(prijmeni, "PRIJMENI", "Příjmení"),
            Fields::memo(poznamka, "POZNAMKA", "Poznámka"),
            Fields::optionalDate(narozen, "NAROZEN", "Datum narození"),
        });
        showRecord(EmptyRecord(SmallEmployee(), QDate(2026, 1, 2)), RecordState::New);
    }

    QLineEdit *jmeno;
    QLineEdit *prijmeni;
    QPlainTextEdit *poznamka;
    NullableDateEdit *narozen;
    // The data rows use this count to tell a refusal raised before save() (0) from one raised by
    // the insert (1).
    int saves = 0;

protected:
    // takeRecord() gathers the bound fields, and JMENO is added by hand. When the insert throws,
    // the test shows that the dialog stays open with one error shown and no row added.
    void save() override
    {
        ++saves;
        RecordValues values = takeRecord();
        values.setText("JMENO", jmeno->text());
        m_db.change([&] { InsertRecord(m_db, SmallEmployee(), values); });
    }

private:
    // A reference, so the dialog must not outlive the Connection it was given.
    Connection &m_db;
};

// One column of each kind; the texts have the sizes given to bind().
const RecordTable &KindsTable()
{
    // STAY, CHOICE, RELATION and BITS are Integer columns bound to check boxes or radio buttons,
    // while ANSWER is a Flag. This lets the tests store integers that no box stands for.
    static const RecordTable table{QStringLiteral("KINDS"),
                                   {{"TEXT"},
                                    {"MEMO", ColumnKind::Memo, "Memo"},
                                    {"DAY", ColumnKind::Date},
                                    {"MAYBE", ColumnKind::OptionalDate},
                                    {"HOUR", ColumnKind::Time},
                                    {"NUMBER", ColumnKind::Integer},
                                    {"ANSWER", ColumnKind::Flag},
                                    {"STAY", ColumnKind::Integer},
                                    {"CHOICE", ColumnKind::Integer},
                                    {"RELATION", ColumnKind::Integer},
                                    {"BITS", ColumnKind::Integer}}};
    return table;
}

// The widgets of one field of each kind.
struct KindsForm
{
    // Declared first, so it is built before the initialisers below that take &window, and it
    // deletes every widget as their parent.
    QWidget window;
    QLineEdit *text = new QLineEdit(&window);
    QPlainTextEdit *memo = new QPlainTextEdit(&window);
    DateEdit *day = new DateEdit(&window);
    NullableDateEdit *maybe = new NullableDateEdit(&window);
    TimeEdit *hour = new TimeEdit(&window);
    QSpinBox *number = new QSpinBox(&window);
    QCheckBox *yes = new QCheckBox(&window);
    QCheckBox *no = new QCheckBox(&window);
    QCheckBox *stayYes = new QCheckBox(&window);
    QCheckBox *stayNo = new QCheckBox(&window);
    // Given first value 1, these three buttons stand for 1, 2 and 3, as the take test checks
    // (choices[2] gives 3).
    QList<QRadioButton *> choices{new QRadioButton(&window), new QRadioButton(&window), new QRadioButton(&window)};
    QList<QCheckBox *> relations{new QCheckBox(&window), new QCheckBox(&window)};
    // Box i stands for bit 1<<i: the stored 2 ticks bits[1], and ticking bits[0] as well gives 3.
    QList<QCheckBox *> bits{new QCheckBox(&window), new QCheckBox(&window)};
    RecordFields fields;

    KindsForm()
    {
        // The range caps the box at 10, so a stored 250 lies outside it, and an emptied box reads
        // as 0.
        number->setRange(0, 10);
        // The last argument limits TEXT to 5 characters: "abcdefg" is refused and "abc" passes.
        // ANSWER is bound with NewRecord::Unanswered, so a New record shows neither box ticked;
        // STAY lacks it. RELATION's extra 0 is what take() gives when no box is ticked.
        fields.bind(KindsTable(),
                    {
                        Fields::text(text, "TEXT", "Text"),
                        Fields::memo(memo, "MEMO", "Poznámka"),
                        Fields::date(day, "DAY", "Den"),
                        Fields::optionalDate(maybe, "MAYBE", "Snad"),
                        Fields::time(hour, "HOUR", "Hodina"),
                        Fields::number(number, "NUMBER"),
                        Fields::yesNo(yes, no, "ANSWER", NewRecord::Unanswered),
                        Fields::yesNo(stayYes, stayNo, "STAY"),
                        Fields::oneOf({choices[0], choices[1], choices[2]}, "CHOICE", 1),
                        Fields::oneOf({relations[0], relations[1]}, "RELATION", 1, 0),
                        Fields::bits(bits, "BITS"),
                    },
                    {{"TEXT", 5}});
    }

    // A stored record with every value in reach of its widget.
    static RecordValues ordinary()
    {
        // HOUR is not set below, yet the take test reads 8:30 from it.
        RecordValues values = EmptyRecord(KindsTable(), QDate(2026, 3, 2), QTime(8, 30));
        values.setText("TEXT", "abc");
        // The Windows line break must come back unchanged from the memo edit.
        values.setText("MEMO", "řádek\r\ndruhý");
        values.setOptionalDate("MAYBE", QDate(2025, 12, 24));
        values.setInteger("NUMBER", 3);
        values.setFlag("ANSWER", true);
        values.setInteger("CHOICE", 2);
        values.setInteger("RELATION", 2);
        values.setInteger("BITS", 2);
        return values;
    }
};

} // namespace

// Each private slot runs as a test, and a slot ending in _data feeds rows to the slot of the same
// name.
class RecordDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the three typed texts, the expected count of save() calls and the start of
    // the single error message.
    void refusedSaveKeepsTheDialogOpenWithWhatWasTyped_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("poznamka");
        QTest::addColumn<int>("saves");     // how many times save() ran
        QTest::addColumn<QString>("message");
        // 101 characters against a limit of 100. JMENO has no field, so only the database catches
        // it, after save() has run.
        QTest::newRow("too long for the database") << QString(101, 'j') << "Novák" << "" << 1
                                                   << "Text v poli „JMENO“ je příliš dlouhý: pole pojme nejvýše 100 znaků";
        // 100 characters are typed, but the message counts 101 for the stored form, and save()
        // never runs.
        QTest::newRow("too long once stored, checked first")
            << "Jan" << QString(99, 'x') + "\"" << "" << 0
            << "Text v poli „Příjmení“ je příliš dlouhý: pole pojme nejvýše 100 znaků, text jich zabírá 101.";
        // A character the field refuses is caught before save(), and the message names it with its
        // code point.
        QTest::newRow("emoji checked first") << "Jan" << "Novák 😀" << "" << 0
                                             << "Text v poli „Příjmení“ obsahuje znak „😀“ (U+1F600)";
        QTest::newRow("emoji in a memo") << "Jan" << "Novák" << "Pozor ✂" << 0
                                         << "Text v poli „Poznámka“ obsahuje znak „✂“";
        // The same character in the unbound JMENO gets past the checks and is refused by the
        // database instead.
        QTest::newRow("emoji the database refuses") << "Jan 😀" << "Novák" << "" << 1
                                                    << "Text v poli „JMENO“ obsahuje znak „😀“";
    }
    // A refused accept() must show exactly one error, keep the dialog visible with result
    // Rejected, leave every widget as typed, and add no row. The same dialog must then accept once
    // the input is corrected.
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
        dialog.show();
        dialog.jmeno->setText(jmeno);
        dialog.prijmeni->setText(prijmeni);
        dialog.poznamka->setPlainText(poznamka);
        dialog.narozen->setValue(QDate(1980, 5, 17));

        // accept() runs the checks and save(), and here it must not close the dialog.
        dialog.accept();

        QCOMPARE(dialog.saves, saves);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Error);
        QVERIFY2(responder.shown.at(0).text.startsWith(message), qPrintable(responder.shown.at(0).text));
        QVERIFY(dialog.isVisible());
        // A QDialog's result stays at Rejected until it has been accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.jmeno->text(), jmeno);
        QCOMPARE(dialog.prijmeni->text(), prijmeni);
        QCOMPARE(dialog.poznamka->toPlainText(), poznamka);
        QCOMPARE(dialog.narozen->value(), std::optional<QDate>(QDate(1980, 5, 17)));
        QCOMPARE(CountRows(company.company(), "ZAMESTNANCI"), 0);

        // Put right, the same dialog saves and closes.
        dialog.jmeno->setText("Jan");
        // The memo is cleared as well, because the memo row would be refused again otherwise.
        dialog.prijmeni->setText("Novák");
        dialog.poznamka->clear();
        dialog.accept();
        // The count is still 1, so the successful save showed no further message.
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(CountRows(company.company(), "ZAMESTNANCI"), 1);
    }

    // Every kind of field gives back what it was shown, values its widget
    // cannot show included.
    void fieldsGiveBackWhatTheyShowed_data()
    {
        // Each row overrides one column of ordinary() with a value its widget cannot show, and
        // take() must still give back the whole record unchanged.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("memo with a Windows line break") << "MEMO" << QVariant("řádek\r\ndruhý");
        QTest::newRow("date before the first one an edit knows") << "DAY" << QVariant(QDate(1, 1, 1));
        QTest::newRow("optional date not set") << "MAYBE" << QVariant(QDate());
        QTest::newRow("optional date before the edit's range") << "MAYBE" << QVariant(QDate(1600, 5, 1));
        QTest::newRow("number beyond the box's range") << "NUMBER" << QVariant(250);
        QTest::newRow("answer neither yes nor no") << "STAY" << QVariant(2);
        QTest::newRow("choice no button stands for") << "CHOICE" << QVariant(7);
        QTest::newRow("relation no box stands for") << "RELATION" << QVariant(9);
        QTest::newRow("bits the list does not show") << "BITS" << QVariant(1 | 8 | 64);
    }
    void fieldsGiveBackWhatTheyShowed()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        KindsForm form;
        RecordValues values = KindsForm::ordinary();
        // Strings go to text columns and ints to integer columns. Dates fall to default, where an
        // invalid QDate stands for an unset optional date.
        switch (stored.typeId()) {
        case QMetaType::QString: values.setText(column, stored.toString()); break;
        case QMetaType::Int: values.setInteger(column, stored.toInt()); break;
        case QMetaType::Bool: values.setFlag(column, stored.toBool()); break;
        default:
            if (column == "MAYBE")
                values.setOptionalDate(column, stored.toDate().isValid() ? std::optional(stored.toDate()) : std::nullopt);
            else
                values.setDate(column, stored.toDate());
        }
        // Shown as Stored, so the Unanswered rule for ANSWER does not clear the stored true.
        form.fields.show(values, RecordState::Stored);
        QCOMPARE(form.fields.take(), values);
    }

    void fieldsTakeWhatTheUserChose()
    {
        KindsForm form;
        form.fields.show(KindsForm::ordinary(), RecordState::Stored);
        // A text longer than its column is kept as typed and marked, never cut.
        form.text->setText("abcdefg");
        QCOMPARE(form.text->text(), QString("abcdefg"));
        // The over-long text stays as typed and carries a refusal, and check() throws while it is
        // there.
        QVERIFY(!RefusalOf(form.text).isEmpty());
        QVERIFY_THROWS_EXCEPTION(TrelvoError, form.fields.check());
        form.text->setText("abc");
        QVERIFY(RefusalOf(form.text).isEmpty());
        form.day->setDate(QDate(2026, 4, 1));
        form.maybe->clear();
        // Clearing the inner line edit empties the box's text, and take() then reads the minimum,
        // 0.
        form.number->findChild<QLineEdit *>()->clear();  // an emptied box counts as its lowest value
        form.no->setChecked(true);
        form.yes->setChecked(false);
        // The third button stands for 3, because the numbering starts at 1.
        form.choices[2]->setChecked(true);
        // relations[1] stood for the stored 2. With no box ticked, take() gives 0, the value given
        // for none.
        form.relations[1]->setChecked(false);  // none ticked stores "none"
        // Ticking bits[0] adds bit 1 to the stored 2, so BITS becomes 3.
        form.bits[0]->setChecked(true);
        const RecordValues taken = form.fields.take();
        QCOMPARE(taken.date("DAY"), QDate(2026, 4, 1));
        QCOMPARE(taken.optionalDate("MAYBE"), std::optional<QDate>());
        QCOMPARE(taken.integer("NUMBER"), 0);
        QCOMPARE(taken.flag("ANSWER"), false);
        QCOMPARE(taken.integer("CHOICE"), 3);
        QCOMPARE(taken.integer("RELATION"), 0);
        QCOMPARE(taken.integer("BITS"), 3);
        // HOUR was never touched, so it keeps the 8:30 it was shown with.
        QCOMPARE(taken.time("HOUR"), QTime(8, 30));
    }

    // In New state a false ANSWER leaves both boxes unticked but still reads back as false. Shown
    // as Stored, the same value ticks "no".
    void aNewRecordLeavesItsQuestionsUnanswered()
    {
        KindsForm form;
        RecordValues values = KindsForm::ordinary();
        values.setFlag("ANSWER", false);
        form.fields.show(values, RecordState::New);
        QVERIFY(!form.yes->isChecked() && !form.no->isChecked());
        QCOMPARE(form.fields.take().flag("ANSWER"), false);
        form.fields.show(values, RecordState::Stored);
        QVERIFY(!form.yes->isChecked() && form.no->isChecked());
        // A date column without a date shows today; an optional one stays blank.
        values.setDate("DAY", QDate());
        form.fields.show(values, RecordState::New);
        QCOMPARE(form.day->date(), QDate::currentDate());
        QCOMPARE(form.fields.take().date("DAY"), QDate::currentDate());
    }

    // showSome() updates only the columns present in the record it is given. TEXT is absent, so
    // what was typed there stays.
    void showingSomeColumnsLeavesTheOthers()
    {
        KindsForm form;
        form.fields.show(KindsForm::ordinary(), RecordState::Stored);
        form.text->setText("typed");
        RecordValues some;
        some.setInteger("NUMBER", 9);
        some.setFlag("ANSWER", false);
        form.fields.showSome(some);
        QCOMPARE(form.number->value(), 9);
        QVERIFY(form.no->isChecked());
        QCOMPARE(form.text->text(), QString("typed"));
    }

    // One column that does not exist and one that exists but is Integer, bound here as a text
    // field.
    void aFieldOfAColumnThatIsNotThereOrOfAnotherKindIsRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::newRow("misspelt") << "TEXTT" << "nemá sloupec TEXTT";
        QTest::newRow("another kind") << "NUMBER" << "jiného druhu";
    }
    void aFieldOfAColumnThatIsNotThereOrOfAnotherKindIsRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, message);
        QLineEdit edit;
        RecordFields fields;
        // The QByteArray holds the bytes that constData() points to for the whole bind call.
        const QByteArray name = column.toLatin1();
        // bind() must throw, and the message that ErrorOf returns must contain the row's fragment.
        const QString error = ErrorOf([&] { fields.bind(KindsTable(), {Fields::text(&edit, name.constData(), "Pole")}, {}); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Each click passes the boxes' current texts in order. A returned nullopt leaves the boxes as
    // they were, and a list fills them in order.
    void aPickerFillsItsBoxesOnlyWithAChoice()
    {
        QWidget window;
        auto *code = new QLineEdit("1", &window);
        auto *name = new QLineEdit("jedna", &window);
        auto *button = new QPushButton(&window);
        std::optional<QStringList> answer;
        QStringList asked;
        RecordFields fields;
        fields.bind(KindsTable(),
                    {Fields::picker(button, {code, name}, [&](QWidget *, const QStringList &current) {
                        asked = current;
                        return answer;
                    })},
                    {});
        // answer is still nullopt here, as when the picker is left without a choice.
        button->click();
        QCOMPARE(asked, QStringList({"1", "jedna"}));
        QCOMPARE(name->text(), QString("jedna"));
        answer = QStringList{"2", "dvě"};
        button->click();
        QCOMPARE(code->text(), QString("2"));
        QCOMPARE(name->text(), QString("dvě"));
    }

    // NoDate() and an invalid QDate must both read back as unset, just like an empty optional.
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
        // A date is set first, so every row must overwrite it, including clearing it.
        edit.setValue(QDate(2001, 1, 2));
        edit.setValue(given);
        QCOMPARE(edit.value(), value);
        // The text is empty exactly when no date is held.
        QCOMPARE(edit.text().isEmpty(), !value.has_value());
        QVERIFY(edit.problem().isEmpty());
        // Deleting the text unsets the date; typing one sets it again.
        edit.setText(QString());
        QCOMPARE(edit.value(), std::optional<QDate>());
        QVERIFY(edit.problem().isEmpty());
        // Day.month.year text, here 2 January 2001.
        edit.setText("2.1.2001");
        QCOMPARE(edit.value(), std::optional<QDate>(QDate(2001, 1, 2)));
    }

    // The scrolling panel of a record dialog scrolls by the base's step per
    // notch, also over a number box the user has not clicked into, whose
    // value stays; a box with the focus takes the wheel as usual.
    void theWheelScrollsThePanelNotTheValues()
    {
        OpenCompany company;
        EmployeeDialog dialog(company.company());
        // The 2000-pixel spacing makes the page far taller than the 200-pixel area, so the area
        // can scroll.
        auto *area = new QScrollArea(&dialog);
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *number = new QSpinBox;
        number->setRange(0, 100);
        number->setValue(50);
        layout->addWidget(number);
        layout->addSpacing(2000);
        area->setWidget(page);
        area->resize(300, 200);
        dialog.resize(320, 240);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // An angle delta of (0, -120) is one notch turned towards the user, which scrolls the view
        // down.
        const auto turnTowardsTheUser = [](QWidget *target) {
            QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        };
        // Without focus the box keeps 50, and the panel moves by one WheelStep.
        number->clearFocus();
        turnTowardsTheUser(number);
        QCOMPARE(number->value(), 50);
        QCOMPARE(area->verticalScrollBar()->value(), RecordDialog::WheelStep);
        // A notch over the viewport scrolls one more step.
        turnTowardsTheUser(area->viewport());
        QCOMPARE(area->verticalScrollBar()->value(), 2 * RecordDialog::WheelStep);

        // With focus, the box takes the notch itself and drops by its single step, from 50 to 49.
        number->setFocus();
        QVERIFY(number->hasFocus());
        turnTowardsTheUser(number);
        QCOMPARE(number->value(), 49);
    }
};

TRELVO_TEST(RecordDialogTest)
#include "RecordDialogTest.moc"
