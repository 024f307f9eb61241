/*
 * Exercises the main window over temporary data folders laid out by WriteRegistry: starting with
 * no company or with a missing or damaged one, opening, switching and renaming companies, the
 * school page coming and going, the pages and their lists, the status bar's reminders, and the
 * window's menus, actions, tab drawing and placement. ScriptedResponder answers and records
 * message and input boxes; dialogs the window opens modally are driven from a zero-delay timer
 * queued just before the action that opens them. Where the window works something out in the
 * background, QTRY waits for it.
 */
#include "Contacts.h"
#include "ContactsPrintout.h"
#include "ActionBar.h"
#include "DrawnTabBar.h"
#include "DepartmentsPage.h"
#include "EmployeePages.h"
#include "Error.h"
#include "FirmBackup.h"
#include "FirmForm.h"
#include "FirmRegistry.h"
#include "InjuryPages.h"
#include "RecordDialog.h"
#include "SetupForm.h"
#include "GuiTestSupport.h"
#include "MessageBoxes.h"
#include "ListPage.h"
#include "ProfileFile.h"
#include "TestMain.h"
#include "UrazData.h"
#include "UrazForm.h"

#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace {

// Finds a top-level menu by its caption with the mnemonic ampersand removed; nullptr if the bar
// has none.
QMenu *topMenu(TUrazForm &form, const QString &caption)
{
    for (QAction *entry : form.menuBar()->actions())
        if (QString(entry->text()).remove('&') == caption)
            return entry->menu();
    return nullptr;
}

// Every item of the menu bar, in submenus too.
QSet<QAction *> menuItems(const QList<QAction *> &entries)
{
    // A set, so an action reachable from several menus counts once.
    QSet<QAction *> items;
    for (QAction *entry : entries) {
        items.insert(entry);
        if (entry->menu())
            items.unite(menuItems(entry->menu()->actions()));
    }
    return items;
}

// The window over one company, "Jedna", opened as at the start, with every
// box it shows answered and recorded.
struct OneCompanyWindow
{
    // The registry is written in Folder's constructor, so it exists before the window member
    // further down is built.
    struct Folder : TempDataFolder
    {
        Folder() { WriteRegistry(*this, "Firm1\\", {"Jedna"}); }
    };
    Folder folder;
    // Declared before the window, so boxes shown while the company opens are already recorded.
    ScriptedResponder responder;
    TUrazData data;
    TUrazForm form{data};
    // FormShow is what opens the last company, as on a real start.
    OneCompanyWindow() { form.FormShow(); }
};

QStringList captionsOf(const QList<QAction *> &actions)
{
    QStringList captions;
    for (QAction *entry : actions)
        captions << (entry->isSeparator() ? QStringLiteral("-") : QString(entry->text()).remove('&'));
    return captions;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends standard locations to separate test folders, so settings written by these
    // tests stay apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void firstStartCreatesAndOpensTheFirstCompany_data()
    {
        // A typed company name, or std::nullopt for an input box that was cancelled, which is
        // expected to leave the name empty.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("name typed") << std::optional<QString>(QStringLiteral("Stavby Novák s.r.o.")) << "Stavby Novák s.r.o.";
        QTest::newRow("cancelled: empty name") << std::optional<QString>() << "";
    }
    void firstStartCreatesAndOpensTheFirstCompany()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(QString, name);
        TempDataFolder folder;
        ScriptedResponder responder;
        // The one input box asked on a start without companies gets this answer.
        responder.answerInput(typed);
        TUrazData data;
        TUrazForm form(data);
        QCOMPARE(form.windowTitle(), QStringLiteral("Trelvo"));
        form.FormShow();

        // Only the name is asked; the company folder Firm1, its registry entry path1 and both
        // database files are created without further boxes.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown[0].kind, MessageKind::Input);
        QCOMPARE(responder.shown[0].caption, QStringLiteral("Před prvním spuštěním zadejte název firmy"));
        QCOMPARE(responder.shown[0].text, QStringLiteral("Zapište název firmy"));
        ProfileFile index(folder.file("index.ini"));
        QCOMPARE(index.readString("Setup", "LastFirmPath"), QStringLiteral("Firm1\\"));
        QCOMPARE(index.sectionKeys("Firmy"), QStringList{QStringLiteral("path1")});
        QCOMPARE(ProfileFile(folder.file("Firm1/Firm.ini")).readString("Firma", "Name"), name);
        QVERIFY(QFileInfo::exists(folder.file("Firm1/TRELVOFIRMA.FDB")));
        QVERIFY(QFileInfo::exists(folder.file("TRELVOCOMMON.FDB")));
        // The title names the company and its folder in display form.
        const QString expected = QStringLiteral("Trelvo - ") + name + QStringLiteral(" (")
                                 + FirmRegistry(folder.path()).folderPathForDisplay("Firm1\\") + ")";
        QCOMPARE(form.windowTitle(), expected);
        QVERIFY(form.firm());
        QCOMPARE(form.firm()->name, name);
        // The fixed lists are open on the new (empty) database.
        // The book's nineteen columns, the deadline of the injury record, the
        // report at once and the regime.
        QCOMPARE(form.findChild<ListPage *>(QStringLiteral("KnihaPage"))->model()->columnCount(), 22);
        QCOMPARE(form.findChild<ListPage *>(QStringLiteral("StrediskaGrid"))->model()->columnCount(), 8);
    }

    void statusBarRemindsOfAMissingBackup()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Jedna"});
        TUrazData data;
        TUrazForm form(data);
        form.FormShow();
        // Lets the background reads finish before the reminder is checked hidden; QTRY_VERIFY on a
        // hidden label would pass at once even if a late update were still to show it.
        form.finishStatusReads();
        auto *reminder = form.statusBar()->findChild<QLabel *>(QStringLiteral("BackupReminder"));
        QVERIFY(reminder);
        QVERIFY(reminder->isHidden());  // nothing to lose yet

        // An employee row written inside change() gives the company something to lose.
        data.ZUserDataConnection.change(
            [&] { data.ZUserDataConnection.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Jan', 'Novák');"); });
        form.FormShow();
        // Worked out beside the window: it shows when it arrives.
        QTRY_VERIFY(!reminder->isHidden());
        QVERIFY(reminder->text().contains(QStringLiteral("dosud nebyla zálohována")));

        // After a backup to a file in the folder, the same company no longer gets the reminder.
        BackupCompany(data, form.opener().registry(), "Firm1\\", folder.file("zaloha.trz"));
        form.FormShow();
        form.finishStatusReads();
        QVERIFY(reminder->isHidden());
    }

    // The company-only items start disabled, are enabled by opening the company in FormShow and
    // are disabled again by CloseFirm.
    void companyItemsAreEnabledOnlyWhileACompanyIsOpen()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Jedna"});
        TUrazData data;
        TUrazForm form(data);
        const QList<QAction *> items = {form.dbaseTransferItem(), form.transferItem(), form.action(ActionId::FirmSetting)};
        for (QAction *item : items)
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        form.FormShow();
        for (QAction *item : items)
            QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        form.opener().CloseFirm();
        for (QAction *item : items)
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
    }

    void firmSettingSavesAndReopensTheCompany()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Jedna"});
        TUrazData data;
        TUrazForm form(data);
        form.FormShow();
        // The school page starts hidden, since WriteRegistry's school setting defaults to off.
        QVERIFY(!form.schoolPageVisible());
        // Queued before the trigger, whose modal company window runs the event loop; the timer
        // renames the company, turns on school injuries and saves with "Zavřít".
        QTimer::singleShot(0, [] {
            auto *firm = qobject_cast<TForm2 *>(QApplication::activeModalWidget());
            QVERIFY(firm);
            firm->edit(QStringLiteral("Name"))->setText(QStringLiteral("Dvě"));
            firm->schoolBox()->setChecked(true);
            firm->findChild<QPushButton *>(QStringLiteral("ZavritButton"))->click();
        });
        form.action(ActionId::FirmSetting)->trigger();
        // By the time trigger() returns the company has been reopened with the saved settings:
        // school page, name and title follow them.
        QVERIFY(form.schoolPageVisible());
        QCOMPARE(form.firm()->name, QStringLiteral("Dvě"));
        QVERIFY(form.windowTitle().contains(QStringLiteral("Dvě")));
    }

    // The contacts printout names the company as it is now, without the
    // window "Firma" ever saved: a new company, one renamed while open, one
    // renamed while another was open (in step once it opens).
    void contactsHeadingFollowsTheCompanyName()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Jedna", "Dvě"});
        TUrazData data;
        TUrazForm form(data);
        form.FormShow();
        TKontakt contact = NewContact();
        contact.setText("PRIJMENI", QStringLiteral("Novák"));
        InsertContact(data.ZUserDataConnection, contact);
        // Prepares the stored contacts printout on the open company's connection and reads its
        // heading field.
        auto heading = [&] {
            return PrepareStoredPrintout(ContactsPrintout(), data.ZUserDataConnection, 0).textOf(QStringLiteral("firma"));
        };
        QCOMPARE(heading(), QStringLiteral("Jedna"));

        // Drives the modal setup window: selects the first company, types a new name, saves it
        // with EditButton and closes.
        QTimer::singleShot(0, [] {
            auto *setup = qobject_cast<TSetUpForm *>(QApplication::activeModalWidget());
            QVERIFY(setup);
            setup->FirmList->setCurrentIndex(0);
            setup->FirmListChange(0);
            setup->NameEdit->setText(QStringLiteral("Jedna nová"));
            setup->EditButton->click();
            setup->close();
        });
        form.action(ActionId::SetupAction)->trigger();
        QCOMPARE(heading(), QStringLiteral("Jedna nová"));

        // Renames the first company through the registry while the second is open; after switching
        // back the heading must show the newer name.
        form.opener().ChangeFirm(QStringLiteral("Firm2\\"));
        form.opener().registry().RenameFirm(0, QStringLiteral("Jedna třetí"));
        form.opener().ChangeFirm(QStringLiteral("Firm1\\"));
        QCOMPARE(heading(), QStringLiteral("Jedna třetí"));
    }

    void aRemovedLastCompanyStartsFirstCompanyCreation()
    {
        TempDataFolder folder;
        // WriteRegistry creates only Firm1, so the last folder named in the index does not exist.
        WriteRegistry(folder, "Firm2\\", {"Jedna"});  // Firm2 does not exist
        ScriptedResponder responder;
        responder.answerInput(QStringLiteral("Nová"));
        TUrazData data;
        TUrazForm form(data);
        form.FormShow();
        // A missing last company is handled like a first start: one name box and nothing else.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown[0].text, QStringLiteral("Zapište název firmy"));
        ProfileFile index(folder.file("index.ini"));
        // The new company takes the missing folder's place, Firm2, registered as path2 next to
        // path1.
        QCOMPARE(index.readString("Setup", "LastFirmPath"), QStringLiteral("Firm2\\"));
        QCOMPARE(index.sectionKeys("Firmy"), (QStringList{"path1", "path2"}));
        QCOMPARE(form.firm()->name, QStringLiteral("Nová"));
        // The first company is untouched.
        QCOMPARE(ProfileFile(folder.file("Firm1/Firm.ini")).readString("Firma", "Name"), QStringLiteral("Jedna"));
    }

    void schoolSettingShowsOrHidesThePage_data()
    {
        QTest::addColumn<bool>("school");
        QTest::addColumn<QStringList>("tabs");
        // Six pages without school injuries; with them "Školní úrazy" appears as the fourth of
        // seven.
        QTest::newRow("off") << false
                             << QStringList{"Kartotéka", "Kniha úrazů", "Registrované úrazy", "Přehled zaměstnanců",
                                            "Střediska", "Statistika"};
        QTest::newRow("on") << true
                            << QStringList{"Kartotéka", "Kniha úrazů", "Registrované úrazy", "Školní úrazy",
                                           "Přehled zaměstnanců", "Střediska", "Statistika"};
    }
    void schoolSettingShowsOrHidesThePage()
    {
        QFETCH(bool, school);
        QFETCH(QStringList, tabs);
        TempDataFolder folder;
        // Both companies get the same school setting; Firm2's is flipped below before the switch.
        WriteRegistry(folder, "Firm1\\", {"Škola", "Továrna"}, school);
        ScriptedResponder responder;
        TUrazData data;
        TUrazForm form(data);
        form.FormShow();
        // Opening an existing company shows no box.
        QVERIFY(responder.shown.isEmpty());
        QStringList shown;
        for (int i = 0; i < form.pageControl()->count(); ++i)
            shown << form.pageControl()->tabText(i);
        QCOMPARE(shown, tabs);
        QCOMPARE(form.schoolMenu()->menuAction()->isVisible(), school);

        // Switching to a company with the other setting turns the page round.
        WriteFile(folder.file("Firm2/Firm.ini"),
                  QByteArray("[Firma]\r\nName=Druhá\r\nSKUraz=") + (school ? "0" : "1") + "\r\n");
        form.opener().ChangeFirm(QStringLiteral("Firm2\\"));
        // After the switch the page count flips between 6 and 7, "Statistika" stays last, and the
        // index remembers Firm2.
        QCOMPARE(form.pageControl()->count(), school ? 6 : 7);
        QCOMPARE(form.pageControl()->tabText(school ? 5 : 6), QStringLiteral("Statistika"));
        QCOMPARE(form.schoolMenu()->menuAction()->isVisible(), !school);
        QCOMPARE(ProfileFile(folder.file("index.ini")).readString("Setup", "LastFirmPath"), QStringLiteral("Firm2\\"));
    }

    void listsShowTheCompanysRows()
    {
        OneCompanyWindow opened;
        // Binds the four members of the window helper in declaration order.
        auto &[folder, responder, data, form] = opened;
        auto *departments = form.findChild<ListPage *>(QStringLiteral("StrediskaGrid"));
        QVERIFY(departments);
        QCOMPARE(departments->model()->rowCount(), 0);
        // A database error becomes a test failure with its message rather than an uncaught
        // exception.
        try {
            data.ZUserDataConnection.change([&] {
                data.ZUserDataConnection.execute(
                    "INSERT INTO STREDISKA (ID, NAME, STRED_ID, PARENTID) VALUES (7, 'Dílna', '01', 0);");
            });
        } catch (const TrelvoError &error) {
            QFAIL(qPrintable(error.message()));
        }
        form.FormShow();
        // Only the page shown reads when the company opens; the departments
        // are read when their page is shown.
        QCOMPARE(departments->model()->rowCount(), 0);
        form.pageControl()->setCurrentWidget(form.findChild<QWidget *>(QStringLiteral("StrediskaPage")));
        QCOMPARE(departments->model()->rowCount(), 1);
        QCOMPARE(departments->model()->cellText(0, "NAME"), QStringLiteral("Dílna"));
        // The injury grids get their fixed column widths.
        QCOMPARE(form.findChild<ListPage *>(QStringLiteral("RegistrovanePage"))->grid()->columnWidth(0), 40);
        QCOMPARE(form.findChild<ListPage *>(QStringLiteral("KnihaPage"))->grid()->columnWidth(3), 60);
    }

    void employeeCardIsShownOnTheCardIndex()
    {
        OneCompanyWindow opened;
        auto &[folder, responder, data, form] = opened;
        // Both employees belong to department 5, which is inserted first in the same block.
        RecordValues first = EmptyEmployee();
        first.setText("OSOBNICISLO", "Z0001");
        first.setText("PRIJMENI", "Novák");
        first.setInteger("STREDISKO", 5);
        // The second is a copy of the first with its own number and surname.
        RecordValues second = first;
        second.setText("OSOBNICISLO", "Z0002");
        second.setText("PRIJMENI", "Malý");
        try {
            data.ZUserDataConnection.execute("INSERT INTO STREDISKA (ID, STRED_ID, NAME) VALUES (5, '05', 'Dílna');");
            SaveEmployee(data.ZUserDataConnection, first, std::nullopt);
            SaveEmployee(data.ZUserDataConnection, second, std::nullopt);
        } catch (const TrelvoError &error) {
            QFAIL(qPrintable(error.message()));
        }
        form.FormShow();
        auto *cardIndex = form.findChild<EmployeeCardIndexPage *>();
        auto *overview = form.findChild<EmployeeOverviewPage *>();
        QVERIFY(cardIndex && overview);
        QCOMPARE(form.pageControl()->currentWidget(), cardIndex);
        QCOMPARE(cardIndex->list()->count(), 2);
        QCOMPARE(cardIndex->previewedId(), cardIndex->entryIds().first());  // the first one is previewed

        // "Náhled zaměstnance" on the overview shows the current row's card on "Kartotéka".
        form.pageControl()->setCurrentWidget(overview);
        // Nothing is selected on the card index itself, so the preview below must come from the
        // overview's selection.
        QVERIFY(cardIndex->selectedId() < 0);
        const int id = cardIndex->entryIds().last();
        QVERIFY(overview->selectId(id));
        // The action behind "Náhled zaměstnance".
        QAction *print = form.action(ActionId::PrintActualMan);
        QVERIFY(print->isEnabled());
        print->trigger();
        QCOMPARE(form.pageControl()->currentWidget(), cardIndex);
        QCOMPARE(cardIndex->previewedId(), id);

        // The same on the departments page, for the employee node chosen there.
        auto *departments = form.findChild<DepartmentsPage *>();
        form.pageControl()->setCurrentWidget(departments);
        // On the departments page the action waits for an employee node to be chosen.
        QVERIFY(!print->isEnabled());
        QVERIFY(departments->selectEmployee(id));
        QVERIFY(print->isEnabled());
        // Previews the other employee first, so the trigger below must visibly bring back the
        // chosen one.
        cardIndex->showCard(cardIndex->entryIds().first());
        print->trigger();
        QCOMPARE(form.pageControl()->currentWidget(), cardIndex);
        QCOMPARE(cardIndex->previewedId(), id);
        // None of this shows a message box.
        QVERIFY(responder.shown.isEmpty());
    }

    // "Přidat záznam o úrazu" on the card index starts a book entry for the
    // selected employee; "Náhled zaměstnance" on the book shows his card; an
    // entry that waits for an injury record is counted in the status bar.
    void injuryBookMeetsTheEmployeePages()
    {
        OneCompanyWindow opened;
        auto &[folder, responder, data, form] = opened;
        RecordValues employee = EmptyEmployee();
        employee.setText("OSOBNICISLO", "Z0001");
        employee.setText("PRIJMENI", "Novák");
        employee.setText("JMENO", "Jan");
        try {
            SaveEmployee(data.ZUserDataConnection, employee, std::nullopt);
        } catch (const TrelvoError &error) {
            QFAIL(qPrintable(error.message()));
        }
        form.FormShow();
        auto *cardIndex = form.findChild<EmployeeCardIndexPage *>();
        auto *book = form.findChild<InjuryBookPage *>();
        QVERIFY(cardIndex && book);
        const int id = cardIndex->entryIds().first();
        cardIndex->list()->setCurrentRow(0);
        QVERIFY(cardIndex->addInjuryAction()->isEnabled());

        // The entry is saved as the book entry window offers it, made fatal.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QRadioButton *kind : dialog->findChildren<QRadioButton *>())
                if (kind->text() == QStringLiteral("Smrtelný"))
                    kind->setChecked(true);
            dialog->accept();
        });
        // Opens the book entry dialog modally; the queued timer above fills and accepts it.
        cardIndex->addInjuryAction()->trigger();
        // The status bar knows as soon as the count arrives; the book reads
        // the entry when it is shown.
        auto *pending = form.statusBar()->findChild<QLabel *>(QStringLiteral("PendingRecords"));
        QVERIFY(pending);
        QTRY_VERIFY2(pending->text().startsWith(QStringLiteral("1 úraz čeká na záznam o úrazu")),
                     qPrintable(pending->text()));
        QCOMPARE(book->model()->rowCount(), 0);
        form.pageControl()->setCurrentWidget(book);
        QCOMPARE(book->model()->rowCount(), 1);
        QCOMPARE(book->model()->cellText(0, "PRIJMENI"), QStringLiteral("Novák"));
        // The entry points to the employee selected on the card index.
        QCOMPARE(book->model()->cellText(0, "IDZAMESTNANCE").toInt(), id);

        // Selecting the entry enables the preview action; its trigger switches back to the card
        // index with that employee previewed.
        book->selectId(book->model()->idAt(0));
        QAction *print = form.action(ActionId::PrintActualMan);
        QVERIFY(print->isEnabled());
        print->trigger();
        QCOMPARE(form.pageControl()->currentWidget(), cardIndex);
        QCOMPARE(cardIndex->previewedId(), id);
        QVERIFY(responder.shown.isEmpty());
    }

    void aDamagedDatabaseIsReportedAndAnotherCompanyCanBeChosen()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Poškozená", "Zdravá"});
        // 70000 bytes of filler in place of the company database, so opening it fails.
        WriteFile(folder.file("Firm1/TRELVOFIRMA.FDB"), QByteArray(70000, 'x'));
        ScriptedResponder responder;
        TUrazData data;
        TUrazForm form(data);
        form.FormShow();
        // One error box carrying the application title, and the window stays without a company.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown[0].kind, MessageKind::Error);
        QCOMPARE(responder.shown[0].caption, ApplicationTitle);
        QVERIFY(!responder.shown[0].text.isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Trelvo"));
        QVERIFY(!form.firm());
        // The damaged file is still there as it was.
        QCOMPARE(QFileInfo(folder.file("Firm1/TRELVOFIRMA.FDB")).size(), 70000);

        // The healthy second company opens without another box, so the count stays 1.
        form.opener().ChangeFirm(QStringLiteral("Firm2\\"));
        QVERIFY(form.windowTitle().startsWith(QStringLiteral("Trelvo - Zdravá (")));
        QCOMPARE(responder.shown.size(), 1);
    }

    // At the starting size every action of every page has its button in
    // sight (the toolbars wrap, nothing waits behind "»"; a preview's tools
    // too), the actions of a list are also in its context menu, and every
    // action of the window is in a menu of the menu bar, where the keyboard
    // reaches it.
    void everyActionIsReachableAtTheStartingSize()
    {
        OneCompanyWindow opened;
        auto &[folder, responder, data, form] = opened;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTabWidget *pages = form.pageControl();
        const QSet<QAction *> inMenus = menuItems(form.menuBar()->actions());
        int checked = 0;
        // Visits each page in turn; processEvents lets its toolbars lay out before their buttons
        // are measured.
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QWidget *page = pages->widget(i);
            QApplication::processEvents();
            for (ActionBar *bar : page->findChildren<ActionBar *>()) {
                if (!bar->isVisible())
                    continue;
                for (QAction *action : bar->actions()) {
                    if (action->isSeparator() || !action->isVisible())
                        continue;
                    // Each visible action needs a visible button lying inside its bar and inside
                    // the page.
                    const QWidget *button = bar->itemOf(action);
                    const QString what = pages->tabText(i) + ": " + action->text();
                    QVERIFY2(button && button->isVisible(), qPrintable(what));
                    QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(what));
                    // The button's origin mapped into page coordinates, with its size, must fit
                    // the page.
                    QVERIFY2(page->rect().contains(QRect(button->mapTo(page, QPoint(0, 0)), button->size())),
                             qPrintable(what));
                    // Actions of the window itself must also be in a menu; actions a page keeps to
                    // itself are exempt.
                    QVERIFY2(inMenus.contains(action) || !form.actions().contains(action), qPrintable(what));
                    ++checked;
                }
            }
            // Each toolbar action of a list must also be among its grid's actions.
            for (ListPage *list : page->findChildren<ListPage *>())
                for (QAction *action : list->toolBar()->actions())
                    QVERIFY2(list->grid()->actions().contains(action), qPrintable(action->text()));
        }
        // Guards against a pass that checked almost nothing, such as one where the bars were all
        // hidden.
        QVERIFY(checked > 20);
    }

    void windowFrame()
    {
        TempDataFolder folder;
        TUrazData data;
        // Without a stored placement the window starts at its starting size.
        QSettings("Kavrin", "Trelvo").remove("TUrazForm/Geometry");
        TUrazForm form(data);
        QCOMPARE(form.minimumSize(), QSize(695, 540));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The starting size is the initial size cut to the available screen, then raised to the
        // minimum of 695x540; on a screen smaller than that the minimum wins.
        QCOMPARE(form.size(), QSize(TUrazForm::InitialWidth, TUrazForm::InitialHeight).boundedTo(screen).expandedTo(QSize(695, 540)));
        form.resize(300, 200);
        // Resizing below the minimum is clamped to 695x540.
        QCOMPARE(form.size(), QSize(695, 540));

        QCOMPARE(captionsOf(form.menuBar()->actions()),
                 (QStringList{"Soubor", "Databáze", "Nastavení", "Nápověda", "Test"}));
        // The menu "Test" exists but is not shown.
        QVERIFY(!topMenu(form, "Test")->menuAction()->isVisible());
        QCOMPARE(captionsOf(topMenu(form, "Soubor")->actions()),
                 (QStringList{"Změna firmy", "Nastavení firem", "-", "Zálohovat firmu…", "Obnovit firmu ze zálohy…",
                              "Zálohovat číselníky…", "Obnovit číselníky ze zálohy…", "-", "Zavřít"}));
        // The last entry, "Zavřít", carries Alt+F4.
        QCOMPARE(topMenu(form, "Soubor")->actions().last()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(captionsOf(topMenu(form, "Databáze")->actions()),
                 (QStringList{"Zaměstnanci", "Kniha úrazů", "Registrované úrazy", "Školní úrazy", "Střediska",
                              "Databáze zranění",
                              "Databáze části těla", "Zdravotní pojišťovny", "Aktualizace číselníků…",
                              "Převod zaměstnanců z dBASE…"}));
        QCOMPARE(captionsOf(form.schoolMenu()->actions()),
                 (QStringList{"Přidat školní záznam o úrazu", "Upravit školní záznam o úrazu",
                              "Tisk školního záznamu o úrazu", "Hlášení a odeslání…", "Tisk formuláře", "-",
                              "Odstranit záznam"}));
        // A page's menu holds its actions; one that pages share is listed once.
        QCOMPARE(captionsOf(topMenu(form, "Databáze")->actions().at(0)->menu()->actions()),
                 (QStringList{"Přidat zaměstnance", "Upravit zaměstnance", "-", "Odstranit zaměstnance", "-",
                              "Přidat záznam o úrazu", "-", "Náhled zaměstnance"}));
        QCOMPARE(captionsOf(topMenu(form, "Databáze")->actions().at(4)->menu()->actions()),
                 (QStringList{"Úprava středisek", "Přiřadit zaměstnance ke středisku", "Odstranit středisko"}));
        QCOMPARE(captionsOf(topMenu(form, "Nastavení")->actions()),
                 (QStringList{"Nastavení firmy", "Úprava středisek"}));
        QCOMPARE(captionsOf(topMenu(form, "Nápověda")->actions()),
                 (QStringList{"O programu", "Nápověda k programu"}));
        // Every menu opens from the keyboard, Alt and a letter of its own.
        for (const QList<QAction *> &siblings : {form.menuBar()->actions(), topMenu(form, "Databáze")->actions()}) {
            QSet<QString> keys;
            for (const QAction *entry : siblings) {
                // Entries without a submenu and the hidden menu "Test" need no letter of their
                // own.
                if (!entry->menu() || entry == form.testMenu()->menuAction())
                    continue;
                const QString key = QKeySequence::mnemonic(entry->text()).toString();
                QVERIFY2(!key.isEmpty() && !keys.contains(key), qPrintable(entry->text()));
                keys.insert(key);
            }
        }
        // These code-list items are enabled even with no company open.
        for (QAction *later : {form.injuryCodesItem(), form.bodyPartsItem(), form.insurersItem(),
                               form.codeListUpdateItem()})
            QVERIFY(later->isEnabled());
        QCOMPARE(form.actions().size(), 43);
    }

    // Per action: object name, caption, status tip, and whether it is enabled on a window built
    // without opening a company.
    void actions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ChangeFirm") << "ChangeFirm" << "Změna firmy" << "Změna firmy" << true;
        QTest::newRow("SetupAction") << "SetupAction" << "Nastavení programu" << "Nastavení programu" << true;
        QTest::newRow("AddUraz") << "AddUraz" << "Přeregistrovat úraz" << "Registrovat záznam" << false;
        QTest::newRow("RegPrintEmpty") << "RegPrintEmpty" << "Tisk registračního formuláře"
                                       << "Náhled a tisk prázdného registračního formuláře" << true;
        QTest::newRow("ZaznamPrintEmpty") << "ZaznamPrintEmpty" << "Tisk formuláře"
                                          << "Náhled a tisk prázdného formuláře" << true;
        QTest::newRow("SKUrazPrintEmpty") << "SKUrazPrintEmpty" << "Tisk formuláře"
                                          << "Náhled a tisk prázdného formuláře" << true;
        QTest::newRow("PrintHlZmenEmpty") << "PrintHlZmenEmpty" << "Tisk formuláře hlášení změn"
                                          << "Tisk formuláře hlášení změn" << true;
        QTest::newRow("DeleteMAn") << "DeleteMAn" << "Odstranit zaměstnance" << "Odstranit zaměstnance" << false;
        QTest::newRow("FirmSetting") << "FirmSetting" << "Nastavení firmy" << "" << false;
        QTest::newRow("SendSkUraz") << "SendSkUraz" << "Hlášení a odeslání…"
                                    << "Hlášení úrazu žáka a zaslání záznamu: komu, do kdy a kdy bylo odesláno" << false;
    }
    void actions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        TempDataFolder folder;
        TUrazData data;
        TUrazForm form(data);
        QAction *action = form.findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->statusTip(), hint);
        QCOMPARE(action->isEnabled(), enabled);
    }

    // Samples one pixel inside each tab's top-left corner: navy for the selected letter tab,
    // silver for another.
    void letterTabsDrawTheSelectedTabNavy()
    {
        DrawnTabBar bar(DrawnTabBar::Variant::LetterTabs, true);
        for (const char *letter : {"Vše", "A", "Á", "B"})
            bar.addTab(QString::fromUtf8(letter));
        bar.setCurrentIndex(2);
        bar.resize(bar.sizeHint());
        const QImage image = bar.grab().toImage();
        const QRect selected = bar.tabRect(2);
        const QRect other = bar.tabRect(0);
        QCOMPARE(QColor(image.pixel(selected.left() + 1, selected.top() + 1)), QColor(0, 0, 128));
        QCOMPARE(QColor(image.pixel(other.left() + 1, other.top() + 1)), QColor(192, 192, 192));
    }

    void selectedPageCaptionIsNotClipped()
    {
        // Yellowish, anti-aliased edges included.
        auto yellowRows = [](const QImage &image, const QRect &area) {
            // Returns the first and last rows holding any yellowish pixel in the area, or -1 for
            // both if there is none.
            int top = -1, bottom = -1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 160 && c.green() > 160 && c.blue() < 100) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                        // One hit is enough for a row; the scan moves on to the next.
                        break;
                    }
                }
            return std::pair(top, bottom);
        };
        const QString caption = QStringLiteral("Školní úrazy");  // a háček above, a descender below
        DrawnTabBar bar(DrawnTabBar::Variant::MainPages, true);
        bar.addTab(QStringLiteral("Kartotéka"));
        bar.addTab(caption);
        bar.setCurrentIndex(1);
        bar.resize(bar.sizeHint());
        const QImage image = bar.grab().toImage();
        const auto [top, bottom] = yellowRows(image, bar.tabRect(1).intersected(image.rect()));

        // The caption drawn alone in yellow on grey with the bar's font, centred in a large image,
        // gives its full uncut height.
        QImage reference(400, 100, QImage::Format_RGB32);
        reference.fill(QColor(128, 128, 128));
        QPainter painter(&reference);
        painter.setFont(bar.font());
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(reference.rect(), Qt::AlignCenter, caption);
        painter.end();
        const auto [refTop, refBottom] = yellowRows(reference, reference.rect());

        // top > 0 also fails when no yellow was found (-1) or when the caption touches the first
        // row.
        QVERIFY(top > 0);
        QVERIFY2(bottom < image.height() - 1, qPrintable(QString("caption reaches row %1 of %2").arg(bottom).arg(image.height())));
        // One row of tolerance for anti-aliased edges.
        QVERIFY2(bottom - top >= refBottom - refTop - 1,
                 qPrintable(QString("caption %1 rows high, whole %2").arg(bottom - top).arg(refBottom - refTop)));
    }

    void aLaterStartBringsTheWindowBack()
    {
        TempDataFolder folder;
        ScriptedResponder responder;
        TUrazData data;
        TUrazForm form(data);
        form.setWindowState(Qt::WindowMinimized);
        // From a minimized state bringToFront restores and shows the window, and the placement
        // store is on.
        form.bringToFront();
        QVERIFY(!form.isMinimized());
        QVERIFY(form.isVisible());
        QVERIFY(form.placementStoreEnabled());
    }

    void placementStoreIsOffWhileMinimized()
    {
        TempDataFolder folder;
        TUrazData data;
        TUrazForm form(data);
        QVERIFY(form.placementStoreEnabled());
        form.setWindowState(Qt::WindowMinimized);
        // No placement is stored while minimized; leaving that state turns the store back on.
        QVERIFY(!form.placementStoreEnabled());
        form.setWindowState(Qt::WindowNoState);
        QVERIFY(form.placementStoreEnabled());
    }

    void selectedTabIsDrawnGreyWithYellowCaption()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Ukázková firma"}, true);
        ScriptedResponder responder;
        TUrazData data;
        TUrazForm form(data);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Without FormShow the company opens only after the window is shown, so QTRY waits for it.
        QTRY_VERIFY(form.firm());  // the company opens once the window is shown
        QVERIFY(responder.shown.isEmpty());
        DrawnTabBar *bar = form.tabBar();
        const QImage image = bar->grab().toImage();
        const QRect selected = bar->tabRect(bar->currentIndex());
        const QRect other = bar->tabRect(1);
        // Two pixels in at mid height: grey for the selected tab, silver for the second.
        QCOMPARE(QColor(image.pixel(selected.left() + 2, selected.center().y())), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(other.left() + 2, other.center().y())), QColor(192, 192, 192));
        bool yellow = false;
        // Searches the selected tab's columns, from its top to the image's bottom, for a pure
        // yellow caption pixel.
        for (int x = selected.left(); x < selected.right() && !yellow; ++x)
            for (int y = selected.top(); y < image.height() && !yellow; ++y)
                yellow = QColor(image.pixel(x, y)) == QColor(255, 255, 0);
        QVERIFY(yellow);
        if (const QByteArray shots = qgetenv("TRELVO_SCREENSHOT_DIR"); !shots.isEmpty())
            form.grab().save(QString::fromLocal8Bit(shots) + "/main-window.png");
    }
};

TRELVO_TEST(MainWindowTest)
#include "MainWindowTest.moc"
