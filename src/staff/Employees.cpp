/*
 * Describes the employee table's columns and their display labels, and uses the generic record
 * helpers to build, read and save employee rows, with each save and delete run inside
 * connection.change. It also computes the next automatic personal number by treating the stored
 * digits as decimal strings of any length, so no integer can overflow. Other functions build
 * birth-number prefixes, turn STREDISKA rows into department choices with "Není" fixed at index 0,
 * and load card-index entries sorted by their formatted line. Texts read here from result sets
 * pass through UnescapeSqlText before use.
 */
#include "Employees.h"

#include "Connection.h"
#include "SqlLiteral.h"

#include <algorithm>

// Built once on first call as a function-local static and returned by reference, so every caller
// shares one column list; entries given only a name take RecordTable's default kind, and the memo
// columns carry their parameter name as third element.
const RecordTable &EmployeeTable()
{
    using K = ColumnKind;
    static const RecordTable table{
        QStringLiteral("ZAMESTNANCI"),
        {
            // The database assigns the ID.
            {"ID", K::Integer, {}, ColumnWrite::Never},
            {"TITULPRED"}, {"PRIJMENI"}, {"JMENO"}, {"RODNEJMENO"}, {"ZENA", K::Flag}, {"OSOBNICISLO"},
            {"FOTOGRAFIE", K::Memo, "Fotografie"}, {"NAROZEN", K::OptionalDate}, {"RODNECISLO"}, {"STAV"},
            {"NARODNOST"}, {"STATNIPRISLUSNOST"}, {"MISTONAROZENI"}, {"CISLOOP"}, {"POJISTOVNAKOD"},
            {"POJISTOVNATEXT"}, {"CISLOPASU"}, {"NEZAOPATRENYCHDETI", K::Integer}, {"ADRBULICE"}, {"ADRBPSC"},
            {"ADRBOBEC"}, {"ADRPULICE"}, {"ADRPPSC"}, {"ADRPOBEC"}, {"TELEFON"}, {"EMAIL"},
            {"POZNAMKA", K::Memo, "Poznamka"},
            {"STREDISKO", K::Integer}, {"PROFESE"}, {"KODKZAM"}, {"TEXTKZAM"}, {"NASTUP", K::OptionalDate},
            {"PROPUSTEN", K::Flag}, {"DATUMPROPUSTENI", K::Date}, {"ODBORNOST"}, {"VZDELANI"},
            {"EXTERNI", K::Flag}, {"ENAZEV"}, {"EADRULICE"}, {"EADRPSC"}, {"EADROBEC"}, {"EKODCZNACE"},
            {"ETEXTCZNACE"}, {"EICO"}, {"EDIC"},
            {"TITULZA"}, {"EADRKRAJ"}, {"DATUMPORIZENI", K::Date},
        },
    };
    return table;
}

namespace {

// Both members point at string literals with static storage, so a label pointer handed out by
// EmployeeLabel stays valid for the whole run.
struct EmployeeColumnLabel
{
    const char *column;
    const char *label;
};

// Searched linearly; columns absent here, such as ID, TITULZA and EADRKRAJ, fall back to their own
// name in EmployeeLabel.
const EmployeeColumnLabel EmployeeLabels[] = {
    {"TITULPRED", "Titul"},
    {"PRIJMENI", "Příjmení"},
    {"JMENO", "Jméno"},
    {"RODNEJMENO", "Rodné příjmení"},
    {"ZENA", "Pohlaví"},
    {"OSOBNICISLO", "Os. číslo"},
    {"FOTOGRAFIE", "Fotografie"},
    {"NAROZEN", "Datum narození"},
    {"RODNECISLO", "Rodné číslo"},
    {"STAV", "Stav"},
    {"NARODNOST", "Národnost"},
    {"STATNIPRISLUSNOST", "Státní příslušnost"},
    {"MISTONAROZENI", "Místo narození"},
    {"CISLOOP", "Číslo OP"},
    {"POJISTOVNAKOD", "Kód zdravotní pojišťovny"},
    {"POJISTOVNATEXT", "Zdravotní pojišťovna"},
    {"CISLOPASU", "Číslo pasu"},
    {"NEZAOPATRENYCHDETI", "Nezaopatřené děti"},
    {"ADRBULICE", "Ulice trvalého bydliště"},
    {"ADRBPSC", "PSČ trvalého bydliště"},
    {"ADRBOBEC", "Obec trvalého bydliště"},
    {"ADRPULICE", "Ulice pro doručování"},
    {"ADRPPSC", "PSČ pro doručování"},
    {"ADRPOBEC", "Obec pro doručování"},
    {"TELEFON", "Telefon"},
    {"EMAIL", "E-Mail"},
    {"POZNAMKA", "Poznámka"},
    {"STREDISKO", "Středisko"},
    {"PROFESE", "Profese"},
    {"KODKZAM", "Kód CZ-ISCO"},
    {"TEXTKZAM", "Zaměstnání podle CZ-ISCO"},
    {"NASTUP", "Nástup do zaměstnání"},
    {"PROPUSTEN", "Ukončení zaměstnání"},
    {"DATUMPROPUSTENI", "Datum ukončení zaměstnání"},
    {"ODBORNOST", "Odbornost"},
    {"VZDELANI", "Vzdělání"},
    {"EXTERNI", "Externí pracovník"},
    {"ENAZEV", "Externí organizace"},
    {"EADRULICE", "Ulice externí organizace"},
    {"EADRPSC", "PSČ externí organizace"},
    {"EADROBEC", "Obec externí organizace"},
    {"EKODCZNACE", "Kód OKEČ"},
    {"ETEXTCZNACE", "Předmět podnikání"},
    {"EICO", "IČO"},
    {"EDIC", "DIČ"},
    {"DATUMPORIZENI", "Datum záznamu"},
};

} // namespace

// The match is case-insensitive, so "prijmeni" finds "Příjmení". On a miss the very pointer passed
// in is returned, and the QString overload detects a miss by that pointer identity.
const char *EmployeeLabel(const char *column)
{
    for (const EmployeeColumnLabel &row : EmployeeLabels)
        if (qstricmp(row.column, column) == 0)
            return row.label;
    return column;
}

QString EmployeeLabel(const QString &column)
{
    // The Latin-1 bytes are held in a local so the pointer compared below is the same buffer that
    // was passed to the lookup.
    const QByteArray name = column.toLatin1();
    const char *label = EmployeeLabel(name.constData());
    // An equal pointer means no label: the caller's string comes back unchanged. Otherwise the
    // literal is decoded as UTF-8 because the labels contain Czech letters.
    return label == name.constData() ? column : QString::fromUtf8(label);
}

RecordValues EmptyEmployee(const QDate &today)
{
    RecordValues values = EmptyRecord(EmployeeTable(), today);
    return values;
}

// The values are taken by copy, so the fixed overrides below never reach the caller's copy.
void SaveEmployee(Connection &connection, RecordValues values, std::optional<int> id, const QDate &today)
{
    // These overrides are applied before the transaction, so inserts and updates both write them.
    values.setText(QStringLiteral("TITULZA"), QString());
    values.setText(QStringLiteral("EADRKRAJ"), QString());
    values.setDate(QStringLiteral("DATUMPORIZENI"), today);
    // The chosen write happens inside connection.change, so the insert or update and its commit
    // form one unit.
    connection.change([&] {
        if (id)
            UpdateRecord(connection, EmployeeTable(), values, *id);
        else
            InsertRecord(connection, EmployeeTable(), values);
    });
}

std::optional<RecordValues> ReadEmployee(Connection &connection, int id)
{
    return ReadRecord(connection, EmployeeTable(), id);
}

// ------------------------------------------------------------ personal number

namespace {

// The digits after `prefix`, without leading zeros ("" for zero); nullopt
// when the number is not the prefix followed by at least one digit.
std::optional<QString> numberPart(const QString &stored, const QString &prefix)
{
    // A value without the prefix, or equal to it, takes no part: with prefix "E", both "X12" and
    // "E" give nullopt.
    if (!stored.startsWith(prefix) || stored.size() == prefix.size())
        return std::nullopt;
    const QStringView digits = QStringView(stored).mid(prefix.size());
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Leading zeros are stripped so that comparing lengths compares magnitudes: "E007" gives "7",
    // and "E000" gives "", which stands for zero.
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    return digits.mid(first).toString();
}

// Compares two decimal numbers without leading zeros.
bool lessThan(const QString &a, const QString &b)
{
    // For digit strings without leading zeros, the shorter one is smaller, and equal lengths sort
    // character by character. So "99" < "100" by length, "120" < "125" by characters, and ""
    // (zero) is below any number.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Adds one to a decimal number of any length.
QString plusOne(QString number)
{
    // Carries from the right: "129" becomes "130". For "99", every digit turns to '0' and the loop
    // ends, so "1" is prepended to give "100". An empty string gives "1".
    for (qsizetype i = number.size() - 1; i >= 0; --i) {
        if (number[i] != QLatin1Char('9')) {
            number[i] = QChar(number[i].unicode() + 1);
            return number;
        }
        number[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + number;
}

} // namespace

QString NextPersonalNumber(const QStringList &storedNumbers, const QString &prefix, int digits)
{
    // Starting from zero means a register with no matching numbers yields "1" after plusOne.
    QString largest;  // zero
    for (const QString &stored : storedNumbers)
        if (const auto number = numberPart(stored, prefix); number && lessThan(largest, *number))
            largest = *number;
    const QString next = plusOne(largest);
    // rightJustified pads but never cuts, and std::max keeps at least one digit when `digits` is 0
    // or negative. For example, largest "41" with digits 5 and prefix "E" gives "E00042".
    return prefix + next.rightJustified(std::max(digits, 1), QLatin1Char('0'));
}

// STARTING WITH only narrows the rows in the database; the exact prefix-and-digits test still
// happens in the list overload.
QString NextPersonalNumber(Connection &connection, const QString &prefix, int digits)
{
    // Stored numbers are texts as typed, so they are read back unescaped
    // before they are compared with the prefix.
    const ResultSet rows = connection.select(
        SqlFormat("SELECT OSOBNICISLO FROM ZAMESTNANCI WHERE OSOBNICISLO STARTING WITH '%s';",
                  {SqlValue::text(prefix)}));
    QStringList numbers;
    numbers.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers << UnescapeSqlText(rows.text(row, QStringLiteral("OSOBNICISLO")));
    return NextPersonalNumber(numbers, prefix, digits);
}

// ------------------------------------------------------------ birth number

QString BirthNumberPrefix(const QDate &born, bool woman)
{
    // Women get 50 added to the month. For 15.11.2004 a woman gets month 61 and year "04", giving
    // "046115/".
    const int month = born.month() + (woman ? 50 : 0);
    return QStringLiteral("%1%2%3/")
        .arg(born.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(born.day(), 2, 10, QLatin1Char('0'));
}

QStringList MaritalStatusChoices(bool man)
{
    if (man)
        return {QStringLiteral("Svobodný"), QStringLiteral("Ženatý"), QStringLiteral("Rozvedený"),
                QStringLiteral("Vdovec")};
    return {QStringLiteral("Svobodná"), QStringLiteral("Vdaná"), QStringLiteral("Rozvedená"),
            QStringLiteral("Vdova")};
}

// ------------------------------------------------------------ departments

QList<DepartmentChoice> DepartmentChoices(Connection &connection)
{
    // No ORDER BY is used, so the choices after "Není" follow whatever order the database returns.
    const ResultSet rows = connection.select("SELECT NAME, STRED_ID, ID, PARENTID FROM STREDISKA;");
    QList<DepartmentChoice> choices;
    choices.reserve(rows.rowCount() + 1);
    // "Není" with ID 0 always sits at index 0; DepartmentChoiceIndex and DepartmentChoiceId both
    // rely on that position. Captions join STRED_ID and NAME with a single space.
    choices.append({0, NoDepartmentCaption});
    for (int row = 0; row < rows.rowCount(); ++row)
        choices.append({rows.integer(row, QStringLiteral("ID")),
                        UnescapeSqlText(rows.text(row, QStringLiteral("STRED_ID"))) + QLatin1Char(' ')
                            + UnescapeSqlText(rows.text(row, QStringLiteral("NAME")))});
    return choices;
}

// The search starts at 1, so a stored 0 never lands on "Není".
int DepartmentChoiceIndex(const QList<DepartmentChoice> &choices, int id)
{
    // "Není" stands for 0 only as a choice; a stored 0 shows no choice, as
    // does a department that no longer exists.
    for (int i = 1; i < choices.size(); ++i)
        if (choices[i].id == id)
            return i;
    return -1;
}

int DepartmentChoiceId(const QList<DepartmentChoice> &choices, int index)
{
    // Index 0, a negative index or one past the end all give 0.
    return index > 0 && index < choices.size() ? choices[index].id : 0;
}

// ------------------------------------------------------------ card index

QString CardEntry::line() const
{
    // Each step appends, then cuts the running text; left() never pads. Number "E12" gives "E12  "
    // (5 characters), then "Novák" makes 10, " " makes 11 and "Jan" makes 14; only very long parts
    // reach the 22, 52, 53 or 83 cap.
    QString text = (number + QStringLiteral("  ")).left(22);
    text = (text + surname).left(52);
    text = (text + QLatin1Char(' ')).left(53);
    return (text + firstName).left(83);
}

const QStringList &LetterTabs()
{
    // Split on single spaces, the first element is "Vše", which is the same text as AllLettersTab.
    static const QStringList tabs = QString::fromUtf8("Vše A Á B C Č D Ď E É Ě F G H I Í J K L Ľ M N Ň O Ó P Q R Ř S Š "
                                                      "T Ť U Ú Ů V W X Y Z Ž")
                                        .split(QLatin1Char(' '));
    return tabs;
}

SqlFragment CardIndexStatement(const QString &tab)
{
    const SqlFragment select = "SELECT JMENO, PRIJMENI, OSOBNICISLO, ID FROM ZAMESTNANCI ";
    // "Vše" gets no WHERE clause. Any other tab matches surnames whose database-upper-cased form
    // starts with the tab text followed by '%'.
    if (tab == AllLettersTab)
        return select + ";";
    return select + SqlFormat("WHERE UPPER(PRIJMENI) LIKE '%s';", {SqlValue::text(tab + QLatin1Char('%'))});
}

QList<CardEntry> CardIndexEntries(Connection &connection, const QString &tab)
{
    const ResultSet rows = connection.select(CardIndexStatement(tab));
    QList<CardEntry> entries;
    entries.reserve(rows.rowCount());
    // Column positions are looked up once, and each row is then read by index.
    const int first = rows.columnIndex(QStringLiteral("JMENO"));
    const int last = rows.columnIndex(QStringLiteral("PRIJMENI"));
    const int number = rows.columnIndex(QStringLiteral("OSOBNICISLO"));
    const int id = rows.columnIndex(QStringLiteral("ID"));
    // Names are cut to 30 characters and the number to 20 before line() is built from them.
    for (const QList<QVariant> &row : rows.rows)
        entries.append({UnescapeSqlText(row[first].toString()).left(30), UnescapeSqlText(row[last].toString()).left(30),
                        UnescapeSqlText(row[number].toString()).left(20), row[id].toInt()});
    QList<QString> lines;
    lines.reserve(entries.size());
    // Sorting a permutation of indices lets each line be built once instead of in every
    // comparison.
    std::vector<int> order(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        lines << entries[i].line();
        order[i] = i;
    }
    // stable_sort keeps the database order for lines that are equal when case is ignored.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(lines[a], lines[b], Qt::CaseInsensitive) < 0;
    });
    QList<CardEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.append(entries[i]);
    return sorted;
}

// ------------------------------------------------------------ deleting

int InjuryEntryCount(Connection &connection, int employeeId)
{
    const ResultSet rows = connection.select(
        SqlFormat("SELECT Count(ID) AS POCET FROM URAZEVIDOVANY WHERE IDZAMESTNANCE=%d;", {SqlValue::integer(employeeId)}));
    // An empty result counts as no entries.
    return rows.isEmpty() ? 0 : rows.integer(0, QStringLiteral("POCET"));
}

void DeleteEmployeeRow(Connection &connection, int employeeId)
{
    // The delete runs inside connection.change for commit or rollback. It does not consult
    // InjuryEntryCount itself, so that check is left to the caller.
    connection.change([&] {
        connection.execute(SqlFormat("DELETE FROM ZAMESTNANCI WHERE ID=%d;", {SqlValue::integer(employeeId)}));
    });
}
