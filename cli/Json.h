#pragma once

#include <ostream>
#include <string_view>

namespace quarix::cli {

// Writes the text as a JSON string, quotes included: on Windows converted from the ANSI
// code page, where Quarix keeps its text. Valid UTF-8 passes as it is; a
// byte that is not part of valid UTF-8 (a path in a Latin-1 or Windows code page) is
// written as the escape of the lone surrogate U+DC00 plus the byte ("\xE9" as
// "\udce9"), the "surrogateescape" convention: the output is plain ASCII JSON where it
// is not UTF-8, no real character reads the same, and the bytes can be restored
// (in Python, os.fsencode(json.loads(text)) on POSIX).
void WriteJsonString(std::ostream& out, std::string_view local);

} // namespace quarix::cli
