// How long a build of a large project takes against the best script written by hand for
// the same files: makensis on one `File /r` line per tree, with the same compression and
// the same uninstall section. Two trees: many files in one folder, and many folders of
// few files. Each tree is made in the temporary folder and removed at the end.
//
//   bench_build                 quick sizes: 1,000 files; 4,000 files in 80 folders
//   bench_build --full          3,000 files; 20,000 files in 400 folders
//   bench_build --line-by-line  also makensis on the saved script, one File line per file
//                               (minutes at the full sizes)

#include "model/AddFolder.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"
#include "script/BuildPipeline.h"
#include "script/Generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quarix {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 4;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Files of a few hundred bytes that differ, so that compressing them costs something.
void MakeTree(const fs::path& dist, int folders, int filesPerFolder) {
    std::string bytes;
    for (int folder = 0; folder < folders; ++folder) {
        const fs::path path = folders == 1 ? dist : dist / ("folder_" + std::to_string(folder));
        fs::create_directories(path);
        for (int file = 0; file < filesPerFolder; ++file) {
            bytes.assign("file " + std::to_string(folder) + '/' + std::to_string(file) + '\n');
            for (int line = 0; line < 8; ++line) {
                bytes += "line " + std::to_string(line * 7919 + file * 104729 + folder) + '\n';
            }
            std::ofstream(path / ("file_" + std::to_string(file) + ".dat"), std::ios::binary)
                << bytes;
        }
    }
}

// makensis on the script with the call given, in the script's folder; false on a failure.
bool Compile(const ProgramCall& call, const std::string& folder) {
    std::string output;
    const ProcessOutcome end = RunProgram(
        call, folder, [&output](OutputChannel, std::string_view text) { output += text; });
    if (end.end != ProcessOutcome::End::Exited || end.exitCode != 0) {
        std::fprintf(stderr, "makensis failed:\n%s\n", output.c_str());
        return false;
    }
    return true;
}

// The generated script with its File lines replaced by one File /r line for the tree.
ScriptLines HandWritten(const ScriptLines& generated, const std::string& dist) {
    ScriptLines hand;
    bool written = false;
    for (const std::string& line : generated.Elements()) {
        if (line.starts_with("  File \"") && line.find(dist) != std::string::npos) {
            if (!written) {
                hand.Append("  File /r \"" + dist + "/*\"");
                written = true;
            }
        } else if (!line.starts_with("  SetOutPath \"$INSTDIR\\") ||
                   line.find("SMPROGRAMS") != std::string::npos) {
            hand.Append(line);
        }
    }
    return hand;
}

bool RunTree(const char* title, int folders, int filesPerFolder, bool lineByLine,
             const std::string& nsisDir) {
    const fs::path root = fs::temp_directory_path() / "quarix-bench-build";
    fs::remove_all(root);
    const fs::path dist = root / "dist";
    const fs::path projectFolder = root / "project";
    fs::create_directories(projectFolder);
    MakeTree(dist, folders, filesPerFolder);

    Project project;
    project.setup.Write("Application Name", "Bench");
    project.setup.Write("Application Version", "1.0");
    project.setup.Write("Application Publisher", "Example Soft");
    project.setup.Write("Installation License", "(none)");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    // As Add folder does, with the record of what each folder held.
    AddFolderOptions options;
    options.record = &project.addedFolders;
    AddFolderToList(project.files, dist.string(), options);
    StartupData startup;
    startup.ProgramDir = QUARIX_CONFIG_DIR;

    const std::string script = (projectFolder / "bench.nsi").string();
    const std::string handScript = (projectFolder / "hand.nsi").string();
    ScriptLines lines;
    CreateScript(project, startup, lines);
    lines.WriteToFile(script);
    HandWritten(lines, dist.string()).WriteToFile(handScript);

    // The best of a few runs of each, taken in turn: the machine's other work and the
    // installer left by the run before weigh on both alike.
    double hand = 1e9;
    double quarix = 1e9;
    double generated = 1e9;
    bool folded = false;
    auto timeHand = [&] {
        const Clock::time_point start = Clock::now();
        if (!Compile({MakensisProgram(nsisDir), {handScript}, {}}, projectFolder.string())) {
            return false;
        }
        hand = std::min(hand, SecondsSince(start));
        return true;
    };
    for (int run = 0; run < kRuns; ++run) {
        const bool handFirst = run % 2 == 0;
        if (handFirst && !timeHand()) {
            return false;
        }
        // Quarix's build as Create Executable runs it: generate, write, fold, compile.
        Clock::time_point start = Clock::now();
        CreateScript(project, startup, lines);
        lines.WriteToFile(script);
        generated = std::min(generated, SecondsSince(start));
        BuildPipeline build(nsisDir, script);
        folded = !build.CompiledScript().empty();
        if (!Compile(build.Call(), build.WorkingFolder())) {
            return false;
        }
        quarix = std::min(quarix, SecondsSince(start));
        if (!handFirst && !timeHand()) {
            return false;
        }
    }

    std::printf("%-34s %8zu files  hand-written %7.2f s  Quarix %7.2f s (%.2f s generate and "
                "write)  ratio %.2f%s\n",
                title, project.files.size(), hand, quarix, generated, quarix / hand,
                folded ? "" : "  (not folded)");
    if (lineByLine) {
        const Clock::time_point start = Clock::now();
        if (!Compile({MakensisProgram(nsisDir), {script}, {}}, projectFolder.string())) {
            return false;
        }
        const double plain = SecondsSince(start);
        std::printf("%-34s one File line per file: %7.2f s  ratio %.2f\n", "", plain, plain / hand);
    }
    std::fflush(stdout);
    fs::remove_all(root);
    return true;
}

} // namespace
} // namespace quarix

int main(int argc, char** argv) {
    bool full = false;
    bool lineByLine = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        full = full || argument == "--full";
        lineByLine = lineByLine || argument == "--line-by-line";
    }
    const std::string nsisDir = quarix::FindNsisDir();
    if (nsisDir.empty()) {
        std::fprintf(stderr, "makensis not found\n");
        return 1;
    }
    const int oneFolder = full ? 3000 : 1000;
    const int folders = full ? 400 : 80;
    const bool ok = quarix::RunTree("one folder", 1, oneFolder, lineByLine, nsisDir) &&
                    quarix::RunTree("many folders of 50 files", folders, 50, lineByLine, nsisDir);
    return ok ? 0 : 1;
}
