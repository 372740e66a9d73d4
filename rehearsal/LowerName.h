#pragma once

#include <string>
#include <string_view>

namespace quarix {

// The lower-case form that the rehearsal compares Windows names, registry keys and values
// by (ASCII letters only, as every snapshot key is made).
std::string LowerName(std::string_view text);

} // namespace quarix
