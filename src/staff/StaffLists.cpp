/*
 * Defines two list layouts as function-local statics returned by reference: the employee overview
 * over ZAMESTNANCI and the department grid over STREDISKA. It also supplies DepartmentCaptions,
 * which the overview's STREDISKO column uses to turn stored department IDs into readable captions.
 * Date columns use CellRule::Date, and PROPUSTEN is shown through FlagColumn as "Ano" or "Ne".
 */
#include "StaffLists.h"

#include "Connection.h"
#include "SqlLiteral.h"

// Reads every department on each call. Captions join STRED_ID and NAME with two spaces, unlike
// DepartmentChoices' single space. If an ID repeats, QHash::insert keeps the last row read.
QHash<int, QString> DepartmentCaptions(Connection &connection)
{
    const ResultSet rows = connection.select("SELECT ID, NAME, STRED_ID FROM STREDISKA;");
    QHash<int, QString> captions;
    captions.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        captions.insert(rows.integer(row, QStringLiteral("ID")),
                        UnescapeSqlText(rows.text(row, QStringLiteral("STRED_ID"))) + QStringLiteral("  ")
                            + UnescapeSqlText(rows.text(row, QStringLiteral("NAME"))));
    return captions;
}

const ListDefinition &EmployeeOverviewList()
{
    static const ListDefinition list{
        QStringLiteral("ZAMESTNANCI"),
        {
            {"OSOBNICISLO", "Oč."},
            {"JMENO", "Jméno"},
            {"PRIJMENI", "Příjmení"},
            {"NAROZEN", "Narození", CellRule::Date},
            {"RODNECISLO", "Rodné číslo"},
            {"STATNIPRISLUSNOST", "Státní př."},
            {"ADRBULICE", "Ulice"},
            {"ADRBOBEC", "Obec"},
            {"ADRBPSC", "PSČ"},
            {"NASTUP", "Nástup do zaměstnání", CellRule::Date},
            FlagColumn("PROPUSTEN", "Ukončení zaměstnaní", "Ano", "Ne"),
            {"POJISTOVNAKOD", "Kód pojišťovny"},
            {"POJISTOVNATEXT", "Název pojišťovny"},
            {"DATUMPORIZENI", "Datum záznamu", CellRule::Date},
            CaptionColumn("STREDISKO", "Středisko", QString(), DepartmentCaptions),
            {"ID"},
        },
    };
    return list;
}

// STREDISKA's own ID is headed "Index", while the department code STRED_ID gets the heading "ID".
// PARENTID is listed without a heading.
const ListDefinition &DepartmentGridList()
{
    static const ListDefinition list{
        QStringLiteral("STREDISKA"),
        {
            {"ID", "Index", CellRule::Number},
            {"NAME", "Název střediska"},
            {"ADRPULICE", "Adresa"},
            {"ADRPOBEC", "Obec"},
            {"ADRPPSC", "PSČ"},
            {"TELEFON", "Telefon"},
            {"EMAIL", "E-MAIL"},
            {"STRED_ID", "ID"},
            {"PARENTID"},
        },
    };
    return list;
}
