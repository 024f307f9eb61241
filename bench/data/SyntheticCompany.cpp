/*
 * Builds a synthetic company in a company database from a seeded generator, and provides the
 * timing helpers the benchmarks use. A single Generator makes every random choice, so the same
 * seed and sizes produce the same rows in the same order. BulkInsert prepares one parameterised
 * INSERT per table and rebinds it for each row. FillSyntheticCompany writes departments, then
 * employees, then book entries with their registered records and changes, then school records, all
 * in one company.change callback, because later rows refer to IDs collected earlier.
 * SyntheticCompanyFolder makes a temporary data folder, creates and connects its company database
 * and fills it.
 */
#include "SyntheticCompany.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>

#include "Connection.h"
#include "SqlLiteral.h"
#include "UrazData.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <random>

namespace {

// Word lists for the Generator to draw from. Each pick is uniform over its list, so a list must
// never be empty: pick on an empty list would ask the distribution for the range 0..-1.
const QStringList MaleNames = {"Jan", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jaroslav", "Miroslav", "Zdeněk",
                               "Václav", "Michal", "František", "Jiří", "Lukáš", "Ondřej", "Radek", "Stanislav"};
const QStringList FemaleNames = {"Jana", "Marie", "Eva", "Hana", "Anna", "Lenka", "Kateřina", "Věra", "Lucie",
                                 "Alena", "Petra", "Jaroslava", "Zdeňka", "Veronika", "Markéta", "Šárka"};
// Surnames with their female form.
const QList<QPair<QString, QString>> Surnames = {
    {"Novák", "Nováková"}, {"Svoboda", "Svobodová"}, {"Novotný", "Novotná"}, {"Dvořák", "Dvořáková"},
    {"Černý", "Černá"}, {"Procházka", "Procházková"}, {"Kučera", "Kučerová"}, {"Veselý", "Veselá"},
    {"Horák", "Horáková"}, {"Němec", "Němcová"}, {"Pokorný", "Pokorná"}, {"Marek", "Marková"},
    {"Pospíšil", "Pospíšilová"}, {"Hájek", "Hájková"}, {"Jelínek", "Jelínková"}, {"Král", "Králová"},
    {"Růžička", "Růžičková"}, {"Beneš", "Benešová"}, {"Fiala", "Fialová"}, {"Sedláček", "Sedláčková"},
    {"Doležal", "Doležalová"}, {"Zeman", "Zemanová"}, {"Kolář", "Kolářová"}, {"Čermák", "Čermáková"},
    {"Šťastný", "Šťastná"}, {"Chalupa", "Chalupová"}, {"O'Neill", "O'Neillová"}};
// Pairs of a town and its postal code; the first goes into a town column and the second into the
// matching postal-code column.
const QList<QPair<QString, QString>> Towns = {
    {"Praha", "110 00"}, {"Brno", "602 00"}, {"Ostrava", "702 00"}, {"Plzeň", "301 00"},
    {"Liberec", "460 01"}, {"Olomouc", "779 00"}, {"České Budějovice", "370 01"}, {"Hradec Králové", "500 02"},
    {"Ústí nad Labem", "400 01"}, {"Pardubice", "530 02"}, {"Zlín", "760 01"}, {"Jihlava", "586 01"}};
const QStringList Streets = {"Hlavní", "Nádražní", "Školní", "Masarykova", "Husova", "Žižkova", "Palackého",
                             "Komenského", "Jiráskova", "Nerudova", "Sokolská", "Zahradní"};
const QStringList Departments = {"Výroba", "Sklad", "Údržba", "Doprava", "Kontrola kvality", "Obchod", "Účtárna",
                                 "Lisovna", "Svařovna", "Lakovna", "Montáž", "Expedice", "Kantýna", "Vývoj"};
const QStringList Works = {"svářeč", "zámečník", "skladník", "řidič", "lakýrník", "elektrikář", "obráběč kovů",
                           "montážní dělník", "účetní", "uklízečka", "kuchař", "technik"};
const QStringList Injuries = {"řezná rána", "zlomenina", "pohmoždění", "popálenina", "podvrtnutí", "tržná rána",
                              "otřes mozku", "vymknutí"};
const QStringList BodyParts = {"hlava", "oko", "ruka", "prsty ruky", "zápěstí", "noha", "kotník", "záda", "hrudník"};
const QStringList Places = {"dílna", "sklad", "dvůr", "schodiště", "kancelář", "hala č. 2", "nakládací rampa"};

// Every random value comes from one engine in call order. Adding, removing or reordering any draw
// therefore changes every later row for the same seed.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Both ends are inclusive, so number(1, 120) can return 1 and can return 120.
    int number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    // Draws an index from 0 to size-1, so every element is equally likely.
    const QString &pick(const QStringList &list) { return list.at(number(0, int(list.size()) - 1)); }
    template <typename T>
    const T &pick(const QList<T> &list) { return list.at(number(0, int(list.size()) - 1)); }
    // Adds between zero and from.daysTo(to) days to from, so both from and to can come out.
    QDate date(const QDate &from, const QDate &to) { return from.addDays(number(0, int(from.daysTo(to)))); }
    // Sets each of the low count bits independently with probability p. If none is set, one bit is
    // chosen uniformly instead, so the mask is never zero. For example, with count 7 and p 0.2,
    // all bits stay clear about 21% of the time; if number then returns 3, the mask is 8.
    int bits(int count, double p)
    {
        int mask = 0;
        for (int k = 0; k < count; ++k)
            if (chance(p))
                mask |= 1 << k;
        return mask == 0 ? 1 << number(0, count - 1) : mask;
    }

private:
    std::mt19937 m_random;
};

// A prepared insert with positional parameters: the generator writes many
// thousands of rows, which the single-statement path would prepare one by one.
class BulkInsert
{
public:
    // Builds one "?" per column, so three columns A, B and C on table T give "INSERT INTO T (A, B,
    // C) VALUES (?, ?, ?)". If prepare fails, the error text is thrown with the SQL appended.
    BulkInsert(Connection &connection, const QString &table, const QStringList &columns)
        : m_query(connection.database())
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", "));
        if (!m_query.prepare(sql))
            throw TrelvoError(m_query.lastError().text() + "\n" + sql);
    }

    // Binds the values by position in list order, so the caller must pass them in the same order
    // and number as the constructor's columns. A failed exec throws with the driver's error text.
    void insert(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            throw TrelvoError(m_query.lastError().text());
    }

private:
    // Prepared once on the connection's database and reused for every row.
    QSqlQuery m_query;
};

// Short first-aid texts as safety officers write them.
const QStringList FirstAid = {
    QStringLiteral("Ošetřeno na místě, rána vydezinfikována a obvázána."),
    QStringLiteral("Chlazení postiženého místa, odvoz do nemocnice."),
    QStringLiteral("Ošetření v lékárničce, sterilní krytí."),
    QStringLiteral("Výplach oka čistou vodou, odeslán k lékaři."),
    QStringLiteral("Fixace končetiny dlahou, přivolána záchranná služba."),
};

// A text as the literal rule leaves it in its column: the bound parameters
// bypass the literal, so the escapes it would store are applied here, but not
// the doubled quote, which the database undoes when it reads a literal.
QString storedText(const QString &typed)
{
    // A surname such as O'Neill is therefore stored with a single quote, the same way a typed one
    // ends up in the column.
    return EscapeSqlText(typed).replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString personalNumber(int id)
{
    // Zero-pads to five digits, so 42 becomes "00042"; ids of 100000 or more come out longer than
    // five digits.
    return QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'));
}

} // namespace

SyntheticCompanyCounts FillSyntheticCompany(Connection &company, const SyntheticCompanySize &size)
{
    // Because one generator serves the whole fill, the order of the draws below decides what is
    // produced.
    Generator g(size.seed);
    SyntheticCompanyCounts counts;
    // A fixed reference day keeps every generated date independent of when the benchmark runs, so
    // a seed always reproduces the same data.
    const QDate today(2026, 12, 1);

    // Every table is written inside this one callback. Departments and employees must come first,
    // because later rows use the IDs collected from them.
    company.change([&] {
        // Departments: a few at the top, the rest under them.
        QList<int> departmentIds;
        {
            BulkInsert insert(company, "STREDISKA", {"ID", "NAME", "STRED_ID", "ADRPULICE", "ADRPOBEC", "ADRPPSC",
                                                     "TELEFON", "EMAIL", "PARENTID"});
            for (int i = 0; i < size.departments; ++i) {
                // The ID is taken before the insert so that later departments can name it as their
                // parent.
                const int id = company.nextId("STREDISKA");
                // The first four departments have no parent (-1). Each later one hangs under one
                // of those four, because the index is drawn from 0 to at most 3. For example, i =
                // 10 picks index 0 to 3, so the tree is never more than two levels deep.
                const int parent = i < 4 || departmentIds.isEmpty() ? -1 : departmentIds.at(g.number(0, qMin(3, int(departmentIds.size()) - 1)));
                const auto &town = g.pick(Towns);
                // The STRED_ID code is "S" followed by the one-based index in three digits, so i =
                // 6 gives "S007". Book entries rebuild the same code from the department index.
                insert.insert({id, QStringLiteral("%1 %2").arg(g.pick(Departments)).arg(i + 1),
                               QStringLiteral("S%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                               QStringLiteral("%1 %2").arg(g.pick(Streets)).arg(g.number(1, 120)), town.first,
                               town.second, QStringLiteral("+420 5%1").arg(g.number(10000000, 99999999)),
                               QStringLiteral("stredisko%1@firma.cz").arg(i + 1), parent});
                // Kept in insert order, so position i holds the department whose code is built
                // from i + 1.
                departmentIds << id;
                ++counts.departments;
            }
        }

        // Employees; the database assigns their ID, read back afterwards.
        QList<int> employeeIds;
        {
            // No ID column is listed, so the database assigns each employee's ID.
            BulkInsert insert(company, "ZAMESTNANCI",
                              {"JMENO", "PRIJMENI", "RODNEJMENO", "ZENA", "NAROZEN", "RODNECISLO", "MISTONAROZENI",
                               "STATNIPRISLUSNOST", "OSOBNICISLO", "ADRBULICE", "ADRBOBEC", "ADRBPSC", "NASTUP",
                               "PROPUSTEN", "DATUMPROPUSTENI", "POJISTOVNAKOD", "POJISTOVNATEXT", "PROFESE",
                               "DATUMPORIZENI", "STREDISKO", "EXTERNI"});
            for (int i = 0; i < size.employees; ++i) {
                // About 45% of employees are women; this flag chooses the first name, the surname
                // form, the ZENA column and the birth-number month.
                const bool woman = g.chance(0.45);
                const auto &surname = g.pick(Surnames);
                const QDate born = g.date(QDate(1958, 1, 1), QDate(2005, 12, 31));
                const auto &town = g.pick(Towns);
                // About 5% of employees, and all of them when there are no departments, get
                // department 0.
                const int department = departmentIds.isEmpty() || g.chance(0.05) ? 0 : g.pick(departmentIds);
                const bool left = g.chance(0.1);
                // The birth number is the two-digit year, month and day, a slash and four random
                // digits. Women get 50 added to the month, so a woman born in March gets 53.
                const QString birthNumber = QStringLiteral("%1%2%3/%4")
                                                .arg(born.year() % 100, 2, 10, QLatin1Char('0'))
                                                .arg(born.month() + (woman ? 50 : 0), 2, 10, QLatin1Char('0'))
                                                .arg(born.day(), 2, 10, QLatin1Char('0'))
                                                .arg(g.number(0, 9999), 4, 10, QLatin1Char('0'));
                // The surname goes through storedText, so apostrophes are stored as the literal
                // path would store them. Only employees who left get a leaving date; the others
                // get NoDate().
                insert.insert({woman ? g.pick(FemaleNames) : g.pick(MaleNames),
                               storedText(woman ? surname.second : surname.first), "", woman ? 1 : 0, born,
                               birthNumber, g.pick(Towns).first, "ČR", personalNumber(i + 1),
                               QStringLiteral("%1 %2").arg(g.pick(Streets)).arg(g.number(1, 250)), town.first,
                               town.second, g.date(QDate(2000, 1, 1), today), left ? 1 : 0,
                               left ? g.date(QDate(2015, 1, 1), today) : NoDate(), "111",
                               "Všeobecná zdravotní pojišťovna České republiky", g.pick(Works), today, department, 0});
                ++counts.employees;
            }
            // The IDs are read back after all inserts, in ascending order, and they include every
            // row in the table.
            const ResultSet ids = company.select("SELECT ID FROM ZAMESTNANCI ORDER BY ID");
            for (int i = 0; i < ids.rowCount(); ++i)
                employeeIds << ids.integer(i, "ID");
        }

        // Book entries, some registered with reports of changes.
        BulkInsert book(company, "URAZEVIDOVANY",
                        {"ID", "IDREG", "IDZAMESTNANCE", "EVIDENCNICISLO", "JMENO", "PRIJMENI", "NAROZEN",
                         "OSOBNICISLO", "ADRBULICE", "ADRBOBEC", "ADRBPSC", "TRVANIVZTAHULET", "TRVANIVZTAHUMES",
                         "DRUHPRACE", "DATUMURAZ", "CASURAZ", "ODPRACOVANO", "DRUHZRANENI", "CASTTELA", "LEKAR",
                         "HOSPITP", "HOSPITS", "PRACNP", "PRACNS", "ZRANENOOSOB", "REGISTROVANY", "REGISTDNE",
                         "DRUHURAZU", "MISTOURAZU", "POPISDEJE", "NAVYKOVELATKY", "ZDROJURAZU", "PRICINAURAZU",
                         "SVEDEK", "PROSETRIL", "STRED_ID", "STREDISKO", "DATUM", "PRAVIDELNEPRACOVISTE", "PRVPOMOC"});
        // The book, registered and changes inserts stay open together, because one book entry can
        // write to all three tables.
        BulkInsert registered(company, "URAZREGISTROVANY",
                              {"ID", "IDBOOK", "IDZAM", "EVIDCISLO", "DRUHURAZU", "ZAMEST", "JMENO", "PRIJMENI",
                               "ZENA", "NAROZEN", "DATUMURAZ", "CASURAZ", "PNOD", "PNDO", "DATUMUMRTI",
                               "ZDROJURAZU", "PRICINAURAZU", "DATUMZAPISU", "PRACOVISTE", "EXTERNI", "SMRTELNY",
                               "POPISDEJE"});
        BulkInsert changes(company, "URAZZMENY",
                           {"ID", "IDREG", "EVIDCISLO", "JMENO", "PRIJMENI", "NAROZEN", "DATUMURAZ", "HOSPITALIZACE",
                            "PNOD", "PNDO", "DATUMUMRTI", "DATUMZAPISU"});
        // Each book entry draws its own person. The name and birth date therefore need not match
        // the employee whose ID it carries.
        for (int i = 0; i < size.bookEntries; ++i) {
            const int id = company.nextId("URAZEVIDOVANY");
            // About one entry in a hundred was saved without choosing an employee.
            const bool withEmployee = !employeeIds.isEmpty() && !g.chance(0.01);
            const int employeeId = withEmployee ? g.pick(employeeIds) : 147483647;
            const bool woman = g.chance(0.45);
            const auto &surname = g.pick(Surnames);
            const QString first = woman ? g.pick(FemaleNames) : g.pick(MaleNames);
            const QString last = woman ? surname.second : surname.first;
            const QDate born = g.date(QDate(1958, 1, 1), QDate(2005, 12, 31));
            const QDate when = g.date(QDate(2015, 1, 1), today);
            const QTime at(g.number(5, 22), g.number(0, 59));
            // About 30% of entries have zero days off work; the rest get 1 to 60 days.
            const int days = g.chance(0.3) ? 0 : g.number(1, 60);
            // An entry is registered with probability registeredShare. Only then is a registered
            // ID taken; otherwise IDREG stays 0.
            const bool isRegistered = g.chance(size.registeredShare);
            const int regId = isRegistered ? company.nextId("URAZREGISTROVANY") : 0;
            const auto &town = g.pick(Towns);
            // The index is kept rather than only the ID, so the code built from it matches that
            // department's STRED_ID.
            const int departmentIndex = departmentIds.isEmpty() ? -1 : g.number(0, int(departmentIds.size()) - 1);
            const int department = departmentIndex < 0 ? 0 : departmentIds.at(departmentIndex);
            const QString departmentCode =
                departmentIndex < 0 ? QString() : QStringLiteral("S%1").arg(departmentIndex + 1, 3, 10, QLatin1Char('0'));
            // The entry number is the one-based index, a slash and the year of the injury. The
            // kind of injury is 5 for zero days, 4 for one to three days and 2 for more. For
            // example, 2 days gives 4. HOSPITS can only be non-zero beyond 30 days, and both bit
            // sets are never zero.
            book.insert({id, regId, employeeId, QStringLiteral("%1/%2").arg(i + 1).arg(when.year()), first,
                         storedText(last), born, QString::number(employeeId),
                         QStringLiteral("%1 %2").arg(g.pick(Streets)).arg(g.number(1, 250)), town.first, town.second,
                         g.number(0, 30), g.number(0, 11), g.pick(Works), when, at, g.number(0, 12), g.pick(Injuries),
                         g.pick(BodyParts), g.chance(0.7) ? 1 : 0, 0, days > 30 ? g.number(0, 10) : 0, days, days,
                         1, isRegistered ? 1 : 0, isRegistered ? when.addDays(3) : NoDate(),
                         days == 0 ? 5 : (days > 3 ? 2 : 4), g.pick(Places),
                         QStringLiteral("Při práci na pracovišti %1 došlo k úrazu.").arg(g.pick(Places)),
                         0, g.bits(10, 0.15), g.bits(7, 0.2), g.pick(MaleNames) + " " + g.pick(Surnames).first,
                         "BOZP technik", department, departmentCode, when.addDays(1), g.chance(0.8) ? 1 : 0,
                         // Most entries say what first aid was given.
                         g.chance(0.85) ? QVariant(g.pick(FirstAid)) : QVariant()});
            if (isRegistered) {
                // The "R<regId>/<year>" number here is repeated in each change row. PNDO is only
                // set when there were days off.
                registered.insert({regId, id, employeeId, QStringLiteral("R%1/%2").arg(regId).arg(when.year()),
                                   g.number(0, 2) == 0 ? 1 : 2, "Strojírny Trelvo s.r.o.", first, storedText(last),
                                   woman ? 1 : 0, born, when, at, when, days > 0 ? when.addDays(days) : NoDate(),
                                   NoDate(), g.bits(11, 0.15), g.bits(7, 0.2), when.addDays(3), 1, 1, 0,
                                   QStringLiteral("Zaměstnanec při práci na pracovišti %1 uklouzl a upadl. "
                                                  "Úraz byl ošetřen a nahlášen vedoucímu.").arg(g.pick(Places))});
                // Counts registered records separately from book entries; each registered one is
                // also counted as a book entry below.
                ++counts.registered;
                // Each registered record gets changesPerRegistered reports. Their DATUMZAPISU
                // moves by one day per report: report 0 is 10 days after the injury, report 1 is
                // 11.
                for (int c = 0; c < size.changesPerRegistered; ++c) {
                    changes.insert({company.nextId("URAZZMENY"), regId, QStringLiteral("R%1/%2").arg(regId).arg(when.year()),
                                    first, storedText(last), born, when, g.chance(0.1) ? 1 : 0, when,
                                    when.addDays(days + 7), NoDate(), when.addDays(10 + c)});
                    ++counts.changes;
                }
            }
            ++counts.bookEntries;
        }

        BulkInsert school(company, "URAZZAKA",
                          {"ID", "IDZAM", "EVIDCISLO", "VYKONAVA", "SKOLA", "POJISTK", "POJISTN", "ZADOST", "JMENO",
                           "PRIJMENI", "NAROZEN", "TRIDA", "ADRPULICE", "ADRPOBEC", "ADRPPSC", "DATUMURAZ", "CASURAZ",
                           "MISTOURAZU", "CASTTELA", "SMRTELNY", "DATUMUMRT", "DATUMZAPIS"});
        // Pupils' injuries carry employee ID 0 and their own running number per year.
        for (int i = 0; i < size.schoolRecords; ++i) {
            const bool girl = g.chance(0.5);
            const auto &surname = g.pick(Surnames);
            const QDate when = g.date(QDate(2018, 9, 1), today);
            const auto &town = g.pick(Towns);
            school.insert({company.nextId("URAZZAKA"), 0, QStringLiteral("%1/%2").arg(i + 1).arg(when.year()),
                           "Město " + town.first, "Základní škola " + g.pick(Streets), "111",
                           "Všeobecná zdravotní pojišťovna České republiky", 0,
                           girl ? g.pick(FemaleNames) : g.pick(MaleNames),
                           storedText(girl ? surname.second : surname.first), g.date(QDate(2008, 1, 1), QDate(2019, 12, 31)),
                           QStringLiteral("%1.%2").arg(g.number(1, 9)).arg(QChar('A' + g.number(0, 2))),
                           QStringLiteral("%1 %2").arg(g.pick(Streets)).arg(g.number(1, 250)), town.first, town.second,
                           when, QTime(g.number(8, 15), g.number(0, 59)), "tělocvična", g.pick(BodyParts), 0, NoDate(),
                           when.addDays(1)});
            ++counts.schoolRecords;
        }
    });
    return counts;
}

// Missing arguments fall back to the defaults, and a non-numeric one becomes 0 through toInt.
// registeredShare, changesPerRegistered and seed keep the struct's defaults.
SyntheticCompanySize LargeCompanySize(const QStringList &arguments)
{
    SyntheticCompanySize size;
    size.employees = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    size.bookEntries = arguments.size() > 2 ? arguments.at(2).toInt() : 100000;
    size.departments = 60;
    size.schoolRecords = 2000;
    return size;
}

// Keeping the minimum drops warm-up and noise from slower runs. With runs of zero or less, nothing
// runs and the starting 1e12 is returned.
double BestSeconds(int runs, const std::function<void()> &work)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// The first callback records the column count from the row layout. The second reads every value of
// each row and counts the valid ones, so each value is actually fetched; nothing is kept beyond
// the count.
double RawFetchSeconds(Connection &connection, const SqlFragment &sql)
{
    return BestSeconds(3, [&] {
        int values = 0;
        int columns = 0;
        connection.readRows(
            sql, [&](const QSqlRecord &record) { columns = record.count(); },
            [&](const QSqlQuery &query) {
                for (int i = 0; i < columns; ++i)
                    values += query.value(i).isValid() ? 1 : 0;
            });
    });
}

// The folder, database creation, connection and fill must happen in this order: the company
// database has to exist before it can be connected and filled. A failure anywhere throws out of
// the constructor.
SyntheticCompanyFolder::SyntheticCompanyFolder(const SyntheticCompanySize &size)
{
    QDir().mkpath(path() + QStringLiteral("Firm1"));
    m_data = std::make_unique<TUrazData>(path());
    m_data->CreateCompanyDatabase(QStringLiteral("Firm1\\"));
    m_data->ConnectDatabases(QStringLiteral("Firm1\\"));
    m_counts = FillSyntheticCompany(company(), size);
}

SyntheticCompanyFolder::~SyntheticCompanyFolder() = default;

// This refers into m_data, so it is valid only while the folder object lives.
Connection &SyntheticCompanyFolder::company()
{
    return m_data->ZUserDataConnection;
}
