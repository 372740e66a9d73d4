#include "platform/CodeSigner.h"

#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarix {

namespace {

namespace fs = std::filesystem;

std::string FindTool(const std::string& name, const std::string& package) {
    const char* path = std::getenv("PATH");
    const std::string dir = FindProgramOnPath(name, path != nullptr ? path : "");
    if (dir.empty()) {
        throw SigningError(name + ", which the signing needs, was not found. Install the package " +
                           package + " (on Debian: sudo apt install " + package +
                           ") and try again");
    }
    return (fs::path(dir) / name).string();
}

// One word for sh, whatever it holds.
std::string ShellWord(std::string_view text) {
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// makensis hands its finalize command to the shell, with the folder's path inside
// quotes: a path that the shell or makensis's own quoting would read otherwise is not
// used for the private folder.
bool SafeInQuotedCommand(std::string_view path) {
    return path.find_first_of("\"'`$\\!%\n\r") == std::string_view::npos;
}

std::string FirstLine(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    const size_t end = text.find_first_of("\r\n", start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

// A file created anew, that only its owner may read and write.
void WritePrivateFile(const fs::path& path, std::string_view bytes, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        throw SigningError("Cannot create file " + path.string() + ". " + std::strerror(errno));
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            throw SigningError("Cannot write file " + path.string() + ". " + std::strerror(error));
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        throw SigningError("Cannot write file " + path.string() + ". " + std::strerror(errno));
    }
}

struct Captured {
    ProcessOutcome outcome;
    std::string out;
    std::string err;
};

Captured Capture(const ProgramCall& call) {
    Captured run;
    run.outcome = RunProgram(call, {}, [&run](OutputChannel channel, std::string_view bytes) {
        (channel == OutputChannel::Standard ? run.out : run.err) += bytes;
    });
    return run;
}

constexpr std::string_view kPrivateFolderPrefix = "quarix-signing-";

// The process that made a private folder, from its name ("quarix-signing-<pid>-XXXXXX");
// 0 for a name of another form.
pid_t MakerOfPrivateFolder(std::string_view name) {
    if (!name.starts_with(kPrivateFolderPrefix)) {
        return 0;
    }
    name.remove_prefix(kPrivateFolderPrefix.size());
    const size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9) {
        return 0;
    }
    pid_t pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// A build ended by SIGKILL (or a power cut) leaves its private folder, with the password,
// behind. The next signed build removes those of this user whose build is gone; a folder
// of a build still running, of another user, or a link is left alone.
void RemoveLeftPrivateFolders(const fs::path& temp) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, error)) {
        const pid_t maker = MakerOfPrivateFolder(entry.path().filename().string());
        struct stat info {};
        if (maker <= 0 || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        if (::kill(maker, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }
}

// A folder that only its owner may enter (mkdtemp makes it 0700), removed with all it
// holds when the object goes, also when preparing the signing fails half way. Its name
// holds the process ID, so that a later build can tell a folder left behind.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code error;
        fs::path temp = fs::temp_directory_path(error);
        if (error || !SafeInQuotedCommand(temp.string())) {
            temp = "/tmp";
        }
        RemoveLeftPrivateFolders(temp);
        std::string pattern =
            (temp / (std::string(kPrivateFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw SigningError("Cannot create a private folder in " + temp.string() + ". " +
                               std::strerror(errno));
        }
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

class OsslCodeSigner final : public CodeSigner {
public:
    explicit OsslCodeSigner(const SigningRequest& request);

    ProgramCall SignInPlace(const std::string& path) const override {
        return ProgramCall{"/bin/sh", {SignScript(), path}, {}};
    }

    std::vector<std::string> MakensisArguments() const override {
        // makensis puts the uninstaller's temporary file name (its own, plain letters)
        // for %1; "= 0" fails the build when signing fails.
        return {"-X!uninstfinalize '\"" + SignScript() + "\" \"%1\"' = 0"};
    }

private:
    std::string SignScript() const { return (folder_ / "sign").string(); }
    void CheckCertificate(const std::string& openssl, const std::string& pkcs12,
                          const std::string& named) const;

    PrivateFolder folder_;
};

// Opens the certificate as osslsigncode will, and reads its purposes: osslsigncode itself
// signs with any certificate, and a signature that Windows rejects would only show on the
// users' machines. `named` is the file as the user named it, for the messages.
void OsslCodeSigner::CheckCertificate(const std::string& openssl, const std::string& pkcs12,
                                      const std::string& named) const {
    const std::string leaf = (folder_ / "certificate.pem").string();
    const std::string passwordFile = (folder_ / "password").string();
    const Captured opened = Capture({openssl,
                                     {"pkcs12", "-in", pkcs12, "-passin", "file:" + passwordFile,
                                      "-nokeys", "-clcerts", "-out", leaf},
                                     {}});
    if (!opened.outcome.Succeeded()) {
        std::string why = FirstLine(opened.err);
        throw SigningError("The certificate " + named +
                           " could not be opened: the password is wrong, or it is not a PKCS#12 "
                           "file" +
                           (why.empty() ? std::string() : " (" + why + ")"));
    }
    const Captured usage =
        Capture({openssl, {"x509", "-in", leaf, "-noout", "-ext", "extendedKeyUsage"}, {}});
    if (!usage.outcome.Succeeded()) {
        throw SigningError("The file " + named + " holds no certificate with its private key");
    }
    if (!KeyUsageAllowsCodeSigning(usage.out)) {
        const size_t colon = usage.out.find(':');
        const std::string purposes =
            FirstLine(colon == std::string::npos ? usage.out : usage.out.substr(colon + 1));
        throw SigningError("The certificate in " + named + " may not sign code (its purposes: " +
                           purposes + "); a code-signing certificate is needed");
    }
}

OsslCodeSigner::OsslCodeSigner(const SigningRequest& request) {
    if (request.password.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
        throw SigningError("The certificate password holds a line break, which the signing "
                           "tools cannot read");
    }
    const std::string signer = FindTool("osslsigncode", "osslsigncode");
    const std::string openssl = FindTool("openssl", "openssl");
    std::error_code error;
    const fs::path pkcs12 = fs::absolute(request.pkcs12, error);
    if (request.pkcs12.empty() || error || !fs::exists(pkcs12, error)) {
        throw SigningError("The certificate file " + request.pkcs12 + " does not exist");
    }
    if (!fs::is_regular_file(pkcs12, error)) {
        throw SigningError("The certificate file " + request.pkcs12 + " is not a file");
    }

    WritePrivateFile(folder_ / "password", request.password, 0600);
    CheckCertificate(openssl, pkcs12.string(), request.pkcs12);

    // The signed copy replaces the program only when osslsigncode succeeded.
    std::string timestamp;
    if (!request.timestampServer.empty()) {
        timestamp = " -ts " + ShellWord(request.timestampServer);
    }
    const std::string script = "#!/bin/sh\n"
                               "signed=\"$1.quarix-signing\"\n"
                               "rm -f \"$signed\"\n" +
                               ShellWord(signer) + " sign -pkcs12 " + ShellWord(pkcs12.string()) +
                               " -readpass " + ShellWord((folder_ / "password").string()) +
                               " -h sha256" + timestamp +
                               " -in \"$1\" -out \"$signed\" || { rm -f \"$signed\"; exit 1; }\n"
                               "mv -f \"$signed\" \"$1\"\n";
    WritePrivateFile(SignScript(), script, 0700);
}

} // namespace

std::unique_ptr<CodeSigner> CodeSigner::Prepare(const SigningRequest& request) {
    return std::make_unique<OsslCodeSigner>(request);
}

} // namespace quarix
