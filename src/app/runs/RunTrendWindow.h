#pragma once

#include "analysis/ProcessWindow.h"
#include "catalogue/CatalogueFilter.h"
#include "catalogue/TrendStatistics.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class RunListSource;
class TrendPlot;

// The trend of a chosen figure of one line over the list's filtered runs, in a window of its own
// beside the main window (the 162-pixel page has no room for a plot): the plot, n, mean, σ, Cp and
// Cpk against the norm in force, and the picture's export as PNG or SVG.
class RunTrendWindow : public QWidget {
    Q_OBJECT

public:
    // norm gives the norm in force (none without one) each time the trend is drawn.
    RunTrendWindow(RunListSource& source, std::function<std::optional<ProcessNorm>()> norm,
                   QWidget* parent = nullptr);

    QComboBox* cmbTrendFigure = nullptr;
    QComboBox* cmbTrendLine = nullptr;
    QLabel* lblTrendStatistics = nullptr;
    QPushButton* btnTrendExport = nullptr;
    TrendPlot* pltTrend = nullptr;

    // Draws the trend of the runs that pass the filter.
    void ShowRuns(const CatalogueFilter& filter);
    // Draws it again (a change of the catalogue, the figure or the line).
    void Redraw();
    const TrendStatistics& Statistics() const { return statistics; }
    // Writes the picture as PNG or SVG, by the file name's extension, replacing the file atomically.
    void SavePicture(const std::string& path);

private:
    void Export();

    RunListSource& source;
    std::function<std::optional<ProcessNorm>()> norm;
    CatalogueFilter filter;
    TrendStatistics statistics;
};

// "n = 20   mean = 246.10   σ = 1.30   Cp = 1.90   Cpk = 1.20", a dash for what is not defined.
QString TrendStatisticsText(const TrendStatistics& statistics);
