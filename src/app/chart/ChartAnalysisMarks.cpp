/*
 * Draws the analysis on the chart as Qwt plot items: a diamond marker at each line's peak, a
 * horizontal marker at the liquidus, and one label item that paints every label. The markers draw
 * no labels of their own. At each paint, MarkLabels reads their positions, texts and alignments,
 * places each label against the canvas and the rectangles already taken, and records where it
 * went. Show and the two visibility setters only change the items and leave the replot to the
 * caller. ApplyVisibility combines the user's switches with whether a line has a peak.
 */
#include "app/chart/ChartAnalysisMarks.h"

#include "analysis/CurveAnalysis.h"
#include "app/chart/ChartView.h"
#include "app/chart/LabelPlacement.h"
#include "curves/ElapsedTime.h"

#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <QCoreApplication>
#include <QPainter>

#include <utility>
#include <vector>

namespace {

// Above the lines and the cursor's pointers; the labels above the marks.
constexpr double MarkZ = 40;
constexpr double LabelZ = 41;

// A mark whose label the marks' label item draws, where it is clear of the others.
class UnlabelledMark : public QwtPlotMarker {
protected:
    // An empty drawLabel stops QwtPlotMarker from painting the label at its own fixed alignment;
    // the text stays set on the marker, so MarkLabels can read it and draw it where it chooses.
    void drawLabel(QPainter*, const QRectF&, const QPointF&) const override {}
};

// A line's peak mark, drawn only while its line is.
class LinePeakMark : public UnlabelledMark {
public:
    LinePeakMark(const ChartView& chart, int channel) : chart(chart), channel(channel) {}
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override {
        if (IsDrawn())
            QwtPlotMarker::draw(painter, xMap, yMap, canvasRect);
    }
    // Joins the marker's own flag, set by ApplyVisibility, with the chart's visibility of the
    // channel, so hiding a line hides its peak without changing the marker; MarkLabels uses the
    // same test, so that peak's label is skipped too.
    bool IsDrawn() const { return isVisible() && chart.IsChannelVisible(channel); }

private:
    // Held by reference and asked at every paint, so the chart must outlive the mark.
    const ChartView& chart;
    int channel;
};

} // namespace

// The labels of the peak marks and of the liquidus line, each inside the plot area and clear of the
// others and of the peak marks where there is room: a peak's value above its mark (Line1) or below
// it (Line2) by preference, the liquidus' name above its line at the left end (PointLabelCandidates,
// LineLabelCandidates). A label shows only while its mark lies within the plot area.
class MarkLabels : public QwtPlotItem {
public:
    MarkLabels(std::vector<const LinePeakMark*> peaks, const QwtPlotMarker& liquidus)
        : peaks(std::move(peaks)), liquidus(liquidus) {
        setZ(LabelZ);
    }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override {
        // Reset at every paint, so a label that is not drawn this time keeps no place from an
        // earlier paint.
        places = MarkLabelPlaces();
        std::vector<QRectF> taken;
        std::vector<std::size_t> shownPeaks;
        // First pass: every shown peak reserves its symbol's rectangle, centred on its point,
        // before any label is placed, so no label is put on a later line's mark either. For
        // example, a 9×9 diamond at (100, 50) takes the rectangle from (95.5, 45.5), 9 wide and 9
        // high.
        for (std::size_t channel = 0; channel < peaks.size(); ++channel) {
            const LinePeakMark* peak = peaks[channel];
            const QPointF at(xMap.transform(peak->xValue()), yMap.transform(peak->yValue()));
            if (!peak->IsDrawn() || !canvasRect.contains(at))
                continue;
            const QSizeF symbol = peak->symbol()->size();
            taken.push_back(QRectF(at - QPointF(symbol.width(), symbol.height()) / 2, symbol));
            shownPeaks.push_back(channel);
        }
        for (std::size_t channel : shownPeaks) {
            const LinePeakMark* peak = peaks[channel];
            const QPointF at(xMap.transform(peak->xValue()), yMap.transform(peak->yValue()));
            // The label's gap from the point: half the symbol's height plus the marker's spacing,
            // so that the text clears the diamond.
            const double reach = peak->symbol()->size().height() / 2 + peak->spacing();
            // Candidates around the point put above first when the alignment holds AlignTop
            // (Line1) and below otherwise; PlaceLabel picks among them against the canvas and the
            // taken rectangles.
            const QRectF place =
                PlaceLabel(PointLabelCandidates(at, reach, peak->label().textSize(painter->font()),
                                                peak->spacing(), peak->labelAlignment() & Qt::AlignTop),
                           canvasRect, taken);
            peak->label().draw(painter, place);
            places.Peaks[channel] = place;
            // Later labels, and the liquidus label, then avoid this one.
            taken.push_back(place);
        }
        // The liquidus label is placed last, after every peak label. It is skipped when the line
        // is hidden or its pixel y lies outside the canvas, and its place then stays empty.
        const double y = yMap.transform(liquidus.yValue());
        if (!liquidus.isVisible() || y < canvasRect.top() || y > canvasRect.bottom())
            return;
        const QRectF place =
            PlaceLabel(LineLabelCandidates(canvasRect, y, liquidus.label().textSize(painter->font()),
                                           liquidus.spacing()),
                       canvasRect, taken);
        liquidus.label().draw(painter, place);
        places.Liquidus = place;
    }

    const MarkLabelPlaces& Places() const { return places; }

private:
    const std::vector<const LinePeakMark*> peaks;
    const QwtPlotMarker& liquidus;
    // Mutable because Qwt's draw is const, yet it records the places that LabelPlaces returns.
    mutable MarkLabelPlaces places;
};

// Each item is attached to the chart for drawing but deleted by this object. The closing
// ApplyVisibility hides every peak mark until Show, because hasPeak starts false.
ChartAnalysisMarks::ChartAnalysisMarks(ChartView& chart) {
    std::vector<const LinePeakMark*> peakMarks;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        const QColor color = ChartView::ChannelColor(channel);
        auto* peak = new LinePeakMark(chart, channel);
        peak->setSymbol(new QwtSymbol(QwtSymbol::Diamond, QBrush(Qt::white), QPen(color, 2), QSize(9, 9)));
        // Line1's value above its mark, Line2's below, so that close peaks keep both readable.
        peak->setLabelAlignment((channel == 0 ? Qt::AlignTop : Qt::AlignBottom) | Qt::AlignHCenter);
        peak->setZ(MarkZ);
        peak->attach(&chart);
        peaks[channel] = peak;
        peakMarks.push_back(peak);
    }
    liquidus = new UnlabelledMark();
    liquidus->setLineStyle(QwtPlotMarker::HLine);
    liquidus->setLinePen(QColor(200, 120, 0), 1, Qt::SolidLine);
    liquidus->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    liquidus->setZ(MarkZ);
    liquidus->attach(&chart);
    // MarkLabels keeps pointers to the peak marks and a reference to the liquidus marker, so they
    // must live as long as it does.
    labels = new MarkLabels(peakMarks, *liquidus);
    labels->attach(&chart);
    ApplyVisibility();
}

// The label item goes first because it points at the marks. Each item is detached before deletion
// so the chart no longer holds it.
ChartAnalysisMarks::~ChartAnalysisMarks() {
    labels->detach();
    delete labels;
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
        // A line without a peak keeps its old position and label, but ApplyVisibility hides it.
        if (!hasPeak[channel])
            continue;
        // The x value is the peak's time in days, the chart's x unit. The label shows the value to
        // one decimal: 245.37 gives "245.4℃".
        peaks[channel]->setValue(DaysFromSeconds(*figures.PeakTime), *figures.Peak);
        QwtText label(QString::number(*figures.Peak, 'f', 1) + QStringLiteral("℃"));
        label.setColor(ChartView::ChannelColor(channel));
        peaks[channel]->setLabel(label);
    }
    // QString::arg prints the double in its shortest form: a liquidus of 217 gives "Liquidus
    // 217℃".
    liquidus->setYValue(analysis.Thresholds.Liquidus);
    QwtText label(
        QCoreApplication::translate("ChartAnalysisMarks", "Liquidus %1℃").arg(analysis.Thresholds.Liquidus));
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

const MarkLabelPlaces& ChartAnalysisMarks::LabelPlaces() const {
    return labels->Places();
}

const QwtPlotMarker& ChartAnalysisMarks::PeakMark(int channel) const {
    ChartData::CheckChannel(channel);
    return *peaks[channel];
}

// A peak shows only when the switch is on and the current analysis has that peak; the liquidus
// depends on its switch alone.
void ChartAnalysisMarks::ApplyVisibility() {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        peaks[channel]->setVisible(peaksVisible && hasPeak[channel]);
    liquidus->setVisible(liquidusVisible);
}
