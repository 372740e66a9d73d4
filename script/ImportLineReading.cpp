#include "script/ImportLineReading.h"

namespace quarix::ImportLineReading {

namespace {

bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::string_view TrimmedView(std::string_view line) {
    size_t first = 0;
    size_t last = line.size();
    while (first < last && IsTrimmed(line[first])) {
        ++first;
    }
    while (last > first && IsTrimmed(line[last - 1])) {
        --last;
    }
    return line.substr(first, last - first);
}

std::string_view ValueAfterKeywordView(std::string_view trimmedLine, std::string_view keyword) {
    const std::string_view rest = trimmedLine.size() > keyword.size()
                                      ? trimmedLine.substr(keyword.size())
                                      : std::string_view();
    std::string_view value = TrimmedView(rest);
    if (!value.empty() && value.front() == '"') {
        // First and last byte go, whatever the last one is; a value of one or two
        // bytes leaves nothing.
        value = value.size() > 2 ? value.substr(1, value.size() - 2) : std::string_view();
    }
    return value;
}

} // namespace quarix::ImportLineReading
