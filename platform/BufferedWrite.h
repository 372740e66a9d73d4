#pragma once

#include "platform/FileIo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quarix {

// Hands the pieces that `produce` passes on to `write` gathered in a buffer of fixed
// size (a piece larger than the buffer goes on its own), so that a large text is never
// held whole. After the first failed write the rest is skipped. The number of bytes
// written, or nothing when a write failed. Shared by the platforms' file writers.
std::optional<std::uint64_t> WriteThroughBuffer(const std::function<void(const ByteSink&)>& produce,
                                                const std::function<bool(std::string_view)>& write);

// The text of `produce` with its first bytes replaced by `standIn` (as many bytes as it
// has); the bytes it replaced are kept in `head`, to be written last.
std::function<void(const ByteSink&)>
WithHeadHeldBack(const std::function<void(const ByteSink&)>& produce, std::string_view standIn,
                 std::string& head);

// The length of the text `produce` makes, found by running it once without writing.
std::uint64_t CountBytes(const std::function<void(const ByteSink&)>& produce);

// The path prefix of the target's temporary files: "<folder>/.<name>.quarix-".
std::string UnfinishedWritePrefix(const std::string& target);

} // namespace quarix
