#pragma once

#include <QRectF>

#include <vector>

// The rectangle moved, not resized, to lie inside the area; one larger than the area keeps its left
// or top edge on the area's.
QRectF MovedInside(const QRectF& rect, const QRectF& area);

// Where a label goes: the first of the candidate places, each moved inside the area, that overlaps
// none of the taken rectangles; the first candidate moved inside when every one does. Candidates
// must not be empty.
QRectF PlaceLabel(const std::vector<QRectF>& candidates, const QRectF& area,
                  const std::vector<QRectF>& taken);

// The places for a point mark's label, best first: centred on the side asked for (above or below
// the mark, reach away from its centre), then on the other side, then to its right and to its
// left, then further away above and below, a label's height and spacing at a time.
std::vector<QRectF> PointLabelCandidates(const QPointF& mark, double reach, const QSizeF& label,
                                         double spacing, bool aboveFirst);

// The places for a horizontal line's label in the area, best first: above the line at its left
// end, then at its right end, then below it at either end; spacing away from the line and the ends.
std::vector<QRectF> LineLabelCandidates(const QRectF& area, double y, const QSizeF& label, double spacing);
