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

enum RehearsalReportColumn { kWhatColumn, kMarkColumn, kDetailColumn, kReportColumns };

// Fills `model` (cleared first) with the report.
void FillRehearsalReportModel(const RehearsalReport& report, const QPalette& palette,
                              QStandardItemModel& model);

// One sentence or two on how the rehearsal went, for the window's status line: clean,
// the number of faults, or why it could not run and what to do.
QString RehearsalSummary(const RehearsalReport& report);

} // namespace quarix
