#pragma once

// The main window: seven pages, the main menu, the action list, and opening
// the current company into it.

#include "Actions.h"
#include "Firm.h"
#include "OpenFirm.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class BackgroundRead;
class CompanyPage;
class DrawnTabBar;
class QAction;
class QMenu;
class QTabWidget;
class TUrazData;

class TUrazForm : public QMainWindow, public OpenFirmTarget
{
    Q_OBJECT

public:
    // The starting size: the pages show their lists and toolbars well on a
    // 1366×768 screen; a smaller screen gets its whole available area.
    static constexpr int InitialWidth = 1180;
    static constexpr int InitialHeight = 680;
    static constexpr int SmallestWidth = 695;
    static constexpr int SmallestHeight = 540;

    explicit TUrazForm(TUrazData &data, QWidget *parent = nullptr);
    ~TUrazForm() override;

    const ActionList &actions() const { return m_actions; }
    QAction *action(ActionId id) const { return m_actions[id]; }
    // The menu items that are no actions of their own.
    QAction *injuryCodesItem() const { return m_injuryCodesItem; }       // "Databáze zranění"
    QAction *bodyPartsItem() const { return m_bodyPartsItem; }           // "Databáze části těla"
    QAction *insurersItem() const { return m_insurersItem; }             // "Zdravotní pojišťovny"
    QAction *codeListUpdateItem() const { return m_codeListUpdateItem; } // "Aktualizace číselníků…"
    QAction *transferItem() const { return m_transferItem; }             // the hidden "Test" menu's item
    QAction *dbaseTransferItem() const { return m_dbaseTransferItem; }   // "Převod zaměstnanců z dBASE…"
    QMenu *schoolMenu() const { return m_schoolMenu; }
    QMenu *testMenu() const { return m_testMenu; }

    QTabWidget *pageControl() const { return m_pageControl; }
    DrawnTabBar *tabBar() const { return m_tabBar; }
    // The page at its position in the order of all seven, shown or not.
    QWidget *page(int position) const;

    FirmOpener &opener() { return m_opener; }
    // What runs once the window is first shown; without it, FormShow.
    void setStartUp(std::function<void()> startUp) { m_startUp = std::move(startUp); }
    const TFirm *firm() const { return m_firm.get(); }
    bool schoolPageVisible() const;
    bool placementStoreEnabled() const { return m_placementEnabled; }
    // Waits for the status bar's reads (the book's counts, the backup
    // reminder) and shows what they found at once.
    void finishStatusReads();

public slots:
    // Opens the current company; an error is shown and the window stays usable.
    void FormShow();
    void ChangeFirmExecute();
    void SetupActionExecute();
    // The company window "Firma"; the company opens again when it was saved.
    void FirmSettingExecute();
    // Opens the transfer of employees from the old dBASE table.
    void TransferEmployeesExecute();
    void AboutMenuClick();
    void HelpIndexMenuClick();
    void MenuCloseClick();
    // A later start of the program asked for this window.
    void bringToFront();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    // OpenFirmTarget
    void companyOpened(const TFirm &firm, const QString &caption) override;
    void clearCompany() override;

private:
    struct PageEntry
    {
        QWidget *widget;
        CompanyPage *page;
        QString caption;
        // The page's menu under "Databáze"; nullptr for a page without one.
        QMenu *menu;
    };

    void buildActions();
    void buildPages();
    void setSchoolPageVisible(bool visible);
    // Shows or hides the status-bar reminder of an overdue backup, once it
    // is worked out on a connection of its own.
    void showBackupReminder();
    // How many book entries wait for an injury record, in the status bar.
    void showPendingRecords(const QString &message);
    void pageChanged(int index);
    void buildMenus();
    // Adds to each page's menu the actions of the page's toolbars that no
    // page menu holds yet, so that the keyboard reaches every action.
    void completePageMenus();
    void restorePlacement();
    void savePlacement();

    TUrazData &m_data;
    FirmOpener m_opener;
    std::unique_ptr<TFirm> m_firm;
    ActionList m_actions;
    SharedActions *m_sharedActions = nullptr;
    QAction *m_injuryCodesItem = nullptr;
    QAction *m_bodyPartsItem = nullptr;
    QAction *m_insurersItem = nullptr;
    QAction *m_codeListUpdateItem = nullptr;
    QAction *m_transferItem = nullptr;
    QAction *m_dbaseTransferItem = nullptr;
    QMenu *m_employeesMenu = nullptr;
    QMenu *m_bookMenu = nullptr;
    QMenu *m_registeredMenu = nullptr;
    QMenu *m_schoolMenu = nullptr;
    QMenu *m_departmentsMenu = nullptr;
    QMenu *m_testMenu = nullptr;
    QTabWidget *m_pageControl = nullptr;
    DrawnTabBar *m_tabBar = nullptr;
    QList<PageEntry> m_pages;  // all seven, in their order
    CompanyPage *m_shownPage = nullptr;
    BackgroundRead *m_reminderRead = nullptr;
    std::function<void()> m_startUp;
    bool m_shownOnce = false;
    bool m_placementEnabled = true;
};
