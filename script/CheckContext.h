#pragma once

// What the parts of the project check share: the project, where makensis will look for
// files, and the list the problems go to. Used only by the check's own files.

#include "script/ProjectCheck.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

class CheckContext {
public:
    CheckContext(const Project& project, const StartupData& startup, std::string_view scriptFolder,
                 std::vector<Problem>& problems);

    const Project& project;
    const StartupData& startup;
    WorkControl* control = nullptr; // see CheckProject

    void SetupProblem(Severity severity, std::string_view label, std::string message);
    void FileProblem(Severity severity, size_t row, std::string message,
                     ProblemRemedy remedy = ProblemRemedy::None);
    // An error was already found in the row: a value made from it needs no second one.
    bool HasSetupError(std::string_view label) const;
    void ListProblem(Severity severity, std::string message);

    // The file makensis opens for a path as the script writes it: ${NSISDIR} resolved to
    // the NSIS data folder and a relative path taken from the script's folder. Nothing
    // when only makensis can know it (other defines, environment variables, or no NSIS
    // data folder to resolve ${NSISDIR} with).
    std::optional<std::string> CompilerPath(std::string_view path) const;

    // What keeps makensis from reading a file at the path as the script writes it ("does
    // not exist", "is a folder, not a file", ...), to end a sentence; nothing when it is a
    // readable file or only makensis can know. `compilerPath` gets the file makensis
    // opens, or empty text when only makensis can know it.
    std::optional<std::string> FileTrouble(std::string_view path, std::string& compilerPath) const;

    // Where makensis runs: relative paths are read from here (the current folder if empty).
    const std::string& ScriptFolder() const { return scriptFolder_; }
    // The folder makensis calls ${NSISDIR}; empty when no NSIS was found.
    const std::string& NsisDataDir() const { return nsisDataDir_; }

private:
    std::string scriptFolder_;
    std::string nsisDataDir_;
    std::vector<Problem>& problems_;
};

// The checks, each adding its problems in its own order.
void CheckSetupValues(CheckContext& context);
void CheckTheme(CheckContext& context);
// The rows of the installer's kind: fixed choices, and a listed main program where the
// desktop link or the finish page needs one.
void CheckInstallerKind(CheckContext& context);
void CheckFileRows(CheckContext& context);
// The installer's languages: each one this NSIS provides, none twice.
void CheckLanguages(CheckContext& context);
// A version, and at least one file; the name is CheckSetupValues' to judge.
void CheckCompleteness(CheckContext& context);
// Files in the folders added whole that they did not hold then and the list does not
// (StaleFolderCheck.cpp).
void CheckStaleFolders(CheckContext& context);

// The checks of one setup value's text (SetupTextCheck.cpp): bytes that are not UTF-8,
// control characters, a length the installer cannot hold; "$" words that would not show
// as typed (for the values the installer shows); an install path that is not a folder of
// the product's own.
void CheckValueText(CheckContext& context, std::string_view label, const std::string& value);
void CheckValueDollars(CheckContext& context, std::string_view label, const std::string& value);
void CheckInstallFolderIsOwn(CheckContext& context, const std::string& path);

// The first character of the text that a script line cannot hold inside quotes (a
// double quote, CR, LF or NUL), described for a message; empty when there is none.
std::string UnsafeCharacterIn(std::string_view text);

// The text for a message: in double quotes, control characters and bytes that are not
// UTF-8 written as \r, \n, \0 or \xNN, and cut to a readable length.
std::string Quoted(std::string_view text);

} // namespace quarix
