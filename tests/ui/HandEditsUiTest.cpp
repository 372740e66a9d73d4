// A Quarix script edited by hand: said when it is opened, and never replaced by Save,
// Save as over it or F9 without a question; No leaves the file as it is.
#include "tests/ui/support/WindowFixture.h"

#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace quarix;
using namespace quarix::testing;

namespace {

const QString kNoticeEnd =
    ".\nSaving replaces them. Move them into a custom code file to keep them.";

// Replaces the first occurrence of `what` in the file's text; the test fails when absent.
std::string Edited(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) {
        return {};
    }
    return text.replace(at, what.size(), with);
}

struct HandEdit {
    const char* name;
    std::string what;
    std::string with;
    QString notice; // how the notice goes on after the file's name
};

} // namespace

class HandEditsUiTest : public QObject {
    Q_OBJECT

private:
    // A project saved as demo.nsi beside the file it installs; its text.
    static std::string SaveDemo(WindowFixture& window, std::string& path) {
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("app.exe", "MZ"))});
        path = window.ProgramFolder().File("demo.nsi");
        window.SaveAs(path);
        return ReadBytes(path);
    }

private slots:
    void eachKindOfHandEditIsToldAndKeptAfterNo() {
        const std::vector<HandEdit> edits = {
            {"added line", "  WriteUninstaller \"Uninstall.exe\"\r\n",
             "  WriteUninstaller \"Uninstall.exe\"\r\n  WriteRegStr HKCU \"Software\\Hand\" "
             "\"x\" \"y\"\r\n",
             " was changed outside Quarix: 1 line that Quarix does not write, from line "},
            {"changed line", "  AllowRootDirInstall true", "  AllowRootDirInstall false",
             " was changed outside Quarix: 1 line that Quarix does not write, from line "},
            {"removed line", "  AllowRootDirInstall true\r\n", "",
             " was changed outside Quarix: 1 line that Quarix writes is missing, from line "},
            {"added section", ";Uninstall Files\r\n",
             ";Uninstall Files\r\nSection \"Extras\"\r\n  DetailPrint \"x\"\r\nSectionEnd\r\n",
             " was changed outside Quarix: 3 lines that Quarix does not write, from line "},
            {"changed define", "  !define MUI_ABORTWARNING\r\n", "  ;!define MUI_ABORTWARNING\r\n",
             " was changed outside Quarix: 1 line that Quarix does not write, from line "},
            {"changed define value", "!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"HKCU\"",
             "!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"HKLM\"",
             " was changed outside Quarix: 1 line that Quarix does not write, from line "},
        };
        for (const HandEdit& edit : edits) {
            WindowFixture window;
            MainWindow& form = window.Form();
            FakeDialogs& dialogs = window.Dialogs();
            std::string path;
            const std::string edited = Edited(SaveDemo(window, path), edit.what, edit.with);
            QVERIFY2(!edited.empty(), edit.name);
            window.ProgramFolder().Write("demo.nsi", edited);

            dialogs.openAnswers.push_back(Q(path));
            Trigger(form, "Open1");
            QCOMPARE(dialogs.warnings.size(), size_t(1));
            const QString notice = dialogs.warnings[0].text;
            QVERIFY2(notice.startsWith("demo.nsi" + edit.notice), qPrintable(notice));
            QVERIFY2(notice.endsWith(kNoticeEnd), qPrintable(notice));

            // Save after a change, Save as over the file, and F9 with no change left: each
            // asks, and No writes nothing.
            window.SetValue("Application Version", "1.1");
            dialogs.yesNoAnswers.push_back(false);
            Trigger(form, "Save2");
            dialogs.saveAnswers.push_back(Q(path));
            dialogs.yesNoAnswers.push_back(false);
            Trigger(form, "Save1");
            window.SetValue("Application Version", "1.0");
            dialogs.yesNoAnswers.push_back(false);
            Trigger(form, "CreateExecutable");
            QCOMPARE(dialogs.questions.size(), size_t(3));
            for (const FakeDialogs::Message& question : dialogs.questions) {
                QCOMPARE(question.text, notice + "\nDo you want to save it anyway?");
                QCOMPARE(question.icon, QuestionIcon::Warning);
            }
            QCOMPARE(ReadBytes(path), edited);
            QVERIFY(window.Launcher().compilerStarts.empty());

            // Yes replaces it; the file is Quarix's own again and the next save asks nothing.
            dialogs.yesNoAnswers.push_back(true);
            Trigger(form, "Save2");
            QCOMPARE(ReadBytes(path).find("Hand"), std::string::npos);
            QVERIFY(ReadBytes(path).find("  AllowRootDirInstall true\r\n") != std::string::npos);
            Trigger(form, "Save2");
            QCOMPARE(dialogs.questions.size(), size_t(4));
            QVERIFY(dialogs.unexpected.isEmpty());
        }
    }

    // The form shows the folder the installer really uses, and the notice names the line.
    void handEditedInstallDirIsTheInstallationPath() {
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        std::string path;
        const std::string edited = Edited(SaveDemo(window, path), "InstallDir \"${INSTALL_PATH}\"",
                                          "InstallDir \"$LOCALAPPDATA\\DemoHand\"");
        window.ProgramFolder().Write("demo.nsi", edited);
        dialogs.openAnswers.push_back(Q(path));
        Trigger(window.Form(), "Open1");
        QVERIFY(window.SetupRows().contains("Installation Path=$LOCALAPPDATA\\DemoHand"));
        QCOMPARE(dialogs.warnings.size(), size_t(1));
        QVERIFY(dialogs.warnings[0].text.contains("\"InstallDir \"$LOCALAPPDATA\\DemoHand\"\""));
    }

    // A script an earlier Quarix wrote is its own text: no notice, no question.
    void earlierLayoutOpensWithoutNotice() {
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        const std::string path = window.ProgramFolder().Write(
            "old.nsi", ReadBytes(std::string(QUARIX_SOURCE_DIR) +
                                 "/tests/script/golden/first-layout/empty-project.nsi"));
        dialogs.openAnswers.push_back(Q(path));
        Trigger(window.Form(), "Open1");
        QVERIFY(dialogs.warnings.empty());
        Trigger(window.Form(), "Save2");
        QVERIFY(dialogs.questions.empty());
        QVERIFY(dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(HandEditsUiTest)
#include "HandEditsUiTest.moc"
