// Generating and writing the script of a large project, beside a baseline that writes
// the same bytes in one call. Compare GenerateAndWrite with WriteSameBytes at equal
// row counts, and each with itself across row counts for linear growth. The Tree
// variants spread the rows over 1,000 destination folders, two levels deep.

#include "bench/support/BenchProject.h"
#include "model/ScriptLines.h"
#include "platform/FileIo.h"
#include "script/Generator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quarix {
namespace {

// Rows as a user adds them: full paths in a few folders, mixed extensions.
Project LargeProject(size_t rows) {
    Project project = bench::FilledInProject();
    std::vector<std::string> paths;
    paths.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        paths.push_back("C:\\Projects\\Demo\\build\\release\\module" + std::to_string(i % 97) +
                        "\\file" + std::to_string(i) + bench::MixedExtension(i));
    }
    AddFilesToList(project.files, paths);
    return project;
}

// The same rows, as an application tree: 100 rows in each of 1,000 folders
// (group_G\\folder_F), in the order a folder add gives them.
Project TreeProject(size_t rows) {
    Project project = LargeProject(rows);
    for (size_t i = 0; i < rows; ++i) {
        const size_t folder = i / 100 % 1000;
        project.files[i].folder =
            "group_" + std::to_string(folder / 100) + "\\folder_" + std::to_string(folder % 100);
    }
    return project;
}

const StartupData& Startup() {
    static const StartupData startup = [] {
        StartupData data;
        data.ProgramDir = "/nonexistent-quarix-bench"; // no graphics.ini: the defaults
        return data;
    }();
    return startup;
}

std::string OutputPath() {
    return (std::filesystem::temp_directory_path() / "quarix-bench-generator.nsi").string();
}

using MakeProject = Project (*)(size_t rows);

void GenerateAndWrite(benchmark::State& state, MakeProject make) {
    const Project project = make(static_cast<size_t>(state.range(0)));
    const std::string path = OutputPath();
    ScriptLines lines;
    for (auto _ : state) {
        CreateScript(project, Startup(), lines);
        lines.WriteToFile(path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(lines.ToFileText().size()));
}

std::string ScriptBytes(MakeProject make, benchmark::State& state) {
    ScriptLines lines;
    CreateScript(make(static_cast<size_t>(state.range(0))), Startup(), lines);
    return lines.ToFileText();
}

// The same bytes, already made, through the same safe file replacement.
void WriteSameBytes(benchmark::State& state, MakeProject make) {
    const std::string bytes = ScriptBytes(make, state);
    const std::string path = OutputPath();
    for (auto _ : state) {
        WriteFileReplacing(path, bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

// The same bytes in one plain stream write, without the flush to disk.
void WriteSameBytesPlain(benchmark::State& state, MakeProject make) {
    const std::string bytes = ScriptBytes(make, state);
    const std::string path = OutputPath();
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

// Generation alone, into the list, and the list made into file text.
void GenerateOnly(benchmark::State& state) {
    const Project project = LargeProject(static_cast<size_t>(state.range(0)));
    ScriptLines lines;
    for (auto _ : state) {
        CreateScript(project, Startup(), lines);
        benchmark::DoNotOptimize(lines.Count());
    }
}

void GenerateToText(benchmark::State& state) {
    const Project project = LargeProject(static_cast<size_t>(state.range(0)));
    ScriptLines lines;
    for (auto _ : state) {
        CreateScript(project, Startup(), lines);
        benchmark::DoNotOptimize(lines.ToFileText());
    }
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(10'000)->Arg(100'000)->Arg(200'000)->Arg(1'000'000);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

void TreeSize(benchmark::internal::Benchmark* bench) {
    bench->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(GenerateAndWrite, Flat, LargeProject)->Apply(Sizes);
BENCHMARK_CAPTURE(WriteSameBytes, Flat, LargeProject)->Apply(Sizes);
BENCHMARK_CAPTURE(WriteSameBytesPlain, Flat, LargeProject)->Apply(Sizes);
BENCHMARK(GenerateOnly)->Apply(Sizes);
BENCHMARK(GenerateToText)->Apply(Sizes);
BENCHMARK_CAPTURE(GenerateAndWrite, Tree, TreeProject)->Apply(TreeSize);
BENCHMARK_CAPTURE(WriteSameBytes, Tree, TreeProject)->Apply(TreeSize);
BENCHMARK_CAPTURE(WriteSameBytesPlain, Tree, TreeProject)->Apply(TreeSize);

} // namespace
} // namespace quarix
