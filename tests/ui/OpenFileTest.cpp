// A script named on the command line, File > Open Recent, and where the scratch script
// goes when the program's folder may not be written.
#include "tests/ui/support/WindowFixture.h"
#include "ui/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Drives a MainWindow through WindowFixture and compares what the user would see: the title, the
// file rows, the dialogs shown and the Open Recent entries. Scripts reach the disk by saving from
// a window or by writing text into the program folder, and are then opened by path or through the
// menu. Answers to questions are queued in the fake dialogs before the action that asks, and are
// used up in order. The recent list carries over from one window to the next, so one test starts a
// second window to read it.
RecentFilesMenu& RecentMenu(MainWindow& form) {
    return *form.findChild<RecentFilesMenu*>("OpenRecent");
}

// The menu's entries as the user sees them.
QStringList RecentEntries(MainWindow& form) {
    QStringList entries;
    for (const QAction* item : RecentMenu(form).actions()) {
        // The text is the raw action text, with Qt's ampersand markup still in it. The expected
        // strings therefore begin with "&1 ", and an ampersand inside a path shows up doubled.
        entries.append(item->text());
    }
    return entries;
}

// The entry counts from 0 while the menu numbers count from 1, so ChooseRecent(form, 4) triggers
// the entry that reads "&5". The index must lie within the menu, since at() does no fallback.
void ChooseRecent(MainWindow& form, int entry) {
    RecentMenu(form).actions().at(entry)->trigger();
}

} // namespace

class OpenFileTest : public QObject {
    Q_OBJECT

private slots:
    // What the program entry does with `quarix FILE.nsi`.
    void aFileNamedAtStartOpensAsOpenDoes() {
        // One window saves the script and another opens it, so the rows compared below can only
        // have come from the file. The script lies in this fixture's program folder, which is why
        // the fixture stays in scope to the end.
        WindowFixture maker;
        maker.AddFiles({"/src/app.exe"});
        const std::string own = maker.ProgramFolder().File("own project.nsi");
        maker.SaveAs(own);

        WindowFixture window;
        MainWindow& form = window.Form();
        form.OpenFile(Q(own));
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(own));
        QCOMPARE(window.FileRows(), QStringList{"/src/app.exe|yes|yes"});
        QVERIFY(window.Dialogs().questions.empty());
        // There is one entry for the path, although it was saved by the first window and opened by
        // the second.
        QCOMPARE(RecentEntries(form), QStringList{"&1 " + Q(own)});

        // A foreign script asks first; No leaves everything as it was.
        const std::string foreign =
            window.ProgramFolder().Write("foreign.nsi", "Name \"x\"\r\nFile \"a.dll\"\r\n");
        // The first OpenFile of the foreign script takes the No and the second takes the Yes. Both
        // must be queued before the first call.
        window.Dialogs().yesNoAnswers = {false, true};
        form.OpenFile(Q(foreign));
        // This count covers opening the first script as well, so it also shows that a script saved
        // by the program opens without the origin question.
        QCOMPARE(window.Dialogs().questions.size(), size_t(1));
        QCOMPARE(window.Dialogs().questions.back().text, kOriginQuestion);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(own));
        form.OpenFile(Q(foreign));
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(foreign));
        // The foreign script's rows replace the earlier ones instead of joining them: /src/app.exe
        // is gone.
        QCOMPARE(window.FileRows(), QStringList{"a.dll|no|no"});
        QVERIFY(window.Dialogs().errors.empty());
    }

    void aFileThatCannotBeReadLeavesTheWindowEmptyWithTheErrorBox() {
        WindowFixture window;
        MainWindow& form = window.Form();
        // File only forms the path here. Nothing is written to it, unlike the tests that use
        // Write.
        const std::string missing = window.ProgramFolder().File("missing.nsi");
        form.OpenFile(Q(missing));
        QCOMPARE(window.Dialogs().errors,
                 std::vector<QString>{"Cannot open file " + Q(missing) + "."});
        QCOMPARE(form.windowTitle(), QString("QUARIX"));
        QVERIFY(window.FileRows().isEmpty());
        QCOMPARE(form.CurrentScriptPath(), std::string());
        // A path that failed to open must not enter the recent files. With no entry at all, the
        // whole submenu is disabled, as the next check shows.
        QVERIFY(RecentEntries(form).isEmpty());
        QVERIFY(!RecentMenu(form).menuAction()->isEnabled());
    }

    // Ten saves go into a list of eight, so the two oldest, p1 and p2, have to drop off the end.
    void openRecentKeepsEightMostRecentFirst() {
        WindowFixture window;
        MainWindow& form = window.Form();
        std::vector<std::string> paths;
        for (int i = 1; i <= 10; ++i) {
            // Built step by step: GCC 12's optimiser misreads "p" + text as an overlapping copy.
            std::string name = "p";
            name += std::to_string(i);
            name += ".nsi";
            paths.push_back(window.ProgramFolder().File(name));
            window.SaveAs(paths.back());
        }
        QStringList expected;
        // Runs from the newest save to the oldest one kept: i = 10 gives "&1 " with paths[9],
        // which is p10, and i = 3 gives "&8 " with paths[2], which is p3.
        for (int i = 10; i >= 3; --i) {
            expected.append(QString("&%1 ").arg(11 - i) + Q(paths[size_t(i - 1)]));
        }
        QCOMPARE(RecentEntries(form), expected);
        QVERIFY(RecentMenu(form).menuAction()->isEnabled());

        // Choosing one opens it and brings it to the top, once.
        ChooseRecent(form, 4); // p6
        // Before the choice the order was p10, p9, p8, p7, p6, so index 4 is p6, stored at
        // paths[5].
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(paths[5]));
        // Still eight: the chosen path was moved, not added a second time, and p10 slid down to
        // second place.
        QCOMPARE(RecentMenu(form).Files().size(), 8);
        QCOMPARE(RecentMenu(form).Files().first(), Q(paths[5]));
        QCOMPARE(RecentMenu(form).Files().at(1), Q(paths[9]));

        // The list outlasts the window: another one started later shows it.
        auto dialogs = std::make_unique<FakeDialogs>();
        // The first window is still open here, so the list has to be stored as it changes. Storing
        // it only when a window closes would make the comparison below fail.
        MainWindow later(Q(window.ProgramFolder().File("quarix")), std::move(dialogs),
                         std::make_unique<FakeLauncher>());
        QCOMPARE(RecentEntries(later), RecentEntries(form));
    }

    // Like Open..., a recent file does not throw away unsaved changes unasked.
    void openRecentAsksAboutUnsavedChangesFirst() {
        WindowFixture window;
        MainWindow& form = window.Form();
        const std::string first = window.ProgramFolder().File("first.nsi");
        const std::string second = window.ProgramFolder().File("second.nsi");
        window.SaveAs(first);
        // Saving this one last makes it both the current script and entry 0, which leaves the
        // first script at entry 1.
        window.SaveAs(second);
        // This unsaved row is what makes the question appear. Right after SaveAs there would be
        // nothing to lose.
        window.AddFiles({"/src/unsaved.exe"});

        window.Dialogs().saveChangesAnswers = {SaveChoice::Cancel, SaveChoice::Discard};
        ChooseRecent(form, 1);
        QCOMPARE(window.Dialogs().saveChangesQuestions.size(), size_t(1));
        // Cancel stops the opening before anything is replaced: the script and its unsaved row are
        // both still there.
        QCOMPARE(form.CurrentScriptPath(), second);
        QCOMPARE(window.FileRows(), QStringList{"/src/unsaved.exe|yes|yes"});
        ChooseRecent(form, 1);
        QCOMPARE(form.CurrentScriptPath(), first);
        // The first script was saved without files, so an empty list shows that its contents were
        // loaded and the unsaved row was dropped.
        QVERIFY(window.FileRows().isEmpty());
    }

    void aRecentFileThatVanishedIsRemovedWithAMessage() {
        WindowFixture window;
        MainWindow& form = window.Form();
        const std::string kept = window.ProgramFolder().File("kept.nsi");
        // The ampersand is there on purpose. Qt would take a single one in a menu text as a
        // shortcut mark and hide it, so the entry must double it, while the warning text further
        // down shows it once.
        const std::string gone = window.ProgramFolder().File("a & b.nsi");
        window.SaveAs(kept);
        window.SaveAs(gone);
        QCOMPARE(
            RecentEntries(form),
            (QStringList{"&1 " + Q(window.ProgramFolder().File("a && b.nsi")), "&2 " + Q(kept)}));
        // The file removed is the one the window has open, which lets the test tell the recent
        // list apart from the window's own binding to its script.
        std::filesystem::remove(gone);

        ChooseRecent(form, 0);
        QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
        QCOMPARE(window.Dialogs().warnings[0].text,
                 Q(gone) + " no longer exists.\nIt has been removed from the recent files.");
        QCOMPARE(RecentMenu(form).Files(), QStringList{Q(kept)});
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(gone)); // the binding is unchanged
        QVERIFY(window.Dialogs().errors.empty());
    }

    // A copy installed in /usr/bin may not write beside itself. CI runs as root, so the
    // folder is one that cannot exist: its parent is a plain file.
    void theScratchScriptGoesToTheUserDataFolderWhenTheProgramFolderIsNotWritable() {
        TempDir data;
        // On Linux, QStandardPaths takes the user data folder from this variable. It is set before
        // the windows are made, so the script goes into the temporary folder and not into the real
        // user's data.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
        WindowFixture window;
        const std::string plainFile = window.ProgramFolder().Write("plain-file", "");
        auto dialogs = std::make_unique<FakeDialogs>();
        auto launcher = std::make_unique<FakeLauncher>();
        // The references are taken before the pointers are moved into the window, because the
        // unique_ptrs are empty afterwards. They are valid only while the form keeps the two
        // objects.
        FakeLauncher& started = *launcher;
        FakeDialogs& said = *dialogs;
        MainWindow form(Q(plainFile + "/quarix"), std::move(dialogs), std::move(launcher));

        form.findChild<QAction*>("ViewScript")->trigger();
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // Confirms that the variable took effect. Without this, the comparison below could pass
        // with a folder outside the temporary one.
        QVERIFY(folder.startsWith(Q(data.Path())));
        QCOMPARE(started.documents, QStringList{folder + "/test.nsi"});
        // The launcher only records the path it was given, so the file itself is read to show that
        // the script was really written there.
        QVERIFY(ReadBytes((folder + "/test.nsi").toStdString()).starts_with(";Created by QUARIX"));
        QVERIFY(said.errors.empty());
        qunsetenv("XDG_DATA_HOME");
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(OpenFileTest)
#include "OpenFileTest.moc"
