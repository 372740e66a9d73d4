#pragma once

#include "model/Project.h"
#include "model/StartupData.h"
#include "script/ProjectCheck.h"

#include <string>
#include <vector>

namespace quarix::cli {

// A project read from its script file, as "Open..." reads it.
struct ScriptFile {
    std::string path;
    Project project;
    bool createdByQuarix = false; // the first line is the marker line
};

// Loads the file and imports it. Throws CommandFailure with a plain message for a path
// that names nothing, a folder or another thing that is not a file, or a file that
// cannot be read.
ScriptFile ReadScriptFile(const std::string& path, const StartupData& startup);

// Writing a foreign script replaces its text with Quarix's own rendering of what the
// import found. The window asks before it imports one; a command line cannot ask, so
// a command that writes refuses unless --force was given. Throws CommandFailure.
void RefuseForeignScript(const ScriptFile& file, bool force);

// The path made absolute from the current folder, without "." or ".." steps; unchanged
// when the current folder cannot be told.
std::string AbsolutePath(const std::string& path);

// The folder a file is in, of an absolute path.
std::string FolderOf(const std::string& absolutePath);

// The project check, with relative paths taken from the script's folder, where makensis
// compiles it.
std::vector<Problem> CheckScriptFile(const ScriptFile& file, const StartupData& startup);

// Builds the project's script and writes it with the same replace-when-complete write
// as "Save". Throws PlatformError ("Cannot create file ...") when it cannot.
void WriteScriptFile(const Project& project, const StartupData& startup, const std::string& path);

} // namespace quarix::cli
