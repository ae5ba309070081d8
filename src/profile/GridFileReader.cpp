/*
 * Reads a table file into a GridModel: LoadGridFile or LoadGridFileBytes parse the file into a
 * TProfGridIniFile and hand it to GridFileReader, whose Apply fills the grid in a fixed order. The
 * format version read from the About key chooses between older and newer key names, sections and
 * encodings at each step. Column and row counts are set before the sections that use them, since
 * every reader skips numbers outside the grid's current counts, and WidenToHoldEveryCell grows the
 * grid in between so cell lines beyond the declared counts are still read. Hidden columns and rows
 * are applied last.
 */
#include "base/Exception.h"
#include "base/FilePlace.h"
#include "base/QuotedText.h"
#include "base/Utf8Path.h"
#include "profile/DecimalText.h"
#include "profile/GridFile.h"
#include "profile/ProfGridIniFile.h"
#include "profile/TypedValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Format versions at which the file's layout changed.
constexpr int CountsKeysVersion = 23000;    // AbsoluteColCount/AbsoluteFixedCols, per-cell sections
// These are compared with FormatVersionOf's result, so 23200 is an About text such as "v2.3.2..."
// read as 2.32.
constexpr int FormatSectionVersion = 23200; // cell formats in section "Format"
constexpr int CellFormatVersion = 23300;    // cell formats in "Cell.Format", twelve border numbers
constexpr int RowCountsKeysVersion = 31000; // AbsoluteRowCount/AbsoluteFixedRows
constexpr int CellMarginsVersion = 32100;   // BorderForText no longer added to the cell margins

// Reads the decimal number at pos (an optional sign, then digits) and moves pos past it and the one
// separator character after it.
std::optional<long long> ReadLeadingNumber(std::string_view line, std::size_t& pos) {
    // For the line "3 4=abc", a call at 0 gives 3 and moves pos to 2, a second call gives 4 and
    // moves pos to 4, so the value starts at "abc".
    std::size_t end = pos;
    // A sign is allowed, but at least one digit must follow it, otherwise nothing is read and pos
    // stays where it was.
    if (end < line.size() && (line[end] == '-' || line[end] == '+'))
        ++end;
    const std::size_t digits = end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    if (end == digits)
        return std::nullopt;
    long long number = 0;
    // from_chars does not take a leading "+", so it is skipped; a "-" is left for from_chars to
    // read.
    const std::size_t first = line[pos] == '+' ? pos + 1 : pos;
    const auto result = std::from_chars(line.data() + first, line.data() + end, number);
    // A number too long for long long makes from_chars fail, and the text counts as having no
    // number.
    if (result.ec != std::errc())
        return std::nullopt;
    // The separator is one character, which in UTF-8 may take several bytes.
    if (end < line.size())
        ++end;
    // Bytes of the form 10xxxxxx after the separator's first byte belong to the same UTF-8
    // character.
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        ++end;
    pos = end;
    return number;
}

// Any text ReadDecimal rejects, including an empty one or one with trailing characters, gives the
// default.
int WholeNumberOr(std::string_view text, int defaultValue) {
    return ReadDecimal<int>(text).value_or(defaultValue);
}

// Only 0, 1 and 2 name an enumerator; any other number, or no number, gives the default, so "3"
// under Alignment::Left gives Left.
template <typename Enum> Enum EnumOr(std::string_view text, Enum defaultValue) {
    const int value = WholeNumberOr(text, static_cast<int>(defaultValue));
    return value >= 0 && value <= 2 ? static_cast<Enum>(value) : defaultValue;
}

// FormatVersion from the About text: its 2nd to 6th characters with one "." dropped near the end
// ("v3.3.0.20" gives 3.3.0, then 3.30), times 10000. A missing or unreadable one gives 0.
int FormatVersionOf(const std::string& about) {
    if (about.size() < 2)
        return 0;
    // The 2nd to 6th characters; for a shorter text, as many as there are.
    std::string version = about.substr(1, 5);
    if (version.back() == '.')
        version.pop_back();
    else if (version.size() >= 2 && version[version.size() - 2] == '.')
        version.erase(version.size() - 2, 1);
    // Only digits and points may remain; a text with a second point left makes from_chars stop
    // early, which the end check below turns into 0.
    if (version.empty() || version.find_first_not_of("0123456789.") != std::string::npos)
        return 0;
    double number = 0;
    const auto result = std::from_chars(version.data(), version.data() + version.size(), number);
    if (result.ec != std::errc() || result.ptr != version.data() + version.size())
        return 0;
    // Rounding rather than truncating keeps 2.32 × 10000 from landing just below 23200 in binary.
    return static_cast<int>(std::lround(number * 10000));
}

// Holds the grid being filled, the parsed file and the file's format version. Each step of Apply
// reads formatVersion, and most read counts or grid settings set by the steps before them, so the
// order in Apply is what makes them read the right keys and cells.
class GridFileReader {
public:
    GridFileReader(GridModel& grid, const TProfGridIniFile& ini) : grid(grid), ini(ini) {}

    void Apply() {
        grid.ClearObjects();
        // A file without an About key, or with one that cannot be read, is version 0, the oldest
        // layout.
        formatVersion =
            ini.HasKey("Grid", "About") ? FormatVersionOf(ini.ReadString("Grid", "About", "")) : 0;
        ReadGridSettings();
        ReadColumnCounts();
        ReadColumns();
        ReadRowCounts();
        // Placed between the row counts and the row sections: rows, unions, cell contents and cell
        // settings see the widened counts, while ReadColumns has already run with the declared
        // column count.
        WidenToHoldEveryCell();
        ReadRows();
        ReadUnionsAndRowHeights();
        ReadCellContents();
        ReadCellSettings();
        ReadHiddenColumnsAndRows();
        // Runs once the counts are final, putting the current cell at the first column and row
        // past the fixed ones.
        grid.SetCurrentCell(grid.FixedCols(), grid.FixedRows());
    }

private:
    // The error's words preceded by the file, the line and the line's text.
    std::string AtLine(const std::string& section, const std::string& line,
                       const std::string& message) const {
        return AtFileLine(ini.FileName(), ini.LineNumber(section, line),
                          "[" + TextExcerpt(section) + "] " + TextExcerpt(line) + ": " + message);
    }

    // ParseTypedValue gets the grid's export tag, so ReadGridSettings has to have run; a
    // conversion error is raised again with the place in the file put in front of its message.
    CellValue TypedValue(const std::string& section, const std::string& line, std::string_view text) const {
        try {
            return ParseTypedValue(text, grid.Settings().exportTag);
        } catch (const EConvertError& error) {
            throw EConvertError(AtLine(section, line, error.Message()));
        }
    }

    int GridInteger(const std::string& key, int defaultValue) const {
        return ini.ReadInteger("Grid", key, defaultValue);
    }
    bool GridFlag(const std::string& key, bool defaultValue) const {
        return ini.ReadBool("Grid", key, defaultValue);
    }
    std::uint32_t GridSet(const std::string& key, std::uint32_t defaultValue) const {
        // Sets are stored as signed 32-bit numbers; both casts are modular, so a set with the top
        // bit on survives the round trip.
        return static_cast<std::uint32_t>(GridInteger(key, static_cast<std::int32_t>(defaultValue)));
    }

    // Each attribute missing from the section keeps the value in defaults, so a section with only
    // Font.Size changes only the size.
    Font ReadFont(const std::string& section, const Font& defaults) const {
        Font font;
        font.name = ini.ReadString(section, "Font.Name", defaults.name);
        font.pitch = ini.ReadInteger(section, "Font.Pitch", defaults.pitch);
        font.charset = ini.ReadInteger(section, "Font.Charset", defaults.charset);
        font.size = ini.ReadInteger(section, "Font.Size", defaults.size);
        font.style = ini.ReadInteger(section, "Font.Style", defaults.style);
        font.color = ini.ReadInteger(section, "Font.Color", defaults.color);
        return font;
    }

    PrintBand ReadPrintBand(const std::string& section, const Font& gridFont) const {
        PrintBand band;
        band.distance = ini.ReadFloat(section, "Distance", 0);
        band.font = ReadFont(section, gridFont);
        band.alignment = EnumOr(ini.ReadString(section, "Alignment", ""), Alignment::Left);
        // Each line at the position its number gives; numbers far beyond the lines there are cannot
        // be real positions and are left out rather than filling memory with empty lines.
        std::map<long long, std::string> numbered;
        const auto lines = ini.ReadSectionLines(section + ".Lines");
        for (const auto& line : lines) {
            std::size_t pos = 0;
            const auto number = ReadLeadingNumber(line, pos);
            // A line is taken when its leading number runs from 0 to the section's line count plus
            // 999 and it has an "="; the band line is the text after the first "=".
            const auto equals = line.find('=');
            if (number && *number >= 0 && *number < static_cast<long long>(lines.size()) + 1000 &&
                equals != std::string::npos)
                numbered[*number] = line.substr(equals + 1);
        }
        // The map orders the lines by number and keeps the last of duplicate numbers; gaps become
        // empty lines, so numbers 0 and 2 give three lines with the middle one empty.
        for (const auto& [number, text] : numbered) {
            if (band.lines.size() <= static_cast<std::size_t>(number))
                band.lines.resize(number + 1);
            band.lines[number] = text;
        }
        return band;
    }

    // Builds a whole GridSettings from scratch, so any key the file leaves out takes the default
    // written here; only DoubleBuffered, Width, Height and the font default to the grid's current
    // values. SetSettings is called once, at the end.
    void ReadGridSettings() {
        const GridSettings current = grid.Settings();
        GridSettings s;
        s.doubleBuffered = GridFlag("DoubleBuffered", current.doubleBuffered);
        s.visible = GridFlag("Visible", true);
        s.width = GridInteger("Width", current.width);
        s.height = GridInteger("Height", current.height);
        s.constraintsMaxHeight = GridInteger("Constraints.MaxHeight", 0);
        s.constraintsMaxWidth = GridInteger("Constraints.MaxWidth", 0);
        s.constraintsMinHeight = GridInteger("Constraints.MinHeight", 0);
        s.constraintsMinWidth = GridInteger("Constraints.MinWidth", 0);
        s.enabled = GridFlag("Enabled", true);
        s.tabStop = GridFlag("TabStop", true);
        s.hint = ini.ReadString("Grid", "Hint", "");
        s.showHint = GridFlag("ShowHint", false);
        s.tag = GridInteger("Tag", 0);
        s.cursor = GridInteger("Cursor", 0);
        s.dragMode = GridInteger("DragMode", 0);
        s.dragCursor = GridInteger("DragCursor", -12);
        s.dragKind = GridInteger("DragKind", 0);
        s.borderStyle = GridInteger("BorderStyle", 1);
        s.ctl3D = GridFlag("Ctl3D", true);
        s.scrollBars = GridInteger("ScrollBars", 3);
        s.defaultColWidth = GridInteger("DefaultColWidth", 64);
        s.defaultRowHeight = GridInteger("DefaultRowHeight", 18);
        s.gridLineWidth = GridInteger("GridLineWidth", 1);
        s.color = GridInteger("Color", Colors::Window);
        s.fixedColor = GridInteger("FixedColor", Colors::ButtonFace);
        s.options = GridSet("Options", 244288735);
        // Files without a version get automatic row heights whatever their Options say.
        if (formatVersion == 0)
            s.options |= GridOptions::AutoIncreaseRowHeights | GridOptions::AutoDecreaseRowHeights;
        s.editorOptions = GridSet("EditorOptions", 223);
        // Before CountsKeysVersion the editor's automatic row heights follow the grid options, so
        // the editor bits are set from them.
        if (formatVersion < CountsKeysVersion) {
            if (s.options & GridOptions::AutoIncreaseRowHeights)
                s.editorOptions |= EditorOptions::AutoIncreaseRowHeight;
            if (s.options & GridOptions::AutoDecreaseRowHeights)
                s.editorOptions |= EditorOptions::AutoDecreaseRowHeight;
        }
        s.editControlOptions = GridSet("EditControlOptions", 31);
        s.tabOptions = GridSet("TabOptions", 0);
        s.printOptions = GridSet("PrintOptions", 4084);
        s.spreadsheetOptions = GridSet("SpreadsheetOptions", 31);
        s.loadedEvents = GridSet("LoadedEvents", 0);
        s.wordWrap = GridFlag("WordWrap", true);
        s.hideSelection = GridFlag("HideSelection", false);
        s.editColor = GridInteger("EditColor", Colors::Window);
        s.editFontColor = GridInteger("EditFontColor", Colors::WindowText);
        s.selectionColor = GridInteger("SelectionColor", Colors::Highlight);
        s.selectionFontColor = GridInteger("SelectionFontColor", Colors::HighlightText);
        s.gridLineColor = GridInteger("GridLineColor", Colors::Silver);
        s.fixedGridLineColor = GridInteger("FixedGridLineColor", Colors::Black);
        s.exportTag = ini.ReadString("Grid", "ExportTag", "ProfGridTag");
        // The export tag is read first, since the hint's line breaks are stored as that tag.
        s.hint = UntagLineBreaks(s.hint, s.exportTag);
        s.sortDescending = GridFlag("SortDescending", false);
        s.sortIndicator = GridFlag("SortIndicator", false);
        s.sortOnDblClick = GridFlag("SortOnDblClick", false);
        s.sortOnClick = GridFlag("SortOnClick", false);
        s.inplaceScrollBar = GridFlag("InplaceScrollBar", false);
        s.spreadsheetEnabled = GridFlag("SpreadsheetEnabled", false);
        s.spreadsheetHeaders = GridFlag("SpreadsheetHeaders", false);
        // SortColumn defaults to 1 when spreadsheet headers are on, so SpreadsheetHeaders must be
        // read before it; SortIndicatorColor likewise defaults to the fixed colour read above.
        s.sortColumn = GridInteger("SortColumn", s.spreadsheetHeaders ? 1 : 0);
        s.sortIndicatorColor = GridInteger("SortIndicatorColor", s.fixedColor);
        s.rtfMode = GridFlag("RTFMode", false);
        // Before CellMarginsVersion, BorderForText is added to each margin, so Left 2 with
        // BorderForText 1 gives 3; newer files' BorderForText is not read.
        const int borderForText = formatVersion < CellMarginsVersion ? GridInteger("BorderForText", 0) : 0;
        s.cellMarginLeft = GridInteger("CellMargins.Left", 2) + borderForText;
        s.cellMarginTop = GridInteger("CellMargins.Top", 0) + borderForText;
        s.cellMarginRight = GridInteger("CellMargins.Right", 4) + borderForText;
        s.cellMarginBottom = GridInteger("CellMargins.Bottom", 0) + borderForText;
        s.font = ReadFont("Grid", current.font);
        s.printMarginLeft = ini.ReadFloat("Grid", "PrintMargins.Left", 0);
        s.printMarginTop = ini.ReadFloat("Grid", "PrintMargins.Top", 0);
        s.printMarginRight = ini.ReadFloat("Grid", "PrintMargins.Right", 0);
        s.printMarginBottom = ini.ReadFloat("Grid", "PrintMargins.Bottom", 0);
        // Print bands default to the grid font just read from the file, not to the grid's current
        // font.
        s.printHeader = ReadPrintBand("PrintHeader", s.font);
        s.printFooter = ReadPrintBand("PrintFooter", s.font);
        grid.SetSettings(s);
    }

    // A missing key uses defaultValue, which the grid may refuse like any other count.
    void SetCount(const std::string& key, int defaultValue, const std::function<void(int)>& set) {
        const int count = GridInteger(key, defaultValue);
        try {
            set(count);
        } catch (const ERangeError& error) {
            // The line is rebuilt as key=count for AtLine, since only the value read, not the
            // file's text, is at hand here.
            throw ERangeError(AtLine("Grid", key + "=" + std::to_string(count), error.Message()));
        }
    }

    void ReadColumnCounts() {
        const bool old = formatVersion < CountsKeysVersion;
        // Older files use ColCount and FixedCols; either way the column count is set before the
        // fixed count, defaults 5 and 1.
        SetCount(old ? "ColCount" : "AbsoluteColCount", 5, [&](int count) { grid.SetColCount(count); });
        SetCount(old ? "FixedCols" : "AbsoluteFixedCols", 1, [&](int count) { grid.SetFixedCols(count); });
    }

    void ReadRowCounts() {
        const bool old = formatVersion < RowCountsKeysVersion;
        // Row counts switch keys at a later version than column counts.
        SetCount(old ? "RowCount" : "AbsoluteRowCount", 5, [&](int count) { grid.SetRowCount(count); });
        SetCount(old ? "FixedRows" : "AbsoluteFixedRows", 1, [&](int count) { grid.SetFixedRows(count); });
    }

    // A file may hold cells beyond the counts it declares (an edited file): the grid is widened to
    // hold every cell's content, so that none is dropped and lost at the next save. A cell beyond the
    // grid's limits raises, naming its line.
    void WidenToHoldEveryCell() {
        struct Need {
            long long count = 0;
            std::string section;
            std::string line;
        };
        // Each Need keeps the largest count asked for, starting from the grid's count, with the
        // section and line that asked for it, so a refusal names the line of the farthest cell.
        Need cols{grid.ColCount(), {}, {}};
        Need rows{grid.RowCount(), {}, {}};
        const auto hold = [&](const std::string& section, const std::string& line, long long col,
                              long long row) {
            if (col >= cols.count)
                cols = {col + 1, section, line};
            if (row >= rows.count)
                rows = {row + 1, section, line};
        };
        // Only these three sections are scanned; far cells in other cell sections are skipped
        // later by ForCellLines.
        for (const char* section : {"Value", "Formula", "Cell.CustomData"}) {
            for (const auto& line : ini.ReadSectionLines(section)) {
                std::size_t pos = 0;
                const auto col = ReadLeadingNumber(line, pos);
                // The row is read only when a column was, since pos then sits past the column's
                // separator; lines with one number or negative numbers hold nothing.
                const auto row = col ? ReadLeadingNumber(line, pos) : std::nullopt;
                if (row && *col >= 0 && *row >= 0)
                    hold(section, line, *col, *row);
            }
        }
        // Per-cell sections have no line of their own, so an error names the section alone.
        if (formatVersion < CountsKeysVersion)
            for (const auto& [col, row, name] : PerCellSections())
                hold(name, "", col, row);
        const auto widen = [&](const Need& need, int current, const std::function<void(int)>& set) {
            // The grid only grows here; a count already large enough is left as it is.
            if (need.count <= current)
                return;
            // A count above INT32_MAX is clamped so the grid is handed an over-large count rather
            // than a wrapped, perhaps negative one.
            try {
                set(static_cast<int>(std::min<long long>(need.count, INT32_MAX)));
            } catch (const ERangeError& error) {
                throw ERangeError(AtLine(need.section, need.line, error.Message()));
            }
        };
        widen(cols, grid.ColCount(), [&](int count) { grid.SetColCount(count); });
        widen(rows, grid.RowCount(), [&](int count) { grid.SetRowCount(count); });
    }

    struct PerCellSection {
        long long col;
        long long row;
        std::string name;
    };

    // Older files keep each cell's content in a section named "col row" (the numbers as written).
    std::vector<PerCellSection> PerCellSections() const {
        // A section name counts only when it reads back exactly as "col row" and the section has
        // lines, so "3 4" counts but "03 4", "+3 4" and "3  4" do not.
        std::vector<PerCellSection> sections;
        for (const auto& name : ini.SectionNames()) {
            std::size_t pos = 0;
            const auto col = ReadLeadingNumber(name, pos);
            const auto row = col ? ReadLeadingNumber(name, pos) : std::nullopt;
            if (row && *col >= 0 && *row >= 0 && name == std::to_string(*col) + " " + std::to_string(*row) &&
                ini.HasLines(name))
                sections.push_back({*col, *row, name});
        }
        return sections;
    }

    // Calls apply(number, value) for each line of a column or row section whose leading number is
    // below limit; lines without a number are no setting of ours and are left alone.
    void ForNumberedLines(const std::string& section, int limit,
                          const std::function<void(int, const std::string&, std::string_view)>& apply) const {
        // The value passed on starts after the number and its one separator, so "2=120" gives
        // number 2 and value "120"; numbers at or above limit are dropped without a word.
        for (const auto& line : ini.ReadSectionLines(section)) {
            std::size_t pos = 0;
            const auto number = ReadLeadingNumber(line, pos);
            // The cast is exact, since the number is below an int limit.
            if (number && *number >= 0 && *number < limit)
                apply(static_cast<int>(*number), line, std::string_view(line).substr(pos));
        }
    }

    // Calls apply(number) for each key of a flag section; a key that is no whole number raises.
    void ForFlagKeys(const std::string& section, int limit, const std::function<void(int)>& apply) const {
        // Any key in the section sets the flag, whatever its value; keys at or above limit are
        // ignored.
        for (const auto& key : ini.ReadSectionKeys(section)) {
            const auto number = ReadDecimal<int>(key);
            // A non-numeric key raises before the keys after it are applied; the line is rebuilt
            // as key= for AtLine.
            if (!number)
                throw EConvertError(
                    AtLine(section, key + "=", QuotedText(key) + " is not a valid integer value"));
            if (*number >= 0 && *number < limit)
                apply(*number);
        }
    }

    using ColumnChange =
        std::function<void(ColumnSettings&, const std::string& line, std::string_view value)>;

    // Each line reads the column's own settings, changes them and writes them back, so later
    // sections build on earlier ones for the same column.
    void ChangeColumns(const std::string& section, const ColumnChange& change) {
        ForNumberedLines(section, grid.ColCount(),
                         [&](int col, const std::string& line, std::string_view value) {
                             ColumnSettings settings = grid.ColumnOwnSettings(col);
                             change(settings, line, value);
                             grid.SetColumnOwnSettings(col, std::move(settings));
                         });
    }

    // Each listed column gets value; columns not listed keep their settings.
    void ColumnFlag(const std::string& section, bool ColumnSettings::*flag, bool value) {
        ForFlagKeys(section, grid.ColCount(), [&](int col) {
            ColumnSettings settings = grid.ColumnOwnSettings(col);
            settings.*flag = value;
            grid.SetColumnOwnSettings(col, std::move(settings));
        });
    }

    template <typename Field>
    void ColumnNumber(const std::string& section, Field ColumnSettings::*field, Field defaultValue) {
        ChangeColumns(section, [&](ColumnSettings& settings, const std::string&, std::string_view value) {
            // int fields take any whole number and enum fields only 0 to 2; a value that does not
            // qualify still applies, as defaultValue, rather than leaving the field as it was.
            if constexpr (std::is_same_v<Field, int>)
                settings.*field = WholeNumberOr(value, defaultValue);
            else
                settings.*field = EnumOr(value, defaultValue);
        });
    }

    void ColumnText(const std::string& section, std::string ColumnSettings::*field) {
        ChangeColumns(section, [&](ColumnSettings& settings, const std::string&, std::string_view value) {
            settings.*field = std::string(value);
        });
    }

    void ColumnWordWrap(const std::string& section, std::optional<bool> ColumnSettings::*field) {
        // A listed column gets the opposite of the grid's word wrap, so with grid WordWrap true
        // each listed column gets false; ReadGridSettings has to have set it.
        const bool opposite = !grid.Settings().wordWrap;
        ForFlagKeys(section, grid.ColCount(), [&](int col) {
            ColumnSettings settings = grid.ColumnOwnSettings(col);
            settings.*field = opposite;
            grid.SetColumnOwnSettings(col, std::move(settings));
        });
    }

    // A column font is the grid's font with the attributes that the file gives for the column.
    std::optional<Font> ReadAttributeFont(const std::string& prefix, const std::string& key,
                                          const Font& base) const {
        // Each attribute is its own section keyed by column number, as in [Col.Font.Size] with
        // 3=12; when none of the six sections has the key, the column keeps no font of its own.
        const char* const attributes[] = {"Name", "Size", "Charset", "Pitch", "Style", "Color"};
        bool any = false;
        for (const char* attribute : attributes)
            any = any || ini.HasKey(prefix + attribute, key);
        if (!any)
            return std::nullopt;
        Font font = base;
        font.name = ini.ReadString(prefix + "Name", key, base.name);
        font.pitch = ini.ReadInteger(prefix + "Pitch", key, base.pitch);
        font.charset = ini.ReadInteger(prefix + "Charset", key, base.charset);
        font.size = ini.ReadInteger(prefix + "Size", key, base.size);
        font.style = ini.ReadInteger(prefix + "Style", key, base.style);
        font.color = ini.ReadInteger(prefix + "Color", key, base.color);
        return font;
    }

    void ReadColumns() {
        ColumnFlag("Col.Movable", &ColumnSettings::movable, false);
        ColumnFlag("Col.Resizable", &ColumnSettings::resizable, false);
        ColumnFlag("Col.TabStop", &ColumnSettings::tabStop, false);
        ColumnFlag("Col.Sortable", &ColumnSettings::sortable, false);
        ForNumberedLines("Col.Width", grid.ColCount(),
                         [&](int col, const std::string&, std::string_view value) {
                             // A width that is no number gives the grid's default width rather
                             // than leaving the column as it was.
                             grid.SetColWidth(col, WholeNumberOr(value, grid.DefaultColWidth()));
                         });
        ColumnNumber("Col.MinWidth", &ColumnSettings::minWidth, 0);
        ColumnNumber("Col.MaxWidth", &ColumnSettings::maxWidth, 0);
        ColumnNumber("Col.GridLineColor", &ColumnSettings::gridLineColor, Colors::NotSet);
        ColumnNumber("Col.GridLineWidth", &ColumnSettings::gridLineWidth, 255);
        ChangeColumns("Col.CustomData",
                      [&](ColumnSettings& settings, const std::string& line, std::string_view value) {
                          // A custom data value that does not convert raises naming Col.CustomData
                          // and its line; columns before it keep what was applied.
                          settings.customData = TypedValue("Col.CustomData", line, value);
                      });
        ColumnNumber("Col.Color", &ColumnSettings::color, Colors::NotSet);
        ColumnNumber("Col.FixedRowsColor", &ColumnSettings::fixedRowsColor, Colors::NotSet);
        ColumnText("Col.Format", &ColumnSettings::format);
        ColumnText("Col.FixedRowsFormat", &ColumnSettings::fixedRowsFormat);
        ColumnFlag("Col.ReadOnly", &ColumnSettings::readOnly, true);
        ColumnFlag("Col.FixedRowsReadOnly", &ColumnSettings::fixedRowsReadOnly, true);
        ColumnFlag("Col.Enabled", &ColumnSettings::enabled, false);
        ColumnFlag("Col.FixedRowsEnabled", &ColumnSettings::fixedRowsEnabled, false);
        ColumnFlag("Col.CheckBox", &ColumnSettings::checkBox, true);
        ColumnFlag("Col.FixedRowsCheckBox", &ColumnSettings::fixedRowsCheckBox, true);
        ColumnFlag("Col.CheckBoxChecked", &ColumnSettings::checkBoxChecked, true);
        ColumnFlag("Col.FixedRowsCheckBoxChecked", &ColumnSettings::fixedRowsCheckBoxChecked, true);
        ColumnFlag("Col.Button", &ColumnSettings::button, true);
        ColumnFlag("Col.FixedRowsButton", &ColumnSettings::fixedRowsButton, true);
        ColumnWordWrap("Col.WordWrap", &ColumnSettings::wordWrap);
        ColumnWordWrap("Col.FixedRowsWordWrap", &ColumnSettings::fixedRowsWordWrap);
        ColumnNumber("Col.MaxLength", &ColumnSettings::maxLength, 0);
        ColumnNumber("Col.FixedRowsMaxLength", &ColumnSettings::fixedRowsMaxLength, 0);
        ColumnNumber("Col.TextAlignment", &ColumnSettings::textAlignment, Alignment::Left);
        ColumnNumber("Col.FixedRowsTextAlignment", &ColumnSettings::fixedRowsTextAlignment, Alignment::Left);
        ColumnNumber("Col.GraphicAlignment", &ColumnSettings::graphicAlignment, Alignment::Left);
        ColumnNumber("Col.FixedRowsGraphicAlignment", &ColumnSettings::fixedRowsGraphicAlignment,
                     Alignment::Left);
        ColumnNumber("Col.TextLayout", &ColumnSettings::textLayout, Layout::Top);
        ColumnNumber("Col.FixedRowsTextLayout", &ColumnSettings::fixedRowsTextLayout, Layout::Top);
        ColumnNumber("Col.GraphicLayout", &ColumnSettings::graphicLayout, Layout::Top);
        ColumnNumber("Col.FixedRowsGraphicLayout", &ColumnSettings::fixedRowsGraphicLayout, Layout::Top);
        ColumnNumber("Col.CheckBoxAlignment", &ColumnSettings::checkBoxAlignment, Alignment::Center);
        ColumnNumber("Col.FixedRowsCheckBoxAlignment", &ColumnSettings::fixedRowsCheckBoxAlignment,
                     Alignment::Center);
        // Both fonts start from the grid font set by ReadGridSettings; only columns with at least
        // one font attribute are written back.
        for (int col = 0; col < grid.ColCount(); ++col) {
            const std::string key = std::to_string(col);
            ColumnSettings settings = grid.ColumnOwnSettings(col);
            const auto font = ReadAttributeFont("Col.Font.", key, grid.GridFont());
            const auto fixedRowsFont = ReadAttributeFont("Col.FixedRowsFont.", key, grid.GridFont());
            if (!font && !fixedRowsFont)
                continue;
            if (font)
                settings.font = font;
            if (fixedRowsFont)
                settings.fixedRowsFont = fixedRowsFont;
            grid.SetColumnOwnSettings(col, std::move(settings));
        }
    }

    using RowChange = std::function<void(RowSettings&, std::string_view value)>;

    // Rows follow the same read, change and write back pattern as ChangeColumns.
    void ChangeRows(const std::string& section, const RowChange& change) {
        ForNumberedLines(section, grid.RowCount(), [&](int row, const std::string&, std::string_view value) {
            RowSettings settings = grid.RowOwnSettings(row);
            change(settings, value);
            grid.SetRowOwnSettings(row, std::move(settings));
        });
    }

    void RowFlag(const std::string& section, bool RowSettings::*flag, bool value) {
        ForFlagKeys(section, grid.RowCount(), [&](int row) {
            RowSettings settings = grid.RowOwnSettings(row);
            settings.*flag = value;
            grid.SetRowOwnSettings(row, std::move(settings));
        });
    }

    void RowNumber(const std::string& section, int RowSettings::*field, int defaultValue) {
        ChangeRows(section, [&](RowSettings& settings, std::string_view value) {
            settings.*field = WholeNumberOr(value, defaultValue);
        });
    }

    void ReadRows() {
        RowFlag("Row.Movable", &RowSettings::movable, false);
        RowFlag("Row.Resizable", &RowSettings::resizable, false);
        // A value that is no number gives Colors::NotSet, width 255 or height 0 rather than being
        // skipped.
        RowNumber("Row.GridLineColor", &RowSettings::gridLineColor, Colors::NotSet);
        RowNumber("Row.GridLineWidth", &RowSettings::gridLineWidth, 255);
        RowNumber("Row.MinHeight", &RowSettings::minHeight, 0);
        RowNumber("Row.MaxHeight", &RowSettings::maxHeight, 0);
        ForNumberedLines("Row.CustomData", grid.RowCount(),
                         [&](int row, const std::string& line, std::string_view value) {
                             RowSettings settings = grid.RowOwnSettings(row);
                             settings.customData = TypedValue("Row.CustomData", line, value);
                             grid.SetRowOwnSettings(row, std::move(settings));
                         });
    }

    // Calls apply(col, row, line, value) for each line of a cell section whose key "col row" lies in the
    // grid.
    void
    ForCellLines(const std::string& section,
                 const std::function<void(int, int, const std::string&, std::string_view)>& apply) const {
        // Both numbers must lie in the grid; "2 3=x" applies x to column 2, row 3, while a line
        // for a cell beyond the counts is skipped.
        for (const auto& line : ini.ReadSectionLines(section)) {
            std::size_t pos = 0;
            const auto col = ReadLeadingNumber(line, pos);
            const auto row = col ? ReadLeadingNumber(line, pos) : std::nullopt;
            // The bounds checks make the casts to int exact.
            if (row && *col >= 0 && *col < grid.ColCount() && *row >= 0 && *row < grid.RowCount())
                apply(static_cast<int>(*col), static_cast<int>(*row), line,
                      std::string_view(line).substr(pos));
        }
    }

    using CellChange =
        std::function<void(CellSettings&, int col, int row, const std::string& line, std::string_view value)>;

    void ChangeCells(const std::string& section, const CellChange& change) {
        ForCellLines(section, [&](int col, int row, const std::string& line, std::string_view value) {
            CellSettings settings = grid.CellOwnSettings(col, row);
            change(settings, col, row, line, value);
            grid.SetCellOwnSettings(col, row, std::move(settings));
        });
    }

    void ReadUnionsAndRowHeights() {
        ChangeCells("Unions", [&](CellSettings& settings, int col, int row, const std::string&,
                                  std::string_view value) {
            // A union's value is its last column and row; it is kept only when that corner is at
            // or past the cell and inside the grid, so "1 1=2 3" joins column 1, row 1 to column
            // 2, row 3.
            std::size_t pos = 0;
            const auto lastCol = ReadLeadingNumber(value, pos);
            const auto lastRow = lastCol ? ReadLeadingNumber(value, pos) : std::nullopt;
            if (lastRow && *lastCol >= col && *lastCol < grid.ColCount() && *lastRow >= row &&
                *lastRow < grid.RowCount())
                settings.unionEnd = std::make_pair(static_cast<int>(*lastCol), static_cast<int>(*lastRow));
        });
        // A height that is no number gives the grid's default row height.
        ForNumberedLines("RowHeights", grid.RowCount(),
                         [&](int row, const std::string&, std::string_view value) {
                             grid.SetRowHeight(row, WholeNumberOr(value, grid.DefaultRowHeight()));
                         });
    }

    void ReadCellFormats(const std::string& section) {
        ChangeCells(section, [](CellSettings& settings, int, int, const std::string&,
                                std::string_view value) { settings.format = std::string(value); });
    }

    void ReadCellContents() {
        // Older files keep contents only in per-cell sections; newer ones in Formula, Value and
        // Cell.CustomData keyed by "col row".
        if (formatVersion < CountsKeysVersion) {
            ReadPerCellSections();
            return;
        }
        const std::string& exportTag = grid.Settings().exportTag;
        ChangeCells("Formula",
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        settings.formula = UntagLineBreaks(value, exportTag);
                    });
        // A value that does not convert raises, and the cells set before it stay set.
        ForCellLines("Value", [&](int col, int row, const std::string& line, std::string_view value) {
            grid.SetCell(col, row, TypedValue("Value", line, value));
        });
        ChangeCells("Cell.CustomData",
                    [&](CellSettings& settings, int, int, const std::string& line, std::string_view value) {
                        settings.customData = TypedValue("Cell.CustomData", line, value);
                    });
        // Version 23200 exactly reads section Format and 23300 onward Cell.Format; every other
        // version reads no cell formats.
        if (formatVersion == FormatSectionVersion)
            ReadCellFormats("Format");
        else if (formatVersion >= CellFormatVersion)
            ReadCellFormats("Cell.Format");
    }

    // A cell section's lines are its text's lines.
    void ReadPerCellSections() {
        // Lines are joined with CRLF, each taken after its first "=" or whole when it has none, so
        // "0=Hello" and "1=World" give "Hello\r\nWorld".
        for (const auto& [col, row, name] : PerCellSections()) {
            // Sections beyond the grid are skipped; WidenToHoldEveryCell has grown the grid to
            // hold the others.
            if (col >= grid.ColCount() || row >= grid.RowCount())
                continue;
            std::string content;
            bool first = true;
            for (const auto& line : ini.ReadSectionLines(name)) {
                const auto equals = line.find('=');
                content +=
                    (first ? "" : "\r\n") + (equals == std::string::npos ? line : line.substr(equals + 1));
                first = false;
            }
            const int c = static_cast<int>(col);
            const int r = static_cast<int>(row);
            // Content starting with "=" is a formula, kept without that sign; anything else,
            // including empty content, becomes a text value.
            if (!content.empty() && content.front() == '=') {
                CellSettings settings = grid.CellOwnSettings(c, r);
                settings.formula = content.substr(1);
                grid.SetCellOwnSettings(c, r, std::move(settings));
            } else {
                grid.SetCell(c, r, CellValue::FromText(content));
            }
        }
    }

    // Cell codes: 0 no setting of the cell's own, else the value plus one (older files: the value).
    std::optional<int> CellCode(std::string_view value, bool oneLowerInOldFiles) const {
        // In a newer file "3" gives 2 and "0" gives none; with oneLowerInOldFiles in an older file
        // "2" is raised to 3 and also gives 2, while "-1" becomes 0 and gives none.
        auto code = ReadDecimal<int>(value);
        if (!code)
            return std::nullopt;
        if (oneLowerInOldFiles && formatVersion < CountsKeysVersion)
            ++*code;
        if (*code <= 0)
            return std::nullopt;
        return *code - 1;
    }

    template <typename Enum>
    void CellEnum(const std::string& section, std::optional<Enum> CellSettings::*field,
                  bool oneLowerInOldFiles) {
        ChangeCells(section,
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        const auto code = CellCode(value, oneLowerInOldFiles);
                        // Codes above 2 name no enumerator and are ignored.
                        if (code && *code <= 2)
                            settings.*field = static_cast<Enum>(*code);
                    });
    }

    // Flags: 1 false, 2 true.
    void CellFlag(const std::string& section, std::optional<bool> CellSettings::*field,
                  bool oneLowerInOldFiles) {
        // After CellCode the file's 1 and 2 become 0 for false and 1 for true.
        ChangeCells(section,
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        const auto code = CellCode(value, oneLowerInOldFiles);
                        // Codes above 1 are ignored, leaving the cell's own setting as it was.
                        if (code && *code <= 1)
                            settings.*field = *code == 1;
                    });
    }

    void CellColor(const std::string& section, Color CellSettings::*field) {
        ChangeCells(section,
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        // Colours are plain numbers with no code shift; in older files a
                        // Cell.Color equal to what the cell's own settings already hold is
                        // skipped.
                        const auto color = ReadDecimal<int>(value);
                        if (color && !(section == "Cell.Color" && formatVersion < CountsKeysVersion &&
                                       *color == settings.color))
                            settings.*field = *color;
                    });
    }

    std::optional<CellBorders> ReadBorders(std::string_view value) const {
        std::vector<int> numbers;
        std::size_t pos = 0;
        // Each pass either consumes at least one digit or fails, so the loop always ends; numbers
        // are separated by one character each.
        while (pos < value.size()) {
            const auto number = ReadLeadingNumber(value, pos);
            // Any part that is no number or lies outside int drops the whole value.
            if (!number || *number < INT32_MIN || *number > INT32_MAX)
                return std::nullopt;
            numbers.push_back(static_cast<int>(*number));
        }
        CellBorders borders{};
        // The second number fills the first four entries and the first number the other eight, so
        // "255 2" gives four 2s, then eight 255s.
        if (formatVersion < CellFormatVersion) {
            // One colour and one width for the whole border.
            if (numbers.size() != 2)
                return std::nullopt;
            for (int i = 0; i < 4; ++i)
                borders[i] = numbers[1];
            for (int i = 4; i < 12; ++i)
                borders[i] = numbers[0];
            return borders;
        }
        // Newer files must give exactly one number per entry, or the value is dropped.
        if (numbers.size() != borders.size())
            return std::nullopt;
        std::copy(numbers.begin(), numbers.end(), borders.begin());
        return borders;
    }

    void CellBordersSection(const std::string& section, std::optional<CellBorders> CellSettings::*field) {
        ChangeCells(section,
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        if (const auto borders = ReadBorders(value))
                            settings.*field = borders;
                    });
    }

    // Each attribute section changes one attribute of the cell's current font and writes it back,
    // so the six sections applied in turn build one font per cell.
    void CellFontAttribute(const std::string& attribute) {
        ForCellLines("Cell.Font." + attribute,
                     [&](int col, int row, const std::string&, std::string_view value) {
                         Font font = grid.CellFont(col, row);
                         // A number that cannot be read keeps the attribute as it was; the last
                         // branch takes every other name, which the caller only passes as "Color".
                         if (attribute == "Name")
                             font.name = std::string(value);
                         else if (attribute == "Pitch")
                             font.pitch = WholeNumberOr(value, font.pitch);
                         else if (attribute == "Charset")
                             font.charset = WholeNumberOr(value, font.charset);
                         else if (attribute == "Size")
                             font.size = WholeNumberOr(value, font.size);
                         else if (attribute == "Style")
                             font.style = WholeNumberOr(value, font.style);
                         else
                             font.color = WholeNumberOr(value, font.color);
                         grid.SetCellFont(col, row, font);
                     });
    }

    void ReadCellSettings() {
        const std::string& exportTag = grid.Settings().exportTag;
        ChangeCells("Graphic", [](CellSettings& settings, int, int, const std::string&,
                                  std::string_view value) { settings.graphic = std::string(value); });
        CellColor("Cell.Color", &CellSettings::color);
        CellColor("Cell.SelectedColor", &CellSettings::selectedColor);
        CellColor("Cell.SelectedFontColor", &CellSettings::selectedFontColor);
        // Alignment and layout codes are one lower in older files, hence true.
        CellEnum("Cell.TextAlignment", &CellSettings::textAlignment, true);
        CellEnum("Cell.TextLayout", &CellSettings::textLayout, true);
        CellEnum("Cell.GraphicAlignment", &CellSettings::graphicAlignment, true);
        CellEnum("Cell.GraphicLayout", &CellSettings::graphicLayout, true);
        ChangeCells("Cell.MaxLength",
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        // Max length uses the same code shift as the enums, with no upper bound.
                        if (const auto code = CellCode(value, true))
                            settings.maxLength = *code;
                    });
        CellFlag("Cell.ReadOnly", &CellSettings::readOnly, true);
        CellFlag("Cell.Enabled", &CellSettings::enabled, false);
        CellFlag("Cell.WordWrap", &CellSettings::wordWrap, true);
        // Older files keep check boxes in section CheckBox, with their own encoding.
        if (formatVersion < CountsKeysVersion) {
            ReadOldCheckBoxes();
        } else {
            CellFlag("Cell.CheckBox", &CellSettings::checkBox, false);
            CellFlag("Cell.CheckBoxChecked", &CellSettings::checkBoxChecked, false);
            CellEnum("Cell.CheckBoxAlignment", &CellSettings::checkBoxAlignment, false);
        }
        CellFlag("Cell.Button", &CellSettings::button, false);
        for (const char* attribute : {"Name", "Pitch", "Charset", "Size", "Style", "Color"})
            CellFontAttribute(attribute);
        ChangeCells("Hint",
                    [&](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        settings.hint = UntagLineBreaks(value, exportTag);
                    });
        CellBordersSection("OuterBorders", &CellSettings::outerBorders);
        CellBordersSection("InnerBorders", &CellSettings::innerBorders);
    }

    // Older files: "1" or "0" for the box's state, then the alignment digit.
    void ReadOldCheckBoxes() {
        ChangeCells("CheckBox",
                    [](CellSettings& settings, int, int, const std::string&, std::string_view value) {
                        settings.checkBox = true;
                        // Any first character but "1" leaves the box unchecked, an empty value
                        // included.
                        settings.checkBoxChecked = !value.empty() && value[0] == '1';
                        // The alignment digit must be 0 to 2; without one the cell's alignment is
                        // left as it was, so "12" gives a checked box with alignment 2.
                        if (value.size() >= 2 && value[1] >= '0' && value[1] <= '2')
                            settings.checkBoxAlignment = static_cast<Alignment>(value[1] - '0');
                    });
    }

    // Any column or row listed in these sections is hidden; the others keep their visibility.
    void ReadHiddenColumnsAndRows() {
        ColumnFlag("Col.Visible", &ColumnSettings::visible, false);
        RowFlag("Row.Visible", &RowSettings::visible, false);
    }

    GridModel& grid;
    const TProfGridIniFile& ini;
    int formatVersion = 0;
};

} // namespace

bool LoadGridFile(GridModel& grid, const std::string& fileName) {
    std::error_code error;
    // is_regular_file follows links, so a broken link or a folder returns false too, with the grid
    // untouched.
    if (!fs::is_regular_file(Utf8Path(fileName), error))
        return false;
    std::optional<TProfGridIniFile> ini;
    try {
        // Only EFileError is caught; other errors from reading the file propagate.
        ini.emplace(TProfGridIniFile::FromFile(fileName));
    } catch (const EFileError&) {
        return false;
    }
    // GridUpdate is made only after the file is read and held for the whole of Apply, including
    // when Apply raises.
    const GridUpdate update(grid);
    GridFileReader(grid, *ini).Apply();
    return true;
}

void LoadGridFileBytes(GridModel& grid, const std::string& bytes, const std::string& fileName) {
    // Unlike LoadGridFile, nothing is caught here and there is no false return.
    const TProfGridIniFile ini = TProfGridIniFile::FromBytes(fileName, bytes);
    const GridUpdate update(grid);
    GridFileReader(grid, ini).Apply();
}

void KeepUnreadableTableFile(const std::string& path) {
    std::error_code error;
    // symlink_status makes a dangling link count as present, so the link itself is renamed.
    if (!fs::exists(fs::symlink_status(Utf8Path(path), error)))
        return;
    // Never over an older copy: the one instance that may run here is the only writer.
    std::string kept = path + ".bad";
    // Tries ".bad", then ".bad.1", ".bad.2" and onward until a name is free.
    for (int number = 1; fs::exists(fs::symlink_status(Utf8Path(kept), error)); ++number)
        kept = path + ".bad." + std::to_string(number);
    // The error_code form of rename reports failure in error, which is turned into EFileError
    // naming both paths and the system's reason.
    fs::rename(Utf8Path(path), Utf8Path(kept), error);
    if (error)
        throw EFileError("Cannot rename file " + path + " to " + kept + ": " + error.message());
}
