// The file list with 100,000 rows: adding them as one drop delivers them, sorting them
// by "Filename", setting a flag on all of them and counting them for the status bar,
// each with a shown tree view over the model as in the main window. Runs on the
// offscreen platform.
#include "ui/FileListModel.h"
#include "ui/FileSummary.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <numeric>
#include <random>

using namespace quarix;

namespace {

constexpr int kRows = 100'000;

// Paths of a plausible project tree in random order, as a file manager drop gives them.
QStringList DroppedPaths() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> folder(0, 199);
    const char* const extensions[] = {".exe", ".dll", ".txt", ".ini", ".dat", ".DOC"};
    QStringList paths;
    paths.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        paths.append(QString("/home/user/project/folder_%1/Sub Folder/file_%2%3")
                         .arg(folder(random))
                         .arg(static_cast<unsigned>(random()))
                         .arg(extensions[i % 6]));
    }
    return paths;
}

// What the drop handler does with the paths: bytes in the local encoding, then one
// insertion into the model.
void AddDropped(FileListModel& model, const QStringList& paths) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths) {
        bytes.push_back(QDir::toNativeSeparators(path).toLocal8Bit().toStdString());
    }
    model.AddFiles(bytes);
}

struct ShownList {
    FileEntries files;
    FileListModel model{files};
    QTreeView view;

    ShownList() {
        view.setModel(&model);
        view.setUniformRowHeights(true);
        view.setRootIsDecorated(false);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.header()->setSectionResizeMode(0, QHeaderView::Stretch);
        view.resize(545, 400);
        view.show();
        QApplication::processEvents();
    }
};

void BM_AddOneDropOf100kFiles(benchmark::State& state) {
    const QStringList paths = DroppedPaths();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ShownList>();
        state.ResumeTiming();
        AddDropped(list->model, paths);
        QApplication::processEvents(); // the view lays out and paints the new rows
        state.PauseTiming();
        benchmark::DoNotOptimize(list->files.data());
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddOneDropOf100kFiles)->Unit(benchmark::kMillisecond);

void BM_SortByFilename100k(benchmark::State& state) {
    ShownList list;
    AddDropped(list.model, DroppedPaths());
    // A few selected rows, as a user has, move with their rows.
    list.view.selectionModel()->select(list.model.index(10, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    int sortState = 1;
    for (auto _ : state) {
        list.model.Sort(sortState);
        QApplication::processEvents();
        sortState = -sortState; // each click turns the order round
    }
}
BENCHMARK(BM_SortByFilename100k)->Unit(benchmark::kMillisecond);

void BM_RemoveEveryOtherRowOf100k(benchmark::State& state) {
    const QStringList paths = DroppedPaths();
    std::vector<int> rows;
    for (int row = 0; row < kRows; row += 2) {
        rows.push_back(row);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ShownList>();
        AddDropped(list->model, paths);
        QApplication::processEvents();
        state.ResumeTiming();
        list->model.RemoveRows(rows);
        QApplication::processEvents();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveEveryOtherRowOf100k)->Unit(benchmark::kMillisecond);

// Space on a check-box cell with all 100,000 rows selected: one flag on every row and
// the view repainting its check boxes.
void BM_SetFlagOnAll100k(benchmark::State& state) {
    ShownList list;
    AddDropped(list.model, DroppedPaths());
    std::vector<int> rows(kRows);
    std::iota(rows.begin(), rows.end(), 0);
    list.view.selectAll();
    bool on = false;
    for (auto _ : state) {
        list.model.SetFlags(rows, FileListModel::Shortcut, on);
        QApplication::processEvents();
        on = !on;
    }
}
BENCHMARK(BM_SetFlagOnAll100k)->Unit(benchmark::kMillisecond);

// The status bar's count of 100,000 rows: the first reads every file's size from the
// disk (here: finds none), a count after a change reads only the remembered sizes.
void BM_FileSummaryOf100k(benchmark::State& state) {
    FileEntries files;
    FileListModel model(files);
    AddDropped(model, DroppedPaths());
    const bool remembered = state.range(0) != 0;
    FileSummary summary;
    summary.Count(files);
    for (auto _ : state) {
        if (!remembered) {
            summary.Forget();
        }
        benchmark::DoNotOptimize(summary.Count(files));
    }
}
BENCHMARK(BM_FileSummaryOf100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
