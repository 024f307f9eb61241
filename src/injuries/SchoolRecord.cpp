/*
 * Defines the school injury record's columns and the functions that build, check, store, read and
 * delete URAZZAKA rows through the shared record helpers, plus the inputs the sending rules take
 * from a record. SchoolRecordTable lists every column that the window and the save move, while
 * SchoolFactsTable is the narrower list that the rule functions read. A save runs
 * CheckSchoolRecord first and only then opens one connection change, so a refused record never
 * draws an ID. The rule functions read only flags and dates, and each optional date passes through
 * dayOf, so a missing one or one in year 1 or earlier counts as no date.
 */
#include "SchoolRecord.h"

#include "Connection.h"
#include "Firm.h"
#include "SchoolRules.h"
#include "SendingLog.h"
#include "SqlLiteral.h"

#include <QStringList>

// A function-local static, built on the first call and shared by every caller after that. Memo
// entries carry a third element, the parameter name they travel under.
const RecordTable &SchoolRecordTable()
{
    using K = ColumnKind;
    static const RecordTable table{
        QStringLiteral("URAZZAKA"),
        {
            {"ID", K::Integer}, {"IDZAM", K::Integer},
            {"EVIDCISLO"}, {"VYKONAVA"},
            {"ZADRULICE"}, {"ZADROBEC"}, {"ZADRPSC"},
            {"ICO"}, {"DIC"}, {"SKOLA"},
            {"POJISTK"}, {"POJISTN"}, {"ZADOST", K::Flag},
            {"JMENO"}, {"PRIJMENI"}, {"NAROZEN", K::Date},
            {"ADRPULICE"}, {"ADRPOBEC"}, {"ADRPPSC"},
            {"TRIDA"}, {"ZJMENO"}, {"ZPRIJMENI"},
            {"ADRZULICE"}, {"ADRZOBEC"}, {"ADRZPSC"},
            {"VYROZUM"}, {"DATUMURAZ", K::Date}, {"CASURAZ", K::Time},
            {"MISTOURAZU"}, {"CASTTELA"}, {"ZDRZARIZ"},
            {"SMRTELNY", K::Flag}, {"DATUMUMRT", K::OptionalDate}, {"POPISDEJE", K::Memo, "PopisDeje"},
            {"CINNOST"}, {"PRICINA"}, {"PREVENTIV"},
            {"DOZOR"}, {"JINAOSOBA", K::Memo, "DruhaOsoba"}, {"DATUMZAPIS", K::Date},
            {"SVEDEK"}, {"ZAMJMENO"}, {"DALSI", K::Memo, "Dalsi"},
            // The book of injuries, whether a record is needed, the reports and the update.
            {"ZAPSAL"}, {"ZAPSANODNE", K::OptionalDate}, {"DOZVEDELDNE", K::OptionalDate},
            {"AKCEDO", K::OptionalDate}, {"NEPRITOMNOST", K::Flag}, {"NAHRADA", K::Flag},
            {"TRESTNYCIN", K::Flag}, {"PRAKTICKA", K::Flag},
            {"AKTUALIZACE", K::OptionalDate}, {"AKTUALIZACEPOPIS", K::Memo, "Aktualizace"},
        },
    };
    return table;
}

RecordValues NewSchoolRecord(const QDateTime &now)
{
    // The time keeps only hours and minutes, so a record created at 14:37:52 stores 14:37.
    // ZAPSANODNE is set explicitly to today's date.
    RecordValues record = EmptyRecord(SchoolRecordTable(), now.date(), QTime(now.time().hour(), now.time().minute()));
    record.setOptionalDate(QStringLiteral("ZAPSANODNE"), now.date());
    return record;
}

void CheckSchoolRecord(const RecordValues &values)
{
    // The date of death is passed only when SMRTELNY is set, so a date left over on a non-fatal
    // record is never checked against the date of injury.
    const auto optional = [&](const char *column) { return values.optionalDate(QLatin1String(column)); };
    CheckSchoolRecordDates(values.date(QStringLiteral("DATUMURAZ")), optional("DOZVEDELDNE"), optional("ZAPSANODNE"),
                           values.flag(QStringLiteral("SMRTELNY")) ? optional("DATUMUMRT") : std::nullopt,
                           optional("AKTUALIZACE"));
}

QString SchoolRecordSavedWarning(const RecordValues &values)
{
    // Depends only on the fatal flag and the optional date of death in the values that were saved.
    return SchoolRecordWarning(values.flag(QStringLiteral("SMRTELNY")), values.optionalDate(QStringLiteral("DATUMUMRT")));
}

// `values` is taken by value, so setting IDZAM and ID here leaves the caller's copy unchanged.
int SaveSchoolRecord(Connection &connection, RecordValues values, std::optional<int> id)
{
    CheckSchoolRecord(values);
    int stored = 0;
    // IDZAM is forced to 0 before the change, whatever the window held.
    values.setInteger(QStringLiteral("IDZAM"), 0);
    connection.change([&] {
        // A new ID is drawn only for a new row, inside the change. ID is then set in both cases
        // because both the INSERT and the UPDATE write it.
        stored = id ? *id : connection.nextId(QStringLiteral("URAZZAKA"));
        values.setInteger(QStringLiteral("ID"), stored);
        if (id)
            UpdateRecord(connection, SchoolRecordTable(), values, stored);
        else
            InsertRecord(connection, SchoolRecordTable(), values);
    });
    return stored;
}

std::optional<RecordValues> ReadSchoolRecord(Connection &connection, int id)
{
    return ReadRecord(connection, SchoolRecordTable(), id);
}

void DeleteSchoolRecord(Connection &connection, int id)
{
    connection.change([&] {
        // The row and its sending log are deleted in the same change, so neither goes without the
        // other.
        connection.execute(SqlFormat("DELETE FROM URAZZAKA WHERE ID=%d;", {SqlValue::integer(id)}));
        DeleteSendingLog(connection, SendingSubject::SchoolRecord, id);
    });
}

SchoolOperator SchoolOperatorOf(const TFirm &firm)
{
    // The fields follow SchoolOperator's order: name, street line, postcode, town, IČO, DIČ.
    return {firm.name, firm.address.streetLine(), firm.address.postcode, firm.address.town, firm.ico, firm.dic};
}

// ------------------------------------------------------------ rules

const RecordTable &SchoolFactsTable()
{
    using K = ColumnKind;
    // Reads the same URAZZAKA table but only the columns that SchoolSendingFacts, SchoolEntryLate
    // and SchoolRecordNeed use, plus ID.
    static const RecordTable table{
        QStringLiteral("URAZZAKA"),
        {
            {"ID", K::Integer}, {"NAROZEN", K::Date}, {"DATUMURAZ", K::Date}, {"SMRTELNY", K::Flag},
            {"DATUMUMRT", K::OptionalDate}, {"DATUMZAPIS", K::Date}, {"ZAPSANODNE", K::OptionalDate},
            {"DOZVEDELDNE", K::OptionalDate}, {"AKCEDO", K::OptionalDate}, {"NEPRITOMNOST", K::Flag},
            {"NAHRADA", K::Flag}, {"TRESTNYCIN", K::Flag}, {"PRAKTICKA", K::Flag}, {"AKTUALIZACE", K::OptionalDate},
        },
    };
    return table;
}

QString SchoolRecordSubtitle(const RecordValues &record)
{
    QStringList parts;
    // The outer trim drops the joining space when a name part is empty: with only "Novák" the
    // result is "Novák". Empty parts are skipped, so no empty segment appears between commas, and
    // a record with none of them gives an empty string.
    const QString name = (record.text(QStringLiteral("JMENO")).trimmed() + QLatin1Char(' ')
                          + record.text(QStringLiteral("PRIJMENI")).trimmed()).trimmed();
    if (!name.isEmpty())
        parts << name;
    if (!record.text(QStringLiteral("TRIDA")).trimmed().isEmpty())
        parts << record.text(QStringLiteral("TRIDA")).trimmed();
    const QDate injury = record.date(QStringLiteral("DATUMURAZ"));
    // An invalid date, or one in year 1 or earlier, is left out.
    if (injury.isValid() && injury.year() > 1)
        parts << QStringLiteral("úraz dne ") + injury.toString(QStringLiteral("d.M.yyyy"));
    return parts.join(QStringLiteral(", "));
}

namespace {

QDate dayOf(const std::optional<QDate> &date)
{
    // Folds nothing, an invalid date and a year-1-or-earlier date into a null QDate, so callers
    // need only test isValid.
    return date && date->isValid() && date->year() > 1 ? *date : QDate();
}

} // namespace

SendingFacts SchoolSendingFacts(const RecordValues &record, const TFirm &firm)
{
    SendingFacts facts;
    facts.injuryDate = record.date(QStringLiteral("DATUMURAZ"));
    facts.learnedDate = dayOf(record.optionalDate(QStringLiteral("DOZVEDELDNE")));
    const bool fatal = record.flag(QStringLiteral("SMRTELNY"));
    // A fatal injury is category A; every other injury is D.
    facts.category = fatal ? InjuryCategory::A : InjuryCategory::D;
    facts.crimeSuspected = record.flag(QStringLiteral("TRESTNYCIN"));
    facts.minor = IsMinorOn(record.date(QStringLiteral("NAROZEN")), facts.injuryDate);
    facts.absenceTwoDays = record.flag(QStringLiteral("NEPRITOMNOST"));
    facts.compensationLikely = record.flag(QStringLiteral("NAHRADA"));
    facts.practicalTraining = record.flag(QStringLiteral("PRAKTICKA"));
    facts.schoolInsured = firm.schoolInsured;
    facts.liabilityInsurer = firm.schoolInsurer;
    facts.founder = firm.schoolFounder;
    facts.updateDate = dayOf(record.optionalDate(QStringLiteral("AKTUALIZACE")));
    const QDate death = dayOf(record.optionalDate(QStringLiteral("DATUMUMRT")));
    const QDate written = record.date(QStringLiteral("DATUMZAPIS"));
    // True only when the injury is fatal, both dates are valid and the death is strictly later
    // than the writing. Written on 3.10 and died on 5.10 gives true; died on 3.10 gives false.
    facts.diedAfterRecord = fatal && death.isValid() && written.isValid() && death > written;
    return facts;
}

bool SchoolEntryLate(const RecordValues &record)
{
    // An injury outside the decree's rules is never late.
    if (!UnderSchoolDecree(record.date(QStringLiteral("DATUMURAZ"))))
        return false;
    const QDate learned = dayOf(record.optionalDate(QStringLiteral("DOZVEDELDNE")));
    const std::optional<QDate> trip = record.optionalDate(QStringLiteral("AKCEDO"));
    // The reference day is the day the school learned of the injury when known, otherwise the date
    // of injury. The trip end goes to BookEntryLate unfiltered by dayOf.
    return BookEntryLate(dayOf(record.optionalDate(QStringLiteral("ZAPSANODNE"))),
                         learned.isValid() ? learned : record.date(QStringLiteral("DATUMURAZ")), trip);
}

QString SchoolRecordNeed(const RecordValues &record)
{
    // Uses the same three flags (absence, fatal, compensation) that the window's caption reads
    // from its check boxes.
    return SchoolRecordNeedText(SchoolRecordReasonOf(record.flag(QStringLiteral("NEPRITOMNOST")),
                                                     record.flag(QStringLiteral("SMRTELNY")),
                                                     record.flag(QStringLiteral("NAHRADA"))));
}
