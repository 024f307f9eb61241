/*
 * Runs the window for a pupil's injury record. The constructor binds each widget to a URAZZAKA
 * column through setFields, and RecordDialog's showRecord and takeRecord then move values between
 * the widgets and a RecordValues. The date of death is the one custom binding: two lambdas map
 * between an optional date and the edit's blank minimum date. After filling the window from the
 * stored row or from NewSchoolRecord, the constructor applies the death field's visibility and the
 * need caption itself. save writes through SaveSchoolRecord and keeps the ID, and AddRecord and
 * EditRecord build the window inside RunRecordDialog.
 */
#include "SchoolRecordForm.h"

#include "ui_SchoolRecordForm.h"

#include "CodeListPickers.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "SchoolRules.h"

TSKForm::TSKForm(Connection &connection, const TFirm &firm, std::optional<int> id, QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::TSKForm>()), m_connection(connection), m_id(id)
{
    Ui::TSKForm &u = *m_ui;
    u.setupUi(this);
    // The date of death counts only for a fatal injury. Until one is known
    // the field shows blank (its lowest date), so that no date of death is
    // stored that nobody typed; a fatal record saved so is saved with a warning.
    u.DatumUmrtEdit->setSpecialValueText(QStringLiteral(" "));
    // The date is shown only when the record is fatal and holds a date later than the edit's
    // minimum. Otherwise the minimum is set, which shows as the blank special text. A non-fatal
    // record that still holds a date therefore shows blank.
    const auto showDeath = [&u](const RecordValues &values, RecordState) {
        const std::optional<QDate> death = values.optionalDate(QStringLiteral("DATUMUMRT"));
        const bool shown = values.flag(QStringLiteral("SMRTELNY")) && death && *death > u.DatumUmrtEdit->minimumDate();
        u.DatumUmrtEdit->setDate(shown ? *death : u.DatumUmrtEdit->minimumDate());
    };
    // A date is stored only while the fatal box is ticked and the edit is above its minimum.
    // Unticking "fatal" drops a typed date, and a fatal record left blank stores no date.
    const auto takeDeath = [&u](RecordValues &values) {
        const QDate death = u.DatumUmrtEdit->date();
        values.setOptionalDate(QStringLiteral("DATUMUMRT"),
                               u.SmrtelnyCheck->isChecked() && death > u.DatumUmrtEdit->minimumDate()
                                   ? std::optional(death)
                                   : std::nullopt);
    };
    // Captures `firm` by value, so the lambda does not depend on the constructor's reference
    // argument. It ignores its widget and list arguments. Its list is in the same order as the
    // widgets given to the picker: name, street, postcode, town, IČO, DIČ.
    const auto schoolOperator = [firm](QWidget *, const QStringList &) -> std::optional<QStringList> {
        const SchoolOperator picked = SchoolOperatorOf(firm);
        return QStringList{picked.name, picked.street, picked.postcode, picked.town, picked.ico, picked.dic};
    };
    setFields(connection, SchoolRecordTable(), {
        Fields::text(u.EvidCisloEdit, "EVIDCISLO", "Pořadové číslo / školní rok"),
        Fields::text(u.VykonavaEdit, "VYKONAVA", "Název právnické osoby"),
        Fields::text(u.ZadrUliceEdit, "ZADRULICE", "Sídlo (ulice)"),
        Fields::text(u.ZadrObecEdit, "ZADROBEC", "Sídlo (obec)"),
        Fields::text(u.ZadrPscEdit, "ZADRPSC", "Sídlo (PSČ)"),
        Fields::text(u.IcoEdit, "ICO", "IČO"),
        Fields::text(u.DicEdit, "DIC", "DIČ"),
        Fields::picker(u.VykonavaButton, {u.VykonavaEdit, u.ZadrUliceEdit, u.ZadrPscEdit, u.ZadrObecEdit, u.IcoEdit,
                                          u.DicEdit}, schoolOperator),
        Fields::text(u.SkolaEdit, "SKOLA", "Škola, školské zařízení"),
        Fields::text(u.PojistKEdit, "POJISTK", "Kód zdravotní pojišťovny"),
        Fields::text(u.PojistNEdit, "POJISTN", "Název zdravotní pojišťovny"),
        Fields::picker(u.PojistButton, {u.PojistKEdit, u.PojistNEdit}, InsurerPicker()),
        Fields::flag(u.ZadostCheck, "ZADOST"),
        Fields::text(u.JmenoEdit, "JMENO", "Jméno zraněného"),
        Fields::text(u.PrijmeniEdit, "PRIJMENI", "Příjmení zraněného"),
        Fields::date(u.NarozenEdit, "NAROZEN", "Datum narození zraněného"),
        Fields::text(u.AdrPUliceEdit, "ADRPULICE", "Ulice zraněného"),
        Fields::text(u.AdrPObecEdit, "ADRPOBEC", "Obec zraněného"),
        Fields::text(u.AdrPPscEdit, "ADRPPSC", "PSČ zraněného"),
        Fields::text(u.TridaEdit, "TRIDA", "Třída, ročník"),
        Fields::text(u.ZJmenoEdit, "ZJMENO", "Jméno zákonného zástupce"),
        Fields::text(u.ZPrijmeniEdit, "ZPRIJMENI", "Příjmení zákonného zástupce"),
        Fields::text(u.AdrZUliceEdit, "ADRZULICE", "Ulice zákonného zástupce"),
        Fields::text(u.AdrZObecEdit, "ADRZOBEC", "Obec zákonného zástupce"),
        Fields::text(u.AdrZPscEdit, "ADRZPSC", "PSČ zákonného zástupce"),
        Fields::text(u.VyrozumEdit, "VYROZUM", "Vyrozumění zákonného zástupce"),
        Fields::date(u.DatumUrazEdit, "DATUMURAZ", "Datum úrazu"),
        // A time that is not stored shows the time now.
        Fields::time(u.CasUrazEdit, "CASURAZ", "Čas úrazu", QTime()),
        Fields::text(u.MistoUrazuEdit, "MISTOURAZU", "Místo úrazu"),
        Fields::text(u.CastTelaEdit, "CASTTELA", "Zraněná část těla"),
        Fields::text(u.ZdrZarizEdit, "ZDRZARIZ", "Zdravotnické zařízení"),
        Fields::flag(u.SmrtelnyCheck, "SMRTELNY"),
        Fields::custom(u.DatumUmrtEdit, "DATUMUMRT", showDeath, takeDeath),
        Fields::memo(u.PopisDejeMemo, "POPISDEJE", "Popis událostí"),
        Fields::text(u.CinnostEdit, "CINNOST", "Popis činnosti"),
        Fields::text(u.PricinaEdit, "PRICINA", "Předpokládaná příčina úrazu"),
        Fields::text(u.PreventivEdit, "PREVENTIV", "Preventivní opatření"),
        Fields::text(u.DozorEdit, "DOZOR", "Dozor v době úrazu"),
        Fields::memo(u.JinaOsobaMemo, "JINAOSOBA", "Jiná osoba, přírodní živly nebo zvířata"),
        Fields::date(u.DatumZapisEdit, "DATUMZAPIS", "Datum sepsání záznamu o úrazu"),
        Fields::text(u.SvedekEdit, "SVEDEK", "Svědci"),
        Fields::memo(u.DalsiMemo, "DALSI", "Další záznamy"),
        Fields::text(u.ZapsalEdit, "ZAPSAL", "Zápis do knihy úrazů provedl"),
        Fields::optionalDate(u.ZapsanoDneEdit, "ZAPSANODNE", "Datum zápisu do knihy úrazů"),
        Fields::optionalDate(u.DozvedelDneEdit, "DOZVEDELDNE", "Den, kdy se škola o úrazu dozvěděla"),
        Fields::optionalDate(u.AkceDoEdit, "AKCEDO", "Vícedenní akce skončila dne"),
        Fields::flag(u.NepritomnostCheck, "NEPRITOMNOST"),
        Fields::flag(u.NahradaCheck, "NAHRADA"),
        Fields::flag(u.TrestnyCinCheck, "TRESTNYCIN"),
        Fields::flag(u.PraktickaCheck, "PRAKTICKA"),
        Fields::optionalDate(u.AktualizaceEdit, "AKTUALIZACE", "Aktualizace záznamu dne"),
        Fields::memo(u.AktualizacePopisMemo, "AKTUALIZACEPOPIS", "Aktualizace záznamu – co se změnilo"),
    });

    connect(u.OkButton, &QPushButton::clicked, this, &TSKForm::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &TSKForm::reject);
    // The death label and edit follow the fatal box while the user edits.
    connect(u.SmrtelnyCheck, &QCheckBox::toggled, this, [this](bool fatal) {
        m_ui->DatumUmrtLabel->setVisible(fatal);
        m_ui->DatumUmrtEdit->setVisible(fatal);
    });
    // Each of the decree's three questions re-runs the caption, so it follows ticks live.
    for (QCheckBox *question : {u.NepritomnostCheck, u.SmrtelnyCheck, u.NahradaCheck})
        connect(question, &QCheckBox::toggled, this, &TSKForm::showRecordNeed);

    // With an ID the stored row is read, and a row that is gone stops construction with an error.
    // The print box starts ticked for a stored record and unticked for a new one.
    if (m_id) {
        const std::optional<RecordValues> stored = ReadSchoolRecord(connection, *m_id);
        if (!stored)
            throw TrelvoError(QStringLiteral("Školní záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        showRecord(*stored, RecordState::Stored);
        u.PrintCheck->setChecked(true);
    } else {
        showRecord(NewSchoolRecord(), RecordState::New);
        u.PrintCheck->setChecked(false);
    }
    // The toggled handlers run only when a box changes, so the state after loading is applied here
    // directly. This covers a record whose fatal box matches the box's starting state.
    const bool fatal = u.SmrtelnyCheck->isChecked();
    u.DatumUmrtLabel->setVisible(fatal);
    u.DatumUmrtEdit->setVisible(fatal);
    showRecordNeed();
}

void TSKForm::showRecordNeed()
{
    // Reads the check boxes, not the saved values, so the caption reflects ticks that are not yet
    // saved.
    const SchoolRecordReason reason = SchoolRecordReasonOf(
        m_ui->NepritomnostCheck->isChecked(), m_ui->SmrtelnyCheck->isChecked(), m_ui->NahradaCheck->isChecked());
    m_ui->PotrebaLabel->setText(SchoolRecordNeedCaption(reason));
}

TSKForm::~TSKForm() = default;

RecordValues TSKForm::values() const
{
    return takeRecord();
}

bool TSKForm::printRequested() const
{
    return m_ui->PrintCheck->isChecked();
}

void TSKForm::save()
{
    // The ID is kept only once the save went through, so a refused insert
    // that is tried again still inserts.
    const RecordValues record = values();
    m_id = SaveSchoolRecord(m_connection, record, m_id);
    // The warning is taken from the same values that were written, and it is shown only after the
    // save has gone through, so the record is already stored when the notice appears.
    const QString warning = SchoolRecordSavedWarning(record);
    if (!warning.isEmpty())
        Notice(this, warning);
}

// ------------------------------------------------------------ opening

std::optional<SavedRecord> TSKForm::AddRecord(QWidget *parent, Connection &connection, const TFirm &firm,
                                              const QString &caption)
{
    // The window is built inside the factory, so a TrelvoError from the constructor arises within
    // RunRecordDialog's call to the factory. An empty ID makes the constructor start from a new
    // record.
    return RunRecordDialog(parent, caption, [&] { return std::make_unique<TSKForm>(connection, firm, std::nullopt, parent); });
}

std::optional<SavedRecord> TSKForm::EditRecord(QWidget *parent, Connection &connection, const TFirm &firm,
                                               const QString &caption, int id)
{
    // Passing the ID makes the constructor read the stored row, and a row that is gone throws from
    // inside RunRecordDialog's call to the factory.
    return RunRecordDialog(parent, caption, [&] { return std::make_unique<TSKForm>(connection, firm, id, parent); });
}
