#pragma once

#include <string>

namespace quarix {

// The wine on PATH; empty text where there is none (and on Windows, which needs none).
std::string DefaultWine();

} // namespace quarix
