#pragma once

#include "script/LayoutTemplate.h"

#include <vector>

namespace quarix {

// The generated script as templates: the fixed layout with the places of the two
// file blocks, and the pieces those blocks are made of.
struct ScriptLayout {
    std::vector<TemplateElement> script;
    TemplateElement fileLine;                   // one per file row
    std::vector<TemplateElement> shortcutsHead; // once, before the first shortcut line
    TemplateElement shortcutLine;               // one per row with a shortcut
    TemplateElement link;                       // a row's Start-menu link
    TemplateElement installedFile;              // a row's file in the install folder
    TemplateElement removalLine;                // one per entry the uninstaller deletes
};

// Parsed once, on first use.
const ScriptLayout& TheScriptLayout();

} // namespace quarix
