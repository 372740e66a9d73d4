// New, Open..., Save and Save as... on the real window, with scripted dialogs.
#include "tests/ui/support/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// A small project: a name and two files.
void FillProject(WindowFixture& window) {
    // The extensions matter: a later test expects both flags to read "yes" for the .exe and "no"
    // for the .ini.
    window.AddFiles({"/src/app.exe", "/src/app.ini"});
    QAbstractItemModel& setup = *window.Setup().model();
    // Row 0, column 1 holds the value of "Application Name". Other tests read "Demo App" back
    // under that key and from the saved script, so the text must change in all of them together.
    setup.setData(setup.index(0, 1), "Demo App");
}

} // namespace

// Each test builds its own window, so no binding or queued answer carries over to the next.
// Answers are queued before the action that uses them, because the triggered command needs its
// reply while it is still running.
class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void saveAsksOnlyWhenNoFileIsBound() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        FillProject(window);
        const std::string path = window.ProgramFolder().File("my project.nsi");

        dialogs.saveAnswers.push_back(Q(path));
        Trigger(form, "Save2");
        // Nothing is bound yet, so the proposed name is empty. Comparing the whole list also
        // proves that the dialog came up exactly once.
        QCOMPARE(dialogs.saveNamesProposed, std::vector<QString>{""});
        QCOMPARE(form.CurrentScriptPath(), path);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path));
        const std::string first = ReadBytes(path);
        // The marker has to be the very first line and end in CR LF, so a match further down the
        // file would not do.
        QVERIFY(first.starts_with(";Created by QUARIX\r\n"));
        QVERIFY(first.find("Demo App") != std::string::npos);

        // Bound to an existing file: written over at once, no dialog.
        window.AddFiles({"/src/readme.txt"});
        Trigger(form, "Save2");
        // The list of proposed names grows with each dialog, so a size still at 1 shows that this
        // second save opened none.
        QCOMPARE(dialogs.saveNamesProposed.size(), size_t(1));
        QVERIFY(ReadBytes(path).find("readme.txt") != std::string::npos);

        // The bound file went away: the dialog proposes the old path; cancel keeps all.
        std::filesystem::remove(path);
        // An empty optional plays the part of a cancelled dialog.
        dialogs.saveAnswers.push_back(std::nullopt);
        Trigger(form, "Save2");
        QCOMPARE(dialogs.saveNamesProposed.back(), Q(path));
        QCOMPARE(form.CurrentScriptPath(), path);
        // The cancelled save must not bring the removed file back, although its path stays bound.
        QVERIFY(!std::filesystem::exists(path));
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void saveTakesTheTextOfAnOpenEditor() {
        WindowFixture window;
        // Keyboard focus and shortcuts work only in an active window, so the key presses below
        // depend on this succeeding.
        QVERIFY(window.ShowActive());
        FillProject(window);
        QTableView& setup = window.Setup();
        // Row 1, column 1 is the version value, which the script writes as APPLICATION_VERSION.
        const QModelIndex version = setup.model()->index(1, 1);
        setup.setFocus();
        setup.setCurrentIndex(version);
        QTest::keyClick(&setup, Qt::Key_F2);
        // While a cell is being edited, Qt returns its editor as the index widget. A null result
        // means that F2 opened no line edit, and the test stops before typing into nothing.
        auto* editor = qobject_cast<QLineEdit*>(setup.indexWidget(version));
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, "2.5");
        const std::string path = window.ProgramFolder().File("typed.nsi");
        window.Dialogs().saveAnswers.push_back(Q(path));
        // The shortcut goes to the editor itself, with no Enter or change of focus first. The
        // typed "2.5" is therefore not yet committed, and saving has to fetch it from the editor
        // or the define below would lack it.
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ReadBytes(path).find("!define APPLICATION_VERSION \"2.5\"") != std::string::npos);
    }

    void saveAsAlwaysAsksAndBindsAfterWriting() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        const std::string first = window.ProgramFolder().File("first.nsi");
        const std::string second = window.ProgramFolder().File("second.nsi");
        dialogs.saveAnswers.push_back(Q(first));
        Trigger(form, "Save1");
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(first));

        // The target already exists with other content. Finding the marker at its start afterwards
        // proves that the old text was replaced and not appended to.
        window.ProgramFolder().Write("second.nsi", "old text");
        dialogs.saveAnswers.push_back(Q(second));
        Trigger(form, "Save1");
        // The first dialog had no path to propose. The second proposes the bound one, and it
        // appears even though that file exists, which is where this command differs from "Save2".
        QCOMPARE(dialogs.saveNamesProposed, (std::vector<QString>{"", Q(first)}));
        QVERIFY(ReadBytes(second).starts_with(";Created by QUARIX"));
        QCOMPARE(form.CurrentScriptPath(), second);

        // Cancelling must leave both the path and the title on the second file.
        dialogs.saveAnswers.push_back(std::nullopt);
        Trigger(form, "Save1");
        QCOMPARE(form.CurrentScriptPath(), second);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(second));
    }

    void aFailedWriteLeavesTheTitle() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        const std::string bound = window.ProgramFolder().File("bound.nsi");
        dialogs.saveAnswers.push_back(Q(bound));
        Trigger(form, "Save1");

        // The parent folders do not exist, so the file cannot be created and the write fails after
        // the dialog has been answered.
        const std::string nowhere = window.ProgramFolder().File("missing/folder/x.nsi");
        dialogs.saveAnswers.push_back(Q(nowhere));
        Trigger(form, "Save1");
        // The reason comes after the path: here the folder is missing.
        QCOMPARE(dialogs.errors, std::vector<QString>{"Cannot create file " + Q(nowhere) +
                                                      ". No such file or directory."});
        // Binding follows a successful write. Were it done first, the window would now name a file
        // that was never created.
        QCOMPARE(form.CurrentScriptPath(), bound);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(bound));

        // "Save" through its dialog binds the new name only once it is written.
        std::filesystem::remove(bound);
        dialogs.saveAnswers.push_back(Q(nowhere));
        Trigger(form, "Save2");
        // Errors add up over the test: one from "Save1" and one from "Save2".
        QCOMPARE(dialogs.errors.size(), size_t(2));
        QCOMPARE(form.CurrentScriptPath(), bound);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(bound));
    }

    void newAndOpenBringASavedProjectBack() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        FillProject(window);
        const std::string path = window.ProgramFolder().File("round.nsi");
        dialogs.saveAnswers.push_back(Q(path));
        Trigger(form, "Save1");
        // This copy is taken before New empties the project, so the reopened files can be compared
        // with it.
        const Project saved = form.CurrentProject();

        // No answer about unsaved changes is queued here, since the project was saved just before
        // and nothing has changed since.
        Trigger(form, "New1");
        QCOMPARE(form.windowTitle(), "QUARIX");
        QVERIFY(form.CurrentScriptPath().empty());
        QVERIFY(form.CurrentProject().files.empty());
        QCOMPARE(form.CurrentProject().setup.Read("Application Name"), "");

        dialogs.openAnswers.push_back(Q(path));
        Trigger(form, "Open1");
        // A script saved by the program opens without the question that a foreign one raises.
        QVERIFY(dialogs.questions.empty());
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path));
        QCOMPARE(form.CurrentScriptPath(), path);
        QCOMPARE(form.CurrentProject().files, saved.files);
        QCOMPARE(window.SetupRows().first(), "Application Name=Demo App");
        QCOMPARE(window.FileRows(), (QStringList{"/src/app.exe|yes|yes", "/src/app.ini|no|no"}));
    }

    void aForeignScriptIsImportedOnlyAfterYes() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        const std::string mine = window.ProgramFolder().File("mine.nsi");
        dialogs.saveAnswers.push_back(Q(mine));
        Trigger(form, "Save1");
        // Filling the project after the save leaves it modified, which is why opening another file
        // needs a Discard answer and why the title ends in "*".
        FillProject(window);
        const Project before = form.CurrentProject();

        const std::string foreign = window.ProgramFolder().Write(
            "foreign.nsi", "; someone else's\r\n!define APPLICATION_NAME \"Other\"\r\n"
                           "File \"C:\\other\\tool.exe\"\r\n");
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        dialogs.openAnswers.push_back(Q(foreign));
        // Discard followed by No is the delicate case: agreeing to drop the changes must not clear
        // anything until the import itself is confirmed.
        dialogs.yesNoAnswers.push_back(false);
        Trigger(form, "Open1");
        QCOMPARE(dialogs.questions.size(), size_t(1));
        QCOMPARE(dialogs.questions[0].caption, "Warning");
        QCOMPARE(dialogs.questions[0].text, kOriginQuestion);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(mine) + "*"); // still modified
        QCOMPARE(form.CurrentScriptPath(), mine);
        QCOMPARE(form.CurrentProject().files, before.files);

        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        dialogs.openAnswers.push_back(Q(foreign));
        dialogs.yesNoAnswers.push_back(true);
        Trigger(form, "Open1");
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(foreign));
        // The old two files are replaced, not added to. The imported .exe has "no" for both flags,
        // unlike an .exe added through AddFiles.
        QCOMPARE(window.FileRows(), QStringList{"C:\\other\\tool.exe|no|no"});
        QCOMPARE(form.CurrentProject().setup.Read("Application Name"), "Other");
        QVERIFY(dialogs.errors.empty());
    }

    // Files that are not scripts end in a message or the question, and the project
    // stays as it was unless the user says Yes.
    void badInputLeavesTheProjectAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << QByteArray() << false
                               << "input.nsi is empty and is not a QUARIX script.";
        // The length is given because the data holds NUL bytes. Without it the array would end
        // before the first one and keep 3 of the 11 bytes.
        QTest::newRow("binary") << QByteArray("MZ\x90\x00\x03\xff\xfe\r\n\x00\x01", 11) << true
                                << "input.nsi holds NUL bytes.\n"
                                   "The text after the first one is ignored.";
        // This is a single line of 4 MiB, 4194304 bytes, with no line end to stop at.
        QTest::newRow("no line end") << QByteArray(4 << 20, 'x') << true << "";
        QByteArray huge;
        huge.reserve(16 << 20);
        // Each pass adds 30 bytes, a well-formed File line and then a garbage line ending in a
        // bare LF, so the loop stops at 16777230 bytes, just past 16 MiB.
        while (huge.size() < (16 << 20)) {
            huge += "File \"C:\\a\\b.exe\"\r\n\x80\xff garbage\n";
        }
        QTest::newRow("huge") << huge << true << "";
    }

    void badInputLeavesTheProjectAlone() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asks);
        QFETCH(QString, warning);
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        FillProject(window);
        const Project before = form.CurrentProject();
        // Passing the size along lets the NUL bytes of the "binary" row reach the file.
        const std::string path = window.ProgramFolder().Write(
            "input.nsi", std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        dialogs.openAnswers.push_back(Q(path));
        // The "empty" row never gets as far as the question, so there this answer stays unused.
        dialogs.yesNoAnswers.push_back(false);
        Trigger(form, "Open1");
        QCOMPARE(dialogs.questions.size(), size_t(asks ? 1 : 0));
        QVERIFY(dialogs.errors.empty());
        // An empty warning text in the table means that no warning may appear at all.
        QCOMPARE(dialogs.warnings.size(), size_t(warning.isEmpty() ? 0 : 1));
        if (!warning.isEmpty()) {
            QCOMPARE(dialogs.warnings[0].text, warning);
        }
        QCOMPARE(form.CurrentProject().files, before.files);
        QCOMPARE(form.CurrentProject().setup.Read("Application Name"), "Demo App");
        // The project was filled but never saved, so the title has the modified mark and no path.
        QCOMPARE(form.windowTitle(), "QUARIX*");
        QVERIFY(form.CurrentScriptPath().empty());
    }

    void aFolderOrADeviceCannotBeOpened() {
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        const QString folder = Q(window.ProgramFolder().Path());
        dialogs.openAnswers.push_back(folder);
        // Both answers are queued at once and used in order, one for each trigger. /dev/zero never
        // reaches an end, so it has to be refused rather than read through.
        dialogs.openAnswers.push_back("/dev/zero");
        Trigger(window.Form(), "Open1");
        Trigger(window.Form(), "Open1");
        QCOMPARE(dialogs.errors, (std::vector<QString>{"Cannot open file " + folder + ".",
                                                       "Cannot open file /dev/zero."}));
        QCOMPARE(window.Form().windowTitle(), "QUARIX");
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
