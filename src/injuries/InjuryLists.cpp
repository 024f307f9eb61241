/*
 * Works out the derived columns of the injury lists and the book's status bar sentence, and
 * defines the column tables of the four lists. Each derived-cell function takes the fetched rows
 * and returns one cell per row in the same order, so a row index always refers to the same entry
 * in the rows and in the result. The book's deadline and regime columns read only the fetched
 * rows; the sending columns also read the sending log once per call through ReadSendingsOfRows.
 * The uncaptioned entries at the end of each table exist so that these functions and the pages'
 * actions find their columns in the rows.
 */
#include "InjuryLists.h"

#include "Connection.h"

#include "Firm.h"
#include "InjuryRegime.h"
#include "InjuryRegistration.h"
#include "ListRows.h"
#include "RecordDeadline.h"
#include "SchoolRules.h"
#include "SendingSheet.h"
#include "SqlLiteral.h"
#include "StaffLists.h"

#include <memory>

QList<QDate> InjuryRecordDeadlines(const ListRows &rows)
{
    const auto column = [&rows](const char *name) { return rows.columnIndex(QLatin1String(name)); };
    // Every column is looked up by name once, outside the loop; the per-row reads then use these
    // indexes.
    const int date = column("DATUMURAZ"), kind = column("DRUHURAZU"), registered = column("REGISTROVANY"),
              record = column("IDREG"), hospitalExpected = column("HOSPITP"), hospitalActual = column("HOSPITS"),
              incapacityExpected = column("PRACNP"), incapacityActual = column("PRACNS"),
              learned = column("DOZVEDELDNE");
    // The list starts with one invalid date per row, so a row for which InjuryRecordDeadline finds
    // nothing keeps an invalid date.
    QList<QDate> deadlines(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A NULL DRUHURAZU is read as 5. Hospitalisation and incapacity use the larger of the
        // expected and actual counts, so expected 3 and actual 0 counts as 3. A NULL DOZVEDELDNE
        // becomes an invalid date.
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

namespace {

// The regime of each row's date of injury (DATUMURAZ).
QList<InjuryRegime> RowRegimes(const ListRows &rows)
{
    // Read with the same index on every row; a row with no valid date still gets the regime
    // RegimeOf returns for that date.
    const int date = rows.columnIndex(QStringLiteral("DATUMURAZ"));
    QList<InjuryRegime> regimes;
    regimes.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        regimes << RegimeOf(rows.date(row, date));
    return regimes;
}

// The deadline date is paired with the sentence of the row's regime. Both lists are built from the
// same rows, so index `row` matches in each.
QList<DerivedCell> BookDeadlineCells(Connection &, const ListRows &rows)
{
    const QList<QDate> deadlines = InjuryRecordDeadlines(rows);
    const QList<InjuryRegime> regimes = RowRegimes(rows);
    QList<DerivedCell> cells;
    cells.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        cells << DateCell(deadlines.at(row), RegimeSentence(regimes.at(row)));
    return cells;
}

// Any regime other than Nv322_2025 is labelled "201/2010". The third value is 1 for the newer
// regime and 0 otherwise.
QList<DerivedCell> RegimeCells(Connection &, const ListRows &rows)
{
    QList<DerivedCell> cells;
    cells.reserve(rows.rowCount());
    for (InjuryRegime regime : RowRegimes(rows)) {
        const bool nv322 = regime == InjuryRegime::Nv322_2025;
        cells << DerivedCell{nv322 ? QStringLiteral("322/2025") : QStringLiteral("201/2010"), RegimeSentence(regime),
                             nv322 ? 1 : 0};
    }
    return cells;
}

// "ohlásit ihned" until the report at once to the labour inspection is marked
// done. That recipient depends on the injury alone, not on the company's
// settings.
QList<DerivedCell> ReportAtOnceCells(Connection &connection, const ListRows &rows)
{
    // Reads with a default TFirm on purpose; see the comment above: the inspectorate report does
    // not depend on company settings.
    const SendingsOfRows sendings = ReadSendingsOfRows(connection, TFirm(), SendingSubject::BookEntry, rows);
    const QDate today = QDate::currentDate();
    // Rows that do not qualify keep their default cell, which leaves the column empty for them.
    QList<DerivedCell> cells(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Only an injury with something due at once has its plan written out.
        if (!sendings.facts.at(row) || !sendings.pendingOf(row, today).atOnce)
            continue;
        // Only the inspectorate recipient counts. Once its report is done, the cell stays empty
        // even if other recipients are still pending.
        for (const RecipientState &state : sendings.planOf(row))
            if (state.recipient.id == ReportToInspectorate && !state.done())
                cells[row] = {QStringLiteral("ohlásit ihned"), state.line(today), 1};
    }
    return cells;
}

} // namespace

DerivedColumnCells RecordSendingCells(Connection &connection, const TFirm &firm, const ListRows &rows)
{
    // The registered list uses the same computation with the Record subject.
    return SendingCells(connection, firm, SendingSubject::Record, rows);
}

DerivedColumnCells SendingCells(Connection &connection, const TFirm &firm, SendingSubject subject, const ListRows &rows)
{
    // Held in a shared pointer because the tooltip lambda returned below keeps using the sendings
    // after this function returns.
    const auto sendings =
        std::make_shared<const SendingsOfRows>(ReadSendingsOfRows(connection, firm, subject, rows));
    // `today` is read once and shared by the summaries and the tooltip lambda, so both describe
    // the same day.
    const QDate today = QDate::currentDate();
    QList<DerivedCell> cells(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Rows without sending facts keep an empty cell and take no part in the ordering.
        if (!sendings->facts.at(row))
            continue;
        // Example keys: an overdue row gets min+1 and sorts first. A row whose nearest day has
        // Julian day 2461050 sorts by that number. A pending row with no valid nearest day gets
        // max-1, and a row with nothing pending gets max, so it comes last.
        const PendingSendings pending = sendings->pendingOf(row, today);
        // Overdue first, then by the nearest day; all sent last.
        const qint64 key = pending.pending == 0 ? std::numeric_limits<qint64>::max()
                           : pending.overdue > 0 ? std::numeric_limits<qint64>::min() + 1
                           : pending.nearest.isValid() ? pending.nearest.toJulianDay()
                                                       : std::numeric_limits<qint64>::max() - 1;
        cells[row] = {PendingSummary(pending), QString(), key};
    }
    // The recipients still to go, written out only for the row the mouse is on.
    return {cells, [sendings, today](int row) { return PendingDetails(sendings->planOf(row), today); }};
}

namespace {

// A set date of a fetched row: nothing for NULL and the no-date value.
std::optional<QDate> setDate(const ListRows &rows, int row, int column)
{
    // A missing column (index below zero) is treated like a NULL value.
    const QDate date = column < 0 ? QDate() : rows.date(row, column);
    // A date that is valid but is the "no date" value counts as unset, the same as NULL.
    return date.isValid() && !IsNoDate(date) ? std::optional(date) : std::nullopt;
}

} // namespace

// Three yes/no columns decide the reason; each counts as yes only when its value is exactly 1.
QList<DerivedCell> SchoolRecordNeedCells(Connection &, const ListRows &rows)
{
    const auto column = [&rows](const char *name) { return rows.columnIndex(QLatin1String(name)); };
    const int injury = column("DATUMURAZ"), absence = column("NEPRITOMNOST"), fatal = column("SMRTELNY"),
              compensation = column("NAHRADA");
    QList<DerivedCell> cells(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Injuries outside the school decree get an empty cell, not "jen kniha úrazů".
        if (!UnderSchoolDecree(rows.date(row, injury)))
            continue;
        // When no reason applies, the cell reads "jen kniha úrazů" with third value 0. Otherwise
        // it shows the reason's text with third value 1.
        const SchoolRecordReason reason = SchoolRecordReasonOf(
            rows.integer(row, absence) == 1, rows.integer(row, fatal) == 1, rows.integer(row, compensation) == 1);
        const bool needed = reason != SchoolRecordReason::None;
        cells[row] = {needed ? SchoolRecordNeedText(reason) : QStringLiteral("jen kniha úrazů"),
                      SchoolRecordNeedCaption(reason), needed ? 1 : 0};
    }
    return cells;
}

QList<DerivedCell> SchoolLateEntryCells(Connection &, const ListRows &rows)
{
    const auto column = [&rows](const char *name) { return rows.columnIndex(QLatin1String(name)); };
    const int injury = column("DATUMURAZ"), entered = column("ZAPSANODNE"), learned = column("DOZVEDELDNE"),
              tripEnd = column("AKCEDO");
    QList<DerivedCell> cells(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QDate injuryDate = rows.date(row, injury);
        // An entry with no book date, or with only the "no date" value, is never flagged.
        const std::optional<QDate> enteredOn = setDate(rows, row, entered);
        if (!UnderSchoolDecree(injuryDate) || !enteredOn)
            continue;
        // The limit is counted from DOZVEDELDNE when it is set, otherwise from the day of injury.
        // AKCEDO is passed only when it is set.
        const QDate due = BookEntryDue(setDate(rows, row, learned).value_or(injuryDate), setDate(rows, row, tripEnd));
        // Flagged only when strictly later than the due day, so an entry made on the due day
        // itself passes. The tooltip gives the due day as d.M.yyyy.
        if (*enteredOn > due)
            cells[row] = {QStringLiteral("zapsáno pozdě"),
                          QStringLiteral("Zápis do knihy úrazů měl být proveden do konce vyučovacího dne %1.")
                              .arg(due.toString(QStringLiteral("d.M.yyyy"))),
                          1};
    }
    return cells;
}

WaitingRecords ReadWaitingRecords(Connection &connection)
{
    // A single aggregate statement, so the result always has one row even when nothing waits.
    const ResultSet rows =
        connection.select(SqlFormat("SELECT COUNT(*) AS POCET, MIN(%s) AS ZACATEK FROM URAZEVIDOVANY WHERE %s;",
                                    {SqlValue::fragment(RecordStartExpression()),
                                     SqlValue::fragment(WaitingForRecordCondition())}));
    WaitingRecords waiting;
    waiting.count = rows.integer(0, QStringLiteral("POCET"));
    // A time limit that starts later never ends earlier: the earliest start is due first.
    if (waiting.count > 0)
        waiting.nearest = AddCzechWorkingDays(rows.date(0, QStringLiteral("ZACATEK")), InjuryRecordWorkingDays);
    return waiting;
}

QString ReadPendingStatus(Connection &company, const TFirm &firm, const QDate &today)
{
    const WaitingRecords waiting = ReadWaitingRecords(company);
    // Either message may be empty. Empty parts are dropped before joining with two spaces, so "A"
    // and "" give "A", "A" and "B" give "A  B", and two empty parts give an empty string.
    QStringList parts{PendingRecordsMessage(waiting.count, waiting.nearest, today),
                      PendingSendingsMessage(ReadPendingSendings(company, firm, today), today)};
    parts.removeAll(QString());
    return parts.join(QStringLiteral("  "));
}

const ListDefinition &InjuryBookList()
{
    // Built once on first use and returned by reference afterwards. Its derived columns need
    // nothing from the calling page.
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
            DerivedColumn(RecordDeadlineColumn, "Záznam o úrazu do", BookDeadlineCells),
            DerivedColumn(QStringLiteral("OHLASENI"), "Ohlášení", ReportAtOnceCells),
            DerivedColumn(QStringLiteral("PREDPIS"), "Předpis", RegimeCells),
            {"REGISTROVANY"},
            {"DRUHURAZU"},
            {"HOSPITP"},
            {"HOSPITS"},
            {"PRACNP"},
            {"DOZVEDELDNE"},
            {"TRESTNYCIN"},
            {"IDZAMESTNANCE"},
            {"ID"},
            {"IDREG"},
        },
    };
    return list;
}

ListDefinition RegisteredInjuryList(DerivedCells toBeSent)
{
    // Built fresh for each call because `toBeSent` is a closure supplied by the caller, which the
    // table takes over by move.
    return ListDefinition{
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
            DerivedColumn(QStringLiteral("KODESLANI"), "K odeslání", std::move(toBeSent)),
            // What "K odeslání" is worked out from besides the shown columns.
            {"DOZVEDELDNE"},
            {"KATEGORIE"},
            {"TRESTNYCIN"},
            {"ID"},
            {"IDBOOK"},
        },
    };
}

ListDefinition SchoolInjuryList(DerivedCells toBeSent)
{
    // The three derived columns come right after the number. The trailing unheaded columns are the
    // ones SchoolRecordNeedCells and SchoolLateEntryCells read.
    return ListDefinition{
        QStringLiteral("URAZZAKA"),
        {
            {"EVIDCISLO", "Ev.č."},
            DerivedColumn(QStringLiteral("ZAZNAMNUTNY"), "Záznam o úrazu", SchoolRecordNeedCells),
            DerivedColumn(QStringLiteral("KODESLANI"), "K odeslání", std::move(toBeSent)),
            DerivedColumn(QStringLiteral("ZAPISPOZDE"), "Zápis do knihy", SchoolLateEntryCells),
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
            {"ZAPSAL", "Zapsal"},
            {"ZAPSANODNE", "Zapsáno do knihy", CellRule::Date},
            {"AKTUALIZACE", "Aktualizace záznamu", CellRule::Date},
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
    // Static like the book list. ID is the only column without a heading.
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
