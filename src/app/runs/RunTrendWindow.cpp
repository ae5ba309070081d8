/*
 * Draws a chosen figure of one line across the runs that pass the list's filter. A change of
 * figure or line, and each call of ShowRuns, leads to Redraw. Redraw reads the values from the run
 * list source, asks the norm callback for the norm in force, computes the statistics against its
 * limits and hands them to the label and the plot. Export asks for a file name, and SavePicture
 * writes the plot to it as PNG or SVG. The signal handlers go through RunGuarded.
 */
#include "app/runs/RunTrendWindow.h"

#include "analysis/AnalysisReport.h"
#include "app/chart/FileBytes.h"
#include "app/chart/PlotPictures.h"
#include "app/runs/RunListSource.h"
#include "app/runs/TrendPlot.h"
#include "app/window/ControlPlacement.h"
#include "app/window/ErrorBox.h"
#include "base/ErrorPrefix.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

QString Number(const std::optional<double>& value) {
    // Shows two decimals, so 1.904 becomes "1.90". An absent statistic shows as a dash.
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("\u2014");
}

} // namespace

QString TrendStatisticsText(const TrendStatistics& statistics) {
    return QStringLiteral("n = %1   mean = %2   \u03c3 = %3   Cp = %4   Cpk = %5")
        .arg(statistics.Count)
        .arg(Number(statistics.Mean), Number(statistics.Sigma), Number(statistics.Cp),
             Number(statistics.Cpk));
}

RunTrendWindow::RunTrendWindow(RunListSource& source, std::function<std::optional<ProcessNorm>()> norm,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), source(source), norm(std::move(norm)) {
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(tr("Trend"));
    resize(640, 420);
    cmbTrendFigure = new QComboBox(this);
    cmbTrendFigure->setObjectName(QStringLiteral("cmbTrendFigure"));
    // The list holds the line figures' JSON names plus window_index. The chosen text is passed
    // unchanged to the source's Trend.
    for (const LineFigureField& field : LineFigureFields())
        cmbTrendFigure->addItem(QString::fromLatin1(field.JsonName));
    cmbTrendFigure->addItem(QStringLiteral("window_index"));
    cmbTrendLine = new QComboBox(this);
    cmbTrendLine->setObjectName(QStringLiteral("cmbTrendLine"));
    // The item data, 1 or 2, is the line number that Redraw passes on.
    cmbTrendLine->addItem(tr("Line 1"), 1);
    cmbTrendLine->addItem(tr("Line 2"), 2);
    lblTrendStatistics = new QLabel(this);
    lblTrendStatistics->setObjectName(QStringLiteral("lblTrendStatistics"));
    btnTrendExport = new QPushButton(Icon("save"), tr("Export\u2026"), this);
    btnTrendExport->setObjectName(QStringLiteral("btnTrendExport"));
    pltTrend = new TrendPlot(this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(cmbTrendFigure);
    controls->addWidget(cmbTrendLine);
    controls->addWidget(lblTrendStatistics, 1);
    controls->addWidget(btnTrendExport);
    auto* column = new QVBoxLayout(this);
    column->addLayout(controls);
    column->addWidget(pltTrend, 1);

    // Both combos share this handler, and each change reads the source again.
    const auto redraw = [this] { RunGuarded([this] { Redraw(); }); };
    connect(cmbTrendFigure, qOverload<int>(&QComboBox::currentIndexChanged), this, redraw);
    connect(cmbTrendLine, qOverload<int>(&QComboBox::currentIndexChanged), this, redraw);
    connect(btnTrendExport, &QPushButton::clicked, this, [this] { RunGuarded([this] { Export(); }); });
}

void RunTrendWindow::ShowRuns(const CatalogueFilter& newFilter) {
    filter = newFilter;
    // Redraw is not guarded here, so a failing read reaches the caller.
    Redraw();
}

void RunTrendWindow::Redraw() {
    const std::string figure = cmbTrendFigure->currentText().toStdString();
    const int line = cmbTrendLine->currentData().toInt();
    std::vector<double> values;
    for (const TrendValue& value : source.Trend(filter, figure, line))
        values.push_back(value.Value);
    // The norm is asked for on every redraw, so a norm changed elsewhere shows at the next change
    // of figure, line or filter.
    const std::optional<ProcessNorm> normInForce = norm();
    // Without a norm in force, default FigureLimits are used.
    const FigureLimits limits = normInForce ? TrendFigureLimits(*normInForce, figure) : FigureLimits{};
    statistics = ComputeTrendStatistics(values, limits);
    lblTrendStatistics->setText(TrendStatisticsText(statistics));
    pltTrend->Show(QStringLiteral("%1, %2").arg(cmbTrendFigure->currentText(), cmbTrendLine->currentText()),
                   values, statistics, limits);
}

void RunTrendWindow::SavePicture(const std::string& path) {
    // The extension alone picks the format, ignoring case. Any name not ending in .svg is written
    // as PNG.
    const bool svg = QString::fromStdString(path).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    WithErrorPrefix("Error Saving Data - ", [&] {
        // PNG is rendered at the plot's size times PlotPngScale, while SVG uses the plot's own
        // size.
        ReplaceFileBytes(path, svg ? PlotSvg(*pltTrend, pltTrend->size())
                                   : PlotPng(*pltTrend, pltTrend->size() * PlotPngScale));
    });
}

void RunTrendWindow::Export() {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the trend"), QString(),
                                                      tr("PNG picture (*.png);;SVG picture (*.svg)"), &filter,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // A name typed with .png or .svg keeps that format whatever filter was chosen. Otherwise the
    // chosen filter's extension is appended, so "trend" with the SVG filter becomes "trend.svg".
    const bool typedSuffix = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ||
                             path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const QString suffix =
        filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    SavePicture((typedSuffix ? path : path + suffix).toStdString());
}
