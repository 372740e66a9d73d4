// The checks of the rows that choose the installer's kind: each holds one of its choices,
// and the main program that the desktop link and the finish page start is a listed program.
#include "model/MainProgram.h"
#include "model/SetupLabels.h"
#include "model/SetupRowTable.h"
#include "script/CheckContext.h"

#include <algorithm>

namespace quarix {

namespace {

std::string ChoiceList(std::span<const std::string_view> choices) {
    std::string text;
    for (const std::string_view choice : choices) {
        text += text.empty() ? "" : ", ";
        text += Quoted(choice);
    }
    return text;
}

// A row of fixed choices holding something else would build an installer of a kind
// nobody chose (the generator reads any other text as the default).
void CheckFixedChoice(CheckContext& context, const SetupRowDefinition& row) {
    const SetupRows& setup = context.project.setup;
    if (setup.IndexOf(row.label) < 0) {
        return;
    }
    const std::string value = setup.Read(row.label);
    if (value.empty()) {
        return; // the generator takes the default
    }
    if (std::find(row.choices.begin(), row.choices.end(), value) != row.choices.end()) {
        return;
    }
    context.SetupProblem(Severity::Error, row.label,
                         Quoted(value) + " is not one of the choices " + ChoiceList(row.choices) +
                             ". Pick one from the list.");
}

} // namespace

void CheckInstallerKind(CheckContext& context) {
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (row.strict && !row.themesFollow && !row.programsFollow) {
            CheckFixedChoice(context, row);
        }
    }

    const SetupRows& setup = context.project.setup;
    const std::string program = setup.Read(kMainProgramLabel);
    const bool named = !program.empty() && program != kNoneValue;
    const bool listed = named && MainProgramRow(context.project.files, program) != kNoMainProgram;
    if (named && !listed) {
        context.SetupProblem(Severity::Error, kMainProgramLabel,
                             Quoted(program) +
                                 " is not a program of the file list, so the installer would "
                                 "have no main program to link to or start. Pick one of the "
                                 "listed .exe files, or (none).");
    }
    if (listed) {
        return;
    }
    constexpr std::string_view kYesValue = "yes";
    if (setup.Read(kDesktopShortcutLabel) == kYesValue) {
        context.SetupProblem(Severity::Error, kDesktopShortcutLabel,
                             "A desktop shortcut links to the main program, and none is "
                             "chosen. Pick the Main Program, or set this row to no.");
    }
    if (setup.Read(kRunAfterInstallLabel) == kYesValue) {
        context.SetupProblem(Severity::Error, kRunAfterInstallLabel,
                             "The finish page starts the main program, and none is chosen. "
                             "Pick the Main Program, or set this row to no.");
    }
}

} // namespace quarix
