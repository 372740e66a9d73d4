/*
 * Looks up wine and makensis and boots the template prefix on the first call, then returns the
 * same constant session to later callers. If either tool is absent it returns before booting,
 * leaving bootError empty, so callers check SkipReason first.
 */
#include "tests/e2e/WineSession.h"

#include "platform/NsisLocation.h"
#include "platform/WineRunner.h"
#include "tests/support/TempDir.h"

namespace quarix::testing {

std::string WineSession::SkipReason() const {
    if (wine.empty()) {
        return "wine not found";
    }
    if (nsisDir.empty()) {
        return "makensis not found";
    }
    return {};
}

const WineSession& TheWineSession() {
    static const TempDir folder; // removed when the program ends
    static const WineSession session = [] {
        WineSession made;
        made.wine = FindWineOnPath();
        made.nsisDir = FindNsisDir();
        if (made.wine.empty() || made.nsisDir.empty()) {
            return made;
        }
        made.templatePath = folder.File("template prefix");
        const WineHost host = BootWineHost(made.wine, made.templatePath);
        // The wine the boot reports replaces the one found.
        made.wine = host.wine;
        made.nsisTarget = host.nsisTarget;
        made.bootError = host.bootError;
        return made;
    }();
    return session;
}

} // namespace quarix::testing
