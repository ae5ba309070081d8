/*
 * Parses and runs the catalogue's command-line modes --runs, --tag and --trend.
 * RunCatalogueCommand matches the first argument against ModeOptions, and ParseRequest turns the
 * rest into a Request or throws UsageError, which gives status 2 with the usage. Only after a
 * clean parse does it make a core application and call Run. Run tags a run file without refreshing
 * anything, sends a --plant request to the plant catalogue when the build has one, and otherwise
 * refreshes the local catalogue from the run files before listing runs or computing a trend. Any
 * other Exception from Run is printed and gives status 1.
 */
#include "app/cli/CatalogueCommand.h"

#include "app/catalogue/CatalogueRefresh.h"
#ifdef THERMOGRAPH_PLANT_CATALOGUE
#include "app/catalogue/PlantCommand.h"
#endif
#include "app/catalogue/RunCatalogue.h"
#include "app/window/AppFiles.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "base/Utf8Path.h"
#include "catalogue/CatalogueFilter.h"
#include "catalogue/CatalogueJson.h"
#include "catalogue/TrendStatistics.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char Filters[] = "[--since YYYY-MM-DD] [--until YYYY-MM-DD] [--board TEXT] [--operator TEXT] "
                       "[--profile TEXT] [--verdict pass|fail|incomplete]";

// A type of its own so that RunCatalogueCommand can tell arguments that do not fit (status 2, with
// the usage) from file or database failures (status 1).
class UsageError : public Exception {
public:
    using Exception::Exception;
};

enum class Mode { Runs, Tag, Trend };

struct Request {
    Mode CommandMode = Mode::Runs;
    std::string Subject; // the run file of --tag, the figure of --trend
    bool Json = false;
    int Line = 1;
    std::string Norm;
    CatalogueFilter Filter;
    bool Plant = false; // from the plant catalogue on its server instead of this station's
    // --tag's values, by option; only those given change.
    std::map<std::string, std::string> Tags;
};

const std::pair<const char*, Mode> ModeOptions[] = {
    {"--runs", Mode::Runs}, {"--tag", Mode::Tag}, {"--trend", Mode::Trend}};

std::optional<Mode> ModeOf(const std::string& argument) {
    for (const auto& [option, mode] : ModeOptions)
        if (argument == option)
            return mode;
    return std::nullopt;
}

// Expects arguments[0] to be a mode option; RunCatalogueCommand has already checked it, so
// dereferencing ModeOf's result holds.
Request ParseRequest(const std::vector<std::string>& arguments) {
    Request request;
    request.CommandMode = *ModeOf(arguments[0]);
    std::size_t i = 1;
    if (request.CommandMode != Mode::Runs) {
        // --tag and --trend take their subject from the next argument. One that begins with "--"
        // counts as missing, so "--trend --json" fails here.
        if (arguments.size() < 2 || arguments[1].rfind("--", 0) == 0)
            throw UsageError(arguments[0] + " needs " +
                             (request.CommandMode == Mode::Tag ? "a run file" : "a figure"));
        request.Subject = arguments[1];
        i = 2;
    }
    std::map<std::string, bool> given;
    for (; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only an argument starting with "--" is split, and at its first '='. So "--board=A=B"
        // gives the name "--board" and the value "A=B", while a bare word stays whole and falls to
        // the last error.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.erase(equals);
        }
        // Checked on the name without its value, so "--board X --board=Y" is refused; flags such
        // as --json are counted the same way.
        if (given[name])
            throw UsageError(name + " is given twice");
        given[name] = true;
        // Takes the inline value when there is one. Otherwise it consumes the next argument by
        // advancing i, so the loop does not read that argument again as an option.
        const auto value = [&]() {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw UsageError(name + " needs a value");
            return arguments[++i];
        };
        const auto day = [&]() {
            const std::string text = value();
            if (!IsCalendarDay(text))
                throw UsageError(name + " needs a day written YYYY-MM-DD, not '" + text + "'");
            return text;
        };
        const bool tag = request.CommandMode == Mode::Tag;
        // --json and --plant are flags: written with '=' they fall through to the last error, and
        // --tag takes neither.
        if (name == "--json" && !inlineValue && !tag) {
            request.Json = true;
        } else if (name == "--plant" && !inlineValue && !tag) {
#ifdef THERMOGRAPH_PLANT_CATALOGUE
            request.Plant = true;
#else
            throw UsageError("--plant: this build has no plant catalogue (no PostgreSQL driver)");
#endif
        } else if (tag &&
                   (name == "--operator" || name == "--board" || name == "--job" || name == "--note")) {
            request.Tags[name] = value();
        } else if (!tag && name == "--since") {
            request.Filter.Since = day();
        } else if (!tag && name == "--until") {
            request.Filter.Until = day();
        } else if (!tag && name == "--board") {
            request.Filter.Board = value();
        } else if (!tag && name == "--operator") {
            request.Filter.Operator = value();
        } else if (!tag && name == "--profile") {
            request.Filter.Profile = value();
        } else if (!tag && name == "--verdict") {
            const std::string text = value();
            request.Filter.RunVerdict = VerdictOfName(text);
            if (!request.Filter.RunVerdict)
                throw UsageError("--verdict takes pass, fail or incomplete, not '" + text + "'");
        } else if (request.CommandMode == Mode::Trend && name == "--line") {
            const std::string text = value();
            if (text != "1" && text != "2")
                throw UsageError("--line takes 1 or 2, not '" + text + "'");
            request.Line = text == "1" ? 1 : 2;
        } else if (request.CommandMode == Mode::Trend && name == "--norm") {
            request.Norm = value();
        } else {
            // Names the argument as it was typed, including any "=value".
            throw UsageError(arguments[0] + " does not take " + arguments[i]);
        }
    }
    // The figure is checked only once every option has parsed, so an option's error is reported
    // first.
    if (request.CommandMode == Mode::Trend && !IsTrendFigure(request.Subject))
        throw UsageError("'" + request.Subject + "' is no figure of --analyze's JSON");
    if (request.CommandMode == Mode::Tag && request.Tags.empty())
        throw UsageError("--tag needs at least one of --operator, --board, --job and --note");
    return request;
}

#ifdef THERMOGRAPH_PLANT_CATALOGUE
int RunOnPlant(const std::string& settingsFile, const Request& request) {
    const PlantFilter filter{request.Filter, ""};
    if (request.CommandMode == Mode::Runs) {
        std::cout << PlantRunsListing(settingsFile, filter, request.Json);
        return 0;
    }
    // Without --norm the limits stay the default FigureLimits; with it, the norm file is read for
    // this figure's limits before the trend is fetched.
    const FigureLimits limits = request.Norm.empty()
                                    ? FigureLimits{}
                                    : TrendFigureLimits(ReadNormFile(request.Norm), request.Subject);
    const TrendStatistics statistics =
        ComputeTrendStatistics(PlantTrend(settingsFile, filter, request.Subject, request.Line), limits);
    std::cout << (request.Json ? TrendJson(request.Subject, request.Line, statistics)
                               : TrendText(request.Subject, request.Line, statistics));
    return 0;
}
#endif

int ListRuns(RunCatalogue& catalogue, const Request& request) {
    CatalogueQuery query;
    query.Filter = request.Filter;
    query.Descending = false;
    // Asks for a single page of Count(filter) entries from offset 0, so every matching run comes
    // out in one listing, in ascending order.
    const std::vector<CatalogueEntry> entries = catalogue.Page(query, 0, catalogue.Count(request.Filter));
    std::cout << (request.Json ? CatalogueRunsJson(entries) : CatalogueRunsText(entries));
    return 0;
}

int ShowTrend(RunCatalogue& catalogue, const Request& request) {
    const FigureLimits limits = request.Norm.empty()
                                    ? FigureLimits{}
                                    : TrendFigureLimits(ReadNormFile(request.Norm), request.Subject);
    std::vector<double> values;
    // Only the values feed the statistics; the rest of each trend entry is dropped.
    for (const TrendValue& value : catalogue.Trend(request.Filter, request.Subject, request.Line))
        values.push_back(value.Value);
    const TrendStatistics statistics = ComputeTrendStatistics(values, limits);
    std::cout << (request.Json ? TrendJson(request.Subject, request.Line, statistics)
                               : TrendText(request.Subject, request.Line, statistics));
    return 0;
}

int TagRun(const CatalogueSources& sources, const Request& request) {
    const std::string& runFile = request.Subject;
    std::error_code error;
    // The run file must be a regular file. A check that fails with an error counts the same as a
    // missing file.
    if (!std::filesystem::is_regular_file(Utf8Path(runFile), error))
        throw EFileError("Cannot tag " + runFile + ": there is no such run file");
    // Member pointers tie each --tag option to the RunInfo field it sets.
    const std::pair<const char*, std::string RunInfo::*> fields[] = {{"--operator", &RunInfo::Operator},
                                                                     {"--board", &RunInfo::Board},
                                                                     {"--job", &RunInfo::Job},
                                                                     {"--note", &RunInfo::Note}};
    // Applies only the options given, over a copy of the info passed in, so fields with no option
    // keep their values.
    const auto change = [&](RunInfo info) {
        for (const auto& [option, field] : fields)
            if (const auto tag = request.Tags.find(option); tag != request.Tags.end())
                info.*field = tag->second;
        return info;
    };
    // Held in an optional so that a failure to open the catalogue can be caught on its own, apart
    // from ChangeRunInfo.
    std::optional<RunCatalogue> catalogue;
    try {
        catalogue.emplace(CatalogueDatabaseFile(sources));
    } catch (const Exception&) {
        // The info file is the record: it is written even when the index cannot be opened.
        WriteRunInfo(runFile, change(ReadRunInfo(runFile)));
        // Rethrowing after the write keeps status 1 for the index failure, while the tag is still
        // stored in the info file.
        throw;
    }
    // The same change is handed on with the opened catalogue.
    ChangeRunInfo(*catalogue, sources, runFile, change);
    return 0;
}

// --tag returns before any refresh, and --plant also skips the local catalogue. Only --runs and
// --trend on this station refresh it first.
int Run(const Request& request) {
    const AppFiles files = AppFiles::ForThisExecutable();
    const CatalogueSources sources = CatalogueSourcesOf(files.RunArchiveFolder, files.SettingsFile);
    if (request.CommandMode == Mode::Tag)
        return TagRun(sources, request);
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    if (request.Plant)
        return RunOnPlant(files.SettingsFile, request);
#endif
    RunCatalogue catalogue(CatalogueDatabaseFile(sources));
    // The refresh comes before listing or trends, so they see the current run files. A damaged
    // catalogue that was moved aside, or a folder that cannot be listed, is only a warning and
    // does not change the exit status.
    const RefreshReport report = RefreshCatalogue(catalogue, sources);
    if (!catalogue.MovedAside().empty())
        std::cerr << "thermograph: the damaged catalogue was moved to " << catalogue.MovedAside()
                  << " and made again from the run files\n";
    for (const std::string& folderError : report.FolderErrors)
        std::cerr << "thermograph: cannot list " << folderError << "\n";
    return request.CommandMode == Mode::Runs ? ListRuns(catalogue, request) : ShowTrend(catalogue, request);
}

} // namespace

std::string CatalogueUsage() {
    return std::string("usage: thermograph --runs [--json] [--plant] ") + Filters + "\n" +
           "       thermograph --tag RUNFILE [--operator S] [--board S] [--job S] [--note S]\n" +
           "       thermograph --trend FIGURE [--line 1|2] [--norm NORMFILE] [--plant] " + Filters +
           " [--json]\n";
}

// Returns nothing when argv[1] names no catalogue mode, so other modes get the arguments. Parsing
// comes before the QCoreApplication, so a usage error needs no application.
std::optional<int> RunCatalogueCommand(int& argc, char* argv[]) {
    if (argc < 2 || !ModeOf(argv[1]))
        return std::nullopt;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Request request;
    try {
        request = ParseRequest(arguments);
    } catch (const UsageError& error) {
        std::cerr << "thermograph: " << error.Message() << "\n" << CatalogueUsage();
        return ExitUsage;
    }
    // A core application only: it finds the executable (so the settings and the runs) and loads the
    // SQL driver, without a display.
    QCoreApplication application(argc, argv);
    // Curve files are read with the user's decimal separator, as the window's Open reads them.
    LoadFormatSettingsFromUserLocale();
    try {
        // Flushes before testing the stream, so a failed write to standard output, such as a full
        // disk or a closed pipe, gives status 1 even when Run succeeded.
        const int status = Run(request);
        std::cout.flush();
        return std::cout ? status : ExitFailure;
    } catch (const Exception& error) {
        std::cerr << error.Message() << "\n";
        return ExitFailure;
    }
}
