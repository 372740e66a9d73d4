// Signing on Windows: the certificate is opened with its password in memory and lent to
// the user's personal store for the length of the signer, and signtool is called with
// its thumbprint only. A recording stand-in plays signtool, which is not installed here.
#include "platform/CodeSignerWindows.h"
#include "platform/AnsiText.h"
#include "platform/CodeSigner.h"
#include "platform/FileIo.h"
#include "tests/platform/ArgumentRecorderWindows.h"
#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <wincrypt.h>

namespace quarix {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Opens the test certificates and is also searched for in command lines, so it must be a text that
// would not turn up there by chance.
constexpr const char* kPassword = "Wine-signing-7";

// The certificates the test's fixture made on the machine that runs wine, which shows
// that machine's root folder as drive Z:.
std::string Certificate(const std::string& name) {
    // The macro holds a path with forward slashes from the host. Putting "Z:" in front and turning
    // the slashes gives a Windows path to the same file.
    std::string path = std::string("Z:") + QUARIX_SIGNING_CERTIFICATES + "/" + name;
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

bool CertificatesMade() {
    return ::GetFileAttributesA(Certificate("code.p12").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Environment(const char* name) {
    // The first call returns the size with the terminating NUL, the second the length without it,
    // so the final resize cuts the NUL off. A variable that is not set gives an empty string, the
    // same as an empty one.
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    std::string value(size, '\0');
    value.resize(size == 0 ? 0 : ::GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

// Sets an environment variable of this process until the object goes.
class ScopedEnvironment {
public:
    // The old value is read in the initializer list, before the body overwrites the variable.
    ScopedEnvironment(const char* name, const std::string& value)
        : name_(name), old_(Environment(name)) {
        ::SetEnvironmentVariableA(name, value.c_str());
    }
    // An empty old value is taken as "was not set", and the null pointer removes the variable
    // again.
    ~ScopedEnvironment() {
        ::SetEnvironmentVariableA(name_, old_.empty() ? nullptr : old_.c_str());
    }
    // A copy would restore the old value a second time, possibly over a newer setting.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::string old_;
};

// The recording stand-in as signtool.exe in `folder`; returns its path.
std::string PlaceStandIn(const std::string& folder) {
    fs::create_directories(NativePath(folder));
    const std::string program = folder + "\\signtool.exe";
    fs::copy_file(testing::ArgumentRecorder(), NativePath(program));
    return program;
}

// This is the real store of the user who runs the tests, and changes outlast the process, hence
// the clean-up by name. The caller closes the handle.
HCERTSTORE Personal() {
    return ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
}

std::string FriendlyName(PCCERT_CONTEXT certificate) {
    wchar_t name[256] = {};
    // The size offered is one character short of the zeroed buffer, so the name ends in a NUL
    // whatever the property holds. A longer name makes the call fail and counts as no name.
    DWORD size = sizeof name - sizeof(wchar_t);
    if (!::CertGetCertificateContextProperty(certificate, CERT_FRIENDLY_NAME_PROP_ID, name,
                                             &size)) {
        return {};
    }
    return AnsiFromWide(name);
}

// Writes the high half of each byte first, so 0xA7 becomes "A7" and a 20-byte hash becomes 40
// digits, the form in which the thumbprint is compared with signtool's argument.
std::string Hex(const BYTE* bytes, DWORD size) {
    std::string hex;
    for (DWORD i = 0; i < size; ++i) {
        hex += "0123456789ABCDEF"[bytes[i] >> 4];
        hex += "0123456789ABCDEF"[bytes[i] & 15];
    }
    return hex;
}

// Holds copies rather than handles, so a test can still look for the key container after the
// certificate has left the store.
struct StoredCertificate {
    std::string thumbprint;
    std::wstring container; // of its private key
    std::wstring provider;
    DWORD providerType = 0;
};

// The certificates in the user's personal store with this friendly name.
std::vector<StoredCertificate> InPersonalStore(const std::string& name) {
    std::vector<StoredCertificate> found;
    const HCERTSTORE store = Personal();
    PCCERT_CONTEXT certificate = nullptr;
    // Each call frees the context passed to it, so neither the continue nor the normal end of the
    // loop leaves one to free.
    while ((certificate = ::CertEnumCertificatesInStore(store, certificate)) != nullptr) {
        if (FriendlyName(certificate) != name) {
            continue;
        }
        StoredCertificate entry;
        BYTE hash[20];
        DWORD size = sizeof hash;
        if (::CertGetCertificateContextProperty(certificate, CERT_SHA1_HASH_PROP_ID, hash, &size)) {
            entry.thumbprint = Hex(hash, size);
        }
        // The structure comes with its strings behind it in the same buffer, and its pointers lead
        // into that buffer. The names must be copied before it goes. A certificate without a key
        // leaves these fields empty.
        std::vector<BYTE> info(4096);
        size = static_cast<DWORD>(info.size());
        if (::CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID,
                                                info.data(), &size)) {
            const auto* key = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(info.data());
            entry.container = key->pwszContainerName != nullptr ? key->pwszContainerName : L"";
            entry.provider = key->pwszProvName != nullptr ? key->pwszProvName : L"";
            entry.providerType = key->dwProvType;
        }
        found.push_back(entry);
    }
    ::CertCloseStore(store, 0);
    return found;
}

// Without CRYPT_NEWKEYSET the call opens an existing container and never creates one, so asking
// does not change the answer.
bool KeyContainerExists(const StoredCertificate& entry) {
    HCRYPTPROV provider = 0;
    if (!::CryptAcquireContextW(&provider, entry.container.c_str(),
                                entry.provider.empty() ? nullptr : entry.provider.c_str(),
                                entry.providerType, 0)) {
        return false;
    }
    ::CryptReleaseContext(provider, 0);
    return true;
}

// The key containers of the user in the default RSA provider, where an imported PKCS#12
// key goes: a failed preparation must leave as many as it found.
size_t KeyContainerCount() {
    HCRYPTPROV provider = 0;
    // CRYPT_VERIFYCONTEXT opens the provider without a key container of its own, so counting adds
    // nothing to the count.
    if (!::CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT)) {
        return 0;
    }
    size_t count = 0;
    char name[1024];
    DWORD size = sizeof name;
    // CRYPT_FIRST starts the listing and later calls go on from there. The size is set anew each
    // time because the call overwrites it.
    for (DWORD flag = CRYPT_FIRST; ::CryptGetProvParam(provider, PP_ENUMCONTAINERS,
                                                       reinterpret_cast<BYTE*>(name), &size, flag);
         flag = 0, size = sizeof name) {
        ++count;
    }
    ::CryptReleaseContext(provider, 0);
    return count;
}

// The certificate of a PKCS#12 file, put into the personal store under `name` as a build
// that died would have left it.
void LeaveInStore(const std::string& pkcs12, const std::string& name) {
    std::string bytes = ReadWholeFile(pkcs12);
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    const std::wstring password = WideFromAnsi(kPassword);
    // The private key is imported into the user's key set and stays there after the file's store
    // is closed, as it would after a build that died.
    const HCERTSTORE file = ::PFXImportCertStore(&blob, password.c_str(), CRYPT_USER_KEYSET);
    // A failed assertion leaves only this function, so the callers check afterwards that the
    // certificate did arrive.
    ASSERT_NE(file, nullptr);
    const HCERTSTORE store = Personal();
    PCCERT_CONTEXT certificate = nullptr;
    while ((certificate = ::CertEnumCertificatesInStore(file, certificate)) != nullptr) {
        DWORD size = 0;
        // Asking only for the size tells whether there is a private key. Certificates without one,
        // such as an issuer's, are passed over.
        if (!::CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr,
                                                 &size)) {
            continue;
        }
        const std::wstring wide = WideFromAnsi(name);
        // The property's length is in bytes and includes the NUL: a name of three characters takes
        // (3 + 1) * 2 = 8 bytes. It is set before the certificate is added so that the stored copy
        // carries it.
        CRYPT_DATA_BLOB nameBlob{static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)),
                                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(wide.c_str()))};
        EXPECT_TRUE(::CertSetCertificateContextProperty(certificate, CERT_FRIENDLY_NAME_PROP_ID, 0,
                                                        &nameBlob));
        EXPECT_TRUE(::CertAddCertificateContextToStore(store, certificate,
                                                       CERT_STORE_ADD_REPLACE_EXISTING, nullptr));
    }
    ::CertCloseStore(store, 0);
    ::CertCloseStore(file, 0);
}

void RemoveFromStore(const std::string& name) {
    const HCERTSTORE store = Personal();
    // Deleting frees the context it is given, and the enumeration needs its current context to
    // find the next. So duplicates are collected first and deleted once the loop is over.
    std::vector<PCCERT_CONTEXT> ours;
    PCCERT_CONTEXT certificate = nullptr;
    while ((certificate = ::CertEnumCertificatesInStore(store, certificate)) != nullptr) {
        if (FriendlyName(certificate) == name) {
            ours.push_back(::CertDuplicateCertificateContext(certificate));
        }
    }
    for (PCCERT_CONTEXT entry : ours) {
        ::CertDeleteCertificateFromStore(entry);
    }
    ::CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    ::CertCloseStore(store, 0);
}

// The ID of a process that has ended.
DWORD EndedProcessId() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a pointer to non-const text, hence a string of its own. The process is
    // waited for before its ID is handed out.
    std::string line = "cmd.exe /c exit";
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process)) {
        return 0;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

// The signer runs inside the test process, so the name made from this process's ID is the one
// Prepare gives its certificate.
std::string OwnName() {
    return TemporaryCertificateName(::GetCurrentProcessId());
}

// Each test finds the stand-in on PATH and no Windows SDK.
class CodeSignerWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CertificatesMade()) {
            GTEST_SKIP() << "openssl was not there to make the test certificates";
        }
        // Blanks and parentheses in the folder name make the tests fail if a command line is
        // quoted wrongly.
        signtool_ = PlaceStandIn(tools_.Path() + "\\Signing Tools (x86)");
    }
    // Takes out what a failed assertion or a signer that did not clean up would leave in the
    // user's store.
    void TearDown() override { RemoveFromStore(OwnName()); }

    // Must stay the first member: the two variables below use its path while they are built, and
    // they are restored before the folder is deleted.
    TempDir tools_;
    std::string signtool_;
    ScopedEnvironment noSdk_{"ProgramFiles(x86)", tools_.Path() + "\\no SDK"};
    ScopedEnvironment path_{"PATH", tools_.Path() + "\\Signing Tools (x86);" + Environment("PATH")};
};

TEST_F(CodeSignerWindows, TheCertificateAndItsKeyStayInTheStoreWhileTheSignerLives) {
    std::unique_ptr<CodeSigner> signer =
        CodeSigner::Prepare({Certificate("code.p12"), kPassword, {}});
    const std::vector<StoredCertificate> stored = InPersonalStore(OwnName());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].thumbprint.size(), 40u);
    ASSERT_FALSE(stored[0].container.empty()) << "signtool needs the key beside the certificate";
    EXPECT_TRUE(KeyContainerExists(stored[0]));

    // The signer's destructor does the clean-up, so the checks below must come after this line.
    signer.reset();
    EXPECT_TRUE(InPersonalStore(OwnName()).empty());
    EXPECT_FALSE(KeyContainerExists(stored[0])) << "the key goes with the certificate";
}

TEST_F(CodeSignerWindows, SigntoolGetsTheThumbprintAndNeverThePassword) {
    // The "&" in the time stamp address would split the command in cmd.exe if it were not quoted.
    const std::unique_ptr<CodeSigner> signer = CodeSigner::Prepare(
        {Certificate("code.p12"), kPassword, "http://stamp.example/rfc3161?a=1&b=2"});
    const std::vector<StoredCertificate> stored = InPersonalStore(OwnName());
    ASSERT_EQ(stored.size(), 1u);
    const TempDir work;
    const std::string installer = work.Path() + "\\My Setup (1).exe";

    const ProgramCall call = signer->SignInPlace(installer);
    EXPECT_EQ(call.program, signtool_);
    EXPECT_EQ(call.arguments,
              (std::vector<std::string>{"sign", "/fd", "SHA256", "/sha1", stored[0].thumbprint,
                                        "/s", "MY", "/tr", "http://stamp.example/rfc3161?a=1&b=2",
                                        "/td", "SHA256", installer}));
    EXPECT_TRUE(call.environment.empty());
    const testing::CapturedRun run = testing::RunCaptured(call);
    ASSERT_TRUE(run.outcome.Succeeded()) << run.outcome.startError;
    const std::vector<std::string> recorded =
        testing::RecordedLines(fs::path(signtool_).parent_path().string());
    ASSERT_FALSE(recorded.empty());
    // The first recorded line is the whole command line as received, so a password anywhere in it
    // would show. The last one is the installer's path, whole in spite of its blanks and
    // parentheses.
    EXPECT_EQ(recorded[0].find(kPassword), std::string::npos) << recorded[0];
    EXPECT_EQ(recorded.back(), installer);

    // makensis replaces %1 by the uninstaller's file and hands the line to cmd.exe,
    // behind an "IF 1==1 " that keeps cmd from taking the first and last quote away.
    const std::vector<std::string> makensis = signer->MakensisArguments();
    ASSERT_EQ(makensis.size(), 1u);
    const std::string prefix = "-X!uninstfinalize '";
    // The "= 0" makes makensis stop the build unless the command exits with 0, so a failed
    // signature is not passed over.
    const std::string suffix = "' = 0";
    ASSERT_TRUE(makensis[0].starts_with(prefix) && makensis[0].ends_with(suffix)) << makensis[0];
    EXPECT_EQ(makensis[0].find(kPassword), std::string::npos);
    std::string command =
        makensis[0].substr(prefix.size(), makensis[0].size() - prefix.size() - suffix.size());
    const std::string uninstaller = work.Path() + "\\temp (x86) & co\\un.exe";
    // Puts the uninstaller's path where makensis would. Its blank, parentheses and "&" test the
    // quotes around %1.
    command.replace(command.find("%1"), 2, uninstaller);
    ASSERT_EQ(std::system(("IF 1==1 " + command).c_str()), 0) << command;
    const std::vector<std::string> line =
        testing::RecordedLines(fs::path(signtool_).parent_path().string());
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(line.begin() + 2, line.end()),
              (std::vector<std::string>{"sign", "/fd", "SHA256", "/sha1", stored[0].thumbprint,
                                        "/s", "MY", "/tr", "http://stamp.example/rfc3161?a=1&b=2",
                                        "/td", "SHA256", uninstaller}));
}

struct Refusal {
    const char* name;
    std::string pkcs12;
    const char* password;
    // A part of the message the user has to see, not the whole of it.
    const char* says;
};

TEST_F(CodeSignerWindows, ARefusedCertificateIsToldAndLeavesNothingBehind) {
    const TempDir work;
    const std::vector<Refusal> refusals{
        {"wrong password", Certificate("code.p12"), "not-the-password", "could not be opened"},
        {"missing file", work.Path() + "\\none.p12", kPassword, "does not exist"},
        {"a folder", work.Path(), kPassword, "is not a file"},
        {"not PKCS#12", Certificate("code.crt"), kPassword, "could not be opened"},
        {"server only", Certificate("server.p12"), kPassword, "may not sign code"},
        // Wine's import refuses a file without a key.
        {"no key", Certificate("nokey.p12"), kPassword,
         testing::RunningUnderWine() ? "could not be opened"
                                     : "no certificate with its private key"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Counted anew for each row, before Prepare, so keys that were there already do not
        // matter.
        const size_t keys = KeyContainerCount();
        try {
            CodeSigner::Prepare({refusal.pkcs12, refusal.password, {}});
            ADD_FAILURE() << "prepared";
        } catch (const SigningError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(refusal.says), std::string::npos) << message;
            // The password as typed must not be repeated, even when it is the wrong one.
            EXPECT_EQ(message.find(refusal.password), std::string::npos) << message;
        }
        EXPECT_TRUE(InPersonalStore(OwnName()).empty());
        EXPECT_EQ(KeyContainerCount(), keys) << "an imported key stayed";
    }
}

TEST_F(CodeSignerWindows, ALeftoverOfAnEndedBuildIsRemovedOneOfARunningBuildIsKept) {
    struct Leftover {
        const char* maker;
        std::string name;
        bool removed;
    };
    // The test process itself plays the running build, so its leftover bears the very name that
    // the signer will use.
    const std::vector<Leftover> leftovers{
        {"ended", TemporaryCertificateName(EndedProcessId()), true},
        {"running", TemporaryCertificateName(::GetCurrentProcessId()), false},
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.maker);
        // Uses another certificate than the signer does, because Prepare refuses one that is in
        // the store already.
        LeaveInStore(Certificate("server.p12"), leftover.name);
        const std::vector<StoredCertificate> left = InPersonalStore(leftover.name);
        ASSERT_EQ(left.size(), 1u);
        {
            const std::unique_ptr<CodeSigner> signer =
                CodeSigner::Prepare({Certificate("code.p12"), kPassword, {}});
            const std::vector<StoredCertificate> now = InPersonalStore(leftover.name);
            // In the "running" row the leftover and the signer's own certificate share a name, so
            // two entries are found. Only the thumbprint tells whether the leftover is still among
            // them.
            EXPECT_EQ(std::any_of(now.begin(), now.end(),
                                  [&](const StoredCertificate& entry) {
                                      return entry.thumbprint == left[0].thumbprint;
                                  }),
                      !leftover.removed);
        }
        if (leftover.removed) {
            EXPECT_FALSE(KeyContainerExists(left[0])) << "its key goes too";
        }
        RemoveFromStore(leftover.name);
    }
}

TEST_F(CodeSignerWindows, TheSameCertificateInTheStoreAlreadyIsNeitherReplacedNorRemoved) {
    // This name does not have the form of a temporary certificate, so it stands for one the user
    // installed.
    const std::string mine = "Installed by the user";
    LeaveInStore(Certificate("code.p12"), mine);
    ASSERT_EQ(InPersonalStore(mine).size(), 1u);
    try {
        CodeSigner::Prepare({Certificate("code.p12"), kPassword, {}});
        ADD_FAILURE() << "prepared";
    } catch (const SigningError& error) {
        EXPECT_NE(std::string(error.what()).find("in your personal certificate store already"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(InPersonalStore(mine).size(), 1u);
    // TearDown removes by the process's own name and would not find this one.
    RemoveFromStore(mine);
}

TEST_F(CodeSignerWindows, WithoutSigntoolTheMessageSaysWhatToInstall) {
    const TempDir empty;
    const ScopedEnvironment path("PATH", empty.Path());
    try {
        CodeSigner::Prepare({Certificate("code.p12"), kPassword, {}});
        ADD_FAILURE() << "prepared";
    } catch (const SigningError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Signing Tools for Desktop Apps\""),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(InPersonalStore(OwnName()).empty());
}

TEST(FindSigntool, PathFirstThenTheNewestSdkVersion) {
    const TempDir dir;
    const std::string kits = dir.Path() + "\\Windows Kits\\10\\bin";
    // Versions have to be compared as numbers: as text "10.0.9999.0" would sort behind
    // "10.0.22621.0" and be taken for the newest.
    PlaceStandIn(kits + "\\10.0.9999.0\\x64");
    const std::string newest = PlaceStandIn(kits + "\\10.0.22621.0\\x64");
    PlaceStandIn(kits + "\\10.0.26100.0\\x86"); // newer, but no 64-bit signtool
    PlaceStandIn(kits + "\\x64");
    // Would be the highest version by its first numbers, but it ends in a letter and holds no
    // signtool.
    fs::create_directories(NativePath(kits + "\\10.1.0.0.x\\x64"));
    const std::string onPath = PlaceStandIn(dir.Path() + "\\tools dir");
    const std::string missing = dir.Path() + "\\missing";

    struct Case {
        std::string pathList;
        std::string kitsBin;
        std::string expected;
    };
    // The first row has quotes around the folder and a backslash at its end, and neither may show
    // in the result. The second has empty entries, which are passed over before the SDK is
    // searched.
    const std::vector<Case> cases{
        {missing + ";\"" + dir.Path() + "\\tools dir\\\"", kits, onPath},
        {missing + ";;", kits, newest},
        {"", dir.Path() + "\\no kits", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSigntool(c.pathList, c.kitsBin), c.expected) << c.pathList;
    }
    EXPECT_EQ(FindSigntool("", dir.Path() + "\\Windows Kits\\10\\bin\\10.0.26100.0"), "")
        << "a folder without versions and without x64";
}

TEST(SafeInFinalizeCommand, OnlyWhatCmdAndMakensisTakeLiterallyInQuotes) {
    struct Case {
        const char* text;
        bool safe;
    };
    // Inside double quotes cmd.exe leaves "&", "^" and parentheses alone but still expands "%",
    // and "!" too under delayed expansion. A single quote would end the makensis argument, "$"
    // starts an NSIS variable, and a double quote or a line break would end the quoted text.
    const Case cases[] = {
        {"C:\\Program Files (x86)\\Windows Kits\\10\\bin\\x64\\signtool.exe", true},
        {"http://stamp.example/?a=1&b=2^3", true},
        {"C:\\%USERNAME%\\signtool.exe", false},
        {"C:\\Bang!\\signtool.exe", false},
        {"C:\\it's\\signtool.exe", false},
        {"C:\\$R0\\signtool.exe", false},
        {"http://stamp.example/\"", false},
        {"http://stamp.example/\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeInFinalizeCommand(c.text), c.safe) << c.text;
    }
}

} // namespace
} // namespace quarix
