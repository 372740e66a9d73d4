/*
 * Turns a rehearsal report into the rows of a tree model, and separately into a sentence or two
 * for the status line. FillRehearsalReportModel uses a builder that empties the model, appends the
 * faults row and then one top-level row per step, in the report's order. Each row is made in one
 * place, which tags its cells with a mark name and attaches them, and colouring comes after that
 * because it finds the cells through the tree. The summary reads the report alone, so it can be
 * asked for without a model.
 */
#include "ui/RehearsalReportModel.h"

#include "ui/LocalText.h"
#include "ui/ReadableColour.h"

#include <QApplication>
#include <QStyle>

#include <map>

namespace quarix {

namespace {

// Text colours for the marks: the palette's own where it has one, and a red, each made
// readable on the base they are drawn on, be it light or dark.
struct MarkColours {
    // Shared by faults and by items left behind.
    QColor fault;
    QColor kept;
    QColor user;
    QColor plain;

    // The colours are worked out once from the palette given, so rows already filled keep theirs
    // when the palette changes later. The plain text colour is taken as it is, without the
    // contrast step.
    explicit MarkColours(const QPalette& palette)
        : fault(ReadableOn(QColor(176, 0, 32), palette.color(QPalette::Base))),
          kept(ReadableOn(palette.color(QPalette::Link), palette.color(QPalette::Base))),
          user(ReadableOn(palette.color(QPalette::LinkVisited), palette.color(QPalette::Base))),
          plain(palette.color(QPalette::Text)) {}
};

// The sign and the word tell the kinds apart without relying on colour. A value outside the three
// cases gets an empty mark.
QString ChangeMark(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Added:
        return QStringLiteral("+ added");
    case ChangeKind::Changed:
        return QStringLiteral("~ changed");
    case ChangeKind::Removed:
        return QStringLiteral("- removed");
    }
    return {};
}

// The mark of a single item; the heading above such items has its own wording in
// RemainderGroupTitle. Each new kind needs a case in both, and in Look.
QString RemainderMark(RemainderKind kind) {
    switch (kind) {
    case RemainderKind::Installed:
        return QStringLiteral("\u2713 installed");
    case RemainderKind::KeptByDesign:
        return QStringLiteral("\u25cf kept");
    case RemainderKind::UserData:
        return QStringLiteral("\u25c6 user data");
    case RemainderKind::LeftBehind:
        return QStringLiteral("\u2717 LEFT BEHIND");
    }
    return {};
}

// Gives the bare title; Group adds the number of items to it.
QString RemainderGroupTitle(RemainderKind kind) {
    switch (kind) {
    case RemainderKind::Installed:
        return QStringLiteral("Installed");
    case RemainderKind::KeptByDesign:
        return QStringLiteral("Kept by design");
    case RemainderKind::UserData:
        return QStringLiteral("The user's data");
    case RemainderKind::LeftBehind:
        return QStringLiteral("Left behind");
    }
    return {};
}

// Only exactly one is singular: 0 gives "0 bytes", 1 gives "1 byte".
QString Bytes(std::uint64_t size) {
    return size == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(size);
}

// "Files" and 3 give "Files (3)". The count is filled in by a second pass over the text, so a
// title must hold no place marker such as "%1"; the titles passed here are fixed texts without
// one.
QString Counted(const QString& title, size_t count) {
    return QStringLiteral("%1 (%2)").arg(title).arg(count);
}

// Lives for one fill. It holds the model by reference, so the model must outlive it, but keeps its
// own copies of the colours.
class ReportBuilder {
public:
    ReportBuilder(const QPalette& palette, QStandardItemModel& model)
        : colours_(palette), model_(model) {}

    // Clearing a QStandardItemModel also drops its headers and columns, so both are set again
    // after it and before the first row.
    void Build(const RehearsalReport& report) {
        model_.clear();
        model_.setColumnCount(kReportColumns);
        model_.setHorizontalHeaderLabels(
            {QStringLiteral("What"), QStringLiteral("Mark"), QStringLiteral("Detail")});
        AddFaults(report);
        for (size_t i = 0; i < report.steps.size(); ++i) {
            AddStep(report, i);
        }
    }

private:
    // A row of three cells below `parent` (the model's root when null); returns its first.
    QStandardItem* Row(QStandardItem* parent, const QString& what, const QString& mark,
                       const QString& detail, const QString& kind) {
        // The cells belong to nobody until appendRow below hands them to the parent item or to the
        // model, which then deletes them.
        QList<QStandardItem*> cells{new QStandardItem(what), new QStandardItem(mark),
                                    new QStandardItem(detail)};
        // All three cells carry the kind, so a reader of the role may ask any column of the row.
        for (QStandardItem* cell : cells) {
            cell->setEditable(false);
            cell->setData(kind, kRehearsalMarkRole);
        }
        // A screen reader says what the row is, not only its path.
        cells[0]->setData(mark.isEmpty() ? what : QStringLiteral("%1: %2").arg(mark, what),
                          Qt::AccessibleTextRole);
        cells[1]->setData(mark, Qt::AccessibleTextRole);
        if (parent != nullptr) {
            parent->appendRow(cells);
        } else {
            model_.appendRow(cells);
        }
        return cells[0];
    }

    // Colours the whole row but puts the icon on the first cell only. The row must already be
    // attached, since the other cells are found by parent and row number. A top-level item has no
    // parent item, so its neighbours are asked of the model instead.
    void Colour(QStandardItem* first, const QColor& colour, QStyle::StandardPixmap icon) {
        QStandardItem* parent = first->parent();
        const int row = first->row();
        for (int column = 0; column < kReportColumns; ++column) {
            QStandardItem* cell =
                parent != nullptr ? parent->child(row, column) : model_.item(row, column);
            cell->setForeground(colour);
        }
        first->setIcon(QApplication::style()->standardIcon(icon));
    }

    // A heading row: the count is part of its text, and the mark and detail cells stay empty.
    QStandardItem* Group(QStandardItem* parent, const QString& title, size_t count) {
        return Row(parent, Counted(title, count), {}, {}, QStringLiteral("group"));
    }

    // The row is added even without faults, so the first row of the tree answers the question
    // either way. Only with faults does it take the fault colour.
    void AddFaults(const RehearsalReport& report) {
        QStandardItem* faults = Row(nullptr,
                                    report.faults.empty() ? QStringLiteral("No faults")
                                                          : Counted("Faults", report.faults.size()),
                                    {}, {}, QStringLiteral("group"));
        if (report.faults.empty()) {
            faults->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
        } else {
            Colour(faults, colours_.fault, QStyle::SP_MessageBoxCritical);
        }
        for (const Fault& fault : report.faults) {
            // A fault that names no place is listed under the step it arose in.
            const QString where =
                fault.where.empty() ? FromLocalBytes(fault.step) : FromLocalBytes(fault.where);
            // The reason and the step are filled in by one call with two arguments, so a percent
            // sign in the reason is not taken for a place marker.
            QStandardItem* item = Row(faults, where, QStringLiteral("\u2717 FAULT"),
                                      QStringLiteral("%1 (%2)").arg(FromLocalBytes(fault.reason),
                                                                    FromLocalBytes(fault.step)),
                                      QStringLiteral("fault"));
            item->setToolTip(FromLocalBytes(FaultKindName(fault.kind)));
            Colour(item, colours_.fault, QStyle::SP_MessageBoxCritical);
        }
    }

    // Adds one step with its children in a set order: files, registry, links, uninstall entries,
    // then the classified lists where this step is the one to show them. Empty lists of changes
    // get no heading.
    void AddStep(const RehearsalReport& report, size_t index) {
        const StepReport& step = report.steps[index];
        QString outcome;
        // A step without a program, and so without an exit code, leaves the detail cell empty.
        if (!step.program.empty()) {
            // The exit code is shown only when the program ran and ended in time. The seconds
            // follow in all three cases: code 2 after 3.14 seconds gives "exit 2, 3.1 s".
            outcome = !step.ran       ? QStringLiteral("not started")
                      : step.timedOut ? QStringLiteral("timed out")
                                      : QStringLiteral("exit %1").arg(step.exitCode);
            outcome += QStringLiteral(", %1 s").arg(step.seconds, 0, 'f', 1);
        }
        // Steps are numbered from 1 for the reader. The title goes in last, so a "%1" within it
        // stays as it is.
        QStandardItem* node =
            Row(nullptr, QStringLiteral("%1. %2").arg(index + 1).arg(FromLocalBytes(step.title)),
                {}, outcome, QStringLiteral("step"));
        if (!step.files.empty()) {
            QStandardItem* files = Group(node, QStringLiteral("Files"), step.files.size());
            for (const FileChange& change : step.files) {
                // Stays empty for a folder, which is told from a file by the backslash added to
                // its path.
                QString size;
                if (!change.isFolder) {
                    // A change shows both sizes, so 100 and 250 give "100 bytes → 250 bytes". An
                    // added file has only the size after, a removed one only the size before.
                    size = change.kind == ChangeKind::Changed
                               ? Bytes(change.sizeBefore) + QStringLiteral(" \u2192 ") +
                                     Bytes(change.sizeAfter)
                               : Bytes(change.kind == ChangeKind::Added ? change.sizeAfter
                                                                        : change.sizeBefore);
                }
                Change(files, FromLocalBytes(change.path) + (change.isFolder ? "\\" : ""),
                       change.kind, size);
            }
        }
        if (!step.registry.empty()) {
            QStandardItem* keys = Group(node, QStringLiteral("Registry"), step.registry.size());
            for (const RegistryChange& change : step.registry) {
                // A change to the key itself shows the key alone. A change to a value adds the
                // value's name, where an empty name stands for the key's default value, and its
                // data before, after or both, chosen as for file sizes.
                QString what = FromLocalBytes(change.key);
                QString data;
                if (!change.isKey) {
                    what += QStringLiteral(" : ") + (change.value.empty()
                                                         ? QStringLiteral("(default)")
                                                         : FromLocalBytes(change.value));
                    data = change.kind == ChangeKind::Changed
                               ? FromLocalBytes(change.before) + QStringLiteral(" \u2192 ") +
                                     FromLocalBytes(change.after)
                               : FromLocalBytes(change.kind == ChangeKind::Added ? change.after
                                                                                 : change.before);
                }
                Change(keys, what, change.kind, data);
            }
        }
        if (!step.links.empty()) {
            QStandardItem* links = Group(node, QStringLiteral("Links"), step.links.size());
            for (const LinkChange& link : step.links) {
                // A removed link is listed without a target.
                Change(links, FromLocalBytes(link.path), link.kind,
                       link.kind == ChangeKind::Removed
                           ? QString()
                           : QStringLiteral("\u2192 ") + FromLocalBytes(link.target));
            }
        }
        if (step.kind != StepKind::PlantUserData) {
            for (const UninstallEntry& entry : step.uninstallEntries) {
                AddEntry(node, entry);
            }
        }
        // Only the three lists of changes count here; uninstall entries do not, so this row can
        // stand below one.
        if (step.files.empty() && step.registry.empty() && step.links.empty()) {
            Row(node, QStringLiteral("No changes"), {}, {}, QStringLiteral("group"));
        }
        // The report holds a single list of installed items, so it is shown under one step. With
        // the steps install, upgrade, uninstall, that is the upgrade at index 1.
        const bool lastInstall =
            (step.kind == StepKind::Install || step.kind == StepKind::Upgrade) &&
            IsLastInstall(report, index);
        if (lastInstall && !report.installed.empty()) {
            Classified(node, QStringLiteral("What the install left"), report.installed,
                       RehearsalOpening::OneLevel);
        }
        // The remainder is shown only when the uninstall is the very last step. An empty one is
        // said outright, so that it does not look like a list left out.
        if (step.kind == StepKind::Uninstall && index + 1 == report.steps.size()) {
            if (report.remainder.empty()) {
                Row(node, QStringLiteral("Nothing remains"), {}, {}, QStringLiteral("group"));
            } else {
                Classified(node, QStringLiteral("What remains"), report.remainder,
                           RehearsalOpening::Whole);
            }
        }
    }

    // Looks only at the steps after the index; that the step itself is an install or upgrade is
    // for the caller to check.
    static bool IsLastInstall(const RehearsalReport& report, size_t index) {
        for (size_t later = index + 1; later < report.steps.size(); ++later) {
            const StepKind kind = report.steps[later].kind;
            if (kind == StepKind::Install || kind == StepKind::Upgrade) {
                return false;
            }
        }
        return true;
    }

    // The kind goes in twice: as the mark the reader sees, and as the name stored under the mark
    // role.
    void Change(QStandardItem* parent, const QString& what, ChangeKind kind,
                const QString& detail) {
        Row(parent, what, ChangeMark(kind), detail, QString::fromLatin1(ChangeKindName(kind)));
    }

    void AddEntry(QStandardItem* parent, const UninstallEntry& entry) {
        QStandardItem* node =
            Row(parent, QStringLiteral("Add/Remove programs: ") + FromLocalBytes(entry.name), {},
                {}, QStringLiteral("group"));
        // An empty value still gets its row, with a dash, so the entry shows what it does not
        // state.
        const auto field = [&](const char* name, const std::string& value) {
            Row(node, QString::fromLatin1(name), {},
                value.empty() ? QStringLiteral("-") : FromLocalBytes(value),
                QStringLiteral("group"));
        };
        field("Version", entry.version);
        field("Publisher", entry.publisher);
        field("Icon", entry.icon);
        // Built from a number, so this field never shows the dash.
        field("Size", std::to_string(entry.sizeKiB) + " KiB");
        field("Uninstall command", entry.uninstallCommand);
        field("Key", entry.key);
    }

    // The items grouped by their kind, in a fixed order, left behind last.
    void Classified(QStandardItem* parent, const QString& title,
                    const std::vector<ClassifiedItem>& items, RehearsalOpening opening) {
        QStandardItem* node = Group(parent, title, items.size());
        // Set on the first cell only, which is where the view looks for it.
        node->setData(static_cast<int>(opening), kRehearsalOpeningRole);
        // The map sorts by the enum's values, so reordering RemainderKind reorders the groups.
        // Items of one kind keep the report's order, and a kind without items gets no group. The
        // pointers refer into the caller's vector and are used only within this call.
        std::map<RemainderKind, std::vector<const ClassifiedItem*>> byKind;
        for (const ClassifiedItem& item : items) {
            byKind[item.kind].push_back(&item);
        }
        for (const auto& [kind, members] : byKind) {
            QStandardItem* group = Group(node, RemainderGroupTitle(kind), members.size());
            const auto [colour, icon] = Look(kind);
            Colour(group, colour, icon);
            // Row runs first and attaches the item; Colour then relies on that.
            for (const ClassifiedItem* item : members) {
                Colour(Row(group, FromLocalBytes(item->where), RemainderMark(kind),
                           QString::fromLatin1(ItemKindName(item->item)),
                           QString::fromLatin1(RemainderKindName(kind))),
                       colour, icon);
            }
        }
    }

    // The colour and icon shared by a group's heading and its items.
    std::pair<QColor, QStyle::StandardPixmap> Look(RemainderKind kind) const {
        switch (kind) {
        case RemainderKind::Installed:
            return {colours_.plain, QStyle::SP_DialogApplyButton};
        case RemainderKind::KeptByDesign:
            return {colours_.kept, QStyle::SP_DialogSaveButton};
        case RemainderKind::UserData:
            return {colours_.user, QStyle::SP_DirHomeIcon};
        case RemainderKind::LeftBehind:
            return {colours_.fault, QStyle::SP_MessageBoxCritical};
        }
        return {colours_.plain, QStyle::SP_FileIcon};
    }

    MarkColours colours_;
    QStandardItemModel& model_;
};

} // namespace

// Nothing of the report or the palette is kept by reference afterwards. Showing a changed report
// or palette takes another call, which rebuilds all rows.
void FillRehearsalReportModel(const RehearsalReport& report, const QPalette& palette,
                              QStandardItemModel& model) {
    ReportBuilder(palette, model).Build(report);
}

// A rehearsal that did not complete is dealt with first, so the sentences further down speak only
// of a full run.
QString RehearsalSummary(const RehearsalReport& report) {
    if (report.end != RehearsalEnd::Completed) {
        QString text = FromLocalBytes(report.endText);
        if (!text.isEmpty()) {
            // Needs the check for empty text, as there would be no first character to change.
            text[0] = text[0].toUpper();
        }
        // The end text appears only when the rehearsal could not run; a cancelled one has a fixed
        // sentence.
        const QString prefix = report.end == RehearsalEnd::Cancelled
                                   ? QStringLiteral("The rehearsal was cancelled.")
                                   : QStringLiteral("The rehearsal could not run: %1.").arg(text);
        // Faults found before the stop are still counted: one gives "1 fault found before it
        // stopped."
        return report.faults.empty()
                   ? prefix
                   : prefix + QStringLiteral(" %1 fault%2 found before it stopped.")
                                  .arg(report.faults.size())
                                  .arg(report.faults.size() == 1 ? "" : "s");
    }
    if (report.faults.empty()) {
        return QStringLiteral("Rehearsal clean: the installer installed and uninstalled, the "
                              "user's data was untouched and nothing was left behind.");
    }
    return QStringLiteral("The rehearsal found %1 fault%2; they are listed first in the report.")
        .arg(report.faults.size())
        .arg(report.faults.size() == 1 ? "" : "s");
}

} // namespace quarix
