#pragma once

#include "platform/NsisLocation.h"
#include "platform/WineRunner.h"
#include "tests/support/TempDir.h"

#include <string>

namespace quarix::testing {

// What every rehearsal of this test program shares: a home folder of the test's own
// (the real one is never at risk, even should a link to it survive), the cache folder
// with the one template prefix that every rehearsal copies, and the tools.
struct RehearsalMachine {
    TempDir home;
    TempDir cacheHome; // XDG_CACHE_HOME; the template is in its "quarix" folder
    TempDir work;
    std::string wine = FindWineOnPath();
    std::string nsisDir = FindNsisDir();

    std::string CacheFolder() const { return cacheHome.File("quarix"); }
};

RehearsalMachine& TheRehearsalMachine();

} // namespace quarix::testing
