/*
 * Builds the profile page at fixed design geometry: the grid on the left and, to its right, the
 * group with the meter's value ranges and the four transfer and row buttons. Each child is placed
 * by its object name and rectangle.
 */
#include "app/window/ProfilePage.h"

#include "app/grid/GridView.h"
#include "app/window/ControlPlacement.h"
#include "app/window/ControlText.h"
#include "app/window/DesignFonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

ProfilePage::ProfilePage() {
    setObjectName(QStringLiteral("ts2"));
    // The grid spans x 0 to 459 and the group starts at x 459, so the two meet edge to edge at the
    // same height of 133.
    Grid = Placed(new GridView(this), "Grid", {0, 0, 459, 133});
    Grid->setFont(Arial(13));
    grpTm520 =
        Placed(WithText(new QGroupBox(this), UiText("ProfilePage", "OPER")), "grpTm520", {459, 0, 323, 133});
    lblSlop =
        MakeLabel(grpTm520, "lblSlop", UiText("ProfilePage", "Rapi：0.01-99.99(℃/min)"), {10, 23, 144, 12});
    lbl1 = MakeLabel(grpTm520, "lbl1", UiText("ProfilePage", "End=-0.01"), {46, 37, 54, 12});
    lbl2 = MakeLabel(grpTm520, "lbl2", UiText("ProfilePage", "Step=0.00"), {47, 50, 54, 12});
    lblTemp =
        MakeLabel(grpTm520, "lblTemp", UiText("ProfilePage", "Temp：Max-SPL Min-SPH(℃)"), {10, 67, 150, 12});
    lblTime = MakeLabel(grpTm520, "lblTime", UiText("ProfilePage", "Time：0-9999(min)"), {10, 87, 102, 12});
    // "Meter To PC" takes the down arrow and "Data To Meter" the up arrow, the reverse of what the
    // Up and Down in their names suggest.
    btnUpLoad = MakeButton(grpTm520, "btnUpLoad", UiText("ProfilePage", "Meter To PC   (&U)"),
                           {167, 14, 145, 23}, Icon("arrowdown"));
    btnDownLoad = MakeButton(grpTm520, "btnDownLoad", UiText("ProfilePage", "Data To Meter (&L)"),
                             {167, 39, 145, 23}, Icon("arrowup"));
    btnAdd = MakeButton(grpTm520, "btnAdd", UiText("ProfilePage", "Add--row(&A)"), {166, 66, 146, 23},
                        Icon("addrow"));
    btnDel = MakeButton(grpTm520, "btnDel", UiText("ProfilePage", "Delete row(&D)"), {166, 91, 146, 23},
                        Icon("delrow"));
    // The 323 passed here is the group's width from its rectangle above.
    FillWithRightEdge(this, Grid, grpTm520, 323);
}
