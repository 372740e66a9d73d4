#pragma once

#include "rehearsal/SnapshotDifference.h"

#include <optional>
#include <string>

namespace quarix {

// What wine changes by itself is the same in every copy of one template, so it is
// measured once and kept beside the template: each later rehearsal saves two runs of
// wine. One entry a line: "F " + a lower-case path, "R " + a lower-case key or value.

// Nothing when the file is missing or unreadable.
std::optional<WineNoise> ReadNoiseFile(const std::string& path);

// Replaces the file whole; a failed write leaves no file (the next rehearsal measures again).
void WriteNoiseFile(const std::string& path, const WineNoise& noise);

} // namespace quarix
