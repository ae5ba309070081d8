#pragma once

#include "base/Exception.h"

class QSqlError;

// Why the plant catalogue could not take a run: decides the status line's words, never whether a
// run is kept (it always is, in the outbox).
enum class PlantProblem { Unreachable, LoginRefused, Refused, NewerSchema, Outbox };

class PlantError : public Exception {
public:
    // reason: the short form for the status line, such as the server's own words.
    PlantError(PlantProblem problem, const std::string& message, const std::string& reason)
        : Exception(message), problem(problem), reason(reason) {}
    PlantProblem Problem() const { return problem; }
    const std::string& Reason() const { return reason; }

private:
    PlantProblem problem;
    std::string reason;
};

// A driver's failure as a PlantError: what was being done, then the server's own words.
PlantError PlantFailure(const std::string& doing, const QSqlError& error, bool connecting);
