/*
 * Builds the fixed layout of the header strip. It is a frame named pnl1 holding an image label,
 * two shadow labels with literal texts and four plain labels, each placed by a fixed rectangle
 * with its own font. The plain labels get their texts as UiText; the shadow labels get fixed
 * strings.
 */
#include "app/window/HeaderStrip.h"

#include "app/window/ControlPlacement.h"
#include "app/window/DesignFonts.h"
#include "app/window/ShadowLabel.h"

#include <QLabel>

HeaderStrip::HeaderStrip(QWidget* parent) : QFrame(parent) {
    MakePanel(this, "pnl1", {0, 0, 790, 59});
    setFont(SimSun(11));
    Image1 = Placed(new QLabel(this), "Image1", {11, 6, 98, 45});
    iLabel1 = Placed(new ShadowLabel(QStringLiteral("Thermograph Ltd."), this), "iLabel1", {116, 5, 205, 18});
    iLabel1->setFont(SimSun(16, true));
    iLabel2 = Placed(new ShadowLabel(QStringLiteral("info@thermograph.example"), this), "iLabel2",
                     {115, 30, 198, 18});
    iLabel2->setFont(Arial(14));
    Label1 = MakeLabel(this, "Label1", UiText("HeaderStrip", "BGA REWORK   "), {347, 6, 133, 19});
    Label1->setFont(SimSun(19, true));
    Label3 = MakeLabel(this, "Label3", UiText("HeaderStrip", "Tel 000-0000000  Fax 000-0000000"),
                       {313, 30, 276, 12});
    Label3->setFont(Arial(14));
    // Label4 starts as 47 spaces, a blank of that many characters.
    Label4 = MakeLabel(this, "Label4", QString(47, QLatin1Char(' ')), {313, 44, 210, 12});
    Label4->setFont(SimSun(12));
    Label2 = MakeLabel(this, "Label2", UiText("HeaderStrip", "VER ：V1.1"), {650, 30, 66, 12});
    Label2->setFont(SimSun(14));
}
