#include "app/chart/ChartAnalysisMarks.h"

#include "analysis/CurveAnalysis.h"
#include "app/chart/ChartView.h"
#include "curves/ElapsedTime.h"

#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

namespace {

// Above the lines and the cursor's pointers.
constexpr double MarkZ = 40;

// A line's peak mark, drawn only while its line is.
class LinePeakMark : public QwtPlotMarker {
public:
    LinePeakMark(const ChartView& chart, int channel) : chart(chart), channel(channel) {}
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override {
        if (chart.IsChannelVisible(channel))
            QwtPlotMarker::draw(painter, xMap, yMap, canvasRect);
    }

private:
    const ChartView& chart;
    int channel;
};

} // namespace

ChartAnalysisMarks::ChartAnalysisMarks(ChartView& chart) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        const QColor color = ChartView::ChannelColor(channel);
        auto* peak = new LinePeakMark(chart, channel);
        peak->setSymbol(new QwtSymbol(QwtSymbol::Diamond, QBrush(Qt::white), QPen(color, 2), QSize(9, 9)));
        // Line1's value above its mark, Line2's below, so that close peaks keep both readable.
        peak->setLabelAlignment((channel == 0 ? Qt::AlignTop : Qt::AlignBottom) | Qt::AlignHCenter);
        peak->setZ(MarkZ);
        peak->attach(&chart);
        peaks[channel] = peak;
    }
    liquidus = new QwtPlotMarker();
    liquidus->setLineStyle(QwtPlotMarker::HLine);
    liquidus->setLinePen(QColor(200, 120, 0), 1, Qt::SolidLine);
    liquidus->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    liquidus->setZ(MarkZ);
    liquidus->attach(&chart);
    ApplyVisibility();
}

ChartAnalysisMarks::~ChartAnalysisMarks() {
    for (QwtPlotMarker* peak : peaks) {
        peak->detach();
        delete peak;
    }
    liquidus->detach();
    delete liquidus;
}

void ChartAnalysisMarks::Show(const CurveAnalysis& analysis) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        const LineAnalysis& figures = analysis.Lines[static_cast<std::size_t>(channel)].Figures;
        hasPeak[channel] = figures.Peak.has_value();
        if (!hasPeak[channel])
            continue;
        peaks[channel]->setValue(DaysFromSeconds(*figures.PeakTime), *figures.Peak);
        QwtText label(QString::number(*figures.Peak, 'f', 1) + QStringLiteral("℃"));
        label.setColor(ChartView::ChannelColor(channel));
        peaks[channel]->setLabel(label);
    }
    liquidus->setYValue(analysis.Thresholds.Liquidus);
    QwtText label(QStringLiteral("Liquidus %1℃").arg(analysis.Thresholds.Liquidus));
    label.setColor(QColor(200, 120, 0));
    liquidus->setLabel(label);
    ApplyVisibility();
}

void ChartAnalysisMarks::SetPeaksVisible(bool visible) {
    peaksVisible = visible;
    ApplyVisibility();
}

void ChartAnalysisMarks::SetLiquidusVisible(bool visible) {
    liquidusVisible = visible;
    ApplyVisibility();
}

const QwtPlotMarker& ChartAnalysisMarks::PeakMark(int channel) const {
    ChartData::CheckChannel(channel);
    return *peaks[channel];
}

void ChartAnalysisMarks::ApplyVisibility() {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        peaks[channel]->setVisible(peaksVisible && hasPeak[channel]);
    liquidus->setVisible(liquidusVisible);
}
