#pragma once

#include "curves/ChartData.h"
#include "curves/TimeLabel.h"

#include <qwt_plot.h>
#include <qwt_text.h>

#include <QColor>
#include <QString>

#include <memory>

class ChartCurve;
class ChartCursor;
class ChartZoom;
class QPrinter;
class TimeScaleDraw;

// The chart iPlot1: two channels ("Line1" green, "Line2" red) over one time axis (days,
// labelled as elapsed time) and one temperature axis, with title, legend, grid
// and the analysis cursor. It owns the chart data and repaints whenever they change;
// the axes follow the data's axis state.
class ChartView : public QwtPlot {
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    ChartData& Data() { return data; }
    const ChartData& Data() const { return data; }

    // The axes the window starts with: time 0 to 361 s, temperature 0 to 400.
    void SetStartUpAxes();
    void SetXAxis(double minimum, double span) { data.SetXAxis(minimum, span); }
    void SetYMinimum(double minimum) { data.SetYMinimum(minimum); }
    void SetYSpan(double span) { data.SetYSpan(span); }
    AxisWindow XAxis() const { return data.XAxis(); }
    AxisWindow YAxis() const { return data.YAxis(); }

    // A view of the user's own (zoomed or panned) replaces the data's axis windows on the
    // screen while the data's axes go on following new points; FollowData shows them again.
    void SetUserView(const AxisWindow& x, const AxisWindow& y);
    void FollowData();
    bool FollowsData() const { return !hasUserView; }
    // The axis windows on the screen: the user's view, or the data's axes.
    AxisWindow ShownXAxis() const { return hasUserView ? userX : data.XAxis(); }
    AxisWindow ShownYAxis() const { return hasUserView ? userY : data.YAxis(); }
    ChartZoom& Zoom() const { return *zoom; }

    // The form of the time axis' labels as it is drawn now.
    TimeLabelForm TimeAxisLabelForm() const;
    // A time in days as the time axis labels it: in the axis' form, or a larger one if it needs it.
    QString TimeLabel(double days) const;

    static QColor ChannelColor(int channel);
    // Both channels' lines; negative widths draw as 0 (one pixel).
    void SetLineWidth(int pixels);
    int LineWidth() const { return lineWidth; }
    void SetChannelVisible(int channel, bool visible);
    bool IsChannelVisible(int channel) const;
    void SetMarkersVisible(int channel, bool visible);
    bool AreMarkersVisible(int channel) const;
    ChartCurve& Curve(int channel) const;

    ChartCursor& Cursor() const { return *cursor; }

    // The printer the chart prints on; its settings are kept from one print to the next.
    QPrinter& Printer();

signals:
    // The data changed (points or axes); sent before the chart repaints for it.
    void DataChanged();

public slots:
    // Takes the axes from the data and the cursor to them, then repaints.
    void replot() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The title and the axes' hints in the language in use.
    void ShowTexts();
    QwtText titleText;
    ChartData data;
    ChartCurve* curves[ChartData::ChannelCount] = {};
    TimeScaleDraw* timeScaleDraw = nullptr;
    ChartCursor* cursor = nullptr;
    ChartZoom* zoom = nullptr;
    bool hasUserView = false;
    AxisWindow userX;
    AxisWindow userY;
    int lineWidth = 0;
    std::unique_ptr<QPrinter> printer;
};
