// What a project must hold before it can be built at all: an application name, at least
// one file and a version. Create Executable, quarix-cli build and the project check tell
// the same reason in the same words.
#include "model/SetupLabels.h"
#include "script/CheckContext.h"
#include "script/ProjectCheck.h"

namespace quarix {

namespace {

constexpr std::string_view kNotEnough = "You have not entered enough information";
constexpr std::string_view kNeedsName = "an Application Name";
constexpr std::string_view kNeedsFile = "at least one file";

} // namespace

bool HasEnoughToCompile(const Project& project) {
    return MissingForCompile(project).empty();
}

std::string MissingForCompile(const Project& project) {
    // A name of blanks is enough here; the check tells what is wrong with it.
    const bool hasName = !project.setup.Read(kAppNameLabel).empty();
    const bool hasFile = !project.files.empty();
    if (hasName && hasFile) {
        return {};
    }
    std::string text = std::string(kNotEnough) + ": the project needs ";
    if (!hasName) {
        text += kNeedsName;
    }
    if (!hasName && !hasFile) {
        text += " and ";
    }
    if (!hasFile) {
        text += kNeedsFile;
    }
    return text;
}

void CheckCompleteness(CheckContext& context) {
    const Project& project = context.project;
    // Only where the grid has the row: a fields.ini without it leaves nothing to type.
    if (project.setup.IndexOf(kAppVersionLabel) >= 0 &&
        project.setup.Read(kAppVersionLabel).empty()) {
        context.SetupProblem(Severity::Error, kAppVersionLabel,
                             "No version is given, so the installer would carry the version "
                             "0.0.0.0 and be listed among the installed programs as " +
                                 Quoted(project.setup.Read(kAppNameLabel) + " ") +
                                 ". Type the version, such as 1.0.");
    }
    if (project.files.empty()) {
        context.ListProblem(Severity::Error, std::string(kNotEnough) + ": the project needs " +
                                                 std::string(kNeedsFile) +
                                                 ". Add the files the installer is to install.");
    }
}

} // namespace quarix
