#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"

namespace quarix {

// Empties `lines` and fills them with the NSIS script of the project. Reads
// graphics.ini from the configuration folder. Never fails on content.
void CreateScript(const Project& project, const StartupData& startup, ScriptLines& lines);

struct ScriptLayout;

// The same in the given layout: what an earlier Quarix wrote for the project.
void CreateScriptInLayout(const Project& project, const StartupData& startup,
                          const ScriptLayout& layout, ScriptLines& lines);

} // namespace quarix
