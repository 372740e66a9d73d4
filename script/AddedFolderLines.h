#pragma once

// The record of the folders added whole (see AddedFolders) as the script keeps it:
// comment lines, so makensis reads past them. For each recorded folder that rows come
// from, a line naming it (and saying whether it was added with its subfolders), then a
// line for each file it held that no row lists (the files left out on purpose); the
// listed files need no line, the rows name them. A folder of such a tree is kept while
// rows come from the tree, even with no rows of its own. Written and read here only, so
// the record reads back exactly and a saved script stays the project.

#include "model/Project.h"
#include "model/ScriptLines.h"

namespace quarix {

// Appends the record's lines; nothing when no recorded folder has rows.
void AppendAddedFolderLines(const Project& project, ScriptLines& lines);

// Reads the record's lines into project.addedFolders, after the rows are read: each
// folder knows its rows' files and its files left out. A script without them (one of an
// earlier layout) has no record.
void ReadAddedFolderLines(const ScriptLines& lines, Project& project);

} // namespace quarix
