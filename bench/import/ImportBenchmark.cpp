#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/Startup.h"
#include "script/Generator.h"
#include "script/HandEdits.h"
#include "script/Import.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// Opening a project: reading the script file and importing it, beside the plain reading
// of the same file into lines. Every row has both flags, so every row brings a File, a
// CreateShortCut and two Delete lines.
namespace quarix {
namespace {

const StartupData& Startup() {
    static const StartupData startup =
        LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
    return startup;
}

class ScriptFiles {
public:
    ~ScriptFiles() {
        for (const auto& [rows, path] : paths_) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }

    // A generated script of that many rows, written once per run.
    const std::string& For(size_t rows) {
        auto found = paths_.find(rows);
        if (found != paths_.end()) {
            return found->second;
        }
        Project project;
        project.setup.Write("Application Name", "Bench App");
        project.setup.Write("Application Version", "1.2.3");
        project.files.reserve(rows);
        for (size_t i = 0; i < rows; ++i) {
            project.files.push_back(FileEntry{"C:\\Build\\Release Files\\part" +
                                                  std::to_string(i % 100) + "\\file" +
                                                  std::to_string(i) + ".exe",
                                              "yes", "yes"});
        }
        ScriptLines lines;
        CreateScript(project, Startup(), lines);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("quarix-bench-import-" + std::to_string(rows) + ".nsi"))
                                     .string();
        lines.WriteToFile(path);
        return paths_.emplace(rows, path).first->second;
    }

private:
    std::map<size_t, std::string> paths_;
};

ScriptFiles& Files() {
    static ScriptFiles files;
    return files;
}

void SetRowCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadLinesBaseline(benchmark::State& state) {
    const std::string& path = Files().For(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        ScriptLines lines;
        lines.ReadFromFile(path);
        benchmark::DoNotOptimize(lines.Count());
    }
    SetRowCounters(state);
}

void BM_ReadAndImport(benchmark::State& state) {
    const std::string& path = Files().For(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        ScriptLines lines;
        lines.ReadFromFile(path);
        Project project;
        AnalyzeScript(lines, Startup(), project);
        benchmark::DoNotOptimize(project.files.data());
    }
    SetRowCounters(state);
}

// The import alone, on lines already read.
void BM_ImportOnly(benchmark::State& state) {
    ScriptLines lines;
    lines.ReadFromFile(Files().For(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        Project project;
        AnalyzeScript(lines, Startup(), project);
        benchmark::DoNotOptimize(project.files.data());
    }
    SetRowCounters(state);
}

// A script of another maker, opened as the window and quarix-cli open it: File lines
// read as makensis reads them (an option and a comment on each), and the lines a save
// would drop found by writing Quarix's script of it.
void BM_OpenForeignScript(benchmark::State& state) {
    ScriptLines lines;
    lines.Append("Name \"Bench App\"");
    lines.Append("Section \"Main\"");
    lines.Append("  SetOutPath \"$INSTDIR\"");
    for (long i = 0; i < state.range(0); ++i) {
        lines.Append("  File /a \"part" + std::to_string(i % 100) + "\\file" + std::to_string(i) +
                     ".exe\" ; copied");
    }
    lines.Append("SectionEnd");
    for (auto _ : state) {
        Project project;
        benchmark::DoNotOptimize(OpenScriptFile(lines, Startup(), "", project).droppedLines);
    }
    SetRowCounters(state);
}

// One "File /r" line of a folder with that many files in 100 subfolders, read from disk.
void BM_OpenForeignFolderLine(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("quarix-bench-foreign-" + std::to_string(state.range(0)));
    fs::remove_all(root);
    for (long i = 0; i < state.range(0); ++i) {
        const fs::path folder = root / "dist" / ("part" + std::to_string(i % 100));
        fs::create_directories(folder);
        std::ofstream(folder / ("file" + std::to_string(i) + ".dll")) << i;
    }
    ScriptLines lines;
    for (const char* line : {"Name \"Bench App\"", "Section", "  SetOutPath $INSTDIR",
                             "  File /r /x *.pdb \"dist\"", "SectionEnd"}) {
        lines.Append(line);
    }
    for (auto _ : state) {
        Project project;
        OpenScriptFile(lines, Startup(), root.string(), project);
        benchmark::DoNotOptimize(project.files.data());
    }
    SetRowCounters(state);
    fs::remove_all(root);
}

void RowCounts(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->Arg(10'000)->Arg(100'000)->Arg(200'000)->Arg(1'000'000);
}

BENCHMARK(BM_ReadLinesBaseline)->Apply(RowCounts);
BENCHMARK(BM_ReadAndImport)->Apply(RowCounts);
BENCHMARK(BM_ImportOnly)->Apply(RowCounts);
BENCHMARK(BM_OpenForeignScript)->Unit(benchmark::kMillisecond)->Arg(20'000)->Arg(100'000);
BENCHMARK(BM_OpenForeignFolderLine)->Unit(benchmark::kMillisecond)->Arg(20'000);

} // namespace
} // namespace quarix
