#include "BookEntryForm.h"

#include "ui_BookEntryForm.h"

#include "BitSetChecks.h"
#include "Choices.h"
#include "CodeListEditorForm.h"
#include "DBListView.h"
#include "Error.h"
#include "MessageBoxes.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <limits>

namespace {

// Thrown by the edit's builder when the entry is gone: the form is then not
// shown and nothing is reported.
struct EntryGone
{
};

// Shows a stored number. A value outside the box's range (imported, or typed
// before the range was set) widens the range, so that it is saved unchanged.
void showNumber(QSpinBox *box, int value)
{
    if (value < box->minimum())
        box->setMinimum(value);
    if (value > box->maximum())
        box->setMaximum(value);
    box->setValue(value);
}

} // namespace

// The text and memo fields with their columns; the form binds, loads and
// saves them from this one list.
QList<RecordDialog::TextField> TZaznamUraz2Form::textFields() const
{
    const Ui::TZaznamUraz2Form &u = *m_ui;
    return {
        {u.EvidCisloEdit, "EVIDENCNICISLO", "Evid. č. úrazu"},
        {u.JmenoEdit, "JMENO", "Jméno zraněného"},
        {u.PrijmeniEdit, "PRIJMENI", "Příjmení zraněného"},
        {u.AdrUliceEdit, "ADRBULICE", "Adresa bydliště (ulice)"},
        {u.AdrObecEdit, "ADRBOBEC", "Adresa bydliště (obec)"},
        {u.AdrPscEdit, "ADRBPSC", "Adresa bydliště (PSČ)"},
        {u.DruhPraceEdit, "DRUHPRACE", "Druh práce"},
        {u.DruhZraneniEdit, "DRUHZRANENI", "Druh zranění"},
        {u.CastTelaEdit, "CASTTELA", "Zraněná část těla"},
        {u.MistoUrazuEdit, "MISTOURAZU", "Místo úrazu"},
        {u.SvedekEdit, "SVEDEK", "Jména svědka"},
        {u.ZastOdborEdit, "ZASTODBOR", "Zástupce odborů nebo zástupce zaměstnanců pro BOZP"},
        {u.ProsetrilEdit, "PROSETRIL", "Úraz prošetřil"},
        {u.UkonMemo, "UKON", "Jaký úkon prováděl v okamžiku úrazu"},
        {u.PopisDejeMemo, "POPISDEJE", "Popis úrazového děje"},
        {u.PrvPomocMemo, "PRVPOMOC", "Kdo poskytl ošetření (1. pomoc)"},
        {u.OpatreniMemo, "OPATRENI", "Opatření přijatá proti opakování úrazu"},
        {u.PorusenoMemo, "PORUSENO", "Jaké předpisy byly porušeny a kým"},
        {u.PoznamkaMemo, "POZNAMKA", "Poznamka"},
    };
}

// A number box, the integer column it shows and the range it offers.
struct TZaznamUraz2Form::NumberField
{
    QSpinBox *box;
    const char *column;
    int minimum;
    int maximum;
};

QList<TZaznamUraz2Form::NumberField> TZaznamUraz2Form::numberFields() const
{
    const Ui::TZaznamUraz2Form &u = *m_ui;
    constexpr int Lowest = std::numeric_limits<int>::min();
    constexpr int Highest = std::numeric_limits<int>::max();
    return {
        {u.RokuSpin, "TRVANIVZTAHULET", 0, 999},
        {u.MesicuSpin, "TRVANIVZTAHUMES", 0, 11},
        {u.OdpracovanoSpin, "ODPRACOVANO", 0, 24},
        {u.HospitPSpin, "HOSPITP", 0, 1000},
        {u.HospitSSpin, "HOSPITS", 0, 1000},
        {u.PracNPSpin, "PRACNP", 0, 1000},
        {u.PracNSSpin, "PRACNS", 0, 1000},
        {u.ZranenoOsobSpin, "ZRANENOOSOB", Lowest, Highest},
    };
}

TZaznamUraz2Form::TZaznamUraz2Form(Connection &connection, QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::TZaznamUraz2Form>()), m_connection(connection)
{
    m_ui->setupUi(this);
    Ui::TZaznamUraz2Form &u = *m_ui;

    // The check lists and the kinds of injury are built from their item lists.
    for (const QString &item : InjurySources()) {
        m_sourceChecks << new QCheckBox(item, u.ZdrojGroup);
        u.ZdrojLayout->addWidget(m_sourceChecks.last());
    }
    for (const QString &item : InjuryCauses()) {
        m_causeChecks << new QCheckBox(item, u.PricinaGroup);
        u.PricinaLayout->addWidget(m_causeChecks.last());
    }
    m_sources = std::make_unique<BitSetChecks>(m_sourceChecks);
    m_causes = std::make_unique<BitSetChecks>(m_causeChecks);
    m_kinds = new QButtonGroup(this);
    for (const QString &item : InjuryKinds()) {
        m_kindButtons << new QRadioButton(item, u.DruhUrazuGroup);
        m_kinds->addButton(m_kindButtons.last(), int(m_kindButtons.size()));  // the button's ID is DRUHURAZU
        u.DruhUrazuLayout->addWidget(m_kindButtons.last());
    }

    bindFields(textFields(), connection, BookEntryTable().table);
    for (const NumberField &field : numberFields())
        field.box->setRange(field.minimum, field.maximum);
    // A date the edits cannot show (no date) is shown blank.
    for (QDateEdit *edit : {u.NarozenEdit, u.DatumUrazEdit, u.RegistDneEdit, u.DatumEdit})
        edit->setSpecialValueText(QStringLiteral(" "));
    for (QDateEdit *edit : {u.DatumUrazEdit, u.DatumEdit})
        connect(edit, &QDateEdit::dateChanged, this, [this, edit] { m_keptDates.remove(edit); });
    SetWheelStep(u.ScrollBox, WheelStep);

    ExcludeEachOther(u.LekarAnoCheck, u.LekarNeCheck);
    ExcludeEachOther(u.LatkyAnoCheck, u.LatkyNeCheck);
    connect(u.OkButton, &QPushButton::clicked, this, &TZaznamUraz2Form::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &TZaznamUraz2Form::reject);
    connect(u.VyberButton, &QToolButton::clicked, this, &TZaznamUraz2Form::pickEmployee);
    connect(u.DruhZraneniButton, &QToolButton::clicked, this, &TZaznamUraz2Form::pickInjuryKind);
    connect(u.CastTelaButton, &QToolButton::clicked, this, &TZaznamUraz2Form::pickBodyPart);

    load(NewBookEntry());
    // A new entry leaves both yes/no questions unanswered.
    ShowAnswer(u.LekarAnoCheck, u.LekarNeCheck, false, false);
    ShowAnswer(u.LatkyAnoCheck, u.LatkyNeCheck, false, false);
    u.PrintCheck->setChecked(false);
}

TZaznamUraz2Form::~TZaznamUraz2Form() = default;

// ------------------------------------------------------------ loading

void TZaznamUraz2Form::showDate(QDateEdit *edit, const std::optional<QDate> &date)
{
    if (date && date->isValid() && *date > edit->minimumDate()) {
        edit->setDate(*date);
        m_keptDates.remove(edit);
    } else {
        // The special value: the edit shows its blank text at its minimum.
        edit->setDate(edit->minimumDate());
        m_keptDates.insert(edit, date);
    }
}

std::optional<QDate> TZaznamUraz2Form::shownDate(const QDateEdit *edit) const
{
    const auto kept = m_keptDates.constFind(edit);
    if (kept != m_keptDates.cend())
        return *kept;
    return edit->date();
}

void TZaznamUraz2Form::load(const RecordValues &values)
{
    m_entry = values;
    Ui::TZaznamUraz2Form &u = *m_ui;
    showFields(textFields(), values);
    for (const NumberField &field : numberFields())
        showNumber(field.box, values.integer(QLatin1String(field.column)));
    showEmployeeNames();

    showDate(u.NarozenEdit, values.optionalDate(QStringLiteral("NAROZEN")));
    showDate(u.DatumUrazEdit, values.optionalDate(QStringLiteral("DATUMURAZ")));
    showDate(u.DatumEdit, values.optionalDate(QStringLiteral("DATUM")));
    // A time that is not stored shows (and is saved as) the default 12:00.
    const QTime time = values.time(QStringLiteral("CASURAZ"));
    u.CasUrazEdit->setTime(time.isValid() ? QTime(time.hour(), time.minute()) : QTime(12, 0));
    showRegistration();

    const bool doctor = values.flag(QStringLiteral("LEKAR"));
    ShowAnswer(u.LekarAnoCheck, u.LekarNeCheck, doctor, !doctor);
    const bool substances = values.flag(QStringLiteral("NAVYKOVELATKY"));
    ShowAnswer(u.LatkyAnoCheck, u.LatkyNeCheck, substances, !substances);

    // A kind outside the list selects none; it is then saved as stored.
    const int kind = values.integer(QStringLiteral("DRUHURAZU"));
    CheckInGroup(m_kinds, m_kinds->button(kind));

    m_sources->load(values.integer(QStringLiteral("ZDROJURAZU")));
    m_causes->load(values.integer(QStringLiteral("PRICINAURAZU")));

    showDepartment(QString());
    u.ScrollBox->verticalScrollBar()->setValue(0);
}

void TZaznamUraz2Form::showEmployeeNames()
{
    m_ui->ZranenyEdit->setText(InjuredName(m_ui->PrijmeniEdit->text(), m_ui->JmenoEdit->text()));
}

void TZaznamUraz2Form::showDepartment(const QString &caption)
{
    m_ui->StrediskoEdit->setText(caption);
    m_ui->StrediskoEdit->setCursorPosition(0);
}

void TZaznamUraz2Form::showRegistration()
{
    const bool registered = m_entry.flag(QStringLiteral("REGISTROVANY"));
    showDate(m_ui->RegistDneEdit, m_entry.optionalDate(QStringLiteral("REGISTDNE")));
    m_ui->RegistDneLabel->setVisible(registered);
    m_ui->RegistDneEdit->setVisible(registered);
}

bool TZaznamUraz2Form::LoadZaznam(int id)
{
    const std::optional<RecordValues> stored = ReadBookEntry(m_connection, id);
    if (!stored)
        return false;
    RecordValues values = *stored;
    // The department is shown by its current code and name; when it is gone
    // the entry keeps the code it was saved with and the box stays empty.
    const std::optional<BookDepartment> department =
        ReadBookDepartment(m_connection, values.integer(QStringLiteral("STRED_ID")));
    if (department)
        values.setText(QStringLiteral("STREDISKO"), department->code);
    load(values);
    if (department)
        showDepartment(department->caption);
    m_id = id;
    m_ui->PrintCheck->setChecked(true);
    return true;
}

bool TZaznamUraz2Form::LoadZamestnanec(int employeeId)
{
    const std::optional<BookEmployee> employee = ReadBookEmployee(m_connection, employeeId);
    if (!employee)
        return false;
    SetBookEmployee(m_entry, *employee);
    Ui::TZaznamUraz2Form &u = *m_ui;
    u.JmenoEdit->setText(employee->firstName);
    u.PrijmeniEdit->setText(employee->surname);
    showEmployeeNames();
    u.AdrUliceEdit->setText(employee->street);
    u.AdrObecEdit->setText(employee->town);
    u.AdrPscEdit->setText(employee->postcode);
    showDate(u.NarozenEdit, employee->born);
    showNumber(u.RokuSpin, employee->employment.years);
    showNumber(u.MesicuSpin, employee->employment.months);
    showDepartment(employee->department.caption);
    return true;
}

// ------------------------------------------------------------ saving

RecordValues TZaznamUraz2Form::values() const
{
    const Ui::TZaznamUraz2Form &u = *m_ui;
    RecordValues values = m_entry;
    takeFields(textFields(), values);
    for (const NumberField &field : numberFields())
        values.setInteger(QLatin1String(field.column), field.box->value());
    values.setOptionalDate(QStringLiteral("DATUMURAZ"), shownDate(u.DatumUrazEdit));
    values.setOptionalDate(QStringLiteral("DATUM"), shownDate(u.DatumEdit));
    const QTime time = u.CasUrazEdit->time();
    values.setTime(QStringLiteral("CASURAZ"), QTime(time.hour(), time.minute()));
    values.setFlag(QStringLiteral("LEKAR"), u.LekarAnoCheck->isChecked());
    values.setFlag(QStringLiteral("NAVYKOVELATKY"), u.LatkyAnoCheck->isChecked());
    if (m_kinds->checkedId() > 0)
        values.setInteger(QStringLiteral("DRUHURAZU"), m_kinds->checkedId());
    values.setInteger(QStringLiteral("ZDROJURAZU"), m_sources->value());
    values.setInteger(QStringLiteral("PRICINAURAZU"), m_causes->value());
    return values;
}

int TZaznamUraz2Form::employeeId() const
{
    return m_entry.integer(QStringLiteral("IDZAMESTNANCE"));
}

bool TZaznamUraz2Form::printRequested() const
{
    return m_ui->PrintCheck->isChecked();
}

int TZaznamUraz2Form::SaveZaznam(std::optional<int> id)
{
    return SaveBookEntry(m_connection, values(), id);
}

void TZaznamUraz2Form::save()
{
    // The ID is kept only once the save went through, so a refused insert
    // that is tried again still inserts.
    m_id = SaveZaznam(m_id);
}

// ------------------------------------------------------------ pickers

void TZaznamUraz2Form::pickEmployee()
{
    if (const std::optional<int> picked = TDBListView::Pick(this, QStringLiteral("Výběr zaměstnance"), employeeId())) {
        try {
            LoadZamestnanec(*picked);
        } catch (const TrelvoError &error) {
            ShowError(this, error.message());
        }
    }
}

void TZaznamUraz2Form::pickName(const QString &table, const QString &caption, QLineEdit *edit)
{
    if (const std::optional<CodeAndName> picked = TForm5::Pick(this, table, caption, edit->text()))
        edit->setText(picked->name);
}

void TZaznamUraz2Form::pickInjuryKind()
{
    pickName(QStringLiteral("ZRANENI"), QStringLiteral("Databáze zranění"), m_ui->DruhZraneniEdit);
}

void TZaznamUraz2Form::pickBodyPart()
{
    pickName(QStringLiteral("CASTITELA"), QStringLiteral("Části těla"), m_ui->CastTelaEdit);
}

// ------------------------------------------------------------ opening

std::optional<SavedRecord> TZaznamUraz2Form::AddZaznamDialog(QWidget *parent, Connection &connection,
                                                             const QString &caption, std::optional<int> employeeId)
{
    return RunRecordDialog(parent, caption, [&] {
        auto form = std::make_unique<TZaznamUraz2Form>(connection, parent);
        if (employeeId)
            form->LoadZamestnanec(*employeeId);
        return form;
    });
}

std::optional<SavedRecord> TZaznamUraz2Form::EditZaznamDialog(QWidget *parent, Connection &connection,
                                                              const QString &caption, int id)
{
    try {
        return RunRecordDialog(parent, caption, [&] {
            auto form = std::make_unique<TZaznamUraz2Form>(connection, parent);
            if (!form->LoadZaznam(id))
                throw EntryGone();
            return form;
        });
    } catch (const EntryGone &) {
        // An entry deleted since the list was read is not shown.
        return std::nullopt;
    }
}
