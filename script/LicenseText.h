#pragma once

#include <string_view>

namespace quarix {

// How makensis takes a license file's bytes for the license page. It decodes plain text
// and RTF alike: UTF-16 after its byte order mark (little or big endian), UTF-8 after its
// mark or without one, and, where the system has an ANSI code page, any other bytes in
// that code page. What it cannot decode stops the build.
enum class LicenseText {
    Readable,
    Empty,       // compiles, but the license page shows nothing
    Undecodable, // makensis refuses the file
};

// `ansiFallback`: bytes that are not UTF-8 are read in the system's ANSI code page (on
// Windows); without one (a UTF-8 system) they cannot be decoded.
LicenseText JudgeLicenseText(std::string_view bytes, bool ansiFallback);

} // namespace quarix
