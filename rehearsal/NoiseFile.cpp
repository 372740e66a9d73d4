/*
 * Stores the names that make up a WineNoise as tagged lines below a header, and reads them back.
 * Neither function lets a file error out: reading then gives nothing, and writing gives up
 * silently.
 */
#include "rehearsal/NoiseFile.h"

#include "platform/FileIo.h"

#include <stdexcept>

namespace quarix {

namespace {

// A file must start with exactly this line, so changing it makes files written before count as
// unreadable.
constexpr std::string_view kHeader = "quarix wine noise 1\n";

} // namespace

std::optional<WineNoise> ReadNoiseFile(const std::string& path) {
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!text.starts_with(kHeader)) {
        return std::nullopt;
    }
    WineNoise noise;
    size_t at = kHeader.size();
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The writer ends each line with a break, so a last line without one means that the file
        // is incomplete, and none of it is used.
        if (end == std::string::npos) {
            return std::nullopt; // cut short
        }
        const std::string_view line = std::string_view(text).substr(at, end - at);
        if (line.starts_with("F ")) {
            noise.files.emplace(line.substr(2));
        } else if (line.starts_with("R ")) {
            noise.registry.emplace(line.substr(2));
        }
        at = end + 1;
    }
    return noise;
}

void WriteNoiseFile(const std::string& path, const WineNoise& noise) {
    std::string text(kHeader);
    for (const auto& [tag, names] :
         {std::pair{"F ", &noise.files}, std::pair{"R ", &noise.registry}}) {
        for (const std::string& name : *names) {
            // A name with a line break would be read back as two lines, so it is left out.
            if (name.find('\n') == std::string::npos) {
                text += tag + name + "\n";
            }
        }
    }
    try {
        WriteFileReplacing(path, text);
    } catch (const std::exception&) {
    }
}

} // namespace quarix
