#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quarix::cli {

// The command line's program: `words` are its arguments without the program's name;
// `executablePath` is the running executable, beside which (or in ../share/quarix)
// start-up finds its configuration. Returns the exit code; never throws.
int RunQuarixCli(const std::vector<std::string>& words, const std::string& executablePath,
                 std::ostream& out, std::ostream& err);

} // namespace quarix::cli
