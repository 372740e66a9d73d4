// Undo and redo of every kind of change to the project, the modified mark following
// the saved state, and a large change as one quick step.
#include "tests/ui/support/WindowFixture.h"
#include "ui/FileListModel.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelection>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

#include <filesystem>
#include <functional>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Everything the project holds, as the views show it.
QStringList State(WindowFixture& window) {
    // The lists are joined in a fixed order and compared as a whole, so rows that only changed
    // places, as after a sort, count as a difference too.
    return window.SetupRows() + window.FileRows() + window.FolderRows();
}

QUndoStack& Stack(WindowFixture& window) {
    // The stack is looked up by object name below the window, so the tests count the steps of the
    // very history that the menu actions use.
    return *window.Form().findChild<QUndoStack*>("UndoStack");
}

void Key(WindowFixture& window, const QKeySequence& keys) {
    // The keys go to the window, as a user's would, so the tests that use this first make the
    // window active.
    QTest::keySequence(&window.Form(), keys);
}

} // namespace

// One table-driven test takes each kind of change through undo and redo; the others cover the
// saved state, typing in an editor and a very large list.
class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfChangeGoesBackAndComesAgain_data() {
        // The change itself is the test data. Each lambda is wrapped in Change because the type
        // put into a row has to be the type of the column.
        QTest::addColumn<std::function<void(WindowFixture&)>>("change");
        using Change = std::function<void(WindowFixture&)>;
        QTest::newRow("a setup value") << Change([](WindowFixture& w) { w.SetName("Demo"); });
        QTest::newRow("the license by its dialog") << Change([](WindowFixture& w) {
            w.Dialogs().openAnswers.push_back("/docs/license.txt");
            w.PickLicense();
        });
        QTest::newRow("files added") << Change([](WindowFixture& w) { w.AddFiles({"/n.exe"}); });
        QTest::newRow("a folder added") << Change([](WindowFixture& w) {
            // The tree has a file at the top and one in a subfolder. Two dialogs follow each other
            // when the folder is added, so both answers are queued before the action.
            const std::string folder = w.ProgramFolder().File("tree");
            std::filesystem::create_directories(folder + "/sub");
            w.ProgramFolder().Write("tree/one.txt", "1");
            w.ProgramFolder().Write("tree/sub/two.txt", "2");
            w.Dialogs().folderAnswers.push_back(Q(folder));
            w.Dialogs().destinationAnswers.push_back(FolderDestination::InstallFolder);
            Trigger(w.Form(), "AddInstallFolder");
        });
        QTest::newRow("rows removed in runs") << Change([](WindowFixture& w) {
            // Two runs: row 0 alone, then rows 2 and 3, with row 1 staying between them.
            w.SelectFileRows({0, 2, 3});
            Trigger(w.Form(), "RemoveInstallFiles");
        });
        QTest::newRow("scattered rows removed") << Change([](WindowFixture& w) {
            std::vector<int> every2nd;
            // Rows 0, 2, 4 up to 38 are 20 runs of one row each, half of the 40 files the test
            // adds.
            for (int row = 0; row < 40; row += 2) {
                every2nd.push_back(row);
            }
            w.SelectFileRows(every2nd); // more runs than are removed one by one
            Trigger(w.Form(), "RemoveInstallFiles");
        });
        QTest::newRow("flags of several rows") << Change([](WindowFixture& w) {
            // None of 1, 4 and 5 can be divided by 3, so these rows are all .ini files in the list
            // built by the test.
            w.SelectFileRows({1, 4, 5});
            w.Form().findChild<QCheckBox*>("CheckBox1")->click();
        });
        QTest::newRow("a row's folder") << Change([](WindowFixture& w) {
            // Sets the cell through the model, as an editor in the view does when it is finished.
            QAbstractItemModel& files = *w.FileList().model();
            files.setData(files.index(3, FileListModel::Folder), "bin");
        });
        QTest::newRow("a sort") << Change(
            [](WindowFixture& w) { ClickHeader(w.FileList(), FileListModel::Filename); });
    }

    void everyKindOfChangeGoesBackAndComesAgain() {
        QFETCH(std::function<void(WindowFixture&)>, change);
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QStringList files;
        for (int i = 0; i < 40; ++i) {
            // The first names are z0.exe, y1.ini, x2.ini and z3 would not follow: the letter falls
            // to a at 25 and starts again with z26.ini. The list is therefore out of order, and
            // sorting it by name has to move rows.
            files.append(QString("/app/%1%2.%3")
                             .arg(QChar('z' - i % 26))
                             .arg(i)
                             .arg(i % 3 == 0 ? "exe" : "ini"));
        }
        window.AddFiles(files);
        // The save makes the filled list the clean state, the one that a single undo must bring
        // back.
        window.SaveAs(window.ProgramFolder().File("saved.nsi"));
        QVERIFY(!window.Form().IsModified());
        const QStringList before = State(window);
        // Adding the files was a step of its own, so the new step is counted from here and not
        // from zero.
        const int steps = Stack(window).count();

        change(window);
        const QStringList after = State(window);
        // A change that did nothing would let the comparisons after undo pass without proving
        // anything.
        QVERIFY(after != before);
        QCOMPARE(Stack(window).count(), steps + 1); // one step, however many rows
        QVERIFY(window.Form().IsModified());

        Key(window, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(State(window), before);
        QVERIFY(!window.Form().IsModified()); // back at the saved state
        QVERIFY(!window.Form().windowTitle().endsWith('*'));

        Key(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(State(window), after);
        QVERIFY(window.Form().windowTitle().endsWith('*'));

        // Takes the step back once more, so that Ctrl+Y, the other key for redo, has something to
        // redo.
        Key(window, QKeySequence(Qt::CTRL | Qt::Key_Z));
        Key(window, QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(State(window), after);
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // Undo past the save leaves the mark on; a new or opened project starts a new history.
    void theMarkFollowsTheSavedStateAndNewProjectsStartAfresh() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.SetName("One");
        window.SaveAs(window.ProgramFolder().File("p.nsi"));
        window.SetName("Two");
        // The history is One, the save, then Two. The first undo lands on the saved state; the
        // second goes behind it to an empty name, which differs from the file, so the mark
        // returns.
        Trigger(window.Form(), "Undo");
        QVERIFY(!window.Form().IsModified());
        Trigger(window.Form(), "Undo");
        QCOMPARE(window.Form().CurrentProject().setup.Read("Application Name"), "");
        QVERIFY(window.Form().IsModified());
        // The text of the action names the step that would come next, here the change from the
        // empty name to One.
        QCOMPARE(window.Form().findChild<QAction*>("Redo")->text(),
                 "&Redo Change Application Name");

        // The project is modified at this point, so New asks first; Discard lets it go on.
        window.Dialogs().saveChangesAnswers.push_back(SaveChoice::Discard);
        Trigger(window.Form(), "New1");
        QVERIFY(!window.Form().findChild<QAction*>("Undo")->isEnabled());
        QVERIFY(!window.Form().findChild<QAction*>("Redo")->isEnabled());
        QVERIFY(!window.Form().IsModified());
    }

    // Ctrl+Z in a value editor undoes typing there, not a step of the project.
    void ctrlZInAValueEditorBelongsToTheEditor() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // This is the step at stake: if Ctrl+Z reached the project, the file would vanish and the
        // count at the end would be 0.
        window.AddFiles({"/kept.exe"});
        QTableView& grid = window.Setup();
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QTest::keyClick(&grid, Qt::Key_F2);
        // F2 moves the focus into the editor it opens, so the focused widget is the one to type
        // into. That needs the active window and the current cell set above.
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, "abc");
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.FileRows().size(), 1);
    }

    // A large add and its removal are one step each and undo as one; the rows come back
    // whole and in their order.
    void aLargeChangeIsOneStep() {
        WindowFixture window;
        std::vector<std::string> paths;
        constexpr int kRows = 100000;
        paths.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            paths.push_back("/big/f" + std::to_string(i) + (i % 7 == 0 ? ".exe" : ".dat"));
        }
        auto& files = *qobject_cast<FileListModel*>(window.FileList().model());
        files.AddFiles(paths);
        std::vector<int> scattered;
        // Rows 0, 3, 6 up to 99999 are 33334 rows, no two of them neighbours, so 66666 remain
        // after the removal.
        for (int row = 0; row < kRows; row += 3) {
            scattered.push_back(row);
        }
        QItemSelection selection; // at once: one selection change, as a user's Ctrl+A is
        for (const int row : scattered) {
            // The range runs from the first column to the Uninstall column, all in one row.
            selection.select(files.index(row, 0), files.index(row, FileListModel::Uninstall));
        }
        window.FileList().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        Trigger(window.Form(), "RemoveInstallFiles");
        QCOMPARE(files.rowCount(), kRows - static_cast<int>(scattered.size()));
        // One step for the add and one for the removal, whatever the number of rows.
        QCOMPARE(Stack(window).count(), 2);

        Trigger(window.Form(), "Undo");
        QCOMPARE(files.rowCount(), kRows);
        // Rows 0, 3 and 99999 had been removed, and row 1 had moved up to 0. All four must be back
        // at their old places.
        for (int row : {0, 1, 3, 99999}) {
            QCOMPARE(files.EntryAt(row).path, paths[static_cast<size_t>(row)]);
        }
        Trigger(window.Form(), "Undo");
        QCOMPARE(files.rowCount(), 0);
        // Both steps were undone and only one is redone, so the full list is back and the removal
        // is still undone.
        Trigger(window.Form(), "Redo");
        QCOMPARE(files.rowCount(), kRows);
        QCOMPARE(files.EntryAt(kRows - 1).path, paths.back());
    }
};

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
