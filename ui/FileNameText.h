#pragma once

#include <QString>

#include <string>

namespace quarix {

// The file-name part of a path, for messages that name a file; the whole path when
// it ends in a separator.
QString FileNameText(const std::string& path);

} // namespace quarix
