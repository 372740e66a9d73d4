/*
 * Runs the checks of a project in a fixed order and gathers what they find in one list.
 * CheckProject makes a CheckContext around that list, and the check functions share it: they
 * report through its methods and add to the same problems. The context also turns a path of the
 * project into the one the compiler would open, and probes that file. The setup problems are
 * sorted before the file rows are checked, so later findings stay behind them.
 */
#include "script/ProjectCheck.h"

#include "model/SetupLabels.h"
#include "model/Utf8Text.h"
#include "platform/FileProbe.h"
#include "platform/LocalText.h"
#include "platform/NsisLocation.h"
#include "platform/WorkControl.h"
#include "script/CheckContext.h"

#include <algorithm>
#include <cstdio>

namespace quarix {

namespace {

constexpr std::string_view kNsisDirDefine = "${NSISDIR}";
constexpr size_t kLongestQuote = 60;

// Adds a plain "s" for any count but 1, so 0 gives "0 errors" and a noun with another plural does
// not fit.
std::string Counted(size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

CheckContext::CheckContext(const Project& projectToCheck, const StartupData& startupData,
                           std::string_view scriptFolder, std::vector<Problem>& problems)
    : project(projectToCheck), startup(startupData), scriptFolder_(scriptFolder),
      nsisDataDir_(FindNsisDataDir(startupData.NsisDir)), problems_(problems) {}

void CheckContext::SetupProblem(Severity severity, std::string_view label, std::string message) {
    problems_.push_back({severity,
                         {ProblemPlace::Kind::Setup, std::string(label), 0, {}},
                         std::move(message),
                         ProblemRemedy::None});
}

// Sees only what is in the list so far, so the check that may report the error must run before the
// one that asks. Warnings do not count.
bool CheckContext::HasSetupError(std::string_view label) const {
    return std::any_of(problems_.begin(), problems_.end(), [&](const Problem& problem) {
        return problem.severity == Severity::Error &&
               problem.place.kind == ProblemPlace::Kind::Setup && problem.place.label == label;
    });
}

// The row must be a valid index into the project's files: it is used unchecked to take the path
// that goes into the problem.
void CheckContext::FileProblem(Severity severity, size_t row, std::string message,
                               ProblemRemedy remedy) {
    problems_.push_back({severity,
                         {ProblemPlace::Kind::File, {}, row, project.files[row].path},
                         std::move(message),
                         remedy});
}

void CheckContext::ListProblem(Severity severity, std::string message) {
    problems_.push_back({severity,
                         {ProblemPlace::Kind::File, {}, ProblemPlace::kWholeList, {}},
                         std::move(message),
                         ProblemRemedy::None});
}

// Gives no path when the text cannot be resolved here, which is not the same as a missing file.
// With the data folder "C:\NSIS", "${NSISDIR}\a.ico" becomes "C:\NSIS\a.ico" before
// CompilerFilePath gets it with the script's folder.
std::optional<std::string> CheckContext::CompilerPath(std::string_view path) const {
    std::string resolved;
    size_t from = 0;
    for (size_t at; (at = path.find(kNsisDirDefine, from)) != std::string_view::npos;) {
        // An unknown data folder matters only to a path that names it; other paths never get here.
        if (nsisDataDir_.empty()) {
            return std::nullopt;
        }
        resolved.append(path.substr(from, at - from));
        resolved += nsisDataDir_;
        from = at + kNsisDirDefine.size();
    }
    resolved.append(path.substr(from));
    // Another define or an environment variable is left in the path, and its value is not known
    // here.
    if (resolved.find("${") != std::string::npos || resolved.find("$%") != std::string::npos) {
        return std::nullopt;
    }
    return CompilerFilePath(resolved, scriptFolder_);
}

// Names the first such character in words that fit into a message; an empty result means there is
// none.
std::string UnsafeCharacterIn(std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '"':
            return "a double quote (\")";
        case '\r':
        case '\n':
            return "a line break";
        case '\0':
            return "a NUL character";
        default:
            break;
        }
    }
    return {};
}

std::string Quoted(std::string_view text) {
    // The text's characters; where text is UTF-8, a byte that is not valid UTF-8 is one
    // of its own, shown by its code. Text in an ANSI code page is shown as it is.
    const bool utf8 = LocalTextIsUtf8();
    std::vector<std::string_view> characters;
    for (size_t at = 0; at < text.size();) {
        // At least one byte is taken each time, so the loop moves on even where decoding reports a
        // length of 0.
        const size_t length = utf8 ? std::max<size_t>(DecodeUtf8(text.substr(at)).length, 1) : 1;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    // A long text keeps its start and its end, where a path has its file name.
    const size_t keep = kLongestQuote / 2;
    std::string shown = "\"";
    for (size_t index = 0; index < characters.size(); ++index) {
        if (characters.size() > kLongestQuote && index == keep) {
            shown += "...";
            // Jumps to just before the last 30 characters, and the loop's own step does the rest:
            // of 100 characters, index 30 becomes 69, and 70 to 99 are shown after the dots.
            index = characters.size() - keep - 1;
            continue;
        }
        const std::string_view c = characters[index];
        const auto byte = static_cast<unsigned char>(c[0]);
        if (c == "\r") {
            shown += "\\r";
        } else if (c == "\n") {
            shown += "\\n";
        } else if (byte == 0) {
            shown += "\\0";
        } else if (byte < 0x20 || byte == 0x7F || (utf8 && byte >= 0x80 && c.size() == 1)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

// No trouble is returned both for a readable file and for a path that could not be resolved; the
// caller tells them apart by `compilerPath`, which is empty in the second case.
std::optional<std::string> CheckContext::FileTrouble(std::string_view path,
                                                     std::string& compilerPath) const {
    compilerPath = CompilerPath(path).value_or(std::string());
    if (compilerPath.empty()) {
        return std::nullopt;
    }
    switch (ProbeFile(compilerPath)) {
    case FileState::Readable:
        return std::nullopt;
    case FileState::Missing:
        return "does not exist";
    case FileState::Folder:
        return "is a folder, not a file";
    case FileState::NotRegular:
        return "is not a regular file";
    case FileState::Unreadable:
        return "cannot be read";
    }
    return std::nullopt;
}

std::vector<Problem> CheckProject(const Project& project, const StartupData& startup,
                                  std::string_view scriptFolder, WorkControl* control) {
    std::vector<Problem> problems;
    CheckContext context(project, startup, scriptFolder, problems);
    context.control = control;
    CheckSetupValues(context);
    CheckTheme(context);
    CheckInstallerKind(context);
    CheckLanguages(context);
    CheckCompleteness(context);
    // The setup rows' problems in the order the grid shows the rows.
    const auto gridOrder = [&project](const Problem& problem) {
        const long long index = project.setup.IndexOf(problem.place.label);
        // A label the grid does not have gets the largest value, so its problems sort last.
        return index < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(index);
    };
    // The sort is stable, so several problems of one row keep the order in which the checks found
    // them. It must come before CheckFileRows, whose problems have no setup label to sort by.
    std::stable_sort(problems.begin(), problems.end(), [&](const Problem& a, const Problem& b) {
        return gridOrder(a) < gridOrder(b);
    });
    CheckFileRows(context);
    // The stale-folder walks cannot be stopped once begun: a stopped check ends here.
    if (StopAsked(control)) {
        return problems;
    }
    CheckStaleFolders(context);
    return problems;
}

bool HasErrors(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& problem) { return problem.severity == Severity::Error; });
}

std::string ProblemCountText(const std::vector<Problem>& problems) {
    const auto errors = static_cast<size_t>(
        std::count_if(problems.begin(), problems.end(),
                      [](const Problem& problem) { return problem.severity == Severity::Error; }));
    // Whatever is not an error is counted as a warning, which holds while Severity has just these
    // two values.
    const size_t warnings = problems.size() - errors;
    if (problems.empty()) {
        return "no problems";
    }
    if (errors == 0) {
        return Counted(warnings, "warning");
    }
    if (warnings == 0) {
        return Counted(errors, "error");
    }
    return Counted(errors, "error") + ", " + Counted(warnings, "warning");
}

} // namespace quarix
