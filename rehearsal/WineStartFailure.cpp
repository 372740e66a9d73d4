/*
 * Recognises one failure by a case-sensitive substring match on wine's output, and words the
 * advice for it. The text holds only for output that passes the test.
 */
#include "rehearsal/WineStartFailure.h"

namespace quarix {

bool SaysCannotStart32Bit(std::string_view wineOutput) {
    return wineOutput.find("Exec format error") != std::string_view::npos;
}

std::string Cannot32BitText(const std::string& programName) {
    return programName +
           " is a 32-bit program, and this system cannot start 32-bit programs (wine says "
           "\"Exec format error\": the kernel runs no 32-bit code). Build the installer for "
           "64-bit Windows (the setup row \"Installer Architecture\") or give wine 32-bit "
           "support";
}

} // namespace quarix
