// Every record type's column table against the template database, and the
// one rule of saving: an update of a row that is gone is refused.

#include "BookEntry.h"
#include "ChangeReport.h"
#include "Contacts.h"
#include "DepartmentEditor.h"
#include "Employees.h"
#include "RegisteredRecord.h"
#include "SchoolRecord.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <functional>

namespace {

// A record type: its column table and how the program saves a stored one.
struct RecordType
{
    const char *name;
    const RecordTable &(*table)();
    std::function<void(Connection &db, int id)> saveStored;
};

const QList<RecordType> &RecordTypes()
{
    static const QList<RecordType> types{
        {"employee", &EmployeeTable, [](Connection &db, int id) { SaveEmployee(db, EmptyEmployee(), id); }},
        {"book entry", &BookEntryTable, [](Connection &db, int id) { SaveBookEntry(db, NewBookEntry(), id); }},
        {"registered record", &RegisteredRecordTable,
         [](Connection &db, int id) { SaveRegisteredRecord(db, NewRegisteredRecord(), id); }},
        {"report of changes", &ChangeReportTable,
         [](Connection &db, int id) {
             SaveChangeReport(db, EmptyRecord(ChangeReportTable(), QDate(2026, 3, 2)), id);
         }},
        {"school record", &SchoolRecordTable, [](Connection &db, int id) { SaveSchoolRecord(db, NewSchoolRecord(), id); }},
        {"contact", &ContactTable,
         [](Connection &db, int id) {
             TKontakt contact = NewContact();
             contact.setInteger("ID", id);
             UpdateContact(db, contact);
         }},
        {"department", &DepartmentRecord,
         [](Connection &db, int id) {
             DepartmentEditor editor(db);
             editor.reload();
             RecordValues department = NewDepartment();
             department.setText("STRED_ID", "D1");
             editor.update(id, department);
         }},
    };
    return types;
}

// A column of the template as the engine describes it.
struct StoredColumn
{
    int type = 0;      // RDB$FIELD_TYPE
    int subType = 0;   // RDB$FIELD_SUB_TYPE
    int length = 0;    // characters, for CHAR and VARCHAR
};

QHash<QString, StoredColumn> storedColumns(Connection &db, const QString &table)
{
    const ResultSet rows = db.select(SqlFormat(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS NAME, F.RDB$FIELD_TYPE AS T, F.RDB$FIELD_SUB_TYPE AS S, "
        "F.RDB$CHARACTER_LENGTH AS L FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%s';",
        {SqlValue::text(table)}));
    QHash<QString, StoredColumn> columns;
    for (int row = 0; row < rows.rowCount(); ++row)
        columns.insert(rows.text(row, "NAME").trimmed(),
                       {rows.integer(row, "T"), rows.integer(row, "S"), rows.integer(row, "L")});
    return columns;
}

// Whether a column of `kind` can hold what the engine stores in `stored`.
bool suits(ColumnKind kind, const StoredColumn &stored)
{
    constexpr int Smallint = 7, Integer = 8, Bigint = 16, Date = 12, Time = 13, Char = 14, Varchar = 37, Blob = 261;
    switch (kind) {
    case ColumnKind::Text: return (stored.type == Char || stored.type == Varchar) && stored.length > 0;
    case ColumnKind::Memo: return stored.type == Blob && stored.subType == 1;
    case ColumnKind::Date:
    case ColumnKind::OptionalDate: return stored.type == Date;
    case ColumnKind::Time: return stored.type == Time;
    case ColumnKind::Flag:
    case ColumnKind::Integer: return stored.type == Smallint || stored.type == Integer || stored.type == Bigint;
    }
    return false;
}

} // namespace

class RecordTablesTest : public QObject
{
    Q_OBJECT

    static void everyType()
    {
        QTest::addColumn<int>("type");
        for (int i = 0; i < RecordTypes().size(); ++i)
            QTest::newRow(RecordTypes().at(i).name) << i;
    }

private slots:
    // The column table names every column of the table, each of a kind its
    // stored type can hold, a text with the size the windows limit it to.
    void columnTablesDescribeTheTemplate_data() { everyType(); }
    void columnTablesDescribeTheTemplate()
    {
        QFETCH(int, type);
        const RecordTable &table = RecordTypes().at(type).table();
        OpenCompany company;
        const QHash<QString, StoredColumn> stored = storedColumns(company.company(), table.table);
        QVERIFY2(!stored.isEmpty(), qPrintable(table.table));
        QStringList listed;
        for (const RecordColumn &column : table.columns) {
            const QString name = column.name.toUpper();
            QVERIFY2(!listed.contains(name), qPrintable(name + " twice"));
            listed << name;
            QVERIFY2(stored.contains(name), qPrintable(table.table + "." + name + " is not in the template"));
            QVERIFY2(suits(column.kind, stored.value(name)), qPrintable(table.table + "." + name + " is of another kind"));
            if (column.kind == ColumnKind::Text)
                QCOMPARE(company.company().columnSize(table.table, name), stored.value(name).length);
        }
        // Columns a trigger keeps in step with another column are not the
        // windows' to write.
        static const QStringList keptByTheDatabase{QStringLiteral("URAZEVIDOVANY.PRVPOMOCZACATEK")};
        for (const QString &name : stored.keys())
            QVERIFY2(listed.contains(name) || keptByTheDatabase.contains(table.table + "." + name), qPrintable(table.table + "." + name + " is missing in its column table"));
    }

    // Another user deleted the row: the save is refused in one Czech sentence
    // and nothing is written.
    void anUpdateOfARowThatIsGoneIsRefused_data() { everyType(); }
    void anUpdateOfARowThatIsGoneIsRefused()
    {
        QFETCH(int, type);
        const RecordType &record = RecordTypes().at(type);
        OpenCompany company;
        Connection &db = company.company();
        const QString error = ErrorOf([&] { record.saveStored(db, 4711); });
        QCOMPARE(error, RecordGoneText());
        QCOMPARE(CountRows(db, record.table().table), 0);
    }
};

TRELVO_TEST(RecordTablesTest)
#include "RecordTablesTest.moc"
