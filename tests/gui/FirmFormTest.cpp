// The company window "Firma" over a real company: fields from and back into
// the record, "Zavřít" saving and the close box cancelling, the digit counter
// and preview, the pickers, and the contacts kept whatever the window does.

#include "TestMain.h"
#include "TestSupport.h"

#include "FirmForm.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds the company record each test here opens unless told otherwise; the personal-number
// prefix, start and digit count are the values the digit-counter test starts from.
TFirm sampleFirm()
{
    TFirm firm;
    firm.name = QStringLiteral("Pila Horní Dolní");
    // Town, postcode, street and house number, in the order the later checks read them back
    // through the postcode picker and the copied address.
    firm.address = {QStringLiteral("Horní Dolní"), QStringLiteral("543 21"), QStringLiteral("Lesní"), QStringLiteral("7")};
    firm.insurerCode = QStringLiteral("111");
    firm.insurerName = QStringLiteral("VZP");
    firm.activityCode = QStringLiteral("20.10");
    firm.personalNumberPrefix = QStringLiteral("Z");
    // Start 1 with four digits is what the window first previews as "Z0001".
    firm.personalNumberStart = 1;
    firm.personalNumberDigits = 4;
    return firm;
}

// One company window over a temporary company: the company, the path of its settings file, the
// pickers the window calls, and the window itself, which open() can build again over the same
// company.
struct Window
{
    OpenCompany company;
    // Initialised from company, so company must stay declared above it, since members are built in
    // declaration order.
    QString ini = company.folder.file(QStringLiteral("Firm1/Firm.ini"));
    // The tests replace these callbacks before calling open(), so the window is built with them.
    FirmFormPickers pickers;
    // Optional so that a second open() can destroy the first window and build a fresh one in its
    // place.
    std::optional<TForm2> form;

    TForm2 &open(const TFirm &firm = sampleFirm())
    {
        // emplace destroys any earlier window first, so a reference returned by an earlier open()
        // must not be used afterwards; the tests switch to the new reference.
        form.emplace(firm, ini, company.company(), pickers);
        return *form;
    }
};

// Runs `fill` on the contact editor once it is shown, then presses "Uložit".
void fillEditorWhenShown(const std::function<void(TEditKontaktForm &)> &fill)
{
    // The timer fires only once the event loop runs, which happens inside the modal editor opened
    // by the click that follows, so this must be called just before that click; fill is copied in
    // because the lambda outlives this call.
    QTimer::singleShot(0, [fill] {
        // While the editor's modal loop runs it is the active modal widget; if it is not, QVERIFY
        // fails the test and returns from the lambda.
        auto *editor = qobject_cast<TEditKontaktForm *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        fill(*editor);
        editor->findChild<QPushButton *>(QStringLiteral("UlozitButton"))->click();
    });
}

QStringList listedLines(TForm2 &form)
{
    // Splits the contact view's plain text into lines and drops empty ones, so an empty view gives
    // an empty list and a contact with a phone gives two lines.
    return form.contactView()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class FirmFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Opens the window and checks its shape, cancels it and expects no file, then opens it again,
    // edits fields of several kinds and expects each one back from the file that "Zavřít" writes.
    void zavritSavesEveryFieldAndTheCloseBoxCancels()
    {
        Window w;
        TForm2 &form = w.open();
        QCOMPARE(form.windowTitle(), QStringLiteral("Firma"));
        QCOMPARE(form.pageControl()->count(), 4);
        QCOMPARE(form.pageControl()->tabText(3), QStringLiteral("Úrazy"));
        QCOMPARE(form.edit(QStringLiteral("Name"))->text(), QStringLiteral("Pila Horní Dolní"));
        QCOMPARE(form.edit(QStringLiteral("PSC"))->text(), QStringLiteral("543 21"));
        // isHidden rather than isVisible, because the window is never shown here and isVisible
        // would be false for each of its children.
        QVERIFY(!form.schoolBox()->isHidden());
        // The insurer is kept but not shown.
        QVERIFY(form.edit(QStringLiteral("Pojistovna"))->isHidden());
        // Values open at their start, so that a long one shows its beginning.
        for (const QLineEdit *box : form.findChildren<QLineEdit *>())
            if (!box->text().isEmpty() && !box->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(box->parent()))
                QVERIFY2(box->cursorPosition() == 0, qPrintable(box->objectName()));

        // The close box: nothing is written.
        form.reject();
        QVERIFY(!QFile::exists(w.ini));

        // From here on only again is used; form refers to the window this open() destroyed.
        TForm2 &again = w.open();
        // A backslash in the name and a trailing blank in the prefix, which must both come back
        // from the file unchanged.
        again.edit(QStringLiteral("Name"))->setText(QStringLiteral("Pila \\ Horní"));
        again.edit(QStringLiteral("PrefixOsC"))->setText(QStringLiteral("Z "));
        again.schoolBox()->setChecked(true);
        again.edit(QStringLiteral("OznamujeJmeno"))->setText(QStringLiteral("Eva Malá"));
        again.edit(QStringLiteral("CZNACENUM"))->setText(QStringLiteral("16"));
        // Only the safety-representative box is ticked, so the saved record must have it on and
        // the union one still off.
        again.findChild<QCheckBox *>(QStringLiteral("ZastupceBOZP"))->setChecked(true);
        again.findChild<QCheckBox *>(QStringLiteral("SkolaPojistena"))->setChecked(true);
        // Double quotes inside the value, compared back whole.
        again.edit(QStringLiteral("SkolaPojistovna"))->setText(QStringLiteral("Kooperativa \"Školy\""));
        again.edit(QStringLiteral("SkolaZrizovatel"))->setText(QStringLiteral("Obec Horní Dolní"));
        again.findChild<QPushButton *>(QStringLiteral("ZavritButton"))->click();
        // Clicking "Zavřít" ends the dialog as accepted, not rejected.
        QCOMPARE(again.result(), int(QDialog::Accepted));
        TFirm saved;
        // Reads the written file into a fresh record, so each check sees what was saved and not
        // the window's state.
        LoadFirm(saved, w.ini);
        QCOMPARE(saved.name, QStringLiteral("Pila \\ Horní"));
        QCOMPARE(saved.personalNumberPrefix, QStringLiteral("Z "));
        QVERIFY(saved.schoolInjuries);
        // Fields the test never touched, the hidden insurer among them, still carry the values of
        // sampleFirm.
        QCOMPARE(saved.insurerName, QStringLiteral("VZP"));
        QCOMPARE(saved.activityCode, QStringLiteral("20.10"));
        QCOMPARE(saved.address.houseNumber, QStringLiteral("7"));
        QCOMPARE(saved.reporter.name, QStringLiteral("Eva Malá"));
        QCOMPARE(saved.naceCode, QStringLiteral("16"));
        QVERIFY(saved.safetyRepActs && !saved.unionActs);
        QVERIFY(saved.schoolInsured);
        QCOMPARE(saved.schoolInsurer, QStringLiteral("Kooperativa \"Školy\""));
        QCOMPARE(saved.schoolFounder, QStringLiteral("Obec Horní Dolní"));
    }

    // Each row gives a name the window must refuse and a fragment the refusal box must contain:
    // the refused character itself, or the words about blanks only.
    void aRefusedValueKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("character the file cannot hold") << "Pila 🌲" << "🌲";
        QTest::newRow("blanks only") << "   " << "jen z mezer";
    }
    void aRefusedValueKeepsTheWindowOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Window w;
        // Records each message box instead of showing it, so the refusal can be counted and read.
        ScriptedResponder boxes;
        TForm2 &form = w.open();
        // Shown so that isVisible after the click tells whether the window closed.
        form.show();
        form.edit(QStringLiteral("Name"))->setText(name);
        form.findChild<QPushButton *>(QStringLiteral("ZavritButton"))->click();
        QVERIFY(form.isVisible());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.first().text.contains(message), qPrintable(boxes.shown.first().text));
        // The refused name stays in the field to be corrected.
        QCOMPARE(form.edit(QStringLiteral("Name"))->text(), name);
        QVERIFY(!QFile::exists(w.ini));
    }

    // Five ups from 4 digits stop at 6, not 9, and nine downs from 6 stop at 1, so the count is
    // held between 1 and 6.
    void digitCounterAndPreview()
    {
        Window w;
        TForm2 &form = w.open();
        // The digits box shows one 0 per digit, here four.
        QCOMPARE(form.digitsBox()->text(), QStringLiteral("0000"));
        QCOMPARE(form.preview()->text(), QStringLiteral("Z0001  "));
        for (int i = 0; i < 5; ++i)
            form.digitsUp()->click();
        QCOMPARE(form.digitCount(), 6);
        QCOMPARE(form.digitsBox()->text(), QStringLiteral("000000"));
        for (int i = 0; i < 9; ++i)
            form.digitsDown()->click();
        QCOMPARE(form.digitCount(), 1);
        QCOMPARE(form.digitsBox()->text(), QStringLiteral("0"));
        // With one digit the preview shows only the last digit of 4567, "7"; after one more up and
        // a new prefix it becomes "A-67".
        form.startBox()->setValue(4567);
        QCOMPARE(form.preview()->text(), QStringLiteral("Z7  "));
        form.digitsUp()->click();
        form.edit(QStringLiteral("PrefixOsC"))->setText(QStringLiteral("A-"));
        QCOMPARE(form.preview()->text(), QStringLiteral("A-67  "));
        // firm() already carries the unsaved digit count, 2, from the window.
        QCOMPARE(form.firm().personalNumberDigits, 2);
    }

    // The postcode picker is asked with the current postcode and town, fills both fields when it
    // returns a pair and changes nothing when it returns none; the activity picker fills code and
    // name; copying the address takes the picked values.
    void pickersAndCopyingTheAddress()
    {
        Window w;
        QStringList asked;
        // Returns a pair on the first call only, so the second click stands for a picker closed
        // without a choice.
        w.pickers.postcode = [&](QWidget *, const QString &psc, const QString &town) -> std::optional<CodePair> {
            asked << psc + QLatin1Char('|') + town;
            if (asked.size() == 1)
                return CodePair(QStringLiteral("110 00"), QStringLiteral("Praha 1"));
            return std::nullopt;
        };
        w.pickers.activity = [](QWidget *, const QString &, const QString &) -> std::optional<CodePair> {
            return CodePair(QStringLiteral("45.21"), QStringLiteral("Stavebnictví"));
        };
        TForm2 &form = w.open();
        QToolButton *psc = form.findChild<QToolButton *>(QStringLiteral("PSCButton"));
        psc->click();
        // One call so far, with postcode and town joined by "|" in the lambda.
        QCOMPARE(asked, QStringList{QStringLiteral("543 21|Horní Dolní")});
        QCOMPARE(form.edit(QStringLiteral("PSC"))->text(), QStringLiteral("110 00"));
        QCOMPARE(form.edit(QStringLiteral("MESTO"))->text(), QStringLiteral("Praha 1"));
        psc->click();  // closed without a choice: nothing changes
        QCOMPARE(form.edit(QStringLiteral("PSC"))->text(), QStringLiteral("110 00"));
        form.findChild<QToolButton *>(QStringLiteral("OkecButton"))->click();
        QCOMPARE(form.edit(QStringLiteral("OKECNUM"))->text(), QStringLiteral("45.21"));
        QCOMPARE(form.edit(QStringLiteral("OKECNAME"))->text(), QStringLiteral("Stavebnictví"));

        // The copy uses the postcode and town as they now stand in the fields after the picker,
        // not those of sampleFirm.
        form.findChild<QToolButton *>(QStringLiteral("CopyAddressButton"))->click();
        QCOMPARE(form.edit(QStringLiteral("DUlice"))->text(), QStringLiteral("Lesní"));
        QCOMPARE(form.edit(QStringLiteral("DCP"))->text(), QStringLiteral("7"));
        QCOMPARE(form.edit(QStringLiteral("DPSC"))->text(), QStringLiteral("110 00"));
        QCOMPARE(form.edit(QStringLiteral("DMesto"))->text(), QStringLiteral("Praha 1"));
    }

    // Adds a contact, edits it, cancels the window, reopens it and deletes the contact, checking
    // the database row count after the steps that write.
    void contactsAreKeptWhateverTheWindowDoes()
    {
        Window w;
        ScriptedResponder boxes;
        QStringList chooserCaptions;
        // The chooser picks the line equal to the contact's text; indexOf gives -1 if no line
        // matches.
        w.pickers.choose = [&](QWidget *, const QStringList &lines, const QString &caption) -> std::optional<int> {
            chooserCaptions << caption;
            return lines.indexOf(QStringLiteral("<i>Eva</i> & Co"));
        };
        TForm2 &form = w.open();
        form.show();
        QVERIFY(listedLines(form).isEmpty());

        fillEditorWhenShown([](TEditKontaktForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Přidat kontakt"));
            // Angle brackets and an ampersand in the name: had the view rendered them as markup,
            // its plain text would lose the tags, so finding them shows they are displayed as
            // typed.
            editor.edit(QStringLiteral("JMENO"))->setText(QStringLiteral("<i>Eva</i>"));
            editor.edit(QStringLiteral("PRIJMENI"))->setText(QStringLiteral("& Co"));
        });
        // Blocks in the editor's modal loop, where the queued fill runs and presses "Uložit".
        form.AddKontaktClick();
        QCOMPARE(listedLines(form), QStringList{QStringLiteral("<i>Eva</i> & Co")});

        fillEditorWhenShown([](TEditKontaktForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Upravit kontakt"));
            QCOMPARE(editor.edit(QStringLiteral("JMENO"))->text(), QStringLiteral("<i>Eva</i>"));
            editor.edit(QStringLiteral("TELEFON"))->setText(QStringLiteral("777 1"));
        });
        form.EditKontaktClick();
        // The phone becomes a second line of the listing, under the contact's name.
        QCOMPARE(listedLines(form), (QStringList{QStringLiteral("<i>Eva</i> & Co"), QStringLiteral(" Telefon : 777 1")}));

        // Cancelling the window keeps the contact.
        form.reject();
        // The row written when the contact was saved stays after the company window's reject.
        QCOMPARE(CountRows(w.company.company(), QStringLiteral("KONTAKTY")), 1);

        TForm2 &again = w.open();
        again.show();
        QCOMPARE(listedLines(again).first(), QStringLiteral("<i>Eva</i> & Co"));
        // The confirmation box that follows is answered Yes.
        boxes.answer(MessageAnswer::Yes);
        again.DeleteKontaktClick();
        // Edit and delete each asked the chooser once, with a caption of their own; adding did not
        // ask.
        QCOMPARE(chooserCaptions, (QStringList{QStringLiteral("Upravit kontakt ... "), QStringLiteral("Odstranit kontakt ... ")}));
        QCOMPARE(boxes.shown.last().caption, QStringLiteral("Potvrzení"));
        QCOMPARE(boxes.shown.last().text, QStringLiteral("Opravdu chcete odstranit kontakt? \"<i>Eva</i> & Co\""));
        QCOMPARE(CountRows(w.company.company(), QStringLiteral("KONTAKTY")), 0);
        QVERIFY(listedLines(again).isEmpty());
    }

    // Drives the contact editor directly, with a save callback that counts its calls and inserts
    // the contact.
    void aRefusedContactKeepsTheEditorOpen()
    {
        OpenCompany company;
        ScriptedResponder boxes;
        int saves = 0;
        TEditKontaktForm editor(company.company(), QStringLiteral("Přidat kontakt"), NewContact(),
                                [&](const TKontakt &contact) {
                                    ++saves;
                                    InsertContact(company.company(), contact);
                                });
        editor.show();
        editor.edit(QStringLiteral("JMENO"))->setText(QStringLiteral("Eva 😀"));
        // accept() is refused because of the character, so the editor stays visible with the value
        // untouched.
        editor.accept();
        QVERIFY(editor.isVisible());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().text.contains(QStringLiteral("😀")));
        QCOMPARE(editor.edit(QStringLiteral("JMENO"))->text(), QStringLiteral("Eva 😀"));
        QCOMPARE(saves, 0);  // refused before any statement
        QCOMPARE(CountRows(company.company(), QStringLiteral("KONTAKTY")), 0);
    }
};

TRELVO_TEST(FirmFormTest)
#include "FirmFormTest.moc"
