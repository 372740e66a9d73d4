#pragma once

#include <string>
#include <string_view>

namespace quarix {

// The key under which Windows finds a relative path: every component with its trailing
// dots and blanks dropped (Windows drops them when it opens a file) and its letters
// folded to one case, so that two paths name the same file exactly when their keys are
// equal. Components are separated by "\" or "/" and come out joined by "\". Letters
// fold as NTFS folds them (see WindowsUpperCase).
std::string WindowsPathKey(std::string_view path);

} // namespace quarix
