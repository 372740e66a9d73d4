// Feeds arbitrary words to quarix-cli's word parser: the input is split at NUL bytes,
// the first word names the command whose options and arguments apply (a command of its
// own with every kind of option when none is named). A refusal is a UsageError; what
// the parser accepts must be what the command allows.
#include "cli/CliErrors.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const quarix::cli::CommandDefinition& FallbackCommand() {
    static const quarix::cli::CommandDefinition command{
        "fuzz", {{"--flag", ""}, {"--value", "VALUE"}}, {"FILE", "PATTERN"}, true, "", nullptr};
    return command;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const quarix::cli::CommandDefinition* named = quarix::cli::FindCommand(words.front());
    const quarix::cli::CommandDefinition& command = named ? *named : FallbackCommand();
    words.erase(words.begin());
    try {
        const quarix::cli::Invocation invocation = quarix::cli::ParseInvocation(
            words, command.options, command.arguments, command.moreArguments);
        if (invocation.helpWanted) {
            return 0;
        }
        for (const auto& [given, value] : invocation.options) {
            const std::string& name = given; // a name a lambda can capture
            const auto known = std::find_if(command.options.begin(), command.options.end(),
                                            [&name](const quarix::cli::OptionDefinition& option) {
                                                return option.name == name;
                                            });
            if (known == command.options.end() || (!known->TakesValue() && !value.empty())) {
                std::abort();
            }
        }
        const size_t count = invocation.arguments.size();
        if (count < command.arguments.size() ||
            (!command.moreArguments && count > command.arguments.size())) {
            std::abort();
        }
    } catch (const quarix::cli::UsageError&) {
    }
    return 0;
}
