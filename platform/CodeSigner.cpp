/*
 * Plain substring searches in the printed text decide; text without the extension's heading, even
 * empty text, counts as unrestricted.
 */
#include "platform/CodeSigner.h"

namespace quarix {

bool KeyUsageAllowsCodeSigning(std::string_view text) {
    if (text.find("Extended Key Usage") == std::string_view::npos) {
        return true;
    }
    return text.find("Code Signing") != std::string_view::npos ||
           text.find("Any Extended Key Usage") != std::string_view::npos;
}

} // namespace quarix
