#pragma once

#include "curves/TimeLabel.h"

#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>

#include <QString>

// The chart's axes: time in days shown as elapsed time (TimeLabelText), whole degrees.

// A temperature as a whole number.
QString TemperatureText(double degrees);

// The time axis' labels, all in the form that the axis' larger end needs.
class TimeScaleDraw : public QwtScaleDraw {
public:
    TimeLabelForm Form() const;
    QwtText label(double days) const override;
};

// The temperature axis' labels.
class TemperatureScaleDraw : public QwtScaleDraw {
public:
    QwtText label(double degrees) const override;
};

// Puts the time axis' ticks on whole seconds, minutes or hours (1, 2, 5, 10, 15, 20 and
// 30 of each) instead of on decimal fractions of a day, and fewer of them where the labels
// show days, which are wider.
class TimeScaleEngine : public QwtLinearScaleEngine {
public:
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;
};

// The temperature axis' ticks, with minor ticks at every span: where the plain division finds
// no minor step that fits a major step (50 in 2 parts does not), one minor tick halves it.
class TemperatureScaleEngine : public QwtLinearScaleEngine {
public:
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;
};
