#include "model/InstallerFileName.h"

#include "model/SetupLabels.h"
#include "model/SetupRowTable.h"

namespace quarix {

namespace {

// The value a known row's define carries in the script, or nothing for any other name.
// The installer file's own define is left alone: it cannot stand in its own value.
const SetupRowDefinition* RowNamed(std::string_view define) {
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (row.define == define && row.label != kInstallerFileLabel) {
            return &row;
        }
    }
    return nullptr;
}

std::string ScriptValueOf(const SetupRowDefinition& row, const SetupRows& setup) {
    std::string value = setup.Read(row.label);
    const std::string_view inScript = DefaultInScript(row, setup);
    if (!inScript.empty() && value == kDefaultValue) {
        return std::string(inScript);
    }
    return value;
}

} // namespace

std::string InstallerFileValue(const SetupRows& setup) {
    std::string value = setup.Read(kInstallerFileLabel);
    // A project made without the row (in code, with no reset) names its installer as the
    // default does: an empty OutFile would stop makensis.
    if (value == kDefaultValue || setup.IndexOf(kInstallerFileLabel) < 0) {
        return std::string(kDefaultInstallerFile);
    }
    return value;
}

std::string InstallerFileName(const SetupRows& setup) {
    const std::string value = InstallerFileValue(setup);
    std::string name;
    name.reserve(value.size());
    size_t at = 0;
    while (at < value.size()) {
        if (value.compare(at, 2, "$$") == 0) {
            name += '$';
            at += 2;
            continue;
        }
        if (value.compare(at, 2, "${") == 0) {
            const size_t close = value.find('}', at + 2);
            if (close != std::string::npos) {
                const std::string_view define(value.data() + at + 2, close - at - 2);
                if (const SetupRowDefinition* row = RowNamed(define)) {
                    name += ScriptValueOf(*row, setup);
                    at = close + 1;
                    continue;
                }
            }
        }
        name += value[at];
        ++at;
    }
    return name;
}

} // namespace quarix
