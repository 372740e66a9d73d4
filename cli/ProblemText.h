#pragma once

#include "script/ProjectCheck.h"

#include <ostream>
#include <vector>

namespace quarix::cli {

// One line per problem: its severity, its place (a setup row by label, a file row by
// number, counted from 1, and path) and what to do, e.g.
//   error: file row 2 (/build/app.dll): The file does not exist. ...
void WriteProblems(const std::vector<Problem>& problems, std::ostream& out);

} // namespace quarix::cli
