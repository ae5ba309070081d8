/*
 * Shows a norm's limits in a two-column table with one row per limited figure plus a last row for
 * the peak difference, and turns the table back into a ProcessNorm. Rows follow LimitedFigure's
 * numeric order, so a row index equals a figure index both when filling and in EditedNorm. The
 * dialog connects only Cancel itself; btnSaveNorm is public for its owner to connect.
 */
#include "app/window/NormLimitsDialog.h"

#include "analysis/AnalysisReport.h"
#include "app/window/Language.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

// The row just after the figure rows: with N figures it is row N of the N+1 rows.
const int PeakDifferenceLimitRow = LimitedFigureCount;

// The analysis table's label of each limited figure.
QString FigureLabel(LimitedFigure figure) {
    // The labels come from the analysis table's rows built from an empty report; a figure without
    // a row gets an empty label.
    for (const AnalysisRow& row : AnalysisTableRows({})) {
        if (row.Figure == figure)
            return Translated(row.Label);
    }
    return QString();
}

QString BoundText(const std::optional<double>& bound) {
    // Fifteen significant digits in 'g' form, so 0.5 shows "0.5" and 217 shows "217" rather than
    // padded decimals.
    return bound ? QString::number(*bound, 'g', 15) : QString();
}

// A decimal with a point, as norm files write them; an empty cell sets no limit.
std::optional<double> CellBound(const QTableWidget& grid, int row, int col) {
    const QTableWidgetItem* item = grid.item(row, col);
    const std::string text = item == nullptr ? std::string() : item->text().trimmed().toStdString();
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes no leading '+'. Because ptr must reach the end,
    // "3,5" and "240x" are rejected. isfinite turns away "inf" and "nan". For example, " 240.5 "
    // is trimmed and gives 240.5.
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw ENormFileError(NormLimitsDialog::tr("%1, %2: '%3' is not a number")
                                 .arg(grid.verticalHeaderItem(row)->text(),
                                      grid.horizontalHeaderItem(col)->text(), QString::fromStdString(text))
                                 .toStdString());
    return value;
}

} // namespace

NormLimitsDialog::NormLimitsDialog(const ProcessNorm& norm, QWidget* parent) : QDialog(parent), norm(norm) {
    setObjectName(QStringLiteral("dlgNormLimits"));
    setWindowTitle(tr("Limits of %1").arg(QString::fromStdString(norm.Name)));

    // LimitedFigureCount + 1 rows: the extra one holds the peak difference.
    grdLimits = new QTableWidget(LimitedFigureCount + 1, 2, this);
    grdLimits->setObjectName(QStringLiteral("grdLimits"));
    grdLimits->setHorizontalHeaderLabels({tr("Min"), tr("Max")});
    for (int row = 0; row < LimitedFigureCount; ++row) {
        grdLimits->setVerticalHeaderItem(row,
                                         new QTableWidgetItem(FigureLabel(static_cast<LimitedFigure>(row))));
        grdLimits->setItem(row, 0, new QTableWidgetItem(BoundText(norm.Limits[row].Min)));
        grdLimits->setItem(row, 1, new QTableWidgetItem(BoundText(norm.Limits[row].Max)));
    }
    grdLimits->setVerticalHeaderItem(PeakDifferenceLimitRow, new QTableWidgetItem(tr("Peak difference (℃)")));
    // The peak difference has an upper limit only.
    auto* noMin = new QTableWidgetItem;
    // With no flags the cell cannot be selected or edited, and EditedNorm never reads column 0 of
    // this row.
    noMin->setFlags(Qt::NoItemFlags);
    grdLimits->setItem(PeakDifferenceLimitRow, 0, noMin);
    grdLimits->setItem(PeakDifferenceLimitRow, 1, new QTableWidgetItem(BoundText(norm.PeakDifferenceMax)));
    grdLimits->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdLimits->setMinimumSize(360, 200);

    // Only Cancel has a standard role; the ActionRole save button emits clicked but neither
    // accepts nor closes the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    btnSaveNorm = buttons->addButton(tr("Save limits"), QDialogButtonBox::ActionRole);
    btnSaveNorm->setObjectName(QStringLiteral("btnSaveNorm"));
    btnSaveNorm->setIcon(QIcon(QStringLiteral(":/icons/save.svg")));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdLimits);
    layout->addWidget(buttons);
}

ProcessNorm NormLimitsDialog::EditedNorm() const {
    // Starting from a copy keeps every field other than the limits, such as the name.
    ProcessNorm edited = norm;
    for (int row = 0; row < LimitedFigureCount; ++row)
        edited.Limits[row] = {CellBound(*grdLimits, row, 0), CellBound(*grdLimits, row, 1)};
    // A bad cell anywhere throws before the return, so no partly edited norm leaves this method.
    edited.PeakDifferenceMax = CellBound(*grdLimits, PeakDifferenceLimitRow, 1);
    return edited;
}
