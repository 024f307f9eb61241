#include "FirmBackupForm.h"
#include "ui_RestoreBackupForm.h"

#include "Error.h"
#include "Firm.h"
#include "MessageBoxes.h"
#include "OpenFirm.h"
#include "UrazData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QProgressDialog>

namespace {

const QString BackupFilter = QStringLiteral("Zálohy (*.trz);;Všechny soubory (*)");

// A modal progress window for the duration of one piece of work.
class Progress
{
public:
    Progress(QWidget *parent, const QString &caption) : m_dialog(caption, QString(), 0, 100, parent)
    {
        m_dialog.setWindowTitle(caption);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setCancelButton(nullptr);
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoClose(false);
        m_dialog.setMinimumWidth(380);
        m_dialog.setValue(0);
    }
    BackupProgress callback()
    {
        return [this](int percent, const QString &text) {
            if (m_dialog.labelText() != text)
                m_dialog.setLabelText(text);
            m_dialog.setValue(qBound(0, percent, 100));
            // The work runs on this thread: let the windows repaint meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    QProgressDialog m_dialog;
};

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).formattedDataSize(bytes);
}

QString openCompanyName(FirmOpener &opener)
{
    if (opener.openDatabasePath().isEmpty())
        return QString();
    TFirm firm;
    LoadFirm(firm, opener.registry().firmIniPath(opener.currentFolder()));
    return firm.name.isEmpty() ? QStringLiteral("bez názvu") : firm.name;
}

std::optional<BackupInfo> chooseBackup(QWidget *parent, const QString &caption, BackupKind kind)
{
    const QString path = QFileDialog::getOpenFileName(parent, caption, DefaultBackupFolder(), BackupFilter);
    if (path.isEmpty())
        return std::nullopt;
    BackupInfo info = ReadBackupInfo(path);
    if (info.kind != kind)
        throw TrelvoError(kind == BackupKind::Company
                              ? QStringLiteral("Soubor \"%1\" je záloha číselníků, ne záloha firmy.").arg(QDir::toNativeSeparators(path))
                              : QStringLiteral("Soubor \"%1\" je záloha firmy, ne záloha číselníků.").arg(QDir::toNativeSeparators(path)));
    return info;
}

// After a restore over the open company or the code lists: both databases
// open again whether the restore went through or not, then the user hears
// how it ended.
void ReopenAndReport(QWidget *parent, TUrazData &data, FirmOpener &opener, std::optional<TrelvoError> failure,
                     const QString &success)
{
    if (!data.ZCommonConnection.connected() || !data.ZUserDataConnection.connected()) {
        try {
            opener.OpenFirm();
        } catch (const TrelvoError &error) {
            if (!failure)
                failure = error;
        }
    }
    if (failure)
        ShowError(parent, failure->message());
    else
        Inform(parent, success);
}

} // namespace

TRestoreBackupForm::TRestoreBackupForm(const BackupInfo &info, const QString &openCompanyName, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TRestoreBackupForm>())
{
    m_ui->setupUi(this);
    m_ui->ContentLabel->setText(DescribeBackup(info));
    if (openCompanyName.isEmpty()) {
        m_ui->OverOpenButton->setText(QStringLiteral("Nahradit otevřenou firmu (žádná není otevřena)"));
        m_ui->OverOpenButton->setEnabled(false);
    } else {
        m_ui->OverOpenButton->setText(
            QStringLiteral("Nahradit data otevřené firmy \"%1\" daty ze zálohy").arg(openCompanyName));
    }
    connect(m_ui->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TRestoreBackupForm::~TRestoreBackupForm() = default;

bool TRestoreBackupForm::overOpenCompany() const
{
    return m_ui->OverOpenButton->isChecked();
}

void BackupFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener)
{
    try {
        const QString name = openCompanyName(opener);
        if (name.isEmpty()) {
            Inform(parent, QStringLiteral("Není otevřena žádná firma, kterou by bylo možné zálohovat."));
            return;
        }
        const QString suggested = DefaultBackupFolder() + DefaultBackupFileName(name, QDate::currentDate());
        const QString target = QFileDialog::getSaveFileName(parent, QStringLiteral("Zálohovat firmu"), suggested, BackupFilter);
        if (target.isEmpty())
            return;
        BackupInfo info;
        {
            Progress progress(parent, QStringLiteral("Zálohování firmy"));
            info = BackupCompany(data, opener.registry(), opener.currentFolder(), target, progress.callback());
        }
        Inform(parent, QStringLiteral("Firma \"%1\" je zálohována do souboru\r%2\r\rVelikost zálohy: %3\rZaměstnanců: "
                                      "%4\rZáznamů v knize úrazů: %5")
                           .arg(name, QDir::toNativeSeparators(target), sizeText(info.fileSize))
                           .arg(info.employees)
                           .arg(info.injuries));
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
    }
}

void RestoreFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener)
{
    std::optional<BackupInfo> info;
    bool over = false;
    const QString openName = openCompanyName(opener);
    try {
        info = chooseBackup(parent, QStringLiteral("Obnovit firmu ze zálohy"), BackupKind::Company);
        if (!info)
            return;
        TRestoreBackupForm form(*info, openName, parent);
        if (form.exec() != QDialog::Accepted)
            return;
        over = form.overOpenCompany();
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
        return;
    }

    if (!over) {
        QString folder;
        try {
            Progress progress(parent, QStringLiteral("Obnovení firmy"));
            folder = RestoreCompanyAsNew(data, opener.registry(), info->path, progress.callback());
        } catch (const TrelvoError &error) {
            ShowError(parent, error.message());
            return;
        }
        if (Confirm(parent, QStringLiteral("Firma \"%1\" je obnovena jako nová firma ve složce %2. Chcete ji nyní "
                                           "otevřít?")
                                .arg(info->companyName, opener.registry().folderPathForDisplay(folder)))) {
            try {
                opener.ChangeFirm(folder);
            } catch (const TrelvoError &error) {
                ShowError(parent, error.message());
            }
        }
        return;
    }

    if (!AskWarning(parent, QStringLiteral("Opravdu nahradit všechna data firmy \"%1\" daty ze zálohy z %2? Současný "
                                           "stav firmy se nejprve uloží do zálohy v její složce.")
                                .arg(openName, info->made.toString(QStringLiteral("d.M.yyyy H:mm")))))
        return;
    QString before;
    std::optional<TrelvoError> failure;
    try {
        Progress progress(parent, QStringLiteral("Obnovení firmy"));
        before = RestoreCompanyOver(data, opener.registry(), opener.currentFolder(), info->path,
                                    [&opener] { opener.CloseFirm(); }, progress.callback());
    } catch (const TrelvoError &error) {
        failure = error;
    }
    ReopenAndReport(parent, data, opener, failure,
                    QStringLiteral("Firma je obnovena ze zálohy. Stav před obnovou je uložen v souboru\r%1")
                        .arg(QDir::toNativeSeparators(before)));
}

void BackupCodeListsDialog(QWidget *parent, TUrazData &data)
{
    try {
        const QString suggested = DefaultBackupFolder() + DefaultBackupFileName(QStringLiteral("Číselníky"), QDate::currentDate());
        const QString target = QFileDialog::getSaveFileName(parent, QStringLiteral("Zálohovat číselníky"), suggested, BackupFilter);
        if (target.isEmpty())
            return;
        BackupInfo info;
        {
            Progress progress(parent, QStringLiteral("Zálohování číselníků"));
            info = BackupCodeLists(data, target, progress.callback());
        }
        Inform(parent, QStringLiteral("Číselníky jsou zálohovány do souboru\r%1\r\rVelikost zálohy: %2\rPoložek: %3")
                           .arg(QDir::toNativeSeparators(target), sizeText(info.fileSize))
                           .arg(info.rows));
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
    }
}

void RestoreCodeListsDialog(QWidget *parent, TUrazData &data, FirmOpener &opener)
{
    std::optional<BackupInfo> info;
    try {
        info = chooseBackup(parent, QStringLiteral("Obnovit číselníky ze zálohy"), BackupKind::CodeLists);
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
        return;
    }
    if (!info)
        return;
    if (!AskWarning(parent, DescribeBackup(*info)
                                + QStringLiteral("\r\rOpravdu nahradit všechny číselníky obsahem této zálohy? Současné "
                                                 "číselníky se nejprve uloží do zálohy v datové složce.")))
        return;
    QString before;
    std::optional<TrelvoError> failure;
    try {
        Progress progress(parent, QStringLiteral("Obnovení číselníků"));
        before = RestoreCodeListsOver(data, info->path, [&opener] { opener.CloseFirm(); }, progress.callback());
    } catch (const TrelvoError &error) {
        failure = error;
    }
    ReopenAndReport(parent, data, opener, failure,
                    QStringLiteral("Číselníky jsou obnoveny ze zálohy. Jejich stav před obnovou je uložen v "
                                   "souboru\r%1")
                        .arg(QDir::toNativeSeparators(before)));
}
