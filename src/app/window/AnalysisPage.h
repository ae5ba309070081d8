#pragma once

#include "analysis/CurveAnalysis.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SpinEdit;

// The "Analysis" page: a table of the figures of each line (and of the reference run's
// lines beside them), the difference of the peaks, the four thresholds as editors, the
// switches of the chart's analysis marks and of the profile overlay, and the reference run's
// buttons. It only shows and holds values; the window wires it to the chart.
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

    AnalysisThresholds Thresholds() const;
    void SetThresholds(const AnalysisThresholds& thresholds);

    // Shows the figures of the current lines, and of the reference's when there is one.
    void ShowAnalysis(const CurveAnalysis& current, const CurveAnalysis* reference,
                      const QString& referenceName = QString());
};
