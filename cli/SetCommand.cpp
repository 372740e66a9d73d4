#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ScriptFile.h"
#include "model/LanguageList.h"
#include "model/MainProgram.h"
#include "model/Strings.h"
#include "platform/NsisLanguages.h"
#include "platform/NsisLocation.h"

#include <algorithm>

namespace quarix::cli {

namespace {

std::string KnownLabels(const SetupRows& setup) {
    std::string labels;
    for (size_t row = 0; row < setup.Count(); ++row) {
        labels += (row == 0 ? "" : ", ") + setup.LabelAt(row);
    }
    return labels;
}

// The list of choices, each quoted: one of them may be what a user meant.
std::string QuotedChoices(const std::vector<std::string>& choices) {
    std::string text;
    for (const std::string& choice : choices) {
        text += (text.empty() ? "\"" : ", \"") + choice + "\"";
    }
    return text;
}

} // namespace

int RunSet(const Invocation& invocation, CommandContext& context) {
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    SetupRows& setup = file.project.setup;
    // Every assignment is checked before any is made, and before the file is touched.
    std::vector<std::pair<size_t, std::string>> changes;
    for (size_t i = 1; i < invocation.arguments.size(); ++i) {
        const std::string& assignment = invocation.arguments[i];
        const size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            throw UsageError("\"" + assignment + "\" is not LABEL=VALUE");
        }
        // Blanks around the label are only layout; the value stays exactly as given.
        const std::string label = Strings::Trim(std::string_view(assignment).substr(0, equals));
        const long long row = setup.IndexOf(label);
        if (row < 0) {
            throw UsageError("unknown label \"" + label +
                             "\"; the labels are: " + KnownLabels(setup));
        }
        std::string value = assignment.substr(equals + 1);
        // A line break would split the define in the script, and the value would not
        // come back as typed.
        if (value.find_first_of("\r\n") != std::string::npos) {
            throw UsageError("the value of \"" + label + "\" holds a line break");
        }
        // A row with strict choices takes only one of them, as its drop-down offers them.
        // The main program's choices are the programs the file list holds.
        const SetupRows::Aid& aid = setup.AidAt(static_cast<size_t>(row));
        if (aid.strict) {
            const std::vector<std::string> choices = ChoicesWithPrograms(aid, file.project.files);
            if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
                throw UsageError("\"" + value + "\" is not a choice of \"" +
                                 setup.LabelAt(static_cast<size_t>(row)) +
                                 "\"; the choices are: " + QuotedChoices(choices));
            }
        }
        // The languages must be ones this NSIS provides; they are kept in their own form.
        if (aid.kind == InputAid::Languages) {
            const std::string problem = LanguagesProblem(
                value, ModernUiLanguages(FindNsisDataDir(context.startup.NsisDir)));
            if (!problem.empty()) {
                throw UsageError("\"" + setup.LabelAt(static_cast<size_t>(row)) + "\": " + problem);
            }
            value = JoinLanguages(LanguagesOf(value));
        }
        changes.emplace_back(static_cast<size_t>(row), std::move(value));
    }
    RefuseForeignScript(file, invocation.Has("--force"), context.err);
    for (const auto& [row, value] : changes) {
        setup.SetValueAt(row, value);
    }
    WriteScriptFile(file.project, context.startup, file.path);
    return kExitOk;
}

} // namespace quarix::cli
