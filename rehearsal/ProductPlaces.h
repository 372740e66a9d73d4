#pragma once

#include "rehearsal/LowerName.h"

#include "rehearsal/RehearsalReport.h"

#include <string>
#include <vector>

namespace quarix {

// Where a product may change a Windows: its install folder (and the folders made to hold
// it), the Start-menu folders, its links on the desktops, its Add/Remove entries and its
// own registry keys (Software\\<publisher or product>). Everything else an installer or
// uninstaller changes is a fault.
class ProductPlaces {
public:
    ProductPlaces(const std::string& installFolder, const std::vector<UninstallEntry>& entries);

    bool HoldsFile(const std::string& windowsPath) const;
    bool HoldsRegistryKey(const std::string& key) const;
    // A key a step added: one of the product's, or a key made to hold its Add/Remove entry
    // (a per-user entry is often the first below HKCU's "Uninstall"). A value there is
    // not the product's all the same.
    bool HoldsAddedKey(const std::string& key) const;

private:
    std::string installFolder_;              // lower case
    std::vector<std::string> uninstallKeys_; // lower case
    std::vector<std::string> names_;         // lower case: key names, publishers, product names
};

// True when `path` is `folder` or lies below it (both lower case, "\\" separated).
bool IsAtOrBelow(const std::string& path, const std::string& folder);

} // namespace quarix
