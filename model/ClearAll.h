#pragma once

#include "model/Project.h"
#include "model/SetupLabels.h"
#include "model/StartupData.h"

namespace quarix {

// The reset: no files, the rows of fields.ini with empty values, and the known rows
// (kSetupRowTable) with their defaults and input aids.
void ClearAll(Project& project, const StartupData& startup);

} // namespace quarix
