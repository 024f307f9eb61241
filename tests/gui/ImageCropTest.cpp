/*
 * Checks the picture-crop window and the cropper behind it: the frame grows and shrinks in steps
 * of 10 pixels by key or wheel down to a smallest size, follows the mouse as its centre, leaves
 * the picture veiled outside it, and on a click or on closing yields a picture of the frame's
 * size. Tests drive the window through keys and events, or the cropper alone through moveTo,
 * cropInto and finish, comparing pixels against the gradient it was made from. Parts of the frame
 * beyond the picture come out white.
 */
#include "ImageCrop.h"
#include "ImageForm.h"
#include "TestMain.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A picture whose every pixel is different, so a wrong offset shows.
QImage gradient(int width = 300, int height = 200)
{
    // x and y give red and green modulo 256, and the blue term tells columns from 256 on apart, so
    // (260, 5) is (4, 5, 64) while (4, 5) is (4, 5, 0).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 16));
    return image;
}

// Compares result with the same-sized area of original starting at from; that area must lie inside
// original, and an empty result compares equal.
bool sameRegion(const QImage &result, const QImage &original, const QPoint &from)
{
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (result.pixel(x, y) != original.pixel(from.x() + x, from.y() + y))
                return false;
    return true;
}

} // namespace

class ImageCropTest : public QObject
{
    Q_OBJECT

private slots:
    // Each key changes both sides by 10 from 90x100: three + give 120x130, four - reach 50x60, the
    // smallest, so a sixth - is ignored, and five - then two + give 70x80 rather than 60x70.
    void frameSize_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QSize>("frame");
        QTest::newRow("start") << "" << QSize(90, 100);
        QTest::newRow("three +") << "+++" << QSize(120, 130);
        QTest::newRow("four -") << "----" << QSize(50, 60);
        QTest::newRow("six - stays smallest") << "------" << QSize(50, 60);
        QTest::newRow("five - then two +") << "-----++" << QSize(70, 80);
    }
    void frameSize()
    {
        QFETCH(QString, keys);
        QFETCH(QSize, frame);
        TImageForm form(gradient());
        for (const QChar key : keys)
            QTest::keyClick(&form, key.toLatin1());
        QCOMPARE(form.cropper().frame().size(), frame);
        // The size label is only checked once a key has been pressed.
        if (!keys.isEmpty())
            QCOMPARE(form.panelTexts()[2], QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height()));
        QImage picture = gradient();
        // finish resizes a fresh copy of the picture to the frame's size.
        form.cropper().finish(picture);
        QCOMPARE(picture.size(), frame);
    }

    // One wheel notch (120) away from the user grows the frame by one step, 90x100 to 100x110; two
    // notches towards the user shrink it twice, to 80x90.
    void wheelSizesTheFrame()
    {
        TImageForm form(gradient());
        const QPoint at(10, 10);
        QWheelEvent away(at, form.imageWidget()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.imageWidget(), &away);
        QCOMPARE(form.cropper().frame().size(), QSize(100, 110));
        QWheelEvent towards(at, form.imageWidget()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.imageWidget(), &towards);
        QApplication::sendEvent(form.imageWidget(), &towards);
        QCOMPARE(form.cropper().frame().size(), QSize(80, 90));
    }

    void plusBeforeAnyMoveCentresOnTheTopLeftCorner()
    {
        TImageForm form(gradient());
        QTest::keyClick(&form, '+');
        // With no mouse move yet the centre is the top-left corner (0, 0), so the 100x110 frame
        // starts at (-50, -55); the panel shows x, y, size and the help line.
        QCOMPARE(form.cropper().frame(), QRect(-50, -55, 100, 110));
        QCOMPARE(form.panelTexts(),
                 (QStringList{"x = -50", "y = -55", "100x110",
                              "Zvětšení  [ + ]  Zmenšení  [ - ] ,  nebo prostřední kolečko myši   "}));
    }

    // The help line shows whole at the starting size, and when the window is narrowed.
    void helpLineIsNeverCut()
    {
        TImageForm form(gradient());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(437, 337));
        // At each width the help label must lie inside the window and be at least as tall as its
        // wrapped text needs, so no line is cut off.
        for (const int width : {437, 300}) {
            form.resize(width, 337);
            // Lets the layout apply the resize before the geometry is read.
            QApplication::processEvents();
            const QLabel *help = form.findChild<QLabel *>(QStringLiteral("HelpLine"));
            QVERIFY(help && help->isVisible());
            QVERIFY(help->geometry().right() < form.width());
            QVERIFY2(help->height() >= help->heightForWidth(help->width()), qPrintable(QString::number(width)));
        }
    }

    void mouseMoveShowsTheFrameClearOverTheVeil()
    {
        const QImage original = gradient();
        TImageForm form(original);
        // At the start the shown picture differs from the original because all of it is veiled.
        QVERIFY(form.cropper().shown() != original);  // veiled
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 80), form.imageWidget()->mapToGlobal(QPointF(100, 80)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.imageWidget(), &move);
        // The event goes straight to the image widget, and its coordinates become the frame's
        // centre unchanged.
        QCOMPARE(form.cropper().position(), QPoint(100, 80));
        // The 90x100 frame centred on (100, 80) starts at (100 - 45, 80 - 50) = (55, 30).
        QCOMPARE(form.panelTexts().mid(0, 3), (QStringList{"x = 55", "y = 30", "90x100"}));
        const QImage shown = form.cropper().shown();
        QVERIFY(sameRegion(shown.copy(QRect(55, 30, 90, 100)), original, QPoint(55, 30)));
        // Moving on restores the veil where the frame was.
        form.imageMouseMove(QPoint(250, 150));
        // A cropper fresh from the same picture shows the fully veiled state to compare the old
        // frame area against.
        ImageCropper fresh(original);
        QCOMPARE(form.cropper().shown().copy(55, 30, 90, 100), fresh.shown().copy(55, 30, 90, 100));
    }

    void clickCutsTheFramedRegion()
    {
        const QImage original = gradient();
        TImageForm form(original);
        form.imageMouseMove(QPoint(100, 80));
        // Grows the frame to 100x110 around (100, 80), so it starts at (50, 25) and the cut must
        // match the original there.
        QTest::keyClick(&form, '+');
        QTest::mouseClick(form.imageWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QVERIFY(form.clicked());
        QImage picture = form.result();
        form.cropper().finish(picture);
        QCOMPARE(picture.size(), QSize(100, 110));
        QVERIFY(sameRegion(picture, original, QPoint(50, 25)));
    }

    void clickNearTheEdgeFillsTheRestWithWhite()
    {
        const QImage original = gradient();
        ImageCropper cropper(original);
        // Centred on (10, 10), the 90x100 frame starts at (-35, -40): picture pixel (0, 0) lands
        // at (35, 40), corner (89, 99) comes from (54, 59), and all left of or above the picture
        // is white.
        cropper.moveTo(QPoint(10, 10));  // frame from (-35, -40)
        QImage picture = original;
        cropper.cropInto(picture);
        cropper.finish(picture);
        QCOMPARE(picture.size(), QSize(90, 100));
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(picture.pixel(35, 40), original.pixel(0, 0));
        QCOMPARE(picture.pixel(89, 99), original.pixel(54, 59));
    }

    // Wherever the mouse was, closing without a click keeps the picture's top-left area at the
    // frame's current size.
    void closingWithoutAClickKeepsTheTopLeftPart_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QSize>("size");
        QTest::newRow("start frame") << "" << QSize(90, 100);
        QTest::newRow("enlarged frame") << "++" << QSize(110, 120);
    }
    void closingWithoutAClickKeepsTheTopLeftPart()
    {
        QFETCH(QString, keys);
        QFETCH(QSize, size);
        const QImage original = gradient();
        TImageForm form(original);
        form.imageMouseMove(QPoint(200, 120));
        for (const QChar key : keys)
            QTest::keyClick(&form, key.toLatin1());
        form.reject();
        QImage picture = form.result();
        form.cropper().finish(picture);
        QCOMPARE(picture.size(), size);
        QVERIFY(sameRegion(picture, original, QPoint(0, 0)));
    }

    void aSmallPictureIsExtendedWithWhite()
    {
        // A 40x30 picture is smaller than the 90x100 frame: finish keeps it at the top left and
        // fills the rest white, as at (60, 60).
        const QImage original = gradient(40, 30);
        ImageCropper cropper(original);
        QImage picture = original;
        cropper.finish(picture);
        QCOMPARE(picture.size(), QSize(90, 100));
        QVERIFY(sameRegion(picture.copy(0, 0, 40, 30), original, QPoint(0, 0)));
        QCOMPARE(QColor(picture.pixel(60, 60)), QColor(Qt::white));
    }

    void windowShape()
    {
        TImageForm form(gradient());
        QCOMPARE(form.windowTitle(), QStringLiteral("Úprava obrázku"));
        QCOMPARE(form.size(), QSize(437, 337));
        QCOMPARE(form.imageWidget()->cursor().shape(), Qt::SizeAllCursor);
        // A screenshot is saved only when the environment names a folder for it.
        if (const QByteArray shots = qgetenv("TRELVO_SCREENSHOT_DIR"); !shots.isEmpty()) {
            form.show();
            form.imageMouseMove(QPoint(120, 90));
            form.grab().save(QString::fromLocal8Bit(shots) + "/crop-window.png");
        }
    }
};

TRELVO_TEST(ImageCropTest)
#include "ImageCropTest.moc"
