// The transfer of an old employee table into ZAMESTNANCI of a real company
// database: the mapping of every field, empty values, pictures, the one
// transaction that a failing row rolls back, and the check for employees
// already there.

#include "DbfTable.h"
#include "DbfWriter.h"
#include "EmployeeTransfer.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "Base64.h"
#include "SqlLiteral.h"

#include <QHash>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QDate DayZero(1899, 12, 30);

// The fields of the old employee table; dates as day numbers (N) or, in the
// later layout, as dBASE dates (D).
QList<DbfWriter::Field> employeeFields(char dateType, int birthNumberLength = 11)
{
    const int dateLength = dateType == 'D' ? 8 : 10;
    return {
        {"FNAME", 'C', 30}, {"LNAME", 'C', 30}, {"RODNAME", 'C', 30}, {"ZENA", 'L', 1},
        {"NAROZEN", dateType, dateLength}, {"RODNECIS", 'C', birthNumberLength}, {"MISTNAROZ", 'C', 30},
        {"NARODNOST", 'C', 20}, {"STATPR", 'C', 20}, {"CISLOOP", 'C', 15}, {"CISLOPAS", 'C', 15},
        {"OSCISLO", 'C', 10}, {"TITUL", 'C', 10}, {"ADRBULICE", 'C', 40}, {"ADRBOBEC", 'C', 30},
        {"ADRBPSC", 'C', 6}, {"ADRPULICE", 'C', 40}, {"ADRPOBEC", 'C', 30}, {"ADRPPSC", 'C', 6},
        {"STAV", 'C', 15}, {"NEZAOPDETI", 'N', 2}, {"TELEFON", 'C', 20}, {"EMAIL", 'C', 40},
        {"ODBORNOST", 'C', 30}, {"VZDELANI", 'C', 30}, {"NASTUP", dateType, dateLength},
        {"PROFESE", 'C', 30}, {"KZAMKOD", 'C', 10}, {"KZAMTEXT", 'C', 40},
        {"PROPUSTEN", dateType, dateLength}, {"POJISTK", 'C', 5}, {"POJISTN", 'C', 40}, {"EXTERNI", 'L', 1},
        {"ENAZEV", 'C', 40}, {"EOKECKOD", 'C', 10}, {"EOKECTEXT", 'C', 40}, {"EADRULICE", 'C', 40},
        {"EADROBEC", 'C', 30}, {"EADRPSC", 'C', 6}, {"EICO", 'C', 10}, {"EDIC", 'C', 14},
        {"DATUMPORIZ", dateType, dateLength}, {"POZNAMKA", 'M', 10}, {"PIC", 'M', 10},
    };
}

using OldRow = QHash<QByteArray, QByteArray>;

void addRow(DbfWriter &writer, const QList<DbfWriter::Field> &fields, const OldRow &row, bool deleted = false)
{
    QList<QByteArray> values;
    for (const DbfWriter::Field &field : fields)
        values << row.value(field.name);
    writer.addRow(values, deleted);
}

// A date as the layout holds it.
QByteArray oldDate(char dateType, const QDate &date, const QByteArray &fraction = {})
{
    return dateType == 'D' ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                           : QByteArray::number(DayZero.daysTo(date)) + fraction;
}

QString smallPicture()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return BitmapToBase64(picture);
}

struct Fixture
{
    OpenCompany company;
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Zamest.dbf")); }
};

QVariant stored(Connection &connection, const QString &surname, const QString &column)
{
    const ResultSet rows = connection.select(
        SqlFormat("SELECT %s FROM ZAMESTNANCI WHERE PRIJMENI='%s';",
                  {SqlValue::name(column), SqlValue::text(surname)}));
    return rows.isEmpty() ? QVariant(QStringLiteral("<no row>")) : rows.value(0, column);
}

} // namespace

class EmployeeTransferTest : public QObject
{
    Q_OBJECT

private slots:
    void transfersEveryFieldByTheMapping_data()
    {
        QTest::addColumn<char>("dateType");
        QTest::addColumn<int>("memoLayout");
        QTest::newRow("dBASE III, day numbers") << 'N' << int(DbfWriter::Memo::Dbase3);
        QTest::newRow("dBASE IV, dates") << 'D' << int(DbfWriter::Memo::Dbase4);
    }
    void transfersEveryFieldByTheMapping()
    {
        QFETCH(char, dateType);
        QFETCH(int, memoLayout);
        Fixture f;
        const QList<DbfWriter::Field> fields = employeeFields(dateType);
        DbfWriter writer(fields, DbfWriter::Memo(memoLayout), 0xC8, 64);
        const QString picture = smallPicture();
        addRow(writer, fields,
               {{"FNAME", "Ji\xF8\xED"}, {"LNAME", "O'Dvo\xF8\xE1k"}, {"RODNAME", "Mal\xFD"}, {"ZENA", "T"},
                {"NAROZEN", oldDate(dateType, QDate(1982, 2, 18))}, {"RODNECIS", "820218/1234"},
                {"OSCISLO", "Z0007"}, {"TITUL", "Ing."}, {"STAV", "\x9E" "enat\xFD: ano"}, {"NEZAOPDETI", "2"},
                {"NASTUP", oldDate(dateType, QDate(2009, 7, 6), ".75")},
                {"PROPUSTEN", oldDate(dateType, QDate(2020, 6, 30))}, {"EXTERNI", "T"},
                {"EADRPSC", "110 00"}, {"DATUMPORIZ", oldDate(dateType, QDate(2017, 9, 22))},
                {"POZNAMKA", "Pozn\xE1mka: \"v\xFD\x9Aka\" 2 m\r\nna \\n konci"}, {"PIC", picture.toLatin1()}});
        addRow(writer, fields, {{"FNAME", "Smazan\xFD"}, {"LNAME", "Smazan\xFD"}}, true);
        // Only a name: every date, number and flag empty.
        addRow(writer, fields, {{"FNAME", "Eva"}, {"LNAME", "Pr\xE1zdn\xE1"}, {"ZENA", " "}});
        addRow(writer, fields, {{"FNAME", "Karel"}, {"LNAME", "Bezfotky"}, {"PIC", "toto není obrázek"}});
        writer.write(f.dir.path(), QStringLiteral("Zamest"));

        const DbfTable table = DbfTable::open(f.path());
        const EmployeeTransfer transfer(table);
        QList<QPair<int, int>> steps;
        const QDate today(2026, 3, 4);
        const TransferResult result = transfer.run(f.company.company(), today, [&](int done, int total) {
            steps << qMakePair(done, total);
        });

        QCOMPARE(result.added, 3);
        QCOMPARE(steps.last(), qMakePair(3, 3));
        QCOMPARE(result.pictureProblems.size(), 1);
        QVERIFY2(result.pictureProblems.first().contains(QStringLiteral("řádek 4 (Karel Bezfotky)")),
                 qPrintable(result.pictureProblems.first()));
        Connection &db = f.company.company();
        QCOMPARE(CountRows(db, QStringLiteral("ZAMESTNANCI")), 3);

        const QString full = QStringLiteral("O'Dvořák");
        QCOMPARE(UnescapeSqlText(stored(db, full, QStringLiteral("PRIJMENI")).toString()), full);
        const QList<QPair<QString, QVariant>> expected = {
            {QStringLiteral("JMENO"), QStringLiteral("Jiří")},
            {QStringLiteral("RODNEJMENO"), QStringLiteral("Malý")},
            {QStringLiteral("ZENA"), 1},
            {QStringLiteral("NAROZEN"), QDate(1982, 2, 18)},
            {QStringLiteral("RODNECISLO"), QStringLiteral("820218/1234")},
            {QStringLiteral("OSOBNICISLO"), QStringLiteral("Z0007")},
            {QStringLiteral("TITULPRED"), QStringLiteral("Ing.")},
            {QStringLiteral("TITULZA"), QString()},
            {QStringLiteral("STAV"), QStringLiteral("ženatý: ano")},
            {QStringLiteral("NEZAOPATRENYCHDETI"), 2},
            {QStringLiteral("NASTUP"), QDate(2009, 7, 6)},
            {QStringLiteral("PROPUSTEN"), 1},
            {QStringLiteral("DATUMPROPUSTENI"), QDate(2020, 6, 30)},
            {QStringLiteral("EXTERNI"), 1},
            {QStringLiteral("EADRPSC"), QStringLiteral("110 00")},
            {QStringLiteral("EADRKRAJ"), QString()},
            {QStringLiteral("DATUMPORIZENI"), QDate(2017, 9, 22)},
            {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka: \"výška\" 2 m\r\nna \\n konci")},
            {QStringLiteral("STREDISKO"), 0},
            {QStringLiteral("FOTOGRAFIE"), picture},
        };
        for (const auto &[column, value] : expected) {
            QVariant actual = stored(db, full, column);
            if (column != QLatin1String("POZNAMKA") && column != QLatin1String("FOTOGRAFIE")
                && actual.typeId() == QMetaType::QString)
                actual = UnescapeSqlText(actual.toString());
            if (value.typeId() == QMetaType::Int)
                actual = actual.toInt();
            QVERIFY2(actual == value, qPrintable(column + QStringLiteral(": ") + actual.toString()));
        }

        // Empty dates are no dates, except the date of entry, which is today;
        // an empty number is 0, an empty logical false.
        const QString empty = QStringLiteral("Prázdná");
        QCOMPARE(stored(db, empty, QStringLiteral("NAROZEN")).toDate(), NoDate());
        QCOMPARE(stored(db, empty, QStringLiteral("NASTUP")).toDate(), NoDate());
        QCOMPARE(stored(db, empty, QStringLiteral("DATUMPROPUSTENI")).toDate(), NoDate());
        QCOMPARE(stored(db, empty, QStringLiteral("DATUMPORIZENI")).toDate(), today);
        QCOMPARE(stored(db, empty, QStringLiteral("PROPUSTEN")).toInt(), 0);
        QCOMPARE(stored(db, empty, QStringLiteral("NEZAOPATRENYCHDETI")).toInt(), 0);
        QCOMPARE(stored(db, empty, QStringLiteral("ZENA")).toInt(), 0);
        QCOMPARE(stored(db, empty, QStringLiteral("EXTERNI")).toInt(), 0);
        // A photo that is no picture is left out; the employee is there.
        QCOMPARE(stored(db, QStringLiteral("Bezfotky"), QStringLiteral("FOTOGRAFIE")).toString(), QString());

        // A second transfer would add everyone again: all three are found.
        QCOMPARE(transfer.countExisting(db), 3);
    }

    void aFailingRowRollsEverythingBack_data()
    {
        QTest::addColumn<QByteArray>("birthNumber");
        QTest::addColumn<QByteArray>("birthDate");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text longer than its column") << QByteArray(50, '7') << QByteArray("30000") << "RODNECISLO";
        QTest::newRow("date that is no number") << QByteArray("1") << QByteArray("vcera") << "pole NAROZEN neobsahuje datum";
    }
    void aFailingRowRollsEverythingBack()
    {
        QFETCH(QByteArray, birthNumber);
        QFETCH(QByteArray, birthDate);
        QFETCH(QString, reason);
        Fixture f;
        QList<DbfWriter::Field> fields = employeeFields('N', 60);
        fields[4].type = 'C';  // NAROZEN as a text of day numbers
        DbfWriter writer(fields, DbfWriter::Memo::Dbase3);
        addRow(writer, fields, {{"FNAME", "Dobr\xFD"}, {"LNAME", "Prvn\xED"}, {"NAROZEN", "30000"}, {"POZNAMKA", "a"}});
        addRow(writer, fields, {{"FNAME", "Chybn\xFD"}, {"LNAME", "Druh\xFD"}, {"RODNECIS", birthNumber}, {"NAROZEN", birthDate}});
        addRow(writer, fields, {{"FNAME", "T\xF8" "et\xED"}, {"LNAME", "Posledn\xED"}});
        writer.write(f.dir.path(), QStringLiteral("Zamest"));

        const DbfTable table = DbfTable::open(f.path());
        Connection &db = f.company.company();
        const QString error = ErrorOf([&] { EmployeeTransfer(table).run(db, QDate::currentDate()); });
        QVERIFY2(error.contains(QStringLiteral("řádek 2 (Chybný Druhý)")), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("žádný zaměstnanec nebyl převeden")), qPrintable(error));
        // Nothing of the first row waits to be committed by a later action.
        db.commit();
        QCOMPARE(CountRows(db, QStringLiteral("ZAMESTNANCI")), 0);
    }

    void statementShowsTheInsertWithoutRunningIt()
    {
        Fixture f;
        const QList<DbfWriter::Field> fields = employeeFields('N');
        DbfWriter writer(fields, DbfWriter::Memo::Dbase3);
        addRow(writer, fields, {{"FNAME", "Jan"}, {"LNAME", "Nov\xE1k"}, {"PROPUSTEN", ""}});
        writer.write(f.dir.path(), QStringLiteral("Zamest"));
        const DbfTable table = DbfTable::open(f.path());

        const EmployeeStatement statement = EmployeeTransfer(table).statementFor(0, QDate(2026, 1, 2));
        // The employee's own INSERT, in the order of its column table.
        QVERIFY2(statement.sql.text().startsWith(QStringLiteral("INSERT INTO ZAMESTNANCI (TITULPRED, PRIJMENI, JMENO, "
                                                         "RODNEJMENO, ZENA, OSOBNICISLO, FOTOGRAFIE, NAROZEN, ")),
                 qPrintable(statement.sql.text()));
        QVERIFY2(statement.sql.text().contains(QStringLiteral("VALUES ('', 'Novák', 'Jan', '', 0, '', :Fotografie, "
                                                       "'01.01.0001', ")),
                 qPrintable(statement.sql.text()));
        QVERIFY(statement.sql.text().contains(QStringLiteral(":Poznamka")));
        QVERIFY(statement.sql.text().contains(QStringLiteral(", 0, '01.01.0001', ")));  // PROPUSTEN, DATUMPROPUSTENI
        QVERIFY(statement.sql.text().endsWith(QStringLiteral("'', '', '02.01.2026');")));  // TITULZA, EADRKRAJ, DATUMPORIZENI
        QCOMPARE(statement.memos.size(), 2);
        QCOMPARE(CountRows(f.company.company(), QStringLiteral("ZAMESTNANCI")), 0);
    }

    void refusesATableThatHoldsNoEmployees()
    {
        QTemporaryDir dir;
        DbfWriter writer({{"KOD", 'C', 5}, {"NAZEV", 'C', 40}});
        writer.addRow({"1", "x"});
        writer.write(dir.path(), QStringLiteral("UrazE"));
        const DbfTable table = DbfTable::open(dir.filePath(QStringLiteral("UrazE.dbf")));
        const QString error = ErrorOf([&] { EmployeeTransfer transfer(table); });
        QVERIFY2(error.contains(QStringLiteral("není tabulka zaměstnanců")), qPrintable(error));
    }
};

TRELVO_TEST(EmployeeTransferTest)
#include "EmployeeTransferTest.moc"
