#include "app/chart/ChartScales.h"

#include <qwt_text.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SecondsPerDay = 86400;
// Labels with days are about twice as wide as those without.
constexpr int MostDayLabels = 4;

} // namespace

QString TemperatureText(double degrees) {
    // Beyond what a whole number of 64 bits holds only an exponent form is sensible.
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 1e18)
        return QString::number(degrees, 'g', 3);
    return QString::number(std::llround(degrees));
}

// The labels are cached per scale division, and a new division clears them: the form they were
// written in always matches the division's ends.
TimeLabelForm TimeScaleDraw::Form() const {
    return TimeAxisForm(scaleDiv().lowerBound(), scaleDiv().upperBound());
}

QwtText TimeScaleDraw::label(double days) const {
    return QString::fromStdString(TimeLabelText(days, Form()));
}

QwtText TemperatureScaleDraw::label(double degrees) const {
    return TemperatureText(degrees);
}

QwtScaleDiv TimeScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                         double stepSize) const {
    static const double stepsInSeconds[] = {1,    2,    5,     10,    15,    20,    30,
                                            60,   120,  300,   600,   900,   1200,  1800,
                                            3600, 7200, 18000, 36000, 54000, 72000, 86400};
    if (TimeAxisForm(x1, x2) == TimeLabelForm::Days)
        maxMajorSteps = std::min(maxMajorSteps, MostDayLabels);
    const double spanSeconds = std::fabs(x2 - x1) * SecondsPerDay;
    if (stepSize == 0.0 && maxMajorSteps > 0 && std::isfinite(spanSeconds)) {
        for (const double step : stepsInSeconds) {
            if (spanSeconds / step <= maxMajorSteps) {
                stepSize = step / SecondsPerDay;
                break;
            }
        }
    }
    return QwtLinearScaleEngine::divideScale(x1, x2, maxMajorSteps, maxMinorSteps, stepSize);
}

QwtScaleDiv TemperatureScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                                double stepSize) const {
    QwtScaleDiv division = QwtLinearScaleEngine::divideScale(x1, x2, maxMajorSteps, maxMinorSteps, stepSize);
    const QList<double> majors = division.ticks(QwtScaleDiv::MajorTick);
    if (maxMinorSteps < 1 || majors.size() < 2 || !division.ticks(QwtScaleDiv::MinorTick).isEmpty() ||
        !division.ticks(QwtScaleDiv::MediumTick).isEmpty())
        return division;
    const double step = majors[1] - majors[0];
    // Where the halves cannot be told apart from the majors (extreme values), there are none.
    if (!(step > 0) || majors.first() - step == majors.first() || majors.size() > 1000)
        return division;
    QList<double> minors;
    // Also the halves before the first and after the last major tick, where they lie on the axis.
    for (double major = majors.first() - step; major <= majors.last(); major += step) {
        const double half = major + step / 2;
        if (division.contains(half))
            minors.append(half);
    }
    division.setTicks(QwtScaleDiv::MinorTick, minors);
    return division;
}
