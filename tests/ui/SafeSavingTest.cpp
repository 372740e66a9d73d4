// The ways a save or an open could lose a file's content: replacing without a
// question, a foreign script written over, a failed save that moves the binding,
// names typed without an extension, and NUL bytes that cut a script short.
#include "platform/FileIo.h"
#include "tests/ui/support/WindowFixture.h"
#include "ui/QtUserDialogs.h"

#include <QFileDialog>
#include <QTest>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

const std::string kForeignScript = "; a hand-written installer\r\nName \"Example\"\r\n"
                                   "OutFile \"example.exe\"\r\nRequestExecutionLevel user\r\n"
                                   "Section\r\n  File \"tool.exe\"\r\n  File /r \"docs\"\r\n"
                                   "  WriteRegStr HKCU \"Software\\Example\" \"\" $INSTDIR\r\n"
                                   "SectionEnd\r\n";

} // namespace

class SafeSavingTest : public QObject {
    Q_OBJECT

private slots:
    // The save dialog confirms a replace, and neither dialog adds an extension itself.
    void theRealDialogsConfirmAndKeepTypedNames() {
        QWidget parent;
        QtUserDialogs dialogs(&parent);
        const std::unique_ptr<QFileDialog> save = dialogs.MakeSaveDialog();
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(save->defaultSuffix(), QString());
        QCOMPARE(dialogs.MakeOpenDialog(OpenFilter::TextFiles)->defaultSuffix(), QString());
    }

    // A typed name that exists is used as is; only a name that names nothing gets ".nsi".
    void typedNamesWithoutAnExtension() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        const TempDir& folder = window.ProgramFolder();

        const std::string license = folder.Write("LICENSE", "MIT");
        dialogs.openAnswers.push_back(Q(license));
        dialogs.openAnswers.push_back(Q(folder.File("NOTES")));
        for (const std::string& expected : {license, folder.File("NOTES.nsi")}) {
            window.PickLicense();
            QCOMPARE(form.CurrentProject().setup.Read("Installation License"), expected);
        }

        // Save as: a new name gets ".nsi", an existing one is written as it is.
        window.AddFiles({"/src/app.exe"});
        dialogs.saveAnswers.push_back(Q(folder.File("fresh")));
        Trigger(form, "Save1");
        QCOMPARE(form.CurrentScriptPath(), folder.File("fresh.nsi"));
        QVERIFY(!std::filesystem::exists(folder.File("fresh")));
        const std::string plain = folder.Write("plain", "old");
        dialogs.saveAnswers.push_back(Q(plain));
        Trigger(form, "Save1");
        QVERIFY(ReadBytes(plain).starts_with(";Created by QUARIX"));

        // Open: the script without an extension is opened as it is; "fresh" finds
        // "fresh.nsi".
        dialogs.openAnswers.push_back(Q(plain));
        Trigger(form, "Open1");
        QCOMPARE(form.CurrentScriptPath(), plain);
        dialogs.openAnswers.push_back(Q(folder.File("fresh")));
        Trigger(form, "Open1");
        QCOMPARE(form.CurrentScriptPath(), folder.File("fresh.nsi"));
        QVERIFY(dialogs.errors.empty());
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // The dialog confirmed only the name as typed; the ".nsi" file it stands for is
    // confirmed before it is replaced.
    void theFileATypedNameStandsForIsReplacedOnlyAfterYes() {
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        const std::string existing = window.ProgramFolder().Write("kept.nsi", "keep me");
        const QString typed = Q(window.ProgramFolder().File("kept"));
        dialogs.saveAnswers.push_back(typed);
        dialogs.yesNoAnswers.push_back(false);
        Trigger(window.Form(), "Save1");
        QCOMPARE(dialogs.questions.size(), size_t(1));
        QCOMPARE(dialogs.questions[0].text, "kept.nsi already exists.\nDo you want to replace it?");
        QCOMPARE(dialogs.questions[0].icon, QuestionIcon::Warning);
        QCOMPARE(ReadBytes(existing), "keep me");
        QVERIFY(window.Form().CurrentScriptPath().empty());

        dialogs.saveAnswers.push_back(typed);
        dialogs.yesNoAnswers.push_back(true);
        Trigger(window.Form(), "Save1");
        QVERIFY(ReadBytes(existing).starts_with(";Created by QUARIX"));
        QCOMPARE(window.Form().CurrentScriptPath(), existing);
    }

    // What the import kept of a foreign script is far less than the script: its first
    // save, or a compile over it, asks before replacing it, naming the lines it drops.
    void aForeignScriptIsReplacedOnlyAfterYes() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        const std::string foreign = window.ProgramFolder().Write("example.nsi", kForeignScript);
        // The files it installs, beside it: the project check lets F9 go on to the question.
        window.ProgramFolder().Write("tool.exe", "MZ");
        std::filesystem::create_directory(window.ProgramFolder().File("docs"));
        window.ProgramFolder().Write("docs/guide.txt", "read me");
        dialogs.openAnswers.push_back(Q(foreign));
        dialogs.yesNoAnswers.push_back(true);
        Trigger(form, "Open1");
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(foreign));

        window.SetName("Example");
        window.SetValue("Application Version", "1.0");
        dialogs.yesNoAnswers.push_back(false);
        Trigger(form, "Save2");
        dialogs.yesNoAnswers.push_back(false);
        Trigger(form, "CreateExecutable");
        QCOMPARE(dialogs.questions.size(), size_t(3));
        QCOMPARE(dialogs.questions[1].caption, "Warning");
        QCOMPARE(dialogs.questions[1].text,
                 "example.nsi was not created by QUARIX.\n"
                 "Its content will be replaced by the generated script, without 2 lines that "
                 "Quarix cannot carry over, from line 4: \"RequestExecutionLevel user\", "
                 "\"WriteRegStr HKCU \"Software\\Example\" \"\" $INSTDIR\".\n"
                 "Do you want to save it anyway?");
        // A warning, as the other warnings are; the question before the import has no icon.
        QCOMPARE(dialogs.questions[1].icon, QuestionIcon::Warning);
        QCOMPARE(dialogs.questions[0].icon, QuestionIcon::None);
        QCOMPARE(dialogs.questions[2].text, dialogs.questions[1].text);
        QCOMPARE(ReadBytes(foreign), kForeignScript);
        QVERIFY(window.Launcher().compilerStarts.empty());
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(foreign) + "*");

        dialogs.yesNoAnswers.push_back(true);
        Trigger(form, "Save2");
        QVERIFY(ReadBytes(foreign).starts_with(";Created by QUARIX"));
        // The folder's file is a row of its own, in its folder: no "/r" is left in a line.
        const std::string saved = ReadBytes(foreign);
        const size_t folder = saved.find("  SetOutPath \"$INSTDIR\\docs\"\r\n");
        QVERIFY(folder != std::string::npos);
        QVERIFY(saved.find("  File \"docs" + std::string(1, kPathSeparator) + "guide.txt\"\r\n",
                           folder) != std::string::npos);
        QCOMPARE(saved.find("/r"), std::string::npos);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(foreign));
        // Now it is a Quarix script: later saves write without a question.
        window.SetName("Example 2");
        Trigger(form, "Save2");
        QCOMPARE(dialogs.questions.size(), size_t(4));
        QVERIFY(ReadBytes(foreign).find("Example 2") != std::string::npos);
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // A failed save leaves the project bound to its file, so the title tells the truth
    // and a compile does not write where the save failed.
    void aFailedSaveKeepsTheBinding() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        // Files that exist, so that the project check lets F9 write and compile.
        window.AddFiles({Q(window.ProgramFolder().Write("app.exe", "MZ"))});
        const std::string bound = window.ProgramFolder().File("bound.nsi");
        dialogs.saveAnswers.push_back(Q(bound));
        Trigger(form, "Save1");

        std::filesystem::remove(bound);
        const std::string failed = window.ProgramFolder().File("missing/x.nsi");
        dialogs.saveAnswers.push_back(Q(failed));
        window.AddFiles({Q(window.ProgramFolder().Write("more.txt", "text"))});
        Trigger(form, "Save2");
        QCOMPARE(dialogs.errors.size(), size_t(1));
        QCOMPARE(form.CurrentScriptPath(), bound);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(bound) + "*");

        Trigger(form, "CreateExecutable");
        QCOMPARE(dialogs.errors.size(), size_t(1));
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        QCOMPARE(window.Launcher().compilerStarts[0].scriptPath, Q(bound));
        QVERIFY(ReadBytes(bound).find("more.txt") != std::string::npos);
    }

    // A NUL byte ends what is read; the user hears of it before a save can make the
    // cut permanent, and the import goes on with the text before it. (The text before it
    // ends as a Quarix script does: one cut inside it is refused as damaged.)
    void nulBytesAreReported() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        const char bytes[] = ";Created by QUARIX\r\nFile \"C:\\a.exe\"\r\n"
                             "File \"C:\\b.exe\"\r\nSection \"Uninstall\"\r\nSectionEnd\r\n"
                             "; cut\0 here\r\nFile \"C:\\c.exe\"\r\n";
        const std::string path =
            window.ProgramFolder().Write("nul.nsi", std::string_view(bytes, sizeof bytes - 1));
        dialogs.openAnswers.push_back(Q(path));
        Trigger(form, "Open1");
        // Then, as the text is far from what Quarix writes, that saving replaces it.
        QCOMPARE(dialogs.warnings.size(), size_t(2));
        QCOMPARE(dialogs.warnings[0].caption, "Warning");
        QCOMPARE(dialogs.warnings[0].text,
                 "nul.nsi holds NUL bytes.\nThe text after the first one is ignored.");
        QVERIFY(dialogs.warnings[1].text.startsWith("nul.nsi was changed outside Quarix: "));
        QCOMPARE(form.CurrentScriptPath(), path);
        QCOMPARE(window.FileRows(), (QStringList{"C:\\a.exe|no|no", "C:\\b.exe|no|no"}));
    }
};

QTEST_MAIN(SafeSavingTest)
#include "SafeSavingTest.moc"
