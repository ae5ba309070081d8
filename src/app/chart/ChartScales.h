#pragma once

#include <QString>

#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>

// The chart's axes: time in days shown as minutes and seconds of the day, whole degrees.

// A time of day given in days, in a format of "hh" (hours), "nn" (minutes) and "ss"
// (seconds) tokens, each two digits; the date part is dropped, so "nn:ss" starts again
// from 00:00 at every full hour.
QString TimeText(double days, const QString& format);

// A temperature as a whole number.
QString TemperatureText(double degrees);

// The time axis' labels.
class TimeScaleDraw : public QwtScaleDraw {
public:
    explicit TimeScaleDraw(const QString& format);
    const QString& Format() const { return format; }
    void SetFormat(const QString& newFormat);
    QwtText label(double days) const override;

private:
    QString format;
};

// The temperature axis' labels.
class TemperatureScaleDraw : public QwtScaleDraw {
public:
    QwtText label(double degrees) const override;
};

// Puts the time axis' ticks on whole seconds, minutes or hours (1, 2, 5, 10, 15, 20 and
// 30 of each) instead of on decimal fractions of a day.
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
