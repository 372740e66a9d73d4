#include "script/Import.h"

#include "model/ClearAll.h"

namespace quarix {

bool IsCreatedByQuarix(const ScriptLines& lines) {
    return lines.At(0) == kMarkerLine;
}

void AnalyzeScript(const ScriptLines& /*lines*/, const StartupData& startup, Project& project) {
    ClearAll(project, startup);
}

} // namespace quarix
