/*
 * Completes a typed name with a default extension given without its dot, so "setup" with "nsi"
 * becomes "setup.nsi" if no "setup" exists.
 */
#include "ui/DefaultExtension.h"

#include "model/PathParts.h"
#include "platform/FileIo.h"

#include <filesystem>

namespace quarix {

std::string WithDefaultExtension(const std::string& typed, std::string_view extension) {
    std::error_code ec;
    if (typed.empty() || std::filesystem::exists(NativePath(typed), ec) ||
        !ExtensionPart(typed).empty() || FileNamePart(typed).empty()) {
        return typed;
    }
    return typed + "." + std::string(extension);
}

} // namespace quarix
