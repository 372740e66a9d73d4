// Feeds arbitrary text to the makensis output reader: the first line is the script's
// path, the rest makensis's output. A warning count below zero is a fault, and so is an
// error line that differs from the plain search (every opening tried against the next
// " on line "), which the reader must match while staying linear.
#include "model/PathParts.h"
#include "script/MakensisOutput.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::optional<size_t> PlainErrorLine(std::string_view output, std::string_view scriptPath) {
    constexpr std::string_view kIntro = "Error in script \"";
    constexpr std::string_view kOnLine = "\" on line ";
    std::optional<size_t> found;
    for (size_t at = output.find(kIntro); at != std::string_view::npos;
         at = output.find(kIntro, at + 1)) {
        const size_t nameStart = at + kIntro.size();
        const size_t nameEnd = output.find(kOnLine, nameStart);
        if (nameEnd == std::string_view::npos) {
            break;
        }
        const std::string_view name = output.substr(nameStart, nameEnd - nameStart);
        size_t line = 0;
        const char* numberStart = output.data() + nameEnd + kOnLine.size();
        const auto [next, error] =
            std::from_chars(numberStart, output.data() + output.size(), line);
        static_cast<void>(next);
        if (error == std::errc() && (name == scriptPath || quarix::FileNamePart(name) ==
                                                               quarix::FileNamePart(scriptPath))) {
            found = line;
        }
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t newline = text.find('\n');
    const std::string_view scriptPath = text.substr(0, newline);
    const std::string_view output =
        newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

    static_cast<void>(quarix::InstallerFromMakensisOutput(output));
    if (quarix::MakensisWarningCount(output) < 0) {
        std::abort();
    }
    // The plain search costs the square of the length; it checks the short inputs.
    const std::optional<size_t> line = quarix::MakensisErrorLine(output, scriptPath);
    if (output.size() <= 4096 && line != PlainErrorLine(output, scriptPath)) {
        std::abort();
    }
    return 0;
}
