#include "BookEntry.h"

#include "Connection.h"
#include "Employees.h"
#include "Error.h"
#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "SqlLiteral.h"

const QStringList &InjuryKinds()
{
    static const QStringList kinds{
        QStringLiteral("Smrtelný"),
        QStringLiteral("S pracovní neschopností delší než 3 kalendářní dny"),
        QStringLiteral("S hospitalizací přesahující 5 dnů"),
        QStringLiteral("S pracovní neschopností kratší než 3 kalendářní dny"),
        QStringLiteral("Bez pracovní neschopnosti"),
    };
    return kinds;
}

const QStringList &InjurySources()
{
    static const QStringList sources{
        QStringLiteral("Dopravní prostředek"),
        QStringLiteral("Kontakt se strojním zařízením nebo jeho částí"),
        QStringLiteral("Materiál, břemena, předměty (pád, přiražení, odlétnutí, náraz, zavalení)"),
        QStringLiteral("Pád na rovině, z výšky, do hloubky, propadnutí"),
        QStringLiteral("Nástroj, přístroj, nářadí"),
        QStringLiteral("Průmyslové škodliviny, chemické látky, biologické činitele"),
        QStringLiteral("Horké látky a předměty, oheň a výbušniny"),
        QStringLiteral("Stroje hnací, pomocné, obráběcí, pracovní"),
        QStringLiteral("Lidé, zvířata nebo přírodní živly"),
        QStringLiteral("Jiný blíže nespecifikovaný zdroj"),
    };
    return sources;
}

const QStringList &InjuryCauses()
{
    static const QStringList causes{
        QStringLiteral("Pro poruchu nebo vadný stav některého ze zdrojů úrazu"),
        QStringLiteral("Pro špatné nebo nedostatečné vyhodnocení rizika"),
        QStringLiteral("Pro závady na pracovišti"),
        QStringLiteral("Pro nedostatečné osobní zajištění zaměstnance včetně osobních ochranných pracovních "
                       "prostředků"),
        QStringLiteral("Pro porušení pracovní kázně postiženým"),
        QStringLiteral("Pro nepředvídatelné riziko práce nebo selhání lidského činitele"),
        QStringLiteral("Pro jiný, blíže nespecifikovaný důvod"),
    };
    return causes;
}

const RecordTable &BookEntryTable()
{
    using K = ColumnKind;
    static const RecordTable table{
        QStringLiteral("URAZEVIDOVANY"),
        {
            {"ID", K::Integer, {}, ColumnWrite::OnInsert}, {"IDREG", K::Integer, {}, ColumnWrite::OnInsert},
            {"IDZAMESTNANCE", K::Integer}, {"EVIDENCNICISLO"}, {"JMENO"}, {"PRIJMENI"},
            {"NAROZEN", K::OptionalDate}, {"RODNECISLO"}, {"MISTONAROZENI"}, {"OSOBNICISLO"},
            {"TITULPRED"}, {"TITULZA"}, {"ADRBULICE"}, {"ADRBOBEC"}, {"ADRBPSC"},
            {"TRVANIVZTAHULET", K::Integer}, {"TRVANIVZTAHUMES", K::Integer}, {"DRUHPRACE"},
            {"DATUMURAZ", K::OptionalDate}, {"CASURAZ", K::Time}, {"ODPRACOVANO", K::Integer},
            {"DRUHZRANENI"}, {"CASTTELA"}, {"LEKAR", K::Flag},
            {"HOSPITP", K::Integer}, {"HOSPITS", K::Integer}, {"PRACNP", K::Integer}, {"PRACNS", K::Integer},
            {"ZRANENOOSOB", K::Integer}, {"REGISTROVANY", K::Flag}, {"REGISTDNE", K::OptionalDate},
            {"DRUHURAZU", K::Integer}, {"MISTOURAZU"},
            {"UKON", K::Memo, "Ukon"}, {"POPISDEJE", K::Memo, "PopisDeje"}, {"NAVYKOVELATKY", K::Flag},
            {"PRVPOMOC", K::Memo, "PrvniPomoc"}, {"ZDROJURAZU", K::Integer}, {"PRICINAURAZU", K::Integer},
            {"OPATRENI", K::Memo, "Opatreni"}, {"PORUSENO", K::Memo, "Poruseno"},
            {"SVEDEK"}, {"ZASTODBOR"}, {"PROSETRIL"},
            {"STRED_ID", K::Integer}, {"STREDISKO"}, {"DATUM", K::OptionalDate},
            {"POZNAMKA", K::Memo, "Poznamka"},
            // What the book keeps of an injury from 2026 (§ 3 of nařízení vlády č. 322/2025 Sb.).
            {"ZAPSAL"}, {"ZAPSALZARAZENI"}, {"DOZVEDELDNE", K::OptionalDate}, {"TRESTNYCIN", K::Flag},
            // Read for the injury record made from the entry; the book never writes it.
            {"PRAVIDELNEPRACOVISTE", K::Integer, {}, ColumnWrite::Never},
        },
    };
    return table;
}

RecordValues NewBookEntry(const QDate &today)
{
    RecordValues values = EmptyRecord(BookEntryTable(), today, QTime(12, 0));
    values.setInteger(QStringLiteral("IDZAMESTNANCE"), NoEmployeeId);
    values.setText(QStringLiteral("OSOBNICISLO"), QString::number(NoEmployeeId));
    values.setInteger(QStringLiteral("DRUHURAZU"), NewEntryInjuryKind);
    values.setOptionalDate(QStringLiteral("DATUMURAZ"), today);
    values.setOptionalDate(QStringLiteral("DATUM"), today);
    values.setOptionalDate(QStringLiteral("DOZVEDELDNE"), today);
    return values;
}

BookRecorder LastBookRecorder(Connection &connection)
{
    const ResultSet row = connection.select(
        "SELECT FIRST 1 ZAPSAL, ZAPSALZARAZENI FROM URAZEVIDOVANY WHERE ZAPSAL <> '' ORDER BY ID DESC;");
    if (row.isEmpty())
        return {};
    return {UnescapeSqlText(row.text(0, QStringLiteral("ZAPSAL"))),
            UnescapeSqlText(row.text(0, QStringLiteral("ZAPSALZARAZENI")))};
}

void CheckBookEntry(const RecordValues &entry)
{
    const std::optional<QDate> injury = entry.optionalDate(QStringLiteral("DATUMURAZ"));
    if (RegimeOf(injury.value_or(QDate())) == InjuryRegime::Nv322_2025)
        CheckDayNotBeforeInjury(injury, entry.optionalDate(QStringLiteral("DOZVEDELDNE")),
                                QStringLiteral("Zaměstnavatel se o úrazu dozvěděl dne"));
}

QString BookEntryCategoryLine(int kind)
{
    const std::optional<InjuryCategory> category = CategoryOfKind(kind);
    return category ? QStringLiteral("Druh pracovního úrazu podle § 2: ") + CategoryCaption(*category) : QString();
}

int SaveBookEntry(Connection &connection, RecordValues values, std::optional<int> id)
{
    CheckBookEntry(values);
    values.setText(QStringLiteral("OSOBNICISLO"), QString::number(values.integer(QStringLiteral("IDZAMESTNANCE"))));
    for (const char *column : {"RODNECISLO", "MISTONAROZENI", "TITULPRED", "TITULZA"})
        values.setText(QLatin1String(column), QString());
    int stored = 0;
    connection.change([&] {
        if (id) {
            stored = *id;
            UpdateRecord(connection, BookEntryTable(), values, stored);
        } else {
            stored = connection.nextId(QStringLiteral("URAZEVIDOVANY"));
            values.setInteger(QStringLiteral("ID"), stored);
            values.setInteger(QStringLiteral("IDREG"), 0);
            InsertRecord(connection, BookEntryTable(), values);
        }
    });
    return stored;
}

std::optional<RecordValues> ReadBookEntry(Connection &connection, int id)
{
    return ReadRecord(connection, BookEntryTable(), id);
}

std::optional<BookDepartment> ReadBookDepartment(Connection &connection, int departmentId)
{
    if (departmentId < 1)
        return std::nullopt;
    const ResultSet row = connection.select(SqlFormat("SELECT ID, STRED_ID, NAME FROM STREDISKA WHERE ID=%d;",
                                                      {SqlValue::integer(departmentId)}));
    if (row.isEmpty())
        return std::nullopt;
    const QString code = UnescapeSqlText(row.text(0, QStringLiteral("STRED_ID")));
    const QString name = UnescapeSqlText(row.text(0, QStringLiteral("NAME")));
    return BookDepartment{row.integer(0, QStringLiteral("ID")), code, code + QStringLiteral("  ") + name};
}

std::optional<BookEmployee> ReadBookEmployee(Connection &connection, int employeeId, const QDate &today)
{
    const std::optional<RecordValues> stored = ReadEmployee(connection, employeeId);
    if (!stored)
        return std::nullopt;
    BookEmployee employee;
    employee.id = employeeId;
    employee.firstName = stored->text(QStringLiteral("JMENO"));
    employee.surname = stored->text(QStringLiteral("PRIJMENI"));
    employee.street = stored->text(QStringLiteral("ADRBULICE"));
    employee.town = stored->text(QStringLiteral("ADRBOBEC"));
    employee.postcode = stored->text(QStringLiteral("ADRBPSC"));
    employee.born = stored->optionalDate(QStringLiteral("NAROZEN"));
    employee.employment =
        EmploymentLengthOf(stored->optionalDate(QStringLiteral("NASTUP")).value_or(QDate()), today);
    if (const std::optional<BookDepartment> department =
            ReadBookDepartment(connection, stored->integer(QStringLiteral("STREDISKO"))))
        employee.department = *department;
    return employee;
}

void SetBookEmployee(RecordValues &entry, const BookEmployee &employee)
{
    entry.setInteger(QStringLiteral("IDZAMESTNANCE"), employee.id);
    entry.setText(QStringLiteral("JMENO"), employee.firstName);
    entry.setText(QStringLiteral("PRIJMENI"), employee.surname);
    entry.setOptionalDate(QStringLiteral("NAROZEN"), employee.born);
    entry.setText(QStringLiteral("ADRBULICE"), employee.street);
    entry.setText(QStringLiteral("ADRBOBEC"), employee.town);
    entry.setText(QStringLiteral("ADRBPSC"), employee.postcode);
    entry.setInteger(QStringLiteral("TRVANIVZTAHULET"), employee.employment.years);
    entry.setInteger(QStringLiteral("TRVANIVZTAHUMES"), employee.employment.months);
    entry.setInteger(QStringLiteral("STRED_ID"), employee.department.id);
    entry.setText(QStringLiteral("STREDISKO"), employee.department.code);
}

QString InjuredName(const QString &surname, const QString &firstName)
{
    if (surname.isEmpty() && firstName.isEmpty())
        return QString();
    return surname + QLatin1Char(' ') + firstName;
}
