/*
 * Builds the temperature chart: a boxed canvas, a grid, custom time and temperature scales, one
 * curve per channel reading the chart's own data, a legend, and then the cursor and zoom helpers.
 * A change to the data reaches the chart through the data's change handler, which emits
 * DataChanged and then replots. replot picks the shown axis windows (the user's view when one is
 * set, otherwise the data's), limits them to drawable windows and refreshes the cursor before Qwt
 * repaints. The destructor unhooks the handler and deletes the cursor before any member is
 * destroyed.
 */
#include "app/chart/ChartView.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartCurve.h"
#include "app/chart/ChartScales.h"
#include "app/chart/ChartZoom.h"

#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QEvent>
#include <QPrinter>

#include "curves/ElapsedTime.h"

#include <algorithm>

namespace {

const QColor LegendTextColor(0, 0, 128);
constexpr double SecondsPerDay = 86400;

} // namespace

ChartView::ChartView(QWidget* parent) : QwtPlot(parent) {
    // With auto replot off, changing an item does not repaint on its own, so every setter below
    // ends with an explicit replot.
    setAutoReplot(false);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setContentsMargins(0, 19, 1, 1);

    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPixelSize(12);
    titleFont.setWeight(QFont::Normal);
    titleText.setFont(titleFont);
    titleText.setColor(Qt::black);

    // setCanvas hands the canvas to the plot, which owns it from then on.
    auto* plotArea = new QwtPlotCanvas();
    plotArea->setFrameStyle(QFrame::Box | QFrame::Plain);
    plotArea->setLineWidth(1);
    setCanvas(plotArea);
    setCanvasBackground(QColor(234, 234, 234));

    // Major lines run on both axes, but minor lines only on the temperature axis.
    auto* grid = new QwtPlotGrid();
    grid->enableX(true);
    grid->enableY(true);
    grid->enableXMin(false);
    grid->enableYMin(true);
    grid->setMajorPen(QColor(0, 0, 128), 1, Qt::DotLine);
    grid->setMinorPen(QColor(124, 129, 199), 1, Qt::DashLine);
    grid->attach(this);

    // The plot owns the scale draw; the pointer is kept so TimeAxisLabelForm can ask which label
    // form is being drawn now.
    timeScaleDraw = new TimeScaleDraw();
    setAxisScaleDraw(QwtPlot::xBottom, timeScaleDraw);
    setAxisScaleEngine(QwtPlot::xBottom, new TimeScaleEngine());
    setAxisMaxMinor(QwtPlot::xBottom, 2);
    setAxisScaleDraw(QwtPlot::yLeft, new TemperatureScaleDraw());
    setAxisScaleEngine(QwtPlot::yLeft, new TemperatureScaleEngine());
    setAxisMaxMinor(QwtPlot::yLeft, 2);
    ShowTexts();

    // Each curve is built on the chart's own data object and its channel number, so a change to
    // the data changes what the curve draws.
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        curves[channel] = new ChartCurve(data, channel);
        QwtText legendTitle(QString::fromStdString(data.ChannelTitle(channel)));
        legendTitle.setColor(LegendTextColor);
        curves[channel]->setTitle(legendTitle);
        curves[channel]->attach(this);
    }
    // This replot runs before the cursor exists; that is why replot tests the cursor for null.
    SetLineWidth(2);

    auto* legend = new QwtLegend();
    QPalette legendPalette = legend->palette();
    legendPalette.setColor(QPalette::WindowText, LegendTextColor);
    legendPalette.setColor(QPalette::Text, LegendTextColor);
    legend->setPalette(legendPalette);
    insertLegend(legend, QwtPlot::RightLegend);

    // The cursor and zoom are built last because both work on the finished canvas and curves. The
    // zoom is a magnifier parented to the canvas; the cursor is deleted by hand in the destructor.
    cursor = new ChartCursor(*this);
    zoom = new ChartZoom(*this);
    // The handler emits first and repaints second, so slots on DataChanged run before the chart is
    // redrawn.
    data.SetChangeHandler([this] {
        emit DataChanged();
        replot();
    });
    replot();
}

void ChartView::ShowTexts() {
    titleText.setText(tr("Thermograpt   "));
    setTitle(titleText);
    // The axis titles are hints only.
    axisWidget(QwtPlot::xBottom)->setToolTip(tr("时间(hh:mm:ss)"));
    axisWidget(QwtPlot::yLeft)->setToolTip(tr("温度(℃)"));
}

// The base class handles the event first; a language change then re-runs tr for the title and the
// hints.
void ChartView::changeEvent(QEvent* event) {
    QwtPlot::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ShowTexts();
}

ChartView::~ChartView() {
    // The handler's lambda captures this, so it is cleared before anything else is torn down.
    data.SetChangeHandler(nullptr);
    // The cursor watches the canvas: it goes first, while the chart is still whole.
    delete cursor;
    cursor = nullptr;
}

void ChartView::SetStartUpAxes() {
    // The time axis counts days: 361 / 86400 days is 361 seconds.
    SetXAxis(0, 361 / SecondsPerDay);
    SetYMinimum(0);
    SetYSpan(400);
}

TimeLabelForm ChartView::TimeAxisLabelForm() const {
    return timeScaleDraw->Form();
}

QString ChartView::TimeLabel(double days) const {
    return QString::fromStdString(TimeLabelText(days, TimeAxisLabelForm()));
}

QColor ChartView::ChannelColor(int channel) {
    // Channel 0 is green; every other channel number gets red.
    return channel == 0 ? QColor(0, 132, 0) : QColor(221, 0, 0);
}

void ChartView::SetLineWidth(int pixels) {
    lineWidth = pixels;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        // Flat ends: the line ends at its last point, and long lines can be drawn in pieces.
        QPen pen(ChannelColor(channel), std::max(pixels, 0), Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        curves[channel]->setPen(pen);
    }
    replot();
}

void ChartView::SetChannelVisible(int channel, bool visible) {
    Curve(channel).setVisible(visible);
    replot();
}

bool ChartView::IsChannelVisible(int channel) const {
    return Curve(channel).isVisible();
}

void ChartView::SetMarkersVisible(int channel, bool visible) {
    ChartCurve& curve = Curve(channel);
    if (visible) {
        const QColor color = ChannelColor(channel);
        // The curve takes over the symbol, and nullptr removes it; AreMarkersVisible reads marker
        // state from whether a symbol is set.
        curve.setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color), QSize(5, 5)));
    } else {
        curve.setSymbol(nullptr);
    }
    replot();
}

bool ChartView::AreMarkersVisible(int channel) const {
    return Curve(channel).symbol() != nullptr;
}

ChartCurve& ChartView::Curve(int channel) const {
    // The channel is checked before the array is indexed; a const chart can still hand out a
    // writable curve because the array holds pointers.
    ChartData::CheckChannel(channel);
    return *curves[channel];
}

QPrinter& ChartView::Printer() {
    // The printer is created on first use at high resolution and then kept, together with the
    // settings the user chose.
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void ChartView::SetUserView(const AxisWindow& x, const AxisWindow& y) {
    hasUserView = true;
    userX = x;
    userY = y;
    replot();
}

void ChartView::FollowData() {
    hasUserView = false;
    replot();
}

void ChartView::replot() {
    // Drawn within what the scales can compute; the data and the user's view keep their values.
    const AxisWindow x = DrawableWindow(ShownXAxis(), DaysFromSeconds(1));
    const AxisWindow y = DrawableWindow(ShownYAxis(), 1);
    // Qwt takes bounds, not a span: the start-up time axis becomes 0 to 361/86400, about 0.00418
    // days.
    setAxisScale(QwtPlot::xBottom, x.Minimum, x.Minimum + x.Span);
    setAxisScale(QwtPlot::yLeft, y.Minimum, y.Minimum + y.Span);
    // The cursor is null during construction and after the destructor has deleted it.
    if (cursor != nullptr)
        cursor->Refresh();
    QwtPlot::replot();
}
