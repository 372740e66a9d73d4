/*
 * Prints a rehearsal report for people to read, from its heading through the steps to the faults.
 * WriteRehearsalText goes through the report once and hands each step to WriteStep, which calls
 * the file, registry and entry writers where there is something to list. The helpers write
 * directly to the stream and keep no state of their own, though the number format set for the
 * seconds stays on the stream. RehearsalEndName serves the JSON writer as well.
 */
#include "cli/RehearsalOutput.h"

#include <iomanip>

namespace quarix::cli {

namespace {

// One sign set is shared by files, registry and links, so a reader can scan the first column of
// each list the same way.
char Sign(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Added:
        return '+';
    case ChangeKind::Changed:
        return '~';
    case ChangeKind::Removed:
        return '-';
    }
    return ' ';
}

// Only 1 takes the singular: 0 gives "0 bytes".
std::string Bytes(std::uint64_t size) {
    return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

void WriteFiles(const StepReport& step, std::ostream& out) {
    for (const FileChange& change : step.files) {
        out << "      " << Sign(change.kind) << ' ' << change.path;
        // Folders are tested first, so they end in a backslash and never show a size, whatever the
        // kind of change.
        if (change.isFolder) {
            out << "\\";
        } else if (change.kind == ChangeKind::Changed) {
            // A file that grew from 1 to 20 bytes prints "(1 byte -> 20 bytes)".
            out << "  (" << Bytes(change.sizeBefore) << " -> " << Bytes(change.sizeAfter) << ')';
        } else {
            // An added file shows its size after the step and a removed one its size before, the
            // side on which it exists.
            out << "  ("
                << Bytes(change.kind == ChangeKind::Added ? change.sizeAfter : change.sizeBefore)
                << ')';
        }
        out << '\n';
    }
}

void WriteRegistry(const StepReport& step, std::ostream& out) {
    for (const RegistryChange& change : step.registry) {
        out << "      " << Sign(change.kind) << ' ' << change.key;
        if (!change.isKey) {
            // The default value of a registry key has an empty name, which would otherwise leave
            // nothing after the colon.
            out << " : " << (change.value.empty() ? "(default)" : change.value);
            if (change.kind == ChangeKind::Changed) {
                out << " = " << change.before << " -> " << change.after;
            } else if (change.kind == ChangeKind::Added) {
                // A removed value is listed by name alone; its old data appears only in the JSON,
                // as "before".
                out << " = " << change.after;
            }
        }
        out << '\n';
    }
}

void WriteEntry(const UninstallEntry& entry, std::ostream& out) {
    out << "    Add/Remove programs: " << entry.name << '\n';
    out << "      version " << (entry.version.empty() ? "-" : entry.version) << ", publisher "
        << (entry.publisher.empty() ? "-" : entry.publisher) << ", size " << entry.sizeKiB
        << " KiB\n";
    out << "      icon " << (entry.icon.empty() ? "-" : entry.icon) << '\n';
    out << "      uninstall " << entry.uninstallCommand << '\n';
    out << "      key " << entry.key << '\n';
}

// The last 20 lines of a program's output, indented.
void WriteLastLines(const std::string& output, std::ostream& out) {
    size_t start = output.size();
    // Each pass moves start back to the previous newline. When the output ends in a newline, the
    // first pass finds that one and the other 20 step over 20 lines. For "a\nb\n" start goes 4, 3,
    // 1, then 0 as no newline is left. Testing start > 0 keeps start - 1 from wrapping round,
    // which also covers empty output.
    for (int lines = 0; lines < 21 && start > 0; ++lines) {
        start = output.rfind('\n', start - 1);
        if (start == std::string::npos) {
            start = 0;
            break;
        }
    }
    std::string_view rest = std::string_view(output).substr(start);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // Unless the whole output is taken, start sits on a newline, so the first piece is empty
        // and is skipped. Blank lines are dropped too, although they counted towards the limit
        // above.
        if (!line.empty()) {
            out << "    | " << line << '\n';
        }
        // A newline at the very end gives substr(size), which is valid and empty, so the loop
        // ends.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

void WriteStep(size_t number, const StepReport& step, std::ostream& out) {
    out << number << ". " << step.title;
    // Steps without a program get no outcome or time, just the title.
    if (!step.program.empty()) {
        out << "  (";
        // The exit code is shown only for a program that started and finished in time.
        if (!step.ran) {
            out << "not started";
        } else if (step.timedOut) {
            out << "timed out";
        } else {
            out << "exit " << step.exitCode;
        }
        out << ", " << std::fixed << std::setprecision(1) << step.seconds << " s)";
    }
    out << '\n';
    // What a program that failed printed (wine's own word on why, often) comes first.
    if (!step.program.empty() && (!step.ran || step.timedOut || step.exitCode != 0)) {
        WriteLastLines(step.output, out);
    }
    // Uninstall entries do not count here: a step can print "no changes" and still list an entry
    // below.
    if (step.files.empty() && step.registry.empty() && step.links.empty()) {
        out << "    no changes\n";
    }
    if (!step.files.empty()) {
        out << "    files:\n";
        WriteFiles(step, out);
    }
    if (!step.registry.empty()) {
        out << "    registry:\n";
        WriteRegistry(step, out);
    }
    if (!step.links.empty()) {
        out << "    links:\n";
        for (const LinkChange& link : step.links) {
            out << "      " << Sign(link.kind) << ' ' << link.path;
            // A removed link has no target after the step, so only its path is printed.
            if (link.kind != ChangeKind::Removed) {
                out << " -> " << link.target;
            }
            out << '\n';
        }
    }
    // Entries are left out for the step that plants user data; the JSON report still has them.
    if (step.kind != StepKind::PlantUserData) {
        for (const UninstallEntry& entry : step.uninstallEntries) {
            WriteEntry(entry, out);
        }
    }
}

// The titles are padded to 11 characters, the length of "LEFT BEHIND", so that the paths after
// them line up. A new title has to keep that width or all of them need new padding.
const char* RemainderTitle(RemainderKind kind) {
    switch (kind) {
    case RemainderKind::Installed:
        return "installed  ";
    case RemainderKind::KeptByDesign:
        return "kept       ";
    case RemainderKind::UserData:
        return "user data  ";
    case RemainderKind::LeftBehind:
        return "LEFT BEHIND";
    }
    return "";
}

} // namespace

// These words are the value of "end" in the JSON, so changing one changes what scripts read.
const char* RehearsalEndName(RehearsalEnd end) {
    switch (end) {
    case RehearsalEnd::Completed:
        return "completed";
    case RehearsalEnd::WineMissing:
        return "wine-missing";
    case RehearsalEnd::PrefixFailed:
        return "prefix-failed";
    case RehearsalEnd::Cannot32Bit:
        return "cannot-run-32-bit";
    case RehearsalEnd::Cancelled:
        return "cancelled";
    }
    return "";
}

void WriteRehearsalText(const RehearsalReport& report, std::ostream& out) {
    out << "Rehearsal of " << report.installer << '\n';
    for (const std::string& older : report.olderInstallers) {
        out << "  upgrading from " << older << '\n';
    }
    if (!report.installFolder.empty()) {
        out << "Install folder: " << report.installFolder << '\n';
    }
    if (!report.keptPrefix.empty()) {
        out << "The prefix is kept at " << report.keptPrefix << '\n';
    }
    out << '\n';
    // Steps are numbered from 1 in the text, while the vector counts from 0.
    for (size_t i = 0; i < report.steps.size(); ++i) {
        WriteStep(i + 1, report.steps[i], out);
    }
    if (!report.remainder.empty()) {
        out << "\nWhat remains after the uninstall:\n";
        for (const ClassifiedItem& item : report.remainder) {
            // The remainder is printed with its class but without the item kind, which only the
            // JSON gives.
            out << "  " << RemainderTitle(item.kind) << "  " << item.where << '\n';
        }
    } else if (!report.steps.empty() && report.steps.back().kind == StepKind::Uninstall) {
        // An empty remainder says something only when the last step was the uninstall; a rehearsal
        // that stopped earlier prints nothing here.
        out << "\nNothing remains after the uninstall.\n";
    }
    if (!report.endText.empty()) {
        out << "\nThe rehearsal stopped: " << report.endText << ".\n";
    }
    if (report.faults.empty()) {
        // A report can have no faults and still not be clean; then neither the closing praise nor
        // a fault list is printed.
        out << (report.Clean() ? "\nNo faults: the installer's life is clean.\n" : "");
        return;
    }
    out << "\nFaults (" << report.faults.size() << "):\n";
    for (const Fault& fault : report.faults) {
        out << "  " << FaultKindName(fault.kind) << ": ";
        // A fault without a place goes straight from its kind to the reason, avoiding an empty
        // field between two colons.
        if (!fault.where.empty()) {
            out << fault.where << ": ";
        }
        out << fault.reason << " (" << fault.step << ")\n";
    }
}

} // namespace quarix::cli
