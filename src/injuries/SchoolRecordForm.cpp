#include "SchoolRecordForm.h"

#include "ui_SchoolRecordForm.h"

#include "CodeListEditorForm.h"
#include "Error.h"
#include "MessageBoxes.h"


// The text and memo fields with their columns; the window binds, loads and
// saves them from this one list.
QList<RecordDialog::TextField> TSKForm::textFields() const
{
    const Ui::TSKForm &u = *m_ui;
    return {
        {u.EvidCisloEdit, "EVIDCISLO", "Pořadové číslo / školní rok"},
        {u.VykonavaEdit, "VYKONAVA", "Název právnické osoby"},
        {u.ZadrUliceEdit, "ZADRULICE", "Sídlo (ulice)"},
        {u.ZadrObecEdit, "ZADROBEC", "Sídlo (obec)"},
        {u.ZadrPscEdit, "ZADRPSC", "Sídlo (PSČ)"},
        {u.IcoEdit, "ICO", "IČO"},
        {u.DicEdit, "DIC", "DIČ"},
        {u.SkolaEdit, "SKOLA", "Škola, školské zařízení"},
        {u.PojistKEdit, "POJISTK", "Kód zdravotní pojišťovny"},
        {u.PojistNEdit, "POJISTN", "Název zdravotní pojišťovny"},
        {u.JmenoEdit, "JMENO", "Jméno zraněného"},
        {u.PrijmeniEdit, "PRIJMENI", "Příjmení zraněného"},
        {u.AdrPUliceEdit, "ADRPULICE", "Ulice zraněného"},
        {u.AdrPObecEdit, "ADRPOBEC", "Obec zraněného"},
        {u.AdrPPscEdit, "ADRPPSC", "PSČ zraněného"},
        {u.TridaEdit, "TRIDA", "Třída, ročník"},
        {u.ZJmenoEdit, "ZJMENO", "Jméno zákonného zástupce"},
        {u.ZPrijmeniEdit, "ZPRIJMENI", "Příjmení zákonného zástupce"},
        {u.AdrZUliceEdit, "ADRZULICE", "Ulice zákonného zástupce"},
        {u.AdrZObecEdit, "ADRZOBEC", "Obec zákonného zástupce"},
        {u.AdrZPscEdit, "ADRZPSC", "PSČ zákonného zástupce"},
        {u.VyrozumEdit, "VYROZUM", "Vyrozumění zákonného zástupce"},
        {u.MistoUrazuEdit, "MISTOURAZU", "Místo úrazu"},
        {u.CastTelaEdit, "CASTTELA", "Zraněná část těla"},
        {u.ZdrZarizEdit, "ZDRZARIZ", "Zdravotnické zařízení"},
        {u.CinnostEdit, "CINNOST", "Popis činnosti"},
        {u.PricinaEdit, "PRICINA", "Předpokládaná příčina úrazu"},
        {u.PreventivEdit, "PREVENTIV", "Preventivní opatření"},
        {u.DozorEdit, "DOZOR", "Dozor v době úrazu"},
        {u.SvedekEdit, "SVEDEK", "Svědci"},
        {u.PopisDejeMemo, "POPISDEJE", "Popis událostí"},
        {u.JinaOsobaMemo, "JINAOSOBA", "Jiná osoba, přírodní živly nebo zvířata"},
        {u.DalsiMemo, "DALSI", "Další záznamy"},
    };
}

TSKForm::TSKForm(Connection &connection, const TFirm &firm, std::optional<int> id, QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::TSKForm>()), m_connection(connection), m_firm(firm), m_id(id)
{
    m_ui->setupUi(this);
    bindFields(textFields(), connection, SchoolRecordTable().table);
    SetWheelStep(m_ui->ScrollBox, WheelStep);

    connect(m_ui->OkButton, &QPushButton::clicked, this, &TSKForm::accept);
    connect(m_ui->StornoButton, &QPushButton::clicked, this, &TSKForm::reject);
    connect(m_ui->VykonavaButton, &QToolButton::clicked, this, &TSKForm::pickOperator);
    connect(m_ui->PojistButton, &QToolButton::clicked, this, &TSKForm::pickInsurer);
    connect(m_ui->SmrtelnyCheck, &QCheckBox::toggled, this, [this](bool fatal) {
        m_ui->DatumUmrtLabel->setVisible(fatal);
        m_ui->DatumUmrtEdit->setVisible(fatal);
    });

    if (m_id) {
        const std::optional<RecordValues> stored = ReadSchoolRecord(connection, *m_id);
        if (!stored)
            throw TrelvoError(QStringLiteral("Školní záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        load(*stored);
        m_ui->PrintCheck->setChecked(true);
    } else {
        load(NewSchoolRecord());
        m_ui->PrintCheck->setChecked(false);
    }
}

TSKForm::~TSKForm() = default;

void TSKForm::load(const RecordValues &values)
{
    showFields(textFields(), values);
    m_zamJmeno = values.text(QStringLiteral("ZAMJMENO"));

    // A date or time that is not stored (NULL) leaves the field as it is.
    const QDate today = QDate::currentDate();
    for (const auto &[edit, column] : {std::pair{m_ui->NarozenEdit, "NAROZEN"}, std::pair{m_ui->DatumUrazEdit, "DATUMURAZ"},
                                       std::pair{m_ui->DatumZapisEdit, "DATUMZAPIS"}}) {
        const QDate date = values.date(QLatin1String(column));
        edit->setDate(date.isValid() ? date : today);
    }
    const QTime time = values.time(QStringLiteral("CASURAZ"));
    m_ui->CasUrazEdit->setTime(time.isValid() ? time : QTime(QTime::currentTime().hour(), QTime::currentTime().minute()));

    m_ui->ZadostCheck->setChecked(values.flag(QStringLiteral("ZADOST")));
    const bool fatal = values.flag(QStringLiteral("SMRTELNY"));
    // The date of death counts only for a fatal injury; otherwise the field
    // waits with today's date for the tick.
    const std::optional<QDate> death = values.optionalDate(QStringLiteral("DATUMUMRT"));
    m_ui->DatumUmrtEdit->setDate(fatal && death ? *death : today);
    m_ui->SmrtelnyCheck->setChecked(fatal);
    m_ui->DatumUmrtLabel->setVisible(fatal);
    m_ui->DatumUmrtEdit->setVisible(fatal);
}

RecordValues TSKForm::values() const
{
    RecordValues values = NewSchoolRecord();
    takeFields(textFields(), values);
    values.setText(QStringLiteral("ZAMJMENO"), m_zamJmeno);
    values.setDate(QStringLiteral("NAROZEN"), m_ui->NarozenEdit->date());
    values.setDate(QStringLiteral("DATUMURAZ"), m_ui->DatumUrazEdit->date());
    values.setDate(QStringLiteral("DATUMZAPIS"), m_ui->DatumZapisEdit->date());
    const QTime time = m_ui->CasUrazEdit->time();
    values.setTime(QStringLiteral("CASURAZ"), QTime(time.hour(), time.minute()));
    values.setFlag(QStringLiteral("ZADOST"), m_ui->ZadostCheck->isChecked());
    const bool fatal = m_ui->SmrtelnyCheck->isChecked();
    values.setFlag(QStringLiteral("SMRTELNY"), fatal);
    values.setOptionalDate(QStringLiteral("DATUMUMRT"),
                           fatal ? std::optional(m_ui->DatumUmrtEdit->date()) : std::nullopt);
    return values;
}

bool TSKForm::printRequested() const
{
    return m_ui->PrintCheck->isChecked();
}

void TSKForm::save()
{
    // The ID is kept only once the save went through, so a refused insert
    // that is tried again still inserts.
    m_id = SaveSchoolRecord(m_connection, values(), m_id);
}

void TSKForm::pickOperator()
{
    const SchoolOperator picked = SchoolOperatorOf(m_firm);
    m_ui->VykonavaEdit->setText(picked.name);
    m_ui->ZadrUliceEdit->setText(picked.street);
    m_ui->ZadrPscEdit->setText(picked.postcode);
    m_ui->ZadrObecEdit->setText(picked.town);
    m_ui->IcoEdit->setText(picked.ico);
    m_ui->DicEdit->setText(picked.dic);
}

void TSKForm::pickInsurer()
{
    if (const std::optional<CodeAndName> picked =
            TZPForm::Open(this, m_ui->PojistKEdit->text(), m_ui->PojistNEdit->text())) {
        m_ui->PojistKEdit->setText(picked->code);
        m_ui->PojistNEdit->setText(picked->name);
    }
}

// ------------------------------------------------------------ opening

std::optional<SavedRecord> TSKForm::AddRecord(QWidget *parent, Connection &connection, const TFirm &firm,
                                              const QString &caption)
{
    return RunRecordDialog(parent, caption, [&] { return std::make_unique<TSKForm>(connection, firm, std::nullopt, parent); });
}

std::optional<SavedRecord> TSKForm::EditRecord(QWidget *parent, Connection &connection, const TFirm &firm,
                                               const QString &caption, int id)
{
    return RunRecordDialog(parent, caption, [&] { return std::make_unique<TSKForm>(connection, firm, id, parent); });
}
