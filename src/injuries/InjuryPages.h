#pragma once

// The three injury pages of the main window: the book, the registered records
// with the reports of changes of the selected one beneath them, and the school
// records. Each is a list with its toolbar; every action acts on the stored ID
// of the row the user sees, and after it the lists are read again with their
// sort, the current record being the one just saved.
//
// The actions that need a row do nothing on an empty list or without a
// company. A database failure is shown in Czech and the lists keep their rows.

#include "Firm.h"
#include "InjuryDocuments.h"
#include "ListPage.h"
#include "RecordDialog.h"

#include <functional>

class BackgroundRead;
class QLabel;
class QSplitter;

// What printing a stored record does: its preview, unless replaced (tests).
using RecordPrinter = std::function<void(InjuryDocument document, int id)>;

// A list page of injury records: it runs the record windows on the row the
// user sees and prints what was saved when "Po vložení vytisknout" was ticked.
class InjuryListPage : public ListPage
{
    Q_OBJECT

public:
    InjuryListPage(ListDefinition definition, QWidget *parent = nullptr);

    void setPrinter(RecordPrinter print) { m_print = std::move(print); }

protected:
    // Runs `dialog` for the current row of `list` (nothing without a company
    // or a row); a saved record is printed as `document` when asked for.
    std::optional<SavedRecord> runOnCurrent(ListPage &list, InjuryDocument document,
                                            const std::function<std::optional<SavedRecord>(int id)> &dialog);
    // The same for a window that makes a new record.
    std::optional<SavedRecord> runNew(InjuryDocument document,
                                      const std::function<std::optional<SavedRecord>()> &dialog);
    // Prints the current row of `list`.
    void printCurrent(ListPage &list, InjuryDocument document);

private:
    RecordPrinter m_print;
};

// "Hlášení změn": the reports of changes of one registered record, by date of
// writing. It has no toolbar of its own; its actions sit on the registered page.
class ChangeReportsList : public ListPage
{
    Q_OBJECT

public:
    explicit ChangeReportsList(QWidget *parent = nullptr);

    // Shows the reports of `recordId` (0: none). Throws TrelvoError.
    void showRecord(int recordId);
    int recordId() const { return m_recordId; }

    void companyOpened(TUrazData &data, const TFirm &firm) override;

protected:
    SqlFragment condition() const override;

private:
    int m_recordId = 0;
};

class RegisteredInjuriesPage : public InjuryListPage
{
    Q_OBJECT

public:
    RegisteredInjuriesPage(const ActionList &actions, QWidget *parent = nullptr);

    ChangeReportsList *reports() const { return m_reports; }
    QSplitter *splitter() const { return m_splitter; }
    // "Upravit data o úrazu", "Tisk registrovaného úrazu" (also a double click),
    // "Odstranit registraci záznamu", "Náhled zaměstnance".
    void editRecord();
    void printRecord();
    void deleteRegistration();
    void showEmployee();
    // The reports of changes of the current record.
    void addReport();
    void editReport();
    void deleteReport();
    void printReport();
    // A record of an injury from 2026: "Podklad pro portál SÚIP", "Odeslání
    // záznamu…" and "Aktualizace záznamu" (what changed since it was sent,
    // which replaces the reports of changes).
    void showPortalContent();
    void showSending();

    // Reads the list again when shown and makes `current` the current record
    // when given. A failure is shown.
    void refreshShowingErrors(int current = -1);

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;
    // The reports of changes beneath follow the page.
    void pageShown() override;
    void pageLeft() override;
    // "Náhled zaměstnance": the card of the current record's employee.
    bool serves(ActionId id) const override;
    bool canRun(ActionId id) const override;
    void run(ActionId id) override;

signals:
    // Registrations were taken back or a record edited: the book reads its
    // entries again.
    void registrationsChanged();
    // "Náhled zaměstnance": the window shows this employee's card.
    void employeeCardRequested(int employeeId);

private:
    void followCurrentRecord();
    void updateReportActions();
    void refreshReports(int current = -1);
    // Whether the current record is of an injury from 2026; false without one.
    bool currentFollowsNv322() const;
    // Beneath the list: the reports of changes of an older record, or what
    // changed since a record of 2026 was sent.
    void showUpdateOrReports();

    const ActionList &m_actions;
    ChangeReportsList *m_reports;
    QSplitter *m_splitter;
    QLabel *m_panelHeading = nullptr;
    QLabel *m_updateText = nullptr;
    TFirm m_firm;
};

class InjuryBookPage : public InjuryListPage
{
    Q_OBJECT

public:
    InjuryBookPage(const ActionList &actions, RegisteredInjuriesPage *registered, QWidget *parent = nullptr);

    // "Přidat záznam o úrazu" without an employee, and for the employee chosen
    // on another page.
    void addEntry();
    void addEntryFor(int employeeId);
    void editEntry();
    void printEntry();
    // "Přeregistrovat úraz": the entry is read again first; one that is
    // registered already is only reported.
    void registerEntry();
    // "Odstranit záznam": an unregistered entry after one question; for a
    // registered one the registration is offered for removal instead.
    void deleteEntry();
    void showEmployee();
    // An injury from 2026: "Ohlášení úrazu" (a fatal or serious one) and
    // "Odeslání ohlášení…".
    void showReportContent();
    void showReportSending();

    // The status-bar sentence about entries that wait for an injury record
    // and what is still to be sent, counted when the company opens and after
    // each change of the book; empty when nothing waits.
    QString pendingRecordsMessage() const { return m_pendingMessage; }
    // Counts again what waits or is still to be sent (also after a change of
    // the pupils' injuries, which the count includes), on a connection of its
    // own beside the window: pendingRecordsChanged tells the new sentence.
    void updatePendingRecords();
    bool countingPendingRecords() const;
    // Waits for the counting under way and takes its sentence at once.
    void finishCountingPendingRecords();

    // Reads the list again when shown, keeping the sort; `current` becomes
    // the current record when given. A failure is shown.
    void refreshShowingErrors(int current = -1);

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;
    // "Náhled zaměstnance": the card of the current entry's employee.
    bool serves(ActionId id) const override;
    bool canRun(ActionId id) const override;
    void run(ActionId id) override;

signals:
    // Entries were added, changed, registered or deleted: the employee card
    // that lists an employee's injuries is shown again.
    void bookChanged();
    void employeeCardRequested(int employeeId);
    // The entries waiting for an injury record changed (after each reading).
    void pendingRecordsChanged(const QString &message);

private:
    void runAdd(std::optional<int> employeeId);
    void updateActions();
    void showPendingMessage(const QString &message);

    const ActionList &m_actions;
    RegisteredInjuriesPage *m_registered;
    TFirm m_firm;
    QString m_pendingMessage;
    BackgroundRead *m_counting;
};

// "Školní úrazy": the school records with their actions.
class SchoolInjuriesPage : public InjuryListPage
{
    Q_OBJECT

public:
    SchoolInjuriesPage(const ActionList &actions, QWidget *parent = nullptr);

    void addRecord();
    void editRecord();
    void printRecord();
    void deleteRecord();
    // "Hlášení a odeslání": the reports and sendings of the current record.
    void showSending();

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;

signals:
    // Records were added, changed or deleted, or their sendings marked: the
    // count of what is still to be sent is made again.
    void recordsChanged();

private:
    void updateActions();
    void refreshShowingErrors(int current = -1);

    const ActionList &m_actions;
    TFirm m_firm;
};
