#include "RegisteredRecordForm.h"

#include "ui_RegisteredRecordForm.h"

#include "Choices.h"
#include "ClassificationForms.h"
#include "Error.h"
#include "InjuryRules.h"

#include <QButtonGroup>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

const QString RecordGoneText =
    QStringLiteral("Záznam o úrazu již v databázi není; byl zřejmě mezitím smazán.");

// The number in a spin box; a box the user emptied counts as its lowest value.
int SpinNumber(const QSpinBox *spin)
{
    return spin->cleanText().trimmed().isEmpty() ? spin->minimum() : spin->value();
}

QTime HoursAndMinutes(const QTime &time)
{
    return QTime(time.hour(), time.minute());
}

} // namespace

// The text and memo fields with their columns; the window binds, loads and
// saves them from this one list, the hidden ones included.
QList<RecordDialog::TextField> TZaznamUrazuForm::textFields() const
{
    const Ui::TZaznamUrazuForm &u = *m_ui;
    return {
        {u.EvidCisloEdit, "EVIDCISLO", "Evidenční číslo zaměstnavatele"},
        {u.ZamestEdit, "ZAMEST", "Název zaměstnavatele (část A)"},
        {u.KodCzNaceEdit, "KODCZNACE", "Kód CZ-NACE (část A)"},
        {u.TextCzNaceEdit, "TEXTCZNACE", "Předmět podnikání (část A)"},
        {u.ZadrUliceEdit, "ZADRULICE", "Sídlo zaměstnavatele, ulice (část A)"},
        {u.ZadrObecEdit, "ZADROBEC", "Sídlo zaměstnavatele, obec (část A)"},
        {u.ZadrPscEdit, "ZADRPSC", "Sídlo zaměstnavatele, PSČ (část A)"},
        {u.IcoEdit, "ICO", "IČO (část A)"},
        {u.DicEdit, "DIC", "DIČ (část A)"},
        {u.MistoUrazuEdit, "MISTOURAZU", "Místo kde k úrazu došlo"},
        {u.CinnostEdit, "CINNOST", "Činnost, při které k úrazu došlo"},
        {u.ENazevEdit, "ENAZEV", "Název zaměstnavatele (část B)"},
        {u.EKodCzNaceEdit, "EKODCZNACE", "Kód CZ-NACE (část B)"},
        {u.ETextCzNaceEdit, "ETEXTCZNACE", "Předmět podnikání (část B)"},
        {u.EAdrUliceEdit, "EADRULICE", "Sídlo zaměstnavatele, ulice (část B)"},
        {u.EAdrObecEdit, "EADROBEC", "Sídlo zaměstnavatele, obec (část B)"},
        {u.EAdrPscEdit, "EADRPSC", "Sídlo zaměstnavatele, PSČ (část B)"},
        {u.EIcoEdit, "EICO", "IČO (část B)"},
        {u.EDicEdit, "EDIC", "DIČ (část B)"},
        {u.JmenoEdit, "JMENO", "Jméno"},
        {u.PrijmeniEdit, "PRIJMENI", "Příjmení"},
        {u.StatniPrislusnostEdit, "STATNIPRISLUSNOST", "Státní příslušnost"},
        {u.OsobniCisloEdit, "OSOBNICISLO", "Osobní číslo"},
        {u.AdrBUliceEdit, "ADRBULICE", "Adresa trvalého pobytu, ulice"},
        {u.AdrBObecEdit, "ADRBOBEC", "Adresa trvalého pobytu, obec"},
        {u.AdrBPscEdit, "ADRBPSC", "Adresa trvalého pobytu, PSČ"},
        {u.AdrPUliceEdit, "ADRPULICE", "Adresa pro doručování, ulice"},
        {u.AdrPObecEdit, "ADRPOBEC", "Adresa pro doručování, obec"},
        {u.AdrPPscEdit, "ADRPPSC", "Adresa pro doručování, PSČ"},
        {u.ProfeseEdit, "PROFESE", "Profese"},
        {u.KodKZamEdit, "KODKZAM", "Druh práce, kód CZ-ISCO"},
        {u.TextKZamEdit, "TEXTKZAM", "Druh práce"},
        {u.PojistovnaKodEdit, "POJISTOVNAKOD", "Zdravotní pojišťovna, kód"},
        {u.PojistovnaTextEdit, "POJISTOVNATEXT", "Zdravotní pojišťovna, název"},
        {u.DruhZraneniEdit, "DRUHZRANENI", "Druh zranění"},
        {u.CastTelaEdit, "CASTTELA", "Zraněná část těla"},
        {u.SvedekEdit, "SVEDEK", "Svědci"},
        {u.ZastOdborEdit, "ZASTODBOR", "Zástupce odborové organizace"},
        {u.ZastBozpEdit, "ZASTBOZP", "Zástupce zaměstnanců pro bezpečnost a ochranu zdraví při práci"},
        {u.ZamJmenoEdit, "ZAMJMENO", "Jméno zaměstnavatele"},
        {u.ZamFunkceEdit, "ZAMFUNKCE", "Pracovní zařazení"},
        {u.PopisDejeMemo, "POPISDEJE", "Popis úrazového děje"},
        {u.PorusenoMemo, "PORUSENO", "Porušené předpisy"},
        {u.OpatreniMemo, "OPATRENI", "Opatření přijatá k zabránění opakování pracovního úrazu"},
        {u.VyjadreniMemo, "VYJADRENIZAMESTNANCE", "Vyjádření úrazem postiženého zaměstnance a svědků úrazu"},
    };
}

TZaznamUrazuForm::TZaznamUrazuForm(Connection &connection, const TFirm &firm, Purpose purpose, int id,
                                   QWidget *parent)
    : RecordDialog(parent),
      m_ui(std::make_unique<Ui::TZaznamUrazuForm>()),
      m_connection(connection),
      m_firm(firm),
      m_purpose(purpose),
      m_id(id)
{
    Ui::TZaznamUrazuForm &u = *m_ui;
    u.setupUi(this);
    bindFields(textFields(), connection, RegisteredRecordTable().table);
    SetWheelStep(u.ScrollBox, WheelStep);

    // The values the record carries without showing them.
    for (QWidget *hidden : u.Panel->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^Hidden"))))
        hidden->hide();

    // The kind of record: exactly one of three once the user chooses.
    auto *kindGroup = new QButtonGroup(this);
    m_kindButtons = {u.DruhUrazu0Radio, u.DruhUrazu1Radio, u.DruhUrazu2Radio};
    for (int k = 0; k < m_kindButtons.size(); ++k) {
        m_kindButtons[k]->setText(RegisteredRecordKinds().at(k));
        kindGroup->addButton(m_kindButtons[k], k);
    }
    connect(kindGroup, &QButtonGroup::idToggled, this, [this](int kind, bool on) {
        if (on && !m_loading)
            chooseKind(kind);
    });
    const auto pair = [this](QAbstractButton *yes, QAbstractButton *no) {
        auto *group = new QButtonGroup(this);
        group->addButton(yes);
        group->addButton(no);
        return group;
    };
    m_pracovisteGroup = pair(u.PracovisteAnoRadio, u.PracovisteNeRadio);
    m_kvalifikaceGroup = pair(u.KvalifikaceAnoRadio, u.KvalifikaceNeRadio);
    m_smrtelnyGroup = pair(u.SmrtelnyRadio, u.OstatniRadio);

    // The relation boxes exclude each other, and none may be ticked.
    m_relationBoxes = {u.Externi1Check, u.Externi2Check, u.Externi3Check, u.Externi4Check};
    for (int k = 0; k < m_relationBoxes.size(); ++k) {
        m_relationBoxes[k]->setText(RegisteredRelations().at(k));
        connect(m_relationBoxes[k], &QCheckBox::toggled, this, [this, k](bool on) { tickRelation(k + 1, on); });
    }

    QList<QCheckBox *> sources;
    for (int k = 0; k < RegisteredSources().size(); ++k) {
        auto *box = u.Panel->findChild<QCheckBox *>(QStringLiteral("Zdroj%1Check").arg(k));
        box->setText(RegisteredSources().at(k));
        sources << box;
    }
    m_sources = BitSetChecks(sources);
    QList<QCheckBox *> causes;
    for (int k = 0; k < RegisteredCauses().size(); ++k) {
        auto *box = u.Panel->findChild<QCheckBox *>(QStringLiteral("Pricina%1Check").arg(k));
        box->setText(RegisteredCauses().at(k));
        causes << box;
    }
    m_causes = BitSetChecks(causes);

    // "Ano" and "Ne" of the substances question; only "Ano" is stored.
    ExcludeEachOther(u.NavykoveAnoCheck, u.NavykoveNeCheck);

    // The sex comes from the employee card; a click leaves it as it was.
    for (QCheckBox *sex : {u.MuzCheck, u.ZenaCheck}) {
        sex->setFocusPolicy(Qt::NoFocus);
        connect(sex, &QCheckBox::clicked, sex, [sex](bool checked) { sex->setChecked(!checked); });
    }

    // The start of the shift is not shown; it follows the hour of the injury
    // and the hours worked when the user changes either.
    connect(u.CasUrazEdit, &QTimeEdit::timeChanged, this, &TZaznamUrazuForm::updateShiftStart);
    connect(u.OdpracovanoSpin, &QSpinBox::valueChanged, this, &TZaznamUrazuForm::updateShiftStart);

    connect(u.OkButton, &QPushButton::clicked, this, &TZaznamUrazuForm::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &TZaznamUrazuForm::reject);
    connect(u.ZamestButton, &QToolButton::clicked, this, &TZaznamUrazuForm::fillEmployer);
    connect(u.CzNaceButton, &QToolButton::clicked, this, [this] { pickCzNace(false); });
    connect(u.ECzNaceButton, &QToolButton::clicked, this, [this] { pickCzNace(true); });

    if (m_purpose == Purpose::Register) {
        u.PrintCheck->setChecked(false);
        LoadFromZaznam(id);
    } else {
        LoadUraz(id);
        u.PrintCheck->setChecked(true);
    }
}

TZaznamUrazuForm::~TZaznamUrazuForm() = default;

// ------------------------------------------------------------ loading

void TZaznamUrazuForm::LoadUraz(int id)
{
    const std::optional<RecordValues> stored = ReadRegisteredRecord(m_connection, id);
    if (!stored)
        throw TrelvoError(RecordGoneText);
    load(*stored, Origin::Stored);
}

void TZaznamUrazuForm::LoadFromZaznam(int bookId)
{
    RecordValues record = NewRegisteredRecord();
    const QString number = FillRecordFromBookEntry(record, m_connection, bookId);
    m_ui->HiddenBookNumberLabel->setText(QStringLiteral("EČ: ") + number);
    FillRecordDefaults2026(record, m_firm);
    load(record, Origin::BookEntry);
    LoadZamestnanec(record.integer(QStringLiteral("IDZAM")));
}

void TZaznamUrazuForm::LoadZamestnanec(int employeeId)
{
    RecordValues record = values();
    record.setInteger(QStringLiteral("IDZAM"), employeeId);
    const bool found = FillRecordFromEmployee(record, m_connection, employeeId);
    FillRecordEmployer(record, m_firm);
    load(record, Origin::BookEntry);
    if (!found) {
        m_ui->MuzCheck->setChecked(false);
        m_ui->ZenaCheck->setChecked(false);
    }
}

void TZaznamUrazuForm::load(const RecordValues &values, Origin origin)
{
    Ui::TZaznamUrazuForm &u = *m_ui;
    // The widgets' own reactions (exclusive boxes, the start of the shift)
    // wait until every value is in place.
    struct Loading
    {
        bool &flag;
        explicit Loading(bool &f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading(m_loading);
    const auto flag = [&](const char *column) { return values.flag(QLatin1String(column)); };
    const auto number = [&](const char *column) { return values.integer(QLatin1String(column)); };
    const QDate today = QDate::currentDate();

    m_record = values;
    showFields(textFields(), values);
    m_bookId = number("IDBOOK");
    m_employeeId = number("IDZAM");

    // A kind outside the three ticks none and is kept as it was stored.
    m_kind = number("DRUHURAZU");
    CheckInGroup(m_kindButtons.first()->group(),
                 m_kind >= 0 && m_kind < m_kindButtons.size() ? m_kindButtons.at(m_kind) : nullptr);

    // A book entry answers the workplace question only with "Ano"; a stored
    // record answers it either way.
    CheckInGroup(m_pracovisteGroup, flag("PRACOVISTE")   ? u.PracovisteAnoRadio
                                    : origin == Origin::Stored ? u.PracovisteNeRadio
                                                               : nullptr);
    CheckInGroup(m_kvalifikaceGroup, flag("KVALIFIKACE") ? u.KvalifikaceAnoRadio : u.KvalifikaceNeRadio);
    CheckInGroup(m_smrtelnyGroup, flag("SMRTELNY") ? u.SmrtelnyRadio : u.OstatniRadio);
    ShowAnswer(u.NavykoveAnoCheck, u.NavykoveNeCheck, flag("NAVYKOVELATKY"),
               !flag("NAVYKOVELATKY") && origin == Origin::Stored);

    const bool woman = flag("ZENA");
    u.ZenaCheck->setChecked(woman);
    u.MuzCheck->setChecked(!woman);
    m_born = values.optionalDate(QStringLiteral("NAROZEN"));
    u.NarozenEdit->setText(m_born ? m_born->toString(QStringLiteral("dd.MM.yyyy")) : QString());
    u.VztahRokSpin->setValue(number("VZTAHROK"));
    u.VztahMesSpin->setValue(number("VZTAHMES"));

    // A relation outside 1 to 4 ticks none.
    const int relation = number("EXTERNI");
    m_relation = relation >= 1 && relation <= m_relationBoxes.size() ? relation : 0;
    for (int k = 0; k < m_relationBoxes.size(); ++k)
        m_relationBoxes[k]->setChecked(k + 1 == m_relation);

    // An unset date shows today, unticked, ready for the tick.
    for (const auto &[edit, column] : {std::pair{u.PnOdEdit, "PNOD"}, std::pair{u.PnDoEdit, "PNDO"},
                                       std::pair{u.DatumUmrtiEdit, "DATUMUMRTI"}}) {
        edit->dateEdit()->setDate(today);
        edit->setValue(values.optionalDate(QLatin1String(column)));
    }
    // A date or time that is not stored (NULL) shows today or noon.
    const QDate injured = values.date(QStringLiteral("DATUMURAZ"));
    u.DatumUrazEdit->setDate(injured.isValid() ? injured : today);
    const QTime time = values.time(QStringLiteral("CASURAZ"));
    u.CasUrazEdit->setTime(time.isValid() ? HoursAndMinutes(time) : QTime(12, 0));
    u.OdpracovanoSpin->setValue(number("ODPRACOVANO"));
    const QTime shiftStart = values.time(QStringLiteral("ZACATEKSMENY"));
    m_shiftStart = shiftStart.isValid() ? shiftStart : ShiftStart(u.CasUrazEdit->time(), u.OdpracovanoSpin->value());
    u.ZranenoOsobSpin->setValue(number("ZRANENOOSOB"));
    m_sources.load(number("ZDROJURAZU"));
    m_causes.load(number("PRICINAURAZU"));
    const QDate written = values.date(QStringLiteral("DATUMZAPISU"));
    u.DatumZapisuEdit->setDate(written.isValid() ? written : today);
}

// ------------------------------------------------------------ saving

RecordValues TZaznamUrazuForm::values() const
{
    const Ui::TZaznamUrazuForm &u = *m_ui;
    // Columns no field shows keep what was loaded.
    RecordValues values = m_record;
    values.setInteger(QStringLiteral("ID"), m_purpose == Purpose::Edit ? m_id : 0);
    values.setInteger(QStringLiteral("IDBOOK"), m_bookId);
    values.setInteger(QStringLiteral("IDZAM"), m_employeeId);
    takeFields(textFields(), values);

    values.setInteger(QStringLiteral("DRUHURAZU"), m_kind);
    values.setFlag(QStringLiteral("PRACOVISTE"), u.PracovisteAnoRadio->isChecked());
    values.setFlag(QStringLiteral("KVALIFIKACE"), u.KvalifikaceAnoRadio->isChecked());
    // A record of the kind "smrtelném" is a fatal one, whatever the hidden
    // choice says.
    values.setFlag(QStringLiteral("SMRTELNY"), u.SmrtelnyRadio->isChecked() || m_kind == FatalRecordKind);
    values.setFlag(QStringLiteral("NAVYKOVELATKY"), u.NavykoveAnoCheck->isChecked());
    values.setFlag(QStringLiteral("ZENA"), u.ZenaCheck->isChecked());
    values.setOptionalDate(QStringLiteral("NAROZEN"), m_born);
    values.setInteger(QStringLiteral("VZTAHROK"), SpinNumber(u.VztahRokSpin));
    values.setInteger(QStringLiteral("VZTAHMES"), SpinNumber(u.VztahMesSpin));
    values.setInteger(QStringLiteral("EXTERNI"), m_relation);
    values.setOptionalDate(QStringLiteral("PNOD"), u.PnOdEdit->value());
    values.setOptionalDate(QStringLiteral("PNDO"), u.PnDoEdit->value());
    values.setOptionalDate(QStringLiteral("DATUMUMRTI"), u.DatumUmrtiEdit->value());
    values.setDate(QStringLiteral("DATUMURAZ"), u.DatumUrazEdit->date());
    values.setTime(QStringLiteral("CASURAZ"), HoursAndMinutes(u.CasUrazEdit->time()));
    values.setTime(QStringLiteral("ZACATEKSMENY"), m_shiftStart);
    values.setInteger(QStringLiteral("ODPRACOVANO"), SpinNumber(u.OdpracovanoSpin));
    values.setInteger(QStringLiteral("ZRANENOOSOB"), SpinNumber(u.ZranenoOsobSpin));
    values.setInteger(QStringLiteral("ZDROJURAZU"), m_sources.value());
    values.setInteger(QStringLiteral("PRICINAURAZU"), m_causes.value());
    values.setDate(QStringLiteral("DATUMZAPISU"), u.DatumZapisuEdit->date());
    return values;
}

int TZaznamUrazuForm::SaveUraz(bool update, int id)
{
    if (update)
        return SaveRegisteredRecord(m_connection, values(), id);
    return RegisterBookEntry(m_connection, values());
}

void TZaznamUrazuForm::save()
{
    // The ID is kept only once the save went through.
    m_savedId = m_purpose == Purpose::Register ? SaveUraz(false, 0) : SaveUraz(true, m_id);
}

bool TZaznamUrazuForm::printRequested() const
{
    return m_ui->PrintCheck->isChecked();
}

// ------------------------------------------------------------ choices

void TZaznamUrazuForm::chooseKind(int kind)
{
    m_kind = kind;
    // The hidden fatal choice follows the kind the user picks.
    CheckInGroup(m_smrtelnyGroup, kind == FatalRecordKind ? m_ui->SmrtelnyRadio : m_ui->OstatniRadio);
}

void TZaznamUrazuForm::tickRelation(int box, bool ticked)
{
    if (m_loading)
        return;
    if (!ticked) {
        // Unticking the ticked box leaves none.
        if (m_relation == box)
            m_relation = 0;
        return;
    }
    m_relation = box;
    for (int k = 0; k < m_relationBoxes.size(); ++k) {
        if (k + 1 != box) {
            const QSignalBlocker blocker(m_relationBoxes[k]);
            m_relationBoxes[k]->setChecked(false);
        }
    }
}

void TZaznamUrazuForm::updateShiftStart()
{
    if (!m_loading)
        m_shiftStart = ShiftStart(HoursAndMinutes(m_ui->CasUrazEdit->time()), m_ui->OdpracovanoSpin->value());
}

// ------------------------------------------------------------ buttons

void TZaznamUrazuForm::fillEmployer()
{
    RecordValues employer;
    FillRecordEmployer(employer, m_firm);
    QList<TextField> filled;
    for (const TextField &field : textFields())
        if (employer.contains(QLatin1String(field.column)))
            filled << field;
    showFields(filled, employer);
}

void TZaznamUrazuForm::pickCzNace(bool partB)
{
    QLineEdit *code = partB ? m_ui->EKodCzNaceEdit : m_ui->KodCzNaceEdit;
    QLineEdit *name = partB ? m_ui->ETextCzNaceEdit : m_ui->TextCzNaceEdit;
    if (const std::optional<CodeAndName> picked = TCzNaceForm::Open(this, code->text(), name->text())) {
        code->setText(picked->code);
        name->setText(picked->name);
    }
}

// ------------------------------------------------------------ opening

std::optional<SavedRecord> TZaznamUrazuForm::RegisterUrazDialog(QWidget *parent, Connection &connection,
                                                                const TFirm &firm, const QString &caption,
                                                                int bookId)
{
    return RunRecordDialog(parent, caption, [&] {
        return std::make_unique<TZaznamUrazuForm>(connection, firm, Purpose::Register, bookId, parent);
    });
}

std::optional<SavedRecord> TZaznamUrazuForm::EditUrazDialog(QWidget *parent, Connection &connection,
                                                            const TFirm &firm, const QString &caption, int id)
{
    return RunRecordDialog(parent, caption, [&] {
        return std::make_unique<TZaznamUrazuForm>(connection, firm, Purpose::Edit, id, parent);
    });
}
