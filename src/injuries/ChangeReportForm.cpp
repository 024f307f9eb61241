#include "ChangeReportForm.h"

#include "ui_ChangeReportForm.h"

#include "Error.h"
#include "NullableDateEdit.h"


THlZmenForm::THlZmenForm(Connection &connection, QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::THlZmenForm>()), m_connection(connection)
{
    Ui::THlZmenForm &u = *m_ui;
    u.setupUi(this);
    // "Ano" and "Ne" of the hospitalisation do not exclude each other: "Ne"
    // is the user's note on the form, "Ano" alone decides.
    setFields(connection, ChangeReportTable(), {
        Fields::text(u.EvidCisloEdit, "EVIDCISLO", "Evidenční číslo zaměstnavatele"),
        Fields::text(u.ZamestEdit, "ZAMEST", "Název zaměstnavatele"),
        Fields::text(u.IcoEdit, "ICO", "IČO"),
        Fields::text(u.ZadrUliceEdit, "ZADRULICE", "Adresa (ulice)"),
        Fields::text(u.ZadrObecEdit, "ZADROBEC", "Adresa (obec)"),
        Fields::text(u.ZadrPscEdit, "ZADRPSC", "Adresa (PSČ)"),
        Fields::text(u.JmenoEdit, "JMENO", "Jméno"),
        Fields::text(u.PrijmeniEdit, "PRIJMENI", "Příjmení"),
        Fields::shownDate(u.NarozenEdit, "NAROZEN"),
        Fields::date(u.DatumUrazEdit, "DATUMURAZ", "Datum úrazu"),
        Fields::text(u.MistoUrazuEdit, "MISTOURAZU", "Místo, kde k úrazu došlo"),
        Fields::yesNo(u.HospAnoCheck, u.HospNeCheck, "HOSPITALIZACE", NewRecord::Unanswered),
        Fields::optionalDate(u.PnOdEdit, "PNOD", "Pracovní neschopnost od"),
        Fields::optionalDate(u.PnDoEdit, "PNDO", "Pracovní neschopnost do"),
        Fields::optionalDate(u.DatumUmrtiEdit, "DATUMUMRTI", "Datum úmrtí"),
        Fields::memo(u.JineZmenyMemo, "JINEZMENY", "Jiné změny"),
        Fields::date(u.DatumZapisuEdit, "DATUMZAPISU", "Datum zápisu"),
        Fields::text(u.ZamJmenoEdit, "ZAMJMENO", "Jméno zaměstnavatele"),
        Fields::text(u.ZamFunkceEdit, "ZAMFUNKCE", "Pracovní zařazení"),
    });

    connect(u.OkButton, &QPushButton::clicked, this, &THlZmenForm::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &THlZmenForm::reject);
    // The button beside the employer's name offers nothing to pick: the name
    // is typed. It stays for the look of the form.

    const QDate today = QDate::currentDate();
    u.DatumUrazEdit->setDate(today);
    u.DatumZapisuEdit->setDate(today);
    for (NullableDateEdit *edit : {u.PnOdEdit, u.PnDoEdit, u.DatumUmrtiEdit})
        edit->clear();
}

THlZmenForm::~THlZmenForm() = default;

void THlZmenForm::LoadFromUraz(int registeredId)
{
    const RecordValues values = ChangeReportFromRecord(m_connection, registeredId, QDate::currentDate());
    showRecord(values, RecordState::New);
    m_id.reset();
    m_ui->OsobniCisloEdit->setText(values.text(QLatin1String(PersonalNumberValue)));
    m_ui->PrintCheck->setChecked(false);
}

void THlZmenForm::LoadHlZmen(int id)
{
    const std::optional<RecordValues> stored = ReadChangeReport(m_connection, id);
    if (!stored)
        throw TrelvoError(QStringLiteral("Hlášení změn již v databázi není; bylo zřejmě mezitím smazáno."));
    showRecord(*stored, RecordState::Stored);
    m_id = id;
    // The report does not store the personal number: it is the registered
    // record's, and empty once that record has been deleted (the report
    // stays and can still be edited).
    m_ui->OsobniCisloEdit->setText(
        RegisteredPersonalNumber(m_connection, stored->integer(QStringLiteral("IDREG"))).value_or(QString()));
    m_ui->PrintCheck->setChecked(true);
}

RecordValues THlZmenForm::values() const
{
    RecordValues values = takeRecord();
    values.setInteger(QStringLiteral("ID"), m_id.value_or(0));
    return values;
}

bool THlZmenForm::printRequested() const
{
    return m_ui->PrintCheck->isChecked();
}

int THlZmenForm::SaveHlZmen(bool update, int id)
{
    return SaveChangeReport(m_connection, values(), update ? std::optional(id) : std::nullopt);
}

void THlZmenForm::save()
{
    // The ID is kept only once the save went through, so a refused insert
    // that is tried again still inserts.
    m_id = SaveHlZmen(m_id.has_value(), m_id.value_or(0));
}

// ------------------------------------------------------------ opening

std::optional<SavedRecord> THlZmenForm::AddHlZmenDialog(QWidget *parent, Connection &connection,
                                                        const QString &caption, int registeredId)
{
    return RunRecordDialog(parent, caption, [&] {
        auto form = std::make_unique<THlZmenForm>(connection, parent);
        form->LoadFromUraz(registeredId);
        return form;
    });
}

std::optional<SavedRecord> THlZmenForm::EditHlZmenDialog(QWidget *parent, Connection &connection,
                                                         const QString &caption, int id)
{
    return RunRecordDialog(parent, caption, [&] {
        auto form = std::make_unique<THlZmenForm>(connection, parent);
        form->LoadHlZmen(id);
        return form;
    });
}
