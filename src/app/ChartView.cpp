/*
 * The constructor passes the parent to QwtPlot and adds nothing.
 */
#include "app/ChartView.h"

ChartView::ChartView(QWidget* parent) : QwtPlot(parent) {}
