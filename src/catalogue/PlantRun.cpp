#include "catalogue/PlantRun.h"

#include "catalogue/CatalogueEntry.h"
#include "catalogue/CatalogueJson.h"

// Flattens a catalogue entry into the record the plant catalogue stores. The run information is
// copied field by field, and the verdict is named only when one exists. The record also holds the
// run's JSON object, its text line without a newline, and the run file's bytes.
PlantRun PlantRunOf(const CatalogueEntry& entry, const std::string& fileBytes) {
    PlantRun run;
    run.station = entry.Info.Station;
    run.fileName = entry.FileName;
    run.start = entry.Start;
    run.durationS = entry.DurationSeconds;
    run.profile = entry.Info.Profile;
    run.operatorName = entry.Info.Operator;
    run.board = entry.Info.Board;
    run.job = entry.Info.Job;
    run.note = entry.Info.Note;
    run.norm = entry.Info.Norm;
    if (entry.OverallVerdict)
        run.verdict = VerdictName(*entry.OverallVerdict);
    run.windowIndex = entry.WindowIndex;
    run.runJson = CatalogueRunJson(entry);
    run.runText = CatalogueRunsText({entry});
    // CatalogueRunsText ends each line with a newline; dropping it leaves runText as the bare
    // line.
    if (!run.runText.empty() && run.runText.back() == '\n')
        run.runText.pop_back();
    run.fileBytes = fileBytes;
    return run;
}
