/*
 * Produces a one-page A4 landscape PDF report of a run: a header line, the chart across the page,
 * and the report's tables side by side along the bottom. RunReportOf gathers the texts and tables,
 * DrawRunReport lays them out on any painter, RunReportPdf draws them through a QPdfWriter into
 * memory, and SaveRunReportPdf writes the bytes to a file. The chart is drawn with its cursor
 * hidden and axis titles shown, and only for the time it is rendered.
 */
#include "app/chart/RunReportPdf.h"

#include "app/chart/ChartCursor.h"
#include "app/chart/ChartPictures.h"
#include "app/chart/ChartView.h"
#include "app/chart/FileBytes.h"
#include "app/window/ErrorBox.h"
#include "app/window/Language.h"
#include "base/ErrorPrefix.h"
#include "base/Exception.h"
#include "base/FileNameText.h"
#include "curves/TimeLabel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr double PageMarginMm = 12;
constexpr double MmPerInch = 25.4;
constexpr double HeaderPoints = 11;
constexpr double TablePoints = 8;
// Blank space between the header, the chart and the tables, in text lines.
constexpr double GapLines = 0.8;

// Takes the local calendar and clock fields; seconds are kept and milliseconds dropped.
LocalDateTime LocalDateTimeOf(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

// The run's time comes from the first source that has one: the recorded start, the archive's run
// start, the curve file's modification time (when a path is given and the file exists), and
// finally the current time.
std::string RunTimeOf(const std::string& curveFile, std::optional<std::time_t> recordedStart) {
    if (recordedStart)
        return DateTimeText(LocalDateTimeOf(QDateTime::fromSecsSinceEpoch(*recordedStart)));
    if (const auto start = ArchiveRunStart(curveFile))
        return DateTimeText(*start);
    const QFileInfo file(QString::fromStdString(curveFile));
    if (!curveFile.empty() && file.exists())
        return DateTimeText(LocalDateTimeOf(file.lastModified()));
    return DateTimeText(LocalDateTimeOf(QDateTime::currentDateTime()));
}

QFont FontOf(double points, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: the report's words are copied out of the PDF as they were written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Text(const TextPattern& text) {
    return Translated(text);
}

// The height of a table: its caption, its rows and its note, one line each.
double TableHeight(const ReportTable& table, double line) {
    // The caption and the rows take one line each, plus one more with a note: 5 rows and a note
    // give 7 lines.
    return line * double(table.Rows.size() + (table.Note ? 2 : 1));
}

// The width each column's texts ask for (the head row is bold); the last column widens so
// that the caption fits above the table and the note under it.
std::vector<double> ColumnWidths(const ReportTable& table, QPaintDevice* device, double padding) {
    const QFontMetricsF plain(FontOf(TablePoints, false), device);
    const QFontMetricsF bold(FontOf(TablePoints, true), device);
    std::vector<double> widths;
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < table.Rows[r].size(); ++c) {
            // Rows may differ in length, so the column list grows to fit the longest row.
            widths.resize(std::max(widths.size(), c + 1), 0.0);
            const double text = (r == 0 ? bold : plain).horizontalAdvance(Text(table.Rows[r][c]));
            widths[c] = std::max(widths[c], text + 2 * padding);
        }
    // A table with no rows still gets one zero-width column, so back() below is valid.
    if (widths.empty())
        widths.push_back(0.0);
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    const double note = table.Note ? plain.horizontalAdvance(Text(*table.Note)) : 0.0;
    // The note is drawn inset by padding, so its width counts the padding. Example: columns
    // totalling 100 with a caption 140 wide widen the last column by 40.
    const double captionAndNote = std::max(bold.horizontalAdvance(Text(table.Caption)), note + padding);
    widths.back() += std::max(0.0, captionAndNote - total);
    return widths;
}

// The caption above a grid of cells, the note under it; the row heads left-aligned, the rest
// centred.
void DrawTable(QPainter& painter, const QPointF& topLeft, const std::vector<double>& widths,
               const ReportTable& table, double line, double padding) {
    const double width = std::accumulate(widths.begin(), widths.end(), 0.0);
    painter.setFont(FontOf(TablePoints, true));
    painter.drawText(QRectF(topLeft.x(), topLeft.y(), width, line), Qt::AlignLeft | Qt::AlignVCenter,
                     Text(table.Caption));
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        painter.setFont(FontOf(TablePoints, r == 0));
        const double top = topLeft.y() + line * double(r + 1);
        double left = topLeft.x();
        // Every column is boxed even in a shorter row; its missing cells stay empty.
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF cell(left, top, widths[c], line);
            painter.drawRect(cell);
            if (c < table.Rows[r].size())
                painter.drawText(cell.adjusted(padding, 0, -padding, 0),
                                 (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                                 Text(table.Rows[r][c]));
            left += widths[c];
        }
    }
    if (table.Note) {
        painter.setFont(FontOf(TablePoints, false));
        // The note takes the line after the last row.
        const double top = topLeft.y() + line * double(table.Rows.size() + 1);
        painter.drawText(QRectF(topLeft.x() + padding, top, width - padding, line),
                         Qt::AlignLeft | Qt::AlignVCenter, Text(*table.Note));
    }
}

// While it lives, the chart's axes carry titles with their units, the time's in the form its
// labels take; the window's chart has none (they are hints there).
class AxisTitlesShown {
public:
    explicit AxisTitlesShown(ChartView& chart) : chart(chart) {
        SetTitle(QwtPlot::xBottom, Text(TimeAxisTitle(chart.TimeAxisLabelForm())));
        SetTitle(QwtPlot::yLeft, QCoreApplication::translate("RunReportPdf", "Temperature (℃)"));
    }
    ~AxisTitlesShown() {
        // Leaving removes the titles by setting empty texts.
        chart.setAxisTitle(QwtPlot::xBottom, QwtText());
        chart.setAxisTitle(QwtPlot::yLeft, QwtText());
    }
    AxisTitlesShown(const AxisTitlesShown&) = delete;
    AxisTitlesShown& operator=(const AxisTitlesShown&) = delete;

private:
    // In the labels' font: a title says what they count, it does not outshout them.
    void SetTitle(int axis, const QString& text) {
        QwtText title(text);
        title.setFont(chart.axisWidget(axis)->font());
        chart.setAxisTitle(axis, title);
    }

    ChartView& chart;
};

} // namespace

void DrawRunReport(QPainter& painter, const QRectF& paper, ChartView& chart, const RunReport& report) {
    // Millimetres become device units through the DPI: 12 / 25.4 × 1200 dpi is about 567.
    const double marginX = PageMarginMm / MmPerInch * painter.device()->logicalDpiX();
    const double marginY = PageMarginMm / MmPerInch * painter.device()->logicalDpiY();
    const QRectF page = paper.adjusted(marginX, marginY, -marginX, -marginY);
    painter.setFont(FontOf(HeaderPoints, true));
    const double headerLine = painter.fontMetrics().height() * 1.4;
    painter.drawText(QRectF(page.left(), page.top(), page.width(), headerLine),
                     Qt::AlignLeft | Qt::AlignVCenter, Text(ReportHeaderLine(report)));

    painter.setFont(FontOf(TablePoints, false));
    const double tableLine = painter.fontMetrics().height() * 1.5;
    const double padding = tableLine * 0.3;
    const double gap = headerLine * GapLines;
    double tablesHeight = 0;
    // Gaps go only between tables: three tables give two gaps.
    double tablesWidth = gap * double(report.Tables.size() > 0 ? report.Tables.size() - 1 : 0);
    std::vector<std::vector<double>> widths;
    for (const ReportTable& table : report.Tables) {
        // The tallest table sets the band's height, and every table's top is placed at its upper
        // edge.
        tablesHeight = std::max(tablesHeight, TableHeight(table, tableLine));
        widths.push_back(ColumnWidths(table, painter.device(), padding));
        tablesWidth += std::accumulate(widths.back().begin(), widths.back().end(), 0.0);
    }
    const double chartTop = page.top() + headerLine + gap;
    // Without tables, the chart reaches down to the page's bottom margin.
    const double chartBottom = page.bottom() - (tablesHeight > 0 ? tablesHeight + gap : 0);

    // The chart across the page's width, laid out at its height on the screen so that its fonts
    // and lines keep their proportions to its height.
    const QSizeF onScreen = chart.size();
    if (onScreen.isEmpty())
        throw Exception("The chart has no size to draw");
    const QRectF target(page.left(), chartTop, page.width(), chartBottom - chartTop);
    if (target.isEmpty())
        throw Exception("The page has no room for the chart");
    {
        // The cursor is hidden and the titles are shown only inside this block; both are undone
        // when it closes, before the tables are drawn.
        const ChartCursor::Hidden noCursor(chart.Cursor());
        const AxisTitlesShown titles(chart);
        // The layout height equals the on-screen height and the width follows the target's shape:
        // a 3000×1500 target with a chart 500 high on screen is laid out at 1000×500.
        RenderChart(chart, painter, target, target.size() * (onScreen.height() / target.height()));
    }

    // The tables side by side, each as wide as its texts ask, narrowed together when the
    // page is too narrow for them.
    const double scale = tablesWidth > page.width() ? page.width() / tablesWidth : 1.0;
    double left = page.left();
    // Pen width 0 draws cosmetic one-pixel cell borders whatever the PDF's resolution.
    painter.setPen(QPen(Qt::black, 0));
    for (std::size_t t = 0; t < report.Tables.size(); ++t) {
        for (double& width : widths[t])
            width *= scale;
        DrawTable(painter, QPointF(left, page.bottom() - tablesHeight), widths[t], report.Tables[t],
                  tableLine, padding * scale);
        left += std::accumulate(widths[t].begin(), widths[t].end(), 0.0) + gap * scale;
    }
}

RunReport RunReportOf(const std::string& curveFile, std::optional<std::time_t> recordedStart,
                      const CurveAnalysis& analysis, const GridModel* grid, int row) {
    // The analysis table always comes first; the profile's table follows only when a grid is given
    // and it yields one.
    RunReport report;
    report.ProgramName = ApplicationTitle.toStdString();
    report.RunTime = RunTimeOf(curveFile, recordedStart);
    report.CurveFileName = std::string(FileNameOf(curveFile));
    report.Tables.push_back(AnalysisReportTable(analysis));
    if (grid != nullptr) {
        report.ProfileName = ProfileName(*grid, row);
        if (auto profile = ProfileSegmentsTable(*grid, row))
            report.Tables.push_back(std::move(*profile));
    }
    return report;
}

QByteArray RunReportPdf(ChartView& chart, const RunReport& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    // With zero writer margins, the paper rectangle is the whole sheet, and DrawRunReport applies
    // its own 12 mm margin.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(Text(ReportHeaderLine(report)));
    writer.setCreator(Text(report.ProgramName));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception("Cannot start the PDF report");
    DrawRunReport(painter, QRectF(0, 0, writer.width(), writer.height()), chart, report);
    // A painter that fails to finish means the PDF in the buffer is not complete, so it is
    // reported rather than returned.
    if (!painter.end())
        throw Exception("Cannot finish the PDF report");
    return bytes;
}

void SaveRunReportPdf(ChartView& chart, const RunReport& report, const std::string& path) {
    // Rendering and writing both run inside WithErrorPrefix with the saving-error text; the file
    // is replaced through ReplaceFileBytes.
    WithErrorPrefix("Error Saving Data - ", [&] { ReplaceFileBytes(path, RunReportPdf(chart, report)); });
}
