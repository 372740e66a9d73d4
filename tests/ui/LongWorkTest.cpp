// Long work beside the event loop: the window keeps answering while it runs, the busy
// pointer and the progress display with Cancel, and the commands that run such work
// (adding a folder, a drop, the check, a save, a sort), which a Cancel leaves without a
// trace in the project.
#include "tests/ui/support/WindowFixture.h"
#include "ui/BackgroundWork.h"
#include "ui/ProblemList.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace quarix;
using namespace quarix::testing;

namespace {

namespace fs = std::filesystem;

// With no delay the display appears even for work that ends quickly, so the tests need not make
// the work long.
constexpr WorkDelays kAtOnce{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

// Puts the delays and the start hook back after a test.
struct WorkSettings {
    // A destructor also runs when a failed check returns from the test early. The delays and the
    // hook belong to the whole process and would otherwise reach the next test. Declare the object
    // before the window, so that it is destroyed after it.
    ~WorkSettings() {
        SetWorkDelays({});
        SetWorkStartHook({});
    }
};

// Keeps a loop that waits for a flag from using up a processor core.
void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A folder of three files, made in the temporary folder.
QString MadeFolder(const TempDir& dir) {
    // Creating the inner folder creates "dist" as well. One of the three files lies a level
    // deeper, so adding the folder has to descend into it.
    fs::create_directories(dir.File("dist/sub"));
    for (const char* file : {"dist/app.exe", "dist/readme.txt", "dist/sub/data.dat"}) {
        dir.Write(file, "data");
    }
    return Q(dir.File("dist"));
}

// The progress display, while one is shown.
QProgressDialog* ShownProgress() {
    // The display is looked up among the top-level widgets by object name. One that exists but is
    // hidden does not count, and null means that none is shown.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog != nullptr && dialog->objectName() == "WorkProgress" && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// One command for cancelledCommandsLeaveTheProjectAsItWas. "prepare" is called once, "run" twice:
// first with a stop asked at the start, then without. Preparation must therefore queue enough
// dialog answers for both runs.
struct CommandCase {
    const char* name;
    // Sets the window up before the command (files, answers), then runs it.
    std::function<void(WindowFixture&, const TempDir&)> prepare;
    std::function<void(WindowFixture&, const TempDir&)> run;
};

} // namespace

class LongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void theEventLoopRunsWhileTheWorkDoes() {
        WorkSettings restore;
        // The work can end only once a timer of the waiting thread has fired.
        std::atomic<bool> timerFired{false};
        // The timer fires only when this thread handles events. If RunInBackground merely blocked,
        // the flag would stay false and the work would never end. The flag is atomic because the
        // timer sets it while the work reads it.
        QTimer::singleShot(0, [&] { timerFired = true; });
        const bool ended = RunInBackground(nullptr, {"Waiting", {}, 0}, [&](WorkControl&) {
            while (!timerFired) {
                Pause();
            }
        });
        QVERIFY(ended);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void cancelOnTheProgressDisplayStopsTheWork() {
        WorkSettings restore;
        SetWorkDelays(kAtOnce);
        QString label;
        bool modal = false;
        bool busyPointer = false;
        // A std::function rather than a plain lambda, since it names itself to start the next
        // timer.
        std::function<void()> pressCancel = [&] {
            QProgressDialog* progress = ShownProgress();
            // The display can be up before the count has reached it, so the lambda tries again
            // every 5 ms until the label shows the 7.
            if (progress == nullptr || !progress->labelText().contains("7")) {
                QTimer::singleShot(5, pressCancel);
                return;
            }
            // These are noted before the click, while the display is still there. The checks
            // follow after the call, as a failed QVERIFY in here would only leave the lambda.
            label = progress->labelText();
            modal = progress->windowModality() == Qt::ApplicationModal;
            busyPointer = QApplication::overrideCursor() != nullptr;
            progress->findChild<QPushButton*>()->click();
        };
        QTimer::singleShot(0, pressCancel);
        // Never ends by itself: only a stop asked ends it.
        bool stopSeen = false;
        const bool ended =
            RunInBackground(nullptr, {"Counting", "things counted", 0}, [&](WorkControl& control) {
                control.CountDone(7);
                while (!control.StopAsked()) {
                    Pause();
                }
                stopSeen = true;
            });
        // The work function returns normally here, yet the result is false because a stop was
        // asked.
        QVERIFY(!ended);
        QVERIFY(stopSeen);
        QCOMPARE(label, "Counting\n7 things counted so far");
        QVERIFY(modal);
        QVERIFY(busyPointer);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(ShownProgress() == nullptr);
    }

    void whatTheWorkThrowsReachesTheCaller() {
        WorkSettings restore;
        bool caught = false;
        try {
            // Both the type and the text must survive the way back to the caller. If nothing is
            // thrown, "caught" stays false and the test fails.
            RunInBackground(nullptr, {"Failing", {}, 0},
                            [](WorkControl&) { throw std::runtime_error("disk full"); });
        } catch (const std::runtime_error& error) {
            caught = std::string(error.what()) == "disk full";
        }
        QVERIFY(caught);
    }

    // With the progress display up, the folder's rows still arrive, as one undo step.
    void aFolderAddedWithTheProgressShownIsOneStep() {
        WorkSettings restore;
        SetWorkDelays(kAtOnce);
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        const QString dist = MadeFolder(dir);
        window.AddFiles({"/first.exe"});
        auto* undo = window.Form().findChild<QUndoStack*>();
        // Counted after the first file was added, so that only the folder's own step makes the
        // difference.
        const int steps = undo->count();
        window.Dialogs().folderAnswers.push_back(dist);
        Trigger(window.Form(), "AddInstallFolder");
        // One file from before and three from the folder.
        QCOMPARE(window.FileRows().size(), 4);
        QCOMPARE(undo->count(), steps + 1);
        // A single undo must take away all three rows and leave the earlier file alone.
        undo->undo();
        QCOMPARE(window.FileRows(), QStringList{"/first.exe|yes|yes"});
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // Files dropped while long work holds the project are refused, not taken and lost.
    void aDropDuringLongWorkIsRefused() {
        WorkSettings restore;
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        const QString file = Q(dir.Write("late.txt", "data"));
        window.AddFiles({"/b.exe", "/a.exe"});
        // Starts as true, so the test also fails if the hook is never called.
        bool taken = true;
        // The hook runs as the work starts, which puts the drop in the middle of the sort that the
        // header click below sets off.
        SetWorkStartHook([&](WorkControl&) { taken = DropLocalFiles(&window.FileList(), {file}); });
        ClickHeader(window.FileList(), 0);
        QVERIFY(!taken);
        QCOMPARE(window.FileRows(), (QStringList{"/a.exe|yes|yes", "/b.exe|yes|yes"}));

        SetWorkStartHook({});
        // The same drop is accepted once the work is over, so the refusal was due to the work and
        // not to the file: 2 rows become 3.
        QVERIFY(DropLocalFiles(&window.FileList(), {file}));
        QCOMPARE(window.FileRows().size(), 3);
    }

    // A Cancel before the work has done anything: each command leaves the project, its
    // history, its mark and its file as they were.
    void cancelledCommandsLeaveTheProjectAsItWas_data() {
        QTest::addColumn<int>("index");
        // The table holds only the position in Cases(), and the test looks the functions up by it.
        // The name of the case becomes the name of the row.
        for (int i = 0; i < static_cast<int>(Cases().size()); ++i) {
            QTest::newRow(Cases()[static_cast<size_t>(i)].name) << i;
        }
    }

    void cancelledCommandsLeaveTheProjectAsItWas() {
        QFETCH(int, index);
        const CommandCase& c = Cases()[static_cast<size_t>(index)];
        WorkSettings restore;
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        // Deliberately not in alphabetical order, so that the sort has something to change.
        window.AddFiles({"/b.exe", "/a.exe", "/c.exe"});
        c.prepare(window, dir);
        // The state to compare with is taken after the preparation, which may itself add undo
        // steps, change values or write the file.
        const QStringList rows = window.FolderRows();
        const int steps = window.Form().findChild<QUndoStack*>()->count();
        const bool modified = window.Form().IsModified();
        const std::string scriptPath = window.Form().CurrentScriptPath();
        const std::string project = dir.File("project.nsi");
        // A missing file counts as empty text, so a cancelled first save must not leave a file
        // with content behind.
        const std::string text = fs::exists(project) ? ReadBytes(project) : std::string();

        SetWorkStartHook([](WorkControl& control) { control.AskToStop(); });
        c.run(window, dir);

        QCOMPARE(window.FolderRows(), rows);
        QCOMPARE(window.Form().findChild<QUndoStack*>()->count(), steps);
        QCOMPARE(window.Form().IsModified(), modified);
        QCOMPARE(window.Form().CurrentScriptPath(), scriptPath);
        QCOMPARE(fs::exists(project) ? ReadBytes(project) : std::string(), text);
        QVERIFY(window.Launcher().compilerStarts.empty());
        // Nothing was told: a Cancel is the user's own doing.
        QVERIFY(window.Dialogs().warnings.empty());
        QVERIFY(window.Dialogs().errors.empty());
        // The check's dialog may not exist yet or may exist hidden; both mean that no result was
        // shown.
        auto* check = window.Form().findChild<QDialog*>("CheckProjectDialog");
        QVERIFY(check == nullptr || !check->isVisible());
        QVERIFY(!window.FileList().header()->isSortIndicatorShown());

        // Without the Cancel the same command goes through.
        SetWorkStartHook({});
        c.run(window, dir);
        // The commands leave different traces, so one of them is enough: other rows, other text in
        // the file, the check's dialog or a start of the compiler. Without this, a command that
        // does nothing at all would pass the checks above.
        QVERIFY(window.FolderRows() != rows ||
                (fs::exists(project) ? ReadBytes(project) : std::string()) != text ||
                window.Form().findChild<QDialog*>("CheckProjectDialog") != nullptr ||
                !window.Launcher().compilerStarts.empty());
    }

private:
    static const std::vector<CommandCase>& Cases() {
        static const std::vector<CommandCase> cases = {
            {"add folder",
             [](WindowFixture& window, const TempDir& dir) {
                 // Two answers, as the folder dialog is asked in both runs. The files are made
                 // only once; the second answer is just the path.
                 window.Dialogs().folderAnswers.push_back(MadeFolder(dir));
                 window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
             },
             [](WindowFixture& window, const TempDir&) {
                 Trigger(window.Form(), "AddInstallFolder");
             }},
            {"drop of a folder", [](WindowFixture&, const TempDir& dir) { MadeFolder(dir); },
             [](WindowFixture& window, const TempDir& dir) {
                 // The drop itself is accepted in both runs; with the stop it is the adding
                 // afterwards that is given up.
                 QVERIFY(DropLocalFiles(&window.FileList(), {Q(dir.File("dist"))}));
             }},
            {"check", [](WindowFixture&, const TempDir&) {},
             [](WindowFixture& window, const TempDir&) { Trigger(window.Form(), "CheckProject"); }},
            {"save",
             [](WindowFixture& window, const TempDir& dir) {
                 window.SetName("Demo");
                 // The cancelled save leaves the project without a file, so the second run asks
                 // for the name again and needs its own answer.
                 window.Dialogs().saveAnswers.push_back(Q(dir.File("project.nsi")));
                 window.Dialogs().saveAnswers.push_back(Q(dir.File("project.nsi")));
             },
             [](WindowFixture& window, const TempDir&) { Trigger(window.Form(), "Save2"); }},
            {"save over the bound file",
             [](WindowFixture& window, const TempDir& dir) {
                 window.SetName("Demo");
                 window.SaveAs(dir.File("project.nsi"));
                 // Changed after the save, so the project differs from its file and an unwanted
                 // write would show in the text.
                 window.SetValue("Application Version", "2.0");
             },
             [](WindowFixture& window, const TempDir&) { Trigger(window.Form(), "Save2"); }},
            {"create executable",
             [](WindowFixture& window, const TempDir& dir) {
                 window.SetName("Demo");
                 window.SetValue("Application Version", "2.0");
                 // Saved last, so the project is already bound to a file when the command runs.
                 window.SaveAs(dir.File("project.nsi"));
             },
             [](WindowFixture& window, const TempDir&) {
                 Trigger(window.Form(), "CreateExecutable");
             }},
            {"sort", [](WindowFixture&, const TempDir&) {},
             [](WindowFixture& window, const TempDir&) { ClickHeader(window.FileList(), 0); }},
        };
        return cases;
    }
};

QTEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
