/*
 * Answers questions about setup rows from two sources: the fixed table of known rows and the keys
 * and labels loaded at start-up. A key that matches a table row's define belongs to that row; any
 * other key makes an extra row. That one lookup decides which keys become extra rows, which labels
 * a script carries and which checks a key must pass. Defaults and choices come from the table,
 * completed by the current setup values or the loaded themes.
 */
#include "model/SetupRowTable.h"

namespace quarix {

namespace {

// The Modern UI's own defines: a key of that name would change the installer's pages.
constexpr std::string_view kModernUiPrefix = "MUI_";

// Letters are tested as ASCII ranges, so the result does not depend on the locale. A leading digit
// is accepted.
bool IsPlainDefineName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// A define the script writes from a known row besides the row's own.
bool IsDerivedDefine(std::string_view name) {
    // substr stops at the end of a shorter name, so "MUI" is compared as it is and nothing throws.
    if (SameLabel(name.substr(0, kModernUiPrefix.size()), kModernUiPrefix)) {
        return true;
    }
    for (const SetupRowDefinition& row : kSetupRowTable) {
        for (const std::string_view define : row.alsoDefines) {
            if (SameLabel(define, name)) {
                return true;
            }
        }
    }
    return false;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

// The result points into the table itself; nullptr means that no known row writes this define.
const SetupRowDefinition* SetupRowOfDefine(std::string_view define) {
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (SameLabel(row.define, define)) {
            return &row;
        }
    }
    return nullptr;
}

// The current user is tested first, so the architecture makes no difference there. Any other
// value, "Ask" included, gives a Program Files path, and any architecture but "64-bit" gives the
// 32-bit one.
std::string_view InstallPathDefault(std::string_view architecture, std::string_view installFor) {
    if (installFor == kCurrentUserValue) {
        return kUserInstallPath;
    }
    return architecture == k64BitValue ? k64BitInstallPath : k32BitInstallPath;
}

std::string_view DefaultInScript(const SetupRowDefinition& row, const SetupRows& setup) {
    // Worked out from the rows' present values at each call, so a result kept from before either
    // row changed may be out of date.
    if (row.defaultFollowsKind) {
        return InstallPathDefault(setup.Read(kArchitectureLabel), setup.Read(kInstallForLabel));
    }
    return row.defaultInScript;
}

std::vector<std::string> ChoicesOf(const SetupRowDefinition& row, const StartupData& startup) {
    std::vector<std::string> choices(row.choices.begin(), row.choices.end());
    // Themes go after the fixed choices, which keeps the table's first choice in first place.
    if (row.themesFollow) {
        choices.insert(choices.end(), startup.GraphicsThemes.begin(), startup.GraphicsThemes.end());
    }
    return choices;
}

std::vector<ExtraSetupRow> ExtraSetupRows(const StartupData& startup) {
    std::vector<ExtraSetupRow> rows;
    for (const std::string& key : startup.FieldKeys) {
        if (SetupRowOfDefine(key) == nullptr) {
            rows.push_back({key, startup.FieldLabels.Read(key)});
        }
    }
    return rows;
}

std::vector<std::string> CarriedLabels(const StartupData& startup) {
    std::vector<std::string> labels;
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (row.carriedByScript) {
            labels.emplace_back(row.label);
        }
    }
    // The extra rows are a temporary list made for this loop, so their labels can be moved out.
    for (ExtraSetupRow& row : ExtraSetupRows(startup)) {
        labels.push_back(std::move(row.label));
    }
    return labels;
}

// Stops at the first problem in key order; an empty result means there is none.
std::string FieldKeysProblem(const StartupData& startup) {
    for (const std::string& key : startup.FieldKeys) {
        const std::string label = startup.FieldLabels.Read(key);
        if (const SetupRowDefinition* row = SetupRowOfDefine(key)) {
            if (!SameLabel(label, row->label)) {
                return "the key " + key + " is labelled " + Quoted(label) +
                       ", but Quarix writes that define from the row " + Quoted(row->label) +
                       ". Label it " + Quoted(row->label) + ", or give the row another key.";
            }
            // A known row's define is expected in the script, so the checks for extra rows below
            // do not apply to it.
            continue;
        }
        if (!IsPlainDefineName(key)) {
            // The key is quoted here because it may hold spaces or be empty; the later messages
            // are reached only by plain names.
            return "the key " + Quoted(key) +
                   " names the define that carries its row in the script, and a define name "
                   "holds only letters, digits and \"_\". Rename the key.";
        }
        if (IsDerivedDefine(key)) {
            return "the key " + key +
                   " names a define the script already writes, so makensis would refuse the "
                   "script. Rename the key.";
        }
        if (label.empty() || label.find('=') != std::string::npos) {
            return "the key " + key +
                   " gives its row no label, or one with \"=\". Give it a label without \"=\".";
        }
    }
    return {};
}

} // namespace quarix
