#pragma once

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

class ChartView;
class QAction;
class QActionGroup;
class QMenu;
class QwtPlotMarker;

// The chart's analysis cursor: a vertical pointer across the plot area (a second one for
// the styles that measure between two) that the user drags with the mouse, and a hint
// beside the first pointer with the followed channel's values there. Its pop-up menu picks
// the followed channel and the style. Pointer positions are fractions of the plot width,
// so the pointers stay in place on the screen while the time axis scrolls.
class ChartCursor : public QObject {
    Q_OBJECT

public:
    enum class Style { ValueXY, ValueX, ValueY, Period, PeakPeak, Frequency };
    static constexpr int AllChannels = -1;

    explicit ChartCursor(ChartView& chart);

    void SetVisible(bool visible);
    bool IsVisible() const { return visible; }
    // 0, 1 or AllChannels.
    void SetFollowedChannel(int channel);
    int FollowedChannel() const { return followed; }
    void SetStyle(Style style);
    Style CurrentStyle() const { return style; }
    bool HasSecondPointer() const;
    // Pointer 0 or 1, as a fraction of the plot width (0 left edge, 1 right edge).
    double Position(int pointer) const { return positions[pointer]; }
    void SetPosition(int pointer, double fraction);
    // The pointer's X in days.
    double PointerX(int pointer) const;

    QString HintText() const;

    // Keeps the pointers and their hint out of the chart while it lives, without a repaint:
    // a picture of the chart taken meanwhile shows no cursor.
    class Hidden {
    public:
        explicit Hidden(ChartCursor& cursor);
        ~Hidden() { cursor.Refresh(); }
        Hidden(const Hidden&) = delete;
        Hidden& operator=(const Hidden&) = delete;

    private:
        ChartCursor& cursor;
    };

    QMenu& Menu() const { return *menu; }
    // Places the pointers on the current axes and renews the hint; the chart calls it
    // before each repaint.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The time and the value of a channel's point (-1: none) as the hint shows them.
    QString TimeAt(int channel, int index) const;
    QString ValueAt(int channel, int index) const;
    QString ChannelHint(int channel) const;
    int PointerNear(int canvasX) const;
    double FractionAt(int canvasX) const;
    void Changed();
    // The menu's own entries in the language in use (the channels keep the data's names).
    void ShowMenuTexts();

    ChartView& chart;
    QwtPlotMarker* pointers[2] = {};
    QMenu* menu = nullptr;
    QActionGroup* channelActions = nullptr;
    QActionGroup* styleActions = nullptr;
    std::vector<std::pair<QAction*, const char*>> translatedActions;
    bool visible = false;
    int followed = 0;
    Style style = Style::ValueXY;
    double positions[2] = {0.5, 0.6};
    int dragged = -1;
};
