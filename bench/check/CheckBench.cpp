// The project check of a large project whose files exist, in folders added whole, beside
// the two things it cannot do without: looking at every file once, and generating the
// script. Compare
// CheckProject with ProbeEveryFile and GenerateScript at equal row counts, and each with
// itself across row counts for linear growth. CheckWholeTree checks the same project
// recorded as one folder added with its subfolders, which the check walks as a tree.

#include "bench/support/BenchProject.h"
#include "model/ScriptLines.h"
#include "platform/FileProbe.h"
#include "script/Generator.h"
#include "script/ProjectCheck.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace quarix {
namespace {

namespace fs = std::filesystem;

// Real files, made once per row count, in 100 folders with mixed extensions.
const Project& LargeProject(size_t rows, bool asTree = false) {
    static std::map<std::pair<size_t, bool>, Project> made;
    auto [at, isNew] = made.try_emplace({rows, asTree});
    if (!isNew) {
        return at->second;
    }
    const fs::path root =
        fs::temp_directory_path() / ("quarix-bench-check-" + std::to_string(rows));
    Project& project = at->second;
    project = bench::FilledInProject();
    std::vector<std::string> paths;
    paths.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        const fs::path folder = root / ("module" + std::to_string(i % 100));
        fs::create_directories(folder);
        const fs::path file = folder / ("file" + std::to_string(i) + bench::MixedExtension(i));
        if (!fs::exists(file)) {
            std::ofstream(file) << "x";
        }
        paths.push_back(file.string());
    }
    AddFilesToList(project.files, paths);
    // As Add folder records the folders, with a file of each left out of the list: the
    // check lists every folder once for files it has gained since.
    for (const std::string& path : paths) {
        RecordFile(project.addedFolders, path);
    }
    for (size_t i = 0; i < 100 && i < rows; ++i) {
        const fs::path leftOut = root / ("module" + std::to_string(i)) / "left-out.pdb";
        std::ofstream(leftOut) << "x";
        RecordFile(project.addedFolders, leftOut.string());
    }
    if (asTree) {
        RecordTree(project.addedFolders, root.string());
    }
    return project;
}

const StartupData& Startup() {
    static const StartupData startup = [] {
        StartupData data;
        data.ProgramDir = "/nonexistent-quarix-bench";
        return data;
    }();
    return startup;
}

void CheckWholeProject(benchmark::State& state) {
    const Project& project = LargeProject(static_cast<size_t>(state.range(0)));
    size_t problems = 0;
    for (auto _ : state) {
        problems = CheckProject(project, Startup()).size();
    }
    state.counters["problems"] = static_cast<double>(problems);
}

void CheckWholeTree(benchmark::State& state) {
    const Project& project = LargeProject(static_cast<size_t>(state.range(0)), true);
    size_t problems = 0;
    for (auto _ : state) {
        problems = CheckProject(project, Startup()).size();
    }
    state.counters["problems"] = static_cast<double>(problems);
}

void ProbeEveryFile(benchmark::State& state) {
    const Project& project = LargeProject(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (const FileEntry& file : project.files) {
            benchmark::DoNotOptimize(ProbeFile(file.path));
        }
    }
}

void GenerateScript(benchmark::State& state) {
    const Project& project = LargeProject(static_cast<size_t>(state.range(0)));
    ScriptLines lines;
    for (auto _ : state) {
        CreateScript(project, Startup(), lines);
    }
}

BENCHMARK(CheckWholeProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckWholeTree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProbeEveryFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateScript)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarix
