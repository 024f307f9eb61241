#pragma once

// Opening the current company: the first company on a first start, the
// database settings, both databases, the company record and the caption. The
// main window takes part through OpenFirmTarget, so the whole order of steps
// runs (and is tested) without any window.

#include "Firm.h"
#include "FirmRegistry.h"

#include <QString>

class QWidget;
class TUrazData;

// What the main window does when a company has been opened or could not be.
class OpenFirmTarget
{
public:
    virtual ~OpenFirmTarget() = default;
    // Both databases are open and the company record is read: the window
    // takes the record and the caption made from it and fills its pages.
    // Throws TrelvoError when a page cannot read its rows.
    virtual void companyOpened(const TFirm &firm, const QString &caption) = 0;
    // Opening failed after the databases were closed: nothing of the old
    // company may stay on screen as if it were still open.
    virtual void clearCompany() = 0;
};

class FirmOpener
{
public:
    // Questions and the input box go through the message module with
    // `boxParent` as their parent.
    // While it lives, a company database with data is backed up in its
    // folder before its schema is upgraded.
    FirmOpener(TUrazData &data, OpenFirmTarget &target, QWidget *boxParent = nullptr);
    ~FirmOpener();
    FirmOpener(const FirmOpener &) = delete;
    FirmOpener &operator=(const FirmOpener &) = delete;

    FirmRegistry &registry() { return m_registry; }
    // The database file of the open company; empty while none is open.
    QString openDatabasePath() const;

    // Opens the company named by "LastFirmPath" (creating the first company
    // when there is none or its folder is gone). Throws TrelvoError; the
    // target is then left without a company.
    void OpenFirm();
    // Makes `folder` the current company, remembers it and opens it.
    void ChangeFirm(const QString &folder);
    // Lets go of the open company: the target clears what it shows, and both
    // connections close (so that a database file can be replaced). OpenFirm
    // opens it again.
    void CloseFirm();
    // The folder name of the company opened last ("Firm1\"); empty before
    // the first OpenFirm.
    QString currentFolder() const { return m_currentFolder; }

    // Asks for the name of the first company and registers it; gives its
    // folder name. Cancelling gives an empty name, which is accepted.
    QString CreateFirstFirm();

    static QString captionFor(const TFirm &firm, const FirmRegistry &registry, const QString &folder);

private:
    // Kept in the registry, so the next start offers the choice of company
    // instead of failing on the same one again.
    void rememberFailure(const QString &folder);

    TUrazData &m_data;
    OpenFirmTarget &m_target;
    QWidget *m_boxParent;
    FirmRegistry m_registry;
    QString m_currentFolder;
    bool m_open = false;
};
