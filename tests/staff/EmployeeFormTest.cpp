#include "ui_EmployeeForm.h"

#include "Base64.h"
#include "EmployeeForm.h"
#include "Firm.h"
#include "MessageBoxes.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {

TFirm numberingFirm(bool automatic = true)
{
    TFirm firm;
    firm.autoPersonalNumbers = automatic;
    firm.personalNumberPrefix = QStringLiteral("Z");
    firm.personalNumberDigits = 4;
    return firm;
}

int storeEmployee(Connection &db, const std::function<void(RecordValues &)> &fill)
{
    RecordValues values = EmptyEmployee();
    fill(values);
    SaveEmployee(db, values, std::nullopt);
    return db.select("SELECT MAX(ID) AS LAST FROM ZAMESTNANCI;").integer(0, "LAST");
}

// Photo services that hand out one file and count the crops.
struct FakePhoto
{
    QString file;
    int crops = 0;
    PhotoServices services()
    {
        return {[this](QWidget *) { return file; }, [this](QImage &picture, QWidget *) {
                    ++crops;
                    picture = picture.copy(0, 0, 45, 50);
                }};
    }
};

QString writePicture(const TempDataFolder &folder, const QString &name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = folder.file(name);
    picture.save(path);
    return path;
}

} // namespace

class EmployeeFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;

    Connection &db() { return m_company->company(); }

private slots:
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    void newCardNumbering()
    {
        storeEmployee(db(), [](RecordValues &v) { v.setText("OSOBNICISLO", "X9"); });
        storeEmployee(db(), [](RecordValues &v) { v.setText("OSOBNICISLO", "Z0007"); });
        TForm4 automatic(db(), numberingFirm(), std::nullopt, {});
        QCOMPARE(automatic.windowTitle(), QString("Přidat zaměstnance"));
        QCOMPARE(automatic.ui()->OsCisloEdit->text(), QString("Z0008"));
        QVERIFY(automatic.ui()->OsCisloEdit->isReadOnly());
        TForm4 typed(db(), numberingFirm(false), std::nullopt, {});
        QVERIFY(typed.ui()->OsCisloEdit->text().isEmpty());
        QVERIFY(!typed.ui()->OsCisloEdit->isReadOnly());
        QCOMPARE(typed.ui()->StrediskoBox->itemText(0), QString("Není"));
        QCOMPARE(typed.ui()->StrediskoBox->currentIndex(), -1);
    }

    void birthNumberFollowsSexAndDate_data()
    {
        QTest::addColumn<int>("sex");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("birthNumber");
        QTest::addColumn<QString>("firstStatus");
        QTest::newRow("man") << 0 << QDate(1990, 3, 3) << "900303/" << "Svobodný";
        QTest::newRow("woman") << 1 << QDate(1990, 3, 3) << "905303/" << "Svobodná";
        QTest::newRow("woman, two-digit day") << 1 << QDate(2001, 12, 9) << "016209/" << "Svobodná";
        QTest::newRow("no date: typed number stays") << 1 << QDate() << "typed" << "Svobodná";
    }
    void birthNumberFollowsSexAndDate()
    {
        QFETCH(int, sex);
        QFETCH(QDate, born);
        QFETCH(QString, birthNumber);
        QFETCH(QString, firstStatus);
        TForm4 form(db(), numberingFirm(), std::nullopt, {});
        Ui::TForm4 &ui = *form.ui();
        ui.RodneCisloEdit->setText("typed");
        ui.StavBox->setEditText("vlastní stav");
        ui.PohlaviBox->setCurrentIndex(sex);
        ui.NarozenEdit->setValue(born.isValid() ? std::optional(born) : std::nullopt);
        QCOMPARE(ui.RodneCisloEdit->text(), birthNumber);
        QCOMPARE(ui.StavBox->itemText(0), firstStatus);
        QCOMPARE(ui.StavBox->currentText(), QString("vlastní stav"));
    }

    void loadKeepsWhatWasStored()
    {
        db().change([&] { db().execute("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (3, 'Sklad', 'S3');"); });
        const int id = storeEmployee(db(), [](RecordValues &v) {
            v.setText("OSOBNICISLO", "Z0001");
            v.setText("PRIJMENI", "O'Neill");
            v.setFlag("ZENA", true);
            v.setOptionalDate("NAROZEN", QDate(1985, 5, 10));
            v.setText("RODNECISLO", "855510/1234");
            v.setText("STAV", "Vdaná");
            v.setInteger("STREDISKO", 3);
            v.setFlag("PROPUSTEN", true);
            v.setDate("DATUMPROPUSTENI", QDate(2020, 1, 31));
            v.setFlag("EXTERNI", true);
            v.setText("POZNAMKA", "řádek\r\n:Poznamka");
        });
        TForm4 form(db(), numberingFirm(), id, {});
        Ui::TForm4 &ui = *form.ui();
        QCOMPARE(form.windowTitle(), QString("Upravit zaměstnance"));
        QCOMPARE(ui.PrijmeniEdit->text(), QString("O'Neill"));
        QCOMPARE(ui.RodneCisloEdit->text(), QString("855510/1234"));
        QCOMPARE(ui.StavBox->currentText(), QString("Vdaná"));
        QCOMPARE(ui.StavBox->itemText(1), QString("Vdaná"));
        QCOMPARE(ui.OsCisloEdit->text(), QString("Z0001"));  // not renumbered
        QVERIFY(ui.OsCisloEdit->isReadOnly());
        QCOMPARE(ui.StrediskoBox->currentText(), QString("S3 Sklad"));
        QVERIFY(ui.PropustenEdit->isSet());
        QCOMPARE(ui.PropustenEdit->dateEdit()->date(), QDate(2020, 1, 31));
        QVERIFY(ui.ExterniCheck->isChecked());

        // The department is deleted: the card shows none and saves 0.
        db().change([&] { db().execute("DELETE FROM STREDISKA;"); });
        TForm4 again(db(), numberingFirm(), id, {});
        QCOMPARE(again.ui()->StrediskoBox->currentIndex(), -1);
        again.accept();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        const RecordValues stored = *ReadEmployee(db(), id);
        QCOMPARE(stored.integer("STREDISKO"), 0);
        QCOMPARE(stored.text("RODNECISLO"), QString("855510/1234"));
        // A memo left as it was is written back as stored, Windows line break included.
        QCOMPARE(stored.text("POZNAMKA"), QString("řádek\r\n:Poznamka"));
        QCOMPARE(stored.text("PRIJMENI"), QString("O'Neill"));
    }

    void newCardSavesUnsetDatesAsNoDate()
    {
        TForm4 form(db(), numberingFirm(), std::nullopt, {});
        form.ui()->PrijmeniEdit->setText("Nový");
        form.ui()->StrediskoBox->setCurrentIndex(0);  // "Není"
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ResultSet row = db().select("SELECT * FROM ZAMESTNANCI;");
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.date(0, "NAROZEN"), NoDate());
        QCOMPARE(row.date(0, "NASTUP"), NoDate());
        QCOMPARE(row.integer(0, "STREDISKO"), 0);
        QCOMPARE(row.integer(0, "PROPUSTEN"), 0);
        QCOMPARE(row.text(0, "OSOBNICISLO"), QString("Z0001"));
        QCOMPARE(row.date(0, "DATUMPORIZENI"), QDate::currentDate());
    }

    void refusedSaveKeepsTheCardOpen()
    {
        ScriptedResponder responder;
        TForm4 form(db(), numberingFirm(), std::nullopt, {});
        form.ui()->PrijmeniEdit->setText(QString::fromUtf8("Novák 😀"));
        form.ui()->PoznamkaMemo->setPlainText("poznámka");
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QCOMPARE(form.ui()->PrijmeniEdit->text(), QString::fromUtf8("Novák 😀"));
        QCOMPARE(form.ui()->PoznamkaMemo->toPlainText(), QString("poznámka"));
        QCOMPARE(CountRows(db(), "ZAMESTNANCI"), 0);
        // A name longer than its field can not be typed at all.
        QVERIFY(ShowsLengthLimit(form.ui()->PrijmeniEdit, db().columnSize("ZAMESTNANCI", "PRIJMENI")));
    }

    void photo_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<MessageAnswer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("crops");
        QTest::newRow("larger, stretched") << QSize(300, 200) << QList<MessageAnswer>{MessageAnswer::Yes} << 1 << 0;
        QTest::newRow("larger, cropped") << QSize(300, 200) << QList<MessageAnswer>{MessageAnswer::No} << 1 << 1;
        QTest::newRow("exact size, cropped") << QSize(90, 100) << QList<MessageAnswer>{} << 0 << 1;
        QTest::newRow("smaller, cropped") << QSize(40, 40) << QList<MessageAnswer>{} << 0 << 1;
    }
    void photo()
    {
        QFETCH(QSize, size);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(int, questions);
        QFETCH(int, crops);
        FakePhoto fake;
        fake.file = writePicture(m_company->folder, "foto.png", size);
        ScriptedResponder responder;
        for (MessageAnswer answer : answers)
            responder.answer(answer);
        TForm4 form(db(), numberingFirm(), std::nullopt, fake.services());
        form.photoDoubleClicked();
        QCOMPARE(responder.shown.size(), questions);
        if (questions)
            QCOMPARE(responder.shown.first().caption, QString("Upozornění"));
        QCOMPARE(fake.crops, crops);
        QCOMPARE(form.photo().size(), QSize(90, 100));

        // Saved and read back, the photo is the same picture.
        form.accept();
        const int id = db().select("SELECT ID FROM ZAMESTNANCI;").integer(0, "ID");
        TForm4 again(db(), numberingFirm(), id, {});
        QCOMPARE(again.photo().size(), QSize(90, 100));
        QCOMPARE(again.photo().pixelColor(45, 50), form.photo().pixelColor(45, 50));

        // A double click on a shown photo removes it after "Ano".
        responder.answer(MessageAnswer::Yes);
        again.photoDoubleClicked();
        QCOMPARE(responder.shown.last().text, QString("Chcete fotografii zrušit?"));
        QVERIFY(again.photo().isNull());
        again.accept();
        QVERIFY(ReadEmployee(db(), id)->text("FOTOGRAFIE").isEmpty());
    }

    void fileThatIsNoPictureChangesNothing()
    {
        FakePhoto fake;
        fake.file = m_company->folder.file("notes.png");
        WriteFile(fake.file, "no picture here");
        ScriptedResponder responder;
        TForm4 form(db(), numberingFirm(), std::nullopt, fake.services());
        form.photoDoubleClicked();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QVERIFY(form.photo().isNull());
        QCOMPARE(fake.crops, 0);
    }

    void copyAddressAndExternalPanel()
    {
        TForm4 form(db(), numberingFirm(), std::nullopt, {});
        Ui::TForm4 &ui = *form.ui();
        ui.AdrBUliceEdit->setText("Dlouhá 1");
        ui.AdrBPscEdit->setText("110 00");
        ui.AdrBObecEdit->setText("Praha");
        ui.CopyAddressButton->click();
        QCOMPARE(ui.AdrPUliceEdit->text() + ui.AdrPPscEdit->text() + ui.AdrPObecEdit->text(),
                 QString("Dlouhá 1110 00Praha"));
        QVERIFY(ui.ExterniPanel->isHidden());
        ui.ExterniCheck->setChecked(true);
        QVERIFY(!ui.ExterniPanel->isHidden());
        ui.ENazevEdit->setText("Firma s.r.o.");
        ui.ExterniCheck->setChecked(false);
        QCOMPARE(form.values().text("ENAZEV"), QString("Firma s.r.o."));  // hidden, still saved
    }
};

TRELVO_TEST(EmployeeFormTest)
#include "EmployeeFormTest.moc"
