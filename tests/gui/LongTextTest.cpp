// A text pasted into any text field of any record window is never cut: the
// field keeps it whole and is marked with the reason, and OK refuses it.

#include "BookEntry.h"
#include "BookEntryForm.h"
#include "ChangeReportForm.h"
#include "Contacts.h"
#include "DateEdit.h"
#include "EmployeeForm.h"
#include "FieldRefusal.h"
#include "Firm.h"
#include "FirmForm.h"
#include "FirmStructForm.h"
#include "MessageBoxes.h"
#include "RegisteredRecordForm.h"
#include "SchoolRecordForm.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

class LongTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Opens each record window in turn over one company database and pastes a 5000-character text
    // into each plain text field, expecting the text kept whole and a refusal on the field that
    // names the length.
    void pastedLongTextsAreRefusedVisiblyNeverCut()
    {
        OpenCompany company;
        Connection &db = company.company();
        // A saved book entry gives the injury-record window an existing entry to open on.
        const int bookEntry = SaveBookEntry(db, NewBookEntry(), std::nullopt);
        const TFirm firm;
        // Factories rather than windows, so each window lives only for its own pass of the loop.
        const QList<std::pair<const char *, std::function<std::unique_ptr<QDialog>()>>> windows{
            {"zaměstnanec", [&] { return std::make_unique<TForm4>(db, firm, std::nullopt, PhotoServices{}); }},
            {"kniha úrazů", [&] { return std::make_unique<TZaznamUraz2Form>(db); }},
            {"záznam o úrazu",
             [&] { return std::make_unique<TZaznamUrazuForm>(db, firm, TZaznamUrazuForm::Purpose::Register, bookEntry); }},
            {"hlášení změn", [&] { return std::make_unique<THlZmenForm>(db); }},
            {"školní úraz", [&] { return std::make_unique<TSKForm>(db, firm, std::nullopt); }},
            {"kontakt",
             [&] { return std::make_unique<TEditKontaktForm>(db, "Kontakt", NewContact(), [](const TKontakt &) {}); }},
            {"střediska", [&] { return std::make_unique<TFirmStructForm>(db); }},
        };
        const QString pasted(5000, QLatin1Char('x'));
        for (const auto &[name, make] : windows) {
            // A fresh responder per window answers any box that window shows.
            ScriptedResponder responder;
            const std::unique_ptr<QDialog> window = make();
            int fields = 0;
            for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
                // Numbers, dates and list boxes have rules of their own.
                if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
                    || qobject_cast<QComboBox *>(edit->parentWidget()) || qobject_cast<TypedEdit *>(edit))
                    continue;
                const QString where = QStringLiteral("%1: %2").arg(QString::fromUtf8(name), edit->objectName());
                edit->setText(pasted);
                QVERIFY2(edit->text() == pasted, qPrintable(where));
                // The refusal is expected to name the pasted length, 5000.
                QVERIFY2(RefusalOf(edit).contains("5000"), qPrintable(where));
                // Cleared again, so at most one field of the window is refused at a time.
                edit->clear();
                ++fields;
            }
            // Fails a window whose fields were all skipped, which would otherwise pass without
            // checking anything.
            QVERIFY2(fields > 0, name);
        }
    }
};

TRELVO_TEST(LongTextTest)
#include "LongTextTest.moc"
