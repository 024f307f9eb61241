#include "StatisticChartView.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(AxisRange)

namespace {

StatisticChart Departments()
{
    return {QStringLiteral("Počet úrazů v období od 1.1.2024 do 31.12.2024"), QStringLiteral("Seřazeno podle Středisek"),
            {{QStringLiteral("01  Dílna"), 4, QColor(0xFF0000)},
             {QStringLiteral("02  Sklad"), 7, QColor(0x0000FF)},
             {QStringLiteral("03  Kancelář"), 1, QColor(0x008000)}}};
}

QList<double> XValues(QAbstractSeries *series)
{
    QList<double> values;
    for (const QPointF &point : static_cast<QXYSeries *>(series)->points())
        values << point.y();
    return values;
}

// The pixels of `image` in exactly `color`.
int CountColor(const QImage &image, const QColor &color)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (color.rgb() & 0xFFFFFF))
                ++count;
    }
    return count;
}

int DifferentPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row))
                ++count;
    return count;
}

} // namespace

class ChartTest : public QObject
{
    Q_OBJECT

private slots:
    // Sequences of zooms and pans on the automatic ranges of ten points and
    // a largest value of 10 (horizontal -0.5..9.5, vertical 0..20 rounded up).
    void zoomAndPan_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<AxisRange>("horizontal");
        QTest::addColumn<bool>("resetEnabled");
        QTest::newRow("automatic") << "" << AxisRange{-0.5, 9.5} << false;
        QTest::newRow("zoom in") << "+" << AxisRange{1.5, 7.5} << true;
        QTest::newRow("zoom out") << "-" << AxisRange{-2.5, 11.5} << true;
        // Both act on the current ranges, so they do not cancel out.
        QTest::newRow("in then out") << "+-" << AxisRange{0.3, 8.7} << true;
        QTest::newRow("left") << "L" << AxisRange{0.5, 10.5} << true;
        QTest::newRow("right") << "R" << AxisRange{-1.5, 8.5} << true;
        QTest::newRow("up and down keep horizontal") << "UD" << AxisRange{-0.5, 9.5} << true;
        QTest::newRow("reset") << "+LL0" << AxisRange{-0.5, 9.5} << false;
    }
    void zoomAndPan()
    {
        QFETCH(QString, steps);
        QFETCH(AxisRange, horizontal);
        ChartViewState state;
        state.setPoints(10, 10);
        for (QChar step : steps) {
            switch (step.toLatin1()) {
            case '+': state.zoom(120); break;
            case '-': state.zoom(80); break;
            case 'L': state.pan(PanDirection::Left); break;
            case 'R': state.pan(PanDirection::Right); break;
            case 'U': state.pan(PanDirection::Up); break;
            case 'D': state.pan(PanDirection::Down); break;
            case '0': state.reset(); break;
            }
        }
        QVERIFY2(qAbs(state.horizontal().min - horizontal.min) < 1e-9, qPrintable(QString::number(state.horizontal().min)));
        QVERIFY2(qAbs(state.horizontal().max - horizontal.max) < 1e-9, qPrintable(QString::number(state.horizontal().max)));
        QTEST(state.resetEnabled(), "resetEnabled");
    }

    void verticalPanAndAutomaticTop()
    {
        ChartViewState state;
        state.setPoints(3, 7);
        QCOMPARE(state.vertical(), (AxisRange{0, 10}));
        state.pan(PanDirection::Up);  // the range moves down
        QCOMPARE(state.vertical(), (AxisRange{-1, 9}));
        state.pan(PanDirection::Down);
        state.pan(PanDirection::Down);
        QCOMPARE(state.vertical(), (AxisRange{1, 11}));
        // A fixed view stays when the points change; an automatic one follows.
        state.setPoints(30, 500);
        QCOMPARE(state.vertical(), (AxisRange{1, 11}));
        state.reset();
        QCOMPARE(state.vertical(), (AxisRange{0, 1000}));
        QCOMPARE(ChartViewState::AutomaticVertical(0), (AxisRange{0, 1}));
    }

    // Every series holds the same points in the same order; the title and
    // the foot text are the chart's.
    void everySeriesGetsThePoints()
    {
        StatisticChartView view;
        view.showChart(Departments());
        QCOMPARE(view.titleText(), Departments().title);
        QCOMPARE(view.footText(), QString("Seřazeno podle Středisek"));
        const QList<double> values{4, 7, 1};
        auto *bars = static_cast<QBarSeries *>(view.series(ChartKind::Bar));
        QCOMPARE(bars->barSets().size(), 1);
        QList<double> barValues;
        for (int i = 0; i < bars->barSets().first()->count(); ++i)
            barValues << bars->barSets().first()->at(i);
        QCOMPARE(barValues, values);
        QCOMPARE(XValues(view.series(ChartKind::Line)), values);
        QCOMPARE(XValues(view.series(ChartKind::FastLine)), values);
        QCOMPARE(XValues(static_cast<QAreaSeries *>(view.series(ChartKind::Area))->upperSeries()), values);
        auto *pie = static_cast<QPieSeries *>(view.series(ChartKind::Pie));
        QCOMPARE(pie->count(), 3);
        QCOMPARE(pie->slices().at(1)->label(), QString("02  Sklad 7"));
        QCOMPARE(pie->slices().at(1)->color(), QColor(0x0000FF));

        // A new chart replaces the points instead of adding to them.
        view.showChart(Departments());
        QCOMPARE(pie->count(), 3);
        QCOMPARE(XValues(view.series(ChartKind::Line)).size(), 3);
        view.clearChart();
        QCOMPARE(pie->count(), 0);
        QVERIFY(view.titleText().isEmpty());
        QVERIFY(view.footText().isEmpty());
    }

    void oneSeriesVisibleAndNoneInTheLegend()
    {
        StatisticChartView view;
        view.showChart(Departments());
        for (int kind = 0; kind < ChartKindCount; ++kind) {
            view.setKind(ChartKind(kind));
            for (int other = 0; other < ChartKindCount; ++other)
                QCOMPARE(view.series(ChartKind(other))->isVisible(), other == kind);
            for (QLegendMarker *marker : view.chart()->legend()->markers())
                QVERIFY(!marker->isVisible());
        }
        QCOMPARE(view.chart()->legend()->alignment(), Qt::AlignTop);
        // Value marks: on the lines and the area by the chart, on the pie with the label.
        for (ChartKind kind : {ChartKind::Line, ChartKind::FastLine})
            QVERIFY(static_cast<QXYSeries *>(view.series(kind))->pointLabelsVisible());
        QVERIFY(static_cast<QAreaSeries *>(view.series(ChartKind::Area))->pointLabelsVisible());
        for (QPieSlice *slice : static_cast<QPieSeries *>(view.series(ChartKind::Pie))->slices())
            QVERIFY(slice->isLabelVisible());
        // The 3D view is drawn by the overlay alone.
        view.set3D(true);
        for (int other = 0; other < ChartKindCount; ++other)
            QVERIFY(!view.series(ChartKind(other))->isVisible());
    }

    // Kind, zoom, position and 3D stay when a new chart is shown.
    void viewSurvivesNewChart()
    {
        StatisticChartView view;
        view.showChart(Departments());
        view.setKind(ChartKind::Line);
        view.set3D(true);
        view.setRotation(300);
        view.zoom(120);
        view.pan(PanDirection::Left);
        const ChartViewState before = view.viewState();
        StatisticChart other = Departments();
        other.points.append({QStringLiteral("04  Garáž"), 40, QColor(0xFFFF00)});
        view.showChart(other);
        QCOMPARE(view.viewState().kind, ChartKind::Line);
        QVERIFY(view.viewState().view3D);
        QCOMPARE(view.viewState().rotation, 300);
        QCOMPARE(view.viewState().horizontal(), before.horizontal());
        QCOMPARE(view.viewState().vertical(), before.vertical());
        view.resetView();
        QCOMPARE(view.viewState().horizontal(), ChartViewState::AutomaticHorizontal(4));
    }

    // The flat bars carry their point colours; the 3D view is drawn and
    // differs from the flat one, for bars and for the pie.
    void renderedImages_data()
    {
        QTest::addColumn<ChartKind>("kind");
        QTest::newRow("bar") << ChartKind::Bar;
        QTest::newRow("pie") << ChartKind::Pie;
        QTest::newRow("line") << ChartKind::Line;
        QTest::newRow("area") << ChartKind::Area;
    }
    void renderedImages()
    {
        QFETCH(ChartKind, kind);
        StatisticChartView view;
        view.resize(640, 420);
        view.show();
        view.showChart(Departments());
        view.setKind(kind);
        const QImage flat = view.renderImage();
        QCOMPARE(flat.size(), QSize(640, 420));
        if (kind == ChartKind::Bar || kind == ChartKind::Pie)
            for (const ChartPoint &point : Departments().points)
                QVERIFY2(CountColor(flat, point.color) > 50, qPrintable(point.label));
        view.set3D(true);
        const QImage deep = view.renderImage();
        QVERIFY(CountColor(deep, Qt::white) < deep.width() * deep.height());
        QVERIFY(DifferentPixels(flat, deep) > 1000);
        view.setRotation(300);
        QVERIFY(DifferentPixels(deep, view.renderImage()) > 500);
        view.setDepth(80);
        QVERIFY(DifferentPixels(deep, view.renderImage()) > 500);
    }

    // One page with the current view, the foot text included.
    void printsOnePage()
    {
        QVERIFY2(!QStandardPaths::findExecutable("pdfinfo").isEmpty(), MissingProgram("pdfinfo", "poppler-utils"));
        QTemporaryDir folder;
        StatisticChartView view;
        view.resize(640, 420);
        view.show();
        view.showChart(Departments());
        view.set3D(true);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("graf.pdf"));
        QVERIFY(view.printTo(printer));
        QProcess info;
        info.start("pdfinfo", {folder.filePath("graf.pdf")});
        QVERIFY(info.waitForFinished());
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
        QProcess text;
        text.start("pdftotext", {folder.filePath("graf.pdf"), "-"});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("Seřazeno podle Středisek"), qPrintable(printed));
        QVERIFY(printed.contains("Počet úrazů v období"));
    }
};

TRELVO_TEST(ChartTest)
#include "ChartTest.moc"
