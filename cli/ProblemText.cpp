/*
 * Turns each problem into a line of text in the order given, choosing the wording of the place
 * from its kind and row.
 */
#include "cli/ProblemText.h"

namespace quarix::cli {

void WriteProblems(const std::vector<Problem>& problems, std::ostream& out) {
    for (const Problem& problem : problems) {
        out << (problem.severity == Severity::Error ? "error: " : "warning: ");
        const ProblemPlace& place = problem.place;
        if (place.kind == ProblemPlace::Kind::Setup) {
            out << place.label;
        } else if (place.row == ProblemPlace::kWholeList) {
            // kWholeList is a marker, not an index, so it is tested before the row is used as a
            // number.
            out << "file list";
        } else {
            // Rows are stored from 0: row 1 prints as "file row 2".
            out << "file row " << place.row + 1 << " (" << place.path << ')';
        }
        out << ": " << problem.message << '\n';
    }
}

} // namespace quarix::cli
