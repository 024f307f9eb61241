#include "UrazForm.h"

#include "ClassificationForms.h"
#include "CodeListEditorForm.h"
#include "ElidedLabel.h"
#include "CodeListMenu.h"
#include "ActionBar.h"
#include "DepartmentsPage.h"
#include "EmployeePages.h"
#include "PSCForm.h"
#include "SeznamForm.h"
#include "InjuryPages.h"
#include "StaffLists.h"
#include "StatisticsPage.h"

#include "AboutBox.h"
#include "BackgroundRead.h"
#include "DataFiles.h"
#include "DrawnTabBar.h"
#include "Error.h"
#include "FirmBackupForm.h"
#include "FirmDetails.h"
#include "ContactsPrintout.h"
#include "FirmForm.h"
#include "Help.h"
#include "ImageForm.h"
#include "MessageBoxes.h"
#include "ListPage.h"
#include "SelectFirmForm.h"
#include "SetupForm.h"
#include "TestForm.h"
#include "UrazData.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

enum PagePosition { Kartoteka, Kniha, Registrovane, Skolni, Prehled, Strediska, Statistika };

// The page control with the program-drawn tabs.
class PageControl : public QTabWidget
{
public:
    PageControl(DrawnTabBar *bar, QWidget *parent) : QTabWidget(parent) { setTabBar(bar); }
};

const QString PlacementOrganization = QStringLiteral("Kavrin");
const QString PlacementApplication = QStringLiteral("Trelvo");

// The reminder of an overdue backup, kept in the status bar beside the hints.
// A label of the status bar by its name, made on first use; a text that
// is empty hides it.
void ShowInStatusBar(QStatusBar *bar, const QString &name, const QString &text)
{
    auto *label = bar->findChild<ElidedLabel *>(name);
    if (!label) {
        // Each message in a part of its own; a narrow window ends it with
        // "…", and the whole of it shows on the mouse.
        label = new ElidedLabel(bar);
        label->setObjectName(name);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        bar->addPermanentWidget(label, 1);
    }
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

TUrazForm::TUrazForm(TUrazData &dataModule, QWidget *parent)
    : QMainWindow(parent), m_data(dataModule), m_opener(dataModule, *this, this)
{
    setObjectName(QStringLiteral("TUrazForm"));
    setWindowTitle(QStringLiteral("Trelvo"));
    setMinimumSize(SmallestWidth, SmallestHeight);
    resize(InitialWidth, InitialHeight);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        resize(size().boundedTo(screen->availableGeometry().size()).expandedTo(minimumSize()));
        move(screen->availableGeometry().center() - rect().center());
    }

    m_reminderRead = new BackgroundRead(this);
    buildActions();
    buildMenus();
    buildPages();
    completePageMenus();
    setCentralWidget(m_pageControl);
    // The injuries waiting for their record come first in the status bar,
    // the backup reminder after them.
    ShowInStatusBar(statusBar(), QStringLiteral("PendingRecords"), QString());
    ShowInStatusBar(statusBar(), QStringLiteral("BackupReminder"), QString());

    // A log-off or shutdown is never refused: nothing here cancels it, and
    // what the user typed is saved by each dialog's OK, not at the end.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [](QSessionManager &) {});

    restorePlacement();
}

TUrazForm::~TUrazForm() = default;

void TUrazForm::buildActions()
{
    m_actions = BuildActions(this);
    // One action, several pages: each runs on the page shown.
    m_sharedActions = new SharedActions(m_actions,
                                        {ActionId::PrintActualMan, ActionId::EditMen, ActionId::DeleteMAn,
                                         ActionId::AddZaznamZamestnance},
                                        this);
    QAction *changeFirm = m_actions[ActionId::ChangeFirm];
    QAction *setup = m_actions[ActionId::SetupAction];
    changeFirm->setEnabled(true);
    setup->setEnabled(true);
    connect(changeFirm, &QAction::triggered, this, &TUrazForm::ChangeFirmExecute);
    connect(m_actions[ActionId::FirmSetting], &QAction::triggered, this, &TUrazForm::FirmSettingExecute);
    connect(setup, &QAction::triggered, this, &TUrazForm::SetupActionExecute);

    const auto connectBackup = [this](ActionId id, void (*run)(QWidget *, TUrazData &, FirmOpener &)) {
        m_actions[id]->setEnabled(true);
        connect(m_actions[id], &QAction::triggered, this, [this, run] {
            run(this, m_data, m_opener);
            showBackupReminder();
        });
    };
    connectBackup(ActionId::BackupFirm, BackupFirmDialog);
    connectBackup(ActionId::RestoreFirm, RestoreFirmDialog);
    connectBackup(ActionId::RestoreCodeLists, RestoreCodeListsDialog);
    m_actions[ActionId::BackupCodeLists]->setEnabled(true);
    connect(m_actions[ActionId::BackupCodeLists], &QAction::triggered, this,
            [this] { BackupCodeListsDialog(this, m_data); });
}

void TUrazForm::showBackupReminder()
{
    if (!m_firm || !m_data.ZUserDataConnection.connected()) {
        m_reminderRead->cancel();
        ShowInStatusBar(statusBar(), QStringLiteral("BackupReminder"), QString());
        return;
    }
    // Whether the data changed since the last backup reads every table: it is
    // worked out beside the window and shown when it arrives.
    const QString folder = m_data.companyFolderPath(m_opener.currentFolder());
    m_reminderRead->start<QString>(
        m_data.ZUserDataConnection.settings,
        [folder](Connection &company) { return BackupReminderFor(company, folder, QDate::currentDate()); },
        [this](const QString &text) { ShowInStatusBar(statusBar(), QStringLiteral("BackupReminder"), text); },
        // The reminder is a courtesy: a company whose state cannot be read shows none.
        [this](const TrelvoError &) { ShowInStatusBar(statusBar(), QStringLiteral("BackupReminder"), QString()); });
}

void TUrazForm::finishStatusReads()
{
    m_reminderRead->finish();
    if (auto *book = findChild<InjuryBookPage *>())
        book->finishCountingPendingRecords();
}

void TUrazForm::showPendingRecords(const QString &message)
{
    ShowInStatusBar(statusBar(), QStringLiteral("PendingRecords"), message);
}

void TUrazForm::buildPages()
{
    m_tabBar = new DrawnTabBar(DrawnTabBar::Variant::MainPages, true);
    m_pageControl = new PageControl(m_tabBar, this);
    auto *registered = new RegisteredInjuriesPage(m_actions);
    auto *book = new InjuryBookPage(m_actions, registered);
    auto *school = new SchoolInjuriesPage(m_actions);
    auto *departments = new DepartmentsPage(m_actions);
    PhotoServices photo = DefaultPhotoServices();
    photo.crop = [](QImage &picture, QWidget *parent) { TImageForm::Crop(picture, parent); };
    auto *cardIndex = new EmployeeCardIndexPage(m_actions, photo);
    auto *overview = new EmployeeOverviewPage(m_actions, cardIndex);
    const auto showCard = [cardIndex](int employeeId) {
        cardIndex->showCard(employeeId);
        cardIndex->bringToFront();
    };
    connect(departments, &DepartmentsPage::employeeCardRequested, cardIndex, showCard);
    connect(book, &InjuryBookPage::employeeCardRequested, cardIndex, showCard);
    connect(registered, &RegisteredInjuriesPage::employeeCardRequested, cardIndex, showCard);
    // A new book entry for the employee chosen on an employee page.
    connect(cardIndex, &EmployeeCardIndexPage::injuryEntryRequested, book, &InjuryBookPage::addEntryFor);
    connect(overview, &EmployeeOverviewPage::injuryEntryRequested, book, &InjuryBookPage::addEntryFor);
    connect(departments, &DepartmentsPage::injuryEntryRequested, book, &InjuryBookPage::addEntryFor);
    // The department tree lists the employees.
    connect(cardIndex, &EmployeeCardIndexPage::employeesChanged, departments, &DepartmentsPage::staffChanged);
    // The card in the preview lists the employee's injuries.
    connect(book, &InjuryBookPage::bookChanged, cardIndex, [cardIndex] {
        if (cardIndex->previewedId() >= 0)
            cardIndex->showCard(cardIndex->previewedId());
    });
    connect(book, &InjuryBookPage::pendingRecordsChanged, this, &TUrazForm::showPendingRecords);
    connect(school, &SchoolInjuriesPage::recordsChanged, book, &InjuryBookPage::updatePendingRecords);
    auto *statistics = new StatisticsPage();
    m_pages = {
        {cardIndex, cardIndex, QStringLiteral("Kartotéka"), m_employeesMenu},
        {book, book, QStringLiteral("Kniha úrazů"), m_bookMenu},
        {registered, registered, QStringLiteral("Registrované úrazy"), m_registeredMenu},
        {school, school, QStringLiteral("Školní úrazy"), m_schoolMenu},
        {overview, overview, QStringLiteral("Přehled zaměstnanců"), m_employeesMenu},
        {departments, departments, QStringLiteral("Střediska"), m_departmentsMenu},
        {statistics, statistics, QStringLiteral("Statistika"), nullptr},
    };
    for (const PageEntry &entry : m_pages) {
        m_pageControl->addTab(entry.widget, entry.caption);
        m_sharedActions->addPage(entry.page);
    }
    m_shownPage = m_pages.first().page;
    m_shownPage->pageShown();
    m_sharedActions->setShownPage(m_shownPage);
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TUrazForm::pageChanged);
}

QWidget *TUrazForm::page(int position) const
{
    return position >= 0 && position < m_pages.size() ? m_pages[position].widget : nullptr;
}

void TUrazForm::pageChanged(int index)
{
    CompanyPage *shown = nullptr;
    for (const PageEntry &entry : m_pages)
        if (entry.widget == m_pageControl->widget(index))
            shown = entry.page;
    if (shown == m_shownPage)
        return;
    if (m_shownPage)
        m_shownPage->pageLeft();
    m_shownPage = shown;
    if (m_shownPage)
        m_shownPage->pageShown();
    m_sharedActions->setShownPage(m_shownPage);
}

void TUrazForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto openWith = [this](QAction *entry, void (*open)(QWidget *)) {
        connect(entry, &QAction::triggered, this, [this, open] { open(this); });
    };
    auto item = [this](QMenu *menu, const QString &caption, const QString &hint) {
        QAction *entry = menu->addAction(caption);
        entry->setStatusTip(hint);
        entry->setToolTip(hint);
        return entry;
    };
    using A = ActionId;

    // Each menu opens from the keyboard: Alt and its underlined letter.
    QMenu *file = bar->addMenu(QStringLiteral("&Soubor"));
    file->addAction(m_actions[A::ChangeFirm]);
    // SetupAction, shown in this menu under its own caption.
    QAction *setupItem = item(file, QStringLiteral("Nastavení firem"), m_actions[A::SetupAction]->statusTip());
    setupItem->setObjectName(QStringLiteral("SetupMenuItem"));
    connect(setupItem, &QAction::triggered, m_actions[A::SetupAction], &QAction::trigger);
    file->addSeparator();
    file->addActions(m_actions.list({A::BackupFirm, A::RestoreFirm, A::BackupCodeLists, A::RestoreCodeLists}));
    file->addSeparator();
    QAction *close = item(file, QStringLiteral("Zavřít"), QString());
    close->setObjectName(QStringLiteral("MenuClose"));
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    close->setToolTip(QStringLiteral("Zavřít (%1)").arg(close->shortcut().toString(QKeySequence::NativeText)));
    connect(close, &QAction::triggered, this, &TUrazForm::MenuCloseClick);

    QMenu *database = bar->addMenu(QStringLiteral("&Databáze"));
    // One menu per page; completePageMenus() adds the rest of each page's actions.
    m_employeesMenu = database->addMenu(QStringLiteral("&Zaměstnanci"));
    m_employeesMenu->addActions(m_actions.list({A::AddMen, A::EditMen}));
    m_bookMenu = database->addMenu(QStringLiteral("&Kniha úrazů"));
    m_bookMenu->addActions(
        m_actions.list({A::AddZaznam, A::EditZaznam, A::AddUraz, A::PrintUrazE, A::ZaznamPrintEmpty}));
    m_bookMenu->addSeparator();
    m_bookMenu->addActions(m_actions.list({A::ReportAtOnce, A::ReportSending}));
    m_registeredMenu = database->addMenu(QStringLiteral("&Registrované úrazy"));
    m_registeredMenu->addActions(m_actions.list({A::EditUraz, A::PrintUrazR, A::RegPrintEmpty}));
    m_registeredMenu->addSeparator();
    m_registeredMenu->addActions(m_actions.list({A::PortalRecord, A::RecordSending, A::RecordUpdate}));
    m_schoolMenu = database->addMenu(QStringLiteral("&Školní úrazy"));
    m_schoolMenu->addActions(
        m_actions.list({A::AddSkUraz, A::EditSkUraz, A::PrintSKUraz, A::SendSkUraz, A::SKUrazPrintEmpty}));
    m_departmentsMenu = database->addMenu(QStringLiteral("&Střediska"));
    m_injuryCodesItem = item(database, QStringLiteral("Databáze zranění"), QStringLiteral("Databáze zranění"));
    m_injuryCodesItem->setObjectName(QStringLiteral("DatabazezraneniMenu"));
    m_bodyPartsItem = item(database, QStringLiteral("Databáze části těla"), QStringLiteral("Databáze části těla"));
    m_bodyPartsItem->setObjectName(QStringLiteral("CastitelaMenu"));
    m_insurersItem = item(database, QStringLiteral("Zdravotní pojišťovny"), QStringLiteral("Zdravotní pojišťovny"));
    m_insurersItem->setObjectName(QStringLiteral("ZPMenu"));
    m_codeListUpdateItem = item(database, QStringLiteral("Aktualizace číselníků…"),
                                QStringLiteral("Aktualizace číselníků ze souboru"));
    m_codeListUpdateItem->setObjectName(QStringLiteral("CodeListUpdateMenu"));
    openWith(m_injuryCodesItem, OpenInjuryKindsEditor);
    openWith(m_bodyPartsItem, OpenBodyPartsEditor);
    openWith(m_insurersItem, OpenInsurersEditor);
    openWith(m_codeListUpdateItem, OpenCodeListImport);
    m_dbaseTransferItem = item(database, QStringLiteral("Převod zaměstnanců z dBASE…"),
                               QStringLiteral("Převést zaměstnance z tabulky Zamest.dbf starší verze programu"));
    m_dbaseTransferItem->setObjectName(QStringLiteral("DbaseTransferMenu"));
    m_dbaseTransferItem->setEnabled(false);
    connect(m_dbaseTransferItem, &QAction::triggered, this, &TUrazForm::TransferEmployeesExecute);

    QMenu *settings = bar->addMenu(QStringLiteral("&Nastavení"));
    settings->addActions(m_actions.list({A::FirmSetting, A::StrediskoEdit}));

    QMenu *help = bar->addMenu(QStringLiteral("Nápo&věda"));
    QAction *about = item(help, QStringLiteral("O programu"), QStringLiteral("O programu"));
    about->setObjectName(QStringLiteral("AboutMenu"));
    connect(about, &QAction::triggered, this, &TUrazForm::AboutMenuClick);
    QAction *helpIndex = item(help, QStringLiteral("Nápověda k programu"), QStringLiteral("Nápověda k programu"));
    helpIndex->setObjectName(QStringLiteral("HelpIndexMenu"));
    connect(helpIndex, &QAction::triggered, this, &TUrazForm::HelpIndexMenuClick);

    m_testMenu = bar->addMenu(QStringLiteral("Test"));
    m_transferItem = item(m_testMenu, QStringLiteral("Převod dat"), QStringLiteral("Převod dat"));
    m_transferItem->setObjectName(QStringLiteral("Test1"));
    m_transferItem->setEnabled(false);
    connect(m_transferItem, &QAction::triggered, this, &TUrazForm::TransferEmployeesExecute);
    m_testMenu->menuAction()->setVisible(false);

    for (QMenu *menu : bar->findChildren<QMenu *>())
        menu->setToolTipsVisible(true);
}

void TUrazForm::completePageMenus()
{
    QList<QMenu *> menus;
    for (const PageEntry &entry : std::as_const(m_pages))
        if (entry.menu && !menus.contains(entry.menu))
            menus << entry.menu;
    // The window's own actions; a preview's tools on a page are no page's.
    QSet<QAction *> windowActions;
    for (const ActionDefinition &row : ActionTable())
        windowActions.insert(m_actions[row.id]);
    QSet<QAction *> placed;
    for (QMenu *menu : std::as_const(menus))
        for (QAction *action : menu->actions())
            placed.insert(action);
    // Menus in their order, so that an action several pages share lands in
    // the first menu of them (the employee's actions under "Zaměstnanci").
    for (QMenu *menu : std::as_const(menus))
        for (const PageEntry &entry : std::as_const(m_pages)) {
            if (entry.menu != menu)
                continue;
            for (const ActionBar *bar : entry.widget->findChildren<ActionBar *>()) {
                // The toolbar's groups stay apart in the menu.
                bool separate = true;
                for (QAction *action : bar->actions()) {
                    if (action->isSeparator()) {
                        separate = true;
                        continue;
                    }
                    if (placed.contains(action) || !windowActions.contains(action))
                        continue;
                    if (separate && !menu->isEmpty())
                        menu->addSeparator();
                    separate = false;
                    menu->addAction(action);
                    placed.insert(action);
                }
            }
        }
}

bool TUrazForm::schoolPageVisible() const
{
    return m_pageControl->indexOf(m_pages[Skolni].widget) >= 0;
}

// ------------------------------------------------------------ OpenFirm

void TUrazForm::companyOpened(const TFirm &firm, const QString &caption)
{
    m_firm = std::make_unique<TFirm>(firm);
    setWindowTitle(caption);
    setSchoolPageVisible(firm.schoolInjuries);
    m_dbaseTransferItem->setEnabled(true);
    m_transferItem->setEnabled(true);
    m_actions[ActionId::FirmSetting]->setEnabled(true);
    // Every page gets the company and the page shown reads what it shows;
    // when one of them fails, the others still get the company and the first
    // failure is reported afterwards.
    std::optional<TrelvoError> failure;
    try {
        // The contacts printout's heading follows a name or address changed
        // while the company was not open (a rename, a new company).
        StoreFirmHeading(*m_firm, m_data.ZUserDataConnection);
    } catch (const TrelvoError &error) {
        failure = error;
    }
    for (const PageEntry &entry : m_pages) {
        try {
            entry.page->companyOpened(m_data, *m_firm);
        } catch (const TrelvoError &error) {
            if (!failure)
                failure = error;
        }
    }
    showBackupReminder();
    if (failure)
        throw *failure;
}

void TUrazForm::setSchoolPageVisible(bool visible)
{
    m_schoolMenu->menuAction()->setVisible(visible);
    if (visible == schoolPageVisible())
        return;
    if (visible)
        m_pageControl->insertTab(Skolni, m_pages[Skolni].widget, m_pages[Skolni].caption);
    else
        m_pageControl->removeTab(m_pageControl->indexOf(m_pages[Skolni].widget));
}

void TUrazForm::clearCompany()
{
    for (const PageEntry &entry : m_pages)
        entry.page->companyClosed();
    m_firm.reset();
    m_dbaseTransferItem->setEnabled(false);
    m_transferItem->setEnabled(false);
    m_actions[ActionId::FirmSetting]->setEnabled(false);
    setWindowTitle(QStringLiteral("Trelvo"));
    showBackupReminder();
}

// ------------------------------------------------------------ actions

void TUrazForm::FormShow()
{
    try {
        m_opener.OpenFirm();
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void TUrazForm::ChangeFirmExecute()
{
    const std::optional<QString> folder = TSelectFirmForm::pick(m_opener.registry(), this);
    if (!folder)
        return;
    try {
        m_opener.ChangeFirm(*folder);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void TUrazForm::SetupActionExecute()
{
    TSetUpForm form(m_opener.registry(), m_opener.openDatabasePath(), this);
    // A new name of the open company shows in the caption at once.
    connect(&form, &TSetUpForm::openFirmRenamed, this, [this](const QString &name) {
        if (!m_firm)
            return;
        m_firm->name = name;
        setWindowTitle(FirmOpener::captionFor(*m_firm, m_opener.registry(), m_opener.currentFolder()));
        try {
            StoreFirmHeading(*m_firm, m_data.ZUserDataConnection);
        } catch (const TrelvoError &error) {
            ShowError(this, error);
        }
    });
    form.exec();
}

void TUrazForm::FirmSettingExecute()
{
    if (!m_firm)
        return;
    FirmFormPickers pickers;
    pickers.postcode = [](QWidget *parent, const QString &psc, const QString &town) -> std::optional<CodePair> {
        if (const auto chosen = TPSCForm::Open(parent, psc, town))
            return CodePair(chosen->psc, chosen->obec);
        return std::nullopt;
    };
    const auto codePair = [](std::optional<CodeAndName> (*open)(QWidget *, const QString &, const QString &)) {
        return [open](QWidget *parent, const QString &code, const QString &name) -> std::optional<CodePair> {
            if (const auto chosen = open(parent, code, name))
                return CodePair(chosen->code, chosen->name);
            return std::nullopt;
        };
    };
    pickers.activity = codePair(&TOkecForm::Open);
    pickers.nace = codePair(&TCzNaceForm::Open);
    pickers.insurer = codePair(&TZPForm::Open);
    pickers.choose = [](QWidget *parent, const QStringList &lines, const QString &caption) {
        return TSeznamForm::Pick(parent, lines, caption);
    };
    pickers.printContacts = PreviewContacts;
    TForm2 form(*m_firm, m_opener.registry().firmIniPath(m_opener.currentFolder()), m_data.ZUserDataConnection,
                pickers, this);
    // "Zavřít" has saved the details; the company opens again with them.
    if (form.exec() == QDialog::Accepted)
        FormShow();
}

void TUrazForm::TransferEmployeesExecute()
{
    if (!m_firm)
        return;
    // Modal: the window works on the company it was opened for.
    TTestForm form(m_data.ZUserDataConnection, m_data.companyFolderPath(m_opener.currentFolder()), this);
    form.exec();
    // The pages read the company anew, so that they show the employees added.
    if (form.addedEmployees() > 0)
        FormShow();
}

void TUrazForm::AboutMenuClick()
{
    TAboutBox box(this);
    box.exec();
}

void TUrazForm::HelpIndexMenuClick()
{
    OpenHelp(HelpPagePath(), m_data.dataFolder(), VersionsText(&m_data));
}

void TUrazForm::MenuCloseClick()
{
    close();
}

void TUrazForm::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // A dialog open in front of the window stays in front.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// ------------------------------------------------------------ window events

void TUrazForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The company opens once the window is on the screen, so its questions
    // and errors have a window behind them.
    QTimer::singleShot(0, this, [this] {
        if (m_startUp)
            m_startUp();
        else
            FormShow();
    });
}

void TUrazForm::closeEvent(QCloseEvent *event)
{
    savePlacement();
    clearCompany();
    event->accept();
}

void TUrazForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        m_placementEnabled = !isMinimized();
    QMainWindow::changeEvent(event);
}

void TUrazForm::restorePlacement()
{
    QSettings store(PlacementOrganization, PlacementApplication);
    const QByteArray geometry = store.value(QStringLiteral("TUrazForm/Geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void TUrazForm::savePlacement()
{
    if (!m_placementEnabled)
        return;
    QSettings store(PlacementOrganization, PlacementApplication);
    store.setValue(QStringLiteral("TUrazForm/Geometry"), saveGeometry());
}
