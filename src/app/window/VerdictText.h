#pragma once

#include "analysis/ProcessWindow.h"

#include <QString>

// The judgement's verdict and window index in the language in use ("PASS — window index 62 %").
QString VerdictText(const ProcessJudgement& judgement);
