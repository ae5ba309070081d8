#include "app/support/AppTestSupport.h"

#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "app/window/OptionsPage.h"
#include "app/window/PortDialog.h"
#include "app/window/StatusLine.h"
#include "meter/PortMap.h"
#include "support/ControlByName.h"
#include "support/MeterSim.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The window's meter on COM1, another meter and a silent line named in [Ports] as COM2 and COM3.
class PortDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = ShowWindowWithCom1(folder, meter.Path());
        ASSERT_TRUE(form->Session().Port.Connected);
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + meter.Path() + "\r\nCOM2=" + other.Path() +
                                            "\r\nCOM3=" + silent.Path() + "\r\n");
    }

    // The row of device in the dialog's list, or null.
    static QTreeWidgetItem* Row(QWidget* dialog, const std::string& device) {
        for (QTreeWidgetItem* item : Find<QTreeWidget>(*dialog, "lstPorts")
                                         ->findItems(QString::fromStdString(device), Qt::MatchExactly, 1))
            return item;
        return nullptr;
    }

    std::string Com1() const { return ReadPortMap(folder.File("thermograph.INI")).at("COM1"); }

    bool ReconnectedTo(const std::string& device) {
        return WaitUntil([&] {
            return !form->Meter().Busy() && form->Session().Port.Connected &&
                   form->Session().Port.Device == device;
        });
    }

    TempFolder folder;
    MeterSim meter;
    MeterSim other;
    MeterSim silent{{"--silent"}};
    std::unique_ptr<TForm1> form;
};

// Find meter probes every port but the one the window holds; the one meter that answers is
// chosen, written to [Ports] and opened at once.
TEST_F(PortDialogTest, FindMeterProbesListsAndChoosesTheOneMeter) {
    std::string listed;
    std::string probed;
    ModalScript script({[&](QWidget* dialog) {
        ASSERT_NE(Row(dialog, meter.Path()), nullptr);
        ASSERT_NE(Row(dialog, other.Path()), nullptr);
        ASSERT_NE(Row(dialog, silent.Path()), nullptr);
        listed =
            (Row(dialog, meter.Path())->text(0) + "|" + Row(dialog, other.Path())->text(0)).toStdString();
        QTest::mouseClick(Find<QPushButton>(*dialog, "btnFindMeter"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return Row(dialog, silent.Path())->text(6) != QString(); }));
        probed = (Row(dialog, meter.Path())->text(6) + "|" + Row(dialog, other.Path())->text(6) + "|" +
                  Row(dialog, silent.Path())->text(6))
                     .toStdString();
    }});
    QTest::mouseClick(Find<QPushButton>(*form, "btnPort"), Qt::LeftButton);

    EXPECT_EQ(listed, "COM1|") << "the port COM1 opens now is marked";
    EXPECT_EQ(probed,
              "error: in use by Thermograph, not probed|meter|silent: no answer to the meter's temperature "
              "poll");
    EXPECT_EQ(Com1(), other.Path());
    EXPECT_TRUE(ReconnectedTo(other.Path())) << form->Session().Port.Device;
}

// A port chosen by hand from the dialog that a click on the status line's port section opens.
TEST_F(PortDialogTest, APortChosenFromTheStatusLineIsWrittenAndOpened) {
    ModalScript script({[&](QWidget* dialog) {
        Find<QTreeWidget>(*dialog, "lstPorts")->setCurrentItem(Row(dialog, silent.Path()));
        QTest::mouseClick(Find<QPushButton>(*dialog, "btnChoose"), Qt::LeftButton);
    }});
    QTest::mouseClick(Find<StatusLine>(*form, "stbStatus")->Connection, Qt::LeftButton);

    EXPECT_EQ(Com1(), silent.Path());
    EXPECT_TRUE(ReconnectedTo(silent.Path())) << form->Session().Port.Device;
    EXPECT_EQ(Find<StatusLine>(*form, "stbStatus")->Connection->text().toStdString(),
              "Port open: COM1 (" + silent.Path() + "), no answer from the meter yet");
}

} // namespace
