/*
 * Builds the Runs page's controls and lays them out in one row. The next-run group sits at the
 * left at a fixed width, the filter bar sits over the runs table, and a column of action buttons
 * ends with the plant controls. Texts that depend on the language are set in ShowTexts, which the
 * constructor calls once and which can be called again. The page connects no signals; it only
 * creates, names and places the widgets.
 */
#include "app/runs/RunsPage.h"

#include "app/runs/RunInfoFields.h"
#include "app/window/ControlPlacement.h"
#include "app/window/ControlText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

QDateEdit* MakeDateBound(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The minimum date is both the lowest allowed value and the starting value. A new bound
    // therefore shows the special text "any" from ShowTexts until a day is picked.
    edit->setMinimumDate(QDate(2000, 1, 1));
    edit->setDate(edit->minimumDate());
    // The list needs the width more than the dates do.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
    return edit;
}

QPushButton* MakeAction(QWidget* parent, const char* name, const UiText& text, const char* icon) {
    auto* button = WithText(new QPushButton(Icon(icon), QString(), parent), text);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(20);
    return button;
}

} // namespace

RunsPage::RunsPage() {
    setObjectName(QStringLiteral("ts4"));
    grpRunInfo = new RunInfoFields(this);
    grpRunInfo->setFixedWidth(230);

    edtRunSearch = new QLineEdit(this);
    edtRunSearch->setObjectName(QStringLiteral("edtRunSearch"));
    edtRunSearch->setClearButtonEnabled(true);
    edtRunSearch->setMinimumWidth(120);
    dtpRunsFrom = MakeDateBound(this, "dtpRunsFrom");
    dtpRunsTo = MakeDateBound(this, "dtpRunsTo");
    cmbRunsProfile = new QComboBox(this);
    cmbRunsProfile->setObjectName(QStringLiteral("cmbRunsProfile"));
    cmbRunsProfile->setMinimumContentsLength(8);
    // Any part of a profile's name.
    cmbRunsProfile->setEditable(true);
    // NoInsert keeps typed text from being added to the list as an item, because the text is a
    // filter and not a new profile.
    cmbRunsProfile->setInsertPolicy(QComboBox::NoInsert);
    // The first item's empty data means no verdict filter. Its text, like the others, is set by
    // position in ShowTexts.
    cmbRunsVerdict = new QComboBox(this);
    cmbRunsVerdict->setObjectName(QStringLiteral("cmbRunsVerdict"));
    // The items' data is what the filter compares; their texts are shown by ShowTexts.
    for (const char* verdict : {"", "pass", "fail", "incomplete"})
        cmbRunsVerdict->addItem(QString(), QString::fromLatin1(verdict));

    grdRuns = new QTableView(this);
    grdRuns->setObjectName(QStringLiteral("grdRuns"));
    // Whole rows are selected, several at once, for the actions on the selected runs. Cells cannot
    // be edited.
    grdRuns->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRuns->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdRuns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting enabled, a click on a header calls the model's sort.
    grdRuns->setSortingEnabled(true);
    grdRuns->setWordWrap(false);
    grdRuns->verticalHeader()->hide();
    grdRuns->verticalHeader()->setDefaultSectionSize(18);
    grdRuns->horizontalHeader()->setHighlightSections(false);

    btnRunReference = MakeAction(this, "btnRunReference", UiText("RunsPage", "Use as reference"), "open");
    btnRunReport = MakeAction(this, "btnRunReport", UiText("RunsPage", "Report…"), "print");
    btnRunOverlay = MakeAction(this, "btnRunOverlay", UiText("RunsPage", "Overlay"), "listview");
    btnRunEdit = MakeAction(this, "btnRunEdit", UiText("RunsPage", "Edit info…"), "detailview");
    btnRunTrend = MakeAction(this, "btnRunTrend", UiText("RunsPage", "Trend…"), "infoview");
    btnRunsFolder = MakeAction(this, "btnRunsFolder", UiText("RunsPage", "Add folder…"), "addrow");

    chkPlant = new QCheckBox(tr("Plant"), this);
    chkPlant->setObjectName(QStringLiteral("chkPlant"));
    chkPlant->setToolTip(tr("List the runs of every station in the plant catalogue"));
    // Both plant controls start hidden but are already placed in the actions column, so showing
    // them later needs no layout change.
    chkPlant->hide();
    cmbRunsStation = new QComboBox(this);
    cmbRunsStation->setObjectName(QStringLiteral("cmbRunsStation"));
    cmbRunsStation->setToolTip(tr("Only this station's runs"));
    cmbRunsStation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbRunsStation->setMinimumContentsLength(6);
    cmbRunsStation->hide();

    auto* filters = new QHBoxLayout;
    filters->setSpacing(3);
    // Only the search box stretches in the filter bar. The date edits stay at the width
    // MakeDateBound capped them to.
    filters->addWidget(edtRunSearch, 1);
    filters->addWidget(dtpRunsFrom);
    filters->addWidget(dtpRunsTo);
    filters->addWidget(cmbRunsProfile);
    filters->addWidget(cmbRunsVerdict);
    auto* list = new QVBoxLayout;
    list->setSpacing(2);
    list->addLayout(filters);
    list->addWidget(grdRuns, 1);
    auto* actions = new QVBoxLayout;
    actions->setSpacing(1);
    for (QPushButton* button :
         {btnRunReference, btnRunReport, btnRunOverlay, btnRunEdit, btnRunTrend, btnRunsFolder})
        actions->addWidget(button);
    actions->addWidget(chkPlant);
    actions->addWidget(cmbRunsStation);
    actions->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    row->addWidget(grpRunInfo);
    // Only the list stretches. The run information group keeps its 230 pixels and the actions keep
    // their own width.
    row->addLayout(list, 1);
    row->addLayout(actions);
    ShowTexts();
}

void RunsPage::ShowTexts() {
    // These texts are set here rather than at construction, so that a change of language can renew
    // them.
    edtRunSearch->setPlaceholderText(tr("Search board, operator, job, note"));
    dtpRunsFrom->setToolTip(tr("Runs from this day on"));
    dtpRunsTo->setToolTip(tr("Runs up to this day"));
    for (QDateEdit* bound : {dtpRunsFrom, dtpRunsTo})
        bound->setSpecialValueText(tr("any"));
    cmbRunsProfile->lineEdit()->setPlaceholderText(tr("Profile"));
    const QString verdicts[] = {tr("any verdict"), tr("pass"), tr("fail"), tr("incomplete")};
    // The texts are set by position, so they must stay in the order of the items' data: any, pass,
    // fail, incomplete.
    for (int item = 0; item < cmbRunsVerdict->count(); ++item)
        cmbRunsVerdict->setItemText(item, verdicts[item]);
}
