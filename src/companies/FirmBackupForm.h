#pragma once

// The windows of backing up and restoring (menu "Soubor"): the file choice,
// the password, the progress while the work runs, the restore choice and the
// outcome. The work itself is FirmBackup.

#include "FirmBackup.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TBackupPasswordForm;
class TRestoreBackupForm;
}

class FirmOpener;
class QCheckBox;
class QLineEdit;
class QWidget;
class TUrazData;

// Asks for the password of a backup.
class TBackupPasswordForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode {
        NewBackup,   // twice, with the note that a lost password can not be recovered
        OpenBackup,  // once, for an encrypted backup
    };
    TBackupPasswordForm(Mode mode, const QString &note, QWidget *parent = nullptr);
    ~TBackupPasswordForm() override;

    QLineEdit *PasswordEdit = nullptr;
    QLineEdit *RepeatEdit = nullptr;
    QCheckBox *ShowCheck = nullptr;

    // The password as typed; empty for an unencrypted backup.
    QString password() const;

public slots:
    // A new password is taken only when both boxes agree, and an empty one
    // only once the user has confirmed a backup without encryption.
    void accept() override;

private:
    std::unique_ptr<Ui::TBackupPasswordForm> m_ui;
    Mode m_mode;
};

// Which company a restore can replace.
struct RestoreTarget
{
    enum class State { None, Open, Broken };
    State state = State::None;
    QString folder;  // as the registry keeps it
    QString name;
};

// The company a restore offers to replace: the open one, else the one that
// failed to open (in this run or the last one).
RestoreTarget RestoreTargetOf(FirmOpener &opener);

// Shows what a company backup holds and asks how to restore it.
class TRestoreBackupForm : public QDialog
{
    Q_OBJECT

public:
    TRestoreBackupForm(const BackupInfo &info, const RestoreTarget &target, QWidget *parent = nullptr);
    ~TRestoreBackupForm() override;

    // True when the user chose to replace the target company.
    bool overTarget() const;

private:
    std::unique_ptr<Ui::TRestoreBackupForm> m_ui;
};

// The message after a restore over a company or the code lists: where the
// state before it is kept and which older copies went.
QString RestoreReport(const QString &done, const RestoreResult &result, bool keptFileItself);

// "Zálohovat firmu…": backs up the open company into a file the user picks.
void BackupFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener);
// "Obnovit firmu ze zálohy…": as a new company or over the open one (or the
// one that failed to open).
void RestoreFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener);
// "Zálohovat číselníky…" and "Obnovit číselníky ze zálohy…".
void BackupCodeListsDialog(QWidget *parent, TUrazData &data);
void RestoreCodeListsDialog(QWidget *parent, TUrazData &data, FirmOpener &opener);
