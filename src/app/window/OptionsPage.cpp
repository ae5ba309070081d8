#include "app/window/OptionsPage.h"

#include "app/window/ControlPlacement.h"
#include "app/window/SpinEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

OptionsPage::OptionsPage() {
    setObjectName(QStringLiteral("ts1"));
    grpXY = Placed(new QGroupBox(QStringLiteral("X-Ysetup"), this), "grpXY", {0, 0, 403, 133});
    lblXMin =
        MakeLabel(grpXY, "lblXMin", QStringLiteral("X-maximal(分)："), {93, 138, 90, 12}, Qt::AlignRight);
    lblXMin->hide();
    lblXMax =
        MakeLabel(grpXY, "lblXMax", QStringLiteral("X-maximal(min )："), {12, 19, 149, 12}, Qt::AlignRight);
    lblYMin = MakeLabel(grpXY, "lblYMin", QStringLiteral("Y轴最小值(摄氏度)："), {69, 193, 114, 12},
                        Qt::AlignRight);
    lblYMin->hide();
    lblYMax =
        MakeLabel(grpXY, "lblYMax", QStringLiteral("Y-maximal(celsiu)："), {12, 43, 149, 12}, Qt::AlignRight);
    NumXMin = MakeSpinEdit(grpXY, "NumXMin", {188, 134, 57, 21}, 0, 0, 13);
    NumXMin->hide();
    NumXMin->setEnabled(false);
    NumXMin->setReadOnly(true);
    NumXMax = MakeSpinEdit(grpXY, "NumXMax", {166, 14, 57, 21}, 6, 1, 60);
    NumYMin = MakeSpinEdit(grpXY, "NumYMin", {188, 188, 57, 21}, 0, 0, 180);
    NumYMin->hide();
    NumYMax = MakeSpinEdit(grpXY, "NumYMax", {166, 39, 57, 21}, 400, 200, 500);
    btnPort = MakeButton(grpXY, "btnPort", QStringLiteral("Port\u2026"), {166, 70, 80, 25}, Icon("listview"));

    grpLineType = Placed(new QGroupBox(QStringLiteral("Disp-Set"), this), "grpLineType", {403, 0, 379, 133});
    lblLineWidth =
        MakeLabel(grpLineType, "lblLineWidth", QStringLiteral("Widh："), {178, 35, 102, 12}, Qt::AlignRight);
    chkMarker = MakeCheckBox(grpLineType, "chkMarker", QStringLiteral("显示温度点"), {96, 89, 169, 17}, true);
    chkMarker->hide();
    chkTrack = MakeCheckBox(grpLineType, "chkTrack", QStringLiteral("DispLine1"), {17, 22, 170, 17}, true);
    chkTrack2 = MakeCheckBox(grpLineType, "chkTrack2", QStringLiteral("DispLino2"), {17, 40, 170, 17}, true);
    chkCour = MakeCheckBox(grpLineType, "chkCour", QStringLiteral("Analysis  "), {17, 58, 170, 17}, false);
    NumLineWidth = MakeSpinEdit(grpLineType, "NumLineWidth", {286, 30, 57, 21}, 2, 1, 3);
    FillWithRightEdge(this, grpXY, grpLineType, 379);
}
