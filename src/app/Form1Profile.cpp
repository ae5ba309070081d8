#include "app/ErrorBox.h"
#include "app/Form1.h"
#include "app/GridView.h"
#include "app/MeterWorker.h"
#include "app/TransferProgress.h"

#include "base/Exception.h"
#include "meter/MeterFrames.h"
#include "profile/ProfileColumns.h"
#include "profile/ProfileLayout.h"
#include "profile/TransferReport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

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

// The segment polls and writes by the kind of a step's column: rate, level, time.
using SegmentPoll = bool (TCommPort::*)(std::int32_t&, std::uint8_t, std::uint8_t);
using SegmentWrite = bool (TCommPort::*)(const std::string&, std::uint8_t, std::uint8_t);
constexpr SegmentPoll SegmentPolls[3] = {&TCommPort::ReadSegmentRate, &TCommPort::ReadSegmentLevel,
                                         &TCommPort::ReadSegmentTime};
constexpr SegmentWrite SegmentWrites[3] = {&TCommPort::WriteSegmentRate, &TCommPort::WriteSegmentLevel,
                                           &TCommPort::WriteSegmentTime};

// A transfer's step s (1 to 24) is the exchange of column s: segment (s - 1) / 3 + 1.
std::uint8_t SegmentOf(int step) {
    return static_cast<std::uint8_t>((step - 1) / 3 + 1);
}
int KindOf(int step) {
    return (step - 1) % 3;
}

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

// The row filled is the one made current here, wherever the selection goes meanwhile.
void TForm1::btnUpLoadClick() {
    Meter->WhenIdle([this] {
        GridModel& grid = Grid->Model();
        grid.SetRowCount(grid.RowCount() + 1);
        grid.SetCurrentCell(std::max(grid.Col(), grid.FixedCols()), grid.RowCount() - 1);
        Grid->ScrollToTopRow(grid.Row());
        grid.SetCell(0, grid.Row(), CellValue::FromText("Meter Data  "));
        const int row = grid.Row();

        BeginTransfer(
            [](int step) {
                return [poll = SegmentPolls[KindOf(step)], segment = SegmentOf(step)](TCommPort& port) {
                    std::int32_t value = 0;
                    return (port.*poll)(value, MeterAddress, segment) ? std::optional<std::int32_t>(value)
                                                                      : std::nullopt;
                };
            },
            [this, row](int step, std::int32_t value) {
                GridModel& grid = Grid->Model();
                if (row >= grid.RowCount())
                    return;
                grid.SetCell(step, row,
                             KindOf(step) == 0 ? CellValue::FromSingle(RateFromMeter(value))
                                               : CellValue::FromUInt32(static_cast<std::uint32_t>(value)));
            },
            [this, row](const std::vector<int>& missing) {
                GridModel& grid = Grid->Model();
                // A row of nothing but its name would pass for the meter's profile.
                if (missing.size() == static_cast<std::size_t>(TransferValueCount) && row < grid.RowCount())
                    grid.DeleteRow(row);
                if (!missing.empty())
                    ShowErrorBox(QString::fromStdString(UploadMissingText(missing)));
            });
    });
}

// All 24 texts are formatted before the first write, so that a cell the meter cannot take
// leaves the meter's profile untouched instead of half written.
void TForm1::btnDownLoadClick() {
    Meter->WhenIdle([this] {
        if (!Confirmed(this, QStringLiteral("Your want writer data to meter ")))
            return;
        const GridModel& grid = Grid->Model();
        const int row = grid.Row();
        std::array<std::string, TransferProgress::Steps> texts;
        try {
            for (int col = 1; col <= TransferProgress::Steps; ++col) {
                texts[col - 1] = grid.DisplayText(col, row);
                if (IsRateColumn(col))
                    MeterFrames::FormatRateData(texts[col - 1]);
                else
                    MeterFrames::FormatLevelTimeData(texts[col - 1]);
            }
        } catch (const Exception& error) {
            ShowErrorBox(QString::fromStdString(error.Message()));
            return;
        }

        BeginTransfer(
            [texts](int step) {
                return [write = SegmentWrites[KindOf(step)], segment = SegmentOf(step),
                        text = texts[step - 1]](TCommPort& port) {
                    return (port.*write)(text, MeterAddress, segment) ? std::optional<std::int32_t>(0)
                                                                      : std::nullopt;
                };
            },
            nullptr,
            [](const std::vector<int>& refused) {
                if (!refused.empty())
                    ShowErrorBox(QString::fromStdString(DownloadRefusalText(refused)));
            });
    });
}

// While a transfer runs, Run, both transfers and Open would start another exchange or replace
// what it fills: they wait, disabled. A run command keeps Run itself, whose next click waits for it.
void TForm1::BeginMeterOperation(bool includingRun) {
    if (!buttonsBeforeOperation.empty())
        return;
    for (QAbstractButton* button : MeterButtons()) {
        buttonsBeforeOperation.push_back(button->isEnabled());
        if (includingRun || button != btnRun)
            button->setEnabled(false);
    }
}

void TForm1::EndMeterOperation() {
    if (buttonsBeforeOperation.empty())
        return;
    const auto buttons = MeterButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setEnabled(buttonsBeforeOperation[i]);
    buttonsBeforeOperation.clear();
}

std::vector<QAbstractButton*> TForm1::MeterButtons() const {
    return {btnRun, btnUpLoad, btnDownLoad, btnOpenFile};
}

void TForm1::BeginTransfer(StepExchangeFor exchangeFor, StepStore store, TransferFinish finish) {
    BeginMeterOperation(true);
    transfer = std::make_unique<Transfer>(Transfer{++transferNumber,
                                                   std::make_unique<TransferProgress>(*this),
                                                   std::move(exchangeFor),
                                                   std::move(store),
                                                   std::move(finish),
                                                   {}});
    PostTransferStep(1);
}

// Each step is posted when the previous one's result has been applied, so that an error ends
// the transfer at its step and closing the window waits for one exchange at most.
void TForm1::PostTransferStep(int step) {
    Meter->Post<std::optional<std::int32_t>>(
        transfer->ExchangeFor(step),
        [this, number = transfer->Number, step](const Outcome<std::optional<std::int32_t>>& result) {
            // A transfer that the closing window ended takes no more results.
            if (!transfer || transfer->Number != number)
                return;
            RunGuarded([&] {
                try {
                    if (const std::optional<std::int32_t> value = result.Get()) {
                        if (transfer->Store)
                            transfer->Store(step, *value);
                    } else {
                        transfer->Unanswered.push_back(step);
                    }
                } catch (...) {
                    EndTransfer();
                    throw;
                }
                transfer->Progress->Reached(step);
                if (step < TransferProgress::Steps) {
                    PostTransferStep(step + 1);
                    return;
                }
                // The bar is gone and the buttons are back before the report is shown.
                const TransferFinish finish = transfer->Finish;
                const std::vector<int> unanswered = transfer->Unanswered;
                EndTransfer();
                finish(unanswered);
            });
        });
}

void TForm1::EndTransfer() {
    if (!transfer)
        return;
    transfer.reset();
    EndMeterOperation();
}
