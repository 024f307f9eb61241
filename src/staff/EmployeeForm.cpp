#include "EmployeeForm.h"

#include "ui_EmployeeForm.h"

#include "ClassificationForms.h"
#include "CodeListEditorForm.h"
#include "Base64.h"
#include "Error.h"
#include "Firm.h"
#include "MessageBoxes.h"
#include "PSCForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QImageReader>

PhotoServices DefaultPhotoServices()
{
    return {
        [](QWidget *parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Fotografie zaměstnance"), QString(),
                                                QStringLiteral("Obrázky (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff)"));
        },
        [](QImage &, QWidget *) {},
    };
}

// The text and memo fields with their columns; the card binds, loads and saves them
// from this one list.
QList<RecordDialog::TextField> TForm4::textFields() const
{
    const Ui::TForm4 &u = *m_ui;
    return {
        {u.TitulEdit, "TITULPRED", "Titul"},
        {u.PrijmeniEdit, "PRIJMENI", "Příjmení"},
        {u.JmenoEdit, "JMENO", "Jméno"},
        {u.RodneJmenoEdit, "RODNEJMENO", "Rodné příjmení"},
        {u.OsCisloEdit, "OSOBNICISLO", "Os. číslo"},
        {u.RodneCisloEdit, "RODNECISLO", "Rodné číslo"},
        {u.StavBox->lineEdit(), "STAV", "Stav"},
        {u.NarodnostEdit, "NARODNOST", "Národnost"},
        {u.StatniPrislusnostEdit, "STATNIPRISLUSNOST", "Státní příslušnost"},
        {u.MistoNarozeniEdit, "MISTONAROZENI", "Místo narození"},
        {u.CisloOPEdit, "CISLOOP", "Číslo OP"},
        {u.PojistovnaKodEdit, "POJISTOVNAKOD", "Kód zdravotní pojišťovny"},
        {u.PojistovnaTextEdit, "POJISTOVNATEXT", "Zdravotní pojišťovna"},
        {u.CisloPasuEdit, "CISLOPASU", "Číslo pasu"},
        {u.AdrBUliceEdit, "ADRBULICE", "Ulice trvalého bydliště"},
        {u.AdrBPscEdit, "ADRBPSC", "PSČ trvalého bydliště"},
        {u.AdrBObecEdit, "ADRBOBEC", "Obec trvalého bydliště"},
        {u.AdrPUliceEdit, "ADRPULICE", "Ulice pro doručování"},
        {u.AdrPPscEdit, "ADRPPSC", "PSČ pro doručování"},
        {u.AdrPObecEdit, "ADRPOBEC", "Obec pro doručování"},
        {u.TelefonEdit, "TELEFON", "Telefon"},
        {u.EmailEdit, "EMAIL", "E-Mail"},
        {u.ProfeseEdit, "PROFESE", "Profese"},
        {u.KzamKodEdit, "KODKZAM", "Kód CZ-ISCO"},
        {u.KzamTextEdit, "TEXTKZAM", "Zaměstnání podle CZ-ISCO"},
        {u.OdbornostEdit, "ODBORNOST", "Odbornost"},
        {u.VzdelaniEdit, "VZDELANI", "Vzdělání"},
        {u.ENazevEdit, "ENAZEV", "Externí organizace"},
        {u.EUliceEdit, "EADRULICE", "Ulice externí organizace"},
        {u.EPscEdit, "EADRPSC", "PSČ externí organizace"},
        {u.EObecEdit, "EADROBEC", "Obec externí organizace"},
        {u.EOkecKodEdit, "EKODCZNACE", "Kód OKEČ"},
        {u.EOkecTextEdit, "ETEXTCZNACE", "Předmět podnikání"},
        {u.EIcoEdit, "EICO", "IČO"},
        {u.EDicEdit, "EDIC", "DIČ"},
        {u.PoznamkaMemo, "POZNAMKA", "Poznámka"},
    };
}

TForm4::TForm4(Connection &connection, const TFirm &firm, std::optional<int> id, PhotoServices photo,
               QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::TForm4>()), m_connection(connection), m_id(id),
      m_photoServices(std::move(photo))
{
    m_ui->setupUi(this);
    setWindowTitle(id ? QStringLiteral("Upravit zaměstnance") : QStringLiteral("Přidat zaměstnance"));
    m_ui->PageControl->setCurrentIndex(0);
    m_ui->FotoImage->installEventFilter(this);
    m_ui->FotoImage->setAlignment(Qt::AlignCenter);
    bindFields(textFields(), connection, EmployeeTable().table);

    connect(m_ui->OkButton, &QPushButton::clicked, this, &TForm4::accept);
    connect(m_ui->StornoButton, &QPushButton::clicked, this, &TForm4::reject);
    connect(m_ui->PohlaviBox, &QComboBox::currentIndexChanged, this, &TForm4::applyBirthNumberRule);
    connect(m_ui->NarozenEdit, &NullableDateEdit::valueChanged, this, &TForm4::applyBirthNumberRule);
    connect(m_ui->ExterniCheck, &QCheckBox::toggled, m_ui->ExterniPanel, &QWidget::setVisible);
    connect(m_ui->CopyAddressButton, &QToolButton::clicked, this, [this] {
        m_ui->AdrPUliceEdit->setText(m_ui->AdrBUliceEdit->text());
        m_ui->AdrPPscEdit->setText(m_ui->AdrBPscEdit->text());
        m_ui->AdrPObecEdit->setText(m_ui->AdrBObecEdit->text());
    });
    connectPickers();

    clearInputs();
    m_departments = DepartmentChoices(connection);
    for (const DepartmentChoice &department : std::as_const(m_departments))
        m_ui->StrediskoBox->addItem(department.caption, department.id);
    m_ui->StrediskoBox->setCurrentIndex(-1);

    if (m_id) {
        const std::optional<RecordValues> stored = ReadEmployee(connection, *m_id);
        if (stored)
            load(*stored);
        // The personal number of a stored employee stays as it is.
        m_ui->OsCisloEdit->setReadOnly(true);
    } else if (firm.autoPersonalNumbers) {
        m_ui->OsCisloEdit->setText(
            NextPersonalNumber(connection, firm.personalNumberPrefix, firm.personalNumberDigits));
        m_ui->OsCisloEdit->setReadOnly(true);
    }
}

TForm4::~TForm4() = default;

void TForm4::clearInputs()
{
    showFields(textFields(), EmptyEmployee());
    {
        const QSignalBlocker block(m_ui->PohlaviBox);
        m_ui->PohlaviBox->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker block(m_ui->NarozenEdit);
        m_ui->NarozenEdit->clear();
    }
    m_ui->StavBox->clear();
    m_ui->StavBox->addItems(MaritalStatusChoices(false));
    m_ui->StavBox->setCurrentIndex(-1);
    m_ui->StavBox->setEditText(QString());
    m_ui->DetiSpin->setValue(0);
    m_ui->NastupEdit->clear();
    m_ui->PropustenEdit->clear();
    m_ui->PropustenEdit->dateEdit()->setDate(QDate::currentDate());
    m_ui->ExterniCheck->setChecked(false);
    m_ui->ExterniPanel->setVisible(false);
    setPhoto(QImage());
}

void TForm4::applyBirthNumberRule()
{
    const int sex = m_ui->PohlaviBox->currentIndex();  // 0 "Muž", 1 "Žena", -1 none
    const std::optional<QDate> born = m_ui->NarozenEdit->value();
    const QString status = m_ui->StavBox->currentText();
    m_ui->StavBox->clear();
    m_ui->StavBox->addItems(MaritalStatusChoices(sex == 0));
    m_ui->StavBox->setCurrentIndex(-1);
    m_ui->StavBox->setEditText(status);
    // Without a date of birth there is nothing to derive, and whatever the
    // user typed stays.
    if (born && sex >= 0)
        m_ui->RodneCisloEdit->setText(BirthNumberPrefix(*born, sex == 1));
}

void TForm4::load(const RecordValues &values)
{
    // The birth number and marital status come last, after what the date derives.
    QList<TextField> fields;
    for (const TextField &field : textFields())
        if (qstrcmp(field.column, "RODNECISLO") != 0 && qstrcmp(field.column, "STAV") != 0)
            fields << field;
    showFields(fields, values);
    {
        // The stored sex is set without deriving anything: the date below does that.
        const QSignalBlocker block(m_ui->PohlaviBox);
        m_ui->PohlaviBox->setCurrentIndex(values.flag(QStringLiteral("ZENA")) ? 1 : 0);
    }
    setPhoto(Base64ToBitmap(values.text(QStringLiteral("FOTOGRAFIE"))));
    {
        const QSignalBlocker block(m_ui->NarozenEdit);
        m_ui->NarozenEdit->setValue(values.optionalDate(QStringLiteral("NAROZEN")));
    }
    applyBirthNumberRule();
    // The stored birth number and marital status replace what was derived.
    m_ui->RodneCisloEdit->setText(values.text(QStringLiteral("RODNECISLO")));
    m_ui->StavBox->setEditText(values.text(QStringLiteral("STAV")));
    m_ui->DetiSpin->setValue(values.integer(QStringLiteral("NEZAOPATRENYCHDETI")));
    m_ui->NastupEdit->setValue(values.optionalDate(QStringLiteral("NASTUP")));
    if (values.flag(QStringLiteral("PROPUSTEN"))) {
        m_ui->PropustenEdit->setValue(values.date(QStringLiteral("DATUMPROPUSTENI")));
    } else {
        m_ui->PropustenEdit->clear();
        m_ui->PropustenEdit->dateEdit()->setDate(QDate::currentDate());
    }
    m_ui->ExterniCheck->setChecked(values.flag(QStringLiteral("EXTERNI")));
    m_ui->StrediskoBox->setCurrentIndex(
        DepartmentChoiceIndex(m_departments, values.integer(QStringLiteral("STREDISKO"))));
}

RecordValues TForm4::values() const
{
    RecordValues values = EmptyEmployee();
    takeFields(textFields(), values);
    values.setFlag(QStringLiteral("ZENA"), m_ui->PohlaviBox->currentIndex() == 1);
    values.setText(QStringLiteral("FOTOGRAFIE"), BitmapToBase64(m_photo));
    values.setOptionalDate(QStringLiteral("NAROZEN"), m_ui->NarozenEdit->value());
    values.setInteger(QStringLiteral("NEZAOPATRENYCHDETI"), m_ui->DetiSpin->value());
    values.setInteger(QStringLiteral("STREDISKO"),
                      DepartmentChoiceId(m_departments, m_ui->StrediskoBox->currentIndex()));
    values.setOptionalDate(QStringLiteral("NASTUP"), m_ui->NastupEdit->value());
    // The picker's date is written also while unticked; it means nothing then.
    values.setFlag(QStringLiteral("PROPUSTEN"), m_ui->PropustenEdit->isSet());
    values.setDate(QStringLiteral("DATUMPROPUSTENI"), m_ui->PropustenEdit->dateEdit()->date());
    values.setFlag(QStringLiteral("EXTERNI"), m_ui->ExterniCheck->isChecked());
    return values;
}

void TForm4::save()
{
    SaveEmployee(m_connection, values(), m_id);
}

void TForm4::connectPickers()
{
    const auto pair = [this](QToolButton *button, QLineEdit *code, QLineEdit *name, auto pick) {
        connect(button, &QToolButton::clicked, this, [this, code, name, pick] {
            if (const std::optional<CodeAndName> picked = pick(this, code->text(), name->text())) {
                code->setText(picked->code);
                name->setText(picked->name);
            }
        });
    };
    pair(m_ui->PojistovnaButton, m_ui->PojistovnaKodEdit, m_ui->PojistovnaTextEdit, &TZPForm::Open);
    pair(m_ui->KzamButton, m_ui->KzamKodEdit, m_ui->KzamTextEdit, &TCzIscoForm::Open);
    pair(m_ui->EOkecButton, m_ui->EOkecKodEdit, m_ui->EOkecTextEdit, &TOkecForm::Open);
    const auto town = [this](QToolButton *button, QLineEdit *psc, QLineEdit *obec) {
        connect(button, &QToolButton::clicked, this, [this, psc, obec] {
            if (const std::optional<PostcodeAndTown> picked = TPSCForm::Open(this, psc->text(), obec->text())) {
                psc->setText(picked->psc);
                obec->setText(picked->obec);
            }
        });
    };
    town(m_ui->AdrBObecButton, m_ui->AdrBPscEdit, m_ui->AdrBObecEdit);
    town(m_ui->AdrPObecButton, m_ui->AdrPPscEdit, m_ui->AdrPObecEdit);
    town(m_ui->EObecButton, m_ui->EPscEdit, m_ui->EObecEdit);
}

// ------------------------------------------------------------ photo

void TForm4::setPhoto(const QImage &picture)
{
    m_photo = picture;
    m_ui->FotoImage->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

bool TForm4::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->FotoImage && event->type() == QEvent::MouseButtonDblClick) {
        photoDoubleClicked();
        return true;
    }
    return RecordDialog::eventFilter(watched, event);
}

void TForm4::photoDoubleClicked()
{
    if (!m_photo.isNull()) {
        if (Confirm(this, QStringLiteral("Chcete fotografii zrušit?")))
            setPhoto(QImage());
        return;
    }
    const QString path = m_photoServices.chooseFile ? m_photoServices.chooseFile(this) : QString();
    if (!path.isEmpty())
        loadPhoto(path);
}

bool TForm4::loadPhoto(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        ShowError(this, QStringLiteral("Soubor „%1“ nelze načíst jako obrázek (%2). Fotografie zůstává, jak byla.")
                            .arg(path, reader.errorString()));
        return false;
    }
    const QSize size(PhotoWidth, PhotoHeight);
    const bool larger = picture.width() > PhotoWidth || picture.height() > PhotoHeight;
    if (!larger || !AskWarning(this, QStringLiteral("Obrázek není rozměru 90x100 má se provést automatická úprava?"))) {
        if (m_photoServices.crop)
            m_photoServices.crop(picture, this);
    }
    setPhoto(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32));
    return true;
}

// ------------------------------------------------------------ opening

bool TForm4::AddEmployee(QWidget *parent, Connection &connection, const TFirm &firm, const PhotoServices &photo)
{
    std::unique_ptr<TForm4> form;
    try {
        form = std::make_unique<TForm4>(connection, firm, std::nullopt, photo, parent);
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
        return false;
    }
    return form->exec() == QDialog::Accepted;
}

bool TForm4::EditEmployee(QWidget *parent, Connection &connection, const TFirm &firm, int id,
                          const PhotoServices &photo)
{
    std::unique_ptr<TForm4> form;
    try {
        form = std::make_unique<TForm4>(connection, firm, id, photo, parent);
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
        return false;
    }
    return form->exec() == QDialog::Accepted;
}
