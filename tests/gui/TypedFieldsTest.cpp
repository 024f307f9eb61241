// Dates and times typed into the real fields the way people type them, over a
// field that shows a value (with all of it selected, or after a plain click)
// and into an empty one.

#include "DateEdit.h"
#include "FieldRefusal.h"
#include "NullableDateEdit.h"
#include "TestMain.h"

#include <QCalendarWidget>
#include <QTest>

namespace {

enum class Before
{
    SelectAll,   // the whole shown value selected, as after Tab or a triple click
    ClickedEnd,  // a plain click at the end of the shown value
    Empty,       // an empty field
};

// Types `keys` into `edit` after preparing it as `before` says, then leaves it.
void typeInto(TypedEdit &edit, Before before, const QString &keys)
{
    edit.setFocus();
    if (before == Before::Empty)
        edit.setText(QString());
    if (before == Before::SelectAll)
        edit.selectAll();
    else
        edit.end(false);
    // After a plain click the user first deletes what the field shows.
    if (before == Before::ClickedEnd)
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, keys);
    edit.clearFocus();
}

} // namespace

class TypedFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void datesAreTakenAsTyped_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");     // invalid: refused
        QTest::addColumn<QString>("reason");  // part of the refusal
        const QList<std::pair<const char *, Before>> ways{
            {"selected", Before::SelectAll}, {"clicked", Before::ClickedEnd}, {"empty", Before::Empty}};
        for (const std::pair<const char *, Before> &way : ways) {
            const auto row = [&way](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", way.first, name) << int(way.second);
            };
            row("d.m.yyyy") << "10.5.1985" << QDate(1985, 5, 10) << "";
            row("dd.mm.yyyy") << "10.05.1985" << QDate(1985, 5, 10) << "";
            row("a day other than today's") << "15.03.2010" << QDate(2010, 3, 15) << "";
            row("digits only") << "10051985" << QDate(1985, 5, 10) << "";
            row("blanks around the dots") << "1. 2. 2026" << QDate(2026, 2, 1) << "";
            row("impossible day") << "31.2.2026" << QDate() << "neexistuje";
            row("no year") << "10.5." << QDate() << "není celé datum";
            row("two-digit year") << "10.5.85" << QDate() << "celý rok";
            row("letters") << "den.mesic.rok" << QDate() << "není celé datum";
            row("year out of reach") << "10.5.0985" << QDate() << "od 01.01.1800";
        }
    }
    void datesAreTakenAsTyped()
    {
        QFETCH(int, before);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        QFETCH(QString, reason);
        QWidget window;
        auto *edit = new DateEdit(QDate(2026, 12, 13), &window);
        auto *other = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        typeInto(*edit, Before(before), keys);
        other->setFocus();

        QCOMPARE(edit->text(), keys);  // nothing completed or changed
        QCOMPARE(edit->date(), date);
        QCOMPARE(edit->problem().isEmpty(), date.isValid());
        QVERIFY2(edit->problem().contains(reason), qPrintable(edit->problem()));
        QCOMPARE(RefusalOf(edit).isEmpty(), date.isValid());
    }

    void timesAreTakenAsTyped_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QTime>("time");
        for (Before before : {Before::SelectAll, Before::ClickedEnd, Before::Empty}) {
            const auto row = [before](const char *name) -> QTestData & {
                return QTest::addRow("%d, %s", int(before), name) << int(before);
            };
            row("h:mm") << "7:30" << QTime(7, 30);
            row("hh:mm") << "07:30" << QTime(7, 30);
            row("digits only") << "0730" << QTime(7, 30);
            row("three digits") << "730" << QTime(7, 30);
            row("with a dot") << "23.59" << QTime(23, 59);
            row("hour only") << "7" << QTime();
            row("no such hour") << "25:00" << QTime();
            row("no such minute") << "7:60" << QTime();
        }
    }
    void timesAreTakenAsTyped()
    {
        QFETCH(int, before);
        QFETCH(QString, keys);
        QFETCH(QTime, time);
        QWidget window;
        auto *edit = new TimeEdit(&window);
        edit->setTime(QTime(12, 0));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        typeInto(*edit, Before(before), keys);
        QCOMPARE(edit->text(), keys);
        QCOMPARE(edit->time(), time);
        QCOMPARE(edit->problem().isEmpty(), time.isValid());
    }

    // A required date may not be left empty; an optional one is unset by
    // deleting its text.
    void anEmptyFieldIsRefusedOnlyWhenRequired()
    {
        DateEdit required;
        required.setDate(QDate(2026, 1, 5));
        required.setText(QString());
        QVERIFY(!required.date().isValid());
        QVERIFY(required.problem().contains("vyplnit"));

        NullableDateEdit optional;
        optional.setValue(QDate(2026, 1, 5));
        int changes = 0;
        connect(&optional, &NullableDateEdit::valueChanged, this, [&] { ++changes; });
        optional.selectAll();
        QTest::keyClick(&optional, Qt::Key_Delete);
        QCOMPARE(optional.value(), std::optional<QDate>());
        QVERIFY(optional.problem().isEmpty());
        QCOMPARE(changes, 1);
    }

    // The calendar opens on the date typed and a click there fills the field.
    void theCalendarPicksADate()
    {
        QWidget window;
        auto *edit = new DateEdit(QDate(2024, 2, 10), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->showCalendar();
        QCalendarWidget *calendar = edit->calendar();
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 2, 10));
        emit calendar->clicked(QDate(2024, 2, 29));
        QCOMPARE(edit->date(), QDate(2024, 2, 29));
        QCOMPARE(edit->text(), QString("29.02.2024"));
        QVERIFY(!edit->calendar());
    }
};

TRELVO_TEST(TypedFieldsTest)
#include "TypedFieldsTest.moc"
