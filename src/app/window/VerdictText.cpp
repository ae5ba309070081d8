/*
 * Puts a judgement into one translated line: the verdict's word, a dash, and the window index
 * rounded to whole percent, or a note that there is none.
 */
#include "app/window/VerdictText.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString VerdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return QCoreApplication::translate("Verdict", "PASS");
    case Verdict::Fail:
        return QCoreApplication::translate("Verdict", "FAIL");
    case Verdict::Incomplete:
        // Incomplete, and any value not listed above, falls through to INCOMPLETE below.
        break;
    }
    return QCoreApplication::translate("Verdict", "INCOMPLETE");
}

} // namespace

QString VerdictText(const ProcessJudgement& judgement) {
    // A window index of 61.6 is rounded to 62 and shown without decimals.
    const QString index = judgement.WindowIndex
                              ? QCoreApplication::translate("Verdict", "window index %1 %")
                                    .arg(QString::number(std::round(*judgement.WindowIndex), 'f', 0))
                              : QCoreApplication::translate("Verdict", "no window index");
    return QCoreApplication::translate("Verdict", "%1 — %2").arg(VerdictWord(judgement.Overall), index);
}
