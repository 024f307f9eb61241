/*
 * Checks a set of the program's small windows and helpers by building real widgets and images and
 * inspecting what the program's functions do to them. Calls that would show a message box run
 * while a ScriptedResponder is alive, and the tests read the boxes from its `shown` list. Where a
 * real modal box must appear, a 10 ms QTimer polls for the active modal widget, records what it
 * needs and answers the box so the blocking call can return. The timer must be started before the
 * call, because that call does not return until the box is answered.
 */
#include "AboutBox.h"
#include "DataFiles.h"
#include "Error.h"
#include "ErrorHandler.h"
#include "Help.h"
#include "MessageBoxes.h"
#include "ProgramIcon.h"
#include "SchemaUpgrade.h"
#include "SplashForm.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "Utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTimer>

// Each private slot is one test case, and a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class SmallWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void clearInputsEmptiesDirectChildrenOnly()
    {
        QWidget part;
        auto *edit = new QLineEdit("Novák", &part);
        auto *combo = new QComboBox(&part);
        combo->setEditable(true);
        combo->setEditText("Praha");
        auto *check = new QCheckBox(&part);
        check->setChecked(true);
        auto *memo = new QPlainTextEdit("první\ndruhý", &part);
        // The nested widget sits between `part` and its own fields, so those fields are not direct
        // children of `part`. Their values show whether ClearInputs goes deeper than one level.
        auto *nested = new QWidget(&part);
        auto *nestedEdit = new QLineEdit("zůstane", nested);
        auto *nestedCheck = new QCheckBox(nested);
        nestedCheck->setChecked(true);

        // Direct children are expected to be emptied: a line edit's text, an editable combo's
        // text, a check box's state and a plain text edit's contents.
        ClearInputs(&part);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(combo->currentText().isEmpty());
        QVERIFY(!check->isChecked());
        QVERIFY(memo->toPlainText().isEmpty());
        QCOMPARE(nestedEdit->text(), QStringLiteral("zůstane"));
        QVERIFY(nestedCheck->isChecked());
    }

    // Raised text lands one pixel up and to the left of its shadow, sunken text one pixel down and
    // to the right, and plain text (0) has no shadow to compare.
    void drawText3D_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<QPoint>("textOffset");  // where the text colour lands against the shadow
        QTest::newRow("raised") << 1 << QPoint(-1, -1);
        QTest::newRow("sunken") << 2 << QPoint(1, 1);
        QTest::newRow("plain") << 0 << QPoint(0, 0);
    }
    void drawText3D()
    {
        QFETCH(int, effect);
        QFETCH(QPoint, textOffset);
        // The white fill keeps any pixel that is exactly red or blue down to the text or its
        // shadow.
        QImage image(120, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setStyleStrategy(QFont::NoAntialias);  // exact colours only
        painter.setFont(font);
        const int height = DrawText3D("IIII", painter, QRect(10, 5, 100, 30), false, effect, 0, Qt::red, Qt::blue);
        // The painter is ended before any pixel is read, so all of its drawing has reached the
        // image.
        painter.end();
        // The height of one line of text, plus 3.
        QVERIFY2(qAbs(height - (QFontMetrics(font).height() + 3)) <= 1, qPrintable(QString::number(height)));
        // Every red pixel has a blue (shadow) pixel at the opposite offset,
        // unless the text is drawn plain, which draws no shadow at all.
        int red = 0, blue = 0, matched = 0;
        // The one-pixel border is skipped so that the shadow lookup stays inside the image. For
        // raised text the shadow of (x, y) is (x+1, y+1), which is at most (width-1, height-1).
        for (int y = 1; y < image.height() - 1; ++y)
            for (int x = 1; x < image.width() - 1; ++x) {
                if (QColor(image.pixel(x, y)) == QColor(Qt::red)) {
                    ++red;
                    // For example, raised red at (20, 10) looks for its shadow at (21, 11). A red
                    // pixel there also counts, since the text can cover its own shadow. For plain
                    // text the offset is (0, 0), so the lookup finds the red pixel itself.
                    const QPoint shadow = QPoint(x, y) - textOffset;
                    const QColor below(image.pixel(shadow));
                    if (below == QColor(Qt::blue) || below == QColor(Qt::red))
                        ++matched;
                }
                if (QColor(image.pixel(x, y)) == QColor(Qt::blue))
                    ++blue;
            }
        QVERIFY(red > 0);
        // Blue appears exactly when an effect is asked for.
        QCOMPARE(blue > 0, effect != 0);
        QCOMPARE(matched, red);
    }

    void drawText3DWrapsLongText()
    {
        // The image is left unfilled because only the returned heights are compared.
        QImage image(60, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        const int oneLine = DrawText3D("Kniha", painter, QRect(0, 0, 60, 200), true, 1, 0, Qt::black, Qt::gray);
        const int wrapped = DrawText3D("Kniha úrazů a registrované úrazy", painter, QRect(0, 0, 60, 200), true, 1, 0,
                                       Qt::black, Qt::gray);
        // Subtracting 3 leaves the height of one line, so two lines plus 3 is the lowest height
        // allowed. For example, with oneLine 18 a line is 15, and wrapped must be at least 33.
        QVERIFY(wrapped >= 2 * (oneLine - 3) + 3);
    }

    void printerMissingTellsTheUser()
    {
        ScriptedResponder responder;
        // The expected result depends on whether the machine has printers, so both outcomes are
        // checked against what Qt reports.
        const bool missing = PrinterMissing(nullptr);
        QCOMPARE(missing, QPrinterInfo::availablePrinterNames().isEmpty());
        if (missing) {
            QCOMPARE(responder.shown.size(), 1);
            QCOMPARE(responder.shown[0].caption, ApplicationTitle);
            QCOMPARE(responder.shown[0].text,
                     QStringLiteral("V počítači není nainstalována tiskárna\ntiskové a náhledové funkce nebudou přístupné"));
        } else {
            QVERIFY(responder.shown.isEmpty());
        }
    }

    void unhandledErrorsAreShownWithTheApplicationTitle()
    {
        ScriptedResponder responder;
        // The program's own error type and a standard exception go through the same call. The
        // first must show its text exactly, while the second is only required to contain its
        // what() text.
        ShowUnhandledError(std::make_exception_ptr(TrelvoError("Soubor nelze zkopírovat.")));
        ShowUnhandledError(std::make_exception_ptr(std::runtime_error("boom")));
        QCOMPARE(responder.shown.size(), 2);
        QCOMPARE(responder.shown[0].kind, MessageKind::Error);
        QCOMPARE(responder.shown[0].caption, ApplicationTitle);
        QCOMPARE(responder.shown[0].text, QStringLiteral("Soubor nelze zkopírovat."));
        QVERIFY(responder.shown[1].text.contains("boom"));
    }

    // The splash stays in front of the main window while the program starts;
    // a dialog or message box takes it away at once, so it never covers one;
    // otherwise it goes when the start is over, not before its minimum time.
    void splashLastsTheStartButNeverCoversADialog()
    {
        QMainWindow window;
        {
            TSplashForm splash;
            // With a minimum time of 0, nothing holds the splash once a dialog or finish() asks it
            // to go.
            StartSplash start(&splash, 0);
            QVERIFY(splash.isVisible());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QMenu menu(&window);
            menu.addAction(QStringLiteral("Položka"));
            // A popup menu does not count as a dialog, so the splash stays up while the menu is
            // open.
            menu.popup(window.geometry().center());
            QVERIFY(splash.isVisible());
            menu.close();
            QMessageBox box(QMessageBox::Question, ApplicationTitle, QStringLiteral("Název první firmy?"),
                            QMessageBox::Ok, &window);
            box.show();
            // The splash is gone as soon as show() returns, with no turn of the event loop needed.
            QVERIFY(!splash.isVisible());
            box.close();
        }
        {
            TSplashForm splash;
            StartSplash start(&splash, 0);
            // finish() with no minimum time left hides the splash at once.
            start.finish();
            QVERIFY(!splash.isVisible());
        }
        {
            TSplashForm splash;
            StartSplash start(&splash, 300);
            start.finish();
            QVERIFY(splash.isVisible());
            // finish() leaves the splash up until its 300 minimum has passed. QTRY_VERIFY then
            // keeps processing events until the splash goes or its timeout runs out.
            QTRY_VERIFY(!splash.isVisible());
        }
    }

    void splashAndAboutShowTheVersion()
    {
        TSplashForm splash;
        QCOMPARE(splash.size(), QSize(327, 245));
        splash.show();
        QCOMPARE(splash.versionCaption(), QStringLiteral("Verze ") + VersionText());
        QVERIFY(!VersionText().isEmpty());

        TAboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("O programu"));
        QCOMPARE(about.Version->text(), VersionText());
        QVERIFY(about.Comments->text().endsWith(QStringLiteral("test_gui")));
        QVERIFY(about.Links->openExternalLinks());
        // With no database open, the label reads "neotevřeny" instead of the versions.
        QCOMPARE(about.Databases->text(), QStringLiteral("neotevřeny"));
        {
            // While `company` is in scope a company database is open, so an about box built now
            // reports the newest schema versions of both databases.
            OpenCompany company;
            TAboutBox withCompany;
            const QString versions = QStringLiteral("firma verze %1, číselníky verze %2")
                                         .arg(NewestSchemaVersion(DatabaseKind::Company))
                                         .arg(NewestSchemaVersion(DatabaseKind::Common));
            QCOMPARE(withCompany.Databases->text(), versions);
            TempDataFolder folder;
            // The help page is written into the temporary folder with the versions filled in, and
            // the returned path is read back as UTF-8.
            const QString page = QString::fromUtf8(ReadFile(WriteHelpPage(HelpPagePath(), folder.path(), VersionsText(company.data.get()))));
            QVERIFY(page.contains(QStringLiteral("Verze: program %1, databáze firmy %2, databáze číselníků %3")
                                      .arg(VersionText())
                                      .arg(NewestSchemaVersion(DatabaseKind::Company))
                                      .arg(NewestSchemaVersion(DatabaseKind::Common))));
        }
        // The update label stays hidden and keeps its placeholder text.
        QVERIFY(!about.UpdateLabel->isVisibleTo(&about));
        QCOMPARE(about.UpdateLabel->text(), QStringLiteral("Aktualizace č.x"));
        // Screenshots are saved only when the environment variable is set. The about box is shown
        // first so that its grab has a laid-out window.
        if (const QByteArray shots = qgetenv("TRELVO_SCREENSHOT_DIR"); !shots.isEmpty()) {
            splash.grab().save(QString::fromLocal8Bit(shots) + "/splash.png");
            about.show();
            about.grab().save(QString::fromLocal8Bit(shots) + "/about.png");
        }
    }

    void programIconComesInEveryRenderedSize()
    {
        // The sizes are rendered at build time into the program's resources;
        // a resource left out of the link would leave the windows without icon.
        const QList<QSize> sizes = ProgramIcon().availableSizes();
        // Every listed square size must be present, and a failure names the missing side.
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    }

    void helpPageIsShippedBesideTheProgram()
    {
        // The build tree keeps the shared files beside the executables, as the
        // installed program keeps them in its share folder.
        const QString path = HelpPagePath();
        // The help page must live in the same folder as the running executable.
        QCOMPARE(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
        // The template folder is the Data subfolder beside it, with a trailing slash.
        QCOMPARE(DefaultTemplateFolder(), QFileInfo(path).absolutePath() + QStringLiteral("/Data/"));
        const QString page = QString::fromUtf8(ReadFile(path));
        for (const char *caption : {"Kartotéka", "Kniha úrazů", "Registrované úrazy", "Školní úrazy",
                                    "Přehled zaměstnanců", "Střediska", "Statistika"})
            QVERIFY2(page.contains(QString::fromUtf8(caption)), caption);
    }

    void missingHelpPageTellsTheUser()
    {
        TempDataFolder folder;
        ScriptedResponder responder;
        // The temporary folder is empty, so the named page does not exist. The message must give
        // its path with native separators and tell the user to reinstall.
        OpenHelp(folder.file("napoveda.html"), folder.path(), QString());
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(responder.shown[0].text.contains(QDir::toNativeSeparators(folder.file("napoveda.html"))));
        QVERIFY(responder.shown[0].text.contains(QStringLiteral("Nainstalujte program znovu.")));
    }

    // A box belongs to the window that asked; asked from a window that is not
    // on the screen, or from none, it belongs to the dialog in front.
    void boxesBelongToTheWindowThatAsked_data()
    {
        QTest::addColumn<QString>("asker");
        QTest::newRow("a field of the dialog") << "field";
        QTest::newRow("a hidden window") << "hidden";
        QTest::newRow("no window") << "none";
    }
    void boxesBelongToTheWindowThatAsked()
    {
        QFETCH(QString, asker);
        QMainWindow window;
        window.show();
        QDialog dialog(&window);
        auto *field = new QLineEdit(&dialog);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget hidden;
        // "field" asks from a widget inside the visible modal dialog, "hidden" from a window never
        // shown, and "none" passes a null parent.
        QWidget *parent = asker == "field" ? static_cast<QWidget *>(field) : asker == "hidden" ? &hidden : nullptr;

        QWidget *owner = nullptr;
        bool shown = false;
        QTimer poll;
        poll.setInterval(10);
        // The slot runs inside the modal loop that Notice starts. It waits until the active modal
        // widget is a message box and not the dialog, which is modal too. It then records the
        // box's parent and visibility and clicks OK so that Notice returns.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            owner = box->parentWidget();
            shown = box->isVisible();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        Notice(parent, QStringLiteral("Vyplňte ID číslo střediska."));
        QVERIFY(shown);
        // In all three cases the box's parent must be the dialog.
        QCOMPARE(owner, static_cast<QWidget *>(&dialog));
    }

    void boxesAreWideEnoughForTheirCaptions_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first-start input box") << true << "Před prvním spuštěním zadejte název firmy";
        QTest::newRow("short text under a long caption") << false << "Odstranit středisko";
    }
    void boxesAreWideEnoughForTheirCaptions()
    {
        QFETCH(bool, input);
        QFETCH(QString, caption);
        int width = 0;
        int captionWidth = 0;
        QString typed;
        // Answers the real box once it is up: the input box gets a pasted line break.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            poll.stop();
            width = box->width();
            captionWidth = box->fontMetrics().horizontalAdvance(caption);
            // Only the input box has a line edit. insert() pastes the text with its line break as
            // one piece.
            if (auto *edit = box->findChild<QLineEdit *>()) {
                edit->insert(QStringLiteral("Stavby\nNovák"));
                typed = edit->text();
            }
            // A message box is answered with Cancel and any other dialog is accepted, so the call
            // under test returns.
            if (auto *message = qobject_cast<QMessageBox *>(box))
                message->button(QMessageBox::Cancel)->click();
            else
                qobject_cast<QDialog *>(box)->accept();
        });
        poll.start();
        if (input)
            QCOMPARE(InputBox(nullptr, caption, QStringLiteral("Zapište název firmy")), QStringLiteral("Stavby Novák"));
        else
            QCOMPARE(AskDepartmentDeletion(nullptr, QStringLiteral("?")), MessageAnswer::Cancel);
        // Room for the caption and the title bar's icon and buttons.
        if (input)
            QCOMPARE(typed, QStringLiteral("Stavby Novák"));  // the line break became a blank as it was pasted
        // For example, a caption 250 pixels wide needs a box at least 370 pixels wide.
        QVERIFY2(width >= captionWidth + 120, qPrintable(QString("%1 < %2 + 120").arg(width).arg(captionWidth)));
    }
};

TRELVO_TEST(SmallWindowsTest)
#include "SmallWindowsTest.moc"
