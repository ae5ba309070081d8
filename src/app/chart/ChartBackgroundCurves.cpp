/*
 * Adds two background layers to the chart: the profile's dashed set-point curve and a reference
 * run's two lines. Both stay out of the legend and sit at z values below the chart's own lines, so
 * they paint behind them. Each class makes its curves in its constructor, attaches them to the
 * chart, and detaches and deletes them in its destructor. ReferenceRun's curves are built on its
 * data member, so Load and Clear only replace that data and replot.
 */
#include "app/chart/ChartBackgroundCurves.h"

#include "app/chart/ChartCurve.h"
#include "app/chart/ChartView.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"

#include <qwt_plot_curve.h>

#include <QVector>

namespace {

// Behind the lines (which stand at Qwt's default of 20), the profile behind the reference.
constexpr double ReferenceZ = 15;
constexpr double ProfileZ = 10;

QColor LightColor(int channel) {
    return channel == 0 ? QColor(150, 215, 150) : QColor(240, 165, 165);
}

} // namespace

// Starts hidden; only SetVisible shows it.
ProfileOverlay::ProfileOverlay(ChartView& chart) : chart(chart), curve(new QwtPlotCurve()) {
    curve->setPen(QPen(QColor(60, 60, 200), 1, Qt::DashLine));
    curve->setZ(ProfileZ);
    curve->setItemAttribute(QwtPlotItem::Legend, false);
    curve->setVisible(false);
    curve->attach(&chart);
}

ProfileOverlay::~ProfileOverlay() {
    curve->detach();
    delete curve;
}

void ProfileOverlay::SetVisible(bool visible) {
    curve->setVisible(visible);
    chart.replot();
}

bool ProfileOverlay::IsVisible() const {
    return curve->isVisible();
}

// Each set point becomes one corner in chart units, seconds turned into days: 90 s at 150℃ gives
// (about 0.00104, 150). Unlike SetVisible, this does not replot.
void ProfileOverlay::SetSetPoints(const std::vector<SetPoint>& setPoints) {
    QVector<QPointF> corners;
    corners.reserve(static_cast<int>(setPoints.size()));
    for (const SetPoint& point : setPoints)
        corners.append({DaysFromSeconds(point.Seconds), point.Temperature});
    curve->setSamples(corners);
}

ReferenceRun::ReferenceRun(ChartView& chart) : chart(chart) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        auto* curve = new ChartCurve(data, channel);
        curve->setPen(QPen(LightColor(channel), 1, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        curve->setZ(ReferenceZ);
        curve->setItemAttribute(QwtPlotItem::Legend, false);
        curve->attach(&chart);
        curves[channel] = curve;
    }
}

ReferenceRun::~ReferenceRun() {
    for (ChartCurve* curve : curves) {
        curve->detach();
        delete curve;
    }
}

// Reads into a local first, so a failing LoadCurveFile raises before data, loaded or fileName
// change.
void ReferenceRun::Load(const std::string& path) {
    ChartData read;
    LoadCurveFile(read, path);
    data = std::move(read);
    loaded = true;
    fileName = path;
    chart.replot();
}

// Empty data leaves the curves nothing to draw.
void ReferenceRun::Clear() {
    data = ChartData();
    loaded = false;
    fileName.clear();
    chart.replot();
}

const ChartCurve& ReferenceRun::Curve(int channel) const {
    ChartData::CheckChannel(channel);
    return *curves[channel];
}
