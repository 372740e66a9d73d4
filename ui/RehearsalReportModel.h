#pragma once

// A rehearsal's report as a tree for the window: the faults first, then each step with
// what it changed, what the last install put there and what remains after the uninstall,
// every item marked for what it is (installed, kept, the user's data, left behind, a
// fault) with a text mark, an icon and a colour readable on the palette's base.

#include "rehearsal/RehearsalReport.h"

#include <QPalette>
#include <QStandardItemModel>

namespace quarix {

// The item data role holding what an item is: "fault", "installed", "kept", "user-data",
// "left-behind", "added", "changed", "removed", "step" or "group".
inline constexpr int kRehearsalMarkRole = Qt::UserRole + 1;

// The item data role telling the window how far to open an item when it first shows the
// report, as an int of RehearsalOpening; an item without it is opened as the view sees fit.
inline constexpr int kRehearsalOpeningRole = Qt::UserRole + 2;

// What remains after the uninstall is the point of the report: all of it is shown. What
// the install left is shown as its kinds, counted.
enum class RehearsalOpening { Whole = 1, OneLevel = 2 };

enum RehearsalReportColumn { kWhatColumn, kMarkColumn, kDetailColumn, kReportColumns };

// Fills `model` (cleared first) with the report.
void FillRehearsalReportModel(const RehearsalReport& report, const QPalette& palette,
                              QStandardItemModel& model);

// One sentence or two on how the rehearsal went, for the window's status line: clean,
// the number of faults, or why it could not run and what to do.
QString RehearsalSummary(const RehearsalReport& report);

} // namespace quarix
