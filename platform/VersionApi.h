#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarix {

// Windows only: the system's version-information functions, in their A forms.

// GetFileVersionInfoSizeA and GetFileVersionInfoA: the file's version block, as large
// as the system says; empty when the file has none or cannot be read.
std::vector<unsigned char> SystemVersionBlock(const std::string& path);

// VerQueryValueA on a block from SystemVersionBlock: where the value starts and its
// length (bytes for binary values, characters for texts), or nothing when the block
// lacks it. The texts are ANSI, and the call writes them into the block's spare room,
// which is why the block is not const.
struct SystemVersionValue {
    const void* data;
    std::size_t length;
};
std::optional<SystemVersionValue> QuerySystemVersionValue(std::vector<unsigned char>& block,
                                                          const std::string& subBlock);

// VerLanguageNameA: the name of the language of a translation entry (the language
// identifier in the low 16 bits).
std::string SystemLanguageName(std::uint32_t translation);

} // namespace quarix
