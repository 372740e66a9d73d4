/*
 * Builds a path's key in one pass, appending each component, trimmed and folded, to one string.
 */
#include "script/WindowsNames.h"

#include "model/WindowsCase.h"

namespace quarix {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Appends one component folded, without its trailing dots and blanks.
void AppendFoldedComponent(std::string_view component, std::string& out) {
    while (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
        component.remove_suffix(1);
    }
    AppendWindowsFolded(component, out);
}

} // namespace

std::string WindowsPathKey(std::string_view path) {
    std::string key;
    key.reserve(path.size());
    size_t start = 0;
    // The bound includes path.size(); at that position the component is empty and nothing is
    // added.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        if (end > start) {
            // The separator is written between components only, so "\a//b" has neither a leading
            // nor a doubled one.
            if (!key.empty()) {
                key += '\\';
            }
            AppendFoldedComponent(path.substr(start, end - start), key);
        }
        start = end + 1;
    }
    return key;
}

} // namespace quarix
