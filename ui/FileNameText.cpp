/*
 * Gives the last part of a path as display text, converted from local bytes.
 */
#include "ui/FileNameText.h"

#include "model/PathParts.h"
#include "ui/LocalText.h"

namespace quarix {

QString FileNameText(const std::string& path) {
    std::string_view name = FileNamePart(path);
    if (name.empty()) {
        name = path;
    }
    return FromLocalBytes(name);
}

} // namespace quarix
