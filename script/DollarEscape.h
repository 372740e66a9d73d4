#pragma once

#include <string>
#include <string_view>

namespace quarix {

// The installer reads "$" as the start of a variable when it runs, and "$$" as a "$".
// Names that reach lines it evaluates then (link names, targets, deletes, folders) go
// in with every "$" doubled; the File line keeps the path as it stands, since makensis
// reads it when it compiles.

// The text with every "$" doubled: `text` itself when it holds none, else `buffer`.
std::string_view EscapeDollars(std::string_view text, std::string& buffer);

// The text with every "$$" read as "$": `text` itself when it holds no "$", else
// `buffer`. A "$" that is not doubled stays as it is.
std::string_view UnescapeDollars(std::string_view text, std::string& buffer);

// True when every "$" of the text is doubled, so it reads back as plain text.
bool HasOnlyDoubledDollars(std::string_view text);

} // namespace quarix
