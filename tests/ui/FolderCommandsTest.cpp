// Folders in the file list of the real window: adding a folder's contents by the dialog,
// the context menu and a drop; editing and sorting the Folder column.
#include "tests/ui/support/WindowFixture.h"
#include "ui/FileListModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

namespace fs = std::filesystem;

// Files with their folders in a temporary folder; returns its path.
void MakeFiles(const TempDir& dir, const std::vector<std::string>& relatives) {
    // The relative path is also written as the content, so each file differs from the others in
    // what it holds.
    for (const std::string& relative : relatives) {
        // The whole chain of parents is made first, and folders that exist already are no error:
        // "dist/app.exe" and "dist/app.ini" both ask for dist. For a plain "one.txt" the parent is
        // the temporary folder itself.
        fs::create_directories(fs::path(dir.File(relative)).parent_path());
        dir.Write(relative, relative);
    }
}

// Opens the editor of a row's Folder cell by a double click and types a new folder.
QLineEdit* EditFolderCell(QTreeView& list, int row) {
    const QModelIndex cell = list.model()->index(row, FileListModel::Folder);
    // visualRect() gives viewport coordinates, so the mouse events below go to the viewport and
    // not to the view.
    const QPoint at = list.visualRect(cell).center();
    // The single click has to come first: Qt's item views take a double click on a cell that was
    // not the last one pressed as a mere press, and no editor would open.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Null when no editor opened on the cell or it is not a line edit. The view owns the editor,
    // so the pointer is good only until it closes; a later edit has to look it up again.
    return qobject_cast<QLineEdit*>(list.indexWidget(cell));
}

// Replaces the text by key events, the way a user does, and returns once the commit has been
// handled. After an accepted value the editor is closed, so the caller must not use its pointer
// again.
void TypeAndCommit(QLineEdit* editor, const QString& text) {
    // The old text is erased separately because typing an empty string sends no keys: without
    // these two steps, committing "" would keep the old folder.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits after the key, and a refusal is told after that.
    QTest::qWait(0);
    // The second pass delivers what the commit itself queued. Where a warning is expected, several
    // tests still poll with QTRY_COMPARE instead of relying on these two passes.
    QApplication::processEvents();
}

} // namespace

// Each slot builds its own window, and its own temporary folder where it needs files, so rows,
// warnings and queued answers do not carry over. An answer must be queued in Dialogs() before the
// action that opens the dialog. FileRows() gives "path|flag|flag" and FolderRows() "path|folder",
// where an empty folder means the installation folder.
class FolderCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void addFolderAddsTheContentsInOrderWithFoldersAndDefaultFlags() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        // The deep file is written last but expected before platforms and styles, so the result
        // cannot come from the order of creation.
        MakeFiles(dir, {"dist/app.exe", "dist/app.ini", "dist/Qt6Core.dll",
                        "dist/platforms/qwindows.dll", "dist/styles/style.dll",
                        "dist/a/b/c/deep file.txt"});
        // MakeFiles only makes folders that hold a file, so the empty one is made by hand.
        fs::create_directories(dir.File("dist/empty"));
        const QString dist = Q(dir.File("dist"));
        // A row that is there beforehand shows that an added folder is appended, and gives the
        // cancelled click something to leave alone.
        window.AddFiles({"/first.exe"});

        // Answers are used up in order: the first click is cancelled and leaves the one row, the
        // second gets dist.
        window.Dialogs().folderAnswers.push_back(std::nullopt); // cancelled
        window.Dialogs().folderAnswers.push_back(dist);
        QPushButton* button = window.Form().findChild<QPushButton*>("AddFolder");
        button->click();
        QCOMPARE(window.FileRows().size(), 1);
        button->click();

        // The files of a folder come before those of its subfolders, both sorted without regard to
        // case: app.exe, app.ini, Qt6Core.dll, where a comparison by bytes would put "Q" first.
        // The two flags follow from the kind of file: a .dll gets no and yes, an .ini no twice.
        QCOMPARE(window.FileRows(),
                 (QStringList{
                     "/first.exe|yes|yes", dist + "/app.exe|yes|yes", dist + "/app.ini|no|no",
                     dist + "/Qt6Core.dll|no|yes", dist + "/a/b/c/deep file.txt|yes|yes",
                     dist + "/platforms/qwindows.dll|no|yes", dist + "/styles/style.dll|no|yes"}));
        // mid(1) skips /first.exe. The Folder column holds the path below the chosen folder with
        // backslashes, so dist/a/b/c/deep file.txt gives a\b\c and files directly in dist give
        // nothing.
        QCOMPARE(window.FolderRows().mid(1),
                 (QStringList{dist + "/app.exe|", dist + "/app.ini|", dist + "/Qt6Core.dll|",
                              dist + "/a/b/c/deep file.txt|a\\b\\c",
                              dist + "/platforms/qwindows.dll|platforms",
                              dist + "/styles/style.dll|styles"}));

        // The empty subfolder is told, not dropped without a word.
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        // Only dist/empty is named. The folders a and a/b hold no files of their own either, but
        // there is one further down, so they do not count as empty.
        QCOMPARE(window.Dialogs().warnings[0].text,
                 "These folders hold no files, so nothing of them was added:\n" +
                     Q(dir.File("dist/empty")));

        // The context menu's entry runs the same command; an empty folder adds nothing,
        // and says so.
        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist/empty")));
        window.Form().findChild<QAction*>("AddFolder1")->trigger();
        // Still seven: /first.exe and the six files from dist.
        QCOMPARE(window.FileRows().size(), 7);
        QCOMPARE(window.Dialogs().warnings.size(), size_t{2});
        QCOMPARE(window.Dialogs().warnings[1].text,
                 "These folders hold no files, so nothing of them was added:\n" +
                     Q(dir.File("dist/empty")));
        // Each add asked where the files go; unanswered, they went where they always did.
        QCOMPARE(window.Dialogs().destinationQuestions,
                 (std::vector<QStringList>{{"dist"}, {"empty"}}));
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    void aDropAddsFilesAsRowsAndFoldersByTheirContents() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        MakeFiles(dir, {"one.txt", "two.dat", "dist/app.exe", "dist/bin/tool.exe"});
        // The folder stands between two files so that the order can be checked, and the last path
        // does not exist.
        DropLocalFiles(window.FileList().viewport(), {Q(dir.File("one.txt")), Q(dir.File("dist")),
                                                      Q(dir.File("two.dat")), "/not/there.exe"});
        // Rows follow the order of the drop, with dist replaced in its place by its contents:
        // one.txt, the two files of dist, then two.dat. A path that is not there is listed like a
        // file, without a warning.
        QCOMPARE(window.FolderRows(),
                 (QStringList{Q(dir.File("one.txt")) + "|", Q(dir.File("dist/app.exe")) + "|",
                              Q(dir.File("dist/bin/tool.exe")) + "|bin",
                              Q(dir.File("two.dat")) + "|", "/not/there.exe|"}));
        QVERIFY(window.Dialogs().warnings.empty());
    }

    void whatCannotBeAddedIsToldOnceAfterTheRest() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        // "aux" is a device name on Windows, so the folder can only be made where the file system
        // does not apply that rule. lost.dat has a valid name and is lost only through its folder.
        MakeFiles(dir, {"a/ok.txt", "a/aux/lost.dat", "b/fine.dat"});
        // A link's target is resolved from the folder the link lies in: "../gone" in b means gone
        // beside a and b. Neither target exists, so both links are dangling.
        fs::create_symlink("nowhere", dir.File("a/broken"));
        fs::create_symlink("../gone", dir.File("b/sub"));

        // The drop goes onto the setup grid this time, and the files must still reach the file
        // list.
        DropLocalFiles(window.Setup().viewport(), {Q(dir.File("a")), Q(dir.File("b"))});

        QCOMPARE(window.FolderRows(),
                 (QStringList{Q(dir.File("a/ok.txt")) + "|", Q(dir.File("b/fine.dat")) + "|"}));
        // Problems are gathered over the whole drop, so two folders with three problems give one
        // message. It is grouped by reason, not by folder: the broken links of a and b stand
        // together, then the reserved name after a blank line.
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        QCOMPARE(window.Dialogs().warnings[0].caption, "Warning");
        QCOMPARE(window.Dialogs().warnings[0].text,
                 "These folders or links could not be read, so the files in them were not "
                 "added:\n" +
                     Q(dir.File("a/broken")) + "\n" + Q(dir.File("b/sub")) +
                     "\n\nThese folders were left out with the files in them, since Windows "
                     "cannot hold their names:\n" +
                     Q(dir.File("a/aux")) +
                     ": The folder name \"aux\" is reserved by Windows for a device.");

        // A chosen folder that is gone is told the same way.
        window.Dialogs().folderAnswers.push_back(Q(dir.File("gone")));
        window.Form().findChild<QPushButton*>("AddFolder")->click();
        QCOMPARE(window.Dialogs().warnings.size(), size_t{2});
        QCOMPARE(window.Dialogs().warnings[1].text,
                 "These folders or links could not be read, so the files in them were not "
                 "added:\n" +
                     Q(dir.File("gone")));
        QCOMPARE(window.FileRows().size(), 2);
    }

    // Where a folder's files go is asked once per add; the answer holds for every
    // folder of a drop, and Cancel adds nothing, not even the dropped files.
    void theUserChoosesWhetherAFoldersFilesGoIntoAFolderOfItsName() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        MakeFiles(dir, {"one.txt", "dist/app.exe", "platforms/qwindows.dll", "platforms/sub/x.dll",
                        "aux/a.dat"});
        // The loose file lies between the folders, so the expected rows also show that the order
        // of the drop is kept.
        const QStringList dropped{Q(dir.File("dist")), Q(dir.File("one.txt")),
                                  Q(dir.File("platforms"))};
        FakeDialogs& dialogs = window.Dialogs();

        dialogs.destinationAnswers.push_back(std::nullopt);
        DropLocalFiles(window.FileList().viewport(), dropped);
        QVERIFY(window.FileRows().isEmpty());

        dialogs.destinationAnswers.push_back(FolderDestination::FolderOfItsName);
        DropLocalFiles(window.FileList().viewport(), dropped);
        // The folder's own name is put before the path below it: platforms/sub/x.dll gets
        // platforms\sub here, and only sub when the installation folder is chosen further down.
        QCOMPARE(window.FolderRows(),
                 (QStringList{Q(dir.File("dist/app.exe")) + "|dist", Q(dir.File("one.txt")) + "|",
                              Q(dir.File("platforms/qwindows.dll")) + "|platforms",
                              Q(dir.File("platforms/sub/x.dll")) + "|platforms\\sub"}));
        // One question per drop names both folders and leaves out one.txt. The cancelled drop is
        // counted too, which makes two equal entries.
        QCOMPARE(dialogs.destinationQuestions,
                 (std::vector<QStringList>{{"dist", "platforms"}, {"dist", "platforms"}}));

        dialogs.destinationAnswers.push_back(FolderDestination::InstallFolder);
        dialogs.folderAnswers.push_back(Q(dir.File("platforms")));
        window.Form().findChild<QPushButton*>("AddFolder")->click();
        // The same two files are listed already, but under platforms and platforms\sub. A file
        // counts as listed only for the same folder, so these are new rows after the first four.
        QCOMPARE(window.FolderRows().mid(4),
                 (QStringList{Q(dir.File("platforms/qwindows.dll")) + "|",
                              Q(dir.File("platforms/sub/x.dll")) + "|sub"}));

        // A folder whose name Windows cannot hold cannot name the files' folder.
        dialogs.destinationAnswers.push_back(FolderDestination::FolderOfItsName);
        dialogs.folderAnswers.push_back(Q(dir.File("aux")));
        window.Form().findChild<QPushButton*>("AddFolder")->click();
        // Four rows from the drop and two from the button. a.dat could be installed by its own
        // name, but not below a folder called aux.
        QCOMPARE(window.FileRows().size(), 6);
        QCOMPARE(dialogs.warnings.size(), size_t{1});
        QCOMPARE(dialogs.warnings[0].text,
                 "These folders were left out with the files in them, since Windows cannot "
                 "hold their names:\n" +
                     Q(dir.File("aux")) +
                     ": The folder name \"aux\" is reserved by Windows for a device.");
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // Links out of an added folder are followed only when the file list's menu says so,
    // and the choice is kept for the next start.
    void linksOutOfAFolderAreFollowedOnlyWhenChosen() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        MakeFiles(dir, {"dist/app.exe", "outside/o.txt"});
        // Both targets are relative to dist: "out" leads to the sibling folder outside, and "up"
        // to the temporary folder, which contains dist itself. Following "up" without a check for
        // folders already entered would never end.
        fs::create_symlink("../outside", dir.File("dist/out"));
        fs::create_symlink("..", dir.File("dist/up"));
        QAction* follow = window.Form().findChild<QAction*>("FollowLinks");
        // A missing action must end the test here, since the next lines use the pointer.
        QVERIFY(follow != nullptr);
        QVERIFY(follow->isCheckable());
        // Links are not followed by default. This holds only while no choice is stored in the
        // settings, from which a new window takes it.
        QVERIFY(!follow->isChecked());
        QVERIFY(window.Form().findChild<QMenu*>("PopupMenu1")->actions().contains(follow));

        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        window.Form().findChild<QAction*>("AddInstallFolder")->trigger();
        QCOMPARE(window.FolderRows(), QStringList{Q(dir.File("dist/app.exe")) + "|"});
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        QCOMPARE(window.Dialogs().warnings[0].text,
                 "These links lead to folders outside the added folder and were not followed "
                 "(\"Follow links when adding folders\" in the file list's menu follows "
                 "them):\n" +
                     Q(dir.File("dist/out")) + "\n" + Q(dir.File("dist/up")));

        // The choice is stored at once, not when the window closes. A second QSettings object sees
        // it without a sync, since objects for the same file share their data within a process.
        follow->trigger();
        QVERIFY(QSettings(QSettings::IniFormat, QSettings::UserScope, "Quarix", "Quarix")
                    .value("FollowLinksWhenAddingFolders")
                    .toBool());
        // outside is added on its own first, so that o.txt is already listed without a folder when
        // dist brings it in again through the link.
        window.Dialogs().folderAnswers.push_back(Q(dir.File("outside")));
        window.Form().findChild<QAction*>("AddInstallFolder")->trigger();
        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        window.Form().findChild<QAction*>("AddInstallFolder")->trigger();
        // "up" leads to the test's folder: dist is not entered again, outside is entered
        // once, by the first link to it. app.exe is listed already and stays one row.
        QCOMPARE(window.FolderRows().mid(1), (QStringList{Q(dir.File("outside/o.txt")) + "|",
                                                          Q(dir.File("dist/out/o.txt")) + "|out"}));
        // Two adds gave one more warning: outside went in without a word, and adding dist again
        // only reported app.exe. o.txt is not reported, since "out" is another folder than none.
        QCOMPARE(window.Dialogs().warnings.size(), size_t{2});
        QVERIFY(
            window.Dialogs().warnings[1].text.endsWith("again:\n" + Q(dir.File("dist/app.exe"))));
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // The project's own script, and the installer built beside it, are never added.
    void theProjectsOwnScriptAndInstallerAreNotAdded() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        // Two installers that differ only in the version: with the version set to 2.0 below, only
        // one of them is the project's own.
        MakeFiles(dir, {"dist/app.exe", "dist/Demo 2.0 Setup.exe", "dist/Demo 1.0 Setup.exe"});
        // The installer's file name is made from the name and the version, and its place from the
        // script's, so all three must be set before the folder is added. Saving also puts
        // setup.nsi into dist.
        window.SetName("Demo");
        window.SetValue("Application Version", "2.0");
        window.SaveAs(dir.File("dist/setup.nsi"));

        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        window.Form().findChild<QAction*>("AddInstallFolder")->trigger();

        // The installer of version 1.0 is an ordinary file to this project and is added.
        QCOMPARE(window.FolderRows(), (QStringList{Q(dir.File("dist/app.exe")) + "|",
                                                   Q(dir.File("dist/Demo 1.0 Setup.exe")) + "|"}));
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        QCOMPARE(window.Dialogs().warnings[0].text,
                 "The project's own script and installer are never added:\n" +
                     Q(dir.File("dist/Demo 2.0 Setup.exe")) + "\n" + Q(dir.File("dist/setup.nsi")));
    }

    // F2 on several selected rows gives all of them the typed folder, from whichever
    // cell of the current row; a refusal leaves all of them as they were.
    void f2OnSeveralRowsChangesTheFolderOfAll() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/a", "/b", "/c", "/d"});
        QTreeView& list = window.FileList();
        window.SelectFileRows({0, 2, 3});
        // NoUpdate moves the current cell and leaves the selection as it is; the view's own
        // setCurrentIndex() would reduce it to one row. The Filename column is chosen because it
        // cannot be edited itself.
        list.selectionModel()->setCurrentIndex(list.model()->index(2, FileListModel::Filename),
                                               QItemSelectionModel::NoUpdate);
        list.setFocus();

        QTest::keyClick(&list, Qt::Key_F2);
        // The editor is looked for in the Folder column although the current cell was in the
        // Filename column: F2 has to lead there.
        QLineEdit* editor = qobject_cast<QLineEdit*>(
            list.indexWidget(list.model()->index(2, FileListModel::Folder)));
        QVERIFY(editor != nullptr);
        TypeAndCommit(editor, "plugins/codecs");
        QCOMPARE(window.FolderRows(), (QStringList{"/a|plugins\\codecs", "/b|",
                                                   "/c|plugins\\codecs", "/d|plugins\\codecs"}));
        // The project behind the list is checked as well, for a row that was selected but not the
        // one being edited.
        QCOMPARE(window.Form().CurrentProject().files[3].folder, "plugins\\codecs");

        QTest::keyClick(&list, Qt::Key_F2);
        // The current cell is in the Folder column after the first edit, so the editor is now
        // found at the current index.
        editor = qobject_cast<QLineEdit*>(list.indexWidget(list.currentIndex()));
        QVERIFY(editor != nullptr);
        TypeAndCommit(editor, "../up");
        QTRY_COMPARE(window.Dialogs().warnings.size(), size_t{1});
        QCOMPARE(window.FolderRows(), (QStringList{"/a|plugins\\codecs", "/b|",
                                                   "/c|plugins\\codecs", "/d|plugins\\codecs"}));

        // A row edited outside the selection changes alone.
        window.SelectFileRows({0, 2});
        // The change goes to row 3 while rows 0 and 2 are selected. Spreading a folder over the
        // selection depends on the edited row being part of it, not on there being a selection.
        QVERIFY(list.model()->setData(list.model()->index(3, FileListModel::Folder), "x"));
        QCOMPARE(window.FolderRows().at(0), "/a|plugins\\codecs");
        QCOMPARE(window.FolderRows().at(3), "/d|x");
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // Files whose names Windows cannot hold, and files already listed for their folder,
    // are left out and named in one message; the rest are added.
    void namesWindowsCannotHoldAndListedFilesAreToldAfterTheRest() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        // "*" and ":" are not allowed in Windows names, and CON stays reserved with an extension
        // after it. tree holds one good and one bad name.
        MakeFiles(dir, {"ok.txt", "star*.txt", "a:b.txt", "tree/in.txt", "tree/CON.txt"});
        window.AddFiles({Q(dir.File("ok.txt"))});

        // Dropping tree twice makes its own duplicate: the first pass adds in.txt, the second
        // finds it listed. CON.txt is refused in both passes and is therefore named twice in the
        // message.
        DropLocalFiles(window.FileList().viewport(),
                       {Q(dir.File("ok.txt")), Q(dir.File("star*.txt")), Q(dir.File("a:b.txt")),
                        Q(dir.File("tree")), Q(dir.File("tree"))});

        QCOMPARE(window.FolderRows(),
                 (QStringList{Q(dir.File("ok.txt")) + "|", Q(dir.File("tree/in.txt")) + "|"}));
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        // Names Windows cannot hold come first and listed files last, whatever the order of the
        // drop: ok.txt was dropped first but is told in the second group.
        QCOMPARE(window.Dialogs().warnings[0].text,
                 "These files were not added, since Windows cannot hold their names:\n" +
                     Q(dir.File("star*.txt")) +
                     ": The file name \"star*.txt\" contains \"*\", which Windows does not "
                     "allow in names.\n" +
                     Q(dir.File("a:b.txt")) +
                     ": The file name \"a:b.txt\" contains \":\", which Windows does not allow "
                     "in names.\n" +
                     Q(dir.File("tree/CON.txt")) +
                     ": The file name \"CON.txt\" is reserved by Windows for a device.\n" +
                     Q(dir.File("tree/CON.txt")) +
                     ": The file name \"CON.txt\" is reserved by Windows for a device.\n\n"
                     "These files are already listed for their folder, so they were not added "
                     "again:\n" +
                     Q(dir.File("ok.txt")) + "\n" + Q(dir.File("tree/in.txt")));
        // Below another folder, the same file is another row.
        window.FileList().setCurrentIndex(window.FileList().model()->index(0, 0));
        // The installation folder may be typed in front; it is cut off, so "$INSTDIR\docs" is kept
        // as "docs".
        TypeAndCommit(EditFolderCell(window.FileList(), 0), "$INSTDIR\\docs");
        QCOMPARE(window.FolderRows()[0], Q(dir.File("ok.txt")) + "|docs");
        // ok.txt is now listed only for docs, so adding it without a folder is no duplicate: three
        // rows, and no second warning.
        window.AddFiles({Q(dir.File("ok.txt"))});
        QCOMPARE(window.FileRows().size(), 3);
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
    }

    void theFolderCellTakesAFolderAndRefusesWhatCannotBeOne() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/src/app.exe", "/src/tool.exe"});
        QTreeView& list = window.FileList();

        QLineEdit* editor = EditFolderCell(list, 1);
        QVERIFY(editor != nullptr);
        // Slashes become backslashes and the one at the end is dropped: "tools/bin/" is stored as
        // tools\bin, in the project as well as in the list.
        TypeAndCommit(editor, "tools/bin/");
        QCOMPARE(window.FolderRows(), (QStringList{"/src/app.exe|", "/src/tool.exe|tools\\bin"}));
        QCOMPARE(window.Form().CurrentProject().files[1].folder, "tools\\bin");

        // Each entry breaks another rule and has its own message. "docs " must stay last, because
        // the step after the loop corrects the text that the last refusal leaves in the editor.
        const QList<std::pair<QString, QString>> refused{
            {"..\\up", "The folder \"..\\up\" would lead out of the installation folder."},
            {"C:\\Apps", "The folder \"C:\\Apps\" names a drive; give a folder below the "
                         "installation folder, such as \"platforms\"."},
            {"/opt", "The folder \"/opt\" is an absolute path; give a folder below the "
                     "installation folder, such as \"platforms\"."},
            {"what?", "The folder name \"what?\" contains \"?\", which Windows does not allow in "
                      "names."},
            {"docs.", "The folder name \"docs.\" ends in a dot, which Windows does not allow."},
            {"docs ", "The folder name \"docs \" ends in a blank, which Windows does not allow."},
        };
        // After OK on the warning the editor is open again with the refused text, to be
        // corrected; each next try types into it.
        const QModelIndex cell = list.model()->index(1, FileListModel::Folder);
        editor = EditFolderCell(list, 1);
        for (const auto& [typed, message] : refused) {
            // Cleared on each turn so that the count of one below belongs to this text alone.
            window.Dialogs().warnings.clear();
            QVERIFY(editor != nullptr);
            TypeAndCommit(editor, typed);
            QTRY_COMPARE(window.Dialogs().warnings.size(), size_t{1});
            QCOMPARE(window.Dialogs().warnings[0].caption, "Warning");
            QCOMPARE(window.Dialogs().warnings[0].text, message);
            QCOMPARE(window.FolderRows().at(1), "/src/tool.exe|tools\\bin"); // kept
            // The refused editor was closed and another one opened on the cell, so the pointer is
            // fetched again before the next turn types into it.
            editor = qobject_cast<QLineEdit*>(list.indexWidget(cell));
            QVERIFY(editor != nullptr);
            QCOMPARE(editor->text(), typed);
        }
        // Corrected in the reopened editor: "docs " without its blank.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(0);
        QApplication::processEvents();
        QCOMPARE(window.FolderRows().at(1), "/src/tool.exe|docs");
        QVERIFY(list.indexWidget(cell) == nullptr);
        // The one warning is from the last refusal in the loop; the corrected text added none.
        QVERIFY(window.Dialogs().warnings.size() == 1);

        // F2 edits the Folder cell too; an empty folder is the install folder again. The
        // path is not edited in place.
        list.setCurrentIndex(list.model()->index(1, FileListModel::Folder));
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_F2);
        editor = qobject_cast<QLineEdit*>(list.indexWidget(list.currentIndex()));
        QVERIFY(editor != nullptr);
        TypeAndCommit(editor, "");
        QCOMPARE(window.FolderRows().at(1), "/src/tool.exe|");
        QTest::mouseDClick(
            list.viewport(), Qt::LeftButton, Qt::NoModifier,
            list.visualRect(list.model()->index(0, FileListModel::Filename)).center());
        QVERIFY(list.indexWidget(list.model()->index(0, FileListModel::Filename)) == nullptr);
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    void headerClicksSortByFolder() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/1", "/2", "/3", "/4"});
        QAbstractItemModel& model = *window.FileList().model();
        // Mixed case, a nested folder and an empty one, in an order that is sorted neither way.
        const char* folders[] = {"b", "A\\z", "", "a\\Y"};
        for (int row = 0; row < 4; ++row) {
            QVERIFY(model.setData(model.index(row, FileListModel::Folder), folders[row]));
        }
        ClickHeader(window.FileList(), FileListModel::Folder);
        // The sign of the sort state gives the direction: positive is ascending, and a second
        // click on the same header turns it to negative.
        QCOMPARE(window.Form().SortState(), 2);
        // Rows without a folder come first and case is ignored: a\Y stands before A\z because y
        // comes before z. By bytes, the capital A would go first.
        QCOMPARE(window.FolderRows(), (QStringList{"/3|", "/4|a\\Y", "/2|A\\z", "/1|b"}));
        ClickHeader(window.FileList(), FileListModel::Folder);
        QCOMPARE(window.Form().SortState(), -2);
        QCOMPARE(window.FolderRows(), (QStringList{"/1|b", "/2|A\\z", "/4|a\\Y", "/3|"}));
    }

    // The folders reach the saved script and come back from it.
    void aSavedTreeOpensWithItsFolders() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        // The dollar sign starts a variable in an NSIS string, so this folder name only survives
        // if it is escaped on saving and read back.
        MakeFiles(dir, {"dist/app.exe", "dist/price $5/p.dll"});
        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        window.Form().findChild<QAction*>("AddInstallFolder")->trigger();
        const QStringList added = window.FolderRows();
        const QString script = Q(dir.File("tree.nsi"));
        // The project has no file yet, so this first save asks for one. The later save goes to the
        // same file and needs no answer.
        window.Dialogs().saveAnswers.push_back(script);
        window.Form().findChild<QAction*>("Save2")->trigger();
        const std::string text = ReadBytes(dir.File("tree.nsi"));
        // The dollar sign is doubled in the script, while $INSTDIR keeps its single one because it
        // is meant as a variable. The bytes are read raw, so the line end can be checked too.
        QVERIFY(text.find("  SetOutPath \"$INSTDIR\\price $$5\"\r\n") != std::string::npos);

        // A folder typed again as it is changes nothing; another one is a change to save.
        QAbstractItemModel& model = *window.FileList().model();
        QVERIFY(!window.Form().IsModified());
        // setData() returns true here although nothing changes, so its result alone does not tell
        // whether the project was modified.
        QVERIFY(model.setData(model.index(1, FileListModel::Folder), "price $5"));
        QVERIFY(!window.Form().IsModified());
        QVERIFY(model.setData(model.index(1, FileListModel::Folder), "lib"));
        QVERIFY(window.Form().IsModified());
        // The first folder is put back before saving, so that the file holds the same rows as were
        // noted in "added".
        QVERIFY(model.setData(model.index(1, FileListModel::Folder), "price $5"));
        window.Form().findChild<QAction*>("Save2")->trigger();

        // The list is emptied first, so the rows compared after opening can only come from the
        // script.
        window.Form().findChild<QAction*>("New1")->trigger();
        QVERIFY(window.FileRows().isEmpty());
        window.Dialogs().openAnswers.push_back(script);
        window.Form().findChild<QAction*>("Open1")->trigger();
        QCOMPARE(window.FolderRows(), added);
        QCOMPARE(added.at(1), Q(dir.File("dist/price $5/p.dll")) + "|price $5");
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }
};

// Supplies main() with the QApplication that the widgets need and runs the slots in the order of
// their declaration. The .moc file has to be included because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(FolderCommandsTest)
#include "FolderCommandsTest.moc"
