#include "EmployeeForm.h"

#include "ui_EmployeeForm.h"

#include "CodeListPickers.h"
#include "Base64.h"
#include "Error.h"
#include "Firm.h"
#include "MessageBoxes.h"

#include <QCheckBox>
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

TForm4::TForm4(Connection &connection, const TFirm &firm, std::optional<int> id, PhotoServices photo,
               QWidget *parent)
    : RecordDialog(parent), m_ui(std::make_unique<Ui::TForm4>()), m_connection(connection), m_id(id),
      m_photoServices(std::move(photo))
{
    Ui::TForm4 &u = *m_ui;
    u.setupUi(this);
    setWindowTitle(id ? QStringLiteral("Upravit zaměstnance") : QStringLiteral("Přidat zaměstnance"));
    u.PageControl->setCurrentIndex(0);
    u.FotoImage->installEventFilter(this);
    u.FotoImage->setAlignment(Qt::AlignCenter);
    m_departments = DepartmentChoices(connection);
    for (const DepartmentChoice &department : std::as_const(m_departments))
        u.StrediskoBox->addItem(department.caption, department.id);

    // A new card chooses no sex; a stored one shows the stored one.
    const auto showSex = [&u](const RecordValues &values, RecordState state) {
        u.PohlaviBox->setCurrentIndex(state == RecordState::New ? -1 : values.flag(QStringLiteral("ZENA")) ? 1 : 0);
    };
    const auto takeSex = [&u](RecordValues &values) {
        values.setFlag(QStringLiteral("ZENA"), u.PohlaviBox->currentIndex() == 1);
    };
    const auto showDepartment = [this](const RecordValues &values, RecordState) {
        m_ui->StrediskoBox->setCurrentIndex(
            DepartmentChoiceIndex(m_departments, values.integer(QStringLiteral("STREDISKO"))));
    };
    const auto takeDepartment = [this](RecordValues &values) {
        values.setInteger(QStringLiteral("STREDISKO"),
                          DepartmentChoiceId(m_departments, m_ui->StrediskoBox->currentIndex()));
    };
    // The photo is written back as stored until the user changes it.
    const auto showPhoto = [this](const RecordValues &values, RecordState) {
        setPhoto(Base64ToBitmap(values.text(QStringLiteral("FOTOGRAFIE"))));
        m_photoChanged = false;
    };
    const auto takePhoto = [this](RecordValues &values) {
        if (m_photoChanged)
            values.setText(QStringLiteral("FOTOGRAFIE"), BitmapToBase64(m_photo));
    };
    setFields(connection, EmployeeTable(), {
        Fields::text(u.TitulEdit, "TITULPRED", EmployeeLabel("TITULPRED")),
        Fields::text(u.PrijmeniEdit, "PRIJMENI", EmployeeLabel("PRIJMENI")),
        Fields::text(u.JmenoEdit, "JMENO", EmployeeLabel("JMENO")),
        Fields::text(u.RodneJmenoEdit, "RODNEJMENO", EmployeeLabel("RODNEJMENO")),
        Fields::custom(u.PohlaviBox, "ZENA", showSex, takeSex),
        Fields::text(u.OsCisloEdit, "OSOBNICISLO", EmployeeLabel("OSOBNICISLO")),
        Fields::custom(u.FotoImage, "FOTOGRAFIE", showPhoto, takePhoto),
        Fields::optionalDate(u.NarozenEdit, "NAROZEN", EmployeeLabel("NAROZEN")),
        Fields::text(u.RodneCisloEdit, "RODNECISLO", EmployeeLabel("RODNECISLO")),
        Fields::text(u.StavBox->lineEdit(), "STAV", EmployeeLabel("STAV")),
        Fields::text(u.NarodnostEdit, "NARODNOST", EmployeeLabel("NARODNOST")),
        Fields::text(u.StatniPrislusnostEdit, "STATNIPRISLUSNOST", EmployeeLabel("STATNIPRISLUSNOST")),
        Fields::text(u.MistoNarozeniEdit, "MISTONAROZENI", EmployeeLabel("MISTONAROZENI")),
        Fields::text(u.CisloOPEdit, "CISLOOP", EmployeeLabel("CISLOOP")),
        Fields::text(u.PojistovnaKodEdit, "POJISTOVNAKOD", EmployeeLabel("POJISTOVNAKOD")),
        Fields::text(u.PojistovnaTextEdit, "POJISTOVNATEXT", EmployeeLabel("POJISTOVNATEXT")),
        Fields::picker(u.PojistovnaButton, {u.PojistovnaKodEdit, u.PojistovnaTextEdit}, InsurerPicker()),
        Fields::text(u.CisloPasuEdit, "CISLOPASU", EmployeeLabel("CISLOPASU")),
        Fields::number(u.DetiSpin, "NEZAOPATRENYCHDETI"),
        Fields::text(u.AdrBUliceEdit, "ADRBULICE", EmployeeLabel("ADRBULICE")),
        Fields::text(u.AdrBPscEdit, "ADRBPSC", EmployeeLabel("ADRBPSC")),
        Fields::text(u.AdrBObecEdit, "ADRBOBEC", EmployeeLabel("ADRBOBEC")),
        Fields::picker(u.AdrBObecButton, {u.AdrBPscEdit, u.AdrBObecEdit}, PostcodePicker()),
        Fields::text(u.AdrPUliceEdit, "ADRPULICE", EmployeeLabel("ADRPULICE")),
        Fields::text(u.AdrPPscEdit, "ADRPPSC", EmployeeLabel("ADRPPSC")),
        Fields::text(u.AdrPObecEdit, "ADRPOBEC", EmployeeLabel("ADRPOBEC")),
        Fields::picker(u.AdrPObecButton, {u.AdrPPscEdit, u.AdrPObecEdit}, PostcodePicker()),
        Fields::text(u.TelefonEdit, "TELEFON", EmployeeLabel("TELEFON")),
        Fields::text(u.EmailEdit, "EMAIL", EmployeeLabel("EMAIL")),
        Fields::memo(u.PoznamkaMemo, "POZNAMKA", EmployeeLabel("POZNAMKA")),
        Fields::custom(u.StrediskoBox, "STREDISKO", showDepartment, takeDepartment),
        Fields::text(u.ProfeseEdit, "PROFESE", EmployeeLabel("PROFESE")),
        Fields::text(u.KzamKodEdit, "KODKZAM", EmployeeLabel("KODKZAM")),
        Fields::text(u.KzamTextEdit, "TEXTKZAM", EmployeeLabel("TEXTKZAM")),
        Fields::picker(u.KzamButton, {u.KzamKodEdit, u.KzamTextEdit}, CzIscoPicker()),
        Fields::optionalDate(u.NastupEdit, "NASTUP", EmployeeLabel("NASTUP")),
        // The termination date is written also while unticked; it means nothing then.
        Fields::flaggedDate(u.PropustenEdit, "PROPUSTEN", "DATUMPROPUSTENI", EmployeeLabel("PROPUSTEN")),
        Fields::text(u.OdbornostEdit, "ODBORNOST", EmployeeLabel("ODBORNOST")),
        Fields::text(u.VzdelaniEdit, "VZDELANI", EmployeeLabel("VZDELANI")),
        Fields::flag(u.ExterniCheck, "EXTERNI"),
        Fields::text(u.ENazevEdit, "ENAZEV", EmployeeLabel("ENAZEV")),
        Fields::text(u.EUliceEdit, "EADRULICE", EmployeeLabel("EADRULICE")),
        Fields::text(u.EPscEdit, "EADRPSC", EmployeeLabel("EADRPSC")),
        Fields::text(u.EObecEdit, "EADROBEC", EmployeeLabel("EADROBEC")),
        Fields::picker(u.EObecButton, {u.EPscEdit, u.EObecEdit}, PostcodePicker()),
        Fields::text(u.EOkecKodEdit, "EKODCZNACE", EmployeeLabel("EKODCZNACE")),
        Fields::text(u.EOkecTextEdit, "ETEXTCZNACE", EmployeeLabel("ETEXTCZNACE")),
        Fields::picker(u.EOkecButton, {u.EOkecKodEdit, u.EOkecTextEdit}, OkecPicker()),
        Fields::text(u.EIcoEdit, "EICO", EmployeeLabel("EICO")),
        Fields::text(u.EDicEdit, "EDIC", EmployeeLabel("EDIC")),
    });

    connect(u.OkButton, &QPushButton::clicked, this, &TForm4::accept);
    connect(u.StornoButton, &QPushButton::clicked, this, &TForm4::reject);
    connect(u.PohlaviBox, &QComboBox::currentIndexChanged, this, &TForm4::applyBirthNumberRule);
    connect(u.NarozenEdit, &NullableDateEdit::valueChanged, this, &TForm4::applyBirthNumberRule);
    connect(u.ExterniCheck, &QCheckBox::toggled, u.ExterniPanel, &QWidget::setVisible);
    connect(u.CopyAddressButton, &QToolButton::clicked, this, [this] {
        m_ui->AdrPUliceEdit->setText(m_ui->AdrBUliceEdit->text());
        m_ui->AdrPPscEdit->setText(m_ui->AdrBPscEdit->text());
        m_ui->AdrPObecEdit->setText(m_ui->AdrBObecEdit->text());
    });

    if (m_id) {
        const std::optional<RecordValues> stored = ReadEmployee(connection, *m_id);
        if (!stored)
            throw TrelvoError(QStringLiteral("Zaměstnanec již v databázi není; byl zřejmě mezitím smazán."));
        load(*stored, RecordState::Stored);
        // The personal number of a stored employee stays as it is.
        u.OsCisloEdit->setReadOnly(true);
    } else {
        load(EmptyEmployee(), RecordState::New);
        if (firm.autoPersonalNumbers) {
            u.OsCisloEdit->setText(
                NextPersonalNumber(connection, firm.personalNumberPrefix, firm.personalNumberDigits));
            u.OsCisloEdit->setReadOnly(true);
        }
    }
}

TForm4::~TForm4() = default;

void TForm4::load(const RecordValues &values, RecordState state)
{
    showRecord(values, state);
    // The stored birth number and marital status stay as they are; only the
    // marital choices follow the sex.
    fillMaritalChoices();
    m_ui->ExterniPanel->setVisible(m_ui->ExterniCheck->isChecked());
}

void TForm4::fillMaritalChoices()
{
    const QString status = m_ui->StavBox->currentText();
    m_ui->StavBox->clear();
    m_ui->StavBox->addItems(MaritalStatusChoices(m_ui->PohlaviBox->currentIndex() == 0));
    m_ui->StavBox->setCurrentIndex(-1);
    m_ui->StavBox->setEditText(status);
}

void TForm4::applyBirthNumberRule()
{
    if (showing())
        return;
    fillMaritalChoices();
    const int sex = m_ui->PohlaviBox->currentIndex();  // 0 "Muž", 1 "Žena", -1 none
    const std::optional<QDate> born = m_ui->NarozenEdit->value();
    // Without a date of birth there is nothing to derive, and whatever the
    // user typed stays.
    if (born && sex >= 0)
        m_ui->RodneCisloEdit->setText(BirthNumberPrefix(*born, sex == 1));
}

RecordValues TForm4::values() const
{
    return takeRecord();
}

void TForm4::save()
{
    SaveEmployee(m_connection, values(), m_id);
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
        if (Confirm(this, QStringLiteral("Chcete fotografii zrušit?"))) {
            setPhoto(QImage());
            m_photoChanged = true;
        }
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
    if (!larger || !AskWarning(this, QStringLiteral("Obrázek není rozměru 90x100, má se provést automatická úprava?"))) {
        if (m_photoServices.crop)
            m_photoServices.crop(picture, this);
    }
    setPhoto(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32));
    m_photoChanged = true;
    return true;
}

// ------------------------------------------------------------ opening

bool TForm4::AddEmployee(QWidget *parent, Connection &connection, const TFirm &firm, const PhotoServices &photo)
{
    std::unique_ptr<TForm4> form;
    try {
        form = std::make_unique<TForm4>(connection, firm, std::nullopt, photo, parent);
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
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
        ShowError(parent, error);
        return false;
    }
    return form->exec() == QDialog::Accepted;
}
