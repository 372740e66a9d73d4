#include "model/Startup.h"

#include "model/PathParts.h"
#include "model/SetupRowTable.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/NsisLocation.h"

#include <stdexcept>

namespace quarix {

namespace {

constexpr std::string_view kFieldsIni = "fields.ini";
constexpr std::string_view kGraphicsIni = "graphics.ini";

std::string JoinPath(const std::string& dir, std::string_view fileName) {
    std::string path = dir;
    path += kPathSeparator;
    path += fileName;
    return path;
}

// Beside the executable when either file is there (a build tree, a portable copy);
// otherwise the data folder of an installed copy, bin/../share/quarix.
std::string FindConfigDir(const std::string& programDir) {
    if (RegularFileExists(JoinPath(programDir, kFieldsIni)) ||
        RegularFileExists(JoinPath(programDir, kGraphicsIni))) {
        return programDir;
    }
    std::string installed = programDir;
    for (const std::string_view part : {"..", "share", "quarix"}) {
        installed = JoinPath(installed, part);
    }
    return installed;
}

} // namespace

std::string ProgramFile(const StartupData& startup, std::string_view fileName) {
    return JoinPath(startup.ProgramDir, fileName);
}

std::string ConfigFile(const StartupData& startup, std::string_view fileName) {
    return JoinPath(startup.ConfigDir.empty() ? startup.ProgramDir : startup.ConfigDir, fileName);
}

StartupData LoadStartupData(const std::string& executablePath, std::string nsisDir) {
    StartupData startup;
    startup.ProgramDir = DirectoryPart(executablePath);
    startup.ConfigDir = FindConfigDir(startup.ProgramDir);

    {
        const IniFile fields(ConfigFile(startup, kFieldsIni));
        startup.FieldKeys = fields.KeyNames("Basic");
        for (const std::string& key : startup.FieldKeys) {
            startup.FieldLabels.Write(key, fields.ReadString("Basic", key, "UNKNOWN"));
        }
    }
    // A row the script cannot carry would lose its value on the next save: refuse the
    // configuration rather than drop the value unseen.
    if (const std::string problem = FieldKeysProblem(startup); !problem.empty()) {
        throw std::runtime_error(ConfigFile(startup, kFieldsIni) + ": " + problem);
    }
    {
        const IniFile graphics(ConfigFile(startup, kGraphicsIni));
        startup.GraphicsThemes = graphics.SectionNames();
    }
    startup.NsisDir = std::move(nsisDir);
    return startup;
}

StartupData LoadStartupData(const std::string& executablePath) {
    return LoadStartupData(executablePath, FindNsisDir());
}

} // namespace quarix
