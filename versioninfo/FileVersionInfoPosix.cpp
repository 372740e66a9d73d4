// Where the system has no version functions, the built-in reader reads the file.
#include "versioninfo/FileVersionInfo.h"

#include "versioninfo/ByteSource.h"
#include "versioninfo/PeVersionResource.h"
#include "versioninfo/VersionBlock.h"
#include "versioninfo/VersionQuery.h"

namespace quarix {

std::string NarrowVersionText(std::span<const unsigned char> utf16) {
    return Utf16ToUtf8(utf16);
}

void FileVersionInfo::Load(const std::string& path) {
    FileBytes file(path);
    Buffer = ReadVersionResource(file);
    ReadVersionValuesBuiltIn(*this);
}

} // namespace quarix
