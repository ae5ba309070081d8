#include "app/ErrorBox.h"
#include "app/Form1.h"
#include "app/GridView.h"

#include "base/Exception.h"
#include "meter/MeterFrames.h"
#include "profile/ProfileColumns.h"
#include "profile/ProfileLayout.h"
#include "profile/TransferReport.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int TransferSteps = 3 * SegmentCount;

bool IsRateColumn(int col) {
    return (col + 2) % 3 == 0;
}

// A confirmation: warning icon, OK and Cancel, Cancel the default.
bool Confirmed(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// The meter holds rates in hundredths of a degree per minute; the table keeps them as single
// precision reals, the product being formed in extended precision first.
float RateFromMeter(std::int32_t hundredths) {
    return static_cast<float>(static_cast<long double>(hundredths) * 0.01L);
}

// pb1 for the duration of one transfer: placed at the screen's right edge level with the page
// control, counting the 24 exchanges, repainted at each step since the exchanges block the
// window, and hidden however the transfer ends.
class TransferProgress {
public:
    explicit TransferProgress(TForm1& form) : bar(*form.pb1) {
        const int left = form.screen()->geometry().width() - bar.width() - 7;
        const int top = form.pgcSetting->mapTo(&form, QPoint(0, 0)).y();
        bar.move(bar.parentWidget()->mapFrom(&form, QPoint(left, top)));
        bar.setRange(0, TransferSteps);
        bar.setValue(0);
        bar.show();
        bar.repaint();
    }
    ~TransferProgress() { bar.hide(); }
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    void Reached(int position) {
        bar.setValue(position);
        bar.repaint();
    }

private:
    QProgressBar& bar;
};

} // namespace

void TForm1::LayoutProfileGrid() {
    ApplyProfileLayout(Grid->Model());
}

// The header row and the name column take anything; a rate takes digits, "." and "-"; a level
// or a time only digits. Backspace edits everywhere, as Delete and the arrows do; everything
// else is discarded.
void TForm1::GridKeyPress(char32_t& key) {
    const GridModel& grid = Grid->Model();
    if (grid.Row() == 0 || grid.Col() == 0 || key == U'\b')
        return;
    const bool digit = key >= U'0' && key <= U'9';
    if (digit || (IsRateColumn(grid.Col()) && (key == U'.' || key == U'-')))
        return;
    key = 0;
}

// The new row is scrolled into view, so that the click visibly did something.
void TForm1::btnAddClick() {
    GridModel& grid = Grid->Model();
    grid.SetRowCount(grid.RowCount() + 1);
    Grid->ScrollToTopRow(grid.RowCount() - 1);
}

void TForm1::btnDelClick() {
    if (!Confirmed(this, QStringLiteral("Your want to delete data ")))
        return;
    GridModel& grid = Grid->Model();
    grid.DeleteRow(grid.Row());
}

void TForm1::btnUpLoadClick() {
    GridModel& grid = Grid->Model();
    grid.SetRowCount(grid.RowCount() + 1);
    grid.SetCurrentCell(std::max(grid.Col(), grid.FixedCols()), grid.RowCount() - 1);
    Grid->ScrollToTopRow(grid.Row());
    grid.SetCell(0, grid.Row(), CellValue::FromText("Meter Data  "));

    std::vector<int> missing;
    {
        TransferProgress progress(*this);
        const auto read = [&](int col, bool got, const CellValue& cell) {
            if (got)
                grid.SetCell(col, grid.Row(), cell);
            else
                missing.push_back(col);
            progress.Reached(col);
        };
        for (int segment = 1; segment <= SegmentCount; ++segment) {
            std::int32_t value = 0;
            const bool rate = MeterPort.ReadSegmentRate(value, MeterAddress, segment);
            read(RateColumn(segment), rate, CellValue::FromSingle(RateFromMeter(value)));
            const bool level = MeterPort.ReadSegmentLevel(value, MeterAddress, segment);
            read(LevelColumn(segment), level, CellValue::FromUInt32(static_cast<std::uint32_t>(value)));
            const bool time = MeterPort.ReadSegmentTime(value, MeterAddress, segment);
            read(TimeColumn(segment), time, CellValue::FromUInt32(static_cast<std::uint32_t>(value)));
        }
    }
    // A row of nothing but its name would pass for the meter's profile.
    if (missing.size() == static_cast<std::size_t>(TransferValueCount))
        grid.DeleteRow(grid.Row());
    if (!missing.empty())
        ShowErrorBox(QString::fromStdString(UploadMissingText(missing)));
}

// All 24 texts are formatted before the first write, so that a cell the meter cannot take
// leaves the meter's profile untouched instead of half written.
void TForm1::btnDownLoadClick() {
    if (!Confirmed(this, QStringLiteral("Your want writer data to meter ")))
        return;
    try {
        const GridModel& grid = Grid->Model();
        const int row = grid.Row();
        std::array<std::string, TransferSteps> texts;
        for (int col = 1; col <= TransferSteps; ++col) {
            texts[col - 1] = grid.DisplayText(col, row);
            if (IsRateColumn(col))
                MeterFrames::FormatRateData(texts[col - 1]);
            else
                MeterFrames::FormatLevelTimeData(texts[col - 1]);
        }

        std::vector<int> refused;
        {
            TransferProgress progress(*this);
            const auto sent = [&](int col, bool accepted) {
                if (!accepted)
                    refused.push_back(col);
                progress.Reached(col);
            };
            for (int segment = 1; segment <= SegmentCount; ++segment) {
                const int rate = RateColumn(segment), level = LevelColumn(segment),
                          time = TimeColumn(segment);
                sent(rate, MeterPort.WriteSegmentRate(texts[rate - 1], MeterAddress, segment));
                sent(level, MeterPort.WriteSegmentLevel(texts[level - 1], MeterAddress, segment));
                sent(time, MeterPort.WriteSegmentTime(texts[time - 1], MeterAddress, segment));
            }
        }
        if (!refused.empty())
            ShowErrorBox(QString::fromStdString(DownloadRefusalText(refused)));
    } catch (const Exception& error) {
        ShowErrorBox(QString::fromStdString(error.Message()));
    }
}
