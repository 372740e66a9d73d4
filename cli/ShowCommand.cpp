/*
 * Prints a project read from its script, as JSON or as text tables, and writes nothing back to the
 * script. Both forms go through the setup rows and then the file rows in their stored order. For
 * the tables, remarks on a foreign or hand-edited script go to the error stream; the JSON carries
 * them as keys of its own.
 */
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "cli/ScriptFile.h"
#include "cli/TextTable.h"

namespace quarix::cli {

namespace {

void WriteTables(const ScriptFile& file, std::ostream& out) {
    const Project& project = file.project;
    TextTable setup({"Setup", "Value"});
    for (size_t row = 0; row < project.setup.Count(); ++row) {
        setup.AddRow({project.setup.LabelAt(row), project.setup.ValueAt(row)});
    }
    setup.Write(out);
    out << '\n';
    if (project.files.empty()) {
        out << "No files.\n";
        return;
    }
    TextTable files({"File", "Folder", "Shortcut", "Uninstall"});
    for (const FileEntry& entry : project.files) {
        files.AddRow({entry.path, entry.folder, entry.shortcut, entry.uninstall});
    }
    files.Write(out);
}

void WriteJson(const ScriptFile& file, std::ostream& out) {
    const Project& project = file.project;
    out << "{\n  \"file\": ";
    WriteJsonString(out, file.path);
    out << ",\n  \"createdByQuarix\": " << (file.createdByQuarix ? "true" : "false");
    // Without hand edits the key is left out rather than written as null, so a reader of the JSON
    // must test for it. The same holds for droppedLines.
    if (file.handEdits) {
        out << ",\n  \"handEdits\": {\"linesNotWritten\": " << file.handEdits->unwrittenCount
            << ", \"linesMissing\": " << file.handEdits->missingCount
            << ", \"firstLine\": " << file.handEdits->firstLine << '}';
    }
    if (file.droppedLines) {
        out << ",\n  \"droppedLines\": {\"count\": " << file.droppedLines->count
            << ", \"firstLine\": " << file.droppedLines->firstLine << '}';
    }
    out << ",\n  \"setup\": {";
    for (size_t row = 0; row < project.setup.Count(); ++row) {
        // The separator goes before each row, so no comma trails the last one: row 0 gets a
        // newline only, later rows a comma and a newline.
        out << (row == 0 ? "\n    " : ",\n    ");
        WriteJsonString(out, project.setup.LabelAt(row));
        out << ": ";
        WriteJsonString(out, project.setup.ValueAt(row));
    }
    // With no rows the brace closes on the same line, giving {}.
    out << (project.setup.Count() == 0 ? "}" : "\n  }");
    out << ",\n  \"files\": [";
    bool first = true;
    for (const FileEntry& entry : project.files) {
        out << (first ? "\n    " : ",\n    ") << "{\"path\": ";
        first = false;
        WriteJsonString(out, entry.path);
        out << ", \"folder\": ";
        WriteJsonString(out, entry.folder);
        // The flags become booleans here, while the table prints the entry's own text for them.
        out << ", \"shortcut\": " << (entry.HasShortcut() ? "true" : "false")
            << ", \"uninstall\": " << (entry.IsUninstalled() ? "true" : "false") << '}';
    }
    out << (project.files.empty() ? "]" : "\n  ]") << "\n}\n";
}

} // namespace

int RunShow(const Invocation& invocation, CommandContext& context) {
    const ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    if (invocation.Has("--json")) {
        WriteJson(file, context.out);
    } else {
        // The note goes to the error stream, so redirected output holds the tables alone.
        context.err << ScriptFileNote(file, "this is what its import finds");
        WriteTables(file, context.out);
    }
    return kExitOk;
}

} // namespace quarix::cli
