#include "platform/CodeSigner.h"

namespace quarix {

// Windows signs with signtool and the certificate store, which this build does not drive
// yet: release jobs sign on a Linux machine, or run signtool on the finished installer.
std::unique_ptr<CodeSigner> CodeSigner::Prepare(const SigningRequest&) {
    throw SigningError("Signing is not available in Quarix on Windows yet: build the signed "
                       "installer on Linux with osslsigncode, or sign it with signtool");
}

} // namespace quarix
