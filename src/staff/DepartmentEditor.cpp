#include "DepartmentEditor.h"

#include "Connection.h"
#include "SqlLiteral.h"

namespace {

const QString Table = QStringLiteral("STREDISKA");

} // namespace

const RecordTable &DepartmentRecord()
{
    static const RecordTable table{
        Table,
        {
            {"ID", ColumnKind::Integer, {}, ColumnWrite::OnInsert},
            {"NAME"},
            {"STRED_ID"},
            {"ADRPPSC"},
            {"ADRPOBEC"},
            {"ADRPULICE"},
            {"TELEFON"},
            {"EMAIL"},
            // Set by the INSERT and by re-parenting, never by saving the fields.
            {"PARENTID", ColumnKind::Integer, {}, ColumnWrite::OnInsert},
            {"POZNAMKA", ColumnKind::Memo, QStringLiteral("Poznamka")},
        },
    };
    return table;
}

RecordValues NewDepartment()
{
    RecordValues values = EmptyRecord(DepartmentRecord(), QDate::currentDate());
    values.setInteger(QStringLiteral("PARENTID"), -1);
    return values;
}

QString DepartmentChangeMessage(DepartmentChange change)
{
    switch (change) {
    case DepartmentChange::Done: return QString();
    case DepartmentChange::CodeMissing: return QStringLiteral("Vyplňte ID číslo střediska.");
    case DepartmentChange::CodeInUse: return QStringLiteral("ID Střediska již existuje");
    case DepartmentChange::NotAllowed: return QStringLiteral("Nelze nastavit");
    case DepartmentChange::Missing: return QStringLiteral("Středisko už v databázi není.");
    }
    return QString();
}

DepartmentEditor::DepartmentEditor(Connection &connection) : m_connection(connection) {}

void DepartmentEditor::reload()
{
    DepartmentList list;
    list.build(m_connection, true);
    m_list = std::move(list);
    m_tree.build(m_list, false);
    readCodes();
}

void DepartmentEditor::readCodes()
{
    // The codes of the list just read: no statement of their own.
    m_codes.clear();
    for (const Department &d : m_list.departments())
        m_codes << d.code;
    m_codes.sort();
}

std::optional<RecordValues> DepartmentEditor::read(int id)
{
    return ReadRecord(m_connection, DepartmentRecord(), id);
}

DepartmentChange DepartmentEditor::checkCode(const QString &code, int ownId)
{
    if (code.trimmed().isEmpty())
        return DepartmentChange::CodeMissing;
    // The typed code is compared in its stored (escaped) form, and the
    // department being saved never counts against itself.
    const ResultSet used = m_connection.select(
        SqlFormat("SELECT COUNT(ID) AS POCET FROM STREDISKA WHERE STRED_ID='%s' AND ID<>%d;",
                  {SqlValue::text(code), SqlValue::integer(ownId)}));
    return used.integer(0, QStringLiteral("POCET")) > 0 ? DepartmentChange::CodeInUse : DepartmentChange::Done;
}

DepartmentChange DepartmentEditor::add(const RecordValues &values, int parentId, int *newId)
{
    if (const DepartmentChange refused = checkCode(values.text(QStringLiteral("STRED_ID")), -1);
        refused != DepartmentChange::Done)
        return refused;
    // A parent that is no longer there places the department at the top level.
    const int parent = m_list.indexOf(parentId) >= 0 ? parentId : -1;
    int id = 0;
    m_connection.change([&] {
        id = m_connection.nextId(Table);
        RecordValues department = values;
        department.setInteger(QStringLiteral("ID"), id);
        department.setInteger(QStringLiteral("PARENTID"), parent);
        InsertRecord(m_connection, DepartmentRecord(), department);
    });
    if (newId)
        *newId = id;
    reload();
    return DepartmentChange::Done;
}

DepartmentChange DepartmentEditor::update(int id, const RecordValues &values)
{
    if (const DepartmentChange refused = checkCode(values.text(QStringLiteral("STRED_ID")), id);
        refused != DepartmentChange::Done)
        return refused;
    m_connection.change([&] { UpdateRecord(m_connection, DepartmentRecord(), values, id); });
    reload();
    return DepartmentChange::Done;
}

DepartmentChange DepartmentEditor::setParent(int id, int parentId)
{
    const int department = m_list.indexOf(id);
    if (department < 0)
        return DepartmentChange::Missing;
    const int parent = parentId == -1 ? -1 : m_list.indexOf(parentId);
    if (parentId != -1 && parent < 0)
        return DepartmentChange::Missing;
    // Checked on the tree as shown, whose parent links never form a cycle.
    DepartmentTree moved = m_tree;
    if (!moved.placeUnder(department, parent))
        return DepartmentChange::NotAllowed;
    m_connection.change([&] {
        m_connection.execute(SqlFormat("UPDATE STREDISKA SET PARENTID=%d WHERE ID=%d;",
                                       {SqlValue::integer(parentId), SqlValue::integer(id)}));
    });
    m_tree = moved;
    m_list.setParent(department, parent);
    return DepartmentChange::Done;
}

void DepartmentEditor::remove(int id)
{
    m_connection.change([&] {
        m_connection.execute(SqlFormat("DELETE FROM STREDISKA WHERE ID=%d;", {SqlValue::integer(id)}));
        m_connection.execute(SqlFormat("UPDATE ZAMESTNANCI SET STREDISKO=-1 WHERE STREDISKO=%d;",
                                       {SqlValue::integer(id)}));
    });
    // Read anew: the sub-departments now show at the top level, as stored.
    reload();
}
