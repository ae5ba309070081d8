#pragma once

#include "app/catalogue/RunCatalogue.h"

#include <vector>

// Where the run list and the trend read their runs: the local catalogue here, a plant's database
// later. Calls come from the window's thread.
class RunListSource {
public:
    virtual ~RunListSource() = default;
    virtual int Count(const CatalogueFilter& filter) = 0;
    virtual std::vector<CatalogueEntry> Page(const CatalogueQuery& query, int offset, int limit) = 0;
    virtual std::vector<TrendValue> Trend(const CatalogueFilter& filter, const std::string& figure,
                                          int line) = 0;
};

// The run archive's SQLite catalogue, through the window's own reading connection.
class LocalCatalogueSource : public RunListSource {
public:
    explicit LocalCatalogueSource(RunCatalogue& catalogue) : catalogue(catalogue) {}
    int Count(const CatalogueFilter& filter) override { return catalogue.Count(filter); }
    std::vector<CatalogueEntry> Page(const CatalogueQuery& query, int offset, int limit) override {
        return catalogue.Page(query, offset, limit);
    }
    std::vector<TrendValue> Trend(const CatalogueFilter& filter, const std::string& figure,
                                  int line) override {
        return catalogue.Trend(filter, figure, line);
    }

private:
    RunCatalogue& catalogue;
};
