#pragma once

#include <string>

namespace quarix {

// Replaces each link of the prefix's user profiles (Documents, Desktop, Downloads, Music,
// Pictures, Videos, Templates: wineboot points them at the home folder), in every
// profile, Public included, with an empty folder of the prefix. Empty text when it
// works, else what went wrong.
std::string CutLinksToHome(const std::string& prefix);

// True when a profile of the prefix still has a user folder that is a link.
bool HasLinksToHome(const std::string& prefix);

} // namespace quarix
