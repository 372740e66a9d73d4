#include "ui/FileNameText.h"

#include "model/PathParts.h"

namespace quarix {

QString FileNameText(const std::string& path) {
    std::string_view name = FileNamePart(path);
    if (name.empty()) {
        name = path;
    }
    return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace quarix
