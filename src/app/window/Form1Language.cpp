#include "app/window/Form1.h"

#include "app/runs/RunsPage.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/CoalescingSaver.h"
#include "app/window/ControlPlacement.h"
#include "app/window/ControlText.h"
#include "app/window/Language.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"
#include "base/IniFile.h"

#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>
#include <QTabWidget>

void TForm1::ShowPageTitles() {
    pgcSetting->setTabText(pgcSetting->indexOf(ts1), tr("Options-"));
    pgcSetting->setTabText(pgcSetting->indexOf(ts2), tr("M-setup "));
    pgcSetting->setTabText(pgcSetting->indexOf(ts3), tr("Analysis"));
    pgcSetting->setTabText(pgcSetting->indexOf(ts4), tr("Runs"));
}

void TForm1::LoadLanguage() {
    languageSetting = IniFile(Files.SettingsFile).ReadString("Set", "Language", "");
    const Language chosen = LanguageOfSetting(languageSetting);
    {
        const QSignalBlocker quiet(ts1->cmbLanguage);
        ts1->cmbLanguage->setCurrentIndex(static_cast<int>(chosen));
    }
    language->Use(chosen);
    // The widgets hear of an installed translation later, from the event queue; the texts that
    // start-up shows next (its boxes) must be in the language already.
    RetranslateUi();
}

void TForm1::cmbLanguageChange() {
    const Language chosen = Languages().at(static_cast<std::size_t>(ts1->cmbLanguage->currentIndex()));
    languageSetting = LanguageSetting(chosen);
    language->Use(chosen);
    RetranslateUi();
    settingsSaver->Changed();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The window's own parts hear of it too while they are made.
    if (event->type() == QEvent::LanguageChange && analysis)
        RetranslateUi();
}

void TForm1::RetranslateUi() {
    RetranslateControls(*this);
    ShowPageTitles();
    ts4->ShowTexts();
    WidenLabelsToTheirText(*this);
    analysis->Refresh();
    UpdateStatus();
}
