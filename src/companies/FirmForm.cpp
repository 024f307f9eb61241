/*
 * Builds the company window "Firma" with four pages, and the contact editor it opens. TForm2
 * creates each text box through addEdit, which files it under a key in m_edits. The constructor
 * then fills the boxes from the TFirm through FirmTextFields, and firm() reads them back the same
 * way, so each key there must name a box made by a build function. save() checks the name and
 * hands the gathered record to SaveFirmDetails. Contacts are read and changed through
 * ReadContacts, InsertContact, UpdateContact and DeleteContact, and the shown list is rebuilt
 * afterwards.
 */
#include "FirmForm.h"

#include "FirmDetails.h"

#include "Connection.h"
#include "DrawnTabBar.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "OneLineEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

const QColor Background(204, 204, 255);

class PageControl : public QTabWidget
{
public:
    explicit PageControl(QWidget *parent) : QTabWidget(parent)
    {
        // The standard tab bar is replaced by a DrawnTabBar of the letter-tab variant.
        setTabBar(new DrawnTabBar(DrawnTabBar::Variant::LetterTabs, true, this));
    }
};

QLineEdit *lineEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    KeepOneLine(edit);
    return edit;
}

QToolButton *pickerButton(const QString &objectName, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    return button;
}

// The contact editor's fields in their order: the four parts of the name in
// one row, then one row each.
const std::pair<const char *, const char *> ContactEditorFields[] = {
    {"TITULPRED", "Titul před jménem"}, {"JMENO", "Jméno"}, {"PRIJMENI", "Příjmení"},
    {"TITULZA", "Titul za jménem"},     {"TELEFON", "Telefon :"}, {"FAX", "Fax :"},
    {"MOBIL", "Mobil :"},               {"WWW", "WWW"},      {"EMAIL", "e-mail :"},
    {"FUNKCE", "Funkce"},
};

} // namespace

// ------------------------------------------------------------ TEditKontaktForm

TEditKontaktForm::TEditKontaktForm(Connection &company, const QString &caption, const TKontakt &contact,
                                   std::function<void(const TKontakt &)> save, QWidget *parent)
    : RecordDialog(parent), m_save(std::move(save))
{
    setObjectName(QStringLiteral("TEditKontaktForm"));
    setWindowTitle(caption);
    auto *form = new QFormLayout;
    auto *names = new QHBoxLayout;
    QList<Field> fields;
    // The first four fields share one row with no labels, using tooltips and placeholders instead.
    // That row is added to the form when the fourth box arrives, so it comes before TELEFON and
    // the other fields, which get a labelled row each.
    for (const auto &[column, fieldCaption] : ContactEditorFields) {
        QLineEdit *edit = lineEdit(QLatin1String(column), this);
        const QString shown = QString::fromUtf8(fieldCaption);
        // Each box is bound to its column with its caption. All of them are handed over together
        // with ContactTable by setFields below.
        fields << Fields::text(edit, column, fieldCaption);
        m_edits.append({QLatin1String(column), edit});
        if (names->count() < 4) {
            edit->setToolTip(shown);
            edit->setPlaceholderText(shown);
            names->addWidget(edit);
            if (names->count() == 4)
                form->addRow(QStringLiteral("Jméno :"), names);
        } else {
            form->addRow(shown, edit);
        }
    }
    // The fields are bound first; only then is the contact shown in them, marked as already
    // stored.
    setFields(company, ContactTable(), fields);
    showRecord(contact, RecordState::Stored);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Uložit"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("UlozitButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("StornoButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TEditKontaktForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TEditKontaktForm::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The record is taken back from the bound boxes, so it carries whatever the user typed.
TKontakt TEditKontaktForm::contact() const
{
    return takeRecord();
}

// This matches the column exactly, case included, and returns null for a column not in
// ContactEditorFields.
QLineEdit *TEditKontaktForm::edit(const QString &column) const
{
    for (const auto &[name, edit] : m_edits)
        if (name == column)
            return edit;
    return nullptr;
}

// The caller's callback decides what saving means: AddKontaktClick inserts the contact,
// EditKontaktClick updates it.
void TEditKontaktForm::save()
{
    m_save(contact());
}

// ------------------------------------------------------------ TForm2

TForm2::TForm2(const TFirm &firm, const QString &firmIniPath, Connection &company, FirmFormPickers pickers,
               QWidget *parent)
    : RecordDialog(parent), m_firm(firm), m_firmIniPath(firmIniPath), m_company(company), m_pickers(std::move(pickers))
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Firma"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Window background filling must be on for the palette's Window colour to paint the dialog.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Background);
    setPalette(palette);

    // Building the pages fills m_edits through addEdit, so all four must exist before the values
    // are loaded below.
    m_pages = new PageControl(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildFirmPage(), QStringLiteral("Firma"));
    m_pages->addTab(buildContactsPage(), QStringLiteral("Kontakty"));
    m_pages->addTab(buildSettingsPage(), QStringLiteral("Nastavení"));
    m_pages->addTab(buildInjuryPage(), QStringLiteral("Úrazy"));

    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("ZavritButton"));
    connect(close, &QPushButton::clicked, this, &TForm2::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every value of the record into its field; the texts are checked on
    // "Zavřít" against what "Firm.ini" can hold.
    for (const FirmTextField &field : FirmTextFields()) {
        // Keys are looked up case-insensitively. A key of FirmTextFields with no matching box
        // gives null here.
        QLineEdit *box = edit(field.key);
        box->setText(field.field(m_firm));
        box->setCursorPosition(0);
        // The caption is the accessible name that addEdit set, or the key when a box has none.
        const QString caption = box->accessibleName().isEmpty() ? field.key : box->accessibleName();
        // Only the "Name" box gets the FirmNameSize limit; every other box passes -1.
        bindText(box, caption, field.key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 ? FirmNameSize : -1);
    }
    m_school->setChecked(m_firm.schoolInjuries);
    m_schoolInsured->setChecked(m_firm.schoolInsured);
    m_union->setChecked(m_firm.unionActs);
    m_safetyRep->setChecked(m_firm.safetyRepActs);
    m_autoNumber->setChecked(m_firm.autoPersonalNumbers);
    // The start value is set before its valueChanged is connected, so no preview update fires
    // here. The explicit updatePreview call at the end covers it.
    m_start->setValue(m_firm.personalNumberStart);
    // This clamps the stored count to 1..6 and refreshes the preview.
    setDigitCount(m_firm.personalNumberDigits);
    connect(edit(QStringLiteral("PrefixOsC")), &QLineEdit::textChanged, this, &TForm2::updatePreview);
    connect(m_start, &QSpinBox::valueChanged, this, &TForm2::updatePreview);
    updatePreview();
}

// This files the box under its key for edit() and gives it the accessible name the constructor
// uses as its caption.
QLineEdit *TForm2::addEdit(const QString &key, const QString &caption)
{
    QLineEdit *box = lineEdit(key, this);
    box->setAccessibleName(caption);
    m_edits.append({key, box});
    return box;
}

// The match ignores case: CopyAddressClick asks for "DMESTO" and finds the box created as
// "DMesto".
QLineEdit *TForm2::edit(const QString &key) const
{
    for (const auto &[name, box] : m_edits)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

QWidget *TForm2::buildFirmPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *name = new QFormLayout;
    name->addRow(QStringLiteral("Název firmy :"), addEdit(QStringLiteral("Name"), QStringLiteral("Název firmy")));
    layout->addLayout(name);

    // The main address uses an empty prefix and the delivery address uses "D", giving keys such as
    // "Ulice" and "DUlice". The town key is passed separately because it is "MESTO" and "DMesto"
    // rather than prefix plus one name.
    const auto addressGroup = [&](const QString &title, const QString &prefix, const QString &townKey) {
        auto *group = new QGroupBox(title, page);
        auto *grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("Ulice"), group), 0, 0);
        grid->addWidget(addEdit(prefix + QStringLiteral("Ulice"), QStringLiteral("Ulice")), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("ČP"), group), 0, 2);
        grid->addWidget(addEdit(prefix + QStringLiteral("CP"), QStringLiteral("ČP")), 0, 3);
        grid->addWidget(new QLabel(QStringLiteral("PSČ"), group), 1, 0);
        auto *postcodeRow = new QHBoxLayout;
        QLineEdit *postcode = addEdit(prefix + QStringLiteral("PSC"), QStringLiteral("PSČ"));
        QLineEdit *town = addEdit(townKey, QStringLiteral("Město"));
        QToolButton *pick = pickerButton(prefix + QStringLiteral("PSCButton"), QStringLiteral("Vybrat PSČ"), group);
        postcodeRow->addWidget(postcode);
        postcodeRow->addWidget(pick);
        grid->addLayout(postcodeRow, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Město"), group), 1, 2);
        grid->addWidget(town, 1, 3);
        // Without a postcode picker the button does nothing. Otherwise the picker gets the current
        // postcode and town, and a chosen pair replaces both boxes; no choice leaves them as they
        // are.
        connect(pick, &QToolButton::clicked, this, [this, postcode, town] {
            if (!m_pickers.postcode)
                return;
            if (const auto chosen = m_pickers.postcode(this, postcode->text(), town->text())) {
                postcode->setText(chosen->first);
                town->setText(chosen->second);
            }
        });
        return group;
    };
    layout->addWidget(addressGroup(QStringLiteral("Adresa"), QString(), QStringLiteral("MESTO")));
    // This button sits between the two groups and copies the main address into the delivery
    // address.
    auto *copy = new QToolButton(page);
    copy->setObjectName(QStringLiteral("CopyAddressButton"));
    copy->setArrowType(Qt::DownArrow);
    copy->setToolTip(QStringLiteral("kopírovat adresu"));
    connect(copy, &QToolButton::clicked, this, &TForm2::CopyAddressClick);
    layout->addWidget(copy, 0, Qt::AlignRight);
    layout->addWidget(addressGroup(QStringLiteral("Adresa pro doručování"), QStringLiteral("D"), QStringLiteral("DMesto")));

    // `picker` is a pointer to a member of FirmFormPickers. It is read at click time through
    // m_pickers, so an empty function at that moment makes the button do nothing.
    const auto codeRow = [&](const QString &codeKey, const QString &nameKey, const QString &buttonName,
                             auto picker) {
        auto *row = new QHBoxLayout;
        QLineEdit *code = addEdit(codeKey, QStringLiteral("kód"));
        QLineEdit *text = addEdit(nameKey, QStringLiteral("název"));
        // The code box is limited to about twelve widths of the digit zero.
        code->setMaximumWidth(code->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
        QToolButton *pick = pickerButton(buttonName, QStringLiteral("Vybrat z číselníku"), page);
        row->addWidget(code);
        row->addWidget(text, 1);
        row->addWidget(pick);
        connect(pick, &QToolButton::clicked, this, [this, code, text, picker] {
            const auto &pickFunction = m_pickers.*picker;
            if (!pickFunction)
                return;
            if (const auto chosen = pickFunction(this, code->text(), text->text())) {
                code->setText(chosen->first);
                text->setText(chosen->second);
            }
        });
        return row;
    };
    auto *codes = new QFormLayout;
    codes->addRow(QStringLiteral("OKEČ :"),
                  codeRow(QStringLiteral("OKECNUM"), QStringLiteral("OKECNAME"), QStringLiteral("OkecButton"),
                          &FirmFormPickers::activity));
    codes->addRow(QStringLiteral("CZ-NACE :"),
                  codeRow(QStringLiteral("CZNACENUM"), QStringLiteral("CZNACENAME"), QStringLiteral("CzNaceButton"),
                          &FirmFormPickers::nace));
    codes->addRow(QStringLiteral("IČO :"), addEdit(QStringLiteral("ICO"), QStringLiteral("IČO")));
    codes->addRow(QStringLiteral("DIČ :"), addEdit(QStringLiteral("DIC"), QStringLiteral("DIČ")));
    // The insurer is kept in the file but not shown: its label and boxes stay hidden.
    auto *insurerLabel = new QLabel(QStringLiteral("Pojišťovna :"), page);
    // The row is still built so that its boxes exist among m_edits under their keys.
    QHBoxLayout *insurer = codeRow(QStringLiteral("PojistovnaNum"), QStringLiteral("Pojistovna"),
                                   QStringLiteral("PojistovnaButton"), &FirmFormPickers::insurer);
    codes->addRow(insurerLabel, insurer);
    insurerLabel->setVisible(false);
    // The row holds only widgets (code box, name box, button), so each item has a widget to hide.
    for (int i = 0; i < insurer->count(); ++i)
        insurer->itemAt(i)->widget()->setVisible(false);
    layout->addLayout(codes);
    return page;
}

QWidget *TForm2::buildContactsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *toolbar = new QToolBar(page);
    toolbar->setObjectName(QStringLiteral("KontaktyToolBar"));
    // Each action goes onto the page's toolbar with its hint as text and tooltip, and triggers the
    // given TForm2 slot.
    const auto tool = [&](const QString &name, const QString &hint, const QIcon &icon, void (TForm2::*slot)()) {
        QAction *action = toolbar->addAction(icon, hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, slot);
    };
    tool(QStringLiteral("AddKontakt"), QStringLiteral("Přidat kontakt"), style()->standardIcon(QStyle::SP_FileIcon),
         &TForm2::AddKontaktClick);
    tool(QStringLiteral("DeleteKontakt"), QStringLiteral("Odstranit kontakt"),
         style()->standardIcon(QStyle::SP_TrashIcon), &TForm2::DeleteKontaktClick);
    tool(QStringLiteral("EditKontakt"), QStringLiteral("Upravit kontakt"),
         style()->standardIcon(QStyle::SP_FileDialogDetailedView), &TForm2::EditKontaktClick);
    tool(QStringLiteral("PrintKontakt"), QStringLiteral("Tisk kontaktů"),
         style()->standardIcon(QStyle::SP_FileDialogContentsView), &TForm2::PrintKontaktClick);
    layout->addWidget(toolbar);
    m_contactView = new QTextBrowser(page);
    m_contactView->setObjectName(QStringLiteral("KontaktyView"));
    // Links in the contact list's HTML are not followed when clicked.
    m_contactView->setOpenLinks(false);
    m_contactView->setMinimumSize(420, 300);
    layout->addWidget(m_contactView, 1);
    return page;
}

QWidget *TForm2::buildSettingsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_school = new QCheckBox(QStringLiteral("Používat školní úraz"), page);
    m_school->setObjectName(QStringLiteral("SKUraz"));
    layout->addWidget(m_school);
    // What the school's reports and sendings of pupils' injuries name.
    auto *schoolGroup = new QGroupBox(QStringLiteral("Školní úrazy"), page);
    auto *schoolForm = new QFormLayout(schoolGroup);
    m_schoolInsured = new QCheckBox(QStringLiteral("Škola je pojištěna pro případ své odpovědnosti za škodu vzniklou "
                                                   "na životě a zdraví žáků"),
                                    schoolGroup);
    m_schoolInsured->setObjectName(QStringLiteral("SkolaPojistena"));
    schoolForm->addRow(m_schoolInsured);
    schoolForm->addRow(QStringLiteral("Pojišťovna:"), addEdit(QStringLiteral("SkolaPojistovna"),
                                                            QStringLiteral("Pojišťovna školy")));
    schoolForm->addRow(QStringLiteral("Zřizovatel:"), addEdit(QStringLiteral("SkolaZrizovatel"),
                                                            QStringLiteral("Zřizovatel školy")));
    layout->addWidget(schoolGroup);

    auto *group = new QGroupBox(QStringLiteral("Osobní číslo zaměstnance"), page);
    auto *grid = new QGridLayout(group);
    m_autoNumber = new QCheckBox(QStringLiteral("Automaticky generovat Os. číslo zaměstnance"), group);
    m_autoNumber->setObjectName(QStringLiteral("AutoOsC"));
    grid->addWidget(m_autoNumber, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Prefix"), group), 1, 0);
    grid->addWidget(addEdit(QStringLiteral("PrefixOsC"), QStringLiteral("Prefix")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Začít od"), group), 1, 1);
    m_start = new QSpinBox(group);
    m_start->setObjectName(QStringLiteral("StartNumOsC"));
    m_start->setRange(0, std::numeric_limits<int>::max());
    grid->addWidget(m_start, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Počet pozic"), group), 1, 2);
    auto *digitsRow = new QHBoxLayout;
    m_digits = lineEdit(QStringLiteral("CountNumOsC"), group);
    // The digit count changes only through the arrow buttons. They step setDigitCount by one, and
    // clamping holds it at 1 or 6 at the ends.
    m_digits->setReadOnly(true);
    m_up = new QToolButton(group);
    m_up->setObjectName(QStringLiteral("DigitsUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(group);
    m_down->setObjectName(QStringLiteral("DigitsDown"));
    m_down->setArrowType(Qt::DownArrow);
    digitsRow->addWidget(m_digits);
    digitsRow->addWidget(m_up);
    digitsRow->addWidget(m_down);
    grid->addLayout(digitsRow, 2, 2);
    connect(m_up, &QToolButton::clicked, this, [this] { setDigitCount(m_digitCount + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { setDigitCount(m_digitCount - 1); });
    grid->addWidget(new QLabel(QStringLiteral("Náhled"), group), 3, 0);
    m_preview = new QLabel(group);
    m_preview->setObjectName(QStringLiteral("Nahled"));
    m_preview->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_preview->setFrameShape(QFrame::Panel);
    m_preview->setFrameShadow(QFrame::Sunken);
    // Blanks of the prefix and the two after the number show as they are.
    m_preview->setTextFormat(Qt::PlainText);
    // A monospaced font keeps the digits of the preview in even columns.
    m_preview->setFont(QFont(QStringLiteral("Courier New")));
    grid->addWidget(m_preview, 4, 0, 1, 3);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// What the records of injuries from 2026 take from the company: the person
// who reports for it, the representatives acting at it, its liability insurer.
QWidget *TForm2::buildInjuryPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *reporter = new QGroupBox(QStringLiteral("Osoba oznamující pracovní úraz za zaměstnavatele"), page);
    auto *form = new QFormLayout(reporter);
    form->addRow(QStringLiteral("Jméno :"), addEdit(QStringLiteral("OznamujeJmeno"), QStringLiteral("Jméno")));
    form->addRow(QStringLiteral("Telefonní číslo :"),
                 addEdit(QStringLiteral("OznamujeTelefon"), QStringLiteral("Telefonní číslo")));
    form->addRow(QStringLiteral("E-mailová adresa :"),
                 addEdit(QStringLiteral("OznamujeEmail"), QStringLiteral("E-mailová adresa")));
    form->addRow(QStringLiteral("Pracovní zařazení nebo vztah k zaměstnavateli :"),
                 addEdit(QStringLiteral("OznamujeZarazeni"), QStringLiteral("Pracovní zařazení nebo vztah k zaměstnavateli")));
    layout->addWidget(reporter);

    auto *acting = new QGroupBox(QStringLiteral("U zaměstnavatele působí"), page);
    auto *actingLayout = new QVBoxLayout(acting);
    m_union = new QCheckBox(QStringLiteral("odborová organizace"), acting);
    m_union->setObjectName(QStringLiteral("Odbory"));
    m_safetyRep = new QCheckBox(QStringLiteral("zástupce zaměstnanců pro bezpečnost a ochranu zdraví při práci"), acting);
    m_safetyRep->setObjectName(QStringLiteral("ZastupceBOZP"));
    actingLayout->addWidget(m_union);
    actingLayout->addWidget(m_safetyRep);
    layout->addWidget(acting);

    auto *insurer = new QFormLayout;
    insurer->addRow(QStringLiteral("Pojišťovna zákonného pojištění odpovědnosti zaměstnavatele :"),
                    addEdit(QStringLiteral("PojistovnaOdpovednost"), QStringLiteral("Pojišťovna")));
    layout->addLayout(insurer);
    auto *note = new QLabel(QStringLiteral("Tyto údaje se předvyplňují do záznamů o úrazech, které se staly od 1. 1. 2026 "
                                           "(nařízení vlády č. 322/2025 Sb.), a určují, komu se ohlášení a záznam posílají."),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

void TForm2::setDigitCount(int digits)
{
    // The box shows as many zeros as there are digits: a count of 3 reads "000".
    m_digitCount = ClampPersonalNumberDigits(digits);
    m_digits->setText(QString(m_digitCount, QLatin1Char('0')));
    updatePreview();
}

void TForm2::updatePreview()
{
    // Returns until both the preview label and the start box exist.
    if (!m_preview || !m_start)
        return;
    // A prefix "Z", start 1 and 4 digits show "Z0001  ".
    m_preview->setText(PersonalNumberPreview(edit(QStringLiteral("PrefixOsC"))->text(), m_start->value(), m_digitCount));
}

TFirm TForm2::firm() const
{
    // The copy starts from the loaded record, so values the window does not show keep their stored
    // contents.
    TFirm firm = m_firm;
    for (const FirmTextField &field : FirmTextFields())
        field.field(firm) = edit(field.key)->text();
    firm.schoolInjuries = m_school->isChecked();
    firm.schoolInsured = m_schoolInsured->isChecked();
    firm.unionActs = m_union->isChecked();
    firm.safetyRepActs = m_safetyRep->isChecked();
    firm.autoPersonalNumbers = m_autoNumber->isChecked();
    firm.personalNumberStart = m_start->value();
    firm.personalNumberDigits = m_digitCount;
    return firm;
}

void TForm2::save()
{
    // The name is checked before anything is written.
    CheckFirmName(edit(QStringLiteral("Name"))->text());
    SaveFirmDetails(firm(), m_firmIniPath, m_company);
}

void TForm2::showEvent(QShowEvent *event)
{
    RecordDialog::showEvent(event);
    // The contacts are read the first time the window is shown, not when it is built; m_listed
    // keeps later shows from reading them again.
    if (!m_listed) {
        m_listed = true;
        ListContacts();
    }
}

void TForm2::CopyAddressClick()
{
    // "Ulice", "PSC", "MESTO" and "CP" are copied into "DUlice", "DPSC", "DMESTO" and "DCP";
    // edit() ignores case when it finds these boxes.
    for (const char *key : {"Ulice", "PSC", "MESTO", "CP"})
        edit(QLatin1Char('D') + QLatin1String(key))->setText(edit(QLatin1String(key))->text());
}

void TForm2::ListContacts()
{
    try {
        m_contactView->setHtml(ContactsListHtml(ReadContacts(m_company)));
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

std::optional<TKontakt> TForm2::chooseContact(const QString &caption)
{
    QList<TKontakt> contacts;
    try {
        // The contacts are read before the chooser is checked, so a read error is shown even when
        // no chooser is set.
        contacts = ReadContacts(m_company);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return std::nullopt;
    }
    QStringList lines;
    for (const TKontakt &contact : std::as_const(contacts))
        lines << ContactHeading(contact);
    if (!m_pickers.choose)
        return std::nullopt;
    const std::optional<int> chosen = m_pickers.choose(this, lines, caption);
    // The chosen index points back into `contacts`, because the headings were listed in the same
    // order. A missing or out-of-range answer chooses nothing.
    if (!chosen || *chosen < 0 || *chosen >= contacts.size())
        return std::nullopt;
    return contacts.at(*chosen);
}

void TForm2::AddKontaktClick()
{
    TEditKontaktForm editor(m_company, QStringLiteral("Přidat kontakt"), NewContact(),
                            [this](const TKontakt &contact) { InsertContact(m_company, contact); }, this);
    // The list is rebuilt only when the editor was accepted.
    if (editor.exec() == QDialog::Accepted)
        ListContacts();
}

void TForm2::EditKontaktClick()
{
    const std::optional<TKontakt> chosen = chooseContact(QStringLiteral("Upravit kontakt ... "));
    if (chosen) {
        TEditKontaktForm editor(m_company, QStringLiteral("Upravit kontakt"), *chosen,
                                [this](const TKontakt &contact) { UpdateContact(m_company, contact); }, this);
        editor.exec();
    }
    // The list is rebuilt whether or not a contact was chosen or edited.
    ListContacts();
}

void TForm2::DeleteKontaktClick()
{
    const std::optional<TKontakt> chosen = chooseContact(QStringLiteral("Odstranit kontakt ... "));
    // Nothing is deleted unless a contact was chosen and the user confirmed. The row is found by
    // the contact's ID column.
    if (chosen
        && Confirm(this, QStringLiteral("Opravdu chcete odstranit kontakt? \"%1\"").arg(ContactHeading(*chosen)))) {
        try {
            DeleteContact(m_company, chosen->integer(QStringLiteral("ID")));
        } catch (const TrelvoError &error) {
            ShowError(this, error);
        }
    }
    ListContacts();
}

void TForm2::PrintKontaktClick()
{
    // Printing is left to the caller's function; without one the action does nothing.
    if (m_pickers.printContacts)
        m_pickers.printContacts(this);
}
