// How long a rehearsal takes against the least the same life needs: a copy of the
// template prefix, the installer run silently, the uninstaller run silently, the copy
// removed. The rehearsal adds the measuring of wine's own changes, a snapshot before and
// after every step, the planted files and the report. Two projects: the README's demo and
// a tree of 20,000 files.
//
//   bench_rehearsal          the demo project and 2,000 files
//   bench_rehearsal --full   the demo project and 20,000 files in 400 folders

#include "bench/support/BenchProject.h"
#include "model/AddFolder.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"
#include "platform/WineRunner.h"
#include "rehearsal/Rehearsal.h"
#include "rehearsal/ThrowawayPrefix.h"
#include "script/BuildPipeline.h"
#include "script/Generator.h"
#include "script/MakensisOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace quarix {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// With three runs the order inside a run alternates: bare life first in runs 0 and 2, rehearsal
// first in run 1.
constexpr int kRuns = 3;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Binary mode keeps the given bytes as they are, line ends included. The stream is a temporary, so
// the file is closed when the statement ends.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The README's demo: a program, its text and settings, a folder of plug-ins.
void MakeDemo(const fs::path& dist) {
    // Only the first two bytes look like a program; the rest is filler digits.
    std::string program = "MZ";
    for (int i = 0; i < 40000; ++i) {
        // Both numbers are prime and i stays below the modulus, so no value repeats: 0, 7919,
        // 15838, and at i = 14, 110866 wraps to 6137. The largest product, 39999 * 7919, is about
        // 317 million and still fits an int.
        program += std::to_string(i * 7919 % 104729);
    }
    Write(dist / "demo.exe", program);
    Write(dist / "readme.txt", "Demo App\r\n");
    Write(dist / "demo.ini", "[demo]\r\nlanguage=en\r\n");
    for (const char* plugin : {"codec.dll", "render.dll", "net.dll"}) {
        // The name at the end makes the three contents differ, though they share their first
        // 20,000 bytes.
        Write(dist / "plugins" / plugin, program.substr(0, 20000) + plugin);
    }
}

void MakeTree(const fs::path& dist, int folders, int filesPerFolder) {
    for (int folder = 0; folder < folders; ++folder) {
        for (int file = 0; file < filesPerFolder; ++file) {
            Write(dist / ("folder_" + std::to_string(folder)) /
                      ("file_" + std::to_string(file) + ".dat"),
                  "file " + std::to_string(folder) + "/" + std::to_string(file) + "\n");
        }
    }
}

// Generates and compiles the project's 64-bit installer; its path, or empty text.
std::string BuildInstaller(const fs::path& root, const fs::path& dist, const std::string& nsisDir) {
    Project project = bench::FilledInProject();
    // BareLife starts the uninstaller from C:\Program Files\Demo, so this setting and the
    // application name must keep agreeing with that path.
    project.setup.Write("Installer Architecture", "64-bit");
    AddFolderToList(project.files, dist.string());
    StartupData startup;
    startup.ProgramDir = QUARIX_CONFIG_DIR;
    startup.NsisDir = nsisDir;
    ScriptLines lines;
    CreateScript(project, startup, lines);
    // The script lies beside dist, not in it, so it is not among the files the installer packs.
    const std::string script = (root / "bench.nsi").string();
    lines.WriteToFile(script);
    BuildPipeline build(nsisDir, script);
    std::string output;
    // Both channels go into one text, which serves as the error message on failure and as the
    // source of the installer's name on success.
    const ProcessOutcome end =
        RunProgram(build.Call(), build.WorkingFolder(),
                   [&output](OutputChannel, std::string_view text) { output += text; });
    if (!end.Succeeded()) {
        std::fprintf(stderr, "makensis failed:\n%s\n", output.c_str());
        return {};
    }
    // A relative name is taken from the project's folder, while an absolute one replaces it, as
    // path's operator/ does.
    return (root / InstallerFromMakensisOutput(output)).lexically_normal().string();
}

// The bare life: copy, install, uninstall, remove; false when a step fails.
bool BareLife(const TemplateResult& made, const std::string& installer, const fs::path& work) {
    // The prefix is a local, so its destruction falls inside the time Measure takes: the clock is
    // read only after this function has returned.
    ThrowawayPrefix prefix(made.wine, made.path, (work / "bare").string());
    if (!prefix.Error().empty()) {
        std::fprintf(stderr, "%s\n", prefix.Error().c_str());
        return false;
    }
    // The installer reaches the prefix as a rehearsal's does: on a drive of its own.
    fs::create_directories(prefix.Path() + "/installers");
    fs::copy_file(installer, prefix.Path() + "/installers/setup.exe");
    // The link's target is relative to dosdevices, so "../installers" is the folder made above,
    // and wine shows it as drive R:.
    fs::create_directory_symlink("../installers", prefix.Path() + "/dosdevices/r:");
    const PrefixRun install = prefix.RunWine({"R:\\setup.exe", "/S"}, 900s, {});
    const PrefixRun uninstall =
        prefix.RunWine({"C:\\Program Files\\Demo\\Uninstall.exe", "/S"}, 900s, {});
    // Checked only after both steps ran, so the message can show both exit codes and outputs.
    if (install.exitCode != 0 || uninstall.exitCode != 0) {
        std::fprintf(stderr, "bare install %d, uninstall %d\n%s%s\n", install.exitCode,
                     uninstall.exitCode, install.output.c_str(), uninstall.output.c_str());
        return false;
    }
    return true;
}

bool Measure(const char* title, const fs::path& root, const std::string& installer,
             const TemplateResult& made, const std::string& cache, size_t files) {
    // Larger than a run can take, so the first measured time replaces it; from then on the
    // smallest is kept.
    double bare = 1e9;
    double rehearsal = 1e9;
    size_t faults = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto timeBare = [&] {
            const Clock::time_point start = Clock::now();
            if (!BareLife(made, installer, root)) {
                return false;
            }
            bare = std::min(bare, SecondsSince(start));
            return true;
        };
        // The bare life runs once in each run, before the rehearsal on even runs and after it on
        // odd ones, so neither side always gains from what the other left in the file cache.
        if (run % 2 == 0 && !timeBare()) {
            return false;
        }
        RehearsalOptions options;
        options.installer = installer;
        options.cacheFolder = cache;
        options.workFolder = root.string();
        options.stepTimeLimit = 900s;
        const Clock::time_point start = Clock::now();
        const RehearsalReport report = Rehearse(options);
        rehearsal = std::min(rehearsal, SecondsSince(start));
        // The last run's count is the one printed; faults found do not fail the benchmark, an
        // early end does.
        faults = report.faults.size();
        if (report.end != RehearsalEnd::Completed) {
            std::fprintf(stderr, "the rehearsal ended early: %s\n", report.endText.c_str());
            return false;
        }
        if (run % 2 == 1 && !timeBare()) {
            return false;
        }
    }
    // The two times are each the best of their kind and may come from different runs: 3.00 s bare
    // and 7.50 s rehearsed give a ratio of 2.50.
    std::printf("%-24s %6zu files  bare install+uninstall %7.2f s  rehearsal %7.2f s  ratio %.2f"
                "  (%zu faults)\n",
                title, files, bare, rehearsal, rehearsal / bare, faults);
    std::fflush(stdout);
    return true;
}

} // namespace
} // namespace quarix

int main(int argc, char** argv) {
    using namespace quarix;
    const bool full = argc > 1 && std::string_view(argv[1]) == "--full";
    const std::string nsisDir = FindNsisDir();
    const std::string wine = FindWineOnPath();
    if (nsisDir.empty() || wine.empty()) {
        std::fprintf(stderr, "makensis or wine not found\n");
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / "quarix-bench-rehearsal";
    // Leftovers of an earlier run go first, the cache among them, so PrepareTemplate starts
    // without one; its time is not part of the figures.
    fs::remove_all(root);
    const std::string cache = (root / "cache").string();
    const TemplateResult made = PrepareTemplate(wine, cache, {}, 600s);
    if (!made.error.empty()) {
        std::fprintf(stderr, "%s\n", made.error.c_str());
        return 1;
    }
    bool ok = true;
    {
        const fs::path demo = root / "demo";
        MakeDemo(demo / "dist");
        const std::string installer = BuildInstaller(demo, demo / "dist", nsisDir);
        // Six files: the program, the text, the settings and three plug-ins. An empty installer
        // path skips the measuring.
        ok = !installer.empty() && Measure("the README's demo", demo, installer, made, cache, 6);
    }
    if (ok) {
        const fs::path tree = root / "tree";
        // At 50 files a folder, 400 folders make 20,000 files and 40 make 2,000.
        const int folders = full ? 400 : 40;
        MakeTree(tree / "dist", folders, 50);
        const std::string installer = BuildInstaller(tree, tree / "dist", nsisDir);
        ok = !installer.empty() && Measure("a tree of files", tree, installer, made, cache,
                                           static_cast<size_t>(folders) * 50);
    }
    // Reached after a failed build or measurement too, since those only clear ok.
    fs::remove_all(root);
    return ok ? 0 : 1;
}
