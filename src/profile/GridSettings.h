#pragma once

#include "profile/CellValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A colour as the table file stores it: red + 256 * green + 65536 * blue for a plain colour,
// or a system colour (top bit set, low bits the system colour index).
using Color = std::int32_t;

namespace Colors {
constexpr Color NotSet = 536870912;
constexpr Color Black = 0;
constexpr Color Silver = 12632256;
constexpr Color Window = -2147483643;
constexpr Color ButtonFace = -2147483633;
constexpr Color Menu = -2147483644;
constexpr Color InfoBackground = -2147483624;
constexpr Color WindowText = -2147483640;
constexpr Color Highlight = -2147483635;
constexpr Color HighlightText = -2147483634;
} // namespace Colors

enum class Alignment : int { Left = 0, Right = 1, Center = 2 };
enum class Layout : int { Top = 0, Center = 1, Bottom = 2 };

// Font style bits.
namespace FontStyles {
constexpr int Bold = 1;
constexpr int Italic = 2;
constexpr int Underline = 4;
constexpr int StrikeOut = 8;
} // namespace FontStyles

// A font as the table file describes it; size in points, pitch 0 default, 1 variable, 2 fixed.
struct Font {
    std::string name = "Arial";
    int size = 10;
    int charset = 0;
    int pitch = 0;
    int style = 0;
    Color color = Colors::WindowText;

    bool operator==(const Font& other) const {
        return name == other.name && size == other.size && charset == other.charset && pitch == other.pitch &&
               style == other.style && color == other.color;
    }
    bool operator!=(const Font& other) const { return !(*this == other); }
};

// Bits of the grid's option set ("Options"), bit 0 first.
namespace GridOptions {
constexpr std::uint32_t FixedVertLine = 1u << 0;
constexpr std::uint32_t FixedHorzLine = 1u << 1;
constexpr std::uint32_t VertLine = 1u << 2;
constexpr std::uint32_t HorzLine = 1u << 3;
constexpr std::uint32_t RangeSelect = 1u << 4;
constexpr std::uint32_t DrawFocusSelected = 1u << 5;
constexpr std::uint32_t RowSizing = 1u << 6;
constexpr std::uint32_t ColSizing = 1u << 7;
constexpr std::uint32_t RowMoving = 1u << 8;
constexpr std::uint32_t ColMoving = 1u << 9;
constexpr std::uint32_t Editing = 1u << 10;
constexpr std::uint32_t Tabs = 1u << 11;
constexpr std::uint32_t RowSelect = 1u << 12;
constexpr std::uint32_t AlwaysShowEditor = 1u << 13;
constexpr std::uint32_t ThumbTracking = 1u << 14;
constexpr std::uint32_t AutoIncreaseRowHeights = 1u << 15;
constexpr std::uint32_t AutoDecreaseRowHeights = 1u << 16;
constexpr std::uint32_t DrawFocusRectangle = 1u << 17;
constexpr std::uint32_t MultiLineCells = 1u << 18;
constexpr std::uint32_t MultiSelect = 1u << 19;
constexpr std::uint32_t SelectFixedCols = 1u << 20;
constexpr std::uint32_t SelectFixedRows = 1u << 21;
constexpr std::uint32_t EnterThrough = 1u << 22;
constexpr std::uint32_t ClearCellOnDel = 1u << 23;
constexpr std::uint32_t TabThrough = 1u << 24;
constexpr std::uint32_t Cut = 1u << 25;
constexpr std::uint32_t Copy = 1u << 26;
constexpr std::uint32_t Paste = 1u << 27;
constexpr std::uint32_t AddColsOnPaste = 1u << 28;
constexpr std::uint32_t AddRowsOnPaste = 1u << 29;
constexpr std::uint32_t StretchImages = 1u << 30;
constexpr std::uint32_t FreeCellObjects = 1u << 31;
} // namespace GridOptions

// Bits of the cell editor's option set ("EditorOptions").
namespace EditorOptions {
constexpr std::uint32_t AutoIncreaseRowHeight = 1u << 0;
constexpr std::uint32_t AutoDecreaseRowHeight = 1u << 1;
constexpr std::uint32_t ShowOnChar = 1u << 2;
constexpr std::uint32_t ClearOnChar = 1u << 3;
constexpr std::uint32_t CursorAtEnd = 1u << 4;
constexpr std::uint32_t SelectAll = 1u << 5;
constexpr std::uint32_t AllowPaste = 1u << 6;
constexpr std::uint32_t PreserveInnerBorders = 1u << 7;
} // namespace EditorOptions

// The print header or footer of the grid.
struct PrintBand {
    Font font{"Arial", 10, 1, 0, 0, Colors::WindowText};
    Alignment alignment = Alignment::Left;
    double distance = 0; // fraction of the page
    std::vector<std::string> lines;
};

// Every grid-wide setting of the table file's "Grid" section (except the counts, which the
// model holds itself), with this program's design values.
struct GridSettings {
    int width = 459;
    int height = 133;
    int scrollBars = 3; // 0 none, 1 horizontal, 2 vertical, 3 both
    int borderStyle = 1;
    std::string hint;
    bool showHint = true;
    int tag = 0;
    int dragMode = 0;
    int dragCursor = -12;
    int cursor = 0;
    bool enabled = true;
    bool visible = true;
    bool tabStop = true;
    int dragKind = 0;
    int constraintsMaxHeight = 0;
    int constraintsMaxWidth = 0;
    int constraintsMinHeight = 0;
    int constraintsMinWidth = 0;
    bool doubleBuffered = true;
    int defaultColWidth = 65;
    int defaultRowHeight = 17;
    int gridLineWidth = 1;
    bool wordWrap = true;
    bool ctl3D = true;
    Color color = Colors::Window;
    Color fixedColor = Colors::Menu;
    Color gridLineColor = Colors::Silver;
    Color fixedGridLineColor = Colors::Black;
    std::uint32_t options = 247712831;
    std::uint32_t tabOptions = 0;
    std::uint32_t editorOptions = 207;
    std::uint32_t editControlOptions = 31;
    Color editColor = Colors::InfoBackground;
    Color selectionColor = Colors::Highlight;
    Color editFontColor = Colors::WindowText;
    Color selectionFontColor = Colors::HighlightText;
    Font font;
    double printMarginLeft = 0;
    double printMarginTop = 0;
    double printMarginRight = 0;
    double printMarginBottom = 0;
    std::uint32_t printOptions = 4084;
    std::string exportTag = "ProfGridTag";
    int sortColumn = 0;
    bool sortDescending = false;
    bool sortIndicator = false;
    bool sortOnDblClick = false;
    bool sortOnClick = false;
    bool inplaceScrollBar = false;
    bool spreadsheetHeaders = false;
    bool hideSelection = false;
    bool rtfMode = false;
    bool spreadsheetEnabled = false;
    std::uint32_t loadedEvents = 0;
    std::uint32_t spreadsheetOptions = 31;
    Color sortIndicatorColor = Colors::Menu;
    int cellMarginLeft = 2;
    int cellMarginTop = 0;
    int cellMarginRight = 4;
    int cellMarginBottom = 0;
    PrintBand printHeader;
    PrintBand printFooter;
};

// A column's own settings. The plain ones apply to the column's non-fixed cells, the
// "fixedRows" ones to its cells in fixed rows.
struct ColumnSettings {
    bool visible = true;
    bool movable = true;
    bool resizable = true;
    bool tabStop = true;
    bool sortable = true;
    Color gridLineColor = Colors::NotSet;
    int gridLineWidth = 255; // 255: the grid's
    int maxWidth = 0;
    int minWidth = 0;
    std::optional<Font> font; // created on first use as a copy of the grid's font
    std::optional<Font> fixedRowsFont;
    Color color = Colors::NotSet;
    Color fixedRowsColor = Colors::NotSet;
    int maxLength = 0;
    int fixedRowsMaxLength = 0;
    std::optional<bool> wordWrap; // unset: the grid's
    std::optional<bool> fixedRowsWordWrap;
    std::string format;
    std::string fixedRowsFormat;
    Alignment textAlignment = Alignment::Left;
    Alignment fixedRowsTextAlignment = Alignment::Left;
    Alignment graphicAlignment = Alignment::Left;
    Alignment fixedRowsGraphicAlignment = Alignment::Left;
    Layout textLayout = Layout::Top;
    Layout fixedRowsTextLayout = Layout::Top;
    Layout graphicLayout = Layout::Top;
    Layout fixedRowsGraphicLayout = Layout::Top;
    bool readOnly = false;
    bool fixedRowsReadOnly = false;
    bool checkBox = false;
    bool fixedRowsCheckBox = false;
    bool checkBoxChecked = false;
    bool fixedRowsCheckBoxChecked = false;
    bool button = false;
    bool fixedRowsButton = false;
    bool enabled = true;
    bool fixedRowsEnabled = true;
    Alignment checkBoxAlignment = Alignment::Center;
    Alignment fixedRowsCheckBoxAlignment = Alignment::Center;
    CellValue customData;
};

// A row's own settings.
struct RowSettings {
    bool visible = true;
    bool movable = true;
    bool resizable = true;
    Color gridLineColor = Colors::NotSet;
    int gridLineWidth = 255; // 255: the grid's
    int maxHeight = 0;
    int minHeight = 0;
    CellValue customData;
};

// Widths of the left, top, right and bottom edges; colours of the left, top, right and bottom
// edges; colours of the top-left, top-right, bottom-left and bottom-right corners.
using CellBorders = std::array<int, 12>;

// A cell's own settings; an unset optional means the column's or the grid's setting applies.
struct CellSettings {
    std::string formula; // kept as text, not evaluated
    CellValue customData;
    std::optional<std::string> format;
    std::optional<std::string> hint;
    Color color = Colors::NotSet;
    Color selectedColor = Colors::NotSet;
    Color selectedFontColor = Colors::NotSet;
    std::optional<Font> font; // created on first use as a copy of the font the cell shows in
    std::optional<Alignment> textAlignment;
    std::optional<Layout> textLayout;
    std::optional<Alignment> graphicAlignment;
    std::optional<Layout> graphicLayout;
    std::optional<int> maxLength;
    std::optional<bool> readOnly;
    std::optional<bool> enabled;
    std::optional<bool> wordWrap;
    std::optional<bool> checkBox;
    std::optional<bool> checkBoxChecked;
    std::optional<Alignment> checkBoxAlignment;
    std::optional<bool> button;
    std::string graphic; // the encoded picture as the table file holds it
    std::optional<CellBorders> innerBorders;
    std::optional<CellBorders> outerBorders;
    // The last column and row of the merged block this cell starts.
    std::optional<std::pair<int, int>> unionEnd;
};
