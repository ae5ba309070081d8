/*
 * Tests that extreme or invalid axis values never leave the chart undrawable. DrawableWindow is
 * checked on its own first. Then a real window is built on a pseudo-terminal and given curve files
 * and settings that hold extreme values. ShowWindow writes the settings file before it constructs
 * the form, so every window test must call it before anything else. PlotArea replots before it
 * grabs, so the pixels it returns show the data as it is now.
 */
#include "app/support/AppTestSupport.h"

#include "app/chart/ChartCurve.h"
#include "app/chart/ChartView.h"
#include "app/window/Form1.h"
#include "app/window/SpinEdit.h"
#include "curves/ChartData.h"
#include "curves/CurveFileOpen.h"
#include "support/PtyPair.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_text.h>

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Seconds in a day. Times on the X axis are held in days, so 61 / Day is 61 seconds.
constexpr double Day = 86400;

// Counts the pixels that equal the colour exactly, with no tolerance. The image should therefore
// have colours that compare exactly, as the RGB32 images from PlotArea do.
int CountColor(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

// The window on a pseudo-terminal as COM1, with the given settings before the [Ports] section.
std::unique_ptr<TForm1> ShowWindow(const TempFolder& folder, const PtyPair& line,
                                   const std::string& settings = "") {
    // The caller's settings come first, so sections such as [Set] stand before [Ports]. Lines end
    // in CRLF, as the written settings text does throughout.
    folder.Write("thermograph.INI", settings + "[Ports]\r\nCOM1=" + line.SlavePath() + "\r\n");
    auto form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    form->show();
    return form;
}

QImage PlotArea(ChartView& chart) {
    chart.replot();
    // Replotting first makes the grab show the current data. The conversion to RGB32 lets pixel
    // colours be compared with QColor values.
    return chart.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ChartExtremes, DrawableWindowKeepsEveryFiniteWindowDrawable) {
    const double huge = std::numeric_limits<double>::max();
    const struct {
        const char* what;
        AxisWindow window;
    } cases[] = {
        {"normal", {0, 400}},
        {"from -1e308 to 1e308", {-1e308, huge}},
        {"infinite span", {-1e308, std::numeric_limits<double>::infinity()}},
        {"beyond the upper limit", {1e308, 1e300}},
        {"zero span", {5, 0}},
        {"negative span", {0, -5}},
        {"not a number", {std::nan(""), std::nan("")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case, whether finite or not, must come back drawable with a span of at least 1,
        // the value passed as the second argument.
        const AxisWindow drawn = DrawableWindow(c.window, 1);
        EXPECT_TRUE(IsDrawable(drawn)) << drawn.Minimum << " + " << drawn.Span;
        EXPECT_GE(drawn.Span, 1);
    }
    // A window that is already drawable comes back unchanged.
    const AxisWindow normal = DrawableWindow({0, 400}, 1);
    EXPECT_EQ(normal.Minimum, 0);
    EXPECT_EQ(normal.Span, 400);
    // Both fields are finite here, yet the span of max double starting from -1e308 is not
    // drawable. The check therefore covers more than finiteness.
    EXPECT_FALSE(IsDrawable({-1e308, huge}));
}

// Points at +-1e308 once left the temperature axis without labels and every curve
// invisible for the rest of the session.
TEST(ChartExtremes, ExtremeValuesKeepTheAxisLabelledAndTheNextFileIsSeen) {
    TempFolder folder;
    PtyPair line;
    auto form = ShowWindow(folder, line);
    ChartView& chart = *Find<ChartView>(*form, "iPlot1");
    folder.Write("extreme.Ps", "Line1(X)\tLine1(Y)\r\n0.0001\t1E308\r\n0.0002\t-1E308\r\n");
    // Both the extreme file and the normal file are expected to give false from OpenCurveFile.
    EXPECT_FALSE(OpenCurveFile(chart.Data(), folder.File("extreme.Ps")));
    PlotArea(chart);
    const QwtScaleDiv& y = chart.axisScaleDiv(QwtPlot::yLeft);
    // The axis range must stay finite even though the data spans about 2e308, which is past the
    // largest double.
    EXPECT_TRUE(std::isfinite(y.upperBound() - y.lowerBound()));
    EXPECT_FALSE(y.ticks(QwtScaleDiv::MajorTick).isEmpty());
    EXPECT_FALSE(chart.axisScaleDraw(QwtPlot::yLeft)->label(y.upperBound()).text().isEmpty());

    // Opening a normal file through the window brings the chart back.
    folder.Write("normal.Ps", "Line1(X)\tLine1(Y)\r\n0.0001\t100\r\n0.0002\t200\r\n0.0003\t150\r\n");
    // The 0 to 400 restart window is passed only when the extreme file has left the Y axis
    // undrawable. The test then expects exactly 0 and 400 on the Y axis.
    std::optional<AxisWindow> restart;
    if (!IsDrawable(chart.Data().YAxis()))
        restart = AxisWindow{0, 400};
    EXPECT_FALSE(OpenCurveFile(chart.Data(), folder.File("normal.Ps"), restart));
    EXPECT_EQ(chart.Data().YAxis().Minimum, 0);
    EXPECT_EQ(chart.Data().YAxis().Span, 400);
    EXPECT_GT(CountColor(PlotArea(chart), chart.Curve(0).pen().color()), 20);
}

// XMax = -5 from a settings file once reversed the time axis; the editor keeps the value.
TEST(ChartExtremes, ATimeSpanBelowOneMinuteIsDrawnAsOneMinute) {
    TempFolder folder;
    PtyPair line;
    auto form = ShowWindow(folder, line, "[Set]\r\nXMax=-5\r\n");
    // The editor keeps the stored -5 as it is.
    EXPECT_EQ(Find<SpinEdit>(*form, "NumXMax")->ValueAsInt(), -5);
    const QwtScaleDiv& x = Find<ChartView>(*form, "iPlot1")->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(x.lowerBound(), 0);
    // The drawn axis spans 61 seconds instead: one minute plus one second.
    EXPECT_DOUBLE_EQ(x.upperBound(), 61 / Day);
    // The settings file is read back after closing, and XMax=-5 must still be in it.
    ASSERT_TRUE(form->close());
    EXPECT_NE(folder.Read("thermograph.INI").find("XMax=-5"), std::string::npos);
}

TEST(ChartExtremes, TheXMaximalEditorShowsALongValueWhole) {
    TempFolder folder;
    PtyPair line;
    // 2147483647 is the largest 32-bit int.
    auto form = ShowWindow(folder, line, "[Set]\r\nXMax=2147483647\r\n");
    auto* edit = Find<SpinEdit>(*form, "NumXMax")->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("2147483647"));
    // The text's pixel width must fit inside the line edit's content area, so that no digit is cut
    // off.
    EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), edit->contentsRect().width());
}

} // namespace
