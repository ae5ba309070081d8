/*
 * Builds the side panel at its fixed design position. One group holds the file and print buttons,
 * the two live temperature readouts with their labels, the Run toggle and Exit, and each child is
 * placed by its object name and rectangle.
 */
#include "app/window/SidePanel.h"

#include "app/window/ControlPlacement.h"
#include "app/window/ControlText.h"
#include "app/window/DesignFonts.h"
#include "app/window/ValueDisplay.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

SidePanel::SidePanel(QWidget* parent) : QFrame(parent) {
    MakePanel(this, "pnl2", {610, 59, 180, 364});
    grpTemp = Placed(WithText(new QGroupBox(this), UiText("SidePanel", "Line")), "grpTemp", {0, 0, 180, 364});
    btnOpenFile = MakeButton(grpTemp, "btnOpenFile", UiText("SidePanel", "  Open  (&O)"), {14, 38, 153, 25},
                             Icon("open"));
    btnSaveFile = MakeButton(grpTemp, "btnSaveFile", UiText("SidePanel", "  Save  (&S)"), {14, 68, 153, 25},
                             Icon("save"));
    btnPrint = MakeButton(grpTemp, "btnPrint", UiText("SidePanel", "Print   (&P)"), {14, 98, 153, 25},
                          Icon("print"));
    // The report's page on paper, beside the chart alone; in the room the hidden help button leaves.
    btnPrintReport = MakeButton(grpTemp, "btnPrintReport", UiText("SidePanel", "Print report"),
                                {14, 128, 153, 25}, Icon("print"));
    // The help button's rectangle, y 142 to 167, overlaps the report button's, y 128 to 153; it is
    // hidden right after.
    btnHelp =
        MakeButton(grpTemp, "btnHelp", UiText("SidePanel", "操作说明(&H)"), {14, 142, 153, 25}, Icon("help"));
    btnHelp->hide();
    lblCurTemp = MakeLabel(grpTemp, "lblCurTemp", UiText("SidePanel", "Curr-Temp (℃)"), {22, 179, 161, 13},
                           Qt::AlignHCenter);
    lblCurTemp->setFont(SimSun(12));
    // The label spans x 8 to 65, right-aligned, so its text ends 4 pixels left of the readout at x
    // 69.
    lblPv1 = MakeLabel(grpTemp, "lblPv1", UiText("SidePanel", "Line1 "), {8, 198, 57, 13}, Qt::AlignRight);
    lblPv1->setFont(SimSun(12));
    // Both readouts start at "0" until the first values arrive.
    edtPv1 = Placed(new ValueDisplay(QStringLiteral("0"), grpTemp), "edtPv1", {69, 195, 70, 19});
    edtPv1->setFont(MsSansSerif(11, true));
    lblPv2 = MakeLabel(grpTemp, "lblPv2", UiText("SidePanel", "Line2 "), {10, 220, 55, 12}, Qt::AlignRight);
    lblPv2->setFont(SimSun(12));
    edtPv2 = Placed(new ValueDisplay(QStringLiteral("0"), grpTemp), "edtPv2", {69, 217, 70, 19});
    edtPv2->setFont(MsSansSerif(11, true));

    // A toggle that stays down while a recording runs; it never takes the keyboard focus.
    btnRun = Placed(new QToolButton(grpTemp), "btnRun", {14, 250, 155, 27});
    ShowText(btnRun, UiText("SidePanel", "Run /Stop(&R)"));
    btnRun->setIcon(Icon("run"));
    btnRun->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // It starts unchecked, so the panel opens with no recording shown as running.
    btnRun->setCheckable(true);
    btnRun->setChecked(false);
    btnRun->setFocusPolicy(Qt::NoFocus);

    // Exit sits at y 281, 4 pixels below Run's bottom at 277.
    btnExit =
        MakeButton(grpTemp, "btnExit", UiText("SidePanel", "  Exit  "), {14, 281, 155, 25}, Icon("close"));
    btnExit->setFont(SimSun(12));
    FillWithRightEdge(this, grpTemp, nullptr, 0);
}
