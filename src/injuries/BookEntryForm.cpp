#include "BookEntryForm.h"

#include "ui_BookEntryForm.h"

#include "Choices.h"
#include "CodeListPickers.h"
#include "DBListView.h"
#include "Error.h"
#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "MessageBoxes.h"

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

} // namespace

TZaznamUraz2Form::TZaznamUraz2Form(Connection &connection, QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::TZaznamUraz2Form>()), m_connection(connection)
{
    m_ui->setupUi(this);
    // The injured person's name is made from the surname and first name; typing
    // into it would be lost.
    m_ui->ZranenyEdit->setReadOnly(true);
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
    QList<QAbstractButton *> kinds;
    for (const QString &item : InjuryKinds()) {
        m_kindButtons << new QRadioButton(item, u.DruhUrazuGroup);
        kinds << m_kindButtons.last();
        u.DruhUrazuLayout->addWidget(m_kindButtons.last());
    }

    constexpr int Lowest = std::numeric_limits<int>::min();
    constexpr int Highest = std::numeric_limits<int>::max();
    setFields(connection, BookEntryTable(), {
        Fields::text(u.EvidCisloEdit, "EVIDENCNICISLO", "Evid. č. úrazu"),
        Fields::text(u.PrijmeniEdit, "PRIJMENI", "Příjmení zraněného"),
        Fields::text(u.JmenoEdit, "JMENO", "Jméno zraněného"),
        Fields::text(u.SvedekEdit, "SVEDEK", "Jména svědka"),
        Fields::date(u.NarozenEdit, "NAROZEN", "Datum narození"),
        Fields::text(u.AdrUliceEdit, "ADRBULICE", "Adresa bydliště (ulice)"),
        Fields::text(u.AdrPscEdit, "ADRBPSC", "Adresa bydliště (PSČ)"),
        Fields::text(u.AdrObecEdit, "ADRBOBEC", "Adresa bydliště (obec)"),
        Fields::number(u.RokuSpin, "TRVANIVZTAHULET", 0, 999),
        Fields::number(u.MesicuSpin, "TRVANIVZTAHUMES", 0, 11),
        Fields::text(u.DruhPraceEdit, "DRUHPRACE", "Druh práce"),
        Fields::time(u.CasUrazEdit, "CASURAZ", "Hodina"),
        Fields::date(u.DatumUrazEdit, "DATUMURAZ", "Datum úrazu"),
        Fields::number(u.OdpracovanoSpin, "ODPRACOVANO", 0, 24),
        Fields::text(u.MistoUrazuEdit, "MISTOURAZU", "Místo úrazu"),
        Fields::memo(u.UkonMemo, "UKON", "Jaký úkon prováděl v okamžiku úrazu"),
        Fields::text(u.DruhZraneniEdit, "DRUHZRANENI", "Druh zranění"),
        Fields::picker(u.DruhZraneniButton, {u.DruhZraneniEdit}, NamePicker("ZRANENI", "Databáze zranění")),
        Fields::text(u.CastTelaEdit, "CASTTELA", "Zraněná část těla"),
        Fields::picker(u.CastTelaButton, {u.CastTelaEdit}, NamePicker("CASTITELA", "Části těla")),
        Fields::number(u.ZranenoOsobSpin, "ZRANENOOSOB", Lowest, Highest),
        Fields::yesNo(u.LekarAnoCheck, u.LekarNeCheck, "LEKAR", NewRecord::Unanswered),
        Fields::number(u.HospitPSpin, "HOSPITP", 0, 1000),
        Fields::number(u.HospitSSpin, "HOSPITS", 0, 1000),
        Fields::number(u.PracNPSpin, "PRACNP", 0, 1000),
        Fields::number(u.PracNSSpin, "PRACNS", 0, 1000),
        Fields::oneOf(kinds, "DRUHURAZU", 1),
        Fields::memo(u.PopisDejeMemo, "POPISDEJE", "Popis úrazového děje"),
        Fields::yesNo(u.LatkyAnoCheck, u.LatkyNeCheck, "NAVYKOVELATKY", NewRecord::Unanswered),
        Fields::memo(u.PrvPomocMemo, "PRVPOMOC", "Kdo poskytl ošetření (1. pomoc)"),
        Fields::bits(m_sourceChecks, "ZDROJURAZU"),
        Fields::bits(m_causeChecks, "PRICINAURAZU"),
        Fields::memo(u.OpatreniMemo, "OPATRENI", "Opatření přijatá proti opakování úrazu"),
        Fields::memo(u.PorusenoMemo, "PORUSENO", "Jaké předpisy byly porušeny a kým"),
        Fields::text(u.ZastOdborEdit, "ZASTODBOR", "Zástupce odborů nebo zástupce zaměstnanců pro BOZP"),
        Fields::text(u.ProsetrilEdit, "PROSETRIL", "Úraz prošetřil"),
        Fields::date(u.RegistDneEdit, "REGISTDNE", "Překlasifikován na registrovaný dne"),
        Fields::date(u.DatumEdit, "DATUM", "Dne"),
        Fields::memo(u.PoznamkaMemo, "POZNAMKA", "Poznámka"),
        Fields::optionalDate(u.DozvedelDneEdit, "DOZVEDELDNE", "Zaměstnavatel se o úrazu dozvěděl dne"),
        Fields::flag(u.TrestnyCinCheck, "TRESTNYCIN"),
        Fields::text(u.ZapsalEdit, "ZAPSAL", "Zapsal(a)"),
        Fields::text(u.ZapsalZarazeniEdit, "ZAPSALZARAZENI", "Pracovní zařazení toho, kdo úraz zapsal"),
    });

    ExcludeEachOther(u.LekarAnoCheck, u.LekarNeCheck);
    ExcludeEachOther(u.LatkyAnoCheck, u.LatkyNeCheck);
    connect(u.OkButton, &QPushButton::clicked, this, &TZaznamUraz2Form::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &TZaznamUraz2Form::reject);
    connect(u.VyberButton, &QToolButton::clicked, this, &TZaznamUraz2Form::pickEmployee);
    for (QLineEdit *name : {u.PrijmeniEdit, u.JmenoEdit})
        connect(name, &QLineEdit::textChanged, this, &TZaznamUraz2Form::showEmployeeNames);
    connect(u.DatumUrazEdit, &DateEdit::dateChanged, this, &TZaznamUraz2Form::injuryDateChanged);
    for (QRadioButton *kind : m_kindButtons)
        connect(kind, &QRadioButton::toggled, this, &TZaznamUraz2Form::showCategory);
    for (QSpinBox *days : {u.HospitPSpin, u.HospitSSpin, u.PracNPSpin, u.PracNSSpin})
        connect(days, &QSpinBox::valueChanged, this, &TZaznamUraz2Form::showCategory);

    // A new entry names the one who recorded the last entry.
    RecordValues fresh = NewBookEntry();
    const BookRecorder recorder = LastBookRecorder(connection);
    fresh.setText(QStringLiteral("ZAPSAL"), recorder.name);
    fresh.setText(QStringLiteral("ZAPSALZARAZENI"), recorder.job);
    load(fresh, RecordState::New);
    u.PrintCheck->setChecked(false);
}

TZaznamUraz2Form::~TZaznamUraz2Form() = default;

// ------------------------------------------------------------ loading

void TZaznamUraz2Form::load(const RecordValues &values, RecordState state)
{
    showRecord(values, state);
    m_shownInjuryDate = m_ui->DatumUrazEdit->date();
    showRegime();
    showEmployeeNames();
    showDepartment(QString());
    const bool registered = values.flag(QStringLiteral("REGISTROVANY"));
    m_ui->RegistDneLabel->setVisible(registered);
    m_ui->RegistDneEdit->setVisible(registered);
    m_ui->ScrollBox->verticalScrollBar()->setValue(0);
}

void TZaznamUraz2Form::injuryDateChanged()
{
    const QDate injury = m_ui->DatumUrazEdit->date();
    // The day the employer learned follows the day of injury as long as the
    // two were the same, so a typed learned day is never moved.
    if (!showing() && m_ui->DozvedelDneEdit->value() == std::optional<QDate>(m_shownInjuryDate))
        m_ui->DozvedelDneEdit->setValue(injury);
    m_shownInjuryDate = injury;
    showRegime();
}

void TZaznamUraz2Form::showRegime()
{
    const InjuryRegime regime = RegimeOf(m_ui->DatumUrazEdit->date());
    m_ui->RegimeLabel->setText(RegimeSentence(regime));
    m_ui->Nv322Group->setVisible(regime == InjuryRegime::Nv322_2025);
    showCategory();
}

void TZaznamUraz2Form::showCategory()
{
    const bool nv322 = RegimeOf(m_ui->DatumUrazEdit->date()) == InjuryRegime::Nv322_2025;
    int kind = 0;
    for (int k = 0; k < m_kindButtons.size(); ++k)
        if (m_kindButtons[k]->isChecked())
            kind = k + 1;
    const Ui::TZaznamUraz2Form &u = *m_ui;
    const QString contradiction =
        nv322 ? CategoryContradiction(kind, std::max(u.HospitPSpin->value(), u.HospitSSpin->value()),
                                      std::max(u.PracNPSpin->value(), u.PracNSSpin->value()))
              : QString();
    u.KategorieLabel->setText(nv322 ? BookEntryCategoryLine(kind) : QString());
    u.KategorieLabel->setVisible(nv322);
    u.RozporLabel->setText(contradiction);
    u.RozporLabel->setVisible(!contradiction.isEmpty());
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
    load(values, RecordState::Stored);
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
    // The employee's fields only; whatever else was typed stays.
    RecordValues chosen;
    SetBookEmployee(chosen, *employee);
    showSome(chosen);
    showEmployeeNames();
    showDepartment(employee->department.caption);
    return true;
}

// ------------------------------------------------------------ saving

RecordValues TZaznamUraz2Form::values() const
{
    return takeRecord();
}

int TZaznamUraz2Form::employeeId() const
{
    return kept().integer(QStringLiteral("IDZAMESTNANCE"));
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
            ShowError(this, error);
        }
    }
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
