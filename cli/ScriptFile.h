#pragma once

#include "model/Project.h"
#include "model/StartupData.h"
#include "platform/FileLock.h"
#include "script/HandEdits.h"
#include "script/ProjectCheck.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quarix::cli {

// A project read from its script file, as "Open..." reads it.
struct ScriptFile {
    std::string path;
    Project project;
    bool createdByQuarix = false; // the first line is the marker line
    bool endsAtNulByte = false;   // a NUL byte ended the text before the file's end
    // A Quarix script that differs from what Quarix writes for the project read from it.
    std::optional<HandEdits> handEdits;
    // A foreign script: its lines that writing it drops.
    std::optional<DroppedLines> droppedLines;
    // Held from before the read until the command ends, so that the command's write
    // back cannot lose what another writer wrote in between.
    FileLock lock;
};

// Locks the file, loads it and imports it. Throws CommandFailure with a plain message
// for a path that names nothing, a folder or another thing that is not a file, a file
// that cannot be read, or a Quarix script that is damaged (cut short, or mixed from two
// texts: nothing may write that back). Throws PlatformError when another writer keeps
// the file locked.
ScriptFile ReadScriptFile(const std::string& path, const StartupData& startup);

// Writing a foreign script replaces its text with Quarix's own rendering of what the
// import found; writing a file with NUL bytes drops the text after the first one; writing
// a hand-edited Quarix script replaces the lines edited by hand. The window asks first; a
// command line cannot ask, so a command that writes refuses each unless --force was
// given; a foreign script written with --force has the lines it loses named on `err`.
// Throws CommandFailure.
void RefuseForeignScript(const ScriptFile& file, bool force, std::ostream& err);

// The note that check and show give on stderr for a foreign or hand-edited script, or
// empty text.
std::string ScriptFileNote(const ScriptFile& file, std::string_view what);

// The path made absolute from the current folder, without "." or ".." steps; unchanged
// when the current folder cannot be told.
std::string AbsolutePath(const std::string& path);

// The folder a file is in, of an absolute path.
std::string FolderOf(const std::string& absolutePath);

// The project check, with relative paths taken from the script's folder, where makensis
// compiles it.
std::vector<Problem> CheckScriptFile(const ScriptFile& file, const StartupData& startup);

// Builds the project's script and writes it with the same replace-when-complete write
// as "Save". Throws PlatformError ("Cannot create file ...") when it cannot. The caller
// holds the file's lock where there is a file (see ReadScriptFile).
void WriteScriptFile(const Project& project, const StartupData& startup, const std::string& path);

} // namespace quarix::cli
