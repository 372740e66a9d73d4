#pragma once

#include "model/LabelledRows.h"

#include <string>
#include <vector>

namespace quarix {

// What start-up reads once and every later command only reads.
struct StartupData {
    std::string ProgramDir;
    // Where fields.ini and graphics.ini were read: ProgramDir, or the data folder of an
    // installed copy. Empty means ProgramDir.
    std::string ConfigDir;
    std::string NsisDir;
    std::vector<std::string> FieldKeys; // keys of section "Basic" of fields.ini
    LabelledRows FieldLabels;           // key -> label of its setup row
    std::vector<std::string> GraphicsThemes;
};

} // namespace quarix
