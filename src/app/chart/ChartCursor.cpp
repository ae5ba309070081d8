/*
 * Provides a measuring cursor: one or two vertical pointers, each placed as a fraction of the
 * shown x window, with a hint on the first pointer that reads the followed line or lines there. A
 * context menu picks the followed channel and the style. Each setter stores the choice, ticks its
 * menu item and replots, and Refresh copies the stored state onto the markers. A filter on the
 * canvas lets the left button drag the nearest pointer while the cursor is shown.
 */
#include "app/chart/ChartCursor.h"

#include "app/chart/ChartScales.h"
#include "app/chart/ChartView.h"
#include "base/NumberText.h"

#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Turns the chart's x unit of days into seconds for the Frequency hint.
constexpr double SecondsPerDay = 86400;
// How close to a pointer, in pixels, a press grabs it.
constexpr int GrabDistance = 4;

struct StyleCaption {
    ChartCursor::Style style;
    const char* caption;
};

// The order must match the Style values: SetStyle ticks the action at index
// static_cast<int>(style), and the actions are added in this order.
const StyleCaption StyleCaptions[] = {
    {ChartCursor::Style::ValueXY, QT_TRANSLATE_NOOP("ChartCursor", "Value X-Y")},
    {ChartCursor::Style::ValueX, QT_TRANSLATE_NOOP("ChartCursor", "Value X")},
    {ChartCursor::Style::ValueY, QT_TRANSLATE_NOOP("ChartCursor", "Value Y")},
    {ChartCursor::Style::Period, QT_TRANSLATE_NOOP("ChartCursor", "Period")},
    {ChartCursor::Style::PeakPeak, QT_TRANSLATE_NOOP("ChartCursor", "Peak-Peak")},
    {ChartCursor::Style::Frequency, QT_TRANSLATE_NOOP("ChartCursor", "Frequency")},
};

} // namespace

ChartCursor::ChartCursor(ChartView& chart) : QObject(&chart), chart(chart) {
    for (auto*& pointer : pointers) {
        pointer = new QwtPlotMarker();
        pointer->setLineStyle(QwtPlotMarker::VLine);
        pointer->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pointer->setZ(100);
        pointer->setVisible(false);
        pointer->attach(&chart);
    }

    menu = new QMenu(&chart);
    channelActions = new QActionGroup(this);
    // The order gives the action indexes 0, 1 and 2 that SetFollowedChannel ticks, with
    // AllChannels third. Channel titles are set once here; only "All" is kept for retranslation.
    const std::pair<int, QString> channels[] = {
        {0, QString::fromStdString(chart.Data().ChannelTitle(0))},
        {1, QString::fromStdString(chart.Data().ChannelTitle(1))},
        {AllChannels, QString()},
    };
    for (const auto& [channel, caption] : channels) {
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(channel == followed);
        action->setActionGroup(channelActions);
        connect(action, &QAction::triggered, this,
                [this, channel = channel] { SetFollowedChannel(channel); });
        if (channel == AllChannels)
            translatedActions.push_back({action, QT_TRANSLATE_NOOP("ChartCursor", "All")});
    }
    menu->addSeparator();
    styleActions = new QActionGroup(this);
    for (const auto& entry : StyleCaptions) {
        QAction* action = menu->addAction(QString());
        translatedActions.push_back({action, entry.caption});
        action->setCheckable(true);
        action->setChecked(entry.style == style);
        action->setActionGroup(styleActions);
        connect(action, &QAction::triggered, this, [this, entry] { SetStyle(entry.style); });
    }

    ShowMenuTexts();
    chart.canvas()->installEventFilter(this);
}

// Runs tr again on the stored source texts so the menu follows the current language; it is called
// before every popup.
void ChartCursor::ShowMenuTexts() {
    for (const auto& [action, source] : translatedActions)
        action->setText(tr(source));
}

void ChartCursor::SetVisible(bool shown) {
    visible = shown;
    Changed();
}

void ChartCursor::SetFollowedChannel(int channel) {
    // A channel other than AllChannels is clamped to 0 or 1 (5 becomes 1).
    followed = channel == AllChannels ? AllChannels : std::clamp(channel, 0, 1);
    const int checked = followed == AllChannels ? 2 : followed;
    channelActions->actions().at(checked)->setChecked(true);
    Changed();
}

void ChartCursor::SetStyle(Style newStyle) {
    style = newStyle;
    styleActions->actions().at(static_cast<int>(style))->setChecked(true);
    Changed();
}

bool ChartCursor::HasSecondPointer() const {
    return style == Style::Period || style == Style::PeakPeak || style == Style::Frequency;
}

void ChartCursor::SetPosition(int pointer, double fraction) {
    // The clamp pins a pointer dragged past the canvas edge to the window's end.
    positions[pointer] = std::clamp(fraction, 0.0, 1.0);
    Changed();
}

// With a window starting at 0.01 days, a span of 0.002 and a position of 0.5, the pointer stands
// at 0.011.
double ChartCursor::PointerX(int pointer) const {
    const AxisWindow x = chart.ShownXAxis();
    return x.Minimum + positions[pointer] * x.Span;
}

// A negative index means no point was found, so the pointer's own x is shown instead.
QString ChartCursor::TimeAt(int channel, int index) const {
    return chart.TimeLabel(index < 0 ? PointerX(0) : chart.Data().PointX(channel, index));
}

QString ChartCursor::ValueAt(int channel, int index) const {
    if (index < 0 || chart.Data().IsNullPoint(channel, index))
        return QStringLiteral("Null");
    return TemperatureText(chart.Data().PointY(channel, index));
}

QString ChartCursor::ChannelHint(int channel) const {
    const ChartData& data = chart.Data();
    const int at = data.NearestPoint(channel, PointerX(0));
    switch (style) {
    case Style::ValueXY:
        return TimeAt(channel, at) + QStringLiteral(", ") + ValueAt(channel, at);
    case Style::ValueX:
        return TimeAt(channel, at);
    case Style::ValueY:
        return ValueAt(channel, at);
    case Style::PeakPeak: {
        const int other = data.NearestPoint(channel, PointerX(1));
        if (at < 0 || other < 0 || data.IsNullPoint(channel, at) || data.IsNullPoint(channel, other))
            return QStringLiteral("Null");
        // Shows the size of the difference between the two pointers' values: 180 and 230 give 50.
        return TemperatureText(std::fabs(data.PointY(channel, other) - data.PointY(channel, at)));
    }
    case Style::Period:
    case Style::Frequency:
        break;
    }
    return QString();
}

QString ChartCursor::HintText() const {
    // The two-pointer distances in time belong to no channel.
    const double distance = std::fabs(PointerX(1) - PointerX(0));
    if (style == Style::Period)
        return chart.TimeLabel(distance);
    // The distance in days times 86400 gives seconds, and the hint is its reciprocal: 0.0001 days
    // is 8.64 s, about 0.116 Hz.
    if (style == Style::Frequency)
        return QString::fromStdString(FloatToText(1 / (distance * SecondsPerDay))) + QStringLiteral(" Hz");
    if (followed != AllChannels)
        return ChannelHint(followed);
    // Following all channels gives one titled line per channel.
    QStringList lines;
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        lines << QString::fromStdString(chart.Data().ChannelTitle(channel)) + QStringLiteral(": ") +
                     ChannelHint(channel);
    return lines.join(QLatin1Char('\n'));
}

void ChartCursor::Refresh() {
    // The pointers take the followed line's colour, or black when following all.
    const QColor color = followed == AllChannels ? QColor(Qt::black) : ChartView::ChannelColor(followed);
    for (int pointer = 0; pointer < 2; ++pointer) {
        pointers[pointer]->setVisible(visible && (pointer == 0 || HasSecondPointer()));
        pointers[pointer]->setLinePen(color, 2);
        pointers[pointer]->setXValue(PointerX(pointer));
    }
    // While hidden, the hint stays empty, so the first pointer shows no label; only that pointer
    // carries it.
    QwtText hint;
    if (visible) {
        hint.setText(HintText());
        hint.setColor(Qt::black);
        hint.setBackgroundBrush(QColor(255, 255, 225));
        hint.setBorderPen(QPen(Qt::black));
        hint.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter);
    }
    pointers[0]->setLabel(hint);
}

ChartCursor::Hidden::Hidden(ChartCursor& cursor) : cursor(cursor) {
    for (QwtPlotMarker* pointer : cursor.pointers)
        pointer->setVisible(false);
}

void ChartCursor::Changed() {
    chart.replot();
}

// Maps the canvas pixel back to an x value, then to a fraction of the window: with a window
// starting at 0 and a span of 0.01, an x of 0.0025 gives 0.25. A zero span returns pointer 0's
// position rather than dividing by zero.
double ChartCursor::FractionAt(int canvasX) const {
    const AxisWindow x = chart.ShownXAxis();
    if (x.Span == 0)
        return positions[0];
    return (chart.canvasMap(QwtPlot::xBottom).invTransform(canvasX) - x.Minimum) / x.Span;
}

int ChartCursor::PointerNear(int canvasX) const {
    const QwtScaleMap map = chart.canvasMap(QwtPlot::xBottom);
    int nearest = -1;
    // Starting just past GrabDistance means only a pointer within 4 pixels qualifies. On a tie the
    // first pointer wins, because only a strictly closer one replaces it.
    int best = GrabDistance + 1;
    for (int pointer = 0; pointer < (HasSecondPointer() ? 2 : 1); ++pointer) {
        const int distance = std::abs(qRound(map.transform(PointerX(pointer))) - canvasX);
        if (distance < best) {
            best = distance;
            nearest = pointer;
        }
    }
    return nearest;
}

bool ChartCursor::eventFilter(QObject* watched, QEvent* event) {
    // While hidden, or for other objects, events pass on untouched.
    if (!visible || watched != chart.canvas())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        dragged = PointerNear(mouse->pos().x());
        if (dragged >= 0) {
            chart.canvas()->setCursor(Qt::SizeHorCursor);
            // Consuming the press keeps the chart's own mouse handling from acting on a pointer
            // drag.
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragged >= 0) {
            SetPosition(dragged, FractionAt(static_cast<QMouseEvent*>(event)->pos().x()));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragged >= 0) {
            dragged = -1;
            chart.canvas()->unsetCursor();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // The menu texts are set again before each popup, so a language change shows in it.
        ShowMenuTexts();
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
