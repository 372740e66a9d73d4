// Adding a folder of 100,000 files in 1,000 subfolders to the file list, beside a plain
// recursive walk of the same tree that only counts its files, and one that keeps their
// paths. Compare AddFolderToTheList with the PlainRecursiveWalk ones; all read the tree
// from the system's cache after the first run.
// The tree is made once in the temporary folder, and removed at the end.

#include "model/AddFolder.h"
#include "platform/FolderWalk.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace quarix {
namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 10;
constexpr int kFoldersPerGroup = 100; // 1,000 folders with files
constexpr int kFilesPerFolder = 100;  // 100,000 files

// dist/group_G/folder_F/file_N.ext, as a large application's resources are laid out.
class Tree {
public:
    Tree() : root_((fs::temp_directory_path() / "quarix-bench-folders" / "dist").string()) {
        const char* const extensions[] = {".dll", ".qm", ".png", ".exe", ".ini"};
        fs::remove_all(fs::path(root_).parent_path());
        for (int group = 0; group < kGroups; ++group) {
            for (int folder = 0; folder < kFoldersPerGroup; ++folder) {
                const fs::path path = fs::path(root_) / ("group_" + std::to_string(group)) /
                                      ("folder_" + std::to_string(folder));
                fs::create_directories(path);
                for (int file = 0; file < kFilesPerFolder; ++file) {
                    std::ofstream(path / ("file_" + std::to_string(file) + extensions[file % 5]));
                }
            }
        }
    }
    ~Tree() { fs::remove_all(fs::path(root_).parent_path()); }

    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

const Tree& TheTree() {
    static const Tree tree;
    return tree;
}

void PlainRecursiveWalk(benchmark::State& state) {
    const std::string& root = TheTree().Root();
    for (auto _ : state) {
        size_t files = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        benchmark::DoNotOptimize(files);
        state.counters["files"] = static_cast<double>(files);
    }
}

// The same walk, keeping each file's path, as a caller of a walk does with what it finds.
void PlainRecursiveWalkKeepingPaths(benchmark::State& state) {
    const std::string& root = TheTree().Root();
    for (auto _ : state) {
        auto paths = std::make_unique<std::vector<std::string>>();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                paths->push_back(entry.path().string());
            }
        }
        benchmark::DoNotOptimize(paths->data());
        state.counters["files"] = static_cast<double>(paths->size());
        state.PauseTiming();
        paths.reset();
        state.ResumeTiming();
    }
}

void WalkFolderOnly(benchmark::State& state) {
    const std::string& root = TheTree().Root();
    for (auto _ : state) {
        auto walk = std::make_unique<FolderWalkResult>(WalkFolder(root));
        benchmark::DoNotOptimize(walk->folders.data());
        state.counters["files"] = static_cast<double>(walk->FileCount());
        state.PauseTiming();
        walk.reset();
        state.ResumeTiming();
    }
}

void AddFolderToTheList(benchmark::State& state) {
    const std::string& root = TheTree().Root();
    for (auto _ : state) {
        auto files = std::make_unique<FileEntries>();
        const AddFolderResult result = AddFolderToList(*files, root);
        benchmark::DoNotOptimize(files->data());
        state.counters["files"] = static_cast<double>(result.added);
        // Letting the list go is not part of adding to it.
        state.PauseTiming();
        files.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(PlainRecursiveWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainRecursiveWalkKeepingPaths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WalkFolderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AddFolderToTheList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quarix
