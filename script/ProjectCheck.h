#pragma once

// The project check: what would make makensis fail or crash, or build an installer
// that is silently wrong (errors), and what compiles but is likely a mistake
// (warnings), each named by its setup row or file row. It reads the project and never
// changes it; values go into the script as they stand.

#include "model/Project.h"
#include "model/StartupData.h"
#include "platform/WorkControl.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

enum class Severity { Error, Warning };

// Where a problem lies: a setup row by its label, or a file row by its index in display
// order and its path. A problem of the file list as a whole has the row kWholeList.
struct ProblemPlace {
    enum class Kind { Setup, File } kind;
    std::string label;
    size_t row = 0;
    std::string path;

    static constexpr size_t kWholeList = static_cast<size_t>(-1);
};

// A command that mends a problem for the user, which a window showing it may offer.
enum class ProblemRemedy { None, AddNewFiles };

struct Problem {
    Severity severity;
    ProblemPlace place;
    std::string message; // one sentence: what is wrong and what to do
    ProblemRemedy remedy = ProblemRemedy::None;
};

// What a compile needs before anything else: an application name and at least one file.
bool HasEnoughToCompile(const Project& project);

// Why a compile cannot start, as one sentence without its closing period: "You have not
// entered enough information: the project needs an Application Name and at least one
// file" (or just the one that is missing). Empty when the project has both.
std::string MissingForCompile(const Project& project);

// Checks the project as makensis will see its script. Relative paths are taken from
// `scriptFolder`, where the script is compiled (the current folder when empty).
// Setup problems come first, in the order of the grid's rows, then the file rows' in
// display order, then those of the whole list. Linear in the number of rows.
// `control` counts the file rows checked; a stop asked ends the check early, with part
// of the problems.
std::vector<Problem> CheckProject(const Project& project, const StartupData& startup,
                                  std::string_view scriptFolder = {},
                                  WorkControl* control = nullptr);

bool HasErrors(const std::vector<Problem>& problems);

// "2 errors, 1 warning"; "no problems" for an empty list.
std::string ProblemCountText(const std::vector<Problem>& problems);

} // namespace quarix
