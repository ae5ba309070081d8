#pragma once

#include "app/catalogue/RunCatalogue.h"

#include <QAbstractTableModel>

#include <map>
#include <optional>
#include <vector>

class RunListSource;

// The run list: one row a catalogued run, read a page at a time from the source as the view asks
// for rows, so that a catalogue of any size costs one count and the visible pages. Sorting and
// filtering are the source's queries.
class RunsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RunsTableModel(QObject* parent = nullptr);

    // The runs come from source from now on (none: an empty list); withStations adds the Station
    // column last, for a list of many stations' runs.
    void SetSource(RunListSource* source, bool withStations = false);
    void SetFilter(const CatalogueFilter& filter);
    const CatalogueQuery& Query() const { return query; }
    // Counts and reads again: the source has changed. A count that fails raises the source's error
    // and leaves the list as it was.
    void Reload();
    // The run of that row; none outside the list.
    std::optional<CatalogueEntry> EntryAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // Reading a page or sorting failed: the message names the database.
    void Failed(const QString& message);

private:
    const CatalogueEntry* Cached(int row) const;

    CatalogueColumn ColumnAt(int section) const;

    RunListSource* source = nullptr;
    bool stations = false;
    CatalogueQuery query;
    int rows = 0;
    // Pages by their first row; dropped all at once when too many are kept.
    mutable std::map<int, std::vector<CatalogueEntry>> pages;
};
