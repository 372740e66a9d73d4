#pragma once
// Paths and texts of the core are bytes in the local 8-bit encoding (the script's own);
// the window shows them as QString.
#include <QString>

#include <string>
#include <string_view>

namespace quarix {

inline QString FromLocalBytes(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToLocalBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

} // namespace quarix
