/*
 * Lays out the spec controls in a three-column grid and moves limits between a ProcessSpec and the
 * limits table. The table has one row per limited figure, indexed by its LimitedFigure value, plus
 * a last row for the peak difference whose Min cell is closed. ShowLimits writes bounds as text
 * and EditedSpec parses them back, with an empty cell meaning no bound. The chooser's index 0 is
 * always "(no spec)".
 */
#include "app/window/SpecPanel.h"

#include "analysis/AnalysisReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>

#include <charconv>
#include <cmath>

namespace {

constexpr int RowHeight = 15;
// The peak-difference row follows the figures' rows, so its index equals the figure count: with 5
// figures, rows 0 to 4 are figures and row 5 is the peak difference.
const int LimitsPeakDifferenceRow = LimitedFigureCount;

QString NoSpecText() {
    return QStringLiteral("(no spec)");
}

// The analysis table's label of each limited figure.
QString FigureLabel(LimitedFigure figure) {
    // The label is found by building the analysis rows from an empty argument and matching the
    // figure; a figure with no row gets an empty label.
    for (const AnalysisRow& row : AnalysisTableRows({})) {
        if (row.Figure == figure)
            return QString::fromStdString(row.Label);
    }
    return QString();
}

QString BoundText(const std::optional<double>& bound) {
    // 15 significant digits show 0.1 as 0.1 rather than with float noise; no bound gives an empty
    // cell.
    return bound ? QString::number(*bound, 'g', 15) : QString();
}

std::optional<double> CellBound(const QTableWidget& grid, int row, int col) {
    const QTableWidgetItem* item = grid.item(row, col);
    const std::string text = item == nullptr ? std::string() : item->text().trimmed().toStdString();
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so the separator is always "."; the whole text must be
    // consumed, so "1.5x" and "+1" fail, and infinities and NaN are refused.
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw ESpecFileError(grid.verticalHeaderItem(row)->text().toStdString() + ", " +
                             grid.horizontalHeaderItem(col)->text().toStdString() + ": '" + text +
                             "' is not a number");
    return value;
}

} // namespace

SpecPanel::SpecPanel(QWidget* parent) : QWidget(parent) {
    QFont small = font();
    small.setPixelSize(11);

    cmbSpec = new QComboBox(this);
    cmbSpec->setObjectName(QStringLiteral("cmbSpec"));
    btnNewSpec =
        new QPushButton(QIcon(QStringLiteral(":/icons/open.svg")), QStringLiteral("New from…"), this);
    btnNewSpec->setObjectName(QStringLiteral("btnNewSpec"));
    btnNewSpec->setAutoDefault(false);
    btnSaveSpec =
        new QPushButton(QIcon(QStringLiteral(":/icons/save.svg")), QStringLiteral("Save limits"), this);
    btnSaveSpec->setObjectName(QStringLiteral("btnSaveSpec"));
    btnSaveSpec->setAutoDefault(false);
    chkPeakWindow = new QCheckBox(QStringLiteral("Peak window"), this);
    chkPeakWindow->setObjectName(QStringLiteral("chkPeakWindow"));

    grdLimits = new QTableWidget(LimitedFigureCount + 1, 2, this);
    grdLimits->setObjectName(QStringLiteral("grdLimits"));
    grdLimits->setFont(small);
    grdLimits->setHorizontalHeaderLabels({QStringLiteral("Min"), QStringLiteral("Max")});
    for (int row = 0; row < LimitedFigureCount; ++row)
        grdLimits->setVerticalHeaderItem(row,
                                         new QTableWidgetItem(FigureLabel(static_cast<LimitedFigure>(row))));
    grdLimits->setVerticalHeaderItem(LimitsPeakDifferenceRow,
                                     new QTableWidgetItem(QStringLiteral("Peak difference (℃)")));
    grdLimits->verticalHeader()->setMinimumSectionSize(RowHeight);
    grdLimits->verticalHeader()->setDefaultSectionSize(RowHeight);
    grdLimits->horizontalHeader()->setFixedHeight(RowHeight + 2);
    grdLimits->horizontalHeader()->setDefaultSectionSize(50);
    grdLimits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdLimits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows of 15 plus the 17-pixel header make (count + 2) × 15 + 2, and the frame counts on
    // both sides, so every row shows without scrolling.
    grdLimits->setFixedHeight((LimitedFigureCount + 2) * RowHeight + 2 * grdLimits->frameWidth() + 2);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cmbSpec, 0, 0, 1, 2);
    layout->addWidget(btnNewSpec, 0, 2);
    layout->addWidget(grdLimits, 1, 0, 1, 3);
    layout->addWidget(btnSaveSpec, 2, 0);
    layout->addWidget(chkPeakWindow, 2, 1, 1, 2);

    ShowSpecFiles({}, {});
    ShowLimits(nullptr);
}

void SpecPanel::ShowSpecFiles(const std::vector<std::string>& files, const std::string& chosen) {
    // Blocking the chooser's signals keeps the refill from reporting a change.
    const QSignalBlocker quiet(cmbSpec);
    cmbSpec->clear();
    cmbSpec->addItem(NoSpecText());
    for (const std::string& file : files)
        cmbSpec->addItem(QString::fromStdString(file));
    const int index = chosen.empty() ? 0 : cmbSpec->findText(QString::fromStdString(chosen));
    // A name not found gives -1, which max turns into "(no spec)".
    cmbSpec->setCurrentIndex(std::max(index, 0));
}

std::string SpecPanel::ChosenFile() const {
    return cmbSpec->currentIndex() <= 0 ? std::string() : cmbSpec->currentText().toStdString();
}

void SpecPanel::ShowLimits(const ProcessSpec* spec) {
    for (int row = 0; row <= LimitsPeakDifferenceRow; ++row) {
        for (int col = 0; col < 2; ++col) {
            std::optional<double> bound;
            // Limits is indexed by row, so the row order must match the LimitedFigure values, as
            // the constructor's headers do.
            if (spec != nullptr && row < LimitedFigureCount)
                bound = col == 0 ? spec->Limits[row].Min : spec->Limits[row].Max;
            else if (spec != nullptr && col == 1)
                bound = spec->PeakDifferenceMax;
            auto* item = new QTableWidgetItem(BoundText(bound));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The peak difference has an upper limit only.
            if (row == LimitsPeakDifferenceRow && col == 0)
                item->setFlags(Qt::NoItemFlags);
            // Fresh items replace the old ones on each call, so unsaved edits are dropped.
            grdLimits->setItem(row, col, item);
        }
    }
    grdLimits->setEnabled(spec != nullptr);
    btnSaveSpec->setEnabled(spec != nullptr);
    chkPeakWindow->setEnabled(spec != nullptr);
}

// The spec is taken by value and only its limits are replaced, so its other fields come through
// unchanged; the first cell that fails to parse throws before anything is returned.
ProcessSpec SpecPanel::EditedSpec(ProcessSpec spec) const {
    for (int row = 0; row < LimitedFigureCount; ++row)
        spec.Limits[row] = {CellBound(*grdLimits, row, 0), CellBound(*grdLimits, row, 1)};
    spec.PeakDifferenceMax = CellBound(*grdLimits, LimitsPeakDifferenceRow, 1);
    return spec;
}
