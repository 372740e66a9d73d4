#pragma once

#include <string>

namespace quarix {

// The title line of the About box: the program's description, " v", and its fixed file
// version ("Quarix v1.0.0.0"). On Windows both come from the version resource of the
// executable at executablePath; elsewhere, where executables carry no such resource,
// from the name and version the program was built with.
std::string ProgramVersionTitle(const std::string& executablePath);

} // namespace quarix
