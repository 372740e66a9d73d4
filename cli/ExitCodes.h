#pragma once

namespace quarix::cli {

// What quarix-cli exits with. A failed makensis passes its own exit code through.
inline constexpr int kExitOk = 0;
// The command could not do its work: a file that cannot be read or written, a foreign
// script without --force, problems the check calls errors, a refused build.
inline constexpr int kExitFailure = 1;
// The command line itself is wrong.
inline constexpr int kExitUsage = 2;
// makensis is not installed (the shells' code for a command that is not found).
inline constexpr int kExitNoMakensis = 127;
// rehearse: wine is not installed (the same code).
inline constexpr int kExitNoWine = 127;

} // namespace quarix::cli
