/*
 * Builds the design's fonts from a family and a pixel size, with a sans serif style hint; the
 * other functions are shorthands for fixed families.
 */
#include "app/window/DesignFonts.h"

QFont DesignFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // Only SimSun gets a list of fallback families, which are tried in order after SimSun itself.
    if (family == QLatin1String("SimSun"))
        font.setFamilies(
            {family, QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont SimSun(int pixelSize, bool bold) {
    return DesignFont(QStringLiteral("SimSun"), pixelSize, bold);
}

QFont Arial(int pixelSize) {
    return DesignFont(QStringLiteral("Arial"), pixelSize);
}

QFont MsSansSerif(int pixelSize, bool bold) {
    return DesignFont(QStringLiteral("MS Sans Serif"), pixelSize, bold);
}

QFont WindowFont() {
    return MsSansSerif(11);
}
