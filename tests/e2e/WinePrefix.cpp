#include "tests/e2e/WinePrefix.h"

#include "rehearsal/UserFolders.h"

#include <filesystem>
#include <stdexcept>

namespace quarix::testing {

namespace {

using namespace std::chrono_literals;

std::string WineServerBeside(const std::string& wine) {
    return std::filesystem::path(wine).replace_filename("wineserver").string();
}

RunResult RunInPrefix(const std::string& wine, const std::string& prefix, const ProgramCall& call) {
    const std::vector<std::pair<std::string, std::string>> env{
        {"WINEPREFIX", prefix},
        {"WINEDEBUG", "-all"},
        // wine's menu builder would write a menu entry into the home folder for every
        // Start-menu link an installer makes.
        {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}};
    RunResult result = RunProgram(call, env, 180s);
    RunProgram({WineServerBeside(wine), {result.timedOut ? "-k" : "-w"}, {}}, env, 120s);
    return result;
}

} // namespace

std::string WinePrefix::BootTemplate(const std::string& wine, const std::string& path) {
    const RunResult boot = RunInPrefix(wine, path, {wine, {"wineboot", "-i"}, {}});
    if (boot.exitCode != 0) {
        return "wineboot failed (exit " + std::to_string(boot.exitCode) + "): " + boot.output;
    }
    return CutLinksToHome(path);
}

WinePrefix::WinePrefix(const std::string& wine, const std::string& templatePath,
                       const std::string& path)
    : wine_(wine), path_(path) {
    std::filesystem::copy(templatePath, path_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::copy_symlinks);
    // The template's links were cut when it booted; a copy is checked again, since nothing
    // may run in a prefix whose user folders lead to the home folder.
    if (const std::string cut = CutLinksToHome(path_); !cut.empty()) {
        throw std::runtime_error(cut);
    }
}

RunResult WinePrefix::Run(const ProgramCall& call) const {
    return RunInPrefix(wine_, path_, call);
}

std::string WinePrefix::UnixPath(const std::string& windowsPath) const {
    std::string rest = windowsPath.substr(2); // after "C:"
    for (char& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path_ + "/drive_c" + rest;
}

std::string WinePrefix::UserStartMenuPrograms() const {
    // The profile folder is named after the Unix user; "Public" is the shared one.
    for (const auto& entry : std::filesystem::directory_iterator(path_ + "/drive_c/users")) {
        if (entry.is_directory() && entry.path().filename() != "Public") {
            return (entry.path() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
                .string();
        }
    }
    return {};
}

std::string WinePrefix::AllUsersStartMenuPrograms() const {
    return path_ + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs";
}

RegistryFile WinePrefix::LocalMachine() const {
    return RegistryFile::Read(path_ + "/system.reg");
}

RegistryFile WinePrefix::CurrentUser() const {
    return RegistryFile::Read(path_ + "/user.reg");
}

WineHost BootWineHost(const std::string& wine, const std::string& templatePath) {
    WineHost host{wine, {}, WinePrefix::BootTemplate(wine, templatePath)};
    if (host.bootError.find("Exec format error") == std::string::npos) {
        return host;
    }
    // Debian's /usr/bin/wine starts the 32-bit loader; the 64-bit one lives beside it.
    for (const std::string& candidate :
         {std::filesystem::path(wine).replace_filename("wine64").string(),
          std::string("/usr/lib/wine/wine64")}) {
        if (!std::filesystem::is_regular_file(candidate)) {
            continue;
        }
        std::filesystem::remove_all(templatePath);
        const std::string error = WinePrefix::BootTemplate(candidate, templatePath);
        if (error.empty()) {
            return {candidate, "amd64-unicode", {}};
        }
        host.bootError += "\n" + candidate + ": " + error;
    }
    return host;
}

} // namespace quarix::testing
