#include "EmployeeTransfer.h"

#include "Base64.h"
#include "DbfTable.h"
#include "Employees.h"
#include "Error.h"
#include "SqlLiteral.h"
#include "SqlTrace.h"

#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// How an employee's value is made from a field of the old row.
enum class Source
{
    Text,           // the old field as text
    Logical,        // yes or no
    Date,           // the old date, or no date when empty
    EntryDate,      // the old date, or today when empty
    Number,         // a whole number, 0 when empty
    Dismissed,      // yes when the old field is not empty
    DismissalDate,  // the old field's date when it is not empty, else no date
    Note,           // the note, as it is
    Photo,          // the photo, when it holds a picture
};

// The old fields and the employee's column each fills. Every other column
// of the employee keeps the value of a new card.
struct TransferColumn
{
    const char *column;
    Source source;
    const char *field;
};

const TransferColumn Columns[] = {
    {"JMENO", Source::Text, "FNAME"},
    {"PRIJMENI", Source::Text, "LNAME"},
    {"RODNEJMENO", Source::Text, "RODNAME"},
    {"ZENA", Source::Logical, "ZENA"},
    {"NAROZEN", Source::Date, "NAROZEN"},
    {"RODNECISLO", Source::Text, "RODNECIS"},
    {"MISTONAROZENI", Source::Text, "MISTNAROZ"},
    {"NARODNOST", Source::Text, "NARODNOST"},
    {"STATNIPRISLUSNOST", Source::Text, "STATPR"},
    {"CISLOOP", Source::Text, "CISLOOP"},
    {"CISLOPASU", Source::Text, "CISLOPAS"},
    {"OSOBNICISLO", Source::Text, "OSCISLO"},
    {"TITULPRED", Source::Text, "TITUL"},
    {"ADRBULICE", Source::Text, "ADRBULICE"},
    {"ADRBOBEC", Source::Text, "ADRBOBEC"},
    {"ADRBPSC", Source::Text, "ADRBPSC"},
    {"ADRPULICE", Source::Text, "ADRPULICE"},
    {"ADRPOBEC", Source::Text, "ADRPOBEC"},
    {"ADRPPSC", Source::Text, "ADRPPSC"},
    {"STAV", Source::Text, "STAV"},
    {"NEZAOPATRENYCHDETI", Source::Number, "NEZAOPDETI"},
    {"TELEFON", Source::Text, "TELEFON"},
    {"EMAIL", Source::Text, "EMAIL"},
    {"ODBORNOST", Source::Text, "ODBORNOST"},
    {"VZDELANI", Source::Text, "VZDELANI"},
    {"NASTUP", Source::Date, "NASTUP"},
    {"PROFESE", Source::Text, "PROFESE"},
    {"KODKZAM", Source::Text, "KZAMKOD"},
    {"TEXTKZAM", Source::Text, "KZAMTEXT"},
    {"PROPUSTEN", Source::Dismissed, "PROPUSTEN"},
    {"DATUMPROPUSTENI", Source::DismissalDate, "PROPUSTEN"},
    {"POJISTOVNAKOD", Source::Text, "POJISTK"},
    {"POJISTOVNATEXT", Source::Text, "POJISTN"},
    {"EXTERNI", Source::Logical, "EXTERNI"},
    {"ENAZEV", Source::Text, "ENAZEV"},
    {"EKODCZNACE", Source::Text, "EOKECKOD"},
    {"ETEXTCZNACE", Source::Text, "EOKECTEXT"},
    {"EADRULICE", Source::Text, "EADRULICE"},
    {"EADROBEC", Source::Text, "EADROBEC"},
    {"EADRPSC", Source::Text, "EADRPSC"},
    {"EICO", Source::Text, "EICO"},
    {"EDIC", Source::Text, "EDIC"},
    {"DATUMPORIZENI", Source::EntryDate, "DATUMPORIZ"},
    {"POZNAMKA", Source::Note, "POZNAMKA"},
    {"FOTOGRAFIE", Source::Photo, "PIC"},
};

// Old date fields hold day numbers counted from this day (a fraction being
// the time of day); tables saved by later versions hold real dates.
const QDate DayZero(1899, 12, 30);

QString nameOf(const DbfTable &table, int row)
{
    return (table.value(row, QStringLiteral("FNAME")).toString() + QLatin1Char(' ')
            + table.value(row, QStringLiteral("LNAME")).toString())
        .trimmed();
}

QString rowLabel(const DbfTable &table, int row)
{
    const QString name = nameOf(table, row);
    return name.isEmpty() ? QStringLiteral("řádek %1").arg(table.recordNumber(row))
                          : QStringLiteral("řádek %1 (%2)").arg(table.recordNumber(row)).arg(name);
}

QString textOf(const DbfTable &table, int row, int field)
{
    if (field < 0)
        return QString();
    const QVariant value = table.value(row, field);
    return value.typeId() == QMetaType::QString ? value.toString() : table.displayText(row, field);
}

bool logicalOf(const DbfTable &table, int row, int field)
{
    if (field < 0)
        return false;
    const QVariant value = table.value(row, field);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        return !text.isEmpty() && QStringLiteral("TtYyAa1").contains(text.at(0));
    }
    default:
        return false;
    }
}

bool isEmptyValue(const DbfTable &table, int row, int field)
{
    if (field < 0)
        return true;
    const QVariant value = table.value(row, field);
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// A date field: a date of type D, or a day number in a numeric or text field.
// Empty (and day number 0, the old program's empty date) gives nothing.
std::optional<QDate> dateOf(const DbfTable &table, int row, int field)
{
    if (isEmptyValue(table, row, field))
        return std::nullopt;
    const QVariant value = table.value(row, field);
    const QString fieldName = table.fields().at(field).name;
    const auto notADate = [&](const QString &text) {
        return TrelvoError(QStringLiteral("pole %1 neobsahuje datum, ale „%2“.").arg(fieldName, text));
    };
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    double days = 0;
    if (value.typeId() == QMetaType::Double) {
        days = value.toDouble();
    } else {
        const QString text = value.toString().trimmed();
        bool ok = false;
        days = text.toDouble(&ok);
        if (!ok) {
            for (const QString &format : {QStringLiteral("d.M.yyyy"), QStringLiteral("yyyyMMdd")}) {
                const QDate date = QDate::fromString(text, format);
                if (date.isValid())
                    return date;
            }
            throw notADate(text);
        }
    }
    if (days == 0)
        return std::nullopt;
    const QDate date = DayZero.addDays(qint64(std::floor(days)));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw notADate(table.displayText(row, field));
    return date;
}

qint64 numberOf(const DbfTable &table, int row, int field)
{
    if (isEmptyValue(table, row, field))
        return 0;
    const QVariant value = table.value(row, field);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const double number = value.typeId() == QMetaType::Double ? value.toDouble()
                                                               : value.toString().trimmed().toDouble(&ok);
    if (value.typeId() != QMetaType::Double && !ok)
        throw TrelvoError(QStringLiteral("pole %1 neobsahuje číslo, ale „%2“.")
                              .arg(table.fields().at(field).name, value.toString().trimmed()));
    return std::llround(number);
}

} // namespace

QString EmployeeColumnOfOldField(const QString &field)
{
    for (const TransferColumn &column : Columns)
        if (field.compare(QLatin1String(column.field), Qt::CaseInsensitive) == 0)
            return QLatin1String(column.column);
    return QString();
}

EmployeeTransfer::EmployeeTransfer(const DbfTable &table) : m_table(table)
{
    if (table.fieldIndex(QStringLiteral("FNAME")) < 0 || table.fieldIndex(QStringLiteral("LNAME")) < 0)
        throw TrelvoError(QStringLiteral("Tabulka „%1“ není tabulka zaměstnanců: chybí v ní pole FNAME a LNAME se jménem "
                                         "a příjmením.")
                              .arg(table.path()));
}

EmployeeStatement EmployeeTransfer::statementFor(int row, const QDate &today) const
{
    EmployeeStatement statement;
    // A new card's values: no department, empty texts, unset dates.
    RecordValues employee = EmptyEmployee(today);
    try {
        for (const TransferColumn &column : Columns) {
            const QString name = QLatin1String(column.column);
            const int field = m_table.fieldIndex(QLatin1String(column.field));
            // A logical "dismissed" field carries no date.
            const bool logicalField = field >= 0 && m_table.fields().at(field).type == 'L';
            switch (column.source) {
            case Source::Text:
            case Source::Note:
                employee.setText(name, textOf(m_table, row, field));
                break;
            case Source::Logical:
                employee.setFlag(name, logicalOf(m_table, row, field));
                break;
            case Source::Date:
                employee.setOptionalDate(name, dateOf(m_table, row, field));
                break;
            case Source::DismissalDate:
                employee.setDate(name, logicalField ? NoDate() : dateOf(m_table, row, field).value_or(NoDate()));
                break;
            case Source::EntryDate:
                employee.setDate(name, dateOf(m_table, row, field).value_or(today));
                break;
            case Source::Number: {
                const qint64 number = numberOf(m_table, row, field);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                    throw TrelvoError(QStringLiteral("pole %1 obsahuje příliš velké číslo %2.")
                                          .arg(QLatin1String(column.field))
                                          .arg(number));
                employee.setInteger(name, int(number));
                break;
            }
            case Source::Dismissed:
                employee.setFlag(name, logicalField ? logicalOf(m_table, row, field) : !isEmptyValue(m_table, row, field));
                break;
            case Source::Photo: {
                QString photo = textOf(m_table, row, field);
                if (!photo.trimmed().isEmpty() && Base64ToPicture(photo).isNull()) {
                    statement.pictureProblem = QStringLiteral("%1: fotografie není obrázek, zaměstnanec je převeden bez ní.")
                                                   .arg(rowLabel(m_table, row));
                    photo.clear();
                }
                employee.setText(name, photo);
                break;
            }
            }
        }
        const RecordStatement insert = InsertRecordSql(EmployeeTable(), employee);
        statement.sql = insert.sql;
        statement.memos = insert.memos;
    } catch (const TrelvoError &error) {
        throw TrelvoError(QStringLiteral("Zaměstnance nelze převést, %1: %2").arg(rowLabel(m_table, row), error.message()),
                          error.details());
    }
    return statement;
}

int EmployeeTransfer::countExisting(Connection &company) const
{
    const auto key = [](const QString &number, const QString &first, const QString &last) {
        return number.trimmed() + QChar(0x1F) + first.trimmed() + QChar(0x1F) + last.trimmed();
    };
    const ResultSet stored = company.select("SELECT OSOBNICISLO, JMENO, PRIJMENI FROM ZAMESTNANCI;");
    QSet<QString> keys;
    for (int i = 0; i < stored.rowCount(); ++i)
        keys.insert(key(UnescapeSqlText(stored.text(i, QStringLiteral("OSOBNICISLO"))),
                        UnescapeSqlText(stored.text(i, QStringLiteral("JMENO"))),
                        UnescapeSqlText(stored.text(i, QStringLiteral("PRIJMENI")))));
    const int number = m_table.fieldIndex(QStringLiteral("OSCISLO"));
    const int first = m_table.fieldIndex(QStringLiteral("FNAME"));
    const int last = m_table.fieldIndex(QStringLiteral("LNAME"));
    int count = 0;
    for (int row = 0; row < m_table.rowCount(); ++row)
        if (keys.contains(key(textOf(m_table, row, number), textOf(m_table, row, first), textOf(m_table, row, last))))
            ++count;
    return count;
}

TransferResult EmployeeTransfer::run(Connection &company, const QDate &today,
                                     const std::function<void(int, int)> &progress) const
{
    TransferResult result;
    const int total = m_table.rowCount();
    // Traced as one line with its count, not ten thousand statements.
    SqlTraceBulk traceBulk(company.trace(), QStringLiteral("Převod zaměstnanců z dBASE"));
    try {
        company.change([&] {
            for (int row = 0; row < total; ++row) {
                const EmployeeStatement statement = statementFor(row, today);
                try {
                    company.execute(statement.sql, statement.memos);
                } catch (const TrelvoError &error) {
                    throw TrelvoError(QStringLiteral("Zaměstnance nelze převést, %1: %2")
                                          .arg(rowLabel(m_table, row), error.message()),
                                      error.details());
                }
                if (!statement.pictureProblem.isEmpty())
                    result.pictureProblems << statement.pictureProblem;
                if (progress)
                    progress(row + 1, total);
            }
        });
    } catch (const TrelvoError &error) {
        throw TrelvoError(error.message() + QStringLiteral("\n\nPřevod byl celý vrácen: žádný zaměstnanec nebyl převeden."),
                          error.details());
    }
    result.added = total;
    return result;
}
