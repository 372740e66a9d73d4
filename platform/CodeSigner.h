#pragma once

#include "platform/ProgramCall.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// What a signed build is asked for: a PKCS#12 file holding the code-signing certificate
// and its key, the password that opens it, and optionally the RFC 3161 time-stamping
// server that vouches for the moment of signing (so the signature outlives the
// certificate).
struct SigningRequest {
    std::string pkcs12;
    std::string password;
    std::string timestampServer; // empty: no time stamp
};

// Signing that cannot go ahead: the certificate is missing or does not open with the
// password, it may not sign code, or the signing program is not installed. The message
// says which, and never holds the password.
class SigningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Signs Windows programs with one certificate for the length of one build. Prepare()
// checks the certificate before anything is compiled. The password never appears on a
// command line (which every user of the machine can read), in the environment of the
// tools or in their output: on POSIX systems it lives only in a file that the user alone
// may read, in a private folder that goes away with the signer; on Windows it opens the
// certificate in memory, which the signer lends, with its key, to the user's personal
// certificate store until it goes away.
class CodeSigner {
public:
    // Finds the signing tools, checks that the certificate exists, opens with the password
    // and may sign code. Throws SigningError.
    static std::unique_ptr<CodeSigner> Prepare(const SigningRequest& request);

    virtual ~CodeSigner() = default;

    // The program call that signs the Windows program at `path` in place. The file is
    // replaced only by a signed one: on a failure it is left as it was.
    virtual ProgramCall SignInPlace(const std::string& path) const = 0;

    // Arguments for makensis, before the script, that make it sign the uninstaller it
    // builds before it embeds it in the installer, and fail when that signing fails.
    virtual std::vector<std::string> MakensisArguments() const = 0;
};

// True when the extended key usage text that `openssl x509 -ext extendedKeyUsage` prints
// lets the certificate sign code: it names Code Signing or any purpose, or the
// certificate has no such extension (then it is not restricted).
bool KeyUsageAllowsCodeSigning(std::string_view extendedKeyUsageText);

} // namespace quarix
