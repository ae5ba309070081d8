/*
 * Serializes a GridModel into an INI-style profile through TProfGridIniFile. GridStore runs the
 * writers in a fixed order on one file object: the Grid section of whole-grid settings, the
 * PrintHeader and PrintFooter bands, column widths and row heights, then column, row and cell
 * sections keyed by index. Column, row and cell entries are written only when they differ from a
 * default, an unset marker or an inherited value, while the Grid section and print bands are
 * written in full. Free text goes through TagLineBreaks with the grid's export tag, which is also
 * stored as Grid/ExportTag. GridFileBytes returns the built contents and SaveGridFile saves them
 * under a file name.
 */
#include "profile/GridFile.h"
#include "profile/ProfGridIniFile.h"
#include "profile/TypedValueText.h"

#include <cstdint>
#include <string>

// Joined directly after FormatVersionText to form the value of the Grid/About key.
const char* const GridFileWriterDescription = "Thermograph profile table writer";

namespace {

// The format version that this writer's files carry.
const char* const FormatVersionText = "v3.3.0.20 ";

// Option sets are 32 bits written as a signed number.
long long SetValue(std::uint32_t bits) {
    // Reinterpreting the bits as int32 makes sets with the top bit set come out negative:
    // 0xFFFFFFFF becomes -1 and 0x80000000 becomes -2147483648, while values below 0x80000000 are
    // unchanged.
    return static_cast<std::int32_t>(bits);
}

// Plain texts carry line breaks as the export tag too: written as they are, they would split the line.
void WriteText(TProfGridIniFile& ini, const std::string& section, const std::string& key,
               const std::string& text, const std::string& exportTag) {
    // The tag passed in is always the grid's exportTag, the same text written raw as
    // Grid/ExportTag.
    ini.WriteString(section, key, TagLineBreaks(text, exportTag));
}

// Writes all six attributes under fixed key names in the given section, whatever their values,
// unlike WriteFontDifferences, which writes only changes.
void WriteFont(TProfGridIniFile& ini, const std::string& section, const Font& font,
               const std::string& exportTag) {
    ini.WriteInteger(section, "Font.Charset", font.charset);
    ini.WriteInteger(section, "Font.Color", font.color);
    WriteText(ini, section, "Font.Name", font.name, exportTag);
    ini.WriteInteger(section, "Font.Pitch", font.pitch);
    ini.WriteInteger(section, "Font.Size", font.size);
    ini.WriteInteger(section, "Font.Style", font.style);
}

// One line in a section such as "Col.Font.Size" per attribute that differs from the base font.
void WriteFontDifferences(TProfGridIniFile& ini, const std::string& prefix, const std::string& key,
                          const Font& font, const Font& base, const std::string& exportTag) {
    // Each attribute goes to its own section (prefix plus attribute name) under the caller's key.
    // For example, a column font equal to the grid font except for size 12 yields only key "3" in
    // Col.Font.Size; a font equal to its base writes nothing.
    if (font.name != base.name)
        WriteText(ini, prefix + "Name", key, font.name, exportTag);
    if (font.size != base.size)
        ini.WriteInteger(prefix + "Size", key, font.size);
    if (font.charset != base.charset)
        ini.WriteInteger(prefix + "Charset", key, font.charset);
    if (font.pitch != base.pitch)
        ini.WriteInteger(prefix + "Pitch", key, font.pitch);
    if (font.style != base.style)
        ini.WriteInteger(prefix + "Style", key, font.style);
    if (font.color != base.color)
        ini.WriteInteger(prefix + "Color", key, font.color);
}

void WriteGridSection(TProfGridIniFile& ini, const GridModel& grid) {
    const GridSettings& s = grid.Settings();
    const std::string g = "Grid";
    // No separator is added here, so the About value is the version text immediately followed by
    // the description.
    ini.WriteString(g, "About", std::string(FormatVersionText) + GridFileWriterDescription);
    ini.WriteInteger(g, "Width", s.width);
    ini.WriteInteger(g, "Height", s.height);
    ini.WriteInteger(g, "ScrollBars", s.scrollBars);
    ini.WriteInteger(g, "BorderStyle", s.borderStyle);
    WriteText(ini, g, "Hint", s.hint, s.exportTag);
    ini.WriteBool(g, "ShowHint", s.showHint);
    ini.WriteInteger(g, "Tag", s.tag);
    ini.WriteInteger(g, "DragMode", s.dragMode);
    ini.WriteInteger(g, "DragCursor", s.dragCursor);
    ini.WriteInteger(g, "Cursor", s.cursor);
    ini.WriteBool(g, "Enabled", s.enabled);
    ini.WriteBool(g, "Visible", s.visible);
    ini.WriteBool(g, "TabStop", s.tabStop);
    ini.WriteInteger(g, "DragKind", s.dragKind);
    ini.WriteInteger(g, "Constraints.MaxHeight", s.constraintsMaxHeight);
    ini.WriteInteger(g, "Constraints.MaxWidth", s.constraintsMaxWidth);
    ini.WriteInteger(g, "Constraints.MinHeight", s.constraintsMinHeight);
    ini.WriteInteger(g, "Constraints.MinWidth", s.constraintsMinWidth);
    ini.WriteBool(g, "DoubleBuffered", s.doubleBuffered);
    ini.WriteInteger(g, "DefaultColWidth", s.defaultColWidth);
    ini.WriteInteger(g, "DefaultRowHeight", s.defaultRowHeight);
    ini.WriteInteger(g, "GridLineWidth", s.gridLineWidth);
    // These four counts come from the model's own accessors rather than from the settings record.
    ini.WriteInteger(g, "AbsoluteColCount", grid.ColCount());
    ini.WriteInteger(g, "AbsoluteRowCount", grid.RowCount());
    ini.WriteInteger(g, "AbsoluteFixedCols", grid.FixedCols());
    ini.WriteInteger(g, "AbsoluteFixedRows", grid.FixedRows());
    ini.WriteBool(g, "WordWrap", s.wordWrap);
    ini.WriteBool(g, "Ctl3D", s.ctl3D);
    ini.WriteInteger(g, "Color", s.color);
    ini.WriteInteger(g, "FixedColor", s.fixedColor);
    ini.WriteInteger(g, "GridLineColor", s.gridLineColor);
    ini.WriteInteger(g, "FixedGridLineColor", s.fixedGridLineColor);
    // Each option set passes through SetValue, so a set with bit 31 set is stored as a negative
    // number.
    ini.WriteInteger(g, "Options", SetValue(s.options));
    ini.WriteInteger(g, "TabOptions", SetValue(s.tabOptions));
    ini.WriteInteger(g, "EditorOptions", SetValue(s.editorOptions));
    ini.WriteInteger(g, "EditControlOptions", SetValue(s.editControlOptions));
    ini.WriteInteger(g, "EditColor", s.editColor);
    ini.WriteInteger(g, "SelectionColor", s.selectionColor);
    ini.WriteInteger(g, "EditFontColor", s.editFontColor);
    ini.WriteInteger(g, "SelectionFontColor", s.selectionFontColor);
    WriteFont(ini, g, s.font, s.exportTag);
    ini.WriteFloat(g, "PrintMargins.Left", s.printMarginLeft);
    ini.WriteFloat(g, "PrintMargins.Top", s.printMarginTop);
    ini.WriteFloat(g, "PrintMargins.Right", s.printMarginRight);
    ini.WriteFloat(g, "PrintMargins.Bottom", s.printMarginBottom);
    ini.WriteInteger(g, "PrintOptions", SetValue(s.printOptions));
    // Written with WriteString rather than WriteText, so the tag itself is stored without
    // line-break tagging.
    ini.WriteString(g, "ExportTag", s.exportTag);
    ini.WriteInteger(g, "SortColumn", s.sortColumn);
    ini.WriteBool(g, "SortDescending", s.sortDescending);
    ini.WriteBool(g, "SortIndicator", s.sortIndicator);
    ini.WriteBool(g, "SortOnDblClick", s.sortOnDblClick);
    ini.WriteBool(g, "SortOnClick", s.sortOnClick);
    ini.WriteBool(g, "InplaceScrollBar", s.inplaceScrollBar);
    ini.WriteBool(g, "SpreadsheetHeaders", s.spreadsheetHeaders);
    ini.WriteBool(g, "HideSelection", s.hideSelection);
    ini.WriteBool(g, "RTFMode", s.rtfMode);
    ini.WriteBool(g, "SpreadsheetEnabled", s.spreadsheetEnabled);
    ini.WriteInteger(g, "LoadedEvents", SetValue(s.loadedEvents));
    ini.WriteInteger(g, "SpreadsheetOptions", SetValue(s.spreadsheetOptions));
    ini.WriteInteger(g, "SortIndicatorColor", s.sortIndicatorColor);
    ini.WriteInteger(g, "CellMargins.Left", s.cellMarginLeft);
    ini.WriteInteger(g, "CellMargins.Top", s.cellMarginTop);
    ini.WriteInteger(g, "CellMargins.Right", s.cellMarginRight);
    ini.WriteInteger(g, "CellMargins.Bottom", s.cellMarginBottom);
}

void WritePrintBand(TProfGridIniFile& ini, const std::string& section, const PrintBand& band,
                    const std::string& exportTag) {
    // One key per line, numbered from 0, in a "<section>.Lines" section, e.g. PrintHeader.Lines
    // keys "0" and "1". A band with no lines writes no line keys but still writes its font,
    // alignment and distance.
    for (std::size_t i = 0; i < band.lines.size(); ++i)
        WriteText(ini, section + ".Lines", std::to_string(i), band.lines[i], exportTag);
    WriteFont(ini, section, band.font, exportTag);
    ini.WriteInteger(section, "Alignment", static_cast<int>(band.alignment));
    ini.WriteFloat(section, "Distance", band.distance);
}

void WriteSizes(TProfGridIniFile& ini, const GridModel& grid) {
    // A width is written only for a column with its own width that differs from the default: with
    // a default of 64, an own width of 64 writes nothing and 80 writes Col.Width key "2" = 80.
    for (int col = 0; col < grid.ColCount(); ++col)
        if (grid.HasOwnColWidth(col) && grid.ColWidth(col) != grid.DefaultColWidth())
            ini.WriteInteger("Col.Width", std::to_string(col), grid.ColWidth(col));
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!grid.HasOwnRowHeight(row) || grid.RowHeight(row) == grid.DefaultRowHeight())
            continue;
        // A hidden row remembers its height in its row section instead.
        const std::string section = grid.RowOwnSettings(row).visible ? "RowHeights" : "Row.Height";
        ini.WriteInteger(section, std::to_string(row), grid.RowHeight(row));
    }
}

// A flag is the mere presence of its key with an empty value; a false argument writes nothing, so
// absence means the default.
void WriteFlag(TProfGridIniFile& ini, const std::string& section, const std::string& key, bool write) {
    if (write)
        ini.WriteString(section, key, "");
}

void WriteColumn(TProfGridIniFile& ini, const GridModel& grid, int col) {
    const ColumnSettings& c = grid.ColumnOwnSettings(col);
    const std::string key = std::to_string(col);
    const bool gridWordWrap = grid.Settings().wordWrap;
    const std::string& exportTag = grid.Settings().exportTag;
    // Writes only when the value differs from the given unset marker, which is not always zero:
    // colors use Colors::NotSet, grid line width 255, check-box alignment 2.
    const auto writeNonZero = [&](const std::string& section, long long value, long long unset) {
        if (value != unset)
            ini.WriteInteger(section, key, value);
    };
    // These flags are passed negated, so a key appears only for a column that is hidden, fixed in
    // place, not resizable, off the tab order or not sortable; ReadOnly, CheckBox and Button
    // further down appear when true.
    WriteFlag(ini, "Col.Visible", key, !c.visible);
    WriteFlag(ini, "Col.Movable", key, !c.movable);
    WriteFlag(ini, "Col.Resizable", key, !c.resizable);
    WriteFlag(ini, "Col.TabStop", key, !c.tabStop);
    WriteFlag(ini, "Col.Sortable", key, !c.sortable);
    writeNonZero("Col.GridLineColor", c.gridLineColor, Colors::NotSet);
    writeNonZero("Col.GridLineWidth", c.gridLineWidth, 255);
    writeNonZero("Col.MaxWidth", c.maxWidth, 0);
    writeNonZero("Col.MinWidth", c.minWidth, 0);
    // Column fonts are optional, and both the normal and the fixed-rows font are compared against
    // the grid font, so only the attributes that differ from it are stored.
    if (c.font)
        WriteFontDifferences(ini, "Col.Font.", key, *c.font, grid.GridFont(), exportTag);
    if (c.fixedRowsFont)
        WriteFontDifferences(ini, "Col.FixedRowsFont.", key, *c.fixedRowsFont, grid.GridFont(), exportTag);
    writeNonZero("Col.Color", c.color, Colors::NotSet);
    writeNonZero("Col.FixedRowsColor", c.fixedRowsColor, Colors::NotSet);
    writeNonZero("Col.MaxLength", c.maxLength, 0);
    writeNonZero("Col.FixedRowsMaxLength", c.fixedRowsMaxLength, 0);
    // The flag records only that the column's word wrap is set and opposite to the grid's: with
    // the grid wrapping, a column holding false writes the key, one holding true or nothing writes
    // none.
    WriteFlag(ini, "Col.WordWrap", key, c.wordWrap && *c.wordWrap != gridWordWrap);
    WriteFlag(ini, "Col.FixedRowsWordWrap", key, c.fixedRowsWordWrap && *c.fixedRowsWordWrap != gridWordWrap);
    if (!c.format.empty())
        WriteText(ini, "Col.Format", key, c.format, exportTag);
    if (!c.fixedRowsFormat.empty())
        WriteText(ini, "Col.FixedRowsFormat", key, c.fixedRowsFormat, exportTag);
    writeNonZero("Col.TextAlignment", static_cast<int>(c.textAlignment), 0);
    writeNonZero("Col.FixedRowsTextAlignment", static_cast<int>(c.fixedRowsTextAlignment), 0);
    writeNonZero("Col.GraphicAlignment", static_cast<int>(c.graphicAlignment), 0);
    writeNonZero("Col.FixedRowsGraphicAlignment", static_cast<int>(c.fixedRowsGraphicAlignment), 0);
    writeNonZero("Col.TextLayout", static_cast<int>(c.textLayout), 0);
    writeNonZero("Col.FixedRowsTextLayout", static_cast<int>(c.fixedRowsTextLayout), 0);
    writeNonZero("Col.GraphicLayout", static_cast<int>(c.graphicLayout), 0);
    writeNonZero("Col.FixedRowsGraphicLayout", static_cast<int>(c.fixedRowsGraphicLayout), 0);
    WriteFlag(ini, "Col.ReadOnly", key, c.readOnly);
    WriteFlag(ini, "Col.FixedRowsReadOnly", key, c.fixedRowsReadOnly);
    WriteFlag(ini, "Col.CheckBox", key, c.checkBox);
    WriteFlag(ini, "Col.FixedRowsCheckBox", key, c.fixedRowsCheckBox);
    WriteFlag(ini, "Col.CheckBoxChecked", key, c.checkBoxChecked);
    WriteFlag(ini, "Col.FixedRowsCheckBoxChecked", key, c.fixedRowsCheckBoxChecked);
    WriteFlag(ini, "Col.Button", key, c.button);
    WriteFlag(ini, "Col.FixedRowsButton", key, c.fixedRowsButton);
    // Enabled flags are negated like Visible, so keys appear only for disabled columns.
    WriteFlag(ini, "Col.Enabled", key, !c.enabled);
    WriteFlag(ini, "Col.FixedRowsEnabled", key, !c.fixedRowsEnabled);
    writeNonZero("Col.CheckBoxAlignment", static_cast<int>(c.checkBoxAlignment), 2);
    writeNonZero("Col.FixedRowsCheckBoxAlignment", static_cast<int>(c.fixedRowsCheckBoxAlignment), 2);
    // Custom data is stored as typed text built with the export tag; an empty value writes
    // nothing.
    if (!c.customData.IsEmpty())
        ini.WriteString("Col.CustomData", key, TypedValueText(c.customData, exportTag));
}

void WriteRow(TProfGridIniFile& ini, const GridModel& grid, int row) {
    const RowSettings& r = grid.RowOwnSettings(row);
    const std::string key = std::to_string(row);
    // Same negated-flag rule as columns: keys appear only for hidden, fixed-in-place or
    // non-resizable rows.
    WriteFlag(ini, "Row.Visible", key, !r.visible);
    WriteFlag(ini, "Row.Movable", key, !r.movable);
    WriteFlag(ini, "Row.Resizable", key, !r.resizable);
    if (r.gridLineColor != Colors::NotSet)
        ini.WriteInteger("Row.GridLineColor", key, r.gridLineColor);
    if (r.gridLineWidth != 255)
        ini.WriteInteger("Row.GridLineWidth", key, r.gridLineWidth);
    if (r.maxHeight != 0)
        ini.WriteInteger("Row.MaxHeight", key, r.maxHeight);
    if (r.minHeight != 0)
        ini.WriteInteger("Row.MinHeight", key, r.minHeight);
    if (!r.customData.IsEmpty())
        ini.WriteString("Row.CustomData", key, TypedValueText(r.customData, grid.Settings().exportTag));
}

// Joins the border values with single spaces, e.g. {1, 0, 2} gives "1 0 2"; a border list with no
// entries gives an empty text.
std::string BordersText(const CellBorders& borders) {
    std::string text;
    for (std::size_t i = 0; i < borders.size(); ++i)
        text += (i == 0 ? "" : " ") + std::to_string(borders[i]);
    return text;
}

// The font a cell shows in when it has none of its own.
const Font& InheritedFont(const GridModel& grid, int col, int row) {
    const ColumnSettings& column = grid.ColumnOwnSettings(col);
    // Rows below FixedRows take the column's fixed-rows font and the others its normal font; when
    // the chosen one is unset the grid font is used. Cell fonts are then stored only as
    // differences from this inherited font.
    const auto& font = row < grid.FixedRows() ? column.fixedRowsFont : column.font;
    return font ? *font : grid.GridFont();
}

void WriteCell(TProfGridIniFile& ini, const GridModel& grid, int col, int row) {
    const CellSettings& c = grid.CellOwnSettings(col, row);
    const CellValue& value = grid.Cell(col, row);
    const std::string& exportTag = grid.Settings().exportTag;
    // Cell keys hold column then row separated by a space, e.g. "3 5".
    const std::string key = std::to_string(col) + " " + std::to_string(row);
    // Tri-state code: an unset optional writes nothing, false writes 1 and true writes 2, so 0 is
    // never written.
    const auto writeFlagCode = [&](const std::string& section, const std::optional<bool>& flag) {
        if (flag)
            ini.WriteInteger(section, key, *flag ? 2 : 1);
    };
    // Set values are stored one higher than they are, e.g. alignment 0 becomes 1 and a max length
    // of 10 becomes 11, leaving 0 unused, as with writeFlagCode.
    const auto writeCode = [&](const std::string& section, const auto& setting) {
        if (setting)
            ini.WriteInteger(section, key, static_cast<int>(*setting) + 1);
    };
    // Colors equal to Colors::NotSet are skipped, so only colors the cell sets itself appear.
    const auto writeColor = [&](const std::string& section, Color color) {
        if (color != Colors::NotSet)
            ini.WriteInteger(section, key, color);
    };

    // The end of a merged area is written as "col row" of its far corner under the cell's own key.
    if (c.unionEnd)
        ini.WriteString("Unions", key,
                        std::to_string(c.unionEnd->first) + " " + std::to_string(c.unionEnd->second));
    // A formula takes precedence: the cell's value is written only when it has no formula and is
    // not empty.
    if (!c.formula.empty())
        WriteText(ini, "Formula", key, c.formula, exportTag);
    else if (!value.IsEmpty())
        ini.WriteString("Value", key, TypedValueText(value, exportTag));
    if (!c.customData.IsEmpty())
        ini.WriteString("Cell.CustomData", key, TypedValueText(c.customData, exportTag));
    if (c.format)
        WriteText(ini, "Cell.Format", key, *c.format, exportTag);
    if (c.hint)
        WriteText(ini, "Hint", key, *c.hint, exportTag);
    writeColor("Cell.Color", c.color);
    writeColor("Cell.SelectedColor", c.selectedColor);
    writeColor("Cell.SelectedFontColor", c.selectedFontColor);
    if (c.font)
        WriteFontDifferences(ini, "Cell.Font.", key, *c.font, InheritedFont(grid, col, row), exportTag);
    writeCode("Cell.TextAlignment", c.textAlignment);
    writeCode("Cell.TextLayout", c.textLayout);
    writeCode("Cell.GraphicAlignment", c.graphicAlignment);
    writeCode("Cell.GraphicLayout", c.graphicLayout);
    writeCode("Cell.MaxLength", c.maxLength);
    writeFlagCode("Cell.ReadOnly", c.readOnly);
    writeFlagCode("Cell.Enabled", c.enabled);
    writeFlagCode("Cell.WordWrap", c.wordWrap);
    writeFlagCode("Cell.CheckBox", c.checkBox);
    writeFlagCode("Cell.CheckBoxChecked", c.checkBoxChecked);
    writeCode("Cell.CheckBoxAlignment", c.checkBoxAlignment);
    writeFlagCode("Cell.Button", c.button);
    if (!c.graphic.empty())
        WriteText(ini, "Graphic", key, c.graphic, exportTag);
    // Inner and outer borders each go to their own section as space-separated numbers from
    // BordersText.
    if (c.innerBorders)
        ini.WriteString("InnerBorders", key, BordersText(*c.innerBorders));
    if (c.outerBorders)
        ini.WriteString("OuterBorders", key, BordersText(*c.outerBorders));
}

} // namespace

namespace {

// The order is fixed: Grid section, print bands, sizes, every column, every row, then only the
// cells that ForEachCellObject visits. The filled file object is returned for the caller to read
// or save.
TProfGridIniFile GridStore(const GridModel& grid, const std::string& fileName) {
    TProfGridIniFile ini(fileName);
    const std::string& exportTag = grid.Settings().exportTag;
    WriteGridSection(ini, grid);
    WritePrintBand(ini, "PrintHeader", grid.Settings().printHeader, exportTag);
    WritePrintBand(ini, "PrintFooter", grid.Settings().printFooter, exportTag);
    WriteSizes(ini, grid);
    for (int col = 0; col < grid.ColCount(); ++col)
        WriteColumn(ini, grid, col);
    for (int row = 0; row < grid.RowCount(); ++row)
        WriteRow(ini, grid, row);
    // Each visited cell writes only the settings it has of its own, so cells without own entries
    // leave no keys.
    grid.ForEachCellObject([&](int col, int row) { WriteCell(ini, grid, col, row); });
    return ini;
}

} // namespace

std::string GridFileBytes(const GridModel& grid) {
    // No Save call is made here; the contents come from the store's FileBytes.
    return GridStore(grid, "").FileBytes();
}

bool SaveGridFile(const GridModel& grid, const std::string& fileName) {
    // The store is built with the given name and saved through its Save method before returning.
    GridStore(grid, fileName).Save();
    return true;
}
