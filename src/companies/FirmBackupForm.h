#pragma once

// The windows of backing up and restoring (menu "Soubor"): the file choice,
// the progress while the work runs, the restore choice and the outcome. The
// work itself is FirmBackup.

#include "FirmBackup.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TRestoreBackupForm;
}

class FirmOpener;
class QWidget;
class TUrazData;

// Shows what a company backup holds and asks how to restore it.
class TRestoreBackupForm : public QDialog
{
    Q_OBJECT

public:
    // `openCompanyName` is empty when no company is open; restoring over it
    // is then not offered.
    TRestoreBackupForm(const BackupInfo &info, const QString &openCompanyName, QWidget *parent = nullptr);
    ~TRestoreBackupForm() override;

    // True when the user chose to replace the open company.
    bool overOpenCompany() const;

private:
    std::unique_ptr<Ui::TRestoreBackupForm> m_ui;
};

// "Zálohovat firmu…": backs up the open company into a file the user picks.
void BackupFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener);
// "Obnovit firmu ze zálohy…": as a new company or over the open one.
void RestoreFirmDialog(QWidget *parent, TUrazData &data, FirmOpener &opener);
// "Zálohovat číselníky…" and "Obnovit číselníky ze zálohy…".
void BackupCodeListsDialog(QWidget *parent, TUrazData &data);
void RestoreCodeListsDialog(QWidget *parent, TUrazData &data, FirmOpener &opener);
