// Signing from the window: the setting is kept, the password asked at every compile and
// kept nowhere, a refused certificate stops the build before anything is written, and
// the compile window signs with the real tools.
#include "platform/NsisLocation.h"
#include "tests/support/TestCertificates.h"
#include "tests/ui/support/WindowFixture.h"
#include "ui/CompileWindow.h"
#include "ui/LocalText.h"
#include "ui/SigningSettings.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// The same text makes the certificates, answers the password question and is searched for
// afterwards, so a search that finds nothing speaks of the password really used.
constexpr const char* kPassword = "ui-Pw-4711";

// Every file below the folder holds no trace of the password.
bool HoldsPassword(const std::string& folder) {
    // The result is true when the password is found, so callers negate it. Subfolders are walked
    // too, and the search ends at the first file whose bytes contain the text.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() &&
            ReadBytes(entry.path().string()).find(kPassword) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// The certificates are made once, before the first test, and the tests only read them. The first
// two tests look at the starts that the fixture's launcher records; the last one runs a real
// compile.
class SigningUiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips all the tests of the class, so none of them has to ask for
        // the tools again.
        if (!SigningToolsInstalled()) {
            QSKIP("osslsigncode and openssl are not installed");
        }
        std::string why;
        certs_ = MakeTestCertificates(certificates_.Path(), kPassword, why);
        // An empty authority path is the sign that making the certificates failed; the reason is
        // then in why.
        QVERIFY2(!certs_.authority.empty(), why.c_str());
    }

    void theSettingIsKeptAndThePasswordAskedAtEveryCompile() {
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        // The answer is queued first because trigger() returns only after the dialog has been
        // answered.
        dialogs.signingAnswers.push_back(
            SigningSettings{Q(certs_.codeSigning), "http://ts.example/"});
        Trigger(window.Form(), "Signing");
        QCOMPARE(dialogs.signingShown.size(), size_t(1));
        QCOMPARE(LoadSigningSettings().pkcs12, Q(certs_.codeSigning));
        QCOMPARE(LoadSigningSettings().timestampServer, "http://ts.example/");

        MakeCompilableProject(window);
        // One password is queued per round and both counts must follow the round. A password
        // remembered from round 1 would leave the questions at 1 in round 2.
        for (int compile = 1; compile <= 2; ++compile) {
            dialogs.passwordAnswers.push_back(kPassword);
            Trigger(window.Form(), "CreateExecutable");
            QCOMPARE(dialogs.passwordQuestions.size(), size_t(compile));
            QCOMPARE(window.Launcher().compilerStarts.size(), size_t(compile));
            QVERIFY(window.Launcher().compilerStarts.back().signer != nullptr);
        }
        QVERIFY(dialogs.passwordQuestions[0].contains(Q(certs_.codeSigning)));
        QVERIFY(dialogs.warnings.empty());
        QVERIFY(dialogs.unexpected.isEmpty());
        // Emptying the list also means that back() at the end of the test can only be the unsigned
        // build.
        window.Launcher().compilerStarts.clear(); // the signers' private folders go
        QVERIFY(!HoldsPassword(window.SettingsFolder().Path()));
        QVERIFY(!HoldsPassword(window.ProgramFolder().Path()));

        // Signing turned off again: no question, an unsigned build.
        dialogs.signingAnswers.push_back(SigningSettings{});
        Trigger(window.Form(), "Signing");
        // The dialog opened with the certificate stored earlier, so what is kept is also what is
        // shown.
        QCOMPARE(dialogs.signingShown.back().pkcs12, Q(certs_.codeSigning));
        Trigger(window.Form(), "CreateExecutable");
        // Still the two questions of the loop: the third compile added none.
        QCOMPARE(dialogs.passwordQuestions.size(), size_t(2));
        QVERIFY(window.Launcher().compilerStarts.back().signer == nullptr);
    }

    void aBuildThatCannotBeSignedWritesNothing_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverCertificate");
        QTest::addColumn<QString>("warning");
        // The empty warning text tells the test that a cancelled question must stop the build
        // without any message.
        QTest::newRow("cancelled") << true << QString() << false << QString();
        QTest::newRow("wrong password")
            << false << "wrong" << false << "could not be opened: the password is wrong";
        // The password is the right one here, so the file can be opened and the refusal comes from
        // the purpose of the certificate.
        QTest::newRow("not for code signing") << false << kPassword << true << "may not sign code";
    }

    void aBuildThatCannotBeSignedWritesNothing() {
        QFETCH(bool, cancelled);
        QFETCH(QString, password);
        QFETCH(bool, serverCertificate);
        QFETCH(QString, warning);
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        // The settings are stored directly, so no signing dialog has to be answered here.
        StoreSigningSettings(
            {Q(serverCertificate ? certs_.serverOnly : certs_.codeSigning), QString()});
        const std::string script = MakeCompilableProject(window);
        // Read after the save and before the version changes: a compile that saved the project
        // would put 2.0 in place of 1.0 and the comparison would fail.
        const std::string before = ReadBytes(script);
        window.SetValue("Application Version", "2.0"); // unsaved: a compile would write it

        // No value stands for a cancelled question, which is not the same as an empty password.
        dialogs.passwordAnswers.push_back(cancelled ? std::nullopt
                                                    : std::optional<QString>(password));
        Trigger(window.Form(), "CreateExecutable");

        QVERIFY(window.Launcher().compilerStarts.empty());
        QCOMPARE(ReadBytes(script), before);
        if (warning.isEmpty()) {
            QVERIFY(dialogs.warnings.empty());
        } else {
            QCOMPARE(dialogs.warnings.size(), size_t(1));
            // The table holds only a fragment of the message, so the whole text is printed when it
            // does not match.
            QVERIFY2(dialogs.warnings[0].text.contains(warning),
                     qPrintable(dialogs.warnings[0].text));
            QVERIFY(dialogs.warnings[0].text.endsWith("Nothing was written or compiled."));
            QVERIFY(!dialogs.warnings[0].text.contains(kPassword));
        }
    }

    void theCompileWindowSignsTheInstaller() {
        const std::string nsisDir = FindNsisDir();
        if (nsisDir.empty()) {
            QSKIP("makensis not found");
        }
        WindowFixture window;
        const std::string script = MakeCompilableProject(window);
        CompileRequest request;
        request.nsisDir = Q(nsisDir);
        request.scriptPath = Q(script);
        request.signer = CodeSigner::Prepare({certs_.codeSigning, kPassword, {}});

        CompileWindow* compile = CompileWindow::Start(request, &window.Form());
        // The spy can be attached only after Start has returned the window, so the signal has to
        // come later, from the event loop that the wait below keeps running.
        QSignalSpy finished(compile, &CompileWindow::CompileFinished);
        request.signer.reset(); // the window keeps it for as long as it needs it
        // Goes on as soon as the signal has come and fails after 60 seconds without it.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);

        QVERIFY2(compile->StatusText().startsWith("Signed installer created: "),
                 qPrintable(compile->StatusText()));
        const QString output = compile->findChild<QPlainTextEdit*>("CompileOutput")->toPlainText();
        QVERIFY2(output.contains("Succeeded"), qPrintable(output)); // osslsigncode's word
        QVERIFY(!output.contains(kPassword));
        const QString installer = compile->InstallerPath();
        const char* path = std::getenv("PATH");
        // The search gives back the folder of the program, so the program name is appended to it.
        const std::string osslsigncode =
            FindProgramOnPath("osslsigncode", path != nullptr ? path : "") + "/osslsigncode";
        QProcess verify;
        // The certificates were made for this run, so their own authority has to be named for the
        // signature to be accepted.
        verify.start(Q(osslsigncode), {"verify", "-CAfile", Q(certs_.authority), "-in", installer});
        QVERIFY(verify.waitForFinished(30000));
        QVERIFY2(verify.exitCode() == 0, verify.readAllStandardOutput().constData());
    }

private:
    static QString Q(const std::string& text) { return QString::fromStdString(text); }

    // The action is found by its object name, which must match exactly. The connected code has run
    // when trigger() returns, so callers can check the outcome at once.
    static void Trigger(MainWindow& form, const char* action) {
        form.findChild<QAction*>(action)->trigger();
    }

    // A saved project that compiles: a name, a version and a file.
    static std::string MakeCompilableProject(WindowFixture& window) {
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.SetValue("Application Website", "https://example.org/");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        const std::string script = window.ProgramFolder().File("demo.nsi");
        // Saved last, so that the script holds all the values above and the first compile starts
        // from an unmodified project.
        window.SaveAs(script);
        return script;
    }

    // A member and not a local of initTestCase, because the certificate files have to outlast all
    // the tests that read them.
    TempDir certificates_;
    TestCertificates certs_;
};

QTEST_MAIN(SigningUiTest)
#include "SigningUiTest.moc"
