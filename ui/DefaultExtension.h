#pragma once

#include <string>
#include <string_view>

namespace quarix {

// The file a name typed in a file dialog stands for. A name that exists as typed is
// used as it is, so a license file "LICENSE" or a script without an extension can be
// picked; only a name that names nothing and has no extension gets "." and the
// default extension.
std::string WithDefaultExtension(const std::string& typed, std::string_view extension);

} // namespace quarix
