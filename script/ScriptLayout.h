#pragma once

#include "script/LayoutTemplate.h"

#include <vector>

namespace quarix {

// The generated script as templates: the fixed layout with the places of the blocks,
// and the pieces those blocks are made of.
struct ScriptLayout {
    std::vector<TemplateElement> script;
    TemplateElement outPathInstallFolder; // the install folder becomes the output path
    TemplateElement outPathFolder;        // a destination folder becomes the output path
    TemplateElement fileLine;             // one per file row
    TemplateElement keepExistingFiles;    // before the File lines of kept rows
    TemplateElement replaceExistingFiles; // after them
    TemplateElement shortcutLine;         // one per row with a shortcut
    TemplateElement link;                 // a row's Start-menu link
    TemplateElement mainProgramLink;      // the main program's, named after the application
    TemplateElement installedFile;        // a row's installed file
    TemplateElement removalLine;          // one per entry the uninstaller deletes
    TemplateElement folderRemovalLine;    // one per destination folder and its parents
    TemplateElement extraDefineLine;      // one per row that fields.ini adds
    TemplateElement languageLine{};       // one per language of the installer
    TemplateElement languageTextLine{};   // one per text of the installer's own and language
    bool writesOverwriteModes = true;     // the two lines around kept rows are written
};

// Parsed once, on first use.
const ScriptLayout& TheScriptLayout();

// The layout the first Quarix wrote: a script of it is Quarix's own text, not a hand edit.
const ScriptLayout& TheFirstScriptLayout();
// The layout before the installer's file name, kind and custom code were rows.
const ScriptLayout& TheSecondScriptLayout();

} // namespace quarix
