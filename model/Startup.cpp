#include "model/Startup.h"

#include "model/PathParts.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/NsisLocation.h"

namespace quarix {

std::string ProgramFile(const StartupData& startup, std::string_view fileName) {
    std::string path = startup.ProgramDir;
    path += kPathSeparator;
    path += fileName;
    return path;
}

StartupData LoadStartupData(const std::string& executablePath, std::string nsisDir) {
    StartupData startup;
    startup.ProgramDir = DirectoryPart(executablePath);

    {
        const IniFile fields(ProgramFile(startup, "fields.ini"));
        startup.FieldKeys = fields.KeyNames("Basic");
        for (const std::string& key : startup.FieldKeys) {
            startup.FieldLabels.Write(key, fields.ReadString("Basic", key, "UNKNOWN"));
        }
    }
    {
        const IniFile graphics(ProgramFile(startup, "graphics.ini"));
        startup.GraphicsThemes = graphics.SectionNames();
    }
    startup.NsisDir = std::move(nsisDir);
    return startup;
}

StartupData LoadStartupData(const std::string& executablePath) {
    return LoadStartupData(executablePath, FindNsisDir());
}

} // namespace quarix
