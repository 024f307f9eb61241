/*
 * The window of a registered injury record ("Záznam o úrazu"), which moves values between its
 * widgets and the functions of RegisteredRecord.h. The constructor labels the choice and
 * check-list widgets from those lists, binds each widget to a column of URAZREGISTROVANY with
 * setFields and wires the reactions. It then loads either a new record built from a book entry
 * (Purpose::Register) or a stored record (Purpose::Edit). On saving, values() collects the record,
 * and save() either registers the book entry or rewrites the stored record. showRegime switches
 * between the widgets of 2026 records and those of older records by the date of the injury.
 */
#include "RegisteredRecordForm.h"

#include "ui_RegisteredRecordForm.h"

#include "Choices.h"
#include "CodeListPickers.h"
#include "Error.h"
#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "InjuryRules.h"
#include "PortalContent.h"
#include "PortalForm.h"

#include <QRegularExpression>

namespace {

// The message LoadUraz throws when ReadRegisteredRecord answers no row for the ID being edited.
const QString RegisteredRecordGoneText =
    QStringLiteral("Záznam o úrazu již v databázi není; byl zřejmě mezitím smazán.");

// Drops seconds and milliseconds, so 12:30:45 becomes 12:30 before updateShiftStart hands the time
// to ShiftStart.
QTime HoursAndMinutes(const QTime &time)
{
    return QTime(time.hour(), time.minute());
}

} // namespace

// `id` is the book entry's ID for Purpose::Register and the stored record's ID for Purpose::Edit.
// Loading comes last, after every widget is bound and every reaction is connected. A TrelvoError
// thrown while loading (entry gone or already registered, record gone) leaves the constructor, so
// no form is made.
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

    // The values the record carries without showing them.
    for (QWidget *hidden : u.Panel->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^Hidden"))))
        hidden->hide();

    // The index of a kind button is its DRUHURAZU value (0, 1, 2); the toggled handler below
    // compares that index with FatalRecordKind.
    m_kindButtons = {u.DruhUrazu0Radio, u.DruhUrazu1Radio, u.DruhUrazu2Radio};
    for (int k = 0; k < m_kindButtons.size(); ++k)
        m_kindButtons[k]->setText(RegisteredRecordKinds().at(k));
    // Box k stands for EXTERNI value k + 1, following the order of RegisteredRelations().
    const QList<QCheckBox *> relations{u.Externi1Check, u.Externi2Check, u.Externi3Check, u.Externi4Check};
    for (int k = 0; k < relations.size(); ++k)
        relations[k]->setText(RegisteredRelations().at(k));
    // The rest of a relation's wording wraps under its box.
    const QList<QLabel *> relationNotes{nullptr, nullptr, u.Externi3NoteLabel, u.Externi4NoteLabel};
    // Only boxes 3 and 4 have a note label; the null entries for boxes 1 and 2 are skipped.
    for (int k = 0; k < relationNotes.size(); ++k)
        if (relationNotes[k])
            relationNotes[k]->setText(RegisteredRelationNotes().at(k));
    // The boxes are found by name, Zdroj0Check upward, one per item of RegisteredSources(). The
    // position in this list is the item's bit in ZDROJURAZU, so the order of the names matters.
    QList<QCheckBox *> sources;
    for (int k = 0; k < RegisteredSources().size(); ++k) {
        sources << u.Panel->findChild<QCheckBox *>(QStringLiteral("Zdroj%1Check").arg(k));
        sources.last()->setText(RegisteredSources().at(k));
    }
    // The same for PRICINAURAZU: Pricina0Check upward, box k for bit k.
    QList<QCheckBox *> causes;
    for (int k = 0; k < RegisteredCauses().size(); ++k) {
        causes << u.Panel->findChild<QCheckBox *>(QStringLiteral("Pricina%1Check").arg(k));
        causes.last()->setText(RegisteredCauses().at(k));
    }

    // Categories A, B and C take the captions of InjuryCategory 0, 1 and 2.
    const QList<QRadioButton *> categories{u.KategorieARadio, u.KategorieBRadio, u.KategorieCRadio};
    for (int k = 0; k < categories.size(); ++k)
        categories[k]->setText(CategoryCaption(InjuryCategory(k)));
    // Five relations of a 2026 record, labelled in the order of EmploymentRelations2026().
    m_relations2026 = {u.Vztah1Radio, u.Vztah2Radio, u.Vztah3Radio, u.Vztah4Radio, u.Vztah5Radio};
    for (int k = 0; k < m_relations2026.size(); ++k)
        m_relations2026[k]->setText(EmploymentRelations2026().at(k));

    // In oneOf, the number after the column is the value of the first button, as DRUHURAZU 0 to 2
    // and EXTERNI 1 to 4 show; EXTERNI's extra 0 is stored when no box is ticked. Each picker
    // fills the code edit and the text edit given with it.
    setFields(connection, RegisteredRecordTable(), {
        Fields::text(u.EvidCisloEdit, "EVIDCISLO", "Evidenční číslo zaměstnavatele"),
        Fields::oneOf({u.DruhUrazu0Radio, u.DruhUrazu1Radio, u.DruhUrazu2Radio}, "DRUHURAZU", 0),
        Fields::text(u.ZamestEdit, "ZAMEST", "Název zaměstnavatele (část A)"),
        Fields::text(u.KodCzNaceEdit, "KODCZNACE", "Kód CZ-NACE (část A)"),
        Fields::text(u.TextCzNaceEdit, "TEXTCZNACE", "Předmět podnikání (část A)"),
        Fields::picker(u.CzNaceButton, {u.KodCzNaceEdit, u.TextCzNaceEdit}, CzNacePicker()),
        Fields::text(u.ZadrUliceEdit, "ZADRULICE", "Sídlo zaměstnavatele, ulice (část A)"),
        Fields::text(u.ZadrObecEdit, "ZADROBEC", "Sídlo zaměstnavatele, obec (část A)"),
        Fields::text(u.ZadrPscEdit, "ZADRPSC", "Sídlo zaměstnavatele, PSČ (část A)"),
        Fields::text(u.IcoEdit, "ICO", "IČO (část A)"),
        Fields::text(u.DicEdit, "DIC", "DIČ (část A)"),
        Fields::text(u.MistoUrazuEdit, "MISTOURAZU", "Místo kde k úrazu došlo"),
        // A book entry answers the workplace question only with "Ano"; a
        // stored record answers it either way.
        Fields::yesNo(u.PracovisteAnoRadio, u.PracovisteNeRadio, "PRACOVISTE", NewRecord::Unanswered),
        Fields::text(u.CinnostEdit, "CINNOST", "Činnost, při které k úrazu došlo"),
        Fields::text(u.ENazevEdit, "ENAZEV", "Název zaměstnavatele (část B)"),
        Fields::text(u.EKodCzNaceEdit, "EKODCZNACE", "Kód CZ-NACE (část B)"),
        Fields::text(u.ETextCzNaceEdit, "ETEXTCZNACE", "Předmět podnikání (část B)"),
        Fields::picker(u.ECzNaceButton, {u.EKodCzNaceEdit, u.ETextCzNaceEdit}, CzNacePicker()),
        Fields::text(u.EAdrUliceEdit, "EADRULICE", "Sídlo zaměstnavatele, ulice (část B)"),
        Fields::text(u.EAdrObecEdit, "EADROBEC", "Sídlo zaměstnavatele, obec (část B)"),
        Fields::text(u.EAdrPscEdit, "EADRPSC", "Sídlo zaměstnavatele, PSČ (část B)"),
        Fields::text(u.EIcoEdit, "EICO", "IČO (část B)"),
        Fields::text(u.EDicEdit, "EDIC", "DIČ (část B)"),
        Fields::text(u.JmenoEdit, "JMENO", "Jméno"),
        Fields::text(u.PrijmeniEdit, "PRIJMENI", "Příjmení"),
        Fields::yesNo(u.ZenaCheck, u.MuzCheck, "ZENA"),
        Fields::shownDate(u.NarozenEdit, "NAROZEN"),
        Fields::text(u.StatniPrislusnostEdit, "STATNIPRISLUSNOST", "Státní příslušnost"),
        Fields::text(u.OsobniCisloEdit, "OSOBNICISLO", "Osobní číslo"),
        Fields::text(u.AdrBUliceEdit, "ADRBULICE", "Adresa trvalého pobytu, ulice"),
        Fields::text(u.AdrBObecEdit, "ADRBOBEC", "Adresa trvalého pobytu, obec"),
        Fields::text(u.AdrBPscEdit, "ADRBPSC", "Adresa trvalého pobytu, PSČ"),
        Fields::text(u.AdrPUliceEdit, "ADRPULICE", "Adresa pro doručování, ulice"),
        Fields::text(u.AdrPObecEdit, "ADRPOBEC", "Adresa pro doručování, obec"),
        Fields::text(u.AdrPPscEdit, "ADRPPSC", "Adresa pro doručování, PSČ"),
        Fields::text(u.ProfeseEdit, "PROFESE", "Profese"),
        Fields::text(u.KodKZamEdit, "KODKZAM", "Druh práce, kód CZ-ISCO"),
        Fields::text(u.TextKZamEdit, "TEXTKZAM", "Druh práce"),
        Fields::number(u.VztahRokSpin, "VZTAHROK"),
        Fields::number(u.VztahMesSpin, "VZTAHMES"),
        // The relation boxes exclude each other, and none may be ticked.
        Fields::oneOf({u.Externi1Check, u.Externi2Check, u.Externi3Check, u.Externi4Check}, "EXTERNI", 1, 0),
        Fields::optionalDate(u.PnOdEdit, "PNOD", "Pracovní neschopnost od"),
        Fields::optionalDate(u.PnDoEdit, "PNDO", "Pracovní neschopnost do"),
        Fields::yesNo(u.KvalifikaceAnoRadio, u.KvalifikaceNeRadio, "KVALIFIKACE"),
        Fields::text(u.PojistovnaKodEdit, "POJISTOVNAKOD", "Zdravotní pojišťovna, kód"),
        Fields::text(u.PojistovnaTextEdit, "POJISTOVNATEXT", "Zdravotní pojišťovna, název"),
        Fields::date(u.DatumUrazEdit, "DATUMURAZ", "Datum úrazu"),
        Fields::time(u.CasUrazEdit, "CASURAZ", "Hodina úrazu"),
        Fields::number(u.OdpracovanoSpin, "ODPRACOVANO"),
        Fields::optionalDate(u.DatumUmrtiEdit, "DATUMUMRTI", "Datum úmrtí"),
        Fields::number(u.ZranenoOsobSpin, "ZRANENOOSOB"),
        Fields::text(u.DruhZraneniEdit, "DRUHZRANENI", "Druh zranění"),
        Fields::text(u.CastTelaEdit, "CASTTELA", "Zraněná část těla"),
        Fields::yesNo(u.SmrtelnyRadio, u.OstatniRadio, "SMRTELNY"),
        Fields::bits(sources, "ZDROJURAZU"),
        Fields::bits(causes, "PRICINAURAZU"),
        Fields::memo(u.PopisDejeMemo, "POPISDEJE", "Popis úrazového děje"),
        Fields::yesNo(u.NavykoveAnoCheck, u.NavykoveNeCheck, "NAVYKOVELATKY", NewRecord::Unanswered),
        Fields::memo(u.OpatreniMemo, "OPATRENI", "Opatření přijatá k zabránění opakování pracovního úrazu"),
        Fields::memo(u.VyjadreniMemo, "VYJADRENIZAMESTNANCE",
                     "Vyjádření úrazem postiženého zaměstnance a svědků úrazu"),
        Fields::text(u.ZastBozpEdit, "ZASTBOZP", "Zástupce zaměstnanců pro bezpečnost a ochranu zdraví při práci"),
        Fields::memo(u.PorusenoMemo, "PORUSENO", "Porušené předpisy"),
        Fields::date(u.DatumZapisuEdit, "DATUMZAPISU", "Datum zápisu"),
        Fields::text(u.SvedekEdit, "SVEDEK", "Svědci"),
        Fields::text(u.ZastOdborEdit, "ZASTODBOR", "Zástupce odborové organizace"),
        Fields::text(u.ZamJmenoEdit, "ZAMJMENO", "Jméno zaměstnavatele"),
        Fields::text(u.ZamFunkceEdit, "ZAMFUNKCE", "Pracovní zařazení"),
        // What a record of an injury from 2026 adds.
        Fields::optionalDate(u.DozvedelDneEdit, "DOZVEDELDNE", "Zaměstnavatel se o pracovním úrazu dozvěděl dne"),
        Fields::oneOf({u.KategorieARadio, u.KategorieBRadio, u.KategorieCRadio}, "KATEGORIE", 1),
        Fields::flag(u.HromadnyCheck, "HROMADNY"),
        Fields::oneOf(m_relations2026, "VZTAHZAMESTNANCE", 1),
        Fields::optionalDate(u.VznikVztahuEdit, "VZNIKVZTAHU", "Den vzniku právního vztahu"),
        Fields::text(u.MistoUliceEdit, "MISTOULICE", "Adresa místa úrazu, ulice"),
        Fields::text(u.MistoObecEdit, "MISTOOBEC", "Adresa místa úrazu, obec"),
        Fields::text(u.MistoPscEdit, "MISTOPSC", "Adresa místa úrazu, PSČ"),
        Fields::text(u.CharakterEdit, "CHARAKTERPRACOVISTE", "Charakteristika pracoviště"),
        Fields::flag(u.AlkoholCheck, "ALKOHOLKONTROLA"),
        Fields::text(u.AlkoholVysledekEdit, "ALKOHOLVYSLEDEK", "Výsledek kontroly přítomnosti alkoholu"),
        Fields::flag(u.LatkyCheck, "LATKYKONTROLA"),
        Fields::text(u.LatkyVysledekEdit, "LATKYVYSLEDEK", "Výsledek kontroly přítomnosti jiných návykových látek"),
        Fields::flag(u.TrestnyCinCheck, "TRESTNYCIN"),
        Fields::text(u.OznamJmenoEdit, "OZNAMJMENO", "Osoba oznamující úraz, jméno"),
        Fields::text(u.OznamTelefonEdit, "OZNAMTELEFON", "Osoba oznamující úraz, telefonní číslo"),
        Fields::text(u.OznamEmailEdit, "OZNAMEMAIL", "Osoba oznamující úraz, e-mailová adresa"),
        Fields::text(u.OznamZarazeniEdit, "OZNAMZARAZENI", "Osoba oznamující úraz, pracovní zařazení"),
    });

    // The hidden fatal choice follows the kind the user picks.
    for (int k = 0; k < m_kindButtons.size(); ++k)
        connect(m_kindButtons[k], &QAbstractButton::toggled, this, [this, k](bool on) {
            // The handler acts only when a button is turned on and showing() answers false. Kind 0
            // selects SmrtelnyRadio and kinds 1 and 2 select OstatniRadio; picking
            // DruhUrazu1Radio, for instance, sets "ostatní".
            if (on && !showing())
                (k == FatalRecordKind ? m_ui->SmrtelnyRadio : m_ui->OstatniRadio)->setChecked(true);
        });
    // "Ano" and "Ne" of the substances question; only "Ano" is stored.
    ExcludeEachOther(u.NavykoveAnoCheck, u.NavykoveNeCheck);

    // The sex comes from the employee card; a click leaves it as it was.
    for (QCheckBox *sex : {u.MuzCheck, u.ZenaCheck}) {
        // Without focus the keyboard cannot toggle the box. A click has already flipped the box
        // when `clicked` arrives, so setting !checked flips it back. setChecked emits no
        // `clicked`, so LoadZamestnanec can still set and clear both boxes.
        sex->setFocusPolicy(Qt::NoFocus);
        connect(sex, &QCheckBox::clicked, sex, [sex](bool checked) { sex->setChecked(!checked); });
    }

    // The start of the shift is not shown; it follows the hour of the injury
    // and the hours worked when the user changes either.
    connect(u.CasUrazEdit, &TimeEdit::timeChanged, this, &TZaznamUrazuForm::updateShiftStart);
    // Both reactions write ZACATEKSMENY into kept(), the values the record carries without a
    // widget.
    connect(u.OdpracovanoSpin, &QSpinBox::valueChanged, this, &TZaznamUrazuForm::updateShiftStart);

    // Changing the date of the injury can move the record into or out of the 2026 regime, so the
    // visible widgets are chosen again.
    connect(u.DatumUrazEdit, &DateEdit::dateChanged, this, &TZaznamUrazuForm::showRegime);

    connect(u.OkButton, &QPushButton::clicked, this, &TZaznamUrazuForm::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &TZaznamUrazuForm::reject);
    connect(u.ZamestButton, &QToolButton::clicked, this, &TZaznamUrazuForm::fillEmployer);
    // The portal view is for the stored record m_id; showRegime shows this button only when
    // editing a 2026 record.
    connect(u.PortalButton, &QPushButton::clicked, this, [this] { ShowRecordPortalView(m_id, m_firm, this); });

    // A registration starts with printing off and an edit with printing on; printRequested reports
    // the box as the user leaves it.
    if (m_purpose == Purpose::Register) {
        u.PrintCheck->setChecked(false);
        LoadFromZaznam(id);
    } else {
        LoadUraz(id);
        u.PrintCheck->setChecked(true);
    }
}

// Defined here, where ui_RegisteredRecordForm.h makes Ui::TZaznamUrazuForm a complete type, which
// std::unique_ptr needs in order to delete m_ui.
TZaznamUrazuForm::~TZaznamUrazuForm() = default;

// ------------------------------------------------------------ loading

void TZaznamUrazuForm::LoadUraz(int id)
{
    // The row is shown as RecordState::Stored; a missing row becomes a TrelvoError with
    // RegisteredRecordGoneText.
    const std::optional<RecordValues> stored = ReadRegisteredRecord(m_connection, id);
    if (!stored)
        throw TrelvoError(RegisteredRecordGoneText);
    load(*stored, RecordState::Stored);
}

// The steps run in this order. The empty record is filled from the book entry, which throws when
// the entry is gone or already registered. The entry's EČ goes to a hidden label. The 2026
// defaults fill only what is still empty. The record is shown as New, and then the employee named
// by the entry's IDZAM and the company's part A are shown on top of it.
void TZaznamUrazuForm::LoadFromZaznam(int bookId)
{
    RecordValues record = NewRegisteredRecord();
    const QString number = FillRecordFromBookEntry(record, m_connection, bookId);
    m_ui->HiddenBookNumberLabel->setText(QStringLiteral("EČ: ") + number);
    FillRecordDefaults2026(record, m_firm);
    load(record, RecordState::New);
    LoadZamestnanec(record.integer(QStringLiteral("IDZAM")));
}

// `filled` holds only IDZAM, the employee's fields when the card exists, and part A, and only
// these go to showSome. When there is no such employee, FillRecordFromEmployee changes nothing, so
// both sex boxes are cleared rather than left as the record had them.
void TZaznamUrazuForm::LoadZamestnanec(int employeeId)
{
    RecordValues filled;
    filled.setInteger(QStringLiteral("IDZAM"), employeeId);
    const bool found = FillRecordFromEmployee(filled, m_connection, employeeId);
    FillRecordEmployer(filled, m_firm);
    showSome(filled);
    if (!found) {
        m_ui->MuzCheck->setChecked(false);
        m_ui->ZenaCheck->setChecked(false);
    }
}

// showRegime runs right after the values are shown, so the visible widgets match the loaded date.
// ZACATEKSMENY is computed here because updateShiftStart does nothing while showing() is true.
void TZaznamUrazuForm::load(const RecordValues &values, RecordState state)
{
    showRecord(values, state);
    showRegime();
    // A record without its start of the shift gets it from the hour of the
    // injury and the hours worked.
    if (!values.time(QStringLiteral("ZACATEKSMENY")).isValid())
        kept().setTime(QStringLiteral("ZACATEKSMENY"),
                       ShiftStart(m_ui->CasUrazEdit->time(), m_ui->OdpracovanoSpin->value()));
}

// ------------------------------------------------------------ saving

RecordValues TZaznamUrazuForm::values() const
{
    // The ID is m_id when editing and 0 when registering, since RegisterBookEntry draws the new ID
    // from GEN_URAZREGISTROVANY_ID. A kind-0 record stores SMRTELNY 1 even when OstatniRadio is
    // checked; records of the other kinds keep the hidden choice as it stands.
    RecordValues values = takeRecord();
    values.setInteger(QStringLiteral("ID"), m_purpose == Purpose::Edit ? m_id : 0);
    // A record of the kind "smrtelném" is a fatal one, whatever the hidden
    // choice says.
    if (values.integer(QStringLiteral("DRUHURAZU")) == FatalRecordKind)
        values.setFlag(QStringLiteral("SMRTELNY"), true);
    return values;
}

// `update` selects SaveRegisteredRecord, which answers `id`; otherwise the book entry is
// registered and the new ID is answered. Both throw TrelvoError when nothing is written.
int TZaznamUrazuForm::SaveUraz(bool update, int id)
{
    if (update)
        return SaveRegisteredRecord(m_connection, values(), id);
    return RegisterBookEntry(m_connection, values());
}

// When the save throws, the assignment never happens and m_savedId keeps its earlier value.
void TZaznamUrazuForm::save()
{
    // The ID is kept only once the save went through.
    m_savedId = m_purpose == Purpose::Register ? SaveUraz(false, 0) : SaveUraz(true, m_id);
}

// Set by purpose in the constructor, then left to the user.
bool TZaznamUrazuForm::printRequested() const
{
    return m_ui->PrintCheck->isChecked();
}

// ------------------------------------------------------------ reactions

void TZaznamUrazuForm::updateShiftStart()
{
    // Skipped while showing() is true, so a record being loaded keeps its stored ZACATEKSMENY;
    // load sets the missing one itself.
    if (!showing())
        kept().setTime(QStringLiteral("ZACATEKSMENY"),
                       ShiftStart(HoursAndMinutes(m_ui->CasUrazEdit->time()), m_ui->OdpracovanoSpin->value()));
}

// Runs on load and on every change of the date of the injury, and returns the widgets to their
// earlier state when a date leaves the 2026 regime.
void TZaznamUrazuForm::showRegime()
{
    // A record of 2026 asks annex 3's questions; the old relation (four
    // items) and the one question on substances belong to older records.
    Ui::TZaznamUrazuForm &u = *m_ui;
    const InjuryRegime regime = RegimeOf(u.DatumUrazEdit->date());
    const bool nv322 = regime == InjuryRegime::Nv322_2025;
    u.RegimeLabel->setText(RegimeSentence(regime));
    u.Nv322Group->setVisible(nv322);
    // The content of a stored record; a record being registered has none yet.
    u.PortalButton->setVisible(nv322 && m_purpose == Purpose::Edit);
    // The old relation and substances questions sit in layouts, which cannot be hidden as a whole.
    // Their labels and each widget in their lines are therefore shown or hidden one by one,
    // opposite to Nv322Group.
    for (QWidget *old : {static_cast<QWidget *>(u.ExterniLabel), static_cast<QWidget *>(u.NavykoveLabel)})
        old->setVisible(!nv322);
    for (QLayout *line : {static_cast<QLayout *>(u.ExterniLine), static_cast<QLayout *>(u.NavykoveLine)})
        for (int i = 0; i < line->count(); ++i)
            if (QWidget *widget = line->itemAt(i)->widget())
                widget->setVisible(!nv322);
}

// Clicking ZamestButton shows part A from the company again; only part A's fields reach showSome,
// so every other field keeps what the user entered.
void TZaznamUrazuForm::fillEmployer()
{
    RecordValues employer;
    FillRecordEmployer(employer, m_firm);
    showSome(employer);
}

// ------------------------------------------------------------ opening

std::optional<SavedRecord> TZaznamUrazuForm::RegisterUrazDialog(QWidget *parent, Connection &connection,
                                                                const TFirm &firm, const QString &caption,
                                                                int bookId)
{
    // The factory makes the form for the book entry `bookId` as a registration. Any result or
    // failure comes from RunRecordDialog as its std::optional<SavedRecord>.
    return RunRecordDialog(parent, caption, [&] {
        return std::make_unique<TZaznamUrazuForm>(connection, firm, Purpose::Register, bookId, parent);
    });
}

std::optional<SavedRecord> TZaznamUrazuForm::EditUrazDialog(QWidget *parent, Connection &connection,
                                                            const TFirm &firm, const QString &caption, int id)
{
    // The same as RegisterUrazDialog, but with the form editing the stored record `id`.
    return RunRecordDialog(parent, caption, [&] {
        return std::make_unique<TZaznamUrazuForm>(connection, firm, Purpose::Edit, id, parent);
    });
}
