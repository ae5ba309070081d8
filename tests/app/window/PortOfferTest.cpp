#include "app/support/AppTestSupport.h"

#include "app/window/Form1.h"
#include "app/window/PortDialog.h"
#include "app/window/PortOffer.h"
#include "support/MeterSim.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(PortOfferTest, TheMeterIsMissingUnlessTheOpenPortHeardItsAnswer) {
    const struct {
        bool Connected;
        MeterAnswer Answer;
        bool Missing;
    } cases[] = {
        {true, MeterAnswer::Answers, false}, {true, MeterAnswer::Silent, true},
        {true, MeterAnswer::NotYet, true},   {false, MeterAnswer::NotYet, true},
        {false, MeterAnswer::Answers, true},
    };
    for (const auto& port : cases) {
        PortFacts facts;
        facts.Connected = port.Connected;
        facts.Answer = port.Answer;
        EXPECT_EQ(MeterMissing(facts), port.Missing)
            << "connected " << port.Connected << ", answer " << static_cast<int>(port.Answer);
    }
}

// The window on folder's files, kept in the user's folder (an installed copy) or beside the
// executable; the port's message at start-up, if one comes, is answered.
std::unique_ptr<TForm1> ShowWindow(const TempFolder& folder, bool inUserFolder) {
    AppFiles files = AppFiles::InFolder(folder.Path(), folder.Path());
    files.InUserFolder = inUserFolder;
    auto form = std::make_unique<TForm1>(files);
    ModalBoxAnswer portMessage(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
    form->show();
    return form;
}

// Only the first start of an installed copy offers the port dialog, once the window is up; COM1
// is the machine's first serial device there (no settings file maps it), where no meter answers.
// A copy beside its executable, or a later start (on a silent line), offers nothing.
TEST(PortOfferTest, OnlyTheFirstStartOfAnInstalledCopyOffersThePortDialog) {
    const struct {
        const char* Name;
        bool InUserFolder;
        bool SettingsFileExists;
        bool Offered;
    } cases[] = {
        {"first start installed", true, false, true},
        {"later start installed", true, true, false},
        {"first start beside the executable", false, false, false},
    };
    for (const auto& start : cases) {
        SCOPED_TRACE(start.Name);
        TempFolder folder;
        MeterSim silent({"--silent"});
        if (start.SettingsFileExists)
            folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + silent.Path() + "\r\n");
        const auto form = ShowWindow(folder, start.InUserFolder);
        ModalBoxAnswer offer(QMessageBox::No, ModalBoxAnswer::Expect::AnyNumber);
        // The offer comes at once after the window is up, with the poll's wait; nothing comes later.
        WaitUntil([&] { return !offer.Boxes().empty(); }, 1500);
        ASSERT_EQ(offer.Boxes().size(), start.Offered ? 1u : 0u);
        if (start.Offered) {
            const ModalBoxAnswer::Box box = offer.Only();
            EXPECT_TRUE(box.Text.startsWith(QStringLiteral("No meter answered on COM1")) ||
                        box.Text.startsWith(QStringLiteral("COM1 (")))
                << box.Text.toStdString();
            EXPECT_TRUE(box.Text.contains(QStringLiteral("Choose the meter's port now?")));
            EXPECT_EQ(box.Buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
        }
        form->close();
    }
}

TEST(PortOfferTest, YesOpensThePortDialogOverTheWindow) {
    TempFolder folder;
    const auto form = ShowWindow(folder, true);
    QString offered;
    bool dialogShown = false;
    ModalScript script({[&offered](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
                            offered = box->text();
                            box->button(QMessageBox::Yes)->click();
                        },
                        [&dialogShown, &form](QWidget* modal) {
                            auto* dialog = qobject_cast<PortDialog*>(modal);
                            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                            EXPECT_EQ(dialog->parentWidget(), form.get());
                            dialogShown = true;
                            dialog->reject();
                        }});
    ASSERT_TRUE(WaitUntil([&] { return dialogShown; }, 5000)) << "offered: " << offered.toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("COM1")));
    form->close();
}

} // namespace
