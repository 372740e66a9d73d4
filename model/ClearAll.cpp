#include "model/ClearAll.h"

namespace quarix {

void ClearAll(Project& project, const StartupData& startup) {
    project.files.clear();
    SetupRows& setup = project.setup;
    setup.Clear();
    for (const std::string& key : startup.FieldKeys) {
        setup.Write(startup.FieldLabels.Read(key), "");
    }

    setup.Write(kLicenseLabel, kNoneValue);
    setup.GiveEllipsis(kLicenseLabel);

    setup.Write(kGraphicsLabel, kDefaultValue);
    std::vector<std::string> themes{std::string(kDefaultValue)};
    themes.insert(themes.end(), startup.GraphicsThemes.begin(), startup.GraphicsThemes.end());
    setup.GiveChoices(kGraphicsLabel, std::move(themes));

    setup.Write(kPathLabel, kDefaultValue);
    setup.GiveChoices(kPathLabel, {std::string(kDefaultValue), "$PROGRAMFILES\\${APPLICATION_NAME}",
                                   std::string(kPublisherInstallPath)});
}

} // namespace quarix
