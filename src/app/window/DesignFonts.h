#pragma once

#include <QFont>
#include <QString>

// The window design's fonts. Where a family is missing, the others fall back to the
// platform's matching sans serif font, and the CJK one to an installed CJK font for its
// Chinese (after a font that draws "℃", which the CJK font leaves blank).
QFont DesignFont(const QString& family, int pixelSize, bool bold = false);
QFont SimSun(int pixelSize, bool bold = false);
QFont Arial(int pixelSize);
QFont MsSansSerif(int pixelSize, bool bold = false);

// The window's own font, which the chart and the other controls inherit.
QFont WindowFont();
