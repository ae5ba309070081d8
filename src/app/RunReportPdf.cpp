/*
 * Builds a one-page landscape A4 PDF report of a run: a header line, the chart as it is shown, and
 * the report's tables side by side along the bottom. RunReportOf gathers the header facts and,
 * when a grid is given, the profile table. RunReportPdf paints into an in-memory buffer and
 * returns its bytes, and SaveRunReportPdf writes them to a path. DrawReport sizes the table band
 * first, so the chart gets the height left between the header and the tables.
 */
#include "app/RunReportPdf.h"

#include "app/ChartCursor.h"
#include "app/ChartPictures.h"
#include "app/ChartView.h"
#include "app/ErrorBox.h"
#include "app/FileBytes.h"
#include "base/ErrorPrefix.h"
#include "base/Exception.h"
#include "base/FileNameText.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

constexpr double PageMarginMm = 12;
constexpr double HeaderPoints = 11;
constexpr double TablePoints = 8;
// Blank space between the header, the chart and the tables, in text lines.
constexpr double GapLines = 0.8;

// Splits a Qt date-time into the fields DateTimeText takes; milliseconds are dropped.
LocalDateTime LocalDateTimeOf(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

// Tries the archive's run start, then the file's last modification when the path is non-empty and
// exists, then the current time.
std::string RunTimeOf(const std::string& curveFile) {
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

// The height of a table: its caption and its rows, one line each.
double TableHeight(const ReportTable& table, double line) {
    // Three rows at a line height of 10 give 40: one extra line for the caption.
    return line * double(table.Rows.size() + 1);
}

// Rows may be ragged: the widest row sets the count, and a table without rows gives 0.
std::size_t ColumnCount(const ReportTable& table) {
    std::size_t columns = 0;
    for (const auto& row : table.Rows)
        columns = std::max(columns, row.size());
    return columns;
}

// The caption above a grid of cells; the first column (the row heads) is twice as wide.
void DrawTable(QPainter& painter, const QRectF& area, const ReportTable& table, double line) {
    painter.setFont(FontOf(TablePoints, true));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     Text(table.Caption));
    const std::size_t columns = ColumnCount(table);
    // The width is split into columns + 1 units because the first column takes two: 3 columns in a
    // 400-wide area give a unit of 100, with columns at 0–200, 200–300 and 300–400.
    const double unit = area.width() / double(columns + 1);
    const double padding = line * 0.2;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        painter.setFont(FontOf(TablePoints, r == 0));
        const double top = area.top() + line * double(r + 1);
        for (std::size_t c = 0; c < columns; ++c) {
            const double left = area.left() + (c == 0 ? 0 : unit * double(c + 1));
            const QRectF cell(left, top, c == 0 ? 2 * unit : unit, line);
            painter.drawRect(cell);
            // Short rows still get empty cell frames; only their text is skipped.
            if (c < table.Rows[r].size())
                painter.drawText(cell.adjusted(padding, 0, -padding, 0),
                                 (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                                 Text(table.Rows[r][c]));
        }
    }
}

void DrawReport(QPainter& painter, const QRectF& page, ChartView& chart, const RunReport& report) {
    painter.setFont(FontOf(HeaderPoints, true));
    const double headerLine = painter.fontMetrics().height() * 1.4;
    painter.drawText(QRectF(page.left(), page.top(), page.width(), headerLine),
                     Qt::AlignLeft | Qt::AlignVCenter, Text(ReportHeaderLine(report)));

    painter.setFont(FontOf(TablePoints, false));
    const double tableLine = painter.fontMetrics().height() * 1.5;
    double tablesHeight = 0;
    std::size_t tableColumns = 0;
    // The table band is as tall as the tallest table, and each table claims its columns plus one
    // unit, matching DrawTable's double-width first column.
    for (const ReportTable& table : report.Tables) {
        tablesHeight = std::max(tablesHeight, TableHeight(table, tableLine));
        tableColumns += ColumnCount(table) + 1;
    }
    const double gap = headerLine * GapLines;
    const double chartTop = page.top() + headerLine + gap;
    // With no tables the chart may reach the page bottom, and no gap is reserved.
    const double chartBottom = page.bottom() - (tablesHeight > 0 ? tablesHeight + gap : 0);

    // The chart as it is shown, scaled to the free space with its proportions kept.
    const QSizeF onScreen = chart.size();
    if (onScreen.isEmpty())
        throw Exception("The chart has no size to draw");
    // For example, an 800×400 chart in a 1000×600 space becomes 1000×500.
    const QSizeF fitted = onScreen.scaled(page.width(), chartBottom - chartTop, Qt::KeepAspectRatio);
    {
        const ChartCursor::Hidden noCursor(chart.Cursor());
        RenderChart(chart, painter, QRectF(QPointF(page.left(), chartTop), fitted), onScreen);
    }

    // The tables side by side along the page's width, each as wide as its columns ask.
    double left = page.left();
    // One gap per table comes off the width first; the max with 1 keeps a report without tables
    // from dividing by zero.
    const double columnWidth =
        (page.width() - gap * double(report.Tables.size())) / double(std::max<std::size_t>(tableColumns, 1));
    // A zero-width pen is cosmetic, so cell frames stay one device pixel wide at the PDF's
    // resolution.
    painter.setPen(QPen(Qt::black, 0));
    for (const ReportTable& table : report.Tables) {
        const double width = columnWidth * double(ColumnCount(table) + 1);
        // Each box spans the full band up from the page bottom; DrawTable fills from its top, so
        // shorter tables leave blank space below.
        DrawTable(painter, QRectF(left, page.bottom() - tablesHeight, width, tablesHeight), table, tableLine);
        left += width + gap;
    }
}

} // namespace

// Without a grid the report has no profile name and no tables.
RunReport RunReportOf(const std::string& curveFile, const GridModel* grid, int row) {
    RunReport report;
    report.ProgramName = ApplicationTitle.toStdString();
    report.RunTime = RunTimeOf(curveFile);
    report.CurveFileName = std::string(FileNameOf(curveFile));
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
    writer.setPageMargins(QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
                          QPageLayout::Millimeter);
    writer.setTitle(Text(ReportHeaderLine(report)));
    writer.setCreator(Text(report.ProgramName));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception("Cannot start the PDF report");
    DrawReport(painter, QRectF(0, 0, writer.width(), writer.height()), chart, report);
    // A false end() means the PDF was not completed, so no bytes are returned.
    if (!painter.end())
        throw Exception("Cannot finish the PDF report");
    return bytes;
}

void SaveRunReportPdf(ChartView& chart, const RunReport& report, const std::string& path) {
    WithErrorPrefix("Error Saving Data - ", [&] { ReplaceFileBytes(path, RunReportPdf(chart, report)); });
}
