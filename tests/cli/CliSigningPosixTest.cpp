// quarix-cli build with a certificate: a throw-away authority signs the certificates,
// the built installer must verify against it, and a build that cannot be signed must
// leave neither an unsigned installer nor the password anywhere.
#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"
#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

constexpr const char* kPassword = "Pw-9c1e'$x";

std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    return FindProgramOnPath(program, path != nullptr ? path : "") + "/" + program;
}

class CliSigningTest : public ::testing::Test {
protected:
    // One authority for the suite: making keys is the slow part.
    static void SetUpTestSuite() {
        if (FindNsisDir().empty() || !SigningToolsInstalled()) {
            return;
        }
        certificates_ = new TempDir;
        certs_ = MakeTestCertificates(certificates_->Path(), kPassword, why_);
    }
    static void TearDownTestSuite() {
        delete certificates_;
        certificates_ = nullptr;
    }

    void SetUp() override {
        if (FindNsisDir().empty() || !SigningToolsInstalled()) {
            GTEST_SKIP() << "needs makensis, osslsigncode and openssl (Debian packages nsis, "
                            "osslsigncode, openssl)";
        }
        ASSERT_FALSE(certs_.authority.empty()) << why_;
        // The signer's private folder goes below TMPDIR: the tests see what it leaves.
        fs::create_directory(project_.File("tmp"));
        project_.Write("app.exe", "MZ program");
        ASSERT_EQ(Cli({"new", "own.nsi"}).outcome.exitCode, 0);
        ASSERT_EQ(Cli({"set", "own.nsi", "Application Name=Demo", "Application Version=1.0",
                       "Application Website=https://example.org/"})
                      .outcome.exitCode,
                  0);
        ASSERT_EQ(Cli({"add", "own.nsi", "app.exe"}).outcome.exitCode, 0);
        script_ = ReadBytes(project_.File("own.nsi"));
    }

    CapturedRun Cli(const Words& words, const std::string& password = kPassword,
                    const std::string& path = {}) const {
        ProgramCall call{QUARIX_CLI, words, {{"TMPDIR", project_.File("tmp")}}};
        call.environment.emplace_back("QUARIX_SIGN_PASSWORD", password);
        if (!path.empty()) {
            call.environment.emplace_back("PATH", path);
        }
        return RunCaptured(call, project_.Path());
    }

    // Nothing of the signing is left: no private folder, and no file holds the password.
    void ExpectNoSecretLeft(const CapturedRun& run) const {
        EXPECT_TRUE(fs::is_empty(project_.File("tmp")));
        EXPECT_EQ(run.out.find("Pw-9c1e"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("Pw-9c1e"), std::string::npos) << run.err;
        for (const auto& entry : fs::recursive_directory_iterator(project_.Path())) {
            if (entry.is_regular_file()) {
                EXPECT_EQ(ReadBytes(entry.path().string()).find("Pw-9c1e"), std::string::npos)
                    << entry.path();
            }
        }
    }

    std::string Installer() const { return project_.File("Demo 1.0 Setup.exe"); }

    static inline TempDir* certificates_ = nullptr;
    static inline TestCertificates certs_;
    static inline std::string why_;
    TempDir project_;
    std::string script_;
};

TEST_F(CliSigningTest, TheInstallerVerifiesAgainstTheAuthority) {
    const CapturedRun build = Cli({"build", "own.nsi", "--sign-pkcs12", certs_.codeSigning});

    ASSERT_EQ(build.outcome.exitCode, 0) << build.out << build.err;
    EXPECT_TRUE(build.out.ends_with("Signed installer created: " + Installer() + "\n"))
        << build.out;
    const CapturedRun verify = RunCaptured(
        {OnPath("osslsigncode"), {"verify", "-CAfile", certs_.authority, "-in", Installer()}, {}});
    EXPECT_TRUE(verify.outcome.Succeeded()) << verify.out << verify.err;
    // The saved script signs nothing: it builds the same without Quarix's signer.
    EXPECT_EQ(ReadBytes(project_.File("own.nsi")), script_);
    ExpectNoSecretLeft(build);
}

// A build killed with SIGKILL cannot remove its private folder; the next signed build
// removes those whose build has ended, and nothing else.
TEST_F(CliSigningTest, ABuildRemovesThePrivateFoldersOfEndedBuilds) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child); // its ID now names no process
    const std::string ended = "tmp/quarix-signing-" + std::to_string(child) + "-aB3dE9";
    const std::string running = "tmp/quarix-signing-" + std::to_string(::getpid()) + "-Zz9Zz9";
    const std::string unnamed = "tmp/quarix-signing-Xy12ab";
    for (const std::string& folder : {ended, running, unnamed}) {
        fs::create_directory(project_.File(folder));
        project_.Write(folder + "/password", kPassword);
    }
    // A link of that name is no folder of a build: what it leads to stays.
    fs::create_directory(project_.File("elsewhere"));
    project_.Write("elsewhere/keep", "kept");
    const std::string link = "tmp/quarix-signing-" + std::to_string(child) + "-L1nk00";
    fs::create_directory_symlink(project_.File("elsewhere"), project_.File(link));

    const CapturedRun build = Cli({"build", "own.nsi", "--sign-pkcs12", certs_.codeSigning});
    ASSERT_EQ(build.outcome.exitCode, 0) << build.out << build.err;
    EXPECT_FALSE(fs::exists(project_.File(ended)));
    EXPECT_TRUE(fs::exists(project_.File(running + "/password")));
    EXPECT_TRUE(fs::exists(project_.File(unnamed + "/password")));
    EXPECT_TRUE(fs::is_symlink(project_.File(link)));
    EXPECT_EQ(ReadBytes(project_.File("elsewhere/keep")), "kept");
    // The build's own folder is gone too.
    EXPECT_EQ(std::distance(fs::directory_iterator(project_.File("tmp")), {}), 3);
}

TEST_F(CliSigningTest, TheEnvironmentMayNameTheCertificate) {
    ProgramCall call{QUARIX_CLI,
                     {"build", "own.nsi"},
                     {{"TMPDIR", project_.File("tmp")},
                      {"QUARIX_SIGN_PASSWORD", kPassword},
                      {"QUARIX_SIGN_PKCS12", certs_.codeSigning}}};
    const CapturedRun build = RunCaptured(call, project_.Path());

    ASSERT_EQ(build.outcome.exitCode, 0) << build.out << build.err;
    EXPECT_NE(build.out.find("Signed installer created: "), std::string::npos) << build.out;
}

struct RefusedCase {
    const char* name;
    std::string TestCertificates::*certificate; // nullptr: a file that is not there
    const char* password;
    const char* message;
};

const RefusedCase kRefused[] = {
    {"WrongPassword", &TestCertificates::codeSigning, "wrong",
     "could not be opened: the password is wrong"},
    {"MissingCertificate", nullptr, kPassword, "does not exist"},
    {"NotForCodeSigning", &TestCertificates::serverOnly, kPassword,
     "may not sign code (its purposes: TLS Web Server Authentication)"},
};

class CliSigningRefusedTest : public CliSigningTest,
                              public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CliSigningRefusedTest, NothingIsWrittenOrCompiled) {
    const RefusedCase& c = GetParam();
    // An older installer stays as it was.
    project_.Write("Demo 1.0 Setup.exe", "MZ an earlier build");
    const std::string certificate =
        c.certificate != nullptr ? certs_.*c.certificate : project_.File("missing.p12");

    const CapturedRun build = Cli({"build", "own.nsi", "--sign-pkcs12", certificate}, c.password);

    EXPECT_EQ(build.outcome.exitCode, 1);
    EXPECT_NE(build.err.find(c.message), std::string::npos) << build.err;
    EXPECT_NE(build.err.find("nothing was written or compiled"), std::string::npos) << build.err;
    EXPECT_EQ(ReadBytes(Installer()), "MZ an earlier build");
    EXPECT_EQ(ReadBytes(project_.File("own.nsi")), script_);
    ExpectNoSecretLeft(build);
}

INSTANTIATE_TEST_SUITE_P(Certificates, CliSigningRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A PATH with makensis and openssl but no osslsigncode.
TEST_F(CliSigningTest, AMissingSignerSaysWhatToInstall) {
    fs::create_directory(project_.File("bin"));
    for (const char* tool : {"makensis", "openssl"}) {
        fs::create_symlink(OnPath(tool), project_.File(std::string("bin/") + tool));
    }

    const CapturedRun build = Cli({"build", "own.nsi", "--sign-pkcs12", certs_.codeSigning},
                                  kPassword, project_.File("bin"));

    EXPECT_EQ(build.outcome.exitCode, 1);
    EXPECT_NE(build.err.find("osslsigncode, which the signing needs, was not found. Install the "
                             "package osslsigncode"),
              std::string::npos)
        << build.err;
    EXPECT_FALSE(fs::exists(Installer()));
}

// A signer that refuses one of the two programs: the installer (signed once makensis has
// built it) or the uninstaller (signed by makensis before it embeds it). Either way the
// build fails and no unsigned installer is left.
struct FailedSigningCase {
    const char* name;
    const char* refused; // a case pattern for osslsigncode's arguments
    int exitCode;
    const char* message;
};

const FailedSigningCase kFailedSignings[] = {
    {"Installer", "*.exe", 1,
     "Signing the installer failed: Signing refused; the unfinished installer "},
    {"Uninstaller", "*/makensis*", 1, "UninstFinalize command returned"},
};

class CliFailedSigningTest : public CliSigningTest,
                             public ::testing::WithParamInterface<FailedSigningCase> {};

TEST_P(CliFailedSigningTest, LeavesNoUnsignedInstaller) {
    const FailedSigningCase& c = GetParam();
    fs::create_directory(project_.File("bin"));
    for (const char* tool : {"makensis", "openssl"}) {
        fs::create_symlink(OnPath(tool), project_.File(std::string("bin/") + tool));
    }
    project_.WriteProgram("bin/osslsigncode",
                          std::string("#!/bin/sh\n"
                                      "for a; do case \"$a\" in ") +
                              c.refused +
                              ") echo 'Signing refused' >&2; exit 1;; esac; done\n"
                              "exec " +
                              OnPath("osslsigncode") + " \"$@\"\n");

    const CapturedRun build = Cli({"build", "own.nsi", "--sign-pkcs12", certs_.codeSigning},
                                  kPassword, project_.File("bin") + ":/usr/bin:/bin");

    EXPECT_EQ(build.outcome.exitCode, c.exitCode);
    EXPECT_NE((build.out + build.err).find(c.message), std::string::npos) << build.out << build.err;
    EXPECT_FALSE(fs::exists(Installer()));
    ExpectNoSecretLeft(build);
}

INSTANTIATE_TEST_SUITE_P(Programs, CliFailedSigningTest, ::testing::ValuesIn(kFailedSignings),
                         [](const ::testing::TestParamInfo<FailedSigningCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(CliSigningTest, ATimeStampNeedsACertificate) {
    const CapturedRun build = Cli({"build", "own.nsi", "--sign-timestamp", "http://ts.example"});

    EXPECT_EQ(build.outcome.exitCode, 2);
    EXPECT_FALSE(fs::exists(Installer()));
}

} // namespace
} // namespace quarix::testing
