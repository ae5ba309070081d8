/*
 * Tests ChartCursor on a chart set up like the window's, whose pointers are plot markers the
 * fixture counts when visible. The cursor starts hidden; once shown, its hint text follows the
 * chosen channel and style, and its context menu sets both. The mouse drags a pointer, and the
 * pointers keep their screen column when new points scroll the time axis. The x axis counts days,
 * so seconds are divided by Day throughout.
 */
#include "app/chart/ChartCursor.h"
#include "app/chart/ChartView.h"
#include "app/support/AppTestSupport.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Day = 86400;

// A chart with the window's axes and a point every 2 s: the pointers start at 180.5 s (50 %)
// and 216.6 s (60 %), nearest to the points at 180 s and 216 s.
class ChartCursorTest : public testing::Test {
protected:
    void SetUp() override {
        ShowLikeTheWindow(chart);
        for (int second = 2; second <= 300; second += 2) {
            chart.Data().AddPoint(0, second / Day, 100 + second);
            chart.Data().AddPoint(1, second / Day, 400 - second);
        }
    }

    std::vector<QwtPlotMarker*> VisiblePointers() const {
        std::vector<QwtPlotMarker*> pointers;
        // The Rtti filter lets each item be cast to QwtPlotMarker.
        for (QwtPlotItem* item : chart.itemList(QwtPlotItem::Rtti_PlotMarker))
            if (item->isVisible())
                pointers.push_back(static_cast<QwtPlotMarker*>(item));
        return pointers;
    }

    QAction* MenuAction(const QString& caption) const {
        for (QAction* action : cursor().Menu().actions())
            if (action->text() == caption)
                return action;
        // A missing entry is recorded as a failure and returned as null, so the remaining checks
        // still run.
        ADD_FAILURE() << "no menu entry " << caption.toStdString();
        return nullptr;
    }

    ChartCursor& cursor() const { return chart.Cursor(); }

    // The canvas pixel column of a time in seconds.
    int ColumnOf(double seconds) const {
        // Rounded to a whole pixel column, as mouse events carry.
        return qRound(chart.canvasMap(QwtPlot::xBottom).transform(seconds / Day));
    }

    ChartView chart;
};

TEST_F(ChartCursorTest, IsHiddenUntilShownAndThenShowsTheFollowedChannelAtThePointer) {
    EXPECT_FALSE(cursor().IsVisible());
    EXPECT_TRUE(VisiblePointers().empty());

    cursor().SetVisible(true);
    const auto pointers = VisiblePointers();
    ASSERT_EQ(pointers.size(), 1u);
    // The hint shows the nearest point's time as mm:ss and its value: 180 s is 03:00, and Line1
    // reads 280 there.
    EXPECT_DOUBLE_EQ(pointers[0]->xValue(), 180.5 / Day) << "half way across";
    EXPECT_EQ(pointers[0]->linePen().color(), ChartView::ChannelColor(0));
    EXPECT_EQ(pointers[0]->linePen().widthF(), 2);
    EXPECT_EQ(cursor().HintText(), "03:00, 280");
    EXPECT_EQ(pointers[0]->label().text(), "03:00, 280");

    cursor().SetFollowedChannel(1);
    EXPECT_EQ(cursor().HintText(), "03:00, 220");
    EXPECT_EQ(VisiblePointers()[0]->linePen().color(), ChartView::ChannelColor(1));

    cursor().SetVisible(false);
    EXPECT_TRUE(VisiblePointers().empty());
}

TEST_F(ChartCursorTest, EachStyleShowsItsValues) {
    cursor().SetVisible(true);
    const struct {
        ChartCursor::Style style;
        const char* hint;
        size_t pointers;
    } cases[] = {
        {ChartCursor::Style::ValueXY, "03:00, 280", 1},
        {ChartCursor::Style::ValueX, "03:00", 1},
        {ChartCursor::Style::ValueY, "280", 1},
        {ChartCursor::Style::Period, "00:36", 2}, // 216.6 s - 180.5 s
        {ChartCursor::Style::PeakPeak, "36", 2},  // 316 at 216 s - 280 at 180 s
    };
    for (const auto& c : cases) {
        cursor().SetStyle(c.style);
        EXPECT_EQ(cursor().HintText().toStdString(), c.hint);
        EXPECT_EQ(VisiblePointers().size(), c.pointers) << c.hint;
    }
    cursor().SetStyle(ChartCursor::Style::Frequency);
    const QString frequency = cursor().HintText();
    EXPECT_TRUE(frequency.endsWith(" Hz")) << frequency.toStdString();
    // The frequency comes from the pointers themselves, 216.6 − 180.5 = 36.1 s apart, not from
    // their nearest points, which are 36 s apart.
    EXPECT_NEAR(frequency.chopped(3).toDouble(), 1 / 36.1, 1e-12) << "once per distance of the pointers";
    EXPECT_EQ(VisiblePointers().size(), 2u);
}

TEST_F(ChartCursorTest, NullPointsAndAllChannels) {
    cursor().SetVisible(true);
    // Index 89 is the 90th point, at 2 × 90 = 180 s, the point nearest the first pointer.
    chart.Data().SetPointNull(0, 89, true); // 180 s
    EXPECT_EQ(cursor().HintText(), "03:00, Null");

    cursor().SetFollowedChannel(ChartCursor::AllChannels);
    // With all channels, each line gets its own row led by its name, and the pointer turns black.
    EXPECT_EQ(cursor().HintText(), "Line1: 03:00, Null\nLine2: 03:00, 220");
    EXPECT_EQ(VisiblePointers()[0]->linePen().color(), QColor(Qt::black));
}

TEST_F(ChartCursorTest, TheMenuPicksChannelAndStyle) {
    QAction* line2 = MenuAction("Line2");
    QAction* peakPeak = MenuAction("Peak-Peak");
    ASSERT_TRUE(line2 && peakPeak);
    for (const char* caption : {"Line1", "All", "Value X-Y", "Value X", "Value Y", "Period", "Frequency"})
        EXPECT_NE(MenuAction(QString::fromLatin1(caption)), nullptr);

    line2->trigger();
    EXPECT_EQ(cursor().FollowedChannel(), 1);
    EXPECT_TRUE(line2->isChecked());
    EXPECT_FALSE(MenuAction("Line1")->isChecked());
    peakPeak->trigger();
    EXPECT_EQ(cursor().CurrentStyle(), ChartCursor::Style::PeakPeak);
    MenuAction("All")->trigger();
    EXPECT_EQ(cursor().FollowedChannel(), ChartCursor::AllChannels);

    // A right click on the plot area opens the menu while the cursor shows.
    cursor().SetVisible(true);
    const QPoint inside = chart.canvas()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, chart.canvas()->mapToGlobal(inside));
    QApplication::sendEvent(chart.canvas(), &click);
    EXPECT_TRUE(cursor().Menu().isVisible());
    cursor().Menu().hide();
}

TEST_F(ChartCursorTest, ThePointerIsDraggedWithTheMouse) {
    cursor().SetVisible(true);
    QWidget* canvas = chart.canvas();
    const int y = canvas->height() / 2;
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, y), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    };
    // The press lands 2 px right of the pointer's column, near enough to grab it, and the move
    // drags it to 60 s, shown as 01:00.
    send(QEvent::MouseButtonPress, ColumnOf(180.5) + 2, Qt::LeftButton);
    send(QEvent::MouseMove, ColumnOf(60), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ColumnOf(60), Qt::NoButton);
    EXPECT_NEAR(cursor().PointerX(0) * Day, 60, 1);
    EXPECT_EQ(cursor().HintText().left(5), "01:00");

    // A press away from the pointer leaves it where it is.
    send(QEvent::MouseButtonPress, ColumnOf(250), Qt::LeftButton);
    send(QEvent::MouseMove, ColumnOf(300), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ColumnOf(300), Qt::NoButton);
    EXPECT_NEAR(cursor().PointerX(0) * Day, 60, 1);
}

TEST_F(ChartCursorTest, ThePointersKeepTheirPlaceOnTheScreenWhileTheTimeAxisScrolls) {
    cursor().SetVisible(true);
    for (int second = 302; second <= 1000; second += 2)
        chart.Data().AddPoint(0, second / Day, 50);
    // Adding points up to 1000 s moves the time axis by 639 s, so the pointer that kept its screen
    // column now sits at 819.5 s; its nearest point, at 820 s, reads 13:40 and carries the new
    // points' flat 50.
    EXPECT_NEAR(VisiblePointers()[0]->xValue(), (639 + 180.5) / Day, 1e-12);
    EXPECT_EQ(cursor().HintText(), "13:40, 50"); // 820 s
}

} // namespace
