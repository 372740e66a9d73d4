#pragma once

#include "cli/CommandLine.h"
#include "cli/Commands.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarix::cli {

// A command of quarix-cli: its name, what it accepts and its help text.
struct CommandDefinition {
    std::string_view name;
    std::vector<OptionDefinition> options;
    std::vector<std::string_view> arguments; // required, in order
    bool moreArguments = false;              // the last required one may repeat
    std::string help;
    int (*run)(const Invocation&, CommandContext&) = nullptr;
};

// The command of that name, or nullptr.
const CommandDefinition* FindCommand(std::string_view name);

// quarix-cli --help
std::string_view ProgramHelp();

} // namespace quarix::cli
