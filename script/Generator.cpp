#include "script/Generator.h"

namespace quarix {

void CreateScript(const Project& /*project*/, const StartupData& /*startup*/, ScriptLines& lines) {
    lines.Clear();
    lines.Append(";Created by QUARIX");
}

} // namespace quarix
