#include "EmployeeCard.h"
#include "DrawnTabBar.h"
#include "EmployeePages.h"
#include "MessageBoxes.h"
#include "PreviewPane.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QListWidget>
#include <QTimer>
#include <QTableView>

namespace {

int storeEmployee(Connection &db, const QString &number, const QString &surname)
{
    RecordValues values = EmptyEmployee();
    values.setText("OSOBNICISLO", number);
    values.setText("PRIJMENI", surname);
    values.setText("JMENO", "Jan");
    SaveEmployee(db, values, std::nullopt);
    return db.select("SELECT MAX(ID) AS LAST FROM ZAMESTNANCI;").integer(0, "LAST");
}

void addInjury(Connection &db, int employee)
{
    db.change([&] {
        db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, IDZAMESTNANCE) VALUES (%d, %d);",
                             {SqlValue::integer(employee + 1000), SqlValue::integer(employee)}));
    });
}

// The window's actions, the shared ones routed to the page shown as the
// window routes them.
struct Actions
{
    QObject owner;
    ActionList list = BuildActions(&owner);
    SharedActions router{list, {ActionId::PrintActualMan, ActionId::EditMen, ActionId::DeleteMAn,
                                ActionId::AddZaznamZamestnance}};
    QAction *operator[](ActionId id) const { return list[id]; }
};

} // namespace

class EmployeePagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    std::unique_ptr<Actions> m_actions;
    std::unique_ptr<EmployeeCardIndexPage> m_cardIndex;
    std::unique_ptr<EmployeeOverviewPage> m_overview;

    CompanyPage *m_shown = nullptr;

    Connection &db() { return m_company->company(); }
    // Shows `page` (nullptr: a page of neither kind) as the window does.
    void show(CompanyPage *page)
    {
        if (m_shown)
            m_shown->pageLeft();
        m_shown = page;
        if (page)
            page->pageShown();
        m_actions->router.setShownPage(page);
    }
    void open()
    {
        m_cardIndex->companyOpened(*m_company->data, TFirm());
        m_overview->companyOpened(*m_company->data, TFirm());
    }
    QString previewedName() { return m_cardIndex->preview()->document().textOf("jmeno"); }

private slots:
    void init()
    {
        m_company = std::make_unique<OpenCompany>();
        m_actions = std::make_unique<Actions>();
        m_cardIndex = std::make_unique<EmployeeCardIndexPage>(m_actions->list, PhotoServices());
        m_overview = std::make_unique<EmployeeOverviewPage>(m_actions->list, m_cardIndex.get());
        m_actions->router.addPage(m_cardIndex.get());
        m_actions->router.addPage(m_overview.get());
        m_shown = nullptr;
        show(m_cardIndex.get());
    }
    void cleanup()
    {
        m_overview.reset();
        m_cardIndex.reset();
        m_actions.reset();
        m_company.reset();
    }

    void emptyCompany()
    {
        ScriptedResponder responder;
        open();
        QCOMPARE(m_cardIndex->list()->count(), 0);
        QVERIFY(m_cardIndex->preview()->document().isEmpty());
        m_cardIndex->deleteEmployee();
        m_overview->deleteEmployee();
        m_overview->showCard();
        QVERIFY(responder.shown.isEmpty());
        // Nothing to act on: only adding is offered, on either page.
        for (CompanyPage *page : {static_cast<CompanyPage *>(m_cardIndex.get()), static_cast<CompanyPage *>(m_overview.get())}) {
            show(page);
            for (ActionId id : {ActionId::PrintActualMan, ActionId::EditMen, ActionId::DeleteMAn})
                QVERIFY2(!(*m_actions)[id]->isEnabled(), qPrintable(ActionName(id)));
            QVERIFY((*m_actions)[ActionId::AddMen]->isEnabled());
        }
    }

    void openingPreviewsTheFirstAndTabsFilter()
    {
        const int chalupa = storeEmployee(db(), "Z0002", "Chalupa");
        const int cap = storeEmployee(db(), "Z0001", "Čáp");
        storeEmployee(db(), "Z0003", "Cibulka");
        open();
        QCOMPARE(m_cardIndex->list()->count(), 3);
        QCOMPARE(m_cardIndex->list()->item(0)->text(), QString("Z0001  Čáp Jan"));
        QCOMPARE(m_cardIndex->previewedId(), cap);
        QCOMPARE(previewedName(), QString("  Čáp Jan"));
        // The card is drawn in the pane, not only held by it.
        m_cardIndex->resize(1000, 700);
        m_cardIndex->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_cardIndex.get()));
        const QImage shown = m_cardIndex->preview()->grab().toImage();
        int white = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                white += shown.pixel(x, y) == qRgb(255, 255, 255);
        QVERIFY2(white > 1000, qPrintable(QString::number(white)));
        // A mouse click on another line previews that employee.
        QListWidget *list = m_cardIndex->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(m_cardIndex->previewedId(), m_cardIndex->entryIds().at(2));

        m_cardIndex->letterTabs()->setCurrentIndex(int(LetterTabs().indexOf("C")));
        QCOMPARE(m_cardIndex->list()->count(), 2);
        QCOMPARE(m_cardIndex->list()->item(0)->text(), QString("Z0002  Chalupa Jan"));
        // A selection moved by the keyboard previews like a click.
        m_cardIndex->list()->setCurrentRow(0);
        QCOMPARE(m_cardIndex->previewedId(), chalupa);
        // "Přidat záznam o úrazu" starts a book entry for the selected employee.
        QVERIFY(m_cardIndex->addInjuryAction()->isEnabled());
        QSignalSpy requested(m_cardIndex.get(), &EmployeeCardIndexPage::injuryEntryRequested);
        m_cardIndex->addInjuryAction()->trigger();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), chalupa);
    }

    void previewGoesByIdNotByTheShownNumber()
    {
        const int first = storeEmployee(db(), "Z'1", "Alfa");
        const int second = storeEmployee(db(), "Z'1", "Beta");
        const int longNumber = storeEmployee(db(), QString(25, QLatin1Char('7')), "Gama");
        open();
        for (int id : {second, longNumber, first}) {
            m_cardIndex->list()->setCurrentRow(int(m_cardIndex->entryIds().indexOf(id)));
            QCOMPARE(m_cardIndex->previewedId(), id);
            QCOMPARE(m_cardIndex->preview()->document().textOf("jmeno"),
                     QString("  %1 Jan").arg(id == first ? "Alfa" : id == second ? "Beta" : "Gama"));
        }
    }

    void leavingThePageClearsTheSelection()
    {
        storeEmployee(db(), "Z0001", "Novák");
        open();
        QVERIFY(m_cardIndex->selectedId() >= 0);
        m_cardIndex->pageLeft();
        QCOMPARE(m_cardIndex->selectedId(), -1);
        QVERIFY(!m_cardIndex->preview()->document().isEmpty());  // the preview keeps its card
        m_cardIndex->pageShown();
        QCOMPARE(m_cardIndex->selectedId(), -1);
        m_cardIndex->editEmployee();  // nothing selected: nothing opens
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("fromOverview");
        QTest::newRow("card index") << false;
        QTest::newRow("overview") << true;
    }
    void deletion()
    {
        QFETCH(bool, fromOverview);
        const int injured = storeEmployee(db(), "Z0001", "Novák");
        const int free = storeEmployee(db(), "Z0002", "Malý");
        addInjury(db(), injured);
        open();
        if (fromOverview)
            show(m_overview.get());
        const auto remove = [&](int id) {
            if (fromOverview) {
                QVERIFY(m_overview->selectId(id));
                m_overview->deleteEmployee();
            } else {
                m_cardIndex->list()->setCurrentRow(int(m_cardIndex->entryIds().indexOf(id)));
                m_cardIndex->deleteEmployee();
            }
        };

        ScriptedResponder responder;
        remove(injured);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown[0].caption, QString("Informace"));
        QCOMPARE(responder.shown[0].text, QString("U zaměstnance jsou vytvořeny záznamy, nelze odstranit"));
        QCOMPARE(CountRows(db(), "ZAMESTNANCI"), 2);

        responder.answer(MessageAnswer::No);
        remove(free);
        QCOMPARE(responder.shown[1].caption, QString("Potvrzení"));
        QCOMPARE(responder.shown[1].text, QString("Opravdu smazat zaměstnance ? ")
                                              + (fromOverview ? "Z0002 Malý Jan" : "Z0002  Malý Jan"));
        QCOMPARE(CountRows(db(), "ZAMESTNANCI"), 2);

        m_cardIndex->showCard(free);
        responder.answer(MessageAnswer::Yes);
        remove(free);
        QCOMPARE(m_cardIndex->previewedId(), -1);  // no card of a deleted employee
        QVERIFY(m_cardIndex->preview()->document().isEmpty());
        QCOMPARE(CountRows(db(), "ZAMESTNANCI"), 1);
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 1);
        QCOMPARE(m_cardIndex->entryIds(), QList<int>{injured});
        if (!fromOverview)
            QCOMPARE(m_cardIndex->selectedId(), -1);  // the deleted line was the selected one
        show(m_overview.get());
        QCOMPARE(m_overview->model()->rowCount(), 1);
    }

    void cardPreviewFollowsThePageShown()
    {
        storeEmployee(db(), "Z0001", "Novák");
        const int second = storeEmployee(db(), "Z0002", "Malý");
        open();
        QAction *print = (*m_actions)[ActionId::PrintActualMan];
        show(m_overview.get());
        QVERIFY(print->isEnabled());
        show(m_cardIndex.get());
        QVERIFY(!print->isEnabled());  // not served by the page shown now
        show(m_overview.get());
        QVERIFY(print->isEnabled());

        QVERIFY(m_overview->selectId(second));
        print->trigger();
        QCOMPARE(m_cardIndex->previewedId(), second);
        QCOMPARE(previewedName(), QString("  Malý Jan"));

        // The overview's actions do nothing while the card index is shown.
        show(m_cardIndex.get());
        QVERIFY(m_overview->selectId(second));
        ScriptedResponder responder;
        (*m_actions)[ActionId::DeleteMAn]->trigger();
        QVERIFY(responder.shown.isEmpty());  // nothing selected on the card index
    }

    void addingWorksFromAnyPage_data()
    {
        QTest::addColumn<int>("shownPage");  // 0 card index, 1 overview, 2 another page
        QTest::newRow("card index") << 0;
        QTest::newRow("overview") << 1;
        QTest::newRow("another page") << 2;
    }
    void addingWorksFromAnyPage()
    {
        QFETCH(int, shownPage);
        const int old = storeEmployee(db(), "Z0009", "Starý");
        open();
        if (shownPage == 1)
            show(m_overview.get());
        if (shownPage == 2)
            show(nullptr);
        QStringList opened;
        // The card is modal: note its caption, type a surname and press OK.
        QTimer::singleShot(0, [&] {
            auto *card = qobject_cast<TForm4 *>(QApplication::activeModalWidget());
            QVERIFY(card);
            opened << card->windowTitle();
            card->findChild<QLineEdit *>("PrijmeniEdit")->setText("Nový");
            card->accept();
        });
        (*m_actions)[ActionId::AddMen]->trigger();
        QCOMPARE(opened, QStringList{"Přidat zaměstnance"});
        QCOMPARE(CountRows(db(), "ZAMESTNANCI"), 2);
        QCOMPARE(m_cardIndex->list()->count(), 2);
        // The new employee's card is the one shown.
        QVERIFY(m_cardIndex->previewedId() >= 0 && m_cardIndex->previewedId() != old);
        QCOMPARE(m_cardIndex->selectedId(), m_cardIndex->previewedId());
        show(m_overview.get());
        QCOMPARE(m_overview->model()->rowCount(), 2);
    }
};

TRELVO_TEST(EmployeePagesTest)
#include "EmployeePagesTest.moc"
