#include "ChangeReportForm.h"

#include "ui_ChangeReportForm.h"

#include "Error.h"
#include "NullableDateEdit.h"
#include "SqlLiteral.h"

#include <QCheckBox>
#include <QDateEdit>

#include <utility>

namespace {

// A date with a tick box: a date that is not set shows today, unticked,
// ready for the tick.
void showOptionalDate(NullableDateEdit *edit, const std::optional<QDate> &date, const QDate &today)
{
    edit->dateEdit()->setDate(today);
    edit->setValue(date);
}

// A date that is not stored (NULL or the no-date value) shows today.
void showDate(QDateEdit *edit, const QDate &date, const QDate &today)
{
    edit->setDate(date.isValid() && !IsNoDate(date) ? date : today);
}

} // namespace

// The text and memo fields with their columns; the form binds, loads and
// saves them from this one list.
QList<RecordDialog::TextField> THlZmenForm::textFields() const
{
    const Ui::THlZmenForm &u = *m_ui;
    return {
        {u.EvidCisloEdit, "EVIDCISLO", "Evidenční číslo zaměstnavatele"},
        {u.ZamestEdit, "ZAMEST", "Název zaměstnavatele"},
        {u.IcoEdit, "ICO", "IČO"},
        {u.ZadrUliceEdit, "ZADRULICE", "Adresa (ulice)"},
        {u.ZadrObecEdit, "ZADROBEC", "Adresa (obec)"},
        {u.ZadrPscEdit, "ZADRPSC", "Adresa (PSČ)"},
        {u.JmenoEdit, "JMENO", "Jméno"},
        {u.PrijmeniEdit, "PRIJMENI", "Příjmení"},
        {u.MistoUrazuEdit, "MISTOURAZU", "Místo, kde k úrazu došlo"},
        {u.ZamJmenoEdit, "ZAMJMENO", "Jméno zaměstnavatele"},
        {u.ZamFunkceEdit, "ZAMFUNKCE", "Pracovní zařazení"},
        {u.JineZmenyMemo, "JINEZMENY", "Jiné změny"},
    };
}

THlZmenForm::THlZmenForm(Connection &connection, QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::THlZmenForm>()), m_connection(connection)
{
    m_ui->setupUi(this);
    bindFields(textFields(), connection, ChangeReportTable().table);
    SetWheelStep(m_ui->ScrollBox, WheelStep);

    connect(m_ui->OkButton, &QPushButton::clicked, this, &THlZmenForm::accept);
    connect(m_ui->StornoButton, &QPushButton::clicked, this, &THlZmenForm::reject);
    // The button beside the employer's name offers nothing to pick: the name
    // is typed. It stays for the look of the form.

    const QDate today = QDate::currentDate();
    m_ui->DatumUrazEdit->setDate(today);
    m_ui->DatumZapisuEdit->setDate(today);
    for (NullableDateEdit *edit : {m_ui->PnOdEdit, m_ui->PnDoEdit, m_ui->DatumUmrtiEdit})
        showOptionalDate(edit, std::nullopt, today);
}

THlZmenForm::~THlZmenForm() = default;

void THlZmenForm::load(const RecordValues &values)
{
    const QDate today = QDate::currentDate();
    showFields(textFields(), values);
    m_idReg = values.integer(QStringLiteral("IDREG"));
    m_titulPred = values.text(QStringLiteral("TITULPRED"));
    m_titulZa = values.text(QStringLiteral("TITULZA"));
    m_narozen = values.optionalDate(QStringLiteral("NAROZEN"));
    m_ui->NarozenEdit->setText(m_narozen ? m_narozen->toString(QStringLiteral("dd.MM.yyyy")) : QString());
    showDate(m_ui->DatumUrazEdit, values.date(QStringLiteral("DATUMURAZ")), today);
    showDate(m_ui->DatumZapisuEdit, values.date(QStringLiteral("DATUMZAPISU")), today);
    for (const auto &[edit, column] : {std::pair{m_ui->PnOdEdit, "PNOD"}, std::pair{m_ui->PnDoEdit, "PNDO"},
                                       std::pair{m_ui->DatumUmrtiEdit, "DATUMUMRTI"}}) {
        showOptionalDate(edit, values.optionalDate(QLatin1String(column)), today);
    }
}

void THlZmenForm::LoadFromUraz(int registeredId)
{
    const RecordValues values = ChangeReportFromRecord(m_connection, registeredId, QDate::currentDate());
    load(values);
    m_id.reset();
    m_ui->OsobniCisloEdit->setText(values.text(QLatin1String(PersonalNumberValue)));
    m_ui->HospAnoCheck->setChecked(false);
    m_ui->HospNeCheck->setChecked(false);
    m_ui->PrintCheck->setChecked(false);
}

void THlZmenForm::LoadHlZmen(int id)
{
    const std::optional<RecordValues> stored = ReadChangeReport(m_connection, id);
    if (!stored)
        throw TrelvoError(QStringLiteral("Hlášení změn již v databázi není; bylo zřejmě mezitím smazáno."));
    load(*stored);
    m_id = id;
    // The report does not store the personal number: it is the registered
    // record's, and empty once that record has been deleted (the report
    // stays and can still be edited).
    m_ui->OsobniCisloEdit->setText(RegisteredPersonalNumber(m_connection, m_idReg).value_or(QString()));
    const int hospitalised = stored->integer(QStringLiteral("HOSPITALIZACE"));
    m_ui->HospAnoCheck->setChecked(hospitalised == 1);
    m_ui->HospNeCheck->setChecked(hospitalised == 0);
    m_ui->PrintCheck->setChecked(true);
}

RecordValues THlZmenForm::values() const
{
    RecordValues values;
    values.setInteger(QStringLiteral("ID"), m_id.value_or(0));
    values.setInteger(QStringLiteral("IDREG"), m_idReg);
    takeFields(textFields(), values);
    values.setText(QStringLiteral("TITULPRED"), m_titulPred);
    values.setText(QStringLiteral("TITULZA"), m_titulZa);
    values.setOptionalDate(QStringLiteral("NAROZEN"), m_narozen);
    values.setDate(QStringLiteral("DATUMURAZ"), m_ui->DatumUrazEdit->date());
    // "Ne" is only the user's note on the form: "Ano" alone decides.
    values.setInteger(QStringLiteral("HOSPITALIZACE"), m_ui->HospAnoCheck->isChecked() ? 1 : 0);
    values.setOptionalDate(QStringLiteral("PNOD"), m_ui->PnOdEdit->value());
    values.setOptionalDate(QStringLiteral("PNDO"), m_ui->PnDoEdit->value());
    values.setOptionalDate(QStringLiteral("DATUMUMRTI"), m_ui->DatumUmrtiEdit->value());
    values.setDate(QStringLiteral("DATUMZAPISU"), m_ui->DatumZapisuEdit->date());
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
