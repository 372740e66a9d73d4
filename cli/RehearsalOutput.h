#pragma once

#include "rehearsal/RehearsalReport.h"

#include <ostream>

namespace quarix::cli {

// The report as quarix-cli rehearse prints it: each step with what it changed, what
// remains after the uninstall and how it is classified, then the faults.
void WriteRehearsalText(const RehearsalReport& report, std::ostream& out);

// The same as one JSON object (described in the README).
void WriteRehearsalJson(const RehearsalReport& report, std::ostream& out);

const char* RehearsalEndName(RehearsalEnd end);

} // namespace quarix::cli
