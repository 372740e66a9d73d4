#pragma once

#include "platform/WineRunner.h"
#include "tests/e2e/RegistryFile.h"
#include "tests/e2e/RunProgram.h"

#include <string>

namespace quarix::testing {

// A fresh wine prefix of its own in a folder of the caller, with no display. Booting a
// prefix takes far longer than copying one, so every prefix is a copy of one booted
// template; the template itself is never run again.
class WinePrefix {
public:
    // Boots a new prefix at `path`; empty text when it works, else what went wrong.
    static std::string BootTemplate(const std::string& wine, const std::string& path);

    WinePrefix(const std::string& wine, const std::string& templatePath, const std::string& path);

    // Runs a program in this prefix and waits until every wine process of the prefix
    // has ended (an installer may leave helpers running after it returns).
    RunResult Run(const ProgramCall& call) const;

    // The Linux path of a path on the prefix's drive C: ("C:\\Target" -> .../drive_c/Target).
    std::string UnixPath(const std::string& windowsPath) const;
    // The current user's Start-menu "Programs" folder.
    std::string UserStartMenuPrograms() const;
    // The all-users Start-menu "Programs" folder, where an installer for all users links.
    std::string AllUsersStartMenuPrograms() const;

    RegistryFile LocalMachine() const; // HKEY_LOCAL_MACHINE
    RegistryFile CurrentUser() const;  // HKEY_CURRENT_USER

private:
    std::string wine_;
    std::string path_;
};

// The wine that runs the test installers on this machine, and the NSIS target to build
// them for. Some kernels cannot start 32-bit programs at all (wine's 32-bit loader fails
// with "Exec format error"); there the 64-bit loader runs installers built for
// amd64-unicode, which exercise the same script lines.
struct WineHost {
    std::string wine;
    std::string nsisTarget; // empty: NSIS's default, 32-bit x86
    std::string bootError;  // empty when the template prefix booted
};

// Boots the template prefix at `templatePath` with `wine`, falling back to the 64-bit
// loader beside it when 32-bit programs cannot start here.
WineHost BootWineHost(const std::string& wine, const std::string& templatePath);

} // namespace quarix::testing
