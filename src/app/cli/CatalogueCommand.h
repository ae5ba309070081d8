#pragma once

#include <optional>
#include <string>

// The catalogue's modes, run without a window or a display, on the run archive the window uses:
//   --runs [--json] [--plant] [filters]            lists the catalogued runs (--plant: every station's,
//                                                  from the plant catalogue's server)
//   --tag RUNFILE [--operator S] [--board S] [--job S] [--note S]
//                                                  sets a run's info (its ".info" file, then the index)
//   --trend FIGURE [--line 1|2] [--norm NORMFILE] [--plant] [filters] [--json]
//                                                  n, mean, sigma, Cp and Cpk of a figure over the runs
// with the filters [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--board TEXT] [--operator TEXT]
// [--profile TEXT] [--verdict pass|fail|incomplete]. The catalogue is brought up to date first.
// Exit status 0 when it worked, 1 for a file or database failure (named on standard error), 2 for
// arguments that do not fit. Returns nothing when the arguments name none of these modes.
std::optional<int> RunCatalogueCommand(int& argc, char* argv[]);

// The modes' usage lines, each with its line end.
std::string CatalogueUsage();
