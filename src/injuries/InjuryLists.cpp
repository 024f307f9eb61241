#include "InjuryLists.h"

#include "Connection.h"

#include "InjuryRegistration.h"
#include "ListRows.h"
#include "RecordDeadline.h"
#include "StaffLists.h"

QList<QDate> InjuryRecordDeadlines(const ListRows &rows)
{
    const auto column = [&rows](const char *name) { return rows.columnIndex(QLatin1String(name)); };
    const int date = column("DATUMURAZ"), kind = column("DRUHURAZU"), registered = column("REGISTROVANY"),
              record = column("IDREG"), hospitalExpected = column("HOSPITP"), hospitalActual = column("HOSPITS"),
              incapacityExpected = column("PRACNP"), incapacityActual = column("PRACNS"),
              learned = column("DOZVEDELDNE");
    QList<QDate> deadlines(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        const InjuryFacts facts{
            rows.date(row, date),
            rows.isNull(row, kind) ? 5 : rows.integer(row, kind),
            std::max(rows.integer(row, hospitalExpected), rows.integer(row, hospitalActual)),
            std::max(rows.integer(row, incapacityExpected), rows.integer(row, incapacityActual)),
            IsRegisteredEntry(rows.integer(row, registered), rows.integer(row, record)),
            rows.isNull(row, learned) ? QDate() : rows.date(row, learned),
        };
        deadlines[row] = InjuryRecordDeadline(facts).value_or(QDate());
    }
    return deadlines;
}

WaitingRecords ReadWaitingRecords(Connection &connection)
{
    const ResultSet rows = connection.select(QStringLiteral("SELECT COUNT(*) AS POCET, MIN(%1) AS ZACATEK "
                                                           "FROM URAZEVIDOVANY WHERE %2;")
                                                 .arg(RecordStartExpression(), WaitingForRecordCondition()));
    WaitingRecords waiting;
    waiting.count = rows.integer(0, QStringLiteral("POCET"));
    // A time limit that starts later never ends earlier: the earliest start is due first.
    if (waiting.count > 0)
        waiting.nearest = AddCzechWorkingDays(rows.date(0, QStringLiteral("ZACATEK")), InjuryRecordWorkingDays);
    return waiting;
}

const ListDefinition &InjuryBookList()
{
    static const ListDefinition list{
        QStringLiteral("URAZEVIDOVANY"),
        {
            {"DATUMURAZ", "Datum úrazu", CellRule::Date},
            {"CASURAZ", "Čas úrazu", CellRule::Time},
            {"OSOBNICISLO", "Os.číslo"},
            {"PRIJMENI", "Příjmení"},
            {"JMENO", "Jméno"},
            CaptionColumn("STREDISKO", "Středisko", "STRED_ID", DepartmentCaptions),
            {"EVIDENCNICISLO", "Evid. č."},
            {"NAROZEN", "Narození", CellRule::Date},
            {"DRUHPRACE", "Druh práce"},
            {"DRUHZRANENI", "Druh zranění"},
            {"CASTTELA", "Část těla"},
            FlagColumn("LEKAR", "Lékařem", "Ošetřen", "Neošetřen"),
            {"REGISTDNE", "Registrováno", CellRule::Date},
            {"MISTOURAZU", "Místo úrazu"},
            MemoColumn("PRVPOMOC", "První pomoc", "PRVPOMOCZACATEK"),
            {"SVEDEK", "Svědek"},
            {"PROSETRIL", "Prošetřil"},
            {"PRACNS", "Počet dnů PN", CellRule::Number},
            {"DATUM", "Datum zápisu", CellRule::Date},
            DerivedDateColumn(RecordDeadlineColumn, "Záznam o úrazu do", InjuryRecordDeadlines),
            {"REGISTROVANY"},
            {"DRUHURAZU"},
            {"HOSPITP"},
            {"HOSPITS"},
            {"PRACNP"},
            {"DOZVEDELDNE"},
            {"IDZAMESTNANCE"},
            {"ID"},
            {"IDREG"},
        },
    };
    return list;
}

const ListDefinition &RegisteredInjuryList()
{
    static const ListDefinition list{
        QStringLiteral("URAZREGISTROVANY"),
        {
            {"EVIDCISLO", "Ev.č."},
            {"IDZAM", "Os.číslo", CellRule::Number},
            {"PRIJMENI", "Příjmení"},
            {"JMENO", "Jméno"},
            {"ZAMEST", "Zaměstnavatel"},
            {"MISTOURAZU", "Místo úrazu"},
            FlagColumn("PRACOVISTE", "Pravidelné pracoviště", "Ano", "Ne"),
            {"CINNOST", "Činnost"},
            FlagColumn("ZENA", "Pohlaví", "Žena", "Muž"),
            {"NAROZEN", "Narozen", CellRule::Date},
            {"STATNIPRISLUSNOST", "Stát"},
            {"PROFESE", "Profese"},
            {"VZTAHROK", "DTPVuZ_R", CellRule::Number},
            {"VZTAHMES", "DTPVuZ_M", CellRule::Number},
            FlagColumn("EXTERNI", "Externí pracovník", "Ano", "Ne"),
            FlagColumn("KVALIFIKACE", "Kvalifikace", "Ano", "Ne"),
            {"POJISTOVNATEXT", "Pojišťovna"},
            {"DATUMURAZ", "Datum úrazu", CellRule::Date},
            {"CASURAZ", "Čas úrazu", CellRule::Time},
            {"ZACATEKSMENY", "Začátek směny", CellRule::Time},
            {"ZRANENOOSOB", "Zraněno osob", CellRule::Number},
            {"DRUHZRANENI", "Druh zranění"},
            {"CASTTELA", "Část těla"},
            FlagColumn("SMRTELNY", "Smrtelný", "Ano", "Ne"),
            {"DATUMZAPISU", "Datum zápisu", CellRule::Date},
            {"SVEDEK", "Svědek"},
            {"ZASTODBOR", "Zástupce odborů"},
            {"ID"},
            {"IDBOOK"},
        },
    };
    return list;
}

const ListDefinition &SchoolInjuryList()
{
    static const ListDefinition list{
        QStringLiteral("URAZZAKA"),
        {
            {"EVIDCISLO", "Ev.č."},
            {"VYKONAVA", "Název organizace"},
            {"SKOLA", "Škola"},
            {"POJISTK", "Kód poj."},
            {"POJISTN", "Pojišťovna"},
            FlagColumn("ZADOST", "Na žádost", "Ano", "Ne", true),
            {"JMENO", "Jméno"},
            {"PRIJMENI", "Příjmení"},
            {"NAROZEN", "Narozen", CellRule::Date},
            {"TRIDA", "Třída, ročník"},
            {"ADRPULICE", "Ulice"},
            {"ADRPOBEC", "Obec"},
            {"ADRPPSC", "PSČ"},
            {"VYROZUM", "Vyrozuměn"},
            {"DATUMURAZ", "Datum úrazu", CellRule::Date},
            {"CASURAZ", "Čas úrazu", CellRule::Time},
            {"MISTOURAZU", "Místo úrazu"},
            {"CASTTELA", "Část těla"},
            {"ZDRZARIZ", "Ošetřen v ZZ"},
            FlagColumn("SMRTELNY", "Smrtelný úraz", "Ano", "Ne", true),
            {"DATUMUMRT", "Datum úmrtí", CellRule::Date},
            {"CINNOST", "Činnost"},
            {"PRICINA", "Příčina"},
            {"PREVENTIV", "Preventivní opatření"},
            {"DOZOR", "Dozor"},
            {"DATUMZAPIS", "Datum zápisu", CellRule::Date},
            {"SVEDEK", "Svědek"},
            {"ZAMJMENO", "Jméno zaměstnavatele"},
            {"ID"},
        },
    };
    return list;
}

const ListDefinition &ChangeReportList()
{
    static const ListDefinition list{
        QStringLiteral("URAZZMENY"),
        {
            {"DATUMZAPISU", "Datum zápisu", CellRule::Date},
            FlagColumn("HOSPITALIZACE", "Hospitalizace", "Ano", "Ne"),
            {"PNOD", "PN - Od", CellRule::Date},
            {"PNDO", "PN - Do", CellRule::Date},
            {"DATUMUMRTI", "Datum úmrtí", CellRule::Date},
            {"JINEZMENY", "Jiné změny", CellRule::Memo},
            {"ID"},
        },
    };
    return list;
}
