#include "FirmBackupForm.h"
#include "FirmRegistry.h"
#include "GuiTestSupport.h"
#include "MessageBoxes.h"
#include "SelectFirmForm.h"
#include "StartUp.h"
#include "TestMain.h"
#include "UrazData.h"
#include "UrazForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

class BackupWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void newPasswordIsTakenTwiceAndEmptyOnlyAfterAQuestion_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("box");
        QTest::newRow("the same twice") << "Tajné 🐴" << "Tajné 🐴" << false << true << "";
        QTest::newRow("mistyped") << "Tajné" << "Tajne" << false << false << "se liší";
        QTest::newRow("empty, declined") << "" << "" << false << false << "nebude zašifrovaná";
        QTest::newRow("empty, confirmed") << "" << "" << true << true << "nebude zašifrovaná";
    }

    void newPasswordIsTakenTwiceAndEmptyOnlyAfterAQuestion()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(bool, answerYes);
        QFETCH(bool, accepted);
        QFETCH(QString, box);
        ScriptedResponder responder;
        responder.answer(answerYes ? MessageAnswer::Yes : MessageAnswer::No);
        TBackupPasswordForm form(TBackupPasswordForm::Mode::NewBackup, "poznámka");
        QCOMPARE(form.PasswordEdit->echoMode(), QLineEdit::Password);
        form.ShowCheck->setChecked(true);
        QCOMPARE(form.RepeatEdit->echoMode(), QLineEdit::Normal);
        form.PasswordEdit->setText(password);
        form.RepeatEdit->setText(repeated);
        form.accept();
        QCOMPARE(form.result() == QDialog::Accepted, accepted);
        if (box.isEmpty()) {
            QCOMPARE(responder.shown.size(), 0);
        } else {
            QCOMPARE(responder.shown.size(), 1);
            QVERIFY2(responder.shown[0].text.contains(box), qPrintable(responder.shown[0].text));
        }
        if (accepted)
            QCOMPARE(form.password(), password);
    }

    void passwordOfABackupIsAskedOnce()
    {
        ScriptedResponder responder;
        TBackupPasswordForm form(TBackupPasswordForm::Mode::OpenBackup, "Záloha je zašifrovaná.");
        QVERIFY(form.RepeatEdit->isHidden());
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(responder.shown.size(), 1);
        form.PasswordEdit->setText("heslo");
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void startChoice_data()
    {
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<StartChoice>("choice");
        QTest::newRow("nothing failed") << QStringList{"Jedna", "Dvě"} << "" << StartChoice::OpenLast;
        QTest::newRow("the last one failed") << QStringList{"Jedna", "Dvě"} << "Firm1\\" << StartChoice::ChooseCompany;
        QTest::newRow("the only one failed") << QStringList{"Jedna"} << "Firm1\\" << StartChoice::Setup;
        QTest::newRow("another one failed") << QStringList{"Jedna", "Dvě"} << "Firm2\\" << StartChoice::OpenLast;
    }

    void startChoice()
    {
        QFETCH(QStringList, companies);
        QFETCH(QString, failed);
        QFETCH(StartChoice, choice);
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", companies);
        FirmRegistry registry(folder.path());
        registry.setFailedFirmPath(failed);
        QCOMPARE(StartChoiceFor(registry), choice);
        QCOMPARE(StartChoiceNotice(registry).contains("Jedna"), choice != StartChoice::OpenLast);
    }

    // A company whose database does not open: the next start offers the
    // choice of company, and the restore offers to replace the broken one.
    void aCompanyThatFailedToOpenIsNotOpenedAgainAtStart()
    {
        TempDataFolder folder;
        WriteRegistry(folder, "Firm1\\", {"Poškozená", "Zdravá"});
        WriteFile(folder.file("Firm1/TRELVOFIRMA.FDB"), QByteArray(70000, 'x'));
        ScriptedResponder responder;
        TUrazData data;
        {
            TUrazForm form(data);
            form.FormShow();
            QVERIFY(!form.firm());
            const RestoreTarget target = RestoreTargetOf(form.opener());
            QCOMPARE(target.state, RestoreTarget::State::Broken);
            QCOMPARE(target.folder, QStringLiteral("Firm1\\"));
            TRestoreBackupForm restore(BackupInfo(), target);
            auto *over = restore.findChild<QRadioButton *>("OverOpenButton");
            QVERIFY(over->isEnabled() && over->isChecked());
            QVERIFY2(over->text().contains("\"Poškozená\", kterou se nepodařilo otevřít"), qPrintable(over->text()));
        }

        // The next start: the choice of company instead of the same error.
        responder.shown.clear();
        TUrazForm form(data);
        QTimer::singleShot(0, [] {
            auto *picker = qobject_cast<TSelectFirmForm *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            picker->FirmListBox->setCurrentRow(1);
            picker->OkButtonClick();
        });
        OpenAtStart(form, {"Poznámka o přerušené obnově."});
        QCOMPARE(responder.shown.size(), 2);
        QCOMPARE(responder.shown[0].text, QStringLiteral("Poznámka o přerušené obnově."));
        QVERIFY2(responder.shown[1].text.contains("Firmu \"Poškozená\" se minule nepodařilo otevřít"),
                 qPrintable(responder.shown[1].text));
        QVERIFY(form.firm());
        QCOMPARE(form.firm()->name, QStringLiteral("Zdravá"));
        // Once a company opened, the next start opens it again.
        QCOMPARE(StartChoiceFor(form.opener().registry()), StartChoice::OpenLast);
        QCOMPARE(RestoreTargetOf(form.opener()).state, RestoreTarget::State::Open);
    }
};

TRELVO_TEST(BackupWindowsTest)
#include "BackupWindowsTest.moc"
