#include "app/catalogue/PlantCatalogue.h"
#include "app/catalogue/PlantServer.h"
#include "app/catalogue/PlantStationFolder.h"
#include "app/runs/RunsPage.h"
#include "app/runs/RunsTableModel.h"
#include "app/runs/RunsView.h"
#include "app/window/Form1.h"
#include "support/FileBytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <set>

namespace {

// Two stations' runs in the plant database, sent as the stations send them, and a third station's
// window on the same database, without runs of its own.
class PlantRunsPageTest : public PlantServerTest {
protected:
    void SetUp() override {
        address = NewDatabase();
        PlantCatalogue first(address, lineA.sources);
        PlantCatalogue second(address, lineB.sources);
        first.Send(lineA.fileName);
        second.Send(lineB.fileName);
        ASSERT_TRUE(
            WaitUntil([&] { return QueryWhenReady(address, "SELECT count(*) FROM plant_runs") == "2\n"; },
                      serverWaitMs));
        folder.Write("thermograph.INI", "[Station]\r\nName=Line C\r\n[Catalogue]\r\nDatabase=" +
                                            PlantAddressText(address) + "\r\n");
        form = ShowWindowAnsweringThePort(folder);
    }

    RunsPage& Page() const { return *form->ts4; }
    RunsTableModel& Model() const { return form->Runs().Model(); }
    // The Station column's texts, top to bottom.
    QStringList StationColumn() const {
        QStringList stations;
        const int column = Model().columnCount() - 1;
        for (int row = 0; row < Model().rowCount(); ++row)
            stations << Model().index(row, column).data().toString();
        return stations;
    }
    std::multiset<QString> Stations() const {
        const QStringList column = StationColumn();
        return {column.begin(), column.end()};
    }
    // On its box: the check box is as wide as the buttons above it, its text short.
    void ClickSwitch() {
        QTest::mouseClick(Page().chkPlant, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, Page().chkPlant->height() / 2));
    }
    void SwitchOn() {
        ASSERT_FALSE(Page().chkPlant->isHidden()) << "the settings name a plant catalogue";
        form->pgcSetting->setCurrentWidget(&Page());
        ASSERT_TRUE(WaitUntil([&] { return Page().chkPlant->isVisible(); }));
        ClickSwitch();
        ASSERT_TRUE(Page().chkPlant->isChecked());
    }

    PlantAddress address;
    StationFolder lineA{"Line A"};
    StationFolder lineB{"Line B", TEST_DATA_DIR "/CurveThreeSeconds.Ps"};
    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(PlantRunsPageTest, TheSwitchListsEveryStationsRunsAndTheStationAndSearchNarrowThem) {
    const int localColumns = Model().columnCount();
    SwitchOn();
    EXPECT_EQ(Model().columnCount(), localColumns + 1);
    EXPECT_EQ(Model().headerData(localColumns, Qt::Horizontal).toString(), "Station");
    EXPECT_EQ(Stations(), (std::multiset<QString>{"Line A", "Line B"}));

    QComboBox& station = *Page().cmbRunsStation;
    ASSERT_FALSE(station.isHidden());
    ASSERT_EQ(station.count(), 3) << "every station, then each one";
    struct Case {
        int station;
        const char* search;
        std::multiset<QString> listed;
    };
    const Case cases[] = {
        {1, "", {"Line A"}},  {2, "", {"Line B"}},           {0, "sn-line b", {"Line B"}},
        {1, "sn-line b", {}}, {0, "", {"Line A", "Line B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.station) + " " + c.search);
        station.setCurrentIndex(c.station);
        Page().edtRunSearch->setText(c.search);
        EXPECT_EQ(Stations(), c.listed);
    }

    // The server sorts, by any column: the runs' figures too.
    Page().grdRuns->sortByColumn(localColumns, Qt::DescendingOrder);
    EXPECT_EQ(StationColumn(), QStringList({"Line B", "Line A"}));
    Page().grdRuns->sortByColumn(localColumns, Qt::AscendingOrder);
    EXPECT_EQ(StationColumn(), QStringList({"Line A", "Line B"}));
    const int peak1 = 6;
    ASSERT_EQ(Model().headerData(peak1, Qt::Horizontal).toString(), "Peak 1");
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        Page().grdRuns->sortByColumn(peak1, order);
        ASSERT_EQ(Model().rowCount(), 2);
        const double first = Model().index(0, peak1).data().toDouble();
        const double second = Model().index(1, peak1).data().toDouble();
        EXPECT_NE(first, second);
        EXPECT_EQ(first < second, order == Qt::AscendingOrder) << first << " " << second;
    }

    ClickSwitch();
    EXPECT_EQ(Model().columnCount(), localColumns);
    EXPECT_EQ(Model().rowCount(), 0) << "this station has no runs of its own";
    EXPECT_TRUE(station.isHidden());
}

TEST_F(PlantRunsPageTest, AnotherStationsRunOpensFromTheDatabasesCopyWhichGoesWithTheWindow) {
    SwitchOn();
    Page().cmbRunsStation->setCurrentIndex(2);
    ASSERT_EQ(Stations(), std::multiset<QString>{"Line B"});
    QTableView& list = *Page().grdRuns;
    ASSERT_TRUE(WaitUntil([&] { return list.isVisible(); }));
    const QPoint where = list.visualRect(Model().index(0, 2)).center();
    ModalBoxAnswer noBox(QMessageBox::Ok, ModalBoxAnswer::Expect::None);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, where);
    ASSERT_TRUE(WaitUntil([&] { return !form->CurveFileShown().empty(); }));
    const std::filesystem::path opened = std::filesystem::u8path(form->CurveFileShown());
    EXPECT_EQ(opened.filename().u8string(), lineB.fileName.toStdString());
    EXPECT_NE(opened.parent_path(), std::filesystem::u8path(lineB.folder.path().toStdString()));
    EXPECT_EQ(ReadBytes(opened), ReadBytes(std::filesystem::u8path(lineB.RunPath().toStdString())));

    // Both stations' runs of the same name, each its own bytes.
    Page().cmbRunsStation->setCurrentIndex(0);
    list.selectAll();
    const QStringList selected = form->Runs().SelectedRuns();
    ASSERT_EQ(selected.size(), 2);
    std::set<std::string> bytes;
    for (const QString& run : selected)
        bytes.insert(ReadBytes(std::filesystem::u8path(run.toStdString())));
    EXPECT_EQ(bytes,
              (std::set<std::string>{ReadBytes(std::filesystem::u8path(lineA.RunPath().toStdString())),
                                     ReadBytes(std::filesystem::u8path(lineB.RunPath().toStdString()))}));

    form.reset();
    EXPECT_FALSE(std::filesystem::exists(opened));
    for (const QString& run : selected)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(run.toStdString())));
}

TEST_F(PlantRunsPageTest, AStoppedServerIsToldAndTheListGoesBackToTheStationsOwnRuns) {
    SwitchOn();
    server->StopImmediately();
    {
        ModalBoxAnswer box;
        Page().edtRunSearch->setText("SN");
        EXPECT_NE(box.Only().Text.toStdString().find(PlantAddressText(address)), std::string::npos)
            << box.Only().Text.toStdString();
    }
    EXPECT_FALSE(Page().chkPlant->isChecked());
    EXPECT_TRUE(Page().cmbRunsStation->isHidden());
    EXPECT_EQ(Model().rowCount(), 0);
    {
        // Switching on again, while the server is still down, says so and stays off.
        ModalBoxAnswer box;
        ClickSwitch();
        EXPECT_NE(box.Only().Text.toStdString().find("Cannot connect to the plant catalogue " +
                                                     PlantAddressText(address)),
                  std::string::npos)
            << box.Only().Text.toStdString();
    }
    EXPECT_FALSE(Page().chkPlant->isChecked());
    server->Start();
    SwitchOn();
    EXPECT_EQ(Stations(), (std::multiset<QString>{"Line A", "Line B"}));
}
