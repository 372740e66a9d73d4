#include "model/ClearAll.h"

#include "model/SetupRowTable.h"

namespace quarix {

void ClearAll(Project& project, const StartupData& startup) {
    project.files.clear();
    project.addedFolders.clear();
    SetupRows& setup = project.setup;
    setup.Clear();
    for (const std::string& key : startup.FieldKeys) {
        setup.Write(startup.FieldLabels.Read(key), "");
    }
    // The known rows take their defaults and input aids in the place fields.ini gives them;
    // those it does not list are appended when the reset always makes them.
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (!row.alwaysPresent && setup.IndexOf(row.label) < 0) {
            continue;
        }
        setup.Write(row.label, row.defaultValue);
        if (row.aid == InputAid::Ellipsis) {
            setup.GiveEllipsis(row.label);
        } else if (row.aid == InputAid::Languages) {
            setup.GiveLanguagePicker(row.label);
        } else if (row.aid == InputAid::Choices) {
            setup.GiveChoices(row.label, ChoicesOf(row, startup), row.strict, row.programsFollow);
        }
    }
}

} // namespace quarix
