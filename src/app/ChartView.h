#pragma once

#include <qwt_plot.h>

// The chart iPlot1 (being built out by the chart work).
class ChartView : public QwtPlot {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
};
