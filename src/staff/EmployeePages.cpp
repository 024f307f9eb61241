#include "EmployeePages.h"

#include "ActionBar.h"
#include "DrawnTabBar.h"
#include "EmployeeCard.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "PreviewPane.h"
#include "StaffLists.h"
#include "UrazData.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int EntryIdRole = Qt::UserRole;
constexpr int OverviewColumnWidth = 80;

} // namespace

bool DeleteEmployee(QWidget *parent, Connection &connection, int employeeId, const QString &description)
{
    try {
        if (InjuryEntryCount(connection, employeeId) != 0) {
            Inform(parent, EmployeeHasEntriesText);
            return false;
        }
        if (!Confirm(parent, QStringLiteral("Opravdu smazat zaměstnance ? ") + description))
            return false;
        DeleteEmployeeRow(connection, employeeId);
        return true;
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
        return false;
    }
}

// ------------------------------------------------------------ card index

EmployeeCardIndexPage::EmployeeCardIndexPage(const ActionList &actions, PhotoServices photo, QWidget *parent)
    : QWidget(parent), m_actions(actions), m_photo(std::move(photo)), m_toolBar(new ActionBar(this)),
      m_list(new QListWidget(this)), m_tabs(new DrawnTabBar(DrawnTabBar::Variant::LetterTabs, true, this)),
      m_preview(new TPreviewPane(this)), m_content(this, [this] { read(); })
{
    setObjectName(QStringLiteral("KartotekaPage"));
    m_list->setObjectName(QStringLiteral("ZamListBox"));
    m_tabs->setObjectName(QStringLiteral("JvTabControl1"));
    m_preview->setObjectName(QStringLiteral("frPreview1"));
    m_preview->setPageSetupAllowed(EmployeeCardPrintout().pageSetupAllowed);
    for (const QString &letter : LetterTabs())
        m_tabs->addTab(letter);
    m_tabs->setCurrentIndex(0);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    // The 42 tabs scroll; they do not widen the list.
    m_tabs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(actions[ActionId::AddMen]);
    m_toolBar->addAction(actions[ActionId::EditMen]);
    m_toolBar->addSeparator();
    m_toolBar->addAction(actions[ActionId::DeleteMAn]);
    m_toolBar->addSeparator();
    m_toolBar->addAction(actions[ActionId::AddZaznamZamestnance]);
    m_toolBar->offerAsContextMenuOf(m_list);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_list, 1);
    leftLayout->addWidget(m_tabs);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(m_preview);
    // The card takes the room the list does not need.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(splitter, 1);

    m_list->setFont(QFont(QStringLiteral("Courier New"), font().pointSize()));
    left->setMinimumWidth(QFontMetrics(m_list->font()).horizontalAdvance(QString(40, QLatin1Char('M'))));
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { refill(); });
    // A selection moved by the keyboard acts as a click does. The selection,
    // not the current row, is what counts: a click makes the row current
    // before it selects it.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &EmployeeCardIndexPage::selectionChanged);
    connect(m_list, &QListWidget::itemActivated, this, &EmployeeCardIndexPage::selectionChanged);
    // A new employee needs no row of any page: the card index adds him
    // whichever page is shown, also from the menu.
    connect(actions[ActionId::AddMen], &QAction::triggered, this, [this] {
        if (m_connection)
            addEmployee();
    });
}

bool EmployeeCardIndexPage::serves(ActionId id) const
{
    return id == ActionId::EditMen || id == ActionId::DeleteMAn || id == ActionId::AddZaznamZamestnance;
}

bool EmployeeCardIndexPage::canRun(ActionId) const
{
    return m_connection && selectedId() >= 0;
}

void EmployeeCardIndexPage::run(ActionId id)
{
    if (id == ActionId::EditMen)
        editEmployee();
    else if (id == ActionId::DeleteMAn)
        deleteEmployee();
    else if (id == ActionId::AddZaznamZamestnance)
        emit injuryEntryRequested(selectedId());
}

QString EmployeeCardIndexPage::letter() const
{
    return m_tabs->currentIndex() >= 0 ? m_tabs->tabText(m_tabs->currentIndex()) : AllLettersTab;
}

QList<int> EmployeeCardIndexPage::entryIds() const
{
    QList<int> ids;
    for (int row = 0; row < m_list->count(); ++row)
        ids << m_list->item(row)->data(EntryIdRole).toInt();
    return ids;
}

int EmployeeCardIndexPage::selectedId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->data(EntryIdRole).toInt() : -1;
}

void EmployeeCardIndexPage::read()
{
    showEntries(CardIndexEntries(*m_connection, letter()), selectedId());
    // The first employee's card is shown until the user chooses another.
    if (selectedId() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
    // An empty list leaves nothing to edit or delete.
    sharedActionsChanged();
}

void EmployeeCardIndexPage::refill()
{
    if (!m_connection)
        return;
    QList<CardEntry> entries;
    try {
        entries = CardIndexEntries(*m_connection, letter());
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return;
    }
    showEntries(entries, selectedId());
    sharedActionsChanged();
    emit employeesChanged();
}

void EmployeeCardIndexPage::showEntries(const QList<CardEntry> &entries, int selected)
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const CardEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.line(), m_list);
        item->setData(EntryIdRole, entry.id);
    }
    m_list->setCurrentRow(-1);
    const int row = int(entryIds().indexOf(selected));
    if (row >= 0)
        m_list->setCurrentRow(row);
}

void EmployeeCardIndexPage::selectionChanged()
{
    const int id = selectedId();
    sharedActionsChanged();
    if (id >= 0)
        showCard(id);
}

void EmployeeCardIndexPage::showCard(int employeeId)
{
    if (!m_connection)
        return;
    try {
        m_preview->setDocument(PrepareEmployeeCard(*m_connection, employeeId));
        m_previewedId = employeeId;
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void EmployeeCardIndexPage::employeeDeleted(int employeeId)
{
    if (m_previewedId != employeeId)
        return;
    m_preview->setDocument(PreparedDocument());
    m_previewedId = -1;
}

void EmployeeCardIndexPage::bringToFront()
{
    BringPageToFront(this);
}

bool EmployeeCardIndexPage::openCard(std::optional<int> id)
{
    if (!m_connection)
        return false;
    const bool saved = id ? TForm4::EditEmployee(window(), *m_connection, m_firm, *id, m_photo)
                          : TForm4::AddEmployee(window(), *m_connection, m_firm, m_photo);
    if (!saved)
        return false;
    const QList<int> before = entryIds();
    refill();
    // A new employee listed under the letter shown becomes the selected one.
    if (!id) {
        const QList<int> after = entryIds();
        const QSet<int> old(before.begin(), before.end());
        for (int row = 0; row < after.size(); ++row)
            if (!old.contains(after.at(row))) {
                m_list->setCurrentRow(row);
                break;
            }
    }
    if (selectedId() >= 0)
        showCard(selectedId());
    return true;
}

void EmployeeCardIndexPage::addEmployee()
{
    openCard(std::nullopt);
}

void EmployeeCardIndexPage::editEmployee()
{
    if (selectedId() >= 0)
        openCard(selectedId());
}

void EmployeeCardIndexPage::deleteEmployee()
{
    const QListWidgetItem *item = m_list->currentItem();
    const int id = selectedId();
    if (!m_connection || id < 0 || !DeleteEmployee(window(), *m_connection, id, item->text()))
        return;
    {
        const QSignalBlocker block(m_list);
        delete m_list->takeItem(m_list->row(item));
        m_list->setCurrentRow(-1);
    }
    employeeDeleted(id);
    selectionChanged();
    emit employeesChanged();
}

void EmployeeCardIndexPage::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    m_connection = &dataModule.ZUserDataConnection;
    m_firm = firm;
    m_actions[ActionId::AddMen]->setEnabled(true);
    m_preview->setDocument(PreparedDocument());
    m_previewedId = -1;
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
    }
    m_content.companyOpened();
}

void EmployeeCardIndexPage::companyClosed()
{
    m_connection = nullptr;
    m_content.companyClosed();
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
    }
    m_preview->setDocument(PreparedDocument());
    m_previewedId = -1;
    m_actions[ActionId::AddMen]->setEnabled(false);
    sharedActionsChanged();
}

void EmployeeCardIndexPage::pageShown()
{
    m_content.shown();
}

void EmployeeCardIndexPage::pageLeft()
{
    m_content.left();
    // The preview keeps its card; the list starts without a selection when
    // the page is shown again.
    const QSignalBlocker block(m_list);
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

// ------------------------------------------------------------ overview

EmployeeOverviewPage::EmployeeOverviewPage(const ActionList &actions, EmployeeCardIndexPage *cardIndex,
                                           QWidget *parent)
    : ListPage(EmployeeOverviewList(), parent), m_actions(actions), m_cardIndex(cardIndex)
{
    setObjectName(QStringLiteral("PrehledPage"));
    setColumnWidthOnOpen(OverviewColumnWidth);
    putOnToolBar(actions, {ActionId::AddMen, ActionId::EditMen, std::nullopt, ActionId::PrintActualMan,
                           ActionId::AddZaznamZamestnance, std::nullopt, ActionId::DeleteMAn});

    connect(cardIndex, &EmployeeCardIndexPage::employeesChanged, this, [this] { reload(); });
    connect(this, &ListPage::currentIdChanged, this, &EmployeeOverviewPage::updateActions);
}

bool EmployeeOverviewPage::serves(ActionId id) const
{
    return id == ActionId::EditMen || id == ActionId::DeleteMAn || id == ActionId::PrintActualMan
           || id == ActionId::AddZaznamZamestnance;
}

bool EmployeeOverviewPage::canRun(ActionId) const
{
    return connection() && currentId() >= 0;
}

void EmployeeOverviewPage::run(ActionId id)
{
    if (id == ActionId::EditMen)
        editEmployee();
    else if (id == ActionId::DeleteMAn)
        deleteEmployee();
    else if (id == ActionId::PrintActualMan)
        showCard();
    else if (id == ActionId::AddZaznamZamestnance)
        emit injuryEntryRequested(currentId());
}

void EmployeeOverviewPage::addEmployee()
{
    m_cardIndex->openCard(std::nullopt);
}

void EmployeeOverviewPage::editEmployee()
{
    if (currentId() >= 0)
        m_cardIndex->openCard(currentId());
}

void EmployeeOverviewPage::deleteEmployee()
{
    const int id = currentId();
    if (id < 0)
        return;
    if (DeleteEmployee(window(), *connection(), id, currentRowText({"OSOBNICISLO", "PRIJMENI", "JMENO"}))) {
        m_cardIndex->employeeDeleted(id);
        m_cardIndex->refill();
    }
}

void EmployeeOverviewPage::showCard()
{
    const int id = currentId();
    if (id < 0)
        return;
    m_cardIndex->showCard(id);
    m_cardIndex->bringToFront();
}

void EmployeeOverviewPage::updateActions()
{
    sharedActionsChanged();
}

void EmployeeOverviewPage::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    m_firm = firm;
    ListPage::companyOpened(dataModule, firm);
    updateActions();
}

void EmployeeOverviewPage::companyClosed()
{
    ListPage::companyClosed();
    updateActions();
}
