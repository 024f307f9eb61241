// The portal content of a stored injury: the record of 2026 made from its
// book entry, its lines and what is missing, the sending log with the
// content as sent, and the changes shown after the record was edited; the
// window's copy buttons and its printout.

#include "BookEntry.h"
#include "DateEdit.h"
#include "Firm.h"
#include "PortalForm.h"
#include "PortalPrintout.h"
#include "RegisteredRecord.h"
#include "MessageBoxes.h"
#include "NullableDateEdit.h"
#include "SendingForm.h"
#include "SendingLog.h"
#include "SendingSheet.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

TFirm Company()
{
    TFirm firm;
    firm.name = "Stavby Novák s.r.o.";
    firm.ico = "12345678";
    firm.address = {"Kolín", "280 02", "Polní", "3"};
    firm.naceCode = "41";
    firm.naceName = "Výstavba budov";
    firm.reporter = {"Eva Malá", "777 123 456", "mala@example.cz", "technička BOZP"};
    return firm;
}

// A book entry of 2026 (category c) registered as a record.
int RegisteredInjury(Connection &db, const TFirm &firm)
{
    RecordValues entry = NewBookEntry(QDate(2026, 3, 2));
    entry.setText("JMENO", "Jan");
    entry.setText("PRIJMENI", "Dvořák");
    entry.setInteger("DRUHURAZU", 2);
    // The DOZVEDELDNE date, a day after the injury, is what the sheet's first due date and the
    // record's learnedDate are later checked against.
    entry.setOptionalDate("DATUMURAZ", QDate(2026, 3, 2));
    entry.setOptionalDate("DOZVEDELDNE", QDate(2026, 3, 3));
    entry.setText("DRUHZRANENI", "Zavřené zlomeniny");
    entry.setText("CASTTELA", "Kotník");
    entry.setText("POPISDEJE", "Uklouzl na schodech.");
    // The id of the saved book entry is what RegisteredRecordFromBook builds the record from,
    // together with the firm.
    const int book = SaveBookEntry(db, entry, std::nullopt);
    RecordValues record = RegisteredRecordFromBook(db, firm, book, QDate(2026, 3, 4));
    record.setText("CINNOST", "Zdění");
    // The id returned here is the registered record's, and every test addresses the record by it.
    return RegisterBookEntry(db, record);
}

// The sending window of that injury in a new company, its boxes answered and recorded.
struct SendingWindow
{
    OpenCompany company;
    TFirm firm = Company();
    int id = RegisteredInjury(company.company(), firm);
    SendingSheet sheet{company.company(), company.common(), firm, SendingSubject::Record, id};
    // boxes collects each message box shown in its shown list, and answer() sets the reply to the
    // next one, as the window tests use it.
    ScriptedResponder boxes;
    TSendingForm form{sheet, sheet.subtitle(), {}};
};

// The value of the first line with a matching label is returned. An absent label returns a marker
// text instead of an empty string, so a failed QCOMPARE names the missing line rather than
// comparing against nothing.
QString ValueOf(const PortalView &view, const QString &label)
{
    for (const ContentLine &line : view.lines)
        if (line.label() == label)
            return line.value;
    return "<no line " + label + ">";
}

} // namespace

class PortalTest : public QObject
{
    Q_OBJECT

private slots:
    void recordOf2026TakesWhatTheBookAndCompanyKnow()
    {
        OpenCompany company;
        const TFirm firm = Company();
        const int id = RegisteredInjury(company.company(), firm);
        const PortalView view = RecordPortalView(company.company(), company.common(), firm, id);
        QCOMPARE(view.subtitle, QString("Jan Dvořák, úraz dne 2.3.2026"));
        QCOMPARE(ValueOf(view, "I d)"), QString("41 Výstavba budov"));
        QCOMPARE(ValueOf(view, "V"), QString("Polní 3, 280 02 Kolín"));
        QCOMPARE(ValueOf(view, "VII a)"), CategoryCaption(InjuryCategory::C));
        QCOMPARE(ValueOf(view, "VII d)"), QString("021 Zavřené zlomeniny"));  // the code from the common database
        QCOMPARE(ValueOf(view, "VII e)"), QString("63 Kotník"));
        QCOMPARE(ValueOf(view, "XIV a)"), QString("Eva Malá"));
        // The registered record keeps the learned date taken from the book entry.
        const std::optional<RecordValues> record = ReadRegisteredRecord(company.company(), id);
        QCOMPARE(record->optionalDate("DOZVEDELDNE"), std::optional<QDate>(QDate(2026, 3, 3)));
        // Without an employee the record misses what only the card knows.
        QVERIFY(MissingLines(view.lines).contains("III b) datum narození"));
        // Nothing has been logged yet, so there is no send date and no changes to show.
        QVERIFY(!view.sentOn);
        QVERIFY(view.changes.isEmpty());
    }

    // Sent through the portal, then three values edited: the view names those
    // three lines with their old and new values; an update sent resets them.
    void changesSinceSentAfterAnEdit()
    {
        OpenCompany company;
        Connection &db = company.company();
        const TFirm firm = Company();
        const int id = RegisteredInjury(db, firm);
        // The current lines are stored as a snapshot in the log entry. The last argument is the
        // injury date, which LogSending checks the send date against, as the refusal test shows.
        const QList<ContentLine> sent = RecordPortalView(db, company.common(), firm, id).lines;
        LogSending(db, SendingSubject::Record, id, {0, RecordToInspectorate, QDate(2026, 3, 10), "SUIP-4711", ContentSnapshot(sent)},
                   QDate(2026, 3, 2));

        // Four fields are edited yet only three lines change, so at least two of them feed one
        // line. The CINNOST edit shows as line IV.
        RecordValues record = *ReadRegisteredRecord(db, id);
        record.setText("CINNOST", "Zdění příčky");
        record.setOptionalDate("PNDO", QDate(2026, 3, 30));
        record.setOptionalDate("PNOD", QDate(2026, 3, 2));
        record.setFlag("HROMADNY", true);
        SaveRegisteredRecord(db, record, id);

        PortalView view = RecordPortalView(db, company.common(), firm, id);
        QCOMPARE(view.sentOn, std::optional<QDate>(QDate(2026, 3, 10)));
        QStringList labels;
        for (const ContentChange &change : view.changes)
            labels << change.label;
        // The changes are not in edit order: CINNOST, edited first, appears second.
        QCOMPARE(labels, QStringList({"III i)", "IV", "VII i)"}));
        QCOMPARE(view.changes.at(1).before, QString("Zdění"));
        QCOMPARE(view.changes.at(1).after, QString("Zdění příčky"));

        // Logging an update with the current lines as its snapshot moves sentOn to the newest
        // send. It also clears the changes, so changes are measured against the latest snapshot.
        LogSending(db, SendingSubject::Record, id,
                   {0, RecordUpdateToInspectorate, QDate(2026, 3, 31), "", ContentSnapshot(view.lines)}, QDate(2026, 3, 2));
        view = RecordPortalView(db, company.common(), firm, id);
        QCOMPARE(view.sentOn, std::optional<QDate>(QDate(2026, 3, 31)));
        QVERIFY(view.changes.isEmpty());
    }

    void sendingLogKeepsWhatWasSentAndRefusesADayBeforeTheInjury()
    {
        OpenCompany company;
        Connection &db = company.company();
        const int id = RegisteredInjury(db, Company());
        // Quotes, a newline and an apostrophe in the reference check that it is stored and read
        // back unchanged.
        const QString reference = "Č.j. \"77\"\n'a'";
        // The returned log id is what RemoveSending takes at the end.
        const int logId = LogSending(db, SendingSubject::Record, id, {0, 11, QDate(2026, 3, 5), reference, {}}, QDate(2026, 3, 2));
        // A send date of 1.3.2026, before the injury on 2.3.2026, throws with that date in the
        // message and logs nothing, so the log still holds one item.
        QVERIFY(ErrorOf([&] {
                    LogSending(db, SendingSubject::Record, id, {0, 12, QDate(2026, 3, 1), {}, {}}, QDate(2026, 3, 2));
                }).contains("01.03.2026"));
        QList<SentItem> log = ReadSendingLog(db, SendingSubject::Record, id);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().reference, reference);
        // ReadSendingLogs is keyed by id per subject. The book-entry subject has none, since only
        // the record was logged.
        QCOMPARE(ReadSendingLogs(db, SendingSubject::Record).value(id).size(), 1);
        QVERIFY(ReadSendingLogs(db, SendingSubject::BookEntry).isEmpty());
        RemoveSending(db, logId);
        QVERIFY(ReadSendingLog(db, SendingSubject::Record, id).isEmpty());
    }

    void windowCopiesLineByLineAndPrints()
    {
        OpenCompany company;
        const TFirm firm = Company();
        const int id = RegisteredInjury(company.company(), firm);
        TPortalForm form(RecordPortalView(company.company(), company.common(), firm, id));
        // The record lacks lines, III b) among them, so the missing label is filled. Nothing was
        // sent, so the changes label stays hidden.
        QVERIFY(form.missingLabel()->text().startsWith("Chybí: "));
        QVERIFY(form.changesLabel()->isHidden());
        form.copyButton("I d)")->click();
        QCOMPARE(QApplication::clipboard()->text(), QString("41 Výstavba budov"));
        // III b) is one of the missing lines, so its copy button is disabled.
        QVERIFY(!form.copyButton("III b)")->isEnabled());  // nothing to copy
        form.copyAll();
        QVERIFY(QApplication::clipboard()->text().startsWith("I. Údaje o zaměstnavateli úrazem postiženého zaměstnance\n"
                                                             "a) jméno: Stavby Novák s.r.o.\n"));

        // Only checks that the content lays out to at least one page.
        const PreparedDocument document =
            PreparePortalContent("Podklad", "Jan Dvořák", RecordPortalView(company.company(), company.common(), firm, id).lines);
        QVERIFY(document.pageCount() >= 1);
    }

    // The sheet of a record: who gets it and by when, a portal mark keeping
    // the content as sent, a mark taken back, the signature and its keeping.
    void sendingSheetOfARecord()
    {
        OpenCompany company;
        TFirm firm = Company();
        // unionActs is switched on before the sheet is built, and the plan ids below are those
        // expected with it set.
        firm.unionActs = true;
        const int id = RegisteredInjury(company.company(), firm);
        SendingSheet sheet(company.company(), company.common(), firm, SendingSubject::Record, id);
        QCOMPARE(sheet.subtitle(), QString("Jan Dvořák, úraz dne 2.3.2026"));
        QCOMPARE(sheet.facts().category, InjuryCategory::C);
        QList<int> ids;
        for (const RecipientState &state : sheet.plan())
            ids << state.recipient.id;
        QCOMPARE(ids, QList<int>({10, 11, 13, 14, 16}));
        QCOMPARE(sheet.plan().at(0).dueText(), QString("do 24.3.2026"));  // learned 3.3.

        // Marking RecordToInspectorate completes row 0, so that row is the inspectorate record.
        sheet.markSent(RecordToInspectorate, QDate(2026, 3, 20), "SUIP-1");
        QVERIFY(sheet.plan().at(0).done());
        // After the mark, the plan's last row is the update recipient.
        QCOMPARE(sheet.plan().last().recipient.id, RecordUpdateToInspectorate);
        const QList<SentItem> log = ReadSendingLog(company.company(), SendingSubject::Record, id);
        // The mark logged a snapshot of the current lines, so comparing it with freshly built
        // lines finds no change.
        QCOMPARE(ContentChanges(log.first().content, RecordPortalView(company.company(), company.common(), firm, id).lines).size(), 0);
        sheet.undoLast(RecordToInspectorate);
        QVERIFY(!sheet.plan().at(0).done());

        // A signing date before the injury is refused, with a message about the signature date.
        QVERIFY(ErrorOf([&] { sheet.setSigned(QDate(2026, 3, 1)); }).contains("Záznam podepsán dne"));
        sheet.setSigned(QDate(2026, 3, 9));
        // Retention runs ten years from the signing day: 9.3.2026 gives 9.3.2036.
        QCOMPARE(sheet.retainUntil(), QDate(2036, 3, 9));
        // A new sheet over the same record reads the signing date back, so setSigned stored it.
        SendingSheet again(company.company(), company.common(), firm, SendingSubject::Record, id);
        QCOMPARE(again.signedOn(), std::optional<QDate>(QDate(2026, 3, 9)));
    }

    void sendingWindowMarksAndTakesBack()
    {
        SendingWindow window;
        auto &[company, firm, id, sheet, boxes, form] = window;
        QCOMPARE(form.table()->rowCount(), 4);
        // A date before the injury shows one message box and leaves row 1's sent column (3) empty.
        form.markRow(1, QDate(2026, 3, 2).addDays(-1), {});  // before the injury
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(form.table()->item(1, 3)->text().isEmpty());
        form.markRow(1, QDate(2026, 3, 6), {});
        QCOMPARE(form.table()->item(1, 3)->text(), QString("6.3.2026"));
        // The scripted Yes lets undoRow go through and clear the date.
        boxes.answer(MessageAnswer::Yes);
        form.undoRow(1);
        QVERIFY(form.table()->item(1, 3)->text().isEmpty());
        // Setting the signature updates the retain label at once, ten years on.
        form.signedEdit()->setValue(QDate(2026, 3, 9));
        QCOMPARE(form.retainLabel()->text(), QString("9.3.2036"));
    }

    // The portal's reference is never cut: a longer one is refused with the
    // window left open, and a fitting one is kept whole.
    void aReferenceTooLongIsRefusedNotCut()
    {
        SendingWindow window;
        auto &[company, firm, id, sheet, boxes, form] = window;
        // Row 0 is selected so that the "Odesláno…" button acts on it.
        form.table()->setCurrentCell(0, 0);  // the portal
        const QString fitting(255, QLatin1Char('R'));
        int refusedWhileOpen = -1;
        // The button opens a modal dialog that blocks the click, so the dialog is driven from a
        // zero timer that fires inside its event loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QLineEdit *reference = nullptr;
            // Edits that are DateEdit are skipped, leaving the last other line edit as the
            // reference field.
            for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
                if (!qobject_cast<DateEdit *>(edit))
                    reference = edit;
            QVERIFY(reference);
            auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            reference->setText(fitting + "XX");
            // The field takes all 257 characters, so the limit is applied on OK, not by the edit.
            QCOMPARE(reference->text().size(), 257);
            ok->click();
            // If the dialog is still visible after OK, the number of boxes shown so far is kept. A
            // value of 1 means the refusal appeared and the dialog stayed open.
            refusedWhileOpen = dialog->isVisible() ? int(boxes.shown.size()) : -1;
            reference->setText(fitting);
            ok->click();
        });
        for (QPushButton *button : form.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Odesláno…"))
                button->click();
        QCOMPARE(refusedWhileOpen, 1);
        // The refusal names the 255 limit, and the box text is printed if the check fails.
        QVERIFY2(boxes.shown.first().text.contains("255"), qPrintable(boxes.shown.first().text));
        SendingSheet again(company.company(), company.common(), firm, SendingSubject::Record, id);
        QVERIFY(again.plan().at(0).done());
        // A reference of exactly 255 characters is stored whole.
        QCOMPARE(again.plan().at(0).lastSent->reference, fitting);
    }

    // A record whose book entry was deleted keeps its own facts and log.
    void recordOutlivesItsBookEntry()
    {
        OpenCompany company;
        Connection &db = company.company();
        const TFirm firm = Company();
        const int id = RegisteredInjury(db, firm);
        // IDBOOK holds the id of the book entry the record was made from.
        const int book = ReadRegisteredRecord(db, id)->integer("IDBOOK");
        SendingSheet sheet(db, company.common(), firm, SendingSubject::Record, id);
        sheet.markSent(RecordToInspectorate, QDate(2026, 3, 20), "SUIP-9");
        // The book entry row is deleted straight in SQL inside a change, leaving the record
        // without its source.
        db.change([&] { db.execute(SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d", {SqlValue::integer(book)})); });
        RecordValues record = *ReadRegisteredRecord(db, id);
        record.setText("CINNOST", "Jiná činnost");
        SaveRegisteredRecord(db, record, id);
        const PortalView view = RecordPortalView(db, company.common(), firm, id);
        // Only the CINNOST edit shows as a change, while the sent mark and the learned date still
        // come from the record's own data.
        QCOMPARE(view.changes.size(), 1);
        SendingSheet after(db, company.common(), firm, SendingSubject::Record, id);
        QVERIFY(after.plan().at(0).done());
        QCOMPARE(after.facts().learnedDate, QDate(2026, 3, 3));
    }
};

TRELVO_TEST(PortalTest)
#include "PortalTest.moc"
