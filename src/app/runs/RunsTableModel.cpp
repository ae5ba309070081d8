/*
 * Serves the catalogue's runs to a table view page by page. The model holds only a row count from
 * the source; a row that is asked for is read with its page of 100 entries. Pages are kept in a
 * cache of at most 16, which is cleared whole when full. Each change of filter, sort or source
 * counts again and resets the model, emptying the cache. A failing page read leaves that page
 * empty and reports the failure later through Failed, while a failing sort restores the previous
 * query.
 */
#include "app/runs/RunsTableModel.h"

#include "app/runs/RunListSource.h"
#include "base/Exception.h"

#include <QBrush>
#include <QMetaObject>

#include <cmath>

namespace {

// With 16 pages kept, at most 1600 entries are held in memory.
constexpr int PageSize = 100;
constexpr std::size_t PagesKept = 16;

// The list's columns, in the order shown; each sorts by its catalogue column.
const CatalogueColumn Columns[] = {
    CatalogueColumn::Start,
    CatalogueColumn::Duration,
    CatalogueColumn::Profile,
    CatalogueColumn::Board,
    CatalogueColumn::Operator,
    CatalogueColumn::Job,
    CatalogueColumn::Peak1,
    CatalogueColumn::Peak2,
    CatalogueColumn::TimeAboveLiquidus1,
    CatalogueColumn::TimeAboveLiquidus2,
    CatalogueColumn::Verdict,
    CatalogueColumn::WindowIndex,
};
// ColumnCount is 12. When the station column is shown, it is the thirteenth and lies outside this
// array.
constexpr int ColumnCount = sizeof(Columns) / sizeof(Columns[0]);

QString Header(CatalogueColumn column) {
    switch (column) {
    case CatalogueColumn::Start:
        return RunsTableModel::tr("Start");
    case CatalogueColumn::Duration:
        return RunsTableModel::tr("Duration");
    case CatalogueColumn::Profile:
        return RunsTableModel::tr("Profile");
    case CatalogueColumn::Board:
        return RunsTableModel::tr("Board");
    case CatalogueColumn::Operator:
        return RunsTableModel::tr("Operator");
    case CatalogueColumn::Job:
        return RunsTableModel::tr("Job");
    case CatalogueColumn::Peak1:
        return RunsTableModel::tr("Peak 1");
    case CatalogueColumn::Peak2:
        return RunsTableModel::tr("Peak 2");
    case CatalogueColumn::TimeAboveLiquidus1:
        return RunsTableModel::tr("TAL 1");
    case CatalogueColumn::TimeAboveLiquidus2:
        return RunsTableModel::tr("TAL 2");
    case CatalogueColumn::Verdict:
        return RunsTableModel::tr("Verdict");
    case CatalogueColumn::WindowIndex:
        return RunsTableModel::tr("Window index");
    case CatalogueColumn::File:
        return RunsTableModel::tr("File");
    case CatalogueColumn::Station:
        return RunsTableModel::tr("Station");
    }
    // A value outside the listed ones gives an empty header.
    return {};
}

QString Figure(const std::optional<double>& value, int decimals) {
    return value ? QString::number(*value, 'f', decimals) : QString();
}

std::optional<double> LineFigure(const CatalogueEntry& entry, std::size_t line,
                                 std::optional<double> LineAnalysis::*member) {
    // A run with fewer lines than the one asked for shows an empty cell.
    return line < entry.Lines.size() ? entry.Lines[line].Figures.*member : std::nullopt;
}

QString Duration(double seconds) {
    // The time is rounded to whole seconds, then split into minutes and zero-padded seconds: 125.6
    // s becomes 126, shown as "2:06".
    const long whole = std::lround(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString Cell(const CatalogueEntry& entry, CatalogueColumn column) {
    switch (column) {
    case CatalogueColumn::Start:
        // The 'T' between date and time is shown as a space.
        return QString::fromStdString(entry.Start).replace(QLatin1Char('T'), QLatin1Char(' '));
    case CatalogueColumn::Duration:
        // An unreadable run shows no duration, and its verdict cell reads "unreadable".
        return entry.Error.empty() ? Duration(entry.DurationSeconds) : QString();
    case CatalogueColumn::Profile:
        return QString::fromStdString(entry.Info.Profile);
    case CatalogueColumn::Board:
        return QString::fromStdString(entry.Info.Board);
    case CatalogueColumn::Operator:
        return QString::fromStdString(entry.Info.Operator);
    case CatalogueColumn::Job:
        return QString::fromStdString(entry.Info.Job);
    case CatalogueColumn::Peak1:
        return Figure(LineFigure(entry, 0, &LineAnalysis::Peak), 1);
    case CatalogueColumn::Peak2:
        return Figure(LineFigure(entry, 1, &LineAnalysis::Peak), 1);
    case CatalogueColumn::TimeAboveLiquidus1:
        return Figure(LineFigure(entry, 0, &LineAnalysis::TimeAboveLiquidus), 0);
    case CatalogueColumn::TimeAboveLiquidus2:
        return Figure(LineFigure(entry, 1, &LineAnalysis::TimeAboveLiquidus), 0);
    case CatalogueColumn::Verdict:
        if (!entry.Error.empty())
            return RunsTableModel::tr("unreadable");
        // A run without an overall verdict shows an empty cell.
        return entry.OverallVerdict ? QString::fromStdString(VerdictName(*entry.OverallVerdict)) : QString();
    case CatalogueColumn::WindowIndex:
        return Figure(entry.WindowIndex, 2);
    case CatalogueColumn::File:
        return QString::fromStdString(entry.FileName);
    case CatalogueColumn::Station:
        return QString::fromStdString(entry.Info.Station);
    }
    return {};
}

} // namespace

RunsTableModel::RunsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The source and the columns change in one reset, once the new source has counted.
void RunsTableModel::SetSource(RunListSource* newSource, bool withStations) {
    // A null source gives an empty list and reads nothing.
    const int count = newSource != nullptr ? newSource->Count(query.Filter) : 0;
    beginResetModel();
    source = newSource;
    stations = withStations;
    // Cached pages belong to the old source, so they are dropped inside the same reset.
    pages.clear();
    rows = count;
    endResetModel();
}

CatalogueColumn RunsTableModel::ColumnAt(int section) const {
    // Any section past the fixed columns maps to Station, the only column that can be added.
    return section < ColumnCount ? Columns[section] : CatalogueColumn::Station;
}

void RunsTableModel::SetFilter(const CatalogueFilter& filter) {
    query.Filter = filter;
    Reload();
}

// Counted before the reset, so that a count that fails leaves the list as it was.
void RunsTableModel::Reload() {
    const int count = source != nullptr ? source->Count(query.Filter) : 0;
    beginResetModel();
    pages.clear();
    rows = count;
    endResetModel();
}

std::optional<CatalogueEntry> RunsTableModel::EntryAt(int row) const {
    if (const CatalogueEntry* entry = Cached(row))
        return *entry;
    return std::nullopt;
}

const CatalogueEntry* RunsTableModel::Cached(int row) const {
    if (source == nullptr || row < 0 || row >= rows)
        return nullptr;
    // The row is rounded down to its page's first row: row 250 lies in the page starting at 200,
    // at offset 50.
    const int first = row - row % PageSize;
    auto page = pages.find(first);
    if (page == pages.end()) {
        // When 16 pages are cached, all of them are dropped before the new page is read, not just
        // the oldest.
        if (pages.size() >= PagesKept)
            pages.clear();
        std::vector<CatalogueEntry> read;
        try {
            read = source->Page(query, first, PageSize);
        } catch (const Exception& error) {
            // The view asks while it paints: the page stays empty until the list is read again, and
            // the failure is told once the paint is over.
            auto* self = const_cast<RunsTableModel*>(this);
            QMetaObject::invokeMethod(
                self,
                [self, message = QString::fromStdString(error.Message())] { emit self->Failed(message); },
                Qt::QueuedConnection);
        }
        // The page is stored even when the read failed. The failing range is then not read again
        // on every paint, but only after a reload clears the cache.
        page = pages.emplace(first, std::move(read)).first;
    }
    const std::size_t offset = static_cast<std::size_t>(row - first);
    // A short last page, or an empty failed one, gives null for rows past its end, and data then
    // returns an empty value.
    return offset < page->second.size() ? &page->second[offset] : nullptr;
}

int RunsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

int RunsTableModel::columnCount(const QModelIndex& parent) const {
    // The station column is added only when the source was set with stations.
    return parent.isValid() ? 0 : ColumnCount + (stations ? 1 : 0);
}

QVariant RunsTableModel::data(const QModelIndex& index, int role) const {
    const CatalogueEntry* entry = index.isValid() ? Cached(index.row()) : nullptr;
    if (entry == nullptr || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cell(*entry, ColumnAt(index.column()));
    case Qt::ToolTipRole: {
        // A run of the plant's list has no path here: its station and name tell it.
        const std::string& where = entry->Path.empty() ? entry->FileName : entry->Path;
        return QString::fromStdString(entry->Error.empty() ? where : where + "\n" + entry->Error);
    }
    case Qt::ForegroundRole:
        // Every cell of an unreadable run is drawn in red, and its tooltip adds the error under
        // the path.
        if (!entry->Error.empty())
            return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}

QVariant RunsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Everything except the horizontal display text falls back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return Header(ColumnAt(section));
}

void RunsTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    // The query is saved so that a failing count can restore the previous sort. Reload throws
    // before it resets, so the rows still match that order.
    const CatalogueQuery before = query;
    query.SortColumn = ColumnAt(column);
    query.Descending = order == Qt::DescendingOrder;
    // A header's click has no error box around it.
    try {
        Reload();
    } catch (const Exception& error) {
        query = before;
        // Failed is emitted at once here, unlike the queued signal of a failed page read.
        emit Failed(QString::fromStdString(error.Message()));
    }
}
