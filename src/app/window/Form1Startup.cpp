#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/runs/RunInfoFields.h"
#include "app/runs/RunInfoSettings.h"
#include "app/runs/RunsPage.h"
#include "app/runs/RunsView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/CoalescingSaver.h"
#include "app/window/ErrorBox.h"
#include "app/window/Form1.h"
#include "app/window/NormChoice.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"
#include "app/window/SpinEdit.h"

#include "base/Exception.h"
#include "base/IniFile.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <string>
#include <utility>
#ifdef THERMOGRAPH_PLANT_CATALOGUE
#include "app/catalogue/PlantStart.h"
#include "app/window/StatusLine.h"
#endif

namespace {

const char* const SettingsSection = "Set";

} // namespace

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs before the window is drawn, so a port message comes before the window.
    if (!shown) {
        shown = true;
        RunGuarded([this] { FormShow(); });
        // A step of its own: the window's start-up steps neither skip it nor are skipped by it.
        RunGuarded([this] { RecoverInterruptedRuns(); });
        // After the repairs, so that the repaired runs are catalogued as they are now.
        RunGuarded([this] { runsView->Start(); });
        ConnectSavers();
        UpdateStatus();
        // After the window is drawn, so that the port dialog comes up over it.
        if (firstInstalledStart)
            QTimer::singleShot(0, this, [this] {
                RunGuarded([this] { OfferPortChoice(); });
                UpdateStatus();
            });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Each step runs even when an earlier one failed: a damaged file must never keep the
// meter's port closed.
void TForm1::FormShow() {
    RunGuarded([this] { LoadSettings(); });
    RunGuarded([this] { LayoutProfileGrid(); });
#ifdef THERMOGRAPH_PLANT_CATALOGUE
    RunGuarded([this] {
        plantCatalogue = StartPlantCatalogue(Files.SettingsFile, Files.RunArchiveFolder, stbStatus->Plant);
    });
#endif
    OpenMeterPort();
}

// A file that cannot be written (a full disk, a folder in its place) must not trap the
// user: the box names what failed and offers to try again, to close without saving, or to
// stay (Cancel) and make room first. Closing waits for the exchange in progress (the port is
// closed after it, on the session's thread, and the run's archive file ends with everything
// recorded, or the box tells why it cannot yet); a transfer ends there, and what it filled is saved.
bool TForm1::FormClose() {
    EndTransfer();
    for (;;) {
        const std::optional<std::string> failure = FailureOf([this] {
            tmrReconnect->stop();
            tmrData->stop();
            // The session's last word: the port closed, the run's file ended.
            facts = meter->Close();
            SaveSettings();
            // The rows that the archive could not write yet would go with the program.
            if (facts.Archive.Behind)
                throw EFileError(facts.Archive.Failure);
        });
        if (!failure)
            break;
        QMessageBox box(QMessageBox::Critical, ApplicationTitle, QString::fromStdString(*failure),
                        QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.button(QMessageBox::Discard)->setText(tr("Close without saving"));
        box.setDefaultButton(QMessageBox::Retry);
        const int answer = box.exec();
        if (answer == QMessageBox::Discard)
            break;
        if (answer != QMessageBox::Retry)
            return false;
    }
    // Answers still on their way would land in a window that is gone.
    meter->DropAnswers();
    return true;
}

void TForm1::LoadSettings() {
    LoadLanguage();
    const IniFile settings(Files.SettingsFile);
    ts1->NumXMax->SetValueAsInt(settings.ReadInteger(SettingsSection, "XMax", ts1->NumXMax->ValueAsInt()));
    ts1->NumYMax->SetValueAsInt(settings.ReadInteger(SettingsSection, "YMax", ts1->NumYMax->ValueAsInt()));
    ts1->NumLineWidth->SetValueAsInt(
        settings.ReadInteger(SettingsSection, "LineWidth", ts1->NumLineWidth->ValueAsInt()));
    NumXMaxChange();
    NumYMaxChange();
    NumLineWidthChange();
    const StoredThresholds stored = ReadStoredThresholds(settings);
    keptThresholds = stored.Unreadable;
    ts3->SetThresholds(stored.Thresholds);
    // Said once here; the saves that follow keep the text in the file.
    if (!stored.Unreadable.empty())
        ShowErrorBox(QString::fromStdString(UnreadableThresholdsText(Files.SettingsFile, stored.Unreadable)));
    ts4->grpRunInfo->SetEntry(ReadRememberedEntry(settings));
    tableFile->Load(ts2->Grid->Model());
    normChoice->FollowRow();
}

void TForm1::SaveSettings() {
    // The window may close while an editor still holds typed text: what it shows is what is kept.
    for (SpinEdit* editor : {ts1->NumXMax, ts1->NumYMax, ts1->NumLineWidth})
        editor->ApplyTypedText();
    settingsSaver->SaveNow();

    // Whatever way the window closes, a value still in the cell editor belongs to the table.
    ts2->Grid->CommitOpenEditor();
    tableSaver->SaveNow();
}

// Opened on the session's thread; the window waits for it, so that its message comes before the
// window is drawn. A port that did not open is retried every 2 s from then on.
void TForm1::OpenMeterPort() {
    const OpenReport report = meter->OpenPort();
    ApplyFacts(report.Facts);
    if (!report.Error.empty())
        throw Exception(report.Error);
    if (report.ErrorNumber != 0)
        ShowPlainMessage(report.ErrorNumber == 8
                             ? tr("程序不能打开Com1通讯端口，可能该串口正被其它程序使用！")
                             : tr("Com1通讯端口打开失败!"));
}

void TForm1::btnExitClick() {
    close();
}

// The help file is optional: when it is missing or nothing opens it, nothing is shown.
void TForm1::btnHelpClick() {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(Files.ExecutableFolder + "Velmora.chm")));
}
