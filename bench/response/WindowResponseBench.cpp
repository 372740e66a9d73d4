// How long the main window stops answering while it adds a folder of 500,000 files and
// while it checks 100,000 rows whose files are missing. A timer on the window's thread
// asks to tick every 10 ms; the longest time between two ticks while the command runs is
// the longest the window left events waiting. Each command runs three times; the figures
// are the worst gap and the command's whole time of each run.
//
// The folder is made once in the temporary folder and kept for later runs (making it
// takes a while); `--clean` removes it. Runs on the offscreen platform unless told
// otherwise:
//   build/default/bin/bench_window_response [--clean]

#include "ui/MainWindow.h"
#include "ui/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace quarix;
namespace fs = std::filesystem;

namespace {

constexpr int kFolderFiles = 500'000;
constexpr int kFilesPerFolder = 500;
constexpr int kCheckedRows = 100'000;
constexpr int kRuns = 3;

fs::path TreeRoot() {
    return fs::temp_directory_path() / "quarix-bench-response";
}

// dist/folder_N/file_M.dat, 1,000 folders of 500 empty files; a mark says it is whole.
fs::path MadeTree() {
    const fs::path dist = TreeRoot() / "dist";
    const fs::path whole = TreeRoot() / "complete";
    if (fs::exists(whole)) {
        return dist;
    }
    std::printf("Making %d files in %s (once)...\n", kFolderFiles, dist.string().c_str());
    std::fflush(stdout);
    fs::remove_all(TreeRoot());
    for (int folder = 0; folder < kFolderFiles / kFilesPerFolder; ++folder) {
        const fs::path path = dist / ("folder_" + std::to_string(folder));
        fs::create_directories(path);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            std::ofstream(path / ("file_" + std::to_string(file) + ".dat"));
        }
    }
    std::ofstream(whole) << "made\n";
    return dist;
}

// The answers a user gives: the folder to add, its files into the install folder.
class Answers : public UserDialogs {
public:
    QString folder;
    QStringList files;
    QString saveTo;

    QStringList ChooseFilesToAdd() override { return files; }
    std::optional<QString> ChooseFolderToAdd() override { return folder; }
    std::optional<FolderDestination> ChooseFolderDestination(const QStringList&) override {
        return FolderDestination::InstallFolder;
    }
    std::optional<QString> ChooseFileToOpen(OpenFilter) override { return std::nullopt; }
    void SetSaveFileName(const QString&) override {}
    std::optional<QString> ChooseFileToSave() override { return saveTo; }
    bool AskYesNo(const QString&, const QString&, QuestionIcon) override { return false; }
    SaveChoice AskSaveChanges(const QString&) override { return SaveChoice::Discard; }
    ChangedFileChoice AskChangedFile(const QString&) override { return ChangedFileChoice::Cancel; }
    void ShowWarning(const QString&, const QString&) override {}
    void ShowError(const QString&) override {}
    std::optional<SigningSettings> EditSigningSettings(const SigningSettings&) override {
        return std::nullopt;
    }
    std::optional<QString> AskPassword(const QString&) override { return std::nullopt; }
    void RunModal(QDialog&) override {}
};

struct Figures {
    qint64 longestGapMs = 0;
    qint64 wholeMs = 0;
};

// Runs the command with a 10 ms ticker beside it.
Figures Measure(const std::function<void()>& command) {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    command();
    const qint64 end = clock.elapsed();
    longest = std::max(longest, end - lastTick); // the gap up to the command's end
    return {longest, end};
}

void Report(const char* what, const Figures& figures) {
    std::printf("%-34s longest gap %6lld ms   whole command %6lld ms\n", what,
                static_cast<long long>(figures.longestGapMs),
                static_cast<long long>(figures.wholeMs));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--clean") {
        fs::remove_all(TreeRoot());
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const fs::path tree = MadeTree();
    const QString program = QCoreApplication::applicationDirPath() + "/quarix";

    for (int run = 0; run < kRuns; ++run) {
        auto answers = std::make_unique<Answers>();
        answers->folder = QString::fromStdString(tree.string());
        answers->saveTo = settings.filePath("project.nsi");
        MainWindow window(program, std::move(answers));
        window.show();
        QApplication::processEvents();
        auto* addFolder = window.findChild<QAction*>("AddInstallFolder");
        const Figures figures = Measure([&] { addFolder->trigger(); });
        Report("Add folder of 500,000 files", figures);
        if (window.CurrentProject().files.size() != static_cast<size_t>(kFolderFiles)) {
            std::printf("  (added %zu rows)\n", window.CurrentProject().files.size());
        }
        // The rows come in the walk's order; a click on "Filename" turns them round twice.
        QHeaderView* header = window.findChild<QTreeView*>("FileList")->header();
        Report("Sort 500,000 rows by Filename", Measure([&] { emit header->sectionClicked(0); }));
        Report("Sort them back", Measure([&] { emit header->sectionClicked(0); }));
        Report("Save 500,000 rows",
               Measure([&] { window.findChild<QAction*>("Save2")->trigger(); }));
        // Saved over: the file on disk is compared with the one written first.
        Report("Save them again", Measure([&] { window.findChild<QAction*>("Save2")->trigger(); }));
    }

    // Rows whose files are gone: each is a problem of its own, all shown in the list.
    QStringList missing;
    for (int row = 0; row < kCheckedRows; ++row) {
        missing.append(QString("/nonexistent-quarix-bench/folder_%1/file_%2.dat")
                           .arg(row / kFilesPerFolder)
                           .arg(row));
    }
    for (int run = 0; run < kRuns; ++run) {
        auto answers = std::make_unique<Answers>();
        answers->files = missing;
        MainWindow window(program, std::move(answers));
        window.show();
        QApplication::processEvents();
        window.findChild<QAction*>("AddInstallFiles")->trigger();
        auto* check = window.findChild<QAction*>("CheckProject");
        const Figures figures = Measure([&] {
            check->trigger();
            QApplication::processEvents(); // the list shows its rows
        });
        Report("Check 100,000 missing files", figures);
    }
    return 0;
}
