/*
 * Reads, checks and rewrites norm files: INI-like text whose [Norm] sections hold a Name and
 * numeric Key=Value lines. NumberKeys maps each numeric key name to an accessor into ProcessNorm.
 * ParseNormText fills fields through it, KeyTexts reads them back out, and NormFileText puts those
 * texts into an existing file's lines. WriteNormFile builds that text and parses it again before
 * replacing the file.
 */
#include "analysis/NormFile.h"

#include "base/FilePlace.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace {

const char SectionName[] = "Norm";

struct FigureNames {
    const char* Stem;
    const char* Json;
};

// Indexed by the LimitedFigure value, so the rows must follow that enum's order. Stem builds the
// keys StemMin and StemMax, and FigureJsonName returns Json.
const FigureNames Names[LimitedFigureCount] = {
    {"Peak", "peak_c"},           {"TimeAboveLiquidus", "time_above_liquidus_s"},
    {"Soak", "soak_s"},           {"TimeToPeak", "time_to_peak_s"},
    {"Rise", "max_rise_c_per_s"}, {"Fall", "max_fall_c_per_s"},
};

// A numeric key of the file and where its value lives in a norm.
struct NumberKey {
    std::string Name;
    // Returning a reference lets one accessor both fill a field when parsing and read it when
    // writing.
    std::function<std::optional<double>&(ProcessNorm&)> Field;
};

// Every numeric key, in the order a fresh file lists them.
const std::vector<NumberKey>& NumberKeys() {
    // Built once on first use. This order is the order in which missing keys are written: four
    // thresholds, a Min and a Max per figure, then PeakDifferenceMax.
    static const std::vector<NumberKey> keys = [] {
        std::vector<NumberKey> list = {
            {"Liquidus", [](ProcessNorm& s) -> std::optional<double>& { return s.Liquidus; }},
            {"SoakLow", [](ProcessNorm& s) -> std::optional<double>& { return s.SoakLow; }},
            {"SoakHigh", [](ProcessNorm& s) -> std::optional<double>& { return s.SoakHigh; }},
            {"SlopeWindow", [](ProcessNorm& s) -> std::optional<double>& { return s.SlopeWindow; }},
        };
        for (int figure = 0; figure < LimitedFigureCount; ++figure) {
            list.push_back(
                {std::string(Names[figure].Stem) + "Min",
                 [figure](ProcessNorm& s) -> std::optional<double>& { return s.Limits[figure].Min; }});
            list.push_back(
                {std::string(Names[figure].Stem) + "Max",
                 [figure](ProcessNorm& s) -> std::optional<double>& { return s.Limits[figure].Max; }});
        }
        list.push_back({"PeakDifferenceMax",
                        [](ProcessNorm& s) -> std::optional<double>& { return s.PeakDifferenceMax; }});
        return list;
    }();
    return keys;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    // A text beginning with these three bytes has them dropped. Lines split only at '\n', so a
    // '\r' stays in each line, and "a\nb\n" gives two lines with no empty third.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsComment(const std::string& trimmed) {
    return trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#';
}

// The section a "[Name]" line opens, if the line is one.
std::optional<std::string> SectionOf(const std::string& trimmed) {
    // "[ Norm ]" yields "Norm"; callers compare the case.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']')
        return Trimmed(trimmed.substr(1, trimmed.size() - 2));
    return std::nullopt;
}

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string NumberText(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string StemOfFile(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // "dir/lead.norm" gives "lead" and "a.b.c" gives "a.b". ".norm" stays whole, because a leading
    // dot starts no extension.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The values of a norm's keys as the file writes them, by lower-case key name.
std::map<std::string, std::string> KeyTexts(const ProcessNorm& norm) {
    std::map<std::string, std::string> texts{{"name", norm.Name}};
    // Field needs a non-const norm, hence the copy. An empty field becomes an empty value.
    ProcessNorm copy = norm;
    for (const NumberKey& key : NumberKeys()) {
        const std::optional<double>& value = key.Field(copy);
        texts[Lower(key.Name)] = value ? NumberText(*value) : std::string();
    }
    return texts;
}

std::vector<std::string> KeyOrder() {
    std::vector<std::string> order{"Name"};
    for (const NumberKey& key : NumberKeys())
        order.push_back(key.Name);
    return order;
}

} // namespace

std::string FigureJsonName(LimitedFigure figure) {
    return Names[static_cast<int>(figure)].Json;
}

std::optional<double> FigureValue(const LineAnalysis& line, LimitedFigure figure) {
    switch (figure) {
    case LimitedFigure::Peak:
        return line.Peak;
    case LimitedFigure::TimeAboveLiquidus:
        return line.TimeAboveLiquidus;
    case LimitedFigure::Soak:
        return line.SoakTime;
    case LimitedFigure::TimeToPeak:
        return line.TimeToPeak;
    case LimitedFigure::Rise:
        return line.MaxRise;
    case LimitedFigure::Fall:
        return line.MaxFall;
    }
    return std::nullopt;
}

AnalysisThresholds ApplyNormThresholds(AnalysisThresholds base, const ProcessNorm& norm) {
    base.Liquidus = norm.Liquidus.value_or(base.Liquidus);
    base.SoakLow = norm.SoakLow.value_or(base.SoakLow);
    base.SoakHigh = norm.SoakHigh.value_or(base.SoakHigh);
    base.SlopeWindow = norm.SlopeWindow.value_or(base.SlopeWindow);
    return base;
}

ProcessNorm ParseNormText(const std::string& text, const std::string& path) {
    ProcessNorm norm;
    std::optional<std::string> name;
    std::map<std::string, std::size_t> lineOfKey; // lower-case key -> its line
    bool inNorm = false;
    bool anyNormSection = false;
    const std::vector<std::string> lines = SplitLines(text);
    const auto fail = [&path](std::size_t line, const std::string& reason) {
        throw ENormFileError(AtFileLine(path, line, reason));
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t lineNumber = index + 1;
        const std::string line = Trimmed(lines[index]);
        if (IsComment(line))
            continue;
        if (const auto section = SectionOf(line)) {
            // Names compare without case, and every [Norm] section is read, so a key in a later
            // section overrides an earlier one. Lines in other sections are skipped unchecked.
            inNorm = Lower(*section) == Lower(SectionName);
            anyNormSection = anyNormSection || inNorm;
            continue;
        }
        if (!inNorm)
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            fail(lineNumber, "'" + line + "' is no Key=Value line");
        const std::string key = Trimmed(line.substr(0, equals));
        const std::string value = Trimmed(line.substr(equals + 1));
        const std::string lowerKey = Lower(key);
        // Keeps the last line that set each key, so the cross-checks below can point at it.
        lineOfKey[lowerKey] = lineNumber;
        if (lowerKey == "name") {
            name = value;
            continue;
        }
        const auto known =
            std::find_if(NumberKeys().begin(), NumberKeys().end(),
                         [&lowerKey](const NumberKey& k) { return Lower(k.Name) == lowerKey; });
        if (known == NumberKeys().end())
            fail(lineNumber, "unknown key '" + key + "'");
        std::optional<double>& field = known->Field(norm);
        // Resetting first means an empty value such as "PeakMax=" leaves the field empty even if
        // an earlier line set it.
        field.reset();
        if (value.empty())
            continue;
        field = ParseNumber(value);
        if (!field)
            fail(lineNumber, key + " '" + value + "' is not a number");
    }
    // There is no line to blame, so 0 is passed as the line.
    if (!anyNormSection)
        fail(0, "no [Norm] section");

    const auto lineOf = [&lineOfKey](const std::string& key) { return lineOfKey[Lower(key)]; };
    for (int figure = 0; figure < LimitedFigureCount; ++figure) {
        const FigureLimits& limits = norm.Limits[figure];
        const std::string stem = Names[figure].Stem;
        // Equal limits are refused too: PeakMin=235 with PeakMax=235 fails with "PeakMin 235 is
        // not below PeakMax 235", reported at the later of the two lines.
        if (limits.Min && limits.Max && *limits.Min >= *limits.Max)
            fail(std::max(lineOf(stem + "Min"), lineOf(stem + "Max")),
                 stem + "Min " + NumberText(*limits.Min) + " is not below " + stem + "Max " +
                     NumberText(*limits.Max));
    }
    // Equal soak ends are allowed, unlike equal figure limits.
    if (norm.SoakLow && norm.SoakHigh && *norm.SoakLow > *norm.SoakHigh)
        fail(std::max(lineOf("SoakLow"), lineOf("SoakHigh")), "SoakLow is above SoakHigh");
    if (norm.SlopeWindow && *norm.SlopeWindow <= 0)
        fail(lineOf("SlopeWindow"), "SlopeWindow must be above 0 seconds");
    // A missing or empty Name falls back to the file name's stem.
    norm.Name = name && !name->empty() ? *name : StemOfFile(path);
    return norm;
}

ProcessNorm ReadNormFile(const std::string& path) {
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const Exception& error) {
        // Read failures are rethrown as ENormFileError with the same message, so callers meet one
        // error type for a bad norm.
        throw ENormFileError(error.Message());
    }
    return ParseNormText(text, path);
}

std::string NormFileText(const ProcessNorm& norm, const std::string& original) {
    // Keyed by lower-case name, so "peakmin" in the file matches PeakMin.
    const std::map<std::string, std::string> values = KeyTexts(norm);
    std::map<std::string, bool> written;
    // Appends, in KeyOrder, every key that no line has written so far. With no [Norm] section,
    // that is all of them.
    const auto missingKeys = [&]() {
        std::string text;
        for (const std::string& key : KeyOrder()) {
            if (!written[Lower(key)])
                text += key + "=" + values.at(Lower(key)) + "\n";
        }
        return text;
    };

    std::string text;
    bool inNorm = false;
    bool sawNorm = false;
    // Missing keys go right after the section's last key line, before blank lines and the next section.
    std::string pendingBlank;
    // Lines pass through unchanged, except known key lines inside a [Norm] section. Those keep
    // everything up to their '=' (indentation, the key's spelling, spaces) and get the new value.
    // Blank lines inside the section wait in pendingBlank, so missing keys land before them.
    for (const std::string& line : SplitLines(original)) {
        const std::string trimmed = Trimmed(line);
        const auto section = SectionOf(trimmed);
        // A section header ends the [Norm] section, so its missing keys go before the held blank
        // lines and the header.
        if (section && inNorm) {
            text += missingKeys();
            inNorm = false;
        }
        text += pendingBlank;
        pendingBlank.clear();
        if (section) {
            inNorm = Lower(*section) == Lower(SectionName);
            sawNorm = sawNorm || inNorm;
        }
        const auto equals = line.find('=');
        if (inNorm && !section && !IsComment(trimmed) && equals != std::string::npos) {
            const std::string key = Lower(Trimmed(line.substr(0, equals)));
            if (const auto value = values.find(key); value != values.end()) {
                written[key] = true;
                // A line that ended in '\r' keeps a CRLF ending. Lines passed through unchanged
                // keep their '\r' as part of the line.
                const bool carriageReturn = !line.empty() && line.back() == '\r';
                text += line.substr(0, equals + 1) + value->second + (carriageReturn ? "\r\n" : "\n");
                continue;
            }
        }
        if (inNorm && trimmed.empty())
            pendingBlank += line + "\n";
        else
            text += line + "\n";
    }
    if (inNorm)
        text += missingKeys();
    text += pendingBlank;
    // With no [Norm] section, one is appended after a blank separator line, unless the text is
    // empty. An empty original gives just the section and every key.
    if (!sawNorm)
        text += std::string(text.empty() ? "" : "\n") + "[" + SectionName + "]\n" + missingKeys();
    return text;
}

void WriteNormFile(const std::string& path, const ProcessNorm& norm) {
    std::error_code error;
    // This overload of exists reports a failure through error instead of throwing.
    const bool exists = std::filesystem::exists(Utf8Path(path), error);
    // A file that is there but cannot be read is refused rather than replaced without its comments.
    const std::string original = exists ? ReadWholeFile(path) : std::string();
    const std::string text = NormFileText(norm, original);
    // What cannot be read back is never saved.
    ParseNormText(text, path);
    // Reached only when the re-parse above accepts the text. It refuses, for example, an unknown
    // key carried over from the original's [Norm] section, so such a file stays as it was.
    ReplaceFileContents(path, text);
}
