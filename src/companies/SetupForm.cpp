#include "SetupForm.h"

#include "ui_SetupForm.h"

#include "Error.h"
#include "FieldRefusal.h"
#include "Firm.h"
#include "MessageBoxes.h"
#include "OneLineEdit.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

TSetUpForm::TSetUpForm(const FirmRegistry &registry, const QString &openDatabasePath, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TSetUpForm>()), m_setup(registry, this, openDatabasePath)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FirmList = m_ui->FirmList;
    NameEdit = m_ui->NameEdit;
    PathEdit = m_ui->PathEdit;
    AddButton = m_ui->AddButton;
    RemoveButton = m_ui->RemoveButton;
    EditButton = m_ui->EditButton;
    FindButton = m_ui->FindButton;
    CloseButton = m_ui->CloseButton;

    KeepOneLine(NameEdit);
    WatchStoredText(NameEdit, FirmNameSize);
    connect(FirmList, &QComboBox::activated, this, &TSetUpForm::FirmListChange);
    connect(AddButton, &QPushButton::clicked, this, &TSetUpForm::AddButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TSetUpForm::RemoveButtonClick);
    connect(EditButton, &QPushButton::clicked, this, &TSetUpForm::EditButtonClick);
    connect(FindButton, &QPushButton::clicked, this, &TSetUpForm::FindButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    fillList();
    resize(420, sizeHint().height());
    setFixedSize(size());
}

TSetUpForm::~TSetUpForm() = default;

void TSetUpForm::fillList(int select)
{
    FirmList->clear();
    FirmList->addItems(m_setup.names());
    FirmList->setCurrentIndex(select);
    FirmListChange(FirmList->currentIndex());
}

void TSetUpForm::FirmListChange(int position)
{
    const auto entry = position >= 0 ? m_setup.entry(position) : std::nullopt;
    RemoveButton->setEnabled(entry.has_value());
    EditButton->setEnabled(entry.has_value());
    FindButton->setEnabled(entry.has_value());
    // Without a selection the fields are empty: a name or path left from a
    // company added or removed before would be taken for the current one.
    NameEdit->setText(entry ? entry->name : QString());
    PathEdit->setText(entry ? m_setup.pathForDisplay(*entry) : QString());
}

void TSetUpForm::AddButtonClick()
{
    try {
        const QString folder = m_setup.addFirm(NameEdit->text());
        if (folder.isEmpty())
            return;
        // The new company is the last of the list.
        fillList(FirmList->count());
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void TSetUpForm::EditButtonClick()
{
    const int position = FirmList->currentIndex();
    try {
        if (!m_setup.renameFirm(position, NameEdit->text()))
            return;
        const bool open = m_setup.isOpen(position);
        fillList(position);
        if (open)
            emit openFirmRenamed(NameEdit->text());
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void TSetUpForm::RemoveButtonClick()
{
    const int position = FirmList->currentIndex();
    try {
        if (!m_setup.removeFirm(position, NameEdit->text()))
            return;
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
    fillList();
}

void TSetUpForm::FindButtonClick()
{
    const QString path = PathEdit->text();
    if (path.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path))))
        Inform(this, QStringLiteral("Správce souborů se nepodařilo spustit.\rSložka firmy je:\r%1").arg(path));
}
