/*
 * Drives the backup and restore commands from the user's side: file dialogs, password prompts, a
 * modal progress window and the closing message, with the file work handed to the backup
 * functions. Each command reads a backup through openBackup, which asks for a password and repeats
 * after a wrong one. A restore over a company lets the restore close it through a callback.
 * ReopenAndReport then reopens the company and reports the outcome. Errors arrive as TrelvoError
 * and are shown where they are caught, so no command lets one escape.
 */
#include "FirmBackupForm.h"
#include "ui_FirmBackupPasswordForm.h"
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

#include <algorithm>

namespace {

// File dialog filter shared by every command, with backup files listed first and all files as the
// second choice.
const QString BackupFilter = QStringLiteral("Zálohy (*.trz);;Všechny soubory (*)");

// A modal progress window for the duration of one piece of work.
class Progress
{
public:
    // The bar runs 0 to 100 and has no cancel button, so the work cannot be stopped halfway. With
    // a minimum duration of 0 the window appears at once, and with autoClose off it stays at 100
    // until the Progress object is destroyed.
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
        // The lambda captures this, so it may be called only while this Progress lives; every
        // caller builds both inside one block.
        return [this](int percent, const QString &text) {
            // The label is set only when its text changes, so repeated calls with the same text
            // only move the bar.
            if (m_dialog.labelText() != text)
                m_dialog.setLabelText(text);
            // The percentage is clamped, so 130 shows as 100 and -5 as 0.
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
    // Formats a byte count with Czech number and unit conventions for the report shown after a
    // backup.
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).formattedDataSize(bytes);
}

// Loads the company's ini file from its folder through the registry, and falls back to a fixed
// placeholder when the stored name is empty.
QString firmName(FirmOpener &opener, const QString &folder)
{
    TFirm firm;
    LoadFirm(firm, opener.registry().firmIniPath(folder));
    return firm.name.isEmpty() ? QStringLiteral("bez názvu") : firm.name;
}

// Compares folders without regard to case, so "Firma1" matches a registry entry "FIRMA1".
bool registered(const FirmRegistry &registry, const QString &folder)
{
    const QList<FirmEntry> firms = registry.Firms();
    return std::any_of(firms.begin(), firms.end(), [&](const FirmEntry &firm) {
        return firm.folder.compare(folder, Qt::CaseInsensitive) == 0;
    });
}

// The password of a new backup; nothing when the user cancelled.
std::optional<QString> askNewPassword(QWidget *parent)
{
    // NewBackup mode shows the repeat field, and the note warns that a lost password cannot be
    // recovered.
    TBackupPasswordForm form(
        TBackupPasswordForm::Mode::NewBackup,
        QStringLiteral("Záloha obsahuje rodná čísla a údaje o zdraví zaměstnanců. Zvolte heslo, kterým bude "
                       "zašifrována. Heslo si dobře uschovejte: zapomenuté heslo nelze nijak zjistit ani obnovit a "
                       "zálohu bez něj nikdo neotevře. Necháte-li heslo prázdné, záloha nebude zašifrována."),
        parent);
    // Cancel gives nullopt, while an accepted empty password gives an empty string. accept()
    // allows that only after the user confirms an unencrypted backup.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.password();
}

// Reads the backup the user chose, asking for its password when it is
// encrypted and again after a wrong one. Nothing when the user cancelled.
std::optional<std::pair<BackupInfo, QString>> openBackup(QWidget *parent, const QString &path, BackupKind kind)
{
    // Stays empty for an unencrypted backup and is returned with the info so the restore can
    // decrypt later.
    QString password;
    std::optional<BackupInfo> info;
    // Unencrypted backups are read straight away; only encrypted ones lead into the password loop.
    if (!BackupNeedsPassword(path))
        info = ReadBackupInfo(path);
    // Repeats until the header reads or the user cancels. A wrong password is shown and asked for
    // again, and any other exception propagates to the caller.
    while (!info) {
        TBackupPasswordForm form(TBackupPasswordForm::Mode::OpenBackup,
                                 QStringLiteral("Záloha \"%1\" je zašifrovaná. Zadejte heslo, které jste zvolili při "
                                                "zálohování.")
                                     .arg(QDir::toNativeSeparators(path)),
                                 parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        password = form.password();
        try {
            info = ReadBackupInfo(path, password);
        } catch (const WrongBackupPassword &error) {
            ShowError(parent, error);
        }
    }
    // A backup of the other kind throws only after it has been opened, so the user may already
    // have typed its password.
    if (info->kind != kind)
        throw TrelvoError(kind == BackupKind::Company
                              ? QStringLiteral("Soubor \"%1\" je záloha číselníků, ne záloha firmy.").arg(QDir::toNativeSeparators(path))
                              : QStringLiteral("Soubor \"%1\" je záloha firmy, ne záloha číselníků.").arg(QDir::toNativeSeparators(path)));
    return std::make_pair(*info, password);
}

// An empty path means the file dialog was cancelled.
std::optional<std::pair<BackupInfo, QString>> chooseBackup(QWidget *parent, const QString &caption, BackupKind kind)
{
    const QString path = QFileDialog::getOpenFileName(parent, caption, DefaultBackupFolder(), BackupFilter);
    if (path.isEmpty())
        return std::nullopt;
    return openBackup(parent, path, kind);
}

// After a restore over a company or the code lists: the company opens again
// whether the restore went through or not, then the user hears how it ended.
void ReopenAndReport(QWidget *parent, TUrazData &data, FirmOpener &opener, const QString &folder,
                     std::optional<TrelvoError> failure, const QString &success)
{
    // Reopens only when one of the two connections is closed. A restore that failed before closing
    // the company leaves both open, and nothing is reopened.
    if (!data.ZCommonConnection.connected() || !data.ZUserDataConnection.connected()) {
        try {
            opener.ChangeFirm(folder);
        } catch (const TrelvoError &error) {
            // The restore's own failure is kept in preference to a later reopen error; a reopen
            // error is shown only when the restore itself succeeded.
            if (!failure)
                failure = error;
        }
    }
    if (failure)
        ShowError(parent, *failure);
    else
        Inform(parent, success);
}

} // namespace

// ------------------------------------------------------------------ password

TBackupPasswordForm::TBackupPasswordForm(Mode mode, const QString &note, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TBackupPasswordForm>()), m_mode(mode)
{
    // The generated widgets are copied into the public members so callers can reach the edits
    // directly.
    m_ui->setupUi(this);
    PasswordEdit = m_ui->PasswordEdit;
    RepeatEdit = m_ui->RepeatEdit;
    ShowCheck = m_ui->ShowCheck;
    m_ui->NoteLabel->setText(note);
    // In OpenBackup mode the repeat field is hidden, and accept() never compares it.
    if (mode == Mode::OpenBackup) {
        m_ui->RepeatLabel->hide();
        RepeatEdit->hide();
    }
    // One checkbox switches the echo mode of both edits, including the hidden repeat field.
    connect(ShowCheck, &QCheckBox::toggled, this, [this](bool visible) {
        const QLineEdit::EchoMode echo = visible ? QLineEdit::Normal : QLineEdit::Password;
        PasswordEdit->setEchoMode(echo);
        RepeatEdit->setEchoMode(echo);
    });
    // OK goes through the overridden accept() for validation, while Cancel closes straight away.
    connect(m_ui->Buttons, &QDialogButtonBox::accepted, this, &TBackupPasswordForm::accept);
    connect(m_ui->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TBackupPasswordForm::~TBackupPasswordForm() = default;

QString TBackupPasswordForm::password() const
{
    // Returns the text exactly as typed, with no trimming, so leading or trailing spaces are part
    // of the password.
    return PasswordEdit->text();
}

void TBackupPasswordForm::accept()
{
    // A new password must match its repetition; on a mismatch the dialog stays open with focus on
    // the repeat box.
    if (m_mode == Mode::NewBackup) {
        if (PasswordEdit->text() != RepeatEdit->text()) {
            ShowError(this, QStringLiteral("Heslo a jeho opakování se liší. Zapište heslo do obou polí stejně."));
            RepeatEdit->setFocus();
            return;
        }
        if (PasswordEdit->text().isEmpty()
            && !AskWarning(this, QStringLiteral("Heslo je prázdné, záloha tedy nebude zašifrovaná: kdo získá soubor "
                                                "zálohy, přečte si všechny údaje o zaměstnancích a jejich úrazech. "
                                                "Opravdu uložit zálohu bez hesla?")))
            return;
    } else if (PasswordEdit->text().isEmpty()) {
        // Opening an encrypted backup needs a non-empty password.
        ShowError(this, QStringLiteral("Zadejte heslo zálohy."));
        return;
    }
    // Reached only when every check for the mode has passed.
    QDialog::accept();
}

// ------------------------------------------------------------------ restore form

RestoreTarget RestoreTargetOf(FirmOpener &opener)
{
    // Starts as State::None with an empty folder, which is also what the early return gives.
    RestoreTarget target;
    // A non-empty open database path is taken to mean a company is open now.
    if (!opener.openDatabasePath().isEmpty()) {
        target.state = RestoreTarget::State::Open;
        target.folder = opener.currentFolder();
    } else {
        // Not open: the company that failed to open now, or at the last start.
        target.folder = opener.currentFolder().isEmpty() ? opener.registry().failedFirmPath() : opener.currentFolder();
        // A failed folder that is no longer in the registry gives no target, so replacing is not
        // offered.
        if (target.folder.isEmpty() || !registered(opener.registry(), target.folder))
            return {};
        target.state = RestoreTarget::State::Broken;
    }
    // The name is read from the folder's ini file, the same way for open and broken targets.
    target.name = firmName(opener, target.folder);
    return target;
}

TRestoreBackupForm::TRestoreBackupForm(const BackupInfo &info, const RestoreTarget &target, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TRestoreBackupForm>())
{
    m_ui->setupUi(this);
    m_ui->ContentLabel->setText(DescribeBackup(info));
    // The text of the replace option, and whether it can be chosen, follow the target's state.
    switch (target.state) {
    case RestoreTarget::State::None:
        m_ui->OverOpenButton->setText(QStringLiteral("Nahradit otevřenou firmu (žádná není otevřena)"));
        // With nothing to replace, the option is shown but cannot be chosen.
        m_ui->OverOpenButton->setEnabled(false);
        break;
    case RestoreTarget::State::Open:
        m_ui->OverOpenButton->setText(
            QStringLiteral("Nahradit data otevřené firmy \"%1\" daty ze zálohy").arg(target.name));
        break;
    case RestoreTarget::State::Broken:
        m_ui->OverOpenButton->setText(
            QStringLiteral("Obnovit na místo firmy \"%1\", kterou se nepodařilo otevřít").arg(target.name));
        // For a company that failed to open, replacing it is preselected.
        m_ui->OverOpenButton->setChecked(true);
        break;
    }
    connect(m_ui->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TRestoreBackupForm::~TRestoreBackupForm() = default;

bool TRestoreBackupForm::overTarget() const
{
    // Reads the replace option directly, so it reflects the choice at the moment the dialog
    // closed.
    return m_ui->OverOpenButton->isChecked();
}

// Builds the message from the given sentence and the restore result, using \r as the line break.
QString RestoreReport(const QString &done, const RestoreResult &result, bool keptFileItself)
{
    QString text = done;
    // keptFileItself picks the wording: the original database file itself was left in place, or a
    // saved copy of the earlier state exists.
    if (!result.keptCopy.isEmpty())
        text += (keptFileItself ? QStringLiteral(" Původní soubor databáze je ponechán jako\r%1")
                                : QStringLiteral(" Stav před obnovou je uložen v souboru\r%1"))
                    .arg(QDir::toNativeSeparators(result.keptCopy));
    // Lists the pruned older safety copies, together with how many of the newest are kept.
    if (!result.removedCopies.isEmpty())
        text += QStringLiteral("\r\rVe složce zůstávají %1 nejnovější zálohy stavu před obnovou; starší byly "
                               "odstraněny:\r%2")
                    .arg(SafetyCopiesKept)
                    .arg(result.removedCopies.join(QLatin1Char('\r')));
    // Each warning from the restore is added after a blank line.
    for (const QString &warning : result.warnings)
        text += QStringLiteral("\r\r") + warning;
    return text;
}

// ------------------------------------------------------------------ commands

void BackupFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener)
{
    try {
        // With no open database there is nothing to back up, and the command stops before any
        // dialog.
        if (opener.openDatabasePath().isEmpty()) {
            Inform(parent, QStringLiteral("Není otevřena žádná firma, kterou by bylo možné zálohovat."));
            return;
        }
        const QString name = firmName(opener, opener.currentFolder());
        // The suggestion joins the default backup folder with a file name built from the company
        // name and today's date.
        const QString suggested = DefaultBackupFolder() + DefaultBackupFileName(name, QDate::currentDate());
        const QString target = QFileDialog::getSaveFileName(parent, QStringLiteral("Zálohovat firmu"), suggested, BackupFilter);
        if (target.isEmpty())
            return;
        // A cancelled password prompt ends the command without writing anything.
        const std::optional<QString> password = askNewPassword(parent);
        if (!password)
            return;
        BackupInfo info;
        {
            // The block scopes the progress window, so it closes before the summary message
            // appears.
            Progress progress(parent, QStringLiteral("Zálohování firmy"));
            info = BackupCompany(data, opener.registry(), opener.currentFolder(), target, progress.callback(), *password);
        }
        // The summary shows the file, whether it is encrypted, its size and the counts of
        // employees and accident book entries.
        Inform(parent, QStringLiteral("Firma \"%1\" je zálohována do souboru\r%2\r\r%3\rVelikost zálohy: %4\rZaměstnanců: "
                                      "%5\rZáznamů v knize úrazů: %6")
                           .arg(name, QDir::toNativeSeparators(target),
                                info.encrypted ? QStringLiteral("Záloha je zašifrovaná heslem.")
                                               : QStringLiteral("Záloha není zašifrovaná."),
                                sizeText(info.fileSize))
                           .arg(info.employees)
                           .arg(info.injuries));
    } catch (const TrelvoError &error) {
        // Catches errors from every step, from loading the name to writing the backup.
        ShowError(parent, error);
    }
}

void RestoreFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener)
{
    std::optional<std::pair<BackupInfo, QString>> chosen;
    // The target is computed once, before any dialog, from the state when the command started.
    const RestoreTarget target = RestoreTargetOf(opener);
    bool over = false;
    // Errors while choosing or reading the backup end the command before anything has changed.
    try {
        chosen = chooseBackup(parent, QStringLiteral("Obnovit firmu ze zálohy"), BackupKind::Company);
        if (!chosen)
            return;
        TRestoreBackupForm form(chosen->first, target, parent);
        if (form.exec() != QDialog::Accepted)
            return;
        over = form.overTarget();
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
        return;
    }
    const BackupInfo &info = chosen->first;
    const QString &password = chosen->second;

    // Restoring as a new company never touches the open company, so no reopen is needed.
    if (!over) {
        QString folder;
        try {
            Progress progress(parent, QStringLiteral("Obnovení firmy"));
            // Returns the new company's folder, which is then offered for opening.
            folder = RestoreCompanyAsNew(data, opener.registry(), info.path, password, progress.callback());
        } catch (const TrelvoError &error) {
            ShowError(parent, error);
            return;
        }
        if (Confirm(parent, QStringLiteral("Firma \"%1\" je obnovena jako nová firma ve složce %2. Chcete ji nyní "
                                           "otevřít?")
                                .arg(info.companyName, opener.registry().folderPathForDisplay(folder)))) {
            try {
                // Opening may still fail after a successful restore; the error is shown and the
                // new company stays registered.
                opener.ChangeFirm(folder);
            } catch (const TrelvoError &error) {
                ShowError(parent, error);
            }
        }
        return;
    }

    // For a broken target, the restore keeps the existing database file itself instead of a safety
    // backup.
    const bool broken = target.state == RestoreTarget::State::Broken;
    // Day.month.year hour:minute without leading zeros, used only in the confirmation text.
    const QString made = info.made.toString(QStringLiteral("d.M.yyyy H:mm"));
    if (!AskWarning(parent, broken ? QStringLiteral("Opravdu obnovit firmu \"%1\" ze zálohy z %2? Současný soubor její "
                                                    "databáze se ponechá ve složce firmy pod jménem \"Před obnovou "
                                                    "…\".")
                                         .arg(target.name, made)
                                   : QStringLiteral("Opravdu nahradit všechna data firmy \"%1\" daty ze zálohy z %2? "
                                                    "Současný stav firmy se nejprve uloží do zálohy v její složce.")
                                         .arg(target.name, made)))
        return;
    RestoreResult result;
    std::optional<TrelvoError> failure;
    try {
        Progress progress(parent, QStringLiteral("Obnovení firmy"));
        // Passes CloseFirm as a callback, so the restore closes the company only when it needs to.
        // Errors are captured so the company can be reopened before anything is shown.
        result = RestoreCompanyOver(data, opener.registry(), target.folder, info.path, password,
                                    [&opener] { opener.CloseFirm(); }, progress.callback(),
                                    broken ? ReplacedDatabase::Broken : ReplacedDatabase::Open);
    } catch (const TrelvoError &error) {
        failure = error;
    }
    // The report is built even after a failure, but ReopenAndReport then shows the failure
    // instead.
    ReopenAndReport(parent, data, opener, target.folder, failure,
                    RestoreReport(QStringLiteral("Firma je obnovena ze zálohy."), result, broken));
}

// Needs no open company, since the code lists are backed up from the data connection alone.
void BackupCodeListsDialog(QWidget *parent, TUrazData &data)
{
    try {
        const QString suggested = DefaultBackupFolder() + DefaultBackupFileName(QStringLiteral("Číselníky"), QDate::currentDate());
        const QString target = QFileDialog::getSaveFileName(parent, QStringLiteral("Zálohovat číselníky"), suggested, BackupFilter);
        if (target.isEmpty())
            return;
        const std::optional<QString> password = askNewPassword(parent);
        if (!password)
            return;
        BackupInfo info;
        {
            Progress progress(parent, QStringLiteral("Zálohování číselníků"));
            info = BackupCodeLists(data, target, progress.callback(), *password);
        }
        // Reports the file, its size and the number of items backed up.
        Inform(parent, QStringLiteral("Číselníky jsou zálohovány do souboru\r%1\r\rVelikost zálohy: %2\rPoložek: %3")
                           .arg(QDir::toNativeSeparators(target), sizeText(info.fileSize))
                           .arg(info.rows));
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
    }
}

void RestoreCodeListsDialog(QWidget *parent, TUrazData &data, FirmOpener &opener)
{
    std::optional<std::pair<BackupInfo, QString>> chosen;
    try {
        // Only the choice and reading of the backup are guarded here; a cancel returns nullopt
        // without error.
        chosen = chooseBackup(parent, QStringLiteral("Obnovit číselníky ze zálohy"), BackupKind::CodeLists);
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
        return;
    }
    if (!chosen)
        return;
    // Shows what the backup holds, together with the warning, before anything is replaced.
    if (!AskWarning(parent, DescribeBackup(chosen->first)
                                + QStringLiteral("\r\rOpravdu nahradit všechny číselníky obsahem této zálohy? Současné "
                                                 "číselníky se nejprve uloží do zálohy v datové složce.")))
        return;
    RestoreResult result;
    std::optional<TrelvoError> failure;
    // The folder is remembered before the restore closes the company, so the same company can be
    // reopened afterwards.
    const QString folder = opener.currentFolder();
    try {
        Progress progress(parent, QStringLiteral("Obnovení číselníků"));
        // As with a company, the restore itself decides when to close the open company.
        result = RestoreCodeListsOver(data, chosen->first.path, chosen->second, [&opener] { opener.CloseFirm(); },
                                      progress.callback());
    } catch (const TrelvoError &error) {
        failure = error;
    }
    // keptFileItself is false because the earlier code lists are kept as a backup copy.
    ReopenAndReport(parent, data, opener, folder, failure,
                    RestoreReport(QStringLiteral("Číselníky jsou obnoveny ze zálohy."), result, false));
}
