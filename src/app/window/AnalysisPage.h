#pragma once

#include "analysis/CurveAnalysis.h"
#include "analysis/ProcessWindow.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SpinEdit;

// The "Analysis" page: a table of the figures of each line (and of the reference run's
// lines beside them), the difference of the peaks, the four thresholds as editors, the
// switches of the chart's analysis marks and of the profile overlay, the reference run's
// buttons, and the norm: its controls, a limits column beside the figures, each limited figure
// coloured by its check and the verdict as a banner. It only shows and holds values; the window
// wires it to the chart.
class AnalysisPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisPage(QWidget* parent = nullptr);

    QTableWidget* grdAnalysis = nullptr;
    QLabel* lblPeakDifference = nullptr;
    SpinEdit* NumLiquidus = nullptr;
    SpinEdit* NumSoakLow = nullptr;
    SpinEdit* NumSoakHigh = nullptr;
    SpinEdit* NumSlopeWindow = nullptr;
    QCheckBox* chkPeaks = nullptr;
    QCheckBox* chkLiquidus = nullptr;
    QCheckBox* chkProfile = nullptr;
    QPushButton* btnReference = nullptr;
    QPushButton* btnClearReference = nullptr;
    QLabel* lblReference = nullptr;
    // The norm: the chooser of the norm folder's files, "New from…" a preset, the limits editor
    // and the switch of the peak window's band on the chart.
    QComboBox* cmbNorm = nullptr;
    QPushButton* btnNewNorm = nullptr;
    QPushButton* btnEditNorm = nullptr;
    QCheckBox* chkPeakWindow = nullptr;
    // Green for pass, red for fail, amber for incomplete; hidden without a norm.
    QLabel* lblVerdict = nullptr;

    // The colours of the verdict's banner and of the checked figures' cells.
    static QColor VerdictColor(Verdict verdict);
    static QColor CheckColor(CheckState state);

    AnalysisThresholds Thresholds() const;
    void SetThresholds(const AnalysisThresholds& thresholds);

    // The chooser's entries: "(no norm)" and the files; chosen is selected (none when empty or not
    // among them). Sends no change.
    void ShowNormFiles(const std::vector<std::string>& files, const std::string& chosen);
    // The chosen file's name; empty for "(no norm)".
    std::string ChosenNormFile() const;
    // The threshold editors whose value the norm sets are closed; without a norm, so are its editor
    // and switch.
    void ShowNorm(const ProcessNorm* norm);

    // Shows the figures of the current lines, and of the reference's when there is one; with a
    // judgement, the limits column, the checks' colours and the banner.
    void ShowAnalysis(const CurveAnalysis& current, const CurveAnalysis* reference,
                      const QString& referenceName = QString(), const ProcessJudgement* judgement = nullptr,
                      const ProcessNorm* norm = nullptr);

protected:
    // The chooser's "no norm" entry follows the language; the rest is shown anew by the window.
    void changeEvent(QEvent* event) override;
};
