#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/RehearsalOutput.h"
#include "cli/ScriptFile.h"
#include "model/InstallerFileName.h"
#include "model/PathParts.h"
#include "rehearsal/ProjectFiles.h"
#include "rehearsal/Rehearsal.h"

#include <csignal>
#include <filesystem>

namespace quarix::cli {

namespace {

namespace fs = std::filesystem;

bool IsScript(const std::string& path) {
    std::string extension(ExtensionPart(path));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == ".nsi";
}

// What the script tells of the product, and the installer it builds: rebuilt when it is
// missing or older than the script.
// A foreign script is rewritten by that build only with `force`, as build itself does.
std::string PrepareFromScript(const std::string& script, bool force, RehearsalOptions& options,
                              CommandContext& context) {
    std::string installer;
    {
        // Read and let go: the build takes the script's lock itself.
        const ScriptFile file = ReadScriptFile(script, context.startup);
        installer = FolderOf(AbsolutePath(file.path)) + "/" + InstallerFileName(file.project.setup);
        AddProjectFiles(file.project.files, options);
    }
    std::error_code error;
    const bool current =
        fs::is_regular_file(installer, error) &&
        fs::last_write_time(installer, error) >= fs::last_write_time(script, error);
    if (!current) {
        context.err << "Building " << installer << " from " << script << "...\n";
        // makensis's output goes to stderr, so that stdout holds only the report.
        CommandContext toErrors{context.startup, context.err, context.err};
        Invocation build;
        build.arguments.push_back(script);
        if (force) {
            build.options["--force"] = {};
        }
        RunBuild(build, toErrors);
    }
    return installer;
}

// Ctrl+C, or a CI job that is stopped, ends the rehearsal's running installer, ends the
// prefix's processes and removes the copy, instead of leaving them behind.
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void AskToStop(int signal) {
    stopAsked = signal;
}

class StopOnSignals {
public:
    StopOnSignals() {
        stopAsked = 0;
        interrupt_ = std::signal(SIGINT, AskToStop);
        terminate_ = std::signal(SIGTERM, AskToStop);
    }
    ~StopOnSignals() {
        std::signal(SIGINT, interrupt_);
        std::signal(SIGTERM, terminate_);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void (*interrupt_)(int) = SIG_DFL;
    void (*terminate_)(int) = SIG_DFL;
};

} // namespace

int RunRehearse(const Invocation& invocation, CommandContext& context) {
    const std::string& file = invocation.arguments[0];
    RehearsalOptions options;
    options.olderInstallers = invocation.Values("--from");
    options.installDir = invocation.Value("--install-dir").value_or("");
    options.keepPrefix = invocation.Value("--keep-prefix").value_or("");
    if (!options.installDir.empty() &&
        (options.installDir.size() < 3 || options.installDir[1] != ':' ||
         options.installDir[2] != '\\')) {
        throw UsageError(
            "--install-dir takes a Windows folder on drive C, such as 'C:\\Some Folder'");
    }
    if (!options.keepPrefix.empty() && fs::exists(options.keepPrefix)) {
        throw UsageError("--keep-prefix takes a folder that does not exist yet: " +
                         options.keepPrefix + " is there");
    }
    for (const std::string& older : options.olderInstallers) {
        if (!fs::is_regular_file(older)) {
            throw CommandFailure("the older installer " + older + " is not there");
        }
    }
    if (!fs::is_regular_file(file)) {
        throw CommandFailure(file + " is not a file");
    }
    options.installer = IsScript(file)
                            ? PrepareFromScript(file, invocation.Has("--force"), options, context)
                            : file;

    const bool json = invocation.Has("--json");
    RehearsalReport report;
    {
        const StopOnSignals stopping;
        const auto progress = [&context](std::string_view line) {
            context.err << line << '\n' << std::flush;
        };
        report = Rehearse(options, {progress, [] { return stopAsked != 0; }});
    }
    if (report.end == RehearsalEnd::WineMissing) {
        throw CommandFailure(report.endText, kExitNoWine);
    }
    if (json) {
        WriteRehearsalJson(report, context.out);
    } else {
        WriteRehearsalText(report, context.out);
    }
    if (report.end == RehearsalEnd::Cancelled && stopAsked != 0) {
        return 128 + stopAsked; // as a shell tells a command ended by that signal
    }
    return report.Clean() ? kExitOk : kExitFailure;
}

} // namespace quarix::cli
