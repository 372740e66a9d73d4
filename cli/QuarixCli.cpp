/*
 * Turns the words of the command line into one command's run and an exit code. RunQuarixCli
 * answers program help and version requests itself, looks the first word up in the command table
 * and hands the rest to RunCommand. That parses them, loads the start-up data and calls the
 * command's function. Usage errors and command failures become messages in RunCommand, while other
 * standard exceptions travel up to RunQuarixCli.
 */
#include "cli/QuarixCli.h"

#include "cli/CliErrors.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "model/Startup.h"

#include <new>

namespace quarix::cli {

namespace {

constexpr std::string_view kProgram = "quarix-cli";

int UsageFailure(std::ostream& err, std::string_view where, const std::string& message,
                 std::string_view helpCommand) {
    err << where << ": " << message << " (see " << helpCommand << ")\n";
    return kExitUsage;
}

int RunCommand(const CommandDefinition& command, const std::vector<std::string>& words,
               const std::string& executablePath, std::ostream& out, std::ostream& err) {
    const std::string where = std::string(kProgram) + " " + std::string(command.name);
    Invocation invocation;
    try {
        invocation =
            ParseInvocation(words, command.options, command.arguments, command.moreArguments);
    } catch (const UsageError& error) {
        return UsageFailure(err, where, error.what(), where + " --help");
    }
    // Help is answered before the start-up data is loaded, so it does not depend on the
    // configuration.
    if (invocation.helpWanted) {
        out << command.help;
        return kExitOk;
    }
    const StartupData startup = LoadStartupData(executablePath);
    CommandContext context{startup, out, err};
    try {
        return command.run(invocation, context);
    } catch (const UsageError& error) {
        // A command can refuse a value the parser let through, as rehearse does with an
        // --install-dir that has no drive letter; it ends with code 2 like a parsing error.
        return UsageFailure(err, where, error.what(), where + " --help");
    } catch (const CommandFailure& failure) {
        // Output written so far goes out first, so the message follows it when both streams end in
        // the same place.
        out.flush();
        err << kProgram << ": " << failure.what() << '\n';
        // The failure carries its own code, such as 127 from rehearse when wine is missing.
        return failure.ExitCode();
    }
}

} // namespace

int RunQuarixCli(const std::vector<std::string>& words, const std::string& executablePath,
                 std::ostream& out, std::ostream& err) {
    try {
        const std::string help = std::string(kProgram) + " --help";
        if (words.empty()) {
            return UsageFailure(err, kProgram, "no command given", help);
        }
        const std::string& first = words.front();
        if (first == "--help" || first == "-h" || first == "help") {
            // A lone "help" falls through to the program's help; with a command name after it,
            // further words are ignored.
            if (first == "help" && words.size() > 1) {
                if (const CommandDefinition* command = FindCommand(words[1])) {
                    out << command->help;
                    return kExitOk;
                }
                return UsageFailure(err, kProgram, "unknown command \"" + words[1] + "\"", help);
            }
            out << ProgramHelp();
            return kExitOk;
        }
        if (first == "--version") {
            out << kProgram << ' ' << QUARIX_VERSION << '\n';
            return kExitOk;
        }
        const CommandDefinition* command = FindCommand(first);
        if (command == nullptr) {
            const std::string what = first.starts_with("-") ? "unknown option" : "unknown command";
            return UsageFailure(err, kProgram, what + " \"" + first + "\"", help);
        }
        // The words are not empty here, so begin() + 1 is valid; the command's own name is left
        // out of what gets parsed.
        return RunCommand(*command, std::vector<std::string>(words.begin() + 1, words.end()),
                          executablePath, out, err);
    } catch (const std::bad_alloc&) {
        err << kProgram << ": out of memory\n";
    } catch (const std::exception& error) {
        // The platform's own errors: "Cannot create file ...", "Cannot open file ...".
        err << kProgram << ": " << error.what() << '\n';
    }
    // Both handlers above end here. bad_alloc is caught first because it is itself a
    // std::exception.
    return kExitFailure;
}

} // namespace quarix::cli
