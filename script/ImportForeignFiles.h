#pragma once

#include "model/FileEntry.h"
#include "script/ImportFileCommand.h"

#include <string>
#include <string_view>

namespace quarix {

// The rows a File line of another maker's script makes, or why it makes none.
struct ForeignFileRows {
    bool read = false;   // false: the line cannot become rows and is dropped
    FileEntries rows;    // the files the line installs, each at its folder
    std::string notKept; // what of a line that was read the rows cannot hold ("/a")
};

// True when the command has any of the options makensis reads (/r, /x, /a, /nonfatal,
// /oname=). Quarix writes none: in its own scripts only such a line, added by hand, is
// read with ReadForeignFileLine.
bool HasOptions(const FileCommand& command);

// False when the text after "File" cannot begin with an option (its first argument, quoted
// or not, does not begin with "/"): a line of Quarix's own then needs no command reading.
bool MayStartWithFileOption(std::string_view text);

// True when makensis reads `text`, the text after "File" that `command` was read from,
// otherwise than the plain reading of the line does (the rest as one path, one pair of
// enclosing quotes removed): the text holds options, several files, a wildcard or a
// comment after the path. Only then is the line read with ReadForeignFileLine; a line
// makensis could not read either stays plain.
bool NeedsCommandReading(const FileCommand& command, std::string_view text);

// Reads `command`, read from `text`, the text after "File", the way makensis reads it, into rows
// for `outFolder` (the folder the SetOutPath before it names, below the install folder). A file
// named plainly becomes a row as written. A wildcard and /r are read from disk, relative to
// `scriptFolder` (empty: not read, the line is dropped): /r finds the files and folders
// of that name in the folder the path names and below it, a folder with all it holds,
// each file at its place below `outFolder`; the /x patterns leave out files and folders
// of their names. /oname= keeps its folder, and the line is dropped when it renames the
// file (a row installs a file under its own name). Paths with NSIS variables or quotes,
// and folders Windows cannot hold, are dropped.
// Rows get no shortcut (the script's CreateShortCut lines give them); a file named
// plainly is removed at uninstall only where a Delete line says so, one found on disk
// as Add folder has it (settings files kept).
ForeignFileRows ReadForeignFileLine(const FileCommand& command, std::string_view text,
                                    std::string_view outFolder, const std::string& scriptFolder);

} // namespace quarix
