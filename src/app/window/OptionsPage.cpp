/*
 * Builds page ts1 from two fixed-size group boxes side by side. One holds the axis maxima, the
 * port button and the language chooser. The other holds the curve display check boxes and the line
 * width. Five controls of the design (lblXMin, lblYMin, NumXMin, NumYMin, chkMarker) are created
 * and hidden at once, so they exist but are not seen unless shown elsewhere.
 */
#include "app/window/OptionsPage.h"

#include "app/window/ControlPlacement.h"
#include "app/window/ControlText.h"
#include "app/window/Language.h"
#include "app/window/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

OptionsPage::OptionsPage() {
    setObjectName(QStringLiteral("ts1"));
    grpXY =
        Placed(WithText(new QGroupBox(this), UiText("OptionsPage", "X-Ysetup")), "grpXY", {0, 0, 403, 133});
    lblXMin = MakeLabel(grpXY, "lblXMin", UiText("OptionsPage", "X-maximal(分)："), {93, 138, 90, 12},
                        Qt::AlignRight);
    lblXMin->hide();
    lblXMax = MakeLabel(grpXY, "lblXMax", UiText("OptionsPage", "X-maximal(min )："), {12, 19, 149, 12},
                        Qt::AlignRight);
    lblYMin = MakeLabel(grpXY, "lblYMin", UiText("OptionsPage", "Y轴最小值(摄氏度)："), {69, 193, 114, 12},
                        Qt::AlignRight);
    lblYMin->hide();
    lblYMax = MakeLabel(grpXY, "lblYMax", UiText("OptionsPage", "Y-maximal(celsiu)："), {12, 43, 149, 12},
                        Qt::AlignRight);
    NumXMin = MakeSpinEdit(grpXY, "NumXMin", {188, 134, 57, 21}, 0, 0, 13);
    NumXMin->hide();
    // NumXMin is disabled and read-only as well as hidden.
    NumXMin->setEnabled(false);
    NumXMin->setReadOnly(true);
    // NumXMax, NumYMax and NumLineWidth are the editors that LoadSettings reads and the settings
    // saver watches. The value each holds after construction is the fallback LoadSettings uses
    // when the file lacks its key.
    NumXMax = MakeSpinEdit(grpXY, "NumXMax", {166, 14, 57, 21}, 6, 1, 60);
    NumYMin = MakeSpinEdit(grpXY, "NumYMin", {188, 188, 57, 21}, 0, 0, 180);
    NumYMin->hide();
    NumYMax = MakeSpinEdit(grpXY, "NumYMax", {166, 39, 57, 21}, 400, 200, 500);
    btnPort = MakeButton(grpXY, "btnPort", UiText("OptionsPage", "Port\u2026"), {166, 70, 80, 25},
                         Icon("listview"));
    // Under the port's button, in the room the design leaves free.
    lblLanguage = MakeLabel(grpXY, "lblLanguage", UiText("OptionsPage", "Language："), {12, 106, 149, 12},
                            Qt::AlignRight);
    cmbLanguage = Placed(new QComboBox(grpXY), "cmbLanguage", {166, 101, 100, 21});
    // The combo's items follow the order of Languages(), so an item's index is its language's
    // index there. For example, "English" is at index 1, and each text is the setting string
    // itself.
    for (Language language : Languages())
        cmbLanguage->addItem(QString::fromStdString(LanguageSetting(language)));

    grpLineType = Placed(WithText(new QGroupBox(this), UiText("OptionsPage", "Disp-Set")), "grpLineType",
                         {403, 0, 379, 133});
    lblLineWidth = MakeLabel(grpLineType, "lblLineWidth", UiText("OptionsPage", "Widh："), {178, 35, 102, 12},
                             Qt::AlignRight);
    chkMarker =
        MakeCheckBox(grpLineType, "chkMarker", UiText("OptionsPage", "显示温度点"), {96, 89, 169, 17}, true);
    chkMarker->hide();
    chkTrack =
        MakeCheckBox(grpLineType, "chkTrack", UiText("OptionsPage", "DispLine1"), {17, 22, 170, 17}, true);
    chkTrack2 =
        MakeCheckBox(grpLineType, "chkTrack2", UiText("OptionsPage", "DispLino2"), {17, 40, 170, 17}, true);
    chkCour =
        MakeCheckBox(grpLineType, "chkCour", UiText("OptionsPage", "Analysis  "), {17, 58, 170, 17}, false);
    NumLineWidth = MakeSpinEdit(grpLineType, "NumLineWidth", {286, 30, 57, 21}, 2, 1, 3);
    FillWithRightEdge(this, grpXY, grpLineType, 379);
}
