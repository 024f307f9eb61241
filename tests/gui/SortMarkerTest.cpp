// The sorted column's heading shows its marker as drawn pixels, pointing up
// for ascending and down for descending, whatever the style draws itself.

#include "ListPage.h"
#include "TestMain.h"

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Dark pixels of the marker's place at the heading's right end, in its upper
// and its lower half.
std::pair<int, int> markerInk(const QImage &image, const QRect &section, const QColor &ink)
{
    int upper = 0;
    int lower = 0;
    const QRect place(section.right() - 14, section.top() + 2, 13, section.height() - 4);
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.lightness() - ink.lightness()) < 60)
                (y < section.center().y() ? upper : lower) += 1;
        }
    return {upper, lower};
}

} // namespace

class SortMarkerTest : public QObject
{
    Q_OBJECT

private slots:
    void theMarkerPointsTheWayTheListIsSorted()
    {
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({"Příjmení", "Jméno"});
        QTableView view;
        auto *header = new ListHeader(&view);
        view.setHorizontalHeader(header);
        view.setModel(&model);
        view.resize(400, 200);
        view.setColumnWidth(0, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QColor ink = header->palette().color(QPalette::ButtonText);
        const QRect first(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());

        const auto [plainUpper, plainLower] = markerInk(header->grab().toImage(), first, ink);
        QCOMPARE(plainUpper + plainLower, 0);

        header->setMarker(0, Qt::AscendingOrder);
        const auto [upUpper, upLower] = markerInk(header->grab().toImage(), first, ink);
        QVERIFY2(upLower > upUpper && upUpper > 0, qPrintable(QString("%1 / %2").arg(upUpper).arg(upLower)));

        header->setMarker(0, Qt::DescendingOrder);
        const auto [downUpper, downLower] = markerInk(header->grab().toImage(), first, ink);
        QVERIFY2(downUpper > downLower && downLower > 0, qPrintable(QString("%1 / %2").arg(downUpper).arg(downLower)));
    }
};

TRELVO_TEST(SortMarkerTest)
#include "SortMarkerTest.moc"
