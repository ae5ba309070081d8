#pragma once

#include "app/support/AppTestSupport.h"

#include "app/window/Form1.h"
#include "app/window/StatusLine.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The window recording from a simulated meter onto a disk that the test controls (TestDisk gives the
// archive's disk and Release(), which lets every waiting write through). The test ticks the timer.
template <typename TestDisk> class WindowOnTestDisk : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\n");
        form =
            std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()), nullptr, disk.Disk());
        form->show();
        ASSERT_TRUE(form->Session().Port.Connected);
        // The test counts the seconds itself.
        Find<QTimer>(*form, "tmrData")->setInterval(24 * 3600 * 1000);
        StoreShortProfile(*form, "30");
    }
    void TearDown() override {
        disk.Release();
        if (form)
            form->close();
    }

    void Tick() {
        form->tmrDataTimer();
        ASSERT_TRUE(WaitForMeter(*form));
    }
    QString ArchiveStatus() const { return Find<StatusLine>(*form, "stbStatus")->Archive->text(); }

    TempFolder folder;
    MeterSim meter;
    TestDisk disk;
    std::unique_ptr<TForm1> form;
};
