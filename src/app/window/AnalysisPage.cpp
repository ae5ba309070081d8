/*
 * Builds the analysis tab: a fixed-size table of figures on the left, and on the right a grid of
 * threshold editors, switches, reference and norm controls and result labels. ShowAnalysis fills
 * the table from a CurveAnalysis, adding a limits column when given both a judgement and a norm
 * and the reference's columns after that, and it colours checked cells and sets the
 * peak-difference, reference and verdict labels. ShowNorm locks the threshold editors whose values
 * the norm sets. ShowNormFiles fills the norm box with "(no norm)" at index 0, which
 * ChosenNormFile reads as no file. The constructor ends by showing an empty chart's analysis, so
 * the table and labels are filled before any chart arrives.
 */
#include "app/window/AnalysisPage.h"

#include "analysis/AnalysisReport.h"
#include "app/window/ControlText.h"
#include "app/window/Language.h"
#include "app/window/SpinEdit.h"
#include "app/window/VerdictText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in pixels; the table's fixed width is derived from the label and figure column widths.
constexpr int RowHeight = 15;
constexpr int LabelColumnWidth = 150;
constexpr int FigureColumnWidth = 64;

SpinEdit* MakeThresholdEditor(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* editor = new SpinEdit(parent);
    editor->setObjectName(QLatin1String(name));
    editor->SetLimits(minimum, maximum);
    // Thresholds are decimals: a liquidus of 217.5 ℃ is as valid as one of 217.
    editor->SetDecimals(1);
    editor->setFixedWidth(57);
    return editor;
}

QCheckBox* MakeSwitch(QWidget* parent, const char* name, const UiText& text, bool checked) {
    auto* box = WithText(new QCheckBox(parent), text);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// With one of the program's own icons (":/icons/<name>.svg").
QPushButton* MakeButton(QWidget* parent, const char* name, const UiText& text, const char* icon) {
    auto* button = WithText(
        new QPushButton(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), QString(), parent),
        text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// A checked figure's cell in its check's colour; the others plain. line is -1 off the current lines.
QBrush CellBrush(const ProcessJudgement* judgement, const std::optional<LimitedFigure>& figure, int line) {
    // Gives an empty brush (no background) when there is no judgement or no figure, or when the
    // column is not one of the current lines; the Limits and Ref columns arrive with -1.
    if (judgement == nullptr || !figure || line < 0 || line >= static_cast<int>(judgement->Lines.size()))
        return QBrush();
    // The first check on this line for the same figure decides the colour; a figure the line does
    // not check stays plain.
    for (const FigureCheck& check : judgement->Lines[static_cast<std::size_t>(line)].Checks) {
        if (check.Figure == *figure)
            return QBrush(AnalysisPage::CheckColor(check.State));
    }
    return QBrush();
}

} // namespace

AnalysisPage::AnalysisPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ts3"));
    QFont small = font();
    small.setPixelSize(11);

    grdAnalysis = new QTableWidget(this);
    grdAnalysis->setObjectName(QStringLiteral("grdAnalysis"));
    grdAnalysis->setFont(small);
    grdAnalysis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnalysis->setSelectionMode(QAbstractItemView::NoSelection);
    grdAnalysis->setFocusPolicy(Qt::NoFocus);
    // Rows are fixed at 15 px and the horizontal header at 17 px.
    grdAnalysis->verticalHeader()->setMinimumSectionSize(RowHeight);
    grdAnalysis->verticalHeader()->setDefaultSectionSize(RowHeight);
    grdAnalysis->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdAnalysis->verticalHeader()->setFixedWidth(LabelColumnWidth);
    grdAnalysis->horizontalHeader()->setFixedHeight(RowHeight + 2);
    grdAnalysis->horizontalHeader()->setMinimumSectionSize(FigureColumnWidth);
    grdAnalysis->horizontalHeader()->setDefaultSectionSize(FigureColumnWidth);
    grdAnalysis->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Room for the current lines, the limits and the reference's lines beside them.
    grdAnalysis->setFixedWidth(LabelColumnWidth + 5 * FigureColumnWidth + 2 * grdAnalysis->frameWidth());
    grdAnalysis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdAnalysis->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Temperatures range from 0 to 500 ℃ and the slope window from 1 to 600 s.
    NumLiquidus = MakeThresholdEditor(this, "NumLiquidus", 0, 500);
    NumSoakLow = MakeThresholdEditor(this, "NumSoakLow", 0, 500);
    NumSoakHigh = MakeThresholdEditor(this, "NumSoakHigh", 0, 500);
    NumSlopeWindow = MakeThresholdEditor(this, "NumSlopeWindow", 1, 600);
    chkPeaks = MakeSwitch(this, "chkPeaks", UiText("AnalysisPage", "Mark peaks"), true);
    chkLiquidus = MakeSwitch(this, "chkLiquidus", UiText("AnalysisPage", "Liquidus line"), true);
    chkProfile = MakeSwitch(this, "chkProfile", UiText("AnalysisPage", "Show profile"), false);
    btnReference = MakeButton(this, "btnReference", UiText("AnalysisPage", "Reference…"), "open");
    btnClearReference =
        MakeButton(this, "btnClearReference", UiText("AnalysisPage", "Clear reference"), "close");
    lblReference = MakeLabel(this, QString());
    lblReference->setObjectName(QStringLiteral("lblReference"));
    lblPeakDifference = MakeLabel(this, QString());
    lblPeakDifference->setObjectName(QStringLiteral("lblPeakDifference"));
    lblVerdict = MakeLabel(this, QString());
    lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict->setVisible(false);
    cmbNorm = new QComboBox(this);
    cmbNorm->setObjectName(QStringLiteral("cmbNorm"));
    btnNewNorm = MakeButton(this, "btnNewNorm", UiText("AnalysisPage", "New from…"), "open");
    btnEditNorm = MakeButton(this, "btnEditNorm", UiText("AnalysisPage", "Limits…"), "detailview");
    chkPeakWindow = MakeSwitch(this, "chkPeakWindow", UiText("AnalysisPage", "Peak window"), false);

    // The thresholds along the top, the switches and the reference's buttons below, then the texts.
    auto* controls = new QGridLayout;
    controls->setContentsMargins(8, 4, 4, 4);
    controls->setVerticalSpacing(4);
    // Each caption takes one column and its editor the next, so the four pairs fill columns 0 to 7
    // of row 0, and the rows below give each control two columns.
    const std::pair<UiText, SpinEdit*> editors[] = {
        {UiText("AnalysisPage", "Liquidus (℃)"), NumLiquidus},
        {UiText("AnalysisPage", "Soak low (℃)"), NumSoakLow},
        {UiText("AnalysisPage", "Soak high (℃)"), NumSoakHigh},
        {UiText("AnalysisPage", "Slope window (s)"), NumSlopeWindow}};
    int col = 0;
    for (const auto& [caption, editor] : editors) {
        controls->addWidget(WithText(MakeLabel(this, QString()), caption), 0, col++, Qt::AlignRight);
        controls->addWidget(editor, 0, col++);
    }
    controls->addWidget(chkPeaks, 1, 0, 1, 2);
    controls->addWidget(chkLiquidus, 1, 2, 1, 2);
    controls->addWidget(chkProfile, 1, 4, 1, 2);
    controls->addWidget(chkPeakWindow, 1, 6, 1, 2);
    controls->addWidget(btnReference, 2, 0, 1, 2);
    controls->addWidget(btnClearReference, 2, 2, 1, 2);
    controls->addWidget(lblReference, 2, 4, 1, 4);
    controls->addWidget(cmbNorm, 3, 0, 1, 2);
    controls->addWidget(btnNewNorm, 3, 2, 1, 2);
    controls->addWidget(btnEditNorm, 3, 4, 1, 2);
    controls->addWidget(lblPeakDifference, 4, 0, 1, 4);
    controls->addWidget(lblVerdict, 4, 4, 1, 4);
    // Row 5 and column 8 take all the slack, keeping the controls packed at the top left.
    controls->setRowStretch(5, 1);
    controls->setColumnStretch(8, 1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(grdAnalysis);
    row->addLayout(controls, 1);

    // The soak band's ends never cross: each end's editor stops at the other end.
    connect(NumSoakLow, &SpinEdit::Changed, this,
            [this] { NumSoakHigh->SetLimits(NumSoakLow->Value(), 500); });
    // A low end of 150 sets the high editor's range to 150 to 500, and a high end of 180 sets the
    // low editor's range to 0 to 180.
    connect(NumSoakHigh, &SpinEdit::Changed, this,
            [this] { NumSoakLow->SetLimits(0, NumSoakHigh->Value()); });
    SetThresholds({});
    ShowNormFiles({}, {});
    ShowNorm(nullptr);
    // Analysing an empty chart at the current thresholds gives the table its rows and labels
    // before a chart is loaded.
    ShowAnalysis(AnalyzeChart(ChartData(), Thresholds()), nullptr);
}

AnalysisThresholds AnalysisPage::Thresholds() const {
    // The values go in AnalysisThresholds order (liquidus, soak low, soak high, slope window), the
    // same order SetThresholds reads them.
    return {NumLiquidus->Value(), NumSoakLow->Value(), NumSoakHigh->Value(), NumSlopeWindow->Value()};
}

void AnalysisPage::SetThresholds(const AnalysisThresholds& thresholds) {
    NumLiquidus->SetValue(thresholds.Liquidus);
    NumSoakLow->SetValue(thresholds.SoakLow);
    NumSoakHigh->SetValue(thresholds.SoakHigh);
    NumSlopeWindow->SetValue(thresholds.SlopeWindow);
}

QColor AnalysisPage::VerdictColor(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return QColor(46, 125, 50);
    case Verdict::Fail:
        return QColor(198, 40, 40);
    case Verdict::Incomplete:
        // Incomplete breaks out to the last colour, which any other value also gets.
        break;
    }
    return QColor(249, 168, 37);
}

QColor AnalysisPage::CheckColor(CheckState state) {
    switch (state) {
    case CheckState::Pass:
        return QColor(200, 230, 201);
    case CheckState::Fail:
        return QColor(255, 205, 210);
    case CheckState::Missing:
        // Missing breaks out to the last colour; these are lighter tones than VerdictColor's, used
        // for cell backgrounds.
        break;
    }
    return QColor(255, 236, 179);
}

void AnalysisPage::ShowNormFiles(const std::vector<std::string>& files, const std::string& chosen) {
    // Refilling the box emits no change of the chosen norm.
    const QSignalBlocker quiet(cmbNorm);
    cmbNorm->clear();
    cmbNorm->addItem(tr("(no norm)"));
    for (const std::string& file : files)
        cmbNorm->addItem(QString::fromStdString(file));
    // An empty name, or one not in the list (findText gives -1), falls back to index 0, "(no
    // norm)".
    const int index = chosen.empty() ? 0 : cmbNorm->findText(QString::fromStdString(chosen));
    cmbNorm->setCurrentIndex(std::max(index, 0));
}

void AnalysisPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only item 0 is retranslated on a language change; the other items are file names.
    if (event->type() == QEvent::LanguageChange)
        cmbNorm->setItemText(0, tr("(no norm)"));
}

std::string AnalysisPage::ChosenNormFile() const {
    // Index 0 ("(no norm)") and -1 (an empty box) both give no file.
    return cmbNorm->currentIndex() <= 0 ? std::string() : cmbNorm->currentText().toStdString();
}

void AnalysisPage::ShowNorm(const ProcessNorm* norm) {
    btnEditNorm->setEnabled(norm != nullptr);
    chkPeakWindow->setEnabled(norm != nullptr);
    const std::pair<SpinEdit*, std::optional<double>> editors[] = {
        {NumLiquidus, norm ? norm->Liquidus : std::nullopt},
        {NumSoakLow, norm ? norm->SoakLow : std::nullopt},
        {NumSoakHigh, norm ? norm->SoakHigh : std::nullopt},
        {NumSlopeWindow, norm ? norm->SlopeWindow : std::nullopt},
    };
    for (const auto& [editor, fromNorm] : editors) {
        // An editor is disabled exactly when the norm sets its value, and its tooltip shows that
        // value; without a norm all four are enabled with no tooltip.
        editor->setEnabled(!fromNorm);
        editor->setToolTip(fromNorm ? tr("Set by the norm: %1").arg(*fromNorm) : QString());
    }
}

void AnalysisPage::ShowAnalysis(const CurveAnalysis& current, const CurveAnalysis* reference,
                                const QString& referenceName, const ProcessJudgement* judgement,
                                const ProcessNorm* norm) {
    std::vector<AnalysisRow> rows = AnalysisTableRows(current);
    QStringList columns;
    for (const auto& line : current.Lines)
        columns << QString::fromStdString(line.Name);
    // Marks where the current lines' columns end: only cells before it are coloured by the checks.
    const int lineColumns = columns.size();
    // The Limits column needs both a judgement and a norm; a row with no figure gets an empty cell
    // there.
    if (judgement != nullptr && norm != nullptr) {
        for (AnalysisRow& row : rows)
            row.Cells.push_back(row.Figure ? LimitsText(norm->LimitsOf(*row.Figure)) : std::string());
        columns << tr("Limits");
    }
    if (reference != nullptr) {
        const std::vector<AnalysisRow> referenceRows = AnalysisTableRows(*reference);
        // Each row gets the reference's cells of the same row index appended after its own, and
        // the reference's columns are headed "Ref" plus the line name.
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows[row].Cells.insert(rows[row].Cells.end(), referenceRows[row].Cells.begin(),
                                   referenceRows[row].Cells.end());
        for (const auto& line : reference->Lines)
            columns << tr("Ref %1").arg(QString::fromStdString(line.Name));
    }
    grdAnalysis->setRowCount(static_cast<int>(rows.size()));
    grdAnalysis->setColumnCount(columns.size());
    grdAnalysis->setHorizontalHeaderLabels(columns);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const AnalysisRow& shown = rows[static_cast<std::size_t>(row)];
        auto* header = grdAnalysis->verticalHeaderItem(row);
        const QString label = Translated(shown.Label);
        // Header items and cells are reused and their text is set only when it changes, so an
        // unchanged table is not rewritten.
        if (header == nullptr || header->text() != label)
            grdAnalysis->setVerticalHeaderItem(row, new QTableWidgetItem(label));
        for (int col = 0; col < static_cast<int>(shown.Cells.size()); ++col) {
            const QString text = QString::fromStdString(shown.Cells[static_cast<std::size_t>(col)]);
            QTableWidgetItem* item = grdAnalysis->item(row, col);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grdAnalysis->setItem(row, col, item);
            }
            if (item->text() != text)
                item->setText(text);
            item->setBackground(CellBrush(judgement, shown.Figure, col < lineColumns ? col : -1));
        }
    }

    // Cells[0] of the peak-difference row holds the current curve's value; the reference's own
    // value is appended after it.
    const AnalysisRow difference = PeakDifferenceRow(current);
    QString differenceText =
        tr("%1: %2").arg(Translated(difference.Label), QString::fromStdString(difference.Cells[0]));
    if (reference != nullptr)
        differenceText +=
            tr(", reference: %1").arg(QString::fromStdString(PeakDifferenceRow(*reference).Cells[0]));
    lblPeakDifference->setText(differenceText);
    // Only the file name of the reference's path is shown.
    lblReference->setText(reference != nullptr ? tr("Reference: %1").arg(QFileInfo(referenceName).fileName())
                                               : tr("No reference"));
    btnClearReference->setEnabled(reference != nullptr);

    lblVerdict->setVisible(judgement != nullptr);
    if (judgement == nullptr)
        return;
    QString verdict = VerdictText(*judgement);
    // Each line with a gap adds " · <name> has a gap" after the verdict text.
    for (const LineJudgement& line : judgement->Lines) {
        if (line.Gapped)
            verdict += tr(" · %1 has a gap").arg(QString::fromStdString(line.Name));
    }
    lblVerdict->setText(verdict);
    const QColor background = VerdictColor(judgement->Overall);
    // The text is white on the pass and fail colours and black on the amber of Incomplete.
    lblVerdict->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; padding: 3px; font-weight: bold; }")
            .arg(background.name(), judgement->Overall == Verdict::Incomplete ? QStringLiteral("black")
                                                                              : QStringLiteral("white")));
}
