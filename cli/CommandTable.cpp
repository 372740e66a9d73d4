/*
 * Holds the commands of the program as data: one table row ties a command's name to its options,
 * its argument names, its help text and the Run function that does the work. FindCommand hands out
 * a row by name, and the row's options, argument names and repeat flag have the shape
 * ParseInvocation takes, so parsing and help can come from the same row. The table is built on the
 * first lookup and stays constant afterwards. The help for the whole program is a separate
 * literal, so a new or changed command has to be entered there as well as in the table.
 */
#include "cli/CommandTable.h"

#include <algorithm>

namespace quarix::cli {

namespace {

// The raw literal is printed as it stands: line breaks and indentation count, backslashes are not
// escapes, and the text would end early at a closing parenthesis directly followed by a double
// quote. The usage line starts right after the opening parenthesis, since a break there would
// print an empty first line. The exit codes repeat in words what the commands throw, so both have
// to change together. The last entry also covers a makensis ended by a signal, for which FailBuild
// sets 128 plus the signal number: signal 11 gives 139.
constexpr std::string_view kProgramHelp = R"(Usage: quarix-cli COMMAND FILE [ARGUMENTS] [OPTIONS]

Quarix from a shell: reads and writes the same NSIS script files as the Quarix
window, with the same rules, and compiles them with makensis.

Commands:
  new FILE [--force]          write the script of an empty project
  show FILE [--json]          print the setup values and the file list
  set FILE LABEL=VALUE...     set setup values by the label of their row
  add FILE PATH...            add files to the file list
  remove FILE PATTERN...      remove the file rows whose path matches a pattern
  check FILE                  print the problems that would spoil a build
  build FILE [--sign-pkcs12 CERT.p12]
                              check the project, write its script, run makensis
  rehearse FILE [--from OLD.exe]... [--install-dir DIR] [--keep-prefix DIR] [--json]
                              install, upgrade and uninstall in a throwaway wine
                              prefix and report what each step changed

  quarix-cli COMMAND --help   the options of a command
  quarix-cli --version        the version

Exit codes:
  0    done
  1    the command failed: FILE cannot be read or written, a foreign script
       without --force, errors found by check, a build refused, faults found
       by rehearse
  2    the command line is wrong
  127  build: makensis is not installed (Debian package nsis);
       rehearse: wine is not installed (Debian packages wine, wine64)
  any other: build passes the exit code of a failed makensis on
)";

// Shared by the rows of set, add, remove, build and rehearse, each of which appends it as the last
// entry under "Options:". It therefore starts with an indented option line and ends with a line
// break. The row of new has its own wording, because there --force replaces an existing FILE.
// Where it is appended it is first turned into a std::string, since C++20 has no + that joins a
// string with a string_view.
constexpr std::string_view kForceHelp =
    R"(  --force   also write a script that Quarix did not create: its text is replaced
            by Quarix's own script of what the import finds in it
)";

// Each row gives the name, the options, the required arguments, whether the last argument may
// repeat, the help and the function to run. An option with {} as its value name is a flag;
// "OLD.exe..." ends in dots, so --from may be given repeatedly. The repeat flag decides about
// extra words: "set F A=1 B=2" passes, while "show F G" is refused as having an unexpected
// argument. The row of add requires only FILE, because "add FILE --update" has no PATH, so the
// parser also lets "add FILE" through. Options must be listed here to be accepted; the help text
// has no influence on parsing.
const std::vector<CommandDefinition>& Commands() {
    static const std::vector<CommandDefinition> commands{
        {"new",
         {{"--force", {}}},
         {"FILE"},
         false,
         std::string(R"(Usage: quarix-cli new FILE [--force]

Writes the script of an empty project to FILE: the setup rows with their default
values and no files, as File > New leaves the window.

Options:
  --force   replace FILE when it exists already
)"),
         RunNew},
        {"show",
         {{"--json", {}}},
         {"FILE"},
         false,
         std::string(R"(Usage: quarix-cli show FILE [--json]

Prints the project in FILE: the setup rows (label and value), then the file rows
(path, folder, shortcut, uninstall), as tables.

Options:
  --json    print it as JSON instead: {"file", "createdByQuarix", "setup": {label:
            value, ...}, "files": [{"path", "folder", "shortcut", "uninstall"}, ...]}
)"),
         RunShow},
        {"set",
         {{"--force", {}}},
         {"FILE", "LABEL=VALUE"},
         true,
         std::string(R"(Usage: quarix-cli set FILE LABEL=VALUE... [--force]

Sets setup values by the label of their row, as 'quarix-cli show FILE' lists them
(for example "Application Version=1.2.0"). Letter case in a label does not count;
the value is taken exactly as given. An unknown label is an error that names the
labels there are, and then nothing is written. A row whose drop-down offers fixed
choices takes only one of them, and the error names them: Installation Graphics
takes (default) or a theme of graphics.ini. Installation Path takes any path.
Languages takes languages of the NSIS found, separated by commas, the default
first ("Languages=German, English"), and keeps them as that list.

Options:
)") + std::string(kForceHelp),
         RunSet},
        {"add",
         {{"--folder", "DEST"},
          {"--shortcut", "yes|no"},
          {"--uninstall", "yes|no"},
          {"--follow-links", {}},
          {"--update", {}},
          {"--force", {}}},
         {"FILE"},
         true,
         std::string(R"(Usage: quarix-cli add FILE PATH... [--folder DEST] [--shortcut yes|no]
                      [--uninstall yes|no] [--follow-links] [--force]
       quarix-cli add FILE --update [--shortcut yes|no] [--uninstall yes|no] [--force]

Adds each PATH to the file list, as an absolute path, as the window adds files. A
folder adds every file below it: dist/app.exe goes to the install folder and
dist/platforms/qwindows.dll to its folder "platforms". When part of a folder cannot
be read, or Windows cannot hold a folder's name, nothing is added. New rows get the
window's defaults: a Start-menu shortcut for .exe, .doc and .txt files, and every
file but .ini files is removed at uninstall.

A folder's walk enters each folder once, however many links lead to it. A link to
a file adds that file; a link to a folder outside the added one is not followed
unless --follow-links is given. Devices, pipes, sockets and the files of /proc and
/sys are skipped, and the project's own script and the installer it builds beside
it are never added. What was skipped, and subfolders that hold no files, are told
on stderr.

With --update, adds the files that the folders the rows come from hold and the list
does not (new since the rows were added; not those of subfolders), each to the folder
of the rows it joins, and names the rows whose files are gone: they stay in the list,
and the check names each as an error.

Options:
  --folder DEST        install the files into DEST below the install folder, for
                       example "plugins\codecs" or plugins/codecs
  --shortcut yes|no    give every added row this Shortcut flag instead
  --uninstall yes|no   give every added row this Uninstall flag instead
  --follow-links       also walk the folders outside an added folder that its links
                       lead to
  --update             add the new files of the folders the rows come from
)") + std::string(kForceHelp),
         RunAdd},
        {"remove",
         {{"--force", {}}},
         {"FILE", "PATTERN"},
         true,
         std::string(R"(Usage: quarix-cli remove FILE PATTERN... [--force]

Removes the file rows whose path matches one of the patterns. A pattern without a
"/" or "\" is matched against the file name (*.pdb), one with a separator against
the whole path (*/debug/*). "*" matches any run of characters, "?" one character,
"[abc]" one of a set; letter case counts. Quote patterns, so that the shell does
not expand them. A pattern that matches no row is an error, and then nothing is
written.

Options:
)") + std::string(kForceHelp),
         RunRemove},
        {"check",
         {},
         {"FILE"},
         false,
         std::string(R"(Usage: quarix-cli check FILE

Prints the problems of the project in FILE, one a line, as Check Project lists
them: errors (what makes makensis fail or crash, builds a wrong installer, or makes
build refuse the project: no name, no files, no version) and warnings (what
compiles but is likely a mistake), each with its setup row or file row, then their
count. Relative paths are taken from FILE's folder, where makensis
compiles it. Exits with 1 when there are errors, else with 0.
)"),
         RunCheck},
        {"build",
         {{"--force", {}}, {"--sign-pkcs12", "CERT.p12"}, {"--sign-timestamp", "URL"}},
         {"FILE"},
         false,
         std::string(R"(Usage: quarix-cli build FILE [--force] [--sign-pkcs12 CERT.p12]
                        [--sign-timestamp URL]

Does what Create Executable does: refuses a project without an Application Name
or without files, and one in which the project check (quarix-cli check) finds
errors; its warnings are shown. Then it writes the project's script to FILE and
compiles it with makensis, whose output it shows as it comes. Exits with 0 only
when makensis succeeded and the installer exists; with makensis's own exit code
when it fails; with 127 when makensis is not installed.

With a certificate, the installer and the uninstaller inside it are signed with
osslsigncode (Debian package osslsigncode; openssl checks the certificate first).
The certificate's password comes from the environment variable
QUARIX_SIGN_PASSWORD, never from the command line. A certificate that is missing,
does not open with the password or may not sign code stops the build before
anything is written; a failed signing removes the unsigned installer.

Options:
  --sign-pkcs12 CERT.p12  sign with the code-signing certificate and key in this
                          PKCS#12 file (the environment variable QUARIX_SIGN_PKCS12
                          may name it instead)
  --sign-timestamp URL    have the signature time-stamped by this RFC 3161 server,
                          so that it stays valid after the certificate expires
)") + std::string(kForceHelp),
         RunBuild},
        {"rehearse",
         {{"--from", "OLD.exe..."},
          {"--install-dir", "DIR"},
          {"--keep-prefix", "DIR"},
          {"--json", {}},
          {"--force", {}}},
         {"FILE"},
         false,
         std::string(
             R"(Usage: quarix-cli rehearse FILE [--from OLD.exe]... [--install-dir 'C:\Some Folder']
                           [--keep-prefix DIR] [--json] [--force]

Rehearses an installer's life in a throwaway Windows: a wine prefix copied from a
template that Quarix boots once and keeps in ~/.cache/quarix (XDG_CACHE_HOME). Its
Documents, Desktop and the other user folders are folders of the prefix, never links
to your home folder, and it has no drive Z:, so nothing an installer does reaches
your own files; your own wine prefix is never used.

FILE is a project script (.nsi): its installer is built first when it is missing or
older than the script, and its rows with Uninstall = no are kept by design. A script
that Quarix did not write is built only with --force, as quarix-cli build does. Or
FILE is any NSIS installer (.exe): then nothing is kept by design.

The steps: install silently (/S), plant the user's own files (in the install folder,
a folder below it, Documents and the desktop) and edit each kept file, uninstall
silently through the UninstallString of the Add/Remove entry. With --from, the older
installers are installed first, then the files are planted, then FILE's installer
is installed over them. After each step the report lists what it added, changed
and removed: files with sizes, registry keys and values, links and their targets,
the Add/Remove entry. What remains after the uninstall is classified as kept, the
user's data, or left behind.

Faults: anything left behind; a user file deleted or changed; an edited kept file
overwritten; more than one Add/Remove entry; a file of the older version left after
the upgrade; a change outside the install folder, the Start-menu folder, the desktop
links and the product's registry keys; an installer or uninstaller that failed or
ran longer than 300 seconds. Exits with 0 when there is none, 1 when there is, 127
when wine is not installed.

Options:
  --from OLD.exe        install this older installer first (may be repeated, in order)
  --install-dir DIR     install into this Windows folder (passed with /D=)
  --keep-prefix DIR     keep the throwaway prefix in DIR (a new folder) to look at
  --json                print the report as JSON (described in the README)
)") + std::string(kForceHelp),
         RunRehearse},
    };
    // The vector is a function-local static: it is built on the first call, with initialisation
    // that is safe across threads, and lives until the program ends. That is why a reference can
    // be returned, and why pointers to its rows stay valid between calls.
    return commands;
}

} // namespace

// Finds a row by its exact name, letter case included, so "Build" finds nothing although "build"
// does. Words that are not commands, such as --version or an empty string, give nullptr too, and
// the caller has to test for that before using the result. The rows are searched in table order,
// so if two had the same name the first would win.
const CommandDefinition* FindCommand(std::string_view name) {
    // This has to stay a reference: with a copy of the vector, the pointer returned below would
    // point into a local that is destroyed on return.
    const std::vector<CommandDefinition>& commands = Commands();
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [name](const CommandDefinition& known) { return known.name == name; });
    // The end test comes first because the end iterator must not be dereferenced. The address
    // belongs to the static table, so the caller does not own the row and must not delete it.
    return found == commands.end() ? nullptr : &*found;
}

// Returns a view of a string literal, which exists for the whole run, so it can be kept without a
// copy. The text already ends with a line break, so printing it needs no further one.
std::string_view ProgramHelp() {
    return kProgramHelp;
}

} // namespace quarix::cli
