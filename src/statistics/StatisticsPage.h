#pragma once

// The "Statistika" page of the main window: the sub-page "Výpis" (the listing
// of a period in the embedded preview) and the sub-page "Graf" (the chart of
// a period by one of eight breakdowns), chosen by tabs along the bottom. The
// page only moves values between its controls, StatisticPageLogic and the
// chart widget.

#include "Exporters.h"
#include "Page.h"
#include "StatisticPageLogic.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class DateEdit;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class DrawnTabBar;
class StatisticChartView;
class TPreviewPane;
class Connection;

class StatisticsPage : public QWidget, public CompanyPage
{
    Q_OBJECT

public:
    explicit StatisticsPage(QWidget *parent = nullptr);

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;

    StatisticPageLogic &logic() { return m_logic; }
    StatisticChartView *chartView() const { return m_chart; }
    TPreviewPane *preview() const { return m_preview; }

    // The buttons' work, also for tests.
    void createListing();
    void createChart();
    void previewChart();
    void printChart();
    void saveChart();

    // What "Uložit" offers for the chart.
    static QList<ExportFilter> ChartFilters();

private:
    QWidget *buildListingPage();
    QWidget *buildChartPage();
    QWidget *buildControlStrip();
    Connection &connection();
    void clearResults();
    void readControls();
    void showDates();
    // Runs `work`; a database failure is shown and changes nothing (false).
    bool run(const std::function<void()> &work);

    StatisticPageLogic m_logic;
    TUrazData *m_data = nullptr;

    QStackedWidget *m_stack;
    DrawnTabBar *m_tabs;
    QButtonGroup *m_listingOrder;
    DateEdit *m_listingFrom;
    DateEdit *m_listingTo;
    TPreviewPane *m_preview;
    DateEdit *m_chartFrom;
    DateEdit *m_chartTo;
    QButtonGroup *m_breakdown;
    QButtonGroup *m_measure;
    StatisticChartView *m_chart;
    QComboBox *m_kind;
    QScrollBar *m_rotation;
    QScrollBar *m_depth;
    QCheckBox *m_3d;
    QPushButton *m_reset;
};
