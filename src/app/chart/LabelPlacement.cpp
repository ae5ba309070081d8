/*
 * Finds where text labels go beside point marks and horizontal lines. The candidate builders list
 * the places best first, and PlaceLabel takes the first one that, moved inside the area, overlaps
 * no taken rectangle. Moving never resizes a label.
 */
#include "app/chart/LabelPlacement.h"

#include <algorithm>

namespace {

// How many steps further away the point's label may go when the places at the mark are taken.
constexpr int FurtherSteps = 6;

double MovedWithin(double start, double length, double areaStart, double areaLength) {
    // The max is applied last, so it wins. With area 0 to 100 and length 30, start 80 becomes
    // min(80, 70) = 70 and start -5 becomes 0. A length of 120 also gives 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

// Clamps each axis on its own, keeping the width and height.
QRectF MovedInside(const QRectF& rect, const QRectF& area) {
    return QRectF(MovedWithin(rect.left(), rect.width(), area.left(), area.width()),
                  MovedWithin(rect.top(), rect.height(), area.top(), area.height()), rect.width(),
                  rect.height());
}

QRectF PlaceLabel(const std::vector<QRectF>& candidates, const QRectF& area,
                  const std::vector<QRectF>& taken) {
    for (const QRectF& candidate : candidates) {
        const QRectF place = MovedInside(candidate, area);
        // QRectF::intersects needs a non-empty overlap, so a place that only shares an edge with a
        // taken rectangle counts as free.
        if (std::none_of(taken.begin(), taken.end(),
                         [&place](const QRectF& t) { return t.intersects(place); }))
            return place;
    }
    // When every place collides, the best candidate is used anyway.
    return MovedInside(candidates.front(), area);
}

std::vector<QRectF> PointLabelCandidates(const QPointF& mark, double reach, const QSizeF& label,
                                         double spacing, bool aboveFirst) {
    // Every candidate above or below the mark is centred on it horizontally.
    const double left = mark.x() - label.width() / 2;
    const double step = label.height() + spacing;
    const auto above = [&](int steps) {
        // With mark y 100, reach 5, label height 12 and spacing 2: above(0) spans 83 to 95 and
        // above(1) starts at 69, one step of 14 higher.
        return QRectF(QPointF(left, mark.y() - reach - label.height() - steps * step), label);
    };
    const auto below = [&](int steps) {
        return QRectF(QPointF(left, mark.y() + reach + steps * step), label);
    };
    const double middle = mark.y() - label.height() / 2;
    std::vector<QRectF> candidates;
    // Seven rounds of the first side and then the other side, with the right and left places added
    // only after round 0, give 16 candidates.
    for (int steps = 0; steps <= FurtherSteps; ++steps) {
        candidates.push_back(aboveFirst ? above(steps) : below(steps));
        candidates.push_back(aboveFirst ? below(steps) : above(steps));
        if (steps == 0) {
            // The side places are centred on the mark vertically and start reach away from it.
            candidates.push_back(QRectF(QPointF(mark.x() + reach, middle), label));
            candidates.push_back(QRectF(QPointF(mark.x() - reach - label.width(), middle), label));
        }
    }
    return candidates;
}

std::vector<QRectF> LineLabelCandidates(const QRectF& area, double y, const QSizeF& label, double spacing) {
    const double left = area.left() + spacing;
    const double right = area.right() - spacing - label.width();
    // Above the line, the label's bottom sits spacing above y; below it, the top sits spacing
    // under y.
    const double over = y - spacing - label.height();
    const double under = y + spacing;
    return {QRectF(QPointF(left, over), label), QRectF(QPointF(right, over), label),
            QRectF(QPointF(left, under), label), QRectF(QPointF(right, under), label)};
}
