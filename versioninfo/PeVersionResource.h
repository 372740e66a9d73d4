#pragma once

#include "versioninfo/ByteSource.h"

#include <vector>

namespace quarix {

// The raw bytes of the first version resource of a Windows executable (PE32 or PE32+):
// DOS header, PE header, section table, then the resource tree down to the first
// language of the first resource of type RT_VERSION. Empty when the file is not such
// an executable, has no version resource, or any offset, length or count on the way
// does not fit the file.
std::vector<unsigned char> ReadVersionResource(ByteSource& file);

} // namespace quarix
