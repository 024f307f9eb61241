/*
 * Defines the columns of the registered injury record table URAZREGISTROVANY and the wording lists
 * its fields offer, and builds a record from a book entry. RegisteredRecordFromBook runs the steps
 * in order: NewRegisteredRecord gives the defaults, FillRecordFromBookEntry copies the entry,
 * FillRecordFromEmployee the employee's card, then FillRecordEmployer and FillRecordDefaults2026
 * the company. RegisterBookEntry inserts the record and marks the book entry registered inside one
 * change, checking again there that the entry still exists and is unregistered;
 * SaveRegisteredRecord updates an existing record. Both writers pass the record through
 * prepareForWriting first.
 */
#include "RegisteredRecord.h"

#include "BookEntry.h"
#include "Connection.h"
#include "Employees.h"
#include "Error.h"
#include "Firm.h"
#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "InjuryRegistration.h"
#include "InjuryRules.h"
#include "SqlLiteral.h"

#include <algorithm>

namespace {

const QString RecordTableName = QStringLiteral("URAZREGISTROVANY");

// The most injured persons the record's field takes.
constexpr int MostInjuredPersons = 1000000000;

const QString EntryGoneText =
    QStringLiteral("Záznam v knize úrazů již v databázi není; byl zřejmě mezitím smazán. Úraz nelze registrovat.");
const QString EntryRegisteredText =
    QStringLiteral("Záznam v knize úrazů je již registrovaný; podruhé jej registrovat nelze.");

// Refuses an entry that cannot be registered: gone, or registered already.
void checkRegistrable(Connection &connection, int bookId)
{
    // Reads only the registration state of the entry, so a deleted entry and a registered one get
    // different messages.
    const std::optional<BookRegistration> entry = ReadBookRegistration(connection, bookId);
    if (!entry)
        throw TrelvoError(EntryGoneText);
    if (entry->registered)
        throw TrelvoError(EntryRegisteredText);
}

// What every write of a record holds whatever the window sent: the columns
// no field fills are empty, a fatal record is stored as fatal, and an
// incapacity cannot end before it begins.
void prepareForWriting(RecordValues &record)
{
    // These four columns are emptied on every write, so any value in them from the window is
    // dropped.
    for (const char *column : {"POJISTOVNA", "EADRKRAJ", "TITULPRED", "TITULZA"})
        record.setText(QLatin1String(column), QString());
    // A record of the fatal kind always gets SMRTELNY set; the flag is never cleared here, so for
    // another kind it stays as the window sent it.
    if (record.integer(QStringLiteral("DRUHURAZU")) == FatalRecordKind)
        record.setFlag(QStringLiteral("SMRTELNY"), true);
    // Runs before connection.change in both writers, so a period it refuses stops the write before
    // anything is stored.
    CheckIncapacityPeriod(record.optionalDate(QStringLiteral("PNOD")), record.optionalDate(QStringLiteral("PNDO")));
}

} // namespace

const RecordTable &RegisteredRecordTable()
{
    using K = ColumnKind;
    using W = ColumnWrite;
    // Built once and used by every read, insert and update in this file, so a column added to the
    // list is read and written by all of them; columns given only a name take the default kind.
    static const RecordTable table{
        RecordTableName,
        {
            {"ID", K::Integer, {}, W::OnInsert}, {"IDBOOK", K::Integer, {}, W::OnInsert}, {"IDZAM", K::Integer},
            {"EVIDCISLO"}, {"DRUHURAZU", K::Integer},
            {"ZAMEST"}, {"KODCZNACE"}, {"TEXTCZNACE"},
            {"ZADRULICE"}, {"ZADROBEC"}, {"ZADRPSC"},
            {"ICO"}, {"DIC"}, {"POJISTOVNA"},
            {"MISTOURAZU"}, {"PRACOVISTE", K::Flag}, {"CINNOST"},
            {"ENAZEV"}, {"EKODCZNACE"}, {"ETEXTCZNACE"},
            {"EADRULICE"}, {"EADROBEC"}, {"EADRPSC"}, {"EADRKRAJ"},
            {"EICO"}, {"EDIC"},
            {"JMENO"}, {"PRIJMENI"}, {"ZENA", K::Flag}, {"NAROZEN", K::OptionalDate},
            {"STATNIPRISLUSNOST"}, {"OSOBNICISLO"}, {"TITULPRED"}, {"TITULZA"},
            {"ADRBULICE"}, {"ADRBOBEC"}, {"ADRBPSC"},
            {"ADRPULICE"}, {"ADRPOBEC"}, {"ADRPPSC"},
            {"PROFESE"}, {"KODKZAM"}, {"TEXTKZAM"},
            {"VZTAHROK", K::Integer}, {"VZTAHMES", K::Integer}, {"EXTERNI", K::Integer},
            {"PNOD", K::OptionalDate}, {"PNDO", K::OptionalDate}, {"KVALIFIKACE", K::Flag},
            {"POJISTOVNAKOD"}, {"POJISTOVNATEXT"},
            {"DATUMURAZ", K::Date}, {"CASURAZ", K::Time}, {"ZACATEKSMENY", K::Time},
            {"ODPRACOVANO", K::Integer}, {"DATUMUMRTI", K::OptionalDate}, {"ZRANENOOSOB", K::Integer},
            {"DRUHZRANENI"}, {"CASTTELA"}, {"SMRTELNY", K::Flag},
            {"ZDROJURAZU", K::Integer}, {"PRICINAURAZU", K::Integer},
            {"POPISDEJE", K::Memo, "PopisDeje"}, {"NAVYKOVELATKY", K::Flag},
            {"OPATRENI", K::Memo, "Opatreni"}, {"VYJADRENIZAMESTNANCE", K::Memo, "Vyjadreni"},
            {"ZASTBOZP"}, {"PORUSENO", K::Memo, "Poruseno"},
            {"DATUMZAPISU", K::Date}, {"SVEDEK"}, {"ZASTODBOR"},
            {"ZAMJMENO"}, {"ZAMFUNKCE"},
            // What a record of an injury from 2026 adds (annex 3 of nařízení vlády č. 322/2025 Sb.).
            {"VZTAHZAMESTNANCE", K::Integer}, {"VZNIKVZTAHU", K::OptionalDate},
            {"MISTOULICE"}, {"MISTOOBEC"}, {"MISTOPSC"}, {"CHARAKTERPRACOVISTE"},
            {"KATEGORIE", K::Integer}, {"HROMADNY", K::Flag},
            {"ALKOHOLKONTROLA", K::Flag}, {"ALKOHOLVYSLEDEK"}, {"LATKYKONTROLA", K::Flag}, {"LATKYVYSLEDEK"},
            {"OZNAMJMENO"}, {"OZNAMTELEFON"}, {"OZNAMEMAIL"}, {"OZNAMZARAZENI"},
            {"DOZVEDELDNE", K::OptionalDate}, {"PODEPSANO", K::OptionalDate}, {"TRESTNYCIN", K::Flag},
        },
    };
    return table;
}

const QStringList &RegisteredRecordKinds()
{
    static const QStringList kinds{
        QStringLiteral("smrtelném"),
        QStringLiteral("s hospitalizací delší než 5 dnů"),
        QStringLiteral("ostatním"),
    };
    return kinds;
}

const QStringList &RegisteredRelations()
{
    // The four relations; entry k pairs with RegisteredRelationNotes at the same k, and
    // RegisteredRelationText joins the two.
    static const QStringList relations{
        QStringLiteral("zaměstnanec v pracovním poměru"),
        QStringLiteral("zaměstnanec zaměstnaný na základě dohod o pracích konaných mimo pracovní poměr"),
        QStringLiteral("osoba vykonávající činnosti nebo poskytující služby mimo pracovněprávní vztahy"),
        QStringLiteral("zaměstnanec agentury práce nebo dočasně přidělený k výkonu práce za účelem"),
    };
    return relations;
}

const QStringList &RegisteredRelationNotes()
{
    // Empty entries for the relations without a note keep the indices aligned with
    // RegisteredRelations.
    static const QStringList notes{
        QString(),
        QString(),
        QStringLiteral("(§12 zákona č. 309/2006 Sb.)"),
        QStringLiteral("prohloubení kvalifikace u jiné právnické nebo fyzické osoby (§38a zákona č. 95/2004 Sb., "
                       "o podmínkách získávání a uznávání odborné způsobilosti a specializované způsobilosti "
                       "k výkonu zdravotnického povolání lékaře, zubního lékaře a farmaceuta, ve znění pozdějších "
                       "předpisů, a §91a zákona č. 96/2004 Sb., o podmínkách získávání a uznávání způsobilosti "
                       "k výkonu nelékařských zdravotnických povolání a k výkonu činnosti souvisejících "
                       "s poskytováním zdravotní péče a o změně některých souvisejících zákonů (zákon "
                       "o nelékařských zdravotnických povoláních), ve znění pozdějších předpisů)"),
    };
    return notes;
}

QString RegisteredRelationText(int k)
{
    // QStringList::value gives an empty string for an index outside the list, so an unknown k
    // yields an empty text. E.g. k 2 gives the third relation, a space and "(§12 zákona č.
    // 309/2006 Sb.)"; k 0 gives the relation alone.
    const QString note = RegisteredRelationNotes().value(k);
    return note.isEmpty() ? RegisteredRelations().value(k) : RegisteredRelations().value(k) + QLatin1Char(' ') + note;
}

const QStringList &RegisteredSources()
{
    // Eleven sources; as RecordSourcesOfBookSources maps them, a source's position is its bit in
    // the record's ZDROJURAZU, so "Elektrická energie" is bit 9 and "Jiný blíže nespecifikovaný
    // zdroj" bit 10.
    static const QStringList sources{
        QStringLiteral("Dopravní prostředek"),
        // The paper form's wording of the book's "Kontakt se strojním zařízením nebo jeho částí".
        QStringLiteral("Stroje a zařízení přenosná nebo mobilní"),
        QStringLiteral("Materiál, břemena, předměty (pád, přiražení, odlétnutí, náraz, zavalení)"),
        QStringLiteral("Pád na rovině, z výšky, do hloubky, propadnutí"),
        QStringLiteral("Nástroj, přístroj, nářadí"),
        QStringLiteral("Průmyslové škodliviny, chemické látky, biologické činitele"),
        QStringLiteral("Horké látky a předměty, oheň a výbušniny"),
        QStringLiteral("Stroje a zařízení stabilní"),
        QStringLiteral("Lidé, zvířata nebo přírodní živly"),
        QStringLiteral("Elektrická energie"),
        QStringLiteral("Jiný blíže nespecifikovaný zdroj"),
    };
    return sources;
}

const QStringList &RegisteredCauses()
{
    // Seven causes; PRICINAURAZU is copied from the book unchanged, so its value is read against
    // this list as stored.
    static const QStringList causes{
        QStringLiteral("Pro poruchu nebo vadný stav některého ze zdrojů úrazu"),
        QStringLiteral("Pro špatné nebo nedostatečné vyhodnocení rizika"),
        QStringLiteral("Pro závady na pracovišti"),
        QStringLiteral("Pro nedostatečné osobní zajištění zaměstnance včetně osobních ochranných pracovních "
                       "prostředků"),
        QStringLiteral("Pro porušení předpisů vztahujících se k práci nebo pokynů zaměstnavatele úrazem "
                       "postiženého zaměstnance"),
        QStringLiteral("Pro nepředvídatelné riziko práce nebo selhání lidského činitele"),
        QStringLiteral("Pro jiný, blíže nespecifikovaný důvod"),
    };
    return causes;
}

int RecordKindOfBookKind(int bookKind)
{
    // Book kind 1 becomes the fatal record kind and book kind 3 record kind 1; every other book
    // kind, 2, 4 and 5 included, becomes the other kind.
    switch (bookKind) {
    case 1: return FatalRecordKind;
    case 3: return 1;
    default: return OtherRecordKind;
    }
}

int RecordSourcesOfBookSources(int bookSources)
{
    // Example: book value 0x205 (bits 0, 2 and 9) keeps bits 0 and 2 and moves bit 9 to bit 10,
    // giving 0x405. Book bits above 9 are dropped, and record bit 9 is never set from the book.
    const int shared = bookSources & 0x1FF;             // bits 0 to 8: the same items
    const int other = (bookSources >> 9) & 1;           // the book's "Jiný blíže nespecifikovaný zdroj"
    return shared | (other << 10);
}

RecordValues NewRegisteredRecord(const QDate &today)
{
    // Starts from the table's empty record dated today at 12:00, then sets the kind other,
    // KVALIFIKACE and one injured person, which a new record shows until filled.
    RecordValues record = EmptyRecord(RegisteredRecordTable(), today, QTime(12, 0));
    record.setInteger(QStringLiteral("DRUHURAZU"), OtherRecordKind);
    record.setFlag(QStringLiteral("KVALIFIKACE"), true);
    record.setInteger(QStringLiteral("ZRANENOOSOB"), 1);
    return record;
}

QString FillRecordFromBookEntry(RecordValues &record, Connection &connection, int bookId)
{
    // Throws before anything is filled when the entry is gone or already registered, leaving the
    // record as it was.
    checkRegistrable(connection, bookId);
    const std::optional<RecordValues> found = ReadBookEntry(connection, bookId);
    // The entry can disappear between the check and this read, so a missing entry is refused here
    // too.
    if (!found)
        throw TrelvoError(EntryGoneText);
    const RecordValues &entry = *found;
    const auto text = [&](const char *column) { return entry.text(QLatin1String(column)); };
    const auto number = [&](const char *column) { return entry.integer(QLatin1String(column)); };

    record.setInteger(QStringLiteral("IDBOOK"), number("ID"));
    record.setInteger(QStringLiteral("IDZAM"), number("IDZAMESTNANCE"));
    record.setText(QStringLiteral("MISTOURAZU"), text("MISTOURAZU"));
    record.setFlag(QStringLiteral("PRACOVISTE"), number("PRAVIDELNEPRACOVISTE") == 1);
    record.setText(QStringLiteral("CINNOST"), text("DRUHPRACE"));

    // An entry always has its date and hour; should one be missing, the
    // record keeps the new record's (today, 12:00) rather than fail.
    if (const std::optional<QDate> date = entry.optionalDate(QStringLiteral("DATUMURAZ")))
        record.setDate(QStringLiteral("DATUMURAZ"), *date);
    const QTime time = entry.time(QStringLiteral("CASURAZ"));
    if (time.isValid())
        record.setTime(QStringLiteral("CASURAZ"), QTime(time.hour(), time.minute()));
    const int hours = number("ODPRACOVANO");
    record.setInteger(QStringLiteral("ODPRACOVANO"), hours);
    // The shift start is derived after CASURAZ is set, from the entry's hour of injury or the
    // default 12:00, and the hours worked.
    record.setTime(QStringLiteral("ZACATEKSMENY"), ShiftStart(record.time(QStringLiteral("CASURAZ")), hours));

    // E.g. an entry with 0 or a negative number of injured persons gives 1; a number above
    // MostInjuredPersons is cut down to it.
    record.setInteger(QStringLiteral("ZRANENOOSOB"), std::clamp(number("ZRANENOOSOB"), 1, MostInjuredPersons));
    record.setText(QStringLiteral("DRUHZRANENI"), text("DRUHZRANENI"));
    record.setText(QStringLiteral("CASTTELA"), text("CASTTELA"));
    const int kind = RecordKindOfBookKind(number("DRUHURAZU"));
    record.setInteger(QStringLiteral("DRUHURAZU"), kind);
    // Unlike prepareForWriting, this sets SMRTELNY both ways: true for the fatal kind, false for
    // any other.
    record.setFlag(QStringLiteral("SMRTELNY"), kind == FatalRecordKind);
    record.setInteger(QStringLiteral("ZDROJURAZU"), RecordSourcesOfBookSources(number("ZDROJURAZU")));
    record.setInteger(QStringLiteral("PRICINAURAZU"), number("PRICINAURAZU"));
    record.setText(QStringLiteral("POPISDEJE"), text("POPISDEJE"));
    record.setFlag(QStringLiteral("NAVYKOVELATKY"), entry.flag(QStringLiteral("NAVYKOVELATKY")));
    record.setText(QStringLiteral("OPATRENI"), text("OPATRENI"));
    record.setText(QStringLiteral("PORUSENO"), text("PORUSENO"));
    record.setText(QStringLiteral("SVEDEK"), text("SVEDEK"));
    record.setText(QStringLiteral("ZASTODBOR"), text("ZASTODBOR"));

    // What a record of an injury from 2026 takes from the book. The person's
    // name, birth date and address come from the employee's card when there
    // is one (FillRecordFromEmployee), else from the entry.
    if (RegimeOf(record.date(QStringLiteral("DATUMURAZ"))) == InjuryRegime::Nv322_2025) {
        // Only for an injury under the 2026 regime, judged by the date just copied, or today's
        // date when the entry had none; an employee's card read afterwards overwrites these.
        for (const char *column : {"JMENO", "PRIJMENI", "ADRBULICE", "ADRBOBEC", "ADRBPSC"})
            record.setText(QLatin1String(column), text(column));
        record.setOptionalDate(QStringLiteral("NAROZEN"), entry.optionalDate(QStringLiteral("NAROZEN")));
    }
    // The learned date and the criminal-act flag are copied whatever the regime.
    record.setOptionalDate(QStringLiteral("DOZVEDELDNE"), entry.optionalDate(QStringLiteral("DOZVEDELDNE")));
    record.setFlag(QStringLiteral("TRESTNYCIN"), entry.flag(QStringLiteral("TRESTNYCIN")));
    // The category comes from the book's own kind and the larger of each pair of day counts, like
    // InjuryFacts. KATEGORIE stores the category's number plus one when it needs a record and 0
    // otherwise, so 0 always means no such category.
    const InjuryCategory category =
        EffectiveCategory(number("DRUHURAZU"), std::max(number("HOSPITP"), number("HOSPITS")),
                          std::max(number("PRACNP"), number("PRACNS")));
    record.setInteger(QStringLiteral("KATEGORIE"), CategoryNeedsRecord(category) ? int(category) + 1 : 0);
    // The entry's evidence number is returned to the caller instead of being stored;
    // RegisteredRecordFromBook does not use it.
    return text("EVIDENCNICISLO");
}

bool FillRecordFromEmployee(RecordValues &record, Connection &connection, int employeeId, const QDate &today)
{
    // Returns false and leaves the record as it was when no card is found for the id.
    const std::optional<RecordValues> employee = ReadEmployee(connection, employeeId);
    if (!employee)
        return false;
    // Overwrites the name, address and birth date FillRecordFromBookEntry took from the entry, so
    // with both filled in this order the card wins.
    for (const char *column : {"OSOBNICISLO", "JMENO", "PRIJMENI", "STATNIPRISLUSNOST", "ADRBULICE", "ADRBPSC",
                               "ADRBOBEC", "ADRPULICE", "ADRPPSC", "ADRPOBEC", "PROFESE", "POJISTOVNAKOD",
                               "POJISTOVNATEXT", "KODKZAM", "TEXTKZAM"}) {
        record.setText(QLatin1String(column), employee->text(QLatin1String(column)));
    }
    record.setFlag(QStringLiteral("ZENA"), employee->flag(QStringLiteral("ZENA")));
    record.setOptionalDate(QStringLiteral("NAROZEN"), employee->optionalDate(QStringLiteral("NAROZEN")));
    // Length of employment from the card's NASTUP up to `today`; a card without NASTUP passes an
    // invalid date.
    const EmploymentLength length =
        EmploymentLengthOf(employee->optionalDate(QStringLiteral("NASTUP")).value_or(QDate()), today);
    record.setInteger(QStringLiteral("VZTAHROK"), length.years);
    record.setInteger(QStringLiteral("VZTAHMES"), length.months);
    // Box 1, "zaměstnanec v pracovním poměru", for the company's own staff.
    const bool own = !employee->flag(QStringLiteral("EXTERNI"));
    // The record's EXTERNI holds 1 for own staff and 0 otherwise, the reverse of the card's flag;
    // VZTAHZAMESTNANCE gets box 1 for own staff and 0, no box, otherwise.
    record.setInteger(QStringLiteral("EXTERNI"), own ? 1 : 0);
    record.setInteger(QStringLiteral("VZTAHZAMESTNANCE"), own ? 1 : 0);
    record.setOptionalDate(QStringLiteral("VZNIKVZTAHU"), employee->optionalDate(QStringLiteral("NASTUP")));
    return true;
}

void FillRecordEmployer(RecordValues &record, const TFirm &firm)
{
    // Overwrites the employer fields on every call, so the company's current settings replace what
    // the record held.
    record.setText(QStringLiteral("ZAMEST"), firm.name);
    record.setText(QStringLiteral("ICO"), firm.ico);
    record.setText(QStringLiteral("DIC"), firm.dic);
    // CZ-NACE, the classification the record asks for (OKEČ is an older,
    // different one: its code 20 is wood, CZ-NACE 20 chemicals).
    record.setText(QStringLiteral("KODCZNACE"), firm.naceCode);
    record.setText(QStringLiteral("TEXTCZNACE"), firm.naceName);
    record.setText(QStringLiteral("ZADRULICE"), firm.address.streetLine());
    record.setText(QStringLiteral("ZADROBEC"), firm.address.town);
    record.setText(QStringLiteral("ZADRPSC"), firm.address.postcode);
}

void FillRecordDefaults2026(RecordValues &record, const TFirm &firm)
{
    // Fills a column only when it is empty, so values already entered in the record stay.
    const auto fill = [&](const char *column, const QString &value) {
        if (record.text(QLatin1String(column)).isEmpty())
            record.setText(QLatin1String(column), value);
    };
    // The place of injury becomes the company address only when both street and town are empty; a
    // record with either keeps its own place, postcode included.
    if (record.text(QStringLiteral("MISTOULICE")).isEmpty() && record.text(QStringLiteral("MISTOOBEC")).isEmpty()) {
        record.setText(QStringLiteral("MISTOULICE"), firm.address.streetLine());
        record.setText(QStringLiteral("MISTOOBEC"), firm.address.town);
        record.setText(QStringLiteral("MISTOPSC"), firm.address.postcode);
    }
    fill("OZNAMJMENO", firm.reporter.name);
    fill("OZNAMTELEFON", firm.reporter.phone);
    fill("OZNAMEMAIL", firm.reporter.email);
    fill("OZNAMZARAZENI", firm.reporter.job);
}

RecordValues RegisteredRecordFromBook(Connection &connection, const TFirm &firm, int bookId, const QDate &today)
{
    RecordValues record = NewRegisteredRecord(today);
    // A gone or registered entry throws out of this function; the returned evidence number is not
    // used.
    FillRecordFromBookEntry(record, connection, bookId);
    // The employee id is the one just copied from the entry; a false return, no card found, is
    // ignored and the entry's own data stays.
    FillRecordFromEmployee(record, connection, record.integer(QStringLiteral("IDZAM")), today);
    FillRecordEmployer(record, firm);
    FillRecordDefaults2026(record, firm);
    return record;
}

int RegisterBookEntry(Connection &connection, RecordValues record)
{
    // Works on this function's own copy, since record is taken by value.
    prepareForWriting(record);
    const int bookId = record.integer(QStringLiteral("IDBOOK"));
    int id = 0;
    // The check, the new id, the insert and the update of the book entry all run inside the one
    // connection.change call.
    connection.change([&] {
        // Read again inside the change: the entry may have been deleted or
        // registered since the window opened.
        checkRegistrable(connection, bookId);
        // A new id is taken only after the check passes, and written into the record before it is
        // inserted.
        id = connection.nextId(RecordTableName);
        record.setInteger(QStringLiteral("ID"), id);
        InsertRecord(connection, RegisteredRecordTable(), record);
        // The book entry gets REGISTROVANY 1, the record's DATUMZAPISU as REGISTDNE and the new
        // record's id in IDREG; WaitingForRecordCondition counts an entry with either of these as
        // no longer waiting.
        connection.execute(SqlFormat("UPDATE URAZEVIDOVANY SET REGISTROVANY=%d, REGISTDNE='%s', "
                                                    "IDREG=%d WHERE ID=%d;",
                                     {SqlValue::integer(1), SqlValue::date(record.date(QStringLiteral("DATUMZAPISU"))),
                                      SqlValue::integer(id), SqlValue::integer(bookId)}));
    });
    return id;
}

int SaveRegisteredRecord(Connection &connection, RecordValues record, int id)
{
    prepareForWriting(record);
    // The id is set in the record too, so the row written back keeps its own id.
    record.setInteger(QStringLiteral("ID"), id);
    connection.change([&] { UpdateRecord(connection, RegisteredRecordTable(), record, id); });
    return id;
}

std::optional<RecordValues> ReadRegisteredRecord(Connection &connection, int id)
{
    return ReadRecord(connection, RegisteredRecordTable(), id);
}
