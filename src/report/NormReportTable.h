#pragma once

#include "report/RunReport.h"

struct ProcessJudgement;
struct ProcessNorm;

// The norm beside the analysis: its name and the verdict with the window index in the caption; a
// row per limited figure with its limits and each line's check, the peak difference's limit and
// check, and each line's verdict and index (with its gap named).
ReportTable NormReportTable(const ProcessNorm& norm, const ProcessJudgement& judgement);

// Puts the norm's table right after the report's first table, the analysis.
void AddNormTable(RunReport& report, const ProcessNorm& norm, const ProcessJudgement& judgement);
