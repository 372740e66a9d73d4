/*
 * Loads a project from its script for the command line, decides whether that script may be
 * overwritten, and writes it back. Reading probes the path, takes the lock and looks for damage
 * before the import; the result keeps the lock together with what the import found. A command that
 * writes must pass that result to the refusal check first, because the write makes no such check
 * itself and rebuilds the whole text from the project.
 */
#include "cli/ScriptFile.h"

#include "cli/CliErrors.h"
#include "model/ScriptLines.h"
#include "platform/FileIo.h"
#include "platform/FileProbe.h"
#include "platform/PlatformError.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "script/ScriptDamage.h"

#include <filesystem>
#include <ostream>

namespace quarix::cli {

namespace fs = std::filesystem;

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(NativePath(path), ec);
    // Normalizing works on the text alone: with /w as the current folder, a/../b.nsi becomes
    // /w/b.nsi whether or not a exists.
    return ec ? path : PathText(absolute.lexically_normal());
}

std::string FolderOf(const std::string& absolutePath) {
    return PathText(NativePath(absolutePath).parent_path());
}

ScriptFile ReadScriptFile(const std::string& path, const StartupData& startup) {
    switch (ProbeFile(path)) {
    case FileState::Missing:
        throw CommandFailure(path + ": no such file");
    case FileState::Folder:
        throw CommandFailure(path + " is a folder, not a script file");
    case FileState::NotRegular:
        // A device or a pipe would be read without end.
        throw CommandFailure(path + " is not a regular file");
    case FileState::Readable:
    case FileState::Unreadable: // said by the read below, with the system's reason
        break;
    }
    ScriptFile file;
    // This stays outside the try below, so a lock held by another writer reaches the caller as a
    // PlatformError and is not reworded as a file that cannot be read.
    file.lock = LockFileForWriting(path);
    ScriptLines lines;
    try {
        file.endsAtNulByte = !lines.ReadFromFile(path);
    } catch (const PlatformError& error) {
        throw CommandFailure(std::string(error.what()) + ": it cannot be read");
    }
    // Damage is refused here, before the import, so --force cannot override it: that option is
    // looked at only in RefuseForeignScript.
    if (const std::optional<ScriptDamage> damage = FindScriptDamage(lines)) {
        throw CommandFailure(ScriptDamageText(path, *damage));
    }
    file.path = path;
    // An empty file has no marker line: it counts as foreign.
    file.createdByQuarix = lines.Count() > 0 && IsCreatedByQuarix(lines);
    // The path is made absolute first because a bare setup.nsi has an empty parent path. The
    // import fills file.project in place.
    OpenedScript opened =
        OpenScriptFile(lines, startup, FolderOf(AbsolutePath(path)), file.project);
    file.handEdits = std::move(opened.handEdits);
    file.droppedLines = std::move(opened.droppedLines);
    return file;
}

namespace {

// ", without 17 lines that Quarix cannot carry over, from line 3: ..." or nothing.
std::string WithoutDroppedLines(const ScriptFile& file) {
    return file.droppedLines ? ", without " + DroppedLinesText(*file.droppedLines) : "";
}

} // namespace

void RefuseForeignScript(const ScriptFile& file, bool force, std::ostream& err) {
    if (file.endsAtNulByte && !force) {
        throw CommandFailure(file.path +
                             " holds NUL bytes; writing it would drop the text after the first "
                             "one. Add --force to do that anyway");
    }
    if (!file.createdByQuarix && !force) {
        throw CommandFailure(file.path +
                             " was not created by Quarix; writing it would replace its text with "
                             "Quarix's own script" +
                             WithoutDroppedLines(file) + ". Add --force to do that anyway");
    }
    // A foreign script gets this far only with --force, since the check above has thrown
    // otherwise.
    if (!file.createdByQuarix && file.droppedLines) {
        err << "Note: " << file.path << " is written as Quarix's own script"
            << WithoutDroppedLines(file) << ".\n";
    }
    if (file.handEdits && !force) {
        throw CommandFailure(HandEditsText(file.path, *file.handEdits) +
                             ". Writing it would replace them; move them into a custom code "
                             "file to keep them, or add --force to write it anyway");
    }
}

std::string ScriptFileNote(const ScriptFile& file, std::string_view what) {
    if (!file.createdByQuarix) {
        return "Note: " + file.path + " was not created by Quarix; " + std::string(what) +
               (file.droppedLines
                    ? ". Writing it would drop " + DroppedLinesText(*file.droppedLines)
                    : std::string()) +
               ".\n";
    }
    // Only a script made by Quarix reaches this test, so at most one of the two notes is given.
    if (file.handEdits) {
        return "Note: " + HandEditsText(file.path, *file.handEdits) +
               ". Writing it replaces them.\n";
    }
    return {};
}

std::vector<Problem> CheckScriptFile(const ScriptFile& file, const StartupData& startup) {
    return CheckProject(file.project, startup, FolderOf(AbsolutePath(file.path)));
}

void WriteScriptFile(const Project& project, const StartupData& startup, const std::string& path) {
    ScriptLines lines;
    // The text is built in full before the file is touched, so an exception here leaves the old
    // script as it was.
    CreateScript(project, startup, lines);
    lines.WriteToFile(path, kUnfinishedMarkerLine);
}

} // namespace quarix::cli
