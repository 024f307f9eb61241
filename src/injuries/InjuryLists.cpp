#include "InjuryLists.h"

#include "Connection.h"

#include "Firm.h"
#include "InjuryRegistration.h"
#include "ListRows.h"
#include "RecordDeadline.h"
#include "SchoolRecord.h"
#include "SchoolRules.h"
#include "SendingLog.h"
#include "SqlLiteral.h"
#include "StaffLists.h"

namespace {

// The columns of SchoolFactsTable of every fetched row, as the rules read a record.
QList<RecordValues> schoolFacts(const ListRows &rows)
{
    const RecordTable &table = SchoolFactsTable();
    QList<int> index;
    for (const RecordColumn &column : table.columns)
        index << rows.columnIndex(column.name);
    QList<RecordValues> records;
    records.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        RecordValues record;
        for (int i = 0; i < table.columns.size(); ++i) {
            const RecordColumn &column = table.columns.at(i);
            const QDate date = index[i] < 0 ? QDate() : rows.date(row, index[i]);
            const int number = index[i] < 0 ? 0 : rows.integer(row, index[i]);
            switch (column.kind) {
            case ColumnKind::Date: record.setDate(column.name, date); break;
            case ColumnKind::OptionalDate:
                record.setOptionalDate(column.name,
                                       date.isValid() && !IsNoDate(date) ? std::optional(date) : std::nullopt);
                break;
            case ColumnKind::Flag: record.setFlag(column.name, number == 1); break;
            default: record.setInteger(column.name, number); break;
            }
        }
        records << record;
    }
    return records;
}

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

} // namespace

QStringList SchoolRecordNeedTexts(const ListRows &rows)
{
    QStringList texts;
    for (const RecordValues &record : schoolFacts(rows)) {
        const QString need = SchoolRecordNeed(record);
        texts << (need.isEmpty() ? QStringLiteral("jen kniha úrazů") : need);
    }
    return texts;
}

QStringList SchoolLateEntryTexts(const ListRows &rows)
{
    QStringList texts;
    for (const RecordValues &record : schoolFacts(rows)) {
        const std::optional<QDate> learned = record.optionalDate(QStringLiteral("DOZVEDELDNE"));
        const QDate due = BookEntryDue(learned ? *learned : record.date(QStringLiteral("DATUMURAZ")),
                                       record.optionalDate(QStringLiteral("AKCEDO")));
        texts << (SchoolEntryLate(record) ? QStringLiteral("po lhůtě (do %1)").arg(dayText(due)) : QString());
    }
    return texts;
}

QStringList SchoolSendingTexts(Connection &connection, const ListRows &rows, const TFirm &firm, const QDate &today)
{
    const QHash<int, QList<SentItem>> logs = ReadSendingLogs(connection, SendingSubject::SchoolRecord);
    QStringList texts;
    for (const RecordValues &record : schoolFacts(rows)) {
        const QList<RecipientState> plan = SendingPlan(SendingSubject::SchoolRecord, SchoolSendingFacts(record, firm),
                                                       logs.value(record.integer(QStringLiteral("ID"))));
        const PendingSendings pending = PendingOf(plan, today);
        QString text;
        if (plan.isEmpty())
            text = QString();
        else if (pending.pending == 0)
            text = QStringLiteral("vše odesláno");
        else if (pending.overdue > 0)
            text = QStringLiteral("%1 k odeslání, %2 po lhůtě").arg(pending.pending).arg(pending.overdue);
        else if (pending.nearest.isValid())
            text = QStringLiteral("%1 k odeslání, nejbližší lhůta %2").arg(pending.pending).arg(dayText(pending.nearest));
        else
            text = QStringLiteral("%1 k odeslání").arg(pending.pending);
        texts << text;
    }
    return texts;
}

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

ListDefinition SchoolInjuryList(const TFirm *firm)
{
    const auto sending = [firm](Connection &connection, const ListRows &rows) {
        return SchoolSendingTexts(connection, rows, firm ? *firm : TFirm(), QDate::currentDate());
    };
    return ListDefinition{
        QStringLiteral("URAZZAKA"),
        {
            {"EVIDCISLO", "Ev.č."},
            DerivedTextColumn("ZAZNAMNUTNY", "Záznam o úrazu", [](Connection &, const ListRows &rows) {
                return SchoolRecordNeedTexts(rows);
            }),
            DerivedTextColumn("ODESLANI", "Hlášení a odeslání", sending),
            DerivedTextColumn("ZAPISPOZDE", "Zápis do knihy úrazů", [](Connection &, const ListRows &rows) {
                return SchoolLateEntryTexts(rows);
            }),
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
            {"ADRPPSC", "PSC"},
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
            {"ZAPSAL", "Zapsal"},
            {"ZAPSANODNE", "Zapsáno do knihy", CellRule::Date},
            {"AKTUALIZACE", "Aktualizace", CellRule::Date},
            {"DOZVEDELDNE"},
            {"AKCEDO"},
            {"NEPRITOMNOST"},
            {"NAHRADA"},
            {"TRESTNYCIN"},
            {"PRAKTICKA"},
            {"ID"},
        },
    };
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
