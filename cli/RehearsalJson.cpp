/*
 * Writes a rehearsal report as one JSON object on a single line, straight to the stream and
 * without building a document in memory. Field and List supply the names, quotes, brackets and the
 * commas between list items. The callers write the commas between members themselves, so adding,
 * moving or dropping a member means adjusting the separators beside it. Step, Entry and Items fill
 * in the nested objects for WriteRehearsalJson.
 */
#include "cli/Json.h"
#include "cli/RehearsalOutput.h"

#include <iomanip>

namespace quarix::cli {

namespace {

// Writes "name": and the string.
void Field(std::ostream& out, const char* name, std::string_view text) {
    // The name goes out unescaped, so it has to be plain text without quotes or backslashes; only
    // the text passes through WriteJsonString.
    out << '"' << name << "\":";
    WriteJsonString(out, text);
}

// The callback writes just the members of one item, as the braces come from here. Two items give
// "files":[{...},{...}] and an empty list gives "files":[], so the name is present either way.
template <typename Item, typename Write>
void List(std::ostream& out, const char* name, const std::vector<Item>& items, Write write) {
    out << '"' << name << "\":[";
    for (size_t i = 0; i < items.size(); ++i) {
        out << (i == 0 ? "" : ",") << '{';
        write(items[i]);
        out << '}';
    }
    out << ']';
}

// Writes members without braces, since List puts them around each entry.
void Entry(std::ostream& out, const UninstallEntry& entry) {
    Field(out, "key", entry.key);
    out << ',';
    Field(out, "name", entry.name);
    out << ',';
    Field(out, "version", entry.version);
    out << ',';
    Field(out, "publisher", entry.publisher);
    out << ',';
    Field(out, "icon", entry.icon);
    out << ",\"sizeKiB\":" << entry.sizeKiB << ',';
    Field(out, "uninstallCommand", entry.uninstallCommand);
    out << ',';
    Field(out, "installLocation", entry.installLocation);
}

// A step that did not run still gets "exitCode" and "seconds", so a reader has to look at "ran"
// and "timedOut" before relying on the code.
void Step(std::ostream& out, const StepReport& step) {
    Field(out, "kind", StepKindName(step.kind));
    out << ',';
    Field(out, "title", step.title);
    out << ',';
    Field(out, "program", step.program);
    // Fixed notation with two decimals writes 1.5 seconds as 1.50 and avoids an exponent. Both
    // settings stay on the stream afterwards.
    out << ",\"ran\":" << (step.ran ? "true" : "false") << ",\"exitCode\":" << step.exitCode
        << ",\"timedOut\":" << (step.timedOut ? "true" : "false") << ",\"seconds\":" << std::fixed
        << std::setprecision(2) << step.seconds << ',';
    List(out, "files", step.files, [&out](const FileChange& change) {
        Field(out, "path", change.path);
        out << ',';
        Field(out, "change", ChangeKindName(change.kind));
        out << ",\"folder\":" << (change.isFolder ? "true" : "false")
            << ",\"sizeBefore\":" << change.sizeBefore << ",\"sizeAfter\":" << change.sizeAfter;
    });
    out << ',';
    List(out, "registry", step.registry, [&out](const RegistryChange& change) {
        Field(out, "key", change.key);
        out << ',';
        // A change to a key itself has no value name or data, so "value", "before" and "after" are
        // left out. An empty "value" therefore means the key's default value, which the text
        // report prints as "(default)".
        if (!change.isKey) {
            Field(out, "value", change.value);
            out << ',';
        }
        Field(out, "change", ChangeKindName(change.kind));
        if (!change.isKey) {
            out << ',';
            // Both sides are written whatever the kind of change; "change" tells which of them
            // applies.
            Field(out, "before", change.before);
            out << ',';
            Field(out, "after", change.after);
        }
    });
    out << ',';
    List(out, "links", step.links, [&out](const LinkChange& link) {
        Field(out, "path", link.path);
        out << ',';
        Field(out, "change", ChangeKindName(link.kind));
        out << ',';
        Field(out, "target", link.target);
        out << ',';
        Field(out, "targetBefore", link.targetBefore);
    });
    out << ',';
    // Entries are written for each step here, including the PlantUserData step, whose entries the
    // text report skips.
    List(out, "uninstallEntries", step.uninstallEntries,
         [&out](const UninstallEntry& entry) { Entry(out, entry); });
}

void Items(std::ostream& out, const char* name, const std::vector<ClassifiedItem>& items) {
    List(out, name, items, [&out](const ClassifiedItem& item) {
        Field(out, "where", item.where);
        out << ',';
        Field(out, "item", ItemKindName(item.item));
        out << ',';
        Field(out, "class", RemainderKindName(item.kind));
    });
}

} // namespace

void WriteRehearsalJson(const RehearsalReport& report, std::ostream& out) {
    out << '{';
    Field(out, "installer", report.installer);
    // These items are bare strings, not objects, so the loop is written out instead of using List.
    out << ",\"olderInstallers\":[";
    for (size_t i = 0; i < report.olderInstallers.size(); ++i) {
        out << (i == 0 ? "" : ",");
        WriteJsonString(out, report.olderInstallers[i]);
    }
    // "clean" is the same verdict that decides between exit codes 0 and 1 in RunRehearse, unless
    // the run was cancelled by a signal.
    out << "],\"clean\":" << (report.Clean() ? "true" : "false") << ',';
    Field(out, "end", RehearsalEndName(report.end));
    out << ',';
    Field(out, "endText", report.endText);
    out << ',';
    Field(out, "installFolder", report.installFolder);
    out << ",\"templateBooted\":" << (report.templateBooted ? "true" : "false") << ',';
    Field(out, "keptPrefix", report.keptPrefix);
    out << ',';
    List(out, "steps", report.steps, [&out](const StepReport& step) { Step(out, step); });
    out << ',';
    // "installed" and "remainder" share one item layout, so a change in Items alters both.
    Items(out, "installed", report.installed);
    out << ',';
    Items(out, "remainder", report.remainder);
    out << ',';
    List(out, "faults", report.faults, [&out](const Fault& fault) {
        Field(out, "kind", FaultKindName(fault.kind));
        out << ',';
        Field(out, "where", fault.where);
        out << ',';
        Field(out, "reason", fault.reason);
        out << ',';
        Field(out, "step", fault.step);
    });
    out << "}\n";
}

} // namespace quarix::cli
