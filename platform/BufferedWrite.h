#pragma once

#include "platform/FileIo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace quarix {

// Hands the pieces that `produce` passes on to `write` gathered in a buffer of fixed
// size (a piece larger than the buffer goes on its own), so that a large text is never
// held whole. After the first failed write the rest is skipped. The number of bytes
// written, or nothing when a write failed. Shared by the platforms' file writers.
std::optional<std::uint64_t> WriteThroughBuffer(const std::function<void(const ByteSink&)>& produce,
                                                const std::function<bool(std::string_view)>& write);

} // namespace quarix
